// Bulk blocks in both directions: the acknowledgement of a sent block, and
// the reception of an entry, whose blocks are checked before use and which
// reaches the memory only whole.

#include "tests/mixcore/online/onlinefixture.h"

#include "mixcore/link/bulkreceive.h"
#include "mixcore/link/coding/bulkcoding.h"
#include "mixcore/link/functionreplies.h"
#include "platform/synccompressor/zlibsynccompressor.h"

#include <optional>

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

} // namespace
