// Monitor and cue rules through the memory's write path: the kinds of cue,
// the cue stack, last-cue mode, the indicators, the cue-to-selection link,
// the use-cue modes, the monitor exclusions and the linked delays.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

using namespace reltest;
using namespace relid;

namespace {

constexpr std::uint32_t kCueLastMode = 2; // kSetupCue kCueLast
constexpr std::uint32_t kMonitorStereoB = 2;

// press writes kCueOn through the rules. The other helpers read the cue switch of a channel, the
// active cue kind, the saved kind at a stack level and an indicator.
class CueRules : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m.ok()); }
    std::int32_t cue(std::uint32_t e, std::uint32_t c) { return m.get(e, c, kCueOn); }
    std::int32_t active() { return m.get(kSetupCue, 0, kCueActive); }
    std::int32_t stack(std::uint32_t level) { return m.get(kSetupCueStack, level, kCueOn); }
    std::int32_t indicator(std::uint32_t i) { return m.get(kBackupIndicator, i, 0); }
    std::int32_t press(std::uint32_t e, std::uint32_t c, std::int32_t v) { return m.write(e, c, kCueOn, v); }
    Memory m;
};

TEST_F(CueRules, AnInputCueInterruptsTheOutputCuesAndGivesThemBack)
{
    // A mix cue makes kind 4 active and lights indicator 3.
    ASSERT_EQ(press(kSetupCueMix, 3, 1), 0);
    EXPECT_EQ(active(), 4);
    EXPECT_EQ(indicator(3), 1);
    // An input cue then takes over as kind 2. The mix cue moves to stack level 0 and
    // kSetupCueStackMix, and its switch reads 0 until the input cue ends.
    ASSERT_EQ(press(kSetupCueInput, 10, 1), 0);
    EXPECT_EQ(active(), 2);
    EXPECT_EQ(stack(0), 4);
    EXPECT_EQ(cue(kSetupCueMix, 3), 0) << "kept in the stack while interrupted";
    EXPECT_EQ(cue(kSetupCueStackMix, 3), 1);
    EXPECT_EQ(indicator(2), 1);
    EXPECT_EQ(indicator(3), 0);

    ASSERT_EQ(press(kSetupCueInput, 10, 0), 0);
    EXPECT_EQ(active(), 4);
    EXPECT_EQ(stack(0), 0);
    EXPECT_EQ(cue(kSetupCueMix, 3), 1) << "given back";
    EXPECT_EQ(indicator(2), 0);
    EXPECT_EQ(indicator(3), 1);
}

TEST_F(CueRules, AGivenBackCueOfAnOpenFaderIsReleased)
{
    // With fader-cue release on, a stacked cue whose fader was opened meanwhile (600) is released
    // instead of given back, and no cue stays active.
    m.put(kSetupCue, 0, kFaderCueRelease, 1);
    ASSERT_EQ(press(kSetupCueMix, 3, 1), 0);
    ASSERT_EQ(press(kSetupCueInput, 10, 1), 0);
    ASSERT_EQ(m.write(kMixFader, 3, kFader, 600), 0) << "opened while its cue waits in the stack";
    ASSERT_EQ(press(kSetupCueInput, 10, 0), 0);
    EXPECT_EQ(cue(kSetupCueMix, 3), 0);
    EXPECT_EQ(active(), 0);
}

TEST_F(CueRules, ExclusiveCuesClearEachOther)
{
    // Key-in, effect and external cues clear each other in either direction. Active stays 1
    // throughout while indicators 7, 8 and 9 follow the cue kind that holds it.
    ASSERT_EQ(press(kSetupCueKeyIn, 6, 1), 0);
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(indicator(7), 1);
    ASSERT_EQ(press(kSetupCueEffect, 2, 1), 0);
    EXPECT_EQ(cue(kSetupCueKeyIn, 6), 0);
    EXPECT_EQ(cue(kSetupCueEffect, 2), 1);
    EXPECT_EQ(indicator(7), 0);
    EXPECT_EQ(indicator(8), 1);
    ASSERT_EQ(press(kSetupCueKeyIn, 6, 1), 0);
    EXPECT_EQ(cue(kSetupCueEffect, 2), 0);
    ASSERT_EQ(press(kSetupCueExternal, 0, 1), 0);
    EXPECT_EQ(cue(kSetupCueKeyIn, 6), 0);
    EXPECT_EQ(indicator(9), 1);
    EXPECT_EQ(active(), 1);
}

