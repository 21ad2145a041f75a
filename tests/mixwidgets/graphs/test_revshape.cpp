// The reverb shape model: envelope templates, the time map at and away from
// a type's reference settings, the inverse conversions of the knobs and the
// curves the graph draws.

#include "mixwidgets/graphs/filters/filter.h"
#include "mixwidgets/graphs/reverb/revshape.h"
#include "mixwidgets/graphs/reverb/reverbutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The hall at its template's own settings: index 26, size 30, decay 51, flat
// ratio shelves.
class RevShapeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shape.SetReverbTime_param(26);
        shape.SetRoomSize(30);
        shape.SetDecay(51);
        shape.SetHighRatio_param(10);
        shape.SetLowRatio_param(10);
        shape.SetLowFreq_param(14);
        shape.SetHPF_param(0);
        shape.SetLPF_param(60);
        shape.SetReverbType(0);
    }
    RevShape shape;
};

TEST_F(RevShapeTest, TemplatesHaveTheirLengthsAndAttacks)
{
    const struct {
        RevLine* line;
        int samples;
        float attackMs;
        float baseMs;
    } cases[] = {{shape.hall.get(), 1909, 185.918f, 2900.0f},
                 {shape.room.get(), 517, 63.673f, 500.0f},
                 {shape.plate.get(), 2113, 27.642f, 2800.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.line->envLength, c.samples);
        EXPECT_EQ(static_cast<int>(c.line->envelope.size()), c.samples);
        EXPECT_NEAR(c.line->attackMs, c.attackMs, 0.001f);
        EXPECT_FLOAT_EQ(c.line->baseRevTimeMs, c.baseMs);
        EXPECT_NEAR(c.line->attackRatio, c.attackMs / c.baseMs, 1e-6f);
        // Level at 0 ms is extrapolated from the next two samples.
        EXPECT_FLOAT_EQ(c.line->envelope[0], 2 * c.line->envelope[1] - c.line->envelope[2]);
        EXPECT_TRUE(std::isfinite(c.line->envelope[0]));
    }
    // The attack peaks near the first release amplitude, 20 log10(21268).
    EXPECT_NEAR(shape.hall->CalcEnvelope(186), 86.55f, 0.05f);
    // Past the last segment the last rate continues: a straight line in dB.
    const RevLine& hall = *shape.hall;
    const float perMs = hall.envelope[1908] - hall.envelope[1907];
    EXPECT_NEAR(perMs, hall.releaseRate * 8.685889638f, 1e-3f);
}

TEST_F(RevShapeTest, ReferenceSettingsPlayTheTemplateAtItsOwnSpeed)
{
    const RevLine& hall = *shape.hall;
    ASSERT_EQ(shape.current, &hall);
    EXPECT_NEAR(hall.decayStartMs, hall.attackMs, 1e-3f);
    EXPECT_NEAR(hall.attackScale, 1.0f, 1e-5f);
    for (int band = 0; band < 3; ++band) {
        EXPECT_NEAR(hall.bandRatio[band], 1.0f, 1e-4f) << band;
        EXPECT_NEAR(hall.slope[band], 1.0f, 1e-4f) << band;
        EXPECT_NEAR(hall.offset[band], 0.0f, 0.05f) << band;
    }
    for (float ms : {50.0f, 185.0f, 700.0f, 1500.0f, 2500.0f})
        EXPECT_NEAR(hall.GetEnvelope(1, ms), hall.CalcEnvelope(static_cast<long>(ms)), 0.05f) << ms;
}

TEST_F(RevShapeTest, DecayMovesTheAttackEndUpToTheLimit)
{
    RevLine& hall = *shape.current;
    shape.SetDecay(63);
    // Twelve decay steps above the reference move the attack end by
    // 16^(12/63) = 1.695746: 185.918 ms x 1.695746 = 315.267 ms (at 2.9 s,
    // r = 0.108713, below the 0.4 limit).
    EXPECT_NEAR(hall.decayStartMs, 315.267f, 0.01f);
    // Both pieces of the time map meet at the template's attack end.
    for (int band = 0; band < 3; ++band)
        EXPECT_NEAR(hall.slope[band] * hall.decayStartMs + hall.offset[band], hall.attackMs, 1e-3f);
    // The room's attack is long for its time: at decay 63 the attack end is
    // held at 0.4 x RT.
    shape.SetReverbType(1);
    shape.SetDecay(63);
    EXPECT_NEAR(shape.current->decayStartMs, 0.4f * shape.current->actualReverbTimeMs(), 0.01f);
}

