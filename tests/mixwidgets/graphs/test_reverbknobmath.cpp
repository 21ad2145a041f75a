// The arithmetic of the reverb graph's knobs: unit conversions, dragged
// positions and picture rows.

#include "mixwidgets/graphs/reverb/reverbgraphdata.h"
#include "mixwidgets/graphs/reverb/reverbknobmath.h"

#include <gtest/gtest.h>

using namespace ReverbKnobMath;
using ReverbGraph::kDragOrigin;

namespace {

TEST(ReverbKnobMath, ConsoleAndGraphUnits)
{
    const Range unused{};
    const struct {
        int id;
        int console;
        float graph;
    } cases[] = {
        {5, 9, 43},   // LPF: graph index 43 is console value 9
        {5, 0, 34},   // 1 kHz
        {7, 0, 1},    // high ratio
        {8, 13, 14},  // low ratio
        {12, 58, 59}, // low frequency
        {1, 26, 26},  // reverb time
        {2, 10, 10},  // diffusion
        {9, 63, 63},  // decay
    };
    for (const auto& c : cases) {
        EXPECT_EQ(knobValueFromParam(c.id, c.console, unused), c.graph) << c.id;
        EXPECT_EQ(paramValueFromKnob(c.id, c.graph, unused), c.console) << c.id;
    }
}

TEST(ReverbKnobMath, InitialDelayMapsBetweenTheRanges)
{
    const Range same{0, 1250, 0, 1250};
    EXPECT_EQ(knobValueFromParam(3, 200, same), 200.0f);
    EXPECT_EQ(paramValueFromKnob(3, 200, same), 200);
    const Range half{0, 1250, 0, 625};
    EXPECT_EQ(knobValueFromParam(3, 100, half), 200.0f);
    EXPECT_EQ(paramValueFromKnob(3, 201, half), 100); // truncated
    // An empty console range (nothing bound) gives the knob's bottom.
    const Range empty{0, 1250, 0, 0};
    EXPECT_EQ(knobValueFromParam(3, 7, empty), 0.0f);
}

TEST(ReverbKnobMath, DiffusionStepsEvery28PixelsThreeEarly)
{
    const QPoint start(126, 122), end(406, 122);
    const auto valueAt = [&](int dx) {
        const QPoint p = start + kDragOrigin + QPoint(dx, 0);
        return paramValueFromKnob(2, LinearValue(p, start, end, 0, 10), Range{});
    };
    EXPECT_EQ(valueAt(0), 0);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(valueAt(28 * k - 4), k - 1) << k;
        EXPECT_EQ(valueAt(28 * k - 3), k) << k;
    }
}

TEST(ReverbKnobMath, DraggedTimeAndFrequency)
{
    // Reverb-time track over a 4000 ms span: the middle is 2000 ms.
    const QPoint tStart(36, 317), tEnd(316, 317);
    EXPECT_FLOAT_EQ(Pos2Sec(tStart + kDragOrigin, tStart, tEnd, 4000), 0.0f);
    EXPECT_FLOAT_EQ(Pos2Sec(tStart + kDragOrigin + QPoint(140, 0), tStart, tEnd, 4000), 2000.0f);
    EXPECT_FLOAT_EQ(Pos2Sec(tEnd + kDragOrigin, tStart, tEnd, 500), 500.0f);

    // HPF track up the 45-degree diagonal: 20 Hz, about 632 Hz halfway, 20 kHz.
    const QPoint fStart(36, 125), fEnd(126, 35);
    EXPECT_NEAR(Pos2Freq(fStart + kDragOrigin, fStart, fEnd), 20.0f, 1e-3f);
    EXPECT_NEAR(Pos2Freq(fStart + kDragOrigin + QPoint(45, -45), fStart, fEnd), 632.46f, 0.05f);
    EXPECT_NEAR(Pos2Freq(fEnd + kDragOrigin, fStart, fEnd), 20000.0f, 1.0f);
    // Moving only across the track counts half.
    EXPECT_FLOAT_EQ(Pos2Freq(fStart + kDragOrigin + QPoint(90, 0), fStart, fEnd),
                    Pos2Freq(fStart + kDragOrigin + QPoint(45, -45), fStart, fEnd));
}

TEST(ReverbKnobMath, EachPictureRowIsAFullThirdOrHalf)
{
    EXPECT_EQ(RowHeight(45, true), 15);
    EXPECT_EQ(RowHeight(30, false), 15);
    EXPECT_EQ(RowHeight(0, true), 0);
}

} // namespace
