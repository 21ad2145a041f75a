// CVEQ: parameters, band designs and the response for drawing. The audio
// path is in cveq_process.cpp.

#include "mixwidgets/graphs/filters/cveq.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// A level in dB as a factor; exactly -100 dB is silence.
double levelFactor(float value) { return value == -100.0f ? 0.0 : std::pow(10.0, value / 20.0); }

// The linear height minus 1, the same for cut and boost: ±6 dB gives about 0.995.
double peakingK(double gain) { return std::pow(10.0, std::fabs(gain) / 20.0) - 1.0; }

// The corner a shelf is designed at, moved by the ratio k of prewarped
// frequencies.
double shelfCorner(double f, double fs, double k) { return fs / kPi * std::atan(k * std::tan(kPi * f / fs)); }

} // namespace

// Each channel's chain points into this object's own band-1, peaking and band-6 filters, the ones
// setParameter redesigns.
CVEQ::CVEQ()
{
    resetBands();
    for (int c = 0; c < 2; ++c) {
        CEqAll& chain = m_chain[c];
        chain.band1 = &m_band1[c];
        for (int k = 0; k < 4; ++k)
            chain.peaking[k] = &m_peaking[k][c];
        chain.band6 = &m_band6[c];
    }
    // Stores the rate and passes it to the stages; no band is designed here, so coefficients wait
    // for the first parameter that recomputes them.
    setSampleRate(44100.0);
}

// Defaults: both shelves type 2 at 0 dB, bands 2 .. 5 at 0 dB and Q 1 in octave steps from 200 Hz,
// all on, unity gains; no filter is redesigned.
void CVEQ::resetBands()
{
    m_band1Gain = 0.0;
    m_band1Freq = 100.0;
    const double freqs[4] = {200.0, 400.0, 800.0, 1600.0};
    for (int k = 0; k < 4; ++k)
        m_band[k] = {0.0, 1.0, freqs[k]};
    m_band6Gain = 0.0;
    m_band6Freq = 3200.0;
    m_band1Type = m_band6Type = 2;
    m_bandOn.fill(1);
    m_inputGain = m_outputGain = 1.0;
}

void CVEQ::setSampleRate(double rate)
{
    m_sampleRate = rate;
    for (CNLClassA& nl : m_nl)
        nl.setNLSampleRate(rate);
}

// ---------------------------------------------------------------------------
// Band designs

void CVEQ::FirstEQSet(FILTER* filter, double f, double fs, double gain) const
{
    // Types 0 and 1 build high-pass filters at f; higher types build low shelves whose corner
    // shelfCorner moves by 10 or √10. Example: 100 Hz at 44.1 kHz, ratio 10, gives about 998 Hz.
    switch (m_band1Type) {
    case 0:
        filter->setCoefHPF(2, f, fs);
        break;
    case 1:
        filter->setDcfHPF(f, fs);
        break;
    case 2:
        filter->setCoefLOWS(shelfCorner(f, fs, 10.0), gain, fs);
        break;
    default:
        filter->setCoefLOWS_2(shelfCorner(f, fs, std::sqrt(10.0)), gain, fs);
        break;
    }
}

void CVEQ::LastEQSet(FILTER* filter, double f, double fs, double gain) const
{
    // Mirrors FirstEQSet with low-pass filters and high shelves; ratios 0.1 and 1/√10 move the
    // corner down.
    switch (m_band6Type) {
    case 0:
        filter->setCoefLPF(2, f, fs);
        break;
    case 1:
        filter->setDcfLPF(f, fs);
        break;
    case 2:
        filter->setCoefHIGS(shelfCorner(f, fs, 0.1), gain, fs);
        break;
    default:
        filter->setCoefHIGS_2(shelfCorner(f, fs, 1.0 / std::sqrt(10.0)), gain, fs);
        break;
    }
}

void CVEQ::recomputeBand1()
{
    for (FILTER& f : m_band1)
        FirstEQSet(&f, m_band1Freq, m_sampleRate, m_band1Gain);
}

