#pragma once
// FILTER: a recursive (IIR) filter in double precision: a cascade of
// second-order sections plus an optional first-order section, the routines
// that design it (Butterworth, Chebyshev and inverse-Chebyshev high pass,
// low pass, band pass and band stop; first- and second-order shelves;
// peaking and Q-factor sections; one-pole smoothers) and its magnitude and
// phase.
//
// Frequencies are in Hz, gains in dB. Inside the designs w = tan(pi f / fs),
// the prewarped frequency of the bilinear transform.
//
// Section recursion: y = b0 x + b1 x1 + b2 x2 + c1 y1 + c2 y2, that is
// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 - c1 z^-1 - c2 z^-2); the feedback
// coefficients carry the sign that makes the recursion a sum. First-order
// section: y = fb0 x + fb1 x1 + fc1 y1.
//
// The per-sample routines (cal) allocate nothing and call no transcendental
// function; all that work happens when a design routine runs. A design at the
// filter's current order keeps its delays; only a change of order clears
// them. Arguments are expected valid (positive orders, 0 < f < fs / 2).

#include <vector>

class FILTER {
public:
    // Coefficients of one second-order section, in this order.
    enum { kB0, kB1, kB2, kC1, kC2, kCoefs };
    // Delays of one second-order section, in this order.
    enum { kX1, kX2, kY1, kY2, kDelays };

    // Order 2, all coefficients zero (output 0, power -100 dB).
    FILTER();
    explicit FILTER(long order);
    FILTER(const FILTER&) = delete;
    FILTER& operator=(const FILTER&) = delete;

    // Sets the order and allocates trunc(n / 2) zeroed sections; an odd
    // order uses the first-order section as well.
    void setOrder(long n);
    // Zeroes all coefficients and delays, the first-order section included.
    void clear();
    // Zeroes the delays and the first-order state only.
    void clearDelay();
    // Sets every delay value and the first-order state to v.
    void setDelay(double v);

    // One sample through the whole cascade.
    double cal(double x);
    double cal(long x) { return cal(static_cast<double>(x)); }
    // One sample through the first n / 2 sections, then the first-order
    // section when the order is odd.
    double cal(long n, double x);

    // Magnitude in dB at f (-100 where the response is 0).
    double power(double f, double fs) const;
    // Phase in radians at f, of every section, the first-order one included.
    double phase(double f, double fs) const;

    // Butterworth high and low pass of order n (order 2 without n).
    void setCoefHPF(long n, double f, double fs);
    void setCoefLPF(long n, double f, double fs);
    void setCoefHPF(double f, double fs) { setCoefHPF(2, f, fs); }
    void setCoefLPF(double f, double fs) { setCoefLPF(2, f, fs); }
    // Chebyshev (pass-band ripple R dB) and inverse Chebyshev (argument A:
    // a stop band 96 - A / 10 dB down) high and low pass of order n.
    void setCoefHPFChev(long n, double f, double R, double fs);
    void setCoefLPFChev(long n, double f, double R, double fs);
    void setCoefHPFIChev(long n, double f, double A, double fs);
    void setCoefLPFIChev(long n, double f, double A, double fs);
    // Band pass and band stop between f1 and f2 from a prototype of order n
    // (order 2n, n sections).
    void setCoefBPF(long n, double f1, double f2, double fs);
    void setCoefBPFChev(long n, double f1, double f2, double R, double fs);
    void setCoefBPFIChev(long n, double f1, double f2, double A, double fs);
    void setCoefBEF(long n, double f1, double f2, double fs);
    void setCoefBEFChev(long n, double f1, double f2, double R, double fs);
    void setCoefBEFIChev(long n, double f1, double f2, double A, double fs);

    // Order-2 sections with a Q: low pass, band pass of peak gain Q, band
    // pass of peak gain 1.
    void setCoefLPFQfct(double f, double Q, double fs);
    void setCoefBPFQfct(double f, double Q, double fs);
    void setCoefBPF_Q(double f, double Q, double fs);

    // Peaking sections (order 2): constant-Q boost with its exact inverse
    // as the cut, and the variant whose bandwidth follows the gain.
    void setCoef(double f, double fs, double gain, double Q) { setCoefPDFPQ(f, fs, gain, Q); }
    void setCoefPDFPQ(double f, double fs, double gain, double Q);
    void setCoefPDFCQ(double f, double fs, double gain, double Q);

