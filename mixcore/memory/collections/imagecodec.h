#pragma once
// How a collection image holds values: value sizes by kind, big-endian
// reads and writes, and the channels a layout entry covers.

#include "mixcore/memory/collectiondesc.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/valuecodec.h"

#include <cstdint>

namespace imagecodec {

// A kind that takes no space in an image.
inline constexpr std::uint32_t kNoKind = 0xFFFF;

// Bytes of one value: 0 for bits, -1 for a kind that takes no space.
inline int valueBytes(std::uint32_t kind)
{
    switch (kind) {
    case 0: return 0;
    case 0x01: case 0x81: return 1;
    case 0x02: case 0x82: return 2;
    case 0x04: case 0x84: return 4;
    default: return -1;
    }
}

inline bool isSigned(std::uint32_t kind) { return (kind & 0x80) != 0; }

// The kind of a parameter; kNoKind for a missing element or parameter.
inline std::uint32_t kindOf(const CElement* element, std::uint32_t parameter)
{
    if (!element || parameter >= element->GetNumParams())
        return kNoKind;
    return element->GetIndParamKind(parameter);
}

inline std::uint32_t alignTo(std::uint32_t offset, int bytes)
{
    return bytes > 1 ? (offset + bytes - 1) / bytes * bytes : offset;
}

inline std::uint16_t readU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(valuecodec::read(p, 0x02, 0)); }

inline std::uint32_t readU32(const std::uint8_t* p) { return static_cast<std::uint32_t>(valuecodec::read(p, 0x04, 0)); }

inline void writeU32(std::uint8_t* p, std::uint32_t v) { valuecodec::write(p, 0x04, 0, static_cast<std::int32_t>(v)); }

// One value of a byte, 16-bit or 32-bit kind (signed kinds sign-extended);
// 0 for a kind without a value of its own.
inline std::int32_t readValue(const std::uint8_t* p, std::uint32_t kind)
{
    return valueBytes(kind) > 0 ? valuecodec::read(p, static_cast<std::uint8_t>(kind), 0) : 0;
}

inline void writeValue(std::uint8_t* p, std::uint32_t kind, std::int32_t value)
{
    if (valueBytes(kind) > 0)
        valuecodec::write(p, static_cast<std::uint8_t>(kind), 0, value);
}

inline bool readBit(const std::uint8_t* block, std::uint32_t index) { return valuecodec::testBit(block, index); }

inline void writeBit(std::uint8_t* block, std::uint32_t index, bool on)
{
    if (on)
        valuecodec::setBit(block, index);
    else
        valuecodec::clearBit(block, index);
}

// The channels of one layout entry: the image holds `count` values per
// parameter, for the channels first, first + 1, ...; bit parameters consume
// one bit per channel from `start`.
struct EntryWindow {
    std::uint32_t start;
    std::uint32_t count;
    std::uint32_t first;
    bool banked;
};

// factory: a factory delivery, whose banked entries cover every channel of the entry.
inline EntryWindow windowOf(const std::uint32_t* entry, const CElement* element, std::uint32_t bank,
                            std::uint32_t statusChannel, std::uint32_t banks, bool factory)
{
    EntryWindow w{0, LayoutEntry::channels(entry), 0, false};
    switch (LayoutEntry::channelMode(entry)) {
    case LayoutEntry::kChannelFromBank: w.start = bank; break;
    case LayoutEntry::kChannelFromStatus: w.start = statusChannel; break;
    default: w.start = 0; break;
    }
    w.first = w.start;
    if (LayoutEntry::channelMode(entry) == LayoutEntry::kBanked && !factory) {
        const std::uint32_t n = element && banks ? element->GetChannels() / banks : 0;
        w = {0, n, bank * n, true};
    }
    return w;
}

// Bytes a parameter's values take in an image (bits rounded up to bytes); 0 for a kind without space.
inline std::uint32_t blockBytes(std::uint32_t kind, std::uint32_t count)
{
    const int size = valueBytes(kind);
    if (size < 0)
        return 0;
    return size == 0 ? (count + 7) / 8 : count * static_cast<std::uint32_t>(size);
}

} // namespace imagecodec
