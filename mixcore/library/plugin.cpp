/*
 * Keeps slot-card blocks for every slot and scene in one zero-filled allocation, followed by one
 * edit buffer per slot. Each scene number is turned into a storage index through the scene
 * library's sort table before any block is touched, so the blocks follow the scene when the list
 * is reordered. The edit operations move whole scenes, all four slots at once, between the store
 * and the edit buffers. They expect the scene library to have already done the matching list edit.
 */
#include "mixcore/library/plugin.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/mixermemory.h"

#include <cstring>

namespace {

// 4 slots × 501 scenes × 1,272 bytes = 2,549,088 bytes; the four edit buffers add 5,088 more,
// giving 2,554,176 in all.
constexpr std::size_t kStoreBytes = std::size_t(CPlugin::kSlots) * CPlugin::kScenes * CPlugin::kBlockSize;
constexpr std::size_t kTotalBytes = kStoreBytes + CPlugin::kSlots * CPlugin::kBlockSize;
constexpr std::uint16_t kLastScene = CPlugin::kScenes - 1;

} // namespace

CPlugin::CPlugin(CMixerMemory* mixer)
    : m_mixer(mixer)
    , m_store(zeroedbytes::allocate(kTotalBytes))
{
    // Fresh from the allocator, the store is zero already.
    WriteDefaultBlocks();
}

CPlugin::~CPlugin() = default;

void CPlugin::DefaultBlock(std::uint8_t* block)
{
    // Zeroes the block first so that every byte the lines below leave alone is 0 in each default
    // block.
    std::memset(block, 0, kBlockSize);
    block[0] = 17;
    block[1] = 4;
    block[2] = 0x10; // 4096, big-endian
    block[3] = 0x00;
    static constexpr char kCardName[] = "ZR96K card";
    std::memcpy(block + 4, kCardName, sizeof kCardName - 1);
    block[20] = 0x00; // 1, big-endian
    block[21] = 0x01;
}

void CPlugin::InitWorkBuf()
{
    // Only the store is cleared; the edit buffers past kStoreBytes keep their contents.
    zeroedbytes::clear(m_store.get(), kStoreBytes);
    WriteDefaultBlocks();
}

void CPlugin::WriteDefaultBlocks()
{
    // Storage index 0 is written directly, not through StorageIndex, so the defaults land at the
    // start of each slot's run.
    for (unsigned slot = 0; slot < kSlots; ++slot)
        DefaultBlock(Block(slot, 0));
}

std::uint16_t CPlugin::StorageIndex(std::uint16_t scene) const
{
    // Without a mixer or a scene library, each scene is its own storage index.
    const CLibraryBase* scenes = m_mixer ? m_mixer->GetLibrary(LibKind::kScene) : nullptr;
    const std::uint16_t storage = scenes ? scenes->GetIndSortTableData(scene) : scene;
    // A sort-table value outside 0..500, such as 600, falls back to the scene number itself, so
    // Block never addresses past its slot's run.
    return storage < kScenes ? storage : scene;
}

std::uint8_t* CPlugin::Block(unsigned slot, std::uint16_t storage) const
{
    // Slot-major layout: slot 2, storage 10 starts at (2 × 501 + 10) × 1,272 = 1,287,264.
    return m_store.get() + (std::size_t(slot) * kScenes + storage) * kBlockSize;
}

std::uint8_t* CPlugin::EditBuffer(unsigned slot) const { return m_store.get() + kStoreBytes + slot * kBlockSize; }

