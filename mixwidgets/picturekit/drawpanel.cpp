// Backgrounds and panels (with the captions the console prints), dividers and captions.
#include "mixwidgets/picturekit/paintkit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace picturekit {

namespace {

// Rectangle covering a whole cell with its top-left at the origin; the painters here draw each
// cell in coordinates local to that corner.
QRectF full(const QSizeF& s)
{
    return QRectF(QPointF(0, 0), s);
}

// Rectangles of a "/"-separated list of "x,y,w,h" entries; malformed entries are skipped.
QList<QRectF> rectangles(const QString& text)
{
    // Parses text such as "10,20,30,40/5,5,10,10" into two rectangles. An entry without exactly
    // four comma fields is dropped. A field that is not a number reads as 0, so "a,2,3,4" gives a
    // rectangle at x 0.
    QList<QRectF> out;
    for (const QString& entry : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QStringList v = entry.split(QLatin1Char(','));
        if (v.size() == 4)
            out << QRectF(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
    }
    return out;
}

void windowBackground(QPainter& p, const PictureJob& job, const QSizeF& cell)
{
    const QColor w = job.theme(QStringLiteral("window"));
    // Vertical gradient: a lighter top reaches the base colour 8% of the way down, then darkens
    // slowly to the bottom. Grain and a bevel are drawn over the fill.
    QLinearGradient g(0, 0, 0, cell.height());
    g.setColorAt(0, w.lighter(112));
    g.setColorAt(0.08, w);
    g.setColorAt(1, w.darker(112));
    p.fillRect(full(cell), g);
    grain(p, full(cell), 5, 2);
    bevelRect(p, full(cell), Qt::transparent, job.theme(QStringLiteral("light")), job.theme(QStringLiteral("edge")));
    // Recessed areas where the window's sections lie.
    for (const QRectF& r : rectangles(job.param(QStringLiteral("boxes")))) {
        // Each recessed box changes the pen and brush, so save and restore keep those settings
        // from leaking into the next box or into the wells drawn afterwards.
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(job.theme(QStringLiteral("panel")));
        p.drawRoundedRect(r, 3, 3);
        p.setPen(QPen(job.theme(QStringLiteral("edge")), 1));
        p.setBrush(Qt::NoBrush);
        // The outline is inset by half a pixel so the 1-pixel line falls on whole pixels instead
        // of spreading across two.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setPen(QPen(withAlpha(job.theme(QStringLiteral("light")), 120), 1));
        // A faint highlight runs just below the bottom edge, pulled in 3 pixels at each end to
        // clear the 3-pixel corner radius.
        p.drawLine(QPointF(r.left() + 3, r.bottom() + 0.5), QPointF(r.right() - 3, r.bottom() + 0.5));
        p.restore();
    }
    // Narrow sunken wells in the sections: fader slots, meter frames.
    for (const QRectF& r : rectangles(job.param(QStringLiteral("wells"))))
        wellRect(p, r, QColor(8, 8, 10), job.theme(QStringLiteral("edge")), job.theme(QStringLiteral("light")));
}

void sectionPanel(QPainter& p, const PictureJob& job, const QSizeF& cell)
{
    const QColor face = job.theme(QStringLiteral("panel"));
    QLinearGradient g(0, 0, 0, cell.height());
    g.setColorAt(0, face.lighter(108));
    g.setColorAt(1, face.darker(108));
    // The window colour goes down first, so the corners left outside the rounded face show the
    // window rather than whatever the cell held before.
    p.fillRect(full(cell), job.theme(QStringLiteral("window")));
    p.setPen(QPen(job.theme(QStringLiteral("edge")), 1));
    p.setBrush(g);
    // The corner radius is a sixth of the shorter side, capped at 4. A 60x18 cell gets 3; a 100x40
    // cell gets 4.
    const qreal radius = qMin<qreal>(4, qMin(cell.width(), cell.height()) / 6);
    p.drawRoundedRect(QRectF(0.5, 0.5, cell.width() - 1, cell.height() - 1), radius, radius);
    p.setPen(QPen(withAlpha(job.theme(QStringLiteral("light")), 150), 1));
    // The top highlight starts and ends one pixel past the radius, so it stays on the straight
    // part of the top edge.
    p.drawLine(QPointF(radius + 1, 1.5), QPointF(cell.width() - radius - 1, 1.5));
    // Grain is added only on cells taller than 20 pixels, and it is kept 2 pixels inside the
    // outline.
    if (cell.height() > 20)
        grain(p, full(cell).adjusted(2, 2, -2, -2), 4, 3);
}

void stripSection(QPainter& p, const PictureJob& job, const QSizeF& cell)
{
    const QColor face = job.theme(QStringLiteral("panel"));
    // Horizontal gradient, darker at both sides and lighter in the middle. It is followed by a
    // light top line and edge-coloured lines on the other three sides.
    QLinearGradient g(0, 0, cell.width(), 0);
    g.setColorAt(0, face.darker(112));
    g.setColorAt(0.5, face.lighter(106));
    g.setColorAt(1, face.darker(112));
    p.fillRect(full(cell), g);
    p.fillRect(QRectF(0, 0, cell.width(), 1), withAlpha(job.theme(QStringLiteral("light")), 170));
    p.fillRect(QRectF(0, cell.height() - 1, cell.width(), 1), job.theme(QStringLiteral("edge")));
    p.fillRect(QRectF(0, 0, 1, cell.height()), job.theme(QStringLiteral("edge")));
    p.fillRect(QRectF(cell.width() - 1, 0, 1, cell.height()), job.theme(QStringLiteral("edge")));
}

void dialPanel(QPainter& p, const PictureJob& job, const QSizeF& cell, bool dim)
{
    // Built on the section panel. The value well spans the top 10 pixels inside the border and is
    // drawn only on cells at least 39 pixels wide.
    sectionPanel(p, job, cell);
    // The value field sits at the top, the knob below it.
    if (cell.width() >= 39)
        wellRect(p, QRectF(1, 1, cell.width() - 2, 10), job.theme(QStringLiteral("well")), job.theme(QStringLiteral("edge")),
                 job.theme(QStringLiteral("light")));
    // The knob seat fills the space below the top 14 pixels and is limited by the width less 4. A
    // 40x50 cell gives radius min(36,36)/2 = 18, centred at (20, 31).
    const qreal r = qMin(cell.width() - 4, cell.height() - 14) / 2.0;
    const QPointF c(cell.width() / 2.0, 14 + (cell.height() - 14) / 2.0 - 1);
    p.setPen(QPen(withAlpha(job.theme(QStringLiteral("edge")), 200), 1));
    p.setBrush(withAlpha(job.theme(QStringLiteral("well")).darker(140), 120));
    p.drawEllipse(c, r, r);
    // The dim wash is drawn last so it darkens the field and the seat together.
    if (dim)
        p.fillRect(full(cell), QColor(20, 20, 24, 110));
}

void graphBlock(QPainter& p, const PictureJob& job, const QSizeF& cell, int row, bool gate)
{
    sectionPanel(p, job, cell);
    // Row 0 gets the plain well colour and every other row a lighter one, so the rows of one strip
    // differ.
    const QColor well = row == 0 ? job.theme(QStringLiteral("well")) : job.theme(QStringLiteral("well")).lighter(130);
    // The geometry is fixed: a 92x92 graph well, then at x 119 a 5-pixel meter slot. With gate the
    // slot starts at 26 and is 71 high, ending at 97. Otherwise it starts at 14 and is 84 high,
    // ending at 98.
    wellRect(p, QRectF(13, 6, 92, 92), well, job.theme(QStringLiteral("edge")), job.theme(QStringLiteral("light")));
    const qreal mx = 119, my = gate ? 26 : 14;
    wellRect(p, QRectF(mx, my, 5, gate ? 71 : 84), QColor(6, 6, 8), job.theme(QStringLiteral("edge")),
             job.theme(QStringLiteral("light")));
    Q_UNUSED(gate);
}

void faceplate(QPainter& p, const PictureJob& job, const QSizeF& cell)
{
    const QColor w = job.theme(QStringLiteral("window"));
    QLinearGradient g(0, 0, 0, cell.height());
    // A stronger gradient than the window background: lighter at the top, the base colour at the
    // middle, darker at the bottom. It is bevelled with a much lighter window colour and black.
    g.setColorAt(0, w.lighter(135));
    g.setColorAt(0.5, w);
    g.setColorAt(1, w.darker(125));
    p.fillRect(full(cell), g);
    grain(p, full(cell), 9, 1);
    bevelRect(p, full(cell), Qt::transparent, w.lighter(170), QColor(0, 0, 0));
    // The screw size is an eighth of the height, capped at 4, and each screw sits size+3 in from
    // both edges. A 24-pixel-high plate gets size 3, with screws 6 pixels in from each corner.
    const qreal s = qMin<qreal>(4, cell.height() / 8);
    const qreal m = s + 3;
    screw(p, QPointF(m, m), s);
    screw(p, QPointF(cell.width() - m, m), s);
    screw(p, QPointF(m, cell.height() - m), s);
    screw(p, QPointF(cell.width() - m, cell.height() - m), s);
}

void rowStrip(QPainter& p, const PictureJob& job, const QSizeF& cell)
{
    p.fillRect(full(cell), job.theme(QStringLiteral("well")));
    const int pitch = job.intParam(QStringLiteral("pitch"), 15);
    // group is held at 1 or more so the modulo below never divides by zero.
    const int group = qMax(1, job.intParam(QStringLiteral("group"), 4));
    const int gap = job.intParam(QStringLiteral("groupgap"), 2);
    const int top = job.intParam(QStringLiteral("top"), 1);
    qreal y = top;
    // Rows are laid until y passes the cell height. Odd rows get a faint band 2 pixels shorter
    // than the pitch. After each group, a light line marks the group's last pixel row and gap
    // pixels are added. With pitch 15, group 4, gap 2 and top 1, rows start at 1, 16, 31 and 46, a
    // line falls at 60, and the fifth row starts at 63.
    for (int r = 0; y < cell.height(); ++r) {
        if (r % 2 == 1)
            p.fillRect(QRectF(0, y, cell.width(), pitch - 2), QColor(255, 255, 255, 8));
        y += pitch;
        if ((r + 1) % group == 0) {
            p.fillRect(QRectF(0, y - 1, cell.width(), 1), withAlpha(job.theme(QStringLiteral("light")), 90));
            y += gap;
        }
    }
    // The edge line down the right side is drawn after the rows so no band covers it.
    p.fillRect(QRectF(cell.width() - 1, 0, 1, cell.height()), job.theme(QStringLiteral("edge")));
}

void pairBand(QPainter& p, const PictureJob& job, const QSizeF& cell, int row)
{
    p.fillRect(full(cell), job.theme(QStringLiteral("panel")));
    // The width is cut into 24 slots. Row 1 draws a cyan 2-pixel bar on each even slot, two slots
    // wide less 6 pixels, giving 12 bars. Other rows draw a 1-pixel dash per slot in dimmed label
    // colour. At width 240 the slots are 10 wide, and row 1's bars start at 3, 23, 43… and are 14
    // long.
    const qreal pitch = cell.width() / 24.0;
    for (int k = 0; k < 24; ++k) {
        const qreal x = k * pitch;
        QColor c = row == 1 ? QColor(56, 200, 232) : withAlpha(job.theme(QStringLiteral("label")), 90);
        if (row == 1) {
            if (k % 2 == 0)
                p.fillRect(QRectF(x + 3, cell.height() / 2 - 1, 2 * pitch - 6, 2), c);
        } else {
            p.fillRect(QRectF(x + 3, cell.height() / 2 - 0.5, pitch - 6, 1), c);
        }
    }
}

void closeBar(QPainter& p, const PictureJob& job, const QSizeF& cell)
{
    faceplate(p, job, cell);
    // The grip sits at a fixed x of 200, is 127 wide and is inset 3 pixels top and bottom. A small
    // downward triangle is centred on it.
    const QRectF grip(200, 3, 127, cell.height() - 6);
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.setBrush(job.theme(QStringLiteral("key")));
    p.drawRoundedRect(grip, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(job.theme(QStringLiteral("label")));
    const QPointF c = grip.center();
    QPainterPath tri;
    tri.moveTo(c + QPointF(-5, -2));
    tri.lineTo(c + QPointF(5, -2));
    tri.lineTo(c + QPointF(0, 3));
    tri.closeSubpath();
    p.drawPath(tri);
}

// A panel of port rows: the section look, a darker title strip of `head`
// pixels, and the rows of each block ("top,count,pitch,group,gap,x0,x1",
// blocks separated by "/") as faint alternating bands, with a line in the gap
// between groups of rows.
void portRows(QPainter& p, const PictureJob& job, const QSizeF& cell)
{
    sectionPanel(p, job, cell);
    const int head = job.intParam(QStringLiteral("head"), 0);
    // The title strip sits inside the 1-pixel border and is head pixels high, with an edge line
    // directly below it.
    if (head > 0) {
        p.fillRect(QRectF(1, 1, cell.width() - 2, head), job.theme(QStringLiteral("window")));
        p.fillRect(QRectF(1, head + 1, cell.width() - 2, 1), job.theme(QStringLiteral("edge")));
    }
    const QStringList blocks = job.param(QStringLiteral("rows")).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& block : blocks) {
        const QStringList v = block.split(QLatin1Char(','));
        if (v.size() != 7)
            continue;
        // Each row's top is top + r*pitch, plus one gap per completed group. With top 20, pitch
        // 12, group 4 and gap 3, rows 0 to 3 start at 20, 32, 44 and 56, and row 4 starts at 71.
        const int top = v[0].toInt(), count = v[1].toInt(), pitch = v[2].toInt(), group = v[3].toInt(),
                  gap = v[4].toInt(), x0 = v[5].toInt(), x1 = v[6].toInt();
        // Blocks with no positive pitch or an empty column span are skipped. A group of 0 or less
        // turns grouping off.
        if (pitch <= 0 || x1 <= x0)
            continue;
        for (int r = 0; r < count; ++r) {
            const int y = top + r * pitch + (group > 0 ? r / group * gap : 0);
            // Bands alternate between alpha 30 on even rows and 14 on odd rows, shifted up half a
            // pixel.
            p.fillRect(QRectF(x0, y - 0.5, x1 - x0, pitch), withAlpha(job.theme(QStringLiteral("light")), r % 2 ? 14 : 30));
            // The divider goes at the first row of each new group, centred in the gap: for row 4
            // above, y = 71 - 0.5 - 2 = 68.5. Gaps of 0 or 1 get no line.
            if (group > 0 && r > 0 && r % group == 0 && gap > 1)
                p.fillRect(QRectF(x0, y - 0.5 - (gap + 1) / 2.0, x1 - x0, 1), job.theme(QStringLiteral("edge")));
        }
    }
}

QStringList expandRange(const QString& range)
{
    // "1-48" -> numbers; "1L-4R" -> 1L,1R,...,4R; "A-B" -> A,B.
    QStringList out;
    // A range with anything other than exactly one dash, such as "7" or "-3-5", is returned
    // unchanged as a single label.
    const QStringList ends = range.split(QLatin1Char('-'));
    if (ends.size() != 2)
        return {range};
    const QString a = ends[0], b = ends[1];
    bool okA = false, okB = false;
    const int na = a.toInt(&okA), nb = b.toInt(&okB);
    // When both ends are numeric, every number between them is listed, inclusive. A reversed range
    // such as "5-2" yields an empty list.
    if (okA && okB) {
        for (int i = na; i <= nb; ++i)
            out << QString::number(i);
        return out;
    }
    // Ends made of a number and a letter give each number an L and an R entry, except that the
    // last number gets R only when the end letter is R. "1L-3R" gives 1L,1R,2L,2R,3L,3R; "1L-3L"
    // stops at 3L.
    if (a.size() >= 2 && b.size() >= 2 && a.back().isLetter() && b.back().isLetter()) {
        const int fa = a.left(a.size() - 1).toInt(&okA), fb = b.left(b.size() - 1).toInt(&okB);
        if (okA && okB) {
            for (int i = fa; i <= fb; ++i) {
                out << QStringLiteral("%1L").arg(i);
                if (i < fb || b.back() == QLatin1Char('R'))
                    out << QStringLiteral("%1R").arg(i);
            }
            return out;
        }
    }
    // Single-character ends give every character code from the first to the last, so "A-C" gives
    // A, B, C.
    if (a.size() == 1 && b.size() == 1) {
        for (QChar c = a[0]; c <= b[0]; c = QChar(c.unicode() + 1))
            out << QString(c);
        return out;
    }
    return {range};
}

} // namespace

void drawPanel(QPainter& p, const PictureJob& job)
{
    // kind selects the look and is "section" when absent. Any unrecognised kind also falls through
    // to the plain section panel.
    const QString kind = job.param(QStringLiteral("kind"), QStringLiteral("section"));
    // The lambda runs once per cell. row picks per-row variants, such as graphblock's well colour
    // and pairband's bars.
    job.forEachCell(p, [&](int row, int) {
        const QSizeF cell(job.cell());
        if (kind == QLatin1String("window"))
            windowBackground(p, job, cell);
        else if (kind == QLatin1String("strip") || kind == QLatin1String("hagain")) {
            stripSection(p, job, cell);
            if (kind == QLatin1String("hagain")) {
                // Two knob seats; the seat of a dial that is not usable is dimmed.
                const QStringList dim = job.list(QStringLiteral("dim"));
                for (int half = 0; half < 2; ++half) {
                    // The left seat is dimmed when the dim list holds "l", the right seat when it
                    // holds "r".
                    const bool off = dim.contains(half == 0 ? QStringLiteral("l") : QStringLiteral("r"));
                    // The seat radius is the smaller of a quarter of the width less 3 and half the
                    // height less 8. Seats are centred a quarter and three quarters across, 4
                    // pixels above the bottom. An 80x40 cell gives r = min(17, 12) = 12 and
                    // centres (20, 24) and (60, 24).
                    const qreal r = qMin(cell.width() / 4 - 3, cell.height() / 2 - 8);
                    const QPointF c(cell.width() / 4 * (1 + 2 * half), cell.height() - r - 4);
                    p.setPen(QPen(withAlpha(job.theme(QStringLiteral("edge")), 200), 1));
                    p.setBrush(off ? QColor(12, 12, 16, 170) : QColor(0, 0, 0, 60));
                    p.drawEllipse(c, r + 1.5, r + 1.5);
                    // A dimmed half also gets a translucent dark wash over that half of the cell,
                    // inside the 1-pixel border.
                    if (off)
                        p.fillRect(QRectF(half * cell.width() / 2 + 1, 1, cell.width() / 2 - 2, cell.height() - 2),
                                   QColor(16, 16, 20, 90));
                }
            }
        } else if (kind == QLatin1String("outline")) {
            p.fillRect(full(cell), job.theme(QStringLiteral("window")));
            bevelRect(p, full(cell), Qt::transparent, job.theme(QStringLiteral("light")), job.theme(QStringLiteral("edge")));
        } else if (kind == QLatin1String("label")) {
            // Label cells are solid black, with an edge line at the bottom and a faint light line
            // at the top.
            p.fillRect(full(cell), QColor(0, 0, 0));
            p.fillRect(QRectF(0, cell.height() - 1, cell.width(), 1), job.theme(QStringLiteral("edge")));
            p.fillRect(QRectF(0, 0, cell.width(), 1), withAlpha(job.theme(QStringLiteral("light")), 120));
        } else if (kind == QLatin1String("dial")) {
            dialPanel(p, job, cell, job.flag(QStringLiteral("dim")));
        } else if (kind == QLatin1String("graphblock")) {
            // The gate variant is chosen when the entry's name contains "gate".
            graphBlock(p, job, cell, row, job.entry().name.contains(QLatin1String("gate")));
        } else if (kind == QLatin1String("corner")) {
            p.fillRect(full(cell), job.theme(QStringLiteral("well")));
            p.setPen(QPen(withAlpha(job.theme(QStringLiteral("light")), 120), 1));
            // A diagonal light line runs from top-left to bottom-right and is drawn before the
            // bevel.
            p.drawLine(QPointF(0, 0), QPointF(cell.width(), cell.height()));
            bevelRect(p, full(cell), Qt::transparent, job.theme(QStringLiteral("light")), job.theme(QStringLiteral("edge")));
        } else if (kind == QLatin1String("cell")) {
            p.fillRect(full(cell), job.theme(QStringLiteral("window")));
            p.fillRect(QRectF(0, cell.height() - 1, cell.width(), 1), job.theme(QStringLiteral("edge")));
            p.fillRect(QRectF(0, 0, cell.width(), 1), withAlpha(job.theme(QStringLiteral("light")), 80));
        } else if (kind == QLatin1String("plain")) {
            // The "about" theme gets the window colour; any other theme gets the well colour.
            p.fillRect(full(cell), job.param(QStringLiteral("theme")) == QLatin1String("about")
                                       ? job.theme(QStringLiteral("window"))
                                       : job.theme(QStringLiteral("well")));
        } else if (kind == QLatin1String("rowstrip")) {
            rowStrip(p, job, cell);
        } else if (kind == QLatin1String("closebar")) {
            closeBar(p, job, cell);
        } else if (kind == QLatin1String("field")) {
            wellRect(p, full(cell), job.theme(QStringLiteral("well")), job.theme(QStringLiteral("edge")),
                     job.theme(QStringLiteral("light")));
        } else if (kind == QLatin1String("pairband")) {
            pairBand(p, job, cell, row);
        } else if (kind == QLatin1String("band")) {
            p.fillRect(full(cell), job.theme(QStringLiteral("panel")).darker(115));
            // Edge lines are drawn every 11 pixels, starting at y 10.
            for (qreal y = 10; y < cell.height(); y += 11)
                p.fillRect(QRectF(0, y, cell.width(), 1), job.theme(QStringLiteral("edge")));
        } else if (kind == QLatin1String("faceplate")) {
            faceplate(p, job, cell);
        } else if (kind == QLatin1String("ports")) {
            portRows(p, job, cell);
        } else {
            sectionPanel(p, job, cell);
        }
        // The placed texts for this row are drawn after whichever background the kind chose, so
        // that background never covers them.
        drawPlacedTexts(p, job, row, 8);
    });
}

void drawComposite(QPainter& p, const PictureJob& job)
{
    const int header = job.intParam(QStringLiteral("header"), 9);
    const QList<int> bands = job.intList(QStringLiteral("bands"));
    const int margin = job.intParam(QStringLiteral("margin"), 9);
    const int pitch = job.intParam(QStringLiteral("pitch"), 8);
    const int first = job.intParam(QStringLiteral("first"), 1);
    // The composite places each layer's bars below that layer's header
    // height (heads), bar pixels high; without heads they are centred.
    const QList<int> heads = job.intList(QStringLiteral("heads"));
    // Bars default to 2 pixels less than their pitch, leaving a 2-pixel gap between bars.
    const int bar = job.intParam(QStringLiteral("bar"), pitch - 2);
    const QSizeF size(job.entry().width, job.entry().height);
    // The whole entry is painted at once from the origin, not cell by cell.
    stripSection(p, job, size);
    const QColor label = job.theme(QStringLiteral("label"));
    p.fillRect(QRectF(1, 0, size.width() - 2, header), job.theme(QStringLiteral("well")));
    // Without a title parameter the header reads "MIX SEND" on pictures wider than 60 pixels and
    // "MIX" otherwise.
    drawFittedText(p, QRectF(1, 0, size.width() - 2, header),
                   job.param(QStringLiteral("title"), size.width() > 60 ? QStringLiteral("MIX SEND") : QStringLiteral("MIX")),
                   job.theme(QStringLiteral("title")), 7);
    // A send's number stands on the bottom edge of its bar, its digits as
    // high as the bar: the last band ends with its last bar, and a number
    // centred on that bar would reach past the picture.
    const QFontMetricsF digits(labelFont(7, false));
    qreal y = header;
    int send = first;
    // Each band draws an edge line on its last pixel row and holds 4 bars. Send numbers run on
    // from band to band, starting at first.
    for (int b = 0; b < bands.size(); ++b) {
        const int h = bands[b];
        p.fillRect(QRectF(1, y + h - 1, size.width() - 2, 1), job.theme(QStringLiteral("edge")));
        const int bars = 4;
        const qreal used = bars * pitch;
        // Without a heads entry the bars are centred in the band, plus one pixel. A 40-pixel band
        // with pitch 8 uses 32 pixels, so its first bar starts 5 pixels below the band's top.
        const qreal top = b < heads.size() ? y + heads[b] : y + qMax<qreal>(0, (h - used) / 2) + 1;
        for (int k = 0; k < bars; ++k, ++send) {
            const qreal by = top + k * pitch;
            p.fillRect(QRectF(margin, by, size.width() - margin - 2, bar), QColor(10, 10, 14));
            // Numbers are drawn only in a margin of at least 7 pixels. The box's bottom is the
            // bar's bottom plus the font descent, less half a pixel, so bottom-aligned digits have
            // their baseline half a pixel above the bar's lower edge.
            if (margin >= 7)
                drawFittedText(p, QRectF(1, by + bar - 0.5 + digits.descent() - digits.height(), margin - 2, digits.height()),
                               QString::number(send), label, 7, Qt::AlignRight | Qt::AlignBottom, false);
        }
        y += h;
    }
}

void drawRowHeader(QPainter& p, const PictureJob& job)
{
    const int rows = job.intParam(QStringLiteral("rows"), 1);
    const int cellH = job.intParam(QStringLiteral("cell"), 13);
    const QList<int> lines = job.intList(QStringLiteral("lines"));
    const QSizeF size(job.entry().width, job.entry().height);
    p.fillRect(QRectF(QPointF(0, 0), size), job.theme(QStringLiteral("well")));
    qreal y = 0;
    // Odd rows get a faint tint. A separator follows each row except the last, its thickness taken
    // from lines in turn, or 1 when lines is empty. With lines [1,3], thin and thick separators
    // alternate.
    for (int r = 0; r < rows; ++r) {
        if (r % 2 == 1)
            p.fillRect(QRectF(0, y, size.width(), cellH), QColor(255, 255, 255, 10));
        y += cellH;
        const int line = lines.isEmpty() ? 1 : lines[r % lines.size()];
        if (r + 1 < rows) {
            p.fillRect(QRectF(0, y, size.width(), line), job.theme(QStringLiteral("edge")));
            if (line > 2)
                p.fillRect(QRectF(0, y + 1, size.width(), 1), withAlpha(job.theme(QStringLiteral("light")), 90));
        }
        y += line;
    }
    // The edge line at the right is drawn after the rows so the tints do not cover it.
    p.fillRect(QRectF(size.width() - 1, 0, 1, size.height()), job.theme(QStringLiteral("edge")));
}

void drawColumnHeader(QPainter& p, const PictureJob& job)
{
    const int cellW = job.intParam(QStringLiteral("cell"), 13);
    const QList<int> lines = job.intList(QStringLiteral("lines"));
    const bool vertical = job.flag(QStringLiteral("vertical"));
    const bool pairs = job.flag(QStringLiteral("pairs"));
    // groups is a comma-separated list of "NAME/range" items, and each range goes through
    // expandRange, so "INPUT/1-48" makes 48 columns. An item without a slash gives a one-column
    // group with an empty label.
    const QStringList groups = job.param(QStringLiteral("groups")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QColor label = job.theme(QStringLiteral("label"));
    const QColor title = job.theme(QStringLiteral("title"));
    job.forEachCell(p, [&](int row, int) {
        const QSizeF cell(job.cell());
        p.fillRect(QRectF(QPointF(0, 0), cell), job.theme(QStringLiteral("window")));
        // The title band is 13 pixels high with vertical labels and 12 otherwise.
        const qreal titleH = vertical ? 13 : 12;
        int column = 0;
        qreal x = 0;
        // A column's advance is the cell width plus the grid line after it. The line width is
        // taken from lines in turn by column index, counted across all groups.
        const auto advance = [&](int c) {
            const int line = lines.isEmpty() ? 1 : lines[c % lines.size()];
            return cellW + line;
        };
        for (const QString& g : groups) {
            const int slash = g.indexOf(QLatin1Char('/'));
            const QString name = slash < 0 ? g : g.left(slash);
            QStringList labels = expandRange(slash < 0 ? QString() : g.mid(slash + 1));
            // On row 1, pair mode interleaves the two halves of the INPUT group, so 1-48 becomes
            // 1, 25, 2, 26 … 24, 48. An odd count keeps the plain order.
            if (pairs && row == 1 && name == QLatin1String("INPUT") && labels.size() % 2 == 0) {
                // Pair mode: the inputs stand as 1, 25, 2, 26, ...
                QStringList paired;
                const int half = int(labels.size()) / 2;
                for (int i = 0; i < half; ++i)
                    paired << labels[i] << labels[i + half];
                labels = paired;
            }
            const qreal gx = x;
            for (const QString& l : labels) {
                if (vertical) {
                    p.save();
                    p.setFont(labelFont(8, false, true));
                    p.setPen(label);
                    // Vertical labels are rotated to read upward, starting 3 pixels above the
                    // cell's bottom. Their baseline sits 3 pixels right of the column's middle, so
                    // the glyphs, which rise to its left, straddle the centre.
                    p.translate(x + cellW / 2.0 + 3, cell.height() - 3);
                    p.rotate(-90);
                    p.drawText(QPointF(0, 0), l);
                    p.restore();
                } else {
                    drawFittedText(p, QRectF(x, titleH, cellW, cell.height() - titleH - 1), l, label, 7,
                                   Qt::AlignCenter, false);
                }
                // After advancing, the grid line fills the last line-width pixels before the new
                // x, from just below the title band down to the cell's bottom.
                x += advance(column);
                ++column;
                // The grid's line after this column.
                p.fillRect(QRectF(x - (advance(column - 1) - cellW), titleH + 2, advance(column - 1) - cellW,
                                  cell.height() - titleH - 2),
                           withAlpha(job.theme(QStringLiteral("edge")), 150));
            }
            // Group title with a bracket over its columns, the title at the
            // group's start: a header wider than its view shows the title of
            // each block where the block's columns begin.
            const QRectF tr(gx + 1, 0, x - gx - 3, titleH);
            // The bracket is a line along the title band's bottom, with 3-pixel ticks rising at
            // both ends. The name is inset 3 pixels from the left tick.
            p.setPen(QPen(withAlpha(title, 120), 1));
            p.drawLine(QPointF(tr.left(), titleH - 0.5), QPointF(tr.right(), titleH - 0.5));
            p.drawLine(QPointF(tr.left(), titleH - 0.5), QPointF(tr.left(), titleH - 3.5));
            p.drawLine(QPointF(tr.right(), titleH - 0.5), QPointF(tr.right(), titleH - 3.5));
            drawFittedText(p, tr.adjusted(3, 0, 0, -2), name, title, 8, Qt::AlignLeft | Qt::AlignVCenter);
        }
        // The bottom edge line is drawn last, over the columns and grid lines.
        p.fillRect(QRectF(0, cell.height() - 1, cell.width(), 1), job.theme(QStringLiteral("edge")));
    });
}

void drawCaption(QPainter& p, const PictureJob& job)
{
    // A clear caption lies on a panel that shows through it.
    const bool clear = job.flag(QStringLiteral("clear"));
    job.forEachCell(p, [&](int row, int) {
        const QSizeF cell(job.cell());
        if (!clear)
            p.fillRect(QRectF(QPointF(0, 0), cell), job.theme(QStringLiteral("window")));
        // The size passed is the cell height less 1 for the caption and less 2 for placed texts,
        // never under 5, so a 12-pixel cell gives 11 and 10. An empty caption is skipped, but
        // placed texts still draw.
        const QString text = job.caption(row);
        if (!text.isEmpty())
            drawFittedText(p, QRectF(0, 0, cell.width(), cell.height()), text, job.theme(QStringLiteral("label")),
                           qMax(5, int(cell.height()) - 1));
        drawPlacedTexts(p, job, row, qMax(5, int(cell.height()) - 2));
    });
}

void drawScale(QPainter& p, const PictureJob& job)
{
    const bool left = job.param(QStringLiteral("side")) == QLatin1String("left");
    const QList<int> range = job.intList(QStringLiteral("range"));
    // range holds the top and bottom values; missing entries default to +20 and -20.
    const int hi = range.value(0, 20), lo = range.value(1, -20);
    job.forEachCell(p, [&](int, int) {
        const QSizeF cell(job.cell());
        p.fillRect(QRectF(QPointF(0, 0), cell), job.theme(QStringLiteral("window")));
        const qreal top = 9, bottom = cell.height() - 9;
        const QColor label = job.theme(QStringLiteral("label"));
        for (int k = 0; k <= 4; ++k) {
            // Five ticks run from 9 pixels below the top to 9 above the bottom. Each y is floored
            // and moved half a pixel so the 1-pixel tick lands on one pixel row.
            const qreal y = std::floor(top + (bottom - top) * k / 4.0) + 0.5;
            // Labels use integer steps that truncate toward zero. 20 to -20 gives 20, 10, 0, -10,
            // -20; 10 to -5 gives 10, 7, 3, -1, -5.
            const int db = hi - (hi - lo) * k / 4;
            p.setPen(QPen(label, 1));
            if (left)
                p.drawLine(QPointF(cell.width() - 4, y), QPointF(cell.width(), y));
            else
                p.drawLine(QPointF(0, y), QPointF(4, y));
            // Positive values get a leading plus sign; zero and negative values print as they are.
            const QString t = db > 0 ? QStringLiteral("+%1").arg(db) : QString::number(db);
            // On the left side, ticks sit on the right edge with labels right-aligned before them.
            // On the right side, ticks sit at the left edge, labels start at x 6, and a dB title
            // is added at x 30.
            const QRectF box = left ? QRectF(0, y - 5, cell.width() - 5, 10) : QRectF(6, y - 5, 22, 10);
            drawFittedText(p, box, t, label, 8, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, false);
        }
        if (!left)
            drawFittedText(p, QRectF(30, top - 4, cell.width() - 31, 10), QStringLiteral("dB"),
                           job.theme(QStringLiteral("title")), 8, Qt::AlignLeft | Qt::AlignVCenter);
    });
}

void drawDivider(QPainter& p, const PictureJob& job)
{
    const bool vertical = job.param(QStringLiteral("orient")) == QLatin1String("v");
    const QSizeF s(job.entry().width, job.entry().height);
    p.fillRect(QRectF(QPointF(0, 0), s), job.theme(QStringLiteral("window")));
    if (vertical) {
        // A vertical divider is an edge line at x 0 and, when the picture is wider than 1 pixel, a
        // light line at x 1.
        p.fillRect(QRectF(0, 0, 1, s.height()), job.theme(QStringLiteral("edge")));
        if (s.width() > 1)
            p.fillRect(QRectF(1, 0, 1, s.height()), job.theme(QStringLiteral("light")));
    } else {
        // A horizontal divider puts the edge line at floor((h - 2) / 2) with the light line under
        // it. A 6-pixel-high picture gets lines at rows 2 and 3.
        const qreal y = std::floor((s.height() - 2) / 2);
        p.fillRect(QRectF(0, y, s.width(), 1), job.theme(QStringLiteral("edge")));
        if (s.height() > 1)
            p.fillRect(QRectF(0, y + 1, s.width(), 1), job.theme(QStringLiteral("light")));
    }
}

} // namespace picturekit
