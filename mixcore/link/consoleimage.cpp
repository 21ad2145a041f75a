#include "mixcore/link/consoleimage.h"

#include "mixcore/library/libids.h"
#include "mixcore/library/libkinds.h"
#include "mixcore/library/libraryentrydata.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/library/plugin.h"
#include "mixcore/library/smtcoder.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/memory/memtypes.h"

#include <QObject>
#include <QVariant>

#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kCurrentDataIndex = -2;
constexpr int kPluginRecord = int(CPlugin::kBlockSize);

bool isLibrary(int kind) { return kind >= 0 && kind < LibraryEntryData::kLibraryKinds; }
bool isPlugin(int kind) { return kind == LibKindTable::kPluginKindNumber; }

// Whether a row takes part in a console file.
bool inConsoleFile(const TCAT_ID_Plus_LibKind& row)
{
    return (row.transferMask & (LibTransfer::kEntriesToFile | LibTransfer::kCurrentToFile)) != 0;
}

// The first entry of a library or slot that a console file carries: the
// factory presets stay as the console made them and out of the file.
int firstFiledEntry(int kind, const IMemAPI::TLibData& info)
{
    int first = info.lowest + info.readOnlyMax;
    if (isLibrary(kind) && info.lowest == 0)
        ++first; // entry 0 of a library is always a preset
    return first;
}

HResult writeEntries(ConsoleImageLibraries& libraries, CSmtDataEncoder& encoder, const TCAT_ID_Plus_LibKind& row,
                     unsigned char recordKind, const IMemAPI::TLibData& info)
{
    const int kind = row.kindNumber;
    const int first = firstFiledEntry(kind, info);
    std::vector<unsigned char> plugin(kPluginRecord);
    for (int n = first; n <= info.highest; ++n) {
        const int index = int(row.indexBase & 0xFFFF) + n - info.lowest;
        if (isPlugin(kind)) {
            int written = 0;
            unsigned long length = 0;
            if (libraries.hasValidData(kind, short(index))) {
                if (libraries.libData(false, kind, short(index), plugin.data(), kPluginRecord, &written) != kOk)
                    continue; // a failed read writes no record
                length = kPluginRecord;
            }
            encoder.SetData(recordKind, short(index & 0x1FF), plugin.data(), length);
            continue;
        }
        QByteArray data;
        if (!libraries.entryBuffer(kind, short(index), recordKind, &data))
            return kFailure;
        encoder.SetData(recordKind, short(index), data.constData(), static_cast<unsigned long>(data.size()));
    }
    return kOk;
}

// A library row whose current data stays out of a console file; the file
// carries its current title instead.
bool carriesTitleOnly(const TCAT_ID_Plus_LibKind& row)
{
    return isLibrary(row.kindNumber) && row.currentDataCount > 0 && !(row.transferMask & LibTransfer::kCurrentToFile);
}

// Writes count records of the row's current data.
HResult writeCurrentData(ConsoleImageLibraries& libraries, CSmtDataEncoder& encoder, const TCAT_ID_Plus_LibKind& row,
                         unsigned char recordKind, int count)
{
    const int kind = row.kindNumber;
    for (int k = 0; k < count; ++k) {
        int index = row.currentDataIndex + k;
        if (isPlugin(kind))
            index = libraries.lastScene() + row.currentDataIndex / 512 * 512;
        IMemAPI::TLibData info;
        HResult r = libraries.libInfo(kind, &info, recordKind);
        if (r != kOk)
            return r;
        std::vector<unsigned char> buffer(info.dataSize);
        int written = 0;
        r = libraries.libData(true, kind, short(index), buffer.data(), int(buffer.size()), &written);
        if (r != kOk)
            return r;
        encoder.SetData(recordKind, short(kind >= 0 ? kCurrentDataIndex : k), buffer.data(),
                        static_cast<unsigned long>(buffer.size()));
    }
    return kOk;
}

const TCAT_ID_Plus_LibKind* rowOfRecordKind(unsigned short recordKind)
{
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row)
        if (row->recordKind == recordKind)
            return row;
    return nullptr;
}

} // namespace

namespace ConsoleImage {

HResult write(ConsoleImageLibraries& libraries, QByteArray* image)
{
    CSmtDataEncoder encoder;
    encoder.Start(kTitle, static_cast<unsigned long>(std::strlen(kTitle)), SmtCategory::kAll);
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
        if (!inConsoleFile(*row))
            continue;
        const unsigned char recordKind = static_cast<unsigned char>(row->recordKind & 0xFF);
        const int kind = row->kindNumber;
        IMemAPI::TLibData info;
        if (libraries.libInfo(kind, &info, recordKind) != kOk)
            return kFailure; // no such library: the walk ends here
        if (isLibrary(kind) || isPlugin(kind)) {
            const HResult r = writeEntries(libraries, encoder, *row, recordKind, info);
            if (r != kOk)
                return r;
        }
        if (row->currentDataCount > 0 && (row->transferMask & LibTransfer::kCurrentToFile)) {
            const HResult r = writeCurrentData(libraries, encoder, *row, recordKind, row->currentDataCount);
            if (r != kOk)
                return r;
        } else if (carriesTitleOnly(*row)) {
            // The current title goes in the header of the first channel's
            // current data, a record any reader of the file takes. A library
            // that cannot give it leaves its title out, not the whole file.
            writeCurrentData(libraries, encoder, *row, recordKind, 1);
        }
    }
    // A record the encoder refused (an index given twice, a file full) would
    // be missing from the image: no image then.
    if (encoder.Refusals() != 0)
        return kFailure;
    // Assembled straight into the caller's bytes: a whole console's image is
    // megabytes.
    const unsigned long long size = encoder.Size();
    if (size == 0)
        return kFailure;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (encoder.End(reinterpret_cast<unsigned char*>(bytes.data()), size) != size)
        return kFailure;
    if (image)
        *image = std::move(bytes);
    return kOk;
}

