// The memory areas and the allocator.
#include "tablebuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace testtables;

namespace {

// Builds a memory with no elements before each test, so each test starts on freshly initialized
// areas.
class MemAreas : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(built.build(builder), 0); }

    std::uint8_t* areaData(unsigned n) const
    {
        // Asks the memory for the area's data address, so tests can compare it with fixed block
        // offsets.
        return static_cast<std::uint8_t*>(built.memory->GetMemoryAddress(MemoryLayout::kindOf(n)));
    }
    std::uint32_t counterWord(unsigned word) const
    {
        std::uint32_t value;
        // Reads the 32-bit word at index word of block 3; memcpy avoids an unaligned, type-punned
        // read.
        std::memcpy(&value, built.blocks->block(3) + 4 * word, 4);
        return value;
    }

    TableBuilder builder; // no elements: only the areas are set up
    BuiltMemory built;
};

TEST_F(MemAreas, ConsoleDataAreasKeepTheirOffsets)
{
    struct Case {
        unsigned area;
        unsigned block;
        std::uint32_t dataOffset;
    };
    // Each case pairs an area with the block and byte offset where its data must start, so any
    // change to the layout shows here.
    const Case cases[] = {{0, 0, 4},         {1, 0, 15816},     {4, 0, 17492},  {5, 0, 58456},
                          {7, 0, 67072},     {8, 1, 4},         {9, 1, 7904008}, {11, 2, 56048},
                          {12, 2, 56012},    {16, 2, 78144},    {17, 2, 201988}};
    for (const Case& c : cases)
        EXPECT_EQ(areaData(c.area), built.blocks->block(c.block) + c.dataOffset) << "area " << c.area;
}

TEST_F(MemAreas, PointerAreasHoldPlatformPointers)
{
    for (unsigned n : {10u, 13u, 14u, 15u}) {
        // These areas must start on a pointer boundary.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(areaData(n)) % alignof(void*), 0u) << "area " << n;
    }
    // Their sizes scale with kPointerScale, so the areas grow with the platform's pointer width.
    EXPECT_EQ(MemoryLayout::area(13).size, 1664u * MemoryLayout::kPointerScale);
    EXPECT_EQ(MemoryLayout::area(10).size, 56000u * MemoryLayout::kPointerScale);
    // The areas lie inside their blocks and do not overlap.
    for (unsigned a = 0; a < MemoryLayout::kAreaCount; ++a) {
        const auto& x = MemoryLayout::area(a);
        // Every area must end within its block.
        EXPECT_LE(x.dataOffset + x.size, MemoryLayout::blockSize(x.block)) << "area " << a;
        for (unsigned b = a + 1; b < MemoryLayout::kAreaCount; ++b) {
            const auto& y = MemoryLayout::area(b);
            if (x.block != y.block)
                continue;
            // Two areas in one block count as apart only when one ends at or before the other's
            // header offset, so a header must also lie outside every other area.
            const bool apart = x.dataOffset + x.size <= y.headerOffset || y.dataOffset + y.size <= x.headerOffset;
            EXPECT_TRUE(apart) << "areas " << a << " and " << b;
        }
    }
}

TEST_F(MemAreas, AllocationsAlignByValueSize)
{
    struct Case {
        std::uint32_t firstCount;
        std::uint16_t firstSize;
        std::uint16_t secondSize;
        std::uint32_t expectedOffset;
    };
    // The second allocation starts at the end of the first, rounded up to the second's value size;
    // for example one 2-byte value ends at 2, and rounding up for 4-byte values gives 4.
    const Case cases[] = {
        {3, 1, 4, 4}, // 4-byte values after 3 bytes start at 4
        {3, 1, 2, 4}, // 2-byte values after 3 bytes start at 4
        {1, 1, 2, 2},
        {3, 1, 1, 3}, // single bytes are not aligned
        {1, 2, 4, 4},
    };
    for (const Case& c : cases) {
        // Each case gets its own memory, so the first allocation always starts at the area's data
        // address.
        BuiltMemory fresh;
        TableBuilder empty;
        ASSERT_EQ(fresh.build(empty), 0);
        auto* data = static_cast<std::uint8_t*>(fresh.memory->GetMemoryAddress(MemoryLayout::kindOf(7)));
        EXPECT_EQ(fresh.memory->AllocateMemory(c.firstCount, c.firstSize, MemoryLayout::kindOf(7)), data);
        EXPECT_EQ(fresh.memory->AllocateMemory(1, c.secondSize, MemoryLayout::kindOf(7)), data + c.expectedOffset)
            << c.firstCount << " x " << c.firstSize << " then " << c.secondSize;
    }
}

