// CLibraryBase: building, storage, entry numbers, addressing, the status
// element and the change announcements.
#include "mixcore/library/librarybase.h"

#include "mixcore/library/librarydescparser.h"
#include "mixcore/library/libids.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memids.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"

#include <algorithm>
#include <cstring>

namespace {

// Memory areas of the library buffers.
constexpr unsigned kSceneEntryArea = 8;
// Scene-style libraries keep their entries in kSceneEntryArea, all others in kEntryArea.
constexpr unsigned kEntryArea = 9;
constexpr unsigned kSortTableArea = 6;
constexpr unsigned kBufferArea = 16;

// Library kinds whose buffers a secondary memory shares with its primary.
bool borrowedKind(unsigned kind) { return kind >= LibKind::kInputChannel && kind <= LibKind::kEffect; }

// Zeroed words from an area of the memory; null when the size is 0.
std::uint8_t* allocateZeroed(CMixerMemory* mixer, std::uint32_t bytes, unsigned area)
{
    // The byte count is rounded up to whole 4-byte words, so 10 bytes become 3 words (12 bytes).
    if (bytes == 0)
        return nullptr;
    const std::uint32_t words = (bytes + 3) / 4;
    return static_cast<std::uint8_t*>(mixer->AllocateZeroedMemory(words, 4, MemoryLayout::kindOf(area)));
}

} // namespace

CLibraryBase::CLibraryBase() = default;

// The buffers live in the memory's areas (or its heap fallbacks), which go
// with the memory; the records that point at them go with the library.
CLibraryBase::~CLibraryBase() = default;

// Every column is sized before AllocateMemory, because the buffers use the largest entry and work
// sizes. Column 0 is selected again afterwards. A deliver filter is taken only for an index from 1
// to 6 with a table present; otherwise it stays null.
void CLibraryBase::Initialize(CMixerMemory* mixer, const std::uint32_t* header, std::uint16_t kind)
{
    m_mixer = mixer;
    m_header = header;
    m_index = kind;
    m_columnRecord = LibraryHeader::column(header, 0);
    m_variant = 0;
    const unsigned filter = ColumnRecord::deliverFilter(m_columnRecord);
    const DeliverFilter* filters = mixer->GetTables().deliverFilterTable;
    m_deliverFilter = (filter >= 1 && filter <= 6 && filters) ? filters[filter] : nullptr;

    // Per column: the offset table and data size of its layout; the entry
    // size is the largest, the work record holds any version of any column.
    const unsigned columns = std::max(1u, LibraryHeader::columns(header));
    m_entryOffsets.assign(columns, {});
    m_dataSizes.assign(columns, 0);
    m_entrySize = 0;
    m_workSize = 0;
    for (unsigned c = 0; c < columns; ++c) {
        m_columnRecord = LibraryHeader::column(header, c);
        m_variant = static_cast<std::uint16_t>(c);
        const std::uint32_t* layout = CurrentLayout();
        // Each offset table has as many zeroed slots as the layout's first word says; with no
        // layout it stays empty.
        m_entryOffsets[c].assign(layout ? layout[0] : 0, 0);
        m_dataSizes[c] = CalcDataSize(layout);
        m_entrySize = std::max(m_entrySize, m_dataSizes[c]);
        m_workSize = std::max(m_workSize, CalcWorkSize());
    }
    // The loop left the last column selected, and AllocateMemory reads the features and the extra
    // size from the column record, so column 0 must be restored first.
    m_columnRecord = LibraryHeader::column(header, 0);
    m_variant = 0;
    m_trackingRef = nullptr;
    AllocateMemory();

    if (CElement* status = m_mixer->GetElement(memid::kBackupLibrary)) {
        status->SetIndParamAndDirty(StatusChannel(), LibStatus::kLibUndoStatus, 0, DirtyFlag::kAll);
        status->SetIndParamAndDirty(StatusChannel(), LibStatus::kLibEditUndoStatus, 0, DirtyFlag::kAll);
    }
    // The preview flags start at 0, so nothing carries over from a previous initialization.
    m_initialized = 1;
    m_storedWhilePreview = 0;
    m_storeUndoWhilePreview = 0;
    m_editFuncWhilePreview = 0;
}