HResult load(ConsoleImageLibraries& libraries, const QByteArray& image, RecordFailure* failure)
{
    CSmtDataDecoder decoder;
    if (!decoder.Start(0, image.constData(), static_cast<unsigned long>(image.size()), 0))
        return kOk; // nothing readable, nothing loaded
    libraries.cancelUserReadOnly(true);
    HResult firstFailure = kOk;
    // The first filed entry of the library whose records came last.
    const TCAT_ID_Plus_LibKind* described = nullptr;
    int firstEntry = 0;
    unsigned short category = 0;
    short index = 0;
    unsigned long length = 0;
    while (const unsigned char* data = decoder.GetData(&category, &index, &length)) {
        const TCAT_ID_Plus_LibKind* row = rowOfRecordKind(category);
        if (!row)
            continue;
        int target = index;
        const bool current = index == kCurrentDataIndex || row->kindNumber < 0;
        if (isPlugin(row->kindNumber)) {
            if (index <= 0)
                continue; // entry 0 and the slot's current data
            // Records carry the entry within their slot; the row tells the slot.
            target = int(row->indexBase) + index;
        } else if (index == kCurrentDataIndex) {
            target = row->currentDataIndex;
        }
        const bool entry = !current && isLibrary(row->kindNumber);
        if (entry && row != described) {
            described = row;
            IMemAPI::TLibData info;
            const bool known = libraries.libInfo(row->kindNumber, &info, static_cast<unsigned char>(category)) == kOk;
            firstEntry = known ? firstFiledEntry(row->kindNumber, info) : 0;
        }
        HResult r = kOk;
        if (entry && target >= 0 && target < firstEntry)
            r = MemResult::kReadOnly; // a preset, which a library would answer without storing
        else if (current && carriesTitleOnly(*row))
            r = libraries.setCurrentTitle(row->kindNumber, short(target), data, int(length));
        else
            r = libraries.setLibData(row->kindNumber, short(target), data, int(length));
        if (r != kOk && firstFailure == kOk) {
            firstFailure = r;
            if (failure)
                *failure = {QString::fromLatin1(row->displayName), index, current};
        }
    }
    libraries.restoreUserReadOnly(false);
    return firstFailure;
}

} // namespace ConsoleImage

// ---------------------------------------------------------------------------
// The memory API's libraries

HResult MemApiConsoleImageLibraries::libInfo(int kind, IMemAPI::TLibData* info, unsigned char recordKind)
{
    return m_api.MAPI_getLibInfo(kind, 0, nullptr, info, false, recordKind);
}

bool MemApiConsoleImageLibraries::entryBuffer(int kind, short index, unsigned char recordKind, QByteArray* data)
{
    QObject* entry = nullptr;
    if (m_api.MAPI_getLibInfo(kind, index, &entry, nullptr, false, recordKind) != kOk || !entry)
        return false;
    *data = entry->property("lib_buffer").toByteArray();
    return true;
}

HResult MemApiConsoleImageLibraries::libData(bool current, int kind, short index, unsigned char* buffer, int length,
                                             int* written)
{
    return m_api.MAPI_getLibData(current, kind, index, 0, buffer, length, written);
}

HResult MemApiConsoleImageLibraries::setLibData(int kind, short index, const unsigned char* data, int length)
{
    return m_api.MAPI_setLibData(kind, index, 0, data, length, true);
}

HResult MemApiConsoleImageLibraries::setCurrentTitle(int kind, short index, const unsigned char* data, int length)
{
    return m_api.setLibCurrentTitle(kind, index, data, length);
}

bool MemApiConsoleImageLibraries::hasValidData(int kind, short index)
{
    return m_api.hasValidData(kind, index);
}

void MemApiConsoleImageLibraries::cancelUserReadOnly(bool quiet)
{
    m_api.cancelLibUserReadOnly(quiet);
}

void MemApiConsoleImageLibraries::restoreUserReadOnly(bool quiet)
{
    m_api.restoreLibUserReadOnly(quiet);
}

int MemApiConsoleImageLibraries::lastScene()
{
    return m_api.MAPI_getIndParam(libid::kBackupLibrary, LibStatus::kLibLast, 0, false, nullptr);
}
