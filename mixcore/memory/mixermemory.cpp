// CMixerMemory: building, power-on reset, destruction and the mixer-wide switches.
#include "mixcore/memory/mixermemory.h"

#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/chcopy.h"
#include "mixcore/memory/collectionbase.h"
#include "mixcore/memory/collectiondescparser.h"
#include "mixcore/memory/collections/factoryimages.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/elementdescparser.h"
#include "mixcore/memory/elementvsc.h"
#include "mixcore/memory/globalpaste.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/librarydescparser.h"
#include "mixcore/memory/memids.h"
#include "mixcore/memory/memprocs.h"
#include "mixcore/memory/stackedcallback.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// A machine record with no scene or preview alternative address, every dirty flag set in both
// masks and only the edit-flag-mask switch on; the constructor, Dispose and InitializeCommon all
// reset the machine list to copies of it.
constexpr CMixerMemory::MachineRecord kBlankMachine{nullptr, nullptr, DirtyFlag::kAll, DirtyFlag::kAll,
                                                    CMixerMemory::Switch::EditFlagMask};

// Takes `count` pointer slots from the given area through AllocateMemory, which aligns them to the
// pointer size, and value-constructs them to null; returns null when the area has no header. When
// the area is full the table lives in a heap fallback instead.
template <typename T>
T** allocateObjectTable(CMixerMemory* mixer, std::uint32_t count, unsigned area)
{
    void* memory =
        mixer->AllocateMemory(count, static_cast<std::uint16_t>(sizeof(T*)), MemoryLayout::kindOf(area));
    auto* table = static_cast<T**>(memory);
    if (table)
        std::uninitialized_value_construct_n(table, count);
    return table;
}

// Elements with these four indices are built as CElementVSC instead of a plain CElement.
bool isSourceConversionElement(std::uint32_t index)
{
    return index == memid::kPatchInInput || index == memid::kPatchInInsertInput
           || index == memid::kPatchOutInsertInput || index == memid::kPatchMonitorInsertInput;
}

} // namespace

CMixerMemory::CMixerMemory()
{
    // One blank machine exists before any Initialize, so the per-machine switches and addresses
    // have a record to work on.
    m_machines.assign(1, kBlankMachine);
    // A first of 0xFFFFFFFF with a last of 0 marks a pair-kind range as empty.
    for (PairKindRange& range : m_pairKinds)
        range = {0xFFFFFFFFu, 0};
}

CMixerMemory::~CMixerMemory()
{
    Dispose();
}

void CMixerMemory::Dispose()
{
    // The first owned library has its playback-only recall and its callbacks switched off before
    // anything is destroyed.
    if (!m_ownedLibraries.empty()) {
        m_ownedLibraries.front()->SetRecallPlayBufOnly(false);
        m_ownedLibraries.front()->SetCallbackEnable(false);
    }
    m_callbackEnable = false;
    // The callback stack and the copy and paste helpers go before the elements, libraries and
    // collections they were built on.
    m_callbacks.reset();
    m_globalPaste.reset();
    m_chCopy[0].reset();
    m_chCopy[1].reset();
    m_ownedCollections.clear();
    m_ownedLibraries.clear();
    m_ownedElements.clear();
    // The raw tables point into area memory or heap fallbacks, so they are only nulled here, not
    // freed.
    m_collections = nullptr;
    m_collectionCount = 0;
    m_libraries = nullptr;
    m_libraryCount = 0;
    m_elements = nullptr;
    m_elementCount = 0;
    m_keySelectPreview = nullptr;
    m_machines.assign(1, kBlankMachine);
    m_machineCount = 0;
    // Heap fallbacks are released last, because the object tables themselves may live in them; the
    // memory blocks stay assigned.
    m_heapFallbacks.clear();
}

