// The console image: which records the walk of the library-kind table
// writes, under which indexes (the current titles of the libraries whose
// current data stays out among them), and how a loaded image lands in the
// libraries.

#include "sessiontestsupport.h"

#include "mixcore/library/smtcoder.h"

#include <QDir>

#include <set>
#include <tuple>

namespace {

struct Record {
    int category;
    int index;
    int length;
    bool operator<(const Record& o) const
    {
        return std::tie(category, index, length) < std::tie(o.category, o.index, o.length);
    }
};

std::vector<Record> records(const QByteArray& image)
{
    std::vector<Record> out;
    for (const ImageRecord& r : imageRecords(image))
        out.push_back({r.category, r.index, int(r.data.size())});
    return out;
}

std::vector<int> indexesOf(const std::vector<Record>& all, int category)
{
    std::vector<int> out;
    for (const Record& r : all)
        if (r.category == category)
            out.push_back(r.index);
    return out;
}

// The current data the image carries (the plug-in slots' are not loaded back).
QMap<TableLibraries::Key, QByteArray> loadableCurrents(QMap<TableLibraries::Key, QByteArray> currents)
{
    for (auto it = currents.begin(); it != currents.end();)
        it = it.key().first == LibKindTable::kPluginKindNumber ? currents.erase(it) : std::next(it);
    return currents;
}

class ConsoleImageTest : public SessionTest {
protected:
    QByteArray image()
    {
        QByteArray bytes = save(1);
        EXPECT_EQ(lastResult, kOk);
        return bytes;
    }
};

TEST_F(ConsoleImageTest, EveryEntryAndCurrentDataComeBack)
{
    libraries.fillAll();
    const QByteArray bytes = image();
    EXPECT_TRUE(SmtCheckImage(bytes.constData(), static_cast<unsigned long>(bytes.size()), nullptr));
    const TableLibraries saved = libraries;
    libraries = TableLibraries();
    EXPECT_EQ(load(bytes, 1), kOk);
    EXPECT_EQ(libraries.entries, saved.entries);
    EXPECT_EQ(libraries.currents, loadableCurrents(saved.currents));
    EXPECT_EQ(libraries.cancels, 1);
    EXPECT_EQ(libraries.restores, 1);
}

TEST_F(ConsoleImageTest, RecordsFollowTheLibraryKindTable)
{
    libraries.fillAll();
    libraries.entries.remove({0, 4});        // scene 4 holds no data
    libraries.entries.remove({1965, 512 + 3}); // nor plug-in slot 2's entry 3
    const std::vector<Record> all = records(image());

    // The scene memory numbers from 0: its presets (read-only maximum 1)
    // end at 1; entries 2 to the highest, then its current data under -2;
    // scene 4 as an empty record.
    EXPECT_EQ(indexesOf(all, 0x10), (std::vector<int> {2, 3, 4, 5, 6, -2}));
    const std::set<Record> set(all.begin(), all.end());
    EXPECT_TRUE(set.count({0x10, 4, 0}));
    EXPECT_TRUE(set.count({0x10, 3, TableLibraries::dataSize(0)}));
    // The EQ library numbers from 1: its presets end at 1 + read-only
    // maximum; of its current data (mask 0x33) only its first channel's,
    // which carries the current title.
    EXPECT_EQ(indexesOf(all, 0x31), (std::vector<int> {2, 3, 4, 5, 6, 7, -2}));
    EXPECT_TRUE(set.count({0x31, -2, TableLibraries::dataSize(5)}));
    // The compressor's four rows share one record kind; only the first
    // takes part.
    EXPECT_EQ(indexesOf(all, 0x33), (std::vector<int> {2, 3, 4, 5, 6, 7, -2}));
    // Plug-in slot 2 (512 to 518) under the entry number within the slot,
    // from 1; an entry without data as an empty record, then the current
    // data under -2.
    EXPECT_EQ(indexesOf(all, 0xF2), (std::vector<int> {1, 2, 3, 4, 5, 6, -2}));
    EXPECT_TRUE(set.count({0xF2, 3, 0}));
    EXPECT_TRUE(set.count({0xF2, 4, 1272}));
    // A memory with four current-data indexes: under 0 to 3.
    EXPECT_EQ(indexesOf(all, 0x43), (std::vector<int> {0, 1, 2, 3}));
    EXPECT_EQ(indexesOf(all, 0x50), (std::vector<int> {0}));
}

TEST_F(ConsoleImageTest, LoadingPutsEachRecordInItsPlace)
{
    libraries.fillAll();
    libraries.entries.remove({3, 5});
    libraries.currents.insert({6, 768}, "Output EQ Title 1 and more");
    const QByteArray bytes = image();
    const TableLibraries saved = libraries;
    libraries = TableLibraries();
    libraries.entries.insert({3, 5}, "stale");  // cleared by its empty record
    libraries.entries.insert({3, 999}, "kept"); // not in the file
    EXPECT_EQ(load(bytes, 1), kOk);
    EXPECT_FALSE(libraries.entries.contains({3, 5}));
    EXPECT_EQ(libraries.entries.value({3, 999}), QByteArray("kept"));
    // The first channel's current data of the libraries whose current data
    // stays out of the file gives their current title alone.
    EXPECT_EQ(libraries.currentTitles.keys(), (QList<TableLibraries::Key> {{3, 512}, {4, 768}, {5, 512}, {6, 768},
                                                                            {7, 512}, {8, 512}, {9, 512}, {10, 512}}));
    EXPECT_EQ(libraries.currentTitles.value({6, 768}), QByteArray("Output EQ Title "));
    EXPECT_FALSE(libraries.currents.contains({6, 768}));
    // Each slot's plug-in records land in that slot.
    for (int slot = 0; slot < 4; ++slot) {
        const TableLibraries::Key key {1965, slot * 512 + 4};
        ASSERT_TRUE(saved.entries.contains(key)) << slot;
        EXPECT_EQ(libraries.entries.value(key), saved.entries.value(key)) << slot;
    }
}

TEST_F(ConsoleImageTest, AMissingLibraryOrAFailedReadEndsTheWalk)
{
    libraries.fillAll();
    struct Case {
        const char* what;
        int missing;
        int failCurrent;
    };
    const Case cases[] = {
        {"no EQ library", 5, 9999},
        {"no setup memory", -1, 9999},
        {"a failed current-data read", 9999, -5},
    };
    for (const Case& c : cases) {
        libraries.missingKind = c.missing;
        libraries.failCurrentOf = c.failCurrent;
        save(1);
        EXPECT_EQ(lastResult, kFailure) << c.what;
        // A session stops after its version record.
        EXPECT_EQ(save(0).size(), 70) << c.what;
        EXPECT_EQ(lastResult, kFailure) << c.what;
    }
}

// A slot that describes more entries than its records can number (they
// carry the entry within the slot, 1 to 511): its entry 513 would be filed
// under the number of its entry 1, twice in one image, which no reader
// takes. The save fails, and a file saved before stays as it was, alone in
// its folder.
TEST_F(ConsoleImageTest, AnImageThatWouldHoldARecordTwiceIsNotSaved)
{
    libraries.fillAll();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [kind, name] : {std::pair {0, "show.VTE"}, std::pair {1, "show.RQ8"}}) {
        SCOPED_TRACE(name);
        libraries.pluginEntries = TableLibraries::kEntries;
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_EQ(companion()->DSL_saveFile(kind, path), kOk);
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray before = saved.readAll();
        saved.close();

        libraries.pluginEntries = 520;
        EXPECT_EQ(companion()->DSL_saveFile(kind, path), kFailure);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), before);
        saved.close();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), kind + 1);
    }
}

