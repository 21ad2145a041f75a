#pragma once
// Element and parameter numbers that the related-change machinery and the
// stereo-pair operations rely on.

#include <cstdint>

namespace relid {
// Pair elements: parameter 0 (kPair) says, per channel, whether it is paired.
inline constexpr std::uint32_t kMixPair = 28;
inline constexpr std::uint32_t kInputPair = 30;
inline constexpr std::uint32_t kMatrixPair = 76;
inline constexpr std::uint32_t kStereoPair = 90;
inline constexpr std::uint32_t kPair = 0;

// Link-enable masks (channel 0): bit g - 1 enables link group g.
inline constexpr std::uint32_t kSceneInputLink = 25;
inline constexpr std::uint32_t kSceneOutputLink = 26;
inline constexpr std::uint32_t kLinkEnableComp = 0;
inline constexpr std::uint32_t kLinkEnableEQ = 1;
inline constexpr std::uint32_t kLinkEnableGEQ = 2;

inline constexpr std::uint32_t kMixType = 29; // parameter 0 kMixTypeFix: 1 fixed, 0 variable
inline constexpr std::uint32_t kMixTypeFix = 0;

inline constexpr std::uint32_t kInputPan = 38;
inline constexpr std::uint32_t kPanMode = 0;
inline constexpr std::uint32_t kChannelPan = 1;

inline constexpr std::uint32_t kInputCompPair = 43;
inline constexpr std::uint32_t kInputCompLink = 44;
inline constexpr std::uint32_t kInputComp = 45;
inline constexpr std::uint32_t kInputEQLink = 46;
inline constexpr std::uint32_t kInputHPF = 47;
inline constexpr std::uint32_t kInputEQ = 48;

// kInputToMix: per input, then for mix k the send on (3 + 3k), position (4 + 3k) and level (5 + 3k).
inline constexpr std::uint32_t kInputToMix = 54;
inline constexpr std::uint32_t kFollowPan = 2;
inline constexpr std::uint32_t kMixSendOn = 3;
inline constexpr std::uint32_t kMixSendPos = 4;
inline constexpr std::uint32_t kMixSendLevel = 5;
inline constexpr std::uint32_t kInputToMixPan = 55; // one pan per mix pair (parameter k / 2)

inline constexpr std::uint32_t kMixCompPair = 63;
inline constexpr std::uint32_t kMixCompLink = 64;
inline constexpr std::uint32_t kMixComp = 65;
inline constexpr std::uint32_t kMixEQLink = 66;
inline constexpr std::uint32_t kMixEQ = 67;
inline constexpr std::uint32_t kMixToMatrixLevel = 71; // one channel per mix, one parameter per matrix
inline constexpr std::uint32_t kMixToMatrixPan = 72;   // one parameter per matrix pair

inline constexpr std::uint32_t kMatrixCompPair = 82;
inline constexpr std::uint32_t kMatrixCompLink = 83;
inline constexpr std::uint32_t kMatrixComp = 84;
inline constexpr std::uint32_t kMatrixEQLink = 85;
inline constexpr std::uint32_t kMatrixEQ = 86;

inline constexpr std::uint32_t kStereoCompPair = 96;
inline constexpr std::uint32_t kStereoCompLink = 97;
inline constexpr std::uint32_t kStereoComp = 98;
inline constexpr std::uint32_t kStereoEQLink = 99;
inline constexpr std::uint32_t kStereoEQ = 100;
inline constexpr std::uint32_t kStereoToMatrixLevel = 104;
inline constexpr std::uint32_t kStereoToMatrixPan = 105;

inline constexpr std::uint32_t kGeqPeq = 114; // parameter 0: the unit's PEQ selection
inline constexpr std::uint32_t kGEQ = 115;    // parameter 0 kGEQLink
inline constexpr std::uint32_t kPEQ = 116;

// External A/D units, one channel per unit.
inline constexpr std::uint32_t kKA316 = 145;
inline constexpr std::uint32_t kKA316Type = 0;
inline constexpr std::uint32_t kKA316GainGang12 = 1;
inline constexpr std::uint32_t kKA316Gain1 = 5;
inline constexpr std::uint32_t kKA316Gain8 = 12;

// Paste filters and the global paste selection: outputs start at channel 24.
inline constexpr std::uint32_t kSetupPasteFilterIn = 150;
inline constexpr std::uint32_t kSetupPasteFilterOut = 151;
inline constexpr std::uint32_t kSetupGlobalPasteFilterIn = 152;
inline constexpr std::uint32_t kSetupGlobalPasteFilterOut = 153;
inline constexpr std::uint32_t kSetupGlobalPasteChSelOut = 155;
inline constexpr std::uint32_t kPasteOutputOffset = 24;

inline constexpr std::uint32_t kSetupDIOCascade = 197;
inline constexpr std::uint32_t kDIOMemSyncStatus = 10;

inline constexpr std::uint32_t kSetupCue = 206;
inline constexpr std::uint32_t kCueLast = 2;
inline constexpr std::uint32_t kSetupCueInput = 207;
inline constexpr std::uint32_t kSetupCueStereo = 210;
inline constexpr std::uint32_t kSetupCueKeyIn = 212; // parameter 0 kCueOn

inline constexpr std::uint32_t kSetupTrackingRecallIn = 260;
inline constexpr std::uint32_t kSetupTrackingRecallStereo = 263;

inline constexpr std::uint32_t kBackupKeySelect = 287;
inline constexpr std::uint32_t kKeySelectIn = 16;

// The header of a stored library entry: title, version, attribute and extra byte.
inline constexpr std::uint32_t kBackupLibraryTitle = 291;
inline constexpr std::uint32_t kBackupLibraryExtra = 294;

// Library kinds.
inline constexpr std::uint32_t kSceneLibrary = 0;
inline constexpr std::uint32_t kInPatchLibrary = 1;
inline constexpr std::uint32_t kOutPatchLibrary = 2;
inline constexpr std::uint32_t kHeadAmpLibrary = 11;
} // namespace relid
