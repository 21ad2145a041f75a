#pragma once
// The slot-card data: per scene, one block of 1,272 bytes for each of the
// four card slots, kept outside the scene records. A scene's blocks follow
// its storage index (the scene library's sort-table value of its number),
// so that reordering the scene list keeps every scene's blocks with it.
//
// The edit operations mirror the scene library's list edits and are called
// after them: a cut finds the cut scene at the last number, an undo or an
// insert finds the scene at its number again.

#include "mixcore/memory/zeroedbytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CMixerMemory;

class CPlugin {
public:
    static constexpr unsigned kSlots = 4;
    static constexpr unsigned kScenes = 501;
    static constexpr std::size_t kBlockSize = 1272;

    explicit CPlugin(CMixerMemory* mixer);
    virtual ~CPlugin();
    CPlugin(const CPlugin&) = delete;
    CPlugin& operator=(const CPlugin&) = delete;

    // Zeroes every block and writes the default block of every slot into scene 0.
    virtual void InitWorkBuf();
    // A block as it arrived: -6 unless it is 1,272 bytes; -5 for scene 0; -1
    // past scene 500 or slot 3; -11 for a protected scene without force.
    virtual std::int32_t SetData(std::uint16_t slot, std::uint16_t scene, const std::uint8_t* data, std::size_t size,
                                 bool force);
    // Copies a block into a buffer of 1,272 bytes (scene 0 included); -1 out of range.
    virtual std::int32_t GetData(std::uint16_t slot, std::uint16_t scene, std::uint8_t* buffer) const;
    virtual std::int32_t Clear(std::uint16_t slot, std::uint16_t scene);
    virtual std::int32_t EditCopy(std::uint16_t scene);
    virtual std::int32_t EditCut(std::uint16_t scene);
    virtual std::int32_t EditClear(std::uint16_t scene);
    virtual std::int32_t EditInsert(std::uint16_t scene);
    virtual std::int32_t EditPaste(std::uint16_t scene);
    // The undo of a list edit (kLibEditUndoStatus: 1 cut, 2 clear, 3 insert, 4 paste); -1 for another.
    virtual std::int32_t EditUndo(std::uint16_t scene, std::uint16_t edit);

    // The default block of a slot.
    static void DefaultBlock(std::uint8_t* block);

private:
    // The default block of every slot into scene 0, on a zeroed store.
    void WriteDefaultBlocks();

    std::uint16_t StorageIndex(std::uint16_t scene) const;
    std::uint8_t* Block(unsigned slot, std::uint16_t storage) const;
    std::uint8_t* EditBuffer(unsigned slot) const;
    // Moves the four blocks of one storage index into the edit buffer, leaving them empty.
    void TakeIntoEditBuffer(std::uint16_t storage) const;

    CMixerMemory* m_mixer;
    // The store (slot-major, kScenes blocks per slot), then one edit buffer per slot.
    zeroedbytes::Buffer m_store;
};