std::int32_t CMixerMemory::Initialize(const TableGlobal& tables, const MemoryGlobal& blocks, unsigned char machines,
                                      Hook hook, std::uint32_t mode)
{
    // Any null block fails with kNotAvailable before the current build is disposed.
    for (void* block : blocks.block)
        if (!block)
            return MemResult::kNotAvailable;
    Dispose();
    for (unsigned b = 0; b < MemoryLayout::kBlockCount; ++b)
        m_blocks[b] = static_cast<std::uint8_t*>(blocks.block[b]);
    return InitializeCommon(tables, machines, hook, mode);
}

std::int32_t CMixerMemory::Initialize(const TableGlobal& tables, MemoryBlocks& blocks, unsigned char machines,
                                      Hook hook, std::uint32_t mode)
{
    // The fresh state is taken from the blocks once; InitializeCommon consumes it and clears it,
    // and it is cleared again here for the paths that return before reaching that point.
    const bool fresh = blocks.takeFresh();
    const MemoryGlobal global = blocks.global();
    m_nextBlocksFresh = fresh;
    const std::int32_t result = Initialize(tables, global, machines, hook, mode);
    m_nextBlocksFresh = false;
    return result;
}

std::int32_t CMixerMemory::Initialize(const TableGlobal& tables, const MemoryGlobalExtra& blocks,
                                      unsigned char machines, Hook hook, std::uint32_t mode)
{
    // Only the first kBlockCount blocks of the extra set are used.
    MemoryGlobal plain{};
    for (unsigned b = 0; b < MemoryLayout::kBlockCount; ++b)
        plain.block[b] = blocks.block[b];
    return Initialize(tables, plain, machines, hook, mode);
}

void CMixerMemory::UnpackDefaultImages()
{
    // The packed factory images become the default data of gDefaultTable.
    mem_UnpackFactoryImages();
}

