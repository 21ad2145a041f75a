// The byte-level helpers: pairs, index and value coding, checksum, 8-to-7
// packing and the big-endian stream integers.
#include "hexbytes.h"
#include "mixcore/link/coding/int4stream.h"
#include "mixcore/link/coding/nssyncutil.h"

#include <QBuffer>
#include <QDataStream>
#include <gtest/gtest.h>

using namespace NS_SyncUtil;

namespace {

// Copies the half-open range [begin, end) into a QByteArray, so written bytes can be compared as
// hex text.
QByteArray bytesOf(const std::uint8_t* begin, const std::uint8_t* end)
{
    return QByteArray(reinterpret_cast<const char*>(begin), end - begin);
}

} // namespace

// Each value takes five bytes, highest group first. The first byte holds bits 31–28 and the rest
// hold seven bits each, so 0x12345678 splits into 01 11 51 2C 78. A negative value shows its sign
// only as 0F or 08 in the first byte.
TEST(NSSyncUtil, ValueCodingWritesFiveSevenBitGroupsAndReadsBackAllBits)
{
    const struct {
        std::int32_t value;
        const char* bytes;
    } cases[] = {
        {0x12345678, "01 11 51 2C 78"},
        {-1, "0F 7F 7F 7F 7F"},
        {823, "00 00 00 06 37"},
        {-32768, "0F 7F 7E 00 00"},
        {0, "00 00 00 00 00"},
        {INT32_MIN, "08 00 00 00 00"},
    };
    for (const auto& c : cases) {
        std::uint8_t buf[5];
        EXPECT_EQ(writeValue(buf, c.value), buf + 5);
        EXPECT_EQ(toHex(bytesOf(buf, buf + 5)), toHex(hex(c.bytes))) << c.value;
        EXPECT_EQ(readValue(buf), c.value);
    }
}

// Fields up to 127 take one byte. Larger ones are a 00 marker, then the field minus 127 as a
// high-first seven-bit pair: 128 gives 00 00 01, 255 gives 00 01 00, and 16510 gives the largest
// pair, 00 7F 7F.
TEST(NSSyncUtil, IndexCodingUsesOneByteUpTo127AndThreeAbove)
{
    const struct {
        std::int16_t field;
        const char* bytes;
    } cases[] = {
        {1, "01"}, {127, "7F"}, {128, "00 00 01"}, {255, "00 01 00"}, {16510, "00 7F 7F"},
    };
    for (const auto& c : cases) {
        std::uint8_t buf[3];
        const std::uint8_t* end = writeIndex(buf, c.field);
        EXPECT_EQ(toHex(bytesOf(buf, end)), toHex(hex(c.bytes))) << c.field;
        std::int16_t back = 0;
        EXPECT_EQ(readIndex(buf, back), end);
        EXPECT_EQ(back, c.field);
    }
}

TEST(NSSyncUtil, WriteAndReadThreeFields)
{
    std::uint8_t buf[9];
    // Fields 40 and 1 take one byte each and 128 takes the three-byte form, so three fields need
    // at most nine bytes.
    const std::uint8_t* end = write(buf, 40, 1, 128);
    EXPECT_EQ(toHex(bytesOf(buf, end)), toHex(hex("28 01 00 00 01")));
    std::int16_t a = 0, b = 0, c = 0;
    EXPECT_EQ(read(buf, a, b, c), end);
    EXPECT_EQ(a, 40);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 128);
}

TEST(NSSyncUtil, ReadStopsAfterAFirstFieldOfZeroOrBelow)
{
    // An end byte where the element field should be reads as a negative number.
    const QByteArray bytes = hex("F7 05 06");
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    std::int16_t a = 0, b = 77, c = 88;
    // read consumes only the single byte of the first field and leaves b and c as they were.
    EXPECT_EQ(read(p, a, b, c), p + 1);
    EXPECT_LE(a, 0);
    EXPECT_EQ(b, 77);
    EXPECT_EQ(c, 88);
}

// write16 puts bits 13–7 in the first byte and bits 6–0 in the second: 512 is 4·128, so it gives
// 04 00.
TEST(NSSyncUtil, PairsCarryFourteenBitsHighFirst)
{
    std::uint8_t buf[2];
    write16(512, buf);
    EXPECT_EQ(toHex(bytesOf(buf, buf + 2)), "04 00");
    write16(16383, buf);
    EXPECT_EQ(toHex(bytesOf(buf, buf + 2)), "7F 7F");
    const std::uint8_t* p = buf;
    EXPECT_EQ(read16(p), 16383);
    EXPECT_EQ(p, buf + 2);
}

