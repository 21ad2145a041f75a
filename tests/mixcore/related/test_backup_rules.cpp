// The backup and panel-state rules through the memory's write path: the
// date, the LCD pages, the effect destinations, the layer shortcuts, the
// titles, the sampling rate and the library state during a preview.
#include "relatedfixture.h"

#include "mixcore/memory/memutil.h"
#include "mixcore/memory/procs/related_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace reltest;
using namespace relid;

namespace {

constexpr std::uint32_t kYear = 0, kMonth = 1, kDay = 2;
constexpr std::uint32_t kEffectOut1 = 0, kEffectOut2 = 1;
constexpr std::uint32_t kSlotCardInFormEnable = 74; // of kBackupDIOSlot
constexpr std::uint32_t kLibUndo = kLibUndoStatus;

std::int32_t page(const char* code)
{
    return static_cast<std::int32_t>(mem_PackName(code[0], code[1], code[2], code[3]));
}

// Each case stages a date with put, writes the month or the year, and expects the day to be cut
// back to the new month's last day. Month and day count from 0 and the year counts from 2000. So
// "February 2023" starts on January 31 (month 0, day 30), writes month 1, and expects day 27,
// which is the 28th.
TEST(BackupRules, TheDayStaysInsideTheMonth)
{
    struct Case {
        const char* what;
        std::int32_t year, month, day;
        std::uint32_t channel;
        std::int32_t value;
        std::int32_t day_after;
    };
    // Case four stages February 30 of year 1 and writes year 0 (2000, a leap year), so the day can
    // only land on 28 (the 29th) if put stored day 30 without running the rules. Case five writes
    // year 100 (2100, not a leap year) and gets 27.
    const Case cases[] = {
        {"February 2023", 23, 0, 30, kMonth, 1, 27},
        {"February 2024 (leap)", 24, 0, 30, kMonth, 1, 28},
        {"year 24 to 23 in February", 24, 1, 28, kYear, 23, 27},
        {"February 2000 (divisible by 400)", 1, 1, 30, kYear, 0, 28},
        {"February 2100 (divisible by 100)", 1, 1, 30, kYear, 100, 27},
        {"March keeps day 31", 23, 0, 30, kMonth, 2, 30},
        {"April ends on the 30th", 23, 0, 30, kMonth, 3, 29},
    };
    for (const Case& c : cases) {
        // A fresh Memory for each case, so no date carries over from the previous case.
        Memory m;
        ASSERT_TRUE(m.ok());
        m.put(kSceneDateTime, kYear, 0, c.year);
        m.put(kSceneDateTime, kMonth, 0, c.month);
        m.put(kSceneDateTime, kDay, 0, c.day);
        // The written value itself must stay as written; only the day channel may move.
        EXPECT_EQ(m.write(kSceneDateTime, c.channel, 0, c.value), 0) << c.what;
        EXPECT_EQ(m.get(kSceneDateTime, c.channel, 0), c.value) << c.what;
        EXPECT_EQ(m.get(kSceneDateTime, kDay, 0), c.day_after) << c.what;
    }
}

// Each case clears exactly the use-cue parameter that belongs to the group page being left. Moving
// between the input and output pages of the same kind keeps it: IGRD to OGRD and IGRM to OGRM
// clear nothing, while IGRD or OGRD to any other page clears kUseCueDCA.
TEST(BackupRules, LeavingAGroupPageEndsItsUseCueMode)
{
    struct Case {
        const char* from;
        const char* to;
        // 6 lies past the six parameters 0 to 5 checked below, so it never matches and every
        // parameter must keep 5.
        std::uint32_t cleared; // kBackupUseCue parameter, or 6 for none
    };
    const Case cases[] = {
        {"IGRD", "OGRD", 6},          {"IGRD", "MENU", kUseCueDCA},  {"OGRD", "IGRD", 6},
        {"OGRD", "IGRE", kUseCueDCA}, {"IGRM", "OGRM", 6},           {"OGRM", "MENU", kUseCueMute},
        {"IGRE", "IGRC", kUseCueInEQ}, {"IGRC", "MENU", kUseCueInComp}, {"OGRE", "MENU", kUseCueOutEQ},
        {"OGRC", "MENU", kUseCueOutComp}, {"MENU", "IGRD", 6},
    };
    for (const Case& c : cases) {
        Memory m;
        ASSERT_TRUE(m.ok());
        // Every use-cue parameter starts at 5, so a cleared one reads 0 and stands out.
        for (std::uint32_t p = 0; p < 6; ++p)
            m.put(kBackupUseCue, 0, p, 5);
        // The starting page is stored with put so no page-leave rule fires while the case is set
        // up; only the write on the next line runs the rules.
        m.put(kBackupLCD, 0, kLCDCurrentPage, page(c.from));
        EXPECT_EQ(m.write(kBackupLCD, 0, kLCDCurrentPage, page(c.to)), 0);
        for (std::uint32_t p = 0; p < 6; ++p)
            EXPECT_EQ(m.get(kBackupUseCue, 0, p), p == c.cleared ? 0 : 5)
                << c.from << " to " << c.to << ", use-cue parameter " << p;
    }
}

// Leaving a cue page switches its cues off and tells each cue that goes
// off once, the cues that another's procedure takes along (a key-in's gate
// pair partner) included.
TEST(BackupRules, LeavingACuePageSwitchesItsCuesOffAndAnnouncesEachOnce)
{
    constexpr std::uint32_t kInputGatePair = 41;
    const struct {
        const char* from;
        const char* to;
        std::uint32_t cue;
        std::vector<std::uint32_t> on;
        // In this case both channels in on are 4 and 5, so switching one off takes the other
        // along; the test still expects exactly two notes.
        bool gatePair; // inputs 4 and 5 share their gate
        // False when the new page still counts as the same cue page, as with EFFA to EFFP and EFFL
        // to EFFA; then every cue stays on and nothing is announced.
        bool leaves;
    } cases[] = {
        {"EFFA", "MENU", kSetupCueEffect, {2, 5}, false, true},
        {"EFFA", "EFFP", kSetupCueEffect, {2, 5}, false, false},
        {"EFFL", "EFFA", kSetupCueEffect, {5}, false, false},
        {"IGTP", "MENU", kSetupCueKeyIn, {4, 5}, true, true},
        {"IGTP", "MENU", kSetupCueKeyIn, {4, 9}, false, true},
        {"MDME", "MENU", kSetupCueExternal, {0, 1}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to + ", cue element " + std::to_string(c.cue));
        Memory m;
        ASSERT_TRUE(m.ok());
        if (c.gatePair) {
            m.put(kInputGatePair, 4, 0, 1);
            m.put(kInputGatePair, 5, 0, 1);
        }
        for (const std::uint32_t channel : c.on)
            m.put(c.cue, channel, kCueOn, 1);
        m.put(kSetupCue, 0, kCueActive, 1);
        m.put(kBackupLCD, 0, kLCDCurrentPage, page(c.from));
        // Cleared right before the write, so the count below covers only the notes this page
        // change produced.
        announcements().clear();
        ASSERT_EQ(m.write(kBackupLCD, 0, kLCDCurrentPage, page(c.to)), 0);
        // The notes with id 45 are matched against the cues one for one, in the order of c.on.
        const auto notes = announcementsOf(45);
        ASSERT_EQ(notes.size(), c.leaves ? c.on.size() : 0u);
        for (std::size_t i = 0; i < c.on.size(); ++i) {
            EXPECT_EQ(m.get(c.cue, c.on[i], kCueOn), c.leaves ? 0 : 1) << "channel " << c.on[i];
            if (!c.leaves)
                continue;
            // data[0] carries the new value, data[1] the cue element and data[3] the channel;
            // data[2] is not checked.
            EXPECT_EQ(notes[i].data[0], 0u) << "the new value";
            EXPECT_EQ(notes[i].data[1], c.cue);
            EXPECT_EQ(notes[i].data[3], c.on[i]) << "the channel";
        }
    }
}

TEST(BackupRules, LeavingTheGEQPageRestoresTheFaderAssignmentUnlessAutoRestoreIsOn)
{
    // With auto-restore off, leaving GEQP resets the GEQ fader assignment (7) and the PEQ assign
    // selection (3) to 0. With it on, both stay.
    for (const std::int32_t autoRestore : {0, 1}) {
        Memory m;
        ASSERT_TRUE(m.ok());
        m.put(kBackupKeySelect, 0, kKeySelectGEQAutoRestore, autoRestore);
        m.put(kBackupKeySelect, 0, kKeySelectGEQFaderAssign, 7);
        m.put(kBackupKeySelect, 0, kKeySelectPEQAssignSel, 3);
        m.put(kBackupLCD, 0, kLCDCurrentPage, page("GEQP"));
        ASSERT_EQ(m.write(kBackupLCD, 0, kLCDCurrentPage, page("MENU")), 0);
        EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectGEQFaderAssign), autoRestore ? 7 : 0);
        EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectPEQAssignSel), autoRestore ? 3 : 0);
    }
}

