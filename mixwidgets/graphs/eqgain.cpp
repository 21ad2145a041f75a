// EQ gain calculation: curve walks for each band type, the series and
// parallel summing of a parametric EQ, and the incremental graphic-EQ update.

#include "mixwidgets/graphs/eqgain.h"

#include "mixwidgets/graphs/eqcurvetables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace NS_EqGain {

namespace {

using namespace NS_EqCurves;

// The last entry of the linear table, in 0.01 dB, so 18 dB; addParallelGroup falls back to pow
// beyond ±1800.
constexpr int kLinearTableLast = 1800;
constexpr int kPeqLastStep = kPeqGainSteps - 1;
constexpr int kShelfLastStep = kShelfGainSteps - 1;
constexpr std::int32_t kSilentColumn = -65536; // -128 dB

// Where a band's curve lands in the buffer.
struct TPlacement {
    int centre; // column of the centre or corner; may lie outside 0 .. n-1
    float step; // frequency-index steps per column
    int n;
};

// Maps a frequency index to a column on the buffer's linear scale, truncating toward zero; needs n
// >= 2 and last > first. Example: n 571, first 8, last 248: span 240, step 240 / 570 ≈ 0.421, and
// frequency 128 lands at 570 x 120 / 240 = 285, while frequency 7 gives -2.375, truncated to -2.
TPlacement place(const T_EQ_GAIN_BUFFER& buffer, unsigned frequency)
{
    const int span = int(buffer.last) - int(buffer.first);
    TPlacement p;
    p.n = buffer.n;
    p.centre = static_cast<int>(static_cast<float>((buffer.n - 1) * (int(frequency) - int(buffer.first)))
                                / static_cast<float>(span));
    p.step = static_cast<float>(span) / static_cast<float>(buffer.n - 1);
    return p;
}

// The curve index at a distance of i columns from the centre.
int curveIndex(const TPlacement& p, int i)
{
    // Truncates toward zero: step 0.421 and i 10 give 235.79, so 235. The index falls as i grows,
    // so walks read from 240 downward.
    return static_cast<int>(240.0f - p.step * static_cast<float>(i));
}

// The magnitude of a gain, safe for the most negative number.
std::uint32_t magnitude(std::int32_t gain)
{
    // Negates in unsigned arithmetic, so INT32_MIN yields 2147483648 without signed overflow.
    return gain < 0 ? 0u - static_cast<std::uint32_t>(gain) : static_cast<std::uint32_t>(gain);
}

// A scaled curve value as a 16-bit word: (int)(v x scale + 0.5), kept within
// 16 bits for gains beyond the tables.
std::int16_t scaledWord(std::int16_t v, float scale)
{
    // Adds 0.5, clamps, then truncates toward zero: a value of 20000 scaled by 2.0 gives 40000.5
    // and is kept at 32767.
    const double x = static_cast<double>(static_cast<float>(v) * scale) + 0.5;
    if (x >= 32767.0)
        return 32767;
    if (x <= -32768.0)
        return -32768;
    return static_cast<std::int16_t>(static_cast<int>(x));
}

// Layout: word 0 the kind, word 1 the curve index of the first stored value (0 .. kCentreIndex),
// values from word 2.
bool validSymmetric(const std::int16_t* curve)
{
    return curve && curve[0] == kKindSymmetric && curve[1] >= 0 && curve[1] <= kCentreIndex;
}

bool validOneSided(const std::int16_t* curve)
{
    // Layout: word 0 the kind, word 1 the length, which must exceed kCentreIndex, values from word
    // 2.
    return curve && curve[0] == kKindOneSided && curve[1] > kCentreIndex;
}

// Walks a symmetric curve: columns c - i and c + i for i = 0 .. n-1 until the
// curve ends; each value passes through transform and is added with sign.
template <typename Transform>
void walkSymmetric(T_EQ_GAIN_BUFFER& buffer, const TPlacement& p, const std::int16_t* curve, int sign,
                   Transform transform)
{
    const int c0 = curve[1];
    const std::int16_t* values = curve + 2;
    std::int32_t* out = buffer.values;
    // Each i reads one value and adds it at both mirrored columns, ending once the index drops
    // below the first stored index. Example: centre 285, step 0.421, first index 220: i runs 0 ..
    // 47, columns 238 .. 332.
    for (int i = 0; i < p.n; ++i) {
        const int k = curveIndex(p, i);
        if (k < c0)
            break;
        const std::int32_t v = sign * static_cast<std::int32_t>(transform(values[k - c0]));
        // The centre value goes in once, here; the bounds checks let a centre outside the buffer
        // still lay its tail across visible columns.
        if (i <= p.centre && p.centre - i < p.n)
            out[p.centre - i] += v;
        if (i >= 1 && i <= p.n - 1 - p.centre && p.centre + i >= 0)
            out[p.centre + i] += v;
    }
}

// Walks a one-sided curve. upward: the passing side lies above the corner
// (high-pass, low shelf); otherwise below it (low-pass, high shelf).
void walkOneSided(T_EQ_GAIN_BUFFER& buffer, const TPlacement& p, const std::int16_t* curve, int sign, bool upward)
{
    const int length = curve[1];
    const std::int16_t* values = curve + 2;
    std::int32_t* out = buffer.values;
    const int c = p.centre;
    const int last = p.n - 1;
    // The stop side: the corner and everything beyond it, down to the far value.
    if (upward) {
        // From the corner, or the last column if the corner lies beyond it, down to 0; once the
        // curve index would go below 0 the first stored value repeats out to the edge.
        for (int column = std::min(c, last); column >= 0; --column) {
            const int k = curveIndex(p, c - column);
            out[column] += sign * values[std::max(k, 0)];
        }
    } else {
        for (int column = std::max(c, 0); column <= last; ++column) {
            const int k = curveIndex(p, column - c);
            out[column] += sign * values[std::max(k, 0)];
        }
    }
    // The passing side, until the curve ends.
    const int first = upward ? std::max(1, -c) : std::max(1, c - last);
    for (int i = first;; ++i) {
        const int column = upward ? c + i : c - i;
        if (column < 0 || column > last)
            break;
        // The passing side reads upward from about 240 as i grows, ending at the curve's length or
        // the buffer's edge.
        const int index = 480 - curveIndex(p, i);
        if (index >= length)
            break;
        out[column] += sign * values[index];
    }
}

int directionSign(int direction) { return direction == 1 ? 1 : -1; }

bool silent(const T_EQ_BAND& band) { return band.bypass != 0 || band.on == 0; }

const std::int16_t* shelfCurve(const T_EQ_BAND& band)
{
    // One step per 0.5 dB of magnitude, capped: gain 300 gives 299 / 50 = 5. Order 1 picks
    // _low_shelving2_table, any other order _low_shelving_table.
    const int step = std::min<std::uint32_t>((magnitude(band.gain) - 1) / 50, kShelfLastStep);
    return band.order == 1 ? _low_shelving2_table[step] : _low_shelving_table[step];
}

const std::int16_t* passCurve(const T_EQ_BAND& band)
{
    // Order-major rows; an order or qRow out of range yields null, which validOneSided rejects.
    if (band.order >= kHpfOrders || band.qRow >= kQRows)
        return nullptr;
    return _hpf_table[band.order * kQRows + band.qRow];
}

// A missing curve answers 0 even for a silent band; the band's gain is never used, only the
// direction.
int passFilter(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction, bool upward)
{
    const std::int16_t* curve = passCurve(*band);
    if (!validOneSided(curve))
        return 0;
    if (silent(*band) || !walkable(*buffer))
        return 1;
    walkOneSided(*buffer, place(*buffer, band->frequency), curve, directionSign(direction), upward);
    return 1;
}

// Gain 0 answers 1 before any table lookup. Beyond choosing the step only the gain's sign matters:
// a negative gain flips the curve into a cut.
int shelf(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int sign, bool upward)
{
    if (band->gain == 0)
        return 1;
    const std::int16_t* curve = shelfCurve(*band);
    if (!validOneSided(curve))
        return 0;
    if (silent(*band) || !walkable(*buffer))
        return 1;
    walkOneSided(*buffer, place(*buffer, band->frequency), curve, band->gain < 0 ? -sign : sign, upward);
    return 1;
}

// The calculation's shared records: parallel-group scratch and sums, the
// graphic EQ's own state.
std::int32_t s_scratch[kMaxPoints];
// Sized for kMaxPoints; Calc_EQGain checks walkable first, so n never exceeds it here.
float s_parallelSum[kMaxPoints];
T_GEQ_DATASET s_geqState;

} // namespace

