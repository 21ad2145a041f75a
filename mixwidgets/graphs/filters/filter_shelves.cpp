// FILTER: first- and second-order low and high shelves. The A and B forms
// differ in where the corner lies for a boost and for a cut.

#include "mixwidgets/graphs/filters/filter.h"

#include <cmath>
#include <numbers>

namespace {

// Same prewarping as the pass designs: the analog corner is tan(pi f / fs).
double prewarp(double f, double fs) { return std::tan(std::numbers::pi * f / fs); }

// The linear factor of a gain in dB: 6 dB gives about 1.995 and -6 dB about 0.501.
double factor(double gain) { return std::pow(10.0, gain / 20.0); }

// A first-order shelf in a second-order section.
void firstOrder(double* c, double b0, double b1, double c1)
{
    c[FILTER::kB0] = b0;
    c[FILTER::kB1] = b1;
    // With b2 and c2 at zero, the second-order section runs as a first-order one.
    c[FILTER::kB2] = 0.0;
    c[FILTER::kC1] = c1;
    c[FILTER::kC2] = 0.0;
}

void secondOrder(double* c, double b0, double b1, double b2, double c1, double c2)
{
    c[FILTER::kB0] = b0;
    c[FILTER::kB1] = b1;
    c[FILTER::kB2] = b2;
    c[FILTER::kC1] = c1;
    c[FILTER::kC2] = c2;
}

constexpr double kSqrt2 = std::numbers::sqrt2;

} // namespace

// ---------------------------------------------------------------------------
// First order

void FILTER::setCoefLOWS_A(double f, double gain, double fs)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    const double A = factor(std::fabs(gain));
    // The boost is (s + A w) / (s + w) and the cut is its inverse, (s + w) / (s + A w): the pole
    // stays at w for a boost and moves to A w for a cut. DC gain of the boost: (b0 + b1) / (1 -
    // c1) = (2 A w / (1 + w)) / (2 w / (1 + w)) = A.
    if (gain >= 0.0)
        firstOrder(section(0), (1.0 + A * w) / (1.0 + w), -(1.0 - A * w) / (1.0 + w), (1.0 - w) / (1.0 + w));
    else
        firstOrder(section(0), (1.0 + w) / (1.0 + A * w), -(1.0 - w) / (1.0 + A * w), (1.0 - A * w) / (1.0 + A * w));
}

void FILTER::setCoefLOWS_B(double f, double gain, double fs)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    const double A = factor(gain);
    // Here the gain is signed. The boost is (s + w) / (s + w / A), with its pole moved to w / A;
    // the cut is (s + A w) / (s + w), with A < 1 and the pole kept at w. Each has DC gain A and
    // tends to 1 at Nyquist.
    if (gain >= 0.0)
        firstOrder(section(0), A * (1.0 + w) / (A + w), -A * (1.0 - w) / (A + w), (A - w) / (A + w));
    else
        firstOrder(section(0), (1.0 + A * w) / (1.0 + w), -(1.0 - A * w) / (1.0 + w), (1.0 - w) / (1.0 + w));
}

void FILTER::setCoefHIGS_A(double f, double gain, double fs)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    const double A = factor(gain);
    // The gain is signed. The boost is (A s + w) / (s + w) and the cut A (s + w) / (s + A w), with
    // A < 1: unit gain at DC and A toward Nyquist.
    if (gain >= 0.0)
        firstOrder(section(0), (A + w) / (1.0 + w), -(A - w) / (1.0 + w), (1.0 - w) / (1.0 + w));
    else
        firstOrder(section(0), A * (1.0 + w) / (1.0 + A * w), -A * (1.0 - w) / (1.0 + A * w),
                   (1.0 - A * w) / (1.0 + A * w));
}

void FILTER::setCoefHIGS_B(double f, double gain, double fs)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    const double A = factor(std::fabs(gain));
    // The boost is A (s + w) / (s + A w) and the cut (s / A + w) / (s + w): unit gain at DC, and A
    // or 1 / A toward Nyquist.
    if (gain >= 0.0)
        firstOrder(section(0), A * (1.0 + w) / (1.0 + A * w), -A * (1.0 - w) / (1.0 + A * w),
                   (1.0 - A * w) / (1.0 + A * w));
    else
        firstOrder(section(0), (w + 1.0 / A) / (1.0 + w), -(1.0 - A * w) / (A * (1.0 + w)), (1.0 - w) / (1.0 + w));
}

// ---------------------------------------------------------------------------
// Second order