std::int32_t CMixerMemory::InitializeCommon(const TableGlobal& tables, unsigned char machines, Hook hook,
                                            std::uint32_t mode)
{
    // Only mode 0 is accepted, and only blocks 0 to 3 must be present for the build.
    if (mode != 0)
        return MemResult::kNotAvailable;
    if (!m_blocks[0] || !m_blocks[1] || !m_blocks[2] || !m_blocks[3])
        return MemResult::kNotAvailable;
    // Rebuilding on an already built memory first tears the old objects down.
    if (!m_ownedElements.empty() || !m_ownedLibraries.empty() || !m_ownedCollections.empty() || m_callbacks)
        Dispose();
    m_layoutMode = 0;
    m_hook = hook;

    UnpackDefaultImages();

    // A table set without an element description is replaced whole by the built-in tables.
    m_tables = tables.elementDesc ? tables : builtinTableGlobal();
    m_callbacks = std::make_unique<CStackedCallback>(this);
    m_callbackEnable = false;
    m_initializing = true;
    m_elementCount = 0;
    m_fadDBTable = nullptr;
    m_sceneBase = nullptr;
    m_playBufferBase = nullptr;
    m_previewBase = nullptr;
    for (PairKindRange& range : m_pairKinds)
        range = {0xFFFFFFFFu, 0};
    m_libraryCount = 0;
    m_collectionCount = 0;
    m_recallDirtyMask = 0;
    m_libCallbackEnable = 0;
    m_recallPlayBufOnly = 0;
    m_flipBalanceCh = 0;

    // Fresh only for the first build on the blocks: a second one hands out
    // the same bytes again.
    std::fill(std::begin(m_areaFresh), std::end(m_areaFresh), std::exchange(m_nextBlocksFresh, false));
    // The areas must be laid out before any table is allocated from them.
    AllocateMemoryInit();

    // A machine count of 0 is treated as 1.
    m_machineCount = machines ? machines : 1;
    m_machines.assign(m_machineCount, kBlankMachine);

    const CElementDescParser elementParser(m_tables.elementDesc);
    const std::uint32_t elementCount = elementParser.GetNumElementDesc();
    // Areas 13, 14 and 15 hold the element, library and collection tables.
    m_elements = allocateObjectTable<CElement>(this, elementCount, 13);

    const CLibraryDescParser libraryParser(m_tables.libraryDesc);
    const std::uint32_t libraryCount = libraryParser.GetNumLibraryDesc();
    m_libraries = allocateObjectTable<CLibraryBase>(this, libraryCount, 14);

    for (std::uint32_t i = 0; i < elementCount; ++i) {
        CElement* element = isSourceConversionElement(i) ? new CElementVSC : new CElement;
        // Each element is owned and counted before its Initialize runs, so it is already owned if
        // that call leaves early.
        m_ownedElements.emplace_back(element);
        m_elements[i] = element;
        ++m_elementCount;
        element->Initialize(elementParser.GetIndElementDescPtr(i), this, i);
    }

    // The key-select preview is looked up only once every element has been initialised.
    FindKeySelectPreview();

    // These areas are written through their addresses, not only through allocations.
    for (unsigned area : {0u, 11u, 12u})
        m_areaFresh[area] = false;
    m_sceneBase = m_areas[0].data;
    m_previewBase = m_areas[11].data;
    // Every machine starts with the bases of the scene and preview areas as its alternative
    // addresses.
    for (MachineRecord& machine : m_machines) {
        machine.sceneAlternative = m_sceneBase;
        machine.previewAlternative = m_previewBase;
    }
    m_playBufferBase = m_areas[12].data;
    // Only the current machine gets the preview dirty mask.
    Machine().previewDirtyMask = DirtyFlag::kPreviewMask;

    for (std::uint32_t i = 0; i < libraryCount; ++i) {
        auto* library = new CLibraryBase;
        m_ownedLibraries.emplace_back(library);
        m_libraries[i] = library;
        library->Initialize(this, libraryParser.GetIndLibraryDescPtr(i), static_cast<std::uint16_t>(i));
        ++m_libraryCount;
    }
    // Library 0 is the scene library; it gets its recall dirty-flag exception before any recall
    // can run.
    if (CLibraryBase* scenes = GetLibrary(0))
        scenes->SetRecallDirtyFlagException(DirtyFlag::kSceneRecallException);

    const CCollectionDescParser collectionParser(m_tables.collectionDesc);
    const std::uint32_t collectionCount = collectionParser.GetNumCollectionDesc();
    m_collections = allocateObjectTable<CCollectionBase>(this, collectionCount, 15);
    for (std::uint32_t i = 0; i < collectionCount; ++i) {
        auto* collection = new CCollectionBase;
        m_ownedCollections.emplace_back(collection);
        m_collections[i] = collection;
        collection->Initialize(this, collectionParser.GetIndCollectionDescPtr(i), static_cast<std::uint16_t>(i));
        ++m_collectionCount;
    }

    m_chCopy[0] = std::make_unique<CChCopy>();
    m_chCopy[0]->Initialize(this, true);
    m_chCopy[1] = std::make_unique<CChCopy>();
    m_chCopy[1]->Initialize(this, false);
    m_globalPaste = std::make_unique<CGlobalPaste>();
    m_globalPaste->Initialize(this);

    // A key-select preview value of 1 on channel 0 is put back to 0 and marked dirty at build
    // time.
    if (CElement* keySelect = GetElement(memid::kBackupKeySelect)) {
        if (keySelect->GetIndParam(0, memid::kKeySelectPreview, false, kPreviewStateAuto) == 1)
            keySelect->SetIndParamAndDirty(0, memid::kKeySelectPreview, 0, DirtyFlag::kAll, kPreviewStateAuto);
    }

    // Group pairing is enabled before every parameter is marked with the power-on dirty flag and
    // the initial procedure runs.
    SetGroupPairEnableAll(true);
    for (std::uint32_t i = 0; i < m_elementCount; ++i)
        m_elements[i]->SetAllParamDirty(DirtyFlag::kPowerOn);
    mem_InitialProc(m_elements);

    if (CLibraryBase* scenes = GetLibrary(0)) {
        scenes->SetCallbackEnable(true);
        scenes->SetRecallPlayBufOnly(false);
    }
    // Callbacks come on only after the whole build; clearing the edit-flag mask undoes the bit
    // that kBlankMachine set.
    m_callbackEnable = true;
    SetEditFlagMaskAll(false);
    SetRecallingAll(false);
    m_initializing = false;

    // Sort tables are built for every library before any valid cache.
    for (std::uint32_t i = 0; i < m_libraryCount; ++i)
        m_libraries[i]->InitSortTable();
    for (std::uint32_t i = 0; i < m_libraryCount; ++i)
        m_libraries[i]->InitValidCache();
    return MemResult::kOk;
}

