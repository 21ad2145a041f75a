// A session of the real memory: every library entry, the current data of the
// rows that carry it (the current scene among them), the current titles of
// the other libraries, the selected effect unit and the key selections come
// back after the memory was reset; a record that does not fit its library,
// a damaged title record and a record under an index that its part of the
// file does not hold are refused and named; a session whose console data
// are damaged is refused whole.

#include "sessiontestsupport.h"
#include "tests/mixcore/consolefile/imagebytes.h"

#include "mixcore/library/libids.h"
#include "mixcore/library/libkinds.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/library/smtcoder.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/memory/memutil.h"
#include "testconsole/libraryfill.h"

#include <QBuffer>
#include <QDataStream>
#include <QMap>

#include <cstring>
#include <vector>

namespace {

using Snapshot = QMap<QPair<int, int>, QByteArray>;

class SessionWithTheMemory : public CompanionTest {
protected:
    static bool isLibrary(int kind) { return kind >= 0 && kind < 12; }
    static bool isPlugin(int kind) { return kind == LibKindTable::kPluginKindNumber; }

    QByteArray read(bool current, int kind, int index, unsigned long size)
    {
        std::vector<unsigned char> buffer(size);
        int written = 0;
        if (api->MAPI_getLibData(current, kind, short(index), 0, buffer.data(), int(size), &written) != kOk)
            return {};
        return QByteArray(reinterpret_cast<const char*>(buffer.data()), qsizetype(size));
    }

    // Fills every user entry with the library's current data (data the
    // library accepts), each with its own first byte where that is accepted.
    void fillEveryEntry()
    {
        for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
            const int kind = row->kindNumber;
            if (!(row->transferMask & 0x09) || !(isLibrary(kind) || isPlugin(kind)))
                continue;
            IMemAPI::TLibData info;
            ASSERT_EQ(api->MAPI_getLibInfo(kind, 0, nullptr, &info, false, static_cast<unsigned char>(row->recordKind)), kOk);
            const QByteArray data = isPlugin(kind) ? QByteArray(1272, '\x11')
                                                   : read(true, kind, row->currentDataIndex, info.dataSize);
            const int first = info.lowest + info.readOnlyMax + (isLibrary(kind) && info.lowest == 0 ? 1 : 0);
            for (int n = first; n <= info.highest; ++n) {
                const int index = int(row->indexBase) + n - info.lowest;
                api->MAPI_setLibData(kind, short(index), 0, reinterpret_cast<const unsigned char*>(data.constData()),
                                     int(data.size()), true);
            }
        }
    }

    Snapshot snapshot()
    {
        Snapshot all;
        for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
            const int kind = row->kindNumber;
            if (!(row->transferMask & 0x09))
                continue;
            IMemAPI::TLibData info;
            if (api->MAPI_getLibInfo(kind, 0, nullptr, &info, false, static_cast<unsigned char>(row->recordKind)) != kOk)
                continue;
            if (isLibrary(kind) || isPlugin(kind))
                for (int n = info.lowest; n <= info.highest; ++n) {
                    const int index = int(row->indexBase) + n - info.lowest;
                    all.insert({kind, index}, read(false, kind, index, info.dataSize));
                }
            if ((row->transferMask & 0x08) && !isPlugin(kind))
                for (int k = 0; k < row->currentDataCount; ++k)
                    all.insert({kind, -1 - (row->currentDataIndex + k)},
                               read(true, kind, row->currentDataIndex + k, info.dataSize));
        }
        return all;
    }

    // The current titles of the libraries whose current data the scene's
    // holds (their rows leave their current data out of a console file):
    // the input and output channel, EQ, gate, compressor, GEQ and effect
    // libraries.
    static constexpr int kTitledKinds[] = {3, 4, 5, 6, 7, 8, 9, 10};
    CLibraryBase* library(int kind) const { return api->mixerMemory()->GetLibrary(std::uint32_t(kind)); }
    QString currentTitle(int kind) const
    {
        char text[CLibraryBase::kTitleSize + 1] = {};
        library(kind)->GetTitle(LibNumber::kCurrent, text);
        return QString::fromLatin1(text);
    }
    QStringList currentTitles() const
    {
        QStringList titles;
        for (int kind : kTitledKinds)
            titles << currentTitle(kind);
        return titles;
    }
    void setCurrentTitles(const QString& prefix) const
    {
        for (int kind : kTitledKinds) {
            const QByteArray text = (prefix + QString::number(kind)).leftJustified(16, ' ').toLatin1();
            ASSERT_EQ(library(kind)->SetTitle(LibNumber::kCurrent, text.constData(), 0x1FFF), 0);
        }
    }

};

