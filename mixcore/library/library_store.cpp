// CLibraryBase: store, recall and clear of entries, and the library's
// current data as one record.
#include "mixcore/library/librarybase.h"

#include "mixcore/library/libids.h"
#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memids.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/exception_procs.h"
#include "mixcore/memory/procs/related_services.h"
#include "mixcore/memory/zeroedbytes.h"

#include <cstring>

using namespace imagecodec;

namespace {

// Title words from 0 to 500 are taken as scene numbers by SetCurrentData; anything at or above the
// limit, such as packed text, is left alone.
constexpr std::uint32_t kTitleNumberLimit = 501; // a scene number carried in kTitle3 / kTitle4
constexpr auto kData = static_cast<std::int32_t>(mem_PackName('D', 'a', 't', 'a'));
constexpr auto kBlanks = static_cast<std::int32_t>(mem_PackName(' ', ' ', ' ', ' '));

// Channel 0 is read as unsigned, so a negative stored word compares above kTitleNumberLimit and is
// not taken as a number.
std::uint32_t titleWord(const CElement* titles, std::uint32_t param)
{
    return static_cast<std::uint32_t>(titles->GetIndParamCore(0, param, kPreviewStateAuto));
}

// Saves the memory-wide recalling switch (element 0), sets it and puts it back.
class RecallingSwitch {
public:
    // With a null element nothing is switched and the saved state is false.
    explicit RecallingSwitch(CElement* element0) : m_element0(element0), m_saved(element0 && element0->GetRecalling())
    {
        if (m_element0)
            m_element0->SetRecalling(true);
    }
    ~RecallingSwitch() { restore(); }
    // restore may run early and then again in the destructor; the second call writes the same
    // saved value.
    void restore()
    {
        if (m_element0)
            m_element0->SetRecalling(m_saved);
    }
    RecallingSwitch(const RecallingSwitch&) = delete;
    RecallingSwitch& operator=(const RecallingSwitch&) = delete;

private:
    CElement* m_element0;
    bool m_saved;
};

// A missing element, or a channel or parameter out of range, reads as 0, so the lock test below
// then reads "unlocked".
std::int32_t valueOf(const CMixerMemory* mixer, std::uint32_t element, std::uint32_t channel, std::uint32_t param,
                     EPreviewState state = kPreviewStateAuto)
{
    const CElement* e = mixer->GetElement(element);
    return e && channel < e->GetChannels() && param < e->GetNumParams() ? e->GetIndParamCore(channel, param, state)
                                                                        : 0;
}

// The operation lock refuses a recall of the patch libraries.
bool recallLocked(const CMixerMemory* mixer, unsigned kind)
{
    // Each lock must read exactly 1. Both the parameter lock and the recall lock are needed before
    // the per-library lock counts, and only the two patch libraries can be locked.
    auto on = [&](std::uint32_t param) { return valueOf(mixer, libid::kBackupOperationLock, 0, param) == 1; };
    if (!on(libid::kParameterLock) || !on(libid::kRecallLock))
        return false;
    return (kind == LibKind::kInPatch && on(libid::kLockInPatch))
           || (kind == LibKind::kOutPatch && on(libid::kLockOutPatch));
}

} // namespace

// ---------------------------------------------------------------- store

