// List-cell marks, effect-value note pictures, the warning sign and the about artwork.
#include "mixwidgets/picturekit/paintkit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace picturekit {

namespace {

void keyGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    const qreal s = box.height();
    // The ring's centre sits 0.35 box heights left of centre, with radius 0.22s. The shaft starts
    // at its right edge and runs 0.6s, ending in two teeth that hang down 0.2s and 0.15s.
    const QPointF ring(box.center().x() - s * 0.35, box.center().y());
    // The stroke is at least 1 wide and thickens with the box height.
    p.setPen(QPen(c, qMax<qreal>(1.0, s / 9), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring, s * 0.22, s * 0.22);
    const QPointF a = ring + QPointF(s * 0.22, 0);
    const QPointF b = a + QPointF(s * 0.6, 0);
    p.drawLine(a, b);
    p.drawLine(b, b + QPointF(0, s * 0.2));
    p.drawLine(b - QPointF(s * 0.18, 0), b - QPointF(s * 0.18, -s * 0.15));
}

void lockGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    const qreal s = box.height();
    const QRectF body(box.center().x() - s * 0.3, box.center().y() - s * 0.05, s * 0.6, s * 0.42);
    p.setPen(QPen(c, qMax<qreal>(1.0, s / 10)));
    p.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half ellipse as the
    // shackle, rising 0.3s above the body.
    p.drawArc(QRectF(body.left() + s * 0.1, body.top() - s * 0.3, body.width() - s * 0.2, s * 0.55), 0, 180 * 16);
    p.setBrush(c);
    p.drawRoundedRect(body, 1, 1);
}

void linkGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    const qreal s = box.height();
    p.setPen(QPen(c, qMax<qreal>(1.0, s / 9)));
    p.setBrush(Qt::NoBrush);
    // The two pill shapes, each 0.6s wide with corner radius half their height, span -0.55s..0.05s
    // and -0.05s..0.55s about the centre, so they overlap by 0.1s.
    p.drawRoundedRect(QRectF(box.center().x() - s * 0.55, box.center().y() - s * 0.17, s * 0.6, s * 0.34), s * 0.17, s * 0.17);
    p.drawRoundedRect(QRectF(box.center().x() - s * 0.05, box.center().y() - s * 0.17, s * 0.6, s * 0.34), s * 0.17, s * 0.17);
}

struct NoteShape
{
    // A value of 0 (the default) means no recognised note; count is the number of heads drawn side
    // by side.
    int value = 0;    // 1 whole, 2 half, 4 quarter, 8, 16, 32
    bool dotted = false;
    bool triplet = false;
    int count = 1;
};

NoteShape noteFor(int ticks)
{
    // In this table a quarter note is 48 ticks. Dotting multiplies a value by 1.5 (72 for a dotted
    // quarter), a triplet takes 2/3 of it (32 for a quarter triplet), and 384 is two whole notes.
    // Any unlisted tick count gives value 0.
    switch (ticks) {
    case 4: return {32, false, true};
    case 8: return {16, false, true};
    case 12: return {16};
    case 16: return {8, false, true};
    case 18: return {16, true};
    case 24: return {8};
    case 32: return {4, false, true};
    case 36: return {8, true};
    case 48: return {4};
    case 72: return {4, true};
    case 96: return {2};
    case 144: return {2, true};
    case 192: return {1};
    case 384: return {1, false, false, 2};
    default: return {};
    }
}

// Draws one note with its head's left edge at x and returns the x where the next element may
// start. A value of 0 draws an open head with no stem.
qreal drawOneNote(QPainter& p, qreal x, const QSizeF& cell, const NoteShape& n, const QColor& c)
{
    const qreal h = cell.height();
    const qreal headW = h * 0.42, headH = h * 0.3;
    // The head is centred so its bottom sits 0.6 above the cell bottom, then tilted -20 degrees
    // about its own centre; whole and half notes get hollow heads.
    const QPointF head(x + headW / 2, h - headH / 2 - 0.6);
    p.save();
    p.translate(head);
    p.rotate(-20);
    p.setPen(QPen(c, n.value <= 2 ? 0.9 : 0.6));
    p.setBrush(n.value <= 2 ? Qt::NoBrush : QBrush(c));
    p.drawEllipse(QPointF(0, 0), headW / 2, headH / 2);
    p.restore();
    if (n.value >= 2) {
        const qreal sx = head.x() + headW / 2 - 0.4;
        p.setPen(QPen(c, 0.9));
        p.drawLine(QPointF(sx, head.y()), QPointF(sx, 0.6));
        // Eighths, sixteenths and thirty-seconds get 1, 2 and 3 flags, each 0.2h lower than the
        // one before, slanting down and right from the stem top.
        const int flags = n.value == 8 ? 1 : n.value == 16 ? 2 : n.value == 32 ? 3 : 0;
        for (int k = 0; k < flags; ++k) {
            const qreal y = 0.6 + k * h * 0.2;
            p.drawLine(QPointF(sx, y), QPointF(sx + h * 0.32, y + h * 0.28));
        }
    }
    // Flagged notes reserve 0.35h for their flags: for h = 16, headW is 6.72 and an eighth returns
    // x + 12.32. A dotted note needs at least 3 pixels past the head for the dot.
    qreal right = x + headW + (n.value >= 8 ? h * 0.35 : 1.0);
    if (n.dotted) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(x + headW + 1.6, head.y() - 0.5), 0.8, 0.8);
        right = qMax(right, x + headW + 3.0);
    }
    return right;
}

} // namespace

