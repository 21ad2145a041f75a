// Value display and conversions through the memory API: value texts with
// the memory's table variants, value lists, typed numbers, the fader
// conversions and the result-code texts.

#include "mixcore/link/corvoimemapi.h"
#include "mixcore/memory/names/valuetables.h"

#include <QPixmap>

#include <gtest/gtest.h>

namespace {

constexpr QChar kInf {0x221E};
constexpr short kPairModeElement = 148;
constexpr short kCurrentFsElement = 312;

class DisplayApiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(api, nullptr); }
    void TearDown() override
    {
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    QString display(int table, int value, HResult expected = kOk, short element = 1, short parameter = 0)
    {
        QString text = "untouched";
        EXPECT_EQ(api->MAPI_getDisplayStringForValue(0, table, &text, nullptr, value, 0, element, parameter), expected)
            << "table " << table;
        return text;
    }

    void setMemory(short element, int value)
    {
        api->MAPI_setIndParam(element, 0, 0, value, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostNone);
        ASSERT_EQ(api->MAPI_getIndParam(element, 0, 0, false, nullptr), value);
    }

    CorvoIMemAPI* api = CorvoIMemAPI::Create();
};

// A text table with a different first entry in two variants, and the
// first table among the pairing-mode ones that has a variant 1.
int tableWithVariants(int first, int last, bool pairMode)
{
    for (int id = first; id <= last; ++id) {
        if (pairMode != (id == 15 || id == 16 || id == 17 || id == 18 || id == 23 || id == 29 || id == 37 || id == 40
                         || id == 123))
            continue;
        const TInfo* v0 = StringTableForTableId(id, IMemAPI::eFs44k1);
        const TInfo* v1 = StringTableForTableId(id, pairMode ? IMemAPI::eFs48k : IMemAPI::eFs96k);
        if (v0 && v1 && v0 != v1 && v0->count > 1 && v1->count > 1 && qstrcmp(v0->strings[1], v1->strings[1]) != 0)
            return id;
    }
    return 0;
}

} // namespace

TEST_F(DisplayApiTest, FormulaTextsWithTheInfinityGlyph)
{
    EXPECT_EQ(display(-9, -70), QString("-") + kInf + "dB");
    EXPECT_EQ(display(-9, -12), "-12dB");
    EXPECT_EQ(display(-8, 35), "+3dB");
    EXPECT_EQ(display(-8, -35), "-3dB");
    EXPECT_EQ(display(-8, 0), "0dB");
    EXPECT_EQ(display(-3, 13), "-3dB");
    EXPECT_EQ(display(-3, 4), "+6dB");
    EXPECT_EQ(display(-6, 1250), "12.50ms");
}

TEST_F(DisplayApiTest, TableTexts)
{
    // Table 6 ends with "Inf:1".
    const TInfo* ratios = StringTableForTableId(6, IMemAPI::eFs44k1);
    ASSERT_NE(ratios, nullptr);
    EXPECT_EQ(display(6, 0), QString::fromLatin1(ratios->strings[0]));
    EXPECT_EQ(display(6, ratios->count - 1), kInf + QString(":1"));
    EXPECT_TRUE(display(6, ratios->count).isEmpty());
    EXPECT_TRUE(display(6, -1).isEmpty());
    // No table of that id: the number, unchanged, and a refusal.
    EXPECT_EQ(display(987654, 42, kInvalidArg), "42");

    // Without a text nothing is written and the answer is 0.
    EXPECT_EQ(api->MAPI_getDisplayStringForValue(0, -8, nullptr, nullptr, 35, 0, 1, 0), kOk);
    // An effect parameter shows the text of its display position (the hall
    // reverb's REV TIME at 0: 0.3 s); one that the type does not show, nothing.
    // Unit 1 holds the hall of scene 0, recalled at power-on; its reverb time goes to 0.
    ASSERT_EQ(api->MAPI_setIndParam(118, 12, 0, 0, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostNone), kOk);
    QString text = "untouched";
    EXPECT_EQ(api->MAPI_getDisplayStringForValue(0, 0, &text, nullptr, 0, 0, 118, 12), kOk);
    EXPECT_EQ(text, "0.3s");
    EXPECT_EQ(api->MAPI_getDisplayStringForValue(0, 0, &text, nullptr, 3, 0, 118, 30), kOk);
    EXPECT_TRUE(text.isNull());
}

TEST_F(DisplayApiTest, VariantsFollowTheMemory)
{
    const int byFs = tableWithVariants(1, 200, false);
    ASSERT_NE(byFs, 0);
    setMemory(kCurrentFsElement, 0);
    EXPECT_EQ(display(byFs, 1), QString::fromLatin1(StringTableForTableId(byFs, IMemAPI::eFs44k1)->strings[1]));
    setMemory(kCurrentFsElement, 3);
    EXPECT_EQ(display(byFs, 1), QString::fromLatin1(StringTableForTableId(byFs, IMemAPI::eFs96k)->strings[1]));

    // A pairing-mode table ignores the sampling frequency.
    const int byPair = tableWithVariants(1, 200, true);
    ASSERT_NE(byPair, 0);
    const QString paired = QString::fromLatin1(StringTableForTableId(byPair, IMemAPI::eFs48k)->strings[1]);
    EXPECT_NE(display(byPair, 1), paired);
    setMemory(kPairModeElement, 1);
    EXPECT_EQ(display(byPair, 1), paired);
    QStringList list;
    ASSERT_EQ(api->MAPI_stringList(byPair, &list), kOk);
    EXPECT_EQ(list.value(1), paired);
}