std::int32_t CLibraryBase::Store(std::uint16_t variant, std::uint16_t channel, std::uint16_t number,
                                 std::uint32_t flags, bool, bool b2)
{
    // The checks run in order: initialized, marked number, highest, read-only or preset,
    // protection, variant. Every check runs before element 0 or any status is touched.
    if (!m_initialized)
        return MemResult::kNotAvailable;
    // A marked number is the console's patch and HA libraries' own.
    if ((number & ~LibNumber::kNumberMask) == LibNumber::kMarked && m_index != LibKind::kInPatch
        && m_index != LibKind::kOutPatch && m_index != LibKind::kHA)
        return MemResult::kOutOfRange;
    // The marker bits are dropped; the callback at the end still gets the unmasked number.
    const auto n = static_cast<std::uint16_t>(number & LibNumber::kNumberMask);
    if (PastHighest(n))
        return MemResult::kOutOfRange;
    // A number below the lowest maps to a preset as well: the default data is never written.
    if (IsReadOnly(n) || IsPreset(GetRawLibIndex(n)))
        return MemResult::kReadOnly;
    // Protection is consulted only for an entry holding valid data, so an empty protected slot can
    // still be stored into.
    if (HasValidData(n, false) && GetProtect(n))
        return MemResult::kProtected;
    const std::int32_t made = SetVariant(variant);
    if (made != MemResult::kOk)
        return made;

    // The record carries the variant, channel and number to the store procs.
    LibParamRec rec{variant, channel, static_cast<std::int16_t>(n), nullptr};
    CElement* element0 = m_mixer->GetElement(0);
    // The recalling switch stays raised until the method returns, including the early return after
    // a failed collect.
    RecallingSwitch recalling(element0);
    const std::uint32_t side = SideFlags(flags);

    // kLibNow is marked dirty with the side flags only when setting it succeeded.
    if (CElement* status = m_mixer->GetElement(memid::kBackupLibrary)) {
        if (status->SetIndParam(StatusChannel(), LibStatus::kLibNow, n, DirtyFlag::kAll) == MemResult::kOk)
            status->SetIndParamDirty(StatusChannel(), LibStatus::kLibNow, side);
    }
    if (m_index == LibKind::kEffect)
        WriteEffectLibLast(channel, n, flags);
    if (Features() & LibFeature::kStoreUndo) {
        // Overwriting a valid entry first copies its bytes into the store undo buffer (not on the
        // secondary side), records the number and the store bit, raises kUndo and clears the edit
        // undo. Storing into an empty slot clears the store undo, since there is nothing to
        // restore.
        if (HasValidData(n, false)) {
            m_storedWhilePreview = 1;
            std::uint8_t* slot = Slot(GetRawLibIndex(n));
            if (!Secondary() && m_storeUndo && m_storeUndo->current() && slot)
                std::memcpy(m_storeUndo->current(), slot, m_entrySize);
            WriteStatus(LibStatus::kLibStoreUndoNum, n, side);
            WriteStatus(LibStatus::kLibUndoStatus, StatusValue(LibStatus::kLibUndoStatus) | LibUndo::kStore,
                        OwnStatusFlags(flags));
            Raise(LibCallback::kUndo, flags, n, 0, LibUndo::kStore);
            ClearEditUndo(flags);
        } else {
            ClearStoreUndo(flags);
        }
    }

    // The pre-store proc runs before the slot is zeroed and the post-store proc after the checksum
    // is set. Zeroing first means bytes that CollectParams does not write read as 0.
    RunStoreProc(false, &rec, side);
    ClearSingle(n);
    const std::uint16_t raw = GetRawLibIndex(n);
    const std::int32_t collected = CollectParams(variant, channel, raw);
    // On failure the entry stays zeroed and marked invalid, and the post-store proc and callback
    // do not run.
    if (collected != MemResult::kOk)
        return collected;
    // The checksum covers only the data size of this variant, not the whole entry.
    const std::uint32_t size = GetDataSize(variant);
    SetCheckSum(raw, CalcCheckSum(raw, size), size);
    SetValidCache(n, true);
    RunStoreProc(true, &rec, side);

    // kLibLast is written only when it changes, while both edit flags are always cleared.
    if (StatusValue(LibStatus::kLibLast) != n)
        WriteStatus(LibStatus::kLibLast, n, side);
    WriteStatus(LibStatus::kLibEditFlag, 0, side);
    WriteStatus(LibStatus::kLibEditTitleFlag, 0, side);
    SetLibEditFlagAll(side);
    Raise(LibCallback::kStored, flags, number, variant, channel, b2 ? 1 : 0);
    return MemResult::kOk;
}

// An index is turned into a number as index - GetLibNumMin() + 1: with a minimum of 1, index 5 is
// number 5; with a minimum of 0, it is number 6.
std::int32_t CLibraryBase::StoreWithNum(std::uint16_t variant, std::uint16_t channel, std::uint16_t index)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    return Store(variant, channel, static_cast<std::uint16_t>(index - GetLibNumMin() + 1), DirtyFlag::kAll, false,
                 false);
}

std::int32_t CLibraryBase::StoreWithTitle(std::uint16_t variant, std::uint16_t channel, std::uint16_t number,
                                          const char* title, std::uint32_t flags)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    const std::int32_t stored = Store(variant, channel, number, flags, false, false);
    // The title follows a store that succeeded: the entry and the current data carry it.
    if (stored == MemResult::kOk && title) {
        SetTitle(static_cast<std::uint16_t>(number & LibNumber::kNumberMask), title, flags);
        SetCurrentTitle(title, flags);
    }
    return stored;
}

