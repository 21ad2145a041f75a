#pragma once
// The four memory blocks of a mixer memory and the 18 areas cut out of them.
//
// Areas that hold console data keep the console's sizes and offsets. Areas
// that hold pointers (10, 13, 14 and 15) hold pointers of this platform's
// size: with pointers wider than 4 bytes they grow by sizeof(void*) / 4 and
// move behind the console-data areas at the end of block 2.

#include "mixcore/memory/zeroedbytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The four blocks handed to CMixerMemory::Initialize. They belong to the caller.
struct MemoryGlobal {
    void* block[4];
};

// A second block-set type with its own Initialize overload.
struct MemoryGlobalExtra {
    void* block[4];
};

namespace MemoryLayout {
inline constexpr unsigned kBlockCount = 4;
inline constexpr unsigned kAreaCount = 18;
inline constexpr unsigned kNoDataArea = 31;

// Block sizes the console memory was laid out for.
inline constexpr std::size_t kConsoleBlockSize[kBlockCount] = {68096, 8215304, 249476, 72};

// Pointer-holding areas grow by this factor.
inline constexpr std::uint32_t kPointerScale = sizeof(void*) / 4;

struct AreaSpec {
    std::uint8_t block;
    std::uint32_t headerOffset; // the header word: bytes handed out so far
    std::uint32_t dataOffset;
    std::uint32_t size;
    std::uint8_t counterWord;   // overflow counter, a word of block 3
};

bool holdsPointers(unsigned area);
// The layout of area n (n < kAreaCount) on this platform.
const AreaSpec& area(unsigned n);
// The size of block b on this platform.
std::size_t blockSize(unsigned b);

// The kind word that names area n in an allocation.
constexpr std::uint32_t kindOf(unsigned n) { return static_cast<std::uint32_t>(n) << 27; }
} // namespace MemoryLayout

// Four zero-filled blocks of the sizes above, owned together; the caller of
// CMixerMemory::Initialize keeps them as long as the memory lives.
class MemoryBlocks {
public:
    MemoryBlocks();
    MemoryBlocks(const MemoryBlocks&) = delete;
    MemoryBlocks& operator=(const MemoryBlocks&) = delete;

    // The blocks' addresses; from then on the blocks count as written.
    MemoryGlobal global() const;
    std::uint8_t* block(unsigned b) const;
    std::size_t size(unsigned b) const { return MemoryLayout::blockSize(b); }

    // True once: when no address of the blocks has been handed out yet, so
    // that every byte still reads as the allocator's zero. The blocks count
    // as written afterwards.
    bool takeFresh();

private:
    zeroedbytes::Buffer m_blocks[MemoryLayout::kBlockCount];
    mutable bool m_handedOut = false;
};

std::unique_ptr<MemoryBlocks> allocateMemoryBlocks();