// 0B+4D+00+01 sums to 0x59, and 0x80 − 0x59 leaves 0x27; an empty range, even with a null pointer,
// gives 0.
TEST(NSSyncUtil, ChecksumIsTheNegatedSumInSevenBits)
{
    const QByteArray bytes = hex("0B 4D 00 01");
    EXPECT_EQ(calcChecksum(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 4), 0x27);
    EXPECT_EQ(calcChecksum(nullptr, 0), 0);
}

// Each run of up to seven bytes is preceded by a byte holding their top bits, with the first
// byte's bit at bit 6. So 80 yields header 40, and the lone FF becomes 40 7F. The packed length is
// n + ceil(n/7), so 3557 bytes need 3557 + 509 = 4066.
TEST(NSSyncUtil, PackingCollectsTopBitsPerGroupOfSeven)
{
    const QByteArray data = hex("80 01 02 03 04 05 06 FF");
    const QByteArray packed = hex("40 00 01 02 03 04 05 06 40 7F");
    std::uint8_t out[16] = {};
    ASSERT_EQ(convert8to7(reinterpret_cast<const std::uint8_t*>(data.constData()), 8, out), 10);
    EXPECT_EQ(toHex(bytesOf(out, out + 10)), toHex(packed));

    std::uint8_t back[16] = {};
    QByteArray src = packed;
    ASSERT_EQ(convert7to8(reinterpret_cast<std::uint8_t*>(src.data()), 10, back), 8);
    EXPECT_EQ(toHex(bytesOf(back, back + 8)), toHex(data));

    // In place.
    ASSERT_EQ(convert7to8(reinterpret_cast<std::uint8_t*>(src.data()), 10, nullptr), 8);
    // With a null target, convert7to8 unpacks into its own source buffer.
    EXPECT_EQ(toHex(src.left(8)), toHex(data));

    EXPECT_EQ(packedLength(8), 10);
    EXPECT_EQ(packedLength(3557), 4066);
    EXPECT_EQ(unpackedLength(10), 8);
}

TEST(NSSyncUtil, PackingRefusesEmptyAndNullBuffers)
{
    std::uint8_t b[8] = {};
    EXPECT_EQ(convert8to7(nullptr, 3, b), 0);
    EXPECT_EQ(convert8to7(b, 3, nullptr), 0);
    EXPECT_EQ(convert8to7(b, 0, b), 0);
    EXPECT_EQ(convert7to8(b, 0, nullptr), 0);
    EXPECT_EQ(convert7to8(nullptr, 4, b), 0);
}

TEST(NSSyncUtil, StandardHeader)
{
    std::uint8_t buf[4];
    EXPECT_EQ(build_stdhdr(buf, 0x35), buf + 4);
    EXPECT_EQ(toHex(bytesOf(buf, buf + 4)), "F0 7D 35 2A");
}

// The stream's LittleEndian setting has no effect in either direction: bytes go high first, and
// convert_int4 is the plain byte swap.
TEST(Int4Stream, WritesBigEndianWhateverTheStreamOrder)
{
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::LittleEndian);
        EXPECT_EQ(write_int4(s, 0x01020304ul), 0);
        EXPECT_EQ(write_int4(s, 0xFFFFFFFFul), 0);
    }
    EXPECT_EQ(toHex(bytes), "01 02 03 04 FF FF FF FF");

    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    unsigned long a = 0, b = 0;
    EXPECT_EQ(read_int4(in, a), 0);
    EXPECT_EQ(read_int4(in, b), 0);
    EXPECT_EQ(a, 0x01020304ul);
    EXPECT_EQ(b, 0xFFFFFFFFul);
    EXPECT_EQ(convert_int4(0x11223344ul), 0x44332211ul);
}

// With only three bytes left, read_int4 returns nonzero and sets the value to 0 rather than
// keeping 99.
TEST(Int4Stream, ShortReadIsReportedAndYieldsZero)
{
    const QByteArray bytes = hex("01 02 03");
    QDataStream in(bytes);
    unsigned long v = 99;
    EXPECT_NE(read_int4(in, v), 0);
    EXPECT_EQ(v, 0ul);
    EXPECT_EQ(in.status(), QDataStream::ReadPastEnd);
}
