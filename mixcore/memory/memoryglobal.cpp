/*
 * Computes the platform's area layout once at compile time and allocates the four zero-filled
 * blocks that the areas are cut from. makeLayout copies the console table and, only when pointers
 * are wider than 4 bytes, moves the four pointer areas behind block 2's console data and enlarges
 * block 2 to match; area() and blockSize() read that table. MemoryBlocks remembers whether any
 * block address was handed out, which is what takeFresh reports.
 */
#include "mixcore/memory/memoryglobal.h"

#include <array>
#include <utility>

namespace MemoryLayout {
namespace {

// The console's layout (offsets from the start of each block).
constexpr AreaSpec kConsoleAreas[kAreaCount] = {
    {0, 0, 4, 15808, 0},
    {0, 15812, 15816, 640, 1},
    {0, 16456, 16460, 640, 2},
    {0, 17100, 17104, 384, 3},
    {0, 17488, 17492, 40960, 4},
    {0, 58452, 58456, 7584, 5},
    {0, 66040, 66044, 1024, 6},
    {0, 67068, 67072, 1024, 7},
    {1, 0, 4, 7904000, 8},
    {1, 7904004, 7904008, 311296, 9},
    {2, 4, 8, 56000, 10},
    {2, 56044, 56048, 20160, 12},
    {2, 56008, 56012, 32, 11},
    {2, 76208, 76212, 1664, 13},
    {2, 77876, 77880, 128, 14},
    {2, 78008, 78012, 128, 15},
    {2, 78140, 78144, 123840, 16},
    {2, 201984, 201988, 47488, 17},
};

// Must name the same areas as holdsPointers below, or the moved areas and the pointer-sized
// handling would not match.
constexpr unsigned kPointerAreas[] = {10, 13, 14, 15};

struct Layout {
    std::array<AreaSpec, kAreaCount> areas{};
    std::array<std::size_t, kBlockCount> blockSizes{};
};

constexpr Layout makeLayout()
{
    Layout layout;
    for (unsigned n = 0; n < kAreaCount; ++n)
        layout.areas[n] = kConsoleAreas[n];
    for (unsigned b = 0; b < kBlockCount; ++b)
        layout.blockSizes[b] = kConsoleBlockSize[b];
    if (kPointerScale <= 1)
        return layout;
    // Wider pointers: the pointer areas move behind block 2's console areas,
    // each with its data aligned for pointers.
    std::size_t offset = kConsoleBlockSize[2];
    for (unsigned n : kPointerAreas) {
        // The 4-byte header word sits just before the data, so the header offset steps by 4 until
        // the data offset is pointer-aligned; with 8-byte aligned pointers the first area's header
        // lands at 249476, its data at 249480 is already aligned, and after its doubled size of
        // 112000 the next header lands at 361484.
        while ((offset + 4) % alignof(void*) != 0)
            offset += 4;
        AreaSpec& area = layout.areas[n];
        area.headerOffset = static_cast<std::uint32_t>(offset);
        area.dataOffset = static_cast<std::uint32_t>(offset + 4);
        area.size = kConsoleAreas[n].size * kPointerScale;
        offset = area.dataOffset + area.size;
    }
    // Block 2 now ends after the last moved area; the areas' old console slots stay in the block
    // unused.
    layout.blockSizes[2] = offset;
    return layout;
}

constexpr Layout kLayout = makeLayout();

} // namespace

bool holdsPointers(unsigned area)
{
    return area == 10 || area == 13 || area == 14 || area == 15;
}

const AreaSpec& area(unsigned n)
{
    return kLayout.areas[n];
}

std::size_t blockSize(unsigned b)
{
    return kLayout.blockSizes[b];
}

} // namespace MemoryLayout

MemoryBlocks::MemoryBlocks()
{
    for (unsigned b = 0; b < MemoryLayout::kBlockCount; ++b)
        m_blocks[b] = zeroedbytes::allocate(MemoryLayout::blockSize(b));
}

std::uint8_t* MemoryBlocks::block(unsigned b) const
{
    m_handedOut = true;
    return m_blocks[b].get();
}

bool MemoryBlocks::takeFresh()
{
    // std::exchange returns the old flag and sets it, so only the first call made before any
    // address was handed out answers true.
    return !std::exchange(m_handedOut, true);
}

MemoryGlobal MemoryBlocks::global() const
{
    m_handedOut = true;
    MemoryGlobal g{};
    for (unsigned b = 0; b < MemoryLayout::kBlockCount; ++b)
        g.block[b] = m_blocks[b].get();
    return g;
}

std::unique_ptr<MemoryBlocks> allocateMemoryBlocks()
{
    return std::make_unique<MemoryBlocks>();
}