// The session's console image: its length and bytes follow the version
// record (70 bytes).
constexpr qsizetype kImageLengthAt = 70;

QByteArray imageOf(const QByteArray& session)
{
    quint32 length = 0;
    QDataStream(session.mid(kImageLengthAt, 4)) >> length;
    return session.mid(kImageLengthAt + 4, qsizetype(length));
}

// The same session with another image in its place.
QByteArray withImage(const QByteArray& session, const QByteArray& image)
{
    const qsizetype oldLength = imageOf(session).size();
    QByteArray length;
    QDataStream(&length, QIODevice::WriteOnly) << quint32(image.size());
    return session.left(kImageLengthAt) + length + image + session.mid(kImageLengthAt + 4 + oldLength);
}

// The console-file categories of the input channel, GEQ, EQ, gate,
// compressor, effect, output EQ and output channel libraries.
bool isTitledCategory(int category)
{
    return (category >= 49 && category <= 54) || category == 60 || category == 61;
}

TEST_F(SessionWithTheMemory, EveryLibraryEntryAndTheCurrentDataComeBack)
{
    IMemAPI::TLibData probe;
    if (api->MAPI_getLibInfo(0, 0, nullptr, &probe, false, 0x10) == kNotImplemented)
        GTEST_SKIP() << "the memory API offers no library access yet";

    ASSERT_NO_FATAL_FAILURE(fillEveryEntry());
    api->MAPI_setCurrentEffectUnit(5, IMemAPI::ePostNone);
    write(libid::kBackupKeySelect, libid::kKeySelectSelCh, 0, 7);
    write(libid::kBackupKeySelect, libid::kKeySelectGEQ, 0, 2);
    const Snapshot saved = snapshot();

    HResult result = kFailure;
    const QByteArray bytes = savedStream(*companion(), 0, &result);
    ASSERT_EQ(result, kOk);
    companion()->DSL_eraseCurrentDocument(0);
    ASSERT_NE(snapshot(), saved); // the reset took something away
    ASSERT_NE(api->MAPI_selectedEffectUnit(nullptr), 5);

    ASSERT_EQ(loadedStream(*companion(), bytes, 0), kOk);
    const Snapshot loaded = snapshot();
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        EXPECT_EQ(loaded.value(it.key()), it.value()) << "kind " << it.key().first << " index " << it.key().second;
    EXPECT_EQ(api->MAPI_selectedEffectUnit(nullptr), 5);
    EXPECT_EQ(value(libid::kBackupKeySelect, libid::kKeySelectSelCh, 0), 7);
    EXPECT_EQ(value(libid::kBackupKeySelect, libid::kKeySelectGEQ, 0), 2);
}

// The bytes of a session of the filled memory, taken once from a save by an
// earlier writer: a faster writer must write the same file. (A change of the
// memory's defaults or of its library data changes them too; then take them
// again from a writer known to be right.)
TEST_F(SessionWithTheMemory, ASavedSessionOfTheFilledMemoryKeepsItsBytes)
{
    ASSERT_NO_FATAL_FAILURE(fillEveryEntry());
    api->MAPI_setCurrentEffectUnit(2, IMemAPI::ePostNone);
    write(libid::kBackupKeySelect, libid::kKeySelectSelCh, 0, 9);
    write(libid::kBackupKeySelect, libid::kKeySelectGEQ, 0, 3);

    const QByteArray bytes = savedSessionFile(*companion());
    EXPECT_EQ(bytes.size(), 10871534);
    EXPECT_EQ(sha256Hex(bytes), "a27bcab5c9f292de515763550227f323a009a7fd68eac1785a2889f266d548d4");
}

