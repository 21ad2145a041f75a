// The panel selection and mix minus through the memory's write path.
#include "relatedfixture.h"

#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

using namespace reltest;
using namespace relid;

namespace {

// Key-select parameter indices used here that are not taken from related_ids.h.
constexpr std::uint32_t kKeySelectIn = 16;
constexpr std::uint32_t kKeySelectStereoIn2 = 22;
// The selection tests below check that input numbers land in the first slot and mix numbers in the
// second.
constexpr std::uint32_t kSelectInputChannel = 0, kSelectMixChannel = 1; // of kBackupMixMinus

// Every test shares one Memory and reads or writes instance 0 of kBackupKeySelect. press goes
// through the memory's write path and returns its result, while putKey seeds a key directly. SetUp
// stops the test if the memory did not build.
class KeySelectRules : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m.ok()); }
    std::int32_t key(std::uint32_t p) { return m.get(kBackupKeySelect, 0, p); }
    void putKey(std::uint32_t p, std::int32_t v) { m.put(kBackupKeySelect, 0, p, v); }
    std::int32_t press(std::uint32_t p, std::int32_t v) { return m.write(kBackupKeySelect, 0, p, v); }
    Memory m;
};

// Each case selects a channel on a fresh memory where the out key is 7 and the second stereo-input
// key is 1, then checks one key. Selecting 97 sets both stereo keys and out 33. Selecting 50 sets
// the input key to 50, clears the stereo-input key and leaves out at 7. Selecting 70 gives mix and
// out 6, and 90 gives matrix 2 and out 26.
TEST_F(KeySelectRules, SelectingAChannelUpdatesItsModuleKeys)
{
    struct Case {
        std::int32_t selected;
        std::uint32_t key;
        std::int32_t value;
    };
    const Case cases[] = {
        {97, kKeySelectStereo, 1}, {97, kKeySelectStereoA, 1}, {97, kKeySelectOut, 33},
        {50, kKeySelectIn, 50},    {50, kKeySelectStereoIn2, 0}, {50, kKeySelectOut, 7},
        {61, kKeySelectIn, 61},    {61, kKeySelectFxRtn1 + 2, 1}, {70, kKeySelectMix, 6},
        {70, kKeySelectOut, 6},    {90, kKeySelectMatrix, 2},    {90, kKeySelectOut, 26},
    };
    for (const Case& c : cases) {
        Memory fresh;
        ASSERT_TRUE(fresh.ok());
        fresh.put(kBackupKeySelect, 0, kKeySelectOut, 7);
        fresh.put(kBackupKeySelect, 0, kKeySelectStereoIn2, 1);
        ASSERT_EQ(fresh.write(kBackupKeySelect, 0, kKeySelectSelCh, c.selected), 0);
        EXPECT_EQ(fresh.get(kBackupKeySelect, 0, c.key), c.value) << "select " << c.selected << ", key " << c.key;
        // The selected number itself must be stored alongside the module keys it updated.
        EXPECT_EQ(fresh.get(kBackupKeySelect, 0, kKeySelectSelCh), c.selected);
    }
    // On the shared memory, the selection also updates the mix-minus record. Input 50 goes to the
    // input slot, and selecting 70 puts mix 6 in the mix slot.
    ASSERT_EQ(press(kKeySelectSelCh, 50), 0);
    EXPECT_EQ(m.get(kBackupMixMinus, 0, kSelectInputChannel), 50);
    ASSERT_EQ(press(kKeySelectSelCh, 70), 0);
    EXPECT_EQ(m.get(kBackupMixMinus, 0, kSelectMixChannel), 6);
}

// DoRelatedProc is called directly with 100 and returns 100. It leaves the stored selection 12,
// the out key 7 and the input key 0 as they were.
TEST_F(KeySelectRules, ANumberAbove99SelectsNothing)
{
    putKey(kKeySelectOut, 7);
    putKey(kKeySelectSelCh, 12);
    EXPECT_EQ(m.e(kBackupKeySelect)->DoRelatedProc(kBackupKeySelect, 0, kKeySelectSelCh, 100, DirtyFlag::kAll), 100);
    EXPECT_EQ(key(kKeySelectSelCh), 12);
    EXPECT_EQ(key(kKeySelectOut), 7);
    EXPECT_EQ(key(kKeySelectIn), 0);
}

