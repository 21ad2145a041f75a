// Library entries in bulk blocks between the editor and the test console,
// both with their real libraries: both directions, Fast Sync on both sides,
// stored entries, current data and slot-card blocks, and the console's
// failures (a spoilt checksum, a lost block, silence).

#include "tests/mixcore/online/onlinefixture.h"
#include "tests/mixcore/online/testconsolelink.h"

#include "mixcore/libaccess/clibaccessmapi.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/plugin.h"
#include "mixcore/link/bulktransfer.h"
#include "platform/synccompressor/zlibsynccompressor.h"
#include "testconsole/testconsole.h"

namespace {

constexpr int kScene = 0;
constexpr int kPlugin = 1965;
// Every dirty flag but the console's: an edit the console is not told of.
constexpr unsigned kNotToConsole = 0x1FFF & ~0x20u;

class ConsoleBulk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(linkToTestConsole(api, console, prefs, services));
    }
    void TearDown() override
    {
        // The console's sink is cleared before the compressor and the api are released, so
        // anything the console still sends after the test has ended does not reach them.
        console.setSink(nullptr);
        compressor->Release();
        // The fixture expects to hold the api's last reference, so a count other than zero means
        // something still holds the api after the test.
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    // A transfer that keeps what it receives apart (storeApart) or hands it
    // to the editor's memory as the total recall does.
    TBulkTransfer transfer(bool fast = false, bool storeApart = true)
    {
        TBulkTransfer::Hooks hooks;
        if (storeApart)
            hooks.store = [this](int, int index, const QByteArray& data) {
                // Entries are kept by index alone, so a second store of the same index replaces
                // the first.
                stored.insert(index, data);
                return 0L;
            };
        TBulkTransfer::Timing timing;
        // These waits are longer than in the scripted tests because a real library answers here;
        // drainMs is the quiet time each retry waits for before it asks again.
        timing.ackMs = 2000;
        timing.entryMs = 2000;
        timing.drainMs = 60;
        // The compressor is lent only for Fast Sync; the fixture keeps it and releases it in
        // TearDown, so one compressor serves every transfer of a test.
        return TBulkTransfer(*api, 0, fast ? compressor : nullptr, hooks, timing);
    }
    // The editor's data of a kind and index (memory API slot 29).
    QByteArray editorData(int kind, int index) const { return editorLibData(api, kind, index); }
    // A scene stored in the editor with a title of its own.
    QByteArray editorScene(int number, const char* title) const
    {
        CLibAccessMapi scenes(api, kScene, api->mixerMemory()->GetLibrary(kScene), api->mixerMemory()->pluginStore());
        // kNotToConsole leaves the console's dirty flag clear, so the stored scene stays on the
        // editor only and the console's entry keeps empty until a transfer brings it.
        EXPECT_EQ(scenes.Store(std::uint16_t(number), kNotToConsole), kOk);
        EXPECT_EQ(scenes.SetTitle(std::uint16_t(number), title, kNotToConsole), kOk);
        return editorData(kScene, number);
    }
    void setFastSync(bool on)
    {
        // The switch is set on both sides so editor and console agree on the codec; the codec type
        // itself sits in column 0 of the same parameter.
        api->MAPI_setIndParam(398, 1, 0, on ? 1 : 0, 0, IMemAPI::ePostNone);
        console.setConsoleValue(398, 1, 0, on ? 1 : 0);
    }
    int bulkRequests() const
    {
        // Only bulk requests count, by the prefix F07D202A that kScene1Request also begins with.
        int n = 0;
        for (const QByteArray& m : console.received())
            n += m.startsWith(QByteArray::fromHex("F07D202A")) ? 1 : 0;
        return n;
    }
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    TestConsole console;
    MapPrefs prefs;
    NullClientServices services;
    ZlibSyncCompressor* compressor = new ZlibSyncCompressor;
    QMap<int, QByteArray> stored;
    const TBulkTransfer::Row scene {"SCENE___", 'M', kScene, "Scene"};
};

TEST_F(ConsoleBulk, ASceneGoesToTheConsoleAndComesBackWithAndWithoutFastSync)
{
    std::uint32_t codec = 0;
    compressor->codecId(&codec);
    EXPECT_EQ(std::uint32_t(console.consoleValue(398, 0, 0)), codec); // the console's codec type

    // Each pass uses its own number, 11 or 12, so the second pass does not find the first one's
    // entry already on the console.
    for (bool fast : {false, true}) {
        setFastSync(fast);
        const int number = fast ? 12 : 11;
        const QByteArray data = editorScene(number, fast ? "Fast Scene      " : "Plain Scene     ");
        ASSERT_GT(data.size(), 3556) << "a scene takes more than one block";
        ASSERT_TRUE(console.consoleLibraryData(kScene, number).isEmpty());

        EXPECT_EQ(transfer(fast).sendLib(number, scene, data), 0) << fast;
        EXPECT_EQ(console.consoleLibraryData(kScene, number), data) << fast;
        // Titles are 16 characters padded with spaces; the seventeenth byte keeps the array
        // terminated for QByteArray.
        char title[17] = {};
        console.consoleLibrary(kScene, [&](CLibraryBase& l) { return l.GetTitle(std::uint16_t(number), title); });
        EXPECT_EQ(QByteArray(title), QByteArray(fast ? "Fast Scene      " : "Plain Scene     "));

        // Back into the editor's scene memory, read through its entry object.
        ASSERT_EQ(api->MAPI_setLibData(kScene, short(number), 0, nullptr, 0, true), kOk);
        // The entry is cleared first, so lib_valid can only turn true through the reception below.
        QObject* entry = nullptr;
        ASSERT_EQ(api->MAPI_getLibInfo(kScene, short(number), &entry, nullptr, false, 0), kOk);
        ASSERT_FALSE(entry->property("lib_valid").toBool());
        // With storeApart false the received scene goes into the editor's memory, where the entry
        // object shows it.
        EXPECT_EQ(transfer(fast, false).requestLib(number, scene), 0) << fast;
        EXPECT_TRUE(entry->property("lib_valid").toBool());
        EXPECT_EQ(entry->property("lib_buffer").toByteArray(), data) << fast;
        EXPECT_EQ(entry->property("lib_title").toString(),
                  QString::fromLatin1(fast ? "Fast Scene      " : "Plain Scene     "));
    }
}