void drawListCell(QPainter& p, const PictureJob& job)
{
    const QString glyph = job.param(QStringLiteral("glyph"));
    job.forEachCell(p, [&](int row, int) {
        const QSizeF cell(job.cell());
        // Row 0 uses the theme text colour, and the words with their own colours show it only in
        // row 0; other rows draw everything in one dark colour.
        const QColor c = row == 0 ? job.theme(QStringLiteral("text")) : QColor(24, 26, 34);
        const QRectF box(1, 2, cell.width() - 2, cell.height() - 4);
        if (glyph == QLatin1String("key"))
            keyGlyph(p, box, c);
        else if (glyph == QLatin1String("read"))
            lockGlyph(p, box, c);
        else if (glyph == QLatin1String("link"))
            linkGlyph(p, box, c);
        else if (glyph == QLatin1String("safe"))
            drawFittedText(p, box, QStringLiteral("SAFE"), row == 0 ? QColor(90, 220, 110) : c, 8);
        else if (glyph == QLatin1String("recall"))
            drawFittedText(p, box, QStringLiteral("RCL"), row == 0 ? QColor(110, 170, 255) : c, 8);
        else if (glyph == QLatin1String("tx"))
            drawFittedText(p, box, QStringLiteral("TX"), row == 0 ? QColor(255, 180, 40) : c, 8);
        else if (glyph == QLatin1String("post"))
            drawFittedText(p, box, QStringLiteral("POST"), c, 8);
        else if (glyph == QLatin1String("interval"))
            drawFittedText(p, box, QStringLiteral("INTERVAL"), row == 0 ? QColor(255, 180, 40) : c, 8);
        else if (glyph.startsWith(QLatin1String("gpi"))) {
            p.setPen(QPen(c, 1));
            p.setBrush(Qt::NoBrush);
            // gpi marks draw whatever follows "gpi" (for "gpi3", the text "3") inside a 12×12
            // rounded box centred in the cell.
            const QRectF b(cell.width() / 2 - 6, cell.height() / 2 - 6, 12, 12);
            p.drawRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            drawFittedText(p, b, glyph.mid(3), c, 8);
        }
        // "blank" draws nothing: the list row shows through.
    });
}

void drawNote(QPainter& p, const PictureJob& job)
{
    // Index 0 is the "no note" entry; the others are tick counts that noteFor knows.
    static const int ticks[] = {0, 4, 8, 12, 16, 18, 24, 32, 36, 48, 72, 96, 144, 192, 384};
    const int v = job.value();
    const QColor c = job.theme(QStringLiteral("text"));
    job.forEachCell(p, [&](int, int) {
        const QSizeF cell(job.cell());
        int index = -1;
        // Delay values 0..99 index the table directly and modulation values 100..199 are offset by
        // 2: both v = 5 and v = 103 reach index 5, 18 ticks, a dotted sixteenth.
        if (v >= 0 && v < 100)
            index = v;                // delay notes
        else if (v >= 100 && v < 200)
            index = v - 100 + 2;      // modulation notes start two entries later
        // Values beyond the table print as a number instead, so v = 20 and v = 113 both show their
        // last two digits ("20" and "13"). A negative value prints nothing.
        if (index < 0 || index >= int(sizeof ticks / sizeof ticks[0])) {
            drawFittedText(p, QRectF(QPointF(0, 0), cell), v < 0 ? QString() : QString::number(v % 100), c, 8);
            return;
        }
        if (index == 0) {
            drawFittedText(p, QRectF(QPointF(0, 0), cell), QStringLiteral("----"), c, 8);
            return;
        }
        const NoteShape n = noteFor(ticks[index]);
        // The notes are centred by allowing about 0.6 cell heights per head, plus 3 more for the
        // triplet "3": a 40×16 cell with one quarter starts at 20 - 9.6 = 10.4.
        qreal x = cell.width() / 2 - cell.height() * 0.6 * n.count - (n.triplet ? 3 : 0);
        for (int k = 0; k < n.count; ++k)
            x = drawOneNote(p, x, cell, n, c) + 1;
        if (n.triplet)
            drawFittedText(p, QRectF(x, 0, 6, cell.height() * 0.6), QStringLiteral("3"), c, 6, Qt::AlignLeft | Qt::AlignTop);
    });
}

