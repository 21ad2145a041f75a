/*
 * Routes one block read or write by kind. The slot-card kind goes to the plugin store and negative
 * kinds to a collection's current data at a bank. Other kinds go to a library, either as a stored
 * entry number or, above the library's highest number, as current data located through the
 * library-kind table. Each path checks kind, index and lengths before touching a store, and read
 * folds every store failure into kReadFailed. Library writes fit the image to its column and
 * validate it before storing; writeCurrentTitle runs the same checks but keeps only the title.
 */
#include "mixcore/library/libraryentrydata.h"

#include "mixcore/library/libkinds.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/library/plugin.h"
#include "mixcore/memory/collectionbase.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/mixermemory.h"

namespace LibraryEntryData {

namespace {

// The low nine bits of a collection index select the bank, so 0x205 gives bank 5 and higher bits
// are ignored.
constexpr std::uint16_t kBankMask = 0x1FF;
// A scene list edit with this bit set clears as the list's own edit.
constexpr std::uint16_t kEditFlag = 0x8000;

// The row of the library-kind table that covers a current-data index of a
// library; null when none does.
const TCAT_ID_Plus_LibKind* currentDataRow(int kind, int index)
{
    // Indexes outside 0 to 0xFFFF are refused before the narrowing cast, so they cannot wrap onto
    // a valid row.
    if (index < 0 || index > 0xFFFF)
        return nullptr;
    return findLibInfoForCurrentData(static_cast<unsigned short>(kind), static_cast<unsigned short>(index));
}

// Any code other than success becomes kReadFailed, so read answers only 0 or kReadFailed.
std::int32_t readFailedUnless(std::int32_t code)
{
    return code == MemResult::kOk ? MemResult::kOk : kReadFailed;
}

} // namespace

CLibraryBase* libraryOf(const CMixerMemory& memory, int kind)
{
    // Kinds outside 0 to 11 are refused before the unsigned cast, so a negative collection kind
    // never reaches GetLibrary.
    if (kind < 0 || kind >= kLibraryKinds)
        return nullptr;
    return memory.GetLibrary(static_cast<std::uint32_t>(kind));
}

CCollectionBase* collectionOf(const CMixerMemory& memory, int kind)
{
    // Only -1 to -20 pass: kind -1 maps to collection 0 and -20 to collection 19.
    if (kind >= 0 || kind < -kCollectionKinds)
        return nullptr;
    const auto number = static_cast<std::uint32_t>(-kind - 1);
    CCollectionBase** collections = memory.GetCollections();
    // A null array or a number at or past the memory's count yields null instead of indexing the
    // array.
    return collections && number < memory.GetCollectionCount() ? collections[number] : nullptr;
}

bool pluginAddress(int index, std::uint16_t& slot, std::uint16_t& scene)
{
    if (index < 0)
        return false;
    const auto u = static_cast<unsigned>(index);
    // The stride splits the index: 1030 gives slot 2 and scene 6. A remainder at or past kScenes
    // is refused rather than carried into the next slot.
    if (u / kPluginIndexStride >= CPlugin::kSlots || u % kPluginIndexStride >= CPlugin::kScenes)
        return false;
    slot = static_cast<std::uint16_t>(u / kPluginIndexStride);
    scene = static_cast<std::uint16_t>(u % kPluginIndexStride);
    return true;
}

std::int32_t read(const CMixerMemory& memory, const CPlugin* plugins, bool current, int kind, int index,
                  unsigned char* buffer, int length, int* size)
{
    // Zeroed first so that paths failing before the size is known leave it at 0.
    if (size)
        *size = 0;
    if (kind == kPluginKind) {
        std::uint16_t slot = 0;
        std::uint16_t scene = 0;
        // A slot-card read needs room for a full block, so there is no size-only query for this
        // kind.
        if (!plugins || !buffer || length < static_cast<int>(CPlugin::kBlockSize) || !pluginAddress(index, slot, scene))
            return kReadFailed;
        if (size)
            *size = static_cast<int>(CPlugin::kBlockSize);
        return readFailedUnless(plugins->GetData(slot, scene, buffer));
    }
    if (kind < 0) {
        CCollectionBase* collection = collectionOf(memory, kind);
        if (!collection || index < 0)
            return kReadFailed;
        const std::uint32_t bytes = collection->GetDataSize();
        if (size)
            *size = static_cast<int>(bytes);
        // A null buffer is a size query: the size is reported and nothing is read.
        if (!buffer)
            return MemResult::kOk;
        const auto bank = static_cast<std::uint16_t>(index & kBankMask);
        // The room check comes after the size is reported, so a caller with too small a buffer
        // still learns the size it needs.
        if (length < 0 || static_cast<std::uint32_t>(length) < bytes || bank >= collection->GetNumBanks())
            return kReadFailed;
        return readFailedUnless(collection->GetCurrentData(0, bank, buffer, static_cast<std::uint32_t>(length), current));
    }
    CLibraryBase* library = libraryOf(memory, kind);
    if (!library || index < 0)
        return kReadFailed;
    // Numbers up to GetLibNumMax are stored entries; anything above is current data.
    if (static_cast<std::uint32_t>(index) <= library->GetLibNumMax()) {
        const std::uint32_t bytes = library->GetDataSize();
        if (size)
            *size = static_cast<int>(bytes);
        if (!buffer)
            return MemResult::kOk;
        if (length < 0 || static_cast<std::uint32_t>(length) < bytes)
            return kReadFailed;
        return readFailedUnless(
            library->GetData(static_cast<std::uint16_t>(index), buffer, static_cast<std::uint32_t>(length)));
    }
    // Current data: the column and channel of the row that covers the index,
    // as a write of the same index uses them.
    const TCAT_ID_Plus_LibKind* row = currentDataRow(kind, index);
    if (!row)
        return kReadFailed;
    const auto column = static_cast<std::uint16_t>(row->column);
    // The size is taken for the row's column, not the library's default.
    const std::uint32_t bytes = library->GetDataSize(column);
    if (size)
        *size = static_cast<int>(bytes);
    if (!buffer)
        return MemResult::kOk;
    if (length < 0 || static_cast<std::uint32_t>(length) < bytes)
        return kReadFailed;
    // The channel is the index's offset into the row's range: an index three past currentDataIndex
    // reads channel 3.
    return readFailedUnless(library->GetCurrentData(column, static_cast<std::uint16_t>(index - row->currentDataIndex),
                                                    buffer, static_cast<std::uint32_t>(length), current));
}

std::int32_t write(const CMixerMemory& memory, CPlugin* plugins, int kind, int index, const unsigned char* data,
                   int length, std::uint32_t flags, bool fromFile)
{
    // A negative length is refused before it becomes an unsigned size.
    if (length < 0)
        return MemResult::kNotAvailable;
    if (kind == kPluginKind) {
        std::uint16_t slot = 0;
        std::uint16_t scene = 0;
        if (!plugins || !pluginAddress(index, slot, scene))
            return MemResult::kNotAvailable;
        // Length 0 clears the block; any other length must be exactly one block before data is
        // even checked.
        if (length == 0)
            return plugins->Clear(slot, scene);
        if (static_cast<std::size_t>(length) != CPlugin::kBlockSize)
            return MemResult::kWrongDataSize;
        if (!data)
            return MemResult::kNotAvailable;
        return plugins->SetData(slot, scene, data, CPlugin::kBlockSize, true);
    }
    auto size = static_cast<std::uint32_t>(length);
    if (kind < 0) {
        CCollectionBase* collection = collectionOf(memory, kind);
        if (!collection || !data || index < 0)
            return MemResult::kNotAvailable;
        const auto bank = static_cast<std::uint16_t>(index & kBankMask);
        if (bank >= collection->GetNumBanks())
            return MemResult::kNotAvailable;
        // An empty block skips the validity check and reaches SetCurrentData with size 0.
        if (length > 0) {
            const std::int32_t checked = collection->CheckSetDataValidity(data, size);
            if (checked != MemResult::kOk)
                return checked;
        }
        return collection->SetCurrentData(0, bank, flags, data, size, !fromFile);
    }
    CLibraryBase* library = libraryOf(memory, kind);
    if (!library || index < 0)
        return MemResult::kNotAvailable;
    if (static_cast<std::uint32_t>(index) > library->GetLibNumMax()) {
        const TCAT_ID_Plus_LibKind* row = currentDataRow(kind, index);
        if (!row)
            return MemResult::kNotAvailable;
        if (length == 0)
            return MemResult::kOk;
        if (!data)
            return MemResult::kNotAvailable;
        // The order is fit, then check, then store; a failure at either step returns that step's
        // code and nothing is stored.
        if (const std::int32_t fits = library->FitRecordToColumn(data, size); fits != MemResult::kOk)
            return fits;
        const std::int32_t checked = library->CheckSetDataValidity(data, size);
        if (checked != MemResult::kOk)
            return checked;
        return library->SetCurrentData(static_cast<std::uint16_t>(row->column),
                                       static_cast<std::uint16_t>(index - row->currentDataIndex), flags, data, size,
                                       !fromFile);
    }
    const auto number = static_cast<std::uint16_t>(index);
    // A factory preset stays as the console made it.
    if (number <= library->GetReadOnlyMax())
        return MemResult::kOk;
    if (length == 0) {
        // The scene memory (kind 0) clears through EditClear with the number tagged by kEditFlag;
        // the other libraries use Clear.
        const std::int32_t cleared = kind == 0 ? library->EditClear(number | kEditFlag, true, flags)
                                               : library->Clear(number, flags);
        // An entry that holds nothing is as cleared as it gets.
        return cleared == MemResult::kInvalidCheckSum || cleared == MemResult::kNotAvailable ? MemResult::kOk
                                                                                              : cleared;
    }
    if (!data)
        return MemResult::kNotAvailable;
    if (const std::int32_t fits = library->FitRecordToColumn(data, size); fits != MemResult::kOk)
        return fits;
    // Stored entries go through the same fitting as current data before SetData.
    return library->SetData(number, data, size, flags, true, true);
}

std::int32_t writeCurrentTitle(const CMixerMemory& memory, int kind, int index, const unsigned char* data,
                               int length, std::uint32_t flags)
{
    CLibraryBase* library = libraryOf(memory, kind);
    if (!library || length < 0 || index < 0 || static_cast<std::uint32_t>(index) <= library->GetLibNumMax()
        || !currentDataRow(kind, index))
        return MemResult::kNotAvailable;
    // An empty block stores nothing, as in write.
    if (length == 0)
        return MemResult::kOk;
    if (!data)
        return MemResult::kNotAvailable;
    auto size = static_cast<std::uint32_t>(length);
    if (const std::int32_t fits = library->FitRecordToColumn(data, size); fits != MemResult::kOk)
        return fits;
    // The check reads the block in its own column; the library keeps the
    // column it has, as no data of the block are delivered.
    const std::uint16_t column = library->GetVariant();
    const std::int32_t checked = library->CheckSetDataValidity(data, size);
    library->SetVariant(column);
    if (checked != MemResult::kOk)
        return checked;
    // The title is the first kTitleSize bytes of the block, so a shorter block cannot carry one.
    if (size < CLibraryBase::kTitleSize)
        return MemResult::kWrongDataSize;
    // Every title byte must lie in 0x20 to 0x7E; a zero byte inside the title, for example, yields
    // kOutOfRange.
    if (!std::all_of(data, data + CLibraryBase::kTitleSize, [](unsigned char c) { return c >= 0x20 && c <= 0x7E; }))
        return MemResult::kOutOfRange;
    char title[CLibraryBase::kTitleSize];
    // The bytes are copied as char for SetTitle, which sets the current title under
    // LibNumber::kCurrent.
    std::copy(data, data + CLibraryBase::kTitleSize, title);
    return library->SetTitle(LibNumber::kCurrent, title, flags);
}

} // namespace LibraryEntryData
