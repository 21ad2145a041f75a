// The rules that tie parameters of one effect type together when one of
// them is edited through the effect display.
#include "effectmemory.h"

#include <gtest/gtest.h>

using namespace fxtest;

namespace {

constexpr unsigned kAll = 0x1FFF;

// Writes a main position and answers the display's result.
int edit(const EffectMemory& m, int unit, int position, int value)
{
    return m.display->SetParam(unit, position, value, kAll);
}

long value(const EffectMemory& m, int unit, int position)
{
    FX_PRMINFO i{};
    m.display->GetParam(unit, position, &i, FxInfo::kValue);
    return i.value;
}

} // namespace

TEST(EffectRules, FreezeLoopStaysBetweenStartAndEnd)
{
    EffectMemory m;
    m.runType(0, 41); // START, END and LOOP at positions 5, 6 and 7
    edit(m, 0, 5, 1000);
    edit(m, 0, 6, 200000);
    edit(m, 0, 7, 50000);
    EXPECT_EQ(value(m, 0, 7), 50000);
    // The start moves past the end: the loop follows the end.
    edit(m, 0, 5, 210000);
    EXPECT_EQ(value(m, 0, 5), 210000);
    EXPECT_EQ(value(m, 0, 7), 200000);
    // The loop cannot go below the start while start is below the end.
    edit(m, 0, 5, 1000);
    edit(m, 0, 7, 500);
    EXPECT_EQ(value(m, 0, 7), 1000);
    edit(m, 0, 7, 250000);
    EXPECT_EQ(value(m, 0, 7), 200000);
    // The sample counter position reads the same value.
    EXPECT_EQ(value(m, 0, 15), 200000);
}

TEST(EffectRules, SplitPointsKeepTheirOrder)
{
    EffectMemory m;
    m.runType(0, 49); // L-M XOVR at offset 20 (position 20), M-H XOVR at 21 (position 21)
    edit(m, 0, 20, 30);
    edit(m, 0, 21, 60);
    edit(m, 0, 20, 80);
    EXPECT_EQ(m.param(0, 21), 80);
    edit(m, 0, 21, 10);
    EXPECT_EQ(m.param(0, 20), 10);
    m.runType(1, 61); // the multi-band compressor: offsets 11 and 12
    const int low = fxtables::kOffsetToDisp[61][11];
    const int high = fxtables::kOffsetToDisp[61][12];
    edit(m, 1, low, 50);
    edit(m, 1, high, 40);
    EXPECT_EQ(m.param(1, 11), 40);
}

// The limiter threshold (record 169, offset 8) drags the compressor
// threshold (record 170, offset 14) up to 12 dB below it; the compressor
// threshold drags the limiter down to 12 dB above it.
TEST(EffectRules, MultiBandThresholdsDragEachOther)
{
    EffectMemory m;
    m.runType(0, 49);
    const int limiter = fxtables::kOffsetToDisp[49][8];
    const int compressor = fxtables::kOffsetToDisp[49][14];
    edit(m, 0, compressor, 100);
    EXPECT_EQ(m.param(0, 8), 220);
    edit(m, 0, limiter, 300);
    EXPECT_EQ(m.param(0, 14), 180);
    edit(m, 0, limiter, 250); // below 180 + 120: the compressor stays
    EXPECT_EQ(m.param(0, 14), 180);
    edit(m, 0, compressor, 200); // 200 + 120 is above 250: the limiter stays
    EXPECT_EQ(m.param(0, 8), 250);
}

TEST(EffectRules, LinkedHalvesOfTheDualVcaCompressor)
{
    EffectMemory m;
    m.runType(2, 54);
    const int link = fxtables::kOffsetToDisp[54][12];
    const int threshold1 = fxtables::kOffsetToDisp[54][0];
    const int release2 = fxtables::kOffsetToDisp[54][9];
    edit(m, 2, threshold1, 111);
    EXPECT_NE(m.param(2, 6), 111); // not linked yet
    edit(m, 2, link, 1);
    EXPECT_EQ(m.param(2, 6), 111); // linking copies the first half
    edit(m, 2, release2, 77);
    EXPECT_EQ(m.param(2, 3), 77);
    edit(m, 2, threshold1, 222);
    EXPECT_EQ(m.param(2, 6), 222);
    // The outputs are not linked.
    edit(m, 2, fxtables::kOffsetToDisp[54][5], 10);
    EXPECT_NE(m.param(2, 11), 10);
}

