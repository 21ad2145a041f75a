/*
 * Computes the static dynamics transfer curves in whole dB and turns them into line segments and
 * device-pixel plots. compressorSegments walks the input levels -72 .. +18 dB and asks
 * compressorCurveLevel for each output level. compressorCurveLevel chooses the compressor,
 * expander or compander function by type, with the slope taken from the ratio table and the
 * soft-knee lowering applied. gateSegments walks the gate curve one dB per pixel. Both walks clip
 * through addClipped. drawSegments then plots the logical segments point by point in a
 * device-pixel scope; no state is kept between calls.
 */
#include "mixwidgets/graphs/dynamicscurve.h"

#include "mixwidgets/graphs/devicepixels.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace NS_DynamicsCurve {

namespace {

// Ratios 1:1, 1.1:1, 1.3:1, 1.5:1, 1.7:1, 2:1, 2.5:1, 3:1, 3.5:1, 4:1, 5:1,
// 6:1, 8:1, 10:1, 20:1 and Inf:1.
constexpr double kSlopes[16] = {1.0,   0.869565217,       0.769230769, 0.666666666666666,
                                0.588235294, 0.5,         0.4,         0.333333333333333,
                                0.285714285, 0.25,        0.2,         0.166666666666666,
                                0.125, 0.1,               0.05,        0.0};

// Keeps a level in the signed 8-bit range -128 .. 127; the expander and compander outputs pass
// through it before the cast to qint16.
int clampLevel(int level) { return std::clamp(level, -128, 127); }

bool inside(int level) { return level >= kLowestLevel && level <= kHighestLevel; }

int clampToSquare(int level) { return std::clamp(level, kLowestLevel, kHighestLevel); }

// One segment from (x1, start level) to (x2, end level), clipped: nothing
// when both ends leave the square; an end outside is clamped and the segment
// ends at shortEnd instead.
void addClipped(QList<QLine>& out, int x1, int start, int x2, int shortEnd, int end, auto row)
{
    // A clamped end also moves x2 back to shortEnd, so the segment stops one column early. A
    // clamped start keeps its column. For example, start 10 and end 25 give end 18, drawn at
    // shortEnd.
    const bool startInside = inside(start);
    const bool endInside = inside(end);
    if (!startInside && !endInside)
        return;
    if (!endInside) {
        end = clampToSquare(end);
        x2 = shortEnd;
    } else if (!startInside) {
        start = clampToSquare(start);
    }
    out.append(QLine(x1, row(start), x2, row(end)));
}

} // namespace

// A ratio outside 0 .. 15 takes the nearest end of the table, so 20 gives 0.0 (Inf:1).
double slope(int ratio) { return kSlopes[std::clamp(ratio, 0, 15)]; }

int kneeCorrection(int input, double s, int threshold, int knee2)
{
    if (s == 1.0)
        return 0;
    const int d = std::abs(input - threshold);
    // Wider knees lower the curve further from the threshold. Knee 5 lowers by 6 at the threshold,
    // 4 within 4 dB and 2 within 14 dB. At 4:1 (slope 0.25) the 6 is weighed to 6 * 0.75 = 4.5.
    switch (knee2 / 2) {
    case 1:
        return d <= 2 ? 2 : 0;
    case 2:
        return d <= 4 ? 2 : 0;
    case 3:
        return d == 0 ? 4 : d <= 6 ? 2 : 0;
    case 4:
        return d <= 2 ? 4 : d <= 10 ? 2 : 0;
    case 5:
        return d == 0 ? 6 : d <= 4 ? 4 : d <= 14 ? 2 : 0;
    default:
        return 0;
    }
}

int compressorOutputLevel(int input, double s, int threshold, int knee2)
{
    // Above the threshold the output rises by the slope per dB. With threshold -20, slope 0.5 and
    // input -10: 0.5 * 10 - 20 = -15.
    const int y = input < threshold ? input : static_cast<int>(s * (input - threshold) + threshold);
    return static_cast<int>(y - kneeCorrection(input, s, threshold, knee2) * (1.0 - s));
}

int expanderOutputLevel(int input, double s, int threshold, int knee2)
{
    // Keeps the division below finite: an Inf:1 expander acts as 100:1.
    if (s == 0.0)
        s = 0.01;
    // Below the threshold the output falls by 1 / slope per dB. With threshold -30, slope 0.5 and
    // input -40: -10 / 0.5 - 30 = -50.
    const int y = input < threshold ? static_cast<int>((input - threshold) / s + threshold) : input;
    return static_cast<int>(y - kneeCorrection(input, s, threshold, knee2) * (1.0 - s));
}

int companderOutputLevel(int input, double s, int threshold, double expansionSlope, int width, int offset)
{
    // The compander's knee is fixed: 2 dB within 4 dB of the threshold, whatever the knee
    // parameter.
    const int c = s != 1.0 && std::abs(input - threshold) <= 4 ? 2 : 0;
    const int y = input < threshold ? input : static_cast<int>(s * (input - threshold) + threshold);
    int r = static_cast<int>(y - c * (1.0 - s)) - offset;
    // After the offset, the output is held at or below 0 dB.
    if (r > 0)
        r = 0;
    const qint16 knee = static_cast<qint16>(threshold - width);
    // Below threshold - width, each dB subtracts 1 / expansionSlope - 1 more. The hard slope 0.2
    // adds 4 dB per dB.
    if (input < knee)
        r = static_cast<int>(r - (knee - input) * (1.0 / expansionSlope - 1.0));
    return r;
}

int gateOutputLevel(int input, int threshold, int range, int type)
{
    const bool lowered = type == 0 ? input <= threshold : input > threshold;
    return lowered ? input + range : input;
}

