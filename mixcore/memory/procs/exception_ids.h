#pragma once
// Element and parameter numbers that the exception procedures read and write.

#include <cstdint>

namespace excid {

// Elements.
inline constexpr std::uint32_t kSceneRecallSafeIn = 6;
inline constexpr std::uint32_t kSceneSurroundMode = 23;
inline constexpr std::uint32_t kSceneCenterBusControl = 24;
inline constexpr std::uint32_t kMixPair = 28;
inline constexpr std::uint32_t kMixType = 29;
inline constexpr std::uint32_t kInputPair = 30;
inline constexpr std::uint32_t kInputPan = 38;
inline constexpr std::uint32_t kInputFader = 39;
inline constexpr std::uint32_t kInputToMix = 54;
inline constexpr std::uint32_t kInputToMixPan = 55;
inline constexpr std::uint32_t kMixOutputFirst = 56; // the mix output elements 56 to 75
inline constexpr std::uint32_t kMixOutputLast = 75;
inline constexpr std::uint32_t kMixBalance = 61;
inline constexpr std::uint32_t kMixFader = 62;
inline constexpr std::uint32_t kMixComp = 65;
inline constexpr std::uint32_t kMixCompLink = 64;
inline constexpr std::uint32_t kMixEQLink = 66;
inline constexpr std::uint32_t kMixEQ = 67;
inline constexpr std::uint32_t kMatrixPair = 76;
inline constexpr std::uint32_t kMatrixOutputFirst = 77; // the matrix output elements 77 to 89
inline constexpr std::uint32_t kMatrixOutputLast = 89;
inline constexpr std::uint32_t kMatrixBalance = 80;
inline constexpr std::uint32_t kMatrixFader = 81;
inline constexpr std::uint32_t kMatrixCompLink = 83;
inline constexpr std::uint32_t kMatrixComp = 84;
inline constexpr std::uint32_t kMatrixEQLink = 85;
inline constexpr std::uint32_t kMatrixEQ = 86;
inline constexpr std::uint32_t kStereoPair = 90;
inline constexpr std::uint32_t kStereoOutputFirst = 91; // the stereo output elements 91 to 108
inline constexpr std::uint32_t kStereoOutputLast = 108;
inline constexpr std::uint32_t kStereoBalance = 94;
inline constexpr std::uint32_t kStereoFader = 95;
inline constexpr std::uint32_t kStereoCompLink = 97;
inline constexpr std::uint32_t kStereoComp = 98;
inline constexpr std::uint32_t kStereoEQLink = 99;
inline constexpr std::uint32_t kStereoEQ = 100;
inline constexpr std::uint32_t kDCAFader = 111;
inline constexpr std::uint32_t kGEQ = 115;
inline constexpr std::uint32_t kPEQ = 116;
inline constexpr std::uint32_t kEffect = 118;
inline constexpr std::uint32_t kPatchInInput = 125;
inline constexpr std::uint32_t kPatchInInsertInput = 126;
inline constexpr std::uint32_t kPatchInOMNIOutSrc = 127;
inline constexpr std::uint32_t kPatchInSlotOutSrc = 128;
inline constexpr std::uint32_t kPatchInEffectSrc = 129;
inline constexpr std::uint32_t kPatchInGEQSrc = 130;
inline constexpr std::uint32_t kPatchInD2trSrc = 131;
inline constexpr std::uint32_t kPatchOutInsertInput = 133;
inline constexpr std::uint32_t kPatchMonitorInsertInput = 134;
inline constexpr std::uint32_t kPatchOutOMNIOutSrc = 135;
inline constexpr std::uint32_t kPatchOutSlotOutSrc = 136;
inline constexpr std::uint32_t kPatchOutEffectSrc = 137;
inline constexpr std::uint32_t kPatchOutGEQSrc = 138;
inline constexpr std::uint32_t kPatchOutD2trSrc = 139;
inline constexpr std::uint32_t kKA316Setup = 144;
inline constexpr std::uint32_t kKA316 = 145;
inline constexpr std::uint32_t kSetupKA316 = 167;
inline constexpr std::uint32_t kSetupKA316Type = 168;
inline constexpr std::uint32_t kSetupDIOCascade = 197;
inline constexpr std::uint32_t kSetupDIOCascadeParamLinkMix = 199;
inline constexpr std::uint32_t kSetupDIOCascadeParamLinkSt = 200;
inline constexpr std::uint32_t kSetupCue = 206;
inline constexpr std::uint32_t kSetupTCEventParams = 242;
inline constexpr std::uint32_t kSetupSurrBusGroup = 246;
inline constexpr std::uint32_t kSetupTrackingRecallMaster = 265;
inline constexpr std::uint32_t kSetupVSCOn = 271;
inline constexpr std::uint32_t kSetupOutputIsolate = 274;
inline constexpr std::uint32_t kSetupOutputIsolateMix = 275;
inline constexpr std::uint32_t kSetupOutputIsolateMatrix = 276;
inline constexpr std::uint32_t kSetupOutputIsolateStereo = 277;
inline constexpr std::uint32_t kEffectAddOnEnable = 278;
inline constexpr std::uint32_t kBackupKeySelect = 287;
inline constexpr std::uint32_t kBackupOperationLock = 328;
inline constexpr std::uint32_t kBackupInputFader = 333;
inline constexpr std::uint32_t kBackupMixFader = 334;
inline constexpr std::uint32_t kBackupMatrixFader = 335;
inline constexpr std::uint32_t kBackupStereoFader = 336;
inline constexpr std::uint32_t kBackupDCAFader = 337;
inline constexpr std::uint32_t kNXBSetup = 354;
inline constexpr std::uint32_t kBackupEffectDst = 368;
inline constexpr std::uint32_t kBackupEffectSrc = 369;
inline constexpr std::uint32_t kBackupGEQSrc = 370;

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