TEST_F(CueRules, LastCueModeKeepsOnlyTheLastCueAndItsPair)
{
    // Last-cue mode is on and mixes 6 and 7 are paired. Each new cue clears the one before,
    // whatever its kind; nothing is stacked, and the pair partner comes on along with the last
    // cue.
    m.put(kSetupCue, 0, kCueLastMode, 1);
    m.put(kMixPair, 6, kPair, 1);
    m.put(kMixPair, 7, kPair, 1);
    ASSERT_EQ(press(kSetupCueInput, 2, 1), 0);
    ASSERT_EQ(press(kSetupCueDCA, 1, 1), 0);
    EXPECT_EQ(cue(kSetupCueInput, 2), 0);
    ASSERT_EQ(press(kSetupCueMix, 6, 1), 0);
    EXPECT_EQ(cue(kSetupCueDCA, 1), 0);
    EXPECT_EQ(cue(kSetupCueMix, 6), 1);
    EXPECT_EQ(cue(kSetupCueMix, 7), 1) << "the pair partner";
    EXPECT_EQ(active(), 4);
    EXPECT_EQ(stack(0), 0) << "no stack in last-cue mode";
}

TEST_F(CueRules, AKindEndsWithItsLastCueAndAPairCountsOnce)
{
    ASSERT_EQ(press(kSetupCueInput, 3, 1), 0);
    ASSERT_EQ(press(kSetupCueInput, 9, 1), 0);
    // Input 9 keeps kind 2 active; the kind ends only when its last cue goes off.
    ASSERT_EQ(press(kSetupCueInput, 3, 0), 0);
    EXPECT_EQ(active(), 2) << "input 9 is still cued";
    EXPECT_EQ(indicator(2), 1);
    ASSERT_EQ(press(kSetupCueInput, 9, 0), 0);
    EXPECT_EQ(active(), 0);
    EXPECT_EQ(indicator(2), 0);

    m.put(kInputPair, 4, kPair, 1);
    m.put(kInputPair, 5, kPair, 1);
    // Inputs 4 and 5 are paired, so releasing 4 takes 5 along, and active drops to 0 with no
    // second release needed.
    ASSERT_EQ(press(kSetupCueInput, 4, 1), 0);
    EXPECT_EQ(cue(kSetupCueInput, 5), 1) << "the pair partner follows";
    ASSERT_EQ(press(kSetupCueInput, 4, 0), 0);
    EXPECT_EQ(cue(kSetupCueInput, 5), 0);
    EXPECT_EQ(active(), 0) << "the pair counted once";
}

TEST_F(CueRules, CueingAChannelSelectsItWhenLinked)
{
    // With the cue-to-selection link on, cueing matrix 2 selects channel 90 and sets the matrix
    // selection to 2. Cueing input 12 selects 12.
    m.put(kSetupCue, 0, kCueSelLink, 1);
    ASSERT_EQ(press(kSetupCueMatrix, 2, 1), 0);
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectSelCh), 90);
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectMatrix), 2) << "through the selection's own rules";
    ASSERT_EQ(press(kSetupCueMatrix, 2, 0), 0);
    ASSERT_EQ(press(kSetupCueInput, 12, 1), 0);
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectSelCh), 12);
}

