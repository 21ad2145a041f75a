// The vintage-EQ model (parameters, drawn response, audio path, VU
// followers) and its parameter converters.

#include "mixwidgets/graphs/filters/cveq.h"
#include "mixwidgets/graphs/filters/veqparam.h"
#include "mixwidgets/graphs/filters/veqtables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Each test starts from a model with every effect parameter at its table default, so a test sets
// only what it changes. As the tests use them: band 1's type is 3, its switch 4 and its gain 5;
// band 6's type is 23, its switch 24 and its gain 25.
class VeqTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < NS_VEQ::kEffectParameters; ++i)
            model.setParameter(i, NS_VEQ::kEffectParameterTable[i].defaultValue);
    }
    CVEQ model;
};

TEST_F(VeqTest, FlatBandsLeaveTheEndBands)
{
    model.setParameter(5, 6.0f);     // band 1 +6 dB
    model.setParameter(25, -4.0f);   // band 6 -4 dB
    // With bands 2 to 5 at 0 dB, the whole curve (band 0) is the sum in dB of the two end bands,
    // because cascaded filters multiply in magnitude and so add in decibels.
    for (double f : {20.0, 100.0, 1000.0, 5000.0, 18000.0}) {
        const double expected = model.filterPower(f, 1) + model.filterPower(f, 6);
        EXPECT_NEAR(model.filterPower(f, 0), expected, 1e-9) << f;
        // Band 2, at its default 0 dB, draws flat everywhere.
        EXPECT_NEAR(model.filterPower(f, 2), 0.0, 1e-9) << f;
    }
    model.setParameter(4, 0.0f); // band 1 off: only band 6 counts
    EXPECT_NEAR(model.filterPower(50.0, 0), model.filterPower(50.0, 6), 1e-9);
    // The band's own curve is drawn whether it is on or not.
    EXPECT_NEAR(model.filterPower(20.0, 1), 6.0, 0.2);
}

TEST_F(VeqTest, OpposedBandsCancelInTheWholeCurve)
{
    // Both end bands are switched off, so only bands 2 and 4 shape the total.
    model.setParameter(4, 0.0f);
    model.setParameter(24, 0.0f);
    model.setParameter(8, -6.0f); // band 2 at 1 kHz, Q 2, -6 dB
    model.setParameter(9, 2.0f);
    model.setParameter(10, 1000.0f);
    model.setParameter(16, 6.0f); // band 4 the same, +6 dB
    model.setParameter(17, 2.0f);
    model.setParameter(18, 1000.0f);
    // Peaking bands with the same frequency and Q but opposite gains are expected to be exact
    // inverses: the total stays at 0 dB to within 1e-9 at every frequency probed.
    for (double f : {30.0, 500.0, 1000.0, 2000.0, 15000.0})
        EXPECT_NEAR(model.filterPower(f, 0), 0.0, 1e-9) << f;
    // Each band on its own still reaches its full gain at its centre.
    EXPECT_NEAR(model.filterPower(1000.0, 4), 6.0, 1e-6);
    EXPECT_NEAR(model.filterPower(1000.0, 2), -6.0, 1e-6);
}

