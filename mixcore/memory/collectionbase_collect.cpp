// CCollectionBase: collecting the memory into images.
#include "mixcore/memory/collectionbase.h"

#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"

#include <cstring>
#include <vector>

using namespace imagecodec;

namespace {

// Writes the checksum of an image of `size` bytes into its last word.
void writeChecksum(std::uint8_t* image, std::uint32_t size)
{
    // An image under 8 bytes has no room for a checksum word and is left as it is.
    if (size < 8)
        return;
    // The checksum goes into the last 4-byte-aligned word inside the image. For example, size 1030
    // gives 1030 & ~3 = 1028, so the word is written at bytes 1024 to 1027.
    writeU32(image + (size & ~3u) - 4, mem_CalcCheckSumLong(image, size));
}

} // namespace

// Walks the current layout entry by entry and packs each parameter's values for the entry's
// channel window at a running offset. That offset is aligned to the value width. Collection stops
// with kOutOfRange only when there is no layout or no buffer.
std::int32_t CCollectionBase::CollectParamsCore(std::uint16_t bank, void* buffer, bool full)
{
    const std::uint32_t* layout = CurrentLayout();
    if (!layout || !buffer)
        return MemResult::kOutOfRange;
    auto* out = static_cast<std::uint8_t*>(buffer);
    // Zeroing the whole layout size first leaves alignment gaps and unwritten blocks as zero. The
    // buffer must hold at least this many bytes.
    std::memset(out, 0, LayoutDataSize(layout, false));
    const unsigned banks = ColumnRecord::banks(m_columnRecord);
    const unsigned status = ColumnRecord::statusChannel(m_columnRecord);
    std::uint32_t offset = 0;
    // layout[0] is the entry count, and the entries follow it, LayoutEntry::kWords words each.
    for (std::uint32_t i = 0; i < layout[0]; ++i) {
        const std::uint32_t* e = layout + 1 + LayoutEntry::kWords * i;
        const std::uint32_t number = LayoutEntry::element(e);
        CElement* element = ElementAt(number);
        const EntryWindow w = windowOf(e, element, bank, status, banks, false);
        // With full set, every entry is read live. Otherwise only entries flagged kCollectCurrent
        // are, and the rest get the parameter defaults.
        const bool current = full || (LayoutEntry::flags(e) & LayoutEntry::kCollectCurrent);
        // Only an unbanked window covering every channel from 0 lets the element's stored run be
        // copied in one call.
        const bool whole = element && !w.banked && w.start == 0 && w.count == element->GetChannels();
        // Channel-by-channel reads run with the element's check pass set. It is cleared again for
        // the same condition after the entry.
        if (element && !whole)
            element->SetCheckPass(true);
        for (unsigned p = LayoutEntry::firstParam(e); p <= LayoutEntry::lastParam(e); ++p) {
            const std::uint32_t kind = kindOf(element, p);
            const int size = valueBytes(kind);
            // A negative width means the parameter has no place in the image and uses no offset.
            if (size < 0)
                continue;
            offset = alignTo(offset, size);
            std::uint8_t* block = out + offset;
            const EPreviewState state = AccessState(element);
            if (whole && current) {
                // The whole run of the parameter, as the element stores it.
                element->GetIndData(p, block, element->GetIndDataSize(p), state);
            } else {
                for (std::uint32_t k = 0; k < w.count; ++k) {
                    const std::uint32_t channel = w.first + k;
                    const std::int32_t value = current ? element->GetIndParamCore(channel, p, state)
                                                       : element->GetIndParamDefault(channel, p);
                    // A width of 0 means bit-packed storage, with window channel k at bit k of the
                    // block.
                    if (size == 0)
                        writeBit(block, k, value != 0);
                    else
                        writeValue(block + k * static_cast<std::uint32_t>(size), kind, value);
                }
            }
            // The offset advances by the block size for the window, whichever branch filled it, so
            // later blocks keep their fixed places.
            offset += blockBytes(kind, w.count);
        }
        if (element && !whole)
            element->SetCheckPass(false);
    }
    return MemResult::kOk;
}

std::int32_t CCollectionBase::CollectParamsToBuffer(std::uint16_t variant, std::uint16_t bank, void* buffer,
                                                    bool full)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (!buffer)
        return MemResult::kOutOfRange;
    SetVariant(variant);
    LibParamRec rec{variant, bank, -1, buffer};
    const TableGlobal& t = m_mixer->GetTables();
    const unsigned preStore = ColumnRecord::preStore(m_columnRecord);
    // Index 0 and indices past the table size run no pre-store procedure.
    if (preStore != 0 && preStore < ProcTableSize::kPreStore && t.preStoreProcTable && t.preStoreProcTable[preStore])
        t.preStoreProcTable[preStore](Elements(), &rec, DirtyFlag::kAll);
    const std::int32_t result = CollectParamsCore(bank, buffer, full);
    const unsigned postStore = ColumnRecord::postStore(m_columnRecord);
    // The post-store procedure runs only for collection index 1 or 2.
    if ((m_index == 1 || m_index == 2) && postStore != 0 && postStore < ProcTableSize::kPostStore
        && t.postStoreProcTable && t.postStoreProcTable[postStore])
        t.postStoreProcTable[postStore](Elements(), &rec, DirtyFlag::kAll);
    // The variant byte of the collected header names the data size; one
    // outside the variants falls back to the current one.
    auto* image = static_cast<std::uint8_t*>(buffer);
    const std::uint8_t extra = image[19];
    // For example, a variant byte of 2 with three sizes known uses m_dataSizes[2], while a byte of
    // 5 uses CurrentDataSize().
    const std::uint32_t size = extra < m_dataSizes.size() ? m_dataSizes[extra] : CurrentDataSize();
    writeChecksum(image, size);
    return result;
}

// The variant and last argument are ignored. Only kCollectCurrent entries are read live, into the
// work area, which is checksummed at the current data size.
std::int32_t CCollectionBase::CollectParams(std::uint16_t, std::uint16_t bank, std::uint16_t)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    if (bank >= GetNumBanks())
        return MemResult::kOutOfRange;
    const std::int32_t result = CollectParamsCore(bank, m_workArea, false);
    writeChecksum(static_cast<std::uint8_t*>(m_workArea), CurrentDataSize());
    return result;
}

void* CCollectionBase::GetCurrentDataAddress(std::uint16_t bank)
{
    // The collect result is dropped, and the work area is returned either way.
    CollectParamsToBuffer(0, bank, m_workArea, true);
    return m_workArea;
}

std::int32_t CCollectionBase::GetCurrentData(std::uint16_t variant, std::uint16_t bank, void* buffer,
                                             std::uint32_t size, bool)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    // The caller's buffer must be at least GetDataSize() bytes long.
    if (GetDataSize() > size)
        return MemResult::kOutOfRange;
    return CollectParamsToBuffer(variant, bank, buffer, true);
}
