// The IIR filter designs: the corner values each family promises, the
// per-sample cascade against the computed magnitude, the phase of odd
// orders, shelves, peaking and Q sections, and the free conversions.

#include "mixwidgets/graphs/filters/filter.h"
#include "mixwidgets/graphs/filters/filterutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The sample rate for most designs; the 12 kHz corners below sit at half its 24 kHz Nyquist, where
// bilinear-style warping is strongest.
constexpr double kFs = 48000.0;
// power() reports dB, so Butterworth and plain band corners are checked against this value rather
// than a rounded -3.
const double kHalfPower = 10.0 * std::log10(0.5); // -3.0103 dB

// The steady-state gain in dB of a sine at f (a whole number of Hz) through
// the filter's cal: its component at f over one second.
double measuredGain(FILTER& filter, double f, double fs)
{
    // Zeroing the state first makes each call independent of earlier runs through the same filter,
    // so no leftover transient leaks into the sum.
    filter.clearDelay();
    // 40000 samples, about 0.83 s at 48 kHz, let the start-up transient die away before
    // measurement begins, even for the narrow and steep designs tested.
    const int settle = 40000;
    // Exactly one second of samples, so a whole-Hz f fills the window with whole cycles and the
    // correlation rejects the rest of the signal.
    const int n = static_cast<int>(fs);
    std::complex<double> sum = 0.0;
    for (int i = 0; i < settle + n; ++i) {
        // Phase comes straight from i rather than being accumulated, so the reference sine used
        // for correlation cannot drift from the input.
        const double phase = 2.0 * std::numbers::pi * f * i / fs;
        const double y = filter.cal(std::sin(phase));
        if (i >= settle)
            sum += y * std::polar(1.0, -phase);
    }
    // A sine of amplitude A correlates to a sum of magnitude A n / 2, hence the factor 2 / n:
    // unity gain gives 2 x (n / 2) / n = 1, which is 0 dB.
    return 20.0 * std::log10(2.0 * std::abs(sum) / n);
}

// The response of the sections and the first-order section, computed here
// from the coefficients.
std::complex<double> responseOf(const FILTER& filter, double f, double fs, bool withFirstOrder)
{
    // z^-1 evaluated on the unit circle at f, so the products below are the transfer function at
    // that frequency.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * f / fs);
    std::complex<double> h = 1.0;
    // Each section is read as numerator c[0..2] over 1 - c[3] z^-1 - c[4] z^-2, so the feedback
    // terms are stored with the sign that is added in the difference equation.
    for (int s = 0; s < filter.sections(); ++s) {
        const double* c = filter.coefs(s);
        h *= (c[0] + c[1] * z1 + c[2] * z1 * z1) / (1.0 - c[3] * z1 - c[4] * z1 * z1);
    }
    // Passing false drops the first-order term, which lets the phase test show that term actually
    // matters.
    if (withFirstOrder && filter.oddOrder())
        h *= (filter.fb0() + filter.fb1() * z1) / (1.0 - filter.fc1() * z1);
    return h;
}

TEST(Filter, ButterworthPassFiltersAreHalfPowerAtTheCorner)
{
    // Orders 1 to 6 cover both shapes: n = 5 gives 2 sections plus the first-order section, n = 1
    // gives no sections at all.
    for (long n = 1; n <= 6; ++n) {
        for (double f : {50.0, 1000.0, 12000.0}) {
            FILTER hp;
            hp.setCoefHPF(n, f, kFs);
            FILTER lp;
            lp.setCoefLPF(n, f, kFs);
            EXPECT_NEAR(hp.power(f, kFs), kHalfPower, 1e-9) << "high pass order " << n << " at " << f;
            EXPECT_NEAR(lp.power(f, kFs), kHalfPower, 1e-9) << "low pass order " << n << " at " << f;
            EXPECT_EQ(hp.order(), n);
            EXPECT_EQ(hp.sections(), n / 2);
            EXPECT_EQ(hp.oddOrder(), n % 2);
        }
    }
    // A second-order high pass an octave below its corner: 12 dB an octave.
    FILTER hp;
    // The overload without an order is taken here to be second order; a little over 12 dB down an
    // octave below, because the corner itself is already 3 dB down.
    hp.setCoefHPF(1000.0, kFs);
    EXPECT_NEAR(hp.power(500.0, kFs), -12.322, 0.001);
    // Flat in the pass band.
    EXPECT_NEAR(hp.power(20000.0, kFs), 0.0, 0.01);
}