void CMixerMemory::PowerOnReset(bool full)
{
    // Does nothing until an InitializeCommon has completed, since only that creates the callback
    // stack.
    if (!m_callbacks)
        return;
    // Areas 0 to 7 are zeroed whole.
    for (unsigned n = 0; n <= 7; ++n)
        std::memset(m_areas[n].data, 0, m_areas[n].size);

    for (std::uint32_t i = 0; i < m_libraryCount; ++i)
        m_libraries[i]->InitSortTable();
    // Only a full reset clears the library contents and rebuilds their valid caches; the sort
    // tables are rebuilt either way.
    if (full) {
        for (std::uint32_t i = 0; i < m_libraryCount; ++i) {
            m_libraries[i]->ClearAll();
            m_libraries[i]->InitValidCache();
        }
    }

    CLibraryBase* scenes = GetLibrary(0);
    // Scene callbacks, memory callbacks and group pairing are off while defaults are written, and
    // they come back on in reverse order at the end.
    if (scenes)
        scenes->SetCallbackEnable(false);
    m_callbackEnable = false;
    SetGroupPairEnableAll(false);
    m_initializing = true;

    for (std::uint32_t i = 0; i < m_elementCount; ++i) {
        CElement* element = m_elements[i];
        const unsigned area = element->GetMemoryKind() >> 27;
        // Only elements whose memory kind falls in area 4, 5 or 7 are set back to their defaults.
        if (area != 4 && area != 5 && area != 7)
            continue;
        element->SetCheckPass(true);
        for (std::uint32_t p = 0; p < element->GetNumParams(); ++p) {
            const std::int32_t value = element->GetIndParamDefault(p);
            for (std::uint32_t c = 0; c < element->GetChannels(); ++c)
                element->SetIndParam(c, p, value, 0, kPreviewStateAuto);
        }
        element->SetCheckPass(false);
    }

    if (scenes)
        scenes->Recall(0, 0, 0, 3, false, false);

    if (CElement* status = GetElement(memid::kBackupLibrary)) {
        // The undo status of libraries 0, 1, 2 and 11 is reset and marked dirty.
        for (std::uint32_t library : {0u, 1u, 2u, 11u})
            status->SetIndParamAndDirty(library, memid::kLibUndoStatus, 0, DirtyFlag::kAll, kPreviewStateAuto);
    }

    for (std::uint32_t i = 0; i < m_collectionCount; ++i)
        m_collections[i]->DeliverFactoryData(0);

    // The factory procedure runs before the initial procedure.
    mem_FactoryProc(m_elements);
    mem_InitialProc(m_elements);

    m_initializing = false;
    SetGroupPairEnableAll(true);
    m_callbackEnable = true;
    if (scenes)
        scenes->SetCallbackEnable(true);
}

// Switches.

void CMixerMemory::SetSwitchAll(std::uint32_t bit, bool on)
{
    // Sets or clears the bit in every machine record.
    for (MachineRecord& machine : m_machines) {
        if (on)
            machine.switches |= bit;
        else
            machine.switches &= ~bit;
    }
}