TEST_F(DisplayApiTest, StringLists)
{
    QStringList list {"stale"};
    ASSERT_EQ(api->MAPI_stringList(6, &list), kOk);
    const TInfo* ratios = StringTableForTableId(6, IMemAPI::eFs44k1);
    ASSERT_EQ(list.size(), ratios->count);
    EXPECT_EQ(list.last(), "Inf:1"); // lists keep the table's own texts

    EXPECT_EQ(api->MAPI_stringList(987654, &list), kInvalidArg);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(api->MAPI_stringList(6, nullptr), kInvalidArg);
}

TEST_F(DisplayApiTest, TypedNumbers)
{
    EXPECT_EQ(api->MAPI_getIndFloatParam(-11, 3.7f, 0), 23);
    EXPECT_EQ(api->MAPI_getIndFloatParam(-6, 0.5f, 0), 50);
    EXPECT_EQ(api->MAPI_getIndFloatParam(-3, -2.0f, 0), 12);
    EXPECT_EQ(api->MAPI_getIndFloatParam(987654, 7.9f, 0), 7);
    EXPECT_EQ(api->MAPI_getIndFloatParam(987654, 7.9f, 9), 7); // a variant out of range

    // A number table of the memory: every entry gives its own index.
    const TFloatInfo* table = FloatTableForTableId(30, IMemAPI::eFs44k1);
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->count, 2);
    for (int i = 0; i < table->count; ++i)
        EXPECT_EQ(api->MAPI_getIndFloatParam(30, table->values[i], 0), i);
}

TEST_F(DisplayApiTest, FaderConversions)
{
    struct Case {
        short element;
        short parameter;
        bool toPosition;
        int value; // the pixel count in the low byte
        int argument;
        HResult answer;
        int result;
    };
    const Case cases[] = {
        {39, 0, true, 200, 200, kOk, 1023},
        {39, 0, true, 200, 0, kOk, 0},
        {111, 2, true, 0x1200 | 100, 100 | 0x300, kOk, 1023}, // only the low bytes count
        {39, 0, false, 200, 1023, kOk, 200},
        {62, 0, false, 200, 0, kOk, 0},
        {206, 14, false, 200, 823, kOk, 153}, // travel 3846 on 201 pixels
        {206, 13, false, 200, 823, kFailure, 200},
        {1, 0, true, 200, 50, kFailure, 200},
        {39, 0, true, 0x100, 50, kInvalidArg, 0x100}, // no pixels
        {39, 0, false, 0, 50, kInvalidArg, 0},
    };
    for (const Case& c : cases) {
        int value = c.value;
        const HResult answer = c.toPosition
            ? api->MAPI_faderConvertLinearToNonLinear(value, c.element, c.parameter, c.argument)
            : api->MAPI_faderConvertNonLinearToLinear(value, c.element, c.parameter, c.argument);
        EXPECT_EQ(answer, c.answer) << c.element << "/" << c.parameter;
        EXPECT_EQ(value, c.result) << c.element << "/" << c.parameter;
    }
}

TEST_F(DisplayApiTest, ResultCodeTexts)
{
    QString text;
    ASSERT_EQ(api->MAPI_translateErrorCode(1460, &text), kOk);
    EXPECT_EQ(text, "Timeout error. (1460)");
    ASSERT_EQ(api->MAPI_translateErrorCode(5, &text), kOk);
    EXPECT_EQ(text, "unknown error (5)");
    ASSERT_EQ(api->MAPI_translateErrorCode(kFailure, &text), kOk);
    EXPECT_EQ(text, "Failure error. (-2147483640)");
    EXPECT_EQ(api->MAPI_translateErrorCode(1460, nullptr), kFailure);
}

TEST_F(DisplayApiTest, EffectParameterNames)
{
    // Position 3 of the hall reverb (unit 0's power-on type) is LO.RATIO at offset 3, parameter 14.
    int direction = 5;
    int position = 3;
    QString name = "stale";
    short element = -1;
    short parameter = -1;
    bool shown = false;
    EXPECT_EQ(api->MAPI_getParamName(direction, position, name, element, parameter, 0, &shown), kOk);
    EXPECT_EQ(name, "LO.RATIO");
    EXPECT_EQ(element, 118);
    EXPECT_EQ(parameter, 14);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(direction, 0);
    EXPECT_TRUE(shown);

    // A special item keeps its position.
    position = 65;
    EXPECT_EQ(api->MAPI_getParamName(direction, position, name, element, parameter, 0, &shown), kOk);
    EXPECT_EQ(name, "BYPASS");
    EXPECT_EQ(parameter, 6);
    EXPECT_EQ(position, 65);

    // A position the hall does not show.
    position = 20;
    EXPECT_EQ(api->MAPI_getParamName(direction, position, name, element, parameter, 0, &shown), kFailure);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(shown);
    EXPECT_EQ(position, 255);

    // The freeze start, whose sample counter is eight positions below: the first half of a pair.
    api->MAPI_setIndParam(118, 10, 0, 41, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostNone);
    position = 5;
    EXPECT_EQ(api->MAPI_getParamName(direction, position, name, element, parameter, 0, &shown), kOk);
    EXPECT_EQ(name, "START");
    EXPECT_EQ(parameter, 16);
    EXPECT_EQ(direction, 1);
    position = 13;
    EXPECT_EQ(api->MAPI_getParamName(direction, position, name, element, parameter, 0, &shown), kOk);
    EXPECT_EQ(name, "[SAMPLE]");
    EXPECT_EQ(parameter, 17);
}
