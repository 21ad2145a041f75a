#pragma once
// The exception procedures: the console's rules that decide, before a value
// is stored, whether the change is allowed, how it is rounded and where it
// belongs. Each takes the element array, the write's record and the write's
// dirty flags and answers 0 (go on with the record as left), a memory
// result code (refused), -18 (locked) or -19 (the procedure stored it).
//
// gExceptionProcTable (exceptionprocs.cpp) binds them by index; other
// procedures may call them directly (for example the lock rules of the
// patch libraries).

#include "mixcore/memory/memtypes.h"

class CElement;

// The function type of a table procedure (ExceptionProc points to one).
using ExceptionProcFunction = std::int32_t(CElement** elements, ElemParamRec* rec, unsigned long dirty);

// Table entries, in index order.
ExceptionProcFunction DummyExceptionProc;           // 0
ExceptionProcFunction KA316ExceptionProc;           // 1
ExceptionProcFunction KA316GainExceptionProc;       // 2
ExceptionProcFunction KA316HostIDExceptionProc;     // 3
ExceptionProcFunction BackupFaderExceptionProc;     // 4
ExceptionProcFunction BackupPanExceptionProc;       // 5
ExceptionProcFunction BalanceExceptionProc;         // 6
ExceptionProcFunction CueDCAExceptionProc;          // 7
ExceptionProcFunction CueEffectExceptionProc;       // 8
ExceptionProcFunction CueExternalExceptionProc;     // 9
ExceptionProcFunction CueInputExceptionProc;        // 10
ExceptionProcFunction CueKeyInExceptionProc;        // 11
ExceptionProcFunction CueMatrixExceptionProc;       // 12
ExceptionProcFunction CueMixExceptionProc;          // 13
ExceptionProcFunction CueStereoExceptionProc;       // 14
ExceptionProcFunction DCAAssignExceptionProc;       // 15
ExceptionProcFunction DCAMuteOnExceptionProc;       // 16
ExceptionProcFunction NXBInPortExceptionProc;       // 17
ExceptionProcFunction NXBMoniPortExceptionProc;     // 18
ExceptionProcFunction NXBOutPortExceptionProc;      // 19
ExceptionProcFunction NXBPageExceptionProc;         // 20
ExceptionProcFunction NXBParamExceptionProc;        // 21
ExceptionProcFunction DitherExceptionProc;          // 22
ExceptionProcFunction EffectAddOnExceptionProc;     // 23
ExceptionProcFunction EffectDstExceptionProc;       // 24
ExceptionProcFunction EffectExceptionProc;          // 25
ExceptionProcFunction EffectSrcExceptionProc;       // 26
ExceptionProcFunction FxReturnExceptionProc;        // 27
ExceptionProcFunction GEQExceptionProc;             // 28
ExceptionProcFunction GEQSrcExceptionProc;          // 29
ExceptionProcFunction GPICalibSelExceptionProc;     // 30
ExceptionProcFunction GainExceptionProc;            // 31
ExceptionProcFunction GeqPeqExceptionProc;          // 32
ExceptionProcFunction InChOnExceptionProc;          // 33
ExceptionProcFunction InD2trSrcExceptionProc;       // 34
ExceptionProcFunction InEffectSrcExceptionProc;     // 35
ExceptionProcFunction InGEQSrcExceptionProc;        // 36
ExceptionProcFunction InOMNIOutSrcExceptionProc;    // 37
ExceptionProcFunction InPatchExceptionProc;         // 38
ExceptionProcFunction InPatchInExceptionProc;       // 39
ExceptionProcFunction InSlotOutSrcExceptionProc;    // 40
ExceptionProcFunction InhibitExceptionProc;         // 41
ExceptionProcFunction InputCompPairExceptionProc;   // 42
ExceptionProcFunction InputPairExceptionProc;       // 43
ExceptionProcFunction InputPanExceptionProc;        // 44
ExceptionProcFunction IsolateCompExceptionProc;     // 45
ExceptionProcFunction IsolateDelayExceptionProc;    // 46
ExceptionProcFunction IsolateEQExceptionProc;       // 47
ExceptionProcFunction IsolateEQGainExceptionProc;   // 48
ExceptionProcFunction IsolateFaderExceptionProc;    // 49
ExceptionProcFunction IsolateInsertExceptionProc;   // 50
ExceptionProcFunction IsolateOutputExceptionProc;   // 51
ExceptionProcFunction IsolateToMatrixExceptionProc; // 52
ExceptionProcFunction IsolateToMixExceptionProc;    // 53
ExceptionProcFunction MIDIMessageExceptionProc;     // 54
ExceptionProcFunction MatrixCompPairExceptionProc;  // 55
ExceptionProcFunction MixCompPairExceptionProc;     // 56
ExceptionProcFunction MixPanExceptionProc;          // 57
ExceptionProcFunction MixSendExceptionProc;         // 58
ExceptionProcFunction MixToStOnExceptionProc;       // 59
ExceptionProcFunction MixTypeExceptionProc;         // 60
ExceptionProcFunction MixerSetupExceptionProc;      // 61
ExceptionProcFunction Mul10ExceptionProc;           // 62
ExceptionProcFunction NumActiveFxExceptionProc;     // 63
ExceptionProcFunction OutChOnExceptionProc;         // 64
ExceptionProcFunction OutCompLinkExceptionProc;     // 65
ExceptionProcFunction OutD2trSrcExceptionProc;      // 66
ExceptionProcFunction OutDCAExceptionProc;          // 67
ExceptionProcFunction OutEQExceptionProc;           // 68
ExceptionProcFunction OutEffectSrcExceptionProc;    // 69
ExceptionProcFunction OutFadeTimeExceptionProc;     // 70
ExceptionProcFunction OutGEQSrcExceptionProc;       // 71
ExceptionProcFunction OutInsertInputExceptionProc;  // 72
ExceptionProcFunction OutOMNIOutSrcExceptionProc;   // 73
ExceptionProcFunction OutPairExceptionProc;         // 74
ExceptionProcFunction OutPatchExceptionProc;        // 75
ExceptionProcFunction OutSlotOutSrcExceptionProc;   // 76
ExceptionProcFunction PEQExceptionProc;             // 77
ExceptionProcFunction ParameterLockExceptionProc;   // 78
ExceptionProcFunction PasteFilterExceptionProc;     // 79
ExceptionProcFunction PatchInInsertExceptionProc;   // 80
ExceptionProcFunction PhantomMasterExceptionProc;   // 81
ExceptionProcFunction PreviewExceptionProc;         // 82
ExceptionProcFunction RecallSafeHAExceptionProc;    // 83
ExceptionProcFunction RecallSafeInExceptionProc;    // 84
ExceptionProcFunction SetupKA316ExceptionProc;      // 85
ExceptionProcFunction SoloSafeExceptionProc;        // 86
ExceptionProcFunction StereoCompPairExceptionProc;  // 87
ExceptionProcFunction StereoMonoExceptionProc;      // 88
ExceptionProcFunction SurrBusAssignExceptionProc;   // 89
ExceptionProcFunction TCStatusExceptionProc;        // 90
ExceptionProcFunction TimeCodeExceptionProc;        // 91
ExceptionProcFunction TrackingRecallExceptionProc;  // 92
ExceptionProcFunction VSCOnExceptionProc;           // 93
ExceptionProcFunction VSCTableExceptionProc;        // 94
ExceptionProcFunction WCExceptionProc;              // 95

