#pragma once
// Big-endian 4-byte integers on a toolkit data stream, whatever the host's
// byte order and whatever the stream's own byte-order setting: four raw
// bytes, most significant first. The session file writes its length fields
// with them.

#include <QDataStream>
#include <cstdint>

namespace NS_SyncUtil {

// Writes the low 32 bits of v. Answers 0, or 0x80000008 when the stream
// refused the bytes.
template <typename T>
std::int32_t write_int4(QDataStream& s, T v)
{
    const auto u = static_cast<std::uint32_t>(v);
    const char b[4] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
                       static_cast<char>(u)};
    return s.writeRawData(b, 4) == 4 ? 0 : static_cast<std::int32_t>(0x80000008u);
}

// Reads four bytes into v. Answers 0; when fewer than four bytes remain, v
// becomes 0, the stream's status is ReadPastEnd and the answer 0x80000008.
template <typename T>
std::int32_t read_int4(QDataStream& s, T& v)
{
    unsigned char b[4] = {};
    if (s.status() != QDataStream::Ok || s.readRawData(reinterpret_cast<char*>(b), 4) != 4) {
        v = 0;
        if (s.status() == QDataStream::Ok)
            s.setStatus(QDataStream::ReadPastEnd);
        return static_cast<std::int32_t>(0x80000008u);
    }
    v = static_cast<T>(std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3]);
    return 0;
}

// The low 32 bits of v with their four bytes in reverse order.
template <typename T>
T convert_int4(T v)
{
    const auto u = static_cast<std::uint32_t>(v);
    return static_cast<T>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
}

} // namespace NS_SyncUtil
