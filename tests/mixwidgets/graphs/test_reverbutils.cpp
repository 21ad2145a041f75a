// The reverb parameter conversions: positions, index and display values,
// value texts, the actual reverb time and the affine axis map.

#include "mixwidgets/graphs/reverb/reverbtables.h"
#include "mixwidgets/graphs/reverb/reverbutils.h"

#include <gtest/gtest.h>

#include <string>

using namespace ReverbUtils;

namespace {

TEST(ReverbTables, ScalesHaveTheirLandmarks)
{
    // Index 34 is 1 kHz and index 52 is 8 kHz; these are the ends of the LPF and HPF ranges
    // checked below.
    EXPECT_EQ(kFrequencyTable[0], 20.0f);
    EXPECT_EQ(kFrequencyTable[34], 1000.0f);
    EXPECT_EQ(kFrequencyTable[52], 8000.0f);
    EXPECT_EQ(kFrequencyTable[60], 20000.0f);
    for (int i = 1; i < kFrequencies; ++i)
        EXPECT_LT(kFrequencyTable[i - 1], kFrequencyTable[i]) << i;
    // This compares against the exact double value of the float nearest 0.4, so the table must
    // hold that float.
    EXPECT_EQ(static_cast<double>(kReverbTimeTable[1]), 0.4000000059604645);
    EXPECT_EQ(kReverbTimeTable[47], 5.0f);
    // From index 47 the step grows: 0.5 s up to 10 s, 1 s up to 20 s, then 5 s up to 30 s at index
    // 69.
    EXPECT_EQ(kReverbTimeTable[48], 5.5f);
    EXPECT_EQ(kReverbTimeTable[57], 10.0f);
    EXPECT_EQ(kReverbTimeTable[58], 11.0f);
    EXPECT_EQ(kReverbTimeTable[67], 20.0f);
    EXPECT_EQ(kReverbTimeTable[68], 25.0f);
    EXPECT_EQ(kReverbTimeTable[69], 30.0f);
}

TEST(ReverbUtils, LinearPositionsRoundHalfAwayFromZero)
{
    // Value 10 is halfway through 0..20, so the result is 39 + 0.5 x 280 = 179.
    EXPECT_EQ(Float2Pos(10, 0, 20, 39, 319), 179);
    EXPECT_EQ(Float2Pos(0.5f, 0, 10, 0, 10), 1);   // 0.5 px
    EXPECT_EQ(Float2Pos(-0.5f, 0, 10, 0, 10), -1); // -0.5 px
    EXPECT_EQ(Float2Pos(0.4f, 0, 10, 0, 10), 0);
    EXPECT_FLOAT_EQ(Pos2Float(179, 0, 20, 39, 319), 10.0f);
}

TEST(ReverbUtils, LogPositionsTruncate)
{
    const struct {
        float hz;
        int pos;
    } cases[] = {{20, 39},   {50, 50},   {100, 59},   {200, 69},    {500, 80},
                 {1000, 89}, {2000, 99}, {5000, 110}, {10000, 119}, {20000, 129}};
    for (const auto& c : cases)
        EXPECT_EQ(Log2Pos(c.hz, 20, 20000, 39, 129), c.pos) << c.hz;
    EXPECT_FLOAT_EQ(Pos2Log(39, 20, 20000, 39, 129), 20.0f);
    EXPECT_NEAR(Pos2Log(129, 20, 20000, 39, 129), 20000.0f, 0.05f);
    // The middle is sqrt(20 x 20000).
    EXPECT_NEAR(Pos2Log(84, 20, 20000, 39, 129), 632.456f, 0.01f); // the geometric middle
}

TEST(ReverbUtils, FrequencyToNearestIndexOnALogScale)
{
    const struct {
        float hz;
        short index;
    } cases[] = {{1000, 34}, {1048, 34}, {1049, 35}, {20, 0}, {10, 0}, {21, 1}, {25000, 60}, {20000, 60}};
    for (const auto& c : cases)
        EXPECT_EQ(ConvDisptoVLIB_Freq(c.hz), c.index) << c.hz;
    // The typed frequency lands in each filter's own range.
    EXPECT_EQ(ConvDisptoVLIB_HPF(20000), 52.0f);
    EXPECT_EQ(ConvDisptoVLIB_LPF(100), 34.0f);
    EXPECT_EQ(ConvDisptoVLIB_LowFreq(20), 1.0f);
    EXPECT_EQ(ConvDisptoVLIB_LowFreq(20000), 59.0f);
}

TEST(ReverbUtils, IndexToFrequencyClampsToEachRange)
{
    const struct {
        float (*conv)(float);
        float index;
        float hz;
    } cases[] = {
        {ConvVLIBtoDisp_HPF, -3, 20},       {ConvVLIBtoDisp_HPF, 0, 20},       {ConvVLIBtoDisp_HPF, 52, 8000},
        {ConvVLIBtoDisp_HPF, 60, 8000},     {ConvVLIBtoDisp_LPF, 0, 1000},     {ConvVLIBtoDisp_LPF, 33, 1000},
        {ConvVLIBtoDisp_LPF, 43, 2800},     {ConvVLIBtoDisp_LPF, 61, 20000},   {ConvVLIBtoDisp_LowFreq, 0, 22},
        {ConvVLIBtoDisp_LowFreq, 14, 100},  {ConvVLIBtoDisp_LowFreq, 60, 18000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.conv(c.index), c.hz) << c.index;
}

TEST(ReverbUtils, InitialDelayConvertsInWholeMilliseconds)
{
    // Parameters are tenths of a millisecond. 2000 is held at the 125 ms top and -5 at 0.
    EXPECT_FLOAT_EQ(ConvVLIBtoDisp_InitDly(237), 23.7f);
    EXPECT_FLOAT_EQ(ConvVLIBtoDisp_InitDly(2000), 125.0f);
    EXPECT_FLOAT_EQ(ConvVLIBtoDisp_InitDly(-5), 0.0f);
    // A typed value is cut to whole milliseconds before it is scaled.
    EXPECT_EQ(ConvDisptoVLIB_InitDly(23.7f), 230.0f);
    EXPECT_EQ(ConvDisptoVLIB_InitDly(0.05f), 0.0f);
    EXPECT_EQ(ConvDisptoVLIB_InitDly(200), 1250.0f);
}

// Checks that each formatter returns the length of the text it wrote into the kTextSize buffer.
std::string text(int (*fn)(float, char*), float v)
{
    char out[kTextSize];
    const int n = fn(v, out);
    EXPECT_EQ(n, static_cast<int>(std::string(out).size()));
    return out;
}

// Mix maps 0..127 to percent and truncates: 100 x 100 / 127 = 78.7 gives 78. Type 0 reads as Hall
// like type 3. Reverb time is in ms below 1 s. Above that it shows two decimals until 10 s and one
// after.
TEST(ReverbUtils, ValueTexts)
{
    const struct {
        int (*fn)(float, char*);
        float v;
        const char* text;
    } cases[] = {
        {Float2InitDlyStr, 237, "23.7ms"}, {Float2InitDlyStr, 50, "5.00ms"},  {Float2InitDlyStr, 5, "0.500ms"},
        {Float2InitDlyStr, 1250, "125.0ms"}, {Float2RevTimeStr, 0.5f, "500ms"}, {Float2RevTimeStr, 2.9f, "2.90 s"},
        {Float2RevTimeStr, 12, "12.0 s"},  {Float2LPFStr, 34, "1.0kHz"},     {Float2LPFStr, 60, " 20kHz"},
        {Float2HPFStr, 0, "  20Hz"},       {Float2LowFreqStr, 14, " 100Hz"}, {Float2MixStr, 1, "  0"},
        {Float2MixStr, 64, " 50"},         {Float2MixStr, 127, "100"},       {Float2MixStr, 100, " 78"},
        {Float2TypeStr, 1, "Room"},        {Float2TypeStr, 2, "Plate"},      {Float2TypeStr, 3, "Hall"},
        {Float2TypeStr, 0, "Hall"},        {Float2RatioStr, 7, "0.7"},       {Float2ApfStr, 1500, "0.500"},
        {Float2ApfDStr, 249.6f, "2.50ms"}, {Float2StrShort, -12.7f, "-12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.fn, c.v), c.text) << c.v;
}

TEST(ReverbUtils, ActualReverbTimeInWholeMilliseconds)
{
    const struct {
        short type, size, index;
        float seconds;
    } cases[] = {
        {0, 30, 26, 2.9f},  {0, 29, 26, 2.799f}, {0, 31, 26, 3.002f}, {1, 20, 2, 0.518f},
        {1, 19, 2, 0.5f},   {2, 15, 25, 2.8f},   {3, 0, 26, 2.9f},    {-1, 31, 69, 30.0f},
        // A tie that tells the precisions apart: 0.9 s (0.89999998 in single
        // precision) x 0.965 is 0.86849998 in double, 0.8685 once rounded to
        // single precision; its milliseconds in single precision are 868.5,
        // which rounds up. A single-precision factor (0.86849993) would give
        // 868 ms.
        {0, 29, 6, 0.869f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(GetActualReverbTime(c.type, c.size, c.index), c.seconds)
            << c.type << " " << c.size << " " << c.index;
}

TEST(AxisConv, MapsARectangleOntoAParallelogram)
{
    // SetAxisX spreads source x over the 280 px run and source y over the (90, -90) vector. Point
    // (50, 25) therefore lands at 39 + 140 + 45 = 224 and 293 - 45 = 248.
    AxisConv conv {};
    // Source 0..100 x 0..50: x a horizontal run of 280 px from (39, 293), y the
    // vector up the box's side to (129, 203).
    EXPECT_EQ(conv.SetAxisX(0, 0, 100, 50, 39, 293, 129, 203, 280), 0.0f);
    // The cases below move x only horizontally, so uToY is set to 0 first.
    conv.uToY = 0;
    const struct {
        float x, y, tx, ty;
    } cases[] = {{0, 0, 39, 293}, {100, 0, 319, 293}, {0, 50, 129, 203}, {100, 50, 409, 203}, {50, 25, 224, 248}};
    for (const auto& c : cases) {
        float x = c.x, y = c.y;
        conv.GetPoint(&x, &y);
        EXPECT_FLOAT_EQ(x, c.tx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(y, c.ty) << c.x << "," << c.y;
    }
    long lx = 50, ly = 10; // (39 + 140 + 18, 293 - 18) = (197, 275)
    conv.GetPoint(&lx, &ly);
    EXPECT_EQ(lx, 197);
    EXPECT_EQ(ly, 275);

    // SetAxisY: the source x axis follows the vector, y a vertical run of -90
    // px; vToX keeps what it had.
    conv.SetAxisY(0, 0, 10, 1, 39, 293, 129, 203, -90);
    // The fields hold a whole axis's pixel run rather than a rate per unit.
    EXPECT_EQ(conv.uToX, 90.0f);
    EXPECT_EQ(conv.uToY, -90.0f);
    EXPECT_EQ(conv.vToY, -90.0f);
    EXPECT_EQ(conv.vToX, 90.0f);
    // x = 10, the end of its 0..10 range, takes the full (90, -90) run from (39, 293).
    float x = 10, y = 0;
    conv.GetPoint(&x, &y);
    EXPECT_FLOAT_EQ(x, 129.0f);
    EXPECT_FLOAT_EQ(y, 203.0f);
}

} // namespace
