// Bulk blocks in both directions: the acknowledgement of a sent block, and
// the reception of an entry, whose blocks are checked before use and which
// reaches the memory only whole.

#include "tests/mixcore/online/onlinefixture.h"

#include "mixcore/link/bulkreceive.h"
#include "mixcore/link/bulktransfer.h"
#include "mixcore/link/coding/bulkcoding.h"
#include "mixcore/link/functionreplies.h"
#include "platform/synccompressor/zlibsynccompressor.h"

#include <QElapsedTimer>

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace NS_SyncUtil;

constexpr std::uint8_t kSceneLetter = 'M';
// Scene 1, one block, the bytes 01 02 03, without Fast Sync.
const QByteArray kScene1Block = QByteArray::fromHex("F07D002A000A0B4D000100000001020321F7");
const QByteArray kScene1Request = QByteArray::fromHex("F07D202A0B4D0001F7");

QByteArray block(int index, int last, int number, const QByteArray& data, std::uint8_t letter = kSceneLetter)
{
    QByteArray out;
    encodeBulkBlock(out, 0, letter, index, last, number,
                    std::span(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())));
    return out;
}

class BulkTransfer : public OnlineTest {
protected:
    // Requests scene `index` and answers the request with `answers`; gives the
    // wait's result, and what reached the memory in `applied`.
    long receive(int index, const QList<QByteArray>& answers, int limitMs = TestWait::kDeadlineMs,
                 ISyncCompressor* compressor = nullptr)
    {
        QByteArray request;
        encodeBulkRequest(request, 0, kSceneLetter, index);
        console.setScript([request, answers](const QByteArray& m) {
            return m == request ? answers : QList<QByteArray> {};
        });
        TBulkRcvResponseHandler handler(
            *api, QStringLiteral("Receiving Current Scene... [%1:%2:%3]"), std::uint16_t(index), kSceneLetter, 0,
            compressor, [this](const QString& text, bool last) { texts << (text + (last ? " last" : "")); },
            [this](const QByteArray& data) {
                applied = data;
                return 0L;
            });
        return handler.wait(request.constData(), int(request.size()), limitMs);
    }

    std::optional<QByteArray> applied;
    QStringList texts;
};

TEST_F(BulkTransfer, TheBulkRequestAndAOneBlockEntryHaveTheirBytes)
{
    QByteArray request;
    ASSERT_EQ(encodeBulkRequest(request, 0, kSceneLetter, 1), 0);
    EXPECT_EQ(request, kScene1Request);
    EXPECT_EQ(receive(1, {kScene1Block}), 0);
    ASSERT_TRUE(applied.has_value());
    EXPECT_EQ(*applied, QByteArray::fromHex("010203"));
    EXPECT_EQ(texts, QStringList {"Receiving Current Scene... [1:1:1] last"});
}

TEST_F(BulkTransfer, StrayAndRepeatedBlocksAreIgnoredAndTheEntryComesWhole)
{
    const QByteArray first(3556, 'a');
    const QByteArray second = QByteArray::fromHex("7f00ff80");
    const QList<QByteArray> answers = {
        block(2, 1, 0, "other entry"),              // another index
        block(1, 1, 0, first, 'G'),                 // another letter
        block(1, 1, 1, second),                     // out of place
        block(1, 1, 0, first),
        block(1, 1, 0, first),                      // repeated
        block(1, 1, 1, second),
    };
    EXPECT_EQ(receive(1, answers), 0);
    ASSERT_TRUE(applied.has_value());
    EXPECT_EQ(*applied, first + second);
    EXPECT_EQ(texts, (QStringList {"Receiving Current Scene... [1:1:2]", "Receiving Current Scene... [1:2:2] last"}));
}

