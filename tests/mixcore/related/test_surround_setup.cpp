// Surround modes, bus groups and bus assignment, and the surround monitor,
// through the memory's write path.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

#include <vector>

using namespace reltest;
using namespace relid;

namespace {

// The fixed mixes, counting from 1.
std::vector<std::uint32_t> fixedMixes(const Memory& m)
{
    // Scans all 24 mixes and collects, in ascending order, the 1-based numbers of those whose fix
    // switch is 1, so a result compares directly with a Mixes list.
    std::vector<std::uint32_t> fixed;
    for (std::uint32_t mix = 0; mix < 24; ++mix)
        if (m.get(kMixType, mix, kMixTypeFix) == 1)
            fixed.push_back(mix + 1);
    return fixed;
}

using Mixes = std::vector<std::uint32_t>;

TEST(SurroundSetupRules, TheSurroundModeFixesTheMixesOfTheGroup)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Mode 3 fixes mixes 1 to 8 and sets the monitor matrix to 3.
    ASSERT_EQ(m.write(kSceneSurroundMode, 0, kSurroundMode, 3), 0);
    EXPECT_EQ(fixedMixes(m), (Mixes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kMonitorMatrix), 3);

    // Bus solo on, monitor bus 6 off, and the FS pair switches of mixes 6 and 3 (indices 5 and 2)
    // are put first, so the change to mode 1 below shows what it resets.
    m.put(kSetupSurrMonitor, 0, kMonitorBusSolo, 1);
    m.put(kSetupSurrMoniBus, 6, kMonitorBusOn, 0);
    m.put(kMixPair, 5, kPairFS, 1);
    m.put(kMixPair, 2, kPairFS, 1);
    // Mode 1 fixes only mixes 1 to 4, sets matrix 1, ends the bus solo, turns bus 6 back on and
    // clears the FS pair of mix 6, which lies outside the fixed mixes, while mix 3's stays.
    ASSERT_EQ(m.write(kSceneSurroundMode, 0, kSurroundMode, 1), 0);
    EXPECT_EQ(fixedMixes(m), (Mixes{1, 2, 3, 4}));
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kMonitorMatrix), 1);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kMonitorBusSolo), 0);
    EXPECT_EQ(m.get(kSetupSurrMoniBus, 6, kMonitorBusOn), 1);
    EXPECT_EQ(m.get(kMixPair, 5, kPairFS), 0);
    EXPECT_EQ(m.get(kMixPair, 2, kPairFS), 1) << "mode 1 leaves mixes 1 to 4";

    // Back to stereo: the pan link of the panel ends.
    m.put(kBackupKeySelect, 0, kKeySelectPanLink, 1);
    // Mode 0 fixes no mix, ends the panel's pan link and sets matrix 2.
    ASSERT_EQ(m.write(kSceneSurroundMode, 0, kSurroundMode, 0), 0);
    EXPECT_TRUE(fixedMixes(m).empty());
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectPanLink), 0);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kMonitorMatrix), 2);
}