qint16 compressorCurveLevel(const TCompressorSettings& st, int threshold, int input)
{
    const double s = slope(st.ratio);
    switch (st.type) {
    case 0:
        return static_cast<qint16>(compressorOutputLevel(input, s, threshold, 2 * st.knee) + st.gain / 10);
    case 1:
        return static_cast<qint16>(clampLevel(expanderOutputLevel(input, s, threshold, 2 * st.knee) + st.gain / 10));
    case 2:
    case 3: {
        // The offset is the compressor's output at 0 dB input with knee 2, floored at -18, raised
        // by (gainMax - gain) / 10 and capped at 6. With threshold -20 and slope 0.5 this gives
        // -10; with gainMax - gain = 60 it becomes -4.
        qint16 offset = static_cast<qint16>(compressorOutputLevel(0, s, threshold, 4));
        offset = std::max<qint16>(offset, -18);
        offset = static_cast<qint16>(offset + (st.gainMax - st.gain) / 10);
        offset = std::min<qint16>(offset, 6);
        const double expansion = slope(st.type == 2 ? kCompanderHardSlopeRatio : kCompanderSoftSlopeRatio);
        return static_cast<qint16>(
            clampLevel(companderOutputLevel(input, s, threshold, expansion, st.knee + 1, offset)));
    }
    default:
        return 0;
    }
}

QList<QLine> compressorSegments(const TCompressorSettings& st, const QSize& size)
{
    // Taking max(min, max) keeps std::clamp's bounds ordered when the limits are reversed.
    // Dividing by 10 truncates toward zero to whole dB.
    const int threshold = std::clamp(st.threshold, st.thresholdMin, std::max(st.thresholdMin, st.thresholdMax)) / 10;
    const int w = size.width() - 1;
    const int h = size.height() - 1;
    // column spreads the 90 steps over 0 .. w: at w 180 a step is 2 columns, at w 45 half a
    // column. row puts -72 at h and +18 at 0.
    auto column = [w](int i) { return i * w / kLevelSpan; };
    auto row = [h](int level) { return h + ((kLowestLevel - level) * h) / kLevelSpan; };

    QList<QLine> out;
    int end = 0;
    int i = 0;
    while (i < kLevelSpan) {
        // Steps whose column lies before where the last segment ended are skipped.
        if (column(i) < end) {
            ++i;
            continue;
        }
        const int first = i;
        int last = first;
        // Steps that share first's column are merged into one segment. At w 45, first 0 takes last
        // 1, so the segment runs from level -72 to -70 across columns 0 .. 1.
        while (last + 1 < kLevelSpan && column(last + 1) <= column(first))
            ++last;
        const int a = first + kLowestLevel;
        const int b = last + kLowestLevel + 1;
        const int before = out.size();
        addClipped(out, column(first), compressorCurveLevel(st, threshold, a), column(last + 1), column(last),
                   compressorCurveLevel(st, threshold, b), row);
        // end follows the drawn segment, which is the shorter one when its end was clipped.
        if (out.size() > before)
            end = out.last().x2();
        i = last + 1;
    }
    return out;
}

TGateSettings clampedGate(const TGateSettings& settings)
{
    TGateSettings g = settings;
    g.threshold = std::clamp(g.threshold, g.thresholdMin, std::max(g.thresholdMin, g.thresholdMax));
    g.range = std::clamp(g.range, g.rangeMin, std::max(g.rangeMin, g.rangeMax));
    return g;
}

QList<QLine> gateSegments(const TGateSettings& g, const QSize& size)
{
    // The gate maps one pixel to one dB. x stops at width - 2, so x + 1 stays inside. At width 91
    // the inputs run from -72 to +18.
    const int threshold = g.threshold / 10;
    const int h = size.height() - 1;
    auto row = [h](int level) { return h - (level - kLowestLevel); };
    QList<QLine> out;
    for (int x = 0; x <= size.width() - 2; ++x) {
        const int a = x + kLowestLevel;
        const int b = a + 1;
        addClipped(out, x, static_cast<qint16>(gateOutputLevel(a, threshold, g.range, g.type)), x + 1, x,
                   static_cast<qint16>(gateOutputLevel(b, threshold, g.range, g.type)), row);
    }
    return out;
}

void drawPixelLine(QPainter& painter, int x1, int y1, int x2, int y2)
{
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    // The line steps along its longer axis; the other coordinate is k * other / |along|,
    // truncated. (0,0)-(4,2) gives y 0, 0, 1, 1, 2. With no length, one point is plotted.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int steps = alongX ? std::abs(dx) : std::abs(dy);
    const int along = alongX ? dx : dy;
    const int other = alongX ? dy : dx;
    for (int k = 0; k <= steps; ++k) {
        const int offset = along == 0 ? 0 : (k * other) / std::abs(along);
        const int x = alongX ? x1 + (dx < 0 ? -k : k) : x1 + offset;
        const int y = alongX ? y1 + offset : y1 + (dy < 0 ? -k : k);
        painter.drawPoint(x, y);
    }
}

void drawSegments(QPainter& painter, const QList<QLine>& segments)
{
    // The scope scales the painter to device pixels and restores it on return. The pen keeps its
    // logical width, and the ends are scaled and rounded. At ratio 2, (0,0)-(4,2) becomes
    // (0,0)-(8,4): 9 points.
    const NS_DevicePixels::TDeviceScope device(painter);
    painter.setPen(device.logicalPen(painter.pen()));
    for (const QLine& logical : segments) {
        const QLine line = device.toDevice(logical);
        drawPixelLine(painter, line.x1(), line.y1(), line.x2(), line.y2());
    }
}

} // namespace NS_DynamicsCurve