TEST_F(VeqTest, ClearingGainsKeepsTheRest)
{
    // band1On and band1Type are applied to band 6 as well, so expectedType is checked for both end
    // bands.
    struct Case {
        float band1On;
        float band1Type;
        int expectedType;
    };
    // Setting parameter 1 to 2 clears the gains. It turns a switched-on end band into type 2,
    // whether that band was type 0 or 3, and leaves a switched-off band's type unchanged.
    for (const Case c : {Case {1, 0, 2}, Case {0, 0, 0}, Case {1, 3, 2}, Case {0, 1, 1}}) {
        model.setParameter(4, c.band1On);
        model.setParameter(3, c.band1Type);
        model.setParameter(24, c.band1On);
        model.setParameter(23, c.band1Type);
        // Gains, a Q, a frequency and a switch are moved off their defaults, so the checks below
        // show which of them the clear touches.
        model.setParameter(5, 4.0f);
        model.setParameter(12, -7.0f);
        model.setParameter(13, 3.0f);
        model.setParameter(14, 2500.0f);
        model.setParameter(15, 0.0f);
        model.setParameter(25, 2.0f);
        model.setParameter(1, 2.0f);
        // Every band's level reads 0 dB after the clear, while band 3's Q and frequency and band
        // 4's switch keep the values just set.
        for (short band = 1; band <= 6; ++band)
            EXPECT_EQ(model.GetEqLevValue(band), 0.0) << band;
        EXPECT_EQ(model.GetEqQValue(3), 3.0);
        EXPECT_EQ(model.GetEqFreqValue(3), 2500.0);
        EXPECT_EQ(model.GetEqSwValue(4), 0);
        EXPECT_EQ(model.band1Type(), c.expectedType) << "band 1 on " << c.band1On << " type " << c.band1Type;
        EXPECT_EQ(model.band6Type(), c.expectedType);
    }
    // Any other value is a full reset.
    model.setParameter(27, 6.0f);
    // Parameter 1 at 1 restores the defaults: band 3 returns to 400 Hz and Q 1, band 4 is switched
    // on, and the 6 dB output gain set just before returns to a factor of 1.
    model.setParameter(1, 1.0f);
    EXPECT_EQ(model.GetEqFreqValue(3), 400.0);
    EXPECT_EQ(model.GetEqQValue(3), 1.0);
    EXPECT_EQ(model.GetEqSwValue(4), 1);
    EXPECT_EQ(model.band1Type(), 2);
    EXPECT_EQ(model.outputGain(), 1.0);
}

TEST_F(VeqTest, MinusOneHundredDecibelsIsSilence)
{
    struct Level {
        long index;
        // A pointer to a const getter lets one loop check all four gain stages.
        double (CVEQ::*factor)() const;
    };
    const Level levels[] = {
        {2, &CVEQ::inputGain}, {27, &CVEQ::outputGain}, {32, &CVEQ::nlPreGain}, {33, &CVEQ::nlPostGain}};
    for (const Level& l : levels) {
        // -100 dB is treated as silence: the factor is exactly 0, not 10^-5.
        model.setParameter(l.index, -100.0f);
        EXPECT_EQ((model.*l.factor)(), 0.0) << l.index;
        // One dB above that, the plain conversion applies: -99 dB gives 10^(-99/20), about
        // 1.12e-5, and 6 dB gives about 1.995.
        model.setParameter(l.index, -99.0f);
        EXPECT_NEAR((model.*l.factor)(), std::pow(10.0, -99.0 / 20.0), 1e-12) << l.index;
        model.setParameter(l.index, 6.0f);
        EXPECT_NEAR((model.*l.factor)(), std::pow(10.0, 6.0 / 20.0), 1e-12) << l.index;
    }
}

TEST_F(VeqTest, ResponseStopsAtNearlyHalfTheRate)
{
    // Band 5 is boosted 9 dB at 16 kHz and band 6 by 6 dB, so the curve is still moving near the
    // top of the range.
    model.setParameter(20, 9.0f);
    model.setParameter(22, 16000.0f);
    model.setParameter(25, 6.0f);
    // At the default 44100 Hz the edge is 21168 Hz. Every frequency above it must return exactly
    // the edge's value, for the bands and the total alike.
    const double edge = 0.48 * model.sampleRate();
    for (short band : {0, 1, 5, 6}) {
        EXPECT_EQ(model.filterPower(edge + 50.0, band), model.filterPower(edge, band)) << band;
        EXPECT_EQ(model.filterPower(40000.0, band), model.filterPower(edge, band)) << band;
    }
}

