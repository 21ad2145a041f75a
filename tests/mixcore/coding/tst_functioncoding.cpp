// Function messages: every layout the editor sends and every one it reads.
#include "hexbytes.h"
#include "mixcore/link/coding/functioncoding.h"
#include "mixcore/link/coding/linkresult.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>

using namespace NS_SyncUtil;

namespace {

// Builds a record in field order: name, kind, 14-bit numbers, single bytes, text and result.
TFunctionMsg msg(const char* name, const char* kind, std::vector<std::uint16_t> pairs,
                 std::vector<std::uint8_t> bytes = {}, QByteArray text = {}, std::int32_t result = 0)
{
    return TFunctionMsg{QByteArray(name), QByteArray(kind), std::move(pairs), std::move(bytes), std::move(text),
                        result};
}

// F0 7D sn 2A 0B 00, name, kind, payload, F7.
QByteArray message(int msgClass, const char* name, const char* kind, const char* payload)
{
    // Class-3 frames start with 30 after 7D and every other class starts with 10. The payload
    // follows the eight-character name and kind, so it begins at offset 22.
    return hex(msgClass == 3 ? "F0 7D 30 2A 0B 00" : "F0 7D 10 2A 0B 00") + ascii(name) + ascii(kind) + hex(payload)
        + hex("F7");
}

// Frames the bytes for device 0 and reads them as sent by sender; frame errors are returned as
// they are.
std::int32_t decode(const QByteArray& bytes, TSender sender, TFunctionMsg& out)
{
    TMessageView v;
    if (const std::int32_t rc = parseMessage(bytes, 0, v); rc != kLinkOk)
        return rc;
    return decodeFunction(v, sender, out);
}

} // namespace