TEST(Filter, FirstOrderLowPassHasEqualFeedForwardTerms)
{
    FILTER lp;
    // A 2 Hz corner at 44.1 kHz checks that a very low cutoff still yields a usable first-order
    // section.
    lp.setCoefLPF(1, 2.0, 44100.0);
    EXPECT_EQ(lp.sections(), 0);
    EXPECT_EQ(lp.oddOrder(), 1);
    // Equal feed-forward terms put the zero at z = -1, so the response vanishes at Nyquist; with
    // DC at 0 dB, the gain there is (fb0 + fb1) / (1 - fc1) = 1.
    EXPECT_DOUBLE_EQ(lp.fb0(), lp.fb1());
    EXPECT_GT(lp.fb0(), 0.0);
    EXPECT_NEAR(lp.power(0.0, 44100.0), 0.0, 1e-9);
}

TEST(Filter, OnePoleHighPassOfAlphaZeroIsAPlainDifference)
{
    FILTER dc;
    // Alpha 0 makes the feedback coefficient 1, leaving y = x - x1 + y1.
    dc.setDcfHPF(0.0);
    const double input[] = {0.5, -0.25, 1.0, 1.0, -0.75};
    // The reference state starts at zero to match a freshly designed filter; from there the sum
    // telescopes, so each y equals the current x.
    double x1 = 0.0;
    double y1 = 0.0;
    for (double x : input) {
        const double y = dc.cal(x);
        EXPECT_DOUBLE_EQ(y, x - x1 + y1);
        x1 = x;
        y1 = y;
    }
}

// Kept as the console models it: the one-pole high pass is half power near
// half its cutoff, not at it.
TEST(Filter, OnePoleHighPassIsHalfPowerNearHalfItsCutoff)
{
    FILTER dc;
    dc.setDcfHPF(100.0, kFs);
    // 50.16 Hz is where the measured half-power point lies, and 100 Hz is still within 1 dB.
    EXPECT_NEAR(dc.power(50.16, kFs), kHalfPower, 0.01);
    EXPECT_GT(dc.power(100.0, kFs), -1.0);
    FILTER lp;
    lp.setDcfLPF(1000.0, kFs);
    // With fb1 zero the DC gain is fb0 / (1 - fc1), so fb0 + fc1 = 1 forces exactly 0 dB at DC.
    EXPECT_DOUBLE_EQ(lp.fb0() + lp.fc1(), 1.0);
    EXPECT_DOUBLE_EQ(lp.fb1(), 0.0);
}

TEST(Filter, PhaseIncludesTheFirstOrderSection)
{
    FILTER hp;
    hp.setCoefHPF(3, 1000.0, kFs);
    for (double f : {200.0, 1000.0, 5000.0}) {
        const double whole = std::arg(responseOf(hp, f, kFs, true));
        const double sectionOnly = std::arg(responseOf(hp, f, kFs, false));
        EXPECT_NEAR(hp.phase(f, kFs), whole, 1e-12) << f;
        // remainder folds the difference into (-pi, pi] so a 2 pi wrap cannot fake a gap; more
        // than 0.1 rad shows the first-order phase is included.
        EXPECT_GT(std::fabs(std::remainder(hp.phase(f, kFs) - sectionOnly, 2.0 * std::numbers::pi)), 0.1) << f;
    }
    // At the corner a third-order Butterworth turns by 3 x 45 degrees: the
    // section brings 90, the first-order section 45.
    FILTER lp;
    lp.setCoefLPF(3, 1000.0, kFs);
    // -135 degrees for the low pass and +135 for the high pass, matching 3 x 45 degrees at a
    // Butterworth corner.
    EXPECT_NEAR(lp.phase(1000.0, kFs), -3.0 * std::numbers::pi / 4.0, 1e-9);
    EXPECT_NEAR(hp.phase(1000.0, kFs), 3.0 * std::numbers::pi / 4.0, 1e-9);
}

// One design and the point to measure; in the cascade test expected is left 0 because power()
// supplies the target.
struct Design {
    const char* name;
    std::function<void(FILTER&)> make;
    double f;        // where to measure
    double expected; // dB
};

