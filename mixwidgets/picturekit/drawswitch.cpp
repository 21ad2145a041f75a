// Switch strips: rows of On, Off, pressed (tracking) and disabled looks, with a caption or glyph.
#include "mixwidgets/picturekit/paintkit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace picturekit {

namespace {

// The look of one row of a switch strip.
enum class Role { On, Off, Pressed, Disabled };

Role roleOf(const QString& s)
{
    // Any string other than on, pressed or disabled, including an empty one, maps to Off.
    if (s == QLatin1String("on"))
        return Role::On;
    if (s == QLatin1String("pressed"))
        return Role::Pressed;
    if (s == QLatin1String("disabled"))
        return Role::Disabled;
    return Role::Off;
}

Role roleOfRow(const PictureJob& job, int row)
{
    // A non-empty state parameter forces one look on every row.
    const QString state = job.param(QStringLiteral("state"));
    if (!state.isEmpty())
        return roleOf(state);
    const QStringList roles = job.list(QStringLiteral("rows"));
    // Otherwise looks come from the rows list. Rows it does not cover default by index to on, off,
    // pressed, disabled, and any row past 3 is disabled, so row 5 with a three-entry list is
    // disabled.
    static const char* defaults[] = {"on", "off", "pressed", "disabled"};
    return roleOf(roles.value(row, QLatin1String(defaults[qBound(0, row, 3)])));
}

bool isLight(const QColor& c)
{
    // Weighted luminance above 0.55 counts as light. The default lit colour (255,176,32) scores
    // about 0.72, so On keys get dark text.
    return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF() > 0.55;
}

QPainterPath rounded(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Glyphs drawn in a box with the given pen colour.
void drawGlyph(QPainter& p, const QString& glyph, const QRectF& box, const QColor& c)
{
    p.save();
    // The stroke width is an eighth of the box's shorter side, at least 1 pixel.
    const qreal w = qMax<qreal>(1.0, qMin(box.width(), box.height()) / 8.0);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF m = box.center();
    if (glyph == QLatin1String("left") || glyph == QLatin1String("right")) {
        // A filled triangle pointing in the named direction, sized from 45% of the shorter side.
        const qreal s = qMin(box.width(), box.height()) * 0.45;
        const qreal dir = glyph == QLatin1String("left") ? -1 : 1;
        QPainterPath tri;
        tri.moveTo(m.x() + dir * s * 0.6, m.y());
        tri.lineTo(m.x() - dir * s * 0.5, m.y() - s * 0.8);
        tri.lineTo(m.x() - dir * s * 0.5, m.y() + s * 0.8);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(tri);
    } else if (glyph == QLatin1String("link")) {
        // Two overlapping ellipses side by side; the height limit is weighed against width/2.2 so
        // the pair fits across the box.
        const qreal s = qMin(box.width() / 2.2, box.height()) * 0.5;
        p.setPen(QPen(c, qMax<qreal>(1.0, s / 3), Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(QPointF(m.x() - s * 0.45, m.y()), s * 0.7, s * 0.5);
        p.drawEllipse(QPointF(m.x() + s * 0.45, m.y()), s * 0.7, s * 0.5);
    } else if (glyph == QLatin1String("phase")) {
        // A circle struck through by a diagonal that runs past it from bottom-left to top-right.
        const qreal s = qMin(box.width(), box.height()) * 0.36;
        p.drawEllipse(m, s, s);
        p.drawLine(m + QPointF(-s * 1.1, s * 1.1), m + QPointF(s * 1.1, -s * 1.1));
    } else if (glyph == QLatin1String("hpf") || glyph == QLatin1String("lpf") || glyph == QLatin1String("lowshelf") ||
               glyph == QLatin1String("highshelf")) {
        // Filter curves use the box less 12% on each side and 22% top and bottom. X maps 0..1 left
        // to right, or right to left for lpf and highshelf, so those are mirror images.
        const QRectF b = box.adjusted(box.width() * 0.12, box.height() * 0.22, -box.width() * 0.12, -box.height() * 0.22);
        QPainterPath path;
        const bool mirror = glyph == QLatin1String("lpf") || glyph == QLatin1String("highshelf");
        const auto X = [&](qreal t) { return mirror ? b.right() - t * b.width() : b.left() + t * b.width(); };
        if (glyph == QLatin1String("hpf") || glyph == QLatin1String("lpf")) {
            // Pass curves rise from the bottom at 5% across to the top by 55%, then stay flat.
            // Shelves stay at the top for a quarter of the width, then fall to 20% below centre by
            // three quarters.
            path.moveTo(X(0.05), b.bottom());
            path.cubicTo(X(0.3), b.top(), X(0.35), b.top(), X(0.55), b.top());
            path.lineTo(X(1.0), b.top());
        } else {
            path.moveTo(X(0.0), b.top());
            path.lineTo(X(0.25), b.top());
            path.cubicTo(X(0.5), b.top(), X(0.45), b.center().y() + b.height() * 0.2, X(0.75),
                         b.center().y() + b.height() * 0.2);
            path.lineTo(X(1.0), b.center().y() + b.height() * 0.2);
        }
        p.drawPath(path);
    } else if (glyph == QLatin1String("zoomin") || glyph == QLatin1String("zoomout")) {
        // The lens sits up and left of centre, with the handle running down-right. The minus bar
        // is always drawn and zoomin adds the vertical bar. An unknown glyph draws nothing.
        const qreal s = qMin(box.width(), box.height()) * 0.3;
        const QPointF lens = m + QPointF(-s * 0.3, -s * 0.2);
        p.drawEllipse(lens, s, s);
        p.drawLine(lens + QPointF(s * 0.7, s * 0.7), lens + QPointF(s * 1.5, s * 1.5));
        p.setPen(QPen(c, qMax<qreal>(0.8, w * 0.8), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(lens - QPointF(s * 0.55, 0), lens + QPointF(s * 0.55, 0));
        if (glyph == QLatin1String("zoomin"))
            p.drawLine(lens - QPointF(0, s * 0.55), lens + QPointF(0, s * 0.55));
    }
    p.restore();
}

void drawLabel(QPainter& p, const PictureJob& job, int row, const QRectF& box, const QColor& c)
{
    const QString glyph = job.param(QStringLiteral("glyph"));
    QString text = job.caption(row);
    // The flat glyph shows the word FLAT in place of any caption and then takes the plain text
    // path.
    if (glyph == QLatin1String("flat"))
        text = QStringLiteral("FLAT");
    if (!glyph.isEmpty() && glyph != QLatin1String("flat")) {
        if (text.isEmpty()) {
            drawGlyph(p, glyph, box, c);
        } else {   // glyph above or left of the text
            // With a caption, a tall box puts the glyph in its top 45% and the text below. A wide
            // box puts a square glyph of the box height at the left and the text after it.
            if (box.height() > box.width()) {
                const QRectF g(box.left(), box.top(), box.width(), box.height() * 0.45);
                drawGlyph(p, glyph, g, c);
                drawFittedText(p, QRectF(box.left(), g.bottom(), box.width(), box.height() - g.height()), text, c, 8);
            } else {
                const QRectF g(box.left(), box.top(), box.height(), box.height());
                drawGlyph(p, glyph, g, c);
                drawFittedText(p, box.adjusted(box.height(), 0, 0, 0), text, c, 8);
            }
        }
        return;
    }
    // Plain text is sized 9 in boxes at least 14 high, otherwise the height less 1, and never
    // under 5. A height of 8 gives 7; a height of 5 gives 5.
    const int maxPx = box.height() >= 14 ? 9 : int(box.height()) - 1;
    drawFittedText(p, box, text, c, qMax(5, maxPx));
}

void drawKey(QPainter& p, const PictureJob& job, int row, Role role, const QSizeF& cell)
{
    // lit defaults to amber when no colour parameter is given.
    const QColor lit = job.colour(QStringLiteral("colour"), QColor(255, 176, 32));
    const QColor key = job.theme(QStringLiteral("key"));
    const QColor edge = job.theme(QStringLiteral("edge"));
    const QString shape = job.param(QStringLiteral("shape"));
    const QRectF outer(0.5, 0.5, cell.width() - 1, cell.height() - 1);
    const qreal radius = cell.height() >= 11 ? 2.0 : 1.0;

    // Each role sets the face gradient and the text colour; only On changes the border, to a much
    // darker lit colour.
    QColor top, bottom, text, border = edge;
    switch (role) {
    case Role::On:
        top = lit.lighter(125);
        bottom = lit.darker(125);
        // Text on the lit face is near-black or near-white, depending on isLight.
        text = isLight(lit) ? QColor(22, 22, 24) : QColor(250, 250, 250);
        border = lit.darker(220);
        break;
    case Role::Off:
        top = key.lighter(118);
        bottom = key.darker(118);
        text = job.theme(QStringLiteral("keytext"));
        break;
    case Role::Pressed:
        // Pressed blends key and lit and darkens the result, more at the top than the bottom, so
        // the face looks sunk.
        top = mix(key, lit, 0.35).darker(135);
        bottom = mix(key, lit, 0.35).darker(110);
        text = mix(job.theme(QStringLiteral("keytext")), lit, 0.5);
        break;
    case Role::Disabled:
        // Disabled is flat: a darker key, with the text blended towards the key colour.
        top = bottom = key.darker(150);
        text = mix(job.theme(QStringLiteral("keytext")), key, 0.65);
        break;
    }
    QLinearGradient face(0, 0, 0, cell.height());
    face.setColorAt(0, top);
    face.setColorAt(1, bottom);
    p.setPen(QPen(border, 1.0));
    p.setBrush(face);
    p.drawPath(rounded(outer, radius));
    // The glow is laid over the face before the highlight line and the label.
    if (role == Role::On) {
        glow(p, QPointF(cell.width() / 2, cell.height() / 2), qMax(cell.width(), cell.height()) * 0.6,
             withAlpha(lit.lighter(140), 90));
    }
    // Top highlight, or an inner shadow when pressed.
    if (role == Role::Pressed) {
        p.setPen(QPen(QColor(0, 0, 0, 110), 1.0));
        p.drawLine(QPointF(1.5, 1.5), QPointF(cell.width() - 1.5, 1.5));
    } else if (role != Role::Disabled) {
        p.setPen(QPen(QColor(255, 255, 255, role == Role::On ? 110 : 45), 1.0));
        p.drawLine(QPointF(2, 1.5), QPointF(cell.width() - 2, 1.5));
    }
    // blank stops at the bare face. led draws a centred square lamp, 42% of the shorter side,
    // instead of a label.
    if (shape == QLatin1String("blank"))
        return;
    if (shape == QLatin1String("led")) {
        const qreal s = qMin(cell.width(), cell.height()) * 0.42;
        const QRectF led(cell.width() / 2 - s / 2, cell.height() / 2 - s / 2, s, s);
        p.setPen(QPen(QColor(0, 0, 0, 160), 0.8));
        // The lamp is bright for On, dim lit for Pressed and near-black otherwise.
        p.setBrush(role == Role::On ? lit.lighter(130) : role == Role::Pressed ? lit.darker(200) : QColor(24, 24, 28));
        p.drawRoundedRect(led, 1, 1);
        return;
    }
    // The label box sits 2 pixels in from the sides and moves half a pixel down when pressed.
    QRectF box = outer.adjusted(2, 1, -2, -1);
    if (role == Role::Pressed)
        box.translate(0, 0.5);
    drawLabel(p, job, row, box, text);
}

void drawRound(QPainter& p, const PictureJob& job, Role role, const QSizeF& cell)
{
    // Round buttons use no caption; they draw only the bezel, the cap and, for On, the glow.
    const QColor lit = job.colour(QStringLiteral("colour"), QColor(255, 176, 32));
    const QPointF c(cell.width() / 2, cell.height() / 2);
    // The radius leaves a pixel of margin. Both gradients are centred up and to the left, so the
    // light falls from the top left.
    const qreal r = qMin(cell.width(), cell.height()) / 2 - 1;
    QRadialGradient bezel(c - QPointF(r * 0.3, r * 0.4), r * 1.6);
    bezel.setColorAt(0, QColor(170, 172, 178));
    bezel.setColorAt(1, QColor(50, 52, 58));
    p.setPen(QPen(QColor(8, 8, 10), 0.8));
    p.setBrush(bezel);
    p.drawEllipse(c, r, r);
    // The cap is 72% of the bezel radius. It is lit for On, very dark lit for Pressed, dark grey
    // for Off and a lighter grey for Disabled.
    const qreal cap = r * 0.72;
    QColor capColour = role == Role::On ? lit : role == Role::Pressed ? lit.darker(250) : QColor(40, 40, 44);
    if (role == Role::Disabled)
        capColour = QColor(60, 60, 64);
    QRadialGradient g(c - QPointF(cap * 0.3, cap * 0.35), cap * 1.4);
    g.setColorAt(0, capColour.lighter(role == Role::On ? 150 : 170));
    g.setColorAt(1, capColour.darker(140));
    p.setBrush(g);
    p.setPen(QPen(QColor(0, 0, 0, 180), 0.8));
    p.drawEllipse(c, cap, cap);
    // The glow is drawn last so it lies over the cap.
    if (role == Role::On)
        glow(p, c, r, lit);
}

void drawLever(QPainter& p, const PictureJob& job, int row, Role role, const QSizeF& cell)
{
    const QColor label = job.theme(QStringLiteral("label"));
    // The bottom 11 pixels hold the caption, in the title colour when On; the nut and the lever
    // share the space above.
    const QRectF textBox(0, cell.height() - 11, cell.width(), 10);
    drawFittedText(p, textBox, job.caption(row), role == Role::On ? job.theme(QStringLiteral("title")) : label, 8);
    const QPointF c(cell.width() / 2, (cell.height() - 11) / 2 + 1);
    const qreal nut = qMin(cell.width(), cell.height()) * 0.26;
    // Hex nut and bushing.
    QRadialGradient metal(c - QPointF(nut * 0.4, nut * 0.4), nut * 2);
    metal.setColorAt(0, QColor(215, 215, 220));
    metal.setColorAt(1, QColor(80, 80, 86));
    p.setPen(QPen(QColor(20, 20, 22), 0.8));
    p.setBrush(metal);
    QPolygonF hex;
    for (int k = 0; k < 6; ++k)
        hex << c + QPointF(nut * std::cos(k * 3.14159265 / 3), nut * std::sin(k * 3.14159265 / 3));
    p.drawPolygon(hex);
    p.setBrush(QColor(60, 60, 64));
    p.drawEllipse(c, nut * 0.5, nut * 0.5);
    // Bat lever: up when on, down when off, short (end-on) while pressed.
    const qreal len = (cell.height() - 11) * 0.42;
    const qreal dir = role == Role::On ? -1 : 1;
    const qreal shown = role == Role::Pressed ? len * 0.35 : len;
    QLinearGradient bat(c.x() - 3, 0, c.x() + 3, 0);
    bat.setColorAt(0, QColor(120, 120, 126));
    bat.setColorAt(0.4, QColor(235, 235, 240));
    bat.setColorAt(1, QColor(90, 90, 96));
    p.setPen(QPen(QColor(20, 20, 22), 0.8));
    p.setBrush(bat);
    QPainterPath path;
    const QPointF tip = c + QPointF(0, dir * shown);
    // The path widens from 3.2 pixels at the nut to 5.2 at the tip, with a curved end whose
    // control point lies 3 pixels beyond the tip.
    path.moveTo(c + QPointF(-1.6, 0));
    path.lineTo(tip + QPointF(-2.6, 0));
    path.quadTo(tip + QPointF(0, dir * 3), tip + QPointF(2.6, 0));
    path.lineTo(c + QPointF(1.6, 0));
    path.closeSubpath();
    p.drawPath(path);
    // Disabled washes the whole cell grey, caption included.
    if (role == Role::Disabled) {
        p.fillRect(QRectF(QPointF(0, 0), cell), QColor(30, 30, 32, 120));
    }
}

void drawRadio(QPainter& p, const PictureJob& job, int row, Role role, const QSizeF& cell)
{
    // Radio buttons default to red.
    const QColor lit = job.colour(QStringLiteral("colour"), QColor(255, 59, 48));
    const QPointF c(cell.width() / 2, cell.height() / 2);
    const qreal r = qMin(cell.width(), cell.height()) / 2 - 1;
    QRadialGradient bezel(c - QPointF(r * 0.3, r * 0.4), r * 1.6);
    bezel.setColorAt(0, QColor(150, 150, 156));
    bezel.setColorAt(1, QColor(30, 30, 34));
    p.setPen(QPen(QColor(0, 0, 0), 0.8));
    p.setBrush(bezel);
    p.drawEllipse(c, r, r);
    // The cap shrinks from 80% to 74% of the radius when pressed and gets a darker face, so it
    // looks pushed in.
    const qreal cap = r * (role == Role::Pressed ? 0.74 : 0.8);
    QRadialGradient face(c - QPointF(cap * 0.3, cap * 0.4), cap * 1.5);
    face.setColorAt(0, role == Role::Pressed ? QColor(60, 60, 64) : QColor(88, 88, 94));
    face.setColorAt(1, QColor(22, 22, 24));
    p.setBrush(face);
    p.drawEllipse(c, cap, cap);
    // The lamp sits above centre by 45% of the cap radius. Only On lights it and adds the glow.
    // The caption is drawn over the cap's lower half.
    const QPointF ledPos = c - QPointF(0, cap * 0.45);
    p.setPen(QPen(QColor(0, 0, 0), 0.6));
    p.setBrush(role == Role::On ? lit.lighter(120) : QColor(50, 14, 12));
    p.drawEllipse(ledPos, 2.0, 2.0);
    if (role == Role::On)
        glow(p, ledPos, 6, lit);
    drawFittedText(p, QRectF(c.x() - cap * 0.8, c.y() - 1, cap * 1.6, cap * 0.9), job.caption(row),
                   job.theme(QStringLiteral("label")), 8);
}

void drawLedPanel(QPainter& p, const PictureJob& job, int row, Role role, const QSizeF& cell)
{
    const QColor lit = job.colour(QStringLiteral("colour"), QColor(255, 59, 48));
    wellRect(p, QRectF(QPointF(0, 0), cell), job.theme(QStringLiteral("well")), job.theme(QStringLiteral("edge")),
             job.theme(QStringLiteral("light")));
    // The lamp sits a third of the way down. On and Pressed both light it, but only On adds the
    // glow and the title-coloured caption.
    const QPointF led(cell.width() / 2, cell.height() * 0.34);
    p.setPen(QPen(QColor(0, 0, 0), 0.8));
    p.setBrush(role == Role::On || role == Role::Pressed ? lit.lighter(115) : lit.darker(420));
    p.drawEllipse(led, 3.2, 3.2);
    if (role == Role::On)
        glow(p, led, 9, lit);
    drawFittedText(p, QRectF(2, cell.height() * 0.55, cell.width() - 4, cell.height() * 0.4), job.caption(row),
                   role == Role::On ? job.theme(QStringLiteral("title")) : job.theme(QStringLiteral("label")), 9);
}

void drawMetal(QPainter& p, const PictureJob& job, int row, Role role, const QSizeF& cell)
{
    // Metal keys default to pale blue, used only for On text.
    const QColor lit = job.colour(QStringLiteral("colour"), QColor(143, 211, 255));
    const QRectF r(0.5, 0.5, cell.width() - 1, cell.height() - 1);
    QLinearGradient g(0, 0, 0, cell.height());
    // On and Pressed reverse the gradient, dark at the top and light at the bottom, and drop the
    // label half a pixel so the key reads as pushed in.
    const bool in = role == Role::On || role == Role::Pressed;
    g.setColorAt(0, in ? QColor(130, 132, 138) : QColor(210, 212, 216));
    g.setColorAt(1, in ? QColor(170, 172, 178) : QColor(120, 122, 128));
    p.setPen(QPen(QColor(15, 15, 18), 1.0));
    p.setBrush(g);
    p.drawPath(rounded(r, 2));
    // On text is a deep shade of lit, Disabled text is mid grey, and the rest is near black.
    QColor text = role == Role::On ? lit.darker(260) : QColor(28, 28, 30);
    if (role == Role::Disabled)
        text = QColor(120, 120, 124);
    QRectF box = r.adjusted(2, 1, -2, -1);
    if (in)
        box.translate(0, 0.5);
    drawLabel(p, job, row, box, text);
}

// A pop-up's face: a well with the pop-up's arrow at its right and its
// caption, if any, left of the arrow.
void drawFace(QPainter& p, const PictureJob& job, int row, Role role, const QSizeF& cell)
{
    const QRectF r(0, 0, cell.width(), cell.height());
    // On swaps the theme's light colour passed to the well for lit, which is pale blue by default.
    wellRect(p, r, job.theme(QStringLiteral("well")), job.theme(QStringLiteral("edge")),
             role == Role::On ? job.colour(QStringLiteral("colour"), QColor(143, 211, 255))
                              : job.theme(QStringLiteral("light")));
    // The arrow is a downward triangle centred 0.6 of the height in from the right. At height 20,
    // s is 7, the centre is (w - 12, 12.1), and the arrow spans x from w - 19 to w - 5.
    const qreal s = cell.height() * 0.35;
    QPainterPath tri;
    const QPointF m(cell.width() - cell.height() * 0.6, cell.height() / 2 + s * 0.3);
    tri.moveTo(m + QPointF(-s, -s * 0.8));
    tri.lineTo(m + QPointF(s, -s * 0.8));
    tri.lineTo(m + QPointF(0, s * 0.6));
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(job.theme(QStringLiteral("text")));
    p.drawPath(tri);
    // The caption box runs from x 2 to 2 pixels short of the arrow's left corner.
    const QRectF captionBox(2, 0, m.x() - s - 4, cell.height());
    drawFittedText(p, captionBox, job.caption(row), job.theme(QStringLiteral("text")), 8);
}

} // namespace

void drawSwitch(QPainter& p, const PictureJob& job)
{
    // shape chooses the painter for every row. round, lever, radio, ledpanel, metal and face have
    // their own painters; everything else, including blank and led, is drawn as a key.
    const QString shape = job.param(QStringLiteral("shape"));
    job.forEachCell(p, [&](int row, int) {
        // Each row's look is resolved from its row index before the painter runs.
        const Role role = roleOfRow(job, row);
        const QSizeF cell(job.cell());
        if (shape == QLatin1String("round"))
            drawRound(p, job, role, cell);
        else if (shape == QLatin1String("lever"))
            drawLever(p, job, row, role, cell);
        else if (shape == QLatin1String("radio"))
            drawRadio(p, job, row, role, cell);
        else if (shape == QLatin1String("ledpanel"))
            drawLedPanel(p, job, row, role, cell);
        else if (shape == QLatin1String("metal"))
            drawMetal(p, job, row, role, cell);
        else if (shape == QLatin1String("face"))
            drawFace(p, job, row, role, cell);
        else
            drawKey(p, job, row, role, cell);
    });
}

} // namespace picturekit
