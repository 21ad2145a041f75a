// Meter requests and meter data.
#include "hexbytes.h"
#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/metercoding.h"

#include <gtest/gtest.h>

using namespace NS_SyncUtil;

namespace {

// Frames the bytes for device 0 and then reads meter data; frame errors pass through unchanged.
std::int32_t decodeData(const QByteArray& bytes, TMeterData& out)
{
    TMessageView v;
    if (const std::int32_t rc = parseMessage(bytes, 0, v); rc != kLinkOk)
        return rc;
    return decodeMeterData(v, out);
}

} // namespace

TEST(MeterCoding, Requests)
{
    QByteArray out;
    ASSERT_EQ(encodeMeterRequest(out, 0, meterSelectorForKey(meterGroupKey(1, 0, 5))), kLinkOk);
    // A group request carries five selector bytes after type 21. Stop is 7F and all is 7E, each
    // followed by four zeros.
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 30 2A 0B 21 01 00 00 00 18 F7")));
    ASSERT_EQ(encodeMeterRequest(out, 0, meterSelectorForKey(meterGroupKey(0, 3, 30))), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 30 2A 0B 21 00 03 18 00 18 F7")));
    ASSERT_EQ(encodeMeterRequest(out, 2, meterSelectorStop()), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 32 2A 0B 21 7F 00 00 00 00 F7")));
    ASSERT_EQ(encodeMeterRequest(out, 0, meterSelectorAll()), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 30 2A 0B 21 7E 00 00 00 00 F7")));
    EXPECT_EQ(encodeMeterRequest(out, 0, TMeterSelector{0x80, 0, 0, 0, 0}), kLinkRefused);

    // Every frame passes the frame check, so each result comes from the request reader; the
    // class-1 frame is refused as the wrong class.
    const struct {
        const char* bytes;
        std::int32_t result;
    } cases[] = {
        {"F0 7D 30 2A 0B 21 01 00 00 00 18 F7", kLinkOk},
        {"F0 7D 30 2A 0B 21 7F 00 00 00 00 F7", kLinkOk},
        {"F0 7D 30 2A 0B 21 01 00 00 00 F7", kLinkBadLength},
        {"F0 7D 30 2A 0B 21 0F 00 00 00 01 F7", kLinkBadField},
        {"F0 7D 30 2A 0B 21 7E 00 00 00 01 F7", kLinkBadField},
        {"F0 7D 30 2A 0B 21 01 00 00 05 18 F7", kLinkBadField},
        {"F0 7D 10 2A 0B 21 01 00 00 00 18 F7", kLinkWrongClass},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = hex(c.bytes);
        TMessageView v;
        ASSERT_EQ(parseMessage(bytes, 0, v), kLinkOk);
        TMeterSelector s{};
        EXPECT_EQ(decodeMeterRequest(v, s), c.result) << c.bytes;
    }
}

TEST(MeterCoding, LevelBytesOfOneGroup)
{
    // Expected level-byte counts for each group, parameter and channel, with group 15 giving -1.
    // The data tests below size their bodies by these counts.
    const struct {
        int group, parameter, channel, bytes;
    } cases[] = {
        {0, 0, 0, 48},     {0, 3, 24, 48},   {0, 0, 48, 32},  {0, 8, 48, 16}, {0, 15, 48, 16},
        {0, 8, 12, 0},     {0, 0x7F, 0, 48}, {0, 0, 72, 0},   {0, 0, 0x7F, 0},
        {1, 0, 0x7F, 48},  {2, 5, 0, 16},    {5, 0, 0, 6},    {12, 0, 0, 62}, {13, 0x7F, 0x7D, 16},
        {14, 0x7F, 0, 20}, {14, 2, 0, 4},    {14, 9, 0, 0},   {15, 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meterLevelBytes(c.group, c.parameter, c.channel), c.bytes)
            << c.group << "/" << c.parameter << "/" << c.channel;
}

TEST(MeterCoding, DataOfOneGroupMustEndWhereItsValuesEnd)
{
    TMeterData d;
    // Group 1, parameter 0 and channel 7F need 48 level bytes, so 24 two-byte copies pass and 23
    // give a bad length.
    ASSERT_EQ(decodeData(hex("F0 7D 10 2A 0B 21 01 00 7F") + repeatHex("1F 7F", 24) + hex("F7"), d), kLinkOk);
    EXPECT_FALSE(d.all);
    EXPECT_EQ(d.group, 1);
    EXPECT_EQ(d.channel, 0x7F);
    EXPECT_EQ(d.levels.size(), 48);

    EXPECT_EQ(decodeData(hex("F0 7D 10 2A 0B 21 01 00 7F") + repeatHex("1F 7F", 23) + hex("F7"), d), kLinkBadLength);
    // Parameter 8 with channel 30 (48) needs 16 bytes, eight pairs. With channel 0C it needs none,
    // so one extra pair gives a bad length.
    EXPECT_EQ(decodeData(hex("F0 7D 10 2A 0B 21 00 08 30") + repeatHex("00 10", 8) + hex("F7"), d), kLinkOk);
    EXPECT_EQ(decodeData(hex("F0 7D 10 2A 0B 21 00 08 0C F7"), d), kLinkOk);
    EXPECT_EQ(decodeData(hex("F0 7D 10 2A 0B 21 00 08 0C 00 10 F7"), d), kLinkBadLength);
    EXPECT_EQ(decodeData(hex("F0 7D 10 2A 0B 21 0F 00 00 F7"), d), kLinkBadField);
    EXPECT_EQ(decodeData(hex("F0 7D 10 2A 0B 21 01 00 F7"), d), kLinkBadLength);
    // Group 0E with parameter 7F needs 20 bytes, here five runs of four.
    EXPECT_EQ(decodeData(hex("F0 7D 10 2A 0B 21 0E 7F 00") + repeatHex("00 00 00 01", 5) + hex("F7"), d), kLinkOk);
}

TEST(MeterCoding, AllMetersCarry3292Bytes)
{
    TMeterData d;
    // Selector 7E carries every meter at once and needs exactly 3292 level bytes. One byte fewer
    // gives a bad length, and a nonzero byte after 7E gives a bad field.
    ASSERT_EQ(decodeData(hex("F0 7D 10 2A 0B 21 7E 00 00") + QByteArray(3292, '\x01') + hex("F7"), d), kLinkOk);
    EXPECT_TRUE(d.all);
    EXPECT_EQ(d.levels.size(), 3292);
    EXPECT_EQ(decodeData(hex("F0 7D 10 2A 0B 21 7E 00 00") + QByteArray(3291, '\x01') + hex("F7"), d), kLinkBadLength);
    EXPECT_EQ(decodeData(hex("F0 7D 10 2A 0B 21 7E 01 00") + QByteArray(3292, '\x01') + hex("F7"), d), kLinkBadField);

    QByteArray out;
    TMeterData all{true, kMeterSelectAll, 0, 0, QByteArray(3292, '\x02')};
    ASSERT_EQ(encodeMeterData(out, 0, all), kLinkOk);
    EXPECT_EQ(toHex(out.left(9)), "F0 7D 10 2A 0B 21 7E 00 00");
    // Nine header bytes, the levels and F7; a level array one byte short is refused.
    EXPECT_EQ(out.size(), 9 + 3292 + 1);
    all.levels.chop(1);
    EXPECT_EQ(encodeMeterData(out, 0, all), kLinkRefused);

    const TMeterData one{false, 3, 2, 0x7F, hex("00 01 00 02 00 03 7F 7F")};
    ASSERT_EQ(encodeMeterData(out, 1, one), kLinkOk);
    // Device 1 shows as 11, and the levels follow group 3, parameter 2 and channel 7F unchanged.
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 11 2A 0B 21 03 02 7F 00 01 00 02 00 03 7F 7F F7")));
}