void FILTER::setCoefLOWS_2A(double f, double gain, double fs)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    const double A = factor(std::fabs(gain));
    const double W = w * w;
    const double G = kSqrt2 * std::sqrt(A) * w;
    const double H = A * W;
    const double N = 1.0 + G + H;
    const double M = 1.0 + kSqrt2 * w + W;
    // The boost is (s^2 + sqrt(2 A) w s + A w^2) / (s^2 + sqrt2 w s + w^2), with zeros at sqrt(A)
    // w, Butterworth poles at w and DC gain H / W = A; the cut swaps numerator and denominator and
    // renormalises by N.
    if (gain >= 0.0)
        secondOrder(section(0), N / M, -2.0 * (1.0 - H) / M, (1.0 - G + H) / M, 2.0 * (1.0 - W) / M,
                    (kSqrt2 * w - 1.0 - W) / M);
    else
        secondOrder(section(0), M / N, -2.0 * (1.0 - W) / N, (1.0 - kSqrt2 * w + W) / N, 2.0 * (1.0 - H) / N,
                    (G - 1.0 - H) / N);
}

void FILTER::setCoefLOWS_2B(double f, double gain, double fs)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    const double A = factor(std::fabs(gain));
    const double r = std::sqrt(A);
    const double W = w * w;
    const double d = W / A;
    const double N = 1.0 + kSqrt2 * w + W;
    const double M = 1.0 + kSqrt2 * w / r + d;
    // The boost puts the poles at w / sqrt(A), over Butterworth zeros at w, for a DC gain of W / d
    // = A; the cut is its exact inverse.
    if (gain >= 0.0)
        secondOrder(section(0), N / M, -2.0 * (1.0 - W) / M, (1.0 - kSqrt2 * w + W) / M, 2.0 * (1.0 - d) / M,
                    (kSqrt2 * w / r - 1.0 - d) / M);
    else
        secondOrder(section(0), M / N, -2.0 * (1.0 - d) / N, (1.0 - kSqrt2 * w / r + d) / N, 2.0 * (1.0 - W) / N,
                    (kSqrt2 * w - 1.0 - W) / N);
}

void FILTER::setCoefHIGS_2A(double f, double gain, double fs)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    const double A = factor(std::fabs(gain));
    const double r = std::sqrt(A);
    const double W = w * w;
    const double h = W / A;
    const double N = 1.0 + kSqrt2 * w / r + h;
    const double M = 1.0 + kSqrt2 * w + W;
    // The boost is A (s^2 + sqrt2 (w / r) s + w^2 / A) / (s^2 + sqrt2 w s + w^2): DC gain A (w^2 /
    // A) / w^2 = 1, and A toward Nyquist. In the cut, the b terms are divided by A N but the
    // feedback terms by N alone, which gives 1 / A toward Nyquist.
    if (gain >= 0.0)
        secondOrder(section(0), A * N / M, -2.0 * A * (1.0 - h) / M, A * (1.0 - kSqrt2 * w / r + h) / M,
                    2.0 * (1.0 - W) / M, (kSqrt2 * w - 1.0 - W) / M);
    else
        secondOrder(section(0), M / (A * N), -2.0 * (1.0 - W) / (A * N), (1.0 - kSqrt2 * w + W) / (A * N),
                    2.0 * (1.0 - h) / N, (kSqrt2 * w / r - 1.0 - h) / N);
}

void FILTER::setCoefHIGS_2B(double f, double gain, double fs)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    const double A = factor(std::fabs(gain));
    const double W = w * w;
    const double G = kSqrt2 * std::sqrt(A) * w;
    const double L = A * W;
    const double N = 1.0 + kSqrt2 * w + W;
    const double M = 1.0 + G + L;
    // The boost is A times Butterworth zeros at w over poles of s^2 + sqrt(2 A) w s + A w^2; the
    // cut is the inverse. Both have unit DC gain, with A or 1 / A toward Nyquist.
    if (gain >= 0.0)
        secondOrder(section(0), A * N / M, -2.0 * A * (1.0 - W) / M, A * (1.0 - kSqrt2 * w + W) / M,
                    2.0 * (1.0 - L) / M, (G - 1.0 - L) / M);
    else
        secondOrder(section(0), M / (A * N), -2.0 * (1.0 - L) / (A * N), (1.0 - G + L) / (A * N),
                    2.0 * (1.0 - W) / N, (kSqrt2 * w - 1.0 - W) / N);
}

// ---------------------------------------------------------------------------
// By kind: 1 the B form, any other kind the A form

void FILTER::setCoefLOWS(double f, double gain, double fs, short kind)
{
    (this->*(kind == 1 ? &FILTER::setCoefLOWS_B : &FILTER::setCoefLOWS_A))(f, gain, fs);
}

// A member pointer picks the form: kind 1 selects B, and every other value, 0 included, selects A.
void FILTER::setCoefLOWS_2(double f, double gain, double fs, short kind)
{
    (this->*(kind == 1 ? &FILTER::setCoefLOWS_2B : &FILTER::setCoefLOWS_2A))(f, gain, fs);
}

void FILTER::setCoefHIGS(double f, double gain, double fs, short kind)
{
    (this->*(kind == 1 ? &FILTER::setCoefHIGS_B : &FILTER::setCoefHIGS_A))(f, gain, fs);
}

void FILTER::setCoefHIGS_2(double f, double gain, double fs, short kind)
{
    (this->*(kind == 1 ? &FILTER::setCoefHIGS_2B : &FILTER::setCoefHIGS_2A))(f, gain, fs);
}
