// The related-change procedures, by table index. A descriptor names its
// element's procedure by index; the index of each procedure comes from the
// procedure sheet (procedureindex.h), so the bindings below follow it.
#include "mixcore/memory/procs/proctables.h"

#include "mixcore/memory/data/procedureindex.h"
#include "mixcore/memory/procs/related_jobs.h"
#include "mixcore/memory/procs/related_ka316.h"
#include "mixcore/memory/procs/related_procs.h"

#include <cstddef>
#include <iterator>

namespace {

struct Binding {
    unsigned index;
    RelatedProc proc;
};

constexpr Binding kBindings[] = {
    {0, DummyRelatedProc},
    {RelatedProcIndex::KA316Proc, KA316Proc},
    // Backup and panel state.
    {RelatedProcIndex::BackupEffectDstProc, BackupEffectDstProc},
    {RelatedProcIndex::BackupIndicatorProc, BackupIndicatorProc},
    {RelatedProcIndex::BackupLCDProc, BackupLCDProc},
    {RelatedProcIndex::BackupLibraryProc, BackupLibraryProc},
    {RelatedProcIndex::BackupRecallMuteProc, BackupRecallMuteProc},
    {RelatedProcIndex::BackupSoloProc, BackupSoloProc},
    {RelatedProcIndex::BackupToMatrixProc, BackupToMatrixProc},
    {RelatedProcIndex::BackupToMixProc, BackupToMixProc},
    {RelatedProcIndex::CommentTitleProc, CommentTitleProc},
    {RelatedProcIndex::CurrentFsProc, CurrentFsProc},
    {RelatedProcIndex::DateTimeProc, DateTimeProc},
    {RelatedProcIndex::EditTitleProc, EditTitleProc},
    {RelatedProcIndex::FileAccessProc, FileAccessProc},
    // Input channels, faders and delays.
    {RelatedProcIndex::BalanceProc, BalanceProc},
    {RelatedProcIndex::DelayProc, DelayProc},
    {RelatedProcIndex::DCAFaderProc, DCAFaderProc},
    {RelatedProcIndex::InputAttProc, InputAttProc},
    {RelatedProcIndex::InputCompLinkProc, InputCompLinkProc},
    {RelatedProcIndex::InputCompPairProc, InputCompPairProc},
    {RelatedProcIndex::InputCompProc, InputCompProc},
    {RelatedProcIndex::InputDCAProc, InputDCAProc},
    {RelatedProcIndex::InputEQLinkProc, InputEQLinkProc},
    {RelatedProcIndex::InputEQProc, InputEQProc},
    {RelatedProcIndex::InputFaderProc, InputFaderProc},
    {RelatedProcIndex::InputGatePairProc, InputGatePairProc},
    {RelatedProcIndex::InputGateProc, InputGateProc},
    {RelatedProcIndex::InputHPFProc, InputHPFProc},
    {RelatedProcIndex::InputLCRProc, InputLCRProc},
    {RelatedProcIndex::InputMuteProc, InputMuteProc},
    {RelatedProcIndex::InputOnProc, InputOnProc},
    {RelatedProcIndex::InputPairProc, InputPairProc},
    {RelatedProcIndex::InputPanProc, InputPanProc},
    // Surround panning and the sends to the mixes.
    {RelatedProcIndex::InputSurroundProc, InputSurroundProc},
    {RelatedProcIndex::InputToMixProc, InputToMixProc},
    {RelatedProcIndex::InputToMixPanProc, InputToMixPanProc},
    // Output channels, pairs and mix types.
    {RelatedProcIndex::MixCompLinkProc, MixCompLinkProc},
    {RelatedProcIndex::MatrixCompLinkProc, MatrixCompLinkProc},
    {RelatedProcIndex::StereoCompLinkProc, StereoCompLinkProc},
    {RelatedProcIndex::MixCompPairProc, MixCompPairProc},
    {RelatedProcIndex::MatrixCompPairProc, MatrixCompPairProc},
    {RelatedProcIndex::StereoCompPairProc, StereoCompPairProc},
    {RelatedProcIndex::MixCompProc, MixCompProc},
    {RelatedProcIndex::MatrixCompProc, MatrixCompProc},
    {RelatedProcIndex::StereoCompProc, StereoCompProc},
    {RelatedProcIndex::MixEQLinkProc, MixEQLinkProc},
    {RelatedProcIndex::MatrixEQLinkProc, MatrixEQLinkProc},
    {RelatedProcIndex::StereoEQLinkProc, StereoEQLinkProc},
    {RelatedProcIndex::MixEQProc, MixEQProc},
    {RelatedProcIndex::MatrixEQProc, MatrixEQProc},
    {RelatedProcIndex::StereoEQProc, StereoEQProc},
    {RelatedProcIndex::MixFaderProc, MixFaderProc},
    {RelatedProcIndex::MatrixFaderProc, MatrixFaderProc},
    {RelatedProcIndex::StereoFaderProc, StereoFaderProc},
    {RelatedProcIndex::MixGroupProc, MixGroupProc},
    {RelatedProcIndex::MatrixGroupProc, MatrixGroupProc},
    {RelatedProcIndex::StereoGroupProc, StereoGroupProc},
    {RelatedProcIndex::MixOnProc, MixOnProc},
    {RelatedProcIndex::MatrixOnProc, MatrixOnProc},
    {RelatedProcIndex::StereoOnProc, StereoOnProc},
    {RelatedProcIndex::MixDCAProc, MixDCAProc},
    {RelatedProcIndex::MatrixDCAProc, MatrixDCAProc},
    {RelatedProcIndex::StereoDCAProc, StereoDCAProc},
    {RelatedProcIndex::MixPairProc, MixPairProc},
    {RelatedProcIndex::MatrixPairProc, MatrixPairProc},
    {RelatedProcIndex::StereoPairProc, StereoPairProc},
    {RelatedProcIndex::MixToMatrixProc, MixToMatrixProc},
    {RelatedProcIndex::StereoToMatrixProc, StereoToMatrixProc},
    {RelatedProcIndex::MixLCRProc, MixLCRProc},
    {RelatedProcIndex::PEQProc, PEQProc},
    {RelatedProcIndex::MixTypeProc, MixTypeProc},
    {RelatedProcIndex::PairProc, PairProc},
    // Key select, mix minus, monitor and cue.
    {RelatedProcIndex::KeySelectProc, KeySelectProc},
    {RelatedProcIndex::MixMinusProc, MixMinusProc},
    {RelatedProcIndex::SetupCueOnProc, SetupCueOnProc},
    {RelatedProcIndex::SetupCueKeyInProc, SetupCueKeyInProc},
    {RelatedProcIndex::SetupCueEffectProc, SetupCueEffectProc},
    {RelatedProcIndex::SetupCueExternalProc, SetupCueExternalProc},
    {RelatedProcIndex::SetupCueProc, SetupCueProc},
    {RelatedProcIndex::UseCueProc, UseCueProc},
    {RelatedProcIndex::MonitorProc, MonitorProc},
    {RelatedProcIndex::MonCueDelayProc, MonCueDelayProc},
};

constexpr bool bindingsValid()
{
    for (std::size_t i = 0; i < std::size(kBindings); ++i) {
        if (kBindings[i].index >= ProcTableSize::kRelated)
            return false;
        for (std::size_t j = i + 1; j < std::size(kBindings); ++j)
            if (kBindings[i].index == kBindings[j].index)
                return false;
    }
    return true;
}
static_assert(bindingsValid(), "each related procedure needs its own index below the table size");

constexpr RelatedProc entry(unsigned index)
{
    for (const Binding& b : kBindings)
        if (b.index == index)
            return b.proc;
    return nullptr;
}

} // namespace

#define RX8C_R(n) entry(n)
#define RX8C_R10(n)                                                                                           \
    RX8C_R(n), RX8C_R(n + 1), RX8C_R(n + 2), RX8C_R(n + 3), RX8C_R(n + 4), RX8C_R(n + 5), RX8C_R(n + 6),      \
        RX8C_R(n + 7), RX8C_R(n + 8), RX8C_R(n + 9)

static_assert(ProcTableSize::kRelated == 154);
const RelatedProc gRelatedProcTable[ProcTableSize::kRelated] = {
    RX8C_R10(0),   RX8C_R10(10),  RX8C_R10(20),  RX8C_R10(30),  RX8C_R10(40),  RX8C_R10(50),
    RX8C_R10(60),  RX8C_R10(70),  RX8C_R10(80),  RX8C_R10(90),  RX8C_R10(100), RX8C_R10(110),
    RX8C_R10(120), RX8C_R10(130), RX8C_R10(140), RX8C_R(150),   RX8C_R(151),   RX8C_R(152),
    RX8C_R(153),
};

#undef RX8C_R10
#undef RX8C_R
