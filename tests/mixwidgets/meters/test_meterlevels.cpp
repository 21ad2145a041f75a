// The level tables of the bar meter: entry counts and totals, the running
// offsets, and the level lookup of the normal table.

#include "mixwidgets/meters/cmeter.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include <gtest/gtest.h>

namespace {

TEST(MeterLevels, EveryTableHasTheEntriesAndTheTotalOfItsSelector)
{
    CMeter::CalculateMeterTablePixelOffsets();
    ASSERT_TRUE(CMeter::s_meterLevels_constructed);
    const struct {
        int selector;
        int entries;
        int total;
    } expected[] = {{1, 64, 121}, {2, 4, 3},     {3, 74, 160},  {4, 74, 202},  {5, 64, 82},  {6, 74, 110},
                    {7, 74, 110}, {8, 74, 110}, {101, 45, 111}, {102, 8, 30}, {103, 35, 69}, {104, 35, 88}};
    ASSERT_EQ(CMeter::meterTables().size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.selector);
        const CMeter::TMeterTable* table = CMeter::meterTableOf(e.selector);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->count, e.entries);
        EXPECT_EQ(table->entries[e.entries - 1].pixel, e.total);
        // Levels ascend and end with 8191 and 65535; offsets never fall.
        EXPECT_EQ(table->entries[e.entries - 2].level, 8191);
        EXPECT_EQ(table->entries[e.entries - 1].level, 65535);
        for (int i = 1; i < e.entries; ++i) {
            EXPECT_LT(table->entries[i - 1].level, table->entries[i].level) << i;
            EXPECT_LE(table->entries[i - 1].pixel, table->entries[i].pixel) << i;
        }
    }
    // The two further values of the enumeration select no table.
    EXPECT_EQ(CMeter::meterTableOf(CMeter::eMtr_Normal_Offset), nullptr);
    EXPECT_EQ(CMeter::meterTableOf(CMeter::eMtr_GR_Offset), nullptr);
    // The top segment comes with 8191 in the level tables, all three sigma
    // rows with 4095.
    const CMeter::TMeterTable* normal = CMeter::meterTableOf(1);
    EXPECT_EQ(normal->entries[62].pixel, 118);
    EXPECT_EQ(normal->entries[61].pixel, 118);
    EXPECT_EQ(CMeter::s_meterLevels_SIGMA[2].pixel, 3);
    EXPECT_EQ(CMeter::s_meterLevels_SIGMA[1].pixel, 0);
}

TEST(MeterLevels, OffsetsAreTheSumOfTheIncrementsBeforeEachEntry)
{
    TMeterMapping table[] = {{0, 2}, {10, 0}, {20, 5}, {30, 65535}, {40, 7}};
    CMeter::toCumulativeOffsets(table, 0);
    EXPECT_EQ(table[0].pixel, 2);
    CMeter::toCumulativeOffsets(table, -3);
    EXPECT_EQ(table[0].pixel, 2);
    CMeter::toCumulativeOffsets(table, 5);
    const quint16 offsets[] = {0, 2, 2, 7, 6}; // 16-bit sums wrap
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table[i].pixel, offsets[i]) << i;
    // The tables are converted once, whoever asks again.
    CMeter::CalculateMeterTablePixelOffsets();
    CMeter::CalculateMeterTablePixelOffsets();
    EXPECT_EQ(CMeter::s_meterLevels[63].pixel, 121);
}

TEST(MeterLevels, TheNormalTableLooksLevelsUp)
{
    CMeter meter;
    const struct {
        unsigned short level;
        int index;
        int offset;
    } cases[] = {{0, 1, 0},     {1098, 1, 0},    {1099, 2, 1},    {2000, 12, 10},  {3000, 36, 43},   {4040, 61, 118},
                 {4094, 61, 118}, {4095, 62, 118}, {8190, 62, 118}, {8191, 63, 121}, {16383, 63, 121}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const int index = meter.meterLevelIndex(c.level);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(CMeter::s_meterLevels[std::size_t(index)].pixel, c.offset);
    }
}

TEST(MeterLevels, TheWindowsBarPicturesAreAsTallAsTheirTables)
{
    // Each window shows its meters with one table pixel a row: the lit and
    // unlit pictures it gives a selector are as tall as that table's total.
    const struct {
        const char* picture;
        int selector;
    } bars[] = {
        {"rx8c_slch_lmt_input.png", 4},       {"rx8c_slch_lmt_input_bak.png", 4},  {"rx8c_slch_lmt_comp.png", 5},
        {"rx8c_slch_lmt_comp_bak.png", 5},    {"rx8c_slch_lmt_gate_gr.png", 103},  {"rx8c_slch_lmt_gate_gr_bak.png", 103},
        {"rx8c_slch_lmt_comp_gr.png", 103},   {"rx8c_slch_lmt_comp_gr_bak.png", 103}, {"rx8c_metr_lmt_levelmeter.png", 1},
        {"rx8c_metr_bak_meter.png", 1},       {"rx8c_metr_lmt_sigmameter.png", 2}, {"rx8c_metr_bak_sigma.png", 2},
        {"rx8c_metr_lmt_gr.png", 101},        {"rx8c_metr_lmt_comp_gr.png", 101},  {"tarso_cue_meter.png", 8},
        {"tarso_cue_meter_bak.png", 8},       {"rx8c_stin_layr_lmt_fader.png", 3}, {"rx8c_mtxl_mstr_lmt_fader.png", 3},
    };
    CMeter::CalculateMeterTablePixelOffsets();
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.picture);
        const PictureInfo info = CPictureKit::info(QString::fromLatin1(bar.picture));
        ASSERT_TRUE(info.isValid());
        EXPECT_EQ(info.family, QStringLiteral("meter"));
        // Vertical meters: taller than wide; the overload indicator wider.
        if (bar.selector == CMeter::eMtr_Sigma)
            EXPECT_GT(info.size.width(), info.size.height());
        else
            EXPECT_LT(info.size.width(), info.size.height());
        const CMeter::TMeterTable* table = CMeter::meterTableOf(bar.selector);
        EXPECT_EQ(info.size.height(), table->entries[table->count - 1].pixel);
    }
}

} // namespace