// A bad block ends the wait with its code; what came before it never
// reaches the memory.
TEST_F(BulkTransfer, ABadBlockEndsTheWaitAndNothingIsApplied)
{
    QByteArray badChecksum = kScene1Block;
    badChecksum[badChecksum.size() - 2] = 0x22;
    QByteArray wrongModel = kScene1Block;
    wrongModel[6] = 0x0C;
    QByteArray countTooLarge = kScene1Block;
    countTooLarge[5] = 0x0B; // announces one byte more than there is
    const QByteArray good0 = block(1, 1, 0, QByteArray(70, 'x'));
    QByteArray bad1 = block(1, 1, 1, "yz");
    bad1[bad1.size() - 2] = char(bad1.at(bad1.size() - 2) ^ 1);
    struct Case {
        const char* what;
        QList<QByteArray> answers;
        long expected;
    };
    const Case cases[] = {
        {"bad checksum", {badChecksum}, 23},
        {"second block's checksum", {good0, bad1}, 23},
        {"fewer than 7 bytes", {QByteArray::fromHex("F07D002AF7")}, long(0x80000005u)},
        {"wrong model byte", {wrongModel}, 9},
        {"byte count beyond the bytes", {countTooLarge}, 9},
        {"no blocks", {}, TResponseHandler::kNoReply},
    };
    for (const Case& c : cases) {
        applied.reset();
        EXPECT_EQ(receive(1, c.answers, 300), c.expected) << c.what;
        EXPECT_FALSE(applied.has_value()) << c.what;
    }
}

// With the console's codec active every block starts with a flag byte: 00
// raw bytes, otherwise the compressor's stream.
TEST_F(BulkTransfer, FastSyncBlocksAreUnpackedOneByOne)
{
    api->MAPI_setIndParam(398, 1, 0, 1, 0, IMemAPI::ePostNone);
    auto* compressor = new ZlibSyncCompressor;
    const QByteArray raw = QByteArray(1, '\0') + "raw";
    const QByteArray plain(3000, 'z');
    QByteArray packed(4096, '\0');
    unsigned int length = unsigned(packed.size());
    ASSERT_EQ(compressor->pack(plain.constData(), unsigned(plain.size()), packed.data(), &length), kOk);
    const QByteArray compressed = QByteArray(1, '\1') + packed.left(int(length));
    EXPECT_EQ(receive(1, {block(1, 1, 0, raw), block(1, 1, 1, compressed)}, TestWait::kDeadlineMs, compressor), 0);
    ASSERT_TRUE(applied.has_value());
    EXPECT_EQ(*applied, "raw" + plain);

    applied.reset();
    const QByteArray broken = QByteArray(1, '\1') + packed.left(int(length) - 3);
    EXPECT_EQ(receive(1, {block(1, 0, 0, broken)}, TestWait::kDeadlineMs, compressor), 23);
    EXPECT_FALSE(applied.has_value());
    compressor->Release();
}

TEST_F(BulkTransfer, ABlockIsAcknowledgedByItsOwnReply)
{
    const QByteArray blockBytes = block(7, 2, 1, "abc");
    struct Case {
        const char* what;
        int number, last;
        QByteArray reply;
        long expected;
    };
    const Case cases[] = {
        {"packet reply", 1, 2, consoleFunction("RBulkPkt", "SCENE___", {7}, {1, 2}), 0},
        {"wrong block number", 1, 2, consoleFunction("RBulkPkt", "SCENE___", {7}, {0, 2}), TResponseHandler::kNoReply},
        {"another index", 1, 2, consoleFunction("RBulkPkt", "SCENE___", {8}, {1, 2}), TResponseHandler::kNoReply},
        {"another kind", 1, 2, consoleFunction("RBulkPkt", "GATE____", {7}, {1, 2}), TResponseHandler::kNoReply},
        {"last block: the console's result", 2, 2, consoleFunction("RBulkRcv", "SCENE___", {7}, {}, {}, -5), -5},
        {"last block: a packet reply is not enough", 2, 2, consoleFunction("RBulkPkt", "SCENE___", {7}, {2, 2}),
         TResponseHandler::kNoReply},
    };
    for (const Case& c : cases) {
        console.setScript([&](const QByteArray&) { return QList<QByteArray> {c.reply}; });
        TBulkResponseHandler handler(*api, "SCENE___", 7, std::uint8_t(c.number), std::uint8_t(c.last));
        EXPECT_EQ(handler.wait(blockBytes.constData(), int(blockBytes.size()), 300), c.expected) << c.what;
    }
}

