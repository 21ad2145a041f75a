#pragma once
// Element and parameter numbers that the library operations read and write.

#include <mixcore/memory/data/elementids.h>
#include "mixcore/memory/procs/related_ids.h"

#include <cstdint>

namespace libid {

// Elements, by name (generated from the descriptor sheet).
using namespace ElementId;

// Parameters.
inline constexpr std::uint32_t kTitle1 = 0;           // kBackupLibraryTitle: kTitle1 to kTitle4
inline constexpr std::uint32_t kTitle2 = 1;
inline constexpr std::uint32_t kTitle3 = 2;
inline constexpr std::uint32_t kTitle4 = 3;
inline constexpr std::uint32_t kEffectLibLast = 0;    // kBackupEffectLibrary, one channel per effect unit
inline constexpr std::uint32_t kEffectType = 10;      // kEffect
inline constexpr std::uint32_t kKeySelectPreview = 42; // kBackupKeySelect
using relid::kKeySelectSelCh;                         // the selected channel
using relid::kKeySelectIn;
using relid::kKeySelectMix;
using relid::kKeySelectMatrix;
using relid::kKeySelectStereo;
inline constexpr std::uint32_t kKeySelectEff = 35;
inline constexpr std::uint32_t kKeySelectGEQ = 36;
using relid::kPreference;                             // kSetupPreference, one channel per preference
inline constexpr std::uint32_t kPreferenceLinkProtect = 14; // its channel: linked libraries follow scene protection
inline constexpr std::uint32_t kParameterLock = 4;    // kBackupOperationLock
inline constexpr std::uint32_t kLockInPatch = 8;
inline constexpr std::uint32_t kLockOutPatch = 9;
inline constexpr std::uint32_t kLockDCAMuteOn = 13;
inline constexpr std::uint32_t kRecallLock = 17;
inline constexpr std::uint32_t kIndicator = 0;        // kBackupIndicator
inline constexpr std::uint32_t kLCROn = 0;            // kInputLCR, kMixLCR
inline constexpr std::uint32_t kDIOCascadeOn = 6;     // kSetupDIOCascade
inline constexpr std::uint32_t kDIOCascadeType = 7;
inline constexpr std::uint32_t kDCAMuteOn = 0;        // kDCAMute
inline constexpr std::uint32_t kFader = 0;            // kDCAFader, kBackupDCAFader
inline constexpr std::uint32_t kNameShort = 0;        // kDCAName
inline constexpr std::uint32_t kMuteMaster = 0;       // kSceneMuteMaster

// The scene extras.
inline constexpr std::uint32_t kComment1 = 0;         // kSceneComment: kComment1 to kComment8
inline constexpr std::uint32_t kComment8 = 7;
inline constexpr std::uint32_t kDateTime = 0;         // kSceneDateTime, six channels
inline constexpr std::uint32_t kPGMDelay = 0;         // kScenePGMDelay
inline constexpr std::uint32_t kPGMDelayEnable = 1;
inline constexpr std::uint32_t kRecallSafeOn = 0;     // kSceneRecallSafeMaster
inline constexpr std::uint32_t kRecallSafeMode = 1;
inline constexpr std::uint32_t kLinkOn = 0;           // kSceneInPatchLink, kSceneOutPatchLink, kSceneHALink
inline constexpr std::uint32_t kLinkNo = 1;
inline constexpr std::uint32_t kMIDITxOn = 0;         // kSceneMIDITx
inline constexpr std::uint32_t kMIDIMessage = 0;      // kSceneMIDIMessage, twenty channels
inline constexpr std::uint32_t kGPIOut = 0;           // kSceneGPIOut, twelve channels
inline constexpr std::uint32_t kRemoteAssign = 0;     // kSceneRemoteTransport
inline constexpr std::uint32_t kRemoteTransport = 1;

} // namespace libid
