// Library access through the memory API: descriptions, cached entry objects,
// raw reads and writes by kind and index, library-file marks, user read-only
// maxima and the output-EQ flag.
#include "libaccesstest.h"

#include "mixcore/libaccess/clibaccessfile.h"
#include "mixcore/libaccess/libentryimage.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "tests/common/questionanswer.h"
#include "tests/common/waituntil.h"

#include <QVariant>

#include <functional>
#include <tuple>

namespace {

using TestWait::waitUntil;

// Library kind under which the memory API serves slot-card blocks in these tests, besides the
// ordinary library kinds and the negative collection kinds.
constexpr int kPlugin = 1965;
// Generic refusal code. Some calls instead return the specific codes -3 and -6, so the tests
// compare against those where the exact code matters.
constexpr HResult kRefused = kFailure;

// Fixture that records every libAttrChanged signal as a (kind, entry, attribute) triple in
// changes, so tests can check which attribute changes a call announced.
struct MemApiLibraries : LibAccessTest {
    void SetUp() override
    {
        LibAccessTest::SetUp();
        // The signal comes from the companion QObject that MAPI_qself hands back. If that object
        // is not a CorvoIMemAPIQObject, the ASSERT ends the test before any connection is made.
        auto* companion = qobject_cast<CorvoIMemAPIQObject*>(api->MAPI_qself());
        ASSERT_NE(companion, nullptr);
        // receiver is the connection's context object, so the connection is dropped when the
        // fixture's receiver is destroyed and the lambda never runs after the fixture is gone.
        QObject::connect(companion, &CorvoIMemAPIQObject::libAttrChanged, &receiver,
                         [this](int kind, int entry, int attribute) { changes.emplace_back(kind, entry, attribute); });
    }
    // Polls through waitUntil until the exact triple appears among the recorded changes and
    // returns waitUntil's verdict. Clearing changes first keeps earlier signals from matching.
    bool changeReported(int kind, int entry, int attribute)
    {
        return waitUntil([&] {
            return std::find(changes.begin(), changes.end(), std::tuple(kind, entry, attribute)) != changes.end();
        });
    }
    // Asks only for the entry object (info is nullptr, record kind 0). fileSide picks the
    // file-side or console-side object. A failing call is recorded by EXPECT_EQ and still returns
    // whatever entry holds, which starts as nullptr.
    QObject* entryObject(int kind, int index, bool fileSide = false) const
    {
        QObject* entry = nullptr;
        EXPECT_EQ(api->MAPI_getLibInfo(kind, short(index), &entry, nullptr, fileSide, 0), kOk);
        return entry;
    }
    // Reads into a 30000-byte buffer and trims it to the size the call reports. Any result other
    // than kOk gives an empty array, so a refused read and an empty entry look alike here. current
    // is passed as the call's first argument.
    QByteArray read(int kind, int index, bool current = false) const
    {
        QByteArray out(30000, '\0');
        int size = 0;
        if (api->MAPI_getLibData(current, kind, short(index), 0, reinterpret_cast<unsigned char*>(out.data()),
                                 int(out.size()), &size)
            != kOk)
            return {};
        return out.left(size);
    }
    // Writes the whole array at offset 0. An empty array passes size 0, which the tests use to
    // clear an entry. fromFile defaults to true.
    HResult write(int kind, int index, const QByteArray& data, bool fromFile = true) const
    {
        return api->MAPI_setLibData(kind, short(index), 0, reinterpret_cast<const unsigned char*>(data.constData()),
                                    int(data.size()), fromFile);
    }

