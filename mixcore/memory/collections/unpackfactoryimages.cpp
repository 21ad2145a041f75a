#include "mixcore/memory/collections/factoryimages.h"
#include "mixcore/memory/collections/lh5decomp.h"

#include <mutex>

bool mem_UnpackFactoryImages()
{
    // The buffers are program data shared by every memory: they are filled
    // once and only read afterwards.
    static std::once_flag once;
    static bool complete = false;
    std::call_once(once, [] {
        CLH5Decomp decoder;
        bool ok = true;
        for (unsigned i = 0; i < gPackedImageCount; ++i) {
            const PackedImage& image = gPackedImages[i];
            ok = decoder.Lh5Decomp(image.data, image.size, image.target, image.unpackedSize)
                     == static_cast<std::int32_t>(image.unpackedSize)
                 && ok;
        }
        complete = ok;
    });
    return complete;
}

namespace {

// The default data is program data: it is ready from the start of the
// program, so that the name lookups that read it work before any memory is
// built. Building a memory unpacks again only the first time.
const bool kUnpackedAtStart = mem_UnpackFactoryImages();

} // namespace