void CVEQ::recomputeBand6()
{
    for (FILTER& f : m_band6)
        LastEQSet(&f, m_band6Freq, m_sampleRate, m_band6Gain);
}

void CVEQ::recomputePeaking(int band)
{
    // Bands 2 .. 5 are stored at 0 .. 3; channel 1 copies channel 0's design.
    const TPeakingBand& b = m_band[band - 2];
    std::array<FILTER2PEQ, 2>& pair = m_peaking[band - 2];
    pair[0].setCoefBPF_C(b.freq, m_sampleRate, b.Q, b.gain);
    pair[1].setCoefByCopy(&pair[0]);
}

void CVEQ::recomputeAll()
{
    recomputeBand1();
    for (int band = 2; band <= 5; ++band)
        recomputePeaking(band);
    recomputeBand6();
}

void CVEQ::setStageShelves()
{
    for (CNLClassA& nl : m_nl)
        nl.setLsvCoef(m_lsvFreq, m_lsvGain, m_sampleRate);
}

// ---------------------------------------------------------------------------
// Parameters

void CVEQ::setParameter(long index, float value)
{
    // Switches and types: the value truncated toward zero.
    const auto flag = [value] {
        // NaN gives 0; others clamp to 16 bits and truncate toward zero: 1.9 gives 1, -0.5 gives
        // 0.
        return std::isnan(value) ? std::int16_t(0) : static_cast<std::int16_t>(std::clamp(value, -32768.0f, 32767.0f));
    };
    switch (index) {
    case 0:
        m_analogMode = flag();
        recomputeAll();
        if (m_analogMode == 0) {
            setStageShelves();
            for (CNLClassA& nl : m_nl) {
                nl.setSqMix(m_sqMix);
                nl.setTapeSw(m_tapeSw);
                nl.setTrSw(m_trSw);
            }
        }
        break;
    case 1:
        // Value 2 zeroes every gain, keeping frequencies and Qs, and resets a shelf to type 2 only
        // if its band is on; other values restore all defaults.
        if (flag() == 2) {
            m_band1Gain = m_band6Gain = 0.0;
            for (TPeakingBand& b : m_band)
                b.gain = 0.0;
            if (m_bandOn[0] == 1)
                m_band1Type = 2;
            if (m_bandOn[5] == 1)
                m_band6Type = 2;
        } else {
            resetBands();
        }
        recomputeAll();
        break;
    case 2:
        m_inputGain = levelFactor(value);
        break;
    case 3:
        m_band1Type = flag();
        recomputeBand1();
        break;
    case 4:
        m_bandOn[0] = flag();
        break;
    case 5:
        m_band1Gain = value;
        recomputeBand1();
        break;
    case 6:
        m_band1Freq = value;
        recomputeBand1();
        break;
    case 7:
    case 11:
    case 15:
    case 19:
        // Indexes 7, 11, 15, 19 switch bands 2 .. 5: 19 gives (19 - 7) / 4 + 1 = 4, band 5's flag.
        m_bandOn[(index - 7) / 4 + 1] = flag();
        break;
    case 8:
    case 12:
    case 16:
    case 20:
    case 9:
    case 13:
    case 17:
    case 21:
    case 10:
    case 14:
    case 18:
    case 22: {
        // 17 gives band (17 - 8) / 4 + 2 = 4 and field (17 - 8) % 4 = 1, the Q.
        const int band = static_cast<int>((index - 8) / 4) + 2;
        TPeakingBand& b = m_band[band - 2];
        switch ((index - 8) % 4) {
        case 0:
            b.gain = value;
            break;
        case 1:
            b.Q = value;
            break;
        default:
            b.freq = value;
            break;
        }
        recomputePeaking(band);
        break;
    }
    case 23:
        m_band6Type = flag();
        recomputeBand6();
        break;
    case 24:
        m_bandOn[5] = flag();
        break;
    case 25:
        m_band6Gain = value;
        recomputeBand6();
        break;
    case 26:
        m_band6Freq = value;
        recomputeBand6();
        break;
    case 27:
        m_outputGain = levelFactor(value);
        break;
    case 28:
        m_nlRouting = flag();
        break;
    case 29:
    case 30:
        (index == 29 ? m_lsvFreq : m_lsvGain) = value;
        setStageShelves();
        break;
    case 31:
        m_sqMix = value;
        for (CNLClassA& nl : m_nl)
            nl.setSqMix(m_sqMix);
        break;
    case 32:
        m_nlPreGain = levelFactor(value);
        break;
    case 33:
        m_nlPostGain = levelFactor(value);
        break;
    case 34:
        m_tapeSw = flag();
        for (CNLClassA& nl : m_nl)
            nl.setTapeSw(m_tapeSw);
        break;
    case 35:
        m_trSw = flag();
        for (CNLClassA& nl : m_nl)
            nl.setTrSw(m_trSw);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Response and band values

double CVEQ::filterPower(double frequency, short band) const
{
    const double f = std::min(frequency, 0.48 * m_sampleRate);
    switch (band) {
    case 0: {
        // Bands 1 and 6 add in dB; audible peaking bands form one ratio, boosts summing K·H into
        // the numerator and cuts into the denominator, each starting at 1, and the squared
        // magnitude goes to dB.
        double db = 0.0;
        if (bandOn(1))
            db += m_band1[0].power(f, m_sampleRate);
        if (bandOn(6))
            db += m_band6[0].power(f, m_sampleRate);
        std::complex<double> boost(1.0, 0.0);
        std::complex<double> cut(1.0, 0.0);
        for (int k = 0; k < 4; ++k) {
            if (!bandOn(k + 2))
                continue;
            const std::complex<double> kh = peakingK(m_band[k].gain) * m_peaking[k][0].response_bpf(f, m_sampleRate);
            (m_band[k].gain >= 0.0 ? boost : cut) += kh;
        }
        const double squared = std::norm(boost / cut);
        // A zero ratio yields -100 dB instead of the log of zero.
        return db + (squared > 0.0 ? 10.0 * std::log10(squared) : -100.0);
    }
    case 1:
        return m_band1[0].power(f, m_sampleRate);
    case 2:
    case 3:
    case 4:
    case 5: {
        const double gain = m_band[band - 2].gain;
        const FILTER2PEQ& filter = m_peaking[band - 2][0];
        // The cut or boost form follows the gain's sign, with the same K.
        return gain < 0.0 ? filter.power_cut(f, m_sampleRate, peakingK(gain))
                          : filter.power_boost(f, m_sampleRate, peakingK(gain));
    }
    case 6:
        return m_band6[0].power(f, m_sampleRate);
    default:
        return 0.0;
    }
}

int CVEQ::GetEqSwValue(short band) const { return band >= 1 && band <= 6 ? m_bandOn[band - 1] : -1; }

double CVEQ::GetEqFreqValue(short band) const
{
    if (band == 1)
        return m_band1Freq;
    if (band == 6)
        return m_band6Freq;
    return band >= 2 && band <= 5 ? m_band[band - 2].freq : -1.0;
}

double CVEQ::GetEqLevValue(short band) const
{
    if (band == 1)
        return m_band1Gain;
    if (band == 6)
        return m_band6Gain;
    return band >= 2 && band <= 5 ? m_band[band - 2].gain : -1.0;
}

double CVEQ::GetEqQValue(short band) const { return band >= 2 && band <= 5 ? m_band[band - 2].Q : -1.0; }

float CVEQ::_peak2db(double x)
{
    // Below 0.001 gives 0, from 1 up gives 1. Example: x 0.5 gives 20 log10 0.5 / 3.0103 ≈ -2.0,
    // so (10.5 - 2.0 + 0.001) / 11 ≈ 0.773; the clamp zeroes results for x below about 0.026.
    if (x <= 0.001)
        return 0.0f;
    if (x >= 1.0)
        return 1.0f;
    const float p = static_cast<float>((10.5 + 20.0 * std::log10(x) / 3.01029995664 + 0.001) / 11.0);
    return std::clamp(p, 0.0f, 1.0f);
}
