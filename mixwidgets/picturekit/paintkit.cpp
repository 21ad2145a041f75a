/*
 * Painting helpers for the picture routines: label fonts taken from the installed DejaVu families,
 * text shrunk and squeezed to fit a box, anchored captions placed from a PictureJob's text items,
 * colour blending, and small decorations (bevels, wells, lamp glows, screws, surface grain). Each
 * drawing helper wraps its painter changes in save() and restore(), so callers keep their own pen,
 * brush, font and transform.
 */
#include "mixwidgets/picturekit/paintkit.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRadialGradient>

#include <cmath>

namespace picturekit {

namespace {
QString bestFamily(bool condensed)
{
    // Looked up once, on the first call, and cached for the life of the process, so a font
    // installed later is not seen.
    static const bool hasCondensed =
        QFontDatabase::families().contains(QStringLiteral("DejaVu Sans Condensed"));
    if (condensed && hasCondensed)
        return QStringLiteral("DejaVu Sans Condensed");
    return QStringLiteral("DejaVu Sans");
}
} // namespace

QFont labelFont(int pixelSize, bool bold, bool condensed)
{
    QFont f(bestFamily(condensed));
    f.setPixelSize(qMax(4, pixelSize));
    f.setBold(bold);
    // QFont::family() reports the family that was asked for, so this catches the fallback to plain
    // DejaVu Sans and narrows it by stretch instead.
    if (condensed && !f.family().contains(QLatin1String("Condensed")))
        f.setStretch(QFont::SemiCondensed);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void drawFittedText(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, int maxPx,
                    Qt::Alignment align, bool bold)
{
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The starting size gives each line an equal share of the box height plus one: a 20 px box
    // with two lines starts at int(20 / 2) + 1 = 11 px, or at maxPx if that is smaller.
    int px = qMin(maxPx, int(box.height() / lines.size()) + 1);
    QFont font = labelFont(px, bold);
    qreal width = 0;
    // Shrinks one pixel at a time until the widest line fits. If nothing fits at 5 px, the loop
    // ends with the 5 px font and its too-wide width.
    for (; px >= 5; --px) {
        font = labelFont(px, bold);
        const QFontMetricsF fm(font);
        width = 0;
        for (const QString& l : lines)
            width = qMax(width, fm.horizontalAdvance(l));
        if (width <= box.width())
            break;
    }
    p.save();
    p.setFont(font);
    p.setPen(colour);
    // Scales horizontally about the aligned edge, or the centre, so that point stays put. Text 50
    // wide in a 40 wide box gets sx = 0.8, and the text is laid out in a rect of its natural width
    // on that same edge, so after scaling it spans the box.
    if (width > box.width() && width > 0) {
        const qreal sx = box.width() / width;
        const qreal cx = align & Qt::AlignLeft ? box.left() : align & Qt::AlignRight ? box.right() : box.center().x();
        p.translate(cx, 0);
        p.scale(sx, 1);
        p.translate(-cx, 0);
        QRectF wide = box;
        wide.setWidth(width + 2);
        if (align & Qt::AlignRight)
            wide.moveRight(box.right());
        else if (!(align & Qt::AlignLeft))
            wide.moveCenter(box.center());
        p.drawText(wide, int(align), text);
    } else {
        p.drawText(box, int(align), text);
    }
    p.restore();
}

void drawPlacedTexts(QPainter& p, const PictureJob& job, int row, int defaultPx)
{
    const QColor label = job.theme(QStringLiteral("label"));
    const QColor title = job.theme(QStringLiteral("title"));
    for (const TextItem& t : job.texts(row)) {
        if (!t.placed || t.text.isEmpty())
            continue;
        int px = t.pixelSize > 0 ? t.pixelSize : defaultPx;
        if (t.heading)
            px += 1;
        if (t.small)
            px -= 1;
        QColor c = t.heading ? title : label;
        if (t.dim)
            c = mix(c, job.theme(QStringLiteral("window")), 0.55);
        const QFont font = labelFont(px, true, !t.heading);
        const QFontMetricsF fm(font);
        const qreal w = fm.horizontalAdvance(t.text);
        p.save();
        p.setFont(font);
        p.setPen(c);
        if (t.vertical) {
            // Reads upwards, its bottom end at the anchor, centred on the anchor's x.
            p.translate(t.anchor.x() + fm.ascent() / 2 - fm.descent() / 2, t.anchor.y());
            p.rotate(-90);
            p.drawText(QPointF(0, 0), t.text);
        } else {
            qreal x = t.anchor.x();
            if (t.align & Qt::AlignRight)
                x -= w;
            else if (t.align & Qt::AlignHCenter)
                x -= w / 2;
            // Centres ascent minus descent on the anchor: with ascent 8 and descent 2, the
            // baseline sits 3 px below the anchor's y.
            const qreal baseline = t.anchor.y() + (fm.ascent() - fm.descent()) / 2;
            p.drawText(QPointF(x, baseline), t.text);
            if (t.heading) {
                p.setPen(QPen(withAlpha(c, 110), 1));
                // Flooring and adding 1.5 puts the 1 px underline on a pixel centre just under the
                // descenders, so it stays sharp.
                const qreal y = std::floor(baseline + fm.descent()) + 1.5;
                p.drawLine(QPointF(x, y), QPointF(x + w, y));
            }
        }
        p.restore();
    }
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    // Because t is clamped, 0.55 gives 45% of a plus 55% of b in every channel, alpha included.
    t = qBound(0.0, t, 1.0);
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t), float(a.greenF() * (1 - t) + b.greenF() * t),
                            float(a.blueF() * (1 - t) + b.blueF() * t),
                            float(a.alphaF() * (1 - t) + b.alphaF() * t));
}

