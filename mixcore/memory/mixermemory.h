#pragma once
// The editor's complete copy of the console's parameter memory: the element,
// library and collection objects built from the table set, the memory areas
// they live in, the mixer-wide switches and the change callbacks.
//
// The memory never locks and starts no thread: its callers hold the API lock
// around every call.

#include "mixcore/memory/callbackparams.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/stackedcallback.h"
#include "mixcore/memory/tableglobal.h"
#include "mixcore/memory/valuecodec.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class CElement;
class CLibraryBase;
class CCollectionBase;
class CChCopy;
class CGlobalPaste;

class CMixerMemory {
public:
    using Hook = void (*)();

    // Machine record: the first record is the one every accessor acts on.
    struct MachineRecord {
        void* sceneAlternative;     // where scene-element accesses go
        void* previewAlternative;   // where scene-element preview accesses go
        std::uint32_t relatedDirtyFlags; // the flags of the write in progress
        std::uint32_t previewDirtyMask;  // flags allowed while writing the preview image
        std::uint32_t switches;
    };

    // Bits of the switch word.
    struct Switch {
        static constexpr std::uint32_t ForceCurrent = 1u << 31;
        static constexpr std::uint32_t FollowPreview = 1u << 30;
        static constexpr std::uint32_t GroupPairEnable = 1u << 29;
        static constexpr std::uint32_t Recalling = 1u << 28;
        static constexpr std::uint32_t EditFlagMask = 1u << 27;
        static constexpr std::uint32_t Dirty = 1u << 26;
        static constexpr std::uint32_t Redirect = 1u << 25;
        static constexpr std::uint32_t SentEvent = 1u << 24;
    };

    struct PairKindRange {
        std::uint32_t first;
        std::uint32_t last;
    };
    static constexpr unsigned kPairKindCount = 13;

    CMixerMemory();
    virtual ~CMixerMemory();
    CMixerMemory(const CMixerMemory&) = delete;
    CMixerMemory& operator=(const CMixerMemory&) = delete;

    // Set-up and reset. Initialize keeps the four blocks (which stay the
    // caller's) and builds everything; 0 when built, -3 when the blocks are
    // missing or the layout mode is not 0 (nothing is built then).
    virtual std::int32_t Initialize(const TableGlobal& tables, const MemoryGlobal& blocks, unsigned char machines,
                                    Hook hook, std::uint32_t mode);
    virtual std::int32_t Initialize(const TableGlobal& tables, const MemoryGlobalExtra& blocks, unsigned char machines,
                                    Hook hook, std::uint32_t mode);
    // The same on blocks that say themselves whether they are still fresh
    // from the allocator: the zero-filled allocations in fresh blocks then
    // need no clearing.
    std::int32_t Initialize(const TableGlobal& tables, MemoryBlocks& blocks, unsigned char machines, Hook hook,
                            std::uint32_t mode);
    // Brings the memory to the console's power-on state; full also clears the libraries.
    virtual void PowerOnReset(bool full);

    // Allocation in the areas (kind bits 31-27 name the area).
    virtual void* AllocateMemory(std::uint32_t count, std::uint16_t size, std::uint32_t kind);
    // The same, with every byte zero. Memory handed out for the first time
    // from blocks that were fresh when the memory was built (and from an
    // area whose address went nowhere else) is zero already; any other is
    // cleared.
    void* AllocateZeroedMemory(std::uint32_t count, std::uint16_t size, std::uint32_t kind);
    // Gives nothing back: area memory and heap fallbacks live as long as the memory.
    virtual std::int32_t DeallocateMemory(void* memory);
    // Bytes handed out in the area; for kind 1 the total of overflow bytes.
    virtual std::uint32_t GetMemorySize(std::uint32_t kind) const;
    virtual void* GetMemoryAddress(std::uint32_t kind) const;

    virtual void SetSceneAlternativeAddress(void* address);
    virtual void* GetSceneAlternativeAddress() const;
    virtual void SetPreviewAlternativeAddress(void* address);
    virtual void SetGroupPairEnableAll(bool on);
    virtual void SetRecalling(bool on);
    virtual void SetRecallingAll(bool on);
    // Asked on every read and write: no derived memory replaces them.
    virtual bool GetRecalling() const final { return GetSwitch(Switch::Recalling); }
    virtual void SetEditFlagMask(bool on);
    virtual void SetEditFlagMaskAll(bool on);
    virtual bool GetEditFlagMask() const final { return GetSwitch(Switch::EditFlagMask); }
    virtual std::int32_t InitializeCommon(const TableGlobal& tables, unsigned char machines, Hook hook,
                                          std::uint32_t mode);

