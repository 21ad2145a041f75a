// FILTER: storage, the per-sample cascade, magnitude and phase, and the
// order-2 designs with a Q (Q-factor and peaking sections) and the one-pole
// smoothers. The pass, band and shelf designs are in filter_pass.cpp and
// filter_shelves.cpp.

#include "mixwidgets/graphs/filters/filter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

FILTER::FILTER() { setOrder(2); }

FILTER::FILTER(long order) { setOrder(order); }

void FILTER::setOrder(long n)
{
    m_order = n;
    m_evenOrder = n > 0 ? static_cast<int>(2 * (n / 2)) : 0;
    m_oddOrder = n > 0 ? static_cast<int>(n - m_evenOrder) : 0;
    m_coefs.assign(static_cast<size_t>(sections()) * kCoefs, 0.0);
    m_delays.assign(static_cast<size_t>(sections()) * kDelays, 0.0);
}

void FILTER::clear()
{
    std::fill(m_coefs.begin(), m_coefs.end(), 0.0);
    std::fill(m_delays.begin(), m_delays.end(), 0.0);
    m_fb0 = m_fb1 = m_fc1 = 0.0;
    m_fx1 = m_fy1 = 0.0;
}

void FILTER::clearDelay()
{
    std::fill(m_delays.begin(), m_delays.end(), 0.0);
    m_fx1 = m_fy1 = 0.0;
}

void FILTER::setDelay(double v)
{
    std::fill(m_delays.begin(), m_delays.end(), v);
    m_fx1 = m_fy1 = v;
}

const double* FILTER::coefs(int s) const
{
    return s >= 0 && s < sections() ? m_coefs.data() + s * kCoefs : nullptr;
}

const double* FILTER::delays(int s) const
{
    return s >= 0 && s < sections() ? m_delays.data() + s * kDelays : nullptr;
}

void FILTER::needOrder(long n)
{
    if (m_order != n) {
        setOrder(n);
        clear();
    }
}

void FILTER::scaleNumerator(int s, double factor)
{
    double* c = section(s);
    c[kB0] *= factor;
    c[kB1] *= factor;
    c[kB2] *= factor;
}

// ---------------------------------------------------------------------------
// Processing

double FILTER::cal(double x)
{
    return cal(m_evenOrder, x);
}

double FILTER::cal(long n, double x)
{
    const int count = std::min(static_cast<long>(sections()), std::max(n, 0L) / 2);
    const double* c = m_coefs.data();
    double* d = m_delays.data();
    for (int s = 0; s < count; ++s, c += kCoefs, d += kDelays) {
        const double y = c[kB0] * x + c[kB1] * d[kX1] + c[kB2] * d[kX2] + c[kC1] * d[kY1] + c[kC2] * d[kY2];
        d[kX2] = d[kX1];
        d[kX1] = x;
        d[kY2] = d[kY1];
        d[kY1] = y;
        x = y;
    }
    if (m_oddOrder) {
        const double y = m_fb0 * x + m_fb1 * m_fx1 + m_fc1 * m_fy1;
        m_fx1 = x;
        m_fy1 = y;
        x = y;
    }
    return x;
}

// ---------------------------------------------------------------------------
// Response

namespace {

using Complex = std::complex<double>;

// The product of every section's response at omega = 2 pi f / fs.
Complex response(const FILTER& filter, double f, double fs)
{
    const double omega = 2.0 * std::numbers::pi * f / fs;
    const Complex z1 = std::polar(1.0, -omega); // z^-1
    const Complex z2 = z1 * z1;
    Complex h(1.0, 0.0);
    for (int s = 0; s < filter.sections(); ++s) {
        const double* c = filter.coefs(s);
        h *= (c[FILTER::kB0] + c[FILTER::kB1] * z1 + c[FILTER::kB2] * z2)
            / (1.0 - c[FILTER::kC1] * z1 - c[FILTER::kC2] * z2);
    }
    if (filter.oddOrder())
        h *= (filter.fb0() + filter.fb1() * z1) / (1.0 - filter.fc1() * z1);
    return h;
}

} // namespace

double FILTER::power(double f, double fs) const
{
    const double squared = std::norm(response(*this, f, fs));
    return squared > 0.0 ? 10.0 * std::log10(squared) : -100.0;
}