TEST_F(VeqTest, BandValuesAndOutOfRangeQuestions)
{
    // Bands outside 0 .. 6 answer 0 dB for power and -1 from every getter.
    EXPECT_EQ(model.filterPower(1000.0, 7), 0.0);
    EXPECT_EQ(model.filterPower(1000.0, -1), 0.0);
    for (short band : {0, 7}) {
        EXPECT_EQ(model.GetEqSwValue(band), -1);
        EXPECT_EQ(model.GetEqFreqValue(band), -1.0);
        EXPECT_EQ(model.GetEqLevValue(band), -1.0);
    }
    // The end bands have no Q, so bands 1 and 6 also answer -1.
    EXPECT_EQ(model.GetEqQValue(1), -1.0);
    EXPECT_EQ(model.GetEqQValue(6), -1.0);
    // The default frequencies are one octave apart, starting at 100 Hz.
    const double frequencies[] = {100, 200, 400, 800, 1600, 3200};
    for (short band = 1; band <= 6; ++band)
        EXPECT_EQ(model.GetEqFreqValue(band), frequencies[band - 1]);
    // The rate is not a parameter.
    model.setParameter(36, 96000.0f);
    EXPECT_EQ(model.sampleRate(), 44100.0);
    // Only setSampleRate changes the rate, and the new rate reaches the non-linear stage as well.
    model.setSampleRate(96000.0);
    EXPECT_EQ(model.nonLinearStage(1).nlSampleRate(), 96000.0);
}

TEST_F(VeqTest, EndBandTypesChooseTheirDesigns)
{
    // Each case sets an end band's type and expects filterPower to equal a reference FILTER
    // designed directly, to within 1e-9 at five frequencies.
    const double fs = 44100.0;
    struct Case {
        long typeIndex;
        int type;
        std::function<void(FILTER&)> reference;
        short band;
    };
    // The shelf types place their corner by scaling the prewarped tangent of the band frequency.
    // Low shelves scale it by 10 (type 2) or sqrt(10) (type 3); high shelves by 1/10 or
    // 1/sqrt(10). At 44100 Hz, 100 Hz moves to about 998.33 Hz.
    const double shelfLow = fs / std::numbers::pi * std::atan(10.0 * std::tan(std::numbers::pi * 100.0 / fs));
    EXPECT_NEAR(shelfLow, 998.33, 0.01);
    const double shelfLow2 =
        fs / std::numbers::pi * std::atan(std::sqrt(10.0) * std::tan(std::numbers::pi * 100.0 / fs));
    const double shelfHigh = fs / std::numbers::pi * std::atan(0.1 * std::tan(std::numbers::pi * 3200.0 / fs));
    const double shelfHigh2 =
        fs / std::numbers::pi * std::atan(std::tan(std::numbers::pi * 3200.0 / fs) / std::sqrt(10.0));
    // Band 1 at +5 dB and band 6 at -5 dB supply the shelf gains; the pass-filter references take
    // no gain.
    model.setParameter(5, 5.0f);
    model.setParameter(25, -5.0f);
    // Types 0 and 1 are two pass-filter designs set at the band frequency itself: 100 Hz for band
    // 1 and 3200 Hz for band 6.
    const std::vector<Case> cases {
        {3, 0, [&](FILTER& f) { f.setCoefHPF(2, 100.0, fs); }, 1},
        {3, 1, [&](FILTER& f) { f.setDcfHPF(100.0, fs); }, 1},
        {3, 2, [&](FILTER& f) { f.setCoefLOWS_B(shelfLow, 5.0, fs); }, 1},
        {3, 3, [&](FILTER& f) { f.setCoefLOWS_2B(shelfLow2, 5.0, fs); }, 1},
        {23, 0, [&](FILTER& f) { f.setCoefLPF(2, 3200.0, fs); }, 6},
        {23, 1, [&](FILTER& f) { f.setDcfLPF(3200.0, fs); }, 6},
        {23, 2, [&](FILTER& f) { f.setCoefHIGS_B(shelfHigh, -5.0, fs); }, 6},
        {23, 3, [&](FILTER& f) { f.setCoefHIGS_2B(shelfHigh2, -5.0, fs); }, 6},
    };
    for (const Case& c : cases) {
        model.setParameter(c.typeIndex, static_cast<float>(c.type));
        // A fresh reference for each case, designed by that case's lambda.
        FILTER reference;
        c.reference(reference);
        for (double f : {30.0, 100.0, 1000.0, 3200.0, 12000.0})
            EXPECT_NEAR(model.filterPower(f, c.band), reference.power(f, fs), 1e-9)
                << "band " << c.band << " type " << c.type << " at " << f;
    }
}

