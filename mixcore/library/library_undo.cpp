// CLibraryBase: one-step undo of the last store, recall and clear (each undo
// performed again redoes), the undo state and its invalidation, and raw
// access to the undo buffers.
#include "mixcore/library/librarybase.h"

#include "mixcore/library/libids.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memids.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"

#include <cstring>

namespace {

// Sets the memory-wide force-current switch for its lifetime when asked to,
// so that a write reaches the current image while a scene is previewed.
class ForceCurrent {
public:
    // A false `on` stores null, so neither the constructor nor the destructor touches the switch.
    // Otherwise the prior state is saved and restored on destruction, which lets nested guards
    // hand the outer value back intact.
    ForceCurrent(CElement* element0, bool on) : m_element0(on ? element0 : nullptr)
    {
        if (m_element0) {
            m_saved = m_element0->GetForceCurrent();
            m_element0->SetForceCurrent(true);
        }
    }
    ~ForceCurrent()
    {
        if (m_element0)
            m_element0->SetForceCurrent(m_saved);
    }
    // Copying is disabled because each copy would restore the saved state once more on
    // destruction.
    ForceCurrent(const ForceCurrent&) = delete;
    ForceCurrent& operator=(const ForceCurrent&) = delete;

private:
    CElement* m_element0;
    bool m_saved = false;
};

// True only when the lock element exists, the parameter lock and the recall lock both read 1, and
// so does the lock matching the library kind. That is the input-patch lock for in-patch libraries
// or the output-patch lock for out-patch libraries; other kinds are never locked here.
bool recallLockedFor(const CMixerMemory* mixer, unsigned kind)
{
    const CElement* lock = mixer->GetElement(libid::kBackupOperationLock);
    // Each lock is read from channel 0 of the lock element, and a missing element counts as
    // unlocked.
    auto on = [&](std::uint32_t param) { return lock && lock->GetIndParamCore(0, param, kPreviewStateAuto) == 1; };
    return on(libid::kParameterLock) && on(libid::kRecallLock)
           && ((kind == LibKind::kInPatch && on(libid::kLockInPatch))
               || (kind == LibKind::kOutPatch && on(libid::kLockOutPatch)));
}

} // namespace

// Maps each undo-capable feature bit to its undo bit. For example, store undo plus list edit gives
// kStore | kEdit, and 0 means the library supports no undo at all.
std::uint32_t CLibraryBase::GetUndoSupport() const
{
    const unsigned features = Features();
    std::uint32_t support = 0;
    if (features & LibFeature::kStoreUndo)
        support |= LibUndo::kStore;
    if (features & LibFeature::kRecallUndo)
        support |= LibUndo::kRecall;
    if (features & LibFeature::kClearUndo)
        support |= LibUndo::kClear;
    if (features & LibFeature::kListEdit)
        support |= LibUndo::kEdit;
    return support;
}

// With no support, the status element is not read at all. Otherwise only the low 16 bits of the
// stored status are kept.
std::uint32_t CLibraryBase::GetUndoStatus() const
{
    const std::uint32_t support = GetUndoSupport();
    if (support == 0)
        return 0;
    std::uint32_t status = static_cast<std::uint32_t>(StatusValue(LibStatus::kLibUndoStatus)) & 0xFFFF;
    // A recall cannot be undone while a scene is previewed.
    if ((support & LibUndo::kRecall) && m_mixer->KeySelectPreviewOn())
        status &= ~LibUndo::kRecall;
    return status;
}

