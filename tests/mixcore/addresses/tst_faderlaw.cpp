// The fader law and the fader-to-level table.

#include "mixcore/link/faderlaw.h"

#include <gtest/gtest.h>

TEST(FaderLaw, TravelOfPositions)
{
    const std::pair<int, int> cases[] = {
        {0, 0},       {123, 246},   {124, 252},   {423, 2046},  {424, 2049},
        {623, 2646},  {624, 2652},  {823, 3846},  {1023, 5046},
        {-5, 0},      {1500, 5046}, // outside the travel: the nearer end
    };
    for (const auto& [position, travel] : cases)
        EXPECT_EQ(FadPointToLinear(static_cast<std::int16_t>(position)), travel) << position;
}

TEST(FaderLaw, ReverseIsExactOnEveryPositionAndRoundsBetween)
{
    for (int u = 0; u <= kFaderMaxPosition; ++u) {
        const std::uint32_t travel = static_cast<std::uint32_t>(FadPointToLinear(static_cast<std::int16_t>(u)));
        ASSERT_EQ(LinearToFadPoint(travel * kFaderTravelScale), u);
        // Just short of half a step above a position still gives that position.
        if (u < kFaderMaxPosition) {
            const std::uint32_t next = static_cast<std::uint32_t>(FadPointToLinear(static_cast<std::int16_t>(u + 1)));
            const std::uint32_t half = (travel + next) * kFaderTravelScale / 2;
            ASSERT_EQ(LinearToFadPoint(half - 1), u);
            ASSERT_EQ(LinearToFadPoint(half), u + 1);
        }
    }
    EXPECT_EQ(LinearToFadPoint(5047 * kFaderTravelScale), 1023);
    EXPECT_EQ(LinearToFadPoint(0xFFFFFFFFu), 1023);
}

TEST(FaderLaw, PixelConversions)
{
    EXPECT_EQ(ViewFadPointCalc(1023, 200), 200);
    EXPECT_EQ(ViewFadPointCalc(0, 200), 0);
    EXPECT_EQ(ViewFadPointCalc(823, 200), 153); // travel 3846 of 5046 on 201 pixels
    EXPECT_EQ(ViewFadPointCalc(2000, 100), 100);
    for (int pixels = 1; pixels <= 255; ++pixels) {
        const auto p = static_cast<std::uint8_t>(pixels);
        ASSERT_EQ(DragFadIntDatCalc(p, p), 1023) << pixels;
        ASSERT_EQ(DragFadIntDatCalc(0, p), 0) << pixels;
    }
    // Offsets past the fader and the widest products stay at the top.
    EXPECT_EQ(DragFadIntDatCalc(255, 1), 1023);
    EXPECT_EQ(DragFadIntDatCalc(10, 0), 0);
}

TEST(FaderLaw, FadePositions)
{
    // No duration, or the fade is over: the target.
    EXPECT_EQ(NextFadPointCalc(823, 0, 1000, 0, 1000), 823);
    EXPECT_EQ(NextFadPointCalc(823, 0, 1000, 500, 1500), 823);
    // Half way between travel 0 and travel 3846 is travel 1923, half way
    // between positions 402 and 403: the upper one.
    EXPECT_EQ(NextFadPointCalc(823, 0, 1000, 500, 1250), 403);
    // Downward fades and long fades.
    EXPECT_EQ(NextFadPointCalc(0, 823, 0, 200000, 100000), 403);
    // A clock that went back starts at the start.
    EXPECT_EQ(NextFadPointCalc(823, 100, 1000, 500, 900), 100);
}

TEST(FaderLevels, TableGivesTheLevels)
{
    const std::pair<int, int> cases[] = {
        {0, -32768}, {1, -13800}, {15, -9600}, {33, -7800}, {123, -6000},
        {223, -4000}, {423, -2000}, {623, -1000}, {823, 0}, {1023, 1000},
    };
    for (const auto& [position, level] : cases)
        EXPECT_EQ(fad_p10dB[static_cast<std::size_t>(position)], level) << position;
    for (int u = 1; u < kFaderMaxPosition; ++u)
        ASSERT_LT(fad_p10dB[static_cast<std::size_t>(u)], fad_p10dB[static_cast<std::size_t>(u + 1)]) << u;
    // The memory takes the same words.
    EXPECT_EQ(fad_p10dBTable()[0], 0x8000);
    EXPECT_EQ(fad_p10dBTable()[1023], 1000);
}