// The variant is not used. A missing slot returns WritableSlot's result, with kReadOnly as the
// fallback passed in.
std::int32_t CLibraryBase::CollectParams(std::uint16_t, std::uint16_t channel, std::uint16_t raw)
{
    std::uint8_t* slot = nullptr;
    const std::int32_t found = WritableSlot(raw, slot, MemResult::kReadOnly);
    if (!slot)
        return found;
    return CollectParamsCore(channel, slot, false);
}

// ---------------------------------------------------------------- recall

std::int32_t CLibraryBase::Recall(std::uint16_t variant, std::uint16_t channel, std::uint16_t number,
                                  std::uint32_t flags, bool forceCurrent, bool)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    // The conversion flag is reset at the start and on every exit path, so it never outlives one
    // recall.
    m_variantConversion = 0;

    std::uint16_t stored = variant;
    const auto low = static_cast<std::uint16_t>(number & LibNumber::kNumberMask);
    // Only entries above the read-only range carry a variant that is checked; a preset is taken as
    // having the requested variant.
    if (low > GetReadOnlyMax()) {
        const std::int32_t read = GetVariant(low, &stored);
        if (read != MemResult::kOk)
            return read;
        if (m_index == LibKind::kOutputChannel && stored != variant)
            return MemResult::kDifferentKind;
        // For the output EQ, only variants 0 to 3 are allowed. Recalling variant 0 from a stored 2
        // passes without conversion; a conversion is flagged only when either side is variant 1.
        if (m_index == LibKind::kOutputEQ && stored != variant) {
            if (variant > 3)
                return MemResult::kOutOfRange;
            if (stored > 3)
                return MemResult::kDifferentKind;
            // The four-band and the eight-band EQ convert into each other.
            if (variant == 1 || stored == 1)
                m_variantConversion = 1;
        }
    }

    std::uint16_t entry = 0;
    // The channel and number are resolved to a valid entry first; a failure or an entry past the
    // highest ends the recall.
    const std::int32_t resolved = GetValidLibIndex(channel, number, &entry, kPreviewStateAuto);
    if (resolved != MemResult::kOk || PastHighest(entry)) {
        m_variantConversion = 0;
        return resolved != MemResult::kOk ? resolved : MemResult::kOutOfRange;
    }
    const std::int32_t made = SetVariant(variant);
    // An entry without valid data gives kInvalidCheckSum.
    if (made != MemResult::kOk || !HasValidData(entry, false)) {
        m_variantConversion = 0;
        return made != MemResult::kOk ? made : MemResult::kInvalidCheckSum;
    }
    const std::uint16_t raw = GetRawLibIndex(entry);

    if (m_index == LibKind::kEffect) {
        std::int32_t type = 0;
        // The effect type is read straight from the entry's slot, not from the live elements.
        const std::int32_t read = ExtractIndParamCore(libid::kEffect, libid::kEffectType, 0, &type, Slot(raw));
        if (read != MemResult::kOk) {
            m_variantConversion = 0;
            return read;
        }
        // The memory's effect-type rule tells an add-on effect that is not installed.
        ElemParamRec typeRec{libid::kEffect, channel, libid::kEffectType, type};
        // In that case the entry is made current and last, but nothing is delivered, and
        // kEffectNotInstalled is returned.
        if (EffectTypeExceptionProc(Elements(), &typeRec, 0) == MemResult::kEffectNotInstalled) {
            // The console selects the entry although its effect is not installed.
            WriteEffectLibLast(channel, entry, flags);
            WriteStatus(LibStatus::kLibNow, entry, SideFlags(flags));
            WriteStatus(LibStatus::kLibLast, entry, SideFlags(flags));
            m_variantConversion = 0;
            return MemResult::kEffectNotInstalled;
        }
    }

    CElement* element0 = m_mixer->GetElement(0);
    // The lock marker is reset before the callback, and the preview state chooses which pair of
    // callbacks the listeners get.
    m_paramLockedWhileRecall = 0;
    const bool preview = element0 && element0->IsPreviewState();
    Raise(preview ? LibCallback::kBeforeRecallInPreview : LibCallback::kBeforeRecall, flags, entry, variant, channel);

    const bool savedForce = element0 && element0->GetForceCurrent();
    if (forceCurrent && element0)
        element0->SetForceCurrent(true);
    // The recalling state and number are saved and restored, so a recall made from within the
    // callbacks leaves this recall's values in place afterwards.
    const std::uint32_t savedRecalling = m_recalling;
    const std::uint16_t savedNumber = m_recallingNumber;
    m_recalling = 1;
    m_recallingNumber = number;
    const bool scene = m_index == LibKind::kScene;
    const bool savedEditMask = m_mixer->GetEditFlagMask();
    // Only the scene library masks edit flags for the length of the recall.
    if (scene)
        m_mixer->SetEditFlagMask(true);

    LibParamRec rec{variant, channel, static_cast<std::int16_t>(entry), nullptr, stored};
    // The delivery flags are the caller's flags limited to the memory's recall dirty mask, with
    // bit 0x04 removed.
    const std::uint32_t deliverFlags = flags & m_mixer->GetRecallDirtyMask() & ~0x04u;
    const std::uint32_t side = SideFlags(flags);
    std::int32_t result = MemResult::kOk;
    const std::uint32_t recalledKind = preview ? LibCallback::kRecalledInPreview : LibCallback::kRecalled;
    {
        RecallingSwitch recalling(element0);
        // When locked, the recalling switch is lowered before the Recalled callback, which still
        // fires, and kLocked is returned without delivering anything.
        if (recallLocked(m_mixer, m_index)) {
            m_paramLockedWhileRecall = 1;
            recalling.restore();
            Raise(recalledKind, flags, entry, variant, channel);
            result = MemResult::kLocked;
        } else {
            WriteStatus(LibStatus::kLibNow, entry, side);
            if (m_index == LibKind::kEffect)
                WriteEffectLibLast(channel, entry, flags);
            // The recall undo is taken only when key-select preview is off or current data is
            // forced. It captures the live data before delivery and records the previous kLibLast
            // as the entry to go back to.
            if ((Features() & LibFeature::kRecallUndo) && m_recallUndo && (!m_mixer->KeySelectPreviewOn() || forceCurrent)) {
                if (m_recallUndo->current())
                    CollectParamsToBuffer(variant, channel, m_recallUndo->current(), true);
                WriteStatus(LibStatus::kLibRecallUndoNum, StatusValue(LibStatus::kLibLast), side);
                WriteStatus(LibStatus::kLibUndoStatus, StatusValue(LibStatus::kLibUndoStatus) | LibUndo::kRecall,
                            OwnStatusFlags(flags));
                WriteStatus(LibStatus::kLibRecallUndoVariant, variant, side);
                WriteStatus(LibStatus::kLibRecallUndoCh, channel, side);
            }
            RunRecallProc(false, &rec, side, false, true);
            // The delivery result is what the method returns, but the title and status updates
            // below run whatever it was.
            result = DeliverParams(variant, channel, raw, deliverFlags);
            RunRecallProc(true, &rec, side, false, true);
            char title[kTitleSize + 1] = {};
            // The entry's title becomes the current title only if it could be read.
            if (GetTitle(entry, title) == MemResult::kOk)
                SetCurrentTitle(title, side);
            WriteStatus(LibStatus::kLibNow, entry, side);
            WriteStatus(LibStatus::kLibLast, entry, side);
            WriteStatus(LibStatus::kLibEditFlag, 0, side);
            WriteStatus(LibStatus::kLibEditTitleFlag, 0, side);
            SetLibEditFlagAll(side);
            // The switch is lowered before the callback, so listeners see the recall as finished.
            recalling.restore();
            Raise(recalledKind, flags, entry, variant, channel);
        }
    }
    // The states come back in the reverse order of saving.
    if (scene)
        m_mixer->SetEditFlagMask(savedEditMask);
    m_variantConversion = 0;
    m_recalling = savedRecalling;
    m_recallingNumber = savedNumber;
    if (forceCurrent && element0)
        element0->SetForceCurrent(savedForce);
    return result;
}

