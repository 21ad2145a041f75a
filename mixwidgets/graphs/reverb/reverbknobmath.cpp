// The arithmetic of the reverb graph's knobs.

#include "mixwidgets/graphs/reverb/reverbknobmath.h"

#include "mixwidgets/graphs/reverb/reverbgraphdata.h"
#include "mixwidgets/graphs/reverb/reverbtables.h"
#include "mixwidgets/graphs/reverb/reverbutils.h"

namespace ReverbKnobMath {

namespace {

constexpr int kInitialDelay = 3;
constexpr int kLpf = 5;
constexpr int kHighRatio = 7;
constexpr int kLowRatio = 8;
constexpr int kLowFreq = 12;

// Added when a console value becomes graph units and subtracted on the way back: an LPF console
// value of 0 shows as 34 (kLpfMin), a ratio or low-frequency value of 0 as 1.
float offsetOf(int id)
{
    switch (id) {
    case kLpf:
        return ReverbUtils::kLpfMin;
    case kHighRatio:
    case kLowRatio:
    case kLowFreq:
        return 1.0f;
    default:
        return 0.0f;
    }
}

} // namespace

float knobValueFromParam(int id, int console, const Range& r)
{
    // Linear map from the console range onto the graph range: with graph 0..125 and console
    // 0..1250, a console value of 625 gives 62.5.
    if (id == kInitialDelay) {
        // An empty console range (an unbound or unknown parameter) maps to the
        // bottom of the knob instead of dividing by zero.
        if (r.consoleMax == r.consoleMin)
            return r.minValue;
        return r.minValue + static_cast<float>(console - r.consoleMin) / static_cast<float>(r.consoleMax - r.consoleMin)
            * (r.maxValue - r.minValue);
    }
    return static_cast<float>(console) + offsetOf(id);
}

int paramValueFromKnob(int id, float graph, const Range& r)
{
    if (id == kInitialDelay) {
        if (r.maxValue == r.minValue)
            return r.consoleMin;
        // The inverse map, truncated toward zero: graph 62.59 on the same ranges gives 625.9,
        // returned as 625.
        return static_cast<int>(static_cast<float>(r.consoleMin)
                                + (graph - r.minValue) / (r.maxValue - r.minValue)
                                    * static_cast<float>(r.consoleMax - r.consoleMin));
    }
    return static_cast<int>(graph - offsetOf(id));
}

float Pos2Sec(const QPoint& p, const QPoint& trackStart, const QPoint& trackEnd, int spanMs)
{
    const int x = p.x() - (trackStart.x() + ReverbGraph::kDragOrigin.x());
    // x is measured from the track start shifted by the drag origin, and the track's horizontal
    // run maps onto 0..spanMs: a run of 200 px, spanMs 500 and x 80 give 200 ms.
    return ReverbUtils::Pos2Float(x, 0, static_cast<float>(spanMs), 0, trackEnd.x() - trackStart.x());
}

float Pos2Freq(const QPoint& p, const QPoint& trackStart, const QPoint& trackEnd)
{
    const QPoint o = trackStart + ReverbGraph::kDragOrigin;
    // Moving right and moving up both count as progress, so one diagonal pixel adds 2; the
    // truncating halving below turns that back into pixels along the track.
    const int u = (p.x() - o.x()) + (o.y() - p.y());
    const int length = (trackEnd.x() - trackStart.x()) + (trackStart.y() - trackEnd.y());
    return ReverbUtils::Pos2Log(u / 2, 20.0f, 20000.0f, 0, length / 2);
}

float LinearValue(const QPoint& p, const QPoint& trackStart, const QPoint& trackEnd, float minValue,
                  float maxValue)
{
    const int run = trackEnd.x() - trackStart.x();
    // A vertical track has no run to divide by.
    if (run == 0)
        return minValue;
    // With a run of 100 over 0..10, a point 47 px past the start plus drag origin gives dx 50 and
    // the value 5.
    const int dx = p.x() - (trackStart.x() + ReverbGraph::kDragOrigin.x()) + 3;
    return minValue + static_cast<float>(dx) / static_cast<float>(run) * (maxValue - minValue);
}

int RowHeight(int imageHeight, bool threeRows)
{
    // Integer division drops leftover pixels: a 100-pixel picture of three rows has rows of 33.
    return imageHeight / (threeRows ? 3 : 2);
}

} // namespace ReverbKnobMath
