// The band-pass section of the peaking bands: the rate's Q correction, the
// boost and cut pair and the sample arithmetic against the response.

#include "mixwidgets/graphs/filters/filter2peq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

// The Q a band-pass design used, from its coefficients: 1 + a1 + a2 =
// 16 w^2 / r and b0 = 4 w / (Q r).
double designedQ(const FILTER2PEQ& band, double f, double fs)
{
    const double w = std::tan(std::numbers::pi * f / fs);
    return (1.0 + band.a1() + band.a2()) / (4.0 * w * band.b0());
}

TEST(Filter2Peq, QIsNarrowedAboveTheRateCorner)
{
    FILTER2PEQ band;
    EXPECT_EQ(band.mode(), FILTER2PEQ::eUndesigned);
    band.setCoefBPF_C(1000.0, 48000.0, 1.0, 6.0);
    EXPECT_NEAR(designedQ(band, 1000.0, 48000.0), 1.0, 1e-12);
    band.setCoefBPF_C(1000.0, 48000.0, 4.0, 6.0);
    EXPECT_NEAR(designedQ(band, 1000.0, 48000.0), 4.0, 1e-12);
    band.setCoefBPF_C(10000.0, 48000.0, 1.0, 6.0);
    EXPECT_NEAR(designedQ(band, 10000.0, 48000.0), 1.25686 - 4.103e-5 * 10000.0, 1e-9); // 0.84656
    // Below 48 kHz the corner is 2 kHz with its own constants; at 88.2 kHz
    // the corner is 4 kHz.
    band.setCoefBPF_C(8000.0, 44100.0, 2.0, 6.0);
    EXPECT_NEAR(designedQ(band, 8000.0, 44100.0), 2.0 * (1.25513 - 0.0301 - 4.817e-5 * 8000.0), 1e-9);
    // Where the correction would widen the band, Q stays.
    band.setCoefBPF_C(3000.0, 44100.0, 2.0, 6.0);
    EXPECT_NEAR(designedQ(band, 3000.0, 44100.0), 2.0, 1e-9);
    band.setCoefBPF_C(3000.0, 88200.0, 2.0, 6.0);
    EXPECT_NEAR(designedQ(band, 3000.0, 88200.0), 2.0, 1e-9);
    // Never below 0.1.
    band.setCoefBPF_C(20000.0, 48000.0, 0.11, 6.0);
    EXPECT_NEAR(designedQ(band, 20000.0, 48000.0), 0.1, 1e-9);
}

TEST(Filter2Peq, ModesAndTheBoostCutPair)
{
    FILTER2PEQ band;
    // K = 10^(|gain| / 20) - 1: 10^0.15 - 1 = 0.41253754462275 for 3 dB
    // either way, 0 for 0 dB. At 500 Hz, 48 kHz and Q 2 (below the Q
    // correction's corner), w = tan(pi x 500 / 48000) = 0.03273661041297,
    // b0 = (4w / 2) / (4 + 4w / 2 + 4w^2) = 0.01608773525063.
    const struct {
        double gain;
        int mode;
        double K;
        double b0K;
    } modes[] = {{-3.0, FILTER2PEQ::eCut, 0.41253754462275, 0.00663679479884},
                 {3.0, FILTER2PEQ::eBoost, 0.41253754462275, 0.00663679479884},
                 {0.0, FILTER2PEQ::eFlat, 0.0, 0.0}};
    for (const auto& m : modes) {
        band.setCoefBPF_C(500.0, 48000.0, 2.0, m.gain);
        EXPECT_EQ(band.mode(), m.mode) << m.gain;
        EXPECT_NEAR(band.K(), m.K, 1e-13) << m.gain;
        EXPECT_NEAR(band.b0(), 0.01608773525063, 1e-13) << m.gain;
        EXPECT_NEAR(band.b0K(), m.b0K, 1e-13) << m.gain;
    }
    band.setCoefBPF_C(500.0, 48000.0, 2.0, 9.0);
    for (double f : {20.0, 200.0, 500.0, 3000.0, 23000.0}) {
        EXPECT_NEAR(band.power_boost(f, 48000.0, band.K()) + band.power_cut(f, 48000.0, band.K()), 0.0, 1e-9) << f;
    }
    EXPECT_NEAR(band.power_boost(500.0, 48000.0, band.K()), 9.0, 1e-9);
    EXPECT_NEAR(std::abs(band.response_bpf(500.0, 48000.0) - 1.0), 0.0, 1e-9);

    FILTER2PEQ copy;
    copy.setCoefByCopy(&band);
    EXPECT_EQ(copy.mode(), band.mode());
    EXPECT_EQ(copy.K(), band.K());
    EXPECT_EQ(copy.b0(), band.b0());
    EXPECT_EQ(copy.a1(), band.a1());
    EXPECT_EQ(copy.a2(), band.a2());
    // The state is not copied.
    band.dlyupdate_bpf(1.0);
    copy.setCoefByCopy(&band);
    EXPECT_EQ(copy.cal_cut(), 0.0);
    EXPECT_NE(band.cal_cut(), 0.0);
}

// Run sample by sample, boost and cut give the magnitudes that
// power_boost and power_cut compute.
TEST(Filter2Peq, SampleArithmeticFollowsTheResponse)
{
    const double fs = 48000.0;
    for (double gain : {-9.0, 9.0}) {
        FILTER2PEQ band;
        band.setCoefBPF_C(1000.0, fs, 1.5, gain);
        const double K = band.K();
        for (double f : {700.0, 1000.0, 1400.0}) {
            FILTER2PEQ run;
            run.setCoefByCopy(&band);
            std::complex<double> sum = 0.0;
            const int settle = 20000;
            const int n = static_cast<int>(fs);
            for (int i = 0; i < settle + n; ++i) {
                const double phase = 2.0 * std::numbers::pi * f * i / fs;
                const double x = std::sin(phase);
                double y;
                if (gain < 0.0) {
                    y = (x - K * run.cal_cut()) / (1.0 + run.b0K());
                    run.dlyupdate_bpf(y);
                } else {
                    y = x + K * run.cal_boost(x);
                    run.dlyupdate_bpf(x);
                }
                if (i >= settle)
                    sum += y * std::polar(1.0, -phase);
            }
            const double measured = 20.0 * std::log10(2.0 * std::abs(sum) / n);
            const double expected = gain < 0.0 ? band.power_cut(f, fs, K) : band.power_boost(f, fs, K);
            EXPECT_NEAR(measured, expected, 0.001) << gain << " dB at " << f;
        }
    }
}

} // namespace
