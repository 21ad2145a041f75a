// CCollectionBase: taking over images from outside (files, the console):
// import, conversion of older versions, the range check and SetCurrentData.
//
// Every length is checked before the image is read; a check never changes
// the caller's image or the memory.
#include "mixcore/memory/collectionbase.h"

#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace imagecodec;

namespace {

// This element is never range-checked.
constexpr std::uint32_t kSetupUserDefine = 166;
// Title parameters 2 and 3 of this element may also hold a scene number from 0 to kTitleNumberMax.
constexpr std::uint32_t kBackupLibraryTitle = 291;
// kTitle3 and kTitle4 of a library title may carry a scene number up to this.
constexpr std::uint32_t kTitleNumberMax = 500;

// A limit cut to a value's width and read with the value's signedness.
std::int64_t limitInWidth(std::int32_t limit, std::uint32_t kind)
{
    // For example, a limit of -1 for an unsigned 1-byte kind becomes 255, and 300 becomes 300 &
    // 0xFF = 44. A signed kind keeps -1.
    const auto raw = static_cast<std::uint32_t>(limit);
    switch (valueBytes(kind)) {
    case 1: return isSigned(kind) ? std::int64_t(static_cast<std::int8_t>(raw)) : std::int64_t(raw & 0xFF);
    case 2: return isSigned(kind) ? std::int64_t(static_cast<std::int16_t>(raw)) : std::int64_t(raw & 0xFFFF);
    default: return isSigned(kind) ? std::int64_t(static_cast<std::int32_t>(raw)) : std::int64_t(raw);
    }
}

// An unsigned 4-byte value is widened without sign, so 0xFFFFFFFF reads as 4294967295 rather than
// -1.
std::int64_t valueInWidth(const std::uint8_t* p, std::uint32_t kind)
{
    const std::int32_t v = readValue(p, kind);
    return isSigned(kind) ? std::int64_t(v) : std::int64_t(static_cast<std::uint32_t>(v));
}

} // namespace

std::int32_t CCollectionBase::ImportData(const void* source, std::uint32_t sourceSize, void* destination,
                                         std::uint32_t destinationSize)
{
    // An image shorter than its header and checksum cannot be read at all.
    if (!source || !destination || sourceSize < kMinImageSize)
        return MemResult::kWrongDataSize;
    const auto* in = static_cast<const std::uint8_t*>(source);
    // The version in bytes 16 to 17 chooses the row, and that row decides copy or conversion.
    const unsigned version = readU16(in + 16);
    const VersionRow* row = VersionRowOf(version);
    if (!row || !row->layout)
        return MemResult::kWrongVersion;
    // The stored word sits at the last 4-byte-aligned position, the same place writeChecksum uses.
    if (readU32(in + (sourceSize & ~3u) - 4) != mem_CalcCheckSumLong(in, sourceSize))
        return MemResult::kInvalidCheckSum;
    // The flag is cleared first so every failing path leaves it at 0.
    m_converted = 0;
    const std::uint32_t current = CurrentDataSize();
    // A current-version image must have exactly the current size. memmove allows the source and
    // destination to overlap.
    if (version == GetMemVersion()) {
        if (sourceSize != current)
            return MemResult::kWrongDataSize;
        if (destinationSize < sourceSize)
            return MemResult::kBufferTooSmall;
        std::memmove(destination, source, sourceSize);
        return MemResult::kOk;
    }
    if (!row->converter)
        return MemResult::kWrongVersion;
    // A row's own record size wins, and without one the old layout gives the size.
    const std::uint32_t oldSize = row->recordSize ? row->recordSize : LayoutDataSize(row->layout, false);
    if (sourceSize != oldSize)
        return MemResult::kWrongDataSize;
    if (destinationSize < current)
        return MemResult::kBufferTooSmall;
    // The whole destination is zeroed so anything the converter leaves unwritten is 0.
    std::memset(destination, 0, destinationSize);
    // The converter writes a record of the current size (its checksum in that size's last word).
    const std::int32_t result = row->converter(source, sourceSize, destination, current);
    if (result == MemResult::kOk)
        m_converted = 1;
    return result;
}