TEST_F(MemAreas, AnExactFitComesFromTheHeapAndIsCounted)
{
    CMixerMemory& memory = *built.memory;
    const std::uint32_t kind7 = MemoryLayout::kindOf(7);
    // 1,023 of 1,024 bytes fit; the last byte would fill the area exactly.
    auto* first = static_cast<std::uint8_t*>(memory.AllocateMemory(1023, 1, kind7));
    EXPECT_EQ(first, areaData(7));
    // Filling the area to its last byte counts as overflow, so this byte comes from the heap
    // instead.
    auto* last = static_cast<std::uint8_t*>(memory.AllocateMemory(1, 1, kind7));
    ASSERT_NE(last, nullptr);
    // The fallback address lies wholly outside block 0.
    EXPECT_TRUE(last < built.blocks->block(0) || last >= built.blocks->block(0) + built.blocks->size(0));
    *last = 0x5A; // the fallback is usable memory
    // The area's size counts only its 1,023 bytes, and GetMemorySize(1) reports the one overflow
    // byte.
    EXPECT_EQ(memory.GetMemorySize(kind7), 1023u);
    EXPECT_EQ(memory.GetMemorySize(1), 1u);
    std::uint32_t total;
    std::memcpy(&total, built.blocks->block(2), 4); // the overflow total is block 2's first word
    EXPECT_EQ(total, 1u);
    // Word 7 of block 3 counts area 7's overflow, the same number that GetAreaOverflow(7) reports.
    EXPECT_EQ(counterWord(7), 1u);
    EXPECT_EQ(memory.GetAreaOverflow(7), 1u);

    // A whole-area allocation does not fit either; areas 11 and 12 count crosswise.
    memory.AllocateMemory(20160, 1, MemoryLayout::kindOf(11));
    // Area 11's overflow is counted in area 12's word, and the overflow size grows by 20,160 to
    // 20,161.
    EXPECT_EQ(counterWord(12), 20160u);
    EXPECT_EQ(counterWord(11), 0u);
    EXPECT_EQ(memory.GetMemorySize(1), 20161u);
}

TEST_F(MemAreas, AreasPast17GiveNothing)
{
    // Kinds past area 17 yield a null allocation, a null address and a size of 0.
    EXPECT_EQ(built.memory->AllocateMemory(1, 1, MemoryLayout::kindOf(18)), nullptr);
    EXPECT_EQ(built.memory->AllocateMemory(1, 1, MemoryLayout::kindOf(31)), nullptr);
    EXPECT_EQ(built.memory->GetMemoryAddress(MemoryLayout::kindOf(18)), nullptr);
    EXPECT_EQ(built.memory->GetMemorySize(MemoryLayout::kindOf(18)), 0u);
}

TEST_F(MemAreas, RebuildingStartsTheAreasAfresh)
{
    built.memory->AllocateMemory(100, 1, MemoryLayout::kindOf(7));
    built.memory->AllocateMemory(2000, 1, MemoryLayout::kindOf(7)); // overflow
    // A second Initialize on the same blocks resets the area sizes, the overflow size and the
    // counters to zero.
    ASSERT_EQ(built.build(builder), 0);
    EXPECT_EQ(built.memory->GetMemorySize(MemoryLayout::kindOf(7)), 0u);
    EXPECT_EQ(built.memory->GetMemorySize(1), 0u);
    EXPECT_EQ(counterWord(7), 0u);
}

