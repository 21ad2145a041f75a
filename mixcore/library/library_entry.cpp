// CLibraryBase: the entry header (title, layout version, attribute with the
// protect bit, variant), checksums, validity and whole-entry data.
#include "mixcore/library/librarybase.h"

#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memids.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"

#include <algorithm>
#include <cstring>

using namespace imagecodec;

namespace {

// Byte offsets inside an entry's header. The title is copied to the start of the slot by
// SetTitleCore. The version word sits at 16, the attribute byte at 18, and the variant byte at the
// offset CLibraryBase shares with other code.
constexpr std::size_t kVersionOffset = 16;
constexpr std::size_t kAttributeOffset = 18;
constexpr std::size_t kVariantOffset = CLibraryBase::kVariantOffset;
// Only bit 0 of the attribute byte is ever read or changed here. SetLibAttributeCore keeps the
// other bits of the stored byte.
constexpr std::uint8_t kProtectBit = 0x01;

// The place of a record's checksum word: the last whole word of its size.
std::uint32_t checksumOffset(std::uint32_t size) { return (size & ~3u) - 4; }

} // namespace

// ---------------------------------------------------------------- checksums

std::uint32_t CLibraryBase::CalcCheckSumCore(std::uint16_t raw, const std::uint8_t* address, std::uint32_t offset,
                                             std::uint32_t size) const
{
    // Needs at least 8 bytes past offset. Out-of-range, null or too-short input yields 0. The
    // range handed to mem_CalcCheckSumLong runs to the end of the record, so it spans the trailing
    // word where the checksum itself is stored.
    if (PastHighest(raw) || !address || size < offset + 8)
        return 0;
    return mem_CalcCheckSumLong(address + offset, size - offset);
}

// Sums the stored slot of a raw index from its first byte over size bytes.
std::uint32_t CLibraryBase::CalcCheckSum(std::uint16_t raw, std::uint32_t size) const
{
    return CalcCheckSumCore(raw, Slot(raw), 0, size);
}

// Writes the checksum into the last whole 4-byte word of size. For example, size 103 gives (103 &
// ~3) - 4 = 96, so bytes 96..99. Unlike the sum, size is capped at m_entrySize, so the write stays
// inside the slot.
std::int32_t CLibraryBase::SetCheckSumCore(std::uint16_t raw, std::uint32_t checksum, std::uint8_t* address,
                                           std::uint32_t size)
{
    if (PastHighest(raw))
        return MemResult::kOutOfRange;
    if (!address || size < 8 || size > m_entrySize)
        return MemResult::kNotAvailable;
    writeU32(address + checksumOffset(size), checksum);
    return MemResult::kOk;
}

// A preset reports kOk without any write, so callers that rewrite a checksum after a header change
// need no preset case of their own.
std::int32_t CLibraryBase::SetCheckSum(std::uint16_t raw, std::uint32_t checksum, std::uint32_t size)
{
    if (IsPreset(raw))
        return MemResult::kOk; // the default data is never written
    return SetCheckSumCore(raw, checksum, Slot(raw), size);
}

// Takes a library number, not a raw index. It converts the number, asks for a writable slot, and
// recomputes the checksum over the size of the column named by the record's own variant byte, not
// the current column.
std::int32_t CLibraryBase::SetCheckSum(std::uint16_t number)
{
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    const std::uint16_t raw = GetRawLibIndex(number);
    std::uint8_t* slot = nullptr;
    // Passes kOk as the no-slot result where SetVersion and SetLibAttribute pass kReadOnly, so a
    // preset here ends the call with success.
    const std::int32_t found = WritableSlot(raw, slot, MemResult::kOk);
    if (!slot)
        return found; // a preset's checksum is never written
    // The size of the column the stored record names; a variant that names none is refused.
    const std::uint32_t size = GetDataSize(slot[kVariantOffset]);
    if (size == 0)
        return MemResult::kOutOfRange;
    // The sum is taken over the slot as it stands, with the old checksum word still in its last
    // word, and only then stored into that word.
    return SetCheckSumCore(raw, CalcCheckSumCore(raw, slot, 0, size), slot, size);
}