TEST_F(ConsoleBulk, CurrentDataAndSlotCardBlocksTravelByTheirIndex)
{
    const TBulkTransfer::Row compressors {"COMP____", 'Y', 8, "COMP Library"};
    const TBulkTransfer::Row slot2 {"PLUGIN__", 'N', kPlugin, "Plug-in SLOT #2"};
    QByteArray block(1272, '\0');
    // A repeating pattern with wrapped byte values, so a block that was shifted or cut would not
    // compare equal.
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 5 + 1);
    ASSERT_EQ(api->MAPI_setLibData(kPlugin, 512 + 9, 0, reinterpret_cast<const unsigned char*>(block.constData()),
                                   int(block.size()), true),
              kOk);
    // A mix's compressor (second column) differs on the console at first.
    const QByteArray mix = editorData(8, 768 + 2);
    ASSERT_FALSE(mix.isEmpty());

    EXPECT_EQ(transfer().sendLib(512 + 9, slot2, block), 0);
    EXPECT_EQ(console.consoleLibraryData(kPlugin, 512 + 9), block);
    EXPECT_EQ(transfer().sendLib(768 + 2, compressors, mix), 0);
    EXPECT_EQ(console.consoleLibraryData(8, 768 + 2), mix);

    // The console's slot-card block comes back into the editor's scene 9.
    ASSERT_EQ(api->MAPI_setLibData(kPlugin, 512 + 9, 0, nullptr, 0, true), kOk);
    // The cleared block must differ from the sent one, or the comparison after the request would
    // prove nothing.
    ASSERT_NE(editorData(kPlugin, 512 + 9), block);
    EXPECT_EQ(transfer(false, false).requestLib(512 + 9, slot2), 0);
    EXPECT_EQ(editorData(kPlugin, 512 + 9), block);
}

TEST_F(ConsoleBulk, AnEntryTheConsoleCannotTakeIsAnsweredWithItsResult)
{
    QByteArray data = editorScene(14, "Spoilt          ");
    // A flipped byte in the middle spoils the entry. The result must be neither success nor
    // kNoReply, which shows the console answered with its refusal.
    data[data.size() / 2] = char(data[data.size() / 2] ^ 0x3C);
    const long result = transfer().sendLib(14, scene, data);
    EXPECT_NE(result, 0);
    EXPECT_NE(result, TBulkTransfer::kNoReply);
    EXPECT_TRUE(console.consoleLibraryData(kScene, 14).isEmpty());
}

TEST_F(ConsoleBulk, TheConsolesFailuresEndOrRepeatTheReception)
{
    const QByteArray data = editorScene(5, "On the console  ");
    ASSERT_EQ(console.setConsoleLibraryData(kScene, 5, data), 0);
    struct Case {
        const char* what;
        int number;
        std::function<void()> fail;
        long expected;
        int requests;
    };
    const Case cases[] = {
        {"spoilt checksum: retried", 5, [&] { console.corruptNextReplyChecksum(); }, 0, 2},
        {"lost first block: the wait runs out", 5, [&] { console.dropNextBulkBlocks(1); }, TBulkTransfer::kNoReply, 1},
        {"silent console", 5, [&] { console.setSilent(true); }, TBulkTransfer::kNoReply, 1},
        {"an entry the console does not hold", 6, [] {}, TBulkTransfer::kNoReply, 1},
    };
    for (const Case& c : cases) {
        stored.clear();
        console.clearReceived();
        // The failure is armed only after stored and the received list are cleared, so each case
        // counts its own requests.
        c.fail();
        EXPECT_EQ(transfer().requestLib(c.number, scene), c.expected) << c.what;
        EXPECT_EQ(bulkRequests(), c.requests) << c.what;
        // Something is stored only on success, and then it must be the console's scene as it was
        // written.
        EXPECT_EQ(stored.contains(c.number), c.expected == 0) << c.what;
        if (c.expected == 0)
            EXPECT_EQ(stored.value(c.number), data) << c.what;
        // Silence is switched off again and the console's traffic is let finish, so the next case
        // does not see this one's late replies.
        console.setSilent(false);
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    }
}

} // namespace
