// Fuzz target for the records that reach the libraries from outside (console
// files, entry images, transfers): the first byte chooses the library (its
// low seven bits mod 12) and the rest is set into one of its entries
// (checked, converted when older) and read back through the record
// accessors. With the first byte's top bit set the record's checksum is
// worked out afresh first, so that changed records reach the converters.
#include "tests/common/sealimage.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "library fuzz: %s\n", what);
        std::abort();
    }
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static BuiltMemory built;
    CLibraryBase* library = built.memory.GetLibrary((data[0] & 0x7F) % 12);
    // The record in a buffer of exactly its size, so that any over-read shows.
    std::vector<std::uint8_t> record(data + 1, data + size);
    if (data[0] & 0x80)
        sealImage(record);
    const std::vector<std::uint8_t> given = record;
    const auto n = static_cast<std::uint32_t>(record.size());
    const std::uint16_t entry = static_cast<std::uint16_t>(library->GetReadOnlyMax() + 1);
    const std::int32_t result = library->SetData(entry, record.data(), n, 0x1FFF, true, true);
    check(record == given, "setting the record changed it");
    if (result == 0) {
        check(library->HasValidData(entry, true) == 1, "a record taken holds valid data");
        std::vector<std::uint8_t> back(library->GetDataSize());
        check(library->GetData(entry, back.data(), static_cast<std::uint32_t>(back.size())) == 0, "read back");
        // The header and scene fields of the stored copy, word-aligned as the accessors hand them.
        std::vector<std::uint32_t> aligned((back.size() + 3) / 4);
        std::copy(back.begin(), back.end(), reinterpret_cast<std::uint8_t*>(aligned.data()));
        auto* copy = reinterpret_cast<std::uint8_t*>(aligned.data());
        char text[33] = {};
        library->GetBufferTitle(copy, text);
        library->GetBufferComment(copy, text);
        library->SetBufferProtect(copy, true);
        check(library->GetBufferProtect(copy), "protect read back");
        library->ClearSingle(entry);
    }
    return 0;
}