std::uint32_t CLibraryBase::GetCheckSumCore(std::uint16_t raw, const std::uint8_t* address, std::uint32_t size) const
{
    // Same bounds as SetCheckSumCore. Any rejected input reads back as 0.
    if (PastHighest(raw) || !address || size < 8 || size > m_entrySize)
        return 0;
    return readU32(address + checksumOffset(size));
}

std::uint32_t CLibraryBase::GetCheckSum(std::uint16_t raw, std::uint32_t size) const
{
    return GetCheckSumCore(raw, Slot(raw), size);
}

// Verifies a record starting at address + offset. It reads the stored word at offset +
// checksumOffset(size - offset) and compares it with a fresh sum over the same span. For example,
// offset 0 and size 64 compare bytes 60..63 with the sum of bytes 0..63. It returns 1 on a match
// and 0 otherwise, including on rejected input.
std::uint32_t CLibraryBase::CheckCheckSumCore(std::uint16_t raw, const std::uint8_t* address, std::uint32_t offset,
                                              std::uint32_t size) const
{
    if (PastHighest(raw) || !address || size < offset + 8 || size > m_entrySize)
        return 0;
    return readU32(address + offset + checksumOffset(size - offset)) == CalcCheckSumCore(raw, address, offset, size)
               ? 1
               : 0;
}

// Checks the stored slot of a raw index from its start over size bytes.
std::uint32_t CLibraryBase::CheckCheckSum(std::uint16_t raw, std::uint32_t size) const
{
    return CheckCheckSumCore(raw, Slot(raw), 0, size);
}

// ---------------------------------------------------------------- header fields

namespace {

// The data size whose checksum a header write rewrites: that of the column
// the record names, so that a record of another column than the current one
// keeps a valid checksum.
std::uint32_t headerChecksumSize(const CLibraryBase& library, const std::uint8_t* slot, std::uint32_t current)
{
    // GetDataSize gives 0 for a variant that names no column, as SetCheckSum(number) also treats
    // it. The current column's size is then used instead, so a checksum is still written.
    const std::uint32_t own = library.GetDataSize(slot[kVariantOffset]);
    return own != 0 ? own : current;
}

} // namespace

std::int32_t CLibraryBase::SetVersionCore(std::uint16_t raw, std::int16_t version, std::uint8_t* address)
{
    if (PastHighest(raw))
        return MemResult::kOutOfRange;
    if (!address)
        return MemResult::kNotAvailable;
    // The version goes through valuecodec::write at offset 16. GetVersionCore reads the same two
    // bytes back as an unsigned word and casts them to signed.
    valuecodec::write(address + kVersionOffset, 0x02, 0, version);
    return MemResult::kOk;
}

// Takes a raw index. Header writes get their slot from WritableSlot with kReadOnly as the no-slot
// result.
std::int32_t CLibraryBase::SetVersion(std::uint16_t raw, std::int16_t version)
{
    std::uint8_t* slot = nullptr;
    const std::int32_t found = WritableSlot(raw, slot, MemResult::kReadOnly);
    if (!slot)
        return found;
    const std::int32_t result = SetVersionCore(raw, version, slot);
    // The field is written first, and the checksum is recomputed afterwards over the new bytes.
    // Without this, HasValidData(full) would find the record invalid after the change.
    if (result == MemResult::kOk) {
        const std::uint32_t size = headerChecksumSize(*this, slot, CurrentDataSize());
        SetCheckSum(raw, CalcCheckSum(raw, size), size);
    }
    return result;
}

// Reports kNotAvailable when either the slot or the output pointer is null. *version is then left
// untouched.
std::int32_t CLibraryBase::GetVersionCore(std::uint16_t raw, std::int16_t* version, const std::uint8_t* address) const
{
    if (PastHighest(raw))
        return MemResult::kOutOfRange;
    if (!address || !version)
        return MemResult::kNotAvailable;
    *version = static_cast<std::int16_t>(readU16(address + kVersionOffset));
    return MemResult::kOk;
}

std::int32_t CLibraryBase::GetVersion(std::uint16_t raw, std::int16_t* version) const
{
    return GetVersionCore(raw, version, Slot(raw));
}