// A secondary instance of a borrowed kind takes the primary library's pointers, sharing its undo
// and edit records and every buffer. Otherwise its records are created without undo, clipboard or
// entry buffers, so the undo calls that need them report kNotAvailable.
void CLibraryBase::AllocateMemory()
{
    const unsigned features = Features();
    const bool secondary = Secondary();
    if (secondary && borrowedKind(m_index)) {
        const CMixerMemory* primary = m_mixer->GetPrimaryInstance();
        const CLibraryBase* own = primary ? primary->GetLibrary(m_index) : nullptr;
        if (own) {
            m_entryArea = own->m_entryArea;
            // Written through this library from now on, unseen by the owner's flag.
            own->m_entriesZero = false;
            m_entriesZero = false;
            m_storeUndo = own->m_storeUndo;
            m_recallUndo = own->m_recallUndo;
            m_clearUndo = own->m_clearUndo;
            m_edit = own->m_edit;
            m_workArea = own->m_workArea;
            m_validCache = own->m_validCache;
            m_extraBuffer = own->m_extraBuffer;
            m_borrowed = true;
            return;
        }
    }

    const std::uint32_t status = StatusChannel();
    CElement* statusElement = m_mixer->GetElement(memid::kBackupLibrary);
    auto statusWrite = [&](std::uint32_t param) {
        if (statusElement)
            statusElement->SetIndParamAndDirty(status, param, 0, DirtyFlag::kAll);
    };
    if (!secondary) {
        // Presets come from default records, so only numbers above the read-only maximum get a
        // block. For example, highest 99 and readOnlyMax 9 give 91 blocks.
        const std::uint32_t blocks = GetLibNumMax() - GetReadOnlyMax() + 1;
        m_entryArea = allocateZeroed(m_mixer, blocks * m_entrySize,
                                     (features & LibFeature::kSceneStyle) ? kSceneEntryArea : kEntryArea);
        // Fresh memory is zeroed, so the flag starts true only when the area exists; address
        // lookups clear it later.
        m_entriesZero = m_entryArea != nullptr;
    }
    if (features & LibFeature::kStoreUndo) {
        m_storeUndo = std::make_shared<UndoRecord>();
        if (!secondary)
            m_storeUndo->buffer[0] = allocateZeroed(m_mixer, m_entrySize, kBufferArea);
        statusWrite(LibStatus::kLibStoreUndoNum);
    }
    if (features & LibFeature::kRecallUndo) {
        m_recallUndo = std::make_shared<UndoRecord>();
        if (!secondary) {
            m_recallUndo->buffer[0] = allocateZeroed(m_mixer, m_entrySize, kBufferArea);
            m_recallUndo->buffer[1] = allocateZeroed(m_mixer, m_entrySize, kBufferArea);
        }
        statusWrite(LibStatus::kLibRecallUndoNum);
        statusWrite(LibStatus::kLibRecallUndoVariant);
        statusWrite(LibStatus::kLibRecallUndoCh);
    }
    if (features & LibFeature::kClearUndo) {
        m_clearUndo = std::make_shared<UndoRecord>();
        if (!secondary)
            m_clearUndo->buffer[0] = allocateZeroed(m_mixer, m_entrySize, kBufferArea);
        statusWrite(LibStatus::kLibClearUndoNum);
    }
    if (features & LibFeature::kListEdit) {
        m_edit = std::make_shared<EditRecord>();
        // The sort table is allocated and initialized even on a secondary instance, unlike the
        // clipboard and edit-undo buffers.
        m_edit->sortTable = reinterpret_cast<std::uint16_t*>(allocateZeroed(m_mixer, GetSortTableSize(), kSortTableArea));
        InitSortTable();
        if (!secondary) {
            m_edit->clipboard = allocateZeroed(m_mixer, m_entrySize, kBufferArea);
            m_edit->undo = allocateZeroed(m_mixer, m_entrySize, kBufferArea);
        }
        statusWrite(LibStatus::kLibEditUndoNum);
    }
    m_workArea = allocateZeroed(m_mixer, m_workSize, kBufferArea);
    // One valid bit is kept for each number from 0 to highest. For highest 99 that is 100 bits,
    // which round up to 13 bytes.
    m_validCache = allocateZeroed(m_mixer, (GetLibNumMax() + 1 + 7) / 8, kBufferArea);
    m_extraBuffer = allocateZeroed(m_mixer, ColumnRecord::extraSize(m_columnRecord), kBufferArea);
    if (features & LibFeature::kSceneStyle)
        m_trackingRef =
            reinterpret_cast<std::uint16_t*>(allocateZeroed(m_mixer, kTrackingRefs * sizeof(std::uint16_t), kBufferArea));
}

