// Fuzz target for entry images (the whole-entry byte strings the library
// pages move between entries): any image is either refused whole or
// decoded into records that encode and decode again to the same records.
#include "mixcore/libaccess/libentryimage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    LibEntryImage::RecordMap records;
    if (!LibEntryImage::decode(data, static_cast<unsigned int>(size), records)) {
        if (!records.empty()) {
            std::fprintf(stderr, "entry image fuzz: a refused image left records\n");
            std::abort();
        }
        return 0;
    }
    const QByteArray again = LibEntryImage::encode(records);
    LibEntryImage::RecordMap twice;
    if (!LibEntryImage::decode(reinterpret_cast<const unsigned char*>(again.constData()),
                               static_cast<unsigned int>(again.size()), twice) ||
        twice != records || std::size_t(again.size()) != size) {
        std::fprintf(stderr, "entry image fuzz: a decoded image does not encode back\n");
        std::abort();
    }
    return 0;
}
