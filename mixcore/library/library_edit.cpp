// CLibraryBase: list editing (copy, paste, clear, cut, insert and the undo
// of the last edit) and the sort table that maps entry numbers to the raw
// indices of their slots. Cut and insert move entries through the list by
// rotating the sort table; no entry data moves.
#include "mixcore/library/librarybase.h"

#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace imagecodec;

namespace {

// These are the same attribute byte and protect bit the record accessors use. A copy clears the
// bit in the clipboard, so a pasted or inserted entry never arrives protected.
constexpr std::size_t kAttributeOffset = 18;
constexpr std::uint8_t kProtectBit = 0x01;

// Sort-table rotations, as EditTableChangeProc names them.
enum : std::uint16_t { kRotateCut = 0, kRotateInsert = 1, kRotateCutUndo = 2, kRotateInsertUndo = 3 };

} // namespace

// ---------------------------------------------------------------- the sort table

std::uint32_t CLibraryBase::GetEditSupport() const { return m_edit ? 1 : 0; }

// The table size in bytes is two per entry number plus two more for the read-only-maximum word
// stored after the entries. For example, numbers 0 to 99 give 99 * 2 + 4 = 202 bytes. Without list
// editing the size is 0.
std::uint32_t CLibraryBase::GetSortTableSize() const
{
    return (Features() & LibFeature::kListEdit) ? (GetLibNumMax() - GetLibNumMin()) * 2 + 4 : 0;
}

std::uint16_t* CLibraryBase::GetSortTableAddress() const { return m_edit ? m_edit->sortTable : nullptr; }

// Resets the table to the identity mapping, where position n holds raw index n. The word after the
// last position gets the read-only maximum.
std::int32_t CLibraryBase::InitSortTable()
{
    if (!m_edit || !m_edit->sortTable)
        return MemResult::kNotAvailable;
    const std::uint32_t count = GetLibNumMax() - GetLibNumMin() + 1;
    for (std::uint32_t n = 0; n < count; ++n)
        m_edit->sortTable[n] = static_cast<std::uint16_t>(n);
    m_edit->sortTable[count] = static_cast<std::uint16_t>(GetReadOnlyMax());
    return MemResult::kOk;
}

// buffer must be at least the table size; only that many bytes are copied.
std::int32_t CLibraryBase::GetSortTable(void* buffer, std::uint32_t size) const
{
    if (!m_edit || !m_edit->sortTable)
        return MemResult::kNotAvailable;
    if (!buffer || size < GetSortTableSize())
        return MemResult::kBufferTooSmall;
    std::memcpy(buffer, m_edit->sortTable, GetSortTableSize());
    return MemResult::kOk;
}

std::int32_t CLibraryBase::SetSortTable(const void* table, std::uint32_t size)
{
    if (!m_edit || !m_edit->sortTable)
        return MemResult::kNotAvailable;
    // The size must match exactly, because a shorter or longer table would shift the trailing
    // word.
    if (!table || size != GetSortTableSize())
        return MemResult::kWrongDataSize;
    // A table from outside must be a permutation of the raw indices that
    // keeps the presets in place, with a user read-only maximum in range:
    // anything else would let two numbers share one slot.
    const std::uint32_t count = GetLibNumMax() - GetLibNumMin() + 1;
    std::vector<std::uint16_t> words(count + 1);
    // The vector holds count + 1 words, which is exactly size bytes given the check above.
    std::memcpy(words.data(), table, size);
    std::vector<bool> seen(count, false);
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint16_t raw = words[n];
        // A raw index at or above count, or one already seen, fails. Positions up to the read-only
        // maximum must map to themselves.
        if (raw >= count || seen[raw] || (n <= GetReadOnlyMax() && raw != n))
            return MemResult::kOutOfRange;
        seen[raw] = true;
    }
    // The trailing word must lie between the read-only maximum and the highest number.
    if (words[count] < GetReadOnlyMax() || words[count] > GetLibNumMax())
        return MemResult::kOutOfRange;
    // The live table is replaced only after every check passes, so a rejected table leaves the old
    // mapping in place.
    std::memcpy(m_edit->sortTable, words.data(), size);
    Raise(LibCallback::kSortTableSet, DirtyFlag::kAll, 0);
    return MemResult::kOk;
}

// Maps every number in range through the table, presets included. GetRawLibIndex differs: it
// passes numbers up to the read-only maximum through unchanged. Without a table, or past the
// highest number, the number itself is returned.
std::uint16_t CLibraryBase::GetIndSortTableData(std::uint16_t number) const
{
    if (!m_edit || !m_edit->sortTable || PastHighest(number))
        return number;
    return m_edit->sortTable[number - GetLibNumMin()];
}

