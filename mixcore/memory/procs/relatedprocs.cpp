// The related-change procedures, by table index. A descriptor names its
// element's procedure by index; the index of each procedure comes from the
// procedure sheet (procedureindex.h), so the bindings below follow it.
#include "mixcore/memory/procs/proctables.h"

#include "mixcore/memory/data/procedureindex.h"
#include "mixcore/memory/procs/related_jobs.h"
#include "mixcore/memory/procs/related_ka316.h"
#include "mixcore/memory/procs/related_procs.h"

namespace {

// Each row pairs a table index with a procedure and its printable name. Row 0 binds
// DummyRelatedProc to index 0 directly. Every other row takes its index from RelatedProcIndex
// through RX8C_BIND, so a row's place in this list, and the group it sits under, has no bearing on
// its index. A new related procedure needs both an entry in the procedure sheet and a row here. If
// only the row is added, nothing in this file gives it an index. If only the sheet entry is added,
// the index gets no procedure from this list.
constexpr ProcBinding<RelatedProc> kBindings[] = {
    {0, DummyRelatedProc, "DummyRelatedProc"},
    RX8C_BIND(RelatedProcIndex, KA316Proc),
    // Backup and panel state.
    RX8C_BIND(RelatedProcIndex, BackupEffectDstProc),
    RX8C_BIND(RelatedProcIndex, BackupIndicatorProc),
    RX8C_BIND(RelatedProcIndex, BackupLCDProc),
    RX8C_BIND(RelatedProcIndex, BackupLibraryProc),
    RX8C_BIND(RelatedProcIndex, BackupRecallMuteProc),
    RX8C_BIND(RelatedProcIndex, BackupSoloProc),
    RX8C_BIND(RelatedProcIndex, BackupToMatrixProc),
    RX8C_BIND(RelatedProcIndex, BackupToMixProc),
    RX8C_BIND(RelatedProcIndex, CommentTitleProc),
    RX8C_BIND(RelatedProcIndex, CurrentFsProc),
    RX8C_BIND(RelatedProcIndex, DateTimeProc),
    RX8C_BIND(RelatedProcIndex, EditTitleProc),
    RX8C_BIND(RelatedProcIndex, FileAccessProc),
    // Input channels, faders and delays.
    RX8C_BIND(RelatedProcIndex, BalanceProc),
    RX8C_BIND(RelatedProcIndex, DelayProc),
    RX8C_BIND(RelatedProcIndex, DCAFaderProc),
    RX8C_BIND(RelatedProcIndex, InputAttProc),
    RX8C_BIND(RelatedProcIndex, InputCompLinkProc),
    RX8C_BIND(RelatedProcIndex, InputCompPairProc),
    RX8C_BIND(RelatedProcIndex, InputCompProc),
    RX8C_BIND(RelatedProcIndex, InputDCAProc),
    RX8C_BIND(RelatedProcIndex, InputEQLinkProc),
    RX8C_BIND(RelatedProcIndex, InputEQProc),
    RX8C_BIND(RelatedProcIndex, InputFaderProc),
    RX8C_BIND(RelatedProcIndex, InputGatePairProc),
    RX8C_BIND(RelatedProcIndex, InputGateProc),
    RX8C_BIND(RelatedProcIndex, InputHPFProc),
    RX8C_BIND(RelatedProcIndex, InputLCRProc),
    RX8C_BIND(RelatedProcIndex, InputMuteProc),
    RX8C_BIND(RelatedProcIndex, InputOnProc),
    RX8C_BIND(RelatedProcIndex, InputPairProc),
    RX8C_BIND(RelatedProcIndex, InputPanProc),
    // Surround panning and the sends to the mixes.
    RX8C_BIND(RelatedProcIndex, InputSurroundProc),
    RX8C_BIND(RelatedProcIndex, InputToMixProc),
    RX8C_BIND(RelatedProcIndex, InputToMixPanProc),
    // Output channels, pairs and mix types.
    RX8C_BIND(RelatedProcIndex, MixCompLinkProc),
    RX8C_BIND(RelatedProcIndex, MatrixCompLinkProc),
    RX8C_BIND(RelatedProcIndex, StereoCompLinkProc),
    RX8C_BIND(RelatedProcIndex, MixCompPairProc),
    RX8C_BIND(RelatedProcIndex, MatrixCompPairProc),
    RX8C_BIND(RelatedProcIndex, StereoCompPairProc),
    RX8C_BIND(RelatedProcIndex, MixCompProc),
    RX8C_BIND(RelatedProcIndex, MatrixCompProc),
    RX8C_BIND(RelatedProcIndex, StereoCompProc),
    RX8C_BIND(RelatedProcIndex, MixEQLinkProc),
    RX8C_BIND(RelatedProcIndex, MatrixEQLinkProc),
    RX8C_BIND(RelatedProcIndex, StereoEQLinkProc),
    RX8C_BIND(RelatedProcIndex, MixEQProc),
    RX8C_BIND(RelatedProcIndex, MatrixEQProc),
    RX8C_BIND(RelatedProcIndex, StereoEQProc),
    RX8C_BIND(RelatedProcIndex, MixFaderProc),
    RX8C_BIND(RelatedProcIndex, MatrixFaderProc),
    RX8C_BIND(RelatedProcIndex, StereoFaderProc),
    RX8C_BIND(RelatedProcIndex, MixGroupProc),
    RX8C_BIND(RelatedProcIndex, MatrixGroupProc),
    RX8C_BIND(RelatedProcIndex, StereoGroupProc),
    RX8C_BIND(RelatedProcIndex, MixOnProc),
    RX8C_BIND(RelatedProcIndex, MatrixOnProc),
    RX8C_BIND(RelatedProcIndex, StereoOnProc),
    RX8C_BIND(RelatedProcIndex, MixDCAProc),
    RX8C_BIND(RelatedProcIndex, MatrixDCAProc),
    RX8C_BIND(RelatedProcIndex, StereoDCAProc),
    RX8C_BIND(RelatedProcIndex, MixPairProc),
    RX8C_BIND(RelatedProcIndex, MatrixPairProc),
    RX8C_BIND(RelatedProcIndex, StereoPairProc),
    RX8C_BIND(RelatedProcIndex, MixToMatrixProc),
    RX8C_BIND(RelatedProcIndex, StereoToMatrixProc),
    RX8C_BIND(RelatedProcIndex, MixLCRProc),
    RX8C_BIND(RelatedProcIndex, PEQProc),
    RX8C_BIND(RelatedProcIndex, MixTypeProc),
    RX8C_BIND(RelatedProcIndex, PairProc),
    // Key select, mix minus, monitor and cue.
    RX8C_BIND(RelatedProcIndex, KeySelectProc),
    RX8C_BIND(RelatedProcIndex, MixMinusProc),
    RX8C_BIND(RelatedProcIndex, SetupCueOnProc),
    RX8C_BIND(RelatedProcIndex, SetupCueKeyInProc),
    RX8C_BIND(RelatedProcIndex, SetupCueEffectProc),
    RX8C_BIND(RelatedProcIndex, SetupCueExternalProc),
    RX8C_BIND(RelatedProcIndex, SetupCueProc),
    RX8C_BIND(RelatedProcIndex, UseCueProc),
    RX8C_BIND(RelatedProcIndex, MonitorProc),
    RX8C_BIND(RelatedProcIndex, MonCueDelayProc),
    // Effects, GEQs and their sources; patch points and output sources.
    RX8C_BIND(RelatedProcIndex, D2trSrcProc),
    RX8C_BIND(RelatedProcIndex, EffectProc),
    RX8C_BIND(RelatedProcIndex, EffectSrcProc),
    RX8C_BIND(RelatedProcIndex, GEQPEQProc),
    RX8C_BIND(RelatedProcIndex, GEQProc),
    RX8C_BIND(RelatedProcIndex, GEQSrcProc),
    RX8C_BIND(RelatedProcIndex, PatchAssignInProc),
    RX8C_BIND(RelatedProcIndex, OMNIOutSrcProc),
    RX8C_BIND(RelatedProcIndex, SlotOutSrcProc),
    // Setup assignments and the exclusive GPI outputs.
    RX8C_BIND(RelatedProcIndex, DCAAssignProc),
    RX8C_BIND(RelatedProcIndex, GPIInProc),
    RX8C_BIND(RelatedProcIndex, GlobalPasteChSelInProc),
    RX8C_BIND(RelatedProcIndex, GlobalPasteChSelOutProc),
    RX8C_BIND(RelatedProcIndex, GlobalPasteChSelOthersProc),
    RX8C_BIND(RelatedProcIndex, NXBComponentProc),
    RX8C_BIND(RelatedProcIndex, NXBMonSetupProc),
    RX8C_BIND(RelatedProcIndex, NXBSceneProc),
    RX8C_BIND(RelatedProcIndex, NXBSetupProc),
    RX8C_BIND(RelatedProcIndex, ExcludeTriggerProc),
    // Recall safe, isolation, solo safe and tracking recall.
    RX8C_BIND(RelatedProcIndex, RecallSafeMasterProc),
    RX8C_BIND(RelatedProcIndex, RecallSafeInProc),
    RX8C_BIND(RelatedProcIndex, RecallSafeOutProc),
    RX8C_BIND(RelatedProcIndex, RecallSafeEffectProc),
    RX8C_BIND(RelatedProcIndex, RecallSafeGEQProc),
    RX8C_BIND(RelatedProcIndex, SetupRecallSafeHAProc),
    RX8C_BIND(RelatedProcIndex, SetupRecallSafeInProc),
    RX8C_BIND(RelatedProcIndex, SetupRecallSafeOutProc),
    RX8C_BIND(RelatedProcIndex, OutputIsolateMixProc),
    RX8C_BIND(RelatedProcIndex, OutputIsolateMatrixProc),
    RX8C_BIND(RelatedProcIndex, OutputIsolateStereoProc),
    RX8C_BIND(RelatedProcIndex, SetupSoloSafeProc),
    RX8C_BIND(RelatedProcIndex, TrackingRecallProc),
    // Surround setup and monitoring.
    RX8C_BIND(RelatedProcIndex, SurrModeProc),
    RX8C_BIND(RelatedProcIndex, SetupSurrBusGroupProc),
    RX8C_BIND(RelatedProcIndex, SetupSurrBusAssignProc),
    RX8C_BIND(RelatedProcIndex, SetupSurrMoniBusProc),
    RX8C_BIND(RelatedProcIndex, SetupSurrMonitorProc),
    // MIDI ports, setup and operation.
    RX8C_BIND(RelatedProcIndex, MIDIRxTxProc),
    RX8C_BIND(RelatedProcIndex, MIDIThruPortProc),
    RX8C_BIND(RelatedProcIndex, TolvaneHostPortProc),
    RX8C_BIND(RelatedProcIndex, SetupRemoteProc),
    RX8C_BIND(RelatedProcIndex, RemoteFuncProc),
    RX8C_BIND(RelatedProcIndex, SetupTalkbackProc),
    RX8C_BIND(RelatedProcIndex, TalkbackDimmerProc),
    RX8C_BIND(RelatedProcIndex, SetupUserDefineProc),
    RX8C_BIND(RelatedProcIndex, UserDefineBankProc),
    RX8C_BIND(RelatedProcIndex, SetupTCEventParamProc),
    RX8C_BIND(RelatedProcIndex, SetupTCEventProc),
    RX8C_BIND(RelatedProcIndex, SetupMeterProc),
    RX8C_BIND(RelatedProcIndex, PreferenceProc),
    RX8C_BIND(RelatedProcIndex, PreferenceByteProc),
    RX8C_BIND(RelatedProcIndex, SetupOscSettingProc),
    RX8C_BIND(RelatedProcIndex, OperationLockProc),
    RX8C_BIND(RelatedProcIndex, OutPortTrimProc),
    RX8C_BIND(RelatedProcIndex, PhantomMasterProc),
    RX8C_BIND(RelatedProcIndex, MuteMasterProc),
    // Console configuration.
    RX8C_BIND(RelatedProcIndex, SetupDIOCascadeProc),
    RX8C_BIND(RelatedProcIndex, SetupDIOCascadeIOProc),
    RX8C_BIND(RelatedProcIndex, SetupDIOCascadeParamLinkProc),
    RX8C_BIND(RelatedProcIndex, SetupDIOParamProc),
    RX8C_BIND(RelatedProcIndex, SetupKA316Proc),
    RX8C_BIND(RelatedProcIndex, SetupKA316TypeProc),
    RX8C_BIND(RelatedProcIndex, ModelNameProc),
    RX8C_BIND(RelatedProcIndex, PluginProc),
    RX8C_BIND(RelatedProcIndex, PasteFilterInProc),
    RX8C_BIND(RelatedProcIndex, PasteFilterOutProc),
    RX8C_BIND(RelatedProcIndex, VSCOnProc),
    RX8C_BIND(RelatedProcIndex, VSCTableProc),
};
// This check runs at compile time over every row. Two rows that name the same index, or an index
// at or above ProcTableSize::kRelated, stop the build here instead of silently overwriting a slot
// or writing past the table. Keep it next to kBindings so that any edit to the rows is checked
// against it.
static_assert(procbind::valid<ProcTableSize::kRelated>(kBindings),
              "each related procedure needs its own index below the table size");

} // namespace

// This pins the table size. Descriptors store plain indices into gRelatedProcTable, so if the
// procedure sheet changes ProcTableSize::kRelated, the build stops here. Every index that elements
// already hold must then be checked against the new layout before this number is updated.
static_assert(ProcTableSize::kRelated == 154);
// procbind::table builds the whole array from kBindings while compiling. constinit makes the array
// statically initialized, so it is already filled before any dynamic initializer runs. Code in
// another translation unit can therefore index it during static startup without depending on
// initialization order. A descriptor's procedure index selects the entry it calls.
constinit const std::array<RelatedProc, ProcTableSize::kRelated> gRelatedProcTable =
    procbind::table<ProcTableSize::kRelated>(kBindings);

// Returns a view of the same rows the table was built from, with their names. Code outside this
// file can list the bindings or match an index to a procedure name without rebuilding the table.
std::span<const ProcBinding<RelatedProc>> relatedProcBindings()
{
    // kBindings has static storage, so the returned span stays valid for the whole run of the
    // program. The array converts to the span implicitly, with its length taken from the array.
    return kBindings;
}