// Titles set, the session saved, other titles set, the session loaded: the
// saved titles are back. A session saved before sessions carried them (the
// same file without their records) brings no titles: they are a new
// session's, not the ones the session before held.
TEST_F(SessionWithTheMemory, TheCurrentTitlesOfTheLibrariesComeBack)
{
    ASSERT_NO_FATAL_FAILURE(setCurrentTitles(QStringLiteral("Saved ")));
    const QStringList saved = currentTitles();
    EXPECT_EQ(saved.first(), QStringLiteral("Saved 3         "));
    HResult result = kFailure;
    const QByteArray session = savedStream(*companion(), 0, &result);
    ASSERT_EQ(result, kOk);

    ASSERT_NO_FATAL_FAILURE(setCurrentTitles(QStringLiteral("Other ")));
    const QStringList other = currentTitles();
    ASSERT_NE(other, saved);
    ASSERT_EQ(loadedStream(*companion(), session, 0), kOk);
    EXPECT_EQ(currentTitles(), saved);

    ASSERT_NO_FATAL_FAILURE(setCurrentTitles(QStringLiteral("Other ")));
    std::vector<ImageRecord> records = imageRecords(imageOf(session));
    std::erase_if(records, [](const ImageRecord& r) { return isTitledCategory(r.category) && r.index < 0; });
    const QByteArray before = withImage(session, consoleFile(records));
    ASSERT_LT(before.size(), session.size());
    ASSERT_EQ(loadedStream(*companion(), before, 0), kOk);
    EXPECT_EQ(currentTitles(), QStringList(std::size(kTitledKinds), QStringLiteral("Initial Data    ")));
}

// A console file whose title record of the input EQ library is damaged: that
// record is refused and named, the library's current title is a new
// session's (not the one held before), and the records after it are loaded.
// A sound one gives its title.
TEST_F(SessionWithTheMemory, ADamagedTitleRecordIsRefusedAndNamed)
{
    constexpr int kInputEQ = 5;
    constexpr unsigned char kInputEQRecord = 49;
    constexpr int kGate = 7;
    constexpr unsigned char kGateRecord = 50;
    ASSERT_NO_FATAL_FAILURE(fillEveryEntry());
    const QByteArray gate = read(false, kGate, 45, 32);
    ASSERT_FALSE(gate.isEmpty());
    ASSERT_NO_FATAL_FAILURE(setCurrentTitles(QStringLiteral("Held ")));
    IMemAPI::TLibData info;
    ASSERT_EQ(api->MAPI_getLibInfo(kInputEQ, 0, nullptr, &info, false, kInputEQRecord), kOk);
    const QByteArray sound = read(true, kInputEQ, 512, info.dataSize);
    ASSERT_EQ(sound.size(), qsizetype(info.dataSize));
    // The record with another title and its checksum made anew.
    const auto titled = [&](const QByteArray& title) {
        QByteArray record = sound;
        record.replace(0, 16, title);
        const qsizetype at = (record.size() & ~qsizetype(3)) - 4;
        const std::uint32_t sum = mem_CalcCheckSumLong(record.constData(), static_cast<unsigned long>(record.size()));
        for (int i = 0; i < 4; ++i)
            record[at + i] = char((sum >> (24 - 8 * i)) & 0xFF);
        return record;
    };
    QByteArray spoiltSum = titled("Damaged         ");
    spoiltSum[40] = char(spoiltSum[40] ^ 0x01);

    struct Case {
        const char* what;
        QByteArray record;
        HResult code;
    };
    const Case cases[] = {
        {"cut short", titled("Damaged         ").left(12), -6},
        {"its checksum spoilt", spoiltSum, -2},
        {"a title that is no text", titled(QByteArray("Dam\x01" "aged        ", 16)), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api->MAPI_setLibData(kGate, 46, 0, nullptr, 0, true);
        ASSERT_FALSE(api->hasValidData(kGate, 46));
        const QByteArray file = consoleFile({{kInputEQRecord, -2, c.record}, {kGateRecord, 46, gate}});
        EXPECT_EQ(loadedStream(*companion(), file, 1), c.code);
        EXPECT_EQ(currentTitle(kInputEQ), QStringLiteral("Initial Data    "));
        EXPECT_TRUE(api->hasValidData(kGate, 46)) << "the records after it are loaded";
        const QString why = companion()->DSL_failureText();
        EXPECT_TRUE(why.startsWith("EQ Library current title was not loaded: ")) << why.toStdString();
    }
    EXPECT_EQ(loadedStream(*companion(), consoleFile({{kInputEQRecord, -2, titled("Sound Title     ")}}), 1), kOk);
    EXPECT_EQ(currentTitle(kInputEQ), QStringLiteral("Sound Title     "));
}

// A session of the filled memory, then damaged as a changed byte can damage
// it: an entry of the gate library naming the record of another entry, or
// the other entry's number; the whole console's table one library short of
// the count it gives. Opened as a session and its console data as a console
// file, each is refused with a message and the memory stays as it was.
TEST_F(SessionWithTheMemory, ADamagedSessionIsRefusedAndTheMemoryStays)
{
    using namespace ImageBytes;
    constexpr unsigned char kGateRecord = 50;
    ASSERT_NO_FATAL_FAILURE(fillEveryEntry());
    HResult result = kFailure;
    const QByteArray session = savedStream(*companion(), 0, &result);
    ASSERT_EQ(result, kOk);
    const QByteArray image = imageOf(session);
    const qsizetype gates = subFile(image, kGateRecord);
    ASSERT_GT(gates, 0);
    ASSERT_GT(entries(image, gates), 2);
    companion()->DSL_eraseCurrentDocument(0);
    const Snapshot before = snapshot();

    QByteArray sharedRecord = image;
    nameTheTargetOf(sharedRecord, gates, 1, 0);
    QByteArray namedTwice = image;
    put16(namedTwice, entry(image, gates, 1), get16(image, entry(image, gates, 0)));
    QByteArray shortTable = image;
    shortenTable(shortTable, 0);
    const struct {
        const char* what;
        QByteArray image;
    } cases[] = {
        {"a gate entry naming the record of another", sharedRecord},
        {"a gate entry naming the number of another", namedTwice},
        {"the table one library short", shortTable},
    };
    for (const auto& c : cases) {
        for (const int kind : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (kind == 0 ? ", a session" : ", a console file"));
            companion()->DSL_setFailureText(QString());
            const QByteArray bytes = kind == 0 ? withImage(session, c.image) : c.image;
            EXPECT_EQ(loadedStream(*companion(), bytes, kind), SessionFile::kBrokenFile);
            const QString why = companion()->DSL_failureText();
            EXPECT_TRUE(why.contains("damaged")) << why.toStdString();
            EXPECT_TRUE(snapshot() == before);
        }
    }
}