std::uint16_t CLibraryBase::GetRawLibIndex(std::uint16_t number) const
{
    if (m_edit && m_edit->sortTable && number > GetReadOnlyMax() && !PastHighest(number))
        return m_edit->sortTable[number - GetLibNumMin()];
    return number;
}

// Does nothing here. Each rotation calls it with false before and true after, passing the number
// and the rotation kind.
void CLibraryBase::EditTableChangeProc(bool, std::uint16_t, std::uint16_t) {}

// Moves the number's raw index to the last position and shifts every later index one place toward
// it. For example, the table 0,1,2,3 rotated at position 1 becomes 0,2,3,1.
void CLibraryBase::RotateToEnd(std::uint16_t number)
{
    std::uint16_t* table = m_edit->sortTable;
    const std::uint32_t first = number - GetLibNumMin();
    const std::uint32_t last = GetLibNumMax() - GetLibNumMin();
    std::rotate(table + first, table + first + 1, table + last + 1);
}

// Undoes RotateToEnd: the last raw index moves to the number's position and the indexes after it
// shift back. For example, 0,2,3,1 rotated at position 1 gives 0,1,2,3 again.
void CLibraryBase::RotateFromEnd(std::uint16_t number)
{
    std::uint16_t* table = m_edit->sortTable;
    const std::uint32_t first = number - GetLibNumMin();
    const std::uint32_t last = GetLibNumMax() - GetLibNumMin();
    std::rotate(table + first, table + last, table + last + 1);
}

// ---------------------------------------------------------------- the edits

