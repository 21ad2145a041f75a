// Graph canvases (EQ, transfer curve, graphic EQ, vintage EQ), graph handles and grid balls.
#include "mixwidgets/picturekit/paintkit.h"

#include "mixwidgets/graphs/reverb/reverbgraphdata.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace picturekit {

namespace {

// x of a frequency on a logarithmic axis from 20 Hz to 20 kHz across width w.
qreal freqX(qreal hz, qreal left, qreal width)
{
    // Three decades across the width. 20 Hz maps to left, 200 Hz to left + width / 3, and 20 kHz
    // to left + width.
    return left + width * std::log10(hz / 20.0) / 3.0;
}

// Vertical lines mark eight frequencies, with 100 Hz, 1 kHz and 10 kHz brighter. Horizontal lines
// are spaced h / (2 * steps + 1), so the outermost ones stay inside the rectangle rather than on
// its edges.
void eqGrid(QPainter& p, const PictureJob& job, const QRectF& r, bool small, qreal dbRange, bool labels)
{
    const QColor grid = job.theme(QStringLiteral("text"));
    const qreal freqs[] = {50, 100, 200, 500, 1000, 2000, 5000, 10000};
    for (const qreal f : freqs) {
        const bool major = f == 100 || f == 1000 || f == 10000;
        const qreal x = std::floor(freqX(f, r.left(), r.width())) + 0.5;
        p.setPen(QPen(withAlpha(grid, major ? 70 : 32), 1));
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
    const int steps = small ? 2 : 4;
    for (int k = -steps; k <= steps; ++k) {
        // k runs upwards from the centre. The 0 dB line (k == 0) is the brightest.
        const qreal y = std::floor(r.center().y() - k * r.height() / (2.0 * steps + 1)) + 0.5;
        p.setPen(QPen(withAlpha(grid, k == 0 ? 90 : 30), 1));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        if (labels && k != 0 && k % 2 == 0) {
            // Only even non-zero steps are labelled. With steps 4 and dbRange 15, k = 2 gives 7.5,
            // which lround makes 8, shown as "+8"; k = 4 gives "+15".
            const int db = int(std::lround(dbRange * k / steps));
            drawFittedText(p, QRectF(r.left() + 1, y - 4, 20, 8), QStringLiteral("%1%2").arg(db > 0 ? "+" : "").arg(db),
                           withAlpha(grid, 150), 6, Qt::AlignLeft | Qt::AlignVCenter, false);
        }
    }
    if (labels) {
        const struct { qreal f; const char* t; } marks[] = {{100, "100"}, {1000, "1k"}, {10000, "10k"}};
        for (const auto& m : marks) {
            const qreal x = freqX(m.f, r.left(), r.width());
            drawFittedText(p, QRectF(x + 1, r.bottom() - 8, 20, 8), QString::fromLatin1(m.t), withAlpha(grid, 150), 6,
                           Qt::AlignLeft | Qt::AlignVCenter, false);
        }
    }
}

// The parametric EQ graph's own axes: frequency indexes fmin .. fmax (1/24
// octave, index 8 = 20 Hz) over the response columns 1 .. w - 1, and +-db
// around the row h / 2 at (h - 1) / (2 db) rows per dB, so that the grid lies
// under the drawn response.
void eqIndexGrid(QPainter& p, const PictureJob& job, const QSizeF& cell)
{
    const QColor grid = job.theme(QStringLiteral("text"));
    const int w = int(cell.width());
    const int h = int(cell.height());
    const int fmin = job.intParam(QStringLiteral("fmin"), 0);
    // fmax is kept above fmin and db at least 1, so the divisions in x and y never divide by zero.
    const int fmax = std::max(fmin + 1, job.intParam(QStringLiteral("fmax"), 254));
    const int db = std::max(1, job.intParam(QStringLiteral("db"), 25));
    auto x = [&](qreal hz) {
        // The index is 8 + 80 per decade above 20 Hz. For 1 kHz, 8 + 80 * log10(50) ≈ 143.9; with
        // the defaults 0 .. 254, that maps to column floor(1 + 143.9 * (w - 2) / 254).
        const qreal index = 8 + 80 * std::log10(hz / 20.0);
        return std::floor(1 + (index - fmin) * (w - 2) / (fmax - fmin)) + 0.5;
    };
    // h / 2 is an integer division, so 0 dB sits on row floor(h / 2). For h = 101 and db 25 there
    // are 2 rows per dB, so +12 dB lands at 50 - 24 + 0.5 = 26.5.
    auto y = [&](int gain) { return std::floor(h / 2 - gain * (h - 1) / (2.0 * db)) + 0.5; };
    const qreal freqs[] = {50, 100, 200, 500, 1000, 2000, 5000, 10000};
    for (const qreal f : freqs) {
        const bool major = f == 100 || f == 1000 || f == 10000;
        p.setPen(QPen(withAlpha(grid, major ? 70 : 32), 1));
        p.drawLine(QPointF(x(f), 1), QPointF(x(f), h - 1));
    }
    // Lines are drawn every 6 dB from -18 to +18 whatever db is. The db parameter only sets their
    // spacing.
    for (int gain = -18; gain <= 18; gain += 6) {
        p.setPen(QPen(withAlpha(grid, gain == 0 ? 90 : 30), 1));
        p.drawLine(QPointF(1, y(gain)), QPointF(w - 1, y(gain)));
    }
    const QColor label = withAlpha(grid, 150);
    for (int gain : {12, -12})
        drawFittedText(p, QRectF(2, y(gain) - 4, 20, 8), QStringLiteral("%1%2").arg(gain > 0 ? "+" : "").arg(gain),
                       label, 6, Qt::AlignLeft | Qt::AlignVCenter, false);
    const struct { qreal f; const char* t; } marks[] = {{100, "100"}, {1000, "1k"}, {10000, "10k"}};
    for (const auto& m : marks)
        drawFittedText(p, QRectF(x(m.f) + 1, h - 9, 20, 8), QString::fromLatin1(m.t), label, 6,
                       Qt::AlignLeft | Qt::AlignVCenter, false);
}

// A transfer-curve grid of one pixel per dB from the bottom-left corner
// (-72 dB), every 18 dB, 0 dB brighter, with the 1:1 diagonal.
void transferGrid(QPainter& p, const PictureJob& job, const QSizeF& cell)
{
    const QColor c = job.theme(QStringLiteral("text"));
    const int h = int(cell.height());
    // x = level + 72, so -72 dB is column 0 and the lines -54 .. +18 fall at columns 18 .. 90. y
    // mirrors the same offset up from the bottom row h - 1.
    for (int level = -54; level <= 18; level += 18) {
        const qreal x = level + 72 + 0.5;
        const qreal y = h - 1 - (level + 72) + 0.5;
        p.setPen(QPen(withAlpha(c, level == 0 ? 70 : 34), 1));
        p.drawLine(QPointF(x, 0), QPointF(x, cell.height()));
        p.drawLine(QPointF(0, y), QPointF(cell.width(), y));
    }
    p.setPen(QPen(withAlpha(c, 60), 1, Qt::DotLine));
    // The 1:1 diagonal rises one pixel per pixel from the bottom-left corner across an h-by-h
    // square.
    p.drawLine(QPointF(0.5, h - 0.5), QPointF(h - 0.5, 0.5));
    // The "0" sits just right of the 0 dB line at column 72.
    drawFittedText(p, QRectF(74, h - 10, 14, 8), QStringLiteral("0"), withAlpha(c, 140), 6,
                   Qt::AlignLeft | Qt::AlignVCenter, false);
}

// The graphic-EQ graph's own axes: a line in the bar column of each band's
// centre (271 response points over the width, band i at point 0 or 9i - 1;
// 100 Hz, 1 kHz and 10 kHz brighter) and a line every 5 dB of the +-20 dB
// scale around the 0 dB row h / 2.
void geqGrid(QPainter& p, const PictureJob& job, const QSizeF& cell)
{
    const QColor c = job.theme(QStringLiteral("text"));
    const int w = int(cell.width());
    const int h = int(cell.height());
    for (int band = 0; band < 31; ++band) {
        const int point = band == 0 ? 0 : 9 * band - 1;
        // (point * w + 270) / 271 is the integer ceiling of point * w / 271, plus 1 for the left
        // edge column. With w = 271, band 1 (point 8) gets column 9.
        const int column = (point * w + 270) / 271 + 1; // the first column showing the point
        // Bands 7, 17 and 27 are the 100 Hz, 1 kHz and 10 kHz bands of the fader labels' table.
        const bool major = band == 7 || band == 17 || band == 27;
        p.setPen(QPen(withAlpha(c, major ? 46 : 20), 1));
        p.drawLine(QPointF(column + 0.5, 1), QPointF(column + 0.5, h - 1));
    }
    const int half = h / 2;
    for (int step = -4; step <= 4; ++step) {
        // Integer steps of a quarter of the half height. With h = 81 (half 40), step 1 gives y =
        // 30 and step ±4 gives 0 and 80. Even steps are drawn brighter than odd ones, and 0 dB
        // brightest.
        const int y = half - step * half / 4;
        p.setPen(QPen(withAlpha(c, step == 0 ? 95 : step % 2 == 0 ? 40 : 22), 1));
        p.drawLine(QPointF(0, y + 0.5), QPointF(w, y + 0.5));
    }
}

// The surround pad: front at the top, five speakers around a listening
// circle, the centre cross; the second row is the disabled look.
void surroundPad(QPainter& p, const PictureJob& job, const QSizeF& cell, int row)
{
    // Every row after the first takes the disabled look.
    const bool disabled = row > 0;
    const QColor c = disabled ? QColor(110, 112, 120) : job.theme(QStringLiteral("text"));
    const QPointF centre(cell.width() / 2, cell.height() / 2);
    // The radius leaves 10 px of margin so the speaker boxes on the circle stay inside the cell.
    const qreal radius = std::min(cell.width(), cell.height()) / 2 - 10;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(c, disabled ? 40 : 60), 1));
    p.drawEllipse(centre, radius, radius);
    p.drawEllipse(centre, radius / 2, radius / 2);
    p.setPen(QPen(withAlpha(c, disabled ? 50 : 80), 1, Qt::DotLine));
    p.drawLine(QPointF(centre.x(), 4), QPointF(centre.x(), cell.height() - 4));
    p.drawLine(QPointF(4, centre.y()), QPointF(cell.width() - 4, centre.y()));
    // Speakers at the angles of a five-channel layout (0 front).
    const struct { qreal degrees; const char* name; } speakers[] = {
        {-30, "L"}, {0, "C"}, {30, "R"}, {-110, "Ls"}, {110, "Rs"}};
    const QColor face = disabled ? QColor(70, 72, 78) : QColor(200, 204, 212);
    for (const auto& s : speakers) {
        const qreal a = s.degrees * M_PI / 180.0;
        // Clockwise from the top: x uses sin and y uses -cos, so -30 degrees puts L up and to the
        // left of the centre.
        const QPointF at(centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a));
        const QRectF box(at - QPointF(6, 4), QSizeF(12, 8));
        p.setPen(QPen(QColor(0, 0, 0, 200), 1));
        p.setBrush(face);
        p.drawRoundedRect(box, 2, 2);
        drawFittedText(p, box, QString::fromLatin1(s.name), QColor(20, 20, 24), 7);
    }
    p.setBrush(Qt::NoBrush);
}