// Source 126 follows the message below: 121 + 2 x 2 (unit 2) + 1 (output index of kEffectOut2).
// Destination 5 lands on input channel index 4.
TEST(BackupRules, AnEffectOutputPatchesItsDestinationAndTakesItFromAnyOtherOutput)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Stored with put, so unit 6 claims destination 5 without any patch being made; the write
    // below must still take the destination away from it.
    m.put(kBackupEffectDst, 6, kEffectOut1, 5); // unit 6 fed input channel 5 before
    ASSERT_EQ(m.write(kBackupEffectDst, 2, kEffectOut2, 5), 0);
    EXPECT_EQ(m.get(kPatchInInput, 4, 0), 126) << "121 + 2 x unit 2 + output 1";
    EXPECT_EQ(m.get(kBackupEffectDst, 2, kEffectOut2), 5);
    EXPECT_EQ(m.get(kBackupEffectDst, 6, kEffectOut1), 0) << "a destination has one effect output";

    // Moving the output on unpatches the channel it leaves.
    ASSERT_EQ(m.write(kBackupEffectDst, 2, kEffectOut2, 70), 0);
    EXPECT_EQ(m.get(kPatchInInput, 4, 0), 0);
    EXPECT_EQ(m.get(kPatchInInsertInput, 5, 0), 126) << "destination 70: insert input of channel 6";
}