bool walkable(const T_EQ_GAIN_BUFFER& buffer)
{
    return buffer.values && buffer.n >= 2 && buffer.n <= kMaxPoints && buffer.last > buffer.first;
}

float gainToLinear(int c)
{
    static const std::array<float, kLinearTableLast + 1> table = [] {
        std::array<float, kLinearTableLast + 1> t {};
        for (int i = 0; i <= kLinearTableLast; ++i)
            t[i] = static_cast<float>(std::pow(2.0, i / 600.0));
        return t;
    }();
    // Out-of-range input is clamped: -5 gives 1.0, 2000 gives 2^3 = 8.
    return table[std::clamp(c, 0, kLinearTableLast)];
}

int eqGainFlat(T_EQ_GAIN_BUFFER*, const T_EQ_BAND*, int) { return 1; }

int eqGainPeq(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction)
{
    // Silent and zero-gain bands answer 1 before the Q row is checked, so a bad qRow only fails
    // for an audible band.
    if (silent(*band) || band->gain == 0)
        return 1;
    if (band->qRow >= kQRows)
        return 0;
    const std::uint32_t g = magnitude(band->gain);
    // Gains beyond the last step take the last step's curve, scaled up.
    const std::uint32_t step = std::min<std::uint32_t>((g - 1) / 100, kPeqLastStep);
    const std::int16_t* curve = _peq_table[band->qRow * kPeqGainSteps + step];
    if (!validSymmetric(curve))
        return 0;
    if (!walkable(*buffer))
        return 1;
    // Rescales to the exact gain: 250 at step 2 gives 250 / 300 ≈ 0.833; beyond the last step the
    // factor exceeds 1.
    const float scale = static_cast<float>(g) / static_cast<float>((step + 1) * 100);
    // A negative gain inverts the direction's sign: removing (direction 0) a -3 dB bell adds its
    // curve.
    const int sign = band->gain < 0 ? -directionSign(direction) : directionSign(direction);
    walkSymmetric(*buffer, place(*buffer, band->frequency), curve, sign,
                  [scale](std::int16_t v) { return scaledWord(v, scale); });
    return 1;
}

