// The dirty-flag sets, their summaries and index sets.
#include "tablebuilder.h"

#include <gtest/gtest.h>

using namespace testtables;

namespace {

// Element 0 has three channels, with parameters 1 and 2 in group 1. Element 1 keeps only sets 0
// and 1, and element 2 keeps none. Marks are cleared and the log is registered for every mask
// before each test.
class MemDirty : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.addElement({.channels = 3, .records = {0, 0, 0}, .groups = {0, 1, 1}, .flagRequire = 0x1FFF}); // 0
        b.addElement({.channels = 2, .records = {0, 0}, .flagRequire = 0x03});                          // 1: sets 0, 1
        b.addElement({.channels = 1, .records = {0}, .flagRequire = 0});                                // 2: no sets
        ASSERT_EQ(built.build(b), 0);
        for (std::uint32_t i = 0; i < 3; ++i)
            built.element(i)->ResetAllParamDirty(0x1FFF);
        CallbackLog::calls().clear();
        built.memory->SetCallbackProc(0x1FFF, CallbackLog::record);
    }
    TableBuilder b;
    BuiltMemory built;
};

TEST_F(MemDirty, MarkingOnlyTouchesKeptSets)
{
    CElement* e = built.element(1);
    // Marks channel 1, parameter 1 in sets 1 and 5 (0x22), of which element 1 keeps only set 1.
    ASSERT_EQ(e->SetIndParamDirtyCore(1, 1, 0x22, kPreviewStateAuto), 0);
    EXPECT_TRUE(e->GetIndParamDirty(1, 1, 0x02, false));
    EXPECT_FALSE(e->GetIndParamDirty(1, 1, 0x20, false)); // set 5 is not kept
    ASSERT_EQ(CallbackLog::calls().size(), 1u);
    const CallbackParams p = CallbackLog::calls()[0];
    EXPECT_EQ(p.kind, CallbackKind::kDirty);
    EXPECT_EQ(p.data[0], 0x02u); // flags AND flag require
    // data[1] to data[3] give the element, the parameter and the channel, all 1 in this case.
    EXPECT_EQ(p.data[1], 1u);
    EXPECT_EQ(p.data[2], 1u);
    EXPECT_EQ(p.data[3], 1u);
    EXPECT_EQ(p.mask, 0x22u);
    EXPECT_EQ(p.mode, 0u);

    // Marking again is announced again.
    ASSERT_EQ(e->SetIndParamDirtyCore(1, 1, 0x22, kPreviewStateAuto), 0);
    EXPECT_EQ(CallbackLog::calls().size(), 2u);

    // An element without sets marks and announces nothing.
    EXPECT_EQ(built.element(2)->SetIndParamDirty(0, 0, 0x1FFF), 0);
    EXPECT_EQ(CallbackLog::calls().size(), 2u);
}

TEST_F(MemDirty, ClearingTheLastChannelEmptiesSummaryAndIndex)
{
    CElement* e = built.element(0); // three channels
    e->SetIndParamDirty(0, 2, 0x02);
    e->SetIndParamDirty(2, 2, 0x02);
    // Channels 0 and 2 both marked parameter 2, so the index entry and the element summary both
    // hold set 1.
    EXPECT_TRUE(e->GetIndexDirty(2, 0x02));
    EXPECT_TRUE(e->GetElementDirty(0x02));

    // With the last argument true, the read answers the mark and then clears it, so the next read
    // without clearing answers false.
    EXPECT_TRUE(e->GetIndParamDirty(0, 2, 0x02, true));
    EXPECT_FALSE(e->GetIndParamDirty(0, 2, 0x02, false));
    EXPECT_TRUE(e->GetIndexDirty(2, 0x02)); // channel 2 still holds it
    EXPECT_TRUE(e->GetElementDirty(0x02));

    // Clearing the last marked channel also empties the index entry and the summary.
    EXPECT_TRUE(e->GetIndParamDirty(2, 2, 0x02, true));
    EXPECT_FALSE(e->GetIndexDirty(2, 0x02));
    EXPECT_FALSE(e->GetElementDirty(0x02));
    // Both bytes of set 1 read zero after the last clear.
    EXPECT_EQ(e->GetCurrentDirtyPtr(kPreviewStateAuto)[1][0], 0);
    EXPECT_EQ(e->GetCurrentDirtyPtr(kPreviewStateAuto)[1][1], 0);
}

