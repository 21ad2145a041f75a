// Store, recall and clear of entries, the current data, and one-step undo of
// store and recall.
#include "librarytest.h"

#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/procs/related_services.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace libtest;

namespace {

constexpr std::uint32_t kInputFader = 39; // kFader, one channel per input
// Element of the operation lock; the next three constants are its parameter indexes, set on
// channel 0.
constexpr std::uint32_t kOperationLock = 328;
constexpr std::uint32_t kParameterLock = 4, kLockInPatch = 8, kRecallLock = 17;
// An element with one channel per effect type, where 1 marks the add-on type as installed.
constexpr std::uint32_t kEffectAddOnEnable = 278;

// Reads channel 3 of the fader element in the current data.
std::int32_t fader(const Memory& m) { return m.get(kInputFader, 3, 0); }
// The "AndDirty" write marks the current data as edited, which sets kLibEditFlag.
void moveFader(const Memory& m, std::int32_t value) { ASSERT_EQ(m.element(kInputFader)->SetIndParamAndDirty(3, 0, value, kAll), 0); }

std::int32_t storedFader(const Memory& m, std::uint16_t scene)
{
    std::int32_t value = -1;
    // Reads the same channel from the stored scene, not from the current data; the result code is
    // not checked.
    m.scenes()->ExtractIndParam(scene, kInputFader, 0, 3, &value);
    return value;
}

TEST(LibraryStore, ThePowerOnResetRecallsScene0)
{
    Memory m;
    char title[17] = {};
    // At power-on the scene library has recalled scene 0, so the current title equals scene 0's.
    ASSERT_EQ(m.scenes()->GetTitle(LibNumber::kCurrent, title), 0);
    EXPECT_STREQ(title, "Initial Data    ");
    ASSERT_EQ(m.scenes()->GetTitle(0, title), 0);
    EXPECT_STREQ(title, "Initial Data    ");
    char comment[33] = {};
    // Element 1 holds the 32-character comment of the recalled data.
    ASSERT_EQ(m.element(1)->GetString(0, 0, 7, comment, sizeof comment), 0);
    EXPECT_STREQ(comment, "Initial Setting Data            ");
    EXPECT_EQ(m.status(0, LibStatus::kLibNow), 0);
    EXPECT_EQ(m.status(0, LibStatus::kLibLast), 0);
    EXPECT_EQ(m.status(0, LibStatus::kLibUndoStatus), 0);

    // Recalling scene 0 again changes nothing in the scene memory.
    const auto* scene = static_cast<const std::uint8_t*>(m.memory->GetSceneBase());
    // Snapshot of the whole scene memory area, to compare byte for byte after the recall.
    const std::vector<std::uint8_t> before(scene, scene + MemoryLayout::area(0).size);
    ASSERT_EQ(m.scenes()->Recall(0, 0, 0, kAll, false, false), 0);
    // Recalling the scene that is already current must leave every byte as it was.
    EXPECT_EQ(std::vector<std::uint8_t>(scene, scene + MemoryLayout::area(0).size), before);
    ASSERT_EQ(m.scenes()->GetTitle(LibNumber::kCurrent, title), 0);
    EXPECT_STREQ(title, "Initial Data    ");
}

TEST(LibraryStore, StoreAndRecallMoveTheCurrentDataAndTheStatus)
{
    Memory m;
    Announcements::log().clear();
    m.memory->SetCallbackProc(kAll, Announcements::record);
    moveFader(m, 500);
    // A store makes the stored scene both current (kLibNow) and last (kLibLast), and clears the
    // edit flag.
    ASSERT_EQ(m.store(0, 12), 0);
    EXPECT_EQ(m.status(0, LibStatus::kLibNow), 12);
    EXPECT_EQ(m.status(0, LibStatus::kLibLast), 12);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditFlag), 0);
    EXPECT_EQ(m.scenes()->HasValidData(12, true), 1u);
    EXPECT_EQ(storedFader(m, 12), 500);

    // Any edited write after the store sets the edit flag again.
    moveFader(m, 100);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditFlag), 1);
    // The recall puts back 500 and clears the edit flag.
    ASSERT_EQ(m.scenes()->Recall(0, 0, 12, kAll, false, false), 0);
    EXPECT_EQ(fader(m), 500);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditFlag), 0);
    const std::vector<CallbackParams> before = announced(LibCallback::kBeforeRecall);
    const std::vector<CallbackParams> after = announced(LibCallback::kRecalled);
    // One recall announces once before and once after.
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].data[1], 12u);

    // A recall of an empty entry or past the last one changes nothing.
    EXPECT_EQ(m.scenes()->Recall(0, 0, 13, kAll, false, false), MemResult::kInvalidCheckSum);
    // 0x0FFF is far past 500, so the recall is refused before any data moves.
    EXPECT_EQ(m.scenes()->Recall(0, 0, 0x0FFF, kAll, false, false), MemResult::kOutOfRange);
    // Neither failed recall touched the current data.
    EXPECT_EQ(fader(m), 500);
}

