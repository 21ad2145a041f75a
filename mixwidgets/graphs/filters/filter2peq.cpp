// FILTER2PEQ: the band-pass section of the peaking bands.

#include "mixwidgets/graphs/filters/filter2peq.h"

#include <cmath>
#include <numbers>

namespace {

// The rate's Q correction above its corner frequency: e = c0 - cQ log2(Q)
// - cf f.
struct QCorrection {
    double c0;
    double cQ;
    double cf;
    double corner;
};

// Picks the set by rate: below 48000, below 88200, below 96000, else the last. At 44100 Hz with f
// = 10000 and Q = 1, e = 1.25513 - 0 - 0.4817 = 0.77343, so Q becomes 0.77343.
const QCorrection& correctionFor(double fs)
{
    static const QCorrection below48k {1.25513, 0.0301, 4.817e-5, 2000.0};
    static const QCorrection below88k {1.25686, 0.02143, 4.103e-5, 2000.0};
    static const QCorrection below96k {1.29486, 0.0317, 2.462e-5, 4000.0};
    static const QCorrection from96k {1.21531, 0.02382, 2.004e-5, 4000.0};
    if (fs < 48000.0)
        return below48k;
    if (fs < 88200.0)
        return below88k;
    if (fs < 96000.0)
        return below96k;
    return from96k;
}

} // namespace

FILTER2PEQ::FILTER2PEQ() { _setOrder(2); }

void FILTER2PEQ::_setOrder(long)
{
    m_order = 2;
    m_coefs.fill(0.0);
    m_state.fill(0.0);
}

void FILTER2PEQ::setCoefBPF_C(double f, double fs, double Q, double gain)
{
    // A zero gain gives eFlat, which solveCut and sumBoost both skip.
    m_mode = gain < 0.0 ? eCut : gain > 0.0 ? eBoost : eFlat;
    const QCorrection& c = correctionFor(fs);
    // Q is only scaled down, above the corner and when e <= 1; the 0.1 floor keeps Q positive even
    // when e drops to zero or below.
    if (f > c.corner) {
        const double e = c.c0 - c.cQ * std::log2(Q) - c.cf * f;
        if (e <= 1.0) {
            Q *= e;
            if (Q <= 0.1)
                Q = 0.1;
        }
    }
    // Boost and cut share K = 10^(|gain| / 20) - 1: 6 dB gives about 0.995, 0 dB gives 0.
    m_K = std::pow(10.0, std::fabs(gain) / 20.0) - 1.0;
    const double w = std::tan(2.0 * std::numbers::pi * f / fs * 0.5);
    const double m = 4.0 * w / Q;
    const double o = 4.0 * w * w;
    // r = 4 (1 + w / Q + w^2) gives the bilinear band pass of unit peak gain with numerator b0 (1
    // - z^-2); a1 and a2 carry the sign that the recursion subtracts.
    const double r = 4.0 + m + o;
    m_coefs[kA1] = (2.0 * o - 8.0) / r;
    m_coefs[kA2] = (4.0 - m + o) / r;
    m_coefs[kB0] = m / r;
    m_b0K = m_coefs[kB0] * m_K;
}

void FILTER2PEQ::setCoefByCopy(const FILTER2PEQ* src)
{
    // Copies coefficients and mode only; the destination's delay state stays as it was.
    if (!src || src == this)
        return;
    m_order = src->m_order;
    m_mode = src->m_mode;
    m_K = src->m_K;
    m_b0K = src->m_b0K;
    m_coefs = src->m_coefs;
}

std::complex<double> FILTER2PEQ::response_bpf(double f, double fs) const
{
    if (m_order == 0)
        return {1.0, 0.0};
    const double omega = 2.0 * std::numbers::pi * f / fs;
    const std::complex<double> z1 = std::polar(1.0, -omega);
    const std::complex<double> z2 = z1 * z1;
    // At the centre frequency this is 1, so a boost peaks at 1 + K = 10^(|gain| / 20) and a cut at
    // its inverse.
    return m_coefs[kB0] * (1.0 - z2) / (1.0 + m_coefs[kA1] * z1 + m_coefs[kA2] * z2);
}

double FILTER2PEQ::power_boost(double f, double fs, double K) const
{
    if (m_order == 0)
        return -100.0;
    // 1 + K H mirrors u = l + K BP(l) of the analog path; K comes from the caller, not m_K.
    const double squared = std::norm(1.0 + K * response_bpf(f, fs));
    return squared > 0.0 ? 10.0 * std::log10(squared) : -100.0;
}

double FILTER2PEQ::power_cut(double f, double fs, double K) const
{
    if (m_order == 0)
        return -100.0;
    // The inverse matches the solved feedback loop, l = x / (1 + K H).
    const double squared = std::norm(1.0 / (1.0 + K * response_bpf(f, fs)));
    return squared > 0.0 ? 10.0 * std::log10(squared) : -100.0;
}

double FILTER2PEQ::cal_cut() const
{
    if (m_order == 0)
        return 0.0;
    // The output without its b0 x term, that is everything known before the current input;
    // solveCut supplies b0 l through b0K.
    return -m_state[kB0X2] - m_coefs[kA1] * m_state[kY1] - m_coefs[kA2] * m_state[kY2];
}

double FILTER2PEQ::cal_boost(double x) const
{
    if (m_order == 0)
        return x;
    // The full output for x, computed without changing the state.
    return m_coefs[kB0] * x - m_state[kB0X2] - m_coefs[kA1] * m_state[kY1] - m_coefs[kA2] * m_state[kY2];
}

void FILTER2PEQ::dlyupdate_bpf(double x)
{
    // The state stores b0 x rather than x, so the x[n-2] term enters with b2 = -b0 and needs no
    // multiply.
    const double b0x = m_coefs[kB0] * x;
    const double y = b0x - m_state[kB0X2] - m_coefs[kA1] * m_state[kY1] - m_coefs[kA2] * m_state[kY2];
    m_state[kY2] = m_state[kY1];
    m_state[kY1] = y;
    m_state[kB0X2] = m_state[kB0X1];
    m_state[kB0X1] = b0x;
}