// Merges only the protect bit of attribute into the stored byte. For example, stored 0x06 and
// attribute 0x03 give (0x06 & 0xFE) | 0x01 = 0x07.
std::int32_t CLibraryBase::SetLibAttributeCore(std::uint16_t raw, std::uint8_t attribute, std::uint8_t* address)
{
    if (PastHighest(raw))
        return MemResult::kOutOfRange;
    if (!address)
        return MemResult::kNotAvailable;
    // The other bits of attribute are dropped.
    address[kAttributeOffset] =
        static_cast<std::uint8_t>((address[kAttributeOffset] & ~kProtectBit) | (attribute & kProtectBit));
    return MemResult::kOk;
}

std::int32_t CLibraryBase::SetLibAttribute(std::uint16_t raw, std::uint8_t attribute)
{
    std::uint8_t* slot = nullptr;
    const std::int32_t found = WritableSlot(raw, slot, MemResult::kReadOnly);
    if (!slot)
        return found;
    // Same write-then-checksum order as SetVersion, sized by the record's own column where it
    // names one.
    const std::int32_t result = SetLibAttributeCore(raw, attribute, slot);
    if (result == MemResult::kOk) {
        const std::uint32_t size = headerChecksumSize(*this, slot, CurrentDataSize());
        SetCheckSum(raw, CalcCheckSum(raw, size), size);
    }
    return result;
}

std::int32_t CLibraryBase::GetLibAttributeCore(std::uint16_t raw, std::uint8_t* attribute,
                                               const std::uint8_t* address) const
{
    if (PastHighest(raw))
        return MemResult::kOutOfRange;
    if (!address || !attribute)
        return MemResult::kNotAvailable;
    *attribute = address[kAttributeOffset] & kProtectBit;
    return MemResult::kOk;
}

std::int32_t CLibraryBase::GetLibAttribute(std::uint16_t raw, std::uint8_t* attribute) const
{
    return GetLibAttributeCore(raw, attribute, Slot(raw));
}

// ---------------------------------------------------------------- protect

std::int32_t CLibraryBase::SetProtect(std::uint16_t number, bool on, std::uint32_t flags)
{
    // Requires initialization, a number in range, a set cache bit and a non-preset raw index. Only
    // then is the attribute read, the protect bit set or cleared, and the whole byte written back.
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    if (!HasValidData(number, false))
        return MemResult::kNotAvailable;
    const std::uint16_t raw = GetRawLibIndex(number);
    // The presets share the default data: they are never written.
    if (IsPreset(raw))
        return MemResult::kReadOnly;
    std::uint8_t attribute = 0;
    const std::int32_t read = GetLibAttribute(raw, &attribute);
    if (read != MemResult::kOk)
        return read;
    const std::int32_t result =
        SetLibAttribute(raw, on ? std::uint8_t(attribute | kProtectBit) : std::uint8_t(attribute & ~kProtectBit));
    // The callback is raised with the requested state even when SetLibAttribute failed. The
    // failure is still returned.
    Raise(LibCallback::kProtectSet, flags, number, on ? 1 : 0);
    return result;
}

// Returns 1 for a protected entry. Numbers past the highest count as protected, while an
// uninitialized library or an entry without its cache bit counts as unprotected.
std::int32_t CLibraryBase::GetProtect(std::uint16_t number)
{
    if (!m_initialized)
        return 0;
    if (PastHighest(number))
        return 1;
    if (!HasValidData(number, false))
        return 0;
    std::uint8_t attribute = 0;
    // The read's result is not checked. A failed read leaves attribute at 0, which reads as
    // unprotected.
    GetLibAttribute(GetRawLibIndex(number), &attribute);
    return attribute & kProtectBit;
}

// ---------------------------------------------------------------- titles

void CLibraryBase::GetCurrentTitle(char* buffer) const
{
    // The buffer must hold kTitleSize + 1 bytes. It is filled with spaces and terminated before
    // reading, so a missing title element or mixer leaves a blank title.
    if (!buffer)
        return;
    std::memset(buffer, ' ', kTitleSize);
    buffer[kTitleSize] = 0;
    const CElement* titles = m_mixer ? m_mixer->GetElement(memid::kBackupLibraryTitle) : nullptr;
    if (titles)
        titles->GetString(StatusChannel(), 0, 3, buffer, kTitleSize + 1);
}

