// Value texts by formula, typed numbers, the infinity glyph, effect value
// texts and result-code texts, without a memory.

#include "mixcore/link/valuedisplay.h"
#include "mixcore/memory/names/valuetables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace NS_ValueDisplay;

namespace {

// Expected texts splice in this glyph wherever the code should put the infinity sign.
const QString kInf(kInfinityGlyph);

} // namespace

// Each case pins one formula id against one raw value. Table -11 reads the value less 20 as
// decibels, so 23 gives 3dB. Table -3 reads 10 less the value, so 13 gives -3dB. That is why the
// int minimum gives -2147483668dB and +2147483658dB without wrapping.
TEST(ValueDisplay, FormulaTexts)
{
    struct Case {
        int table;
        int value;
        QString text;
    };
    const Case cases[] = {
        {-11, 23, "3dB"},     {-11, 0, "-20dB"},
        {-10, -4, "-4"},
        {-9, -70, "-InfdB"},  {-9, -12, "-12dB"},
        {-8, 35, "+3dB"},     {-8, -35, "-3dB"},   {-8, 0, "0dB"},   {-8, 5, "+0dB"},
        {-7, 35, "+3.5"},     {-7, -5, "-0.5"},    {-7, 0, "0.0"},
        {-6, 1250, "12.50ms"}, {-6, 5, "0.05ms"},
        {-5, 120, "+12.0dB"}, {-5, -120, "-12.0dB"},
        {-4, 15, "1.5dB"},
        {-3, 13, "-3dB"},     {-3, 4, "+6dB"},     {-3, 10, "0dB"},
        {-2, 250, "250ms"},
        {-1, -6, "-6dB"},
        // The ends of int do not overflow.
        {-11, std::numeric_limits<int>::min(), "-2147483668dB"},
        {-3, std::numeric_limits<int>::min(), "+2147483658dB"},
    };
    for (const Case& c : cases) {
        QString text;
        ASSERT_TRUE(formulaText(c.table, c.value, text)) << c.table;
        EXPECT_EQ(text, c.text) << "table " << c.table << " value " << c.value;
    }
    // An id with no formula returns false and leaves the caller's text untouched; 0 and -12 lie
    // just outside the known ids.
    QString text = "kept";
    EXPECT_FALSE(formulaText(0, 1, text));
    EXPECT_FALSE(formulaText(-12, 1, text));
    EXPECT_EQ(text, "kept");
}

