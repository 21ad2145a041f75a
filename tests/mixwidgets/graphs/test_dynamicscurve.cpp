// The dynamics transfer functions and the segment walks of the compressor
// and gate curves.

#include "mixwidgets/graphs/dynamicscurve.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace NS_DynamicsCurve;

TEST(DynamicsCurve, TransferFunctionVectors)
{
    const struct {
        const char* what;
        int got;
        int expected;
    } cases[] = {
        {"4:1 at 0 dB", compressorOutputLevel(0, 0.25, -20, 0), -15},
        {"4:1 at +18 dB", compressorOutputLevel(18, 0.25, -20, 0), -10},
        {"4:1 at the threshold", compressorOutputLevel(-20, 0.25, -20, 0), -20},
        {"4:1 below the threshold", compressorOutputLevel(-40, 0.25, -20, 0), -40},
        {"knee 5 at the threshold", compressorOutputLevel(-20, 0.25, -20, 10), -24},
        {"knee 5, 4 dB above", compressorOutputLevel(-16, 0.25, -20, 10), -22},
        {"knee 5, 10 dB above", compressorOutputLevel(-10, 0.25, -20, 10), -18},
        {"Inf:1 at 0 dB", compressorOutputLevel(0, 0.0, -20, 0), -20},
        {"expander 2:1", expanderOutputLevel(-40, 0.5, -30, 0), -50},
        {"expander above the threshold", expanderOutputLevel(-20, 0.5, -30, 0), -20},
        {"expander slope 0 works as 0.01", expanderOutputLevel(-40, 0.0, -30, 0), -1030},
        {"gate below", gateOutputLevel(-30, -30, -20, 0), -50},
        {"gate above", gateOutputLevel(-29, -30, -20, 0), -29},
        {"ducker above", gateOutputLevel(-29, -30, -20, 1), -49},
        {"ducker at", gateOutputLevel(-30, -30, -20, 1), -30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(DynamicsCurve, SoftKneeLowersByTheKneeTable)
{
    // With slope 0.5 the lowering is half the knee term: 3 at the threshold,
    // 2 within 4 dB, 1 within 14 dB, none beyond.
    for (int input = -60; input <= 18; ++input) {
        const int d = std::abs(input + 20);
        const int expected = d == 0 ? 3 : d <= 4 ? 2 : d <= 14 ? 1 : 0;
        EXPECT_EQ(compressorOutputLevel(input, 0.5, -20, 0) - compressorOutputLevel(input, 0.5, -20, 10), expected)
            << input;
    }
    // No rounding at 1:1, whatever the knee.
    for (int knee2 = 0; knee2 <= 10; knee2 += 2)
        EXPECT_EQ(kneeCorrection(-20, 1.0, -20, knee2), 0) << knee2;
    // Knees beyond 5 are hard.
    EXPECT_EQ(kneeCorrection(-20, 0.5, -20, 12), 0);
}

TEST(DynamicsCurve, CurveLevelsByType)
{
    TCompressorSettings s;
    s.threshold = -200;
    s.thresholdMin = -540;
    s.ratio = 9;
    s.gainMax = 180;
    // 1:1 with 6 dB gain and the softest knee: the identity, 6 dB up.
    TCompressorSettings unity = s;
    unity.ratio = 0;
    unity.knee = 5;
    unity.gain = 60;
    for (int input = -72; input <= 18; ++input)
        EXPECT_EQ(compressorCurveLevel(unity, -20, input), input + 6) << input;

    TCompressorSettings expander = s;
    expander.type = 1;
    expander.ratio = 15;
    EXPECT_EQ(compressorCurveLevel(expander, -30, -40), -128);
    EXPECT_EQ(compressorCurveLevel(expander, -30, -20), -20);

    TCompressorSettings compander = s;
    compander.knee = 2;
    compander.type = 2;
    EXPECT_EQ(compressorCurveLevel(compander, -20, -60), -128);
    EXPECT_EQ(compressorCurveLevel(compander, -20, 0), -18);
    compander.type = 3;
    EXPECT_EQ(compressorCurveLevel(compander, -20, -60), -81);

    TCompressorSettings unknown = s;
    unknown.type = 4;
    EXPECT_EQ(compressorCurveLevel(unknown, -20, 10), 0);
    // A ratio beyond the table takes its end.
    TCompressorSettings beyond = s;
    beyond.ratio = 40;
    EXPECT_EQ(compressorCurveLevel(beyond, -20, 0), -20);
}

TEST(DynamicsCurve, CompressorSegmentsFollowTheWidgetWidth)
{
    TCompressorSettings s;
    s.threshold = -200;
    s.thresholdMin = -540;
    s.ratio = 9;
    // 91 x 91: one input dB a column, rows one dB apart.
    const QList<QLine> wide = compressorSegments(s, QSize(91, 91));
    ASSERT_EQ(wide.size(), 90);
    for (int i = 0; i < 90; ++i) {
        const QLine& l = wide[i];
        EXPECT_EQ(l.x1(), i);
        EXPECT_EQ(l.x2(), i + 1);
        EXPECT_EQ(l.y1(), 90 - (compressorOutputLevel(i - 72, 0.25, -20, 0) + 72)) << i;
    }
    // 90 x 90: several steps share a column and make one segment.
    const QList<QLine> narrow = compressorSegments(s, QSize(90, 90));
    EXPECT_LT(narrow.size(), 90);
    EXPECT_EQ(narrow.first(), QLine(0, 89, 1, 88)); // inputs -72 .. -70
    EXPECT_EQ(narrow.last().x2(), 89);
    for (int i = 1; i < narrow.size(); ++i)
        EXPECT_EQ(narrow[i].x1(), narrow[i - 1].x2()) << i;

    // The stored threshold is clamped for drawing, not changed.
    TCompressorSettings low = s;
    low.threshold = -900;
    TCompressorSettings lowest = s;
    lowest.threshold = -540;
    EXPECT_EQ(compressorSegments(low, QSize(91, 91)), compressorSegments(lowest, QSize(91, 91)));
}

TEST(DynamicsCurve, CurvesAreClippedToTheSquare)
{
    // 1:1 with +18 dB: the output reaches +18 dB at 0 dB input and leaves the
    // square; the curve stops at the border.
    TCompressorSettings s;
    s.thresholdMin = -540;
    s.gain = 180;
    const QList<QLine> lines = compressorSegments(s, QSize(91, 91));
    ASSERT_FALSE(lines.isEmpty());
    for (const QLine& l : lines) {
        EXPECT_GE(l.y1(), 0);
        EXPECT_GE(l.y2(), 0);
        EXPECT_LE(l.x2(), 72);
    }
    EXPECT_EQ(lines.last(), QLine(72, 0, 72, 0));
    // -18 dB: the curve starts where the output enters the square.
    s.gain = -180;
    const QList<QLine> cut = compressorSegments(s, QSize(91, 91));
    EXPECT_EQ(cut.first(), QLine(17, 90, 18, 90));
}

TEST(DynamicsCurve, GateSegmentsOneDecibelAPixel)
{
    TGateSettings g;
    g.threshold = -300;
    g.thresholdMin = -720;
    g.rangeMin = -70;
    const QList<QLine> identity = gateSegments(clampedGate(g), QSize(90, 90));
    ASSERT_EQ(identity.size(), 89);
    for (int x = 0; x < 89; ++x)
        EXPECT_EQ(identity[x], QLine(x, 89 - x, x + 1, 88 - x)) << x;

    // A ducker of -20 dB: 20 rows lower above the threshold (-30 dB).
    g.range = -20;
    g.type = 1;
    const QList<QLine> ducked = gateSegments(clampedGate(g), QSize(90, 90));
    for (const QLine& l : ducked) {
        const int input = l.x1() - 72;
        EXPECT_EQ(l.y1(), 89 - (input > -30 ? input - 20 + 72 : input + 72)) << input;
    }
    // A gate of -20 dB: the lowered part below -52 dB input leaves the square.
    g.type = 0;
    const QList<QLine> gated = gateSegments(clampedGate(g), QSize(90, 90));
    EXPECT_EQ(gated.first().x1(), 19);
    // Limits clamp the range and the threshold.
    g.range = -90;
    g.threshold = 50;
    g.thresholdMax = 0;
    const TGateSettings clamped = clampedGate(g);
    EXPECT_EQ(clamped.range, -70);
    EXPECT_EQ(clamped.threshold, 0);
}

TEST(DynamicsCurve, PixelLinesStepAlongTheLongerAxis)
{
    QImage image(12, 12, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setPen(Qt::white);
        drawPixelLine(painter, 0, 0, 3, 9);
        drawPixelLine(painter, 5, 10, 11, 8);
    }
    QList<QPoint> lit;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (image.pixel(x, y) == qRgb(255, 255, 255))
                lit << QPoint(x, y);
    const QList<QPoint> expected = {{0, 0}, {0, 1},  {0, 2}, {1, 3}, {1, 4}, {1, 5},  {2, 6},  {2, 7},  {2, 8},
                                    {11, 8}, {3, 9}, {8, 9}, {9, 9}, {10, 9}, {5, 10}, {6, 10}, {7, 10}};
    EXPECT_EQ(lit, expected);
}

} // namespace
