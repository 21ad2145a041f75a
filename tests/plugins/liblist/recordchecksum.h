#pragma once
// The checksum of a library record as the console writes it: the inverted
// sum of the big-endian 32-bit words before the last word (which holds it).

#include <QByteArray>

#include <cstdint>

namespace LibListTest {

inline std::uint32_t wordAt(const QByteArray& record, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(record.constData()) + at;
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// The offset of the checksum word.
inline qsizetype checksumAt(const QByteArray& record)
{
    return (record.size() & ~qsizetype(3)) - 4;
}

inline std::uint32_t recordChecksum(const QByteArray& record)
{
    std::uint32_t sum = 0;
    for (qsizetype at = 0; at < checksumAt(record); at += 4)
        sum += wordAt(record, at);
    return ~sum;
}

inline bool checksumHolds(const QByteArray& record)
{
    return record.size() >= 8 && wordAt(record, checksumAt(record)) == recordChecksum(record);
}

// Writes the record's checksum into its last word.
inline void signRecord(QByteArray& record)
{
    const std::uint32_t sum = recordChecksum(record);
    for (int k = 0; k < 4; ++k)
        record[checksumAt(record) + k] = char(static_cast<unsigned char>(sum >> (24 - 8 * k)));
}

} // namespace LibListTest
