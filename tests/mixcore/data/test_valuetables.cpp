// Value texts and numbers by table number and variant.

#include "mixcore/memory/names/valuetables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An unknown table or variant gives an empty vector. Otherwise the texts are copied, and the entry
// just past count must be null.
std::vector<std::string> texts(int table, int variant = 0)
{
    const TInfo* info = StringTableForTableId(table, static_cast<IMemAPI::EFreqSelector>(variant));
    std::vector<std::string> out;
    if (!info)
        return out;
    for (int i = 0; i < info->count; ++i)
        out.emplace_back(info->strings[i]);
    EXPECT_EQ(info->strings[info->count], nullptr) << "table " << table << " is not closed by a null entry";
    return out;
}

} // namespace

TEST(ValueTables, TablesHoldTheirStatedCountsAndEnds)
{
    struct Case {
        int table;
        int count;
        const char* first;
        const char* last;
    };
    // Tables 10, 31 and 109 end with an empty text. Table 10 has 132 texts but only 128 numbers,
    // and table 109 has 45 texts against 41 numbers.
    const Case cases[] = {
        {1, 4, "STEREO", "6.1ch"},          {2, 127, "L63", "R63"},
        {3, 1024, "-InfdB", "10.00dB"},     {6, 16, "1:1", "Inf:1"},
        {7, 181, "-18.0dB", "0.0dB"},       {8, 6, "HARD", "5"},
        {9, 45, "16.0", "0.10"},            {10, 132, "16.0Hz", ""},
        {13, 1024, "-InfdB", "0.00dB"},     {14, 131, "NONE", "2TR D3R"},
        {15, 167, "NONE", "GEQOUT20"},      {16, 120, "NONE", "INS MON C"},
        {17, 195, "NONE", "CUE R"},         {18, 96, "NONE", "INS MON C"},
        {20, 260, "00", "END"},             {23, 100, "CH 1", "ST BR"},
        {24, 71, "NONE", "2TD3R"},          {25, 111, "NONE", "2TD3R"},
        {29, 426, "STAY", "#3 CUE"},        {30, 48, "-InfdB", "+10dB"},
        {31, 258, "-InfdB", ""},            {37, 160, "NONE", "INS MON C"},
        {40, 134, "NONE", "TB"},            {109, 45, "10.0", ""},
        {123, 100, "CH 1", "ST BR"},        {151, 167, "NONE", "2TR A2R"},
        {256, 100, "00", "99"},             {257, 200, "000", "199"},
        {258, 3, " - ", "RS422"},           {259, 22, "PLAY", "PLAY(LOCATE20)"},
        {260, 55, "001 REVERB HALL", "055 DE-ESSER"},
        {1000, 181, "0.0dB", "+18.0dB"},    {1001, 90, "1dB", "90dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const auto t = texts(c.table);
        ASSERT_EQ(static_cast<int>(t.size()), c.count);
        EXPECT_EQ(t.front(), c.first);
        EXPECT_EQ(t.back(), c.last);
    }
}

TEST(ValueTables, SteppedTablesMeetTheirStatedPoints)
{
    const auto fader = texts(3);
    EXPECT_EQ(fader[1], "-138.0dB");
    EXPECT_EQ(fader[2], "-135.0dB");
    // Index 823 is the 0 dB point, which matches the numeric fader table checked below.
    EXPECT_EQ(fader[823], "0.00dB");
    EXPECT_EQ(fader[1022], "9.95dB");
    const auto level = texts(13);
    EXPECT_EQ(level[1], "-138.0dB");
    EXPECT_EQ(level[2], "-136.0dB");
    EXPECT_EQ(level[1022], "-0.05dB");
    const auto eight = texts(31);
    EXPECT_EQ(eight[1], "-InfdB");
    EXPECT_EQ(eight[2], "-96.00dB");
    EXPECT_EQ(eight[3], "-90.00dB");
    // Near the top, the last step of table 31 is 0.21 dB: 9.79 to 10.00.
    EXPECT_EQ(eight[254], "9.79dB");
    EXPECT_EQ(eight[255], "10.00dB");
    const auto q = texts(9);
    EXPECT_EQ(q[1], "14.0");
    EXPECT_EQ(q[2], "12.5");
    EXPECT_EQ(q[43], "0.11");
    const auto freq = texts(10);
    EXPECT_EQ(freq[1], "17.0Hz");
    EXPECT_EQ(freq[4], "20.0Hz");
    EXPECT_EQ(freq[124], "20.0kHz");
    EXPECT_EQ(freq[126], "22.4kHz");
    EXPECT_EQ(freq[127], "23.6kHz");
    EXPECT_EQ(texts(109)[1], "9.0");
    EXPECT_EQ(texts(109)[40], "0.10");
    EXPECT_EQ(texts(4, 0).front(), "0.02ms");
    EXPECT_EQ(texts(4, 0).back(), "2.13 s");
    // Variant 3 of table 4 ends at 980ms, while variant 0 runs up to 2.13 s.
    EXPECT_EQ(texts(4, 3).back(), "980ms");
    EXPECT_EQ(texts(5, 0).front(), "6ms");
    EXPECT_EQ(texts(5, 0).back(), "46.1 s");
    const auto hex = texts(20);
    // Table 20 has 256 hex entries, 00 to FF, followed by four named entries, giving the 260
    // counted above.
    EXPECT_EQ(std::vector<std::string>(hex.end() - 4, hex.end()),
              (std::vector<std::string>{"SW", "ENC/FAD", "NOP", "END"}));
    EXPECT_EQ(hex[255], "FF");
}

TEST(ValueTables, VariantsFollowTheSamplingRateAndThePairedOrder)
{
    const auto fs44 = texts(4, 0), fs96 = texts(4, 3);
    // Table 4 has 216 entries at variant 3, while table 5 keeps 160 entries in all four variants.
    ASSERT_EQ(fs96.size(), 216u);
    EXPECT_NE(fs44, fs96);
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(texts(5, v).size(), 160u) << v;
    // Tables without a variant answer their variant 0.
    EXPECT_EQ(StringTableForTableId(6, IMemAPI::eFs96k), StringTableForTableId(6, IMemAPI::eFs44k1));
    EXPECT_EQ(StringTableForTableId(15, IMemAPI::eFs48k), StringTableForTableId(15, IMemAPI::eFs44k1));
    // The paired order lists the 48 input channels 1, 25, 2, 26 ... 24, 48.
    const auto paired = texts(23, 1);
    ASSERT_EQ(paired.size(), 100u);
    EXPECT_EQ(paired[0], "CH 1");
    EXPECT_EQ(paired[1], "CH25");
    EXPECT_EQ(paired[2], "CH 2");
    EXPECT_EQ(paired[46], "CH24");
    EXPECT_EQ(paired[47], "CH48");
    // After the 48 paired channels the order goes on with the stereo inputs.
    EXPECT_EQ(paired[48], "STIN1L");
    const auto out17 = texts(17, 1);
    EXPECT_EQ(out17.size(), 193u);
    EXPECT_EQ(out17.back(), "TALKBACK");
    const auto paired29 = texts(29, 1);
    EXPECT_EQ(paired29[3], "CH25");
    EXPECT_EQ(paired29[2 + 106 + 1], "#1 CH25");
}

TEST(ValueTables, UnknownTablesAndVariantsGiveNull)
{
    // Table 11 has no texts. Table 4 has texts but no numbers, and variants outside 0 to 3 give
    // null at both ends.
    EXPECT_EQ(StringTableForTableId(11, IMemAPI::eFs44k1), nullptr);
    EXPECT_EQ(FloatTableForTableId(4, IMemAPI::eFs44k1), nullptr);
    EXPECT_EQ(StringTableForTableId(1, static_cast<IMemAPI::EFreqSelector>(4)), nullptr);
    EXPECT_EQ(StringTableForTableId(1, static_cast<IMemAPI::EFreqSelector>(-1)), nullptr);
}

TEST(ValueTables, NumericTablesMatchTheirTexts)
{
    const TFloatInfo* fader = FloatTableForTableId(3, IMemAPI::eFs44k1);
    ASSERT_NE(fader, nullptr);
    ASSERT_EQ(fader->count, 1024);
    EXPECT_FLOAT_EQ(fader->values[0], -141.0f);
    EXPECT_FLOAT_EQ(fader->values[1], -138.0f);
    EXPECT_FLOAT_EQ(fader->values[823], 0.0f);
    EXPECT_FLOAT_EQ(fader->values[1023], 10.0f);
    // The fader numbers must rise strictly, one step at a time, from -141 dB at index 0 to +10 dB
    // at index 1023.
    for (int i = 1; i < fader->count; ++i)
        ASSERT_GT(fader->values[i], fader->values[i - 1]) << i;
    struct Case {
        int table, count;
        float first, last;
    };
    // The cases ask for eFs88k2, and these four tables still give these first and last values.
    // Table 10's last number, 23600 at index 127, is the 23.6kHz text at that index.
    const Case cases[] = {{9, 45, 16.0f, 0.1f}, {10, 128, 16.0f, 23600.0f}, {30, 48, -95.0f, 10.0f}, {109, 41, 10.0f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const TFloatInfo* t = FloatTableForTableId(c.table, IMemAPI::eFs88k2);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->count, c.count);
        EXPECT_FLOAT_EQ(t->values[0], c.first);
        EXPECT_FLOAT_EQ(t->values[c.count - 1], c.last);
    }
}
