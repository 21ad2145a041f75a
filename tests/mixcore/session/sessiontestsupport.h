#pragma once
// Session tests: libraries held in tables (every kind of the library-kind
// table, a few entries each), a preference store and client services that
// write a small section of their own and can be told to fail, and the real
// memory API with its companion as the session document; saves and loads
// through the document's hooks, and the records of a console image.

#include "tests/mixcore/companion/companionfixture.h"

#include "mixcore/library/libkinds.h"
#include "mixcore/library/libids.h"
#include "mixcore/library/smtcoder.h"
#include "mixcore/link/consoleimage.h"
#include "mixcore/link/sessionfile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QDataStream>
#include <QMap>
#include <QPair>

#include <cstring>
#include <string>
#include <vector>

// The bytes the companion's document hook writes for a kind; result, when
// given, receives its answer.
inline QByteArray savedStream(CorvoIMemAPIQObject& companion, int kind, HResult* result = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(QDataStream::Qt_3_3);
    const HResult r = companion.DSL_saveViaStream(out, kind);
    if (result)
        *result = r;
    return bytes;
}

// Loads the bytes through the companion's document hook for a kind;
// position, when given, receives how far the load read.
inline HResult loadedStream(CorvoIMemAPIQObject& companion, const QByteArray& bytes, int kind,
                            qint64* position = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_3_3);
    const HResult r = companion.DSL_loadViaStream(in, kind);
    if (position)
        *position = buffer.pos();
    return r;
}

// One record of a console image.
struct ImageRecord {
    unsigned char category;
    short index;
    QByteArray data;
};

// Every record of a console image in file order; none when it cannot be
// read.
inline std::vector<ImageRecord> imageRecords(const QByteArray& image)
{
    std::vector<ImageRecord> out;
    CSmtDataDecoder decoder;
    if (!decoder.Start(0, image.constData(), static_cast<unsigned long>(image.size()), 0))
        return out;
    unsigned short category = 0;
    short index = 0;
    unsigned long length = 0;
    while (const unsigned char* data = decoder.GetData(&category, &index, &length))
        out.push_back({static_cast<unsigned char>(category), index,
                       QByteArray(reinterpret_cast<const char*>(data), qsizetype(length))});
    return out;
}

// A console file of the editor's title holding the records, in order.
inline QByteArray consoleFile(const std::vector<ImageRecord>& records)
{
    CSmtDataEncoder encoder;
    encoder.Start(ConsoleImage::kTitle, static_cast<unsigned long>(std::strlen(ConsoleImage::kTitle)), 0);
    for (const ImageRecord& r : records)
        encoder.SetData(r.category, r.index, r.data.constData(), static_cast<unsigned long>(r.data.size()));
    unsigned long size = 0;
    const unsigned char* bytes = encoder.End(&size);
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
}

class TableLibraries : public ConsoleImageLibraries {
public:
    using Key = QPair<int, int>;
    // Entries per library above its presets.
    static constexpr int kEntries = 5;
    static constexpr int kPluginSize = 1272;

    static bool isLibrary(int kind) { return kind >= 0 && kind < 12; }
    static bool isPlugin(int kind) { return kind == LibKindTable::kPluginKindNumber; }
    // Libraries numbered from 1 (the EQ, gate, compressor and effect
    // libraries) and from 0 (the others, whose entry 0 is a preset too).
    static int lowest(int kind) { return kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 10 ? 1 : 0; }
    static int readOnlyMax(int kind) { return kind == 10 ? 3 : 1; }
    static int highest(int kind) { return lowest(kind) + readOnlyMax(kind) + kEntries; }
    static int dataSize(int kind) { return isPlugin(kind) ? kPluginSize : 10 + (kind < 0 ? -kind : kind); }