std::int32_t CLibraryBase::EditCopy(std::uint16_t number, std::uint32_t flags)
{
    if (!m_edit)
        return MemResult::kNotAvailable;
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    // An entry without valid data cannot be copied, and the call reports this as kInvalidCheckSum.
    if (!HasValidData(number, false))
        return MemResult::kInvalidCheckSum;
    const std::uint16_t raw = GetRawLibIndex(number);
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(raw, slot);
    if (found != MemResult::kOk)
        return found;
    if (!Secondary() && m_edit->clipboard) {
        // A preset is one record of the default data; the rest of the clipboard stays empty.
        const std::uint32_t bytes = IsPreset(raw) ? CurrentDataSize() : m_entrySize;
        std::memcpy(m_edit->clipboard, slot, bytes);
        std::memset(m_edit->clipboard + bytes, 0, m_entrySize - bytes);
        m_edit->clipboard[kAttributeOffset] &= static_cast<std::uint8_t>(~kProtectBit);
        // The checksum is recomputed over the whole entry size because the protect bit has just
        // changed.
        writeU32(m_edit->clipboard + (m_entrySize & ~3u) - 4, mem_CalcCheckSumLong(m_edit->clipboard, m_entrySize));
    }
    // A copy status of 1 means the clipboard holds an entry with data; EditCut writes 2 for an
    // empty one. Paste and insert read this status to set the valid cache.
    WriteStatus(LibStatus::kLibEditCopyStatus, 1, SideFlags(flags));
    Raise(LibCallback::kCopied, flags, number);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::EditPaste(std::uint16_t number, std::uint32_t flags)
{
    if (!m_edit)
        return MemResult::kNotAvailable;
    if (PastHighest(number) || IsUserReadOnly(number))
        return MemResult::kOutOfRange;
    const std::int32_t copied = StatusValue(LibStatus::kLibEditCopyStatus);
    // Paste only fills an empty slot, and only after a copy or a cut.
    if (copied == 0 || HasValidData(number, false))
        return MemResult::kNotAvailable;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(GetRawLibIndex(number), slot);
    if (found != MemResult::kOk)
        return found;
    Raise(LibCallback::kBeforePaste, flags, number);
    m_editFuncWhilePreview = 1;
    if (!Secondary() && m_edit->undo && m_edit->clipboard) {
        // Undo of a paste restores a zeroed entry, which is what the empty slot held before.
        std::memset(m_edit->undo, 0, m_entrySize);
        std::memcpy(slot, m_edit->clipboard, m_entrySize);
    }
    WriteStatus(LibStatus::kLibEditUndoStatus, LibEdit::kPaste, SideFlags(flags));
    WriteStatus(LibStatus::kLibEditUndoNum, number, SideFlags(flags));
    ClearStoreUndo(flags);
    // The clipboard may hold an empty entry (a cut of one): it stays empty.
    SetValidCache(number, copied == 1);
    Raise(LibCallback::kPasted, flags, number);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::EditClear(std::uint16_t passed, bool force, std::uint32_t flags)
{
    if (!m_edit)
        return MemResult::kNotAvailable;
    // Bit 15 is masked off to get the number, but the callback still receives the unmasked value.
    const auto number = static_cast<std::uint16_t>(passed & 0x7FFF);
    if (number <= GetReadOnlyMax() || (!force && IsUserReadOnly(number)) || PastHighest(number))
        return MemResult::kOutOfRange;
    // Protection is tested only on entries with valid data, and force skips the test.
    if (HasValidData(number, false) && !force && GetProtect(number))
        return MemResult::kProtected;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(GetRawLibIndex(number), slot);
    if (found != MemResult::kOk)
        return found;
    m_editFuncWhilePreview = 1;
    // The whole entry is saved so that undo of the clear can restore it.
    if (!Secondary() && m_edit->undo)
        std::memcpy(m_edit->undo, slot, m_entrySize);
    std::memset(slot, 0, m_entrySize);
    WriteStatus(LibStatus::kLibEditUndoStatus, LibEdit::kClear, SideFlags(flags));
    WriteStatus(LibStatus::kLibEditUndoNum, number, SideFlags(flags));
    ClearStoreUndo(flags);
    SetValidCache(number, false);
    Raise(LibCallback::kEditCleared, flags, passed, force ? 1 : 0);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::EditCut(std::uint16_t number, bool force, std::uint32_t flags)
{
    if (!m_edit)
        return MemResult::kNotAvailable;
    if (number <= GetReadOnlyMax() || (!force && IsUserReadOnly(number)) || PastHighest(number))
        return MemResult::kOutOfRange;
    // Whether the entry held data is recorded before the slot is zeroed, because the copy status
    // below depends on it.
    const bool valid = HasValidData(number, false) != 0;
    if (valid && !force && GetProtect(number))
        return MemResult::kProtected;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(GetRawLibIndex(number), slot);
    if (found != MemResult::kOk)
        return found;
    Raise(LibCallback::kBeforeCut, flags, number, force ? 1 : 0);
    m_editFuncWhilePreview = 1;
    // The entry goes to both buffers. Undo of a cut restores from the clipboard, so it restores a
    // different entry if a copy has replaced the clipboard since.
    if (!Secondary() && m_edit->clipboard && m_edit->undo) {
        std::memcpy(m_edit->clipboard, slot, m_entrySize);
        std::memcpy(m_edit->undo, slot, m_entrySize);
    }
    std::memset(slot, 0, m_entrySize);
    WriteStatus(LibStatus::kLibEditCopyStatus, valid ? 1 : 2, SideFlags(flags));
    WriteStatus(LibStatus::kLibEditUndoStatus, LibEdit::kCut, SideFlags(flags));
    WriteStatus(LibStatus::kLibEditUndoNum, number, SideFlags(flags));
    ClearStoreUndo(flags);
    SetValidCache(number, false);
    // The zeroed slot rotates to the last number, and each later number moves down one place in
    // the list.
    EditTableChangeProc(false, number, kRotateCut);
    RotateToEnd(number);
    EditTableChangeProc(true, number, kRotateCut);
    Raise(LibCallback::kCut, flags, number, force ? 1 : 0);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::EditInsert(std::uint16_t number, std::uint32_t flags)
{
    if (!m_edit)
        return MemResult::kNotAvailable;
    if (number <= GetReadOnlyMax())
        return MemResult::kOutOfRange;
    // Inserting at the highest number needs no rotation and becomes a paste. It is then subject to
    // the paste's empty-slot rule and uses DirtyFlag::kAll instead of flags.
    if (number == GetLibNumMax())
        return EditPaste(number, DirtyFlag::kAll);
    if (IsUserReadOnly(number) || PastHighest(number))
        return MemResult::kOutOfRange;
    const std::int32_t copied = StatusValue(LibStatus::kLibEditCopyStatus);
    if (copied == 0)
        return MemResult::kNotAvailable;
    // The last entry's slot comes to the insert and is overwritten, data or
    // not: the console does so, and an insert it sends must do here what it
    // did there. Whether to insert over a last entry that holds data is for
    // the editor's own callers to ask before they insert.
    Raise(LibCallback::kBeforeInsert, flags, number);
    ClearStoreUndo(flags);
    EditTableChangeProc(false, number, kRotateInsert);
    // The rotation comes first, so the raw index looked up next for number is the former last
    // slot.
    RotateFromEnd(number);
    EditTableChangeProc(true, number, kRotateInsert);
    m_editFuncWhilePreview = 1;
    std::uint8_t* slot = nullptr;
    if (GetIndLibAddress(GetRawLibIndex(number), slot) == MemResult::kOk && !Secondary() && m_edit->clipboard)
        std::memcpy(slot, m_edit->clipboard, m_entrySize);
    WriteStatus(LibStatus::kLibEditUndoStatus, LibEdit::kInsert, SideFlags(flags));
    WriteStatus(LibStatus::kLibEditUndoNum, number, SideFlags(flags));
    // A copy status of 1 marks the inserted entry valid. A status of 2, left by a cut of an empty
    // entry, leaves the entry empty.
    SetValidCache(number, copied == 1);
    Raise(LibCallback::kInserted, flags, number);
    return MemResult::kOk;
}

std::int32_t CLibraryBase::EditUndo(std::uint32_t flags)
{
    if (!m_edit)
        return MemResult::kNotAvailable;
    // Undo acts on the number and edit kind that the last edit stored in status. Any edit value
    // outside kCut to kPaste, including kNone after an undo, gives kNotAvailable.
    const auto number = static_cast<std::uint16_t>(StatusValue(LibStatus::kLibEditUndoNum));
    const std::int32_t edit = StatusValue(LibStatus::kLibEditUndoStatus);
    if (IsUserReadOnly(number) || PastHighest(number) || edit < LibEdit::kCut || edit > LibEdit::kPaste)
        return MemResult::kNotAvailable;
    // Undo of an insert or a paste overwrites the number's entry, so a protected entry with data
    // blocks it.
    if ((edit == LibEdit::kInsert || edit == LibEdit::kPaste) && HasValidData(number, false) && GetProtect(number))
        return MemResult::kProtected;
    Raise(LibCallback::kBeforeEditUndo, flags, number, 0, static_cast<std::uint32_t>(edit));
    auto slotOf = [this](std::uint16_t n) {
        std::uint8_t* slot = nullptr;
        GetIndLibAddress(GetRawLibIndex(n), slot);
        return slot;
    };
    // The undo buffer is copied back only where it exists and the library is not secondary.
    const bool copyBuffers = !Secondary() && m_edit->undo;
    const auto last = static_cast<std::uint16_t>(GetLibNumMax());
    switch (edit) {
    case LibEdit::kCut: {
        EditTableChangeProc(false, number, kRotateCutUndo);
        RotateFromEnd(number);
        EditTableChangeProc(true, number, kRotateCutUndo);
        // The clipboard goes back into the slot, as on the console: the cut
        // entry, unless a copy since has put another entry there.
        std::uint8_t* slot = slotOf(number);
        if (!Secondary() && m_edit->clipboard && slot)
            std::memcpy(slot, m_edit->clipboard, m_entrySize);
        SetValidCache(number, StatusValue(LibStatus::kLibEditCopyStatus) == 1);
        break;
    }
    case LibEdit::kClear:
    case LibEdit::kPaste: {
        std::uint8_t* slot = slotOf(number);
        if (copyBuffers && slot)
            std::memcpy(slot, m_edit->undo, m_entrySize);
        // Validity is recomputed from the restored data instead of being taken from the edit.
        SetValidCache(number, HasValidData(number, true) != 0);
        break;
    }
    case LibEdit::kInsert: {
        EditTableChangeProc(false, number, kRotateInsertUndo);
        RotateToEnd(number);
        EditTableChangeProc(true, number, kRotateInsertUndo);
        // Undo of an insert rotates the inserted entry's slot back to the last number and zeroes
        // it there. The slot's former contents are not restored, and the clipboard keeps the
        // inserted entry.
        if (std::uint8_t* slot = slotOf(last))
            std::memset(slot, 0, m_entrySize);
        SetValidCache(number, HasValidData(number, true) != 0);
        SetValidCache(last, false);
        break;
    }
    default:
        break;
    }
    // Status returns to none, so a second undo gives kNotAvailable and an undone edit cannot be
    // redone.
    WriteStatus(LibStatus::kLibEditUndoStatus, LibEdit::kNone, SideFlags(flags));
    Raise(LibCallback::kEditUndone, flags, number, 0, static_cast<std::uint32_t>(edit));
    return MemResult::kOk;
}
