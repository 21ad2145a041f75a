// Time code, console warnings and software versions.
#include "hexbytes.h"
#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/timecodecoding.h"
#include "mixcore/link/coding/versioncoding.h"
#include "mixcore/link/coding/warningcoding.h"

#include <gtest/gtest.h>

using namespace NS_SyncUtil;

namespace {

// Parses for any device and records a test failure if parsing fails, but still returns the view so
// that the decoder under test runs on it.
TMessageView view(const QByteArray& bytes)
{
    TMessageView v;
    EXPECT_EQ(parseMessage(bytes, kAnyDevice, v), kLinkOk) << toHex(bytes);
    return v;
}

} // namespace

// A time-code request is type 2B with one flag byte: true encodes as 00 and false as 7F, and any
// other flag is a field error. The reply, in class 10, carries four bytes read in order into the
// four fields.
TEST(TimeCodeCoding, RequestsAndData)
{
    QByteArray out;
    ASSERT_EQ(encodeTimeCodeRequest(out, 0, false), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 30 2A 0B 2B 7F F7")));
    ASSERT_EQ(encodeTimeCodeRequest(out, 4, true), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 34 2A 0B 2B 00 F7")));

    bool start = false;
    // The view is of the last request encoded, for device 4 with the flag set.
    EXPECT_EQ(decodeTimeCodeRequest(view(out), start), kLinkOk);
    EXPECT_TRUE(start);
    const QByteArray bad = hex("F0 7D 30 2A 0B 2B 05 F7");
    EXPECT_EQ(decodeTimeCodeRequest(view(bad), start), kLinkBadField);
    const QByteArray none = hex("F0 7D 30 2A 0B 2B F7");
    EXPECT_EQ(decodeTimeCodeRequest(view(none), start), kLinkBadLength);

    const QByteArray data = hex("F0 7D 10 2A 0B 2B 01 02 03 04 F7");
    TTimeCode tc;
    ASSERT_EQ(decodeTimeCode(view(data), tc), kLinkOk);
    EXPECT_EQ(tc, (TTimeCode{1, 2, 3, 4}));
    ASSERT_EQ(encodeTimeCode(out, 0, tc), kLinkOk);
    EXPECT_EQ(out, data);
    const QByteArray shortData = hex("F0 7D 10 2A 0B 2B 01 02 03 F7");
    EXPECT_EQ(decodeTimeCode(view(shortData), tc), kLinkBadLength);
    EXPECT_EQ(decodeTimeCode(view(hex("F0 7D 30 2A 0B 2B 01 02 03 04 F7")), tc), kLinkWrongClass);
}

// The warning number is a seven-bit pair (02 2C is 2·128 + 44 = 300), and two single bytes follow.
// Then comes the text length as another pair, and exactly that many text bytes must sit before F7.
TEST(WarningCoding, RequestAndWarning)
{
    QByteArray out;
    ASSERT_EQ(encodeWarningRequest(out, 0), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 30 2A 0B 30 F7")));
    EXPECT_EQ(decodeWarningRequest(view(out)), kLinkOk);
    EXPECT_EQ(decodeWarningRequest(view(hex("F0 7D 30 2A 0B 30 00 F7"))), kLinkBadLength);

    const QByteArray bytes = hex("F0 7D 10 2A 0B 30 02 2C 03 05 00 02 48 69 F7");
    TConsoleWarning w;
    ASSERT_EQ(decodeWarning(view(bytes), w), kLinkOk);
    EXPECT_EQ(w, (TConsoleWarning{300, 3, 5, "Hi"}));
    ASSERT_EQ(encodeWarning(out, 0, w), kLinkOk);
    EXPECT_EQ(out, bytes);

    const struct {
        const char* bytes;
        std::int32_t result;
    } cases[] = {
        {"F0 7D 10 2A 0B 30 02 2C 03 05 00 03 48 69 F7", kLinkBadLength},    // length past the end
        {"F0 7D 10 2A 0B 30 02 2C 03 05 00 01 48 69 F7", kLinkBadLength},    // F7 not after the text
        {"F0 7D 10 2A 0B 30 02 2C 03 05 00 F7", kLinkBadLength},             // length cut short
        {"F0 7D 10 2A 0B 30 02 2C 03 05 00 00 F7", kLinkOk},                 // empty text
        {"F0 7D 10 2A 0B 31 02 2C 03 05 00 02 48 69 F7", kLinkWrongType},
    };
    for (const auto& c : cases) {
        TConsoleWarning m;
        EXPECT_EQ(decodeWarning(view(hex(c.bytes)), m), c.result) << c.bytes;
    }
    // Each byte must fit seven bits, so a field of 0x80 or a text byte with its top bit set is
    // refused.
    EXPECT_EQ(encodeWarning(out, 0, TConsoleWarning{1, 0x80, 0, "x"}), kLinkRefused);
    EXPECT_EQ(encodeWarning(out, 0, TConsoleWarning{1, 1, 0, "\xE4"}), kLinkRefused);
}

// Unit 11 is accepted and 12 is refused both ways. A version carries the unit byte and exactly
// eight text characters, so seven characters or a trailing extra byte is a length error, and
// "V1.2" cannot be encoded.
TEST(VersionCoding, RequestAndVersion)
{
    QByteArray out;
    ASSERT_EQ(encodeVersionRequest(out, 0, 11), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 30 2A 0B 31 0B F7")));
    int unit = -1;
    EXPECT_EQ(decodeVersionRequest(view(out), unit), kLinkOk);
    EXPECT_EQ(unit, 11);
    EXPECT_EQ(encodeVersionRequest(out, 0, 12), kLinkRefused);
    EXPECT_EQ(decodeVersionRequest(view(hex("F0 7D 30 2A 0B 31 0C F7")), unit), kLinkBadField);

    const QByteArray bytes = hex("F0 7D 10 2A 0B 31 02") + ascii("V1.23   ") + hex("F7");
    TSoftwareVersion v;
    ASSERT_EQ(decodeVersion(view(bytes), v), kLinkOk);
    EXPECT_EQ(v, (TSoftwareVersion{2, "V1.23   "}));
    ASSERT_EQ(encodeVersion(out, 0, v), kLinkOk);
    EXPECT_EQ(out, bytes);

    EXPECT_EQ(decodeVersion(view(hex("F0 7D 10 2A 0B 31 02") + ascii("V1.23  ") + hex("F7")), v), kLinkBadLength);
    EXPECT_EQ(decodeVersion(view(hex("F0 7D 10 2A 0B 31 02") + ascii("V1.23   ") + hex("00 F7")), v), kLinkBadLength);
    EXPECT_EQ(decodeVersion(view(hex("F0 7D 10 2A 0B 31 0C") + ascii("V1.23   ") + hex("F7")), v), kLinkBadField);
    EXPECT_EQ(encodeVersion(out, 0, TSoftwareVersion{2, "V1.2"}), kLinkRefused);
}