// Side keys select a channel themselves. Stereo B selects 99 and sets the stereo key to 3. The
// right key of stereo input 4 selects 55, which also reaches the input key and the mix-minus input
// slot.
TEST_F(KeySelectRules, SideKeysSelectTheirChannel)
{
    ASSERT_EQ(press(kKeySelectStereoB, 1), 0);
    EXPECT_EQ(key(kKeySelectSelCh), 99);
    EXPECT_EQ(key(kKeySelectStereo), 3);
    ASSERT_EQ(press(kKeySelectStereoIn1 + 3, 1), 0); // stereo input 4, right
    EXPECT_EQ(key(kKeySelectSelCh), 55);
    EXPECT_EQ(key(kKeySelectIn), 55);
    EXPECT_EQ(m.get(kBackupMixMinus, 0, kSelectInputChannel), 55);
}

// A module key always moves its own key, but it moves the selection only when the selection is on
// the same side. With input 10 selected, mix key 5 changes out to 5 and leaves 10 alone. With 64
// selected, matrix 3 gives out 27 and selection 91. Out 34 gives stereo 2, clears stereo B and
// selects 98. After that, input key 20 leaves 98 selected.
TEST_F(KeySelectRules, ModuleKeysMoveTheSelectionOnlyWithinItsSide)
{
    putKey(kKeySelectSelCh, 10);
    ASSERT_EQ(press(kKeySelectMix, 5), 0);
    EXPECT_EQ(key(kKeySelectOut), 5);
    EXPECT_EQ(key(kKeySelectSelCh), 10) << "an input is selected";
    putKey(kKeySelectSelCh, 64);
    ASSERT_EQ(press(kKeySelectMatrix, 3), 0);
    EXPECT_EQ(key(kKeySelectOut), 27);
    EXPECT_EQ(key(kKeySelectSelCh), 91);
    ASSERT_EQ(press(kKeySelectOut, 34), 0);
    EXPECT_EQ(key(kKeySelectStereo), 2);
    EXPECT_EQ(key(kKeySelectStereoB), 0);
    EXPECT_EQ(key(kKeySelectSelCh), 98);
    ASSERT_EQ(press(kKeySelectIn, 20), 0);
    EXPECT_EQ(key(kKeySelectSelCh), 98) << "an output is selected";
}

TEST_F(KeySelectRules, MeterLayersFollowTheFaderLayersByTheMode)
{
    struct Case {
        std::int32_t mode;
        std::uint32_t key; // pressed to 1
        std::uint32_t follower;
        std::int32_t after; // the follower was 0 before
    };
    // Each case uses a fresh memory with the preference set to mode. The follower starts at 0, or
    // at 1 in mode 2, and is checked after the key is written as 1.
    const Case cases[] = {
        {1, kKeySelectInLayer, kKeySelectLeftMeterLayer, 1},         // meters follow the layers
        {2, kKeySelectInLayer, kKeySelectLeftMeterLayer, 0},         // meters show the other layer...
        {0, kKeySelectInLayer, kKeySelectLeftMeterLayer, 0},         // linked meters do not follow
        {1, kKeySelectStLayer, kKeySelectRightMeterLayer, 1},
        {0, kKeySelectLeftMeterLayer, kKeySelectRightMeterLayer, 1}, // linked meters move together
        {1, kKeySelectLeftMeterLayer, kKeySelectRightMeterLayer, 0},
    };
    for (const Case& c : cases) {
        Memory fresh;
        ASSERT_TRUE(fresh.ok());
        // The meter-layer mode is kept in the preference-byte element, at instance
        // kPrefByteMeterLayerMode.
        fresh.put(kSetupPreferenceByte, kPrefByteMeterLayerMode, kPreference, c.mode);
        if (c.mode == 2)
            fresh.put(kBackupKeySelect, 0, c.follower, 1); // ...so that the change shows
        ASSERT_EQ(fresh.write(kBackupKeySelect, 0, c.key, 1), 0);
        EXPECT_EQ(fresh.get(kBackupKeySelect, 0, c.follower), c.after) << "mode " << c.mode << " key " << c.key;
    }
}

// Both the mix shortcut and its layer-changed mark start set, with the mix layer key at 0.
// Selecting channel 70 clears both marks and returns the mix layer key to 1.
TEST_F(KeySelectRules, SelectingAChannelEndsTheLayerShortcuts)
{
    m.put(kBackupToMix, 0, kShortCut, 1);
    m.put(kBackupToMix, 0, kLayerChanged, 1);
    putKey(kKeySelectMixLayer, 0);
    ASSERT_EQ(press(kKeySelectSelCh, 70), 0);
    EXPECT_EQ(m.get(kBackupToMix, 0, kShortCut), 0);
    EXPECT_EQ(m.get(kBackupToMix, 0, kLayerChanged), 0);
    EXPECT_EQ(key(kKeySelectMixLayer), 1) << "the layer the shortcut switched comes back";

    m.put(kBackupToMatrix, 0, kShortCut, 1);
    m.put(kBackupToMatrix, 0, kLayerChanged, 1);
    ASSERT_EQ(press(kKeySelectMixLayer, 0), 0);
    EXPECT_EQ(m.get(kBackupToMatrix, 0, kShortCut), 0) << "a layer key ends the shortcut too";
}