TEST(BackupRules, LayerShortcutsSwitchTheMixLayerAndBack)
{
    struct Case {
        const char* what;
        std::uint32_t shortcut;
        std::int32_t selected;
        std::int32_t layerBefore;
        // This equals layerBefore when the shortcut may not start or the layer already matches,
        // and then kLayerChanged must stay 0.
        std::int32_t layerWhileOn; // the layer stays when the shortcut may not start
    };
    const Case cases[] = {
        {"to matrix", kBackupToMatrix, 10, 0, 1},
        {"to matrix with a stereo channel selected", kBackupToMatrix, 96, 0, 0},
        {"to matrix on the matrix layer", kBackupToMatrix, 10, 1, 1},
        {"to mix", kBackupToMix, 10, 1, 0},
        {"to mix on the mix layer", kBackupToMix, 10, 0, 0},
    };
    for (const Case& c : cases) {
        Memory m;
        ASSERT_TRUE(m.ok());
        m.put(kBackupKeySelect, 0, kKeySelectSelCh, c.selected);
        m.put(kBackupKeySelect, 0, kKeySelectMixLayer, c.layerBefore);
        // For example, "to matrix" goes from layer 0 to layer 1, so switches is true and
        // kLayerChanged must read 1 while the shortcut is held. "to mix on the mix layer" stays at
        // 0, so the flag reads 0.
        const bool switches = c.layerWhileOn != c.layerBefore;
        ASSERT_EQ(m.write(c.shortcut, 0, kShortCut, 1), 0) << c.what;
        EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectMixLayer), c.layerWhileOn) << c.what;
        EXPECT_EQ(m.get(c.shortcut, 0, kLayerChanged), switches ? 1 : 0) << c.what;
        // Releasing the shortcut must always bring back layerBefore and clear kLayerChanged,
        // whether or not the layer switched.
        ASSERT_EQ(m.write(c.shortcut, 0, kShortCut, 0), 0) << c.what;
        EXPECT_EQ(m.get(kBackupKeySelect, 0, kKeySelectMixLayer), c.layerBefore) << c.what << ": released";
        EXPECT_EQ(m.get(c.shortcut, 0, kLayerChanged), 0) << c.what;
    }
}