// A console file whose first record stands under an index that its part of
// the file does not hold, as a changed byte of an index leaves it: a card
// slot's record under entry 0, under a negative entry or under an entry of
// the next slot; a gate entry under the index of channel 5's current gate;
// the scene memory's current data under its own index instead of -2; a part
// of the user-defined keys under the index of the next part. The record is
// named as not loaded, as a record for no entry (or no part): the place its
// index names holds what a new session holds there, not the record; the
// record after it is loaded.
TEST_F(SessionWithTheMemory, ARecordUnderAnIndexItsPartOfTheFileDoesNotHoldIsNamedAndNotStored)
{
    constexpr int kGate = 7;
    constexpr unsigned char kGateRecord = 50;
    constexpr int kScene = 0;
    constexpr int kUserKeys = -2;
    constexpr int kCard = LibKindTable::kPluginKindNumber;
    const LibraryFill::Side editor = LibraryFill::editorSide(*api);
    // What a new session holds in the places the records' indexes name.
    QMap<QPair<int, int>, QByteArray> atNew;
    for (const QPair<int, int>& place : {QPair<int, int> {kCard, 512}, {kCard, 511}, {kCard, 513}, {kGate, 517},
                                         {kScene, 512}, {kUserKeys, 513}})
        atNew.insert(place, editor.read(place.first, place.second));
    LibraryFill::Options options;
    options.entriesPerLibrary = 2;
    options.seed = 5;
    ASSERT_EQ(LibraryFill::fillLibraries(editor, options).failure, 0);
    // The first part of the user-defined keys (element 166, 25 keys a part)
    // made to differ from what a new session holds in each part.
    const int key = value(166, 0, 0);
    write(166, 0, 0, key == api->MAPI_getIndParamMax(166, 0, 0, nullptr) ? key - 1 : key + 1);
    // The records' data, as the filled memory holds them.
    const QByteArray gate5 = editor.read(kGate, 5);
    const QByteArray gate6 = editor.read(kGate, 6);
    const QByteArray card = editor.read(kCard, 1);
    const QByteArray scene = editor.read(kScene, 512);
    const QByteArray userKeys = editor.read(kUserKeys, 0);
    for (const QByteArray* data : {&gate5, &gate6, &card, &scene, &userKeys})
        ASSERT_FALSE(data->isEmpty());
    // The memory then holds other data, its current scene too.
    options.seed = 6;
    ASSERT_EQ(LibraryFill::fillLibraries(editor, options).failure, 0);
    const int fader = value(39, 0, 5);
    write(39, 0, 5, fader == 0 ? 1 : fader - 1);
    ASSERT_NE(editor.read(kScene, 512), scene);

    const struct {
        const char* what;
        unsigned char category;
        short index;
        QByteArray data;
        const char* named;
        int kind;
        int place; // where the index would put it
    } cases[] = {
        {"a card slot's record under entry 0", 0xF2, 0, card, "A Plug-in SLOT #2 record for no entry (0)", kCard, 512},
        {"a card slot's record under a negative entry", 0xF2, -1, card, "A Plug-in SLOT #2 record for no entry (-1)",
         kCard, 511},
        {"a card slot's record under an entry of the next slot", 0xF1, 513, card,
         "A Plug-in SLOT #1 record for no entry (513)", kCard, 513},
        {"a gate entry under channel 5's current gate", kGateRecord, 517, gate5,
         "A Gate Library record for no entry (517)", kGate, 517},
        {"the current scene under its own index", 0x10, 512, scene, "A Scene record for no entry (512)", kScene, 512},
        {"a part of the user-defined keys under the next part's index", 0x43, 513, userKeys,
         "A UDEF Key & Request record for no part of its current data (513)", kUserKeys, 513},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(editor.write(kGate, 6, QByteArray()), 0);
        ASSERT_NE(atNew.value({c.kind, c.place}), c.data);
        companion()->DSL_setFailureText(QString());
        const QByteArray file = consoleFile({{c.category, c.index, c.data}, {kGateRecord, 6, gate6}});
        EXPECT_EQ(loadedStream(*companion(), file, 1), -3);
        EXPECT_EQ(companion()->DSL_failureText(),
                  QStringLiteral("%1 was not loaded.\nThe other records were loaded; what the file did not bring is "
                                 "as in a new session.")
                      .arg(QLatin1String(c.named)));
        EXPECT_EQ(editor.read(c.kind, c.place), atNew.value({c.kind, c.place}));
        EXPECT_EQ(editor.read(kGate, 6), gate6) << "the record after it is loaded";
    }
}

