// Fuzz target for the name, patch and title texts read from files: the first
// byte chooses the kind (byte mod 22, so the unknown kind 21 is tried too) and
// the rest is read as its text. A refused name or title text must leave the
// memory's text of that kind as it was, and every kind must still write a
// text of the length its size query gives.
#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/names/namecsv.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "name text fuzz: %s\n", what);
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

// The size query for the largest kind: a buffer of that size takes the text
// of every kind.
unsigned long largestSize(CElement** elements)
{
    unsigned long largest = 0;
    check(mem_GetCSVFileSize(elements, kNameCSVKinds, &largest) == 0, "largest size");
    return largest;
}

std::string written(CElement** elements, std::uint16_t kind, unsigned long largest)
{
    unsigned long size = 0;
    check(mem_GetCSVFileSize(elements, kind, &size) == 0 && largest >= size, "size query");
    std::string text(largest, '\0');
    unsigned long length = largest;
    check(mem_WriteNameCSV(elements, kind, text.data(), &length) == 0, "write");
    check(length == size, "written length equals the size query");
    text.resize(length);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static BuiltMemory built;
    if (size == 0)
        return 0;
    CElement** elements = built.memory.GetElements();
    const auto kind = static_cast<std::uint16_t>(data[0] % (kNameCSVKinds + 1));
    const char* text = reinterpret_cast<const char*>(data + 1);
    if (kind >= kNameCSVKinds) {
        check(mem_ReadNameCSV(elements, kind, text, size - 1) == -1, "unknown kind refused");
        return 0;
    }
    // No text is longer than its kind's fixed size, so the largest size
    // does not change with what is read.
    const unsigned long largest = largestSize(elements);
    const std::string before = written(elements, kind, largest);
    std::string message;
    const std::int32_t result = mem_ReadNameCSV(elements, kind, text, size - 1, &message);
    check(result == 0 || result == -17, "answer is 0 or -17");
    check((result == 0) == message.empty(), "a refusal says why");
    const bool patch = kind == 4 || kind == 5; // the console may refuse a source after the text was checked
    const std::string after = written(elements, kind, largest);
    if (result != 0 && !patch)
        check(after == before, "a refused text changes nothing");
    return 0;
}