TEST(EffectRules, TapeLevelsKeepTheirSum)
{
    EffectMemory m;
    m.runType(3, 57); // REC LVL at offset 1, REPR LVL at 5, LVL LINK at 10; the sum at 12, REC LVL's copy at 11
    const int rec = fxtables::kOffsetToDisp[57][1];
    const int repr = fxtables::kOffsetToDisp[57][5];
    const int link = fxtables::kOffsetToDisp[57][10];
    edit(m, 3, rec, 200);
    edit(m, 3, repr, 500);
    EXPECT_EQ(m.param(3, 12), 700);
    EXPECT_EQ(m.param(3, 11), 200);
    edit(m, 3, link, 1);
    // Linked: raising the record level lowers the reproduce level by as much.
    edit(m, 3, rec, 300);
    EXPECT_EQ(m.param(3, 5), 400);
    EXPECT_EQ(m.param(3, 12), 700);
    EXPECT_EQ(m.param(3, 11), 300);
    EXPECT_EQ(m.param(3, 10), 1);
}

TEST(EffectRules, EqualiserFrequenciesAndShelves)
{
    EffectMemory m;
    m.runType(0, 56);
    m.samplingRate(0);
    edit(m, 0, fxtables::kOffsetToDisp[56][9], 140);
    EXPECT_EQ(m.param(0, 9), 124);
    m.samplingRate(2);
    edit(m, 0, fxtables::kOffsetToDisp[56][9], 140);
    EXPECT_EQ(m.param(0, 9), 136);
    // A shelving high band starts at 1 kHz.
    edit(m, 0, fxtables::kOffsetToDisp[56][20], 0);
    edit(m, 0, fxtables::kOffsetToDisp[56][21], 40);
    EXPECT_EQ(m.param(0, 21), 40);
    edit(m, 0, fxtables::kOffsetToDisp[56][20], 3);
    EXPECT_EQ(m.param(0, 21), 72);
    edit(m, 0, fxtables::kOffsetToDisp[56][21], 50);
    EXPECT_EQ(m.param(0, 21), 72);
    // The algorithm switch.
    EXPECT_EQ(m.display->SetParam(0, 88, 2, kAll), FxResult::kSuccess);
    EXPECT_EQ(m.param(0, 26), 1);
    EXPECT_EQ(m.display->SetParam(0, 86, 1, kAll), FxResult::kOutOfRange);
}

TEST(EffectRules, LumQRoomSizeRefreshesTheReverbTime)
{
    EffectMemory m;
    m.runType(0, 60);
    m.e(kEffect)->ResetAllParamDirty(kAll);
    edit(m, 0, fxtables::kOffsetToDisp[60][5], 20);
    EXPECT_TRUE(m.e(kEffect)->GetIndParamDirty(0, kEffectParam1, 0x02, false));
    EXPECT_FALSE(m.e(kEffect)->GetIndParamDirty(0, kEffectParam1, 0x20, false));
}

TEST(EffectRules, BandSolosAreSwitches)
{
    EffectMemory m;
    m.runType(0, 61);
    EXPECT_EQ(m.display->SetParam(0, 83, 2, kAll), FxResult::kSuccess);
    EXPECT_EQ(m.raw(kEffect, 0, 42), 1);
    m.runType(1, 0);
    EXPECT_EQ(m.display->SetParam(1, 83, 1, kAll), FxResult::kOutOfRange);
}

TEST(EffectRules, NotesSetTheDelayWhileSynchronised)
{
    EffectMemory m;
    m.runType(4, 8); // stereo delay: DELAY L at offset 0 with NOTE L at 8; SYNC at 7
    const int noteL = fxtables::kOffsetToDisp[8][8];
    const int sync = fxtables::kOffsetToDisp[8][7];
    edit(m, 4, 0, 1234);
    edit(m, 4, noteL, 9);
    EXPECT_EQ(m.param(4, 0), 1234); // not synchronised: the delay stays
    // Turning the synchronisation on takes the notes from the delays.
    edit(m, 4, 0, 5000);
    edit(m, 4, sync, 1);
    EXPECT_EQ(m.param(4, 8), 9);
    EXPECT_EQ(m.raw(kBackupEffect, 4, kEffectTempoBasePrm1), 5000);
    // Synchronised: a note sets its delay, within the delay's range.
    edit(m, 4, noteL, 10);
    EXPECT_EQ(m.param(4, 0), 7500);
    EXPECT_EQ(m.raw(kBackupEffect, 4, kEffectTempoBasePrm1), 7500);
    edit(m, 4, noteL, 14);
    EXPECT_EQ(m.param(4, 0), 13500);
    EXPECT_EQ(m.raw(kBackupEffect, 4, kEffectTempoBaseBPM), 120);
}
