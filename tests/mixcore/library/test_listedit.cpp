// List editing of the scene memory: copy, paste, clear, cut, insert, the undo
// of the last edit, and the sort table that moves entries without moving data.
#include "librarytest.h"

#include <gtest/gtest.h>

#include <string>

using namespace libtest;

namespace {

std::string name(int n)
{
    // "Scene n" padded to the 16-character title width, so each title shows which scene's data
    // sits where.
    std::string t = "Scene " + std::to_string(n);
    t.resize(16, ' ');
    return t;
}

// Scenes stored with their number in the title.
void storeTitled(const Memory& m, std::initializer_list<int> numbers)
{
    // Each scene gets its own number as title, so moves by the list edits can be traced.
    for (int n : numbers)
        ASSERT_EQ(m.scenes()->StoreWithTitle(0, 0, std::uint16_t(n), name(n).c_str(), kAll), 0) << n;
}

TEST(ListEdit, CuttingASceneMovesTheOnesBehindUpAndUndoPutsThemBack)
{
    Memory m;
    // 500 is the last number, so the cut must move it up and leave 500 empty.
    storeTitled(m, {10, 11, 12, 500});
    CLibraryBase* scenes = m.scenes();
    // The cut removes 10 and moves every scene behind it up one number.
    ASSERT_EQ(scenes->EditCut(10, false, kAll), 0);
    EXPECT_EQ(m.title(0, 10), name(11));
    EXPECT_EQ(m.title(0, 11), name(12));
    EXPECT_EQ(m.title(0, 499), name(500));
    EXPECT_EQ(m.title(0, 500), "[   No Data!   ]");
    // Copy status 1: the clipboard holds the cut scene's data.
    EXPECT_EQ(m.status(0, LibStatus::kLibEditCopyStatus), 1);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditUndoStatus), LibEdit::kCut);

    // The undo puts scene 10 back and moves the others down again.
    ASSERT_EQ(scenes->EditUndo(kAll), 0);
    for (int n : {10, 11, 12, 500})
        EXPECT_EQ(m.title(0, std::uint16_t(n)), name(n)) << n;
    EXPECT_EQ(scenes->HasValidData(10, true), 1u);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditUndoStatus), LibEdit::kNone);
    // Only one step of edit undo is kept.
    EXPECT_EQ(scenes->EditUndo(kAll), MemResult::kNotAvailable);
}

// The undo of a cut puts the clipboard back into the cut number: the cut
// scene, or, when a copy came after the cut, the copied scene.
TEST(ListEdit, UndoingACutPutsTheClipboardBack)
{
    Memory m;
    storeTitled(m, {10, 20});
    ASSERT_EQ(m.scenes()->EditCut(10, false, kAll), 0);
    // The copy replaces the clipboard with scene 20, which the cut moved to 19.
    ASSERT_EQ(m.scenes()->EditCopy(19, kAll), 0); // scene 20, moved up by the cut
    // The undo puts the clipboard, now scene 20's data, into the cut number 10 and moves the
    // scenes back down.
    ASSERT_EQ(m.scenes()->EditUndo(kAll), 0);
    EXPECT_EQ(m.title(0, 10), name(20));
    EXPECT_EQ(m.title(0, 11), "[   No Data!   ]");
    EXPECT_EQ(m.title(0, 20), name(20));
    EXPECT_EQ(m.scenes()->HasValidData(10, false), 1u);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditCopyStatus), 1);
}

TEST(ListEdit, InsertMovesTheScenesDownAndUndoTakesItBack)
{
    Memory m;
    storeTitled(m, {10, 11, 12});
    CLibraryBase* scenes = m.scenes();
    ASSERT_EQ(scenes->EditCopy(12, kAll), 0);
    // The insert puts the clipboard at 11 and moves 11 onwards down one number.
    ASSERT_EQ(scenes->EditInsert(11, kAll), 0);
    EXPECT_EQ(m.title(0, 10), name(10));
    EXPECT_EQ(m.title(0, 11), name(12));
    EXPECT_EQ(m.title(0, 12), name(11));
    EXPECT_EQ(m.title(0, 13), name(12));
    // The undo removes the inserted scene and moves the rest back up.
    ASSERT_EQ(scenes->EditUndo(kAll), 0);
    EXPECT_EQ(m.title(0, 11), name(11));
    EXPECT_EQ(m.title(0, 12), name(12));
    EXPECT_EQ(m.title(0, 13), "[   No Data!   ]");
    // Scene 500 was empty before the insert and stays empty after the undo.
    EXPECT_EQ(scenes->HasValidData(500, true), 0u);
}

