// Patch points and output sources through the memory's write path: effect
// destinations, GEQ inserts, one insert return per GEQ output, and the
// OMNI and slot outputs that take their source from one patch only.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

using namespace reltest;
using namespace relid;

namespace {

// Patch source codes that the tests write into patch points.
constexpr std::uint32_t kEffect2Left = 123;
constexpr std::int32_t kGEQ3 = 139;

TEST(PatchAssignRules, TheEffectDestinationFollowsThePatchPointsThatUseTheOutput)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Clearing the dirty flags first means the dirty checks below see only this write's marks.
    m.clearDirty();
    ASSERT_EQ(m.write(kPatchInInput, 5, kPatchSource, kEffect2Left), 0);
    EXPECT_EQ(m.get(kBackupEffectDst, 1, 0), 6) << "input channel 6";
    // The destination is marked with flag 0x02 but not 0x04.
    EXPECT_TRUE(m.dirty(kBackupEffectDst, 1, 0, 0x02));
    EXPECT_FALSE(m.dirty(kBackupEffectDst, 1, 0, 0x04)) << "the destination is no edit of its own";
    EXPECT_EQ(m.get(kBackupPatchAssignIn, kEffect2Left, 0), 1) << "recounted";

    // Repatched: the next point that still uses the output, then none.
    m.put(kPatchOutInsertInput, 2, kPatchSource, kEffect2Left);
    // Once input 5 no longer uses the output, the destination moves to the insert point that still
    // does (121 + 2). When that point is cleared as well, it drops to 0.
    ASSERT_EQ(m.write(kPatchInInput, 5, kPatchSource, 10), 0);
    EXPECT_EQ(m.get(kBackupEffectDst, 1, 0), 121 + 2);
    ASSERT_EQ(m.write(kPatchOutInsertInput, 2, kPatchSource, 0), 0);
    EXPECT_EQ(m.get(kBackupEffectDst, 1, 0), 0);
}

TEST(PatchAssignRules, AGEQOnAMixInsertTakesTheInsertAndLeavesEveryOtherReturn)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // GEQ source 2 and input 7's insert return both start tied to GEQ 3 with the insert on, so the
    // write below must release them.
    m.put(kPatchInGEQSrc, 2, kPatchSource, 7);
    m.put(kPatchInInsertInput, 7, kPatchSource, kGEQ3);
    m.put(kInputInsert, 7, kInsertOn, 1);
    m.put(kBackupGEQSrc, 5, kPatchSource, 58); // another unit that named the same insert

    // After this write, output GEQ source 2 and backup 2 take 58 from backup 5, and backup 5 and
    // the input GEQ source fall to 0.
    ASSERT_EQ(m.write(kPatchOutInsertInput, 1, kPatchSource, kGEQ3), 0); // mix 2's insert return
    EXPECT_EQ(m.get(kMixInsert, 1, kInsertOn), 1);
    EXPECT_EQ(m.get(kPatchOutGEQSrc, 2, kPatchSource), 58);
    EXPECT_EQ(m.get(kBackupGEQSrc, 2, kPatchSource), 58);
    EXPECT_EQ(m.get(kBackupGEQSrc, 5, kPatchSource), 0);
    EXPECT_EQ(m.get(kPatchInGEQSrc, 2, kPatchSource), 0);
    // The input insert that used GEQ 3 loses its return and its insert switch.
    EXPECT_EQ(m.get(kPatchInInsertInput, 7, kPatchSource), 0) << "a GEQ output feeds one insert return";
    EXPECT_EQ(m.get(kInputInsert, 7, kInsertOn), 0);

    // Clearing the return undoes the claim: the mix insert switches off and GEQ source 2 returns
    // to 0 on both sides.
    ASSERT_EQ(m.write(kPatchOutInsertInput, 1, kPatchSource, 0), 0);
    EXPECT_EQ(m.get(kMixInsert, 1, kInsertOn), 0);
    EXPECT_EQ(m.get(kPatchOutGEQSrc, 2, kPatchSource), 0);
    EXPECT_EQ(m.get(kBackupGEQSrc, 2, kPatchSource), 0);
}

TEST(PatchAssignRules, AMatrixOrStereoInsertCodesItsOutput)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    struct Case {
        std::uint32_t channel;
        std::uint32_t insert, insertChannel;
        std::int32_t code;
    };
    // Output channel 26 codes matrix insert 2 as 83. Channel 33 codes stereo insert 1 as 90. Both
    // cases share one memory.
    const Case cases[] = {{26, kMatrixInsert, 2, 83}, {33, kStereoInsert, 1, 90}};
    for (const Case& c : cases) {
        ASSERT_EQ(m.write(kPatchOutInsertInput, c.channel, kPatchSource, 160), 0); // GEQ 13
        EXPECT_EQ(m.get(c.insert, c.insertChannel, kInsertOn), 1) << c.channel;
        EXPECT_EQ(m.get(kPatchOutGEQSrc, 13, kPatchSource), c.code) << c.channel;
    }
}

TEST(PatchAssignRules, AnOutputTakesItsSourceFromOnePatchOnly)
{
    struct Case {
        const char* what;
        std::uint32_t written, twin, channel, parameter;
        std::int32_t twinValue, value;
    };
    // Each output is written once through each patch. The other patch, the twin, holds a value
    // that the write must clear.
    const Case cases[] = {
        {"OMNI from the output patch", kPatchOutOMNIOutSrc, kPatchInOMNIOutSrc, 4, 0, 100, 5},
        {"OMNI from the input patch", kPatchInOMNIOutSrc, kPatchOutOMNIOutSrc, 4, 0, 5, 100},
        {"slot from the output patch", kPatchOutSlotOutSrc, kPatchInSlotOutSrc, 2, 9, 40, 5},
        {"slot from the input patch", kPatchInSlotOutSrc, kPatchOutSlotOutSrc, 2, 9, 5, 40},
    };
    for (const Case& c : cases) {
        Memory m;
        ASSERT_TRUE(m.ok());
        // put stores the twin's value without going through the write path, so only the later
        // write can clear it.
        m.put(c.twin, c.channel, c.parameter, c.twinValue);
        ASSERT_EQ(m.write(c.written, c.channel, c.parameter, c.value), 0) << c.what;
        EXPECT_EQ(m.get(c.written, c.channel, c.parameter), c.value) << c.what;
        EXPECT_EQ(m.get(c.twin, c.channel, c.parameter), 0) << c.what;
    }

    // A scene that carries both patches whole sets both.
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kPatchInOMNIOutSrc, 4, 0, 100);
    // While a scene-library recall is in progress, writing one patch leaves its twin at 100 rather
    // than clearing it.
    m.recalling(kSceneLibrary, true);
    ASSERT_EQ(m.write(kPatchOutOMNIOutSrc, 4, 0, 5), 0);
    m.recalling(kSceneLibrary, false);
    EXPECT_EQ(m.get(kPatchInOMNIOutSrc, 4, 0), 100);
}

} // namespace
