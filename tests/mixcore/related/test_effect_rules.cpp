// Effect units, GEQ units and their sources through the memory's write path.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

using namespace reltest;
using namespace relid;

namespace {

// Each GEQ unit has 31 band gains; gain(n) counts them from 0, starting at kGEQGain1.
constexpr std::uint32_t kGains = 31;

std::uint32_t gain(std::uint32_t n) { return kGEQGain1 + n; }

// Units in one enabled GEQ link group.
void linkGEQ(Memory& m, std::initializer_list<std::uint32_t> units, std::int32_t group)
{
    m.put(kSceneOutputLink, 0, kLinkEnableGEQ, 1 << (group - 1));
    for (std::uint32_t u : units)
        m.put(kGEQ, u, kGEQLink, group);
}

TEST(GEQSources, AGEQIsWiredIntoTheInsertOfTheChannelItIsPatchedFrom)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // GEQ unit 3 fed from input channel 5 (numbering 18): input channel 4's insert returns GEQ 3.
    ASSERT_EQ(m.write(kPatchInGEQSrc, 3, kPatchSource, 5), 0);
    EXPECT_EQ(m.get(kPatchInInsertInput, 4, kPatchSource), 140);
    EXPECT_EQ(m.get(kInputInsert, 4, kInsertOn), 1);
    EXPECT_EQ(m.get(kBackupGEQSrc, 3, kPatchSource), 5);

    // Fed from mix 4's insert instead: the number moves to the output side and
    // the wiring moves with it.
    ASSERT_EQ(m.write(kPatchInGEQSrc, 3, kPatchSource, 60), 0);
    EXPECT_EQ(m.get(kPatchInGEQSrc, 3, kPatchSource), 0);
    EXPECT_EQ(m.get(kPatchOutGEQSrc, 3, kPatchSource), 60);
    EXPECT_EQ(m.get(kPatchInInsertInput, 4, kPatchSource), 0);
    EXPECT_EQ(m.get(kInputInsert, 4, kInsertOn), 0);
    EXPECT_EQ(m.get(kPatchOutInsertInput, 3, kPatchSource), 140);
    EXPECT_EQ(m.get(kMixInsert, 3, kInsertOn), 1);
    EXPECT_EQ(m.get(kBackupGEQSrc, 3, kPatchSource), 60);
    // The patch use is recounted once the new source is in place (numbering 17: 60 + 92).
    EXPECT_EQ(m.get(kBackupPatchAssignOut, 152, 0), 1);
    EXPECT_EQ(m.get(kBackupPatchAssignOut, 97, 0), 0);

    // Units from 12 on return as 147 + unit; a monitor insert feeds from 93 on.
    ASSERT_EQ(m.write(kPatchOutGEQSrc, 15, kPatchSource, 94), 0);
    EXPECT_EQ(m.get(kPatchMonitorInsertInput, 1, kPatchSource), 162);
    EXPECT_EQ(m.get(kSetupMonitorInsert, 1, kInsertOn), 1);
}

TEST(GEQSources, APatchRecallLeavesTheInsertSwitchesAlone)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // While a patch library recalls, the source still wires insert input 137 into channel index 8,
    // but the insert switch is left as it was.
    m.recalling(kInPatchLibrary, true);
    ASSERT_EQ(m.write(kPatchInGEQSrc, 0, kPatchSource, 9), 0);
    m.recalling(kInPatchLibrary, false);
    EXPECT_EQ(m.get(kPatchInInsertInput, 8, kPatchSource), 137);
    EXPECT_EQ(m.get(kInputInsert, 8, kInsertOn), 0);
}

TEST(GEQSources, ClearingOneSideWhileTheOtherFeedsTheUnitKeepsTheBackup)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kPatchInGEQSrc, 2, kPatchSource, 10);
    m.put(kPatchOutGEQSrc, 2, kPatchSource, 60);
    m.put(kBackupGEQSrc, 2, kPatchSource, 10);
    // The input side still holds 10, so clearing the output side must leave the backup source at
    // 10.
    ASSERT_EQ(m.write(kPatchOutGEQSrc, 2, kPatchSource, 0), 0);
    EXPECT_EQ(m.get(kBackupGEQSrc, 2, kPatchSource), 10);
}