// Reached only through EffectExceptionProc (the effect type).
ExceptionProcFunction EffectTypeExceptionProc;

// Shared routines without a table entry.

// Cascade link of output dynamics and EQ: redirects the record to the
// cascade-linked channel of the same link group (always 0).
struct LinkElmRow {
    std::uint32_t element;     // the written element
    std::uint32_t linkElement; // the element holding its link group
};
struct LinkRow {
    std::uint32_t linkElement;
    std::uint32_t cascadeLinkElement;
    std::uint32_t targetElement;
};
struct CascadeLinkTables {
    const LinkElmRow* linkElements; // three rows
    const LinkRow* links;           // two rows
};
extern const CascadeLinkTables kCompCascadeTables;
extern const CascadeLinkTables kEQCascadeTables;
std::int32_t LinkAndCascadeLinkSub(CElement** elements, ElemParamRec* rec, const CascadeLinkTables& tables);

// A cue cannot be switched on while its fader (element fader, or the backup
// fader) is open and cue release by fader is set (-3).
std::int32_t CueExceptionCommon(CElement** elements, const ElemParamRec* rec, std::uint32_t fader,
                                std::uint32_t backupFader);
// This console has no separate cue processor to forward to: always 0.
std::int32_t CueRedirectToMainCPU(CElement** elements, ElemParamRec* rec);