TEST(ValueDisplay, InfinityGlyphReplacesTheFirstInf)
{
    // Only the first Inf, in either case, becomes the glyph. The second Inf of InfInf stays, and
    // text without Inf, or empty text, is left as it is.
    const std::pair<QString, QString> cases[] = {
        {"-InfdB", "-" + kInf + "dB"},
        {"Inf:1", kInf + ":1"},
        {"-infdB", "-" + kInf + "dB"},
        {"InfInf", kInf + "Inf"},
        {"-12dB", "-12dB"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        QString text = in;
        replaceInfinity(text);
        EXPECT_EQ(text, out) << in.toStdString();
    }
}

TEST(ValueDisplay, TableTextsAndVariants)
{
    const char* const strings[] = {"a", "b", nullptr};
    // The count is 2, so index 2 and index -1 both give empty text.
    const TInfo table {strings, 2};
    EXPECT_EQ(tableText(table, 1), "b");
    EXPECT_TRUE(tableText(table, 2).isEmpty());
    EXPECT_TRUE(tableText(table, -1).isEmpty());

    EXPECT_EQ(tableVariant(15, 1, 3), 1);
    EXPECT_EQ(tableVariant(123, 0, 3), 0);
    EXPECT_EQ(tableVariant(4, 1, 3), 3);
    EXPECT_EQ(tableVariant(4, 0, 7), 0); // a sampling-frequency code out of range
}

TEST(ValueDisplay, NearestTableIndex)
{
    // The same four values in both orders. A tie such as 28.25, halfway between 25 and 31.5, picks
    // the greater value: index 2 ascending, index 1 descending. Values past either end take that
    // end, and NaN gives the last index.
    const float ascending[] = {20.0f, 25.0f, 31.5f, 40.0f};
    const float descending[] = {40.0f, 31.5f, 25.0f, 20.0f};
    struct Case {
        const float* table;
        float value;
        int index;
    };
    const Case cases[] = {
        {ascending, 28.25f, 2}, // equal distance: the greater entry
        {ascending, 28.0f, 1},  {ascending, 29.0f, 2},  {ascending, 25.0f, 1},
        {ascending, 5.0f, 0},   {ascending, 99.0f, 3},  {ascending, 40.0f, 3},
        {descending, 28.25f, 1}, {descending, 26.0f, 2}, {descending, 99.0f, 0},
        {descending, 1.0f, 3},
        {ascending, std::nanf(""), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestTableIndex(c.table, 4, c.value), c.index) << c.value;
    EXPECT_EQ(nearestTableIndex(ascending, 1, 30.0f), 0);
    EXPECT_EQ(nearestTableIndex(nullptr, 4, 30.0f), 0);
}

// The inverse of a formula turns a typed number back into a raw value. On table -11, 3.7 gives 23
// (3.7 + 20, cut to an integer). On table -6, 0.5 gives 50, and on table -3, 4.0 gives 6 (10 - 4).
// The 0.29 case matters because 0.29f is stored just below 0.29, yet the result must still be 29.
TEST(ValueDisplay, TypedNumbers)
{
    const float values[] = {20.0f, 25.0f, 31.5f, 40.0f};
    const TFloatInfo table {values, 4};
    // A zero-count table falls back to the typed number cut to an integer, as the formulas without
    // an inverse do.
    const TFloatInfo empty {values, 0};
    struct Case {
        int table;
        float value;
        const TFloatInfo* numbers;
        int result;
    };
    const Case cases[] = {
        {-11, 3.7f, nullptr, 23},  {-6, 0.5f, nullptr, 50},  {-6, 0.29f, nullptr, 29},
        {-8, 3.5f, nullptr, 35},   {-7, -0.7f, nullptr, -7}, {-5, 1.25f, nullptr, 12},
        {-3, 4.0f, nullptr, 6},
        // The formulas without an inverse, and ids without a table: the number.
        {-9, -12.6f, nullptr, -12}, {-1, 7.9f, nullptr, 7}, {77, 7.9f, &empty, 7},
        {77, 28.25f, &table, 2},
        // Numbers beyond int are held at its ends.
        {-8, 1e30f, nullptr, std::numeric_limits<int>::max()},
        {-1, -1e30f, nullptr, std::numeric_limits<int>::min()},
        {-1, std::nanf(""), nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floatParamValue(c.table, c.value, c.numbers), c.result) << "table " << c.table << " " << c.value;
}

// Pins the fader parameter per element: parameter 3 of each listed element, parameter 14 but not
// 13 of element 206, and nothing of element 40.
TEST(ValueDisplay, FaderParameters)
{
    for (int element : {39, 62, 81, 95, 111})
        EXPECT_TRUE(isFaderParameter(element, 3)) << element;
    EXPECT_TRUE(isFaderParameter(206, 14));
    EXPECT_FALSE(isFaderParameter(206, 13));
    EXPECT_FALSE(isFaderParameter(40, 0));
}

// Flags 0x20, 0x40 and 0x80 yield an image file named from the value and set image; 0xC0 names the
// same file as 0x40. Flag 0x01 yields the field text trimmed, with inner space runs cut to one. It
// adds BPM at position 66 and turns bytes 0x10 0x11 into the glyph. Flag 0x00 yields the glyph
// whatever the text.
TEST(ValueDisplay, EffectValueTexts)
{
    struct Case {
        TEffectField field;
        int position;
        int value;
        QString text;
        bool image;
    };
    const Case cases[] = {
        {{0x20, nullptr}, 3, 7, "rx8c_007.png", true},
        {{0x40, nullptr}, 3, 7, "rx8c_107.png", true},
        {{0x80, "x"}, 3, 7, "rx8c_207.png", true},
        {{0xC0, nullptr}, 3, 7, "rx8c_107.png", true},
        {{0x01, "  12.5   ms "}, 3, 0, "12.5 ms", false},
        {{0x01, "120"}, 66, 0, "120 BPM", false},
        {{0x01, "-\x10\x11 dB"}, 3, 0, "-" + kInf + " dB", false},
        {{0x01, nullptr}, 3, 0, "", false},
        {{0x00, "ignored"}, 3, 0, kInf, false},
    };
    for (const Case& c : cases) {
        bool image = false;
        EXPECT_EQ(effectValueText(c.field, c.position, c.value, image), c.text);
        EXPECT_EQ(image, c.image);
    }
}

// A message is the code's text followed by the code in brackets, or unknown error when there is no
// text. 0x80000008 as a long maps to the same text as its negative 32-bit form and prints as that.
// 0x180000008, beyond 32 bits, is unknown and prints in full.
TEST(ValueDisplay, ResultCodeTexts)
{
    struct Case {
        long code;
        QString message;
    };
    const Case cases[] = {
        {1460, "Timeout error. (1460)"},
        {5, "unknown error (5)"},
        {-17, "Farmat error. (-17)"},
        {-666, "Initializaton (power up) sequence. (-666)"},
        {-664, "Data load operation is locked (-664)"},
        {-667, "The console changed during the recall. (-667)"},
        {9, "Invalid data length error. (9)"},
        {23, "Checksum error. (23)"},
        {1413, "Invalid index error. (1413)"},
        // The interface's codes as negative 32-bit words and as positive longs.
        {static_cast<std::int32_t>(0x80000008u), "Failure error. (-2147483640)"},
        {0x80000008L, "Failure error. (-2147483640)"},
        {static_cast<std::int32_t>(0x80000005u), "NULL pointer error. (-2147483643)"},
        {0x180000008L, "unknown error (6442450952)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultCodeMessage(c.code, resultCodeText(c.code)), c.message);

    // The table reports 32 entries, every code from -1 to -22 has a text, and entry 0 holds the
    // out-of-range text.
    int count = 0;
    const TResultCodeText* texts = resultCodeTexts(count);
    ASSERT_EQ(count, 32);
    for (int i = 1; i <= 22; ++i)
        EXPECT_NE(resultCodeText(-i), nullptr) << -i;
    EXPECT_STREQ(texts[0].text, "Parameter out of range error.");
}
