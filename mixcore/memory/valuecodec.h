/*
 * Reads and writes one channel's value inside a parameter's run, the bytes that hold that
 * parameter for every channel. The kind byte drives each step: valueSize gives the width,
 * byteOffset and runSize place the channels, and read, write and truncate share the same width
 * switch. A value written and then read back with one kind equals truncate of that value. Kind 0
 * uses byte channel/8 and bit channel%8, and the bit helpers at the end use the same layout for
 * any bit array.
 */
#pragma once
// How values of each kind are laid out in a parameter's run: bits packed
// eight channels to a byte, least significant bit first; bytes; 16-bit and
// 32-bit big-endian words.

#include <cstdint>

namespace valuecodec {

inline bool isSigned(std::uint8_t kind) { return (kind & 0x80) != 0; }

// Bytes one channel's value takes (0 for bits).
inline unsigned valueSize(std::uint8_t kind)
{
    if (kind == 0)
        return 0;
    // Only the low seven bits choose the width, and any size other than 2 or 4 takes one byte, so
    // kinds 1 and 129 both use one byte per channel.
    switch (kind & 0x7F) {
    case 2: return 2;
    case 4: return 4;
    default: return 1;
    }
}

inline std::uint32_t runSize(std::uint8_t kind, std::uint32_t channels)
{
    // Bits round up to whole bytes: 9 channels of kind 0 take 2 bytes, and 9 channels of kind 130
    // take 18.
    return kind == 0 ? (channels + 7) / 8 : valueSize(kind) * channels;
}

inline std::uint32_t byteOffset(std::uint8_t kind, std::uint32_t channel)
{
    return kind == 0 ? channel / 8 : valueSize(kind) * channel;
}

inline std::int32_t read(const std::uint8_t* run, std::uint8_t kind, std::uint32_t channel)
{
    if (kind == 0)
        return (run[channel / 8] >> (channel % 8)) & 1;
    const std::uint8_t* p = run + byteOffset(kind, channel);
    switch (valueSize(kind)) {
    case 2: {
        const std::uint16_t v = static_cast<std::uint16_t>((p[0] << 8) | p[1]);
        // Example: the bytes FF FE read as 65534 for kind 2 and as -2 for kind 130.
        return isSigned(kind) ? static_cast<std::int16_t>(v) : static_cast<std::int32_t>(v);
    }
    case 4: {
        const std::uint32_t v = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16)
                                | (std::uint32_t(p[2]) << 8) | p[3];
        // Four-byte values keep the int32 bit pattern as it is, so kinds 4 and 132 read the same.
        return static_cast<std::int32_t>(v);
    }
    default:
        return isSigned(kind) ? static_cast<std::int8_t>(p[0]) : static_cast<std::int32_t>(p[0]);
    }
}

inline void write(std::uint8_t* run, std::uint8_t kind, std::uint32_t channel, std::int32_t value)
{
    if (kind == 0) {
        const std::uint8_t mask = static_cast<std::uint8_t>(1u << (channel % 8));
        if (value != 0)
            run[channel / 8] |= mask;
        else
            run[channel / 8] &= static_cast<std::uint8_t>(~mask);
        return;
    }
    std::uint8_t* p = run + byteOffset(kind, channel);
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    switch (valueSize(kind)) {
    case 2:
        p[0] = static_cast<std::uint8_t>(v >> 8);
        p[1] = static_cast<std::uint8_t>(v);
        break;
    case 4:
        p[0] = static_cast<std::uint8_t>(v >> 24);
        p[1] = static_cast<std::uint8_t>(v >> 16);
        p[2] = static_cast<std::uint8_t>(v >> 8);
        p[3] = static_cast<std::uint8_t>(v);
        break;
    default:
        p[0] = static_cast<std::uint8_t>(v);
        break;
    }
}

// The value as the kind stores it (low bits kept, sign restored for signed kinds).
inline std::int32_t truncate(std::uint8_t kind, std::int32_t value)
{
    if (kind == 0)
        return value != 0 ? 1 : 0;
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    switch (valueSize(kind)) {
    case 2:
        // Example: 70000 (0x11170) keeps 0x1170 = 4464 for both 16-bit kinds, while 0xFFFF gives
        // 65535 for kind 2 and -1 for kind 130.
        return isSigned(kind) ? static_cast<std::int16_t>(v) : static_cast<std::int32_t>(v & 0xFFFF);
    case 4:
        return value;
    default:
        return isSigned(kind) ? static_cast<std::int8_t>(v) : static_cast<std::int32_t>(v & 0xFF);
    }
}

// Bit helpers for dirty sets, masks and edit flags.
inline bool testBit(const std::uint8_t* bits, std::uint32_t i) { return (bits[i / 8] >> (i % 8)) & 1; }
inline void setBit(std::uint8_t* bits, std::uint32_t i) { bits[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8)); }
inline void clearBit(std::uint8_t* bits, std::uint32_t i)
{
    bits[i / 8] &= static_cast<std::uint8_t>(~(1u << (i % 8)));
}

} // namespace valuecodec
