#pragma once
// Fuzz targets of the collections and libraries: an image whose checksum is
// worked out afresh, so that changed bytes get past the checksum and reach
// the checks and converters behind it.
#include "mixcore/memory/collectionbase.h"
#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/memutil.h"

#include <cstdint>
#include <vector>

// Writes the checksum word of an image (the last whole word); an image too
// short to hold a header and checksum stays as it is.
inline void sealImage(std::vector<std::uint8_t>& image)
{
    if (image.size() < CCollectionBase::kMinImageSize)
        return;
    const auto size = static_cast<std::uint32_t>(image.size());
    imagecodec::writeU32(image.data() + (size & ~3u) - 4, mem_CalcCheckSumLong(image.data(), size));
}