// Bank 2 of kSetupDCAAssign is seeded with 100 to 107 and the DCA key starts at 2. Pressing 0 must
// copy nothing and leave the layers at 0. Pressing 3 copies the eight values of bank instance 2
// into the current assignment and sets both fader layers, which the meter layers follow.
TEST_F(KeySelectRules, AFaderBankSetsTheCurrentAssignmentAndTheLayers)
{
    // Mode 1 makes the meter layers follow the fader layers, so both meter keys must read 1 below.
    m.put(kSetupPreferenceByte, kPrefByteMeterLayerMode, kPreference, 1);
    for (std::uint32_t d = 0; d < 8; ++d)
        m.put(kSetupDCAAssign, 2, kDCAAssign1 + d, static_cast<std::int32_t>(100 + d));
    m.put(kSetupDCAAssign, 2, kInputChAssign, 2);
    m.put(kSetupDCAAssign, 2, kStinFxrtnAssign, 4);
    putKey(kKeySelectDCA, 2);
    ASSERT_EQ(press(kKeySelectDCA, 0), 0);
    EXPECT_EQ(m.get(kSetupDCAAssignCurrent, 0, kDCAAssign1), 0) << "no bank: nothing changes";
    EXPECT_EQ(key(kKeySelectInLayer), 0);
    ASSERT_EQ(press(kKeySelectDCA, 3), 0);
    for (std::uint32_t d = 0; d < 8; ++d)
        EXPECT_EQ(m.get(kSetupDCAAssignCurrent, 0, kDCAAssign1 + d), static_cast<std::int32_t>(100 + d)) << d;
    EXPECT_EQ(key(kKeySelectInLayer), 1);
    EXPECT_EQ(key(kKeySelectLeftMeterLayer), 1);
    EXPECT_EQ(key(kKeySelectStLayer), 1);
    EXPECT_EQ(key(kKeySelectRightMeterLayer), 1);
}

// The key-in indicator is on and input 3's key-in cue is on. Selecting input 10 moves the key-in
// cue to 10. Selecting 58 then clears it on 10 without setting any other.
TEST_F(KeySelectRules, TheKeyInCueFollowsTheSelectedInput)
{
    m.put(kBackupIndicator, kIndicatorKeyIn, 0, 1);
    m.put(kSetupCueKeyIn, 3, kCueOn, 1);
    m.put(kSetupCue, 0, kCueActive, 1);
    ASSERT_EQ(press(kKeySelectSelCh, 10), 0);
    EXPECT_EQ(m.get(kSetupCueKeyIn, 10, kCueOn), 1);
    ASSERT_EQ(press(kKeySelectSelCh, 58), 0);
    EXPECT_EQ(m.get(kSetupCueKeyIn, 10, kCueOn), 0) << "an effect return has no key-in: the cue ends";
}

// Input 12 (paired with 13) and mix 4 are chosen, and input 20 has a channel pan of -17. Running
// mix minus must store the key back as 0, turn on post-to-stereo for mix 4, and send 12 and 13 at
// nominal level with their sends on. In a fixed mix, every other input keeps nominal level with
// its send off. In a variable mix it is sent at level 0 but left on.
TEST_F(KeySelectRules, MixMinusSendsTheSelectedInputAlone)
{
    for (const bool fixed : {false, true}) {
        Memory fresh;
        ASSERT_TRUE(fresh.ok());
        constexpr std::uint32_t mix = 4;
        // Each mix has three send parameters spaced 3 apart, so mix 4 uses kMixSendLevel + 12 and
        // kMixSendOn + 12.
        const std::uint32_t level = kMixSendLevel + 3 * mix, on = kMixSendOn + 3 * mix;
        fresh.put(kMixType, mix, kMixTypeFix, fixed ? 1 : 0);
        fresh.put(kBackupMixMinus, 0, kSelectInputChannel, 12);
        fresh.put(kBackupMixMinus, 0, kSelectMixChannel, mix);
        fresh.put(kInputPair, 12, kPair, 1);
        fresh.put(kInputPan, 20, kChannelPan, -17);
        ASSERT_EQ(fresh.write(kBackupMixMinus, 0, kDoMixMinus, 1), 0);
        EXPECT_EQ(fresh.get(kBackupMixMinus, 0, kDoMixMinus), 0) << "the key is stored back as 0";
        EXPECT_EQ(fresh.get(kMixPostToStereo, mix, kPostToStereo), 1);
        for (std::uint32_t c : {12u, 13u}) {
            EXPECT_EQ(fresh.get(kInputToMix, c, level), kNominalLevel) << c;
            EXPECT_EQ(fresh.get(kInputToMix, c, on), 1) << c;
        }
        EXPECT_EQ(fresh.get(kInputToMix, 20, level), fixed ? kNominalLevel : 0) << (fixed ? "fixed" : "variable");
        EXPECT_EQ(fresh.get(kInputToMix, 20, on), fixed ? 0 : 1) << (fixed ? "fixed" : "variable");
        // Send pans are one per two mixes, so mix 4 uses send pan 4 / 2 = 2.
        EXPECT_EQ(fresh.get(kInputToMixPan, 20, mix / 2), -17) << "the send pan takes the channel pan";
    }
}

