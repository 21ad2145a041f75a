// Tempo synchronisation of the effect display: a new BPM recomputes the
// delays and modulations from their notes, an edit keeps delay, note and
// the tempo base values in step, and turning the synchronisation on takes
// the notes from the delays.
#include "mixcore/effects/effectdisp.h"

#include "mixcore/effects/fxaccess.h"
#include "mixcore/effects/fxformat.h"
#include "mixcore/effects/fxids.h"
#include "mixcore/effects/fxtempo.h"

#include <algorithm>

using namespace fxid;
using namespace fxdisp;
using namespace fxtempo;

namespace {

// Parameter type of a type's tempo-sync switch; syncOffset searches for it.
constexpr unsigned kSyncType = 39;

// Caps loops at the table's slot count so prm indexing stays in bounds even when a type reports
// more parameters.
unsigned count(int type)
{
    return std::min<unsigned>(fxtypes::paramCount(type), fxtables::kSlots);
}

// The largest value of the delay or modulation record at an offset.
long maximumAt(int type, unsigned offset)
{
    const fxtables::Record* rec = recordAt(type, offset);
    return rec ? rec->max : 0;
}

} // namespace

// Returns the first slot with the sync parameter type, or -1; UpdateTempoData treats -1 as synced
// and recomputes, while CheckTempoPrm treats it as not synced.
int CEffectDisp::syncOffset(int type) const
{
    for (unsigned k = 0; k < count(type); ++k) {
        if (paramType(type, k) == kSyncType)
            return static_cast<int>(k);
    }
    return -1;
}

// Copies slots from to from+n-1 of the buffer into the unit's tempo base parameters, stopping at
// kSlots; from 4 and n 2 write slots 4 and 5.
void CEffectDisp::writeTempoBase(int unit, const FX_PRM* copy, unsigned from, unsigned n)
{
    CElement* base = fxaccess::element(m_elements, kBackupEffect);
    if (!base || !validUnit(unit))
        return;
    for (unsigned k = from; k < from + n && k < fxtables::kSlots; ++k)
        base->SetIndParamAndDirty(static_cast<unsigned>(unit), kEffectTempoBasePrm1 + k, copy->prm[k], kAllFlags);
}

// Order matters: the buffer is filled from memory, delays and modulations are recomputed, the
// whole buffer is written back, and only then the BPM is stored; a failed or partly failed write
// returns before the BPM changes.
int CEffectDisp::SetBPMData(int unit, int, int bpm, unsigned flags)
{
    FX_PRM copy{};
    int result = SetPrmBuf(unit, &copy);
    if (!(result & FxResult::kSuccess))
        return result;
    result = UpdateTempoData(unit, bpm, &copy);
    if (!(result & FxResult::kSuccess))
        return result;
    result = UpdateMemory(unit, &copy, flags);
    if (!(result & FxResult::kSuccess) || (result & FxResult::kWriteFailed))
        return result;
    return write(kEffect, static_cast<unsigned>(unit), kEffectBPM, copy.bpm, flags);
}

int CEffectDisp::UpdateTempoData(int, int bpm, FX_PRM* copy)
{
    if (!copy)
        return FxResult::kOutOfRange;
    const int type = copy->type;
    if (!fxformat::hasTempo(type))
        return FxResult::kInvalidType;
    bpm = std::clamp(bpm, kMinBpm, kMaxBpm);
    const int sync = syncOffset(type);
    // With the sync switch off, only the BPM changes and every delay and modulation keeps its
    // time.
    if (sync >= 0 && copy->prm[sync] != 1) {
        copy->bpm = static_cast<std::uint16_t>(bpm);
        return FxResult::kSuccess;
    }
    for (unsigned k = 0; k < count(type); ++k) {
        const unsigned kind = roleKind(type, k);
        const bool delay = kind == kDelay || kind == kDelayFirst;
        if (!delay && kind != kMod && kind != kMod2)
            continue;
        const unsigned partner = rolePartner(type, k);
        // The note is the low 14 bits of the partner slot; a partner outside the slots gives note
        // 0.
        const int note = partner < fxtables::kSlots ? copy->prm[partner] & 0x3FFF : 0;
        const int max = static_cast<int>(maximumAt(type, k));
        // Delays and modulations are recomputed from their note at the new BPM, within each
        // record's maximum.
        storeAt(copy, k, delay ? bpmToDelay2(bpm, note, max) : bpmToMod2(bpm, note, max));
    }
    copy->bpm = static_cast<std::uint16_t>(bpm);
    return FxResult::kSuccess;
}

