#pragma once
// The private record of CEqCurve, shared by its source files.

#include "mixwidgets/graphs/ceqcurve.h"

#include <QImage>

#include <array>
#include <climits>

struct CEqCurve::TPrivate {
    qint32 dragging = 0;
    qint16 selectedBand = -1;
    qint32 minGain = -2500;
    qint32 maxGain = 2500;
    // The response: 571 values, n = 0 until the first paint, first and last
    // the properties minFrequency and maxFrequency.
    std::array<std::int32_t, NS_EqGain::kMaxPoints> values {};
    T_EQ_GAIN_BUFFER buffer {nullptr, 0, 0, 254};
    T_EQ_DATASET set {};
    QPixmap pixmap;
    QPixmap handleImage;
    int nHandleImages = 1;
    double blendFactor = 1.0;
    qint32 gainSpan = 0;
    // The blend's background (pixmap at the area's pixels, for the picture
    // of cache key blendKey) and its area, kept between paints.
    QImage blendBackground;
    qint64 blendKey = 0;
    QImage blendArea;
    // The outline of the last paint, in its device pixels.
    QPolygon upper;
    QPolygon lower;
};

namespace NS_EqCurvePrivate {

// (int) of a float, truncating toward zero, kept within the int range.
inline int truncated(float v)
{
    if (!(v > static_cast<float>(INT_MIN)))
        return INT_MIN;
    if (!(v < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(v);
}

} // namespace NS_EqCurvePrivate