std::int32_t CLibraryBase::RecallWithNum(std::uint16_t variant, std::uint16_t channel, std::uint16_t index,
                                         std::uint32_t flags)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    return Recall(variant, channel, static_cast<std::uint16_t>(index - GetLibNumMin() + 1), flags, false, false);
}

std::int32_t CLibraryBase::DeliverParams(std::uint16_t, std::uint16_t channel, std::uint16_t raw, std::uint32_t flags)
{
    return DeliverParamsWithEnable(channel, raw, flags, true);
}

std::int32_t CLibraryBase::DeliverParamsWithEnable(std::uint16_t channel, std::uint16_t raw, std::uint32_t flags,
                                                   bool enable)
{
    // A record converted from another variant is read using the data size stored in its own
    // variant byte.
    if (PastHighest(raw))
        return MemResult::kOutOfRange;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(raw, slot);
    if (found != MemResult::kOk)
        return found;
    // A record of another column (a converted recall) is tested over its own size.
    const std::uint32_t size = m_variantConversion ? GetDataSize(slot[kVariantOffset]) : CurrentDataSize();
    if (!CheckCheckSumCore(raw, slot, 0, size))
        return MemResult::kInvalidCheckSum;
    return DeliverParamsWithEnableCore(channel, flags, enable, slot);
}

