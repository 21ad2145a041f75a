// FILTER: the pass and band designs (Butterworth, Chebyshev and inverse
// Chebyshev high pass, low pass, band pass and band stop) and the bilinear
// section builders they share.

#include "mixwidgets/graphs/filters/filter.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The analog corner that the bilinear transform s = (1 - z^-1) / (1 + z^-1) maps onto f, so each
// design's corner lands exactly at f: f = fs / 4 gives tan(pi / 4) = 1.
double prewarp(double f, double fs) { return std::tan(kPi * f / fs); }

// The Chebyshev prototype of order n: eps and mu, from the pass-band ripple
// (R dB) or, for the inverse form, from the stop band 96 - A / 10 dB down.
struct Prototype {
    double eps;
    double mu;

    static Prototype chebyshev(long n, double R)
    {
        // R = 1 dB gives eps = sqrt(10^0.1 - 1), about 0.509; mu is asinh(1 / eps) / n, written
        // out with log and sqrt.
        const double eps = std::sqrt(std::pow(10.0, R / 10.0) - 1.0);
        return {eps, std::log(1.0 / eps + std::sqrt(1.0 / (eps * eps) + 1.0)) / static_cast<double>(n)};
    }
    static Prototype inverse(long n, double A)
    {
        // The inverse form takes eps from the stop-band depth, and mu is asinh(eps) / n rather
        // than asinh(1 / eps) / n.
        const double eps = std::sqrt(std::pow(10.0, (96.0 - A / 10.0) / 10.0) - 1.0);
        return {eps, std::log(eps + std::sqrt(eps * eps + 1.0)) / static_cast<double>(n)};
    }
    // The gain of an even order's ripple at the band edge.
    double evenScale() const { return 1.0 / std::sqrt(1.0 + eps * eps); }
};

// The pole pair of factor i (i = 1, 3, .. below n) of a Chebyshev prototype.
struct Factor {
    double theta;
    double sigma; // the (negative) real part
    double D;     // the squared magnitude

    // The pair's poles are sigma ± j cosh(mu) cos(theta), so D is the constant term of s^2 - 2
    // sigma s + D; n = 2, i = 1 gives theta = pi / 4.
    Factor(long n, long i, const Prototype& p)
    {
        theta = static_cast<double>(i) * kPi / (2.0 * static_cast<double>(n));
        sigma = -std::sinh(p.mu) * std::sin(theta);
        const double c = std::cosh(p.mu) * std::cos(theta);
        D = sigma * sigma + c * c;
    }
    double cos2() const { return std::cos(theta) * std::cos(theta); }
};

// Substituting s into s^2 + a s + b and multiplying by (1 + z^-1)^2 gives (1 + a + b) + 2 (b - 1)
// z^-1 + (1 - a + b) z^-2; dividing by den gives the normalised denominator, and C1 and C2 are its
// z^-1 and z^-2 coefficients with the sign flipped.
void denominator(double a, double b, double den, double* out)
{
    out[FILTER::kC1] = 2.0 * (1.0 - b) / den;
    out[FILTER::kC2] = -(1.0 - a + b) / den;
}

} // namespace

// ---------------------------------------------------------------------------
// Section builders

void FILTER::HpfCoefToZet(double a, double b, double* out)
{
    // The numerator (1 - z^-1)^2 is the transform of s^2: the section is s^2 / (s^2 + a s + b),
    // with zero gain at DC.
    const double den = 1.0 + a + b;
    out[kB0] = 1.0 / den;
    out[kB1] = -2.0 / den;
    out[kB2] = 1.0 / den;
    denominator(a, b, den, out);
}

void FILTER::LpfCoefToZet(double a, double b, double* out)
{
    const double den = 1.0 + a + b;
    // The numerator (1 + z^-1)^2 is the transform of 1: the section is 1 / (s^2 + a s + b) until a
    // caller scales the numerator.
    out[kB0] = 1.0 / den;
    out[kB1] = 2.0 / den;
    out[kB2] = 1.0 / den;
    denominator(a, b, den, out);
}