TEST(Filter, DesignFamiliesMeetTheirBandEdges)
{
    const double f1 = 500.0;
    const double f2 = 2000.0;
    // The geometric mean of the two prewarped edges; the next line maps it back through atan, the
    // inverse of w = tan(pi f / fs).
    const double w0 = std::sqrt(std::tan(std::numbers::pi * f1 / kFs) * std::tan(std::numbers::pi * f2 / kFs));
    const double centre = kFs / std::numbers::pi * std::atan(w0);
    // Even-order Chebyshev sits at the ripple floor at DC while odd order reaches 0 dB there; at
    // the corner both sit at minus the ripple.
    const std::vector<Design> designs {
        {"Chebyshev low pass 4, 1 dB ripple, at its corner", [](FILTER& f) { f.setCoefLPFChev(4, 1000.0, 1.0, kFs); },
         1000.0, -1.0},
        {"Chebyshev low pass 4 at DC (even order)", [](FILTER& f) { f.setCoefLPFChev(4, 1000.0, 1.0, kFs); }, 0.0,
         -1.0},
        {"Chebyshev low pass 5 at DC (odd order)", [](FILTER& f) { f.setCoefLPFChev(5, 1000.0, 0.5, kFs); }, 0.0,
         0.0},
        {"Chebyshev low pass 5 at its corner", [](FILTER& f) { f.setCoefLPFChev(5, 1000.0, 0.5, kFs); }, 1000.0,
         -0.5},
        {"Chebyshev high pass 4 at its corner", [](FILTER& f) { f.setCoefHPFChev(4, 1000.0, 2.0, kFs); }, 1000.0,
         -2.0},
        {"Chebyshev high pass 3 at its corner", [](FILTER& f) { f.setCoefHPFChev(3, 1000.0, 2.0, kFs); }, 1000.0,
         -2.0},
        {"Chebyshev high pass 3 at Nyquist", [](FILTER& f) { f.setCoefHPFChev(3, 1000.0, 2.0, kFs); }, kFs / 2,
         0.0},
        {"inverse Chebyshev low pass 4 at DC", [](FILTER& f) { f.setCoefLPFIChev(4, 1000.0, 560.0, kFs); }, 0.0,
         0.0},
        {"inverse Chebyshev low pass 5 at DC", [](FILTER& f) { f.setCoefLPFIChev(5, 1000.0, 560.0, kFs); }, 0.0,
         0.0},
        {"inverse Chebyshev high pass 4 at Nyquist", [](FILTER& f) { f.setCoefHPFIChev(4, 1000.0, 560.0, kFs); },
         kFs / 2, 0.0},
        {"band pass 2 at f1", [](FILTER& f) { f.setCoefBPF(2, 500.0, 2000.0, kFs); }, f1, kHalfPower},
        {"band pass 2 at f2", [](FILTER& f) { f.setCoefBPF(2, 500.0, 2000.0, kFs); }, f2, kHalfPower},
        {"band pass 3 at its centre", [](FILTER& f) { f.setCoefBPF(3, 500.0, 2000.0, kFs); }, centre, 0.0},
        {"band pass 3 at f2", [](FILTER& f) { f.setCoefBPF(3, 500.0, 2000.0, kFs); }, f2, kHalfPower},
        {"Chebyshev band pass 2 at f1", [](FILTER& f) { f.setCoefBPFChev(2, 500.0, 2000.0, 1.0, kFs); }, f1, -1.0},
        {"Chebyshev band pass 3 at its centre", [](FILTER& f) { f.setCoefBPFChev(3, 500.0, 2000.0, 1.0, kFs); },
         centre, 0.0},
        {"Chebyshev band pass 3 at f2", [](FILTER& f) { f.setCoefBPFChev(3, 500.0, 2000.0, 1.0, kFs); }, f2, -1.0},
        {"inverse Chebyshev band pass 3 at its centre",
         [](FILTER& f) { f.setCoefBPFIChev(3, 500.0, 2000.0, 560.0, kFs); }, centre, 0.0},
        {"band stop 2 at f1", [](FILTER& f) { f.setCoefBEF(2, 500.0, 2000.0, kFs); }, f1, kHalfPower},
        {"band stop 3 at f2", [](FILTER& f) { f.setCoefBEF(3, 500.0, 2000.0, kFs); }, f2, kHalfPower},
        {"band stop 3 at DC", [](FILTER& f) { f.setCoefBEF(3, 500.0, 2000.0, kFs); }, 0.0, 0.0},
        {"Chebyshev band stop 2 at f2", [](FILTER& f) { f.setCoefBEFChev(2, 500.0, 2000.0, 1.0, kFs); }, f2, -1.0},
        {"Chebyshev band stop 3 at f1", [](FILTER& f) { f.setCoefBEFChev(3, 500.0, 2000.0, 1.0, kFs); }, f1, -1.0},
        {"Chebyshev band stop 3 at DC", [](FILTER& f) { f.setCoefBEFChev(3, 500.0, 2000.0, 1.0, kFs); }, 0.0, 0.0},
        {"inverse Chebyshev band stop 3 at DC", [](FILTER& f) { f.setCoefBEFIChev(3, 500.0, 2000.0, 560.0, kFs); },
         0.0, 0.0},
        {"inverse Chebyshev band stop 2 at Nyquist",
         [](FILTER& f) { f.setCoefBEFIChev(2, 500.0, 2000.0, 560.0, kFs); }, kFs / 2, 0.0},
    };
    for (const Design& d : designs) {
        FILTER filter;
        d.make(filter);
        // A 1e-6 dB tolerance means these corner values hold as exact design properties, not
        // approximations.
        EXPECT_NEAR(filter.power(d.f, kFs), d.expected, 1e-6) << d.name;
    }
}

