// Pasting a snapshot of the current scene, in chosen parts, into a stored
// scene and the input patch entry it links to.

#include "tests/mixcore/library/librarytest.h"

#include "mixcore/memory/globalpaste.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kInputFader = 39;
constexpr std::uint32_t kPatchInInput = 125;
constexpr std::uint32_t kSetupPreference = 146; // channel 14: scene protection
constexpr std::uint32_t kSwitchesIn = 152;
constexpr std::uint32_t kSelectIn = 154;
// The low thirteen bits set, passed as the mask to Paste and SetProtect.
constexpr std::uint32_t kAll = 0x1FFF;
constexpr std::uint16_t kScene = 5;

struct GlobalPasteTest : ::testing::Test {
    libtest::Memory m;
    CGlobalPaste* paste = m.memory->GetGlobalPaste();

    // Stores scene 5 with both input faders at 100, then sets the current faders to 700, so a
    // paste shows as 100 turning into 700. Only input 1 is selected, and only the fader switch is
    // on.
    void SetUp() override
    {
        m.put(kInputFader, 0, 0, 100);
        m.put(kInputFader, 1, 0, 100);
        ASSERT_EQ(m.store(LibKind::kScene, kScene), 0);
        m.put(kInputFader, 0, 0, 700);
        m.put(kInputFader, 1, 0, 700);
        m.put(kSelectIn, 0, 0, 1);   // input 1 only
        m.put(kSwitchesIn, 6, 0, 1); // faders
    }
    // Reads parameter 0 of one channel from a library entry; if extraction fails, the test fails
    // and -1 is returned.
    std::int32_t stored(unsigned library, std::uint16_t entry, std::uint32_t element, std::uint16_t channel)
    {
        std::int32_t v = -1;
        EXPECT_EQ(m.library(library)->ExtractIndParam(entry, element, 0, channel, &v), 0);
        return v;
    }
};

TEST_F(GlobalPasteTest, ResultCodes)
{
    CLibraryBase* scenes = m.scenes();
    EXPECT_EQ(paste->Paste(0, kScene, kAll), MemResult::kNotAvailable); // nothing copied yet
    ASSERT_EQ(paste->Copy(), 0);
    EXPECT_EQ(paste->HasValidData(), 1u);
    const auto count = static_cast<std::uint16_t>(scenes->GetNumLibrary());
    struct Case {
        std::uint16_t kind, scene;
        std::int32_t code;
    };
    // The read-only maximum gives kReadOnly, the scene count and kinds 3 and 4 give kOutOfRange,
    // and scene 6, never stored, gives kNotAvailable.
    const Case cases[] = {
        {0, static_cast<std::uint16_t>(scenes->GetReadOnlyMax()), MemResult::kReadOnly},
        {0, count, MemResult::kOutOfRange},
        {4, kScene, MemResult::kOutOfRange},
        {3, kScene, MemResult::kOutOfRange},
        {0, kScene + 1, MemResult::kNotAvailable}, // holds no data
    };
    for (const Case& c : cases)
        EXPECT_EQ(paste->Paste(c.kind, c.scene, kAll), c.code) << c.kind << " " << c.scene;
    // With scene 5 protected, kind 3 still gives kOutOfRange. Once preference channel 14 is set,
    // kind 0 gives kProtected and the stored fader stays 100.
    ASSERT_EQ(scenes->SetProtect(kScene, true, kAll), 0);
    EXPECT_EQ(paste->Paste(3, kScene, kAll), MemResult::kOutOfRange); // no filter, protected or not
    m.put(kSetupPreference, 14, 0, 1);
    EXPECT_EQ(paste->Paste(0, kScene, kAll), MemResult::kProtected);
    EXPECT_EQ(stored(LibKind::kScene, kScene, kInputFader, 0), 100);
}