TEST(FunctionCoding, ExactMessagesOfTheEditor)
{
    QByteArray out;
    ASSERT_EQ(encodeFunction(out, 0, TSender::Editor, msg("LibStr__", "SCENE___", {7, 512})), kLinkOk);
    // Each number goes out as two seven-bit bytes, high first: 512 is 4 × 128 + 0, so it becomes
    // 04 00.
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 10 2A 0B 00 4C 69 62 53 74 72 5F 5F 53 43 45 4E 45 5F 5F 5F 00 07 04 00 F7")));

    ASSERT_EQ(encodeFunction(out, 0, TSender::Editor, msg("ChlPirCp", "PAIRONCP", {3, 4})), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 10 2A 0B 00 43 68 6C 50 69 72 43 70 50 41 49 52 4F 4E 43 50 00 03 00 04 F7")));

    // With no numbers this layout is sent in class 3, so its header starts with 30.
    ASSERT_EQ(encodeFunction(out, 0, TSender::Editor, msg("LibRdMax", "SCENE___", {})), kLinkOk);
    EXPECT_EQ(toHex(out), toHex(hex("F0 7D 30 2A 0B 00 4C 69 62 52 64 4D 61 78 53 43 45 4E 45 5F 5F 5F F7")));
}

// Every layout the editor sends is built, compared byte for byte and read back as an editor
// message.
TEST(FunctionCoding, EverySentLayoutEncodesAndReadsBack)
{
    // Worked pairs: 200 is 1 × 128 + 72, giving 01 48; 300 gives 02 2C; 2024 gives 0F 68; 0x90
    // gives 01 10 and 0x3C40 gives 78 40.
    const struct {
        TFunctionMsg m;
        int msgClass;
        const char* payload;
    } cases[] = {
        {msg("LibRcl__", "INCHNNL_", {12, 5}), 1, "00 0C 00 05"},
        {msg("LibStrUd", "SCENE___", {0, 0}), 1, "00 00 00 00"},
        {msg("LibRclUd", "SCENE___", {0, 0}), 1, "00 00 00 00"},
        {msg("LibCpy__", "SCENE___", {3, 0, 0}), 1, "00 03 00 00 00 00"},
        {msg("LibPst__", "SCENE___", {3, 0, 9}), 1, "00 03 00 00 00 09"},
        {msg("LibClr__", "INEQ____", {200, 200, 200}), 1, "01 48 01 48 01 48"},
        {msg("LibCut__", "SCENE___", {1, 2, 3}), 1, "00 01 00 02 00 03"},
        {msg("LibIns__", "SCENE___", {1, 2, 3}), 1, "00 01 00 02 00 03"},
        {msg("LibMov__", "SCENE___", {1, 2, 3}), 1, "00 01 00 02 00 03"},
        {msg("LibEdtUd", "SCENE___", {0, 0, 0}), 1, "00 00 00 00 00 00"},
        {msg("LibTitl_", "SCENE___", {5}, {}, "Hello"), 1,
         "00 05 48 65 6C 6C 6F 20 20 20 20 20 20 20 20 20 20 20"},
        {msg("LibPrtc_", "SCENE___", {5}, {1}), 1, "00 05 01"},
        {msg("LibLink_", "SCENE___", {5, 9}, {1}, "INPATCH_"), 1, "00 05 49 4E 50 41 54 43 48 5F 00 09 01"},
        {msg("LibCmnt_", "SCENE___", {300}, {}, "Note"), 1,
         "02 2C 4E 6F 74 65 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20"},
        {msg("LibMidi_", "SCENE___", {2, 0x90, 0x3C40}, {1}), 1, "00 02 01 01 10 78 40"},
        {msg("LibMidi_", "SCENE___", {2}, {0}), 1, "00 02 00"},
        {msg("LibTime_", "SCENE___", {7, 2024}, {5, 14, 13, 45, 30}), 1, "00 07 0F 68 05 0E 0D 2D 1E"},
        {msg("LibGpi__", "SCENE___", {1}, {3, 4}), 1, "00 01 03 04"},
        {msg("LibTrns_", "SCENE___", {1}, {0x7F, 0}), 1, "00 01 7F 00"},
        {msg("LibSlct_", "SCENE___", {1}, {0}), 1, "00 01 00"},
        {msg("LibDelay", "SCENE___", {1}, {1, 50}), 1, "00 01 01 32"},
        {msg("LibExist", "SCENE___", {0}), 3, "00 00"},
    };
    for (const auto& c : cases) {
        const QByteArray expected = message(c.msgClass, c.m.name.constData(), c.m.kind.constData(), c.payload);
        QByteArray out;
        ASSERT_EQ(encodeFunction(out, 0, TSender::Editor, c.m), kLinkOk) << c.m.name.constData();
        EXPECT_EQ(toHex(out), toHex(expected)) << c.m.name.constData();

        TFunctionMsg back;
        ASSERT_EQ(decode(expected, TSender::Editor, back), kLinkOk) << c.m.name.constData();
        TFunctionMsg want = c.m;
        // The encoder pads titles to 16 characters and comments to 32 with spaces, and the reader
        // keeps the padding, so the expected text is padded the same way.
        if (want.name == "LibTitl_" || want.name == "LibCmnt_")
            want.text = want.text.leftJustified(want.name == "LibTitl_" ? 16 : 32, ' ');
        EXPECT_EQ(back, want) << c.m.name.constData();
    }
}

TEST(FunctionCoding, FlagsAndTextsAreNormalisedOnOutput)
{
    QByteArray out;
    ASSERT_EQ(encodeFunction(out, 0, TSender::Editor, msg("LibPrtc_", "SCENE___", {5}, {0x40})), kLinkOk);
    // Offset 22 is the first payload byte, and a flag byte of 40 goes out as 01.
    EXPECT_EQ(toHex(out.mid(22, 3)), "00 05 01");

    const QByteArray title = QByteArray("ABCDEFGHIJKLMNOPQRSTU").replace('B', '\xC2');
    ASSERT_EQ(encodeFunction(out, 0, TSender::Editor, msg("LibTitl_", "SCENE___", {5}, {}, title)), kLinkOk);
    EXPECT_EQ(out.mid(24, 16), QByteArray("ABCDEFGHIJKLMNOP")); // cut to 16, C2 & 7F = 42 'B'
    // The 22 header bytes, the two-byte number, 16 title bytes and F7.
    EXPECT_EQ(out.size(), 22 + 2 + 16 + 1);
}

TEST(FunctionCoding, EncoderRefusals)
{
    // Each case breaks one rule of its layout, as noted beside it. The MIDI case has 22 numbers,
    // the scene plus 21 words, one word past the twenty the console reads.
    const TFunctionMsg cases[] = {
        msg("LibStr__", "SCENE___", {16384, 0}),               // number above 16383
        msg("LibStr__", "SCENE___", {1}),                      // field missing
        msg("LibStr__", "SCENE___", {1, 2, 3}),                // field too many
        msg("LibStr__", "SCENE__", {1, 2}),                    // kind of seven characters
        msg("LibStr__", "SCENE__\xC1", {1, 2}),                // kind byte above 7F
        msg("LibStr__", "SCENE___", {1, 2}, {}, "text"),       // text without a text field
        msg("LibGpi__", "SCENE___", {1}, {0x80, 0}),           // byte above 7F
        msg("LibLink_", "SCENE___", {5, 9}, {1}, "INPATCH"),   // linked kind of seven characters
        msg("LibMidi_", "SCENE___", std::vector<std::uint16_t>(22, 1), {1}), // 21 words
        msg("RLibStr_", "SCENE___", {1, 2}, {}, {}, 0),        // a reply: the editor never sends it
        msg("Unknown_", "SCENE___", {}),
    };
    for (const TFunctionMsg& m : cases) {
        // out starts out non-empty so the test shows that a refusal clears it.
        QByteArray out = "x";
        EXPECT_EQ(encodeFunction(out, 0, TSender::Editor, m), kLinkRefused) << m.name.constData();
        EXPECT_TRUE(out.isEmpty());
    }
    QByteArray out;
    // Device 8 is refused even with a valid record.
    EXPECT_EQ(encodeFunction(out, 8, TSender::Editor, msg("LibStr__", "SCENE___", {1, 2})), kLinkRefused);
}

TEST(FunctionCoding, RepliesFromTheConsoleMustEndAtTheirLastField)
{
    // Console replies end with their result field, and any byte more or fewer than the layout is a
    // bad length. The result is five seven-bit bytes, high first, read as a signed 32-bit value:
    // 0F 7F 7F 7F 7B gives FFFFFFFB, which is -5, and 00 00 00 00 01 gives 1.
    const struct {
        const char* name;
        const char* payload;
        std::int32_t result;
        TFunctionMsg want;
    } cases[] = {
        {"RLibStr_", "00 07 04 00 00 00 00 00 00", kLinkOk, msg("RLibStr_", "SCENE___", {7, 512}, {}, {}, 0)},
        {"RLibStr_", "00 07 04 00 0F 7F 7F 7F 7B", kLinkOk, msg("RLibStr_", "SCENE___", {7, 512}, {}, {}, -5)},
        {"RLibStr_", "00 07 04 00 00 00 00 00 00 00", kLinkBadLength, {}},
        {"RLibStr_", "00 07 04 00 00 00 00 00", kLinkBadLength, {}},
        {"RLibClr_", "00 07 00 07 00 07 00 00 00 00 01", kLinkOk, msg("RLibClr_", "SCENE___", {7, 7, 7}, {}, {}, 1)},
        {"RLibPrtc", "00 07 00 00 00 00 00", kLinkOk, msg("RLibPrtc", "SCENE___", {7}, {}, {}, 0)},
        {"RBulkPkt", "00 01 00 02", kLinkOk, msg("RBulkPkt", "SCENE___", {1}, {0, 2})},
        {"RBulkPkt", "00 01 00", kLinkBadLength, {}},
        {"RBulkRcv", "00 01 00 00 00 00 00", kLinkOk, msg("RBulkRcv", "SCENE___", {1}, {}, {}, 0)},
        {"LibRdMax", "00 05", kLinkOk, msg("LibRdMax", "SCENE___", {5})},
        {"LibRdMax", "00 05 00", kLinkBadLength, {}},
        {"LibExist", "05 00 00 00 03 00 09", kLinkOk, msg("LibExist", "SCENE___", {0, 3, 9}, {1})},
        {"LibExist", "01 00 00 00 03 00", kLinkBadLength, {}},
        {"WindCtrl", "00 03", kLinkOk, msg("WindCtrl", "SCENE___", {3})},
        {"WindCtrl", "00 03 00", kLinkBadLength, {}},
    };
    for (const auto& c : cases) {
        TFunctionMsg m;
        EXPECT_EQ(decode(message(1, c.name, "SCENE___", c.payload), TSender::Console, m), c.result)
            << c.name << " " << c.payload;
        if (c.result == kLinkOk)
            EXPECT_EQ(m, c.want) << c.name;
    }
}

// Console library messages need only the fields the reader takes, and numbers after them may
// follow, but a field cut short is a bad length.
TEST(FunctionCoding, ConsoleLibraryMessagesNeedTheFieldsThatAreRead)
{
    // The second number of LibUnRcl is 08 4C, 8 × 128 + 76 = 1100. LibMov__ reads no fields, so an
    // empty payload passes.
    const struct {
        const char* name;
        const char* payload;
        std::int32_t result;
        std::vector<std::uint16_t> pairs;
    } cases[] = {
        {"LibStr__", "00 0C 00 05", kLinkOk, {12, 5}},
        {"LibStr__", "00 0C 00", kLinkBadLength, {}},
        {"LibCpy__", "00 03", kLinkOk, {3}},
        {"LibCpy__", "00 03 00 00 00 00", kLinkOk, {3}}, // the numbers not read may follow
        {"LibCpy__", "", kLinkBadLength, {}},
        {"LibRclUd", "00 02 00 00", kLinkOk, {2}},
        {"LibMov__", "", kLinkOk, {}},
        {"LibPst__", "00 01 00 00 00 04", kLinkOk, {1, 0, 4}},
        {"LibUnRcl", "00 02 08 4C", kLinkOk, {2, 1100}},
        {"ColUnStr", "00 05", kLinkOk, {5}},
        {"LibTitl_", "00 05 41", kLinkBadLength, {}},
    };
    for (const auto& c : cases) {
        TFunctionMsg m;
        EXPECT_EQ(decode(message(1, c.name, "SCENE___", c.payload), TSender::Console, m), c.result)
            << c.name << " " << c.payload;
        if (c.result == kLinkOk)
            EXPECT_EQ(m.pairs, c.pairs) << c.name;
    }

    // Twenty MIDI-message words are read; fewer is a short message.
    TFunctionMsg m;
    // The payload is one number, one byte and twenty two-byte words, so 21 numbers come back; with
    // nineteen words the message falls short.
    const QByteArray twenty = hex("00 01 01") + repeatHex("00 7F", 20);
    EXPECT_EQ(decode(message(1, "LibMidi_", "SCENE___", twenty.toHex(' ').constData()), TSender::Console, m), kLinkOk);
    EXPECT_EQ(m.pairs.size(), 21u);
    EXPECT_EQ(m.bytes, std::vector<std::uint8_t>{1});
    const QByteArray nineteen = hex("00 01 01") + repeatHex("00 7F", 19);
    EXPECT_EQ(decode(message(1, "LibMidi_", "SCENE___", nineteen.toHex(' ').constData()), TSender::Console, m),
              kLinkBadLength);

    // Titles are taken as they stand.
    ASSERT_EQ(decode(message(1, "LibTitl_", "SCENE___", "00 05 41 42 20 20 20 20 20 20 20 20 20 20 20 20 20 43"),
                     TSender::Console, m),
              kLinkOk);
    // All sixteen bytes are kept, inner spaces included, with nothing trimmed.
    EXPECT_EQ(m.text, QByteArray("AB             C"));
}

// A name is known only in the direction its layout is listed for. ChlPirCp is sent by the editor,
// so it is unknown when read from the console, and the editor never reads RLibStr_.
TEST(FunctionCoding, NamesWithoutALayoutInThatDirection)
{
    TFunctionMsg m;
    EXPECT_EQ(decode(message(1, "Unknown_", "SCENE___", ""), TSender::Console, m), kLinkUnknownFunction);
    EXPECT_EQ(decode(message(1, "ChlPirCp", "PAIRONCP", "00 03 00 04"), TSender::Console, m), kLinkUnknownFunction);
    EXPECT_EQ(decode(message(1, "RLibStr_", "SCENE___", "00 07 04 00 00 00 00 00 00"), TSender::Editor, m),
              kLinkUnknownFunction);
    // The read-only maximum request and its answer differ in class.
    EXPECT_EQ(decode(message(3, "LibRdMax", "SCENE___", "00 05"), TSender::Console, m), kLinkWrongClass);
    // The request from the editor must be class 3 and the answer from the console class 1, and
    // each direction refuses the other's class.
    EXPECT_EQ(decode(message(1, "LibRdMax", "SCENE___", ""), TSender::Editor, m), kLinkWrongClass);

    // The kind holds five characters instead of eight, so the head reader and the full reader both
    // report a bad length.
    const QByteArray shortHead = hex("F0 7D 10 2A 0B 00") + ascii("LibStr__SCENE") + hex("F7");
    TMessageView v;
    ASSERT_EQ(parseMessage(shortHead, 0, v), kLinkOk);
    TFunctionHead head;
    EXPECT_EQ(decodeFunctionHead(v, head), kLinkBadLength);
    EXPECT_EQ(decodeFunction(v, TSender::Console, m), kLinkBadLength);
}

// Listed console names map to handler codes, while replies and names that are not eight characters
// long map to 0.
TEST(FunctionCoding, HandlerCodes)
{
    EXPECT_EQ(functionCode("LibStr__"), 1);
    EXPECT_EQ(functionCode("WindCtrl"), 17);
    EXPECT_EQ(functionCode("LibRdMax"), 26);
    EXPECT_EQ(functionCode("RLibStr_"), 0);
    EXPECT_EQ(functionCode("LibStr_"), 0);
    // Every layout name has eight characters, and the nonzero codes form 26 distinct values from 1
    // to 26, so every code in that range is present.
    std::set<int> codes;
    for (const TFunctionLayout& l : functionLayouts()) {
        EXPECT_EQ(std::strlen(l.name), 8u) << l.name;
        if (l.code)
            codes.insert(l.code);
    }
    EXPECT_EQ(codes.size(), 26u);
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), 26);
}