// The reverb graph's box: floor, left wall and back wall with the time, level
// and frequency graduation at the points the graph itself computes, so the
// curves it draws over the picture meet the grid.
void reverbBox(QPainter& p, const PictureJob& job)
{
    using namespace ReverbGraph;
    // The corner points P0 .. P6 and the tick arrays come from ReverbGraph's own graduation. The
    // picture therefore lines up with whatever those points are.
    const Graduation g = ComputeGraduation();
    const QColor text = job.theme(QStringLiteral("text"));
    const auto at = [](const QPoint& q) { return QPointF(q); };
    // One-pixel grid lines exactly on the computed points.
    p.save();
    // save/restore limits the non-antialiased state to the grid. The labels drawn afterwards use
    // the painter as the caller left it.
    p.setRenderHint(QPainter::Antialiasing, false);

    QPolygonF floor;
    floor << at(P0) << at(P1) << at(P2) << at(P3);
    QPolygonF wall;
    wall << at(P0) << at(P4) << at(P5) << at(P1);
    QPolygonF back;
    back << at(P1) << at(P5) << at(P6) << at(P2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 18, 28));
    // Back wall first, floor last, so the floor's fill covers the shared edges of the other two.
    p.drawPolygon(back);
    p.setBrush(QColor(14, 24, 36));
    p.drawPolygon(wall);
    p.setBrush(QColor(12, 30, 44));
    p.drawPolygon(floor);
    p.setBrush(Qt::NoBrush);

    // Pen width 0 is Qt's cosmetic one-pixel pen. The first and last ticks of each axis are
    // skipped because the outline drawn below covers those edges.
    p.setPen(QPen(withAlpha(text, 90), 0));
    for (int i = 1; i < kTimeTicks - 1; ++i)
        p.drawLine(at(g.timeTickFront[i]), at(g.timeTickBack[i]));
    for (int i = 1; i < kAmpTicks - 1; ++i)
        p.drawLine(at(g.ampTickFront[i]), at(g.ampTickBack[i]));
    for (int i = 1; i < kFreqTicks - 1; ++i) {
        const bool major = i == 2 || i == 5 || i == 8; // the planes of the three envelopes
        p.setPen(QPen(withAlpha(text, major ? 150 : 90), 0));
        p.drawLine(at(g.freqTickTop[i]), at(g.freqTickBottom[i]));
        p.drawLine(at(g.freqTickBottom[i]), at(g.freqTickRight[i]));
    }

    p.setPen(QPen(withAlpha(text, 150), 0));
    // One polyline traces the outer edges of the three planes. The two remaining lines add the
    // back corner edge and the floor's far edge.
    p.drawPolyline(QPolygonF() << at(P3) << at(P0) << at(P4) << at(P5) << at(P6) << at(P2) << at(P1) << at(P0));
    p.drawLine(at(P1), at(P5));
    p.drawLine(at(P3), at(P2));
    p.restore();

    static const char* const freqLabels[kFreqTicks] = {"20", "", "100", "", "", "1k", "", "", "10k", "20k"};
    for (int i = 0; i < kFreqTicks; ++i) {
        // An empty entry means no label for that tick, so only the first character needs checking.
        if (*freqLabels[i] != 0) {
            const QPointF q = at(g.freqTickTop[i]);
            // The label ends 4 px to the left of the tick's top point and is centred on its
            // height.
            drawFittedText(p, QRectF(q.x() - 26, q.y() - 5, 22, 10), QString::fromLatin1(freqLabels[i]),
                           withAlpha(text, 170), 8);
        }
    }
}

} // namespace

