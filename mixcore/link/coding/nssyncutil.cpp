/*
 * Raw byte coding shared by every layout: the message head, 7-bit pairs, index-coded fields,
 * five-byte values, the checksum and 8-to-7 packing. The writers and readers take a
 * caller-provided pointer and return the position after the bytes they touched, so calls chain, as
 * write and read do with writeIndex and readIndex. No function checks buffer sizes; TByteWriter
 * and TByteReader guard these calls.
 */
#include "mixcore/link/coding/nssyncutil.h"

namespace NS_SyncUtil {

std::uint8_t* build_stdhdr(std::uint8_t* out, std::uint8_t status)
{
    *out++ = kSysExStart;
    *out++ = kMakerByte;
    *out++ = status;
    *out++ = kProductGroup;
    return out;
}

std::uint16_t read16(const std::uint8_t*& p)
{
    // For example, 02 2C reads as 2 × 128 + 44 = 300. The pointer is advanced through the
    // reference.
    const std::uint16_t v = static_cast<std::uint16_t>(p[0] * 128 | p[1]);
    p += 2;
    return v;
}

std::uint8_t* write16(std::uint16_t v, std::uint8_t* out)
{
    *out++ = static_cast<std::uint8_t>((v >> 7) & 0x7F);
    *out++ = static_cast<std::uint8_t>(v & 0x7F);
    return out;
}

std::uint8_t* writeIndex(std::uint8_t* out, std::int16_t v)
{
    // For example, 200 leaves a rest of 73 and becomes 00 00 49. The largest number, 16510, leaves
    // 16383 and becomes 00 7F 7F.
    if (v > 127) {
        const int rest = v - 127;
        *out++ = 0x00;
        *out++ = static_cast<std::uint8_t>((rest >> 7) & 0x7F);
        *out++ = static_cast<std::uint8_t>(rest & 0x7F);
    } else {
        *out++ = static_cast<std::uint8_t>(v & 0x7F);
    }
    return out;
}

const std::uint8_t* readIndex(const std::uint8_t* p, std::int16_t& v)
{
    if (p[0] == 0x00) {
        v = static_cast<std::int16_t>((p[1] << 7 | p[2]) + 127);
        return p + 3;
    }
    // The signed-byte cast makes a first byte of 80 or above read as a negative number.
    v = static_cast<std::int8_t>(p[0]);
    return p + 1;
}

std::uint8_t* write(std::uint8_t* out, std::int16_t a, std::int16_t b, std::int16_t c)
{
    out = writeIndex(out, a);
    out = writeIndex(out, b);
    return writeIndex(out, c);
}

const std::uint8_t* read(const std::uint8_t* p, std::int16_t& a, std::int16_t& b, std::int16_t& c)
{
    p = readIndex(p, a);
    // A first number of 0 or below stops the read, so the returned position lies after one field
    // only.
    if (a <= 0)
        return p;
    p = readIndex(p, b);
    return readIndex(p, c);
}

std::uint8_t* writeValue(std::uint8_t* out, std::int32_t v)
{
    // The cast to unsigned keeps the top shift from sign-extending. For example, -1 becomes 0F 7F
    // 7F 7F 7F, and readValue turns that back into -1.
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    *out++ = static_cast<std::uint8_t>(u >> 28); // unsigned shift: 0 to 15
    *out++ = static_cast<std::uint8_t>((u >> 21) & 0x7F);
    *out++ = static_cast<std::uint8_t>((u >> 14) & 0x7F);
    *out++ = static_cast<std::uint8_t>((u >> 7) & 0x7F);
    *out++ = static_cast<std::uint8_t>(u & 0x7F);
    return out;
}

std::int32_t readValue(const std::uint8_t* p)
{
    const std::uint32_t u = static_cast<std::uint32_t>(p[0]) << 28 | static_cast<std::uint32_t>(p[1]) << 21
        | static_cast<std::uint32_t>(p[2]) << 14 | static_cast<std::uint32_t>(p[3]) << 7 | p[4];
    return static_cast<std::int32_t>(u);
}

std::uint8_t calcChecksum(const std::uint8_t* start, int len)
{
    unsigned sum = 0;
    for (int i = 0; i < len; ++i)
        sum += start[i];
    // The checksum makes the sum of the bytes plus the checksum a multiple of 128. For example,
    // bytes 10 20 sum to 30, and the checksum is 50.
    return static_cast<std::uint8_t>((0u - sum) & 0x7F);
}

int convert8to7(const std::uint8_t* src, int len, std::uint8_t* dst)
{
    if (!src || !dst || len < 1)
        return 0;
    int written = 0;
    while (len > 0) {
        const int k = len < 7 ? len : 7;
        std::uint8_t top = 0;
        for (int i = 0; i < k; ++i) {
            if (src[i] & 0x80)
                top |= static_cast<std::uint8_t>(1u << (6 - i));
            dst[i + 1] = static_cast<std::uint8_t>(src[i] & 0x7F);
        }
        dst[0] = top;
        src += k;
        dst += k + 1;
        written += k + 1;
        len -= k;
    }
    return written;
}

int convert7to8(std::uint8_t* src, int len, std::uint8_t* dst)
{
    if (!src || len < 1)
        return 0;
    if (!dst)
        dst = src; // every group is written at or before the place it was read from
    int written = 0;
    while (len > 0) {
        const int g = len < 8 ? len : 8;
        std::uint8_t c = src[0];
        for (int i = 1; i < g; ++i) {
            // The shift before each data byte moves head bit 6 to bit 7 for the first data byte,
            // mirroring convert8to7.
            c = static_cast<std::uint8_t>(c << 1);
            *dst++ = static_cast<std::uint8_t>(src[i] | (c & 0x80));
        }
        src += g;
        // Each group of g packed bytes yields g − 1 data bytes, so a trailing group of only a head
        // byte yields none.
        written += g - 1;
        len -= g;
    }
    return written;
}

} // namespace NS_SyncUtil