TEST(SurroundSetupRules, TheBusGroupMovesTheFixedMixes)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kSetupSurrBusGroup, 0, kSurrBusGroup, 1);
    // With bus group 1 stored before the mode, mode 2 fixes mixes 9 to 14 instead of 1 to 6, the
    // same six mixes moved up by eight.
    ASSERT_EQ(m.write(kSceneSurroundMode, 0, kSurroundMode, 2), 0);
    EXPECT_EQ(fixedMixes(m), (Mixes{9, 10, 11, 12, 13, 14}));

    Memory n;
    ASSERT_TRUE(n.ok());
    // A second memory shows that the bus group write in stereo changes no fix, and that once mode
    // 2 is on, switching the group moves the fixed mixes at once.
    ASSERT_EQ(n.write(kSetupSurrBusGroup, 0, kSurrBusGroup, 1), 0);
    EXPECT_TRUE(fixedMixes(n).empty()) << "in stereo the switch is only stored";
    ASSERT_EQ(n.write(kSetupSurrBusGroup, 0, kSurrBusGroup, 0), 0);
    ASSERT_EQ(n.write(kSceneSurroundMode, 0, kSurroundMode, 2), 0);
    EXPECT_EQ(fixedMixes(n), (Mixes{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(n.write(kSetupSurrBusGroup, 0, kSurrBusGroup, 1), 0);
    EXPECT_EQ(fixedMixes(n), (Mixes{9, 10, 11, 12, 13, 14}));
}

TEST(SurroundSetupRules, ABusAssignmentStaysAPermutationAndTheSendsMoveWithIt)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // k51 is parameter 1 of each bus assignment channel; the loop starts it as the identity, bus b
    // assigned to b, for six buses.
    constexpr std::uint32_t k51 = 1;
    for (std::uint32_t b = 0; b < 6; ++b)
        m.put(kSetupSurrBusAssign, b, k51, static_cast<std::int32_t>(b));
    // Gives the parameter of the send-on switch to a mix, one block of kMixSendStride parameters
    // per mix from kMixSendOn.
    const auto sendOn = [](std::uint32_t mix) { return kMixSendOn + kMixSendStride * mix; };
    m.put(kInputToMix, 5, sendOn(0), 1);
    m.put(kInputToMix, 5, sendOn(2), 0);
    // Assigning bus 0 to 2 swaps it with bus 2, which takes 0, so the six values stay a
    // permutation; input 5's send switches swap likewise, on moving from mix 0 to mix 2.
    ASSERT_EQ(m.write(kSetupSurrBusAssign, 0, k51, 2), 0);
    EXPECT_EQ(m.get(kSetupSurrBusAssign, 0, k51), 2);
    EXPECT_EQ(m.get(kSetupSurrBusAssign, 2, k51), 0);
    EXPECT_EQ(m.get(kInputToMix, 5, sendOn(0)), 0);
    EXPECT_EQ(m.get(kInputToMix, 5, sendOn(2)), 1);
}

TEST(SurroundSetupRules, TheMonitorMatrixAndBassManagementFollowTheirRules)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kSetupSurrMonitor, 0, kMonitorMatrix, 1);
    // Starting from matrix 1 in stereo, a write of 0 is stored as 2; after mode 1 is put, a write
    // of 3 is stored as 1.
    ASSERT_EQ(m.write(kSetupSurrMonitor, 0, kMonitorMatrix, 0), 0);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kMonitorMatrix), 2) << "stereo allows the matrix 2 only";
    m.put(kSceneSurroundMode, 0, kSurroundMode, 1);
    ASSERT_EQ(m.write(kSetupSurrMonitor, 0, kMonitorMatrix, 3), 0);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kMonitorMatrix), 1);

    // Bass management pattern 3 sets eight values at once, listed below; pattern 4 then changes
    // LPF2 to 3 and AMP to 0.
    ASSERT_EQ(m.write(kSetupSurrMonitor, 0, kBassManagePattern, 3), 0);
    const std::pair<std::uint32_t, std::int32_t> expected[] = {
        {kBassManageHPF, 1},  {kBassManageHPF2, 1}, {kBassManageHPF3, 1}, {kBassManageLPF1, 3},
        {kBassManageLPF2, 1}, {kBassManageATT, -3}, {kBassManageATT2, -3}, {kBassManageAMP, 10},
    };
    for (const auto& [p, v] : expected)
        EXPECT_EQ(m.get(kSetupSurrMonitor, 0, p), v) << p;
    ASSERT_EQ(m.write(kSetupSurrMonitor, 0, kBassManagePattern, 4), 0);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kBassManageLPF2), 3);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kBassManageAMP), 0);
}

