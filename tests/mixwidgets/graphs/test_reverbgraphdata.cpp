// The reverb graph's fixed data: box geometry and graduation, zoom fitting,
// gradients, presets and the knob table.

#include "mixwidgets/graphs/reverb/reverbgraphdata.h"
#include "mixwidgets/graphs/reverb/revshape.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace ReverbGraph;

namespace {

// The box's 280 time points match the 280 px that separate each frequency tick's right end from
// its left end in GraduationPoints.
TEST(ReverbGraphData, BoxSizes)
{
    EXPECT_EQ(kTimePoints, 280);
    EXPECT_EQ(kFreqPoints, 90);
    EXPECT_EQ(kBoxHeight, 84);
}

TEST(ReverbGraphData, GraduationPoints)
{
    // Each back point is its front point moved by (+90, -90), the box's 45-degree depth. Time
    // ticks step 14 px along the bottom edge at y 293. Amplitude ticks step 7 px down from y 209,
    // which is 293 minus the 84 px box height.
    const Graduation g = ComputeGraduation();
    for (int i = 0; i < kTimeTicks; ++i) {
        EXPECT_EQ(g.timeTickFront[i], QPoint(39 + 14 * i, 293)) << i;
        EXPECT_EQ(g.timeTickBack[i], QPoint(129 + 14 * i, 203)) << i;
    }
    for (int i = 0; i < kAmpTicks; ++i) {
        EXPECT_EQ(g.ampTickFront[i], QPoint(39, 209 + 7 * i)) << i;
        EXPECT_EQ(g.ampTickBack[i], QPoint(129, 119 + 7 * i)) << i;
    }
    // 20 Hz .. 20 kHz on the 45-degree left edges.
    const int xs[kFreqTicks] = {39, 50, 59, 69, 80, 89, 99, 110, 119, 129};
    for (int i = 0; i < kFreqTicks; ++i) {
        // On a 45-degree edge a tick climbs as far as it moves right, so 1 kHz at x 89 sits 50 px
        // up, at y 243 on the bottom edge.
        const int rise = xs[i] - 39;
        EXPECT_EQ(g.freqTickTop[i], QPoint(xs[i], 209 - rise)) << i;
        EXPECT_EQ(g.freqTickBottom[i], QPoint(xs[i], 293 - rise)) << i;
        EXPECT_EQ(g.freqTickRight[i], QPoint(xs[i] + 280, 293 - rise)) << i;
    }
}

TEST(ReverbGraphData, BandPlanes)
{
    const Graduation g = ComputeGraduation();
    // The three planes start on the bottom-edge ticks at x 59, 89 and 119, which are 100 Hz, 1 kHz
    // and 10 kHz in the xs table above, and each ends 280 px further right.
    const QPoint start[3] = {{59, 273}, {89, 243}, {119, 213}};
    const QPoint end[3] = {{339, 273}, {369, 243}, {399, 213}};
    for (int b = 0; b < 3; ++b) {
        EXPECT_EQ(g.bandStart[b], start[b]) << b;
        EXPECT_EQ(g.bandEnd[b], end[b]) << b;
    }
}

TEST(ReverbGraphData, ZoomFitsWithFivePercentMargin)
{
    const struct {
        float ms;
        int zoom;
    } cases[] = {
        {0, 0}, {474, 0}, {475, 1}, {2920, 4}, {3799, 4}, {3800, 5}, {47499, 8}, {47500, 8}, {1e6f, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZoomFor(c.ms), c.zoom) << c.ms;
}

TEST(ReverbGraphData, LargeHallFitsTheFourSecondAxis)
{
    RevShape shape;
    const Preset& p = kPresetTable[0];
    // The preset stores floats; the setters take shorts. Row 0 holds its type at index 11, time at
    // 1, initial delay at 3 and room size at 6.
    shape.SetReverbType(static_cast<short>(p.values[11]));
    shape.SetReverbTime_param(static_cast<short>(p.values[1]));
    shape.SetInitialDelay_param(static_cast<short>(p.values[3]));
    shape.SetRoomSize(static_cast<short>(p.values[6]));
    ASSERT_NE(shape.current, nullptr);
    EXPECT_NEAR(shape.current->GetReverbTimeEditNob(), 2920.0f, 0.5f);
    // 2920 ms is below 3800 ms, so zoom 4 is chosen.
    EXPECT_EQ(ZoomFor(shape.current->GetReverbTimeEditNob()), 4);
}

TEST(ReverbGraphData, DiffusionGradientEnds)
{
    // All bands start from the same dark colour. At index 10 they differ only in green (10, 99,
    // 141).
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(kBandFillGradient[b][0], qRgb(7, 29, 43)) << b;
    EXPECT_EQ(kBandFillGradient[2][10], qRgb(6, 141, 176));
    EXPECT_EQ(kBandFillGradient[1][10], qRgb(6, 99, 176));
    EXPECT_EQ(kBandFillGradient[0][10], qRgb(6, 10, 176));
    // Kept as given, though its blue breaks the series.
    EXPECT_EQ(kBandFillGradient[1][6], qRgb(6, 71, 132));
    EXPECT_EQ(kBandLineGradient[2][10], qRgb(0, 204, 255));
}

TEST(ReverbGraphData, PlatesShareTheirValues)
{
    EXPECT_STREQ(kPresetTable[4].name, "Plate1");
    EXPECT_STREQ(kPresetTable[5].name, "Plate2");
    EXPECT_EQ(kPresetTable[4].values, kPresetTable[5].values);
    for (const Preset& p : kPresetTable) {
        // The reverb type of each row is its position / 2.
        const int row = static_cast<int>(&p - kPresetTable.data());
        EXPECT_EQ(p.values[11], static_cast<float>(row / 2)) << p.name;
    }
}

TEST(ReverbGraphData, KnobTableCoversEveryParameterOnce)
{
    // Sets drop duplicates, so a picture count equal to kKnobs shows that no two knobs share a
    // picture.
    std::set<int> ids;
    std::set<std::string> pictures;
    for (const KnobSpec& k : kKnobTable) {
        ids.insert(k.id);
        pictures.insert(k.picture);
        EXPECT_LT(k.minValue, k.maxValue) << k.objectName;
        // ASSERT ends the test at the first knob without a formatter, before any later row is
        // checked.
        ASSERT_NE(k.formatter, nullptr) << k.objectName;
    }
    // Ten ids, with 10 and 11 absent.
    EXPECT_EQ(ids, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 12}));
    EXPECT_EQ(pictures.size(), std::size_t(kKnobs));
    // Creation order fixes the binding: reverb time first, LPF last.
    EXPECT_EQ(kKnobTable.front().id, 1);
    EXPECT_EQ(kKnobTable.back().id, 5);
}

} // namespace