// ---------------------------------------------------------------- numbers

std::uint32_t CLibraryBase::GetLibNumMin() const { return m_header ? LibraryHeader::lowest(m_header) : 0; }
std::uint32_t CLibraryBase::GetLibNumMax() const { return m_header ? LibraryHeader::highest(m_header) : 0; }
std::uint32_t CLibraryBase::GetReadOnlyMax() const { return m_header ? LibraryHeader::readOnlyMax(m_header) : 0; }

// The count is inclusive, so numbers 1 to 99 give 99.
std::uint32_t CLibraryBase::GetNumLibrary() const
{
    return m_header ? GetLibNumMax() - GetLibNumMin() + 1 : 0;
}

std::uint32_t CLibraryBase::GetNumVariant() const { return m_header ? LibraryHeader::columns(m_header) : 0; }

// The filter is replaced only when one is set, the column really changed, and the new column names
// an existing filter.
std::int32_t CLibraryBase::SetVariant(std::uint16_t column)
{
    if (!m_header || column >= GetNumVariant())
        return MemResult::kOutOfRange;
    const bool changed = column != m_variant;
    m_columnRecord = LibraryHeader::column(m_header, column);
    m_variant = column;
    // A removed filter stays removed, and so does one set for the column in
    // use (a paste's filter); otherwise each column delivers through its own
    // (the output channels' mix, matrix and stereo filters).
    if (m_deliverFilter && changed) {
        const unsigned filter = ColumnRecord::deliverFilter(m_columnRecord);
        const DeliverFilter* filters = m_mixer->GetTables().deliverFilterTable;
        if (filter >= 1 && filter <= 6 && filters && filters[filter])
            m_deliverFilter = filters[filter];
    }
    return MemResult::kOk;
}

std::uint32_t CLibraryBase::GetDataSize() const { return m_entrySize; }

std::uint32_t CLibraryBase::GetDataSize(std::uint16_t column) const
{
    // Asks for both the size vector and the header's column count to cover the column; past
    // either, it gives 0.
    return column < m_dataSizes.size() && column < GetNumVariant() ? m_dataSizes[column] : 0;
}

// Numbers below the lowest one are never read-only.
bool CLibraryBase::IsReadOnly(std::uint16_t number) const
{
    if (number < GetLibNumMin())
        return false;
    return number <= GetReadOnlyMax();
}

bool CLibraryBase::IsUserReadOnly(std::uint16_t number) const { return number <= GetUserReadOnlyMax(); }

// The user limit lives in the sort-table slot just past the entries, so for numbers 1 to 99 that
// is index 99. Without a sort table the preset limit is used.
std::uint16_t CLibraryBase::GetUserReadOnlyMax() const
{
    if (m_edit && m_edit->sortTable)
        return m_edit->sortTable[GetLibNumMax() - GetLibNumMin() + 1];
    return static_cast<std::uint16_t>(GetReadOnlyMax());
}

