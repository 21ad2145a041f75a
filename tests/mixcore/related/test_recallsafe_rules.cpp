// Recall safe, isolation, solo safe and tracking recall through the memory's write path.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

using namespace reltest;
using namespace relid;

namespace {

// Write flags for a write made at the console. They equal 0x1FFF without the 0x20 bit that
// kToConsole names.
constexpr std::uint32_t kFromConsole = 0x1FDF;
constexpr std::uint32_t kToConsole = 0x20;

TEST(RecallSafeRules, TheModeKeepsTheWholeChannelApartFromTheGroups)
{
    struct Case {
        const char* what;
        std::uint32_t element;
        std::int32_t stored, written, result;
    };
    // Traces: an input with stored 1 and written 1|4 keeps only the group bit, giving 4. Stored 4
    // and written 5 gives 1. A mix with stored 2 and written 1|2|64 drops bit 2, giving 65.
    const Case cases[] = {
        {"input: a group leaves whole-channel mode", kSceneRecallSafeIn, 1, 1 | 4, 4},
        {"input: whole channel clears the groups", kSceneRecallSafeIn, 4, 1 | 4, 1},
        {"setup input", kSetupRecallSafeIn, 1, 1 | 8, 8},
        {"mix: the mix sends stand beside the whole channel", kSceneRecallSafeMix, 0, 1 | 64, 65},
        {"mix: whole channel keeps the mix sends only", kSceneRecallSafeMix, 2, 1 | 2 | 64, 65},
        {"setup stereo: a group leaves whole-channel mode", kSetupRecallSafeStereo, 1, 1 | 2, 2},
    };
    for (const Case& c : cases) {
        Memory m;
        ASSERT_TRUE(m.ok());
        // Every case uses channel 3 and stores the mode with put, so only the write's own rule
        // decides the result.
        m.put(c.element, 3, kRecallSafeMode, c.stored);
        ASSERT_EQ(m.write(c.element, 3, kRecallSafeMode, c.written), 0) << c.what;
        EXPECT_EQ(m.get(c.element, 3, kRecallSafeMode), c.result) << c.what;
    }
}

TEST(RecallSafeRules, TheCountersFollowEveryChangeWithTheWritesFlags)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Every input starts in whole-channel mode (counter 1); mode 1 -> 4 moves one channel to counter 3.
    const std::int32_t whole = m.get(kBackupNumSelectiveRecall, 1, kActiveNumInput);
    const std::int32_t group = m.get(kBackupNumSelectiveRecall, 3, kActiveNumInput);
    m.clearDirty();
    ASSERT_EQ(m.write(kSceneRecallSafeIn, 3, kRecallSafeMode, 4, kFromConsole), 0);
    EXPECT_EQ(m.get(kBackupNumSelectiveRecall, 1, kActiveNumInput), whole - 1);
    EXPECT_EQ(m.get(kBackupNumSelectiveRecall, 3, kActiveNumInput), group + 1);
    // The counter is marked with 0x02 but not with the kToConsole bit, which the write flags
    // lacked.
    EXPECT_FALSE(m.dirty(kBackupNumSelectiveRecall, 3, kActiveNumInput, kToConsole))
        << "a change from the console is not sent back";
    EXPECT_TRUE(m.dirty(kBackupNumSelectiveRecall, 3, kActiveNumInput, 0x02));

    // Input bit 8 is counted nowhere (only leaving bit 0 counts here); output bit 6 in counter 9.
    std::int32_t inputs[12];
    for (std::uint32_t k = 0; k < 12; ++k)
        inputs[k] = m.get(kBackupNumSelectiveRecall, k, kActiveNumInput);
    ASSERT_EQ(m.write(kSceneRecallSafeIn, 0, kRecallSafeMode, 256), 0);
    for (std::uint32_t k = 0; k < 12; ++k)
        EXPECT_EQ(m.get(kBackupNumSelectiveRecall, k, kActiveNumInput), inputs[k] - (k == 1 ? 1 : 0)) << k;
    const std::int32_t before = m.get(kBackupNumSelectiveRecall, 9, kActiveNumOutput);
    // Mode 65 on matrix 2 adds one to output counter 9.
    ASSERT_EQ(m.write(kSceneRecallSafeMatrix, 2, kRecallSafeMode, 65), 0);
    EXPECT_EQ(m.get(kBackupNumSelectiveRecall, 9, kActiveNumOutput), before + 1);