// A record of a factory preset (entry 0 of a library that numbers from 0
// too) is named as not loaded and never handed to its library, which would
// answer it without storing it; the records after it are loaded. The first
// entry above the presets loads.
TEST_F(ConsoleImageTest, ARecordOfAFactoryPresetIsNamedAndNotStored)
{
    struct Case {
        const char* what;
        unsigned char category;
        int kind;
        short preset; // the record of a preset
        short first;  // the first entry above the presets
        const char* named;
    };
    const Case cases[] = {
        {"the scene memory's entry 0", 0x10, 0, 0, 2, "Scene entry 0"},
        {"the scene memory's last preset", 0x10, 0, 1, 2, "Scene entry 1"},
        {"the EQ library's preset", 0x31, 5, 1, 2, "EQ Library entry 1"},
        {"the effect library's last preset", 0x34, 10, 3, 4, "Effects Library entry 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        libraries = TableLibraries();
        const short first = c.first;
        const QByteArray data = TableLibraries::pattern(TableLibraries::dataSize(c.kind), 1);
        const QByteArray file = consoleFile({{c.category, c.preset, data}, {c.category, first, data}});
        companion()->DSL_setFailureText(QString());
        EXPECT_EQ(load(file, 1), -5);
        EXPECT_EQ(companion()->DSL_failureText(),
                  QStringLiteral("%1 was not loaded: a factory preset, kept as the console made it.\n"
                                 "The other records were loaded; what the file did not bring is as in a new session.")
                      .arg(QLatin1String(c.named)));
        EXPECT_EQ(libraries.writes, 1);
        EXPECT_FALSE(libraries.entries.contains({c.kind, c.preset}));
        EXPECT_EQ(libraries.entries.value({c.kind, first}), data);
    }
}

// Every record that was not loaded is named in file order with its reason,
// a current title as such; of many, the first ten and the number of the
// others. The records between them are loaded.
TEST_F(ConsoleImageTest, EveryRecordNotLoadedIsNamed)
{
    const QByteArray gate = TableLibraries::pattern(TableLibraries::dataSize(7), 1);
    const QByteArray eq = TableLibraries::pattern(TableLibraries::dataSize(5), 2);
    const QByteArray card = TableLibraries::pattern(TableLibraries::kPluginSize, 3);
    libraries.failWriteOf = {5, 512};
    EXPECT_EQ(load(consoleFile({{0x32, 1, gate}, {0x32, 517, gate}, {0x31, -2, eq}, {0x32, 3, gate}}), 1), -5);
    EXPECT_EQ(companion()->DSL_failureText(),
              QStringLiteral("These records were not loaded:\n"
                             "Gate Library entry 1: a factory preset, kept as the console made it.\n"
                             "A Gate Library record for no entry (517).\n"
                             "EQ Library current title: Not available error.\n"
                             "The other records were loaded; what the file did not bring is as in a new session."));
    EXPECT_EQ(libraries.entries.value({7, 3}), gate);
    EXPECT_TRUE(libraries.currentTitles.isEmpty());

    libraries = TableLibraries();
    std::vector<ImageRecord> many;
    for (short index = 600; index < 612; ++index)
        many.push_back({0xF1, index, card});
    many.push_back({0x32, 3, gate});
    EXPECT_EQ(load(consoleFile(many), 1), -3);
    const QStringList lines = companion()->DSL_failureText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 13) << lines.join('|').toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("A Plug-in SLOT #1 record for no entry (600)."));
    EXPECT_EQ(lines[10], QStringLiteral("A Plug-in SLOT #1 record for no entry (609)."));
    EXPECT_EQ(lines[11], QStringLiteral("and 2 more."));
    EXPECT_EQ(libraries.entries.keys(), (QList<TableLibraries::Key> {{7, 3}}));
}

