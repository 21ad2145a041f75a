// The procedures of the HA library (external A/D units) and of the
// collections: setup, MIDI remote, event list and the single-column EQ and
// effect collections.
#include "mixcore/memory/procs/libprocs_other.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/memory/procs/factory_procs.h"
#include "mixcore/memory/procs/libprocs.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"

#include <cstring>

using namespace relid;
using namespace relaccess;

namespace {

// Parameter and channel indices inside the named elements. HAPostRecallProc compares port 0 of
// both unit elements, and SetupPreRecallProc sets it to 0.
inline constexpr std::uint32_t kKA316Port = 0;       // of kKA316Setup and kSetupKA316
inline constexpr std::uint32_t kLinkNo = 1;          // of kSceneHALink
inline constexpr std::uint32_t kRemoteTitleChannel = 14; // of kBackupLibraryTitle
inline constexpr std::uint32_t kTCEventCanUndo = 5;  // of kSetupTCEventSetting
inline constexpr std::uint32_t kEQOn = 2;            // of the EQ elements
// DerivedFlags keeps any bit of this mask that lies outside DirtyFlag::kConsole. A bit inside
// kConsole survives only when the caller's flags carry it, so resendFlag can come out 0.
inline constexpr std::uint32_t kResendFlag = 0x20;   // the console's dirty flag only
// Announcement id HAPostRecallProc passes to Announce together with the mask of units whose port
// changed.
inline constexpr std::uint32_t kUnitPortsChanged = 43;
// Value of kKA316Type that selects the gain rounding in HAPostRecallProc.
inline constexpr std::uint32_t kFineGainType = 2;    // a unit whose gains go in 6 dB steps
// Number of units snapshotted, compared and restored. The changed mask gives one bit to each unit,
// so 16 units fit in its 32 bits.
inline constexpr std::uint32_t kUnits = 16;

// Copies each stored value of kSetupKA316 into kKA316Setup. It covers only the channels and
// parameters both elements have, so a smaller element bounds the copy. The dirty argument selects
// SetIndParamAndDirty over SetIndParam. Nothing happens when either element is missing.
void copyUnits(CElement** elements, bool dirty, unsigned long flags)
{
    CElement* target = element(elements, kKA316Setup);
    const CElement* source = element(elements, kSetupKA316);
    if (!target || !source)
        return;
    for (std::uint32_t u = 0; u < source->GetChannels() && u < target->GetChannels(); ++u)
        for (std::uint32_t p = 0; p < source->GetNumParams() && p < target->GetNumParams(); ++p) {
            const std::int32_t v = stored(elements, kSetupKA316, u, p);
            if (dirty)
                target->SetIndParamAndDirty(u, p, v, static_cast<std::uint32_t>(flags));
            else
                target->SetIndParam(u, p, v, static_cast<std::uint32_t>(flags));
        }
}

// Returns the HA library's extra buffer as one byte per unit. It returns null when there is no
// library or the buffer holds fewer than kUnits bytes, and then the pre-recall snapshot and the
// post-recall restore are both skipped.
std::uint8_t* unitSnapshot(CElement** elements)
{
    CLibraryBase* lib = ProcLibrary(elements, LibKind::kHA);
    if (!lib || lib->GetExtraBufferSize() < kUnits)
        return nullptr;
    return static_cast<std::uint8_t*>(lib->GetExtraBufferAddr());
}

// The console's flag of a collection's data, which has it sent again: only
// when the data is for the console, never when it came from there.
std::uint32_t resendFlag(unsigned long flags)
{
    return static_cast<std::uint32_t>(DerivedFlags(kResendFlag, flags));
}

// Only marks the EQ on parameter of channel rec->bank dirty with the resend flag; its value is not
// changed. It does nothing when the element is missing, the resend flag is 0, or the bank is past
// the element's channels.
void markEQOn(CElement** elements, std::uint32_t eq, const LibParamRec* rec, unsigned long flags)
{
    if (CElement* x = element(elements, eq); x && resendFlag(flags) != 0 && rec->bank < x->GetChannels())
        x->SetIndParamDirty(rec->bank, kEQOn, resendFlag(flags));
}

} // namespace

// ---------------------------------------------------------------- HA

std::int32_t HAPreStoreProc(CElement** elements, LibParamRec*, unsigned long flags)
{
    // Copies the units without marking them dirty, ahead of the store.
    copyUnits(elements, false, flags);
    return 0;
}

std::int32_t HAPreRecallProc(CElement** elements, LibParamRec* rec, unsigned long, bool, bool recall)
{
    // Setting current data turns group pairing off and returns without a snapshot.
    // HAPostRecallProc's matching branch turns pairing back on.
    if (isCurrentDataSet(rec, recall)) {
        elements[0]->SetGroupPairEnable(false);
        return 0;
    }
    // Saves each unit's type before the recall overwrites kKA316. The loop at 119 writes these
    // values back, so a recall leaves the unit types as they were.
    if (std::uint8_t* s = unitSnapshot(elements))
        for (std::uint32_t u = 0; u < kUnits; ++u)
            s[u] = static_cast<std::uint8_t>(stored(elements, kKA316, u, kKA316Type));
    return 0;
}