// The analog topology run over audio gives the response the graph draws.
TEST_F(VeqTest, AnalogAudioFollowsTheDrawnCurve)
{
    // Analog topology; band 1 a low shelf of +4 dB at 100 Hz; cuts at 300 Hz
    // and 1.2 kHz, boosts at 1 kHz (Q 2) and 5 kHz; band 6 a low pass at
    // 12 kHz.
    const struct {
        long index;
        float value;
    } settings[] = {{0, 1}, {5, 4}, {8, -8}, {10, 300}, {12, 6}, {13, 2}, {14, 1000}, {16, -5}, {18, 1200},
                    {20, 3}, {22, 5000}, {23, 0}, {26, 12000}};
    // model only supplies the drawn curve; each tone runs through its own CVEQ.
    for (const auto& s : settings)
        model.setParameter(s.index, s.value);
    const int rate = 44100;
    for (double f : {80.0, 300.0, 1000.0, 1100.0, 5000.0, 13000.0}) {
        // A new processor per frequency, so no filter state from the previous tone remains.
        CVEQ run;
        for (int i = 0; i < NS_VEQ::kEffectParameters; ++i)
            run.setParameter(i, NS_VEQ::kEffectParameterTable[i].defaultValue);
        for (const auto& s : settings)
            run.setParameter(s.index, s.value);
        // The first 30000 frames let the filters settle and are discarded. The measured 44100
        // frames are exactly one second, so each integer test frequency completes whole cycles.
        const int settle = 30000;
        const int frames = settle + rate;
        std::vector<float> input(frames);
        for (int i = 0; i < frames; ++i)
            input[i] = static_cast<float>(0.25 * std::sin(2.0 * std::numbers::pi * f * i / rate));
        std::vector<float> outLeft(frames);
        std::vector<float> outRight(frames);
        float* in[2] = {input.data(), input.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        run.DoProcess(in, out, frames);
        // A single-bin DFT at f. With whole cycles there is no leakage, and 2|sum|/N is the output
        // amplitude at f.
        std::complex<double> sum = 0.0;
        for (int i = settle; i < frames; ++i)
            sum += static_cast<double>(outLeft[i]) * std::polar(1.0, -2.0 * std::numbers::pi * f * i / rate);
        // Dividing by the 0.25 input amplitude and converting to dB gives the gain at f, which
        // must match the drawn total to within 0.01 dB.
        const double measured = 20.0 * std::log10(2.0 * std::abs(sum) / rate / 0.25);
        EXPECT_NEAR(measured, model.filterPower(f, 0), 0.01) << f;
        // Both channels receive the same input, so their last samples must agree.
        EXPECT_EQ(outLeft[frames - 1], outRight[frames - 1]);
    }
}

TEST_F(VeqTest, ClassATopologyIsRepeatableAndBounded)
{
    // Topology 0 with band 3 at +9 dB. runOnce repeats these settings on its own processor.
    model.setParameter(0, 0.0f);
    model.setParameter(12, 9.0f);
    const int frames = 4096;
    std::vector<float> input(frames);
    for (int i = 0; i < frames; ++i)
        input[i] = static_cast<float>(0.8 * std::sin(2.0 * std::numbers::pi * 400.0 * i / 44100.0));
    // Builds and runs a fresh processor whose dither is seeded with seed, and returns the left
    // channel.
    auto runOnce = [&](std::uint32_t seed) {
        CVEQ run;
        for (int i = 0; i < NS_VEQ::kEffectParameters; ++i)
            run.setParameter(i, NS_VEQ::kEffectParameterTable[i].defaultValue);
        run.setParameter(12, 9.0f);
        run.dither().seed(seed);
        std::vector<float> left(frames);
        std::vector<float> right(frames);
        float* in[2] = {input.data(), input.data()};
        float* out[2] = {left.data(), right.data()};
        run.DoProcess(in, out, frames);
        return left;
    };
    const std::vector<float> a = runOnce(7);
    const std::vector<float> b = runOnce(7);
    // Two runs with the same seed must match sample for sample.
    EXPECT_EQ(a, b);
    for (float v : a)
        ASSERT_TRUE(std::isfinite(v));
    // The dither stays in its range and is centred.
    CVEQDither dither(3);
    // low starts at the top and high at zero, so the first draw sets both.
    int low = CVEQDither::kMax;
    int high = 0;
    for (int i = 0; i < 100000; ++i) {
        const int r = dither.next();
        low = std::min(low, r);
        high = std::max(high, r);
    }
    // Across 100000 draws, both ends of 0 .. kMax appear.
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, CVEQDither::kMax);
    // A dither seeded with 5 gives a value within the small bound set here.
    EXPECT_LE(std::fabs(CVEQDither(5).value()), 16384e-23);
}