TEST(Filter, BandStopsAreDeepAtTheirCentre)
{
    const double w0 = std::sqrt(std::tan(std::numbers::pi * 500.0 / kFs) * std::tan(std::numbers::pi * 2000.0 / kFs));
    const double centre = kFs / std::numbers::pi * std::atan(w0);
    FILTER bef;
    bef.setCoefBEF(3, 500.0, 2000.0, kFs);
    // At the warped centre the band stop notch goes below -60 dB for both the Butterworth and
    // Chebyshev forms.
    EXPECT_LT(bef.power(centre, kFs), -60.0);
    FILTER chev;
    chev.setCoefBEFChev(2, 500.0, 2000.0, 1.0, kFs);
    EXPECT_LT(chev.power(centre, kFs), -60.0);
}

// The inverse-Chebyshev stop band ripples up to 96 - A / 10 dB below the
// pass band and no higher.
TEST(Filter, InverseChebyshevStopBandsHoldTheirDepth)
{
    struct Case {
        const char* name;
        std::function<void(FILTER&)> make;
        double from;
        double to;
    };
    const double A = 560.0; // 40 dB
    const std::vector<Case> cases {
        {"low pass 4", [&](FILTER& f) { f.setCoefLPFIChev(4, 1000.0, A, kFs); }, 1100.0, 20000.0},
        {"low pass 5", [&](FILTER& f) { f.setCoefLPFIChev(5, 1000.0, A, kFs); }, 1100.0, 20000.0},
        {"high pass 4", [&](FILTER& f) { f.setCoefHPFIChev(4, 1000.0, A, kFs); }, 10.0, 900.0},
        {"band pass 2", [&](FILTER& f) { f.setCoefBPFIChev(2, 500.0, 2000.0, A, kFs); }, 2300.0, 20000.0},
    };
    for (const Case& c : cases) {
        FILTER filter;
        c.make(filter);
        // Starts below any value power() returns, including its -100 dB floor, so the first sample
        // always replaces it.
        double highest = -200.0;
        // Each step is 0.1 % of f, a log sweep fine enough to land near every stop-band ripple
        // peak.
        for (double f = c.from; f <= c.to; f *= 1.001)
            highest = std::max(highest, filter.power(f, kFs));
        EXPECT_LE(highest, -40.0 + 1e-6) << c.name;
        // The lower bound shows the ripple actually reaches the promised depth rather than only
        // staying under it.
        EXPECT_GT(highest, -41.0) << c.name;
    }
}