TEST_F(MemDirty, TheLowestRequestedSetAnswers)
{
    CElement* e = built.element(0);
    e->SetIndParamDirty(1, 0, 0x20);
    EXPECT_FALSE(e->GetIndParamDirty(1, 0, 0x22, false)); // set 1 is asked first
    EXPECT_TRUE(e->GetIndParamDirty(1, 0, 0x20, false));
    // An empty mask answers false, and so does channel 3, which lies past the three channels.
    EXPECT_EQ(e->GetIndParamDirty(1, 0, 0, false), false);
    EXPECT_FALSE(e->GetIndParamDirty(3, 0, 0x20, false));
}

TEST_F(MemDirty, SetZeroCountsGroups)
{
    CElement* e = built.element(0); // parameters 1 and 2 share group 1
    // Set 0 marks whole groups: marking parameter 1 also reads as dirty for parameter 2 in the
    // same group, but not for parameter 0.
    e->SetIndParamDirty(1, 1, 0x01);
    EXPECT_TRUE(e->GetIndParamDirty(1, 2, 0x01, false));
    EXPECT_FALSE(e->GetIndParamDirty(1, 0, 0x01, false));
    EXPECT_TRUE(e->GetIndexDirty(2, 0x01));
    // Set 0 answers alone when asked together with other sets.
    EXPECT_TRUE(e->GetIndParamDirty(1, 2, 0x03, true));
    // This set 0 mark does not reach the element summary.
    EXPECT_FALSE(e->GetElementDirty(0x01));
}

TEST_F(MemDirty, ResetClearsEveryKeptSetOfTheParameter)
{
    CElement* e = built.element(0);
    e->SetIndParamDirty(0, 1, 0x1FFF);
    e->SetIndParamDirty(1, 1, 0x1FFF);
    // Resetting channel 0 leaves channel 1's marks on the same parameter untouched.
    ASSERT_EQ(e->ResetIndParamDirty(0, 1, 0x1FFF), 0);
    for (std::uint32_t n = 0; n < 13; ++n)
        EXPECT_FALSE(e->GetIndParamDirty(0, 1, 1u << n, false)) << n;
    EXPECT_TRUE(e->GetIndParamDirty(1, 1, 0x20, false));
    // A zero mask or a channel past the count gives kOutOfRange.
    EXPECT_EQ(e->ResetIndParamDirty(0, 1, 0), MemResult::kOutOfRange);
    EXPECT_EQ(e->SetIndParamDirty(0, 1, 0), MemResult::kOutOfRange);
    EXPECT_EQ(e->SetIndParamDirty(3, 1, 0x02), MemResult::kOutOfRange);
}

TEST_F(MemDirty, WholeElementMarksStopAtTheLastChannel)
{
    CElement* e = built.element(0); // 3 channels x 3 parameters = 9 bits, 3 x 2 groups = 6 bits
    ASSERT_EQ(e->SetAllParamDirty(0x23), 0);
    const std::uint8_t* const* sets = e->GetCurrentDirtyPtr(kPreviewStateAuto);
    // Set 0 holds 6 group bits (0x3F) and set 1 holds 9 parameter bits (0xFF, then 0x01), with no
    // bit past the ninth; set 5 matches set 1, and set 2 was not asked.
    EXPECT_EQ(sets[0][0], 0x3F);
    EXPECT_EQ(sets[1][0], 0xFF);
    EXPECT_EQ(sets[1][1], 0x01);
    EXPECT_EQ(sets[5][1], 0x01);
    EXPECT_EQ(sets[2][0], 0x00);
    EXPECT_TRUE(e->GetIndexDirty(2, 0x20));
    EXPECT_TRUE(CallbackLog::calls().empty()); // nothing announced
    EXPECT_EQ(e->SetAllParamDirty(0), MemResult::kOutOfRange);
    ASSERT_EQ(e->ResetAllParamDirty(0x02), 0);
    EXPECT_FALSE(e->GetElementDirty(0x02));
    EXPECT_TRUE(e->GetElementDirty(0x20));
    // With set 1 reset, the summary reads 0x21, sets 0 and 5.
    EXPECT_EQ(e->GetDirtySummary(), 0x21u);
}

TEST_F(MemDirty, DirtyForAnotherOnlyAnnounces)
{
    CElement* e = built.element(1);
    // Announces as kDirtyForAnother, with the kept part of the mask in data[0], but marks nothing
    // on this element.
    ASSERT_EQ(e->SetIndParamDirtyForAnother(0, 1, 0x22), 0);
    EXPECT_FALSE(e->GetIndParamDirty(0, 1, 0x02, false));
    const auto calls = CallbackLog::ofKind(CallbackKind::kDirtyForAnother);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].data[0], 0x02u);
    EXPECT_EQ(calls[0].mask, 0x22u);
}

} // namespace