TEST(LibraryStore, StoresThatAreRefused)
{
    Memory m;
    ASSERT_EQ(m.store(0, 7), 0);
    // Protection needs an entry that holds data, so scene 7 is stored first.
    ASSERT_EQ(m.scenes()->SetProtect(7, true, kAll), 0);
    EXPECT_EQ(m.store(0, 7), MemResult::kProtected);
    // Scene 0 is the preset, so a store there is read-only.
    EXPECT_EQ(m.store(0, 0), MemResult::kReadOnly);
    EXPECT_EQ(m.store(0, 501), MemResult::kOutOfRange);
    // A marked number is the patch and HA libraries' own.
    EXPECT_EQ(m.store(0, 0x8000 + 5), MemResult::kOutOfRange);
    // The refused store with a marked number wrote nothing into scene 5.
    EXPECT_EQ(m.scenes()->HasValidData(5, false), 0u);

    Announcements::log().clear();
    m.memory->SetCallbackProc(kAll, Announcements::record);
    // The patch library accepts the marked number 0x8005 and stores it into entry 5.
    ASSERT_EQ(m.store(LibKind::kInPatch, 0x8000 + 5), 0);
    EXPECT_EQ(m.library(LibKind::kInPatch)->HasValidData(5, true), 1u);
    const std::vector<CallbackParams> stored = announced(LibCallback::kStored);
    ASSERT_EQ(stored.size(), 1u);
    // The announcement carries the marked number as passed in, 0x8005, not 5.
    EXPECT_EQ(stored[0].data[1], 0x8005u);
}

TEST(LibraryStore, StoreWithTitleTitlesTheEntryWhenTheStoreSucceeded)
{
    Memory m;
    // A store with title names both the stored scene and the current data.
    ASSERT_EQ(m.scenes()->StoreWithTitle(0, 0, 9, "Verse 2         ", kAll), 0);
    EXPECT_EQ(m.title(0, 9), "Verse 2         ");
    char current[17] = {};
    m.scenes()->GetTitle(LibNumber::kCurrent, current);
    EXPECT_STREQ(current, "Verse 2         ");
    // The store into preset 0 fails, so the current title keeps "Verse 2".
    EXPECT_EQ(m.scenes()->StoreWithTitle(0, 0, 0, "Never           ", kAll), MemResult::kReadOnly);
    m.scenes()->GetTitle(LibNumber::kCurrent, current);
    EXPECT_STREQ(current, "Verse 2         ");
}