void FILTER::BpfCoefToZet(double a, double b, double* out)
{
    const double den = 1.0 + a + b;
    // The numerator 1 - z^-2 = (1 - z^-1)(1 + z^-1) is the transform of s: s / (s^2 + a s + b),
    // zero at DC and at Nyquist.
    out[kB0] = 1.0 / den;
    out[kB1] = 0.0;
    out[kB2] = -1.0 / den;
    denominator(a, b, den, out);
}

void FILTER::IChevHpfCoefToZet(double a, double b, double c, double* out)
{
    // The numerator is (1 - z^-1)^2 + c (1 + z^-1)^2, the transform of s^2 + c, with zeros at s =
    // ±j sqrt(c); the two builders below give the same coefficients.
    const double den = 1.0 + a + b;
    out[kB0] = (1.0 + c) / den;
    out[kB1] = -2.0 * (1.0 - c) / den;
    out[kB2] = (1.0 + c) / den;
    denominator(a, b, den, out);
}

void FILTER::IChevLpfCoefToZet(double a, double b, double c, double* out)
{
    const double den = 1.0 + a + b;
    out[kB0] = (1.0 + c) / den;
    out[kB1] = 2.0 * (c - 1.0) / den;
    out[kB2] = (1.0 + c) / den;
    denominator(a, b, den, out);
}

void FILTER::BefCoefToZet(double a, double b, double c, double* out)
{
    const double den = 1.0 + a + b;
    out[kB0] = (1.0 + c) / den;
    out[kB1] = -2.0 * (1.0 - c) / den;
    out[kB2] = (1.0 + c) / den;
    denominator(a, b, den, out);
}

void FILTER::BpfCoefTrans(double a, double b, double w1, double w2, double& a1, double& b1, double& a2, double& b2)
{
    // The band-pass substitution turns the prototype pair s^2 + a s + b into a quartic around the
    // geometric centre w0, factored here into two quadratics; B is the bandwidth relative to w0.
    // Alpha and beta are the negated real part and the imaginary part of the prototype poles, each
    // times B, so 4 b > a^2 is required or beta is NaN.
    const double w0 = std::sqrt(w1 * w2);
    const double B = (w2 - w1) / w0;
    const double alpha = a * B / 2.0;
    const double beta = B * std::sqrt(4.0 * b - a * a) / 2.0;
    const double g = beta * beta + 4.0 - alpha * alpha;
    const double r = std::sqrt(g / 2.0 + std::sqrt(g * g / 4.0 + alpha * alpha * beta * beta));
    const double h1 = alpha + alpha * beta / r;
    const double h2 = alpha - alpha * beta / r;
    // The two factors satisfy a1 + a2 = a (w2 - w1) and b1 b2 = w0^4, the quartic's constant term.
    a1 = w0 * h1;
    b1 = w0 * w0 * (h1 * h1 + (beta + r) * (beta + r)) / 4.0;
    a2 = w0 * h2;
    b2 = w0 * w0 * (h2 * h2 + (beta - r) * (beta - r)) / 4.0;
}

void FILTER::BuboCoefTrans(double w1, double w2, double c, double* p, double* q)
{
    // Under the same substitution a prototype zero factor s^2 + c becomes two zero terms with p q
    // = (w1 w2)^2, p above the squared centre and q below it; a null pointer skips that result.
    const double d = 2.0 * w1 * w2 / ((w2 - w1) * (w2 - w1));
    const double e = (std::sqrt(2.0 * d + c) + std::sqrt(c)) / 2.0;
    const double g = (std::sqrt(2.0 * d + c) - std::sqrt(c)) / 2.0;
    if (p)
        *p = w1 * w2 * e / g;
    if (q)
        *q = w1 * w2 * g / e;
}

// ---------------------------------------------------------------------------
// Butterworth

double FILTER::butterworthAngle(long n, int j)
{
    // -2 cos of this angle is the s coefficient of pole pair j: n = 2, j = 0 gives 3 pi / 4 and a
    // = sqrt(2).
    return static_cast<double>(n + 1 + 2 * j) * kPi / (2.0 * static_cast<double>(n));
}

void FILTER::setFirstOrderHigh(double s)
{
    // High pass with its pole at s: b0 + b1 = 0 gives zero DC gain, and at Nyquist (b0 - b1) / (1
    // + c1) = 1.
    m_fb0 = 1.0 / (1.0 + s);
    m_fb1 = -1.0 / (1.0 + s);
    m_fc1 = (1.0 - s) / (1.0 + s);
}