int eqGainBpfParallel(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction)
{
    if (silent(*band) || band->gain == 0)
        return 1;
    if (band->qRow >= kQRows)
        return 0;
    // One curve per Q row, scaled linearly by gain: 600 multiplies it by 6.
    const std::int16_t* curve = _bpf_parallel_table[band->qRow];
    if (!validSymmetric(curve))
        return 0;
    if (!walkable(*buffer))
        return 1;
    const float scale = static_cast<float>(magnitude(band->gain)) / 100.0f;
    const int sign = band->gain < 0 ? -directionSign(direction) : directionSign(direction);
    walkSymmetric(*buffer, place(*buffer, band->frequency), curve, sign,
                  [scale](std::int16_t v) { return scaledWord(v, scale); });
    return 1;
}

int eqGainNotch(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction)
{
    // Gain is ignored; table checks precede the silent test, so a bad row answers 0 even when
    // bypassed.
    if (band->qRow >= kNotchRows)
        return 0;
    const std::int16_t* curve = _notch_table[band->qRow];
    if (!validSymmetric(curve))
        return 0;
    if (silent(*band) || !walkable(*buffer))
        return 1;
    walkSymmetric(*buffer, place(*buffer, band->frequency), curve, directionSign(direction),
                  [](std::int16_t v) { return v; });
    return 1;
}

int eqGainHpf(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction)
{
    return passFilter(buffer, band, direction, true);
}

int eqGainLpf(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction)
{
    return passFilter(buffer, band, direction, false);
}

int eqGainLowShelf(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int)
{
    return shelf(buffer, band, 1, true);
}

int eqGainHighShelf(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND* band, int direction)
{
    return shelf(buffer, band, directionSign(direction), false);
}

const TBandGainFunction eqBandGainTable[8] = {eqGainFlat,      eqGainPeq,      eqGainHpf,   eqGainLpf,
                                              eqGainHighShelf, eqGainLowShelf, eqGainNotch, eqGainBpfParallel};

int geqGainRow(int bandCount, int gain)
{
    const std::uint32_t a = magnitude(gain);
    static constexpr std::uint32_t limits[] = {100, 350, 600, 850, 1600, 1700, 1800};
    int step = 0;
    // Counts the limits the magnitude exceeds; a value exactly on a limit stays below. Example: 7
    // bands, gain -400 exceeds 100 and 350 only: step 2, row 42 + 4 = 46.
    while (step < 7 && a > limits[step])
        ++step;
    const int base = bandCount == 7 ? 42 : bandCount == 15 ? 54 : 66;
    return base + 2 * step;
}