double FILTER::phase(double f, double fs) const
{
    const Complex h = response(*this, f, fs);
    return std::atan2(h.imag(), h.real());
}

// ---------------------------------------------------------------------------
// Order-2 sections with a Q

namespace {

double prewarp(double f, double fs) { return std::tan(std::numbers::pi * f / fs); }

} // namespace

namespace {

// An order-2 section over den = 1 + w / Q + w^2 with the numerator (n0, n1,
// n2) / den.
void qSection(double* c, double w, double Q, double n0, double n1, double n2)
{
    const double den = 1.0 + w / Q + w * w;
    c[FILTER::kB0] = n0 / den;
    c[FILTER::kB1] = n1 / den;
    c[FILTER::kB2] = n2 / den;
    c[FILTER::kC1] = 2.0 * (1.0 - w * w) / den;
    c[FILTER::kC2] = -(1.0 - w / Q + w * w) / den;
}

} // namespace

void FILTER::setCoefLPFQfct(double f, double Q, double fs)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    qSection(section(0), w, Q, w * w, 2.0 * w * w, w * w);
}

void FILTER::setCoefBPFQfct(double f, double Q, double fs)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    qSection(section(0), w, Q, w, 0.0, -w);
}

void FILTER::setCoefBPF_Q(double f, double Q, double fs)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    qSection(section(0), w, Q, w / Q, 0.0, -w / Q);
}

namespace {

// A peaking section from the four polynomial values: numerator (n, -2h, nm),
// denominator (d, -2h, dm), normalised by d.
void peaking(double* c, double n, double nm, double d, double dm, double h)
{
    c[FILTER::kB0] = n / d;
    c[FILTER::kB1] = -2.0 * h / d;
    c[FILTER::kB2] = nm / d;
    c[FILTER::kC1] = 2.0 * h / d;
    c[FILTER::kC2] = -dm / d;
}

struct PeakingTerms {
    double P;
    double Pm;
    double E;
    double Em;
    double h;
};

// The polynomial values of a peaking section at w: the plain band (P, Pm)
// and the band with the bandwidth term e (E, Em).
PeakingTerms peakingTerms(double w, double Q, double e)
{
    return {1.0 + w / Q + w * w, 1.0 - w / Q + w * w, 1.0 + e + w * w, 1.0 - e + w * w, 1.0 - w * w};
}

} // namespace

void FILTER::setCoefPDFPQ(double f, double fs, double gain, double Q)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    const double A = std::pow(10.0, std::fabs(gain) / 20.0);
    const PeakingTerms t = peakingTerms(w, Q, A * w / Q);
    if (gain >= 0.0)
        peaking(section(0), t.E, t.Em, t.P, t.Pm, t.h);
    else
        peaking(section(0), t.P, t.Pm, t.E, t.Em, t.h);
}

void FILTER::setCoefPDFCQ(double f, double fs, double gain, double Q)
{
    needOrder(2);
    const double w = prewarp(f, fs);
    const double A = std::pow(10.0, std::fabs(gain) / 20.0);
    const PeakingTerms t = peakingTerms(w, Q, w / (Q * A));
    if (gain >= 0.0)
        peaking(section(0), t.P, t.Pm, t.E, t.Em, t.h);
    else
        peaking(section(0), t.E, t.Em, t.P, t.Pm, t.h);
}

// ---------------------------------------------------------------------------
// One-pole smoothers

void FILTER::setDcfLPF(double alpha)
{
    needOrder(1);
    m_fb0 = alpha;
    m_fb1 = 0.0;
    m_fc1 = 1.0 - alpha;
}

void FILTER::setDcfLPF(double fc, double fs)
{
    setDcfLPF(1.0 - std::exp(-2.0 * std::numbers::pi * fc / fs));
}

// The pole lies at 1 - alpha / 2, not 1 - alpha, so the -3 dB point falls
// near half the given cutoff. The graphs draw the console's own model of
// this filter, so it is kept as it is.
void FILTER::setDcfHPF(double alpha)
{
    needOrder(1);
    const double g = 1.0 - alpha / 2.0;
    m_fb0 = g;
    m_fb1 = -g;
    m_fc1 = g;
}

void FILTER::setDcfHPF(double fc, double fs)
{
    setDcfHPF(1.0 - std::exp(-2.0 * std::numbers::pi * fc / fs));
}