    // The on switch, stepped by 2 for a pair.
    m.pair(kMixPair, 4);
    const std::int32_t on = m.get(kBackupNumSelectiveRecall, 0, kActiveNumOutput);
    ASSERT_EQ(m.write(kSceneRecallSafeMix, 4, kRecallSafeOn, 1), 0);
    EXPECT_EQ(m.get(kSceneRecallSafeMix, 5, kRecallSafeOn), 1);
    EXPECT_EQ(m.get(kBackupNumSelectiveRecall, 0, kActiveNumOutput), on + 2);

    // The head-amp switches.
    const std::int32_t heads = m.get(kBackupNumRecallSafe, kHeadAmpCounter, kActiveNumInput);
    ASSERT_EQ(m.write(kSetupRecallSafeHA, 17, kRecallSafeOn, 1), 0);
    EXPECT_EQ(m.get(kBackupNumRecallSafe, kHeadAmpCounter, kActiveNumInput), heads + 1);
    ASSERT_EQ(m.write(kSetupRecallSafeHA, 17, kRecallSafeOn, 0), 0);
    EXPECT_EQ(m.get(kBackupNumRecallSafe, kHeadAmpCounter, kActiveNumInput), heads);
}

TEST(RecallSafeRules, APairedSetupChannelFollowsAndEveryCounterIsRebuilt)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.pair(kInputPair, 6);
    // Setting up the pair leaves counter 0 at zero, so the 2 expected below comes from the write
    // alone.
    ASSERT_EQ(m.get(kBackupNumRecallSafe, 0, kActiveNumInput), 0);
    m.put(kBackupNumRecallSafe, 5, kActiveNumOutput, 99); // a stale counter the rebuild puts right
    m.clearDirty();
    ASSERT_EQ(m.write(kSetupRecallSafeIn, 6, kRecallSafeOn, 1), 0);
    EXPECT_EQ(m.get(kSetupRecallSafeIn, 7, kRecallSafeOn), 1);
    EXPECT_EQ(m.get(kBackupNumRecallSafe, 0, kActiveNumInput), 2);
    // The stale 99 reads 0 afterwards, and all 24 counters are marked 0x02, so the whole set was
    // rebuilt rather than adjusted.
    EXPECT_EQ(m.get(kBackupNumRecallSafe, 5, kActiveNumOutput), 0);
    for (std::uint32_t k = 0; k < 12; ++k)
        for (std::uint32_t p : {kActiveNumInput, kActiveNumOutput})
            EXPECT_TRUE(m.dirty(kBackupNumRecallSafe, k, p, 0x02)) << k << "/" << p;
}

TEST(RecallSafeRules, TheMasterModeSetsEverySceneSwitch)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // The master's mode is a selection (0 SAFE, 1 RECALL), not a mask: it starts at SAFE.
    EXPECT_EQ(m.get(kSceneRecallSafeMaster, 0, kRecallSafeMode), 0);
    // The master is put in RECALL, and non-default switches are set so that the switch to SAFE has
    // something to reset.
    m.put(kSceneRecallSafeMaster, 0, kRecallSafeMode, 1);
    m.put(kSceneRecallSafeIn, 9, kRecallSafeMode, 4);
    m.put(kSceneRecallSafeStereo, 1, kRecallSafeOn, 1);
    // Going back to SAFE returns input 9 to mode 1 and turns stereo 1 off.
    ASSERT_EQ(m.write(kSceneRecallSafeMaster, 0, kRecallSafeMode, 0), 0);
    EXPECT_EQ(m.get(kSceneRecallSafeIn, 9, kRecallSafeMode), 1);
    EXPECT_EQ(m.get(kSceneRecallSafeStereo, 1, kRecallSafeOn), 0);
    ASSERT_EQ(m.write(kSceneRecallSafeMaster, 0, kRecallSafeMode, 1), 0);
    // The loop checks channel 0 of each element from kSceneRecallSafeIn through
    // kSceneRecallSafeMIDIRemote.
    for (std::uint32_t e = kSceneRecallSafeIn; e <= kSceneRecallSafeMIDIRemote; ++e)
        EXPECT_EQ(m.get(e, 0, kRecallSafeOn), 1) << e;
    EXPECT_EQ(m.get(kBackupNumSelectiveRecall, 0, kActiveNumInput), 64) << "counters rebuilt";

    // The master's own switch changes nothing else.
    ASSERT_EQ(m.write(kSceneRecallSafeMaster, 0, kRecallSafeOn, 1), 0);
    ASSERT_EQ(m.write(kSceneRecallSafeMaster, 0, kRecallSafeOn, 0), 0);
    EXPECT_EQ(m.get(kSceneRecallSafeIn, 0, kRecallSafeOn), 1);
}