// Always returns value unchanged; the effect is on copy and on the tempo base written into the
// backup element.
int CEffectDisp::CheckTempoPrm(int unit, int offset, int value, FX_PRM* copy)
{
    if (!copy || offset < 0 || offset >= static_cast<int>(fxtables::kSlots))
        return value;
    const int type = copy->type;
    const auto k = static_cast<unsigned>(offset);
    const int sync = syncOffset(type);
    const bool synced = sync < 0 ? false : copy->prm[sync] == 1;
    const unsigned kind = roleKind(type, k);
    const unsigned partner = rolePartner(type, k);
    if (kind != 0 && partner >= fxtables::kSlots)
        return value;
    switch (kind) {
    case kDelay: case kDelayFirst: case kMod: case kMod2:
        storeAt(copy, k, value);
        break;
    // Second slots are not stored here, but the tempo base below is still rewritten.
    case kDelaySecond: case kModSecond:
        break;
    case kDelayNote: case kDelay2Note:
        // The delay a note gives stays within the delay's range.
        if (synced)
            storeAt(copy, partner, std::min<long>(noteToDelay(value, copy->bpm), maximumAt(type, partner)));
        break;
    case kModNote: case kMod2Note:
        if (synced)
            storeAt(copy, partner, std::min<long>(noteToMod(value, copy->bpm), maximumAt(type, partner)));
        break;
    default:
        return value;
    }
    writeTempoBase(unit, copy, 0, count(type));
    if (CElement* base = fxaccess::element(m_elements, kBackupEffect); base && validUnit(unit))
        base->SetIndParamAndDirty(static_cast<unsigned>(unit), kEffectTempoBaseBPM, copy->bpm, kAllFlags);
    return value;
}

// Derives each delay's and modulation's note from its current value at the buffer's BPM, the
// reverse of UpdateTempoData, and stores them in the tempo base.
int CEffectDisp::SyncStart(int unit, FX_PRM* copy)
{
    if (!copy)
        return FxResult::kOutOfRange;
    const int type = copy->type;
    for (unsigned k = 0; k < count(type); ++k) {
        const unsigned kind = roleKind(type, k);
        const unsigned partner = rolePartner(type, k);
        if (partner >= fxtables::kSlots)
            continue;
        const long v = valueAt(copy, k);
        if (kind == kDelay || kind == kDelayFirst)
            copy->prm[partner] = static_cast<std::uint16_t>(dlyToNote(static_cast<int>(v), copy->bpm));
        else if (kind == kMod || kind == kMod2)
            copy->prm[partner] = static_cast<std::uint16_t>(modToNote(static_cast<int>(v), copy->bpm));
        else
            continue;
        // A first-of-pair kind writes its own slot and the next, so k 3 writes slots 3 and 4;
        // other kinds write only slot k.
        writeTempoBase(unit, copy, k, kind == kDelayFirst || kind == kMod2 ? 2 : 1);
    }
    if (CElement* base = fxaccess::element(m_elements, kBackupEffect); base && validUnit(unit))
        base->SetIndParamAndDirty(static_cast<unsigned>(unit), kEffectTempoBaseBPM, copy->bpm, kAllFlags);
    return FxResult::kSuccess;
}
