// Meters: lit and unlit LED bars, gain-reduction bars, send bars, segment frames and VU faces.
#include "mixwidgets/picturekit/paintkit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace picturekit {

namespace {

// Used by vuFrame to turn degrees into radians.
constexpr double kPi = 3.14159265358979323846;

// Colour of a level at the fraction t of the bar (0 bottom, 1 top).
QColor levelColour(qreal t)
{
    // The lowest 62% of a bar is green, up to 86% is yellow, and the rest is red. With 11 segments
    // (t = k/10), segments 0 to 6 are green, 7 and 8 yellow, and 9 and 10 red.
    if (t < 0.62)
        return QColor(60, 220, 90);
    if (t < 0.86)
        return QColor(255, 200, 40);
    return QColor(255, 55, 40);
}

QColor unlit(const QColor& c)
{
    // Unlit segments keep a faint trace of their colour over a near-black base, so the scale's
    // colour zones stay visible when dark.
    return mix(QColor(14, 14, 18), c, 0.18);
}

// Vertical LED bar; fromTop draws the gain-reduction colours growing downwards.
void ledBar(QPainter& p, const QSizeF& size, bool lit, bool fromTop)
{
    p.fillRect(QRectF(QPointF(0, 0), size), QColor(8, 8, 10));
    const qreal pitch = 3;
    // Segments sit on a 3-pixel pitch and any remainder is left empty: a height of 100 gives 33
    // segments and one spare pixel.
    const int n = int(size.height() / pitch);
    for (int k = 0; k < n; ++k) {
        // Normal bars count up from the bottom, and each 2-pixel segment starts one pixel below
        // its slot top, leaving the gap above it. Gain-reduction bars count down from the top,
        // with the gap below each segment.
        const qreal y = fromTop ? k * pitch : size.height() - (k + 1) * pitch;
        // t runs from 0 for the first segment to 1 for the last; a single segment gets 0, which
        // avoids dividing by zero.
        const qreal t = n > 1 ? qreal(k) / (n - 1) : 0;
        QColor c = fromTop ? (t < 0.5 ? QColor(255, 170, 30) : QColor(255, 110, 30)) : levelColour(t);
        if (!lit)
            c = unlit(c);
        p.fillRect(QRectF(0, y + (fromTop ? 0 : 1), size.width(), pitch - 1), c);
        // Only lit bars at least 4 wide get a half-pixel highlight along each segment's top edge.
        if (lit && size.width() >= 4)
            p.fillRect(QRectF(0, y + (fromTop ? 0 : 1), size.width(), 0.5), c.lighter(140));
    }
}

void segmentFrame(QPainter& p, const PictureJob& job, int row, const QSizeF& cell)
{
    // row is the number of lit segments: row 0 leaves every segment dark, and a row at or above
    // count lights them all.
    const int count = qMax(1, job.intParam(QStringLiteral("count"), 11));
    // Only "h" lays the segments out left to right; any other orient stacks them from the bottom
    // up.
    const bool horizontal = job.param(QStringLiteral("orient")) == QLatin1String("h");
    const bool gr = job.flag(QStringLiteral("gr"));
    p.fillRect(QRectF(QPointF(0, 0), cell), QColor(10, 10, 12));
    const qreal length = horizontal ? cell.width() : cell.height();
    const qreal pitch = length / count;
    for (int k = 0; k < count; ++k) {
        const qreal t = count > 1 ? qreal(k) / (count - 1) : 0;
        QColor c = gr ? QColor(255, 170, 30) : levelColour(t);
        if (k >= row)
            c = unlit(c);
        QRectF seg = horizontal ? QRectF(k * pitch + 0.5, 1, pitch - 1, cell.height() - 2)
                                : QRectF(1, cell.height() - (k + 1) * pitch + 0.5, cell.width() - 2, pitch - 1);
        p.fillRect(seg, c);
    }
}

void vuFrame(QPainter& p, const PictureJob& job, int row, const QSizeF& cell)
{
    const bool off = job.flag(QStringLiteral("off"));
    const bool gr = job.flag(QStringLiteral("gr"));
    const int frames = job.rows();
    const QRectF r(0, 0, cell.width(), cell.height());
    // Bezel and face.
    p.fillRect(r, QColor(18, 18, 20));
    const QRectF face = r.adjusted(2, 2, -2, -2);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    const QColor paper = off ? QColor(120, 112, 92) : QColor(242, 230, 196);
    g.setColorAt(0, paper.lighter(104));
    g.setColorAt(1, paper.darker(112));
    p.fillRect(face, g);
    if (!off)
        glow(p, QPointF(face.center().x(), face.bottom()), face.width() * 0.6, QColor(255, 200, 120, 80));
    // Scale arc: pivot below the face.
    const QPointF pivot(face.center().x(), face.bottom() + face.height() * 0.55);
    const qreal radius = face.height() * 1.22;
    // 0 degrees points straight up and positive angles lean right; the y term is subtracted
    // because screen y grows downwards.
    const auto at = [&](qreal deg, qreal rr) {
        const qreal a = deg * kPi / 180;
        return QPointF(pivot.x() + rr * std::sin(a), pivot.y() - rr * std::cos(a));
    };
    const QColor ink(40, 36, 30);
    p.setPen(QPen(ink, 0.8));
    QPainterPath arc;
    for (int d = -45; d <= 45; d += 3) {
        if (d == -45)
            arc.moveTo(at(d, radius));
        else
            arc.lineTo(at(d, radius));
    }
    p.drawPath(arc);
    p.setPen(QPen(QColor(200, 30, 20), 1.6));
    QPainterPath red;
    // The red zone begins at 20 degrees, where the "0" label sits, and lies 0.8 outside the black
    // arc. Gain-reduction faces omit it.
    red.moveTo(at(20, radius + 0.8));
    for (int d = 22; d <= 45; d += 3)
        red.lineTo(at(d, radius + 0.8));
    if (!gr)
        p.drawPath(red);
    p.setPen(QPen(ink, 0.8));
    // There are 11 ticks 9 degrees apart from -45 to +45; the ends and the middle (k = 0, 5, 10)
    // are longer, at 4 pixels instead of 2.5.
    for (int k = 0; k <= 10; ++k) {
        const qreal d = -45 + 9 * k;
        p.drawLine(at(d, radius), at(d, radius + (k % 5 == 0 ? 4 : 2.5)));
    }
    p.setFont(labelFont(6, false, true));
    // Each label array runs parallel to the angle array beside it; count picks how many entries
    // are read, 5 for gain reduction and 7 otherwise.
    const char* labels[] = {"20", "10", "7", "5", "3", "0", "+3"};
    const qreal degs[] = {-45, -27, -14, -4, 8, 20, 38};
    const char* grLabels[] = {"20", "15", "10", "5", "0"};
    const qreal grDegs[] = {-45, -27, -9, 9, 27};
    const int count = gr ? 5 : 7;
    for (int k = 0; k < count; ++k) {
        const QPointF tp = at(gr ? grDegs[k] : degs[k], radius + 8);
        p.drawText(QRectF(tp.x() - 8, tp.y() - 4, 16, 8), Qt::AlignCenter,
                   QString::fromLatin1(gr ? grLabels[k] : labels[k]));
    }
    p.setFont(labelFont(7, true, false));
    p.drawText(QRectF(face.left(), face.bottom() - 11, face.width(), 9), Qt::AlignCenter,
               gr ? QStringLiteral("GR") : QStringLiteral("VU"));
    // Needle.
    const qreal t = frames > 1 ? qreal(row) / (frames - 1) : 0;
    // The VU needle sweeps 95 degrees from -50, so frame 0 rests just left of the scale. The GR
    // needle runs from 27 (the "0" mark) back to -45 (the "20" mark), and an off meter parks it at
    // -50.
    const qreal deg = off ? -50 : gr ? 27 - 72 * t : -50 + 95 * t;
    p.save();
    // The needle starts 0.62 face heights from the pivot, just above the face's bottom edge. The
    // clip trims it to the face, and save/restore keeps the clip from reaching the reflection
    // drawn after.
    p.setClipRect(face);
    p.setPen(QPen(QColor(20, 20, 20), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(deg, face.height() * 0.62), at(deg, radius + 6));
    p.restore();
    // Glass reflection.
    p.fillRect(QRectF(face.left(), face.top(), face.width(), face.height() * 0.3), QColor(255, 255, 255, 28));
}

} // namespace

void drawMeter(QPainter& p, const PictureJob& job)
{
    const QString kind = job.param(QStringLiteral("kind"), QStringLiteral("bar"));
    // Any nonzero lit value lights the bars; the default is lit.
    const bool lit = job.intParam(QStringLiteral("lit"), 1) != 0;
    job.forEachCell(p, [&](int row, int) {
        const QSizeF cell(job.cell());
        if (kind == QLatin1String("bar")) {
            ledBar(p, cell, lit, false);
        } else if (kind == QLatin1String("gr")) {
            ledBar(p, cell, lit, true);
        } else if (kind == QLatin1String("ovl")) {
            p.fillRect(QRectF(QPointF(0, 0), cell), lit ? QColor(255, 40, 30) : QColor(60, 14, 12));
        } else if (kind == QLatin1String("hbar")) {
            const QColor c = job.colour(QStringLiteral("colour"), QColor(56, 200, 232));
            const bool on = job.flag(QStringLiteral("on"));
            // An hbar whose on flag is unset mixes its colour with grey, keeping the bar's shape
            // but greying it.
            const QColor base = on ? c : mix(c, QColor(90, 92, 100), 0.65);
            QLinearGradient g(0, 0, 0, cell.height());
            g.setColorAt(0, base.lighter(135));
            g.setColorAt(0.5, base);
            g.setColorAt(1, base.darker(150));
            p.fillRect(QRectF(QPointF(0, 0), cell), g);
            p.fillRect(QRectF(0, cell.height() - 1, cell.width(), 1), QColor(0, 0, 0, 90));
        } else if (kind == QLatin1String("nail")) {
            const QColor c = job.colour(QStringLiteral("colour"), QColor(56, 200, 232));
            p.fillRect(QRectF(QPointF(0, 0), cell), c.lighter(170));
            // A nail is a pale fill of the colour with a one-pixel white line down its right edge.
            p.fillRect(QRectF(cell.width() - 1, 0, 1, cell.height()), QColor(255, 255, 255));
        } else if (kind == QLatin1String("segments")) {
            segmentFrame(p, job, row, cell);
        } else if (kind == QLatin1String("vu")) {
            // Any other kind leaves the cell unpainted.
            vuFrame(p, job, row, cell);
        }
    });
}

} // namespace picturekit
