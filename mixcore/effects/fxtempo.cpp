/*
 * Converts tempo-synced effect values, where a note is an index into a table of tick counts. The
 * functions turn a note and a BPM into a delay or modulation value and back, rescale those values
 * when the BPM changes, and find the BPM at which a value reaches its maximum. Each type's tempo
 * table entry gives a main offset a role kind in its high byte and a partner offset in its low
 * byte. checkTempoRange reads an effect copy's delay and modulation parameters through these roles
 * and limits a new BPM or note so the values stay within their records' maxima.
 */
#include "mixcore/effects/fxtempo.h"

#include "mixcore/effects/fxformat.h"
#include "mixcore/effects/fxtables.h"

#include <algorithm>

namespace fxtempo {

namespace {

// Ticks of the notes; a delay note n uses entry n, a modulation note m entry m + 2.
constexpr int kTicks[kNoteCount] = {0, 4, 8, 12, 16, 18, 24, 32, 36, 48, 72, 96, 144, 192, 384};

std::uint16_t entry(int type, unsigned offset)
{
    // A tempo class or offset out of range gives kNoTempoRole, so roleKind returns 0 and
    // rolePartner 0xFF.
    const unsigned c = fxtypes::tempoClass(type);
    if (c >= fxtables::kTempoClasses || offset >= fxtables::kSlots)
        return fxtables::kNoTempoRole;
    return fxtables::kTempoTable[c][offset];
}

} // namespace

int noteTicks(int note)
{
    // Notes outside the table count as 0 ticks.
    return note >= 0 && note < kNoteCount ? kTicks[note] : 0;
}

unsigned roleKind(int type, unsigned offset)
{
    const std::uint16_t e = entry(type, offset);
    return e == fxtables::kNoTempoRole ? 0 : e >> 8;
}

unsigned rolePartner(int type, unsigned offset)
{
    return entry(type, offset) & 0xFF;
}

} // namespace fxtempo

using fxtempo::noteTicks;

namespace {

int clampBpm(int bpm)
{
    return std::clamp(bpm, fxtempo::kMinBpm, fxtempo::kMaxBpm);
}

// Note thresholds in ticks: the first note whose upper bound the ticks stay below.
int noteOfTicks(int t, const int* bounds, int count, int first, int last)
{
    for (int i = 0; i < count; ++i) {
        if (t < bounds[i])
            return first + i;
    }
    return last;
}

} // namespace

int noteToDelay(int note, int bpm)
{
    if (bpm == 0)
        return 0;
    // Computes ticks × 600000 / (bpm × 48): note 9 (48 ticks) at BPM 120 gives 5000. BPM 0 returns
    // early so nothing divides by zero.
    return noteTicks(note) * 600000 / (bpm * 48);
}

int dlyToNote(int delay, int bpm)
{
    static constexpr int kBounds[] = {7, 11, 15, 17, 23, 31, 35, 47, 71, 95, 143, 191, 383};
    if (delay == 0)
        return 0;
    // Inverts noteToDelay with truncation. Each bound is one below the next note's ticks, so a
    // truncated count still reaches its note: delay 5000 at 120 gives t 48, and t 47 also gives
    // note 9. A t of 383 or more gives note 14.
    const int t = delay * bpm * 48 / 600000;
    return noteOfTicks(t, kBounds, 13, 1, 14);
}

int noteToMod(int note, int bpm)
{
    const int ticks = noteTicks(note + 2);
    if (ticks == 0)
        return 0;
    // Note n uses tick entry n + 2: note 7 (48 ticks) at 120 gives 120 × 960 / 2880 = 40, stored
    // as 39.
    const int v = bpm * 960 / (ticks * 60);
    return v == 0 ? 0 : v - 1;
}

int modToNote(int mod, int bpm)
{
    static constexpr int kBounds[] = {11, 15, 17, 23, 31, 35, 47, 71, 95, 143, 191, 383};
    if (mod == 0)
        return 12;
    const int t = bpm * 960 / (mod * 60);
    return noteOfTicks(t, kBounds, 12, 0, 12);
}

int bpmToDelay2(int bpm, int note, int max)
{
    // The BPM is clamped to kMinBpm..kMaxBpm and the result is capped at max.
    const int b = clampBpm(bpm);
    return std::min(noteTicks(note) * 600000 / (b * 48), max);
}

int bpmToMod2(int bpm, int note, int max)
{
    const int b = clampBpm(bpm);
    const int ticks = noteTicks(note + 2);
    const int v = ticks ? b * 960 / (ticks * 60) : 0;
    const int r = v == 0 ? v : v - 1;
    return std::min(r, max);
}

