#pragma once
// The related procedures of the memory: the table entries that the
// descriptors name by index.
// Every one has the related-procedure signature: it runs inside a write,
// before the value is stored, and answers nonzero to let the record's value
// be stored or 0 to cancel the store.

#include "mixcore/memory/memtypes.h"

#include <cstdint>

class CElement;

#define RX8C_RELATED_PROC(name) std::int32_t name(CElement** elements, ElemParamRec* rec, unsigned long flags)

// Backup and panel state (related_backup.cpp).
RX8C_RELATED_PROC(BackupEffectDstProc);
RX8C_RELATED_PROC(BackupIndicatorProc);
RX8C_RELATED_PROC(BackupLCDProc);
RX8C_RELATED_PROC(BackupLibraryProc);
RX8C_RELATED_PROC(BackupRecallMuteProc);
RX8C_RELATED_PROC(BackupSoloProc);
RX8C_RELATED_PROC(BackupToMatrixProc);
RX8C_RELATED_PROC(BackupToMixProc);
RX8C_RELATED_PROC(CommentTitleProc);
RX8C_RELATED_PROC(CurrentFsProc);
RX8C_RELATED_PROC(DateTimeProc);
RX8C_RELATED_PROC(EditTitleProc);
RX8C_RELATED_PROC(FileAccessProc);

// Input channels (related_input.cpp), faders and delays (related_fader.cpp),
// the input pan (related_inputpan.cpp).
RX8C_RELATED_PROC(BalanceProc);
RX8C_RELATED_PROC(DelayProc);
RX8C_RELATED_PROC(DCAFaderProc);
RX8C_RELATED_PROC(InputAttProc);
RX8C_RELATED_PROC(InputCompLinkProc);
RX8C_RELATED_PROC(InputCompPairProc);
RX8C_RELATED_PROC(InputCompProc);
RX8C_RELATED_PROC(InputDCAProc);
RX8C_RELATED_PROC(InputEQLinkProc);
RX8C_RELATED_PROC(InputEQProc);
RX8C_RELATED_PROC(InputFaderProc);
RX8C_RELATED_PROC(InputGatePairProc);
RX8C_RELATED_PROC(InputGateProc);
RX8C_RELATED_PROC(InputHPFProc);
RX8C_RELATED_PROC(InputLCRProc);
RX8C_RELATED_PROC(InputMuteProc);
RX8C_RELATED_PROC(InputOnProc);
RX8C_RELATED_PROC(InputPairProc);
RX8C_RELATED_PROC(InputPanProc);

// Surround panning (related_surround.cpp).
RX8C_RELATED_PROC(InputSurroundProc);

// Sends to the mixes (related_tomix.cpp).
RX8C_RELATED_PROC(InputToMixProc);
RX8C_RELATED_PROC(InputToMixPanProc);

// Output channels (related_output.cpp) and pairing and mix types (related_pairing.cpp).
RX8C_RELATED_PROC(MixCompLinkProc);
RX8C_RELATED_PROC(MatrixCompLinkProc);
RX8C_RELATED_PROC(StereoCompLinkProc);
RX8C_RELATED_PROC(MixCompPairProc);
RX8C_RELATED_PROC(MatrixCompPairProc);
RX8C_RELATED_PROC(StereoCompPairProc);
RX8C_RELATED_PROC(MixCompProc);
RX8C_RELATED_PROC(MatrixCompProc);
RX8C_RELATED_PROC(StereoCompProc);
RX8C_RELATED_PROC(MixEQLinkProc);
RX8C_RELATED_PROC(MatrixEQLinkProc);
RX8C_RELATED_PROC(StereoEQLinkProc);
RX8C_RELATED_PROC(MixEQProc);
RX8C_RELATED_PROC(MatrixEQProc);
RX8C_RELATED_PROC(StereoEQProc);
RX8C_RELATED_PROC(MixFaderProc);
RX8C_RELATED_PROC(MatrixFaderProc);
RX8C_RELATED_PROC(StereoFaderProc);
RX8C_RELATED_PROC(MixGroupProc);
RX8C_RELATED_PROC(MatrixGroupProc);
RX8C_RELATED_PROC(StereoGroupProc);
RX8C_RELATED_PROC(MixOnProc);
RX8C_RELATED_PROC(MatrixOnProc);
RX8C_RELATED_PROC(StereoOnProc);
RX8C_RELATED_PROC(MixDCAProc);
RX8C_RELATED_PROC(MatrixDCAProc);
RX8C_RELATED_PROC(StereoDCAProc);
RX8C_RELATED_PROC(MixPairProc);
RX8C_RELATED_PROC(MatrixPairProc);
RX8C_RELATED_PROC(StereoPairProc);
RX8C_RELATED_PROC(MixToMatrixProc);
RX8C_RELATED_PROC(StereoToMatrixProc);
RX8C_RELATED_PROC(MixLCRProc);
RX8C_RELATED_PROC(PEQProc);
RX8C_RELATED_PROC(MixTypeProc);
RX8C_RELATED_PROC(PairProc);

// Key select and mix minus (related_keyselect.cpp).
RX8C_RELATED_PROC(KeySelectProc);
RX8C_RELATED_PROC(MixMinusProc);