// Swaps the store-undo buffer with the entry last stored, so a second call puts the newer version
// back as a redo. It is refused on a secondary instance, when the feature or the status bit is
// off, or when the record is absent.
std::int32_t CLibraryBase::StoreUndo(std::uint32_t flags)
{
    if (!(Features() & LibFeature::kStoreUndo) || !(GetUndoStatus() & LibUndo::kStore) || Secondary() || !m_storeUndo)
        return MemResult::kNotAvailable;
    const auto n = static_cast<std::uint16_t>(StatusValue(LibStatus::kLibStoreUndoNum));
    // The number comes from the status element: only a stored entry is exchanged.
    const std::uint16_t raw = GetRawLibIndex(n);
    std::uint8_t* slot = nullptr;
    // Presets have no writable slot, and a store-undo record without a buffer has nothing to
    // exchange.
    if (PastHighest(n) || IsPreset(raw) || GetIndLibAddress(raw, slot) != MemResult::kOk || !m_storeUndo->current())
        return MemResult::kNotAvailable;
    // Protection blocks the exchange only while the entry holds valid data; an empty protected
    // slot can still take the undo.
    if (HasValidData(n, false) && GetProtect(n))
        return MemResult::kProtected;
    Raise(LibCallback::kBeforeUndo, flags, n, 1, LibUndo::kStore);
    m_storeUndoWhilePreview = 1;
    mem_Exchange(m_storeUndo->current(), slot, m_entrySize);
    Raise(LibCallback::kUndo, flags, n, 1, LibUndo::kStore);
    return MemResult::kOk;
}

// Works as a ping-pong over the record's two buffers. The present parameters are first collected
// into the spare buffer, then the current buffer is delivered, and finally inUse flips so the next
// call redoes. Status trace: last 5 and undo number 3 become undo number 5 and now/last 3, and
// calling again returns to 5.
std::int32_t CLibraryBase::RecallUndo(std::uint32_t flags, bool forceCurrent)
{
    if (!(Features() & LibFeature::kRecallUndo) || !(GetUndoStatus() & LibUndo::kRecall) || Secondary()
        || !m_recallUndo || !m_recallUndo->buffer[0] || !m_recallUndo->buffer[1])
        return MemResult::kNotAvailable;
    // The lock check returns before any callback, status write or buffer change happens.
    if (recallLockedFor(m_mixer, m_index))
        return MemResult::kLocked;
    CElement* element0 = m_mixer->GetElement(0);
    // The guard lives until the function returns, so every write below, including the status
    // writes, reaches the current image when forceCurrent is set.
    const ForceCurrent force(element0, forceCurrent);
    const auto n = static_cast<std::uint16_t>(StatusValue(LibStatus::kLibRecallUndoNum));
    Raise(LibCallback::kBeforeUndo, flags, n, 1, LibUndo::kRecall);

    // The recalling number and flag are saved here and restored at the end, so the outer values
    // survive while delivery reports n as being recalled.
    const std::uint16_t savedNumber = m_recallingNumber;
    const std::uint32_t savedRecalling = m_recalling;
    m_recallingNumber = n;
    m_recalling = 1;
    const auto variant = static_cast<std::uint16_t>(StatusValue(LibStatus::kLibRecallUndoVariant));
    const auto channel = static_cast<std::uint16_t>(StatusValue(LibStatus::kLibRecallUndoCh));
    // The record carries the variant, the channel and the number recalled last, before it is
    // overwritten below.
    LibParamRec rec{variant, channel, static_cast<std::int16_t>(StatusValue(LibStatus::kLibLast)), nullptr};

    // What the memory holds now becomes the redo of the next undo.
    std::uint8_t* next = m_recallUndo->buffer[m_recallUndo->inUse ^ 1];
    // This must run before delivery; afterwards the spare buffer would capture the undone values
    // instead of the ones being replaced.
    CollectParamsToBuffer(variant, channel, next, true);

    // The element's recalling switch is on only for the procs and the delivery, then set back to
    // what it was.
    const bool savedRecallingSwitch = element0 && element0->GetRecalling();
    if (element0)
        element0->SetRecalling(true);
    const std::uint32_t side = SideFlags(flags);
    RunRecallProc(false, &rec, side, true, false);
    // Delivery runs with no deliver filter set, and the library's own filter is put back right
    // after.
    const DeliverFilter savedFilter = m_deliverFilter;
    m_deliverFilter = nullptr;
    DeliverParamsFromBuffer(variant, channel, flags & m_mixer->GetRecallDirtyMask(), m_recallUndo->current(), false);
    m_deliverFilter = savedFilter;
    RunRecallProc(true, &rec, side, true, false);

    // The undo number must take kLibLast before kLibLast is overwritten with n; reversing these
    // writes would lose the redo target.
    WriteStatus(LibStatus::kLibRecallUndoNum, StatusValue(LibStatus::kLibLast), side);
    WriteStatus(LibStatus::kLibNow, n, side);
    WriteStatus(LibStatus::kLibLast, n, side);
    m_recallUndo->inUse ^= 1;
    if (m_index == LibKind::kEffect)
        WriteEffectLibLast(channel, n, flags);
    if (element0)
        element0->SetRecalling(savedRecallingSwitch);
    // The after-callback reports the new undo number (the entry recalled last), while the
    // before-callback reported n.
    Raise(LibCallback::kUndo, flags, static_cast<std::uint32_t>(StatusValue(LibStatus::kLibRecallUndoNum)), 1,
          LibUndo::kRecall);
    m_recalling = savedRecalling;
    m_recallingNumber = savedNumber;
    return MemResult::kOk;
}

