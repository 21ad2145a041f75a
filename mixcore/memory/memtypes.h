#pragma once
// Small types shared by the mixer memory, its elements and its procedures.

#include <cstdint>

// Result codes of the memory, its collections and its libraries.
namespace MemResult {
inline constexpr std::int32_t kOk = 0;
inline constexpr std::int32_t kOutOfRange = -1;
inline constexpr std::int32_t kInvalidCheckSum = -2;
inline constexpr std::int32_t kNotAvailable = -3;
inline constexpr std::int32_t kSameParam = -4;
inline constexpr std::int32_t kReadOnly = -5;
inline constexpr std::int32_t kWrongDataSize = -6;
inline constexpr std::int32_t kDifferentKind = -7;
inline constexpr std::int32_t kCanceled = -8;
inline constexpr std::int32_t kWrongVersion = -9;
inline constexpr std::int32_t kEditFlagIsSet = -10;
inline constexpr std::int32_t kProtected = -11;
inline constexpr std::int32_t kEffectNotAvailable = -12;
inline constexpr std::int32_t kEffectNotInstalled = -13; // an add-on effect that is not installed
inline constexpr std::int32_t kBufferTooSmall = -16;
inline constexpr std::int32_t kBadText = -17;       // a name or patch text that cannot be read
inline constexpr std::int32_t kLocked = -18;        // an exception procedure refused a locked parameter
inline constexpr std::int32_t kStoredByProc = -19;  // an exception procedure stored the value itself
inline constexpr std::int32_t kEventReplaced = -20; // an event of the same time was replaced
inline constexpr std::int32_t kEventListFull = -21; // the event list holds 1000 events
} // namespace MemResult

// Which image of an element an access uses.
enum EPreviewState : int {
    kPreviewStateCurrent = 0,
    kPreviewStatePreview = 1,
    kPreviewStateAuto = 2, // current while initializing, else preview when the element is in preview state
};

// The record of one parameter write as the element procedures see it.
struct ElemParamRec {
    std::uint32_t element;
    std::uint32_t channel;
    std::uint32_t parameter;
    std::int32_t value;
};

// One entry of a block write (SetBlockParamAndDirty).
struct BlockParamEntry {
    std::uint32_t element;
    std::uint32_t channel;
    std::uint32_t parameter;
    std::int32_t value;
};

// Dirty flag words: bit n names dirty set n.
namespace DirtyFlag {
inline constexpr std::uint32_t kSetCount = 13;
inline constexpr std::uint32_t kAll = 0x1FFF;
inline constexpr std::uint32_t kEditor = 0x02;     // set 1: the editor windows refresh
inline constexpr std::uint32_t kConsole = 0x20;    // set 5: the value goes to the console
inline constexpr std::uint32_t kFromConsole = 0x1FDF;
inline constexpr std::uint32_t kPowerOn = 0x13;    // sets 0, 1 and 4
inline constexpr std::uint32_t kPreviewMask = 0x1A; // sets 1, 3 and 4
inline constexpr std::uint32_t kSceneRecallException = 0x268;
inline constexpr std::uint32_t kLibraryFile = 0x2000; // names no set
} // namespace DirtyFlag

// Number of entries of each procedure table of the table set; an index at or
// past the count names no procedure.
namespace ProcTableSize {
inline constexpr unsigned kMinMax = 38;
inline constexpr unsigned kDefault = 6;
inline constexpr unsigned kRelated = 154;
inline constexpr unsigned kException = 96;
inline constexpr unsigned kGet = 15;
inline constexpr unsigned kDeliverFilter = 7;
inline constexpr unsigned kDefaultData = 27;
inline constexpr unsigned kVersion = 40;
inline constexpr unsigned kPreStore = 10;
inline constexpr unsigned kPostStore = 4;
inline constexpr unsigned kPreRecall = 8;
inline constexpr unsigned kPostRecall = 16;
} // namespace ProcTableSize

// Exception procedures whose parameters a relative write moves one step at a
// time (GainExceptionProc, IsolateEQGainExceptionProc, Mul10ExceptionProc).
namespace SteppedExceptionProc {
inline constexpr unsigned kGain = 31;
inline constexpr unsigned kIsolateEQGain = 48;
inline constexpr unsigned kMul10 = 62;
inline constexpr bool contains(unsigned index) { return index == kGain || index == kIsolateEQGain || index == kMul10; }
} // namespace SteppedExceptionProc