// Raw entry 0 and a disabled enable are passed to the core.
std::int32_t CLibraryBase::SetLibParamDirty(std::uint16_t channel, std::uint32_t flags)
{
    return DeliverParamsWithEnable(channel, 0, flags, false);
}

// ---------------------------------------------------------------- single values

std::int32_t CLibraryBase::ExtractIndParam(std::uint16_t number, std::uint32_t element, std::uint32_t param,
                                           std::uint16_t channel, std::int32_t* value)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    // The entry's own variant is set before its record is read, and it is not put back afterwards.
    // No checksum is tested on this path.
    std::uint16_t variant = 0;
    const std::int32_t read = GetVariant(number, &variant);
    if (read != MemResult::kOk)
        return read;
    const std::int32_t made = SetVariant(variant);
    if (made != MemResult::kOk)
        return made;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(GetRawLibIndex(number), slot);
    if (found != MemResult::kOk)
        return found;
    return ExtractIndParamCore(element, param, channel, value, slot);
}

std::int32_t CLibraryBase::ReplaceIndParam(std::uint16_t number, std::uint32_t element, std::uint32_t param,
                                           std::uint16_t channel, std::int32_t value)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    // Only an entry holding valid data can be changed.
    if (!HasValidData(number, false))
        return MemResult::kInvalidCheckSum;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = WritableSlot(GetRawLibIndex(number), slot, MemResult::kReadOnly);
    if (!slot)
        return found;
    // The variant comes from the record's own variant byte.
    const std::int32_t made = SetVariant(slot[kVariantOffset]);
    if (made != MemResult::kOk)
        return made;
    const std::int32_t written = InsertIndParamToBuf(element, param, channel, value, slot);
    if (written != MemResult::kOk)
        return written;
    // The checksum is recomputed after a successful write, so the entry stays valid; a failed
    // insert leaves the old checksum.
    SetCheckSum(number);
    return MemResult::kOk;
}

// ---------------------------------------------------------------- clear

std::int32_t CLibraryBase::Clear(std::uint16_t number, std::uint32_t flags)
{
    // List-edit libraries cannot clear. After that the checks run in order: highest, valid data,
    // read-only, protection.
    if (!m_initialized || (Features() & LibFeature::kListEdit))
        return MemResult::kNotAvailable;
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    if (!HasValidData(number, false))
        return MemResult::kInvalidCheckSum;
    if (IsReadOnly(number))
        return MemResult::kReadOnly;
    if (GetProtect(number))
        return MemResult::kProtected;
    const std::uint16_t raw = GetRawLibIndex(number);
    {
        RecallingSwitch recalling(m_mixer->GetElement(0));
        // The cleared entry's bytes are kept in the clear undo buffer (not on the secondary side)
        // while the recalling switch is raised, together with the number and the clear bit.
        if ((Features() & LibFeature::kClearUndo) && m_clearUndo) {
            std::uint8_t* slot = Slot(raw);
            if (!Secondary() && m_clearUndo->current() && slot)
                std::memcpy(m_clearUndo->current(), slot, m_entrySize);
            WriteStatus(LibStatus::kLibClearUndoNum, number, SideFlags(flags));
            WriteStatus(LibStatus::kLibUndoStatus, StatusValue(LibStatus::kLibUndoStatus) | LibUndo::kClear,
                        OwnStatusFlags(flags));
            Raise(LibCallback::kUndo, flags, number, 0, LibUndo::kClear);
        }
    }
    // The valid marker drops and the callback fires whatever FillZero returns.
    const std::int32_t result = FillZero(raw);
    SetValidCache(number, false);
    Raise(LibCallback::kCleared, flags, number);
    return result;
}

