// Knob strips: one frame per value, the pointer turning from -135 to +135 degrees
// (clockwise from twelve o'clock), and an optional disabled frame.
#include "mixwidgets/picturekit/paintkit.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace picturekit {

namespace {

constexpr double kPi = 3.14159265358979323846;

QPointF polar(const QPointF& c, qreal r, qreal degrees)
{
    const qreal a = degrees * kPi / 180.0;
    // Clock angles: 0 is straight up and 90 is to the right, because y grows downwards.
    return {c.x() + r * std::sin(a), c.y() - r * std::cos(a)};
}

// An arc between two clock angles (clockwise from twelve o'clock, t1 < t2).
void clockArc(QPainter& p, const QPointF& c, qreal r, qreal t1, qreal t2)
{
    // Spans under a hundredth of a degree, or with t2 before t1, draw nothing.
    if (t2 - t1 < 0.01)
        return;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // QPainter::drawArc takes sixteenths of a degree, counter-clockwise from three o'clock. Clock
    // angle t becomes 90 - t, and the negated span runs clockwise. For -135 .. 135 this gives
    // start 3600 and span -4320.
    p.drawArc(box, int(std::lround((90 - t1) * 16)), -int(std::lround((t2 - t1) * 16)));
}

struct KnobGeometry
{
    QPointF centre;
    qreal outer;   // radius available
    qreal ring;    // radius of the LED arc or scale
    qreal cap;     // radius of the knob cap
};

// For a 31 by 31 cell: centre 15.5, outer 15. The console look then has ring 13.4 and cap 10; the
// vintage look has ring 14.2 and cap 10.8, and any other look has cap 11.7.
KnobGeometry geometryFor(const QSize& cell, const QString& look)
{
    KnobGeometry g;
    // On a pixel centre, so that a pointer at 0, 90 or 180 degrees stays crisp at 1x.
    g.centre = QPointF(std::floor(cell.width() / 2.0) + 0.5, std::floor(cell.height() / 2.0) + 0.5);
    g.outer = qMin(cell.width(), cell.height()) / 2.0 - 0.5;
    if (look == QLatin1String("console")) {
        g.ring = g.outer - 1.6;
        g.cap = g.outer - (g.outer > 12 ? 5.0 : 3.8);
    } else {
        g.ring = g.outer - 0.8;
        g.cap = g.outer * (look == QLatin1String("vintage") ? 0.72 : 0.78);
    }
    return g;
}

void drawConsoleBody(QPainter& p, const PictureJob& job, const KnobGeometry& g, bool disabled)
{
    const QColor base = job.theme(QStringLiteral("knob"));
    // The unlit track of the LED ring.
    if (job.param(QStringLiteral("arc")) != QLatin1String("none")) {
        p.setPen(QPen(QColor(18, 18, 22), g.outer > 12 ? 2.6 : 2.0, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        clockArc(p, g.centre, g.ring, -135, 135);
    } else {
        // Scale dots instead of a ring.
        p.setPen(Qt::NoPen);
        p.setBrush(mix(job.theme(QStringLiteral("label")), base, disabled ? 0.6 : 0.25));
        // Eleven dots 27 degrees apart cover -135 .. +135.
        for (int k = 0; k <= 10; ++k)
            p.drawEllipse(polar(g.centre, g.ring, -135 + 27 * k), 0.7, 0.7);
    }
    if (job.flag(QStringLiteral("detent"))) {
        p.setPen(QPen(mix(job.theme(QStringLiteral("label")), base, 0.2), 1.0));
        // The detent mark is a short line at twelve o'clock, running from just outside the ring to
        // its outer edge.
        p.drawLine(polar(g.centre, g.outer + 0.3, 0), polar(g.centre, g.ring + 1.2, 0));
    }
    // Cap: a soft shadow, a dark skirt and a domed top.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The shadow is a slightly larger disc shifted 0.8 px down, so it shows below the cap.
    p.drawEllipse(g.centre + QPointF(0, 0.8), g.cap + 1.0, g.cap + 1.0);
    QRadialGradient dome(g.centre - QPointF(g.cap * 0.35, g.cap * 0.45), g.cap * 1.5);
    const QColor face = disabled ? mix(base, QColor(40, 40, 44), 0.5) : base;
    dome.setColorAt(0, face.lighter(150));
    dome.setColorAt(0.55, face);
    dome.setColorAt(1, face.darker(170));
    p.setBrush(dome);
    p.setPen(QPen(QColor(10, 10, 12), 1.0));
    p.drawEllipse(g.centre, g.cap, g.cap);
    p.setPen(QPen(withAlpha(face.lighter(180), 90), 0.8));
    p.setBrush(Qt::NoBrush);
    // A faint highlight arc across the top of the cap, from -60 to +60 degrees.
    clockArc(p, g.centre, g.cap - 1.0, -60, 60);
}

void drawVintageBody(QPainter& p, const PictureJob& job, const KnobGeometry& g, bool disabled)
{
    const QString look = job.param(QStringLiteral("look"));
    const QColor label = mix(job.theme(QStringLiteral("label")), job.theme(QStringLiteral("window")), disabled ? 0.6 : 0.1);
    const int frames = qMax(1, job.intParam(QStringLiteral("frames"), job.rows()));
    const bool steps = job.flag(QStringLiteral("steps"));
    // Printed scale around the knob.
    p.setPen(QPen(label, 1.0, Qt::SolidLine, Qt::RoundCap));
    // Stepped knobs get one dot per value frame. Otherwise 11 ticks, with a longer, thicker one at
    // each end and the centre (k = 0, 5, 10 at -135, 0 and +135 degrees).
    const int ticks = steps ? frames : 11;
    for (int k = 0; k < ticks; ++k) {
        // With a single tick the only position is twelve o'clock, which also avoids dividing by
        // zero.
        const qreal a = ticks > 1 ? -135 + 270.0 * k / (ticks - 1) : 0;
        if (steps) {
            p.setPen(Qt::NoPen);
            p.setBrush(label);
            p.drawEllipse(polar(g.centre, g.ring - 0.6, a), 1.1, 1.1);
        } else {
            const bool major = k % 5 == 0;
            p.setPen(QPen(label, major ? 1.2 : 0.8, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(polar(g.centre, g.ring, a), polar(g.centre, g.ring - (major ? 3.0 : 2.0), a));
        }
    }
    // The skirt sits 3.2 px inside the scale so the printed ticks stay uncovered.
    const qreal skirt = g.ring - 3.2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawEllipse(g.centre + QPointF(0, 1.2), skirt + 0.8, skirt + 0.8);
    if (look == QLatin1String("silver")) {
        // Knurled metal skirt around a black centre.
        QLinearGradient metal(g.centre - QPointF(skirt, skirt), g.centre + QPointF(skirt, skirt));
        metal.setColorAt(0, QColor(188, 190, 196));
        metal.setColorAt(0.5, QColor(140, 142, 148));
        metal.setColorAt(1, QColor(80, 82, 88));
        p.setBrush(metal);
        p.setPen(QPen(QColor(30, 30, 34), 0.8));
        p.drawEllipse(g.centre, skirt, skirt);
        p.setPen(QPen(QColor(70, 72, 78, 160), 0.6));
        for (int k = 0; k < 36; ++k)
            p.drawLine(polar(g.centre, skirt - 0.3, k * 10), polar(g.centre, skirt - 1.6, k * 10));
        QRadialGradient top(g.centre - QPointF(g.cap * 0.3, g.cap * 0.4), g.cap * 1.4);
        top.setColorAt(0, QColor(70, 70, 76));
        top.setColorAt(1, QColor(12, 12, 14));
        p.setBrush(top);
        p.setPen(QPen(QColor(0, 0, 0), 0.8));
        p.drawEllipse(g.centre, g.cap * 0.72, g.cap * 0.72);
    } else {
        QRadialGradient body(g.centre - QPointF(skirt * 0.3, skirt * 0.45), skirt * 1.5);
        const QColor base = job.theme(QStringLiteral("knob"));
        body.setColorAt(0, base.lighter(260));
        body.setColorAt(0.5, base.lighter(120));
        body.setColorAt(1, base);
        p.setBrush(body);
        p.setPen(QPen(QColor(0, 0, 0), 0.8));
        p.drawEllipse(g.centre, skirt, skirt);
        // Grip flutes round the edge.
        p.setPen(QPen(QColor(0, 0, 0, 120), 0.7));
        for (int k = 0; k < 24; ++k)
            p.drawLine(polar(g.centre, skirt - 0.4, k * 15), polar(g.centre, skirt - 2.0, k * 15));
        QRadialGradient top(g.centre - QPointF(g.cap * 0.3, g.cap * 0.4), g.cap * 1.4);
        top.setColorAt(0, base.lighter(240));
        top.setColorAt(1, base.lighter(105));
        p.setBrush(top);
        p.setPen(QPen(QColor(0, 0, 0, 160), 0.6));
        p.drawEllipse(g.centre, g.cap * 0.8, g.cap * 0.8);
    }
    // The disabled look lays a translucent dark veil over the whole skirt.
    if (disabled) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 34, 120));
        p.drawEllipse(g.centre, skirt, skirt);
    }
}

// Renders everything but the lit arc and the pointer into one image at the device pixel ratio, so
// each frame only blits it. setDevicePixelRatio makes the image draw back at the cell's logical
// size.
QImage prepareBody(const PictureJob& job, const KnobGeometry& g, qreal ratio, bool disabled)
{
    const QSize cell = job.cell();
    QImage img(qRound(cell.width() * ratio), qRound(cell.height() * ratio), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (job.param(QStringLiteral("look"), QStringLiteral("console")) == QLatin1String("console"))
        drawConsoleBody(p, job, g, disabled);
    else
        drawVintageBody(p, job, g, disabled);
    return img;
}

} // namespace

void drawKnob(QPainter& p, const PictureJob& job)
{
    const QString look = job.param(QStringLiteral("look"), QStringLiteral("console"));
    // -1 means there is no disabled frame, and the dimmed body is then never rendered.
    const int disabledRow = job.intParam(QStringLiteral("disabled"), -1);
    const int frames = qMax(1, job.intParam(QStringLiteral("frames"), job.rows()));
    const QColor lit = job.colour(QStringLiteral("colour"), QColor(255, 176, 32));
    const QString arc = job.param(QStringLiteral("arc"), QStringLiteral("left"));
    const KnobGeometry g = geometryFor(job.cell(), look);
    // The ratio comes from the painter's device, or is 1 without one, so the cached body is sharp
    // on high-density screens.
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QImage body = prepareBody(job, g, ratio, false);
    const QImage dimBody = disabledRow >= 0 ? prepareBody(job, g, ratio, true) : QImage();
    const bool console = look == QLatin1String("console");
    const qreal pointerWidth = g.outer > 12 ? 1.7 : 1.5;

    job.forEachCell(p, [&](int row, int) {
        const QRectF cellRect(QPointF(0, 0), QSizeF(job.cell()));
        // The disabled frame is the dimmed body with a grey pointer fixed at twelve o'clock, and
        // no lit arc.
        if (row == disabledRow) {
            p.drawImage(cellRect, dimBody);
            p.setPen(QPen(QColor(120, 120, 126), pointerWidth, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(polar(g.centre, g.cap * 0.35, 0), polar(g.centre, g.cap * 0.9, 0));
            return;
        }
        if (row >= frames)   // rows beyond the value frames (never shown) repeat the maximum
            row = frames - 1;
        // Frames are spread evenly over 270 degrees. With 11 frames, row 5 is -135 + 270 * 5 / 10
        // = 0. A single frame points straight up.
        const qreal angle = frames > 1 ? -135.0 + 270.0 * row / (frames - 1) : 0.0;
        p.drawImage(cellRect, body);
        if (console && arc != QLatin1String("none")) {
            // "left" lights from the minimum to the value, "right" from the value to the maximum,
            // and "center" from twelve o'clock to the value on either side.
            qreal from = -135, to = angle;
            if (arc == QLatin1String("center"))
                from = qMin<qreal>(0, angle), to = qMax<qreal>(0, angle);
            else if (arc == QLatin1String("right"))
                from = angle, to = 135;
            // A wide translucent pass under the narrow solid pass gives the lit arc its glow.
            p.setPen(QPen(withAlpha(lit, 70), g.outer > 12 ? 4.0 : 3.2, Qt::SolidLine, Qt::FlatCap));
            clockArc(p, g.centre, g.ring, from, to);
            p.setPen(QPen(lit, g.outer > 12 ? 2.0 : 1.6, Qt::SolidLine, Qt::FlatCap));
            clockArc(p, g.centre, g.ring, from, to);
            // Near the centre the arc is too short to see, or clockArc skips it entirely, so a dot
            // marks the detent instead.
            if (arc == QLatin1String("center") && to - from < 4) {   // a lit dot at the detent
                p.setPen(QPen(lit, 2.0, Qt::SolidLine, Qt::RoundCap));
                p.drawPoint(polar(g.centre, g.ring, 0));
            }
        }
        // Pointer: a white line from near the centre to the cap's rim.
        const qreal inner = console ? g.cap * 0.3 : g.cap * 0.15;
        const qreal outer = console ? g.cap * 0.92 : g.ring - 3.6;
        // A wider dark line under the white one keeps the pointer visible on light faces.
        p.setPen(QPen(QColor(0, 0, 0, 120), pointerWidth + 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(polar(g.centre, inner, angle), polar(g.centre, outer, angle));
        p.setPen(QPen(QColor(246, 246, 246), pointerWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(polar(g.centre, inner, angle), polar(g.centre, outer, angle));
    });
}

} // namespace picturekit