// The transfer with short waits: the retries' rules, not their times, are
// what these tests look at.
class BulkRetries : public OnlineTest {
protected:
    TBulkTransfer transfer(ISyncCompressor* compressor = nullptr)
    {
        TBulkTransfer::Hooks hooks;
        hooks.setText = [this](const QString& t) { texts << t; };
        hooks.text = [this] { return texts.isEmpty() ? QStringLiteral("Receiving Scene") : texts.last(); };
        hooks.bump = [this](int n) { bumps += n; };
        hooks.store = [this](int kind, int index, const QByteArray& data) {
            stored << QStringLiteral("%1/%2/%3").arg(kind).arg(index).arg(QString::fromLatin1(data.toHex()));
            return 0L;
        };
        TBulkTransfer::Timing timing;
        timing.ackMs = 300;
        timing.entryMs = 300;
        timing.drainMs = 60;
        timing.retryPauseMs = 1;
        return TBulkTransfer(*api, 0, compressor, hooks, timing);
    }
    QList<QByteArray> requests() const { return console.sentStartingWith(kScene1Request); }
    QList<QByteArray> blocksSent() const { return console.sentStartingWith(QByteArray::fromHex("F07D002A")); }

    const TBulkTransfer::Row scene {"SCENE___", 'M', 0, "Scene"};
    QStringList texts;
    QStringList stored;
    int bumps = 0;
};

