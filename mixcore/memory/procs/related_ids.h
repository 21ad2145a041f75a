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

// On switches (kInputOn, kMixOn, kMatrixOn, kStereoOn) and their backups.
inline constexpr std::uint32_t kChannelOn = 0;
// Faders and their backups.
inline constexpr std::uint32_t kFader = 0;
// kInputLCR, kMixLCR.
inline constexpr std::uint32_t kLCROn = 0;
// kInputAttenuator.
inline constexpr std::uint32_t kAttGang = 0;
inline constexpr std::uint32_t kAtt = 1;
// kInputGate.
inline constexpr std::uint32_t kGateLink = 1;
inline constexpr std::uint32_t kGateType = 7;
inline constexpr std::uint32_t kGateThreshold = 12;
// Compressors.
inline constexpr std::uint32_t kCompLink = 1;
// Delays (kInputDelay, kMixDelay, kMatrixDelay, kStereoDelay, kSetupMonitorDelay, kSetupCueDelay).
inline constexpr std::uint32_t kDelayOn = 0;
inline constexpr std::uint32_t kDelayGang = 1;
inline constexpr std::uint32_t kDelayTime = 2;
// EQ elements: the flat key, the filter switches and the band gains.
inline constexpr std::uint32_t kEQFlat = 0;
inline constexpr std::uint32_t kEQHPFOn = 0; // of kInputHPF
inline constexpr std::uint32_t kEQ1HPFOn = 5;
inline constexpr std::uint32_t kEQ4LPFOn = 6;
inline constexpr std::uint32_t kEQ1G = 10;
inline constexpr std::uint32_t kEQ4G = 22;
inline constexpr std::uint32_t kEQ5HPFOn = 25;
inline constexpr std::uint32_t kEQ8LPFOn = 26;
inline constexpr std::uint32_t kEQ8G = 42;
inline constexpr std::uint32_t kEQBandStep = 4;
// DCA elements (kInputDCA ... kStereoDCA): one bit per DCA; kDCAAssignNum.
inline constexpr std::uint32_t kDCAAssign = 0;
inline constexpr std::uint32_t kDCAAssignIn = 0;
inline constexpr std::uint32_t kDCAAssignOut = 1;
inline constexpr std::uint32_t kDCACount = 8;
// kInputToMix besides the sends; kMixSendOn and the others are per mix.
inline constexpr std::uint32_t kInputToMixLoc = 0;
inline constexpr std::uint32_t kFixedMixPan = 1;
inline constexpr std::uint32_t kMixSendStride = 3;
inline constexpr std::uint32_t kMixCount = 24;
inline constexpr std::uint32_t kMixPanCount = 12; // kInputToMixPan: one pan per mix pair
inline constexpr std::int32_t kNominalLevel = 823; // 0 dB on the fader scale
// kMixPostToStereo: the mix's post-to-stereo switch.
inline constexpr std::uint32_t kPostToStereo = 0;
// kInputSurround.
inline constexpr std::uint32_t kSurroundDirection = 0;
inline constexpr std::uint32_t kSurroundLink = 1;
inline constexpr std::uint32_t kSurroundPattLink = 2;
inline constexpr std::uint32_t kSurroundLFE = 3;
inline constexpr std::uint32_t kSurroundDiv = 4;
inline constexpr std::uint32_t kSurroundDivRear = 5;
inline constexpr std::uint32_t kSurroundX = 6;
inline constexpr std::uint32_t kSurroundY = 7;
inline constexpr std::uint32_t kSurroundWidth = 8;
inline constexpr std::uint32_t kSurroundDepth = 9;
inline constexpr std::uint32_t kSurroundOffsetX = 10;
inline constexpr std::uint32_t kSurroundOffsetY = 11;
inline constexpr std::uint32_t kSurroundDivLink = 12;
inline constexpr std::uint32_t kSurroundMode = 0; // of kSceneSurroundMode
// Tracking recall (kSetupTrackingRecallIn ... DCA) and its master.
inline constexpr std::uint32_t kTrackingOn = 0;
inline constexpr std::uint32_t kTrackingOffset = 1;
inline constexpr std::uint32_t kTrackingOffsetLock = 1; // of kSetupTrackingRecallMaster
// kSetupCue.
inline constexpr std::uint32_t kSoloOn = 1;
inline constexpr std::uint32_t kCueActive = 4;
inline constexpr std::uint32_t kMixCueLink = 11;
inline constexpr std::uint32_t kCueSelLink = 12;
inline constexpr std::uint32_t kFaderCueRelease = 13;
inline constexpr std::uint32_t kCueOn = 0; // of every cue and cue-stack element
// kBackupIndicator channels.
inline constexpr std::uint32_t kIndicatorInputLCR = 0;
inline constexpr std::uint32_t kIndicatorMixLCR = 1;
inline constexpr std::uint32_t kIndicatorCueFirst = 2;
inline constexpr std::uint32_t kIndicatorCueLast = 9;
inline constexpr std::uint32_t kIndicatorKeyIn = 7;
// kBackupKeySelect.
inline constexpr std::uint32_t kKeySelectEncMix = 2;
inline constexpr std::uint32_t kKeySelectInLayer = 4;
inline constexpr std::uint32_t kKeySelectStLayer = 5;
inline constexpr std::uint32_t kKeySelectMixLayer = 8;
inline constexpr std::uint32_t kKeySelectLeftMeterLayer = 9;
inline constexpr std::uint32_t kKeySelectRightMeterLayer = 10;
inline constexpr std::uint32_t kKeySelectMeterLayer = 11;
inline constexpr std::uint32_t kKeySelectPeakHold = 12;
inline constexpr std::uint32_t kKeySelectSelCh = 15;
inline constexpr std::uint32_t kKeySelectOut = 17;
inline constexpr std::uint32_t kKeySelectMix = 18;
inline constexpr std::uint32_t kKeySelectMatrix = 19;
inline constexpr std::uint32_t kKeySelectStereo = 20;
inline constexpr std::uint32_t kKeySelectStereoIn1 = 21;
inline constexpr std::uint32_t kKeySelectFxRtn1 = 25;
inline constexpr std::uint32_t kKeySelectStereoA = 29;
inline constexpr std::uint32_t kKeySelectStereoB = 30;
inline constexpr std::uint32_t kKeySelectSelRmt1 = 31;
inline constexpr std::uint32_t kKeySelectSelRmt4 = 34;
inline constexpr std::uint32_t kKeySelectMuteDCAGroup = 38;
inline constexpr std::uint32_t kKeySelectDCA = 39;
inline constexpr std::uint32_t kKeySelectGEQFaderAssign = 40;
inline constexpr std::uint32_t kKeySelectGEQAutoRestore = 41;
inline constexpr std::uint32_t kKeySelectPreview = 42;
inline constexpr std::uint32_t kKeySelectPanLink = 44;
inline constexpr std::uint32_t kKeySelectEffLink = 45;
inline constexpr std::uint32_t kKeySelectPEQAssignSel = 48;
// kBackupMixMinus.
inline constexpr std::uint32_t kMixMinusInput = 0;   // kInputChannel
inline constexpr std::uint32_t kMixMinusMix = 1;     // kMixChannel
inline constexpr std::uint32_t kDoMixMinus = 2;
// kBackupToMix, kBackupToMatrix.
inline constexpr std::uint32_t kShortCut = 0;
inline constexpr std::uint32_t kLayerChanged = 1;
// kBackupUseCue: kUseCueDCA, kUseCueMute, kUseCueInEQ, kUseCueInComp, kUseCueOutEQ, kUseCueOutComp.
inline constexpr std::uint32_t kUseCueDCA = 0;
inline constexpr std::uint32_t kUseCueMute = 1;
inline constexpr std::uint32_t kUseCueInEQ = 2;
inline constexpr std::uint32_t kUseCueInComp = 3;
inline constexpr std::uint32_t kUseCueOutEQ = 4;
inline constexpr std::uint32_t kUseCueOutComp = 5;
// kBackupLCD.
inline constexpr std::uint32_t kLCDCurrentPage = 0;
// kBackupLibrary.
inline constexpr std::uint32_t kLibNow = 0;
inline constexpr std::uint32_t kLibLast = 1;
inline constexpr std::uint32_t kLibEditTitleFlag = 3;
inline constexpr std::uint32_t kLibUndoStatus = 4;
inline constexpr std::uint32_t kLibStoreUndoNum = 5;
inline constexpr std::uint32_t kLibRecallUndoNum = 6;
inline constexpr std::uint32_t kLibClearUndoNum = 9;
inline constexpr std::uint32_t kLibEditCopyStatus = 10;
inline constexpr std::uint32_t kLibEditUndoStatus = 11;
inline constexpr std::uint32_t kLibEditUndoNum = 12;
// kBackupSolo.
inline constexpr std::uint32_t kSoloGlobal = 1;
// kSetupPreference channels and kSetupPreferenceByte channel 0.
inline constexpr std::uint32_t kPreference = 0;
inline constexpr std::uint32_t kPrefMeterFollowsMixLayer = 21;
inline constexpr std::uint32_t kPrefEncoderFollowsMix = 42;
inline constexpr std::uint32_t kPrefByteMeterLayerMode = 0;
// kSetupMeterSetup.
inline constexpr std::uint32_t kMeterSetupPeakHold = 4;
// kSetupRemote: the four learn switches.
inline constexpr std::uint32_t kSetupRemoteOnLearn = 3;
inline constexpr std::uint32_t kSetupRemoteEncLearn = 6;
// kSetupGPICalibration.
inline constexpr std::uint32_t kGPICalibOn = 2;
// kSetupDCAAssign banks.
inline constexpr std::uint32_t kDCAAssign1 = 0;
inline constexpr std::uint32_t kMachineAssign = 8;
inline constexpr std::uint32_t kInputChAssign = 9;
inline constexpr std::uint32_t kStinFxrtnAssign = 10;
// kSetupSlotParam.
inline constexpr std::uint32_t kSlotHighFsFormIn = 0;
inline constexpr std::uint32_t kSlotHighFsFormOut = 1;
inline constexpr std::uint32_t kSlotCount = 4;
// kBackupCurrentFs.
inline constexpr std::uint32_t kCurrentFs = 0;
// kSetupDIOCascade.
inline constexpr std::uint32_t kDIOCascadeType = 7;
// kSetupMonitor.
inline constexpr std::uint32_t kMonitorStereoA = 1;
inline constexpr std::uint32_t kMonitorStereoLCR = 3;
inline constexpr std::uint32_t kMonitorDefineAssignL = 4;
inline constexpr std::uint32_t kMonitorDefineAssignR = 5;