// A file replaces all of the libraries: the image of a new session's
// libraries goes in first, so that whatever the file brings nothing for (an
// entry or current data it leaves out, a record not loaded) holds the new
// session's, and what it brings its own. When the new session's libraries
// cannot be made, the file is refused before anything changes.
TEST_F(ConsoleImageTest, WhatTheFileDoesNotBringHoldsANewSessionsLibraries)
{
    // The new session's libraries: every entry and current data, with data
    // of their own.
    TableLibraries fresh;
    fresh.fillAll();
    for (QByteArray& data : fresh.entries)
        data.fill('N');
    for (QByteArray& data : fresh.currents)
        data.fill('N');
    const QMap<TableLibraries::Key, QByteArray> freshCurrents = loadableCurrents(fresh.currents);
    // The gate library's current title, in its first channel's current data.
    fresh.currents.insert({7, 512}, QByteArray(TableLibraries::dataSize(7), 'N'));
    QByteArray newSession;
    ASSERT_EQ(ConsoleImage::write(fresh, &newSession), kOk);
    libraries.fillAll();
    const TableLibraries before = libraries;
    // Gate entry 3, and a record of the gate library's preset 1.
    const QByteArray gate = TableLibraries::pattern(TableLibraries::dataSize(7), 99);
    const QByteArray file = consoleFile({{0x32, 1, gate}, {0x32, 3, gate}});

    libraries.newSession = newSession;
    libraries.failNewSession = true;
    companion()->DSL_setFailureText(QString());
    EXPECT_EQ(load(file, 1), kFailure);
    EXPECT_EQ(companion()->DSL_failureText(), QStringLiteral("The memory of a new session could not be made."));
    EXPECT_EQ(libraries.writes, 0);
    EXPECT_EQ(libraries.entries, before.entries);

    libraries.failNewSession = false;
    EXPECT_EQ(load(file, 1), -5);
    QMap<TableLibraries::Key, QByteArray> entries = fresh.entries;
    entries.insert({7, 3}, gate);
    EXPECT_EQ(libraries.entries, entries);
    EXPECT_EQ(loadableCurrents(libraries.currents), freshCurrents);
    EXPECT_EQ(libraries.currentTitles.value({7, 512}), QByteArray(16, 'N'));
}