    HResult libInfo(int kind, IMemAPI::TLibData* info, unsigned char recordKind) override
    {
        if (kind == missingKind)
            return kFailure;
        *info = {};
        info->dataSize = static_cast<unsigned long>(dataSize(kind));
        if (isPlugin(kind)) {
            const int base = recordKind >= 0xF2 && recordKind <= 0xF4 ? (recordKind - 0xF1) * 512 : 0;
            info->lowest = static_cast<unsigned short>(base);
            info->highest = static_cast<unsigned short>(base + 1 + pluginEntries);
            info->readOnlyMax = 1;
        } else if (isLibrary(kind)) {
            info->lowest = static_cast<unsigned short>(lowest(kind));
            info->highest = static_cast<unsigned short>(highest(kind));
            info->readOnlyMax = static_cast<unsigned short>(readOnlyMax(kind));
        } else {
            info->highest = 6; // banks
        }
        return kOk;
    }
    bool entryBuffer(int kind, short index, unsigned char, QByteArray* data) override
    {
        *data = entries.value({kind, index});
        return true;
    }
    HResult libData(bool current, int kind, short index, unsigned char* buffer, int length, int* written) override
    {
        const QByteArray data = current ? currents.value(currentKey(kind, index)) : entries.value({kind, index});
        if (current && failCurrentOf == kind)
            return kFailure;
        std::memset(buffer, 0, size_t(length));
        std::memcpy(buffer, data.constData(), size_t(std::min<qsizetype>(data.size(), length)));
        if (written)
            *written = length;
        return kOk;
    }
    bool hasValidData(int kind, short index) override { return entries.contains({kind, index}); }
    HResult setLibData(int kind, short index, const unsigned char* data, int length) override
    {
        ++writes;
        if (kind == failWriteOf.first && index == failWriteOf.second)
            return -3;
        const bool current = isLibrary(kind) ? index > highest(kind) : kind < 0;
        const Key key = current ? currentKey(kind, index) : Key {kind, index};
        QMap<Key, QByteArray>& table = current ? currents : entries;
        if (length == 0)
            table.remove(key);
        else
            table.insert(key, QByteArray(reinterpret_cast<const char*>(data), length));
        return kOk;
    }
    HResult setCurrentTitle(int kind, short index, const unsigned char* data, int length) override
    {
        ++writes;
        if (kind == failWriteOf.first && index == failWriteOf.second)
            return -3;
        currentTitles.insert({kind, index}, QByteArray(reinterpret_cast<const char*>(data), length).left(16));
        return kOk;
    }
    void cancelUserReadOnly(bool) override { ++cancels; }
    void restoreUserReadOnly(bool) override { ++restores; }
    int lastScene() override { return 3; }
    HResult newSessionImage(QByteArray* image) override
    {
        *image = newSession;
        return failNewSession ? kFailure : kOk;
    }
    void takeNewSessionState() override { ++newSessionStates; }
    void endUndo() override { ++undoEnds; }

    // Collections keep their current data by bank.
    static Key currentKey(int kind, int index) { return {kind, kind < 0 ? (index & 0x1FF) : index}; }

    // Every user entry and every current data of the table's console-file rows.
    void fillAll()
    {
        int serial = 0;
        for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
            if (!(row->transferMask & 0x09))
                continue;
            IMemAPI::TLibData info;
            libInfo(row->kindNumber, &info, static_cast<unsigned char>(row->recordKind));
            if (isLibrary(row->kindNumber) || isPlugin(row->kindNumber))
                for (int n = info.lowest + info.readOnlyMax + (isLibrary(row->kindNumber) && info.lowest == 0);
                     n <= info.highest; ++n)
                    entries.insert({row->kindNumber, n}, pattern(dataSize(row->kindNumber), ++serial));
            if (row->transferMask & 0x08)
                for (int k = 0; k < row->currentDataCount; ++k)
                    currents.insert(currentKey(row->kindNumber, row->currentDataIndex + k),
                                    pattern(dataSize(row->kindNumber), ++serial));
        }
    }
    static QByteArray pattern(int size, int serial)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char((serial * 31 + i * 7) & 0xFF);
        return bytes;
    }

    QMap<Key, QByteArray> entries;
    QMap<Key, QByteArray> currents;
    // The titles taken from the current data of the libraries whose current
    // data a console file leaves out.
    QMap<Key, QByteArray> currentTitles;
    // Entries per plug-in slot above its entry 0.
    int pluginEntries = kEntries;
    int missingKind = 9999;
    int failCurrentOf = 9999;
    // A record the libraries refuse (-3), stored entry, current data or title.
    Key failWriteOf {9999, 0};
    int writes = 0;
    int cancels = 0;
    int restores = 0;
    // The image of the libraries of a new session, loaded before a file's;
    // none (nothing loaded) unless a test gives one. A new session that
    // cannot be made refuses the file.
    QByteArray newSession;
    bool failNewSession = false;
    // How often what no image brings was made a new session's, and how
    // often the libraries' undo was ended.
    int newSessionStates = 0;
    int undoEnds = 0;
};

