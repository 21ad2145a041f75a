#include "mixwidgets/graphs/devicepixels.h"

#include <QPainter>
#include <QTransform>

namespace NS_DevicePixels {

qreal ratio(const QPainter& painter)
{
    // The painter's scale to the device: the ratio of the window or picture,
    // also where a widget is rendered into a picture of another ratio than
    // its screen's (its own ratio would say 1 there).
    if (!painter.isActive())
        return 1.0;
    const QTransform& t = painter.deviceTransform();
    return std::max<qreal>(1.0, std::hypot(t.m11(), t.m12()));
}

TColumns::TColumns(double from, double to, qreal ratio)
    : m_from(from)
    , m_to(to)
    , m_steps(std::max(1, static_cast<int>(std::lround(std::abs(to - from) * std::max<qreal>(1.0, ratio)))))
{
}

double between(const std::int32_t* values, int count, double column)
{
    if (!values || count <= 0)
        return 0.0;
    if (!(column > 0.0))
        return values[0];
    if (column >= count - 1)
        return values[count - 1];
    const int i = static_cast<int>(column);
    const double f = column - i;
    return f == 0.0 ? values[i] : values[i] + (static_cast<double>(values[i + 1]) - values[i]) * f;
}

TDeviceScope::TDeviceScope(QPainter& painter)
    : m_painter(painter)
    , m_ratio(NS_DevicePixels::ratio(painter))
{
    m_painter.save();
    if (m_ratio != 1.0)
        m_painter.scale(1.0 / m_ratio, 1.0 / m_ratio);
}

TDeviceScope::~TDeviceScope() { m_painter.restore(); }

QPen TDeviceScope::logicalPen(QPen pen) const
{
    pen.setWidthF(std::max<qreal>(1.0, pen.widthF()) * m_ratio);
    return pen;
}

QLine TDeviceScope::toDevice(const QLine& l) const
{
    return {toDevice(l.x1()), toDevice(l.y1()), toDevice(l.x2()), toDevice(l.y2())};
}

} // namespace NS_DevicePixels
