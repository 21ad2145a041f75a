/*
 * Writes and reads unsigned 16- and 32-bit values, most significant byte first, and names the
 * record types. For example, put16 stores 0x1234 as 0x12, 0x34.
 */
#pragma once
// Big-endian byte access and the record types of the console file.

#include <cstdint>

namespace smtbytes {

inline constexpr std::uint8_t kFileHeader = 1;
inline constexpr std::uint8_t kEntryTable = 2;
inline constexpr std::uint8_t kDataRecord = 3;

inline void put16(unsigned char* p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}

inline void put32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

inline std::uint16_t get16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

inline std::uint32_t get32(const unsigned char* p)
{
    // Widens each byte to 32 bits before shifting, so a top byte of 0x80 or above does not shift
    // into an int's sign bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

} // namespace smtbytes