TEST(SourcePairs, OnlyOneSideHoldsANumberAndTheEffectBackupFollows)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Effect 2 input 1 from input channel 6 (numbering 16), then from mix 10's insert.
    ASSERT_EQ(m.write(kPatchInEffectSrc, 1, 0, 30), 0);
    EXPECT_EQ(m.get(kBackupEffectSrc, 1, 0), 30);
    ASSERT_EQ(m.write(kPatchInEffectSrc, 1, 0, 90), 0);
    EXPECT_EQ(m.get(kPatchInEffectSrc, 1, 0), 0);
    EXPECT_EQ(m.get(kPatchOutEffectSrc, 1, 0), 90);
    EXPECT_EQ(m.get(kBackupEffectSrc, 1, 0), 90);
    EXPECT_EQ(m.get(kBackupPatchAssignOut, 90 + 68, 0), 1) << "recounted";

    // Two-track output 3: an input-side number clears the output side.
    m.put(kPatchOutD2trSrc, 2, 0, 180);
    ASSERT_EQ(m.write(kPatchInD2trSrc, 2, 0, 40), 0);
    EXPECT_EQ(m.get(kPatchInD2trSrc, 2, 0), 40);
    EXPECT_EQ(m.get(kPatchOutD2trSrc, 2, 0), 0);

    // While a scene carrying both patches is recalled, both sides stay as delivered.
    m.put(kPatchOutD2trSrc, 2, 0, 180);
    // Both sides are kept during a scene recall: the output-side 180 survives an input-side write
    // that would otherwise clear it.
    m.recalling(kSceneLibrary, true);
    ASSERT_EQ(m.write(kPatchInD2trSrc, 2, 0, 41), 0);
    m.recalling(kSceneLibrary, false);
    EXPECT_EQ(m.get(kPatchOutD2trSrc, 2, 0), 180);
}

TEST(GEQRules, FlatZeroesEveryGainOfTheLinkedUnitsAndStaysZero)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    linkGEQ(m, {4, 5}, 2);
    for (std::uint32_t u : {4u, 5u, 6u})
        for (std::uint32_t n = 0; n < kGains; ++n)
            m.put(kGEQ, u, gain(n), 30 + static_cast<std::int32_t>(n));
    // The flat key reports kSameParam and reads back 0. It still zeroes all 31 gains of units 4
    // and 5, while unlinked unit 6 keeps its own.
    EXPECT_EQ(m.write(kGEQ, 4, kGEQFlat, 1), MemResult::kSameParam) << "a key reports no change of itself";
    EXPECT_EQ(m.get(kGEQ, 4, kGEQFlat), 0);
    for (std::uint32_t n = 0; n < kGains; ++n) {
        EXPECT_EQ(m.get(kGEQ, 4, gain(n)), 0) << n;
        EXPECT_EQ(m.get(kGEQ, 5, gain(n)), 0) << n;
        EXPECT_EQ(m.get(kGEQ, 6, gain(n)), 30 + static_cast<std::int32_t>(n)) << "unit 6 is not linked";
    }
}

TEST(GEQRules, TheLimitTypeBringsTheGainsIntoItsRangeOnEveryLinkedUnit)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    linkGEQ(m, {0, 1}, 1);
    for (std::uint32_t u : {0u, 1u}) {
        m.put(kGEQ, u, gain(0), 100);
        m.put(kGEQ, u, gain(1), -100);
        m.put(kGEQ, u, gain(2), 40);
    }
    // Limit type 2 clips the gains of both linked units to ±60: 100 becomes 60, -100 becomes -60
    // and 40 stays.
    ASSERT_EQ(m.write(kGEQ, 0, kGEQLimitType, 2), 0);
    for (std::uint32_t u : {0u, 1u}) {
        EXPECT_EQ(m.get(kGEQ, u, kGEQLimitType), 2) << u;
        EXPECT_EQ(m.get(kGEQ, u, gain(0)), 60) << u;
        EXPECT_EQ(m.get(kGEQ, u, gain(1)), -60) << u;
        EXPECT_EQ(m.get(kGEQ, u, gain(2)), 40) << u;
    }
    // Type 3 cuts only: every positive gain goes to 0.
    ASSERT_EQ(m.write(kGEQ, 1, kGEQLimitType, 3), 0);
    for (std::uint32_t u : {0u, 1u}) {
        EXPECT_EQ(m.get(kGEQ, u, gain(0)), 0) << u;
        EXPECT_EQ(m.get(kGEQ, u, gain(1)), -60) << u;
        EXPECT_EQ(m.get(kGEQ, u, gain(2)), 0) << u;
    }
}