void CLibraryBase::SetCurrentTitle(const char* title, std::uint32_t flags)
{
    // Without the title element or a title this does nothing and reports nothing.
    CElement* titles = m_mixer ? m_mixer->GetElement(memid::kBackupLibraryTitle) : nullptr;
    if (titles && title)
        titles->SetString(StatusChannel(), 0, 3, title, kTitleSize, flags);
}

// Copies exactly kTitleSize bytes, so title must hold that many. The checksum is then rebuilt
// through SetCheckSum(number), which expects a library number, and the callback is raised even if
// that rebuild failed.
std::int32_t CLibraryBase::SetTitleCore(std::uint16_t number, const char* title, std::uint8_t* address,
                                        std::uint32_t flags)
{
    if (!address || !title)
        return MemResult::kNotAvailable;
    std::memcpy(address, title, kTitleSize);
    const std::int32_t result = SetCheckSum(number);
    Raise(LibCallback::kTitleSet, flags, number);
    return result;
}

// Checks run in order. kCurrent goes to the backup title element and never touches a slot. Then
// come range, read-only, preset or unset cache bit, and protect.
std::int32_t CLibraryBase::SetTitle(std::uint16_t number, const char* title, std::uint32_t flags)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (number == LibNumber::kCurrent) {
        SetCurrentTitle(title, flags);
        return MemResult::kOk;
    }
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    if (IsReadOnly(number))
        return MemResult::kReadOnly;
    const std::uint16_t raw = GetRawLibIndex(number);
    if (IsPreset(raw) || !HasValidData(number, false))
        return MemResult::kNotAvailable;
    if (GetProtect(number))
        return MemResult::kProtected;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(raw, slot);
    if (found != MemResult::kOk)
        return found;
    return SetTitleCore(number, title, slot, flags);
}

std::int32_t CLibraryBase::SetTitleWithNum(std::uint16_t index, const char* title)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    // Converts an index counted from GetLibNumMin() to a number counted from 1. For example, with
    // a minimum of 1, index 5 stays 5; with a minimum of 0, index 5 becomes 6.
    return SetTitle(static_cast<std::uint16_t>(index - GetLibNumMin() + 1), title, DirtyFlag::kAll);
}

// The undo title lives in m_entryArea. m_entriesZero is cleared before the write, and number 0 is
// what SetTitleCore passes on to SetCheckSum and to the callback.
std::int32_t CLibraryBase::SetUndoTitle(const char* title, std::uint32_t flags)
{
    m_entriesZero = false;
    return SetTitleCore(0, title, m_entryArea, flags);
}

// A null buffer gives kOutOfRange. A missing slot or an unset cache bit yields kNoDataTitle
// instead of the stored bytes. In both cases the buffer is terminated at kTitleSize.
std::int32_t CLibraryBase::GetTitleCore(std::uint16_t number, char* buffer, const std::uint8_t* address)
{
    if (!buffer)
        return MemResult::kOutOfRange;
    if (!address || !HasValidData(number, false))
        std::memcpy(buffer, kNoDataTitle, kTitleSize);
    else
        std::memcpy(buffer, address, kTitleSize);
    buffer[kTitleSize] = 0;
    return MemResult::kOk;
}

// Reads through the slot's address without a validity check of its own. GetTitleCore decides
// between the stored title and kNoDataTitle.
std::int32_t CLibraryBase::GetTitle(std::uint16_t number, char* buffer)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (number == LibNumber::kCurrent) {
        GetCurrentTitle(buffer);
        return MemResult::kOk;
    }
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(GetRawLibIndex(number), slot);
    if (found != MemResult::kOk)
        return found;
    return GetTitleCore(number, buffer, slot);
}

// ---------------------------------------------------------------- validity

std::uint32_t CLibraryBase::GetValidCache(std::uint16_t number) const
{
    if (PastHighest(number))
        return 0;
    if (number <= GetReadOnlyMax())
        return 1;
    const std::uint16_t raw = GetRawLibIndex(number);
    return m_validCache && (m_validCache[raw / 8] & (1u << (raw % 8))) ? 1 : 0;
}

// Both the number and its raw index are range-checked before a bit is touched. Without a cache the
// call does nothing.
void CLibraryBase::SetValidCache(std::uint16_t number, bool valid)
{
    if (PastHighest(number) || !m_validCache)
        return;
    const std::uint16_t raw = GetRawLibIndex(number);
    if (PastHighest(raw))
        return;
    const auto bit = static_cast<std::uint8_t>(1u << (raw % 8));
    if (valid)
        m_validCache[raw / 8] |= bit;
    else
        m_validCache[raw / 8] &= static_cast<std::uint8_t>(~bit);
}