void FILTER::setFirstOrderLow(double s)
{
    // b0 = b1 gives zero gain at Nyquist; the DC gain (b0 + b1) / (1 - c1) is (2 s / (1 + s)) / (2
    // s / (1 + s)) = 1.
    m_fb0 = s / (1.0 + s);
    m_fb1 = s / (1.0 + s);
    m_fc1 = (1.0 - s) / (1.0 + s);
}

void FILTER::setCoefHPF(long n, double f, double fs)
{
    needOrder(n);
    const double w = prewarp(f, fs);
    // Each section is s^2 / (s^2 + a s + w^2), with a taken from pole j's angle; an odd order adds
    // the first-order part at w.
    for (int j = 0; j < sections(); ++j)
        HpfCoefToZet(-2.0 * std::cos(butterworthAngle(n, j)) * w, w * w, section(j));
    if (m_oddOrder)
        setFirstOrderHigh(w);
}

void FILTER::setCoefLPF(long n, double f, double fs)
{
    needOrder(n);
    const double w = prewarp(f, fs);
    for (int j = 0; j < sections(); ++j) {
        LpfCoefToZet(-2.0 * std::cos(butterworthAngle(n, j)) * w, w * w, section(j));
        // After scaling, each section is w^2 / (s^2 + a s + w^2), with unit gain at DC.
        scaleNumerator(j, w * w);
    }
    if (m_oddOrder)
        setFirstOrderLow(w);
}

// ---------------------------------------------------------------------------
// Chebyshev and inverse Chebyshev

void FILTER::setCoefHPFChev(long n, double f, double R, double fs)
{
    needOrder(n);
    const double w = prewarp(f, fs);
    const Prototype p = Prototype::chebyshev(n, R);
    // Odd i only: i = 1, 3, .. below n gives floor(n / 2) pairs in sections i / 2 (n = 5 fills
    // sections 0 and 1); an odd order's real pole goes to the first-order part.
    for (long i = 1; i < n; i += 2) {
        const Factor k(n, i, p);
        // The pair s^2 - 2 sigma s + D with s replaced by w / s, divided by D: the high-pass image
        // of the prototype.
        HpfCoefToZet(-2.0 * k.sigma * w / k.D, w * w / k.D, section(static_cast<int>(i / 2)));
    }
    // An odd order's real pole -sinh(mu) becomes w / sinh(mu). An even order's prototype has gain
    // 10^(-R / 20) at the pass band's end (0.891 for R = 1 dB), while each section has 1 there, so
    // section 0 takes that factor; a design with no sections skips it.
    if (m_oddOrder)
        setFirstOrderHigh(w / std::sinh(p.mu));
    else if (sections() > 0)
        scaleNumerator(0, p.evenScale());
}

void FILTER::setCoefLPFChev(long n, double f, double R, double fs)
{
    needOrder(n);
    const double w = prewarp(f, fs);
    const Prototype p = Prototype::chebyshev(n, R);
    for (long i = 1; i < n; i += 2) {
        const Factor k(n, i, p);
        const int s = static_cast<int>(i / 2);
        // With s scaled by 1 / w, the pair becomes s^2 - 2 sigma w s + D w^2, and the numerator D
        // w^2 gives each section unit DC gain.
        LpfCoefToZet(-2.0 * k.sigma * w, k.D * w * w, section(s));
        scaleNumerator(s, k.D * w * w);
    }
    if (m_oddOrder)
        setFirstOrderLow(std::sinh(p.mu) * w);
    else if (sections() > 0)
        scaleNumerator(0, p.evenScale());
}

void FILTER::setCoefHPFIChev(long n, double f, double A, double fs)
{
    needOrder(n);
    const double w = prewarp(f, fs);
    const Prototype p = Prototype::inverse(n, A);
    for (long i = 1; i < n; i += 2) {
        const Factor k(n, i, p);
        // The zero term w^2 cos^2(theta) puts this section's notch at w cos(theta), below the
        // corner; since s^2 leads both numerator and denominator, the gain tends to 1 at Nyquist.
        IChevHpfCoefToZet(-2.0 * k.sigma * w, k.D * w * w, w * w * k.cos2(), section(static_cast<int>(i / 2)));
    }
    if (m_oddOrder)
        setFirstOrderHigh(std::sinh(p.mu) * w);
}