TEST(GEQRules, JoiningAGroupCopiesItAndLeavingItDissolvesIt)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    linkGEQ(m, {4, 5}, 2);
    m.put(kGEQ, 4, gain(7), 55);
    m.put(kGeqPeq, 4, 0, 1);
    // Unit 9 joining group 2 takes unit 4's gain 7 (55) and its PEQ selection (1).
    ASSERT_EQ(m.write(kGEQ, 9, kGEQLink, 2), 0);
    EXPECT_EQ(m.get(kGEQ, 9, gain(7)), 55);
    EXPECT_EQ(m.get(kGeqPeq, 9, 0), 1);

    // A gain of a linked unit reaches the whole group.
    ASSERT_EQ(m.write(kGEQ, 5, gain(3), -20), 0);
    for (std::uint32_t u : {4u, 5u, 9u})
        EXPECT_EQ(m.get(kGEQ, u, gain(3)), -20) << u;

    // Unlinking any one member, here unit 4, sets the link of every unit in the group to 0.
    ASSERT_EQ(m.write(kGEQ, 4, kGEQLink, 0), 0);
    for (std::uint32_t u : {4u, 5u, 9u})
        EXPECT_EQ(m.get(kGEQ, u, kGEQLink), 0) << u;
}

TEST(GEQRules, ThePEQSelectionOfALinkedUnitReachesItsNeighbour)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m.write(kGeqPeq, 2, 0, 1), 0);
    EXPECT_EQ(m.get(kGeqPeq, 3, 0), 0) << "not linked";
    linkGEQ(m, {2, 3}, 1);
    // Unit 2 already holds 1 from the first write, so it goes to 0 first; the write of 1 is then a
    // change that reaches linked unit 3.
    ASSERT_EQ(m.write(kGeqPeq, 2, 0, 0), 0);
    ASSERT_EQ(m.write(kGeqPeq, 2, 0, 1), 0);
    EXPECT_EQ(m.get(kGeqPeq, 3, 0), 1);
}

TEST(EffectUnitRules, ATypeChangeBringsEveryParameterIntoTheNewTypesRange)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    constexpr std::uint32_t unit = 3;
    ASSERT_EQ(m.get(kEffect, unit, kEffectType), 0);
    // Within type 0's ranges (maxima 5000, 83, 9, 23, 10, ...).
    m.put(kEffect, unit, kEffectParam1, 3000);
    m.put(kEffect, unit, kEffectParam1 + 1, 60);
    m.put(kEffect, unit, kEffectParam1 + 2, 9);
    m.put(kEffect, unit, kEffectParam1 + 4, 10);
    // Type 62 has four parameters with maxima 540, 44, 540, 44.
    ASSERT_EQ(m.write(kEffect, unit, kEffectType, 62), 0);
    EXPECT_EQ(m.get(kEffect, unit, kEffectType), 62);
    EXPECT_EQ(m.get(kEffect, unit, kEffectParam1), 540);
    EXPECT_EQ(m.get(kEffect, unit, kEffectParam1 + 1), 44);
    EXPECT_EQ(m.get(kEffect, unit, kEffectParam1 + 2), 9);
    EXPECT_EQ(m.get(kEffect, unit, kEffectParam1 + 4), 0) << "a parameter the type does not have";
}

TEST(EffectUnitRules, TitlesAndCompanionParametersTravelTogether)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    constexpr std::uint32_t unit = 1;
    constexpr std::uint32_t kEditors = 0x02;
    m.clearDirty();
    // Writing title piece 2 marks all four title pieces dirty for the editors mask 0x02.
    ASSERT_EQ(m.write(kEffect, unit, kTitle1 + 1, 0x41424344), 0);
    for (std::uint32_t t = kTitle1; t <= kTitle4; ++t)
        EXPECT_TRUE(m.dirty(kEffect, unit, t, kEditors)) << "title " << t;

    struct Case {
        std::int32_t type;
        std::uint32_t written, marked;
    };
    // The companion depends on the type: type 7 marks 12 after 11, type 10 marks 18 after 17, type
    // 21 marks 12 after 13, and type 41 marks 21 after 20.
    for (const Case& c : {Case{7, 11, 12}, Case{10, 17, 18}, Case{21, 13, 12}, Case{41, 20, 21}}) {
        m.put(kEffect, unit, kEffectType, c.type);
        m.clearDirty();
        ASSERT_EQ(m.write(kEffect, unit, c.written, 1), 0) << "type " << c.type;
        EXPECT_TRUE(m.dirty(kEffect, unit, c.marked, kEditors)) << "type " << c.type;
        // Returns the written parameter to 0 so no case leaves a value on the unit for the next.
        m.put(kEffect, unit, c.written, 0);
    }
    // No companion for type 0.
    m.put(kEffect, unit, kEffectType, 0);
    m.clearDirty();
    ASSERT_EQ(m.write(kEffect, unit, 11, 1), 0);
    EXPECT_FALSE(m.dirty(kEffect, unit, 12, kEditors));
}

} // namespace
