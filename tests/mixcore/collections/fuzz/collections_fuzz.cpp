// Fuzz target for the outside input of the collections: packed blocks for
// the factory-image decoder, and images set into a collection (check, import,
// take-over and delivery). The first byte chooses: even a packed block, odd
// an image for collection (low seven bits / 2) mod 20; an image whose first
// byte has its top bit set gets its checksum worked out afresh, so that
// changed images reach the range check and the delivery.
#include "tests/common/sealimage.h"

#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/collectionbase.h"
#include "mixcore/memory/collections/lh5decomp.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "collections fuzz: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what)
{
    if (!ok)
        fail(what);
}

void decode(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kTarget = 1 << 16;
    static std::vector<std::uint8_t> out(kTarget + 1);
    out[kTarget] = 0x5A;
    CLH5Decomp decoder;
    const std::int32_t n = decoder.Lh5Decomp(data, size, out.data(), kTarget);
    check(n < 0 || (n <= static_cast<std::int32_t>(kTarget) && n == CLH5Decomp::UnpackedSize(data, size)),
          "decoded size");
    check(out[kTarget] == 0x5A, "written past the target");
}

struct BuiltMemory {
    std::unique_ptr<MemoryBlocks> blocks = allocateMemoryBlocks();
    CMixerMemory memory;
    BuiltMemory()
    {
        check(memory.Initialize(builtinTableGlobal(), blocks->global(), 1, nullptr, 0) == 0, "memory built");
        memory.PowerOnReset(true);
    }
};

void setImage(std::uint8_t selector, const std::uint8_t* data, std::size_t size)
{
    static BuiltMemory built;
    CCollectionBase* collection =
        built.memory.GetCollections()[((selector & 0x7F) / 2) % built.memory.GetCollectionCount()];
    // The image in a buffer of exactly its size, so that any over-read shows.
    std::vector<std::uint8_t> image(data, data + size);
    if (selector & 0x80)
        sealImage(image);
    const std::vector<std::uint8_t> given = image;
    const auto n = static_cast<std::uint32_t>(size);
    const std::int32_t valid = collection->CheckSetDataValidity(image.data(), n);
    check(image == given, "the check changed the image");
    if (valid == 0) {
        check(collection->SetCurrentData(0, 0, 0x1FFF, image.data(), n, false) == 0, "a checked image is taken");
        check(image == given, "taking over changed the image");
    }
    collection->DeliverParamsFromImage(0, 0, 0x1FFF, image.data(), size, false);
    std::int32_t value = 0;
    if (size >= collection->GetDataSize())
        collection->ExtractIndParamCore(291, 0, 0, &value, image.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        decode(data + 1, size - 1);
    else
        setImage(data[0], data + 1, size - 1);
    return 0;
}