void drawCanvas(QPainter& p, const PictureJob& job)
{
    // The grid name picks the graph drawn over the gradient background. Any name not matched below
    // falls through to the plain EQ grid.
    const QString grid = job.param(QStringLiteral("grid"), QStringLiteral("eq"));
    const bool small = job.flag(QStringLiteral("small"));
    job.forEachCell(p, [&](int row, int) {
        const QSizeF cell(job.cell());
        const QRectF r(QPointF(0, 0), cell);
        QColor bg = job.theme(QStringLiteral("well"));
        // The vintage-EQ and reverb canvases use a fixed dark blue instead of the theme's well
        // colour.
        if (grid == QLatin1String("veq") || grid == QLatin1String("reverb"))
            bg = QColor(16, 22, 32);
        QLinearGradient g(0, 0, 0, cell.height());
        g.setColorAt(0, bg.lighter(125));
        g.setColorAt(1, bg.darker(115));
        p.fillRect(r, g);
        // The axis-specific variants are tested before the plain "transfer" and default EQ
        // branches. Moving them later would let those branches catch them first.
        if (grid == QLatin1String("transfer") && job.param(QStringLiteral("axis")) == QLatin1String("db")) {
            transferGrid(p, job, cell);
        } else if (grid == QLatin1String("eq") && job.param(QStringLiteral("axis")) == QLatin1String("index")) {
            eqIndexGrid(p, job, cell);
        } else if (grid == QLatin1String("transfer")) {
            const QColor c = job.theme(QStringLiteral("text"));
            // Without the dB axis, the transfer grid is a plain 6 by 6 division with a dotted
            // diagonal from the bottom-left to the top-right corner.
            for (int k = 1; k < 6; ++k) {
                const qreal x = std::floor(cell.width() * k / 6.0) + 0.5;
                const qreal y = std::floor(cell.height() * k / 6.0) + 0.5;
                p.setPen(QPen(withAlpha(c, 34), 1));
                p.drawLine(QPointF(x, 0), QPointF(x, cell.height()));
                p.drawLine(QPointF(0, y), QPointF(cell.width(), y));
            }
            p.setPen(QPen(withAlpha(c, 60), 1, Qt::DotLine));
            p.drawLine(QPointF(0, cell.height()), QPointF(cell.width(), 0));
        } else if (grid == QLatin1String("geq")) {
            geqGrid(p, job, cell);
        } else if (grid == QLatin1String("reverb")) {
            reverbBox(p, job);
        } else if (grid == QLatin1String("veq")) {
            // The vintage-EQ graph draws its own grid and scales over the
            // plain canvas: they follow its zoom.
        } else if (grid == QLatin1String("surround")) {
            surroundPad(p, job, cell, row);
        } else {
            // The default EQ grid is inset 1 px, spans ±15 dB, and carries labels only on the
            // large size.
            eqGrid(p, job, r.adjusted(1, 1, -1, -1), small, 15, !small);
        }
        // The bevel is drawn last with a transparent fill, so it frames whatever grid was painted.
        bevelRect(p, r, Qt::transparent, job.theme(QStringLiteral("edge")), job.theme(QStringLiteral("light")));
    });
}