// The cascade run sample by sample gives the magnitude that power computes.
TEST(Filter, CascadeFollowsItsComputedMagnitude)
{
    // Measurement points sit off the corners on steep slopes, where a mismatch between cal and
    // power would show most.
    const std::vector<Design> designs {
        {"Butterworth high pass 3", [](FILTER& f) { f.setCoefHPF(3, 300.0, kFs); }, 250.0, 0},
        {"Chebyshev low pass 4", [](FILTER& f) { f.setCoefLPFChev(4, 2000.0, 1.0, kFs); }, 2500.0, 0},
        {"inverse Chebyshev high pass 5", [](FILTER& f) { f.setCoefHPFIChev(5, 800.0, 500.0, kFs); }, 900.0, 0},
        {"band pass 3", [](FILTER& f) { f.setCoefBPF(3, 500.0, 2000.0, kFs); }, 1500.0, 0},
        {"Chebyshev band stop 2", [](FILTER& f) { f.setCoefBEFChev(2, 500.0, 2000.0, 0.5, kFs); }, 2400.0, 0},
        {"peaking +9 dB", [](FILTER& f) { f.setCoefPDFPQ(1000.0, kFs, 9.0, 2.0); }, 1100.0, 0},
        {"second-order low shelf", [](FILTER& f) { f.setCoefLOWS_2A(200.0, -8.0, kFs); }, 150.0, 0},
        {"first-order high shelf", [](FILTER& f) { f.setCoefHIGS_B(4000.0, 6.0, kFs); }, 6000.0, 0},
    };
    for (const Design& d : designs) {
        FILTER filter;
        d.make(filter);
        // 0.02 dB allows for the finite window while still catching a wrong coefficient or sign.
        EXPECT_NEAR(measuredGain(filter, d.f, kFs), filter.power(d.f, kFs), 0.02) << d.name;
    }
}

TEST(Filter, PeakingCutIsTheExactInverseOfItsBoost)
{
    for (double g : {3.0, 6.0, 15.0}) {
        FILTER boost;
        boost.setCoefPDFPQ(1000.0, kFs, g, 2.0);
        FILTER cut;
        cut.setCoefPDFPQ(1000.0, kFs, -g, 2.0);
        FILTER other;
        other.setCoefPDFCQ(1000.0, kFs, g, 2.0);
        FILTER otherCut;
        otherCut.setCoefPDFCQ(1000.0, kFs, -g, 2.0);
        for (double f : {20.0, 300.0, 1000.0, 4000.0, 23000.0}) {
            EXPECT_NEAR(boost.power(f, kFs) + cut.power(f, kFs), 0.0, 1e-9) << g << " dB at " << f;
            // Phases that cancel as well as magnitudes show the cut's transfer function is the
            // reciprocal of the boost's.
            EXPECT_NEAR(boost.phase(f, kFs) + cut.phase(f, kFs), 0.0, 1e-9) << g << " dB at " << f;
            EXPECT_NEAR(other.power(f, kFs) + otherCut.power(f, kFs), 0.0, 1e-9) << g << " dB at " << f;
        }
        // Both peaking forms reach exactly the requested gain at the centre frequency.
        EXPECT_NEAR(boost.power(1000.0, kFs), g, 1e-9);
        EXPECT_NEAR(other.power(1000.0, kFs), g, 1e-9);
    }
    FILTER peak;
    peak.setCoef(1000.0, kFs, 6.0, 2.0);
    EXPECT_NEAR(peak.power(1000.0, kFs), 6.0, 1e-4);
    // The generic setCoef is checked only to 1e-4 dB, at its centre and one octave above.
    EXPECT_NEAR(peak.power(2000.0, kFs), 1.1203, 1e-4);
}

TEST(Filter, QSectionsPeakAtTheirFrequency)
{
    for (double Q : {0.7, 2.0, 8.0}) {
        FILTER unity;
        unity.setCoefBPF_Q(1000.0, Q, kFs);
        FILTER gainQ;
        gainQ.setCoefBPFQfct(1000.0, Q, kFs);
        FILTER lp;
        lp.setCoefLPFQfct(1000.0, Q, kFs);
        EXPECT_NEAR(unity.power(1000.0, kFs), 0.0, 1e-9) << Q;
        // setCoefBPFQfct and setCoefLPFQfct peak at Q rather than unity: Q = 2 gives about +6.02
        // dB and Q = 0.7 about -3.10 dB.
        EXPECT_NEAR(gainQ.power(1000.0, kFs), 20.0 * std::log10(Q), 1e-9) << Q;
        EXPECT_NEAR(lp.power(1000.0, kFs), 20.0 * std::log10(Q), 1e-9) << Q;
        EXPECT_NEAR(lp.power(0.0, kFs), 0.0, 1e-9) << Q;
        EXPECT_LT(unity.power(100.0, kFs), unity.power(1000.0, kFs));
    }
}