TEST(LibraryStore, StoreUndoTwiceLeavesTheEntryAsTheStoreMadeIt)
{
    Memory m;
    moveFader(m, 300);
    // The first store lands on an empty scene.
    ASSERT_EQ(m.store(0, 12), 0);
    EXPECT_EQ(m.scenes()->GetUndoStatus() & 1u, 0u) << "a store over an empty entry leaves nothing to undo";
    moveFader(m, 700);
    ASSERT_EQ(m.store(0, 12), 0);
    // The second store is over data, so bit 0 (store undo) is set and the undo number is the
    // stored scene.
    EXPECT_EQ(m.scenes()->GetUndoStatus() & 1u, 1u);
    EXPECT_EQ(m.status(0, LibStatus::kLibStoreUndoNum), 12);

    // Each StoreUndo swaps the entry with the undo buffer: first 300 comes back, then 700 again.
    ASSERT_EQ(m.scenes()->StoreUndo(kAll), 0);
    EXPECT_EQ(storedFader(m, 12), 300);
    ASSERT_EQ(m.scenes()->StoreUndo(kAll), 0);
    EXPECT_EQ(storedFader(m, 12), 700);

    // Setting the entry's data with validation forgets the undo.
    const std::vector<std::uint8_t> record = m.entry(0, 12);
    // SetData with its last argument true drops the store undo along with the write.
    ASSERT_EQ(m.scenes()->SetData(12, record.data(), 15776, kAll, false, true), 0);
    EXPECT_EQ(m.scenes()->GetUndoStatus() & 1u, 0u);
    // With the undo forgotten, a further StoreUndo has nothing to swap.
    EXPECT_EQ(m.scenes()->StoreUndo(kAll), MemResult::kNotAvailable);
}

TEST(LibraryStore, RecallUndoTwiceReturnsToTheRecall)
{
    Memory m;
    moveFader(m, 400);
    ASSERT_EQ(m.store(0, 20), 0);
    moveFader(m, 900);
    // The recall keeps the edited 900 as its undo.
    ASSERT_EQ(m.scenes()->Recall(0, 0, 20, kAll, false, false), 0);
    ASSERT_EQ(fader(m), 400);
    // RecallUndo swaps the current data with the undo, so two calls return to the recalled 400.
    ASSERT_EQ(m.scenes()->RecallUndo(kAll, false), 0);
    EXPECT_EQ(fader(m), 900);
    ASSERT_EQ(m.scenes()->RecallUndo(kAll, false), 0);
    EXPECT_EQ(fader(m), 400);
    // The scene number stays 20 across both swaps.
    EXPECT_EQ(m.status(0, LibStatus::kLibNow), 20);
}

TEST(LibraryStore, APreviewedRecallKeepsTheRecallUndo)
{
    Memory m;
    moveFader(m, 400);
    ASSERT_EQ(m.store(0, 20), 0);
    ASSERT_EQ(m.scenes()->Recall(0, 0, 20, kAll, false, false), 0);
    // Kept to show that the preview leaves the undo number alone.
    const std::int32_t undoNumber = m.status(0, LibStatus::kLibRecallUndoNum);
    std::vector<std::uint8_t> undo(15776);
    // Copy of the recall undo buffer before the preview starts.
    ASSERT_EQ(m.scenes()->GetUndoData(LibUndo::kRecall, undo.data(), 15776), 0);

    m.preview(true);
    // Bit 1 (value 2) is the recall undo.
    EXPECT_EQ(m.scenes()->GetUndoStatus() & 2u, 0u) << "hidden while a scene is previewed";
    EXPECT_EQ(m.scenes()->RecallUndo(kAll, false), MemResult::kNotAvailable);
    // A recall made during the preview must not replace the undo buffer.
    ASSERT_EQ(m.scenes()->Recall(0, 0, 0, kAll, false, false), 0);
    std::vector<std::uint8_t> now(15776);
    ASSERT_EQ(m.scenes()->GetUndoData(LibUndo::kRecall, now.data(), 15776), 0);
    // The buffer after the previewed recall is the same as before it.
    EXPECT_EQ(now, undo);
    m.preview(false);
    EXPECT_EQ(m.status(0, LibStatus::kLibRecallUndoNum), undoNumber);
    // Once the preview ends, the undo number and bit 1 come back.
    EXPECT_EQ(m.scenes()->GetUndoStatus() & 2u, 2u);
}

