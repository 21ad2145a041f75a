#pragma once
// The vocabulary every library operation shares: the parameters of the
// library status element (kBackupLibrary, one channel per library), the
// change announcements the libraries raise, and the entry numbers with a
// meaning of their own.

#include <cstdint>

// Parameters of kBackupLibrary on a library's status channel.
namespace LibStatus {
inline constexpr std::uint32_t kLibNow = 0;              // selected entry
inline constexpr std::uint32_t kLibLast = 1;             // entry last stored or recalled
inline constexpr std::uint32_t kLibEditFlag = 2;         // current data edited since
inline constexpr std::uint32_t kLibEditTitleFlag = 3;    // current title edited since
inline constexpr std::uint32_t kLibUndoStatus = 4;       // bits: 1 store, 2 recall, 4 clear undo available
inline constexpr std::uint32_t kLibStoreUndoNum = 5;
inline constexpr std::uint32_t kLibRecallUndoNum = 6;
inline constexpr std::uint32_t kLibRecallUndoCh = 7;
inline constexpr std::uint32_t kLibRecallUndoVariant = 8;
inline constexpr std::uint32_t kLibClearUndoNum = 9;
inline constexpr std::uint32_t kLibEditCopyStatus = 10; // 0 empty, 1 an entry with data, 2 an empty entry
inline constexpr std::uint32_t kLibEditUndoStatus = 11; // 0 none, 1 cut, 2 clear, 3 insert, 4 paste
inline constexpr std::uint32_t kLibEditUndoNum = 12;
inline constexpr std::uint32_t kLibEditFlagAll = 13;
} // namespace LibStatus

// Undo kinds: the bits of kLibUndoStatus and of the undo support, and the
// second word of an undo announcement.
namespace LibUndo {
inline constexpr std::uint32_t kStore = 1;
inline constexpr std::uint32_t kRecall = 2;
inline constexpr std::uint32_t kClear = 4;
inline constexpr std::uint32_t kEdit = 8;
} // namespace LibUndo

// The list edit that can be undone (kLibEditUndoStatus).
namespace LibEdit {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kCut = 1;
inline constexpr std::int32_t kClear = 2;
inline constexpr std::int32_t kInsert = 3;
inline constexpr std::int32_t kPaste = 4;
} // namespace LibEdit

// Column feature flags of a library.
namespace LibFeature {
inline constexpr unsigned kSceneStyle = 0x04;
inline constexpr unsigned kStoreUndo = 0x08;
inline constexpr unsigned kRecallUndo = 0x10;
inline constexpr unsigned kClearUndo = 0x20;
inline constexpr unsigned kListEdit = 0x40;
} // namespace LibFeature

// What the libraries announce on the memory's callback stack: the kind of
// the announcement; data word 0 is the library kind, word 1 the entry (or
// the number named), words 2 to 4 the operation's words.
namespace LibCallback {
inline constexpr std::uint32_t kStored = 0;
inline constexpr std::uint32_t kRecalled = 1;
inline constexpr std::uint32_t kDataSet = 2;
inline constexpr std::uint32_t kCleared = 3;
inline constexpr std::uint32_t kUndo = 4;
inline constexpr std::uint32_t kTitleSet = 5;
inline constexpr std::uint32_t kProtectSet = 7;
inline constexpr std::uint32_t kCut = 8;
inline constexpr std::uint32_t kCopied = 9;
inline constexpr std::uint32_t kPasted = 10;
inline constexpr std::uint32_t kEditCleared = 11;
inline constexpr std::uint32_t kInserted = 12;
inline constexpr std::uint32_t kEditUndone = 13;
inline constexpr std::uint32_t kInPatchLinkSet = 15;
inline constexpr std::uint32_t kOutPatchLinkSet = 16;
inline constexpr std::uint32_t kHALinkSet = 17;
inline constexpr std::uint32_t kCommentSet = 18;
inline constexpr std::uint32_t kMIDIMessageSet = 19;
inline constexpr std::uint32_t kDateTimeSet = 20;
inline constexpr std::uint32_t kGPIOutSet = 21;
inline constexpr std::uint32_t kRemoteTransportSet = 22;
inline constexpr std::uint32_t kRecallSafeMasterSet = 23;
inline constexpr std::uint32_t kBeforeRecall = 29;
inline constexpr std::uint32_t kBeforeCut = 31;
inline constexpr std::uint32_t kBeforeUndo = 33;
inline constexpr std::uint32_t kBeforeEditUndo = 34;
inline constexpr std::uint32_t kBeforeInsert = 35;
inline constexpr std::uint32_t kCurrentDataSet = 38;
inline constexpr std::uint32_t kRecalledInPreview = 39;
inline constexpr std::uint32_t kBeforeRecallInPreview = 40;
inline constexpr std::uint32_t kSortTableSet = 50;
inline constexpr std::uint32_t kUserReadOnlyMaxSet = 54;
inline constexpr std::uint32_t kPGMDelaySet = 57;
inline constexpr std::uint32_t kBeforePaste = 62;
} // namespace LibCallback

// Entry numbers and number bits with a meaning of their own.
namespace LibNumber {
// The current data in the title, current-data and scene-extra operations.
inline constexpr std::uint16_t kCurrent = 65535;
// A store marked by the console's patch and HA libraries.
inline constexpr std::uint16_t kMarked = 0x8000;
// Index-word bits of a recall: the next or the previous entry with data.
inline constexpr std::uint16_t kNext = 0x1000;
inline constexpr std::uint16_t kPrevious = 0x2000;
inline constexpr std::uint16_t kNumberMask = 0x0FFF;
} // namespace LibNumber

// The library kinds.
namespace LibKind {
inline constexpr unsigned kScene = 0;
inline constexpr unsigned kInPatch = 1;
inline constexpr unsigned kOutPatch = 2;
inline constexpr unsigned kInputChannel = 3;
inline constexpr unsigned kOutputChannel = 4;
inline constexpr unsigned kInputEQ = 5;
inline constexpr unsigned kOutputEQ = 6;
inline constexpr unsigned kGate = 7;
inline constexpr unsigned kComp = 8;
inline constexpr unsigned kGEQ = 9;
inline constexpr unsigned kEffect = 10;
inline constexpr unsigned kHA = 11;
inline constexpr unsigned kCount = 12;
} // namespace LibKind