// Monitor and cue (related_cue.cpp, related_monitor.cpp).
RX8C_RELATED_PROC(SetupCueOnProc);
RX8C_RELATED_PROC(SetupCueKeyInProc);
RX8C_RELATED_PROC(SetupCueEffectProc);
RX8C_RELATED_PROC(SetupCueExternalProc);
RX8C_RELATED_PROC(SetupCueProc);
RX8C_RELATED_PROC(UseCueProc);
RX8C_RELATED_PROC(MonitorProc);
RX8C_RELATED_PROC(MonCueDelayProc);

// Effects, GEQs and their sources (related_effects.cpp).
RX8C_RELATED_PROC(D2trSrcProc);
RX8C_RELATED_PROC(EffectProc);
RX8C_RELATED_PROC(EffectSrcProc);
RX8C_RELATED_PROC(GEQPEQProc);
RX8C_RELATED_PROC(GEQProc);
RX8C_RELATED_PROC(GEQSrcProc);

// Patch points and output sources (related_patchassign.cpp).
RX8C_RELATED_PROC(PatchAssignInProc);
RX8C_RELATED_PROC(OMNIOutSrcProc);
RX8C_RELATED_PROC(SlotOutSrcProc);

// Setup assignments (related_assign.cpp) and the exclusive GPI outputs (related_gpiexclude.cpp).
RX8C_RELATED_PROC(DCAAssignProc);
RX8C_RELATED_PROC(GPIInProc);
RX8C_RELATED_PROC(GlobalPasteChSelInProc);
RX8C_RELATED_PROC(GlobalPasteChSelOutProc);
RX8C_RELATED_PROC(GlobalPasteChSelOthersProc);
RX8C_RELATED_PROC(NXBComponentProc);
RX8C_RELATED_PROC(NXBMonSetupProc);
RX8C_RELATED_PROC(NXBSceneProc);
RX8C_RELATED_PROC(NXBSetupProc);
RX8C_RELATED_PROC(ExcludeTriggerProc);

// Recall safe, isolation, solo safe and tracking recall (related_recallsafe.cpp).
RX8C_RELATED_PROC(RecallSafeMasterProc);
RX8C_RELATED_PROC(RecallSafeInProc);
RX8C_RELATED_PROC(RecallSafeOutProc);
RX8C_RELATED_PROC(RecallSafeEffectProc);
RX8C_RELATED_PROC(RecallSafeGEQProc);
RX8C_RELATED_PROC(SetupRecallSafeHAProc);
RX8C_RELATED_PROC(SetupRecallSafeInProc);
RX8C_RELATED_PROC(SetupRecallSafeOutProc);
RX8C_RELATED_PROC(OutputIsolateMixProc);
RX8C_RELATED_PROC(OutputIsolateMatrixProc);
RX8C_RELATED_PROC(OutputIsolateStereoProc);
RX8C_RELATED_PROC(SetupSoloSafeProc);
RX8C_RELATED_PROC(TrackingRecallProc);

// Surround setup and monitoring (related_surrsetup.cpp).
RX8C_RELATED_PROC(SurrModeProc);
RX8C_RELATED_PROC(SetupSurrBusGroupProc);
RX8C_RELATED_PROC(SetupSurrBusAssignProc);
RX8C_RELATED_PROC(SetupSurrMoniBusProc);
RX8C_RELATED_PROC(SetupSurrMonitorProc);

// MIDI ports (related_midi.cpp), setup and operation (related_setup.cpp).
RX8C_RELATED_PROC(MIDIRxTxProc);
RX8C_RELATED_PROC(MIDIThruPortProc);
RX8C_RELATED_PROC(TolvaneHostPortProc);
RX8C_RELATED_PROC(SetupRemoteProc);
RX8C_RELATED_PROC(RemoteFuncProc);
RX8C_RELATED_PROC(SetupTalkbackProc);
RX8C_RELATED_PROC(TalkbackDimmerProc);
RX8C_RELATED_PROC(SetupUserDefineProc);
RX8C_RELATED_PROC(UserDefineBankProc);
RX8C_RELATED_PROC(SetupTCEventParamProc);
RX8C_RELATED_PROC(SetupTCEventProc);
RX8C_RELATED_PROC(SetupMeterProc);
RX8C_RELATED_PROC(PreferenceProc);
RX8C_RELATED_PROC(PreferenceByteProc);
RX8C_RELATED_PROC(SetupOscSettingProc);
RX8C_RELATED_PROC(OperationLockProc);
RX8C_RELATED_PROC(OutPortTrimProc);
RX8C_RELATED_PROC(PhantomMasterProc);
RX8C_RELATED_PROC(MuteMasterProc);

// Console configuration (related_config.cpp).
RX8C_RELATED_PROC(SetupDIOCascadeProc);
RX8C_RELATED_PROC(SetupDIOCascadeIOProc);
RX8C_RELATED_PROC(SetupDIOCascadeParamLinkProc);
RX8C_RELATED_PROC(SetupDIOParamProc);
RX8C_RELATED_PROC(SetupKA316Proc);
RX8C_RELATED_PROC(SetupKA316TypeProc);
RX8C_RELATED_PROC(ModelNameProc);
RX8C_RELATED_PROC(PluginProc);
RX8C_RELATED_PROC(PasteFilterInProc);
RX8C_RELATED_PROC(PasteFilterOutProc);
RX8C_RELATED_PROC(VSCOnProc);
RX8C_RELATED_PROC(VSCTableProc);

#undef RX8C_RELATED_PROC