namespace {

// One parallel group: each member's curve alone, summed as linear deviations
// from the direct path, back to 1/512 dB. False when a member's type is
// unknown (the group is then left unfinished).
bool addParallelGroup(T_EQ_GAIN_BUFFER& buffer, const T_EQ_DATASET& set, const int* members, int count)
{
    const int n = buffer.n;
    std::fill(s_parallelSum, s_parallelSum + n, 0.0f);
    T_EQ_GAIN_BUFFER scratch {s_scratch, buffer.n, buffer.first, buffer.last};
    // Each member is walked alone into scratch with direction 1, converted per column to a linear
    // factor and summed; unity 0 contributes the factor minus 1, unity 1 the whole factor.
    for (int m = 0; m < count; ++m) {
        const T_EQ_BAND& band = set.bands[members[m]];
        // The buffer is untouched for this group, since its result is written only after the loop;
        // earlier groups remain.
        if (band.type > eBandPassParallel)
            return false;
        std::fill(s_scratch, s_scratch + n, 0);
        eqBandGainTable[band.type](&scratch, &band, 1);
        for (int x = 0; x < n; ++x) {
            const std::int32_t t = s_scratch[x];
            // 100 / 512 turns 1/512 dB into 0.01 dB, truncated: t 512 gives c 100 and factor
            // 2^(100/600) ≈ 1.122.
            const int c = static_cast<int>(static_cast<float>(t) * 0.1953125);
            float linear;
            if (c >= 0 && c <= kLinearTableLast)
                linear = gainToLinear(c);
            else if (c < 0 && c >= -kLinearTableLast)
                linear = static_cast<float>(1.0 / gainToLinear(-c));
            else
                linear = static_cast<float>(std::pow(2.0, static_cast<float>(t) / 3072.0));
            s_parallelSum[x] += linear;
            if (band.unity == 0)
                s_parallelSum[x] -= 1.0f;
        }
    }
    const float log10Of2 = static_cast<float>(std::log10(2.0));
    for (int x = 0; x < n; ++x) {
        float s = s_parallelSum[x];
        if (set.absolute == 1 && s <= 0.0f)
            s = -s;
        if (s > 0.0f) {
            // That is 3072 log2(s) in 1/512 dB: s 2 gives +3072, s 0.5 gives -3072.
            const double e = static_cast<float>(std::log10(static_cast<double>(s))) * 3072.0 / log10Of2;
            buffer.values[x] += static_cast<std::int32_t>(std::lround(e));
        } else {
            // Overwrites rather than adds, discarding earlier groups' values in this column.
            buffer.values[x] = kSilentColumn;
        }
    }
    return true;
}

} // namespace

} // namespace NS_EqGain

using namespace NS_EqGain;

extern "C" int Calc_EQGain(T_EQ_GAIN_BUFFER* buffer, T_EQ_DATASET* set)
{
    if (!buffer || !set)
        return 0;
    if (buffer->values && buffer->n > 0)
        std::fill(buffer->values, buffer->values + buffer->n, 0);
    // Without two columns over a rising index range there is nothing to place.
    if (!walkable(*buffer))
        return 1;

    // members[g] lists, in record order, the records of group g; groups of 16 or more and members
    // beyond 16 are dropped.
    int members[kMaxBands][kMaxBands];
    int sizes[kMaxBands] = {};
    const int count = std::min<int>(set->count, kMaxBands);
    for (int r = 0; r < count; ++r) {
        const int group = set->bands[r].group;
        if (group < kMaxBands && sizes[group] < kMaxBands)
            members[group][sizes[group]++] = r;
    }
    // Stops at the first empty group, so a gap in numbering leaves later groups out and an empty
    // group 0 draws nothing.
    for (int g = 0; g < kMaxBands && sizes[g] > 0; ++g) {
        // A lone band is added directly in 1/512 dB; its function's answer is ignored, so a
        // missing curve does not stop the loop.
        if (sizes[g] == 1) {
            const T_EQ_BAND& band = set->bands[members[g][0]];
            if (band.type > eBandPassParallel)
                return 0;
            eqBandGainTable[band.type](buffer, &band, 1);
        } else if (!addParallelGroup(*buffer, *set, members[g], sizes[g])) {
            return 0;
        }
    }
    return 1;
}

