// The slot-card data: one block per slot and scene, following the scene's
// storage index through the list edits.
#include "librarytest.h"

#include "mixcore/library/plugin.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace libtest;

namespace {

using Block = std::array<std::uint8_t, CPlugin::kBlockSize>;

// Returns a block with every byte set to value; filled(0) is the empty block that reads of
// unwritten or cleared scenes are compared against.
Block filled(std::uint8_t value)
{
    Block b;
    b.fill(value);
    return b;
}

// Reads one block through GetData and records a test failure unless the call returns 0; the block
// starts zero-initialised before the call.
Block read(const CPlugin& cards, std::uint16_t slot, std::uint16_t scene)
{
    Block b {};
    EXPECT_EQ(cards.GetData(slot, scene, b.data()), 0);
    return b;
}

// Only scene 0 holds the default block: a fixed header followed by zeros to kBlockSize. Scene 7 of
// slot 3 and scene 500 of slot 0 read as all zeros.
TEST(SlotCards, ANewStoreHoldsTheDefaultBlockInScene0Only)
{
    Memory m;
    CPlugin cards(m.memory.get());
    const Block first = read(cards, 2, 0);
    // Only the header's bytes are compared here; the next check requires every byte after them to
    // be zero.
    const std::uint8_t header[] = {17, 4, 0x10, 0x00, 'Z', 'R', '9', '6', 'K', ' ', 'c', 'a', 'r', 'd', 0, 0, 0, 0, 0, 0, 0x00, 0x01, 0};
    EXPECT_EQ(std::memcmp(first.data(), header, sizeof header), 0);
    EXPECT_TRUE(std::all_of(first.begin() + sizeof header, first.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(read(cards, 3, 7), filled(0));
    EXPECT_EQ(read(cards, 0, 500), filled(0));
}

TEST(SlotCards, InitWorkBufTakesAWrittenStoreBackToTheNewState)
{
    Memory m;
    CPlugin cards(m.memory.get());
    // Scene 0's default block is captured before the writes so the reset can be checked against it
    // byte for byte.
    const Block fresh = read(cards, 1, 0);
    const Block data = filled(0x33);
    // Scenes 1, 250 and 500 span the writable range, and 500 is the highest scene accepted. The
    // last argument is true, which lets SetData write even to protected scenes.
    for (std::uint16_t scene : {1, 250, 500})
        ASSERT_EQ(cards.SetData(1, scene, data.data(), data.size(), true), 0);
    cards.InitWorkBuf();
    EXPECT_EQ(read(cards, 1, 0), fresh);
    for (std::uint16_t scene : {1, 250, 500})
        EXPECT_EQ(read(cards, 1, scene), filled(0)) << scene;
}

TEST(SlotCards, WritesAreCheckedForScene0RangeSizeAndProtection)
{
    Memory m;
    CPlugin cards(m.memory.get());
    const Block data = filled(0x33);
    // Scene 0 is refused as read-only even with the override flag. Scene 501 and slot 4 are out of
    // range. The size must equal kBlockSize exactly, so one byte short or one byte over both fail.
    EXPECT_EQ(cards.SetData(0, 0, data.data(), data.size(), true), MemResult::kReadOnly);
    EXPECT_EQ(cards.SetData(0, 501, data.data(), data.size(), false), MemResult::kOutOfRange);
    EXPECT_EQ(cards.SetData(4, 3, data.data(), data.size(), false), MemResult::kOutOfRange);
    EXPECT_EQ(cards.SetData(0, 3, data.data(), data.size() - 1, false), MemResult::kWrongDataSize);
    EXPECT_EQ(cards.SetData(0, 3, data.data(), data.size() + 1, false), MemResult::kWrongDataSize);
    Block out {};
    EXPECT_EQ(cards.GetData(0, 501, out.data()), MemResult::kOutOfRange);

    // Scene 3 is stored before it is protected. A write without the override then returns
    // kProtected, and the same write with it succeeds. Clear empties the block even though the
    // scene is still protected.
    ASSERT_EQ(m.store(0, 3), 0);
    ASSERT_EQ(m.scenes()->SetProtect(3, true, kAll), 0);
    EXPECT_EQ(cards.SetData(1, 3, data.data(), data.size(), false), MemResult::kProtected);
    ASSERT_EQ(cards.SetData(1, 3, data.data(), data.size(), true), 0);
    EXPECT_EQ(read(cards, 1, 3), data);
    ASSERT_EQ(cards.Clear(1, 3), 0);
    EXPECT_EQ(read(cards, 1, 3), filled(0));
}

TEST(SlotCards, BlocksFollowTheirSceneThroughTheListEdits)
{
    Memory m;
    CPlugin cards(m.memory.get());
    for (std::uint16_t n : {6, 7})
        ASSERT_EQ(m.store(0, n), 0);
    // Before the cut, scene 7's block holds sevens. Cutting scene 3 shifts the scenes above it
    // down by one, so the sevens are then read at scene 6.
    ASSERT_EQ(cards.SetData(0, 7, filled(7).data(), CPlugin::kBlockSize, false), 0);
    // Scene 3 is cut: scene 7 becomes scene 6 and takes its block along.
    ASSERT_EQ(m.scenes()->EditCut(3, false, kAll), 0);
    EXPECT_EQ(read(cards, 0, 6), filled(7));

    // A cut scene's blocks go with it to the edit buffer, wherever the list put its storage.
    ASSERT_EQ(cards.SetData(0, 5, filled(5).data(), CPlugin::kBlockSize, false), 0);
    ASSERT_EQ(m.scenes()->EditCut(5, false, kAll), 0);
    ASSERT_EQ(cards.EditCut(5), 0);
    EXPECT_EQ(read(cards, 0, 500), filled(0));
    ASSERT_EQ(m.scenes()->EditUndo(kAll), 0);
    ASSERT_EQ(cards.EditUndo(5, LibEdit::kCut), 0);
    EXPECT_EQ(read(cards, 0, 5), filled(5));
}

TEST(SlotCards, EditClearKeepsTheBlocksForItsUndo)
{
    Memory m;
    CPlugin cards(m.memory.get());
    // EditClear empties the block while keeping it, so undoing kClear brings back the nines.
    // Copying scene 9 and pasting to 10 duplicates the block, and undoing kPaste empties scene 10
    // again.
    ASSERT_EQ(cards.SetData(3, 9, filled(9).data(), CPlugin::kBlockSize, false), 0);
    ASSERT_EQ(cards.EditClear(9), 0);
    EXPECT_EQ(read(cards, 3, 9), filled(0));
    ASSERT_EQ(cards.EditUndo(9, LibEdit::kClear), 0);
    EXPECT_EQ(read(cards, 3, 9), filled(9));
    ASSERT_EQ(cards.EditCopy(9), 0);
    ASSERT_EQ(cards.EditPaste(10), 0);
    EXPECT_EQ(read(cards, 3, 10), filled(9));
    ASSERT_EQ(cards.EditUndo(10, LibEdit::kPaste), 0);
    EXPECT_EQ(read(cards, 3, 10), filled(0));
    // Undo kinds 5 and 0 are both refused, and so is copying from scene 501.
    EXPECT_EQ(cards.EditUndo(10, 5), MemResult::kOutOfRange);
    EXPECT_EQ(cards.EditUndo(10, 0), MemResult::kOutOfRange);
    EXPECT_EQ(cards.EditCopy(501), MemResult::kOutOfRange);
}

} // namespace