// With full false, only the cached bit is read. With full true, the record is verified. A preset
// must match the current column's size and variant. Any other record is valid if one column c
// gives a checksum match over GetDataSize(c) and its variant byte equals c. A match at column 0's
// size with a variant byte of 2 therefore keeps the loop going.
std::uint32_t CLibraryBase::HasValidData(std::uint16_t number, bool full)
{
    if (!m_initialized || PastHighest(number))
        return 0;
    if (!full)
        return GetValidCache(number);
    std::uint8_t* slot = nullptr;
    const std::uint16_t raw = GetRawLibIndex(number);
    if (GetIndLibAddress(raw, slot) != MemResult::kOk)
        return 0;
    // A preset's record lies in the current column's default data, which holds records of that column only.
    if (IsPreset(raw))
        return CheckCheckSumCore(raw, slot, 0, CurrentDataSize()) && slot[kVariantOffset] == m_variant ? 1 : 0;
    for (std::uint16_t c = 0; c < GetNumVariant(); ++c) {
        if (CheckCheckSumCore(raw, slot, 0, GetDataSize(c)) && slot[kVariantOffset] == c)
            return 1;
    }
    return 0;
}

// Marks the read-only range valid and every other number invalid without reading any record. The
// counter is 32-bit, so n <= GetLibNumMax() ends even when the maximum is 0xFFFF.
std::int32_t CLibraryBase::InitValidCache()
{
    for (std::uint32_t n = 0; n <= GetLibNumMax(); ++n)
        SetValidCache(static_cast<std::uint16_t>(n), n <= GetReadOnlyMax());
    return MemResult::kOk;
}

// Rebuilds every bit from a full check of the stored records. The read-only range is set valid
// without a check.
std::int32_t CLibraryBase::CalcValidCache()
{
    for (std::uint32_t n = 0; n <= GetLibNumMax(); ++n) {
        const auto number = static_cast<std::uint16_t>(n);
        SetValidCache(number, n <= GetReadOnlyMax() || HasValidData(number, true));
    }
    return MemResult::kOk;
}

// ---------------------------------------------------------------- whole entries

std::int32_t CLibraryBase::GetData(std::uint16_t number, void* buffer, std::uint32_t size)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    if (!buffer || size < m_entrySize)
        return MemResult::kBufferTooSmall;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(GetRawLibIndex(number), slot);
    if (found != MemResult::kOk)
        return found;
    // A preset is one record of its column's default data.
    const std::uint32_t bytes = IsPreset(GetRawLibIndex(number)) ? CurrentDataSize() : m_entrySize;
    std::memcpy(buffer, slot, bytes);
    std::memset(static_cast<std::uint8_t*>(buffer) + bytes, 0, m_entrySize - bytes);
    return MemResult::kOk;
}

// Switches the current column to column before the slot is looked up, and does not switch it back.
// After return the library stays on that column. The copy is GetDataSize(column) bytes,
// zero-filled up to m_entrySize.
std::int32_t CLibraryBase::GetData(std::uint16_t column, std::uint16_t number, void* buffer, std::uint32_t size)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (PastHighest(number) || column >= GetNumVariant())
        return MemResult::kOutOfRange;
    if (!buffer || size < m_entrySize)
        return MemResult::kBufferTooSmall;
    const std::int32_t made = SetVariant(column);
    if (made != MemResult::kOk)
        return made;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(GetRawLibIndex(number), slot);
    if (found != MemResult::kOk)
        return found;
    const std::uint32_t bytes = GetDataSize(column);
    std::memcpy(buffer, slot, bytes);
    std::memset(static_cast<std::uint8_t*>(buffer) + bytes, 0, m_entrySize - bytes);
    return MemResult::kOk;
}