namespace {

int geqBands(int code) { return code == 7 ? 7 : code == 15 ? 15 : 31; }

std::uint16_t geqBandFrequency(int bands, int i)
{
    // Band i sits at spacing x (i + 1): 31 bands give 8 .. 248, 15 bands 16 .. 240, 7 bands 32 ..
    // 224.
    const int spacing = bands == 7 ? 32 : bands == 15 ? 16 : 8;
    return static_cast<std::uint16_t>(spacing + spacing * i);
}

T_EQ_BAND geqRecord(std::uint8_t type, std::int32_t gain, std::uint16_t frequency, int qRow, std::uint8_t bypass)
{
    T_EQ_BAND band {};
    band.type = type;
    band.gain = gain;
    band.frequency = frequency;
    band.qRow = static_cast<std::uint8_t>(qRow);
    band.on = 1;
    band.bypass = bypass;
    return band;
}

T_EQ_BAND geqBand(const T_GEQ_DATASET& d, int bands, int i)
{
    return geqRecord(ePeaking, d.bandGain[i], geqBandFrequency(bands, i), geqGainRow(bands, d.bandGain[i]),
                     d.bandBypass[i]);
}

T_EQ_BAND geqNotch(const T_GEQ_DATASET& d, int i)
{
    return geqRecord(eNotch, 0, d.notchFrequency[i], d.notchQRow[i], d.notchBypass[i]);
}

int notches(const T_GEQ_DATASET& d) { return std::min<int>(d.notchCount, 4); }

// Takes one item out of the buffer and puts its new form in.
void replace(T_EQ_GAIN_BUFFER* buffer, const T_EQ_BAND& before, const T_EQ_BAND& after)
{
    // Relies on before reproducing exactly the curve added earlier: direction 0 subtracts it,
    // direction 1 adds the new one.
    eqBandGainTable[before.type](buffer, &before, 0);
    eqBandGainTable[after.type](buffer, &after, 1);
}

} // namespace

extern "C" int Calc_GEQGain(T_EQ_GAIN_BUFFER* buffer, T_GEQ_DATASET* state, const T_GEQ_DATASET* geq, int full)
{
    if (!buffer || !geq)
        return 0;
    // Re-zeroed on each such call, so nothing carries over between them.
    if (!state) {
        state = &s_geqState;
        std::memset(state, 0, sizeof(*state));
        full = 1;
    }
    // A new band count moves the bells, so old curves cannot be subtracted band by band.
    if (geq->bandCount != state->bandCount)
        full = 1;
    // Only exactly 1 means a full pass; other nonzero values stay incremental.
    const bool all = full == 1;
    if (all && buffer->values && buffer->n > 0)
        std::fill(buffer->values, buffer->values + buffer->n, 0);

    int changes = 0;
    const int bands = geqBands(geq->bandCount);
    for (int i = 0; i < bands; ++i) {
        // Incrementally a bell is replaced only when its gain or bypass changed; the old bell is
        // rebuilt from state with its own gain-derived Q row.
        const T_EQ_BAND after = geqBand(*geq, bands, i);
        if (all) {
            eqGainPeq(buffer, &after, 1);
            ++changes;
        } else if (geq->bandGain[i] != state->bandGain[i] || geq->bandBypass[i] != state->bandBypass[i]) {
            replace(buffer, geqBand(*state, bands, i), after);
            ++changes;
        }
    }

    const T_EQ_BAND filters[2][2] = {
        {geqRecord(eHighPass, 0, state->hpfFrequency, 0, state->hpfBypass),
         geqRecord(eHighPass, 0, geq->hpfFrequency, 0, geq->hpfBypass)},
        {geqRecord(eLowPass, 0, state->lpfFrequency, 0, state->lpfBypass),
         geqRecord(eLowPass, 0, geq->lpfFrequency, 0, geq->lpfBypass)},
    };
    for (const auto& filter : filters) {
        const T_EQ_BAND& before = filter[0];
        const T_EQ_BAND& after = filter[1];
        if (all) {
            eqBandGainTable[after.type](buffer, &after, 1);
            ++changes;
        } else if (before.frequency != after.frequency || before.bypass != after.bypass) {
            replace(buffer, before, after);
            ++changes;
        }
    }

    // Notches: a notch that only the old count holds is taken out, one that
    // only the new count holds is put in.
    const int oldNotches = all ? 0 : notches(*state);
    const int newNotches = notches(*geq);
    for (int i = 0; i < std::max(oldNotches, newNotches); ++i) {
        const T_EQ_BAND before = geqNotch(*state, i);
        const T_EQ_BAND after = geqNotch(*geq, i);
        const bool wasIn = i < oldNotches;
        const bool isIn = i < newNotches;
        if (wasIn && isIn) {
            if (before.frequency != after.frequency || before.qRow != after.qRow || before.bypass != after.bypass) {
                replace(buffer, before, after);
                ++changes;
            }
        } else if (wasIn) {
            eqGainNotch(buffer, &before, 0);
            ++changes;
        } else {
            eqGainNotch(buffer, &after, 1);
            ++changes;
        }
    }

    if (geq->extra != state->extra)
        ++changes;
    if (state != geq)
        *state = *geq;
    // A full pass always answers 1, since every band counts as a change.
    return changes > 0 ? 1 : 0;
}
