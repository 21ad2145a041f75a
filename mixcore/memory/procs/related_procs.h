#pragma once
// The related procedures of the channel, backup, selection, cue and
// surround elements: the table entries that the descriptors name by index.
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

#undef RX8C_RELATED_PROC
