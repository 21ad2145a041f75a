// CCollectionBase: single values inside an image.
#include "mixcore/memory/collectionbase.h"

#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/element.h"

using namespace imagecodec;

// Walks the layout entries in order and sums the space of every parameter block until it reaches
// the asked element, parameter and channel. Example: a kind 0x01 block of 3 channels takes bytes 0
// to 2; the next kind 0x02 block is aligned from 3 to 4, so its channel 2 lies at byte 4 + 2 * 2 =
// 8, bit 0.
std::int32_t CCollectionBase::GetIndParamOffset(const std::uint32_t* layout, std::uint32_t element,
                                                std::uint32_t param, std::uint32_t channel,
                                                std::uint32_t* byteOffset, std::uint32_t* bitOffset,
                                                std::uint32_t* entryChannels)
{
    // Any output a caller passes as null is written into this local space instead, so the body can
    // always write through the pointers.
    std::uint32_t unused[3];
    byteOffset = byteOffset ? byteOffset : &unused[0];
    bitOffset = bitOffset ? bitOffset : &unused[1];
    entryChannels = entryChannels ? entryChannels : &unused[2];
    *byteOffset = 0;
    *bitOffset = 0;
    *entryChannels = 0;
    // The outputs are already zeroed here, so a caller that does not test the result reads zeros.
    if (!layout)
        return MemResult::kOutOfRange;
    // Without a column record the code assumes one bank.
    const unsigned banks = m_columnRecord ? ColumnRecord::banks(m_columnRecord) : 1;
    std::uint32_t offset = 0;
    // layout[0] holds the entry count; the entries start at word 1 and take LayoutEntry::kWords
    // words each.
    for (std::uint32_t i = 0; i < layout[0]; ++i) {
        const std::uint32_t* e = layout + 1 + LayoutEntry::kWords * i;
        const CElement* el = ElementAt(LayoutEntry::element(e));
        // Positions count from 0 in every entry; a banked entry holds one bank, as the image does.
        const EntryWindow w = windowOf(e, el, 0, 0, banks, false);
        for (unsigned p = LayoutEntry::firstParam(e); p <= LayoutEntry::lastParam(e); ++p) {
            const std::uint32_t kind = kindOf(el, p);
            const int bytes = valueBytes(kind);
            // A parameter whose kind takes no space, including kNoKind for a missing element or
            // parameter, does not move the offset.
            if (bytes < 0)
                continue;
            // Two-byte values start on even offsets and four-byte values on multiples of 4; bit
            // and byte blocks are not aligned.
            offset = alignTo(offset, bytes);
            // A channel beyond the window does not end the walk; a later entry for the same
            // element and parameter can still match.
            if (LayoutEntry::element(e) == element && p == param && channel < w.count) {
                *byteOffset = bytes == 0 ? offset + channel / 8 : offset + channel * static_cast<std::uint32_t>(bytes);
                *bitOffset = bytes == 0 ? channel % 8 : 0;
                *entryChannels = LayoutEntry::channels(e);
                return MemResult::kOk;
            }
            // Bit blocks take one bit per channel, rounded up to whole bytes.
            offset += blockBytes(kind, w.count);
        }
    }
    return MemResult::kOutOfRange;
}

// The layout is chosen by the 16-bit version that the image holds at byte 16; an unknown version
// answers kWrongVersion and leaves value at 0.
std::int32_t CCollectionBase::ExtractIndParamCore(std::uint32_t element, std::uint32_t param, std::uint16_t channel,
                                                  std::int32_t* value, const void* image)
{
    if (!value || !image)
        return MemResult::kOutOfRange;
    *value = 0;
    const auto* in = static_cast<const std::uint8_t*>(image);
    const std::uint32_t* layout = LayoutOf(readU16(in + 16));
    if (!layout)
        return MemResult::kWrongVersion;
    std::uint32_t byteOffset = 0;
    std::uint32_t bitOffset = 0;
    std::uint32_t channels = 0;
    const std::int32_t found = GetIndParamOffset(layout, element, param, channel, &byteOffset, &bitOffset, &channels);
    if (found != MemResult::kOk)
        return found;
    const std::uint32_t kind = kindOf(ElementAt(element), param);
    // For bits, bit 0 of a byte is its least significant bit.
    if (kind == 0)
        *value = (in[byteOffset] >> bitOffset) & 1;
    else
        *value = readValue(in + byteOffset, kind);
    return MemResult::kOk;
}

// Answers kSameParam and leaves the image unwritten when the stored value already equals the new
// one.
std::int32_t CCollectionBase::InsertIndParamToBuf(std::uint32_t element, std::uint32_t param, std::uint16_t channel,
                                                  std::int32_t value, void* image)
{
    if (!image)
        return MemResult::kOutOfRange;
    auto* out = static_cast<std::uint8_t*>(image);
    const std::uint32_t* layout = LayoutOf(readU16(out + 16));
    if (!layout)
        return MemResult::kOutOfRange;
    std::uint32_t byteOffset = 0;
    std::uint32_t bitOffset = 0;
    std::uint32_t channels = 0;
    const std::int32_t found = GetIndParamOffset(layout, element, param, channel, &byteOffset, &bitOffset, &channels);
    if (found != MemResult::kOk)
        return found;
    const std::uint32_t kind = kindOf(ElementAt(element), param);
    if (kind == 0) {
        const bool on = value != 0;
        if (((out[byteOffset] >> bitOffset) & 1) == (on ? 1 : 0))
            return MemResult::kSameParam;
        writeBit(out + byteOffset, bitOffset, on);
        return MemResult::kOk;
    }
    // The value is encoded in a scratch buffer and read back, so the comparison uses the value as
    // the kind would store it.
    std::uint8_t stored[4] = {};
    writeValue(stored, kind, value);
    if (readValue(out + byteOffset, kind) == readValue(stored, kind))
        return MemResult::kSameParam;
    writeValue(out + byteOffset, kind, value);
    return MemResult::kOk;
}

// Moves an image position on by one channel. For bits, byte 5 bit 7 becomes byte 6 bit 0; other
// kinds add their value size, and a kind without space leaves the position as it is.
void CCollectionBase::CountOffsetChannel(std::uint32_t kind, std::uint32_t* byteOffset, std::uint32_t* bitOffset)
{
    if (!byteOffset || !bitOffset)
        return;
    if (kind == 0) {
        if (++*bitOffset == 8) {
            *bitOffset = 0;
            ++*byteOffset;
        }
        return;
    }
    const int bytes = valueBytes(kind);
    if (bytes > 0)
        *byteOffset += static_cast<std::uint32_t>(bytes);
}
