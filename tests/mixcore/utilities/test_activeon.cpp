// The heard-on test of a channel: on switch, mute groups, solo and cue.
#include "builtinmemory.h"

#include "mixcore/memory/memutil.h"

#include <string>
#include <vector>

namespace {

using utiltest::Write;

// Element numbers of the console memory.
enum : std::uint32_t {
    // Element indices into the built-in table set. SetUp asserts at least 402 elements, so the
    // highest index used here, 319, exists.
    kSceneMuteMaster = 27,
    kInputOn = 37,
    kInputMute = 51,
    kInputDCA = 52,
    kMixOn = 60,
    kMixGroup = 74,
    kMixDCA = 75,
    kMatrixOn = 79,
    kStereoOn = 93,
    kDCAAssignNum = 112, // kDCAAssignIn 0, kDCAAssignOut 1
    kSetupSoloSafeInput = 202,
    kSetupSoloSafeMix = 203,
    kSetupCue = 206, // kSoloOn 1, kCueActive 4
    kSetupCueInput = 207,
    kSetupCueMix = 208,
    kSetupCueStereo = 210,
    kSetupCueDCA = 211,
    kMuteSafeInput = 225,
    kMuteSafeMix = 226,
    kBackupSolo = 319, // kSoloLocal 0, kSoloGlobal 1
};

// soloOn sets parameter 1 of channel 0 of kSetupCue, which the comment above names kSoloOn.
// cueActive sets parameter 4 (kCueActive) to the cue kind; the cases use kinds 1 to 4. soloGlobal
// sets parameter 1 (kSoloGlobal) of kBackupSolo to 1, 2 or 3.
constexpr Write soloOn{kSetupCue, 0, 1, 1};
constexpr Write cueActive(std::int32_t kind) { return {kSetupCue, 0, 4, kind}; }
constexpr Write soloGlobal(std::int32_t v) { return {kBackupSolo, 0, 1, v}; }
// The cases whose names mention a cascade DCA cue write this together with a global solo value.
// The case "global solo without a cascade cue" leaves it out, and there the cue kind alone
// decides.
constexpr Write cascadeCue{kSetupCueDCA, 9, 0, 1};

// One expected result of mem_GetActiveOn for one channel of one on element.
struct Check {
    std::uint32_t onElement;
    std::uint32_t channel;
    bool heard;
};

// The writes are applied on top of the baseline. The name is streamed into every failure message
// of the case.
struct Case {
    const char* name;
    std::vector<Write> writes;
    std::vector<Check> checks;
};

class ActiveOn : public utiltest::BuiltinMemory {
protected:
    void SetUp() override
    {
        // Must run first: it initializes the memory that baseline stores into.
        utiltest::BuiltinMemory::SetUp();
        baseline();
    }