std::int32_t CLibraryBase::SetUserReadOnlyMaxCore(std::uint16_t maximum)
{
    if (m_edit && m_edit->sortTable)
        m_edit->sortTable[GetLibNumMax() - GetLibNumMin() + 1] = maximum;
    return MemResult::kOk;
}

// The limit may range from the preset maximum up to the highest number. The callback carries the
// new maximum as its number and b as 1 or 0.
std::int32_t CLibraryBase::SetUserReadOnlyMax(std::uint16_t maximum, std::uint32_t flags, bool b)
{
    if (!m_edit || !m_edit->sortTable)
        return MemResult::kNotAvailable;
    if (maximum < GetReadOnlyMax() || maximum > GetLibNumMax())
        return MemResult::kOutOfRange;
    SetUserReadOnlyMaxCore(maximum);
    Raise(LibCallback::kUserReadOnlyMaxSet, flags, maximum, b ? 1 : 0);
    return MemResult::kOk;
}

// ---------------------------------------------------------------- addressing

bool CLibraryBase::IsPreset(std::uint16_t raw) const { return (raw & 0x0FFFu) < GetReadOnlyMax() + 1; }

// Turns a raw index into a block of the entry area. For example, lowest 1, readOnlyMax 9 and raw
// 10 give 10 + 1 - 9 - 1 = 1.
std::uint16_t CLibraryBase::MemblockIndex(std::uint16_t raw) const
{
    return static_cast<std::uint16_t>(raw + GetLibNumMin() - GetReadOnlyMax() - 1);
}

// Presets resolve to their default record through the low 12 bits of the raw index, and other
// entries resolve into the entry area. Any user-entry lookup clears m_entriesZero, since the
// caller may write through the address.
std::int32_t CLibraryBase::GetIndLibAddress(std::uint16_t raw, std::uint8_t*& address) const
{
    address = nullptr;
    if (PastHighest(raw))
        return MemResult::kOutOfRange;
    if (IsPreset(raw)) {
        address = const_cast<std::uint8_t*>(GetDefaultRecord(raw & 0x0FFFu));
    } else if (m_entryArea) {
        m_entriesZero = false;
        address = m_entryArea + std::size_t(MemblockIndex(raw)) * m_entrySize;
    }
    return address ? MemResult::kOk : MemResult::kNotAvailable;
}

// The number is converted to a raw index first; a null address pointer is allowed, and then only
// the result is returned.
std::int32_t CLibraryBase::GetIndLibAddress(std::uint16_t number, std::uint8_t** address) const
{
    std::uint8_t* slot = nullptr;
    const std::int32_t result =
        PastHighest(number) ? MemResult::kOutOfRange : GetIndLibAddress(GetRawLibIndex(number), slot);
    if (address)
        *address = slot;
    return result;
}

// Before Initialize, every number gives null.
std::uint8_t* CLibraryBase::GetAddress(std::uint16_t number)
{
    std::uint8_t* address = nullptr;
    if (!m_initialized || GetIndLibAddress(number, &address) != MemResult::kOk)
        return nullptr;
    return address;
}

// A preset answers with the caller's chosen result and a null slot, so stores and clears can treat
// read-only entries in their own way.
std::int32_t CLibraryBase::WritableSlot(std::uint16_t raw, std::uint8_t*& slot, std::int32_t presetResult) const
{
    slot = nullptr;
    if (PastHighest(raw))
        return MemResult::kOutOfRange;
    if (IsPreset(raw))
        return presetResult;
    return GetIndLibAddress(raw, slot);
}

// The result code is dropped; any failure shows only as null.
std::uint8_t* CLibraryBase::Slot(std::uint16_t raw) const
{
    std::uint8_t* address = nullptr;
    GetIndLibAddress(raw, address);
    return address;
}

// ---------------------------------------------------------------- callbacks

void CLibraryBase::SetCallbackEnable(bool on) { m_mixer->SetLibCallbackEnable(on); }
bool CLibraryBase::GetCallbackEnable() const { return m_mixer->GetLibCallbackEnable(); }
void CLibraryBase::SetRecallPlayBufOnly(bool on) { m_mixer->SetRecallPlayBufOnly(on); }

