#pragma once
// FILTER2PEQ: one band-pass section H(z) = b0 (1 - z^-2) / (1 + a1 z^-1 +
// a2 z^-2) with the extra state that peaking bands are built from: a boost
// band adds K times the band pass to its input (1 + K H), a cut band divides
// by the same term, solved sample by sample in a feedback loop. K is
// 10^(|gain| / 20) - 1.
//
// The per-sample routines (cal_cut, cal_boost, dlyupdate_bpf) allocate
// nothing and call no transcendental function.

#include <array>
#include <complex>

class FILTER2PEQ {
public:
    // The band's mode after a design.
    enum EMode { eUndesigned = 0, eCut = 1, eBoost = 2, eFlat = 3 };

    FILTER2PEQ();
    FILTER2PEQ(const FILTER2PEQ&) = delete;
    FILTER2PEQ& operator=(const FILTER2PEQ&) = delete;

    // Always order 2: zeroes the coefficients and the state (the argument
    // is not used).
    void _setOrder(long order);
    // Designs the band at f with the given Q and gain (dB): the mode, K and
    // the band pass, whose Q is narrowed above a corner frequency by the
    // rate's correction.
    void setCoefBPF_C(double f, double fs, double Q, double gain);
    // Copies order, mode, K and the coefficients; not the state.
    void setCoefByCopy(const FILTER2PEQ* src);

    // The band pass's response at f (1 without a section).
    std::complex<double> response_bpf(double f, double fs) const;
    // 10 log10 |1 + K H|^2 and 10 log10 |1 / (1 + K H)|^2, -100 where the
    // magnitude is 0 or there is no section.
    double power_boost(double f, double fs, double K) const;
    double power_cut(double f, double fs, double K) const;

    // The part of the next band-pass output that does not depend on the
    // next input (0 without a section).
    double cal_cut() const;
    // The next band-pass output for the input x (x without a section).
    double cal_boost(double x) const;
    // Advances the state with the input x.
    void dlyupdate_bpf(double x);

    long order() const { return m_order; }
    int mode() const { return m_mode; }
    double K() const { return m_K; }
    double b0K() const { return m_b0K; }
    double a1() const { return m_coefs[kA1]; }
    double a2() const { return m_coefs[kA2]; }
    double b0() const { return m_coefs[kB0]; }

private:
    enum { kA1, kA2, kB0 };
    enum { kY1, kY2, kB0X1, kB0X2 };

    std::array<double, 4> m_state {};
    std::array<double, 3> m_coefs {};
    long m_order = 2;
    int m_mode = eUndesigned;
    double m_K = 0.0;
    double m_b0K = 0.0;
};
