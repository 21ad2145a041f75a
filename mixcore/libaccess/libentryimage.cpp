/*
 * Serializes a set of category-tagged byte records into one entry image and reads it back. The
 * layout is a big-endian 32-bit count, then for each record its category byte, a big-endian 32-bit
 * length and the bytes. decode accepts only an image that this layout covers exactly.
 */
#include "mixcore/libaccess/libentryimage.h"

#include <QtEndian>

#include <cstdint>

namespace LibEntryImage {

namespace {
void appendU32(QByteArray& out, std::uint32_t value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}
} // namespace

QByteArray encode(const RecordMap& records)
{
    QByteArray out;
    appendU32(out, static_cast<std::uint32_t>(records.size()));
    for (const auto& [category, bytes] : records) {
        out.append(static_cast<char>(category));
        appendU32(out, static_cast<std::uint32_t>(bytes.size()));
        out.append(bytes);
    }
    return out;
}

bool decode(const unsigned char* data, unsigned int size, RecordMap& records)
{
    records.clear();
    // records is cleared first and filled only at the end, so every failure leaves it empty.
    if (!data || size < 4)
        return false;
    const std::uint32_t count = qFromBigEndian<std::uint32_t>(data);
    std::uint64_t at = 4;
    RecordMap decoded;
    for (std::uint32_t i = 0; i < count; ++i) {
        // at never passes size, so size - at cannot wrap; fewer than five bytes left means a
        // truncated record header.
        if (size - at < 5)
            return false;
        const unsigned char category = data[at];
        const std::uint32_t length = qFromBigEndian<std::uint32_t>(data + at + 1);
        at += 5;
        if (length > size - at)
            return false;
        // A category seen twice rejects the whole image.
        if (!decoded.emplace(category, QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(length))).second)
            return false;
        at += length;
    }
    // Example: one record of category 5 with 2 bytes takes 4 + 5 + 2 = 11 bytes; any trailing byte
    // fails here.
    if (at != size)
        return false;
    records = std::move(decoded);
    return true;
}

} // namespace LibEntryImage