// A preference store whose section is a marker word.
class SectionPrefs : public MapPrefs {
public:
    static constexpr quint32 kMarker = 0x50524546; // "PREF"
    HResult PQ_save(QDataStream& stream, int flag) override
    {
        savedFlag = flag;
        stream << kMarker;
        return failSave ? kFailure : kOk;
    }
    HResult PQ_load(QDataStream& stream, int flag) override
    {
        ++loads;
        loadedFlag = flag;
        quint32 marker = 0;
        stream >> marker;
        return marker == kMarker && !failLoad ? kOk : kFailure;
    }
    bool failSave = false;
    bool failLoad = false;
    int savedFlag = -1;
    int loadedFlag = -1;
    int loads = 0;
};

// Client services whose section is a marker word.
class SectionServices : public NullClientServices {
public:
    static constexpr quint32 kMarker = 0x484F5354; // "HOST"
    HResult CS_saveViaStream(QDataStream& stream) override
    {
        stream << kMarker;
        return kOk;
    }
    HResult CS_loadViaStream(QDataStream& stream) override
    {
        ++loads;
        quint32 marker = 0;
        stream >> marker;
        return marker == kMarker ? kOk : kFailure;
    }
    HResult CS_closeWidget(QWidget*) override
    {
        ++closes;
        return kOk;
    }
    HResult CS_resetWidgets(int) override
    {
        ++resets;
        return kOk;
    }
    int loads = 0;
    int closes = 0;
    int resets = 0;
};

class SessionTest : public CompanionTest {
protected:
    void SetUp() override
    {
        CompanionTest::SetUp();
        ASSERT_EQ(api->MAPI_associate(&proxy, &sectionPrefs, 0, &sectionServices), kOk);
        companion()->setConsoleImageLibraries(&libraries);
    }
    void TearDown() override
    {
        companion()->setConsoleImageLibraries(nullptr);
        CompanionTest::TearDown();
    }

    QByteArray save(int kind = 0) { return savedStream(*companion(), kind, &lastResult); }
    // Loads the bytes; the position the load read up to is kept.
    HResult load(const QByteArray& bytes, int kind = 0) { return loadedStream(*companion(), bytes, kind, &readUpTo); }
    void setSelections(int unit, int channel, int geq)
    {
        api->MAPI_setCurrentEffectUnit(unit, IMemAPI::ePostNone);
        write(libid::kBackupKeySelect, libid::kKeySelectSelCh, 0, channel);
        write(libid::kBackupKeySelect, libid::kKeySelectGEQ, 0, geq);
    }
    struct Selections {
        int unit, channel, geq;
        bool operator==(const Selections&) const = default;
    };
    Selections selections() const
    {
        return {api->MAPI_selectedEffectUnit(nullptr), value(libid::kBackupKeySelect, libid::kKeySelectSelCh, 0),
                value(libid::kBackupKeySelect, libid::kKeySelectGEQ, 0)};
    }

    TableLibraries libraries;
    SectionPrefs sectionPrefs;
    SectionServices sectionServices;
    HResult lastResult = kOk;
    qint64 readUpTo = -1;
};

// The bytes of the session the companion saves to a file (through its
// temporary file and rename); empty when the save fails.
inline QByteArray savedSessionFile(CorvoIMemAPIQObject& companion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.VTE"));
    if (!dir.isValid() || companion.DSL_saveFile(0, path) != kOk)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline std::string sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << bytes.toHex(' ').left(200).toStdString();
}