// Unlike StoreUndo, a secondary instance is not refused here. It skips the exchange but still
// recomputes the valid cache and raises both callbacks.
std::int32_t CLibraryBase::ClearUndo(std::uint32_t flags)
{
    if (!(Features() & LibFeature::kClearUndo) || !(GetUndoStatus() & LibUndo::kClear) || !m_clearUndo)
        return MemResult::kNotAvailable;
    const auto n = static_cast<std::uint16_t>(StatusValue(LibStatus::kLibClearUndoNum));
    const std::uint16_t raw = GetRawLibIndex(n);
    std::uint8_t* slot = nullptr;
    if (PastHighest(n) || IsPreset(raw) || GetIndLibAddress(raw, slot) != MemResult::kOk)
        return MemResult::kNotAvailable;
    Raise(LibCallback::kBeforeUndo, flags, n, 1, LibUndo::kClear);
    if (!Secondary() && m_clearUndo->current())
        mem_Exchange(m_clearUndo->current(), slot, m_entrySize);
    // The entry's validity follows what the exchange brought back.
    SetValidCache(n, HasValidData(n, true) != 0);
    Raise(LibCallback::kUndo, flags, n, 1, LibUndo::kClear);
    return MemResult::kOk;
}

// With undo set, this is RecallUndo without forcing the current image. Otherwise it snapshots the
// variant's and channel's present parameters into the current buffer and makes the last recalled
// number the undo target, readying an undo before the next recall.
std::int32_t CLibraryBase::CopyRecallUndoBuffer(std::uint16_t variant, std::uint16_t channel, bool undo,
                                                std::uint32_t flags)
{
    if (undo)
        return RecallUndo(flags, false);
    if (!m_recallUndo || !m_recallUndo->current())
        return MemResult::kNotAvailable;
    CollectParamsToBuffer(variant, channel, m_recallUndo->current(), true);
    return WriteStatus(LibStatus::kLibRecallUndoNum, StatusValue(LibStatus::kLibLast), flags);
}

// Only the record's index and the status are reset; the buffer's bytes stay as they are.
void CLibraryBase::ClearStoreUndo(std::uint32_t flags)
{
    if (!(Features() & LibFeature::kStoreUndo) || !m_storeUndo)
        return;
    m_storeUndo->inUse = 0;
    // The flags passed to WriteStatus come from OwnStatusFlags.
    const std::uint32_t marks = OwnStatusFlags(flags);
    WriteStatus(LibStatus::kLibStoreUndoNum, 0, marks);
    WriteStatus(LibStatus::kLibUndoStatus, StatusValue(LibStatus::kLibUndoStatus) & ~std::int32_t(LibUndo::kStore),
                marks);
}

// The two status writes sit in one lambda so the same clear can be repeated for the current image.
// The flags are computed once, in its capture.
void CLibraryBase::ClearRecallUndo(std::uint32_t flags)
{
    if (!(Features() & LibFeature::kRecallUndo) || !m_recallUndo)
        return;
    m_recallUndo->inUse = 0;
    auto clear = [this, marks = OwnStatusFlags(flags)] {
        WriteStatus(LibStatus::kLibRecallUndoNum, 0, marks);
        WriteStatus(LibStatus::kLibUndoStatus,
                    StatusValue(LibStatus::kLibUndoStatus) & ~std::int32_t(LibUndo::kRecall), marks);
    };
    clear();
    // While a scene is previewed, the current image is cleared as well.
    if (m_mixer->KeySelectPreviewOn()) {
        const ForceCurrent force(m_mixer->GetElement(0), true);
        clear();
    }
}