TEST(NonLinearStage, SaturationCurves)
{
    // TrSat is odd-symmetric: 0.75 at ±1, and pinned at ±1 by ±5.
    EXPECT_DOUBLE_EQ(CNLClassA::TrSat(1.0), 0.75);
    EXPECT_DOUBLE_EQ(CNLClassA::TrSat(-1.0), -0.75);
    EXPECT_DOUBLE_EQ(CNLClassA::TrSat(5.0), 1.0);
    EXPECT_DOUBLE_EQ(CNLClassA::TrSat(-5.0), -1.0);
    EXPECT_DOUBLE_EQ(CNLClassA::TrSat(0.0), 0.0);
    CNLClassA stage;
    // With no square mix set, Square returns its input unchanged.
    EXPECT_DOUBLE_EQ(stage.Square(0.5), 0.5);
    stage.setSqMix(0.1);
    // The added term is the same for x and -x, so it is an even component. Both ±0.5 gain 0.0125
    // and both ±2 gain 0.6, so Square(-0.5) is -0.4875 against 0.5125.
    EXPECT_DOUBLE_EQ(stage.Square(0.5), 0.5 + 0.1 * 0.5 * 0.25);
    EXPECT_DOUBLE_EQ(stage.Square(-0.5), -0.5 + 0.1 * -0.5 * -0.25);
    EXPECT_DOUBLE_EQ(stage.Square(2.0), 2.0 + 0.1 * 2.0 * 3.0);
    EXPECT_DOUBLE_EQ(stage.Square(-2.0), -2.0 + 0.1 * -2.0 * -3.0);
    EXPECT_EQ(stage.Square(0.0), 0.0);
    // Both switches off and no shelves: only the square term.
    stage.setTapeSw(1);
    stage.setTrSw(1);
    EXPECT_DOUBLE_EQ(stage.cal(0.5), 0.5 + 0.1 * 0.5 * 0.25);
    // Tape switch 0 scales the input by 1/1.25 before Square.
    stage.setTapeSw(0);
    EXPECT_DOUBLE_EQ(stage.cal(0.5), stage.Square(0.5 / 1.25));
    // lsvGain holds the gain given. The pre and post shelves cancel, in dB, to within 0.1 at 20
    // Hz.
    stage.setLsvCoef(300.0, 10.0, 44100.0);
    EXPECT_EQ(stage.lsvGain(), 10.0);
    EXPECT_NEAR(stage.preShelf().power(20.0, 44100.0) + stage.postShelf().power(20.0, 44100.0), 0.0, 0.1);
}

