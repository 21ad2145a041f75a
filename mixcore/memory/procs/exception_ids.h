#pragma once
// Element and parameter numbers that the exception procedures read and write.

#include <mixcore/memory/data/elementids.h>

#include <cstdint>

namespace excid {

// Elements, by name (generated from the descriptor sheet).
using namespace ElementId;

// The element ranges of the output kinds.
inline constexpr std::uint32_t kMixOutputFirst = 56; // the mix output elements 56 to 75
inline constexpr std::uint32_t kMixOutputLast = 75;
inline constexpr std::uint32_t kMatrixOutputFirst = 77; // the matrix output elements 77 to 89
inline constexpr std::uint32_t kMatrixOutputLast = 89;
inline constexpr std::uint32_t kStereoOutputFirst = 91; // the stereo output elements 91 to 108
inline constexpr std::uint32_t kStereoOutputLast = 108;

// Parameters.
inline constexpr std::uint32_t kPanMode = 0;          // kInputPan
inline constexpr std::uint32_t kChannelPan = 1;       // kInputPan
inline constexpr std::uint32_t kFixedMixPan = 1;      // kInputToMix
inline constexpr std::uint32_t kFollowPan = 2;        // kInputToMix
inline constexpr std::uint32_t kFirstMixSend = 3;     // kInputToMix: kMix1On, kMix1Pos, kMix1Level, kMix2On, ...
inline constexpr std::uint32_t kCompThreshold = 9;    // output compressors
inline constexpr std::uint32_t kGEQLink = 0;          // kGEQ
inline constexpr std::uint32_t kGEQGainFirst = 4;     // kGEQ: kGEQGain1 to kGEQGain31
inline constexpr std::uint32_t kGEQGainLast = 34;
inline constexpr std::uint32_t kEffectType = 10;      // kEffect
inline constexpr std::uint32_t kDIOCascadeOn = 6;     // kSetupDIOCascade
inline constexpr std::uint32_t kDIOCascadeType = 7;
inline constexpr std::uint32_t kDIOMachineID = 8;
inline constexpr std::uint32_t kFaderCueRelease = 13; // kSetupCue
inline constexpr std::uint32_t kTCEventFrameRate = 5; // kSetupTCEventParams
inline constexpr std::uint32_t kTrackingOffsetLock = 1; // kSetupTrackingRecallMaster
inline constexpr std::uint32_t kKeySelectPreview = 42;  // kBackupKeySelect
inline constexpr std::uint32_t kIsolateOn = 0;        // output isolation elements
inline constexpr std::uint32_t kIsolateMode = 1;
inline constexpr std::uint32_t kGPICalibOn = 2;       // kSetupGPICalibration
inline constexpr std::uint32_t kNXBConnect = 0;       // kNXBSetup
inline constexpr std::uint32_t kNXBInPort = 1;

// kBackupOperationLock.
inline constexpr std::uint32_t kParameterLock = 4;
inline constexpr std::uint32_t kLockSysConfig = 5;
inline constexpr std::uint32_t kLockWCSetup = 6;
inline constexpr std::uint32_t kLockDither = 7;
inline constexpr std::uint32_t kLockInPatch = 8;
inline constexpr std::uint32_t kLockOutPatch = 9;
inline constexpr std::uint32_t kLockInChOn = 10;
inline constexpr std::uint32_t kLockOutChOn = 11;
inline constexpr std::uint32_t kLockMixToStOn = 12;
inline constexpr std::uint32_t kLockDCAMuteOn = 13;
inline constexpr std::uint32_t kRecallLock = 17;

// Library kinds.
inline constexpr unsigned kSceneLibrary = 0;
inline constexpr unsigned kInPatchLibrary = 1;
inline constexpr unsigned kOutPatchLibrary = 2;
inline constexpr unsigned kHeadAmpLibrary = 11;

} // namespace excid