QColor withAlpha(const QColor& c, int alpha)
{
    QColor r = c;
    r.setAlpha(alpha);
    return r;
}

void bevelRect(QPainter& p, const QRectF& r, const QColor& face, const QColor& light, const QColor& dark, bool sunken)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.fillRect(r, face);
    const QColor top = sunken ? dark : light;
    const QColor bottom = sunken ? light : dark;
    // The edges lie inside r. The bottom row and right column are painted last, so the bottom-left
    // and top-right corner pixels take the bottom colour.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), top);
    p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), top);
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), bottom);
    p.fillRect(QRectF(r.right() - 1, r.top(), 1, r.height()), bottom);
    p.restore();
}

void wellRect(QPainter& p, const QRectF& r, const QColor& well, const QColor& edge, const QColor& light)
{
    bevelRect(p, r, well, light, edge, true);
}

void glow(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour)
{
    QRadialGradient g(centre, radius);
    // Alpha falls from 150 at the centre to 50 halfway out and 0 at the rim, so the disc has no
    // hard edge.
    g.setColorAt(0, withAlpha(colour, 150));
    g.setColorAt(0.5, withAlpha(colour, 50));
    g.setColorAt(1, withAlpha(colour, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void screw(QPainter& p, const QPointF& c, qreal r)
{
    p.save();
    // Moving the gradient centre up and left by a third of the radius puts the highlight at the
    // top-left.
    QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.4);
    g.setColorAt(0, QColor(200, 200, 204));
    g.setColorAt(1, QColor(70, 70, 76));
    p.setPen(QPen(QColor(20, 20, 24), 0.8));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(40, 40, 44), qMax(1.0, r / 3)));
    p.drawLine(c + QPointF(-r * 0.6, r * 0.25), c + QPointF(r * 0.6, -r * 0.25));
    p.restore();
}

void grain(QPainter& p, const QRectF& r, int strength, int step)
{
    if (strength <= 0)
        return;
    p.save();
    // The seed depends only on the rect's size, so a rect of the same size always gets the same
    // grain on every repaint.
    quint32 seed = 0x2545F491u ^ quint32(r.width() * 131 + r.height());
    for (qreal y = r.top(); y < r.bottom(); y += step) {
        // One generator step per line: the top byte sets an alpha in 0..strength-1, and bit 8
        // picks white or black.
        seed = seed * 1664525u + 1013904223u;
        const int a = int((seed >> 24) % quint32(strength));
        const bool light = (seed >> 8) & 1;
        p.fillRect(QRectF(r.left(), y, r.width(), 1), light ? QColor(255, 255, 255, a) : QColor(0, 0, 0, a));
    }
    p.restore();
}

} // namespace picturekit