    // fill writes every channel and every parameter of each element, so whatever a previous case
    // stored in these elements is cleared.
    void baseline() const
    {
        // Every channel on; no mute, solo, cue or DCA state anywhere.
        fill({kInputOn, kMixOn, kMatrixOn, kStereoOn}, 1);
        // The unnamed element numbers are zeroed together with the named ones.
        fill({kSceneMuteMaster, kInputMute, kInputDCA, kMixGroup, kMixDCA, 88, 89, 107, 108, kDCAAssignNum,
              kSetupSoloSafeInput, kSetupSoloSafeMix, 204, 205, kSetupCueInput, kSetupCueMix, 209, kSetupCueStereo,
              kSetupCueDCA, kMuteSafeInput, kMuteSafeMix, 227, 228, kBackupSolo},
             0);
        // kSetupCue is in neither fill list. Only parameters 1 and 4 of its channel 0 are cleared;
        // its other parameters keep their values from initialization.
        store({{kSetupCue, 0, 1, 0}, {kSetupCue, 0, 4, 0}});
    }
};

TEST_F(ActiveOn, FollowsOnSwitchMuteGroupsSoloAndCue)
{
    // Example: "switched off" stores 0 into parameter 0 of kInputOn channel 3. Channel 3 then
    // reads as not heard, while channel 4, left at the baseline's 1, stays heard.
    const Case cases[] = {
        {"everything on, solo off", {}, {{kInputOn, 3, true}, {kMixOn, 23, true}, {kMatrixOn, 7, true}, {kStereoOn, 3, true}}},
        {"switched off", {{kInputOn, 3, 0, 0}, {kStereoOn, 1, 0, 0}},
         {{kInputOn, 3, false}, {kInputOn, 4, true}, {kStereoOn, 1, false}}},
        {"muted by its group's master",
         {{kInputMute, 3, 0, 0x04}, {kSceneMuteMaster, 2, 0, 1}, {kMixGroup, 2, 0, 0x80}, {kSceneMuteMaster, 7, 0, 1}},
         {{kInputOn, 3, false}, {kInputOn, 4, true}, {kMixOn, 2, false}, {kMixOn, 3, true}}},
        {"another group's master does not mute", {{kInputMute, 3, 0, 0x04}, {kSceneMuteMaster, 1, 0, 1}},
         {{kInputOn, 3, true}}},
        {"mute-safe is heard while solo is off",
         {{kInputMute, 3, 0, 0x04}, {kSceneMuteMaster, 2, 0, 1}, {kMuteSafeInput, 3, 0, 1},
          {kMixGroup, 2, 0, 0x80}, {kSceneMuteMaster, 7, 0, 1}, {kMuteSafeMix, 2, 0, 1}},
         {{kInputOn, 3, true}, {kMixOn, 2, true}}},
        {"mute-safe but switched off", {{kInputOn, 3, 0, 0}, {kMuteSafeInput, 3, 0, 1}}, {{kInputOn, 3, false}}},
        {"input cue: every output and only the cued inputs",
         {soloOn, cueActive(2), {kSetupCueInput, 3, 0, 1}},
         {{kInputOn, 3, true}, {kInputOn, 4, false}, {kMixOn, 2, true}, {kMatrixOn, 1, true}, {kStereoOn, 0, true}}},
        {"output cue: every input and only the cued outputs",
         {soloOn, cueActive(4), {kSetupCueMix, 2, 0, 1}, {kSetupCueStereo, 3, 0, 1}},
         {{kInputOn, 4, true}, {kMixOn, 2, true}, {kMixOn, 5, false}, {kStereoOn, 3, true}, {kStereoOn, 0, false},
          {kMatrixOn, 0, false}}},
        {"solo-safe is heard under any cue",
         {soloOn, cueActive(2), {kSetupSoloSafeInput, 4, 0, 1}}, {{kInputOn, 4, true}, {kInputOn, 5, false}}},
        {"a cue kind without a rule hears everything", {soloOn, cueActive(1)},
         {{kInputOn, 4, true}, {kMixOn, 2, true}}},
        {"muted channel stays muted under solo", {soloOn, cueActive(2), {kInputMute, 3, 0, 1},
                                                   {kSceneMuteMaster, 0, 0, 1}, {kSetupCueInput, 3, 0, 1}},
         {{kInputOn, 3, false}}},
        {"DCA cue: channels of a cued DCA are heard",
         {soloOn, cueActive(3), {kSetupCueDCA, 1, 0, 1}, {kDCAAssignNum, 1, 0, 5}, {kInputDCA, 3, 0, 0x02},
          {kMixDCA, 4, 0, 0x02}},
         {{kInputOn, 3, true}, {kMixOn, 4, true}}},
        {"DCA cue of inputs: other inputs silent, outputs heard",
         {soloOn, cueActive(3), {kSetupCueDCA, 1, 0, 1}, {kDCAAssignNum, 1, 0, 5}, {kInputDCA, 3, 0, 0x02}},
         {{kInputOn, 4, false}, {kMixOn, 2, true}}},
        {"DCA cue of an empty DCA counts as inputs",
         {soloOn, cueActive(3), {kSetupCueDCA, 0, 0, 1}}, {{kInputOn, 4, false}, {kMixOn, 2, true}}},
        {"DCA cue of outputs alone: inputs heard, other outputs silent",
         {soloOn, cueActive(3), {kSetupCueDCA, 6, 0, 1}, {kDCAAssignNum, 6, 1, 3}},
         {{kInputOn, 4, true}, {kMixOn, 2, false}}},
        {"DCA cue over inputs and outputs silences the rest",
         {soloOn, cueActive(3), {kSetupCueDCA, 1, 0, 1}, {kDCAAssignNum, 1, 0, 3}, {kDCAAssignNum, 1, 1, 2}},
         {{kInputOn, 4, false}, {kMixOn, 2, false}}},
        {"DCA cue kind with nothing cued: inputs heard", {soloOn, cueActive(3)},
         {{kInputOn, 4, true}, {kMixOn, 2, false}}},
        {"DCA cue kind with nothing cued and local solo: all heard",
         {soloOn, cueActive(3), {kBackupSolo, 0, 0, 1}}, {{kInputOn, 4, true}, {kMixOn, 2, true}}},
        {"global solo 1 under a cascade DCA cue: outputs only",
         {soloOn, cueActive(2), {kSetupCueInput, 4, 0, 1}, soloGlobal(1), cascadeCue},
         {{kInputOn, 4, false}, {kMixOn, 2, true}}},
        {"global solo 2 under a cascade DCA cue: inputs only",
         {soloOn, cueActive(4), soloGlobal(2), cascadeCue}, {{kInputOn, 4, true}, {kMixOn, 2, false}}},
        {"global solo 3 under a cascade DCA cue: only solo-safe",
         {soloOn, soloGlobal(3), cascadeCue, {kSetupSoloSafeMix, 2, 0, 1}},
         {{kInputOn, 4, false}, {kMixOn, 2, true}, {kMixOn, 3, false}}},
        {"global solo without a cascade cue follows the cue kind",
         {soloOn, cueActive(2), {kSetupCueInput, 3, 0, 1}, soloGlobal(1)},
         {{kInputOn, 3, true}, {kInputOn, 4, false}, {kMixOn, 2, true}}},
        {"a cued DCA wins over global solo", {soloOn, soloGlobal(3), cascadeCue, {kSetupCueDCA, 5, 0, 1},
                                              {kInputDCA, 6, 0, 0x20}},
         {{kInputOn, 6, true}, {kInputOn, 7, false}}},
    };
    for (const Case& c : cases) {
        // Every case shares one memory, so without this the soloOn or mute writes of one case
        // would carry into the next.
        baseline();
        storeAll(c.writes);
        // EXPECT rather than ASSERT keeps later checks and cases running after a failure.
        for (const Check& check : c.checks)
            EXPECT_EQ(mem_GetActiveOn(elements(), check.onElement, check.channel), check.heard)
                << c.name << ": element " << check.onElement << " channel " << check.channel;
    }
}

TEST_F(ActiveOn, OtherElementsAndChannelsAreNeverHeard)
{
    // 38 directly follows kInputOn but is not an on element.
    EXPECT_FALSE(mem_GetActiveOn(elements(), 38, 0));       // not an on element
    // Channel 63 is the last input (checked below), so 64 is the first channel out of range. For
    // mixes, 23 is heard and 24 is out of range.
    EXPECT_FALSE(mem_GetActiveOn(elements(), kInputOn, 64)); // past the inputs (the default would read on)
    EXPECT_FALSE(mem_GetActiveOn(elements(), kMixOn, 24));
    // A null element array gives false.
    EXPECT_FALSE(mem_GetActiveOn(nullptr, kInputOn, 0));
    EXPECT_TRUE(mem_GetActiveOn(elements(), kInputOn, 63));
}

} // namespace