void CMixerMemory::SetSceneAlternativeAddress(void* address) { Machine().sceneAlternative = address; }
void* CMixerMemory::GetSceneAlternativeAddress() const { return Machine().sceneAlternative; }
void CMixerMemory::SetPreviewAlternativeAddress(void* address) { Machine().previewAlternative = address; }
void CMixerMemory::SetGroupPairEnableAll(bool on) { SetSwitchAll(Switch::GroupPairEnable, on); }
void CMixerMemory::SetRecalling(bool on) { SetSwitch(Switch::Recalling, on); }
void CMixerMemory::SetRecallingAll(bool on) { SetSwitchAll(Switch::Recalling, on); }
void CMixerMemory::SetEditFlagMask(bool on) { SetSwitch(Switch::EditFlagMask, on); }
void CMixerMemory::SetEditFlagMaskAll(bool on) { SetSwitchAll(Switch::EditFlagMask, on); }
void CMixerMemory::SetRedirectAll(bool on) { SetSwitchAll(Switch::Redirect, on); }
bool CMixerMemory::GetFollowPreview() const { return GetSwitch(Switch::FollowPreview); }

// Returns the follow-preview state as it was before the change.
bool CMixerMemory::SetFollowPreview(bool on)
{
    const bool previous = GetFollowPreview();
    SetSwitch(Switch::FollowPreview, on);
    return previous;
}

std::int32_t CMixerMemory::SetSelectedMachineID(std::uint32_t machine, std::uint32_t id, std::uint32_t)
{
    // Only machine 0 with id 0 is accepted, and it is reported as kSameParam; the third argument
    // is ignored.
    if (machine != 0 || id != 0)
        return MemResult::kOutOfRange;
    return MemResult::kSameParam;
}

// Callbacks.

std::int32_t CMixerMemory::SetCallbackProc(std::uint32_t mask, MemCallback callback)
{
    // 0 when no callback stack exists.
    return m_callbacks ? m_callbacks->SetCallback(mask, callback) : 0;
}

// Images and ranges.

bool CMixerMemory::KeySelectPreviewLookup() const
{
    const CElement* keySelect = GetElement(memid::kBackupKeySelect);
    // False when the element is missing, has no data, lacks the preview parameter or has no
    // channels; otherwise the live value is read each time.
    if (!keySelect || !keySelect->HasData() || memid::kKeySelectPreview >= keySelect->GetNumParams()
        || keySelect->GetChannels() == 0)
        return false;
    return keySelect->GetIndParamCore(0, memid::kKeySelectPreview, kPreviewStateCurrent) != 0;
}

void CMixerMemory::FindKeySelectPreview()
{
    // The cached pointer stays null when the element is missing, has no data, is a scene
    // parameter, lacks the preview parameter or has no channels.
    m_keySelectPreview = nullptr;
    const CElement* keySelect = GetElement(memid::kBackupKeySelect);
    if (!keySelect || !keySelect->HasData() || keySelect->IsSceneParam()
        || memid::kKeySelectPreview >= keySelect->GetNumParams() || keySelect->GetChannels() == 0)
        return;
    m_keySelectPreviewKind = static_cast<std::uint8_t>(keySelect->GetIndParamKind(memid::kKeySelectPreview));
    m_keySelectPreview = keySelect->GetCurrentParamPtr(memid::kKeySelectPreview, kPreviewStateCurrent);
}

CMixerMemory::PairKindRange CMixerMemory::GetPairKindRange(unsigned kind) const
{
    // A kind outside the table gives an empty range.
    return kind < kPairKindCount ? m_pairKinds[kind] : PairKindRange{0xFFFFFFFFu, 0};
}

void CMixerMemory::WidenPairKindRange(unsigned kind, std::uint32_t element)
{
    if (kind >= kPairKindCount)
        return;
    PairKindRange& range = m_pairKinds[kind];
    // From an empty range, widening by 7 gives {7, 7}, and then by 3 gives {3, 7}; widening an
    // empty range by 0 gives {0, 0}.
    if (range.first == 0xFFFFFFFFu || element < range.first)
        range.first = element;
    if (element > range.last)
        range.last = element;
}