int bpmToDelay(int newBpm, int oldBpm, int delay)
{
    if (newBpm == 0)
        return delay;
    // Scales the delay by oldBpm / newBpm, rounded half up: 5000 going from 120 to 100 gives
    // (60000 + 5) / 10 = 6000.
    return (delay * oldBpm * 10 / newBpm + 5) / 10;
}

int dlyMaxToBpm(int maxDelay, int oldBpm, int delay)
{
    if (maxDelay == 0)
        return oldBpm;
    // The BPM at which delay reaches maxDelay: delay 5000 at 120 with a maximum of 6000 gives 100.
    return delay * oldBpm / maxDelay;
}

int bpmToMod(int newBpm, int oldBpm, int mod)
{
    if (oldBpm == 0)
        return mod;
    // Scales mod + 1 by newBpm / oldBpm, rounds, and subtracts 1 again: mod 39 going from 120 to
    // 60 gives 20, then 19.
    const int r = ((mod + 1) * newBpm * 10 / oldBpm + 5) / 10;
    return r >= 1 ? r - 1 : r;
}

int freqMaxToBpm(int maxMod, int oldBpm, int mod)
{
    // The BPM at which mod reaches maxMod: mod 39 at 120 with a maximum of 79 gives 80 × 120 / 40
    // = 240.
    return (maxMod + 1) * oldBpm / (mod + 1);
}

unsigned long compareDly(const unsigned long* delays, int n)
{
    // Null delays or a count of 0 gives 0.
    unsigned long largest = 0;
    for (int i = 0; delays && i < n; ++i)
        largest = std::max(largest, delays[i]);
    return largest;
}

int checkTempoRange(int mode, const FX_PRM* copy, int value, int oldBpm)
{
    if (!copy)
        return value;
    const int type = copy->type;
    const unsigned alg = fxtypes::algorithm(type);
    if (alg >= fxtables::kAlgorithms)
        return value;
    unsigned long delays[fxtables::kSlots];
    int delayCount = 0;
    int dmax = 0;
    int m = -1;
    int mmax = 0;
    const unsigned count = std::min<unsigned>(fxtypes::paramCount(type), fxtables::kSlots);
    for (unsigned k = 0; k < count; ++k) {
        const unsigned kind = fxtempo::roleKind(type, k);
        const FX_PRMCTL* rec = fxformat::record(fxtables::kParamType[alg][k]);
        // Parameter types without a record are skipped, so only the first offset of a two-offset
        // value is read.
        if (!rec)
            continue; // a second half
        const bool two = kind == fxtempo::kDelayFirst || kind == fxtempo::kMod2;
        // A two-offset value joins two 14-bit halves, the first offset high: halves 1 and 2 give
        // 16386.
        const int v = two && k + 1 < fxtables::kSlots ? ((copy->prm[k] & 0x3FFF) << 14) + (copy->prm[k + 1] & 0x3FFF)
                                                      : copy->prm[k] & 0x3FFF;
        if (kind == fxtempo::kDelay || kind == fxtempo::kDelayFirst) {
            delays[delayCount++] = static_cast<unsigned long>(v);
            // dmax and mmax take the maximum of the last delay or modulation record seen; m holds
            // the last modulation value, or -1 if there is none.
            dmax = rec->max;
        } else if (kind == fxtempo::kMod || kind == fxtempo::kMod2) {
            m = v;
            mmax = rec->max;
        }
    }
    const int largest = static_cast<int>(compareDly(delays, delayCount));
    switch (mode) {
    // Mode 0 treats value as a new BPM. It is kept if the rescaled longest delay and modulation
    // value fit; otherwise the BPM limit from the modulation or from the delays is returned.
    case 0:
        if (bpmToDelay(value, oldBpm, largest) <= dmax) {
            if (m < 0 || bpmToMod(value, oldBpm, m) <= mmax)
                return value;
            return freqMaxToBpm(mmax, oldBpm, m);
        }
        return delayCount == 0 ? value : dlyMaxToBpm(dmax, oldBpm, largest);
    case 1:
        // Mode 1 treats value as a note checked against the copy's own BPM; a note too long gives
        // the note that dlyToNote derives from dmax.
        if (noteToDelay(value, copy->bpm) <= dmax)
            return value;
        return dlyToNote(dmax, copy->bpm);
    default:
        return value;
    }
}