// Follows the same pattern as ClearRecallUndo: the edit undo number goes to 0 and its status to
// kNone, repeated under the force-current guard while previewing.
void CLibraryBase::ClearEditUndo(std::uint32_t flags)
{
    if (!(Features() & LibFeature::kListEdit) || !m_edit)
        return;
    auto clear = [this, marks = OwnStatusFlags(flags)] {
        WriteStatus(LibStatus::kLibEditUndoNum, 0, marks);
        WriteStatus(LibStatus::kLibEditUndoStatus, LibEdit::kNone, marks);
    };
    clear();
    if (m_mixer->KeySelectPreviewOn()) {
        const ForceCurrent force(m_mixer->GetElement(0), true);
        clear();
    }
}

// Drops the store undo only when it targets `number`; an undo for any other entry is kept.
void CLibraryBase::ValidateStoreUndo(std::uint16_t number, std::uint32_t flags)
{
    if ((Features() & LibFeature::kStoreUndo) && StatusValue(LibStatus::kLibStoreUndoNum) == number)
        ClearStoreUndo(flags);
}

// Drops the edit undo only when it targets `number`, in the same way.
void CLibraryBase::ValidateEditUndo(std::uint16_t number, std::uint32_t flags)
{
    if ((Features() & LibFeature::kListEdit) && StatusValue(LibStatus::kLibEditUndoNum) == number)
        ClearEditUndo(flags);
}

// `kind` must be exactly one undo bit, because combined bits fall to the default and give
// kOutOfRange. The edit kind uses the edit record's undo buffer, not a current() index. Every
// other failure reports kNotAvailable with a null result.
std::uint8_t* CLibraryBase::UndoBufferOf(std::uint16_t kind, std::int32_t& code) const
{
    unsigned feature = 0;
    std::uint8_t* buffer = nullptr;
    switch (kind) {
    case LibUndo::kStore:
        feature = LibFeature::kStoreUndo;
        buffer = m_storeUndo ? m_storeUndo->current() : nullptr;
        break;
    case LibUndo::kRecall:
        feature = LibFeature::kRecallUndo;
        buffer = m_recallUndo ? m_recallUndo->current() : nullptr;
        break;
    case LibUndo::kClear:
        feature = LibFeature::kClearUndo;
        buffer = m_clearUndo ? m_clearUndo->current() : nullptr;
        break;
    case LibUndo::kEdit:
        feature = LibFeature::kListEdit;
        buffer = m_edit ? m_edit->undo : nullptr;
        break;
    default:
        code = MemResult::kOutOfRange;
        return nullptr;
    }
    code = (Features() & feature) && !Secondary() && buffer ? MemResult::kOk : MemResult::kNotAvailable;
    return code == MemResult::kOk ? buffer : nullptr;
}

// Exactly m_entrySize bytes are copied, so a larger buffer is accepted and its tail left
// untouched. An edit undo whose status is kNone is refused before the size check.
std::int32_t CLibraryBase::GetUndoData(std::uint16_t kind, void* buffer, std::uint32_t size)
{
    std::int32_t code = MemResult::kOk;
    const std::uint8_t* source = UndoBufferOf(kind, code);
    if (!source)
        return code;
    if (kind == LibUndo::kEdit && StatusValue(LibStatus::kLibEditUndoStatus) == LibEdit::kNone)
        return MemResult::kNotAvailable;
    if (!buffer || size < m_entrySize)
        return MemResult::kBufferTooSmall;
    std::memcpy(buffer, source, m_entrySize);
    return MemResult::kOk;
}

// The size must equal m_entrySize exactly; a larger size is also answered with kBufferTooSmall.
std::int32_t CLibraryBase::SetUndoData(std::uint16_t kind, const void* data, std::uint32_t size)
{
    std::int32_t code = MemResult::kOk;
    std::uint8_t* target = UndoBufferOf(kind, code);
    if (!target)
        return code;
    if (!data || size != m_entrySize)
        return MemResult::kBufferTooSmall;
    std::memcpy(target, data, size);
    return MemResult::kOk;
}
