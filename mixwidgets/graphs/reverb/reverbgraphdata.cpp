// The fixed data of the reverb graph and its graduation points.

#include "mixwidgets/graphs/reverb/reverbgraphdata.h"

#include "mixwidgets/graphs/reverb/reverbutils.h"

namespace ReverbGraph {

int ZoomFor(float timeMs)
{
    // Scans the spans in order. For example, 2400 ms fails 0.95 × 2000 = 1900 and passes 0.95 ×
    // 3000 = 2850, giving zoom 3. Times of 47500 ms or more give the last zoom, 8, and zero or
    // negative times give zoom 0.
    for (int z = 0; z < kZooms; ++z) {
        if (timeMs < 0.95f * static_cast<float>(kZoomSpanMs[z]))
            return z;
    }
    return kZooms - 1;
}

Graduation ComputeGraduation()
{
    using ReverbUtils::Float2Pos;
    using ReverbUtils::Log2Pos;
    Graduation g{};
    for (int i = 0; i < kTimeTicks; ++i) {
        // Time ticks 0 .. 20 go through Float2Pos onto the front edge P0.x .. P3.x.
        const int x = Float2Pos(static_cast<float>(i), 0, kTimeTicks - 1, P0.x(), P3.x());
        g.timeTickFront[i] = QPoint(x, P0.y());
        // Each back tick is its front tick moved by P1 - P0, which is 90 right and 90 up.
        g.timeTickBack[i] = QPoint(x + P1.x() - P0.x(), P1.y());
    }
    for (int i = 0; i < kAmpTicks; ++i) {
        // Level ticks run from the top P4.y to the floor P0.y. Each back copy sits at P5.x, raised
        // by the 90-pixel depth.
        const int y = Float2Pos(static_cast<float>(i), 0, kAmpTicks - 1, P4.y(), P0.y());
        g.ampTickFront[i] = QPoint(P4.x(), y);
        g.ampTickBack[i] = QPoint(P5.x(), y + P4.x() - P5.x());
    }
    for (int i = 0; i < kFreqTicks; ++i) {
        // Log2Pos places 20 Hz .. 20 kHz over the depth 39 .. 129. The tick then rises one pixel
        // per pixel of depth, so x = 84 gives y = 209 - 45 = 164.
        const int x = Log2Pos(kFreqGraduationHz[i], 20.0f, 20000.0f, P4.x(), P5.x());
        // The rise along the diagonal in single precision, the result truncated.
        const float rise = static_cast<float>(x - P4.x()) / static_cast<float>(P5.x() - P4.x())
            * static_cast<float>(P4.y() - P5.y());
        const int y = static_cast<int>(static_cast<float>(P4.y()) - rise);
        g.freqTickTop[i] = QPoint(x, y);
        // Bottom ticks drop the top tick by the box height 84 onto the floor's left edge. Right
        // ticks also move 280 pixels along the time axis, to the floor's right edge.
        g.freqTickBottom[i] = QPoint(x, y + P0.y() - P4.y());
        g.freqTickRight[i] = QPoint(x + P3.x() - P0.x(), y + P0.y() - P4.y());
    }
    constexpr std::array<int, 3> bandTick{2, 5, 8}; // 100 Hz, 1 kHz, 10 kHz
    // Each envelope plane stands on the floor line of its band's frequency tick, from the
    // left-edge point to the right-edge point.
    for (int b = 0; b < 3; ++b) {
        g.bandStart[b] = g.freqTickBottom[bandTick[b]];
        g.bandEnd[b] = g.freqTickRight[bandTick[b]];
    }
    return g;
}

// The marker colour also colours the value text of a pressed knob.
const QRgb kMarkerColor = qRgb(204, 255, 0);
const QRgb kRtCurveColor = qRgb(255, 0, 255);
const QRgb kFilterCurveColor = qRgb(255, 0, 255);

// Indexed by band, then step. SetParameter picks the fill step from the diffusion and uses only
// the last line step; the constructor uses step 0 of both.
const std::array<Gradient, 3> kBandLineGradient{{
    {qRgb(0, 0, 91), qRgb(0, 0, 107), qRgb(0, 0, 124), qRgb(0, 0, 140), qRgb(0, 0, 157), qRgb(0, 0, 173),
     qRgb(0, 0, 189), qRgb(0, 0, 206), qRgb(0, 0, 222), qRgb(0, 0, 239), qRgb(0, 0, 255)},
    {qRgb(0, 34, 91), qRgb(0, 47, 107), qRgb(0, 61, 124), qRgb(0, 74, 140), qRgb(0, 88, 157), qRgb(0, 101, 173),
     qRgb(0, 115, 189), qRgb(0, 129, 206), qRgb(0, 142, 222), qRgb(0, 156, 239), qRgb(0, 139, 255)},
    {qRgb(0, 51, 91), qRgb(0, 71, 107), qRgb(0, 92, 124), qRgb(0, 112, 140), qRgb(0, 133, 157), qRgb(0, 153, 173),
     qRgb(0, 173, 189), qRgb(0, 194, 206), qRgb(0, 214, 222), qRgb(0, 235, 239), qRgb(0, 204, 255)},
}};

// Band 1's step 6 is (6, 71, 132): its blue breaks the series of the other
// steps, but it is the given colour and stays.
const std::array<Gradient, 3> kBandFillGradient{{
    {qRgb(7, 29, 43), qRgb(7, 27, 57), qRgb(7, 25, 70), qRgb(7, 23, 83), qRgb(7, 21, 96), qRgb(6, 19, 110),
     qRgb(6, 18, 123), qRgb(6, 16, 136), qRgb(6, 14, 149), qRgb(6, 12, 163), qRgb(6, 10, 176)},
    {qRgb(7, 29, 43), qRgb(7, 36, 57), qRgb(7, 43, 70), qRgb(7, 50, 83), qRgb(7, 57, 96), qRgb(6, 64, 110),
     qRgb(6, 71, 132), qRgb(6, 78, 136), qRgb(6, 85, 149), qRgb(6, 92, 163), qRgb(6, 99, 176)},
    {qRgb(7, 29, 43), qRgb(7, 40, 57), qRgb(7, 51, 70), qRgb(7, 63, 83), qRgb(7, 74, 96), qRgb(6, 85, 110),
     qRgb(6, 96, 123), qRgb(6, 108, 136), qRgb(6, 119, 149), qRgb(6, 130, 163), qRgb(6, 141, 176)},
}};

//                      id: 0  1 rt 2 dif 3 dly 4 hpf 5 lpf 6 size 7 hi 8 lo 9 dec 10 mix 11 type 12 lf 13
const std::array<Preset, kPresets> kPresetTable{{
    {"Large Hall", {0, 26, 10, 200, 0, 43, 30, 8, 12, 51, 127, 0, 32, 64}},
    {"Medium Hall", {0, 17, 10, 15, 0, 47, 25, 8, 12, 51, 127, 0, 32, 64}},
    {"Warm Room", {0, 2, 9, 0, 8, 50, 19, 7, 10, 26, 127, 1, 32, 64}},
    {"Woody Room", {0, 7, 8, 0, 0, 52, 23, 8, 9, 47, 127, 1, 32, 64}},
    {"Plate1", {0, 25, 10, 0, 15, 47, 15, 4, 7, 0, 127, 2, 32, 64}},
    {"Plate2", {0, 25, 10, 0, 15, 47, 15, 4, 7, 0, 127, 2, 32, 64}},
}};

// The knob of id 9 sets the decay although its names say delay.
const std::array<KnobSpec, kKnobs> kKnobTable{{
    {1, "ReverbTineKnob", "ReverbTimeKnobWithAlpha.png", {36, 317}, {316, 317}, {89, 0}, 36, false, 0, 69,
     ReverbUtils::Float2RevTimeStr},
    {3, "ReverbInitialDelayKnob", "ReverbInitialDelayWithAlpha.png", {36, 331}, {316, 331}, {83, 0}, 42, false, 0,
     1250, ReverbUtils::Float2InitDlyStr},
    {7, "ReverbHiRatioKnob", "ReverbHiRatioWithAlpha.png", {126, 94}, {406, 94}, {61, 0}, 18, true, 1, 10,
     ReverbUtils::Float2RatioStr},
    {8, "ReverbLowRatioKnob", "ReverbLowRatioWithAlpha.png", {126, 108}, {406, 108}, {73, 0}, 18, true, 1, 14,
     ReverbUtils::Float2RatioStr},
    {2, "ReverbDiffusionKnob", "ReverbDiffusionWithAlpha.png", {126, 122}, {406, 122}, {71, 0}, 12, false, 0, 10,
     ReverbUtils::Float2StrShort},
    {6, "ReverbRoomSizeKnob", "ReverbRoomSizeWithAlpha.png", {36, 359}, {316, 359}, {75, 0}, 12, true, 0, 31,
     ReverbUtils::Float2StrShort},
    {9, "ReverbDelayKnob", "ReverbDelayWithAlpha.png", {36, 345}, {316, 345}, {54, 0}, 12, false, 0, 63,
     ReverbUtils::Float2StrShort},
    {12, "ReverbLowFreqKnob", "ReverbLowFreqWithAlpha.png", {320, 294}, {410, 204}, {30, 10}, 36, false, 1, 59,
     ReverbUtils::Float2LowFreqStr},
    {4, "ReverbHPFKnob", "ReverbHPFWithAlpha.png", {36, 125}, {126, 35}, {4, 10}, 36, false, 0, 52,
     ReverbUtils::Float2HPFStr},
    {5, "ReverbLPFKnob", "ReverbLPFWithAlpha.png", {0, 90}, {90, 0}, {4, 10}, 36, false, 34, 60,
     ReverbUtils::Float2LPFStr},
}};

} // namespace ReverbGraph
