// The reverb shape model: envelope templates bent by the parameters.

#include "mixwidgets/graphs/reverb/revshape.h"

#include "mixwidgets/graphs/filters/filter.h"
#include "mixwidgets/graphs/reverb/reverbutils.h"

#include <algorithm>
#include <cmath>

using namespace ReverbUtils;

namespace {

// Band 0 (100 Hz), 1 (1 kHz), 2 (10 kHz) and its entry in bandRatio, which
// runs from 10 kHz down.
constexpr float kBandHz[3] = {100.0f, 1000.0f, 10000.0f};
// Band 0 (100 Hz) is stored in bandRatio[2] and band 2 (10 kHz) in bandRatio[0].
int bandRatioEntry(int band)
{
    return 2 - band;
}

// 20/ln 10: turns a natural-log rate into decibels.
constexpr float kDbPerNeper = 8.685889638f;

// A float truncated to an int, saturating outside the int range.
int truncSat(float x)
{
    // The same saturation as the 16-bit conversion in ReverbUtils, without the wrap to 16 bits.
    if (!(x == x))
        return 0;
    if (x >= 2147483520.0f)
        return INT32_MAX;
    if (x <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int>(x);
}

float ratioGainDb(short ratio)
{
    // ratio counts tenths: 5 gives 0.5 and about -6.02 dB, 10 gives 0 dB; 0 or less gives -100,
    // which SetRevTimeRatio and GetReverbTimeCurve read as no level at all when it is the whole
    // sum.
    const float r = static_cast<float>(ratio) * 0.1f;
    return r <= 0.0f ? -100.0f : 20.0f * std::log10(r);
}

} // namespace

// decayStep makes 63 steps of decay multiply the decay-start ratio by exp(ln 16) = 16.
RevLine::RevLine()
    : decayStep(static_cast<float>(std::log(16.0) / 63.0))
{
}

void RevLine::SetEnvelope(const AttackCurve* atk, const ReleaseCurve* rel, short count)
{
    attack = atk;
    release = rel;
    releaseCount = count;
    // Template length in ms, truncated: five release segments and a 4100-sample attack at 44100 Hz
    // give 24100 samples, 546.49 ms and so 546 entries, one per millisecond.
    const double samples = static_cast<double>(count) * kReleaseSegmentSamples + atk->samples;
    envLength = static_cast<std::int32_t>(samples / sampleRate * 1000.0);
    envelope.assign(static_cast<std::size_t>(std::max(envLength, 0)), 0.0f);
    // Fewer than three entries leave the envelope at zero dB, since entry 0 is extrapolated from
    // entries 1 and 2.
    if (envLength < 3)
        return;
    // Entry 0 is skipped because the attack's amplitude at sample 0 is zero.
    for (int i = 1; i < envLength; ++i)
        envelope[i] = CalcEnvelope(i);
    // The level at time 0 is minus infinity: extrapolate the first step.
    envelope[0] = envelope[1] - (envelope[2] - envelope[1]);
}

float RevLine::CalcEnvelope(long ms) const
{
    const float product = static_cast<float>(ms) * sampleRate * 0.001f;
    // Milliseconds become a sample index, truncated and never negative.
    const long s = std::max(0L, static_cast<long>(product));
    double amplitude;
    if (s < attack->samples) {
        amplitude = static_cast<double>(s) * attack->slope;
    } else {
        const long d = s - attack->samples;
        // k is the release segment; past the last one, the last segment's exponential continues,
        // so j may exceed 4000 there.
        const long k = std::min(d / kReleaseSegmentSamples, static_cast<long>(releaseCount) - 1);
        const long j = d - kReleaseSegmentSamples * k;
        amplitude = release[k].amplitude * std::exp(release[k].rate * static_cast<double>(j));
    }
    // Amplitude to decibels, 20·log10.
    return static_cast<float>(20.0 * std::log(amplitude) / std::log(10.0));
}

int RevLine::SetAtkMaxAdress()
{
    // The attack length in ms; the returned int drops the fraction, while attackMs keeps it.
    attackMs = static_cast<float>(attack->samples / sampleRate * 1000.0f);
    return static_cast<int>(attackMs);
}

void RevLine::SetReleaseRate()
{
    // The last segment's natural-log rate per sample times samples per ms gives a rate per
    // millisecond, used by GetEnvelope beyond the table's end.
    releaseRate = static_cast<float>(release[releaseCount - 1].rate * sampleRate * 0.001);
}

void RevLine::SetBaseRevTime(short t, short size, short index)
{
    // The template's own reverb time in ms, at the room size and index it was made at.
    baseRevTimeMs = GetActualReverbTime(t, size, index) * 1000.0f;
    type = t;
    baseRoomSize = size;
    baseRtIndex = index;
}

void RevLine::SetBaseDecayInit(short d)
{
    baseDecay = d;
    // Needs attackMs and baseRevTimeMs already set, so SetAtkMaxAdress and SetBaseRevTime must run
    // first.
    attackRatio = attackMs / baseRevTimeMs;
}

void RevLine::SetReverbTime(short index)
{
    // Each of these three setters clamps its value and recomputes the time map through CalcRatio.
    rtIndex = std::clamp<short>(index, 0, kReverbTimes - 1);
    CalcRatio();
}

void RevLine::SetDecayTime(short d)
{
    decay = std::clamp<short>(d, 0, 63);
    CalcRatio();
}

void RevLine::SetRoomSize(short size)
{
    roomSize = std::clamp<short>(size, 0, 31);
    CalcRatio();
}

float RevLine::actualReverbTimeMs() const
{
    return GetActualReverbTime(type, roomSize, rtIndex) * 1000.0f;
}

void RevLine::CalcRatio()
{
    const float rt = actualReverbTimeMs();
    // r is the share of the reverb time spent before the decay starts; it grows 16-fold over 63
    // decay steps above baseDecay and is capped at 0.4.
    float r = attackRatio * std::exp(decayStep * static_cast<float>(decay - baseDecay));
    r = std::min(r, 0.4f);
    decayStartMs = r * rt;
    // Up to decayStartMs the display time scales linearly onto the template's attack, reaching
    // attackMs exactly at decayStartMs.
    attackScale = attackMs / decayStartMs;
    // c is template release ms per displayed ms: the template's release of baseRevTimeMs·(1 −
    // attackRatio) is spread over rt·(1 − r); a band ratio of 0.5 doubles that band's slope, so it
    // runs through the template twice as fast and decays in half the time.
    const float c = (baseRevTimeMs / rt) * (1.0f - attackRatio) / (1.0f - r);
    for (int band = 0; band < 3; ++band) {
        slope[band] = c / bandRatio[bandRatioEntry(band)];
        // offset keeps the two pieces continuous at decayStartMs.
        offset[band] = attackMs - slope[band] * decayStartMs;
    }
}

float RevLine::GetEnvelope(short band, float x) const
{
    if (envLength < 1)
        return 0.0f;
    const int b = std::clamp<int>(band, 0, 2);
    // x in display ms becomes template ms a by the piecewise map from CalcRatio.
    float a = x <= decayStartMs ? attackScale * x : slope[b] * x + offset[b];
    const float n = static_cast<float>(envLength);
    // Past the table the level keeps falling at the last segment's rate, converted to dB per ms.
    if (a > n)
        return envelope[envLength - 1] + releaseRate * kDbPerNeper * (a - n);
    a = std::max(a, 0.0f);
    // Linear interpolation between whole-ms entries: a = 10.25 gives 0.75·entry 10 + 0.25·entry
    // 11; the last entry pairs with itself.
    const int k = std::min(static_cast<int>(a), envLength - 1);
    const float f = a - static_cast<float>(k);
    const float next = k + 1 < envLength ? envelope[k + 1] : envelope[envLength - 1];
    return (1.0f - f) * envelope[k] + f * next;
}

float RevLine::GetInitialDelayEditNob() const
{
    // The nob values are positions on the graph's time axis in ms, each shifted by the initial
    // delay.
    return initialDelayMs;
}

float RevLine::GetReverbTimeEditNob() const
{
    return actualReverbTimeMs() + initialDelayMs;
}

float RevLine::GetDecayEditNob() const
{
    return decayStartMs + initialDelayMs;
}

float RevLine::GetIRoomSizeEditNob() const
{
    // Uses baseRtIndex rather than the current index, so this knob's place depends on type and
    // room size only.
    return GetActualReverbTime(type, roomSize, baseRtIndex) * 1000.0f + initialDelayMs;
}

float RevLine::GetHighRatioNob() const
{
    // highRatio counts tenths of the reverb time: 5 puts the knob at half the reverb time after
    // the delay.
    return actualReverbTimeMs() * static_cast<float>(highRatio) * 0.1f + initialDelayMs;
}

float RevLine::GetLowRatioNob() const
{
    return actualReverbTimeMs() * static_cast<float>(lowRatio) * 0.1f + initialDelayMs;
}

short RevLine::GetInitialDelayParam(float ms)
{
    // Whole milliseconds only: 23.7 ms gives index 230.
    return static_cast<short>(ConvDisptoVLIB_InitDly(ms));
}

short RevLine::GetReverbTimeParam(float ms) const
{
    // Inverse of GetActualReverbTime: strip the delay, undo the room-size factor (in float here)
    // and convert to seconds.
    const float d = ms - initialDelayMs;
    const int b = ReferenceRoomSize(type) - roomSize;
    const float p = b > 0 ? std::pow(0.965f, static_cast<float>(b)) : std::pow(1.035f, static_cast<float>(-b));
    const float t = d / p / 1000.0f;
    int j = 0;
    // Walks up while the next entry is at most t; index 0 is kept for any t below the second
    // entry.
    while (j + 1 < kReverbTimes && kReverbTimeTable[j + 1] <= t)
        ++j;
    // Between two entries the nearer one wins, a tie keeping the lower; the first and last indexes
    // are never moved.
    if (j >= 1 && j <= kReverbTimes - 2 && t - kReverbTimeTable[j] > kReverbTimeTable[j + 1] - t)
        ++j;
    return static_cast<short>(j);
}

// Steps of room size from the type's reference that scale the template's own
// reverb time to d ms.
float RevLine::roomSizeSteps(float d) const
{
    // With base the template's table time, a d below it counts steps of 0.965 (positive, smaller
    // size) and a d above it counts steps of 1.035 (negative): d = base·0.965² gives 2, so a hall
    // lands on size 28.
    const float base = kReverbTimeTable[std::clamp<int>(baseRtIndex, 0, kReverbTimes - 1)] * 1000.0f;
    const float diff = std::log(d) - std::log(base);
    return d < base ? diff / std::log(0.965f) : -diff / std::log(1.035f);
}

float RevLine::GetRoomSizeParam_Float(float ms) const
{
    const float d = ms - initialDelayMs;
    // No time after the initial delay, or NaN, gives the smallest size.
    if (!(d > 0.0f))
        return 0.0f;
    return std::clamp(static_cast<float>(ReferenceRoomSize(type)) - roomSizeSteps(d), 0.0f, 31.0f);
}

short RevLine::GetRoomSizeParam(float ms) const
{
    const float d = ms - initialDelayMs;
    if (!(d > 0.0f))
        return 0;
    // Truncated, not rounded, then held to 0..31.
    return static_cast<short>(std::clamp(truncSat(static_cast<float>(ReferenceRoomSize(type)) - roomSizeSteps(d)), 0, 31));
}

short RevLine::GetDecayParam(float ms) const
{
    const float d = ms - initialDelayMs;
    if (!(d > 0.0f))
        return 0;
    // Solves CalcRatio's r = attackRatio·exp(decayStep·(decay − baseDecay)) for decay with r =
    // d/rt, rounding by adding 0.5; the 0.4 cap of CalcRatio is not undone.
    const float v = std::log(d / actualReverbTimeMs() / attackRatio) / decayStep + static_cast<float>(baseDecay) + 0.5f;
    return static_cast<short>(std::clamp(truncSat(v), 0, 63));
}

// The distance after the initial delay in tenths of the reverb time.
float RevLine::ratioOf(float ms) const
{
    // With a 2000 ms reverb time and a 10 ms delay, 1010 ms gives 5.
    return (ms - initialDelayMs) / actualReverbTimeMs() * 10.0f;
}

short RevLine::GetHighRatioParam(float ms) const
{
    const int a = truncSat(ratioOf(ms));
    // Truncated; zero or less gives 1, and the top is 10 (14 for the low ratio).
    return static_cast<short>(a <= 0 ? 1 : std::min(a, 10));
}

short RevLine::GetLowRatioParam(float ms) const
{
    const int a = truncSat(ratioOf(ms));
    return static_cast<short>(a <= 0 ? 1 : std::min(a, 14));
}

float RevLine::GetHighRatioParam_Float(float ms) const
{
    const float r = ratioOf(ms);
    // NaN gives 1.
    return r == r ? std::clamp(r, 1.0f, 10.0f) : 1.0f;
}

float RevLine::GetLowRatioParam_Float(float ms) const
{
    const float r = ratioOf(ms);
    return r == r ? std::clamp(r, 1.0f, 14.0f) : 1.0f;
}

RevShape::RevShape()
{
    hall = std::make_unique<RevLine>();
    room = std::make_unique<RevLine>();
    plate = std::make_unique<RevLine>();
    RevLine* lines[kReverbTypes] = {hall.get(), room.get(), plate.get()};
    for (int t = 0; t < kReverbTypes; ++t) {
        const EnvelopeTemplate& tpl = kEnvelopeTemplates[t];
        RevLine& line = *lines[t];
        line.SetEnvelope(&tpl.attack, tpl.release.data(), static_cast<short>(tpl.release.size()));
        line.sampleRate = static_cast<float>(sampleRate);
        // SetAtkMaxAdress and SetReleaseRate read the sampleRate just stored, and SetBaseDecayInit
        // needs attackMs and baseRevTimeMs, so these calls keep this order.
        line.SetAtkMaxAdress();
        line.SetReleaseRate();
        line.SetBaseRevTime(static_cast<short>(t), tpl.baseRoomSize, tpl.baseRtIndex);
        line.SetBaseDecayInit(tpl.baseDecay);
    }
    hpfFilter = std::make_unique<FILTER>();
    lpfFilter = std::make_unique<FILTER>();
    highShelf = std::make_unique<FILTER>();
    lowShelf = std::make_unique<FILTER>();
    // current must point at a line before the setters below, which write through it.
    current = hall.get();

    // The parameters start at the lowest value of each range, with every
    // filter designed; the graph applies a full preset next.
    SetLowFreq_param(0);
    // Out-of-range starts are clamped: low frequency 0 becomes 1, LPF 0 becomes 34, mix 0 becomes
    // 1.
    SetHPF_param(0);
    SetLPF_param(0);
    SetInitialDelay_param(0);
    SetDiffusion(0);
    SetMix(0);
    // Selecting the type last pushes every stored parameter into the hall line.
    SetReverbType(0);
}

RevShape::~RevShape() = default;

void RevShape::SetReverbType(short t)
{
    type = std::clamp<short>(t, 0, kReverbTypes - 1);
    // Each line keeps its own copy of the parameters, so switching type replays them all into the
    // newly selected line.
    current = type == 0 ? hall.get() : type == 1 ? room.get() : plate.get();
    SetReverbTime_param(revTime);
    SetInitialDelay_param(initDelay);
    SetRoomSize(roomSize);
    SetDecay(decay);
    // The ratio and low-frequency setters also refill the new line's bandRatio through
    // SetRevTimeRatio.
    SetHighRatio_param(highRatio);
    SetLowRatio_param(lowRatio);
    SetLowFreq_param(lowFreq);
}

void RevShape::SetReverbTime_param(short v)
{
    revTime = std::clamp<short>(v, 0, kReverbTimes - 1);
    current->SetReverbTime(revTime);
}

void RevShape::SetInitialDelay_param(short v)
{
    initDelay = std::clamp<short>(v, 0, kInitDelayMax);
    // Index 250 gives 25.0 ms; the current line gets the same delay.
    initDelayMs = ConvVLIBtoDisp_InitDly(initDelay);
    current->initialDelayMs = initDelayMs;
}

void RevShape::SetDiffusion(short v)
{
    diffusion = std::clamp<short>(v, 0, 10);
}

void RevShape::SetRoomSize(short v)
{
    roomSize = std::clamp<short>(v, 0, 31);
    current->SetRoomSize(roomSize);
}

void RevShape::SetDecay(short v)
{
    decay = std::clamp<short>(v, 0, 63);
    current->SetDecayTime(decay);
}

void RevShape::SetHPF_param(short v)
{
    hpf = std::clamp<short>(v, 0, kHpfMax);
    hpfHz = ConvVLIBtoDisp_HPF(hpf);
    hpfFilter->setDcfHPF(hpfHz, sampleRate);
}

void RevShape::SetLPF_param(short v)
{
    lpf = std::clamp<short>(v, kLpfMin, kLpfMax);
    lpfHz = ConvVLIBtoDisp_LPF(lpf);
    lpfFilter->setDcfLPF(lpfHz, sampleRate);
}

void RevShape::SetHighRatio_param(short v)
{
    highRatio = std::clamp<short>(v, 1, 10);
    current->highRatio = highRatio;
    // High shelf fixed at 4 kHz with a gain of 20·log10(ratio/10) dB.
    highShelf->setCoefHIGS(4000.0, ratioGainDb(highRatio), sampleRate);
    SetRevTimeRatio();
}

void RevShape::SetLowRatio_param(short v)
{
    lowRatio = std::clamp<short>(v, 1, 14);
    current->lowRatio = lowRatio;
    // The low shelf's corner is the low frequency, so SetLowFreq_param redesigns it too.
    lowShelf->setCoefLOWS_A(lowFreqHz, ratioGainDb(lowRatio), sampleRate);
    SetRevTimeRatio();
}

void RevShape::SetLowFreq_param(short v)
{
    lowFreq = std::clamp<short>(v, kLowFreqMin, kLowFreqMax);
    lowFreqHz = ConvVLIBtoDisp_LowFreq(lowFreq);
    lowShelf->setCoefLOWS_A(lowFreqHz, ratioGainDb(lowRatio), sampleRate);
    SetRevTimeRatio();
}

void RevShape::SetMix(short v)
{
    // A mix of 0 becomes 1.
    mix = std::clamp<short>(v, 1, 127);
}

void RevShape::SetRevTimeRatio()
{
    for (int band = 0; band < 3; ++band) {
        const double f = kBandHz[band];
        // The two shelves' levels at the band are added, treated as dB and turned into an
        // amplitude ratio: -6.02 dB gives 0.5, which halves that band's decay.
        const float g = static_cast<float>(highShelf->power(f, sampleRate) + lowShelf->power(f, sampleRate));
        // A sum of exactly -100 dB sets the ratio to 0.
        current->bandRatio[bandRatioEntry(band)] = g == -100.0f ? 0.0f : std::pow(10.0f, g / 20.0f);
    }
    current->CalcRatio();
}

void RevShape::GetEnvelopeLine(float* values, long band) const
{
    // With no points, values is left untouched.
    if (points <= 0)
        return;
    const int b = static_cast<int>(std::clamp(band, 0L, 2L));
    // phase is the decay knob's time modulo one step, so the sampling grid passes through the
    // knob: timeSpan 1000 and 100 points give 10 ms steps, and a knob at 123 ms gives a phase of
    // 3.
    const float step = timeSpan / static_cast<float>(points);
    const float k = current->GetDecayEditNob();
    const float phase = k - std::trunc(k / step) * step;
    const double f = kBandHz[b];
    // The HPF and LPF levels at the band's frequency shift the whole line.
    const float filterGain = static_cast<float>(lpfFilter->power(f, sampleRate) + hpfFilter->power(f, sampleRate));
    for (int i = 0; i < points; ++i) {
        const float t = step * static_cast<float>(i);
        float v = 0.0f;
        // Before the initial delay v stays 0; later, negative levels are raised to 0 too, so every
        // value is at least -96 plus the filter gain.
        if (t >= initDelayMs)
            v = std::max(0.0f, current->GetEnvelope(static_cast<short>(b), t - initDelayMs + phase));
        values[i] = v - 96.0f + filterGain;
    }
}

void RevShape::GetEnvelopeLine(long band, float* values) const
{
    // The same as the other overload, with the arguments swapped.
    GetEnvelopeLine(values, band);
}

namespace {
// count frequencies from 20 Hz up towards 20 kHz on a logarithmic scale.
double curveFrequency(long i, long count)
{
    // 20·1000^(i/count): i = 0 gives 20 Hz and i = count/2 about 632 Hz; 20 kHz itself is never
    // reached, since i < count.
    return 20.0 * std::exp(std::log(1000.0) / static_cast<double>(count) * static_cast<double>(i));
}
} // namespace

void RevShape::GetFilterCurve(float* values, long count) const
{
    for (long i = 0; i < count; ++i) {
        const double f = curveFrequency(i, count);
        const float g = static_cast<float>(lpfFilter->power(f, sampleRate) + hpfFilter->power(f, sampleRate));
        // The filter response is floored at -96 dB.
        values[i] = std::max(g, -96.0f);
    }
}

void RevShape::GetReverbTimeCurve(float* values, long count) const
{
    // Uses the shape's own type, room size and reverb-time index; each frequency's time is scaled
    // by the shelves' amplitude ratio and shifted by the initial delay.
    const float t = GetActualReverbTime(type, roomSize, revTime) * 1000.0f;
    for (long i = 0; i < count; ++i) {
        const double f = curveFrequency(i, count);
        const float g = static_cast<float>(highShelf->power(f, sampleRate) + lowShelf->power(f, sampleRate));
        values[i] = (g == -100.0f ? 0.0f : t * std::pow(10.0f, g / 20.0f)) + current->initialDelayMs;
    }
}

float RevShape::GetDecayEditNob() const
{
    // Without a point grid, the line's raw position is used.
    if (points <= 0 || !(timeSpan > 0.0f))
        return current->GetDecayEditNob();
    const float step = timeSpan / static_cast<float>(points);
    // Snaps the decay knob to the point grid and keeps it at least three steps after the initial
    // delay: 10 ms steps, a 25 ms delay and a knob at 123 ms give max(5, 12) steps, so 120 ms.
    const int a = truncSat(initDelayMs / step) + 3;
    const int b = truncSat(current->GetDecayEditNob() / step);
    return static_cast<float>(std::max(a, b)) * step;
}