TEST(VuFollower, PeaksOfBothPolaritiesAndOneSampleBlocks)
{
    // setSampleframes sets the block length; a block's peak is taken when its last sample arrives.
    MyVuMater vu;
    vu.setSampleframes(64);
    for (int i = 0; i < 64; ++i)
        vu.setValue(-0.5);
    // Peaks are magnitudes: -0.5 gives 0.5.
    EXPECT_EQ(vu.blockPeak(), 0.5);
    EXPECT_EQ(vu.peak(), 0.5); // instant attack
    EXPECT_GT(vu.vu(), 0.0);
    // The release: 8 % of the way down per block.
    vu.setSampleframes(4);
    for (int i = 0; i < 4; ++i)
        vu.setValue(0.0);
    // One block of silence takes the peak from 0.5 to 0.5 × 0.92 = 0.46.
    EXPECT_NEAR(vu.peak(), 0.5 * 0.92, 1e-12);

    // The two-argument form: n = 0 ends the block, also at its start.
    MyVuMater single;
    // n counts the samples still to come in the block, so 0 closes the block at once.
    single.setValue(0.3, 0);
    EXPECT_TRUE(std::isfinite(single.vu()));
    EXPECT_GT(single.vu(), 0.0);
    EXPECT_NEAR(single.peak(), 0.3, 1e-12);
    MyVuMater block;
    // A three-sample block counted down 2, 1, 0; its peak is the largest magnitude, 0.6.
    block.setValue(0.2, 2);
    block.setValue(-0.6, 1);
    block.setValue(0.1, 0);
    EXPECT_NEAR(block.peak(), 0.6, 1e-12);

    // _peak2db gives 1 at full scale and 0 for both 0.001 and 0.002.
    EXPECT_FLOAT_EQ(CVEQ::_peak2db(0.5), 0.772818f);
    EXPECT_EQ(CVEQ::_peak2db(0.001), 0.0f);
    EXPECT_EQ(CVEQ::_peak2db(1.0), 1.0f);
    EXPECT_EQ(CVEQ::_peak2db(0.002), 0.0f); // below the scale
}

// ---------------------------------------------------------------------------
// Converters

TEST(VeqParam, FrequencyTable)
{
    // Entry i is 10^(1.2 + i/40), forty steps per decade. Entry 32 is 100 Hz, 72 is 1 kHz, 112 is
    // 10 kHz, and 136, the last, is about 39.8 kHz.
    const auto& table = NS_VEQ::kFrequencyTable;
    EXPECT_EQ(table[0], 15.848931924611133);
    EXPECT_EQ(table[32], 100.0);
    EXPECT_EQ(table[72], 1000.0);
    EXPECT_EQ(table[112], 10000.0);
    EXPECT_EQ(table[136], 39810.717055349734);
    // Each entry must lie within two units in the last place of the exact long double value.
    for (int i = 0; i < NS_VEQ::kFrequencySteps; ++i) {
        const long double exact = std::pow(10.0L, 1.2L + i / 40.0L);
        // The gap between this entry and the next larger double.
        const long double ulp = std::nextafter(table[i], 1e9) - table[i];
        EXPECT_LE(std::fabs(static_cast<long double>(table[i]) - exact), 2.0L * ulp) << i;
    }

    // The effect limits 16 .. 20000 passed here do not cap the index: 50000 still maps to 136.
    auto frequency = VEQParam::createParam(NS_VEQ::kFreqTable, 0, 136, 16.0f, 20000.0f);
    ASSERT_TRUE(frequency);
    // Each expected index is the first entry at or above the value, held to 0 .. 136. So 1000.5,
    // just above entry 72, gives 73; 15.9 is above entry 0 (15.85) and gives 1; 39000 is above
    // entry 135 (about 37584) and gives 136.
    EXPECT_EQ(frequency->toMem(1000.0f), 72);
    EXPECT_EQ(frequency->toMem(1000.5f), 73);
    EXPECT_EQ(frequency->toMem(10.0f), 0);
    EXPECT_EQ(frequency->toMem(50000.0f), 136);
    EXPECT_EQ(frequency->toMem(39000.0f), 136);
    EXPECT_EQ(frequency->toMem(15.9f), 1);
    EXPECT_EQ(frequency->toEffect(72), 1000.0f);
    // Memory values outside the table are limited to it.
    EXPECT_EQ(frequency->toEffect(-5), static_cast<float>(table[0]));
    EXPECT_EQ(frequency->toEffect(500), static_cast<float>(table[136]));
}