TEST_F(GlobalPasteTest, SelectedInputsOfTheSnapshotGoIntoTheStoredScene)
{
    // The copy is a snapshot: channel 0 changed to 300 afterwards is not pasted. Channel 1 stays
    // 100 because only input 1 is selected, and the current scene keeps 300.
    ASSERT_EQ(paste->Copy(), 0);
    m.put(kInputFader, 0, 0, 300); // later changes are not pasted
    ASSERT_EQ(paste->Paste(0, kScene, kAll), 0);
    EXPECT_EQ(stored(LibKind::kScene, kScene, kInputFader, 0), 700);
    EXPECT_EQ(stored(LibKind::kScene, kScene, kInputFader, 1), 100); // not selected
    EXPECT_EQ(m.get(kInputFader, 0, 0), 300);                         // the current scene stays
    // The snapshot stays for further scenes; the output kind passes no input fader.
    ASSERT_EQ(m.store(LibKind::kScene, kScene + 1), 0);
    ASSERT_EQ(paste->Paste(1, kScene + 1, kAll), 0);
    EXPECT_EQ(stored(LibKind::kScene, kScene + 1, kInputFader, 0), 300);
}

// Scene 5 is linked to input patch entry 1 and protected. The paste still returns 0 and the
// scene's fader stays 100. Entry 1 takes channel 0's current patch, 7 or 8, whichever differs from
// before, while unselected channel 1 keeps its old value.
TEST_F(GlobalPasteTest, AProtectedSceneStaysButItsInputPatchEntryTakesThePatches)
{
    ASSERT_EQ(m.store(LibKind::kInPatch, 1), 0);
    CLibraryBase* scenes = m.scenes();
    ASSERT_EQ(scenes->SetInPatch(kScene, 2, true, kAll), 0); // links entry 1
    ASSERT_EQ(scenes->SetProtect(kScene, true, kAll), 0);
    const std::int32_t before = stored(LibKind::kInPatch, 1, kPatchInInput, 0);
    m.put(kPatchInInput, 0, 0, before == 7 ? 8 : 7);
    m.put(kPatchInInput, 1, 0, before == 7 ? 8 : 7);
    m.put(kSwitchesIn, 17, 0, 1); // patches
    ASSERT_EQ(paste->Copy(), 0);
    EXPECT_EQ(paste->Paste(0, kScene, kAll), 0);
    EXPECT_EQ(stored(LibKind::kScene, kScene, kInputFader, 0), 100);
    EXPECT_EQ(stored(LibKind::kInPatch, 1, kPatchInInput, 0), before == 7 ? 8 : 7);
    EXPECT_EQ(stored(LibKind::kInPatch, 1, kPatchInInput, 1), before); // not selected
}

} // namespace

namespace {

// Calls the filters directly with the element array, element, parameter, channel and a last
// argument of 0. Each returns whether that value passes under the selections set here.
TEST(GlobalPasteFilters, SelectionsDecide)
{
    libtest::Memory m;
    CElement** el = m.memory->GetElements();
    constexpr std::uint32_t kSwitchesOut = 153, kSelectOut = 155, kSelectOthers = 156;
    constexpr std::uint32_t kMatrixBalance = 80, kGEQ = 115, kEffect = 118;
    m.put(kSwitchesOut, 0, 0, 1);    // everything
    m.put(kSelectOthers, 29, 0, 1);  // graphic EQ unit 13
    m.put(kSelectOthers, 22, 0, 1);  // effect unit 2
    m.put(kSelectOut, 24 + 3, 0, 1); // matrix 4
    struct Case {
        bool (*filter)(CElement**, unsigned long, unsigned long, unsigned long, unsigned long);
        unsigned long element, parameter, channel;
        bool pass;
    };
    const Case cases[] = {
        {mem_GlobalPasteFilterOthers, kGEQ, 0, 13, false}, // unit 12 not selected
        {mem_GlobalPasteFilterOthers, kEffect, 9, 2, true},
        {mem_GlobalPasteFilterOthers, kEffect, 5, 2, false}, // mode
        {mem_GlobalPasteFilterOthers, kEffect, 7, 2, false}, // utility
        {mem_GlobalPasteFilterOthers, kEffect, 0, 3, false}, // unit not selected
        {mem_GlobalPasteFilterOut, kMatrixBalance, 0, 0, false}, // neither matrix 1 nor 2
        {mem_GlobalPasteFilterOut, kMatrixBalance, 0, 2, true},  // the partner, matrix 4
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filter(el, c.element, c.parameter, c.channel, 0), c.pass)
            << c.element << " " << c.parameter << " " << c.channel;
    // Turning on selection 28 of the others then lets the graphic EQ case with channel 13 pass.
    m.put(kSelectOthers, 28, 0, 1);
    EXPECT_TRUE(mem_GlobalPasteFilterOthers(el, kGEQ, 0, 13, 0));
}

} // namespace