TEST(Filter, ShelvesReachTheirGainAtTheEndOfTheBand)
{
    struct Shelf {
        const char* name;
        // A pointer to a member design function, so every shelf variant runs through the same
        // loop.
        void (FILTER::*design)(double, double, double);
        bool low;
    };
    const Shelf shelves[] = {
        {"LOWS_A", &FILTER::setCoefLOWS_A, true},   {"LOWS_B", &FILTER::setCoefLOWS_B, true},
        {"HIGS_A", &FILTER::setCoefHIGS_A, false},  {"HIGS_B", &FILTER::setCoefHIGS_B, false},
        {"LOWS_2A", &FILTER::setCoefLOWS_2A, true}, {"LOWS_2B", &FILTER::setCoefLOWS_2B, true},
        {"HIGS_2A", &FILTER::setCoefHIGS_2A, false}, {"HIGS_2B", &FILTER::setCoefHIGS_2B, false},
    };
    for (const Shelf& s : shelves) {
        for (double g : {-12.0, -6.0, 6.0, 12.0}) {
            FILTER filter;
            (filter.*s.design)(1000.0, g, kFs);
            // A low shelf reaches its gain at DC and a high shelf at Nyquist; the opposite end
            // must stay flat at 0 dB.
            const double shelf = filter.power(s.low ? 0.0 : kFs / 2, kFs);
            const double flat = filter.power(s.low ? kFs / 2 : 0.0, kFs);
            EXPECT_NEAR(shelf, g, 1e-9) << s.name << " " << g;
            EXPECT_NEAR(flat, 0.0, 1e-9) << s.name << " " << g;
        }
    }
    // The A-form first-order low shelf at its corner and far below it.
    FILTER a;
    a.setCoefLOWS_A(1000.0, 6.0, kFs);
    // At the corner the A form gives 3.963 dB and the B form 2.037; the two add up to the full 6
    // dB.
    EXPECT_NEAR(a.power(1000.0, kFs), 3.963, 0.001);
    FILTER aCut;
    aCut.setCoefLOWS_A(1000.0, -6.0, kFs);
    EXPECT_NEAR(aCut.power(1000.0, kFs), -3.963, 0.001);
    // The cut mirrors the boost: -3.963 dB at the corner and the whole -6 dB two decades below.
    EXPECT_NEAR(aCut.power(10.0, kFs), -6.0, 0.001);
    FILTER b;
    b.setCoefLOWS_B(1000.0, 6.0, kFs);
    EXPECT_NEAR(b.power(1000.0, kFs), 2.037, 0.001);
}

TEST(Filter, ShelfKindsChooseTheForm)
{
    struct Case {
        void (FILTER::*byKind)(double, double, double, short);
        void (FILTER::*formA)(double, double, double);
        void (FILTER::*formB)(double, double, double);
    };
    const Case cases[] = {
        {&FILTER::setCoefLOWS, &FILTER::setCoefLOWS_A, &FILTER::setCoefLOWS_B},
        {&FILTER::setCoefLOWS_2, &FILTER::setCoefLOWS_2A, &FILTER::setCoefLOWS_2B},
        {&FILTER::setCoefHIGS, &FILTER::setCoefHIGS_A, &FILTER::setCoefHIGS_B},
        {&FILTER::setCoefHIGS_2, &FILTER::setCoefHIGS_2A, &FILTER::setCoefHIGS_2B},
    };
    for (const Case& c : cases) {
        // Kind 1 must select the B form, while kinds 0 and 2 both select the A form.
        for (short kind : {0, 1, 2}) {
            FILTER byKind;
            (byKind.*c.byKind)(800.0, 5.0, kFs, kind);
            FILTER expected;
            (expected.*(kind == 1 ? c.formB : c.formA))(800.0, 5.0, kFs);
            // Coefficients of section 0 are compared bit for bit, so the kind dispatch has to call
            // the same design, not an equivalent one.
            for (int i = 0; i < FILTER::kCoefs; ++i)
                EXPECT_EQ(byKind.coefs(0)[i], expected.coefs(0)[i]) << "kind " << kind;
        }
    }
    FILTER plain;
    plain.setCoefLOWS(800.0, 5.0, kFs);
    FILTER b;
    b.setCoefLOWS_B(800.0, 5.0, kFs);
    // Without a kind, setCoefLOWS matches the B form; only the first coefficient is compared here.
    EXPECT_EQ(plain.coefs(0)[0], b.coefs(0)[0]);
}