// force skips the user read-only and protect checks, but presets are refused even with force. The
// image must reach kMinImageSize and name an existing column before the slot is touched.
std::int32_t CLibraryBase::SetData(std::uint16_t number, const void* data, std::uint32_t size, std::uint32_t flags,
                                   bool force, bool validate)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    if (IsPreset(number))
        return MemResult::kReadOnly;
    if (!force) {
        if (IsUserReadOnly(number))
            return MemResult::kReadOnly;
        if (HasValidData(number, false) && GetProtect(number))
            return MemResult::kProtected;
    }
    // The record's variant byte selects the column whose layouts read it.
    const auto* in = static_cast<const std::uint8_t*>(data);
    if (!in || size < kMinImageSize)
        return MemResult::kWrongDataSize;
    if (in[kVariantOffset] >= GetNumVariant())
        return MemResult::kOutOfRange;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(GetRawLibIndex(number), slot);
    if (found != MemResult::kOk)
        return found;
    // The current column is switched to the record's own while ImportData runs. It is restored
    // whether or not the import succeeded.
    const std::uint16_t previous = m_variant;
    SetVariant(in[kVariantOffset]);
    const std::int32_t imported = ImportData(data, size, slot, m_entrySize);
    // Read before the restore, so this is the size of the record's column rather than the previous
    // one.
    const std::uint32_t written = CurrentDataSize();
    SetVariant(previous);
    if (imported != MemResult::kOk)
        return imported;
    // The rest of the slot holds no stale bytes of a larger record.
    std::memset(slot + written, 0, m_entrySize - written);
    SetValidCache(number, true);
    // With validate, the store undo is validated and the recall and edit undo buffers are cleared.
    // The cache bit is set whether or not validate is given.
    if (validate) {
        ValidateStoreUndo(number, flags);
        ClearRecallUndo(flags);
        ClearEditUndo(flags);
    }
    Raise(LibCallback::kDataSet, flags, number, LibNumber::kCurrent, static_cast<std::uint32_t>(imported));
    return MemResult::kOk;
}

// Works on raw indices. The destination must not be a preset. A preset source gives only the
// current column's data size, any other source the whole entry. memmove tolerates source equal to
// destination.
std::int32_t CLibraryBase::CopyLibrary(std::uint16_t sourceRaw, std::uint16_t destinationRaw)
{
    if (PastHighest(sourceRaw) || PastHighest(destinationRaw) || IsPreset(destinationRaw))
        return MemResult::kOutOfRange;
    std::uint8_t* source = nullptr;
    std::uint8_t* destination = nullptr;
    std::int32_t found = GetIndLibAddress(sourceRaw, source);
    if (found == MemResult::kOk)
        found = GetIndLibAddress(destinationRaw, destination);
    if (found != MemResult::kOk)
        return found;
    std::memmove(destination, source, IsPreset(sourceRaw) ? CurrentDataSize() : m_entrySize);
    return MemResult::kOk;
}

// An entry whose cache bit is unset reports kInvalidCheckSum. variant may be null, in which case
// only the checks are made.
std::int32_t CLibraryBase::GetVariant(std::uint16_t number, std::uint16_t* variant)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    if (!HasValidData(number, false))
        return MemResult::kInvalidCheckSum;
    std::uint8_t* slot = nullptr;
    const std::int32_t found = GetIndLibAddress(GetRawLibIndex(number), slot);
    if (found != MemResult::kOk)
        return found;
    if (variant)
        *variant = slot[kVariantOffset];
    return MemResult::kOk;
}

// The buffer must hold 5 bytes. For example, minimum 1 and number 12 give " 12.". Minimum 0 and
// number 0 give v = -1, which wraps to "255.". Only the last three digits appear, so 1005 gives
// "005.".
std::int32_t CLibraryBase::GetNumberString(std::uint16_t number, char* buffer)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (PastHighest(number))
        return MemResult::kOutOfRange;
    if (!buffer)
        return MemResult::kOutOfRange;
    // The number as the list shows it; the entry before the first (the
    // number 0 of a library counted from 0) wraps as the console's byte does.
    int v = static_cast<int>(GetLibNumMin()) + number - 1;
    if (v < 0)
        v += 256;
    const int hundreds = v / 100 % 10;
    const int tens = v / 10 % 10;
    buffer[0] = v >= 100 ? char('0' + hundreds) : ' ';
    buffer[1] = v >= 10 ? char('0' + tens) : ' ';
    buffer[2] = char('0' + v % 10);
    buffer[3] = '.';
    buffer[4] = 0;
    return MemResult::kOk;
}