    QObject receiver;
    std::vector<std::tuple<int, int, int>> changes;
};

TEST_F(MemApiLibraries, DescriptionsOfLibrariesCollectionsAndSlotCardData)
{
    struct Case {
        const char* what;
        int kind;
        unsigned char recordKind;
        HResult result;
        unsigned short lowest, highest, readOnlyMax;
        unsigned long dataSize; // 0: not checked here
    };
    const Case cases[] = {
        {"slot card, another record kind", kPlugin, 0xF1, kOk, 0, 500, 1, 1272},
        {"slot card, third slot", kPlugin, 0xF3, kOk, 1024, 1524, 1, 1272},
        {"slot card, fourth slot", kPlugin, 0xF4, kOk, 1536, 2036, 1, 1272},
        {"slot card, no slot's record kind", kPlugin, 0x10, kOk, 0, 500, 1, 1272},
        {"scene memory", 0, 0, kOk, 0, 500, 0, 0},
        {"input EQ with 40 presets", int(LibKind::kInputEQ), 0, kOk, 1, 199, 40, 0},
        {"compressor with 36 presets", int(LibKind::kComp), 0, kOk, 1, 199, 36, 0},
        {"no library 12", 12, 0, kRefused, 0, 0, 0, 0},
        {"no collection 21", -21, 0, kRefused, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        IMemAPI::TLibData info;
        info.highest = 7777; // every field is cleared first
        // Preset to a non-null value, so a call that left the pointer untouched would fail the
        // nullptr check below.
        QObject* entry = &receiver;
        EXPECT_EQ(api->MAPI_getLibInfo(c.kind, 5, &entry, &info, false, c.recordKind), c.result) << c.what;
        EXPECT_EQ(info.lowest, c.lowest) << c.what;
        EXPECT_EQ(info.highest, c.highest) << c.what;
        EXPECT_EQ(info.readOnlyMax, c.readOnlyMax) << c.what;
        if (c.dataSize)
            EXPECT_EQ(info.dataSize, c.dataSize) << c.what;
        // Slot-card kinds and refused calls must give back no entry object; a non-null value here
        // would be a stale pointer.
        if (c.kind == kPlugin || c.result != kOk)
            EXPECT_EQ(entry, nullptr) << c.what;
    }

    // A library's size is its entry's; a collection gives its banks and bank size.
    IMemAPI::TLibData scenes;
    ASSERT_EQ(api->MAPI_getLibInfo(0, 0, nullptr, &scenes, false, 0), kOk);
    EXPECT_EQ(scenes.dataSize, library(0)->GetDataSize());
    // A scene's dataSize is exactly the number of bytes a read of scene 5 returns.
    EXPECT_EQ(int(scenes.dataSize), read(0, 5).size());
    IMemAPI::TLibData setup;
    QObject* none = &receiver;
    // Kind -1 is a collection: it reports a size but gives no entry object. Its dataSize matches
    // the block read at index 512.
    ASSERT_EQ(api->MAPI_getLibInfo(-1, 0, &none, &setup, false, 0), kOk);
    EXPECT_EQ(none, nullptr);
    EXPECT_GE(setup.highest, 1);
    EXPECT_EQ(int(setup.dataSize), read(-1, 512).size());
}

TEST_F(MemApiLibraries, OneEntryObjectPerKindIndexAndSide)
{
    // Entry objects are cached per kind, index and side: asking again returns the same pointer,
    // while the file side or another index yields a different one.
    QObject* scene = entryObject(0, 5);
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(qobject_cast<CCorvoLibInfo*>(scene), nullptr);
    EXPECT_EQ(entryObject(0, 5), scene);
    QObject* fileScene = entryObject(0, 5, true);
    EXPECT_NE(fileScene, scene);
    EXPECT_EQ(entryObject(0, 5, true), fileScene);
    EXPECT_NE(entryObject(0, 6), scene);

    QObject* eq = entryObject(int(LibKind::kInputEQ), 45);
    EXPECT_NE(eq, nullptr);
    // Input EQ entries are CCorvoLibInfoBase objects but not CCorvoLibInfo objects, unlike scene
    // entries.
    EXPECT_EQ(qobject_cast<CCorvoLibInfo*>(eq), nullptr);
    EXPECT_NE(qobject_cast<CCorvoLibInfoBase*>(eq), nullptr);

    // The entry object works on the console-side library.
    eq->setProperty("lib_store", true);
    EXPECT_TRUE(eq->property("lib_recallstoreerr").toString().isNull());
    EXPECT_TRUE(hasData(LibKind::kInputEQ, 45));
    EXPECT_FALSE(entryObject(int(LibKind::kInputEQ), 45, true)->property("lib_valid").toBool());

    // Numbers the library does not have get no entry object.
    for (int index : {-1, 0, 200, 0x7FFF}) {
        QObject* entry = &receiver;
        EXPECT_EQ(api->MAPI_getLibInfo(int(LibKind::kInputEQ), short(index), &entry, nullptr, false, 0), kRefused)
            << index;
        EXPECT_EQ(entry, nullptr) << index;
    }
}

TEST_F(MemApiLibraries, ClearingAllLibraryUndoReachesEveryEntryObject)
{
    QObject* a = entryObject(int(LibKind::kInputEQ), 45);
    QObject* b = entryObject(0, 7, true);
    // Each object gets undo history before clearAllLibUndo: a store for the console-side EQ entry
    // and two title changes for the file-side scene entry. The single call must clear both.
    a->setProperty("lib_store", true);
    b->setProperty("lib_title", QStringLiteral("x"));
    b->setProperty("lib_title", QStringLiteral("y"));
    ASSERT_TRUE(a->property("lib_has_undo").toBool());
    ASSERT_TRUE(b->property("lib_has_undo").toBool());
    api->clearAllLibUndo();
    EXPECT_FALSE(a->property("lib_has_undo").toBool());
    EXPECT_FALSE(b->property("lib_has_undo").toBool());
}

TEST_F(MemApiLibraries, StoredEntriesMoveByKindAndIndex)
{
    ASSERT_EQ(consoleAccessor(LibKind::kInputEQ)->Store(45, 0x1FFF), kOk);
    const QByteArray entry = read(int(LibKind::kInputEQ), 45);
    ASSERT_EQ(entry.size(), int(library(LibKind::kInputEQ)->GetDataSize()));

    // Entry 46 must start empty so the write below is what makes it valid.
    ASSERT_FALSE(api->hasValidData(int(LibKind::kInputEQ), 46));
    changes.clear();
    EXPECT_EQ(write(int(LibKind::kInputEQ), 46, entry), kOk);
    EXPECT_TRUE(api->hasValidData(int(LibKind::kInputEQ), 46));
    EXPECT_EQ(read(int(LibKind::kInputEQ), 46), entry);
    // A memory-API write announces attribute 0 for the written kind and index.
    EXPECT_TRUE(changeReported(int(LibKind::kInputEQ), 46, 0));

    // No data clears the entry; clearing an empty one is no failure.
    EXPECT_EQ(write(int(LibKind::kInputEQ), 46, {}), kOk);
    // An empty write clears the entry and returns kOk, and so does repeating it on the now-empty
    // entry.
    EXPECT_FALSE(api->hasValidData(int(LibKind::kInputEQ), 46));
    EXPECT_EQ(write(int(LibKind::kInputEQ), 46, {}), kOk);

    // A scene is cleared as the scene list clears it.
    ASSERT_EQ(consoleAccessor(LibKind::kScene)->Store(9, 0x1FFF), kOk);
    EXPECT_EQ(write(0, 9, {}), kOk);
    EXPECT_FALSE(hasData(LibKind::kScene, 9));

    // A spoilt entry is refused by the library and changes nothing.
    QByteArray spoilt = entry;
    // Flipping bits in the middle byte damages the record, so the library refuses it and entry 47
    // stays empty.
    spoilt[spoilt.size() / 2] = char(spoilt[spoilt.size() / 2] ^ 0x5A);
    EXPECT_NE(write(int(LibKind::kInputEQ), 47, spoilt), kOk);
    EXPECT_FALSE(api->hasValidData(int(LibKind::kInputEQ), 47));
}

TEST_F(MemApiLibraries, AFactoryPresetIsLeftAloneWithSuccess)
{
    // Index 3 lies below the input EQ readOnlyMax of 40 reported in the descriptions test. Writing
    // over it or clearing it returns kOk, yet the preset bytes stay as they were and a change is
    // still announced.
    ASSERT_EQ(consoleAccessor(LibKind::kInputEQ)->Store(45, 0x1FFF), kOk);
    const QByteArray user = read(int(LibKind::kInputEQ), 45);
    const QByteArray preset = read(int(LibKind::kInputEQ), 3);
    ASSERT_FALSE(preset.isEmpty());
    ASSERT_NE(preset, user);
    changes.clear();
    EXPECT_EQ(write(int(LibKind::kInputEQ), 3, user), kOk);
    EXPECT_EQ(write(int(LibKind::kInputEQ), 3, {}), kOk);
    EXPECT_EQ(read(int(LibKind::kInputEQ), 3), preset);
    EXPECT_TRUE(changeReported(int(LibKind::kInputEQ), 3, 0));
}

TEST_F(MemApiLibraries, CurrentDataUseTheColumnAndChannelOfTheirRow)
{
    // Compressor current data: 512.. input channels (column 0), 768.. mixes
    // (column 1). A read and a write of one index meet the same channel.
    const int kind = int(LibKind::kComp);
    // With the compressor, index 768 + n reads mix n's current data (column 1) and 512 + n reads
    // input channel n's (column 0), each at its column's size.
    const QByteArray mix3 = read(kind, 768 + 3);
    const QByteArray in3 = read(kind, 512 + 3);
    ASSERT_FALSE(mix3.isEmpty());
    ASSERT_FALSE(in3.isEmpty());
    EXPECT_EQ(mix3.size(), int(library(LibKind::kComp)->GetDataSize(1)));

    const QByteArray mix5 = read(kind, 768 + 5);
    ASSERT_EQ(write(kind, 768 + 5, mix3), kOk);
    // After copying mix 3's block onto mix 5, the two read the same. The input channel with the
    // same offset keeps its own size.
    EXPECT_EQ(read(kind, 768 + 5), read(kind, 768 + 3));
    EXPECT_EQ(read(kind, 512 + 5).size(), in3.size());

    // Indexes past every row, and kinds that name nothing.
    struct Case {
        int kind;
        int index;
    };
    // 1400 and 4000 lie past every compressor row, 12 and -21 name no library or collection, and
    // negative indexes name no row. Reads of these give kRefused while writes give -3.
    const Case refused[] = {{kind, 1400}, {kind, 4000}, {12, 0}, {-21, 0}, {kind, -1}, {-1, -5}, {0, -1}};
    for (const Case& c : refused) {
        int size = 99;
        unsigned char buffer[8] = {};
        EXPECT_EQ(api->MAPI_getLibData(false, c.kind, short(c.index), 0, buffer, 8, &size), kRefused)
            << c.kind << " " << c.index;
        EXPECT_EQ(write(c.kind, c.index, mix5), -3) << c.kind << " " << c.index;
    }
    // A buffer too small for the block is refused.
    unsigned char small[16] = {};
    // A 16-byte buffer cannot hold a whole block, so the read is refused instead of being cut
    // short. A null size pointer is accepted.
    EXPECT_EQ(api->MAPI_getLibData(false, kind, 768, 0, small, 16, nullptr), kRefused);
    EXPECT_EQ(api->MAPI_getLibData(false, -1, 512, 0, small, 16, nullptr), kRefused);
}

TEST_F(MemApiLibraries, AnEntryOfASmallerColumnWritesBackAsItReads)
{
    // Output EQ entries of column 1 are smaller than the library's entry
    // size; they read at the entry size and must write back as they read.
    const int kind = int(LibKind::kOutputEQ);
    // The current flag with index 1024 + 2 reads current data of column 1, which is shorter than
    // an output EQ entry. Writing it to entry 70 stores it at the full entry size.
    const QByteArray column1 = read(kind, 1024 + 2, true);
    ASSERT_LT(column1.size(), int(library(LibKind::kOutputEQ)->GetDataSize()));
    ASSERT_EQ(write(kind, 70, column1), kOk);
    const QByteArray stored = read(kind, 70);
    ASSERT_EQ(stored.size(), int(library(LibKind::kOutputEQ)->GetDataSize()));

    // The padded entry must go back both to another entry and to column 1's current data. The
    // current data then reads back at the column's shorter size, equal to the original.
    EXPECT_EQ(write(kind, 71, stored), kOk);
    EXPECT_EQ(read(kind, 71), stored);
    EXPECT_EQ(write(kind, 1024 + 5, stored), kOk) << "into current data of the entry's column";
    EXPECT_EQ(read(kind, 1024 + 5, true), column1);
    // The image still has to be whole and sound.
    QByteArray spoilt = stored;
    spoilt[30] = char(spoilt[30] ^ 0x21);
    EXPECT_NE(write(kind, 72, spoilt), kOk);
    // Cutting one byte from the column's length leaves an incomplete image, which is refused.
    EXPECT_NE(write(kind, 72, stored.left(column1.size() - 1)), kOk);
}

TEST_F(MemApiLibraries, ARecordLongerThanItsColumnIsTakenOnlyWithZerosBehindIt)
{
    ASSERT_EQ(consoleAccessor(LibKind::kScene)->Store(9, 0x1FFF), kOk);
    ASSERT_EQ(consoleAccessor(LibKind::kGate)->Store(45, 0x1FFF), kOk);
    const QByteArray scene = read(0, 9);
    const QByteArray gate = read(int(LibKind::kGate), 45);
    const int compKind = int(LibKind::kComp);
    const QByteArray comp = read(compKind, 768 + 3, true);
    // Sizes these cases rely on: a scene reads 15776 bytes and a gate record 32, so the gate with
    // 7 extra bytes is 39.
    ASSERT_EQ(scene.size(), 15776);
    ASSERT_EQ(gate.size(), 32);
    ASSERT_FALSE(comp.isEmpty());
    const auto junk = [](int n) { return QByteArray(n, '\x5A'); };
    const auto zeros = [](int n) { return QByteArray(n, '\0'); };
    struct Case {
        const char* what;
        int kind;
        int index;
        bool current;
        QByteArray data;
        HResult result;
    };
    // Bytes past a record's size are accepted only when all are zero. The same extra bytes as 0x5A
    // give -6 and leave the entry as it was.
    const Case cases[] = {
        {"a scene with 1,000 bytes of junk behind it", 0, 10, false, scene + junk(1000), -6},
        {"a gate record of 39 bytes", int(LibKind::kGate), 46, false, gate + junk(7), -6},
        {"current data with one byte of junk behind it", compKind, 768 + 5, true, comp + junk(1), -6},
        {"a scene with zeros behind it", 0, 11, false, scene + zeros(1000), kOk},
        {"a gate record with zeros behind it", int(LibKind::kGate), 47, false, gate + zeros(7), kOk},
        {"current data with zeros behind it", compKind, 768 + 6, true, comp + zeros(16), kOk},
    };
    for (const Case& c : cases) {
        const QByteArray before = read(c.kind, c.index, c.current);
        EXPECT_EQ(write(c.kind, c.index, c.data), c.result) << c.what;
        const QByteArray after = read(c.kind, c.index, c.current);
        // On success only the common prefix is compared, since the stored entry keeps just its
        // column's size.
        if (c.result == kOk)
            EXPECT_EQ(after.left(c.data.size()), c.data.left(after.size())) << c.what << ": taken at its column's size";
        else
            EXPECT_EQ(after, before) << c.what << ": nothing stored";
    }
}

TEST_F(MemApiLibraries, EveryWritePathTakesAnEntryOfASmallerColumnAlike)
{
    // An output channel entry of a matrix channel (column 1) reads at the
    // entry size, zeros behind its column; each way of writing an entry
    // takes it back so, and refuses it with anything else behind the column.
    const int kind = int(LibKind::kOutputChannel);
    // Column 1 current data of the output channel library is shorter than an entry. Once stored in
    // entry 60 it reads at full size, with column1 as its prefix and zeros behind it.
    const QByteArray column1 = read(kind, 1024 + 2, true);
    ASSERT_EQ(write(kind, 60, column1), kOk);
    const QByteArray stored = read(kind, 60);
    ASSERT_LT(column1.size(), stored.size());
    ASSERT_EQ(stored.left(column1.size()), column1);
    QByteArray junk = stored;
    // A nonzero last byte sits behind column 1's length, so every write path must refuse this
    // array.
    junk[junk.size() - 1] = '\x5A';

    const auto bytes = [](const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); };
    const auto size = [](const QByteArray& b) { return static_cast<unsigned>(b.size()); };
    // Wraps one record as a whole image under number 61, for the SetDataAll paths.
    const auto image = [](const QByteArray& record) { return LibEntryImage::encode({{61, record}}); };
    auto console = consoleAccessor(LibKind::kOutputChannel);
    // File-side accessor over the same library, holding a single entry at position 0.
    CLibAccessFile file(api, kind, library(LibKind::kOutputChannel), plugins());
    // Reads the file entry through GetData, which hands back a new[] buffer that is freed here. A
    // failed GetData gives an empty array.
    const auto held = [&file](int) {
        unsigned char* data = nullptr;
        int length = 0;
        const QByteArray out = file.GetData(0, &data, length) == kOk ? QByteArray(reinterpret_cast<const char*>(data), length)
                                                                       : QByteArray();
        delete[] data;
        return out;
    };
    const auto inLibrary = [this, kind](int number) { return read(kind, number); };
    const struct {
        const char* path;
        int number;
        std::function<HResult(int, const QByteArray&)> write;
        std::function<QByteArray(int)> read;
    } paths[] = {
        {"the memory API", 61, [&](int n, const QByteArray& r) { return write(kind, n, r); }, inLibrary},
        {"the console side's SetData", 62,
         [&](int n, const QByteArray& r) { return console->SetData(std::uint16_t(n), bytes(r), size(r), 0x1FFF, true); },
         inLibrary},
        {"the console side's whole image", 63,
         [&](int n, const QByteArray& r) {
             const QByteArray i = image(r);
             return console->SetDataAll(std::uint16_t(n), bytes(i), size(i), 0x1FFF, true);
         },
         inLibrary},
        {"the file side's SetData", 0,
         [&](int, const QByteArray& r) { return file.SetData(0, bytes(r), size(r), 0x1FFF, true); }, held},
        {"the file side's whole image", 0,
         [&](int, const QByteArray& r) {
             const QByteArray i = image(r);
             return file.SetDataAll(0, bytes(i), size(i), 0x1FFF, true);
         },
         held},
    };
    // The file entry is cleared on each pass so the file paths do not see data left by an earlier
    // path.
    for (const auto& p : paths) {
        file.Clear(0);
        const QByteArray before = p.read(p.number);
        // The junk write must fail and leave the entry unchanged, while the padded stored array
        // written the same way must read back exactly.
        EXPECT_NE(p.write(p.number, junk), kOk) << p.path;
        EXPECT_EQ(p.read(p.number), before) << p.path << ": nothing written";
        EXPECT_EQ(p.write(p.number, stored), kOk) << p.path;
        EXPECT_EQ(p.read(p.number), stored) << p.path;
    }
}

TEST_F(MemApiLibraries, CollectionCurrentDataMoveByBank)
{
    const QByteArray setup = read(-1, 512);
    ASSERT_FALSE(setup.isEmpty());
    // A setup collection's current block at 512 round-trips unchanged. Unlike a library entry, a
    // null, zero-length write gives -3 instead of clearing.
    EXPECT_EQ(write(-1, 512, setup), kOk);
    EXPECT_EQ(read(-1, 512), setup);
    EXPECT_EQ(api->MAPI_setLibData(-1, 512, 0, nullptr, 0, true), -3);
}

TEST_F(MemApiLibraries, SlotCardBlocksAreWholeAndFollowTheirScene)
{
    const auto data = pattern(3);
    const QByteArray block(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    // A slot-card index is slot times 512 plus the scene: 2 * 512 + 7 is slot 3, scene 7, which
    // pluginBlock addresses as (2, 7).
    const int index = 2 * 512 + 7; // slot 3, scene 7
    EXPECT_EQ(write(kPlugin, index, block), kOk);
    EXPECT_EQ(pluginBlock(2, 7), data);
    EXPECT_EQ(read(kPlugin, index), block);

    // A 100-byte block is not whole and gives -6. 4 * 512 + 7 = 2055 is past the fourth slot's
    // range (1536..2036), and 501 is past slot one's 0..500, so both give -3.
    EXPECT_EQ(write(kPlugin, index, block.left(100)), -6);
    EXPECT_EQ(write(kPlugin, 4 * 512 + 7, block), -3);
    EXPECT_EQ(write(kPlugin, 501, block), -3);
    EXPECT_EQ(write(kPlugin, -1, block), -3);
    unsigned char small[100] = {};
    // A 100-byte buffer cannot hold the block, so the read is refused. Reading past the slots
    // returns an empty array.
    EXPECT_EQ(api->MAPI_getLibData(false, kPlugin, short(index), 0, small, 100, nullptr), kRefused);
    EXPECT_EQ(read(kPlugin, 4 * 512), QByteArray());

    // An empty write clears the slot-card block, so it no longer matches the pattern.
    EXPECT_EQ(write(kPlugin, index, {}), kOk);
    EXPECT_NE(pluginBlock(2, 7), data);

    // A slot-card entry holds data exactly when its scene does.
    EXPECT_FALSE(api->hasValidData(kPlugin, 512 + 7));
    ASSERT_EQ(consoleAccessor(LibKind::kScene)->Store(7, 0x1FFF), kOk);
    EXPECT_TRUE(api->hasValidData(kPlugin, 512 + 7));
    EXPECT_FALSE(api->hasValidData(kPlugin, 512 + 8));
}

TEST_F(MemApiLibraries, ClearUnprotectsFirst)
{
    auto eq = consoleAccessor(LibKind::kInputEQ);
    ASSERT_EQ(eq->Store(45, 0x1FFF), kOk);
    // The protected entry is still cleared, and kind 12 gives -108.
    ASSERT_EQ(eq->SetProtect(45, true, 0x1FFF), kOk);
    EXPECT_EQ(api->clear(int(LibKind::kInputEQ), 45, 0x1FFF), kOk);
    EXPECT_FALSE(hasData(LibKind::kInputEQ, 45));
    EXPECT_EQ(api->clear(12, 45, 0x1FFF), -108);
}

TEST_F(MemApiLibraries, LibraryFileMarksAndNames)
{
    // Kind 12 is refused for both marks and names. The dirty query returns false and writes 0 to
    // result.
    EXPECT_EQ(api->MAPI_setLibFileDirty(12, true), kRefused);
    EXPECT_EQ(api->MAPI_setLibFileName(12, QStringLiteral("x")), kRefused);
    long result = 1;
    EXPECT_FALSE(api->MAPI_libFileDirty(12, &result));
    EXPECT_EQ(result, 0);
    // Library 3 has no file name until one is set. A null result pointer is accepted.
    EXPECT_TRUE(api->MAPI_libFileName(3, &result).isNull());
    ASSERT_EQ(api->MAPI_setLibFileName(3, QStringLiteral("Channels.lib")), kOk);
    EXPECT_EQ(api->MAPI_libFileName(3, nullptr), QStringLiteral("Channels.lib"));

    // Nothing marked: no question.
    EXPECT_TRUE(api->canResetLibFile(nullptr));

    // Marking 9 and 0 and unmarking 4 makes canResetLibFile ask before resetting.
    ASSERT_EQ(api->MAPI_setLibFileDirty(9, true), kOk);
    ASSERT_EQ(api->MAPI_setLibFileDirty(0, true), kOk);
    ASSERT_EQ(api->MAPI_setLibFileDirty(4, false), kOk);
    // The question is asked each time with No as the default button. No keeps the marks and
    // returns false. Yes returns true and drops them, so 9 is clean afterwards and the final call
    // asks nothing.
    for (auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        TestDialogs::QuestionAnswer question;
        question.answerNext(answer);
        EXPECT_EQ(api->canResetLibFile(nullptr), answer == QMessageBox::Yes);
        EXPECT_TRUE(question.asked);
        EXPECT_EQ(question.caption, QStringLiteral("Current Session"));
        EXPECT_EQ(question.text,
                  QStringLiteral("Library file has been modified. Close Current Session anyway?\n\n(Scene/GEQ)"));
        EXPECT_EQ(question.defaultButton, QMessageBox::No);
        EXPECT_EQ(api->MAPI_libFileDirty(0, nullptr), answer == QMessageBox::No);
    }
    EXPECT_FALSE(api->MAPI_libFileDirty(9, nullptr));
    EXPECT_TRUE(api->canResetLibFile(nullptr));
}

TEST_F(MemApiLibraries, UserReadOnlyMaximaAreSavedAndRestored)
{
    // Kind 12 reports a zero maximum and no user read-only data.
    EXPECT_EQ(api->getLibUserReadOnlyMax(12), 0);
    EXPECT_EQ(api->hasLibUserReadOnlyData(12), 0);
    EXPECT_FALSE(api->MAPI_hasLibUserReadOnlyData());

    changes.clear();
    // Setting scene maximum 10 announces (0, 0, 0) and marks console entry 10 user read-only.
    ASSERT_EQ(api->setLibUserReadOnlyMax(0, 10, false), kOk);
    EXPECT_TRUE(changeReported(0, 0, 0));
    EXPECT_EQ(api->MAPI_getLibUserReadOnlyMax(), 10);
    EXPECT_TRUE(api->MAPI_hasLibUserReadOnlyData());
    EXPECT_TRUE(consoleEntry(0, 10)->property("lib_user_read_only").toBool());

    // Cancelling saves the maximum and sets it to 0, clearing entry 10's mark. The second cancel
    // finds 0 and keeps the saved 10, so restore brings back 10.
    api->cancelLibUserReadOnly(true);
    api->cancelLibUserReadOnly(true); // the maximum saved first is kept
    EXPECT_EQ(api->MAPI_getLibUserReadOnlyMax(), 0);
    EXPECT_FALSE(consoleEntry(0, 10)->property("lib_user_read_only").toBool());
    api->restoreLibUserReadOnly(true);
    EXPECT_EQ(api->MAPI_getLibUserReadOnlyMax(), 10);
    api->cancelLibUserReadOnly(true);
    // After a cancel, setting 4 with the last argument true and restoring returns to the saved 10.
    // A second restore has nothing saved and leaves 10.
    api->setLibUserReadOnlyMax(0, 4, true);
    api->restoreLibUserReadOnly(true);
    api->restoreLibUserReadOnly(true); // the saved maxima were used up
    EXPECT_EQ(api->MAPI_getLibUserReadOnlyMax(), 10);
}

TEST_F(MemApiLibraries, TheLibraryFlags)
{
    EXPECT_FALSE(api->isUpdateLibUserReadOnlyData());
    EXPECT_EQ(api->MAPI_setUpdateLibUserReadOnlyData(true), kOk);
    EXPECT_TRUE(api->isUpdateLibUserReadOnlyData());
    api->setIgnoreLibUserReadOnlyMaxMsg(true);
    EXPECT_TRUE(api->ignoreLibUserReadOnlyMaxMsg());

    changes.clear();
    // Turning on the output EQ PEQ flag announces (6, 0, 0). The output EQ store then reports
    // variant 3.
    EXPECT_EQ(api->MAPI_setOutEQLibPEQ(true), kOk);
    EXPECT_TRUE(api->MAPI_isOutEQLibPEQ());
    EXPECT_TRUE(changeReported(6, 0, 0));
    // An output-EQ store then works on the GEQ-selected channel's PEQ column.
    unsigned short variant = 0;
    unsigned short channel = 0;
    EXPECT_TRUE(consoleAccessor(LibKind::kOutputEQ)->getStoreRecallParams(variant, channel));
    EXPECT_EQ(variant, 3);
}

} // namespace
