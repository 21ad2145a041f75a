/*
 * Builds a CMixerMemory over a table set for the collection tests, and adds big-endian byte
 * helpers, image checksum signing and a shared log of change callbacks. Memory owns both the
 * blocks and the memory. The blocks member is declared first, so it exists before Initialize uses
 * it and is destroyed after the memory. ok tells whether Initialize succeeded, and only then are
 * the reset and the version stamping done. The Announcements log is static and shared by every
 * test, so a test clears it before registering record.
 */
#pragma once
// A memory built over a table set for the collection tests, and helpers to
// read and sign images.

#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/collectionbase.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace colltest {

// Element whose parameter 0, on each collection's status channel, gets that collection's memory
// version.
inline constexpr std::uint32_t kBackupLibraryVersion = 292;

struct Memory {
    std::unique_ptr<MemoryBlocks> blocks = allocateMemoryBlocks();
    std::unique_ptr<CMixerMemory> memory = std::make_unique<CMixerMemory>();

    // Passing reset as false leaves the initialised memory without a power-on reset.
    explicit Memory(const TableGlobal& tables = builtinTableGlobal(), bool reset = true)
    {
        ok = memory->Initialize(tables, blocks->global(), 1, nullptr, 0) == 0;
        if (ok && reset)
            memory->PowerOnReset(true);
        // The version words of the collections' status channels, as the
        // initial procedures keep them.
        for (std::uint32_t i = 0; ok && i < memory->GetCollectionCount(); ++i) {
            CCollectionBase* c = memory->GetCollections()[i];
            element(kBackupLibraryVersion)->SetIndParamCore(ColumnRecord::statusChannel(c->GetColumnRecord()), 0,
                                                            static_cast<std::int32_t>(c->GetMemVersion()),
                                                            kPreviewStateCurrent);
        }
    }
    CCollectionBase* collection(std::uint32_t i) const { return memory->GetCollections()[i]; }
    CElement* element(std::uint32_t n) const { return memory->GetElement(n); }
    // The current image of a collection bank.
    std::vector<std::uint8_t> image(std::uint32_t i, std::uint16_t bank = 0) const
    {
        // The buffer is sized to the collection's data size; GetCurrentData's result is not
        // checked, so a failed read leaves zeros.
        std::vector<std::uint8_t> out(collection(i)->GetDataSize());
        collection(i)->GetCurrentData(0, bank, out.data(), static_cast<std::uint32_t>(out.size()), false);
        return out;
    }
    bool ok = false;
};

inline std::uint32_t be16(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 8) | p[1]; }
inline std::uint32_t be32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
inline void put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
inline void put32(std::uint8_t* p, std::uint32_t v)
{
    put16(p, v >> 16);
    put16(p + 2, v);
}
// The checksum word of an image of its own size.
inline std::uint32_t storedSum(const std::vector<std::uint8_t>& image)
{
    // The word sits at the last four-aligned position: a 64-byte image keeps it at offset 60, and
    // so does a 66-byte one.
    return be32(image.data() + (image.size() & ~std::size_t(3)) - 4);
}
inline void sign(std::vector<std::uint8_t>& image)
{
    // The sum is taken over the whole, unrounded image and stored big-endian in that same word.
    put32(image.data() + (image.size() & ~std::size_t(3)) - 4,
          mem_CalcCheckSumLong(image.data(), static_cast<unsigned long>(image.size())));
}

// Change announcements of one kind, recorded while registered.
struct Announcements {
    static std::vector<CallbackParams>& log()
    {
        static std::vector<CallbackParams> calls;
        return calls;
    }
    static void record(CallbackParams p) { log().push_back(p); }
    // Counts the logged calls of the given kind across everything recorded since the last clear.
    static std::size_t count(std::uint32_t kind)
    {
        std::size_t n = 0;
        for (const CallbackParams& p : log())
            n += p.kind == kind;
        return n;
    }
};

} // namespace colltest
