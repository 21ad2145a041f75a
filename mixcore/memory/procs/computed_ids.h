#pragma once
// Element and parameter numbers that the computed-value, limit, factory and
// initial procedures work on (the numbering of the built-in descriptors).

#include <mixcore/memory/data/elementids.h>

#include <cstdint>

namespace procid {

// Elements, by name (generated from the descriptor sheet).
using namespace ElementId;

// Parameters, by element.
inline constexpr std::uint32_t kChannelOn = 0;          // of the on elements and their backups
inline constexpr std::uint32_t kPanMode = 0;            // kInputPan, kBackupInputPan
inline constexpr std::uint32_t kChannelPan = 1;
inline constexpr std::uint32_t kLCROn = 0;              // kInputLCR, kMixLCR
inline constexpr std::uint32_t kGateType = 7;           // kInputGate
inline constexpr std::uint32_t kCompType = 3;           // compressors
inline constexpr std::uint32_t kCompRatio = 6;
inline constexpr std::uint32_t kCompKnee = 8;
inline constexpr std::uint32_t kGEQLimitType = 3;       // kGEQ
inline constexpr std::uint32_t kEffectType = 10;        // kEffect
inline constexpr std::uint32_t kEffectParam1 = 11;
inline constexpr std::uint32_t kKA316HostID = 0;        // kKA316Host
inline constexpr std::uint32_t kKA316Type = 0;          // kKA316, kSetupKA316Type
inline constexpr std::uint32_t kGPIFunc = 1;            // kSetupGPIInput
inline constexpr std::uint32_t kFaderStartType = 0;     // kSetupFaderStart
inline constexpr std::uint32_t kFaderStartParam1 = 1;
inline constexpr std::uint32_t kFaderStartParam2 = 2;
inline constexpr std::uint32_t kUdefFunc = 0;           // kSetupUserDefine
inline constexpr std::uint32_t kUdefParam1 = 1;
inline constexpr std::uint32_t kUdefParam2 = 2;
inline constexpr std::uint32_t kRemoteFunction = 0;     // kSetupRemoteFunc
inline constexpr std::uint32_t kMachineLocTimeHour = 0; // kSetupLocTime422
inline constexpr std::uint32_t kMachineLocTimeMin = 1;
inline constexpr std::uint32_t kMachineLocTimeFrame = 3;
inline constexpr std::uint32_t kSlotHighFsFormIn = 0;   // kSetupSlotParam
inline constexpr std::uint32_t kDIOCascadeFrom = 2;     // kSetupDIOCascade
inline constexpr std::uint32_t kDIOCascadeOutSrcSel = 5;
inline constexpr std::uint32_t kDIOCascadeType = 7;
inline constexpr std::uint32_t kDIOMachineID = 8;
inline constexpr std::uint32_t kDIOCascadeInSource = 2; // kSetupDIOCascadeIO
inline constexpr std::uint32_t kTCEventFrameRate = 5;   // kSetupTCEventParams
inline constexpr std::uint32_t kTCEventNext = 2;        // kSetupTCEventSetting
inline constexpr std::uint32_t kTCEventNumValid = 4;
inline constexpr std::uint32_t kSurr31BusAssign = 0;    // kSetupSurrBusAssign
inline constexpr std::uint32_t kSurr51BusAssign = 1;
inline constexpr std::uint32_t kSurr61BusAssign = 2;
inline constexpr std::uint32_t kRecallSafeOn = 0;       // recall-safe elements
inline constexpr std::uint32_t kRecallSafeMode = 1;
inline constexpr std::uint32_t kIsolateOn = 0;          // output isolation elements
inline constexpr std::uint32_t kIsolateMode = 1;
inline constexpr std::uint32_t kLCDCurrentPage = 0;     // kBackupLCD
inline constexpr std::uint32_t kKeySelectGEQFaderAssign = 40; // kBackupKeySelect
inline constexpr std::uint32_t kKeySelectGEQAutoRestore = 41;
inline constexpr std::uint32_t kKeySelectPreview = 42;
inline constexpr std::uint32_t kLibNow = 0;             // kBackupLibrary
inline constexpr std::uint32_t kLibLast = 1;
inline constexpr std::uint32_t kLibEditFlag = 2;
inline constexpr std::uint32_t kLibEditTitleFlag = 3;
inline constexpr std::uint32_t kLibUndoStatus = 4;
inline constexpr std::uint32_t kLibRecallUndoVariant = 8;
inline constexpr std::uint32_t kLibEditFlagAll = 13;
inline constexpr std::uint32_t kSlotCardInFormEnable = 74; // kBackupDIOSlot
inline constexpr std::uint32_t kSlotCardOutFormEnable = 75;
inline constexpr std::uint32_t kActiveNumInput = 0;     // counter elements
inline constexpr std::uint32_t kActiveNumOutput = 1;
inline constexpr std::uint32_t kNXBInPort = 1;          // kNXBSetup
inline constexpr std::uint32_t kNXBCueMaxNo = 6;
inline constexpr std::uint32_t kNXBMaxNo = 2;           // kNXBScene, kNXBComponentList
inline constexpr std::uint32_t kNXBMatrixSelChOutMax = 2; // kNXBSetup2
inline constexpr std::uint32_t kNXBMonListMax = 6;      // kNXBMonSetup

// Libraries (channels of kBackupLibrary).
inline constexpr std::uint32_t kLibraryCount = 12;

} // namespace procid