void drawWarning(QPainter& p, const PictureJob& job)
{
    job.forEachCell(p, [&](int, int) {
        const QSizeF cell(job.cell());
        QPainterPath tri;
        // The triangle is inset 2 pixels at the top and sides and 3 at the bottom, so its 1.5
        // rounded outline stays inside the cell.
        tri.moveTo(cell.width() / 2, 2);
        tri.lineTo(cell.width() - 2, cell.height() - 3);
        tri.lineTo(2, cell.height() - 3);
        tri.closeSubpath();
        QLinearGradient g(0, 0, 0, cell.height());
        g.setColorAt(0, QColor(255, 224, 80));
        g.setColorAt(1, QColor(240, 170, 20));
        p.setPen(QPen(QColor(60, 40, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPath(tri);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 20, 0));
        const qreal cx = cell.width() / 2;
        QPainterPath bar;
        // The exclamation bar tapers from 4.4 wide at 32% of the height to 2.4 at 68%, with a dot
        // of radius 2 at 79%.
        bar.moveTo(cx - 2.2, cell.height() * 0.32);
        bar.lineTo(cx + 2.2, cell.height() * 0.32);
        bar.lineTo(cx + 1.2, cell.height() * 0.68);
        bar.lineTo(cx - 1.2, cell.height() * 0.68);
        bar.closeSubpath();
        p.drawPath(bar);
        p.drawEllipse(QPointF(cx, cell.height() * 0.79), 2.0, 2.0);
    });
}

void drawAbout(QPainter& p, const PictureJob& job)
{
    job.forEachCell(p, [&](int, int) {
        const QSizeF cell(job.cell());
        const QRectF r(QPointF(0, 0), cell);
        QLinearGradient g(0, 0, cell.width(), cell.height());
        g.setColorAt(0, job.theme(QStringLiteral("panel")).lighter(130));
        g.setColorAt(0.6, job.theme(QStringLiteral("window")));
        g.setColorAt(1, job.theme(QStringLiteral("edge")));
        p.fillRect(r, g);
        // A row of fader grooves and caps on the right as the artwork's motif.
        for (int k = 0; k < 8; ++k) {
            // The eight grooves are 28 pixels apart, starting 250 pixels in from the right edge,
            // each 130 high from y 30.
            const qreal x = cell.width() - 250 + k * 28;
            p.fillRect(QRectF(x, 30, 3, 130), QColor(0, 0, 0, 140));
            p.fillRect(QRectF(x + 3, 30, 1, 130), QColor(255, 255, 255, 25));
            // Cap heights are staggered by 37 modulo 100: k = 0..3 gives y = 40, 77, 114 and 51.
            // Every 18-high cap stays within the groove's span.
            const qreal y = 40 + std::fmod(k * 37.0, 100.0);
            QLinearGradient cap(0, y, 0, y + 18);
            cap.setColorAt(0, QColor(210, 212, 218, 200));
            cap.setColorAt(0.5, QColor(90, 92, 98, 200));
            cap.setColorAt(1, QColor(190, 192, 198, 200));
            p.setPen(QPen(QColor(0, 0, 0, 160), 1));
            p.setBrush(cap);
            p.drawRoundedRect(QRectF(x - 7, y, 17, 18), 2, 2);
            p.fillRect(QRectF(x - 6, y + 8.5, 15, 1), QColor(255, 255, 255, 200));
        }
        glow(p, QPointF(120, 60), 160, QColor(60, 120, 255, 90));
        p.setFont(labelFont(34, true, false));
        p.setPen(job.theme(QStringLiteral("title")));
        p.drawText(QPointF(35, 88), QStringLiteral("RX8CV2"));
        p.setFont(labelFont(20, false, false));
        p.setPen(job.theme(QStringLiteral("label")));
        p.drawText(QPointF(37, 116), QStringLiteral("Editor"));
        p.fillRect(QRectF(35, 130, 260, 1), withAlpha(job.theme(QStringLiteral("label")), 120));
        // The bevel is drawn last so its edges sit over the artwork and the text.
        bevelRect(p, r, Qt::transparent, job.theme(QStringLiteral("light")), job.theme(QStringLiteral("edge")));
    });
}

} // namespace picturekit