void FILTER::setCoefLPFIChev(long n, double f, double A, double fs)
{
    needOrder(n);
    const double w = prewarp(f, fs);
    const Prototype p = Prototype::inverse(n, A);
    for (long i = 1; i < n; i += 2) {
        const Factor k(n, i, p);
        const int s = static_cast<int>(i / 2);
        // The notch lies at w / cos(theta), above the corner; the numerator factor cos^2 / D gives
        // unit DC gain: (w^2 / cos^2 · cos^2 / D) / (w^2 / D) = 1.
        IChevLpfCoefToZet(-2.0 * k.sigma * w / k.D, w * w / k.D, w * w / k.cos2(), section(s));
        scaleNumerator(s, k.cos2() / k.D);
    }
    if (m_oddOrder)
        setFirstOrderLow(w / std::sinh(p.mu));
}

// ---------------------------------------------------------------------------
// Band pass and band stop (prototype order n: filter order 2n, n sections)

namespace {

// A section builder with a numerator term c, and the pass builder in that
// form (it has none).
using Builder = void (*)(double a, double b, double c, double* out);
// Adapts BpfCoefToZet to the Builder form by ignoring the c argument.
void passBuilder(double a, double b, double, double* out) { FILTER::BpfCoefToZet(a, b, out); }

} // namespace

void FILTER::bandPair(int s, double a, double b, double w1, double w2, double scale, Builder build, double c1,
                      double c2)
{
    double a1, b1, a2, b2;
    // One prototype pair becomes sections s and s + 1, each with its own zero term; the pair's
    // gain factor goes onto section s alone.
    BpfCoefTrans(a, b, w1, w2, a1, b1, a2, b2);
    build(a1, b1, c1, section(s));
    scaleNumerator(s, scale);
    build(a2, b2, c2, section(s + 1));
}

void FILTER::bandLast(long n, double a, double b, double scale, Builder build, double c)
{
    // Only an odd prototype order has a real pole. Its band image is a single quadratic, placed in
    // the last section (n - 1), after the pairs in 0 .. n - 2.
    if (n % 2 != 1)
        return;
    const int last = static_cast<int>(n - 1);
    build(a, b, c, section(last));
    scaleNumerator(last, scale);
}

void FILTER::setCoefBPF(long n, double f1, double f2, double fs)
{
    needOrder(2 * n);
    const double w1 = prewarp(f1, fs);
    const double w2 = prewarp(f2, fs);
    const double bw = w2 - w1;
    // n = 5 gives pairs in sections 0-1 and 2-3, with section 4 left to bandLast; each section's
    // numerator is s, so the factor bw^2 restores the pair's unit gain.
    for (int j = 0; j < n / 2; ++j)
        bandPair(2 * j, -2.0 * std::cos(butterworthAngle(n, j)), 1.0, w1, w2, bw * bw, passBuilder, 0.0, 0.0);
    // The real pole -1 becomes (bw s) / (s^2 + bw s + w1 w2), which is exactly 1 at the centre s =
    // j sqrt(w1 w2).
    bandLast(n, bw, w1 * w2, bw, passBuilder, 0.0);
}

void FILTER::setCoefBPFChev(long n, double f1, double f2, double R, double fs)
{
    needOrder(2 * n);
    const double w1 = prewarp(f1, fs);
    const double w2 = prewarp(f2, fs);
    const double bw = w2 - w1;
    const Prototype p = Prototype::chebyshev(n, R);
    for (long i = 1; i < n; i += 2) {
        const Factor k(n, i, p);
        // The numerator D gives the prototype pair unit DC gain, and bw^2 covers the two band-pass
        // numerators.
        bandPair(static_cast<int>(i - 1), -2.0 * k.sigma, k.D, w1, w2, bw * bw * k.D, passBuilder, 0.0, 0.0);
    }
    const double s = std::sinh(p.mu) * bw;
    bandLast(n, s, w1 * w2, s, passBuilder, 0.0);
    // As in the low and high passes, an even order starts its ripple at 10^(-R / 20), which
    // section 0 supplies.
    if (n % 2 == 0 && sections() > 0)
        scaleNumerator(0, p.evenScale());
}