TEST_F(RevShapeTest, RatioShelvesStretchTheirBands)
{
    shape.SetHighRatio_param(5); // the shelf above 4 kHz halves the time
    const RevLine& hall = *shape.current;
    EXPECT_GT(hall.bandRatio[0], 0.5f);
    EXPECT_LT(hall.bandRatio[0], 0.65f);
    EXPECT_NEAR(hall.bandRatio[2], 1.0f, 0.01f);
    EXPECT_GT(hall.slope[2], 1.5f * hall.slope[0]);
    // The reverb-time curve follows: full time at 20 Hz, about half at the top.
    std::vector<float> curve(100);
    shape.GetReverbTimeCurve(curve.data(), 100);
    EXPECT_NEAR(curve.front(), 2900.0f, 10.0f);
    EXPECT_NEAR(curve.back(), 1450.0f, 100.0f);
}

TEST_F(RevShapeTest, RoomSizeScalesTheReverbTime)
{
    const struct {
        short size;
        float ms;
    } cases[] = {{30, 2900.0f}, {29, 2799.0f}, {31, 3002.0f}};
    for (const auto& c : cases) {
        shape.SetRoomSize(c.size);
        EXPECT_FLOAT_EQ(shape.current->GetReverbTimeEditNob(), c.ms) << c.size;
        EXPECT_EQ(shape.current->GetReverbTimeParam(c.ms), 26) << c.size;
        EXPECT_EQ(shape.current->GetRoomSizeParam(shape.current->GetIRoomSizeEditNob() + 0.5f), c.size) << c.size;
    }
}

TEST_F(RevShapeTest, InverseConversionsOfTheKnobs)
{
    shape.SetInitialDelay_param(200); // 20 ms
    const RevLine& hall = *shape.current;
    const float delay = 20.0f;
    // Reverb time: the nearer entry, the lower one halfway, 0 and 69 outside.
    const struct {
        float seconds;
        short index;
    } times[] = {{2.9f, 26}, {2.94f, 26}, {2.96f, 27}, {2.95f, 26}, {0.1f, 0}, {0.3f, 0}, {40.0f, 69}, {27.0f, 68}};
    for (const auto& c : times)
        EXPECT_EQ(hall.GetReverbTimeParam(delay + c.seconds * 1000.0f), c.index) << c.seconds;
    EXPECT_EQ(hall.GetDecayParam(hall.GetDecayEditNob()), 51);
    EXPECT_EQ(hall.GetHighRatioParam(delay + 2900.0f * 0.7f + 1.0f), 7);
    EXPECT_EQ(hall.GetHighRatioParam(delay + 2900.0f * 3.0f), 10);
    EXPECT_EQ(hall.GetLowRatioParam(delay + 2900.0f * 3.0f), 14);
    EXPECT_FLOAT_EQ(hall.GetLowRatioParam_Float(delay + 2900.0f * 1.25f), 12.5f);
    EXPECT_FLOAT_EQ(hall.GetRoomSizeParam_Float(delay + 2900.0f), 30.0f);
    EXPECT_EQ(RevLine::GetInitialDelayParam(23.7f), 230);

    // At or before the initial delay every conversion gives its lowest value.
    for (float ms : {delay, delay - 5.0f, 0.0f}) {
        EXPECT_EQ(hall.GetReverbTimeParam(ms), 0) << ms;
        EXPECT_EQ(hall.GetRoomSizeParam(ms), 0) << ms;
        EXPECT_EQ(hall.GetRoomSizeParam_Float(ms), 0.0f) << ms;
        EXPECT_EQ(hall.GetDecayParam(ms), 0) << ms;
        EXPECT_EQ(hall.GetHighRatioParam(ms), 1) << ms;
        EXPECT_EQ(hall.GetLowRatioParam(ms), 1) << ms;
        EXPECT_EQ(hall.GetHighRatioParam_Float(ms), 1.0f) << ms;
        EXPECT_EQ(hall.GetLowRatioParam_Float(ms), 1.0f) << ms;
    }
}