// There is no read-only or protection check here, so the callers must decide; the valid marker
// drops only when zeroing succeeded.
std::int32_t CLibraryBase::ClearSingle(std::uint16_t number)
{
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    const std::int32_t result = FillZero(GetRawLibIndex(number));
    if (result == MemResult::kOk)
        SetValidCache(number, false);
    return result;
}

std::int32_t CLibraryBase::ClearAll()
{
    std::int32_t result = MemResult::kOk;
    // A 32-bit counter keeps a highest number of 65535 from wrapping. With a user read-only max of
    // 1 and a highest number of 300, entries 2 to 300 are cleared, stopping at the first failure.
    for (std::uint32_t n = std::uint32_t(GetUserReadOnlyMax()) + 1; n <= GetLibNumMax(); ++n) {
        result = ClearSingle(static_cast<std::uint16_t>(n));
        if (result != MemResult::kOk)
            break;
    }
    return result;
}

std::int32_t CLibraryBase::FillZero(std::uint16_t raw)
{
    // Entries untouched since their allocation are zero already: the answer
    // WritableSlot would give, without taking (and handing out) an address.
    if (m_entriesZero) {
        if (PastHighest(raw))
            return MemResult::kOutOfRange;
        // A preset, or an absent entry area, counts as not available.
        return IsPreset(raw) || !m_entryArea ? MemResult::kNotAvailable : MemResult::kOk;
    }
    std::uint8_t* slot = nullptr;
    const std::int32_t found = WritableSlot(raw, slot, MemResult::kNotAvailable);
    // Only the entry size is zeroed, and the slot lookup's result is returned even when nothing
    // was zeroed.
    if (slot)
        zeroedbytes::clear(slot, m_entrySize);
    return found;
}

// ---------------------------------------------------------------- current data

std::int32_t CLibraryBase::GetCurrentData(std::uint16_t variant, std::uint16_t channel, void* buffer,
                                          std::uint32_t size, bool withNumbers)
{
    if (!m_initialized || !m_columnRecord || ColumnRecord::banks(m_columnRecord) == 0 || !m_workArea)
        return MemResult::kNotAvailable;
    if (!buffer)
        return MemResult::kOutOfRange;
    // The buffer is zeroed before the size check, so a buffer that is too small comes back as all
    // zeros.
    std::memset(buffer, 0, size);
    if (size < m_entrySize)
        return MemResult::kBufferTooSmall;
    // A scene-style library's collected title carries the selected and the
    // last scene number in its last two words.
    CElement* titles = m_mixer->GetElement(libid::kBackupLibraryTitle);
    const bool numbers = withNumbers && IsSceneStyle() && titles;
    std::int32_t saved3 = 0;
    std::int32_t saved4 = 0;
    // The numbers are written without dirty flags and restored right after collecting, so only the
    // collected record carries them.
    if (numbers) {
        saved3 = titles->GetIndParamCore(0, libid::kTitle3, kPreviewStateAuto);
        saved4 = titles->GetIndParamCore(0, libid::kTitle4, kPreviewStateAuto);
        titles->SetIndParamCore(0, libid::kTitle3, StatusValue(LibStatus::kLibNow), kPreviewStateAuto);
        titles->SetIndParamCore(0, libid::kTitle4, StatusValue(LibStatus::kLibLast), kPreviewStateAuto);
    }
    const std::int32_t result = CollectParamsToBuffer(variant, channel, buffer, true);
    if (numbers) {
        titles->SetIndParamCore(0, libid::kTitle3, saved3, kPreviewStateAuto);
        titles->SetIndParamCore(0, libid::kTitle4, saved4, kPreviewStateAuto);
    }
    return result;
}