TEST(VeqParam, ConverterKinds)
{
    // Kinds 0, 1 and 2 build linear, log and null converters; kinds 4 and -1 give an empty
    // pointer.
    EXPECT_FALSE(VEQParam::createParam(4, 0, 1, 0.0f, 1.0f));
    EXPECT_FALSE(VEQParam::createParam(-1, 0, 1, 0.0f, 1.0f));
    EXPECT_TRUE(dynamic_cast<LinearVEQParam*>(VEQParam::createParam(0, 0, 1, 0.0f, 1.0f).get()));
    EXPECT_TRUE(dynamic_cast<LogVEQParam*>(VEQParam::createParam(1, 0, 1, 1.0f, 2.0f).get()));
    EXPECT_TRUE(dynamic_cast<NullVEQParam*>(VEQParam::createParam(2, 0, 1, 0.0f, 1.0f).get()));

    // A gain: memory 0 .. 360 is -18 .. +18 dB.
    auto gain = VEQParam::createParam(NS_VEQ::kLinear, 0, 360, -18.0f, 18.0f);
    // Each memory step is 0.1 dB: 180 is 0 dB and 240 is +6 dB.
    EXPECT_FLOAT_EQ(gain->toEffect(180), 0.0f);
    EXPECT_FLOAT_EQ(gain->toEffect(0), -18.0f);
    EXPECT_FLOAT_EQ(gain->toEffect(240), 6.0f);
    EXPECT_EQ(gain->toMem(6.0f), 240);
    // (-2.55 + 18) / 0.1 = 154.5, which becomes 154.
    EXPECT_EQ(gain->toMem(-2.55f), 154); // truncated toward zero
    EXPECT_EQ(gain->toMem(-18.0f), 0);
    // A Q: memory 0 .. 60 is 0.5 .. 16 in equal ratios.
    auto q = VEQParam::createParam(NS_VEQ::kLog, 0, 60, 0.5f, 16.0f);
    // 60 steps span a factor of 32, so every 12 steps double the Q: 0.5 at 0, 1 at 12, 16 at 60.
    EXPECT_NEAR(q->toEffect(12), 1.0f, 1e-6);
    EXPECT_NEAR(q->toEffect(60), 16.0f, 1e-5);
    EXPECT_EQ(q->toMem(16.0f), 60);
    EXPECT_EQ(q->toMem(0.5f), 0);
    // 4.1 / 0.5 = 8.2 is about 3.04 doublings, or 36.4 steps, which becomes 36.
    EXPECT_EQ(q->toMem(4.1f), 36);
    // A type: the memory value itself.
    auto type = VEQParam::createParam(NS_VEQ::kNull, 0, 3, 0.0f, 1.0f);
    EXPECT_EQ(type->toEffect(3), 3.0f);
    // The null kind also drops the fraction: 2.9 becomes 2.
    EXPECT_EQ(type->toMem(2.9f), 2);
    // A memory range of one value gives the effect minimum, not a NaN.
    auto none = VEQParam::createParam(NS_VEQ::kLinear, 0, 0, -18.0f, 18.0f);
    // With both memory ends at 0 there is no step to scale by; the expected result is the effect
    // minimum.
    EXPECT_EQ(none->toEffect(0), -18.0f);
}

} // namespace