std::int32_t CLibraryBase::SetCallbackProc(std::uint32_t mask, MemCallback callback)
{
    return m_mixer->SetCallbackProc(mask, callback);
}

// Nothing is announced while library callbacks are disabled. The payload starts with the library
// kind, followed by the number and three words.
void CLibraryBase::Raise(std::uint32_t kind, std::uint32_t flags, std::uint32_t number, std::uint32_t w1,
                         std::uint32_t w2, std::uint32_t w3)
{
    if (m_mixer && m_mixer->GetLibCallbackEnable())
        m_mixer->Announce(kind, flags, {m_index, number, w1, w2, w3});
}

// ---------------------------------------------------------------- shared helpers

unsigned CLibraryBase::Features() const { return m_columnRecord ? ColumnRecord::flags(m_columnRecord) : 0; }

// Without a column record, the library kind itself is used as the status channel.
std::uint32_t CLibraryBase::StatusChannel() const
{
    return m_columnRecord ? ColumnRecord::statusChannel(m_columnRecord) : m_index;
}

bool CLibraryBase::Secondary() const { return m_mixer && m_mixer->IsSecondaryInstance(); }

// A missing status element reads as 0, which cannot be told apart from a stored 0.
std::int32_t CLibraryBase::StatusValue(std::uint32_t param) const
{
    const CElement* status = m_mixer ? m_mixer->GetElement(memid::kBackupLibrary) : nullptr;
    return status ? status->GetIndParamCore(StatusChannel(), param, kPreviewStateAuto) : 0;
}

// A missing status element yields kNotAvailable, and nothing is written.
std::int32_t CLibraryBase::WriteStatus(std::uint32_t param, std::int32_t value, std::uint32_t flags)
{
    CElement* status = m_mixer ? m_mixer->GetElement(memid::kBackupLibrary) : nullptr;
    return status ? status->SetIndParamAndDirty(StatusChannel(), param, value, flags, kPreviewStateAuto)
                  : MemResult::kNotAvailable;
}

// The effect unit, here given the recalled channel, picks the parameter channel to write.
void CLibraryBase::WriteEffectLibLast(std::uint32_t unit, std::int32_t number, std::uint32_t flags)
{
    if (CElement* last = m_mixer ? m_mixer->GetElement(libid::kBackupEffectLibrary) : nullptr)
        last->SetIndParamAndDirty(unit, libid::kEffectLibLast, number, OwnStatusFlags(flags));
}

// Index 0 means no proc. An index must also lie below its table's size and name a non-null entry
// before the proc is called with the elements.
void CLibraryBase::RunStoreProc(bool post, LibParamRec* rec, std::uint32_t flags)
{
    const TableGlobal& t = m_mixer->GetTables();
    const unsigned index = post ? ColumnRecord::postStore(m_columnRecord) : ColumnRecord::preStore(m_columnRecord);
    const StoreProc* table = post ? t.postStoreProcTable : t.preStoreProcTable;
    const unsigned size = post ? ProcTableSize::kPostStore : ProcTableSize::kPreStore;
    if (index != 0 && index < size && table && table[index])
        table[index](Elements(), rec, flags);
}

// Uses the same guards as RunStoreProc; a and b are handed to the recall proc unchanged.
void CLibraryBase::RunRecallProc(bool post, LibParamRec* rec, std::uint32_t flags, bool a, bool b)
{
    const TableGlobal& t = m_mixer->GetTables();
    const unsigned index = post ? ColumnRecord::postRecall(m_columnRecord) : ColumnRecord::preRecall(m_columnRecord);
    const RecallProc* table = post ? t.postRecallProcTable : t.preRecallProcTable;
    const unsigned size = post ? ProcTableSize::kPostRecall : ProcTableSize::kPreRecall;
    if (index != 0 && index < size && table && table[index])
        table[index](Elements(), rec, flags, a, b);
}
