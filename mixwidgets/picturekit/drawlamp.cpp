// Lamps (one state per row), LED segment lamps, the battery display and indicator columns.
#include "mixwidgets/picturekit/paintkit.h"

#include <QLinearGradient>

namespace picturekit {

namespace {

// Fills r with a top-to-bottom gradient: a lit lamp runs from a lighter to a darker shade of lit,
// while an unlit lamp mixes a near-black with lit at 0.16 so it keeps a faint tint of its hue.
// Insetting by 0.4 on each side keeps the 0.8-wide outline inside r.
void ledBox(QPainter& p, const QRectF& r, const QColor& lit, bool on)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (on) {
        g.setColorAt(0, lit.lighter(140));
        g.setColorAt(1, lit.darker(115));
    } else {
        const QColor dark = mix(QColor(16, 16, 20), lit, 0.16);
        g.setColorAt(0, dark.lighter(130));
        g.setColorAt(1, dark);
    }
    p.setPen(QPen(QColor(0, 0, 0, 200), 0.8));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.4, 0.4, -0.4, -0.4), 1.2, 1.2);
}

void drawStateLamp(QPainter& p, const PictureJob& job, int row, const QSizeF& cell)
{
    // A row with no entry defaults to "off", which QColor::fromString does not parse, so that row
    // draws unlit; any colour name it does parse lights the lamp in that colour.
    const QString state = job.list(QStringLiteral("rows")).value(row, QStringLiteral("off"));
    const QColor colour = QColor::fromString(state);
    const bool on = colour.isValid();
    // Unlit lamps still need a hue for ledBox's dark tint, so they take amber.
    const QColor lit = on ? colour : QColor(255, 176, 32);
    const QRectF r(0.5, 0.5, cell.width() - 1, cell.height() - 1);
    if (job.param(QStringLiteral("glyph")) == QLatin1String("link")) {
        // The pen is at least 1 wide and grows with the cell: a cell 18 high gives a stroke of 3.
        p.setPen(QPen(on ? lit : QColor(70, 72, 80), qMax<qreal>(1.0, cell.height() / 6), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        const QPointF c(cell.width() / 2, cell.height() / 2);
        // Each ellipse is centred 0.7s above or below the cell centre and is 0.7s tall, so the two
        // links meet exactly at the centre.
        const qreal s = qMin(cell.width(), cell.height()) * 0.28;
        p.drawEllipse(c - QPointF(0, s * 0.7), s * 0.9, s * 0.7);
        p.drawEllipse(c + QPointF(0, s * 0.7), s * 0.9, s * 0.7);
        return;
    }
    ledBox(p, r, lit, on);
    if (on)
        glow(p, r.center(), qMax(r.width(), r.height()) * 0.55, withAlpha(lit.lighter(150), 110));
    // Bright lit colours (lightness over 140) take near-black text and darker ones take white;
    // unlit lamps dim the theme label colour toward the dark base.
    const QColor text = on ? (lit.lightness() > 140 ? QColor(20, 20, 22) : QColor(250, 250, 250))
                           : mix(job.theme(QStringLiteral("label")), QColor(16, 16, 20), 0.55);
    // The text size is capped at one less than the cell height, but never below 5: a 14-high cell
    // allows 13.
    drawFittedText(p, r.adjusted(2, 0, -2, 0), job.caption(row), text, qMax(5, int(cell.height()) - 1));
}

void drawSegments(QPainter& p, const PictureJob& job, int row, const QSizeF& cell)
{
    const int count = qMax(1, job.intParam(QStringLiteral("count"), 6));
    const QList<int> litCounts = job.intList(QStringLiteral("rows"));
    // Without a rows entry, the row index itself is the lit count, so row k lights k segments. The
    // result is clamped to 0..count, so with count 6, row 8 lights all 6.
    const int lit = qBound(0, litCounts.value(row, row), count);
    const qreal gap = 1;
    // The cell width less 1, minus one 1-pixel gap between each pair of segments, is shared
    // equally: width 61 with 6 segments gives (61 - 1 - 5) / 6 ≈ 9.17.
    const qreal w = (cell.width() - 1 - gap * (count - 1)) / count;
    for (int k = 0; k < count; ++k) {
        const QRectF seg(0.5 + k * (w + gap), 1, w, cell.height() - 2);
        // The lower half of the segments is amber and the rest orange-red. Integer division gives
        // the extra segment to red: count 5 gives 2 amber and 3 red.
        const QColor c = k < count / 2 ? QColor(255, 190, 30) : QColor(255, 90, 30);
        ledBox(p, seg, c, k < lit);
    }
}

void drawStack(QPainter& p, const PictureJob& job, int row, const QSizeF& cell)
{
    const int count = qMax(1, job.intParam(QStringLiteral("count"), 3));
    const QColor lit = job.colour(QStringLiteral("colour"), QColor(255, 214, 10));
    // Each of count slots is an equal share of the height; only slot row is lit and glows, so a
    // row at or beyond count shows every slot dark.
    const qreal h = cell.height() / count;
    for (int k = 0; k < count; ++k) {
        const QRectF led(1.5, k * h + 1.0, cell.width() - 3, h - 2);
        ledBox(p, led, lit, k == row);
        if (k == row)
            glow(p, led.center(), h, withAlpha(lit, 120));
    }
}

void drawBattery(QPainter& p, const PictureJob& job, int row, const QSizeF& cell)
{
    const QRectF r(0.5, 0.5, cell.width() - 1, cell.height() - 1);
    // Row 0 is the red NO BATTERY lamp. Row 1 is LOW with a 22% amber fill, row 2 is OK at 60%
    // green, and any other row is OK and full.
    if (row == 0) {
        ledBox(p, r, QColor(220, 40, 30), true);
        drawFittedText(p, r, QStringLiteral("NO BATTERY"), QColor(255, 255, 255), 8);
        return;
    }
    wellRect(p, r, job.theme(QStringLiteral("well")), job.theme(QStringLiteral("edge")), job.theme(QStringLiteral("light")));
    // The state word sits in an 18-wide box at x 2. The battery body starts at x 21 and ends 5
    // pixels before the right edge, leaving room for the 2-wide terminal nub drawn at its right
    // side.
    const QRectF textBox(2, 0, 18, cell.height());
    drawFittedText(p, textBox, row == 1 ? QStringLiteral("LOW") : QStringLiteral("OK"),
                   row == 1 ? QColor(255, 180, 40) : QColor(120, 230, 120), 8);
    const QRectF body(21, 2, cell.width() - 26, cell.height() - 4);
    p.setPen(QPen(QColor(170, 172, 180), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(body);
    p.fillRect(QRectF(body.right(), body.top() + 2, 2, body.height() - 4), QColor(170, 172, 180));
    const qreal fill = row == 1 ? 0.22 : row == 2 ? 0.6 : 1.0;
    p.fillRect(QRectF(body.left() + 1, body.top() + 1, (body.width() - 2) * fill, body.height() - 2),
               row == 1 ? QColor(255, 160, 30) : QColor(80, 210, 90));
}

// By the item's name, long ("DCA7", "MUTE1", "RCL") or short ("D7", "M1",
// "RS") as narrow columns print them.
QColor indicatorColour(const QString& label)
{
    // A digit in the second character marks the short column forms ("D7", "M1"). The size check
    // guards at(1), so an empty or one-letter label falls through to the orange default.
    const bool numbered = label.size() > 1 && label.at(1).isDigit();
    if (label.startsWith(QLatin1String("DCA")) || (numbered && label.at(0) == QLatin1Char('D')))
        return QColor(255, 176, 32);
    if (label.startsWith(QLatin1String("MUTE")) || (numbered && label.at(0) == QLatin1Char('M')))
        return QColor(255, 64, 48);
    if (label.startsWith(QLatin1String("RCL")) || label == QLatin1String("RS"))
        return QColor(70, 209, 96);
    return QColor(255, 120, 40);
}

} // namespace

void drawLamp(QPainter& p, const PictureJob& job)
{
    // The kind is read once for the whole picture; an empty or unrecognised kind draws state
    // lamps.
    const QString kind = job.param(QStringLiteral("kind"));
    job.forEachCell(p, [&](int row, int) {
        const QSizeF cell(job.cell());
        if (kind == QLatin1String("segments"))
            drawSegments(p, job, row, cell);
        else if (kind == QLatin1String("stack"))
            drawStack(p, job, row, cell);
        else if (kind == QLatin1String("battery"))
            drawBattery(p, job, row, cell);
        else
            drawStateLamp(p, job, row, cell);
    });
}

void drawIndicators(QPainter& p, const PictureJob& job)
{
    // A single lit flag covers the whole picture, so every indicator is either on or off together.
    const bool lit = job.flag(QStringLiteral("lit"));
    const QList<int> starts = job.intList(QStringLiteral("starts"));
    // item is the height of one indicator row: 10 by default and never less than 3.
    const int item = qMax(3, job.intParam(QStringLiteral("item"), 10));
    const QSizeF size(job.entry().width, job.entry().height);
    p.fillRect(QRectF(QPointF(0, 0), size), job.theme(QStringLiteral("panel")));
    const auto& texts = job.entry().texts;
    // starts gives each indicator's top y. Its label is the entry text with the same index; a
    // missing or empty label is skipped, leaving only the panel there.
    for (int i = 0; i < starts.size(); ++i) {
        const QString label = i < texts.size() ? texts[i].text : QString();
        if (label.isEmpty())
            continue;
        // The box is one pixel shorter than item, which leaves a one-pixel gap between rows that
        // are placed item apart.
        const QRectF box(1, starts[i], size.width() - 2, item - 1);
        const QColor c = indicatorColour(label);
        // A 4-wide LED sits at the left, inset 1.5 at top and bottom; the label starts 6 pixels
        // in, just past it.
        ledBox(p, QRectF(box.left(), box.top() + 1.5, 4, box.height() - 3), c, lit);
        drawFittedText(p, box.adjusted(6, 0, 0, 0), label,
                       lit ? c.lighter(120) : mix(job.theme(QStringLiteral("label")), job.theme(QStringLiteral("panel")), 0.65),
                       7, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

} // namespace picturekit