std::int32_t HAPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool recall)
{
    if (isCurrentDataSet(rec, recall)) {
        if (!elements[0]->GetInitializing()) // the memory's reset keeps pairs off
            elements[0]->SetGroupPairEnable(true);
        return 0;
    }
    // Units whose port the entry would change are reported.
    if (rec->entry != 0) {
        // Bit u is set when unit u's port differs between the two elements. For example, if units
        // 0 and 3 differ, the mask is 0b1001 = 9. The comparison has to run before copyUnits at
        // 108 overwrites kKA316Setup, or every bit would read as unchanged.
        std::uint32_t changed = 0;
        for (std::uint32_t u = 0; u < kUnits; ++u)
            if (stored(elements, kKA316Setup, u, kKA316Port) != stored(elements, kSetupKA316, u, kKA316Port))
                changed |= 1u << u;
        CMixerMemory* m = mixer(elements);
        // The announcement goes out only when some port changed, a mixer exists and callbacks are
        // enabled. It carries the HA kind, the entry cut to 16 bits, and the mask.
        if (changed != 0 && m && elements[0]->GetCallbackEnable())
            m->Announce(kUnitPortsChanged, static_cast<std::uint32_t>(flags),
                        {LibKind::kHA, static_cast<std::uint16_t>(rec->entry), changed});
    }
    // This copy marks the values dirty, unlike the store's copy.
    copyUnits(elements, true, flags);
    // Units with 6 dB gain steps round every gain up to the next step.
    for (std::uint32_t u = 0; u < channels(elements, kSetupKA316Type); ++u) {
        // Any type other than kFineGainType leaves the unit's gains untouched.
        if (stored(elements, kSetupKA316Type, u, kKA316Type) != static_cast<std::int32_t>(kFineGainType))
            continue;
        for (std::uint32_t p = kKA316Gain1; p <= kKA316Gain8; ++p) {
            const std::int32_t g = stored(elements, kKA316, u, p);
            // Gains already on a step are kept. For example, g = 13 gives 13 % 6 = 1, so it
            // becomes (13 / 6) * 6 + 6 = 12 + 6 = 18.
            if (g % 6 != 0)
                relatedStore(elements, kKA316, u, p, (g / 6) * 6 + 6, flags);
        }
    }
    // Restores the types saved at 84, overriding whatever the recall set.
    if (const std::uint8_t* s = unitSnapshot(elements))
        for (std::uint32_t u = 0; u < kUnits; ++u)
            relatedStore(elements, kKA316, u, kKA316Type, s[u], flags);
    // Only entries 0 to 199 set the scene link number, stored one higher: entry 0 links as 1. The
    // flags come from LinkNumberFlags.
    if (rec->entry >= 0 && rec->entry <= 199)
        relatedStore(elements, kSceneHALink, 0, kLinkNo, rec->entry + 1, LinkNumberFlags(elements, flags));
    return 0;
}

// ---------------------------------------------------------------- collections

std::int32_t SetupPreRecallProc(CElement** elements, LibParamRec*, unsigned long flags, bool, bool)
{
    // The console hears of these only with the recall itself: setup data it
    // sent is not echoed back to it.
    const auto own = static_cast<std::uint32_t>(DerivedFlags(0x1FFF, flags));
    // The tracking offset lock and each unit's port are cleared before the setup data arrives.
    relatedStore(elements, kSetupTrackingRecallMaster, 0, kTrackingOffsetLock, 0, own);
    for (std::uint32_t u = 0; u < channels(elements, kSetupKA316); ++u)
        relatedStore(elements, kSetupKA316, u, kKA316Port, 0, own);
    return 0;
}

std::int32_t SetupPostRecallProc(CElement** elements, LibParamRec*, unsigned long, bool, bool)
{
    // Re-runs the selective recall and recall safe initial procedures, in that order, after the
    // setup data has changed.
    SelectiveRecallInitialProc(elements);
    RecallSafeInitialProc(elements);
    return 0;
}

// Copies the four title parameters of remote title channel rec->bank into channel 14 of
// kBackupLibraryTitle without marking them dirty. It is skipped when the title element is missing
// or the bank is past kSetupRemoteTitle's channels.
std::int32_t MIDIRemotePreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags)
{
    CElement* titles = element(elements, kBackupLibraryTitle);
    if (!titles || rec->bank >= channels(elements, kSetupRemoteTitle))
        return 0;
    for (std::uint32_t p = kTitle1; p <= kTitle1 + 3; ++p)
        titles->SetIndParam(kRemoteTitleChannel, p, stored(elements, kSetupRemoteTitle, rec->bank, p),
                            static_cast<std::uint32_t>(flags));
    return 0;
}

// Clears the can-undo parameter of channels 0 and 1 and marks it dirty. It skips both when the
// element is missing.
std::int32_t TCEventPostRecallProc(CElement** elements, LibParamRec*, unsigned long flags, bool, bool)
{
    for (const std::uint32_t c : {0u, 1u})
        if (CElement* x = element(elements, kSetupTCEventSetting))
            x->SetIndParamAndDirty(c, kTCEventCanUndo, 0, static_cast<std::uint32_t>(flags));
    return 0;
}

// The four EQ collection procedures differ only in the EQ element markEQOn marks.
std::int32_t InEQColPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool)
{
    markEQOn(elements, kInputEQ, rec, flags);
    return 0;
}

std::int32_t MixEQColPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool)
{
    markEQOn(elements, kMixEQ, rec, flags);
    return 0;
}

std::int32_t MatrixEQColPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool)
{
    markEQOn(elements, kMatrixEQ, rec, flags);
    return 0;
}

std::int32_t StereoEQColPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool)
{
    markEQOn(elements, kStereoEQ, rec, flags);
    return 0;
}

// Marks the four title parameters of effect channel rec->bank dirty with the resend flag, under
// the same guards as markEQOn.
std::int32_t EffectColPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool)
{
    CElement* effect = element(elements, kEffect);
    if (!effect || resendFlag(flags) == 0 || rec->bank >= effect->GetChannels())
        return 0;
    for (std::uint32_t p = kTitle1; p <= kTitle1 + 3; ++p)
        effect->SetIndParamDirty(rec->bank, p, resendFlag(flags));
    return 0;
}