// A zeroed allocation reads zero wherever its bytes come from. Only the
// first build on fresh blocks may leave them as the allocator gave them; a
// second build, blocks written before the build and areas whose address
// went out are cleared.
TEST(MemZeroedAllocation, ReadsZeroWhateverTheBlocksHeldBefore)
{
    // 600 bytes fit in area 7's 1,024, so the zeroed allocation comes from the area rather than
    // the heap.
    constexpr std::uint32_t kBytes = 600;
    constexpr unsigned kArea = 7;
    const std::uint32_t kind = MemoryLayout::kindOf(kArea);
    struct Rig {
        TableBuilder builder;
        std::unique_ptr<MemoryBlocks> blocks = allocateMemoryBlocks();
        CMixerMemory memory;
        std::uint8_t* reused = nullptr; // the bytes the zeroed allocation must hand out again
        std::int32_t buildFresh() { return memory.Initialize(builder.tables(), *blocks, 1, nullptr, 0); }
        // Bytes handed out and written, before the memory hands them out again.
        void writeAnAllocation(std::uint32_t kind)
        {
            // Records where the allocation landed, so the case can check that the zeroed
            // allocation after a rebuild hands out the same bytes.
            reused = static_cast<std::uint8_t*>(memory.AllocateMemory(kBytes, 1, kind));
            std::memset(reused, 0xA5, kBytes);
        }
    };
    struct Case {
        const char* name;
        std::function<void(Rig&)> prepare; // leaves the memory built
        // Area 7 unless a case names another; the scene case uses area 0.
        unsigned area = kArea;
    };
    const Case cases[] = {
        {"fresh blocks", [](Rig& r) { ASSERT_EQ(r.buildFresh(), 0); }},
        {"a second build on the same blocks",
         [&](Rig& r) {
             ASSERT_EQ(r.buildFresh(), 0);
             r.writeAnAllocation(kind);
             // The rebuild restarts area 7 at its data address, so the zeroed allocation reuses
             // the bytes just written.
             ASSERT_EQ(r.buildFresh(), 0);
         }},
        {"a rebuild of the same memory",
         [&](Rig& r) {
             ASSERT_EQ(r.buildFresh(), 0);
             r.writeAnAllocation(kind);
             // InitializeCommon rebuilds over the blocks the memory already holds, without passing
             // them again.
             ASSERT_EQ(r.memory.InitializeCommon(r.builder.tables(), 1, nullptr, 0), 0);
         }},
        {"blocks written before the build",
         [](Rig& r) {
             std::memset(r.blocks->block(0), 0xA5, r.blocks->size(0));
             ASSERT_EQ(r.buildFresh(), 0);
         }},
        {"blocks handed over by address",
         [](Rig& r) {
             // global() gives the block addresses, so writing through them fills the same memory
             // the build then uses.
             const MemoryGlobal global = r.blocks->global();
             std::memset(global.block[0], 0xA5, r.blocks->size(0));
             ASSERT_EQ(r.memory.Initialize(r.builder.tables(), global, 1, nullptr, 0), 0);
         }},
        {"an area whose address went out",
         [](Rig& r) {
             ASSERT_EQ(r.buildFresh(), 0);
             // Writes the area through the address the memory handed out, without allocating.
             std::memset(r.memory.GetMemoryAddress(MemoryLayout::kindOf(kArea)), 0xA5, kBytes);
         }},
        {"the scene area, written through its base",
         [](Rig& r) {
             ASSERT_EQ(r.buildFresh(), 0);
             // GetSceneBase leads to the data of area 0, the area this case allocates from.
             std::memset(r.memory.GetSceneBase(), 0xA5, kBytes);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.prepare(rig);
        auto* bytes = static_cast<std::uint8_t*>(rig.memory.AllocateZeroedMemory(kBytes, 1, MemoryLayout::kindOf(c.area)));
        ASSERT_NE(bytes, nullptr);
        // Only cases that allocated before rebuilding set reused; the others skip the address
        // check.
        if (rig.reused)
            EXPECT_EQ(bytes, rig.reused);
        // Every byte must read zero, even where the case left 0xA5.
        EXPECT_TRUE(std::all_of(bytes, bytes + kBytes, [](std::uint8_t b) { return b == 0; }));
    }
}

} // namespace