// A title is written one piece at a time, but every piece of it must be marked. A library title
// also raises the edit-title flag of its own library channel only.
TEST(BackupRules, TitlesTravelWholeAndMarkTheLibraryTitleEdited)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Cleared first, so the marks checked below come only from this write.
    m.clearDirty();
    // Only piece 2 is written, yet all eight comment pieces must be marked for the console.
    ASSERT_EQ(m.write(kSceneComment, 0, 2, page("Vox ")), 0);
    for (std::uint32_t p = 0; p < 8; ++p)
        EXPECT_TRUE(m.dirty(kSceneComment, 0, p, DirtyFlag::kConsole)) << "comment piece " << p;

    m.clearDirty();
    ASSERT_EQ(m.write(kBackupLibraryTitle, 3, 1, page("Band")), 0);
    EXPECT_EQ(m.get(kBackupLibrary, 3, kLibEditTitleFlag), 1);
    for (std::uint32_t p = 0; p < 4; ++p)
        EXPECT_TRUE(m.dirty(kBackupLibraryTitle, 3, p, DirtyFlag::kEditor)) << "title piece " << p;
    // Channel 4 is a neighbouring title that the write to channel 3 must not mark.
    EXPECT_FALSE(m.dirty(kBackupLibraryTitle, 4, 0, DirtyFlag::kEditor));
}

// Slot 2's high-rate input format 2 is above what the card accepts (mask 3, formats 0 and 1), so
// the rate change cuts it to 1. The output format 1 is already in range and stays.
TEST(BackupRules, ASamplingRateChangeKeepsTheSlotFormatsInTheirRanges)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    m.put(kSetupSlotParam, 2, kSlotHighFsFormIn, 2);
    m.put(kSetupSlotParam, 2, kSlotHighFsFormOut, 1);
    m.put(kBackupDIOSlot, 2, kSlotCardInFormEnable, 3); // the card takes formats 0 and 1 in
    ASSERT_EQ(m.write(kBackupCurrentFs, 0, kCurrentFs, 3), 0);
    EXPECT_EQ(m.get(kBackupCurrentFs, 0, kCurrentFs), 3);
    EXPECT_EQ(m.get(kSetupSlotParam, 2, kSlotHighFsFormIn), 1) << "cut to the maximum";
    EXPECT_EQ(m.get(kSetupSlotParam, 2, kSlotHighFsFormOut), 1);
}

// While the preview is on, library writes go to the preview image, and some of them also reach the
// current image.
TEST(BackupRules, DuringAPreviewTheLibraryStateAlsoReachesTheCurrentImage)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    // Current undo bits start at 0x02, so the expected 0x03 after writing 0x01 shows the new bit
    // added with the old one kept.
    m.put(kBackupLibrary, 0, kLibUndo, 0x02);
    // The preview switch is set straight in the current image, outside the write rules, so that
    // the library sees the preview state.
    m.e(kBackupKeySelect)->SetIndParamCore(0, kKeySelectPreview, 1, kPreviewStateCurrent);
    ASSERT_TRUE(m.e(kBackupLibrary)->IsPreviewState());
    ASSERT_EQ(m.write(kBackupLibrary, 0, kLibUndo, 0x01), 0);
    ASSERT_EQ(m.write(kBackupLibrary, 0, kLibStoreUndoNum, 12), 0);
    ASSERT_EQ(m.write(kBackupLibrary, 0, kLibRecallUndoNum, 9), 0);
    const CElement* library = m.e(kBackupLibrary);
    EXPECT_EQ(library->GetIndParamCore(0, kLibUndo, kPreviewStateCurrent), 0x03) << "the current bits are kept";
    EXPECT_EQ(library->GetIndParamCore(0, kLibUndo, kPreviewStatePreview), 0x01);
    EXPECT_EQ(library->GetIndParamCore(0, kLibStoreUndoNum, kPreviewStateCurrent), 12);
    EXPECT_EQ(library->GetIndParamCore(0, kLibRecallUndoNum, kPreviewStateCurrent), 0)
        << "the recall undo stays in the preview";
}

} // namespace