TEST(Filter, OrderChangesClearTheStateAndRedesignsKeepIt)
{
    FILTER filter;
    filter.setCoefLPF(2, 1000.0, kFs);
    filter.setDelay(0.5);
    // setDelay writes both kY2 and kX1 of the first section, as this line and the next check show.
    EXPECT_EQ(filter.delays(0)[FILTER::kY2], 0.5);
    filter.setCoefLPF(2, 2000.0, kFs);
    // Redesigning at the same order keeps the stored samples, so a running filter is not reset by
    // a frequency change.
    EXPECT_EQ(filter.delays(0)[FILTER::kX1], 0.5);
    filter.setCoefLPF(4, 2000.0, kFs);
    // Changing the order from 2 to 4 clears the state and grows the cascade to 2 sections.
    EXPECT_EQ(filter.delays(0)[FILTER::kX1], 0.0);
    EXPECT_EQ(filter.sections(), 2);

    // A default filter outputs nothing and has no magnitude.
    FILTER empty;
    EXPECT_EQ(empty.cal(1.0), 0.0);
    // A default filter returns -100 dB, the floor power() reports when there is no response.
    EXPECT_EQ(empty.power(1000.0, kFs), -100.0);
    // cal(n, x) runs only the first n / 2 sections.
    FILTER two;
    two.setCoefHPF(4, 1000.0, kFs);
    FILTER first;
    // A second, identical design supplies the coefficients, so reading them leaves the state of
    // two untouched.
    first.setCoefHPF(4, 1000.0, kFs);
    const double* c = first.coefs(0);
    // With zero state, an impulse through the first section alone comes out as that section's b0.
    EXPECT_DOUBLE_EQ(two.cal(2L, 1.0), c[FILTER::kB0]);
    // cal with 0 runs no sections, so the input passes through unchanged.
    EXPECT_EQ(two.cal(0L, 0.25), 0.25);
    // Only sections 0 and 1 exist for order 4, so index 2 gets nullptr.
    EXPECT_EQ(first.coefs(2), nullptr);
}

TEST(FilterUtil, Conversions)
{
    // The four standard rates map to ids 0 to 3.
    EXPECT_EQ(getFSid(44100.0f), 0);
    EXPECT_EQ(getFSid(48000.0f), 1);
    EXPECT_EQ(getFSid(88200.0f), 2);
    EXPECT_EQ(getFSid(96000.0f), 3);
    // The switch between ids 0 and 1 falls between 46008 and 46009 Hz.
    EXPECT_EQ(getFSid(46008.0f), 0);
    EXPECT_EQ(getFSid(46009.0f), 1);
    // Rates outside the table clamp to the end ids, 0 below and 3 above.
    EXPECT_EQ(getFSid(32000.0f), 0);
    EXPECT_EQ(getFSid(192000.0f), 3);

    // A full-scale 1.0 maps to 7, the top of 8 steps, and 0.51 maps to 4.
    EXPECT_EQ(float2int(1.0f, 8), 7);
    EXPECT_EQ(float2int(0.0f, 8), 0);
    EXPECT_EQ(float2int(0.51f, 8), 4);
    // Linear map over the range: 10 + 0.25 x (20 - 10) = 12.5.
    EXPECT_FLOAT_EQ(float2lin(0.25f, 10.0f, 20.0f), 12.5f);

    EXPECT_FLOAT_EQ(float2expz(0.0f, 60.0f), 0.0f);
    EXPECT_FLOAT_EQ(float2expz(1.0f, 60.0f), 1.0f);
    // An exponential curve offset by 0.001 and divided by 1 - 0.001, so that 0 and 1 map exactly
    // to 0 and 1.
    EXPECT_NEAR(float2expz(0.5f, 60.0f), (0.001f * 31.622776f - 0.001f) / (1.0f - 0.001f), 1e-6);

    // Zero and negative inputs both clamp to the floor of 2^-16.
    EXPECT_FLOAT_EQ(ExpLinCoef(0.0f), 1.0f / 65536.0f);
    EXPECT_FLOAT_EQ(ExpLinCoef(-3.0f), 1.0f / 65536.0f);
    EXPECT_FLOAT_EQ(ExpLinCoef(1.0f), 1.0f);
    // The exponent runs as 16a - 16, so a = 0.5 gives 2^-8 and a = 1 gives 2^0.
    EXPECT_FLOAT_EQ(ExpLinCoef(0.5f), 1.0f / 256.0f);
    // Between two powers the line: a = 8.5 gives 2^-8 x 1.5.
    EXPECT_FLOAT_EQ(ExpLinCoef(8.5f / 16.0f), 1.5f / 256.0f);
}

} // namespace
