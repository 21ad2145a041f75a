// Parameter change and request messages.
#include "fakecounts.h"
#include "hexbytes.h"
#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/msgio.h"
#include "mixcore/link/coding/paramcoding.h"

#include <gtest/gtest.h>

using namespace NS_SyncUtil;

namespace {

// Parses the frame first and passes any failure on unchanged, so decodeParamChange only ever sees
// a parsed view.
std::int32_t decodeChange(const QByteArray& bytes, const IElementCounts& counts, TParamChange& out,
                          TSender sender = TSender::Console)
{
    TMessageView v;
    if (const std::int32_t rc = parseMessage(bytes, 0, v); rc != kLinkOk)
        return rc;
    return decodeParamChange(v, counts, sender, out);
}

} // namespace

// Element 39 goes out as field 40 (28), and parameter 0 and channel 0 as field 1 each. The value
// 823 follows as the five bytes 00 00 00 06 37. The third header byte is 10 plus the device for a
// change, so device 5 gives 15, and 30 for a request, which carries no value.
TEST(ParamCoding, InputFaderChangeAndTwoRequests)
{
    QByteArray out;
    ASSERT_EQ(encodeParamChange(out, 0, 39, 0, 0, 823), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 10 2A 0B 01 28 01 01 00 00 00 06 37 F7")));

    // Element 328 lies in the type-04 group at field 328 − 278 = 50 (32), and parameter 16 is
    // field 17 (11).
    ASSERT_EQ(encodeParamRequest(out, 0, 328, 16, 0), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 30 2A 0B 04 32 11 01 F7")));
    ASSERT_EQ(encodeParamRequest(out, 0, 197, 6, 0), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 30 2A 0B 03 34 07 01 F7")));

    ASSERT_EQ(encodeParamChange(out, 5, 39, 0, 0, -1), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 15 2A 0B 01 28 01 01 0F 7F 7F 7F 7F F7")));
}

// Elements fall into six ranges, each with its own type byte and a one-based field counted from
// the range's start. The ranges are 0–124 type 01, 125–132 type 06, 133–142 type 07, 143–145 type
// 08, 146–278 type 03 and 279–399 type 04. Element 278 is field 133 and so takes the three-byte
// form 00 00 06.
TEST(ParamCoding, ElementGroupsGiveTypeAndPosition)
{
    const struct {
        int element;
        const char* head; // type byte and element field
    } cases[] = {
        {0, "01 01"},       {124, "01 7D"},       {125, "06 01"}, {132, "06 08"},
        {133, "07 01"},     {142, "07 0A"},       {143, "08 01"}, {145, "08 03"},
        {146, "03 01"},     {278, "03 00 00 06"}, {279, "04 01"}, {399, "04 79"},
    };
    for (const auto& c : cases) {
        QByteArray out;
        ASSERT_EQ(encodeParamChange(out, 0, c.element, 0, 0, 0), kLinkOk) << c.element;
        const QByteArray expected = hex("F0 7D 10 2A 0B") + hex(c.head) + hex("01 01 00 00 00 00 00 F7");
        EXPECT_EQ(toHex(out), toHex(expected)) << c.element;
    }
    // Elements from 400 on fall in no group, so both encoders report nothing to send, and the
    // change encoder empties the output it was given.
    for (int element : {400, 401}) {
        QByteArray out = "x";
        EXPECT_EQ(encodeParamChange(out, 0, element, 0, 0, 1), kLinkNothingToSend);
        EXPECT_TRUE(out.isEmpty());
        EXPECT_EQ(encodeParamRequest(out, 0, element, 0, 0), kLinkNothingToSend);
    }
}

// Channel 126 is field 127, the last one-byte field; channel 127 is field 128 and needs the marker
// form.
TEST(ParamCoding, ChannelFieldsAroundTheOneByteLimit)
{
    QByteArray out;
    ASSERT_EQ(encodeParamChange(out, 0, 39, 0, 126, 0), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 10 2A 0B 01 28 01 7F 00 00 00 00 00 F7")));
    ASSERT_EQ(encodeParamChange(out, 0, 39, 0, 127, 0), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 10 2A 0B 01 28 01 00 00 01 00 00 00 00 00 F7")));
}

TEST(ParamCoding, WholeElementChangeCarriesEveryParameter)
{
    QByteArray out;
    const std::int32_t values[] = {1, 2};
    // Element 118 is field 119 (77), and parameter field 127 (7F) stands for every parameter.
    // Channel 2 is field 3, and one value per parameter follows in order.
    ASSERT_EQ(encodeParamChangeAllParams(out, 0, 118, 2, values), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 10 2A 0B 01 77 7F 03 00 00 00 00 01 00 00 00 00 02 F7")));

    TFakeCounts counts;
    counts.params[118] = 2;
    counts.channels[118] = 8;
    TParamChange m;
    ASSERT_EQ(decodeChange(out, counts, m, TSender::Editor), kLinkOk);
    EXPECT_TRUE(m.allParameters);
    EXPECT_EQ(m.channel, 2);
    EXPECT_EQ(m.values, (std::vector<std::int32_t>{1, 2}));
    // From the console the parameter field 127 is one (here: missing) parameter.
    EXPECT_EQ(decodeChange(out, counts, m, TSender::Console), kLinkBadField);
}

TEST(ParamCoding, EncoderRefusals)
{
    QByteArray out;
    EXPECT_EQ(encodeParamChange(out, 0, 39, 126, 0, 0), kLinkRefused); // field 127 would mean every parameter
    EXPECT_EQ(encodeParamChange(out, 0, 39, -1, 0, 0), kLinkRefused);
    EXPECT_EQ(encodeParamChange(out, 0, 39, 0, -1, 0), kLinkRefused);
    // Channel 16509 would be field 16510, the largest three-byte field, which a many-channel
    // element reads as every channel.
    EXPECT_EQ(encodeParamChange(out, 0, 39, 0, 16509, 0), kLinkRefused);
    EXPECT_EQ(encodeParamChange(out, 8, 39, 0, 0, 0), kLinkRefused);
    EXPECT_EQ(encodeParamChange(out, 0, -3, 0, 0, 0), kLinkRefused);
    EXPECT_EQ(encodeParamChangeAllParams(out, 0, 118, 0, {}), kLinkRefused);
    // None of the refusals above writes any bytes.
    EXPECT_TRUE(out.isEmpty());

    TParamChange m;
    m.type = 0x02; // never produced
    m.values = {0};
    EXPECT_EQ(encodeParamChange(out, 0, m), kLinkRefused);
}

// The counts give element 39 enough channels for channel 0 (field 1). The decoded message keeps
// both the zero-based channel and the raw field.
TEST(ParamCoding, ReadsOneChannel)
{
    TFakeCounts counts;
    counts.channels[39] = 64;
    TParamChange m;
    ASSERT_EQ(decodeChange(hex("F0 7D 10 2A 0B 01 28 01 01 00 00 00 06 37 F7"), counts, m), kLinkOk);
    EXPECT_EQ(m.type, 0x01);
    EXPECT_EQ(m.element, 39);
    EXPECT_EQ(m.parameter, 0);
    EXPECT_EQ(m.channel, 0);
    EXPECT_EQ(m.channelField, 1);
    EXPECT_FALSE(m.allChannels);
    EXPECT_EQ(m.values, std::vector<std::int32_t>{823});

    // Type 05 is read with base 0, like 01.
    ASSERT_EQ(decodeChange(hex("F0 7D 10 2A 0B 05 28 01 01 0F 7F 7F 7F 7F F7"), counts, m), kLinkOk);
    EXPECT_EQ(m.element, 39);
    EXPECT_EQ(m.values, std::vector<std::int32_t>{-1});
}

// Field 127 means every channel for element 39 with 4 channels, but is simply channel 126 for
// element 279 with 200. For 280 with 400 channels the all mark is 16510 (00 7F 7F). An
// all-channels change must carry one value per channel the element expects.
TEST(ParamCoding, AllChannelForms)
{
    TFakeCounts counts;
    counts.channels[39] = 4;    // few channels: field 127 means all
    counts.channels[279] = 200; // many channels: field 127 is channel 126
    counts.channels[280] = 400;
    counts.channels[207] = 60;  // carries four more

    TParamChange m;
    ASSERT_EQ(decodeChange(hex("F0 7D 10 2A 0B 01 28 01 7F") + repeatHex("00 00 00 00 05", 4) + hex("F7"), counts, m),
              kLinkOk);
    EXPECT_TRUE(m.allChannels);
    EXPECT_EQ(m.channelField, 127);
    EXPECT_EQ(m.values, std::vector<std::int32_t>(4, 5));

    // Type 04 with field 01 is element 279, the first of its group.
    ASSERT_EQ(decodeChange(hex("F0 7D 10 2A 0B 04 01 01 7F 00 00 00 00 09 F7"), counts, m), kLinkOk);
    EXPECT_FALSE(m.allChannels);
    EXPECT_EQ(m.element, 279);
    EXPECT_EQ(m.channel, 126);

    ASSERT_EQ(decodeChange(hex("F0 7D 10 2A 0B 04 02 01 00 7F 7F") + repeatHex("00 00 00 00 01", 400) + hex("F7"),
                           counts, m),
              kLinkOk);
    EXPECT_TRUE(m.allChannels);
    EXPECT_EQ(m.element, 280);
    EXPECT_EQ(m.channelField, 16510);
    EXPECT_EQ(m.values.size(), 400u);

    // Element 207: 60 + 4 values.
    ASSERT_EQ(decodeChange(hex("F0 7D 10 2A 0B 03 3E 01 7F") + repeatHex("00 00 00 00 01", 64) + hex("F7"), counts, m),
              kLinkOk);
    EXPECT_EQ(m.element, 207);
    EXPECT_EQ(m.values.size(), 64u);
    // Sixty values fall short of the 64 that element 207 expects, so the length check fails.
    EXPECT_EQ(decodeChange(hex("F0 7D 10 2A 0B 03 3E 01 7F") + repeatHex("00 00 00 00 01", 60) + hex("F7"), counts, m),
              kLinkBadLength);
}

// A failing decode must leave its output untouched, which the planted -7 checks case by case.
TEST(ParamCoding, MalformedChangesAreRefusedAndChangeNothing)
{
    TFakeCounts counts;
    counts.channels[39] = 4;
    const struct {
        const char* bytes;
        std::int32_t result;
    } cases[] = {
        {"F0 7D 10 2A 0B 01 28 01 01 00 00 00 06 F7", kLinkBadLength},       // value cut short
        {"F0 7D 10 2A 0B 01 28 01 01 00 00 00 06 37 00 F7", kLinkBadLength}, // F7 one byte late
        {"F0 7D 10 2A 0B 01 28 01 F7", kLinkBadLength},                      // channel field missing
        {"F0 7D 10 2A 0B 01 28 01 00 01 F7", kLinkBadLength},                // three-byte field cut short
        {"F0 7D 10 2A 0B 01 28 01 7F 00 00 00 00 01 F7", kLinkBadLength},    // all channels, one value
        {"F0 7D 10 2A 0B 02 28 01 01 00 00 00 06 37 F7", kLinkWrongType},    // type 02 is never used
        {"F0 7D 10 2A 0B 09 28 01 01 00 00 00 06 37 F7", kLinkWrongType},
        {"F0 7D 30 2A 0B 01 28 01 01 00 00 00 06 37 F7", kLinkWrongClass},
        {"F0 7D 10 2A 0B 04 7C 01 01 00 00 00 06 37 F7", kLinkBadField},     // element 402
        {"F0 7D 10 2A 0B 01 28 09 01 00 00 00 06 37 F7", kLinkBadField},     // parameter 8 of 8
        {"F0 7D 10 2A 0B 01 28 01 05 00 00 00 06 37 F7", kLinkBadField},     // channel 4 of 4
    };
    for (const auto& c : cases) {
        TParamChange m;
        m.element = -7;
        EXPECT_EQ(decodeChange(hex(c.bytes), counts, m), c.result) << c.bytes;
        EXPECT_EQ(m.element, -7) << c.bytes;
    }
}

// Field 50 of type 04 reads back as element 328, 11 as parameter 16 and 01 as channel 0. A request
// has no value, so one extra byte before F7 is a length error, and the change class 10 is refused
// as the wrong class.
TEST(ParamCoding, RequestsReadBack)
{
    TFakeCounts counts;
    counts.params[328] = 20;
    TMessageView v;
    const QByteArray bytes = hex("F0 7D 30 2A 0B 04 32 11 01 F7");
    ASSERT_EQ(parseMessage(bytes, 0, v), kLinkOk);
    TParamRequest q;
    ASSERT_EQ(decodeParamRequest(v, counts, q), kLinkOk);
    EXPECT_EQ(q, (TParamRequest{0x04, 328, 16, 0}));

    const QByteArray tooLong = hex("F0 7D 30 2A 0B 04 32 11 01 00 F7");
    ASSERT_EQ(parseMessage(tooLong, 0, v), kLinkOk);
    EXPECT_EQ(decodeParamRequest(v, counts, q), kLinkBadLength);
    const QByteArray change = hex("F0 7D 10 2A 0B 04 32 11 01 F7");
    ASSERT_EQ(parseMessage(change, 0, v), kLinkOk);
    EXPECT_EQ(decodeParamRequest(v, counts, q), kLinkWrongClass);
}