TEST(RecallSafeRules, IsolationAndSoloSafeFollowThePair)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.pair(kMixPair, 4);
    const std::int32_t isolated = m.get(kBackupNumIsolate, 4, 0);
    // Isolation value 8 on mix 4 spreads to mix 5, but the isolate counter stays the same.
    ASSERT_EQ(m.write(kSetupOutputIsolateMix, 4, 1, 8), 0);
    EXPECT_EQ(m.get(kSetupOutputIsolateMix, 5, 1), 8);
    EXPECT_EQ(m.get(kBackupNumIsolate, 4, 0), isolated) << "rebuilt at power-on only";

    m.pair(kMatrixPair, 2);
    ASSERT_EQ(m.write(kSetupSoloSafeMatrix, 2, kSoloSafe, 1), 0);
    EXPECT_EQ(m.get(kSetupSoloSafeMatrix, 3, kSoloSafe), 1);
    // Matrix 4 was not paired, so its solo safe does not reach matrix 5.
    ASSERT_EQ(m.write(kSetupSoloSafeMatrix, 4, kSoloSafe, 1), 0);
    EXPECT_EQ(m.get(kSetupSoloSafeMatrix, 5, kSoloSafe), 0);
}

TEST(RecallSafeRules, TrackingOnTakesTheFaderSnapshot)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kDCAFader, 2, kFader, 600);
    m.put(kSetupTrackingRecallDCA, 2, kTrackingOffset, 30);
    // Switching tracking on copies the DCA fader (600) into the backup and clears the offset of
    // 30.
    ASSERT_EQ(m.write(kSetupTrackingRecallDCA, 2, kTrackingOn, 1), 0);
    EXPECT_EQ(m.get(kBackupTrackingDCAFader, 2, kFader), 600);
    EXPECT_EQ(m.get(kSetupTrackingRecallDCA, 2, kTrackingOffset), 0);

    // With the offsets locked the stored offset stays.
    m.put(kSetupTrackingRecallMaster, 0, kTrackingOffsetLock, 1);
    m.put(kSetupTrackingRecallDCA, 3, kTrackingOffset, 30);
    // With the offset lock set, switching DCA 3 on keeps its offset of 30.
    ASSERT_EQ(m.write(kSetupTrackingRecallDCA, 3, kTrackingOn, 1), 0);
    EXPECT_EQ(m.get(kSetupTrackingRecallDCA, 3, kTrackingOffset), 30);

    // A paired input: both channels switch on and take their own fader.
    m.pair(kInputPair, 4);
    m.put(kInputFader, 4, kFader, 500);
    m.put(kInputFader, 5, kFader, 400);
    // Switching tracking on for input 4 also switches on input 5, and each channel stores its own
    // fader: 500 and 400.
    ASSERT_EQ(m.write(kSetupTrackingRecallIn, 4, kTrackingOn, 1), 0);
    EXPECT_EQ(m.get(kSetupTrackingRecallIn, 5, kTrackingOn), 1);
    EXPECT_EQ(m.get(kBackupTrackingInputFader, 4, kFader), 500);
    EXPECT_EQ(m.get(kBackupTrackingInputFader, 5, kFader), 400);
}

} // namespace