TEST(LibraryStore, PreviewMarkersAndUndoReachTheRelatedProcedures)
{
    Memory m;
    // The related procedures work on the element array, not on the library.
    CElement** elements = m.memory->GetElements();
    // A store into an empty scene sets no marker.
    ASSERT_EQ(m.store(0, 20), 0);
    EXPECT_FALSE(relatedServices().sceneStoredWhilePreview(elements));
    // Only a store over a scene that holds data sets the marker, with no preview started here.
    ASSERT_EQ(m.store(0, 20), 0); // over a stored scene
    EXPECT_TRUE(m.scenes()->IsStoredWhilePreview());
    EXPECT_TRUE(relatedServices().sceneStoredWhilePreview(elements));
    // Clearing the markers is what lets the store undo below show that it sets one as well.
    relatedServices().clearScenePreviewMarkers(elements);
    EXPECT_FALSE(relatedServices().sceneStoredWhilePreview(elements));
    ASSERT_EQ(m.scenes()->StoreUndo(kAll), 0);
    EXPECT_TRUE(relatedServices().sceneStoredWhilePreview(elements)) << "a store undone counts as well";
    // The end of a cascade synchronisation drops the scene undo.
    ASSERT_EQ(m.scenes()->Recall(0, 0, 20, kAll, false, false), 0);
    // The store undo (1) and the new recall undo (2) are both held: 3.
    ASSERT_EQ(m.scenes()->GetUndoStatus(), 3u);
    // The call drops both undo bits at once.
    relatedServices().clearSceneUndo(elements);
    EXPECT_EQ(m.scenes()->GetUndoStatus(), 0u);
}

TEST(LibraryStore, ClearAndItsRefusals)
{
    Memory m;
    ASSERT_EQ(m.store(0, 4), 0);
    EXPECT_EQ(m.scenes()->Clear(4, kAll), MemResult::kNotAvailable) << "the scene memory clears through list editing";

    CLibraryBase* patches = m.library(LibKind::kInPatch);
    ASSERT_EQ(m.store(LibKind::kInPatch, 4), 0);
    Announcements::log().clear();
    m.memory->SetCallbackProc(kAll, Announcements::record);
    // The patch library clears an entry directly, and announces it once.
    ASSERT_EQ(patches->Clear(4, kAll), 0);
    EXPECT_EQ(patches->HasValidData(4, true), 0u);
    EXPECT_EQ(announced(LibCallback::kCleared).size(), 1u);
    // A second clear finds no valid data and answers as for a bad checksum.
    EXPECT_EQ(patches->Clear(4, kAll), MemResult::kInvalidCheckSum);
    // Patch 0 is a preset.
    EXPECT_EQ(patches->Clear(0, kAll), MemResult::kReadOnly);
    ASSERT_EQ(m.store(LibKind::kInPatch, 6), 0);
    ASSERT_EQ(patches->SetProtect(6, true, kAll), 0);
    EXPECT_EQ(patches->Clear(6, kAll), MemResult::kProtected);
    // The patch library's numbers end at 99.
    EXPECT_EQ(patches->Clear(100, kAll), MemResult::kOutOfRange);
}