// kSceneInPatchLink, kSceneOutPatchLink: the scene carries the patch whole.
inline constexpr std::uint32_t kLinkOn = 0;
// Insert switches (kInputInsert, kMixInsert, kMatrixInsert, kStereoInsert, kSetupMonitorInsert).
inline constexpr std::uint32_t kInsertOn = 0;
// Patch points and GEQ sources: one source number in parameter 0.
inline constexpr std::uint32_t kPatchSource = 0;
// kGEQ.
inline constexpr std::uint32_t kGEQLink = 0;
inline constexpr std::uint32_t kGEQOn = 1;
inline constexpr std::uint32_t kGEQFlat = 2;
inline constexpr std::uint32_t kGEQLimitType = 3;
inline constexpr std::uint32_t kGEQGain1 = 4;
inline constexpr std::uint32_t kGEQGain31 = 34;
// kEffect.
inline constexpr std::uint32_t kTitle1 = 0;
inline constexpr std::uint32_t kTitle4 = 3;
inline constexpr std::uint32_t kEffectType = 10;
inline constexpr std::uint32_t kEffectParam1 = 11;
inline constexpr std::uint32_t kEffectParam32 = 42;
// kPlugin; kBackupDIOSlot.
inline constexpr std::uint32_t kPluginTarget = 3;
inline constexpr std::uint32_t kSlotCardID = 0;
// Recall-safe elements (scene and setup) and their counters.
inline constexpr std::uint32_t kRecallSafeOn = 0;
inline constexpr std::uint32_t kRecallSafeMode = 1;
inline constexpr std::uint32_t kActiveNumInput = 0;
inline constexpr std::uint32_t kActiveNumOutput = 1;
inline constexpr std::uint32_t kHeadAmpCounter = 10; // channel of kBackupNumRecallSafe
// kSoloSafe of kSetupSoloSafeInput ... kSetupSoloSafeStereo.
inline constexpr std::uint32_t kSoloSafe = 0;
// kSetupSurrBusGroup, kSetupSurrBusAssign.
inline constexpr std::uint32_t kSurrBusGroup = 0;
// kMixPair, parameter 1: kPairFS.
inline constexpr std::uint32_t kPairFS = 1;
// kSetupSurrMonitor.
inline constexpr std::uint32_t kMonitorMatrix = 0;
inline constexpr std::uint32_t kBassManagePattern = 29;
inline constexpr std::uint32_t kBassManageHPF = 31;
inline constexpr std::uint32_t kBassManageHPF2 = 32;
inline constexpr std::uint32_t kBassManageHPF3 = 33;
inline constexpr std::uint32_t kBassManageLPF1 = 34;
inline constexpr std::uint32_t kBassManageLPF2 = 35;
inline constexpr std::uint32_t kBassManageATT = 36;
inline constexpr std::uint32_t kBassManageATT2 = 37;
inline constexpr std::uint32_t kBassManageAMP = 38;
inline constexpr std::uint32_t kMonitorBusSolo = 41;
inline constexpr std::uint32_t kSurrMonitorSPL85 = 43;
inline constexpr std::uint32_t kMonitorSurrSPL85Level = 44;
inline constexpr std::uint32_t kSnapToSPL85 = 45;
inline constexpr std::uint32_t kSpeakerOscOn = 46;
inline constexpr std::uint32_t kSpeakerOscRotOn = 47;
// kSetupSurrMoniBus.
inline constexpr std::uint32_t kMonitorBusOn = 2;
inline constexpr std::uint32_t kMonitorBusOnBK = 3;
inline constexpr std::uint32_t kSpeakerOscBus = 4;
inline constexpr std::uint32_t kMonitorBuses = 8;
// kSetupMonitor, parameter 12: the present surround monitor level.
inline constexpr std::uint32_t kMonitorSurrLevel = 12;
// MIDI functions (kSetupMIDIRx, kSetupMIDITx, kSetupMIDIThruPort, kSetupTolvaneHostPort).
inline constexpr std::uint32_t kMIDITerminal = 0;
inline constexpr std::uint32_t kMIDIPortNum = 1;
// kSetupTalkback; kSetupTalkbackDimmer.
inline constexpr std::uint32_t kTalkbackOn = 0;
inline constexpr std::uint32_t kTalkbackNeverLatch = 3;
inline constexpr std::uint32_t kTalkbackDimmerOn = 0;
// kSetupUserDefine; kBackupSurrParam.
inline constexpr std::uint32_t kUdefFunc = 0;
inline constexpr std::uint32_t kUdefParam1 = 1;
inline constexpr std::uint32_t kUdefParam2 = 2;
inline constexpr std::uint32_t kGrab = 0;
// kSetupTCEventParams; kSetupTCEventValid.
inline constexpr std::uint32_t kTCEventFrameRate = 5;
inline constexpr std::uint32_t kTCEventOffsetTime = 6;
inline constexpr std::uint32_t kTCEventStartTime = 7;
inline constexpr std::uint32_t kTCEventValid = 0;
// kSetupMeterSetup.
inline constexpr std::uint32_t kMeterSetupFastFall = 5;
// kSetupPreference switch 22 mirrors the meter fast fall.
inline constexpr std::uint32_t kPrefFastFall = 22;
// kSetupOscSetting.
inline constexpr std::uint32_t kOscSettingForm = 1;
inline constexpr std::uint32_t kOscSettingLevel1 = 2;
inline constexpr std::uint32_t kOscSettingLevel2 = 3;
// kBackupOperationLock: the two passwords, two halves each.
inline constexpr std::uint32_t kConsolePassword2 = 3;
// kBackupOutTrimParam.
inline constexpr std::uint32_t kOutPortTrimInit = 1;
inline constexpr std::uint32_t kOutPortLevel = 0; // of kBackupOutTrimLevel
// kSetupGPIInput, kSetupGPIOutput, kSetupFaderStart, kBackupExcludeTrigger.
inline constexpr std::uint32_t kGPIFunc = 1;
inline constexpr std::uint32_t kGPIParam = 2;
inline constexpr std::uint32_t kGPIFaderMode = 2;
inline constexpr std::uint32_t kGPIFaderCh = 3;
inline constexpr std::uint32_t kGPIUdefMode = 4;
inline constexpr std::uint32_t kGPIUdefKey = 5;
inline constexpr std::uint32_t kFaderStartType = 0;
inline constexpr std::uint32_t kFaderStartParam1 = 1;
inline constexpr std::uint32_t kFaderStartParam2 = 2;
inline constexpr std::uint32_t kTriggerChannel = 0;
// Network bridge: kNXBSetup, kNXBScene, kNXBComponent, kNXBMonSetup.
inline constexpr std::uint32_t kNXBInPort = 1;
inline constexpr std::uint32_t kNXBPage = 7;
inline constexpr std::uint32_t kNXBOutPort = 8;
inline constexpr std::uint32_t kNXBMonitorPort = 9;
inline constexpr std::uint32_t kNXBPort = 11;
inline constexpr std::uint32_t kNXBNowNo = 0;
inline constexpr std::uint32_t kNXBLastNo = 1;
inline constexpr std::uint32_t kNXBType = 0;
inline constexpr std::uint32_t kNXBMonListNow = 4;
inline constexpr std::uint32_t kNXBMonListLast = 5;
inline constexpr std::uint32_t kNXBMonListMax = 6;
// kSetupDIOCascade (kDIOCascadeType and kDIOMemSyncStatus above).
inline constexpr std::uint32_t kDIOCascadeFrom = 2;
inline constexpr std::uint32_t kDIOCascadeTo = 3;
inline constexpr std::uint32_t kDIOCascadeInPortSel = 4;
inline constexpr std::uint32_t kDIOCascadeOutSrcSel = 5;
inline constexpr std::uint32_t kDIOCascadeOn = 6;
inline constexpr std::uint32_t kDIOMemSyncStart = 9;
// kSetupDIOCascadeIO.
inline constexpr std::uint32_t kDIOCascadeInOn = 0;
inline constexpr std::uint32_t kDIOCascadeOutOn = 1;
inline constexpr std::uint32_t kDIOCascadeInSource = 2;
// kKA316Host.
inline constexpr std::uint32_t kKA316HostID = 0;
// kBackupModelName: the eight characters, four per word.
inline constexpr std::uint32_t kModelName1 = 0;
inline constexpr std::uint32_t kModelName2 = 1;
// kSetupVSCOn, kSetupVSCTable.
inline constexpr std::uint32_t kVSCOn = 0;
inline constexpr std::uint32_t kVSCTable = 0;

// Library kinds.
inline constexpr std::uint32_t kSceneLibrary = 0;
inline constexpr std::uint32_t kInPatchLibrary = 1;
inline constexpr std::uint32_t kOutPatchLibrary = 2;
inline constexpr std::uint32_t kHeadAmpLibrary = 11;
} // namespace relid