    void SetRedirectAll(bool on);
    // Sets FollowPreview and answers the previous value.
    bool SetFollowPreview(bool on);
    bool GetFollowPreview() const;
    // -1 for a machine or identity other than 0; else -4 (the single machine stays selected).
    std::int32_t SetSelectedMachineID(std::uint32_t machine, std::uint32_t id, std::uint32_t mask);

    // Machine record words and switches.
    MachineRecord& Machine() { return m_machines.front(); }
    const MachineRecord& Machine() const { return m_machines.front(); }
    std::uint8_t GetMachineCount() const { return m_machineCount; }
    bool GetSwitch(std::uint32_t bit) const { return (Machine().switches & bit) != 0; }
    void SetSwitch(std::uint32_t bit, bool on)
    {
        if (on)
            Machine().switches |= bit;
        else
            Machine().switches &= ~bit;
    }
    void SetSwitchAll(std::uint32_t bit, bool on);

    // Building state and callbacks.
    bool GetInitializing() const { return m_initializing; }
    void SetInitializing(bool on) { m_initializing = on; }
    bool GetCallbackEnable() const { return m_callbackEnable; }
    void SetCallbackEnable(bool on) { m_callbackEnable = on; }
    // Element announcements run only while callbacks are on and the memory is not recalling.
    bool CanAnnounce() const { return m_callbackEnable && !GetRecalling(); }
    // Calls the callbacks with a record of the kind and data words (no switch is tested here).
    void Announce(std::uint32_t kind, std::uint32_t mask, std::initializer_list<std::uint32_t> data)
    {
        if (!m_callbacks)
            return;
        CallbackParams params{};
        params.kind = kind;
        params.memory = this;
        std::uint32_t i = 0;
        for (std::uint32_t word : data) {
            if (i < 5)
                params.data[i++] = word;
        }
        m_callbacks->CallCallbacks(mask, params);
    }
    std::int32_t SetCallbackProc(std::uint32_t mask, MemCallback callback);
    CStackedCallback* GetCallbackStack() const { return m_callbacks.get(); }

    // Tables and objects.
    const TableGlobal& GetTables() const { return m_tables; }
    CElement** GetElements() const { return m_elements; }
    std::uint32_t GetElementCount() const { return m_elementCount; }
    CElement* GetElement(std::uint32_t index) const
    {
        return index < m_elementCount ? m_elements[index] : nullptr;
    }
    CLibraryBase** GetLibraries() const { return m_libraries; }
    std::uint32_t GetLibraryCount() const { return m_libraryCount; }
    CLibraryBase* GetLibrary(std::uint32_t index) const
    {
        return index < m_libraryCount ? m_libraries[index] : nullptr;
    }
    CCollectionBase** GetCollections() const { return m_collections; }
    std::uint32_t GetCollectionCount() const { return m_collectionCount; }
    CChCopy* GetChCopy(unsigned i) const { return i < 2 ? m_chCopy[i].get() : nullptr; }
    CGlobalPaste* GetGlobalPaste() const { return m_globalPaste.get(); }
    std::uint32_t GetLayoutMode() const { return m_layoutMode; }
    Hook GetHook() const { return m_hook; }

    // Image bases.
    void* GetSceneBase() const { return m_sceneBase; }
    void SetSceneBase(void* base) { m_sceneBase = base; }
    void* GetPreviewBase() const { return m_previewBase; }
    void SetPreviewBase(void* base) { m_previewBase = base; }
    void* GetPlayBufferBase() const { return m_playBufferBase; }
    void SetPlayBufferBase(void* base) { m_playBufferBase = base; }
    const std::uint16_t* GetFadDBTable() const { return m_fadDBTable; }
    void SetFadDBTable(const std::uint16_t* table) { m_fadDBTable = table; }
    // True while kKeySelectPreview of kBackupKeySelect, channel 0, is non-zero in the current image.
    bool KeySelectPreviewOn() const
    {
        return m_keySelectPreview ? valuecodec::read(m_keySelectPreview, m_keySelectPreviewKind, 0) != 0
                                  : KeySelectPreviewLookup();
    }

    // Pair-kind ranges: the first and last element with a parameter of each pair-copy kind.
    PairKindRange GetPairKindRange(unsigned kind) const;
    void WidenPairKindRange(unsigned kind, std::uint32_t element);

    // The nesting depth of the patch procedures that rewire GEQs (GEQ sources
    // and patch points): the patch use is recounted when the outermost ends.
    std::uint32_t GetGEQSrcUpdateDepth() const { return m_geqSrcUpdateDepth; }
    void SetGEQSrcUpdateDepth(std::uint32_t depth) { m_geqSrcUpdateDepth = depth; }

