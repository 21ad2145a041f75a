#pragma once
// Element and parameter numbers that the related-change machinery and the
// stereo-pair operations rely on.

#include <mixcore/memory/data/elementids.h>

#include <cstdint>

namespace relid {

// Elements, by name (generated from the descriptor sheet).
using namespace ElementId;

// Pair elements: parameter 0 (kPair) says, per channel, whether it is paired.
inline constexpr std::uint32_t kPair = 0;

// Link-enable masks (channel 0): bit g - 1 enables link group g.
inline constexpr std::uint32_t kLinkEnableComp = 0;
inline constexpr std::uint32_t kLinkEnableEQ = 1;
inline constexpr std::uint32_t kLinkEnableGEQ = 2;

// kMixType, parameter 0 kMixTypeFix: 1 fixed, 0 variable.
inline constexpr std::uint32_t kMixTypeFix = 0;

// kInputPan.
inline constexpr std::uint32_t kPanMode = 0;
inline constexpr std::uint32_t kChannelPan = 1;

// kInputToMix: per input, then for mix k the send on (3 + 3k), position (4 + 3k) and level (5 + 3k).
inline constexpr std::uint32_t kFollowPan = 2;
inline constexpr std::uint32_t kMixSendOn = 3;
inline constexpr std::uint32_t kMixSendPos = 4;
inline constexpr std::uint32_t kMixSendLevel = 5;
// kInputToMixPan: one pan per mix pair (parameter k / 2).
// kMixToMatrixLevel: one channel per mix, one parameter per matrix;
// kMixToMatrixPan: one parameter per matrix pair.
// kGeqPeq, parameter 0: the unit's PEQ selection. kGEQ, parameter 0: kGEQLink.

// External A/D units, one channel per unit.
inline constexpr std::uint32_t kKA316Type = 0;
inline constexpr std::uint32_t kKA316GainGang12 = 1;
inline constexpr std::uint32_t kKA316Gain1 = 5;
inline constexpr std::uint32_t kKA316Gain8 = 12;

// Paste filters and the global paste selection: outputs start at channel 24.
inline constexpr std::uint32_t kPasteOutputOffset = 24;

inline constexpr std::uint32_t kDIOMemSyncStatus = 10; // of kSetupDIOCascade

inline constexpr std::uint32_t kCueLast = 2; // of kSetupCue (kSetupCueKeyIn, parameter 0: kCueOn)

inline constexpr std::uint32_t kKeySelectIn = 16; // of kBackupKeySelect

// Library kinds.
inline constexpr std::uint32_t kSceneLibrary = 0;
inline constexpr std::uint32_t kInPatchLibrary = 1;
inline constexpr std::uint32_t kOutPatchLibrary = 2;
inline constexpr std::uint32_t kHeadAmpLibrary = 11;
} // namespace relid