void FILTER::setCoefBPFIChev(long n, double f1, double f2, double A, double fs)
{
    needOrder(2 * n);
    const double w1 = prewarp(f1, fs);
    const double w2 = prewarp(f2, fs);
    const Prototype p = Prototype::inverse(n, A);
    double zp, zq;
    for (long i = 1; i < n; i += 2) {
        const Factor k(n, i, p);
        // The prototype here is the pair with s replaced by 1 / s (divided by D) and the zero term
        // 1 / cos^2(theta); the factor cos^2 / D gives that prototype unit DC gain, and zp and zq
        // are its zeros in band form.
        BuboCoefTrans(w1, w2, 1.0 / k.cos2(), &zp, &zq);
        bandPair(static_cast<int>(i - 1), -2.0 * k.sigma / k.D, 1.0 / k.D, w1, w2, k.cos2() / k.D,
                 IChevLpfCoefToZet, zp, zq);
    }
    // The real pole moves to 1 / sinh(mu), which sets the bandwidth term.
    const double s = (w2 - w1) / std::sinh(p.mu);
    bandLast(n, s, w1 * w2, s, passBuilder, 0.0);
}

void FILTER::setCoefBEF(long n, double f1, double f2, double fs)
{
    needOrder(2 * n);
    const double w1 = prewarp(f1, fs);
    const double w2 = prewarp(f2, fs);
    const double centre2 = w1 * w2; // the squared centre
    for (int j = 0; j < n / 2; ++j)
        bandPair(2 * j, -2.0 * std::cos(butterworthAngle(n, j)), 1.0, w1, w2, 1.0, BefCoefToZet, centre2, centre2);
    // (s^2 + w1 w2) / (s^2 + (w2 - w1) s + w1 w2): notch at the centre, gain 1 at DC and at
    // Nyquist.
    bandLast(n, w2 - w1, centre2, 1.0, BefCoefToZet, centre2);
}

void FILTER::setCoefBEFChev(long n, double f1, double f2, double R, double fs)
{
    needOrder(2 * n);
    const double w1 = prewarp(f1, fs);
    const double w2 = prewarp(f2, fs);
    const double centre2 = w1 * w2; // the squared centre
    const Prototype p = Prototype::chebyshev(n, R);
    for (long i = 1; i < n; i += 2) {
        const Factor k(n, i, p);
        // The Chebyshev pair with s replaced by 1 / s and divided by D, so the band-pass
        // substitution yields a band stop.
        bandPair(static_cast<int>(i - 1), -2.0 * k.sigma / k.D, 1.0 / k.D, w1, w2, 1.0, BefCoefToZet, centre2, centre2);
    }
    // The reciprocal of the real pole -sinh(mu) sets the bandwidth term to (w2 - w1) / sinh(mu).
    bandLast(n, (w2 - w1) / std::sinh(p.mu), centre2, 1.0, BefCoefToZet, centre2);
    if (n % 2 == 0 && sections() > 0)
        scaleNumerator(0, p.evenScale());
}

void FILTER::setCoefBEFIChev(long n, double f1, double f2, double A, double fs)
{
    needOrder(2 * n);
    const double w1 = prewarp(f1, fs);
    const double w2 = prewarp(f2, fs);
    const Prototype p = Prototype::inverse(n, A);
    double zp, zq;
    for (long i = 1; i < n; i += 2) {
        const Factor k(n, i, p);
        // The pair s^2 - 2 sigma s + D and the zero term cos^2(theta), zeros at ±j cos(theta), go
        // in without the 1 / s step that the band-pass form applies.
        BuboCoefTrans(w1, w2, k.cos2(), &zp, &zq);
        bandPair(static_cast<int>(i - 1), -2.0 * k.sigma, k.D, w1, w2, 1.0, IChevLpfCoefToZet, zp, zq);
    }
    // The real pole's section uses the bandwidth (w2 - w1) sinh(mu) and a notch at the centre.
    bandLast(n, (w2 - w1) * std::sinh(p.mu), w1 * w2, 1.0, IChevLpfCoefToZet, w1 * w2);
}