// The console-image records of two saves that differ ("category.index ..."),
// and records one of them lacks.
std::string differingRecords(const QByteArray& image, const QByteArray& other)
{
    QMap<QPair<int, int>, QByteArray> records;
    for (const ImageRecord& r : imageRecords(image))
        records.insert({r.category, r.index}, r.data);
    std::string out;
    for (const ImageRecord& r : imageRecords(other)) {
        const auto at = records.find({r.category, r.index});
        if (at == records.end() || at.value() != r.data)
            out += std::to_string(r.category) + "." + std::to_string(r.index) + " ";
        if (at != records.end())
            records.erase(at);
    }
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        out += "missing " + std::to_string(it.key().first) + "." + std::to_string(it.key().second) + " ";
    return out;
}

// Session A opened, then a session B (or B's console data as a console
// file) whose record of gate entry 5 is not loaded: one byte of its index
// changed, so that it names a factory preset or no entry at all (channel
// 5's current gate); or a console file of one gate record alone, or a
// session without console data. What B's
// records did not bring holds what a new session holds, not A's: gate
// entry 5 is empty, as after File > New, and the memory saves exactly what
// it saves after File > New and B. The message says so.
TEST_F(SessionWithTheMemory, AFileLoadedInPartAfterAnotherHoldsWhatANewSessionHoldsWhereItBroughtNothing)
{
    using namespace ImageBytes;
    constexpr int kGate = 7;
    constexpr unsigned char kGateRecord = 50;
    const LibraryFill::Side editor = LibraryFill::editorSide(*api);
    ASSERT_TRUE(editor.read(kGate, 5).isEmpty()) << "a new session holds no gate entry 5";
    LibraryFill::Options options;
    options.entriesPerLibrary = 2;
    options.seed = 5;
    ASSERT_EQ(LibraryFill::fillLibraries(editor, options).failure, 0);
    HResult result = kFailure;
    const QByteArray b = savedStream(*companion(), 0, &result);
    ASSERT_EQ(result, kOk);
    const QByteArray gate6 = editor.read(kGate, 6);
    // A: other entries and another current scene.
    options.seed = 6;
    ASSERT_EQ(LibraryFill::fillLibraries(editor, options).failure, 0);
    const int fader = value(39, 0, 5);
    write(39, 0, 5, fader == 0 ? 1 : fader - 1);
    const QByteArray a = savedStream(*companion(), 0, &result);
    ASSERT_EQ(result, kOk);
    ASSERT_FALSE(editor.read(kGate, 5).isEmpty());

    const QByteArray image = imageOf(b);
    const qsizetype gates = subFile(image, kGateRecord);
    ASSERT_GT(gates, 0);
    const qsizetype record5 = entry(image, gates, 0);
    ASSERT_EQ(get16(image, record5), 5);
    const auto moved = [&](std::uint16_t index) {
        QByteArray damaged = image;
        put16(damaged, record5, index);
        return damaged;
    };
    const QString rest = QStringLiteral("The other records were loaded; what the file did not bring is as in a new session.");
    const struct {
        const char* what;
        int kind;
        QByteArray image;
        HResult code;
        QString says;
        QByteArray gate6; // what gate entry 6 holds then
    } cases[] = {
        {"a session whose gate entry 5 names a factory preset", 0, moved(4), -5,
         "Gate Library entry 4 was not loaded: a factory preset, kept as the console made it.\n" + rest, gate6},
        {"a session whose gate entry 5 names channel 5's current gate", 0, moved(517), -3,
         "A Gate Library record for no entry (517) was not loaded.\n" + rest, gate6},
        {"a console file whose gate entry 5 names channel 5's current gate", 1, moved(517), -3,
         "A Gate Library record for no entry (517) was not loaded.\n" + rest, gate6},
        {"a console file of gate entry 6 alone", 1, consoleFile({{kGateRecord, 6, gate6}}), kOk, QString(), gate6},
        {"a session without console data", 0, QByteArray(), kOk, QString(), QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray file = c.kind == 0 ? withImage(b, c.image) : c.image;
        ASSERT_EQ(loadedStream(*companion(), c.kind == 0 ? a : imageOf(a), c.kind), kOk);
        companion()->DSL_setFailureText(QString());
        EXPECT_EQ(loadedStream(*companion(), file, c.kind), c.code);
        EXPECT_EQ(companion()->DSL_failureText(), c.says);
        EXPECT_EQ(editor.read(kGate, 5), QByteArray());
        EXPECT_EQ(editor.read(kGate, 6), c.gate6);
        const QByteArray afterA = savedStream(*companion(), c.kind, &result);
        ASSERT_EQ(result, kOk);

        companion()->DSL_eraseCurrentDocument(0);
        EXPECT_EQ(loadedStream(*companion(), file, c.kind), c.code);
        const QByteArray afterNew = savedStream(*companion(), c.kind, &result);
        ASSERT_EQ(result, kOk);
        EXPECT_EQ(differingRecords(c.kind == 0 ? imageOf(afterA) : afterA, c.kind == 0 ? imageOf(afterNew) : afterNew),
                  "");
        EXPECT_TRUE(afterA == afterNew) << "the same file is saved";
    }
}

TEST_F(SessionWithTheMemory, AConsoleFileRecordThatDoesNotFitItsLibraryIsRefusedAndNamed)
{
    constexpr int kGate = 7;
    constexpr unsigned char kGateRecord = 50;
    ASSERT_NO_FATAL_FAILURE(fillEveryEntry());
    const QByteArray gate = read(false, kGate, 45, 32);
    ASSERT_FALSE(gate.isEmpty());
    api->MAPI_setLibData(kGate, 46, 0, nullptr, 0, true);
    api->MAPI_setLibData(kGate, 47, 0, nullptr, 0, true);
    ASSERT_FALSE(api->hasValidData(kGate, 46));

    // A gate record of 39 bytes, then a sound one.
    const QByteArray spoilt = gate + QByteArray(7, '\x5A');
    CSmtDataEncoder encoder;
    encoder.Start(ConsoleImage::kTitle, static_cast<unsigned long>(std::strlen(ConsoleImage::kTitle)), 0);
    encoder.SetData(kGateRecord, 46, spoilt.constData(), static_cast<unsigned long>(spoilt.size()));
    encoder.SetData(kGateRecord, 47, gate.constData(), static_cast<unsigned long>(gate.size()));
    unsigned long length = 0;
    const unsigned char* bytes = encoder.End(&length);
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(bytes), qsizetype(length));
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);

    EXPECT_EQ(companion()->DSL_loadViaStream(in, 1), -6);
    EXPECT_FALSE(api->hasValidData(kGate, 46)) << "nothing of the spoilt record is stored";
    EXPECT_TRUE(api->hasValidData(kGate, 47)) << "the records after it are loaded";
    const QString why = companion()->DSL_failureText();
    EXPECT_TRUE(why.contains("Gate Library entry 46")) << why.toStdString();
    EXPECT_TRUE(why.contains("Data size error.")) << why.toStdString();
}

} // namespace
