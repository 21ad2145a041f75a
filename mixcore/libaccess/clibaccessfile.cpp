/*
 * Keeps one library entry on the file side as an in-memory map of byte records keyed by category:
 * the main record under getCatId() and, for scenes, one record per plug-in slot under
 * getPluginCatId(slot). Store copies the live current data and plug-in data into that map. Recall
 * and the undo methods write saved records back to the live data, and the field getters and
 * setters read or edit the stored main record in place through the library's buffer functions.
 * Whole images pass through LibEntryImage encode and decode. importMainRecord validates and
 * converts every incoming main record before it replaces anything, and the entry number arguments
 * go unused.
 */
#include "mixcore/libaccess/clibaccessfile.h"

#include "mixcore/library/libids.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/library/plugin.h"
#include "parambind/imemapi.h"

#include <QDateTime>

#include <cstring>

namespace {

QByteArray bytesOf(const unsigned char* data, unsigned int size)
{
    // A copy of size bytes, so the map never points into a caller's buffer.
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A new[] copy of a record for the caller.
void handOut(const QByteArray& record, unsigned char** data, int& size)
{
    *data = new unsigned char[size_t(record.size())];
    // The caller owns *data and frees it with delete[], as takeBytes does; an empty record still
    // yields a zero-length new[] buffer.
    std::memcpy(*data, record.constData(), size_t(record.size()));
    size = int(record.size());
}

} // namespace

CLibAccessFile::CLibAccessFile(IMemAPI* memApi, int kind, CLibraryBase* library, CPlugin* plugin)
    : ILibAccessor(memApi, kind, library, plugin)
{
}

CLibAccessFile::~CLibAccessFile() = default;

unsigned char* CLibAccessFile::myBuffer(unsigned char category, unsigned int* size)
{
    // Returns a pointer into the map's own array with *size set, or null with 0 when the category
    // is absent; the pointer is usable only until the map changes.
    const auto found = m_records.find(category);
    if (size)
        *size = found == m_records.end() ? 0 : static_cast<unsigned int>(found->second.size());
    return found == m_records.end() ? nullptr : reinterpret_cast<unsigned char*>(found->second.data());
}

unsigned char* CLibAccessFile::myBufferUndo(unsigned char category, unsigned int* size)
{
    // The same lookup, in the records saved by PrepareForundo.
    const auto found = m_undo.find(category);
    if (size)
        *size = found == m_undo.end() ? 0 : static_cast<unsigned int>(found->second.size());
    return found == m_undo.end() ? nullptr : reinterpret_cast<unsigned char*>(found->second.data());
}

unsigned char* CLibAccessFile::mainRecord()
{
    unsigned int size = 0;
    unsigned char* record = myBuffer(getCatId(), &size);
    // An empty main record counts as none, so every data test treats such an entry as empty.
    return size > 0 ? record : nullptr;
}

// ---------------------------------------------------------------- current data

HResult CLibAccessFile::goGetCurrentData(unsigned char** data, unsigned int* size)
{
    if (!m_library || !data || !size)
        return kFailure;
    // Callers free *data with delete[] whether or not this succeeds, as Store and PrepareForundo
    // do.
    getBuffer(data, size);
    unsigned short variant = 0;
    unsigned short channel = 0;
    // The variant and channel used to read the live data come from storeRecallParamsOrError;
    // without them nothing is read.
    if (!storeRecallParamsOrError(variant, channel))
        return kFailure;
    if (libResult(m_library->GetCurrentData(variant, channel, *data, *size, false)) != kOk)
        return kFailure;
    refresh();
    return kOk;
}

HResult CLibAccessFile::goGetCurrentDataPlugin(unsigned short slot, unsigned char** data, unsigned int* size)
{
    if (!m_plugin || !m_memApi || !data || !size)
        return kFailure;
    // The backup library's kLibLast status, read through the memory API, is passed along with the
    // slot to the plug-in's GetData.
    const auto last = static_cast<unsigned short>(
        m_memApi->MAPI_getIndParam(short(libid::kBackupLibrary), short(LibStatus::kLibLast), 0, false, nullptr));
    getBufferPlugin(data, size);
    return libResult(m_plugin->GetData(slot, last, *data));
}

HResult CLibAccessFile::Store(unsigned short, unsigned int)
{
    if (!m_library || !m_memApi)
        return kFailure;
    // Everything is collected apart first: a store that fails leaves the entry as it was.
    LibEntryImage::RecordMap collected;
    unsigned char* data = nullptr;
    unsigned int size = 0;
    const HResult result = goGetCurrentData(&data, &size);
    if (data && result == kOk)
        collected[getCatId()] = bytesOf(data, size);
    delete[] data;
    if (result != kOk)
        return kFailure;
    // A scene also collects every plug-in slot from 0 to kPluginSlots - 1, and one failing slot
    // aborts the whole store.
    if (m_kind == int(LibKind::kScene)) {
        for (unsigned short slot = 0; slot < kPluginSlots; ++slot) {
            unsigned char* block = nullptr;
            unsigned int blockSize = 0;
            const HResult read = goGetCurrentDataPlugin(slot, &block, &blockSize);
            if (block && read == kOk)
                collected[getPluginCatId(slot)] = bytesOf(block, blockSize);
            delete[] block;
            if (read != kOk)
                return kFailure;
        }
    }
    // Only now is the entry replaced, wholesale: categories not collected this time are dropped.
    // The error text is cleared only on success.
    m_records = std::move(collected);
    m_errorText = QString();
    return kOk;
}

HResult CLibAccessFile::Recall(unsigned short, unsigned int)
{
    unsigned int size = 0;
    const unsigned char* record = myBuffer(getCatId(), &size);
    // Recall needs a non-empty main record; plug-in records are not written back here.
    if (!m_library || !m_memApi || !record || size == 0)
        return kFailure;
    return goSetCurrentData(record, size, true);
}

HResult CLibAccessFile::Clear(unsigned short)
{
    // Drops every record, plug-ins included; clearing an entry that is already empty also
    // succeeds.
    m_records.clear();
    return kOk;
}

HResult CLibAccessFile::PrepareForundo()
{
    // The old undo data goes first, so a failed read leaves nothing for StoreUndo, which then
    // fails.
    m_undo.clear();
    unsigned char* data = nullptr;
    unsigned int size = 0;
    const HResult result = goGetCurrentData(&data, &size);
    if (result == kOk && data)
        m_undo[getCatId()] = bytesOf(data, size);
    delete[] data;
    return result;
}

HResult CLibAccessFile::StoreUndo(unsigned int)
{
    unsigned int size = 0;
    const unsigned char* record = myBufferUndo(getCatId(), &size);
    // Writes the live data back from the saved record, passing false where Recall passes true.
    // m_undo stays in place, so RecallUndo and ClearUndo write these same bytes on every call.
    return record && size > 0 ? goSetCurrentData(record, size, false) : kFailure;
}

HResult CLibAccessFile::RecallUndo(unsigned int flags, bool)
{
    return StoreUndo(flags);
}

HResult CLibAccessFile::ClearUndo(unsigned int flags)
{
    return StoreUndo(flags);
}

// ---------------------------------------------------------------- records

HResult CLibAccessFile::GetSize(unsigned short, unsigned int* size)
{
    if (!m_library || !size)
        return kFailure;
    *size = m_library->GetDataSize(0);
    return kOk;
}

HResult CLibAccessFile::importMainRecord(const unsigned char* data, unsigned int size, QByteArray& record)
{
    if (!m_library || !data || size == 0)
        return kFailure;
    // Records shorter than CCollectionBase::kMinImageSize are refused before any field is read
    // from them.
    if (size < CCollectionBase::kMinImageSize)
        return libResult(MemResult::kWrongDataSize);
    // The variant stored in the record must be one that this library has.
    const std::uint8_t variant = m_library->GetVariantFromBuffer(data);
    if (variant >= m_library->GetNumVariant())
        return libResult(MemResult::kOutOfRange);
    // A record read at the entry size carries zeros behind a smaller column.
    std::uint32_t fitted = size;
    // FitRecordToColumn may shrink fitted to the record's real length, and only that many bytes
    // are imported.
    if (libResult(m_library->FitRecordToColumn(data, fitted)) != kOk)
        return kFailure;
    const std::uint32_t entrySize = m_library->GetDataSize();
    // The converted record always has the library's entry size and is zero-filled before
    // ImportData writes into it.
    QByteArray imported(qsizetype(entrySize), '\0');
    const std::uint16_t previous = m_library->GetVariant();
    // The import runs under the record's variant, and the previous variant is put back before the
    // result is checked, so it is restored even when the import fails.
    m_library->SetVariant(variant);
    const std::int32_t code = m_library->ImportData(data, fitted, imported.data(), entrySize);
    m_library->SetVariant(previous);
    if (libResult(code) != kOk)
        return kFailure;
    // record is assigned only on success, which lets CheckData use this as a dry run.
    record = std::move(imported);
    return kOk;
}

HResult CLibAccessFile::GetData(unsigned short, unsigned char** data, int& size)
{
    const unsigned char* record = mainRecord();
    if (!m_library || !record || !data)
        return kFailure;
    // Hands out a copy; the stored record stays in the map.
    handOut(m_records[getCatId()], data, size);
    return kOk;
}

HResult CLibAccessFile::CheckData(unsigned short, const unsigned char* data, unsigned int size)
{
    QByteArray record;
    return importMainRecord(data, size, record);
}

HResult CLibAccessFile::SetData(unsigned short, const unsigned char* data, unsigned int size, unsigned int, bool)
{
    QByteArray record;
    if (importMainRecord(data, size, record) != kOk)
        return kFailure;
    // Only the main record is replaced; the plug-in records are kept.
    m_records[getCatId()] = std::move(record);
    return kOk;
}

HResult CLibAccessFile::HasValidData(unsigned short, bool& valid)
{
    // Never fails: validity is only whether a non-empty main record exists.
    valid = mainRecord() != nullptr;
    return kOk;
}

HResult CLibAccessFile::GetDataAll(unsigned short, unsigned char** data, int& size)
{
    if (!m_library || !data)
        return kFailure;
    // Encodes every record, so an entry without records still yields an image; readEntry and
    // CUndoData::set check HasValidData before asking.
    handOut(LibEntryImage::encode(m_records), data, size);
    return kOk;
}

HResult CLibAccessFile::SetDataAll(unsigned short, const unsigned char* data, unsigned int size, unsigned int, bool)
{
    if (!m_library || !data || size == 0)
        return kFailure;
    LibEntryImage::RecordMap decoded;
    if (!LibEntryImage::decode(data, size, decoded))
        return kFailure;
    // Every record is checked before any is kept: the main record against
    // the library's layout, the plug-in records (of a scene only) by size;
    // records of other categories, or plug-in records without a main
    // record, make the image a stranger's.
    LibEntryImage::RecordMap checked;
    for (const auto& [category, bytes] : decoded) {
        const auto* recordData = reinterpret_cast<const unsigned char*>(bytes.constData());
        if (category == getCatId()) {
            QByteArray record;
            if (importMainRecord(recordData, static_cast<unsigned int>(bytes.size()), record) != kOk)
                return kFailure;
            checked[category] = std::move(record);
            continue;
        }
        // Plug-in categories are the range from slot 0's category through the last slot's.
        const bool pluginSlot = category >= getPluginCatId(0) && category <= getPluginCatId(kPluginSlots - 1);
        if (m_kind != int(LibKind::kScene) || !pluginSlot || bytes.size() != qsizetype(kPluginSize))
            return kFailure;
        checked[category] = bytes;
    }
    // An image that decodes to no records passes this test and empties the entry; any other image
    // must carry a main record.
    if (!checked.empty() && checked.find(getCatId()) == checked.end())
        return kFailure;
    // Every record is replaced at once, including plug-in slots absent from the image, and only
    // after all checks passed.
    m_records = std::move(checked);
    return kOk;
}

HResult CLibAccessFile::GetDataPlugin(unsigned short, unsigned short slot, unsigned char** data, int& size)
{
    unsigned int length = 0;
    // The slot's record is looked up first for its length; a slot out of range or without a record
    // fails.
    myBuffer(getPluginCatId(slot), &length);
    if (!m_library || !data || slot >= kPluginSlots || length == 0)
        return kFailure;
    handOut(m_records[getPluginCatId(slot)], data, size);
    return kOk;
}

HResult CLibAccessFile::SetDataPlugin(unsigned short, unsigned short slot, const unsigned char* data,
                                      unsigned int size, unsigned int, bool)
{
    // One plug-in record exactly, of a scene's slot.
    if (!m_library || !data || size != kPluginSize || slot >= kPluginSlots || m_kind != int(LibKind::kScene))
        return kFailure;
    // Stores a copy of exactly kPluginSize bytes; no main record is required.
    m_records[getPluginCatId(slot)] = bytesOf(data, size);
    return kOk;
}

HResult CLibAccessFile::ClearPlugin(unsigned short, unsigned short slot, unsigned int)
{
    if (!m_library || slot >= kPluginSlots)
        return kFailure;
    // Erasing a slot that holds no record still succeeds.
    m_records.erase(getPluginCatId(slot));
    return kOk;
}

HResult CLibAccessFile::IsReadOnly(unsigned short, bool* readOnly)
{
    // Always reports false together with kFailure, so CCorvoLibInfoBase::lib_read_only falls
    // through to IsUserReadOnly, which also yields not read-only.
    if (readOnly)
        *readOnly = false;
    return kFailure;
}

HResult CLibAccessFile::IsUserReadOnly(unsigned short, bool* readOnly)
{
    if (readOnly)
        *readOnly = false;
    return kFailure;
}

HResult CLibAccessFile::RecallDCAParams(unsigned short, unsigned short, unsigned int)
{
    // DCA and mute-master recalls always fail on a file entry.
    return kFailure;
}

HResult CLibAccessFile::RecallMuteMasterParam(unsigned short, unsigned short, unsigned int)
{
    return kFailure;
}

// ---------------------------------------------------------------- fields of the main record

template <typename Write>
HResult CLibAccessFile::writeField(Write write)
{
    // A field written into an entry without data would make a record of
    // zeros that counts as data: an empty entry refuses every field.
    unsigned char* record = mainRecord();
    if (!m_library || !record)
        return kFailure;
    return libResult(write(record));
}

template <typename Read>
HResult CLibAccessFile::readField(Read read)
{
    // Reads, like writes, need a main record; libResult turns the library's code from the lambda
    // into an HResult.
    unsigned char* record = mainRecord();
    if (!m_library || !record)
        return kFailure;
    return libResult(read(record));
}

HResult CLibAccessFile::SetTitle(unsigned short, const char* title, unsigned int)
{
    // A null title fails before the record is touched.
    if (!title)
        return kFailure;
    return writeField([&](unsigned char* r) { return m_library->SetBufferTitle(r, title); });
}

HResult CLibAccessFile::GetTitle(unsigned short, char* title)
{
    if (!m_library || !title)
        return kFailure;
    // An entry without data still reports a title: kTitleSize bytes of CLibraryBase::kNoDataTitle,
    // so title must hold that many.
    if (!mainRecord()) {
        std::memcpy(title, CLibraryBase::kNoDataTitle, CLibraryBase::kTitleSize);
        return kOk;
    }
    return readField([&](unsigned char* r) { return m_library->GetBufferTitle(r, title); });
}

HResult CLibAccessFile::SetProtect(unsigned short, bool on, unsigned int)
{
    return writeField([&](unsigned char* r) { return m_library->SetBufferProtect(r, on); });
}

HResult CLibAccessFile::GetProtect(unsigned short, unsigned short* protect)
{
    // Does not go through readField: the value of GetBufferProtect is itself the flag, stored as 1
    // or 0.
    const unsigned char* record = mainRecord();
    if (!m_library || !record || !protect)
        return kFailure;
    *protect = m_library->GetBufferProtect(record) ? 1 : 0;
    return kOk;
}

HResult CLibAccessFile::SetInPatch(unsigned short, unsigned short link, bool on, unsigned int)
{
    // Patch and link fields edit only the stored main record; the live data changes when the entry
    // is recalled.
    return writeField([&](unsigned char* r) { return m_library->SetBufferInPatch(r, link, on); });
}

HResult CLibAccessFile::GetInPatch(unsigned short, unsigned short* link, bool* on)
{
    return readField([&](unsigned char* r) { return m_library->GetBufferInPatch(r, link, on); });
}

HResult CLibAccessFile::SetOutPatch(unsigned short, unsigned short link, bool on, unsigned int)
{
    return writeField([&](unsigned char* r) { return m_library->SetBufferOutPatch(r, link, on); });
}

HResult CLibAccessFile::GetOutPatch(unsigned short, unsigned short* link, bool* on)
{
    return readField([&](unsigned char* r) { return m_library->GetBufferOutPatch(r, link, on); });
}

HResult CLibAccessFile::SetHALink(unsigned short, unsigned short link, bool on, unsigned int)
{
    return writeField([&](unsigned char* r) { return m_library->SetBufferHALink(r, link, on); });
}

HResult CLibAccessFile::GetHALink(unsigned short, unsigned short* link, bool* on)
{
    return readField([&](unsigned char* r) { return m_library->GetBufferHALink(r, link, on); });
}

HResult CLibAccessFile::SetComment(unsigned short, const char* text, unsigned char length, unsigned int)
{
    if (!text)
        return kFailure;
    return writeField([&](unsigned char* r) { return m_library->SetBufferComment(r, text, length); });
}

HResult CLibAccessFile::GetComment(unsigned short, char* text)
{
    if (!text)
        return kFailure;
    return readField([&](unsigned char* r) { return m_library->GetBufferComment(r, text); });
}

HResult CLibAccessFile::SetMIDIMessage(unsigned short, const unsigned short* message, bool transmit,
                                       unsigned int flags)
{
    if (!message)
        return kFailure;
    // Only this setter passes its flags on to the library.
    return writeField([&](unsigned char* r) { return m_library->SetBufferMIDIMessage(r, message, transmit, flags); });
}

HResult CLibAccessFile::GetMIDIMessage(unsigned short, unsigned short* message, bool* transmit)
{
    if (!message)
        return kFailure;
    return readField([&](unsigned char* r) { return m_library->GetBufferMIDIMessage(r, message, transmit); });
}

HResult CLibAccessFile::SetDateTime(unsigned short, const QDateTime* dateTime, unsigned int)
{
    // A non-scene entry reports success without writing any date, even for a null pointer.
    if (m_kind != int(LibKind::kScene))
        return kOk;
    if (!dateTime)
        return kFailure;
    // The QDateTime is converted to the library's record form before the main record is opened.
    const DateTimeRecord record = dateTimeRecord(*dateTime);
    return writeField([&](unsigned char* r) { return m_library->SetBufferDateTime(r, &record); });
}

HResult CLibAccessFile::GetDateTime(unsigned short, QDateTime* dateTime)
{
    if (!dateTime)
        return kFailure;
    // *dateTime is changed only when the read succeeded.
    DateTimeRecord record{};
    if (readField([&](unsigned char* r) { return m_library->GetBufferDateTime(r, &record); }) != kOk)
        return kFailure;
    *dateTime = fromDateTimeRecord(record);
    return kOk;
}

HResult CLibAccessFile::SetGPIOutControl(unsigned short, unsigned char output, unsigned char value, unsigned int)
{
    // GPI output control, remote transport, recall-safe and PGM delay all follow the same pattern:
    // a write edits the stored main record in place, so a later Recall or GetDataAll carries the
    // change.
    return writeField([&](unsigned char* r) { return m_library->SetBufferGPIOutControl(r, output, value); });
}

HResult CLibAccessFile::GetGPIOutControl(unsigned short, unsigned char output, unsigned char* value)
{
    return readField([&](unsigned char* r) { return m_library->GetBufferGPIOutControl(r, output, value); });
}

HResult CLibAccessFile::SetRemoteTransport(unsigned short, unsigned char remote, unsigned char transport,
                                           unsigned int)
{
    return writeField([&](unsigned char* r) { return m_library->SetBufferRemoteTransport(r, remote, transport); });
}

HResult CLibAccessFile::GetRemoteTransport(unsigned short, unsigned char* remote, unsigned char* transport)
{
    return readField([&](unsigned char* r) { return m_library->GetBufferRemoteTransport(r, remote, transport); });
}

HResult CLibAccessFile::SetRecallSafeMaster(unsigned short, bool on, unsigned int)
{
    return writeField([&](unsigned char* r) { return m_library->SetBufferRecallSafeMaster(r, on); });
}

HResult CLibAccessFile::GetRecallSafeMaster(unsigned short, bool* on, bool* recallOrSafe)
{
    // Both output pointers are checked here before the library is asked.
    if (!on || !recallOrSafe)
        return kFailure;
    return readField([&](unsigned char* r) { return m_library->GetBufferRecallSafeMaster(r, on, recallOrSafe); });
}

HResult CLibAccessFile::SetPGMDelay(unsigned short, unsigned char delay, bool enable, unsigned int)
{
    return writeField([&](unsigned char* r) { return m_library->SetBufferPGMDelay(r, delay, enable); });
}

HResult CLibAccessFile::GetPGMDelay(unsigned short, unsigned char* delay, bool* enable)
{
    // Reads come from the stored record, not from the live data.
    return readField([&](unsigned char* r) { return m_library->GetBufferPGMDelay(r, delay, enable); });
}
