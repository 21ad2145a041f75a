#pragma once
// CVEQ: the numeric model of the vintage-style six-band equalizer effect.
// Band 1 is a low cut or low shelf, bands 2 to 5 are peaking bands built
// from band-pass sections (a feed-forward path for boost, a solved feedback
// path for cut), band 6 a high cut or high shelf; with input and output
// level, an optional non-linear class-A colouring stage and two VU
// followers.
//
// The model takes its 37 effect parameters in physical units (Hz, dB, Q,
// switches; NS_VEQ::kEffectParameterTable). filterPower gives the response
// of one band or of the whole equalizer for drawing; DoProcess runs the
// equalizer over blocks of stereo audio without allocating and without
// transcendental functions. All responses use the left channel's filters.

#include "mixwidgets/graphs/filters/cnlclassa.h"
#include "mixwidgets/graphs/filters/filter.h"
#include "mixwidgets/graphs/filters/filter2peq.h"
#include "mixwidgets/graphs/filters/myvumater.h"

#include <array>
#include <cstdint>

// The six band filters of one channel, in band order.
struct CEqAll {
    FILTER* band1;
    std::array<FILTER2PEQ*, 4> peaking; // bands 2 to 5
    FILTER* band6;
};

// The dither added to both channels: an explicit, seedable generator of
// values 0 .. 32767 (the C library's portable rand recurrence), so that a
// run is repeatable on every platform.
class CVEQDither {
public:
    static constexpr int kMax = 32767;
    explicit CVEQDither(std::uint32_t seed = 1) : m_state(seed) {}
    void seed(std::uint32_t seed) { m_state = seed; }
    int next()
    {
        m_state = m_state * 1103515245u + 12345u;
        return static_cast<int>((m_state / 65536u) % 32768u);
    }
    // (r - 16384) x 10^-23: centred, far below the smallest sample step.
    double value() { return static_cast<double>(next() - 16384) * 1e-16 * 1e-7; }

private:
    std::uint32_t m_state;
};

class CVEQ {
public:
    // The initial values, 44100 Hz; the filters get coefficients only when
    // parameters are set.
    CVEQ();
    CVEQ(const CVEQ&) = delete;
    CVEQ& operator=(const CVEQ&) = delete;

    // Stores the rate and passes it to the non-linear stages. Coefficients
    // are not recomputed: set the parameters again.
    void setSampleRate(double rate);
    double sampleRate() const { return m_sampleRate; }
    // One effect parameter in physical units; indices outside 0 .. 35 are
    // ignored (36, the rate, is set by setSampleRate only).
    void setParameter(long index, float value);

    // Two input and two output channels of frames samples.
    void DoProcess(float** inputs, float** outputs, long frames);
    void suspend();
    void resume() {}

    // The response in dB at f (limited to 0.48 x the rate): band 0 the whole
    // equalizer, 1 .. 6 one band; 0 for any other band.
    double filterPower(double frequency, short band) const;
    // The on switch of band 1 .. 6, else -1.
    int GetEqSwValue(short band) const;
    // Frequency and gain of band 1 .. 6, else -1.
    double GetEqFreqValue(short band) const;
    double GetEqLevValue(short band) const;
    // The Q of bands 2 .. 5, else -1.
    double GetEqQValue(short band) const;

    // Band 1's design by its type (0 high pass, 1 one-pole high pass, 2
    // first-order and 3 second-order low shelf), and band 6's mirror.
    void FirstEQSet(FILTER* filter, double frequency, double sampleRate, double gain) const;
    void LastEQSet(FILTER* filter, double frequency, double sampleRate, double gain) const;
    // One sample of one channel through the analog or the class-A topology.
    double filterMainAnalog(double x, CEqAll* chain);
    double filterMainClassA(double x, CEqAll* chain, CNLClassA* nl);
    // A meter position 0 .. 1 from a linear peak.
    static float _peak2db(double x);

    int analogMode() const { return m_analogMode; }
    int band1Type() const { return m_band1Type; }
    int band6Type() const { return m_band6Type; }
    double inputGain() const { return m_inputGain; }
    double outputGain() const { return m_outputGain; }
    double nlPreGain() const { return m_nlPreGain; }
    double nlPostGain() const { return m_nlPostGain; }
    const FILTER& band1Filter(int channel) const { return m_band1[channel & 1]; }
    const FILTER& band6Filter(int channel) const { return m_band6[channel & 1]; }
    // Band 2 .. 5 of a channel.
    const FILTER2PEQ& peakingFilter(int band, int channel) const { return m_peaking[(band - 2) & 3][channel & 1]; }
    const CNLClassA& nonLinearStage(int channel) const { return m_nl[channel & 1]; }
    const MyVuMater& vuFollower(int channel) const { return m_vu[channel & 1]; }
    CVEQDither& dither() { return m_dither; }

private:
    struct TPeakingBand {
        double gain;
        double Q;
        double freq;
    };

    void resetBands();
    void recomputeBand1();
    void recomputeBand6();
    void recomputePeaking(int band);
    void recomputeAll();
    void setStageShelves();
    // l: the input of the peaking bands with the cut bands' feedback solved;
    // boost: the sum of K y over the boosting bands.
    double solveCut(double x, CEqAll* chain) const;
    double sumBoost(double l, CEqAll* chain) const;
    void updateDelays(double l, CEqAll* chain);
    bool bandOn(int band) const { return m_bandOn[band - 1] != 0; }

    double m_sampleRate = 44100.0;
    std::int16_t m_analogMode = 0;
    double m_band1Gain = 0.0;
    double m_band1Freq = 100.0;
    std::array<TPeakingBand, 4> m_band {}; // bands 2 to 5
    double m_band6Gain = 0.0;
    double m_band6Freq = 3200.0;
    double m_inputGain = 1.0;
    double m_outputGain = 1.0;
    std::int16_t m_band1Type = 2;
    std::int16_t m_band6Type = 2;
    std::array<std::int16_t, 6> m_bandOn {1, 1, 1, 1, 1, 1};
    std::array<FILTER, 2> m_band1;
    std::array<std::array<FILTER2PEQ, 2>, 4> m_peaking;
    std::array<FILTER, 2> m_band6;
    std::array<CEqAll, 2> m_chain {};
    std::array<CNLClassA, 2> m_nl;
    std::int16_t m_nlRouting = 0;
    double m_lsvFreq = 1000.0;
    double m_lsvGain = 0.0;
    double m_sqMix = 0.0;
    double m_nlPreGain = 1.0;
    double m_nlPostGain = 1.0;
    std::int16_t m_tapeSw = 0;
    std::int16_t m_trSw = 0;
    std::array<MyVuMater, 2> m_vu;
    CVEQDither m_dither;
};
