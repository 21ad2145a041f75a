#include "mixcore/link/consoleimage.h"

#include "mixcore/library/filedentries.h"
#include "mixcore/library/libids.h"
#include "mixcore/library/libkinds.h"
#include "mixcore/library/libraryentrydata.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/library/plugin.h"
#include "mixcore/library/smtcoder.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/newsessionmemory.h"
#include "mixcore/link/valuedisplay.h"
#include "mixcore/memory/memtypes.h"

#include <QObject>
#include <QVariant>

#include <algorithm>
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

// The entries of a library or slot that a console file carries: the
// factory presets stay as the console made them and out of the file.
FiledEntries filedEntriesOf(int kind, const IMemAPI::TLibData& info)
{
    return filedEntries(kind, info.lowest, info.highest, info.readOnlyMax);
}

HResult writeEntries(ConsoleImageLibraries& libraries, CSmtDataEncoder& encoder, const TCAT_ID_Plus_LibKind& row,
                     unsigned char recordKind, const IMemAPI::TLibData& info)
{
    const int kind = row.kindNumber;
    const FiledEntries filed = filedEntriesOf(kind, info);
    std::vector<unsigned char> plugin(kPluginRecord);
    for (int n = filed.first; n <= filed.last; ++n) {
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

// What a row's part of a file holds: the user entries of its library or
// slot, and the library's presets before them (known when the library
// described itself; otherwise no entry has a place). A slot's entry 0 is no
// preset, and has no place either.
struct RowEntries {
    FiledEntries filed;
    int presets = 1; // the first preset; filed.first when there are none
};

RowEntries rowEntries(ConsoleImageLibraries& libraries, const TCAT_ID_Plus_LibKind& row)
{
    IMemAPI::TLibData info;
    if (libraries.libInfo(row.kindNumber, &info, static_cast<unsigned char>(row.recordKind & 0xFF)) != kOk)
        return {};
    const FiledEntries filed = filedEntriesOf(row.kindNumber, info);
    return {filed, isPlugin(row.kindNumber) ? filed.first : std::min(int(info.lowest), filed.first)};
}

// Where a record of a row is stored, by its index in the file.
struct Place {
    enum Kind { Skip, Entry, Preset, Current, Title, None };
    Kind kind = None;
    int target = 0; // the index the libraries take
    ConsoleImage::RecordFailure::Part part = ConsoleImage::RecordFailure::Part::Entry;
};

Place placeOf(const TCAT_ID_Plus_LibKind& row, const RowEntries& entries, short index)
{
    using Part = ConsoleImage::RecordFailure::Part;
    const int kind = row.kindNumber;
    if (kind < 0) {
        // A memory: its current data part by part; -2 stands for the first.
        const Part part = row.currentDataCount > 1 ? Part::CurrentDataPart : Part::CurrentData;
        if (index == kCurrentDataIndex)
            return {Place::Current, row.currentDataIndex, part};
        if (index >= 0 && index < row.currentDataCount)
            return {Place::Current, index, part};
        return {Place::None, index, Part::Record};
    }
    if (index == kCurrentDataIndex) {
        if (isPlugin(kind))
            return {Place::Skip}; // a slot's current data is the current scene's
        if (carriesTitleOnly(row))
            return {Place::Title, row.currentDataIndex, Part::CurrentTitle};
        return {Place::Current, row.currentDataIndex, Part::CurrentData};
    }
    // Records of a slot carry the entry within their slot; the row tells
    // the slot.
    const int target = isPlugin(kind) ? int(row.indexBase) + index : index;
    if (entries.filed.holds(target))
        return {Place::Entry, target, Part::Entry};
    if (target >= entries.presets && target < entries.filed.first)
        return {Place::Preset, target, Part::Entry};
    return {Place::None, target, Part::Entry};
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

HResult load(ConsoleImageLibraries& libraries, const QByteArray& image, std::vector<RecordFailure>* failures)
{
    CSmtDataDecoder decoder;
    if (!decoder.Start(0, image.constData(), static_cast<unsigned long>(image.size()), 0))
        return kOk; // nothing readable, nothing loaded
    libraries.cancelUserReadOnly(true);
    HResult firstFailure = kOk;
    // The entries of the row whose records came last.
    const TCAT_ID_Plus_LibKind* described = nullptr;
    RowEntries entries;
    unsigned short category = 0;
    short index = 0;
    unsigned long length = 0;
    while (const unsigned char* data = decoder.GetData(&category, &index, &length)) {
        const TCAT_ID_Plus_LibKind* row = rowOfRecordKind(category);
        if (!row)
            continue;
        if (row != described && (isLibrary(row->kindNumber) || isPlugin(row->kindNumber))) {
            described = row;
            entries = rowEntries(libraries, *row);
        }
        const Place place = placeOf(*row, entries, index);
        HResult r = kOk;
        switch (place.kind) {
        case Place::Skip:
            continue;
        case Place::None:
            r = MemResult::kNotAvailable;
            break;
        case Place::Preset:
            r = MemResult::kReadOnly; // a library would answer it without storing it
            break;
        case Place::Title:
            r = libraries.setCurrentTitle(row->kindNumber, short(place.target), data, int(length));
            break;
        case Place::Entry:
        case Place::Current:
            r = libraries.setLibData(row->kindNumber, short(place.target), data, int(length));
            break;
        }
        if (r == kOk)
            continue;
        if (firstFailure == kOk)
            firstFailure = r;
        if (failures)
            failures->push_back({QString::fromLatin1(row->displayName), index, place.part, place.kind != Place::None, r});
    }
    libraries.restoreUserReadOnly(false);
    return firstFailure;
}

QString notLoadedText(const std::vector<RecordFailure>& failures)
{
    // Of many, the first ones: the message stays readable.
    constexpr std::size_t kNamed = 10;
    using Part = RecordFailure::Part;
    // The article a name is spoken with, at the start of a line: "An"
    // before a vowel sound (EQ, Effects, Event, Input, Output, HA), "A"
    // before the others (UDEF is spoken as a word).
    const auto article = [](const QString& name) {
        const bool vowel = QStringLiteral("AEIO").contains(name.left(1)) || name.startsWith(QLatin1String("HA "));
        return vowel ? QObject::tr("An") : QObject::tr("A");
    };
    // A record whose index names nothing the user sees is a record for no
    // entry (or no part), not an entry of that number.
    const auto name = [&article](const RecordFailure& f) {
        if (!f.placed && f.part == Part::Record)
            return QObject::tr("%1 %2 record for no part of its current data (%3)")
                .arg(article(f.library), f.library)
                .arg(f.index);
        if (!f.placed)
            return QObject::tr("%1 %2 record for no entry (%3)").arg(article(f.library), f.library).arg(f.index);
        switch (f.part) {
        case Part::Entry:
            return QObject::tr("%1 entry %2").arg(f.library).arg(f.index);
        case Part::CurrentTitle:
            return QObject::tr("%1 current title").arg(f.library);
        case Part::CurrentData:
            return QObject::tr("%1 current data").arg(f.library);
        case Part::CurrentDataPart:
            return QObject::tr("%1 current data, part %2").arg(f.library).arg(f.index < 0 ? 1 : f.index + 1);
        case Part::Record:
            break;
        }
        return f.library;
    };
    // Empty where the name says it all.
    const auto reason = [](const RecordFailure& f) {
        if (!f.placed)
            return QString();
        if (f.part == Part::Entry && f.result == MemResult::kReadOnly)
            return QObject::tr("a factory preset, kept as the console made it.");
        const char* text = NS_ValueDisplay::resultCodeText(f.result);
        return text ? QString::fromLatin1(text) : QObject::tr("refused by the library.");
    };
    if (failures.empty())
        return {};
    QString text;
    if (failures.size() == 1) {
        const RecordFailure& f = failures.front();
        text = reason(f).isEmpty() ? QObject::tr("%1 was not loaded.").arg(name(f))
                                   : QObject::tr("%1 was not loaded: %2").arg(name(f), reason(f));
    } else {
        text = QObject::tr("These records were not loaded:");
        for (std::size_t i = 0; i < failures.size() && i < kNamed; ++i) {
            const QString why = reason(failures[i]);
            text += QLatin1Char('\n') + name(failures[i]) + (why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why);
        }
        if (failures.size() > kNamed)
            text += QLatin1Char('\n') + QObject::tr("and %1 more.").arg(failures.size() - kNamed);
    }
    // A file replaces all of the session: what it did not bring is not the
    // session's before.
    return text + QLatin1Char('\n')
        + QObject::tr("The other records were loaded; what the file did not bring is as in a new session.");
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

HResult MemApiConsoleImageLibraries::newSessionImage(QByteArray* image)
{
    m_newSession = NewSessionMemory::get();
    if (!m_newSession)
        return kFailure;
    *image = m_newSession->image();
    return kOk;
}

void MemApiConsoleImageLibraries::takeNewSessionState()
{
    if (m_newSession)
        m_api.takeNewSessionState(m_newSession->values());
}

void MemApiConsoleImageLibraries::endUndo()
{
    m_api.endLibraryUndo();
}