TEST(LibraryStore, RecallsOfAnotherColumn)
{
    Memory m;
    // An output-channel entry of the matrix column recalls only as a matrix.
    CLibraryBase* outputs = m.library(LibKind::kOutputChannel);
    // The extra value 1 makes the store below write a matrix (column 1) entry.
    m.put(kBackupLibraryExtra, LibKind::kOutputChannel, 0, 1);
    ASSERT_EQ(outputs->Store(1, 2, 30, kAll, false, false), 0);
    // An entry of column 1 cannot be recalled as column 2.
    EXPECT_EQ(outputs->Recall(2, 0, 30, kAll, false, false), MemResult::kDifferentKind);
    EXPECT_EQ(outputs->Recall(1, 5, 30, kAll, false, false), 0);

    // The four-band and eight-band output EQs convert into each other; the
    // stored record's checksum is still tested over its own size.
    CLibraryBase* eqs = m.library(LibKind::kOutputEQ);
    // Likewise the output EQ entry is stored as column 1.
    m.put(kBackupLibraryExtra, LibKind::kOutputEQ, 0, 1);
    ASSERT_EQ(eqs->Store(1, 3, 10, kAll, false, false), 0);
    // A column-1 entry recalls as column 0 by conversion.
    EXPECT_EQ(eqs->Recall(0, 3, 10, kAll, false, false), 0);
    // Column 4 does not exist for this library.
    EXPECT_EQ(eqs->Recall(4, 3, 10, kAll, false, false), MemResult::kOutOfRange);
    // One bit of the stored record is flipped to break its checksum.
    eqs->GetAddress(10)[30] ^= 0x01;
    // The recall as column 0 still tests the stored record over its own size, so the corruption is
    // found.
    EXPECT_EQ(eqs->Recall(0, 3, 10, kAll, false, false), MemResult::kInvalidCheckSum);
}

// Every factory preset of every library, recalled on each of its columns,
// holds only values the memory's rules allow: what is read back is what the
// preset holds (a stored value outside its limits reads as the parameter's
// default, so an editor would show another value than the console holds).
TEST(LibraryStore, EveryFactoryPresetRecallsValuesWithinTheirLimits)
{
    Memory m;
    ASSERT_TRUE(m.ok);
    // Every add-on effect installed, so that each effect preset recalls.
    for (std::uint32_t type = 0; type < m.element(kEffectAddOnEnable)->GetChannels(); ++type)
        m.put(kEffectAddOnEnable, type, 0, 1);
    // Every offending value is collected and compared once at the end, so one run lists all of
    // them.
    std::string outside;
    for (unsigned kind = 0; kind < m.memory->GetLibraryCount(); ++kind) {
        CLibraryBase* library = m.library(kind);
        for (std::uint16_t column = 0; column < library->GetNumVariant(); ++column)
            for (std::uint32_t n = library->GetLibNumMin(); n <= library->GetReadOnlyMax(); ++n) {
                // Recalls every preset number from the lowest up to the read-only maximum
                // inclusive.
                ASSERT_EQ(library->Recall(column, 0, std::uint16_t(n), kAll, false, false), 0)
                    << kind << "/" << column << "/" << n;
                // The recall delivers into the first channel of its elements.
                for (std::uint32_t e = 1; e < m.memory->GetElementCount(); ++e)
                    for (std::uint32_t p = 0; p < m.element(e)->GetNumParams(); ++p) {
                        // The raw value the recall wrote, against the value as read through the
                        // limit checks.
                        const std::int32_t held = m.element(e)->GetIndParamCore(0, p, kPreviewStateCurrent);
                        // A difference means the held value lies outside its limits and reads as
                        // the default.
                        if (m.element(e)->GetIndParam(0, p, false, kPreviewStateCurrent) != held)
                            outside += "library " + std::to_string(kind) + " column " + std::to_string(column)
                                       + " preset " + std::to_string(n) + ": element " + std::to_string(e)
                                       + " parameter " + std::to_string(p) + " holds " + std::to_string(held) + "\n";
                    }
            }
    }
    // An empty string means every preset held only allowed values.
    EXPECT_EQ(outside, "");
}