    // Words that the libraries and collections keep here and share.
    std::uint32_t GetRecallDirtyMask() const { return m_recallDirtyMask; }
    void SetRecallDirtyMask(std::uint32_t mask) { m_recallDirtyMask = mask; }
    bool GetLibCallbackEnable() const { return m_libCallbackEnable != 0; }
    void SetLibCallbackEnable(bool on) { m_libCallbackEnable = on ? 1 : 0; }
    bool GetRecallPlayBufOnly() const { return m_recallPlayBufOnly != 0; }
    void SetRecallPlayBufOnly(bool on) { m_recallPlayBufOnly = on ? 1 : 0; }
    bool GetFlipBalanceCh() const { return m_flipBalanceCh != 0; }
    void SetFlipBalanceCh(bool on) { m_flipBalanceCh = on ? 1 : 0; }

    // The overflow counter word of an area (bytes that came from the heap).
    std::uint32_t GetAreaOverflow(unsigned area) const;

    // A secondary memory names its primary before it is built: its libraries
    // of kinds 3 to 10 share the primary's buffers, and it keeps no stored
    // entries or undo buffers of its own. The primary must outlive it.
    void SetPrimaryInstance(CMixerMemory* primary) { m_primary = primary; }
    CMixerMemory* GetPrimaryInstance() const { return m_primary; }
    bool IsSecondaryInstance() const { return m_primary != nullptr; }

protected:
    // Deletes every object the build made (the blocks stay the caller's).
    void Dispose();

private:
    struct AreaRecord {
        std::uint32_t* header;
        std::uint8_t* data;
        std::uint32_t size;
        std::uint32_t* counter;
    };

    void AllocateMemoryInit();
    bool KeySelectPreviewLookup() const;
    // Finds the stored run of kKeySelectPreview in the current image, which
    // every automatic access asks; it stays null when the key selection is
    // missing or a scene element (whose runs move with the scene redirection).
    void FindKeySelectPreview();
    void UnpackDefaultImages();
    std::uint32_t* OverflowTotal() const;

    TableGlobal m_tables{};
    std::uint8_t* m_blocks[MemoryLayout::kBlockCount] = {};
    Hook m_hook = nullptr;
    std::uint32_t m_layoutMode = 0;
    AreaRecord m_areas[MemoryLayout::kAreaCount] = {};
    // Whether the blocks of the next InitializeCommon are fresh from the allocator.
    bool m_nextBlocksFresh = false;
    // Per area: everything past the bytes handed out is still the
    // allocator's zero (the blocks came fresh, and the area's address has
    // been handed out only through the allocator).
    mutable bool m_areaFresh[MemoryLayout::kAreaCount] = {};
    std::vector<std::unique_ptr<std::uint8_t[]>> m_heapFallbacks;

    std::uint8_t m_machineCount = 0;
    std::vector<MachineRecord> m_machines;

    // The object tables lie in areas 13 to 15; the objects are also kept
    // here, so that the memory can be destroyed without reading the blocks.
    std::vector<std::unique_ptr<CElement>> m_ownedElements;
    std::vector<std::unique_ptr<CLibraryBase>> m_ownedLibraries;
    std::vector<std::unique_ptr<CCollectionBase>> m_ownedCollections;
    CElement** m_elements = nullptr;
    std::uint32_t m_elementCount = 0;
    CLibraryBase** m_libraries = nullptr;
    std::uint32_t m_libraryCount = 0;
    CCollectionBase** m_collections = nullptr;
    std::uint32_t m_collectionCount = 0;
    std::unique_ptr<CChCopy> m_chCopy[2];
    std::unique_ptr<CGlobalPaste> m_globalPaste;
    std::unique_ptr<CStackedCallback> m_callbacks;

    PairKindRange m_pairKinds[kPairKindCount] = {};
    const std::uint16_t* m_fadDBTable = nullptr;
    const std::uint8_t* m_keySelectPreview = nullptr;
    std::uint8_t m_keySelectPreviewKind = 0;
    void* m_sceneBase = nullptr;
    void* m_playBufferBase = nullptr;
    void* m_previewBase = nullptr;
    bool m_initializing = false;
    bool m_callbackEnable = false;
    std::uint32_t m_geqSrcUpdateDepth = 0;

    std::uint32_t m_recallDirtyMask = 0;
    std::uint32_t m_libCallbackEnable = 0;
    std::uint32_t m_recallPlayBufOnly = 0;
    std::uint32_t m_flipBalanceCh = 0;
    CMixerMemory* m_primary = nullptr;
};