std::int32_t CPlugin::SetData(std::uint16_t slot, std::uint16_t scene, const std::uint8_t* data, std::size_t size,
                              bool force)
{
    // Scene 0 is checked first, so it returns kReadOnly even when the slot, data or size is also
    // wrong.
    if (scene == 0)
        return MemResult::kReadOnly;
    if (scene > kLastScene || slot >= kSlots)
        return MemResult::kOutOfRange;
    if (!data || size != kBlockSize)
        return MemResult::kWrongDataSize;
    CLibraryBase* scenes = m_mixer ? m_mixer->GetLibrary(LibKind::kScene) : nullptr;
    // With force set, or with no scene library, a protected scene is still written.
    if (!force && scenes && scenes->GetProtect(scene))
        return MemResult::kProtected;
    std::memcpy(Block(slot, StorageIndex(scene)), data, kBlockSize);
    return MemResult::kOk;
}

std::int32_t CPlugin::GetData(std::uint16_t slot, std::uint16_t scene, std::uint8_t* buffer) const
{
    if (scene > kLastScene || slot >= kSlots || !buffer)
        return MemResult::kOutOfRange;
    std::memcpy(buffer, Block(slot, StorageIndex(scene)), kBlockSize);
    return MemResult::kOk;
}

std::int32_t CPlugin::Clear(std::uint16_t slot, std::uint16_t scene)
{
    if (scene > kLastScene || slot >= kSlots)
        return MemResult::kOutOfRange;
    std::memset(Block(slot, StorageIndex(scene)), 0, kBlockSize);
    return MemResult::kOk;
}

std::int32_t CPlugin::EditCopy(std::uint16_t scene)
{
    if (scene > kLastScene)
        return MemResult::kOutOfRange;
    for (unsigned slot = 0; slot < kSlots; ++slot)
        std::memcpy(EditBuffer(slot), Block(slot, StorageIndex(scene)), kBlockSize);
    return MemResult::kOk;
}

void CPlugin::TakeIntoEditBuffer(std::uint16_t storage) const
{
    for (unsigned slot = 0; slot < kSlots; ++slot) {
        // Copies before zeroing; in the reverse order the edit buffer would receive an empty
        // block.
        std::memcpy(EditBuffer(slot), Block(slot, storage), kBlockSize);
        std::memset(Block(slot, storage), 0, kBlockSize);
    }
}

std::int32_t CPlugin::EditClear(std::uint16_t scene)
{
    if (scene > kLastScene)
        return MemResult::kOutOfRange;
    TakeIntoEditBuffer(StorageIndex(scene));
    return MemResult::kOk;
}

std::int32_t CPlugin::EditCut(std::uint16_t scene)
{
    if (scene > kLastScene)
        return MemResult::kOutOfRange;
    // The scene library's cut left the cut scene at its last number: its own storage index.
    TakeIntoEditBuffer(StorageIndex(kLastScene));
    return MemResult::kOk;
}

std::int32_t CPlugin::EditInsert(std::uint16_t scene)
{
    if (scene > kLastScene)
        return MemResult::kOutOfRange;
    const std::uint16_t storage = StorageIndex(scene);
    for (unsigned slot = 0; slot < kSlots; ++slot)
        std::memcpy(Block(slot, storage), EditBuffer(slot), kBlockSize);
    return MemResult::kOk;
}

std::int32_t CPlugin::EditPaste(std::uint16_t scene) { return EditInsert(scene); }

std::int32_t CPlugin::EditUndo(std::uint16_t scene, std::uint16_t edit)
{
    if (scene > kLastScene)
        return MemResult::kOutOfRange;
    switch (edit) {
    // An insert is undone by a cut, which takes the scene at the last number back into the edit
    // buffer.
    case LibEdit::kInsert:
        return EditCut(scene);
    case LibEdit::kPaste:
        // A paste is undone by emptying the scene's blocks; the edit buffer keeps what was pasted.
        for (unsigned slot = 0; slot < kSlots; ++slot)
            std::memset(Block(slot, StorageIndex(scene)), 0, kBlockSize);
        return MemResult::kOk;
    case LibEdit::kCut:
    case LibEdit::kClear:
        // A cut or clear is undone by writing the edit buffer back under the scene's storage
        // index.
        return EditInsert(scene);
    default:
        return MemResult::kOutOfRange;
    }
}
