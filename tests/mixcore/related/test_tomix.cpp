// The sends of the inputs to the mixes through the memory's write path.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

using namespace reltest;
using namespace relid;

namespace {

// Each mix has three send parameters, on, position and level, starting at kMixSendOn; the level of
// mix index 2 is kMixSendOn plus 8, which the test asserts to be 11.
constexpr std::uint32_t send(std::uint32_t mix, std::uint32_t kind) { return kMixSendOn + 3 * mix + kind; }
constexpr std::uint32_t kOn = 0, kPos = 1, kLevel = 2;

TEST(InputToMix, PairedMixesAndPairedInputsShareASend)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Inputs 6 and 7 are a pair and mixes of indices 2 and 3 are a pair, so one write of 500
    // reaches all four sends; input 8 stays at 0.
    m.put(kInputPair, 6, kPair, 1);
    m.put(kInputPair, 7, kPair, 1);
    m.put(kMixPair, 2, kPair, 1); // mixes 3 and 4
    m.put(kMixPair, 3, kPair, 1);
    ASSERT_EQ(send(2, kLevel), 11u); // kMix3Level
    ASSERT_EQ(m.write(kInputToMix, 6, send(2, kLevel), 500), 0);
    for (std::uint32_t c : {6u, 7u})
        for (std::uint32_t mix : {2u, 3u})
            EXPECT_EQ(m.get(kInputToMix, c, send(mix, kLevel)), 500) << "channel " << c << " mix " << mix + 1;
    EXPECT_EQ(m.get(kInputToMix, 8, send(2, kLevel)), 0);

    // An odd mix reaches the even one of its pair.
    ASSERT_EQ(m.write(kInputToMix, 6, send(3, kPos), 1), 0);
    for (std::uint32_t c : {6u, 7u})
        EXPECT_EQ(m.get(kInputToMix, c, send(2, kPos)), 1) << c;
}

TEST(InputToMix, AFixedMixTakesItsSendsPostAtZeroDecibels)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kMixType, 4, kMixTypeFix, 1);
    CElement* sends = m.e(kInputToMix);
    // Called directly, DoRelatedProc returns the value that will be stored: on fixed mix index 4 a
    // level of 500 becomes kNominalLevel and a position of 1 becomes 0, while the on switch keeps
    // 0, and the level on variable mix index 5 stays 500.
    EXPECT_EQ(sends->DoRelatedProc(kInputToMix, 2, send(4, kLevel), 500, DirtyFlag::kAll), kNominalLevel);
    EXPECT_EQ(sends->DoRelatedProc(kInputToMix, 2, send(4, kPos), 1, DirtyFlag::kAll), 0);
    EXPECT_EQ(sends->DoRelatedProc(kInputToMix, 2, send(4, kOn), 0, DirtyFlag::kAll), 0) << "the switch is kept";
    EXPECT_EQ(sends->DoRelatedProc(kInputToMix, 2, send(5, kLevel), 500, DirtyFlag::kAll), 500) << "variable mix";
}

TEST(InputToMix, TheFixedMixPanSwitchSetsOnlyTheFixedPairsPans)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kMixType, 0, kMixTypeFix, 1);
    m.put(kMixType, 1, kMixTypeFix, 1);
    m.put(kInputPan, 4, kChannelPan, 25);
    m.put(kInputToMixPan, 4, 0, 30);
    m.put(kInputToMixPan, 4, 1, 30);
    // Mixes 0 and 1 are fixed, making send pan 0 the fixed pair's; turning the switch on copies
    // the channel pan 25 into pan 0 and leaves pan 1 at 30, and turning it off puts pan 0 to 0.
    ASSERT_EQ(m.write(kInputToMix, 4, kFixedMixPan, 1), 0);
    EXPECT_EQ(m.get(kInputToMixPan, 4, 0), 25);
    EXPECT_EQ(m.get(kInputToMixPan, 4, 1), 30);
    ASSERT_EQ(m.write(kInputToMix, 4, kFixedMixPan, 0), 0);
    EXPECT_EQ(m.get(kInputToMixPan, 4, 0), 0);
    EXPECT_EQ(m.get(kInputToMixPan, 4, 1), 30);
}

TEST(InputToMix, TheFollowSwitchSetsTheVariablePairsPansWhenTurnedOn)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kMixType, 0, kMixTypeFix, 1);
    m.put(kInputPair, 4, kPair, 1);
    m.put(kInputPan, 4, kChannelPan, -20);
    m.put(kInputPan, 5, kChannelPan, 35);
    m.put(kInputToMixPan, 4, 0, 9);
    // Turning follow on copies each input's own channel pan into send pans 1 to kMixPanCount - 1:
    // -20 for input 4 and 35 for its partner 5; pan 0, the fixed pair, keeps 9.
    ASSERT_EQ(m.write(kInputToMix, 4, kFollowPan, 1), 0);
    EXPECT_EQ(m.get(kInputToMixPan, 4, 0), 9) << "a fixed pair follows the other switch";
    for (std::uint32_t q = 1; q < kMixPanCount; ++q) {
        EXPECT_EQ(m.get(kInputToMixPan, 4, q), -20) << q;
        EXPECT_EQ(m.get(kInputToMixPan, 5, q), 35) << q << ": the paired partner, from its own pan";
    }
    m.put(kInputPan, 4, kChannelPan, 10);
    // The channel pan changes to 10 first, yet turning follow off leaves the send pans at -20.
    ASSERT_EQ(m.write(kInputToMix, 4, kFollowPan, 0), 0);
    EXPECT_EQ(m.get(kInputToMixPan, 4, 1), -20) << "turning it off moves nothing";
}

TEST(InputToMix, EqualPansShareASendPan)
{
    for (const std::int32_t mode : {3, 1}) {
        Memory m;
        ASSERT_TRUE(m.ok());
        m.put(kInputPan, 2, kPanMode, mode);
        // In pan mode 3 a send pan written on input 2 also reaches input 3; in mode 1 input 3
        // stays at 0.
        ASSERT_EQ(m.write(kInputToMixPan, 2, 2, 40), 0);
        EXPECT_EQ(m.get(kInputToMixPan, 2, 2), 40);
        EXPECT_EQ(m.get(kInputToMixPan, 3, 2), mode == 3 ? 40 : 0) << "pan mode " << mode;
    }
}

} // namespace
