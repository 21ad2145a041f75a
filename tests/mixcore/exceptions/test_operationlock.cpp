// The operation lock: lock items, recalls that override the lock, and the
// library's note of a refusal during a recall.
#include "builtinmemory.h"

#include "mixcore/memory/chcopy.h"

#include <gtest/gtest.h>

using namespace exctest;

namespace {

constexpr std::uint32_t kLock = 328;
constexpr std::uint32_t kParameterLock = 4, kLockSysConfig = 5, kLockInPatch = 8, kLockInChOn = 10,
                        kRecallLock = 17;

class OperationLock : public ::testing::Test {
protected:
    void lock(std::uint32_t item)
    {
        m.set(kLock, 0, kParameterLock, 1);
        m.set(kLock, 0, item, 1);
    }
    BuiltInMemory m;
};

TEST_F(OperationLock, ALockedWriteIsRefusedAndAnnounced)
{
    lock(kLockInChOn);
    Announcements::log().clear();
    m.memory().SetCallbackProc(0x1FFF, Announcements::record);
    EXPECT_EQ(m.write(37, 3, 0, 0), -18);
    EXPECT_EQ(m.get(37, 3, 0), 1);
    const auto locked = Announcements::ofKind(CallbackKind::kLocked);
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(locked[0].data[0], 0u);  // value
    EXPECT_EQ(locked[0].data[1], 37u); // element
    EXPECT_EQ(locked[0].data[2], 0u);  // parameter
    EXPECT_EQ(locked[0].data[3], 3u);  // channel
    EXPECT_TRUE(Announcements::ofKind(CallbackKind::kValue).empty());
    // The master switch alone or the item alone locks nothing.
    m.set(kLock, 0, kParameterLock, 0);
    EXPECT_EQ(m.run(37, 3, 0, 0).code, 0);
}

TEST_F(OperationLock, ARecallOverridesTheLockUnlessRecallLockIsOn)
{
    lock(kLockInChOn);
    m.recall(0, true);
    EXPECT_EQ(m.run(37, 3, 0, 0).code, 0);
    EXPECT_EQ(m.library(0)->IsParamLockedWhileRecall(), 0u);
    m.set(kLock, 0, kRecallLock, 1);
    EXPECT_EQ(m.run(37, 3, 0, 0).code, -18);
    EXPECT_EQ(m.library(0)->IsParamLockedWhileRecall(), 1u);
    EXPECT_EQ(m.run(37, 4, 0, 0).code, -18);
    EXPECT_EQ(m.library(0)->IsParamLockedWhileRecall(), 1u);
    // Outside a recall nothing is noted.
    EXPECT_EQ(m.library(1)->IsParamLockedWhileRecall(), 0u);
}

TEST_F(OperationLock, PatchLocksNoteTheirOwnAndTheSceneLibrary)
{
    lock(kLockInPatch);
    m.set(kLock, 0, kRecallLock, 1);
    m.recall(1, true);
    m.recall(0, true);
    EXPECT_EQ(m.run(132, 2, 0, 0x41424344).code, -18);
    EXPECT_EQ(m.library(1)->IsParamLockedWhileRecall(), 1u);
    EXPECT_EQ(m.library(0)->IsParamLockedWhileRecall(), 1u);
    EXPECT_EQ(m.library(2)->IsParamLockedWhileRecall(), 0u);
    // The output patch's lock item is another.
    EXPECT_EQ(m.run(140, 2, 0, 0x41424344).code, 0);
}

TEST_F(OperationLock, AChannelMovePassesTheInputLocks)
{
    lock(kLockInChOn);
    m.set(kLock, 0, kLockInPatch, 1);
    m.memory().GetChCopy(0)->SetIsMoving(true);
    EXPECT_EQ(m.run(37, 3, 0, 0).code, 0);
    EXPECT_EQ(m.run(132, 3, 0, 0x41424344).code, 0);
    m.memory().GetChCopy(0)->SetIsMoving(false);
    EXPECT_EQ(m.run(37, 3, 0, 0).code, -18);
}

TEST_F(OperationLock, LockItemsOfEachProcedure)
{
    struct Case {
        std::uint32_t item;
        std::uint32_t element, channel, parameter;
        std::int32_t value;
    };
    static constexpr Case kCases[] = {
        {11, 60, 0, 0, 0},  // mix on
        {12, 73, 0, 0, 1},  // mix to stereo on
        {13, 109, 0, 0, 1}, // DCA mute
        {9, 134, 0, 0, 3},  // monitor insert
        {7, 194, 0, 3, 1},  // dither
        {6, 192, 0, 0, 1},  // word clock
        {5, 271, 0, 0, 1},  // source conversion
        {5, 332, 9, 0, 1},  // phantom master of channel 9
        {5, 272, 10, 0, 20},
        {5, 148, 0, 0, 1},  // system configuration
        {5, 197, 0, 7, 3},
        {5, 354, 0, 11, 2},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(m.run(c.element, c.channel, c.parameter, c.value).code, 0) << c.element;
        lock(c.item);
        EXPECT_EQ(m.run(c.element, c.channel, c.parameter, c.value).code, -18) << c.element;
        m.set(kLock, 0, c.item, 0);
    }
    lock(kLockSysConfig);
    EXPECT_EQ(m.run(332, 8, 0, 1).code, 0); // channels 0-8 are not part of it
}

TEST_F(OperationLock, SystemConfigurationDuringASceneRecall)
{
    lock(kLockSysConfig);
    m.recall(0, true);
    // Scene elements follow the recall; set-up elements stay locked.
    EXPECT_EQ(m.run(23, 0, 0, 1).code, 0);
    EXPECT_EQ(m.run(148, 0, 0, 1).code, -18);
    EXPECT_EQ(m.library(0)->IsParamLockedWhileRecall(), 0u);
    m.set(kLock, 0, kRecallLock, 1);
    EXPECT_EQ(m.run(23, 0, 0, 1).code, -18);
    EXPECT_EQ(m.library(0)->IsParamLockedWhileRecall(), 1u);
    EXPECT_EQ(m.run(29, 0, 0, 1).code, -18);
}

} // namespace