TEST_F(RevShapeTest, SettersClampAndTheTypeCarriesTheParameters)
{
    const struct {
        void (RevShape::*set)(short);
        short RevShape::*field;
        short in, stored;
    } cases[] = {
        {&RevShape::SetLowFreq_param, &RevShape::lowFreq, 0, 1},   {&RevShape::SetLowFreq_param, &RevShape::lowFreq, 60, 59},
        {&RevShape::SetLPF_param, &RevShape::lpf, 10, 34},         {&RevShape::SetHPF_param, &RevShape::hpf, 70, 52},
        {&RevShape::SetReverbTime_param, &RevShape::revTime, 99, 69}, {&RevShape::SetInitialDelay_param, &RevShape::initDelay, -4, 0},
        {&RevShape::SetMix, &RevShape::mix, 0, 1},                 {&RevShape::SetDiffusion, &RevShape::diffusion, 11, 10},
        {&RevShape::SetHighRatio_param, &RevShape::highRatio, 0, 1}, {&RevShape::SetLowRatio_param, &RevShape::lowRatio, 20, 14},
        {&RevShape::SetReverbType, &RevShape::type, 5, 2},
    };
    for (const auto& c : cases) {
        (shape.*c.set)(c.in);
        EXPECT_EQ(shape.*c.field, c.stored) << c.in;
    }
    EXPECT_EQ(shape.lowFreqHz, 18000.0f);
    EXPECT_EQ(shape.lpfHz, 1000.0f);
    EXPECT_EQ(shape.hpfHz, 8000.0f);

    // The plate became current with every parameter of the hall.
    ASSERT_EQ(shape.current, shape.plate.get());
    EXPECT_EQ(shape.plate->rtIndex, 69);
    EXPECT_EQ(shape.plate->roomSize, 30);
    EXPECT_EQ(shape.plate->decay, 51);
    EXPECT_EQ(shape.plate->highRatio, 1);
    EXPECT_EQ(shape.plate->lowRatio, 14);
}

TEST_F(RevShapeTest, EnvelopeLineIsSilentBeforeTheInitialDelay)
{
    shape.timeSpan = 4000.0f;
    shape.points = 280;
    shape.SetInitialDelay_param(500); // 50 ms
    shape.SetHPF_param(20);           // 200 Hz: the 100 Hz band loses level
    std::vector<float> line(280);
    for (long band = 0; band < 3; ++band) {
        shape.GetEnvelopeLine(line.data(), band);
        const double f = band == 0 ? 100.0 : band == 1 ? 1000.0 : 10000.0;
        const float gain = static_cast<float>(shape.lpfFilter->power(f, 44100.0) + shape.hpfFilter->power(f, 44100.0));
        // 50 ms is 3.5 steps of 14.3 ms: points 0 .. 3 lie before the delay.
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(line[i], -96.0f + gain) << band << " " << i;
        EXPECT_GT(line[10], line[4] - 1.0f) << band;     // the attack rises
        EXPECT_LT(line[279], line[20]) << band;          // and decays
    }
    std::vector<float> swapped(280);
    shape.GetEnvelopeLine(0L, swapped.data());
    shape.GetEnvelopeLine(line.data(), 0L);
    EXPECT_EQ(swapped, line);
    shape.GetEnvelopeLine(line.data(), 1L);
    EXPECT_LT(swapped[100], line[100] - 1.0f);
}

TEST_F(RevShapeTest, FilterCurveAndDecayKnob)
{
    shape.SetHPF_param(20); // 200 Hz
    shape.SetLPF_param(40); // 2 kHz
    std::vector<float> curve(64);
    shape.GetFilterCurve(curve.data(), 64);
    const auto at = [&](double hz) {
        return curve[static_cast<int>(std::log(hz / 20.0) / std::log(1000.0) * 64.0)];
    };
    EXPECT_LT(at(30.0), -6.0f);
    EXPECT_NEAR(at(630.0), 0.0f, 2.0f);
    EXPECT_LT(at(15000.0), -6.0f);
    for (float v : curve)
        EXPECT_GE(v, -96.0f);

    // The decay knob keeps three steps after the initial delay.
    shape.timeSpan = 4000.0f;
    shape.points = 280;
    const float step = 4000.0f / 280.0f;
    shape.SetDecay(0);
    shape.SetInitialDelay_param(1250); // 125 ms: 8 steps
    EXPECT_FLOAT_EQ(shape.GetDecayEditNob(), 11.0f * step);
    shape.SetDecay(63);
    shape.SetInitialDelay_param(0);
    EXPECT_FLOAT_EQ(shape.GetDecayEditNob(), std::trunc(shape.current->GetDecayEditNob() / step) * step);
}

} // namespace
