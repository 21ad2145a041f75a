// Library entries in bulk blocks between the editor and the test console:
// both directions, Fast Sync on both sides, and the console's failures (a
// spoilt checksum, a lost block, silence).

#include "tests/mixcore/online/onlinefixture.h"
#include "tests/mixcore/online/testconsolelink.h"

#include "mixcore/link/bulktransfer.h"
#include "platform/synccompressor/zlibsynccompressor.h"
#include "testconsole/testconsole.h"

namespace {

constexpr std::uint8_t kGateLetter = 'G';

class ConsoleBulk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(linkToTestConsole(api, console, prefs, services));
    }
    void TearDown() override
    {
        console.setSink(nullptr);
        compressor->Release();
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    TBulkTransfer transfer(bool fast = false)
    {
        TBulkTransfer::Hooks hooks;
        hooks.store = [this](int, int index, const QByteArray& data) {
            stored.insert(index, data);
            return 0L;
        };
        TBulkTransfer::Timing timing;
        timing.ackMs = 2000;
        timing.entryMs = 2000;
        timing.drainMs = 60;
        return TBulkTransfer(*api, 0, fast ? compressor : nullptr, hooks, timing);
    }
    void setFastSync(bool on)
    {
        api->MAPI_setIndParam(398, 1, 0, on ? 1 : 0, 0, IMemAPI::ePostNone);
        console.setConsoleValue(398, 1, 0, on ? 1 : 0);
    }
    int bulkRequests() const
    {
        int n = 0;
        for (const QByteArray& m : console.received())
            n += m.startsWith(QByteArray::fromHex("F07D202A")) ? 1 : 0;
        return n;
    }
    // Bytes of the bulk blocks the console has sent (as the editor received them).
    static QByteArray entry(int size)
    {
        QByteArray data(size, '\0');
        for (int i = 0; i < size; i += 13)
            data[i] = char(i % 200);
        return data;
    }

    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    TestConsole console;
    MapPrefs prefs;
    NullClientServices services;
    ZlibSyncCompressor* compressor = new ZlibSyncCompressor;
    QMap<int, QByteArray> stored;
    const TBulkTransfer::Row gate {"GATE____", kGateLetter, 7, "Gate Library"};
};

TEST_F(ConsoleBulk, AnEntryGoesToTheConsoleAndComesBackWithAndWithoutFastSync)
{
    std::uint32_t codec = 0;
    compressor->codecId(&codec);
    EXPECT_EQ(std::uint32_t(console.consoleValue(398, 0, 0)), codec); // the console's codec type

    const QByteArray data = entry(2 * 3556 + 100);
    for (bool fast : {false, true}) {
        setFastSync(fast);
        stored.clear();
        const int index = fast ? 12 : 11;
        EXPECT_EQ(transfer(fast).sendLib(index, gate, data), 0) << fast;
        EXPECT_EQ(console.bulkEntry(kGateLetter, index), data) << fast;
        EXPECT_EQ(transfer(fast).requestLib(index, gate), 0) << fast;
        EXPECT_EQ(stored.value(index), data) << fast;
    }
}

TEST_F(ConsoleBulk, TheConsolesFailuresEndOrRepeatTheReception)
{
    console.setBulkEntry(kGateLetter, 5, entry(3556 + 50));
    struct Case {
        const char* what;
        std::function<void()> fail;
        long expected;
        int requests;
    };
    const Case cases[] = {
        {"spoilt checksum: retried", [&] { console.corruptNextReplyChecksum(); }, 0, 2},
        {"lost first block: the wait runs out", [&] { console.dropNextBulkBlocks(1); }, TBulkTransfer::kNoReply, 1},
        {"silent console", [&] { console.setSilent(true); }, TBulkTransfer::kNoReply, 1},
    };
    for (const Case& c : cases) {
        stored.clear();
        console.clearReceived();
        c.fail();
        EXPECT_EQ(transfer().requestLib(5, gate), c.expected) << c.what;
        EXPECT_EQ(bulkRequests(), c.requests) << c.what;
        EXPECT_EQ(stored.contains(5), c.expected == 0) << c.what;
        console.setSilent(false);
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    }
}

} // namespace