// Before the preview, the live fader 3 is 600, its backup is 100 and the last library entry is 17.
// Entering the preview must copy the live values into the preview, backup included, clear every
// mark, and announce once with 1, the element and the preview key.
TEST_F(KeySelectRules, EnteringAndLeavingThePreview)
{
    m.put(kInputFader, 3, kFader, 600);
    m.put(kBackupInputFader, 3, kFader, 100);
    m.put(kBackupLibrary, 0, kLibLast, 17);
    CElement* keys = m.e(kBackupKeySelect);
    m.clearDirty();
    // Old announcements are cleared so that the counts below cover only the two preview switches.
    announcements().clear();
    keys->DoRelatedProc(kBackupKeySelect, 0, kKeySelectPreview, 1, DirtyFlag::kAll);
    ASSERT_TRUE(m.e(kInputFader)->IsPreviewState());
    EXPECT_EQ(m.get(kInputFader, 3, kFader), 600) << "the preview starts as a copy";
    EXPECT_EQ(m.get(kBackupInputFader, 3, kFader), 600);
    EXPECT_FALSE(m.dirty(kInputFader, 3, kFader, DirtyFlag::kEditor)) << "entering clears the marks";
    const auto entered = announcementsOf(41);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].data[0], 1u);
    EXPECT_EQ(entered[0].data[1], kBackupKeySelect);
    EXPECT_EQ(entered[0].data[2], kKeySelectPreview);

    ASSERT_EQ(m.write(kInputFader, 3, kFader, 200), 0);
    // Leaving the preview brings back the live 600. It marks only what the preview changed (fader
    // 3, not 4), takes 17 as the current library entry and announces a second time.
    keys->DoRelatedProc(kBackupKeySelect, 0, kKeySelectPreview, 0, DirtyFlag::kAll);
    EXPECT_FALSE(m.e(kInputFader)->IsPreviewState());
    EXPECT_EQ(m.get(kInputFader, 3, kFader), 600) << "the live scene was not touched";
    EXPECT_TRUE(m.dirty(kInputFader, 3, kFader, DirtyFlag::kEditor)) << "what the preview changed is marked";
    EXPECT_FALSE(m.dirty(kInputFader, 4, kFader, DirtyFlag::kEditor));
    EXPECT_EQ(m.get(kBackupLibrary, 0, kLibNow), 17) << "the scene last recalled in the preview";
    EXPECT_EQ(announcementsOf(41).size(), 2u);
}

} // namespace

namespace {

// The console switches its preview with the pair-and-group switch off (no
// procedures run): the switch itself must leave the preview again.
TEST(PreviewSwitch, LivesInTheCurrentImageForReadsAndWrites)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Pair and group procedures are turned off for the whole mixer before the console write.
    m.mixer().SetGroupPairEnableAll(false);
    ASSERT_EQ(m.write(kBackupKeySelect, 0, kKeySelectPreview, 1, DirtyFlag::kFromConsole), 0);
    ASSERT_TRUE(m.e(kInputFader)->IsPreviewState());
    EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectPreview), 1);
    ASSERT_EQ(m.write(kBackupKeySelect, 0, kKeySelectPreview, 0, DirtyFlag::kFromConsole), 0);
    EXPECT_FALSE(m.e(kInputFader)->IsPreviewState());
    // kPreviewStateCurrent reads the value held in the current image, which must be 0 after
    // leaving.
    EXPECT_EQ(m.e(kBackupKeySelect)->GetIndParamCore(0, kKeySelectPreview, kPreviewStateCurrent), 0);
    EXPECT_TRUE(m.dirty(kBackupKeySelect, 0, kKeySelectPreview, DirtyFlag::kEditor))
        << "marked in the current image's flags";
}

} // namespace