// An insert overwrites the scene that rotates in from the last number, data
// or not (the console does the same); at the last number it is a paste,
// announced with every flag, which fills only an empty scene.
TEST(ListEdit, InsertingOverwritesTheLastScene)
{
    Memory m;
    storeTitled(m, {10, 11, 499, 500});
    CLibraryBase* scenes = m.scenes();
    ASSERT_EQ(scenes->EditCopy(10, kAll), 0);
    // The scene that rotates in from 500 is overwritten: 499 moves to 500 and scene 500's data is
    // lost.
    ASSERT_EQ(scenes->EditInsert(11, kAll), 0);
    EXPECT_EQ(m.title(0, 10), name(10));
    EXPECT_EQ(m.title(0, 11), name(10));
    EXPECT_EQ(m.title(0, 12), name(11));
    EXPECT_EQ(m.title(0, 500), name(499));
    EXPECT_EQ(m.status(0, LibStatus::kLibEditUndoStatus), LibEdit::kInsert);

    Announcements::log().clear();
    m.memory->SetCallbackProc(kAll, Announcements::record);
    // At 500 the insert behaves as a paste, which refuses a scene that holds data.
    EXPECT_EQ(scenes->EditInsert(500, kFromConsole), MemResult::kNotAvailable) << "500 holds data";
    // Forced clear, so that the paste at 500 has an empty scene to fill.
    ASSERT_EQ(scenes->EditClear(500, true, kAll), 0);
    Announcements::log().clear();
    ASSERT_EQ(scenes->EditInsert(500, kFromConsole), 0);
    EXPECT_EQ(m.title(0, 500), name(10));
    const std::vector<CallbackParams> pasted = announced(LibCallback::kPasted);
    ASSERT_EQ(pasted.size(), 1u);
    // The paste is announced with kAll although the insert was called with kFromConsole.
    EXPECT_EQ(pasted[0].mask, kAll);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditUndoStatus), LibEdit::kPaste);
}

TEST(ListEdit, PasteFillsOnlyAnEmptySceneAndAProtectedCopyPastesUnprotected)
{
    Memory m;
    storeTitled(m, {10, 11});
    CLibraryBase* scenes = m.scenes();
    // The clipboard is empty until a copy or cut.
    EXPECT_EQ(scenes->EditPaste(12, kAll), MemResult::kNotAvailable) << "nothing copied yet";
    ASSERT_EQ(scenes->SetProtect(10, true, kAll), 0);
    ASSERT_EQ(scenes->EditCopy(10, kAll), 0);
    EXPECT_EQ(scenes->EditPaste(11, kAll), MemResult::kNotAvailable) << "11 holds data";
    ASSERT_EQ(scenes->EditPaste(12, kAll), 0);
    EXPECT_EQ(m.title(0, 12), name(10));
    // The copy carries the data but not the source's protection.
    EXPECT_EQ(scenes->GetProtect(12), 0);
    EXPECT_EQ(scenes->HasValidData(12, true), 1u);
    // 0 is the preset.
    EXPECT_EQ(scenes->EditPaste(0, kAll), MemResult::kOutOfRange);
    // Undoing the paste empties the scene again.
    ASSERT_EQ(scenes->EditUndo(kAll), 0);
    EXPECT_EQ(scenes->HasValidData(12, false), 0u);
}