    // First-order shelves (order 2, section 0 with b2 = c2 = 0).
    void setCoefLOWS_A(double f, double gain, double fs);
    void setCoefLOWS_B(double f, double gain, double fs);
    void setCoefHIGS_A(double f, double gain, double fs);
    void setCoefHIGS_B(double f, double gain, double fs);
    // Second-order shelves (order 2).
    void setCoefLOWS_2A(double f, double gain, double fs);
    void setCoefLOWS_2B(double f, double gain, double fs);
    void setCoefHIGS_2A(double f, double gain, double fs);
    void setCoefHIGS_2B(double f, double gain, double fs);
    // The shelves by kind: 1 (and no kind) the B form, any other kind the A form.
    void setCoefLOWS(double f, double gain, double fs) { setCoefLOWS_B(f, gain, fs); }
    void setCoefLOWS(double f, double gain, double fs, short kind);
    void setCoefLOWS_2(double f, double gain, double fs) { setCoefLOWS_2B(f, gain, fs); }
    void setCoefLOWS_2(double f, double gain, double fs, short kind);
    void setCoefHIGS(double f, double gain, double fs) { setCoefHIGS_B(f, gain, fs); }
    void setCoefHIGS(double f, double gain, double fs, short kind);
    void setCoefHIGS_2(double f, double gain, double fs) { setCoefHIGS_2B(f, gain, fs); }
    void setCoefHIGS_2(double f, double gain, double fs, short kind);

    // One-pole smoothers (order 1): from the coefficient alpha, or from a
    // cutoff with alpha = 1 - exp(-2 pi fc / fs).
    void setDcfLPF(double alpha);
    void setDcfLPF(double fc, double fs);
    // High pass g (x - x1) + g y1 with g = 1 - alpha / 2.
    void setDcfHPF(double alpha);
    void setDcfHPF(double fc, double fs);

    // Section builders: the bilinear transform of an analogue factor with
    // denominator s^2 + a s + b into the five coefficients at out.
    static void HpfCoefToZet(double a, double b, double* out);
    static void LpfCoefToZet(double a, double b, double* out);
    static void BpfCoefToZet(double a, double b, double* out);
    static void IChevHpfCoefToZet(double a, double b, double c, double* out);
    static void IChevLpfCoefToZet(double a, double b, double c, double* out);
    static void BefCoefToZet(double a, double b, double c, double* out);
    // Splits a prototype factor s^2 + a s + b into the two factors of the
    // band between the prewarped w1 and w2.
    static void BpfCoefTrans(double a, double b, double w1, double w2, double& a1, double& b1, double& a2,
                             double& b2);
    // The numerator terms of an inverse-Chebyshev band factor.
    static void BuboCoefTrans(double w1, double w2, double c, double* p, double* q);

    long order() const { return m_order; }
    int evenOrder() const { return m_evenOrder; }
    int oddOrder() const { return m_oddOrder; }
    int sections() const { return m_evenOrder / 2; }
    // The coefficients (kCoefs values) and delays (kDelays values) of a
    // section; null when the filter has none.
    const double* coefs(int section) const;
    const double* delays(int section) const;
    double fb0() const { return m_fb0; }
    double fb1() const { return m_fb1; }
    double fc1() const { return m_fc1; }

private:
    double* section(int s) { return m_coefs.data() + s * kCoefs; }
    // setOrder and clear when the order differs.
    void needOrder(long n);
    void scaleNumerator(int s, double factor);
    // Butterworth pole angle j of order n.
    static double butterworthAngle(long n, int j);
    void setFirstOrderHigh(double s);
    void setFirstOrderLow(double s);
    // Band designs: the two sections s and s + 1 of one prototype factor
    // s^2 + a s + b between w1 and w2, built with numerator terms c1 and c2,
    // the first scaled; and the last section of an odd prototype order.
    void bandPair(int s, double a, double b, double w1, double w2, double scale,
                  void (*build)(double, double, double, double*), double c1, double c2);
    void bandLast(long n, double a, double b, double scale, void (*build)(double, double, double, double*), double c);

    std::vector<double> m_delays;
    std::vector<double> m_coefs;
    double m_fx1 = 0.0;
    double m_fy1 = 0.0;
    double m_fb0 = 0.0;
    double m_fb1 = 0.0;
    double m_fc1 = 0.0;
    int m_evenOrder = 0;
    int m_oddOrder = 0;
    long m_order = 0;
};
