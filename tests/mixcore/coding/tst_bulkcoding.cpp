// Bulk blocks and bulk requests.
#include "hexbytes.h"
#include "mixcore/link/coding/bulkcoding.h"
#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/msgio.h"

#include <gtest/gtest.h>

using namespace NS_SyncUtil;

namespace {

// Frames the bytes for device 0 and reads a bulk block; a frame failure is returned before the
// block reader runs.
std::int32_t decode(const QByteArray& bytes, TBulkBlock& out)
{
    TMessageView v;
    if (const std::int32_t rc = parseMessage(bytes, 0, v); rc != kLinkOk)
        return rc;
    return decodeBulkBlock(v, out);
}

} // namespace

TEST(BulkCoding, SceneBlockOfThreeBytes)
{
    // The two bytes after 2A give the count, here 0A, which covers the ten bytes from model byte
    // 0B through the packed data. The byte before F7 is the checksum.
    const QByteArray expected = hex("F0 7D 00 2A 00 0A 0B 4D 00 01 00 00 00 01 02 03 21 F7");
    const QByteArray data = hex("01 02 03");
    QByteArray out;
    ASSERT_EQ(encodeBulkBlock(out, 0, 'M', 1, 0, 0, asBytes(data)), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(expected));

    TBulkBlock b;
    ASSERT_EQ(decode(expected, b), kLinkOk);
    EXPECT_EQ(b.letter, 'M');
    EXPECT_EQ(b.index, 1);
    EXPECT_EQ(b.lastBlock, 0);
    EXPECT_EQ(b.block, 0);
    // Three data bytes pack into four: the packed form starts with one extra byte, 00 here, and
    // unpacking drops it again.
    EXPECT_EQ(toHex(b.packed), "00 01 02 03");
    EXPECT_EQ(toHex(unpackBulkData(b.packed)), "01 02 03");
}

TEST(BulkCoding, LargestBlockStaysWithinAReplyBuffer)
{
    // The largest accepted block frames to 4080 bytes, and one more data byte makes the encoder
    // refuse.
    QByteArray data(kMaxBulkBlockBytes, '\xA5');
    QByteArray out;
    ASSERT_EQ(encodeBulkBlock(out, 7, 'H', 16383, 126, 126, asBytes(data)), kLinkOk);
    EXPECT_EQ(out.size(), 4080);
    TBulkBlock b;
    TMessageView v;
    ASSERT_EQ(parseMessage(out, 7, v), kLinkOk);
    ASSERT_EQ(decodeBulkBlock(v, b), kLinkOk);
    EXPECT_EQ(unpackBulkData(b.packed), data);

    data.append('\0');
    EXPECT_EQ(encodeBulkBlock(out, 7, 'H', 1, 0, 0, asBytes(data)), kLinkRefused);
}

TEST(BulkCoding, EncoderRefusals)
{
    const QByteArray data = hex("01");
    QByteArray out;
    // Each call breaks one limit: a letter above 7F, an index above 16383, 127 in a block field,
    // the pair 2 and 3 in the block fields (where 126 and 126 pass), and device 8. out must stay
    // empty after refusals.
    EXPECT_EQ(encodeBulkBlock(out, 0, 0x80, 1, 0, 0, asBytes(data)), kLinkRefused);
    EXPECT_EQ(encodeBulkBlock(out, 0, 'M', 16384, 0, 0, asBytes(data)), kLinkRefused);
    EXPECT_EQ(encodeBulkBlock(out, 0, 'M', 1, 127, 0, asBytes(data)), kLinkRefused);
    EXPECT_EQ(encodeBulkBlock(out, 0, 'M', 1, 2, 3, asBytes(data)), kLinkRefused);
    EXPECT_EQ(encodeBulkBlock(out, 8, 'M', 1, 0, 0, asBytes(data)), kLinkRefused);
    EXPECT_TRUE(out.isEmpty());
}

TEST(BulkCoding, MalformedBlocksAreRefused)
{
    // Every frame passes the frame check and fails in the block reader. The checksum case differs
    // from the good block only in the byte before F7, and the class case is a class-1 frame
    // without count bytes.
    const struct {
        const char* bytes;
        std::int32_t result;
    } cases[] = {
        {"F0 7D 00 2A 00 0A 0C 4D 00 01 00 00 00 01 02 03 1F F7", kLinkMalformedBulk}, // model byte 0C
        {"F0 7D 00 2A 00 0B 0B 4D 00 01 00 00 00 01 02 03 21 F7", kLinkMalformedBulk}, // count one too high
        {"F0 7D 00 2A 00 09 0B 4D 00 01 00 00 00 01 02 03 21 F7", kLinkMalformedBulk}, // count one too low
        {"F0 7D 00 2A 00 F7", kLinkMalformedBulk},                                     // count cut short
        {"F0 7D 00 2A 00 04 0B 4D 00 01 3E F7", kLinkMalformedBulk},                   // block fields cut short
        {"F0 7D 00 2A 00 0A 0B 4D 00 01 00 01 00 01 02 03 20 F7", kLinkMalformedBulk}, // block 1 of 1
        {"F0 7D 00 2A 00 0A 0B 4D 00 01 7F 00 00 01 02 03 22 F7", kLinkMalformedBulk}, // 128 blocks
        {"F0 7D 00 2A 00 0A 0B 4D 00 01 00 00 00 01 02 03 22 F7", kLinkBadChecksum},
        {"F0 7D 10 2A 0B 4D 00 01 00 00 00 01 02 03 21 F7", kLinkWrongClass},
    };
    for (const auto& c : cases) {
        TBulkBlock b;
        // 999 serves as a mark, because a refused block must leave the output record untouched.
        b.index = 999;
        EXPECT_EQ(decode(hex(c.bytes), b), c.result) << c.bytes;
        EXPECT_EQ(b.index, 999);
    }
}

TEST(BulkCoding, RequestForScene7)
{
    QByteArray out;
    ASSERT_EQ(encodeBulkRequest(out, 0, 'M', 7), kLinkOk);
    // Class 2 on device 0, then letter 4D ('M') and index 7 as the two bytes 00 07.
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 20 2A 0B 4D 00 07 F7")));
    TMessageView v;
    ASSERT_EQ(parseMessage(out, 0, v), kLinkOk);
    TBulkRequest q;
    ASSERT_EQ(decodeBulkRequest(v, q), kLinkOk);
    EXPECT_EQ(q, (TBulkRequest{'M', 7}));

    // One trailing byte gives a bad length, since the request must end right after its index.
    const QByteArray longer = hex("F0 7D 20 2A 0B 4D 00 07 00 F7");
    ASSERT_EQ(parseMessage(longer, 0, v), kLinkOk);
    EXPECT_EQ(decodeBulkRequest(v, q), kLinkBadLength);
    EXPECT_EQ(encodeBulkRequest(out, 0, 'M', 16384), kLinkRefused);
}