TEST_F(BulkRetries, AnEntryRequestIsRetriedOnlyForABadEntry)
{
    QByteArray badChecksum = kScene1Block;
    badChecksum[badChecksum.size() - 2] = 0x22;
    struct Case {
        const char* what;
        int goodFrom; // the try from which the console answers well (0-based); -1 never
        QByteArray bad;
        long expected;
        int tries;
    };
    const Case cases[] = {
        {"good at once", 0, {}, 0, 1},
        {"bad checksum, then good", 2, badChecksum, 0, 3},
        {"bad checksum every time: ten tries", -1, badChecksum, 23, 10},
        {"silent console: no retry", -1, {}, TResponseHandler::kNoReply, 1},
        {"bad, then silent: the earlier failure", 1, badChecksum, 23, 2},
    };
    for (const Case& c : cases) {
        console.clearSent();
        stored.clear();
        texts.clear();
        int tries = 0;
        const bool silentWhenGood = c.goodFrom >= 1 && c.expected != 0;
        console.setScript([&](const QByteArray& m) -> QList<QByteArray> {
            if (m != kScene1Request)
                return {};
            const int attempt = tries++;
            if (c.goodFrom >= 0 && attempt >= c.goodFrom)
                return silentWhenGood ? QList<QByteArray> {} : QList<QByteArray> {kScene1Block};
            return c.bad.isEmpty() ? QList<QByteArray> {} : QList<QByteArray> {c.bad};
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(transfer().requestLib(1, scene), c.expected) << c.what;
        EXPECT_EQ(requests().size(), c.tries) << c.what;
        // Each retry waited for a silent line first.
        if (c.tries > 1)
            EXPECT_GE(clock.elapsed(), (c.tries - 1) * 60) << c.what;
        EXPECT_EQ(stored, c.expected == 0 ? QStringList {"0/1/010203"} : QStringList {}) << c.what;
        if (c.tries > 1)
            EXPECT_TRUE(texts.contains(QStringLiteral("Receiving Scene [retry #%1]").arg(c.tries - 1))) << c.what;
    }
    EXPECT_EQ(transfer().requestLib(-1, scene), long(0x80000008u));
}

TEST_F(BulkRetries, SendingAnEntryBlockByBlock)
{
    // The one-block entry goes out as the console expects it.
    console.setScript([](const QByteArray& m) -> QList<QByteArray> {
        if (m.startsWith(QByteArray::fromHex("F07D002A")))
            return {consoleFunction("RBulkRcv", "SCENE___", {1}, {}, {}, 0)};
        return {};
    });
    EXPECT_EQ(transfer().sendLib(1, scene, QByteArray::fromHex("010203")), 0);
    ASSERT_EQ(blocksSent().size(), 1);
    EXPECT_EQ(blocksSent()[0], kScene1Block);
    EXPECT_EQ(bumps, 1);

    // Two blocks: a packet reply for the first, the console's result for the
    // last; a failing result tries the whole entry again, six times.
    struct Case {
        const char* what;
        int firstAckBlock; // the block number the console acknowledges for block 0
        long lastResult;
        long expected;
        int blocks;
    };
    const Case cases[] = {
        {"acknowledged", 0, 0, 0, 2},
        {"console refuses: six tries", 0, -5, -5, 12},
        {"wrong block number: no retry", 1, 0, TResponseHandler::kNoReply, 1},
    };
    const QByteArray entry(3556 + 10, 's');
    for (const Case& c : cases) {
        console.clearSent();
        console.setScript([&](const QByteArray& m) -> QList<QByteArray> {
            if (!m.startsWith(QByteArray::fromHex("F07D002A")))
                return {};
            if (m.at(11) == 0) // the block number
                return {consoleFunction("RBulkPkt", "SCENE___", {1}, {std::uint8_t(c.firstAckBlock), 1})};
            return {consoleFunction("RBulkRcv", "SCENE___", {1}, {}, {}, c.lastResult)};
        });
        EXPECT_EQ(transfer().sendLib(1, scene, entry), c.expected) << c.what;
        EXPECT_EQ(blocksSent().size(), c.blocks) << c.what;
    }
}

TEST_F(BulkRetries, AnEntryThatCannotBeSentIsRefusedAndNothingLeaves)
{
    console.clearSent();
    // 127 blocks are the most a transfer may have.
    EXPECT_EQ(transfer().sendLib(1, scene, QByteArray(127 * 3556 + 1, 'x')), long(0x80000008u));
    api->MAPI_setIndParam(328, 16, 0, 1, 0, IMemAPI::ePostNone);
    EXPECT_EQ(transfer().sendLib(1, scene, QByteArray(10, 'x')), -664);
    EXPECT_TRUE(blocksSent().isEmpty());
}

// With Fast Sync, blocks of more than 64 bytes go compressed when that is
// shorter; a retry switches the console's codec off and the end on again.
TEST_F(BulkRetries, FastSyncBlocksAndTheCodecAroundARetry)
{
    api->MAPI_setIndParam(398, 1, 0, 1, 0, IMemAPI::ePostNone);
    auto* compressor = new ZlibSyncCompressor;
    const TBulkTransfer t = transfer(compressor);
    EXPECT_EQ(t.blockData(QByteArray(64, 'a'), true), QByteArray(1, '\0') + QByteArray(64, 'a'));
    const QByteArray compressed = t.blockData(QByteArray(65, 'a'), true);
    EXPECT_EQ(compressed.at(0), 1);
    EXPECT_LT(compressed.size(), 65);
    QByteArray noise;
    for (int i = 0; i < 100; ++i)
        noise.append(char((i * 7919) % 251));
    EXPECT_EQ(t.blockData(noise, true).at(0), 0);
    EXPECT_EQ(t.blockData(noise, false), noise);

    int answers = 0;
    console.setScript([&](const QByteArray& m) -> QList<QByteArray> {
        if (!m.startsWith(QByteArray::fromHex("F07D002A")))
            return {};
        return {consoleFunction("RBulkRcv", "SCENE___", {1}, {}, {}, answers++ == 0 ? -5 : 0)};
    });
    console.clearSent();
    EXPECT_EQ(transfer(compressor).sendLib(1, scene, QByteArray(200, 'a')), 0);
    const QList<QByteArray> sent = console.sent();
    ASSERT_EQ(sent.size(), 4);
    // Compressed first; codec off; the retry without the flag byte; codec on.
    EXPECT_LT(sent[0].size(), 60);
    EXPECT_EQ(sent[1].right(6), QByteArray::fromHex("0000000000F7"));
    EXPECT_EQ(sent[2].size(), kScene1Block.size() - 4 + (200 / 7 * 8 + 200 % 7 + 1));
    EXPECT_EQ(sent[3].right(6), QByteArray::fromHex("0000000001F7"));
    EXPECT_EQ(sent[3].chopped(6), sent[1].chopped(6));
    EXPECT_EQ(api->MAPI_getIndParam(398, 1, 0, false, nullptr), 1);
    compressor->Release();
}

// A run of entries: the last block of a stored entry sends the next request
// at once, from the thread that delivers it. A bad entry is tried again by
// the waiting thread before the run goes on; a missing entry ends the run;
// when the pacing wants a pause before a request, the waiting thread sends it.
TEST_F(BulkRetries, ARunOfEntriesRequestsEachOnceTheOneBeforeIsStored)
{
    const auto request = [](int index) {
        QByteArray out;
        encodeBulkRequest(out, 0, kSceneLetter, index);
        return out;
    };
    const auto entryBlock = [](int index) { return block(index, 0, 0, QByteArray(1, char(index))); };
    struct Case {
        const char* what;
        int badOnce;     // the entry whose first answer has a bad checksum; 0: none
        int silent;      // the entry the console never answers; 0: none
        int pauseBefore; // the entry before whose request the pacing wants a pause; 0: none
        long expected;
        std::size_t stored;
        std::vector<int> requests;       // the entries requested, in order
        std::vector<bool> fromWaiter;    // whether each request left from the waiting thread
    };
    const Case cases[] = {
        {"every entry answered", 0, 0, 0, 0, 3, {1, 2, 3}, {true, false, false}},
        {"a bad block of the second entry", 2, 0, 0, 0, 3, {1, 2, 2, 3}, {true, false, true, true}},
        {"the second entry missing", 0, 2, 0, TResponseHandler::kNoReply, 1, {1, 2}, {true, false}},
        {"a pause before the third entry", 0, 0, 3, 0, 3, {1, 2, 3}, {true, false, true}},
    };
    const std::thread::id waiter = std::this_thread::get_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stored.clear();
        std::mutex lock;
        std::vector<int> requested;
        std::vector<bool> fromWaiter;
        bool spoilt = false;
        console.setScript([&](const QByteArray& m) -> QList<QByteArray> {
            for (int index = 1; index <= 3; ++index) {
                if (m != request(index))
                    continue;
                std::lock_guard<std::mutex> guard(lock);
                requested.push_back(index);
                fromWaiter.push_back(std::this_thread::get_id() == waiter);
                if (index == c.silent)
                    return {};
                QByteArray answer = entryBlock(index);
                if (index == c.badOnce && !spoilt) {
                    spoilt = true;
                    answer[answer.size() - 2] = char(answer[answer.size() - 2] ^ 0x01);
                }
                return {answer};
            }
            return {};
        });
        TBulkTransfer::Hooks hooks;
        hooks.setText = [this](const QString& text) { texts << text; };
        texts = QStringList {QStringLiteral("Receiving Scene... [%3:%4:%5]")};
        hooks.text = [this] { return texts.last(); };
        hooks.store = [this](int kind, int index, const QByteArray& data) {
            stored << QStringLiteral("%1/%2/%3").arg(kind).arg(index).arg(QString::fromLatin1(data.toHex()));
            return 0L;
        };
        hooks.sendUnlessPaused = [&](const QByteArray& m, bool& paused) -> long {
            paused = c.pauseBefore > 0 && m == request(c.pauseBefore);
            return paused ? 0L : long(api->MAPI_writeMIDI(m.constData(), int(m.size())));
        };
        TBulkTransfer::Timing timing;
        timing.entryMs = 300;
        timing.drainMs = 60;
        timing.retryPauseMs = 1;
        std::size_t count = 99;
        EXPECT_EQ(TBulkTransfer(*api, 0, nullptr, hooks, timing).requestLibs({1, 2, 3}, scene, count), c.expected);
        EXPECT_EQ(count, c.stored);
        QStringList expectedStores;
        for (int index = 1; index <= int(c.stored); ++index)
            expectedStores << QStringLiteral("0/%1/0%1").arg(index);
        EXPECT_EQ(stored, expectedStores);
        // Each entry's block shows in the step's text, a retry's too.
        for (int index = 1; index <= int(c.stored); ++index) {
            const QString shown = QStringLiteral("Receiving Scene... [%1:1:1]").arg(index);
            EXPECT_TRUE(texts.contains(shown) || texts.contains(shown + QStringLiteral(" [retry #1]")))
                << index << ": " << texts.join(QLatin1String(" | ")).toStdString();
        }
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(requested, c.requests);
        EXPECT_EQ(fromWaiter, c.fromWaiter);
    }
}

} // namespace