void drawHandle(QPainter& p, const PictureJob& job)
{
    const QString kind = job.param(QStringLiteral("kind"), QStringLiteral("eq"));
    const QStringList colours = job.list(QStringLiteral("colours"));
    const QStringList selectedColours = job.list(QStringLiteral("selectedColours"));
    const int selectedFrom = job.intParam(QStringLiteral("selectedFrom"), -1);
    const QStringList roles = job.list(QStringLiteral("rows"));
    job.forEachCell(p, [&](int row, int) {
        const QSizeF cell(job.cell());
        const QPointF c(cell.width() / 2, cell.height() / 2);
        // Keeps the outline inside the cell.
        const qreal r = qMin(cell.width(), cell.height()) / 2 - 0.6;
        if (kind == QLatin1String("surround")) {
            // A bright ring with a centre dot on nothing: it is OR-ed onto
            // the pad, so every unlit pixel must stay empty.
            const QColor col = job.colour(QStringLiteral("colour"), QColor(255, 176, 0));
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(col, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, r - 1, r - 1);
            p.setPen(Qt::NoPen);
            p.setBrush(col.lighter(130));
            p.drawEllipse(c, 1.6, 1.6);
            return;
        }
        if (kind == QLatin1String("reverb")) {
            // Rows past the "rows" list count as "normal". Any role other than "disabled" or
            // "pressed" gets the blue face.
            const QString role = roles.value(row, QStringLiteral("normal"));
            const QColor base = role == QLatin1String("disabled") ? QColor(110, 110, 116)
                                : role == QLatin1String("pressed")  ? QColor(255, 200, 80)
                                                                     : QColor(120, 200, 255);
            QRadialGradient g(c - QPointF(r * 0.3, r * 0.35), r * 1.4);
            g.setColorAt(0, withAlpha(base.lighter(150), 235));
            g.setColorAt(1, withAlpha(base.darker(160), 200));
            p.setPen(QPen(QColor(0, 0, 0, 200), 1));
            p.setBrush(g);
            p.drawEllipse(c, r, r);
            p.setPen(QPen(QColor(255, 255, 255, role == QLatin1String("disabled") ? 80 : 200), 1));
            p.drawLine(c - QPointF(r * 0.45, 0), c + QPointF(r * 0.45, 0));
            p.drawLine(c - QPointF(0, r * 0.45), c + QPointF(0, r * 0.45));
            return;
        }
        // Rows from selectedFrom onwards repeat the bands in their selected look. With
        // selectedFrom 4, row 5 is band 1 selected. With selectedFrom 0 or less, every row is its
        // own unselected band.
        const int band = selectedFrom > 0 ? row % selectedFrom : row;
        const bool selected = selectedFrom > 0 && row >= selectedFrom;
        // Bands beyond the colour list fall back to light grey.
        const QColor col = QColor::fromString(colours.value(band, QStringLiteral("#e8e8e8")));
        if (!selectedColours.isEmpty()) {
            // A band's own pair of colours: a dark face ringed in its bright
            // colour, and the bright face while it is selected.
            const QColor bright = QColor::fromString(selectedColours.value(band, QStringLiteral("#ffffff")));
            const QColor face = selected ? bright : col;
            QRadialGradient g(c - QPointF(r * 0.3, r * 0.35), r * 1.5);
            g.setColorAt(0, face.lighter(selected ? 130 : 125));
            g.setColorAt(1, face.darker(selected ? 125 : 150));
            p.setPen(QPen(selected ? QColor(255, 255, 255) : bright, 1.0));
            p.setBrush(g);
            p.drawEllipse(c, r - 0.5, r - 0.5);
            // The band number is drawn only when the cell is at least 11 px tall.
            if (cell.height() >= 11)
                drawFittedText(p, QRectF(0, 0.5, cell.width(), cell.height()), QString::number(band + 1),
                               selected ? QColor(15, 15, 15) : mix(bright, QColor(255, 255, 255), 0.35), 8);
            return;
        }
        p.setPen(QPen(QColor(0, 0, 0, 220), 0.8));
        QRadialGradient g(c - QPointF(r * 0.3, r * 0.35), r * 1.5);
        g.setColorAt(0, col.lighter(150));
        g.setColorAt(1, col.darker(140));
        p.setBrush(g);
        // A selected handle shrinks by 1.2 px to leave room for the white ring drawn around it.
        p.drawEllipse(c, r - (selected ? 1.2 : 0), r - (selected ? 1.2 : 0));
        if (selected) {
            p.setPen(QPen(QColor(255, 255, 255), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, r - 0.4, r - 0.4);
        }
        // Only the "band" kind is numbered in this plain style.
        if (kind == QLatin1String("band") && cell.height() >= 11)
            drawFittedText(p, QRectF(0, 0.5, cell.width(), cell.height()), QString::number(band + 1), QColor(15, 15, 15), 8);
    });
}

void drawBall(QPainter& p, const PictureJob& job)
{
    const QColor col = job.colour(QStringLiteral("colour"), QColor(58, 141, 255));
    job.forEachCell(p, [&](int, int) {
        const QSizeF cell(job.cell());
        const QPointF c(cell.width() / 2, cell.height() / 2);
        const qreal r = qMin(cell.width(), cell.height()) / 2 - 0.5;
        // The gradient's focus is offset up and to the left. The small white ellipse drawn after
        // it is the highlight at the same spot.
        QRadialGradient g(c - QPointF(r * 0.35, r * 0.4), r * 1.5);
        g.setColorAt(0, col.lighter(190));
        g.setColorAt(0.35, col.lighter(115));
        g.setColorAt(1, col.darker(210));
        p.setPen(QPen(col.darker(300), 0.8));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(c - QPointF(r * 0.35, r * 0.42), r * 0.28, r * 0.2);
    });
}

} // namespace picturekit