TEST_F(CueRules, ModeSwitchesClearEveryCueAndTheStack)
{
    // A fresh Memory for each parameter, so the stack built by one mode switch is not already
    // cleared by the previous one.
    for (std::uint32_t parameter : {kCueLastMode, kSoloOn, kFaderCueRelease}) {
        Memory fresh;
        ASSERT_TRUE(fresh.ok());
        ASSERT_EQ(fresh.write(kSetupCueMix, 3, kCueOn, 1), 0);
        ASSERT_EQ(fresh.write(kSetupCueInput, 10, kCueOn, 1), 0);
        // Mix 3 was interrupted by input 10, so the stack holds kind 4 before the mode switch.
        ASSERT_EQ(fresh.get(kSetupCueStack, 0, kCueOn), 4);
        ASSERT_EQ(fresh.write(kSetupCue, 0, parameter, 1), 0);
        EXPECT_EQ(fresh.get(kSetupCueInput, 10, kCueOn), 0) << parameter;
        EXPECT_EQ(fresh.get(kSetupCueStack, 0, kCueOn), 0) << parameter;
        EXPECT_EQ(fresh.get(kSetupCue, 0, kCueActive), 0) << parameter;
        EXPECT_EQ(fresh.get(kBackupIndicator, 2, 0), 0) << parameter;
    }
}

TEST_F(CueRules, UseCueModesExcludeEachOther)
{
    // Each use-cue mode clears the one before. The mute-DCA group follows: mute gives 1, DCA gives
    // 2 and input EQ gives 0.
    ASSERT_EQ(m.write(kBackupUseCue, 0, kUseCueMute, 2), 0);
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectMuteDCAGroup), 1);
    ASSERT_EQ(m.write(kBackupUseCue, 0, kUseCueDCA, 4), 0);
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectMuteDCAGroup), 2);
    EXPECT_EQ(m.get(kBackupUseCue, 0, kUseCueMute), 0);
    ASSERT_EQ(m.write(kBackupUseCue, 0, kUseCueInEQ, 3), 0);
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectMuteDCAGroup), 0);
    EXPECT_EQ(m.get(kBackupUseCue, 0, kUseCueDCA), 0);
    EXPECT_EQ(m.get(kBackupUseCue, 0, kUseCueInEQ), 3);
}

TEST_F(CueRules, MonitorSourcesExcludeEachOther)
{
    // Turning on stereo B clears stereo A and LCR.
    ASSERT_EQ(m.write(kSetupMonitor, 0, kMonitorStereoB, 1), 0);
    EXPECT_EQ(m.get(kSetupMonitor, 0, kMonitorStereoA), 0);
    EXPECT_EQ(m.get(kSetupMonitor, 0, kMonitorStereoLCR), 0);

    struct Case {
        std::int32_t other;
        std::int32_t written;
        std::int32_t otherAfter;
    };
    // Only 5 and 14 exclude each other across L and R. Whichever side holds one loses it when the
    // other side is set to the other value; any other pairing leaves R alone.
    const Case cases[] = {{5, 14, 0}, {14, 5, 0}, {14, 20, 14}, {5, 7, 5}, {14, 0, 14}};
    for (const Case& c : cases) {
        m.put(kSetupMonitor, 0, kMonitorDefineAssignR, c.other);
        // L starts at a value different from the one written, so every write is a change: 3 when
        // the case writes 0, otherwise 0.
        m.put(kSetupMonitor, 0, kMonitorDefineAssignL, c.written == 0 ? 3 : 0);
        ASSERT_EQ(m.write(kSetupMonitor, 0, kMonitorDefineAssignL, c.written), 0);
        EXPECT_EQ(m.get(kSetupMonitor, 0, kMonitorDefineAssignR), c.otherAfter)
            << "R " << c.other << ", L set to " << c.written;
    }
}

TEST_F(CueRules, MonitorAndCueDelaysAreOneSetting)
{
    // One delay time written to monitor channel 1 reaches all three monitor delays and both cue
    // delays.
    ASSERT_EQ(m.write(kSetupMonitorDelay, 1, kDelayTime, 4800), 0);
    for (std::uint32_t c = 0; c < 3; ++c)
        EXPECT_EQ(m.get(kSetupMonitorDelay, c, kDelayTime), 4800) << "monitor " << c;
    for (std::uint32_t c = 0; c < 2; ++c)
        EXPECT_EQ(m.get(kSetupCueDelay, c, kDelayTime), 4800) << "cue " << c;
    // The bypass is linked between the two cue delays.
    ASSERT_EQ(m.write(kSetupCueDelay, 0, 3, 1), 0); // kDelayBypass, only the cue delays have it
    EXPECT_EQ(m.get(kSetupCueDelay, 1, 3), 1);
}

} // namespace
