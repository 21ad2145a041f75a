#pragma once
// Test helpers: where the parts of a console image lie, so that a test can
// damage one of them in a good image the editor wrote. Offsets are counted
// from the image's first byte, as the format counts them; the image is
// taken to be sound.

#include <QByteArray>

#include <cstdint>

namespace ImageBytes {

inline std::uint32_t get32(const QByteArray& image, qsizetype at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(image[at + i]);
    return value;
}

inline std::uint16_t get16(const QByteArray& image, qsizetype at)
{
    return std::uint16_t(static_cast<unsigned char>(image[at]) << 8 | static_cast<unsigned char>(image[at + 1]));
}

inline void put32(QByteArray& image, qsizetype at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

inline void put16(QByteArray& image, qsizetype at, std::uint16_t value)
{
    image[at] = char(value >> 8);
    image[at + 1] = char(value & 0xFF);
}

// The entry table's header of the file at the offset (its length at +4).
inline qsizetype tableHeader(const QByteArray& image, qsizetype file)
{
    return file + 8 + qsizetype(get32(image, file + 4));
}

// The file's entries and the offset of its entry i (its index or
// category at +0, the offset of its record or sub-file at +4).
inline int entries(const QByteArray& image, qsizetype file)
{
    return int(get32(image, tableHeader(image, file) + 4) / 8);
}
inline qsizetype entry(const QByteArray& image, qsizetype file, int i)
{
    return tableHeader(image, file) + 8 + 8 * qsizetype(i);
}
inline qsizetype target(const QByteArray& image, qsizetype file, int i)
{
    return qsizetype(get32(image, entry(image, file, i) + 4));
}

// The root's first sub-file of the category; -1 when it has none.
inline qsizetype subFile(const QByteArray& image, unsigned char category)
{
    for (int i = 0; i < entries(image, 0); ++i)
        if (static_cast<unsigned char>(image[entry(image, 0, i) + 1]) == category)
            return target(image, 0, i);
    return -1;
}

// The file's entry i made to name the record or sub-file of its entry j.
inline void nameTheTargetOf(QByteArray& image, qsizetype file, int i, int j)
{
    put32(image, entry(image, file, i) + 4, std::uint32_t(target(image, file, j)));
}

// The file's entry table one entry shorter; the count in its body stays.
inline void shortenTable(QByteArray& image, qsizetype file)
{
    const qsizetype length = tableHeader(image, file) + 4;
    put32(image, length, get32(image, length) - 8);
}

// The count in the file's body one entry fewer than its table holds; the
// table and its records stay.
inline void countOneEntryFewer(QByteArray& image, qsizetype file)
{
    put16(image, file + 12, std::uint16_t(get16(image, file + 12) - 1));
}

} // namespace ImageBytes