TEST(ListEdit, AnEmptySceneCutAndPastedStaysEmpty)
{
    Memory m;
    // Cutting an empty scene still succeeds; copy status 2 marks an empty clipboard.
    ASSERT_EQ(m.scenes()->EditCut(30, false, kAll), 0);
    EXPECT_EQ(m.status(0, LibStatus::kLibEditCopyStatus), 2);
    // Pasting the empty clipboard succeeds and leaves the target empty.
    ASSERT_EQ(m.scenes()->EditPaste(31, kAll), 0);
    EXPECT_EQ(m.scenes()->HasValidData(31, false), 0u);
    EXPECT_EQ(m.title(0, 31), "[   No Data!   ]");
}

TEST(ListEdit, ClearWithForceIgnoresTheUserMaximumAndProtectionButNotThePresets)
{
    Memory m;
    storeTitled(m, {4, 8});
    CLibraryBase* scenes = m.scenes();
    ASSERT_EQ(scenes->SetProtect(8, true, kAll), 0);
    // The user maximum 5 guards numbers up to 5, so a clear of 4 without force is out of range.
    ASSERT_EQ(scenes->SetUserReadOnlyMax(5, kAll, false), 0);
    EXPECT_EQ(scenes->EditClear(4, false, kAll), MemResult::kOutOfRange);
    EXPECT_EQ(scenes->EditClear(8, false, kAll), MemResult::kProtected);
    // Force does not reach the preset 0.
    EXPECT_EQ(scenes->EditClear(0, true, kAll), MemResult::kOutOfRange);
    ASSERT_EQ(scenes->EditClear(4, true, kAll), 0);
    ASSERT_EQ(scenes->EditClear(8, true, kAll), 0);
    EXPECT_EQ(scenes->HasValidData(8, false), 0u);
    // The undo of a clear brings the scene back (the user maximum guards 4).
    ASSERT_EQ(scenes->EditUndo(kAll), 0);
    EXPECT_EQ(m.title(0, 8), name(8));
    // 501 is past the last scene.
    EXPECT_EQ(scenes->SetUserReadOnlyMax(501, kAll, false), MemResult::kOutOfRange);
}

TEST(ListEdit, ASortTableFromOutsideMustBeAPermutation)
{
    Memory m;
    CLibraryBase* scenes = m.scenes();
    const std::uint32_t size = scenes->GetSortTableSize();
    // 1004 bytes are 502 words: one word per number 0..500, and a last word holding the user
    // read-only maximum.
    ASSERT_EQ(size, 1004u);
    std::vector<std::uint16_t> table(size / 2);
    ASSERT_EQ(scenes->GetSortTable(table.data(), size), 0);
    EXPECT_EQ(scenes->GetSortTable(table.data(), size - 1), MemResult::kBufferTooSmall);
    // The size must match exactly; a shorter table is refused.
    EXPECT_EQ(scenes->SetSortTable(table.data(), size - 2), MemResult::kWrongDataSize);

    std::vector<std::uint16_t> twice = table;
    // A duplicated index breaks the permutation.
    twice[7] = twice[8];
    EXPECT_EQ(scenes->SetSortTable(twice.data(), size), MemResult::kOutOfRange);
    std::vector<std::uint16_t> preset = table;
    // The presets must keep their place at the front of the table.
    std::swap(preset[0], preset[1]);
    EXPECT_EQ(scenes->SetSortTable(preset.data(), size), MemResult::kOutOfRange);

    std::vector<std::uint16_t> swapped = table;
    // Swapping 7 and 8 lets number 7 reach the data of number 8 without moving any data.
    std::swap(swapped[7], swapped[8]);
    // The last word sets the user read-only maximum.
    swapped.back() = 3;
    Announcements::log().clear();
    m.memory->SetCallbackProc(kAll, Announcements::record);
    ASSERT_EQ(scenes->SetSortTable(swapped.data(), size), 0);
    EXPECT_EQ(scenes->GetRawLibIndex(7), 8);
    EXPECT_EQ(scenes->GetUserReadOnlyMax(), 3);
    // Setting the table announces once.
    EXPECT_EQ(announced(LibCallback::kSortTableSet).size(), 1u);
}

} // namespace
