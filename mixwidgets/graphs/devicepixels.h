#pragma once
// Drawing the graphs at device resolution. A graph computes its values per
// logical pixel column; on a window or picture with more device pixels than
// logical ones (200 %) it draws between those values on every device pixel,
// so that a curve moves in single device pixels instead of in steps of two
// while the values at the logical columns stay what they were.

#include <QLine>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>

class QPainter;

namespace NS_DevicePixels {

// Device pixels per unit of the painter: the pixel ratio of the window or
// picture it draws on (or the one a widget is rendered into); at least 1.
qreal ratio(const QPainter& painter);

// The sample positions of a curve drawn from logical x `from` to `to`: one
// a device pixel apart, the first at from and the last at to. At ratio 1
// they are the logical columns themselves.
class TColumns {
public:
    TColumns(double from, double to, qreal ratio);
    // The number of positions (at least 2).
    int count() const { return m_steps + 1; }
    // The logical x of position k (0 .. count() - 1).
    double at(int k) const { return m_from + (m_to - m_from) * k / m_steps; }

private:
    double m_from;
    double m_to;
    int m_steps;
};

// A curve through every position of columns: (x, level(x)).
template <typename Level>
QPolygonF sampledCurve(const TColumns& columns, Level level)
{
    QPolygonF curve(columns.count());
    for (int k = 0; k < columns.count(); ++k) {
        const double x = columns.at(k);
        curve[k] = QPointF(x, level(x));
    }
    return curve;
}

// A table of one value per logical column read at a fractional column:
// the value itself at a whole column, a straight line between two columns,
// the end value beyond either end.
double between(const std::int32_t* values, int count, double column);

// While it lives, the painter draws in device pixels: one unit is one device
// pixel and the origin stays where it was; pens of width 1 are one device
// pixel wide (logicalPen keeps a pen's logical width). Restores the painter
// when it ends.
class TDeviceScope {
public:
    explicit TDeviceScope(QPainter& painter);
    ~TDeviceScope();
    TDeviceScope(const TDeviceScope&) = delete;
    TDeviceScope& operator=(const TDeviceScope&) = delete;

    qreal ratio() const { return m_ratio; }
    // The pen with its width in logical pixels made device pixels (a width
    // of 0 taken as 1): a line as heavy as at 100 % that still moves by
    // single device pixels.
    QPen logicalPen(QPen pen) const;
    // A logical coordinate in device pixels (rounded to the nearest).
    int toDevice(double logical) const { return static_cast<int>(std::lround(logical * m_ratio)); }
    QLine toDevice(const QLine& logical) const;

private:
    QPainter& m_painter;
    qreal m_ratio;
};

} // namespace NS_DevicePixels