// A library whose current data cannot be read leaves its title out, not
// the file.
TEST_F(ConsoleImageTest, ATitleThatCannotBeReadIsLeftOut)
{
    libraries.fillAll();
    libraries.failCurrentOf = 7;
    const std::vector<Record> all = records(image());
    EXPECT_EQ(indexesOf(all, 0x32), (std::vector<int> {2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(indexesOf(all, 0x31).back(), -2);
    EXPECT_EQ(indexesOf(all, 0x50), (std::vector<int> {0}));
}

TEST_F(ConsoleImageTest, TheLoadTestRefusesAFileOfOneLibrary)
{
    libraries.fillAll();
    const auto loadTest = [this](const QByteArray& bytes) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        return companion()->DSL_loadTest(in, 1);
    };
    EXPECT_EQ(loadTest(image()), kOk);
    EXPECT_EQ(loadTest(QByteArray()), kOk);
    CSmtDataEncoder encoder;
    encoder.Start(ConsoleImage::kTitle, 22, SmtCategory::kSceneFile);
    encoder.SetData(SmtCategory::kScene, 1, "abcd", 4);
    unsigned long length = 0;
    const unsigned char* bytes = encoder.End(&length);
    EXPECT_EQ(loadTest(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(length))), kFailure);
    // Sessions are not asked.
    QByteArray none;
    QDataStream empty(&none, QIODevice::ReadOnly);
    EXPECT_EQ(companion()->DSL_loadTest(empty, 0), kOk);
}

TEST_F(ConsoleImageTest, ABrokenConsoleFileChangesNothing)
{
    libraries.fillAll();
    const QByteArray bytes = image();
    libraries = TableLibraries();
    EXPECT_EQ(load(bytes.left(bytes.size() - 30), 1), SessionFile::kBrokenFile);
    EXPECT_EQ(libraries.writes, 0);
    EXPECT_FALSE(companion()->DSL_failureText().isEmpty());
}

} // namespace