std::int32_t CCollectionBase::CheckSetDataValidity(const void* data, std::uint32_t size)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (!data || size > GetDataSize())
        return MemResult::kOutOfRange;
    if (size < kMinImageSize)
        return MemResult::kWrongDataSize;
    const auto* in = static_cast<const std::uint8_t*>(data);
    // The variant byte must name an existing variant, and it stays set after the check returns.
    if (in[19] >= GetNumVariant())
        return MemResult::kOutOfRange;
    // The image's own column reads it. The check works on its own copy: the
    // caller's image and the work area stay as they are.
    SetVariant(in[19]);
    // The copy is the largest of the three sizes, so either import branch fits it.
    std::vector<std::uint8_t> copy(std::max({m_workSize, GetDataSize(), CurrentDataSize()}), 0);
    const std::int32_t imported = ImportData(data, size, copy.data(), static_cast<std::uint32_t>(copy.size()));
    if (imported != MemResult::kOk)
        return imported;

    const std::uint32_t* layout = CurrentLayout();
    if (!layout)
        return MemResult::kWrongVersion;
    const unsigned banks = ColumnRecord::banks(m_columnRecord);
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < layout[0]; ++i) {
        const std::uint32_t* e = layout + 1 + LayoutEntry::kWords * i;
        const std::uint32_t number = LayoutEntry::element(e);
        const CElement* element = ElementAt(number);
        // The windows are read for bank 0 and status channel 0.
        const EntryWindow w = windowOf(e, element, 0, 0, banks, false);
        for (unsigned p = LayoutEntry::firstParam(e); p <= LayoutEntry::lastParam(e); ++p) {
            const std::uint32_t kind = kindOf(element, p);
            // Kinds without storage are skipped. Any other negative width fails the check, unlike
            // in delivery.
            if (kind == kNoKind)
                continue;
            const int bytes = valueBytes(kind);
            if (bytes < 0)
                return MemResult::kOutOfRange;
            offset = alignTo(offset, bytes);
            const std::uint32_t length = blockBytes(kind, w.count);
            // Blocks are bounded by the copy, so a layout longer than the imported data fails
            // rather than reading past it.
            if (offset + length > copy.size())
                return MemResult::kWrongDataSize;
            const std::uint8_t* block = copy.data() + offset;
            offset += length;
            // Bit values, kind 0x84 and the user-define element take their offset but get no range
            // check.
            if (bytes == 0 || kind == 0x84 || number == kSetupUserDefine)
                continue;
            const std::int64_t minimum = limitInWidth(element->GetIndParamMinCore(p), kind);
            const std::int64_t maximum = limitInWidth(element->GetIndParamMaxCore(p), kind);
            for (std::uint32_t k = 0; k < w.count; ++k) {
                const std::int64_t v = valueInWidth(block + k * bytes, kind);
                if (v >= minimum && v <= maximum)
                    continue;
                // Scene numbers in the title fields are accepted even outside the parameter's
                // range.
                if (number == kBackupLibraryTitle && (p == 2 || p == 3) && v >= 0 && v <= kTitleNumberMax)
                    continue;
                // An out-of-range module count of element 0 is put right when the image is set.
                if (number == 0 && p == 0 && kind == 2)
                    continue;
                // The first out-of-range value ends the check.
                return MemResult::kOutOfRange;
            }
        }
    }
    return MemResult::kOk;
}

void CCollectionBase::RepairWorkArea()
{
    const CElement* element0 = ElementAt(0);
    std::uint32_t byteOffset = 0;
    std::uint32_t bitOffset = 0;
    std::uint32_t channels = 0;
    // Repair runs only when parameter 0 of element 0 has kind 2 and its offset in the current
    // layout is found.
    if (!element0 || !m_workArea || element0->GetNumParams() == 0 || element0->GetIndParamKind(0) != 2
        || GetIndParamOffset(CurrentLayout(), 0, 0, 0, &byteOffset, &bitOffset, &channels) != MemResult::kOk)
        return;
    auto* p = static_cast<std::uint8_t*>(m_workArea) + byteOffset;
    const std::int32_t value = readValue(p, 2);
    // A value below the minimum is also set to the maximum. For example, with a range of 1 to 8, a
    // 0 becomes 8.
    if (value < element0->GetIndParamMinCore(0) || value > element0->GetIndParamMaxCore(0))
        writeValue(p, 2, element0->GetIndParamMaxCore(0));
}

std::int32_t CCollectionBase::SetCurrentData(std::uint16_t, std::uint16_t bank, std::uint32_t flags,
                                             const void* data, std::uint32_t size, bool b)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    // Larger images are refused before anything is imported into the work area.
    if (size > GetDataSize())
        return MemResult::kOutOfRange;
    const std::int32_t imported = ImportData(data, size, m_workArea, m_workSize);
    if (imported != MemResult::kOk)
        return imported;
    RepairWorkArea();

    // The flag covers the procedures and delivery. Early returns before here never set it.
    m_settingCurrentData = 1;
    const bool recalling = m_mixer->GetRecalling();
    m_mixer->SetRecalling(true);
    // The procedures get the caller's image, while delivery reads the imported work area.
    LibParamRec rec{0, bank, -1, const_cast<void*>(data)};
    const TableGlobal& t = m_mixer->GetTables();
    const unsigned preRecall = ColumnRecord::preRecall(m_columnRecord);
    if (preRecall != 0 && preRecall < ProcTableSize::kPreRecall && t.preRecallProcTable
        && t.preRecallProcTable[preRecall])
        t.preRecallProcTable[preRecall](Elements(), &rec, flags, false, b);
    // Dirty flags are masked with the mixer's recall mask before delivery.
    const std::int32_t result = DeliverParams(0, bank, 0, flags & m_mixer->GetRecallDirtyMask());
    const unsigned postRecall = ColumnRecord::postRecall(m_columnRecord);
    if (postRecall != 0 && postRecall < ProcTableSize::kPostRecall && t.postRecallProcTable
        && t.postRecallProcTable[postRecall])
        t.postRecallProcTable[postRecall](Elements(), &rec, flags, false, b);
    m_mixer->SetRecalling(recalling);
    // The announcement is made after the recalling state has been restored.
    if (m_mixer->GetCallbackEnable())
        m_mixer->Announce(CallbackKind::kCollectionData, flags, {m_index, 0xFFFFu, bank});
    m_settingCurrentData = 0;
    return result;
}