TEST(SurroundSetupRules, TheSPL85ReferenceNeedsALevel)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // With no surround level stored, turning the reference on is refused with kSameParam and reads
    // back 0.
    EXPECT_EQ(m.write(kSetupSurrMonitor, 0, kSurrMonitorSPL85, 1), MemResult::kSameParam);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kSurrMonitorSPL85), 0);
    m.put(kSetupMonitor, 0, kMonitorSurrLevel, 40);
    // With a level of 40, turning it on copies 40 into the reference level and sets the snap.
    ASSERT_EQ(m.write(kSetupSurrMonitor, 0, kSurrMonitorSPL85, 1), 0);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kMonitorSurrSPL85Level), 40);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kSnapToSPL85), 1);
    // A level of 0 is refused while the reference is on; another level drops the snap.
    EXPECT_EQ(m.write(kSetupSurrMonitor, 0, kMonitorSurrSPL85Level, 0), MemResult::kSameParam);
    // A level of 50 is accepted and ends the snap; turning the reference off leaves the snap at 0.
    ASSERT_EQ(m.write(kSetupSurrMonitor, 0, kMonitorSurrSPL85Level, 50), 0);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kSnapToSPL85), 0);
    ASSERT_EQ(m.write(kSetupSurrMonitor, 0, kSurrMonitorSPL85, 0), 0);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kSnapToSPL85), 0);
}

TEST(SurroundSetupRules, BusSoloLeavesThePressedBusAndReleasesToAllBuses)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kSceneSurroundMode, 0, kSurroundMode, 2);
    // In mode 2, solo turns on the bus keys of the six buses 0 to 5 and leaves buses 6 and 7 off.
    ASSERT_EQ(m.write(kSetupSurrMonitor, 0, kMonitorBusSolo, 1), 0);
    for (std::uint32_t b = 0; b < 8; ++b)
        EXPECT_EQ(m.get(kSetupSurrMoniBus, b, kMonitorBusOnBK), b < 6 ? 1 : 0) << b;

    // Pressing bus 3 while soloing leaves bus 3 alone on; pressing it again turns all eight on.
    ASSERT_EQ(m.write(kSetupSurrMoniBus, 3, kMonitorBusOnBK, 0), 0);
    for (std::uint32_t b = 0; b < 8; ++b)
        EXPECT_EQ(m.get(kSetupSurrMoniBus, b, kMonitorBusOnBK), b == 3 ? 1 : 0) << b;
    ASSERT_EQ(m.write(kSetupSurrMoniBus, 3, kMonitorBusOnBK, 0), 0);
    for (std::uint32_t b = 0; b < 8; ++b)
        EXPECT_EQ(m.get(kSetupSurrMoniBus, b, kMonitorBusOnBK), 1) << b;
}

TEST(SurroundSetupRules, TheSpeakerOscillatorAndItsRotation)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Rotation on turns the speaker oscillator on with it.
    ASSERT_EQ(m.write(kSetupSurrMonitor, 0, kSpeakerOscRotOn, 1), 0);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kSpeakerOscOn), 1);
    // A bus key ends the rotation and stays as it was.
    m.put(kSetupSurrMoniBus, 2, kSpeakerOscBus, 0);
    // Writing 1 to bus 2's key does not store it, as the read back of 0 shows, but stops both
    // rotation and oscillator.
    ASSERT_EQ(m.write(kSetupSurrMoniBus, 2, kSpeakerOscBus, 1), 0);
    EXPECT_EQ(m.get(kSetupSurrMoniBus, 2, kSpeakerOscBus), 0);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kSpeakerOscRotOn), 0);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kSpeakerOscOn), 0);

    ASSERT_EQ(m.write(kSetupSurrMonitor, 0, kSpeakerOscRotOn, 1), 0);
    // Turning the oscillator off ends the rotation too.
    ASSERT_EQ(m.write(kSetupSurrMonitor, 0, kSpeakerOscOn, 0), 0);
    EXPECT_EQ(m.get(kSetupSurrMonitor, 0, kSpeakerOscRotOn), 0);
}

} // namespace