std::int32_t CLibraryBase::SetCurrentData(std::uint16_t variant, std::uint16_t channel, std::uint32_t flags,
                                          const void* data, std::uint32_t size, bool withFilter)
{
    if (!m_initialized || !m_columnRecord || ColumnRecord::banks(m_columnRecord) == 0 || !m_workArea)
        return MemResult::kNotAvailable;
    const std::int32_t made = SetVariant(variant);
    if (made != MemResult::kOk)
        return made;
    // The caller's data is imported into the work area, and the delivery reads only from there.
    const std::int32_t imported = ImportData(data, size, m_workArea, m_workSize);
    if (imported != MemResult::kOk)
        return imported;

    auto* work = static_cast<std::uint8_t*>(m_workArea);
    // A disabled filter is lifted only for this call; the saved filter comes back after delivery.
    m_settingCurrentData = 1;
    const DeliverFilter savedFilter = m_deliverFilter;
    if (!withFilter)
        m_deliverFilter = nullptr;
    std::int32_t result = MemResult::kOk;
    {
        RecallingSwitch recalling(m_mixer->GetElement(0));
        // Number -1 marks data that belongs to no entry; the stored variant comes from the work
        // record's variant byte.
        LibParamRec rec{variant, channel, -1, work, work[kVariantOffset]};
        RunRecallProc(false, &rec, flags, false, withFilter);
        // Unlike Recall, only the recall dirty mask limits the flags here.
        result = DeliverParamsFromBuffer(variant, channel, flags & m_mixer->GetRecallDirtyMask(), work, withFilter);
        RunRecallProc(true, &rec, flags, false, withFilter);
    }
    m_deliverFilter = savedFilter;

    CElement** elements = Elements();
    relatedServices().setActiveOn(elements, flags);
    if (CElement* indicator = m_mixer->GetElement(libid::kBackupIndicator)) {
        // Channel 0 of the indicator shows whether any input LCR is on, and channel 1 whether any
        // mix LCR is on; the scan stops at the first channel that is on.
        auto anyLCR = [&](std::uint32_t element) {
            const CElement* lcr = m_mixer->GetElement(element);
            for (std::uint32_t c = 0; lcr && c < lcr->GetChannels(); ++c)
                if (lcr->GetIndParamCore(c, libid::kLCROn, kPreviewStateAuto))
                    return 1;
            return 0;
        };
        indicator->SetIndParamAndDirty(0, libid::kIndicator, anyLCR(libid::kInputLCR), flags);
        indicator->SetIndParamAndDirty(1, libid::kIndicator, anyLCR(libid::kMixLCR), flags);
    }
    CElement* titles = m_mixer->GetElement(libid::kBackupLibraryTitle);
    if (IsSceneStyle() && titles) {
        // The scene numbers the record carried in its title go back to the
        // status, and the title reads "Initial Data" again where it did.
        const std::uint32_t title3 = titleWord(titles, libid::kTitle3);
        const std::uint32_t title4 = titleWord(titles, libid::kTitle4);
        // A carried number, for example 12, becomes kLibNow. kTitle3 then holds "Data" if the
        // title starts with "Initial ", and blanks otherwise.
        if (title3 < kTitleNumberLimit) {
            WriteStatus(LibStatus::kLibNow, static_cast<std::int32_t>(title3), flags);
            const bool initial = titleWord(titles, libid::kTitle1) == mem_PackName('I', 'n', 'i', 't')
                                 && titleWord(titles, libid::kTitle2) == mem_PackName('i', 'a', 'l', ' ');
            titles->SetIndParamCore(0, libid::kTitle3, initial ? kData : kBlanks, kPreviewStateAuto);
            titles->SetIndParamDirty(0, libid::kTitle3, flags);
        }
        // A carried last number becomes kLibLast, and kTitle4 is blanked.
        if (title4 < kTitleNumberLimit) {
            WriteStatus(LibStatus::kLibLast, static_cast<std::int32_t>(title4), flags);
            titles->SetIndParamCore(0, libid::kTitle4, kBlanks, kPreviewStateAuto);
            titles->SetIndParamDirty(0, libid::kTitle4, flags);
        }
    }
    // The setting-current-data flag is cleared only after the callback, so listeners still see it
    // set. The early returns above happen before the flag is raised.
    Raise(LibCallback::kCurrentDataSet, flags, LibNumber::kCurrent, variant, channel, 0);
    m_settingCurrentData = 0;
    return result;
}