TEST(LibraryStore, TheOperationLockRefusesAPatchRecallAndStillReportsIt)
{
    Memory m;
    ASSERT_EQ(m.store(LibKind::kInPatch, 5), 0);
    // Sets the three lock parameters together on channel 0.
    for (std::uint32_t p : {kParameterLock, kRecallLock, kLockInPatch})
        m.put(kOperationLock, 0, p, 1);
    Announcements::log().clear();
    m.memory->SetCallbackProc(kAll, Announcements::record);
    // The recall is refused, and yet it is announced as recalled below.
    EXPECT_EQ(m.library(LibKind::kInPatch)->Recall(0, 0, 5, kAll, false, false), MemResult::kLocked);
    EXPECT_EQ(announced(LibCallback::kRecalled).size(), 1u);
    // The library remembers that the last recall met the parameter lock.
    EXPECT_EQ(m.library(LibKind::kInPatch)->IsParamLockedWhileRecall(), 1u);
    // Clearing only the recall lock is enough; the other two stay set.
    m.put(kOperationLock, 0, kRecallLock, 0);
    EXPECT_EQ(m.library(LibKind::kInPatch)->Recall(0, 0, 5, kAll, false, false), 0);
}

TEST(LibraryStore, AnAddOnEffectThatIsNotInstalledIsNotRecalled)
{
    Memory m;
    CLibraryBase* effects = m.library(LibKind::kEffect);
    // Preset 1 holds a built-in type: always available.
    EXPECT_EQ(effects->Recall(0, 2, 1, kAll, false, false), 0);
    // Preset 49 holds the add-on type 52.
    std::int32_t type = 0;
    // Element 118, parameter 10 holds the preset's effect type.
    ASSERT_EQ(effects->ExtractIndParam(49, 118, 10, 0, &type), 0);
    ASSERT_EQ(type, 52);
    // Type 52 is not enabled, so the recall is refused.
    EXPECT_EQ(effects->Recall(0, 2, 49, kAll, false, false), MemResult::kEffectNotInstalled);
    EXPECT_EQ(m.status(LibKind::kEffect, LibStatus::kLibNow), 49) << "the console selects it all the same";
    // Enabling the type's channel lets the same recall succeed.
    m.put(kEffectAddOnEnable, 52, 0, 1);
    EXPECT_EQ(effects->Recall(0, 2, 49, kAll, false, false), 0);
}

TEST(LibraryStore, CurrentDataCarriesTheSceneNumbersInItsTitle)
{
    Memory m;
    // Scene 7 is stored and then scene 0 recalled, so the current title is scene 0's.
    ASSERT_EQ(m.store(0, 7), 0);
    ASSERT_EQ(m.scenes()->Recall(0, 0, 0, kAll, false, false), 0);
    // kLibNow is set directly to 3, unlike the last stored (7) and recalled (0) scenes.
    m.element(kBackupLibrary)->SetIndParamAndDirty(0, LibStatus::kLibNow, 3, kAll);
    std::vector<std::uint8_t> current(15776);
    // With its last argument true, the copy carries the scene numbers in place of the title words.
    ASSERT_EQ(m.scenes()->GetCurrentData(0, 0, current.data(), 15776, true), 0);
    // Title bytes 8..11 and 12..15 hold the numbers big-endian.
    EXPECT_EQ(colltest::be32(current.data() + 8), 3u) << "kTitle3 holds kLibNow";
    EXPECT_EQ(colltest::be32(current.data() + 12), 0u) << "kTitle4 holds kLibLast";
    EXPECT_EQ(m.title(0, LibNumber::kCurrent), "Initial Data    ") << "the title itself is put back";

    // Changed before the write, to show the statuses are taken from the buffer.
    m.element(kBackupLibrary)->SetIndParamAndDirty(0, LibStatus::kLibNow, 9, kAll);
    m.element(kBackupLibrary)->SetIndParamAndDirty(0, LibStatus::kLibLast, 7, kAll);
    // Writing the current data back restores kLibNow 3 and kLibLast 0 from the title words and
    // puts the title back.
    ASSERT_EQ(m.scenes()->SetCurrentData(0, 0, kAll, current.data(), 15776, false), 0);
    EXPECT_EQ(m.status(0, LibStatus::kLibNow), 3);
    EXPECT_EQ(m.status(0, LibStatus::kLibLast), 0);
    EXPECT_EQ(m.title(0, LibNumber::kCurrent), "Initial Data    ");
}

} // namespace
