// The mix, matrix and stereo output channels: pairs, linked dynamics and EQ,
// the EQ flat key (also of the GEQ rack's PEQ), the DCA counters, the on and
// mute-group switches with their heard-on backups, the faders, the sends to
// the matrices and the mixes' LCR indicator. One table row per output kind.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"
#include "mixcore/memory/procs/related_linkinfo.h"
#include "mixcore/memory/procs/related_shared.h"

#include <array>

using namespace relaccess;
using namespace relid;

namespace {

// One row of element indices per output kind. The shared procedures below read every element from
// this row, so a single body serves the mix, matrix and stereo rows; compLink and eqLink point to
// link-group tables rather than elements.
struct OutputKind {
    std::uint32_t pair;
    std::uint32_t on;
    std::uint32_t backupOn;
    std::uint32_t cue;
    std::uint32_t backupFader;
    std::uint32_t tracking;
    std::uint32_t trackingFader;
    std::uint32_t compPair;
    std::uint32_t comp;
    std::uint32_t compLinkElement;
    std::uint32_t dca;
    const LinkInfoRec* compLink;
    const LinkInfoRec* eqLink;
    // eqFlat tests only for 8, so any other count is handled as 4 bands.
    std::uint32_t eqBands; // 8 or 4
};

constexpr OutputKind kMixKind{kMixPair,          kMixOn,           kBackupActiveMixOn,
                              kSetupCueMix,      kBackupMixFader,  kSetupTrackingRecallMix,
                              kBackupTrackingMixFader, kMixCompPair, kMixComp,
                              kMixCompLink,      kMixDCA,          &gMixCompLinkInfo,
                              &gMixEQLinkInfo,   8};
// Matrices are the only kind with 4 EQ bands, so their flat key zeroes only kEQ1HPFOn, kEQ4LPFOn
// and the gains up to kEQ4G.
constexpr OutputKind kMatrixKind{kMatrixPair,         kMatrixOn,          kBackupActiveMatrixOn,
                                 kSetupCueMatrix,     kBackupMatrixFader, kSetupTrackingRecallMatrix,
                                 kBackupTrackingMatrixFader, kMatrixCompPair, kMatrixComp,
                                 kMatrixCompLink,     kMatrixDCA,         &gMatrixCompLinkInfo,
                                 &gMatrixEQLinkInfo,  4};
constexpr OutputKind kStereoKind{kStereoPair,         kStereoOn,          kBackupActiveStereoOn,
                                 kSetupCueStereo,     kBackupStereoFader, kSetupTrackingRecallStereo,
                                 kBackupTrackingStereoFader, kStereoCompPair, kStereoComp,
                                 kStereoCompLink,     kStereoDCA,         &gStereoCompLinkInfo,
                                 &gStereoEQLinkInfo,  8};

std::int32_t compLinkProc(const OutputKind& k, CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The partner joins the link job only while the compressor pair of this channel has a nonzero
    // stored kPair; the channel pair element plays no part here.
    LinkOnJobWithPartner(elements, rec, flags, k.compLink, stored(elements, k.compPair, rec->channel, kPair) != 0);
    // PairJob is then called with the compressor pair element and its kPair parameter.
    PairJob(elements, rec, flags, k.compPair, kPair);
    // Answering 1 lets the caller store the record's own value, as every procedure here does
    // except the EQ flat key.
    return 1;
}

std::int32_t compPairProc(const OutputKind& k, CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    // On pairing (value 1), channel c's compressor link settings and compressor parameters are
    // copied onto the partner first, so both start equal. Example: channel 5 copies onto 4,
    // because 5 ^ 1 = 4. Unpairing copies nothing.
    if (rec->value == 1) {
        CopyElementParams(elements, k.compLinkElement, c, c ^ 1, flags);
        CopyElementParams(elements, k.comp, c, c ^ 1, flags);
    }
    // The partner's compressor pair switch takes the same value; channel c's own switch is stored
    // by the caller.
    relatedStore(elements, k.compPair, c ^ 1, kPair, rec->value, flags);
    return 1;
}

std::int32_t compProc(const OutputKind& k, CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The side-chain link is shared by the two channels whatever the pairing.
    if (rec->parameter == kCompLink)
        relatedStore(elements, k.comp, rec->channel ^ 1, kCompLink, rec->value, flags);
    // Every compressor parameter, including the link, then goes through the link group and the
    // compressor pair.
    LinkPairJob(elements, rec, flags, k.compLink, k.compPair, kPair);
    return 1;
}

std::int32_t eqLinkProc(const OutputKind& k, CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Unlike compLinkProc, the partner's part depends on the channel pair element (k.pair), not on
    // the compressor pair.
    LinkOnJobWithPartner(elements, rec, flags, k.eqLink, paired(elements, k.pair, rec->channel));
    PairJob(elements, rec, flags, k.pair, kPair);
    return 1;
}

// The EQ flat key: the filters off and every band gain at 0, each shared with
// the link group (and pair) as it is written; the key itself is not stored.
template <typename Share>
std::int32_t eqFlat(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t bands, Share share)
{
    // The scope object lives until eqFlat returns, so every zero write below runs inside it.
    auto recalling = recallingScope(elements, true);
    // The writes and the final restore use this copy, so rec is the flat key again on return
    // whatever the shared jobs did.
    const ElemParamRec key = *rec;
    const auto zero = [&](std::uint32_t parameter) {
        relatedStore(elements, key.element, key.channel, parameter, 0, flags);
        // Each zeroed parameter is shared as an ordinary write of 0, so the link group and the
        // pair see the same sequence of writes as the channel.
        ElemParamRec written{key.element, key.channel, parameter, 0};
        share(&written);
    };
    zero(kEQ1HPFOn);
    zero(kEQ4LPFOn);
    if (bands == 8) {
        zero(kEQ5HPFOn);
        zero(kEQ8LPFOn);
    }
    // The 8-band loop steps from the first gain to the last by the band
    // stride, which passes kEQ8LPFOn again on the way.
    const std::uint32_t lastGain = bands == 8 ? kEQ8G : kEQ4G;
    for (std::uint32_t p = kEQ1G; p <= lastGain; p += kEQBandStep)
        zero(p);
    *rec = key;
    // 0 cancels the caller's store of the key record; only the zero writes above remain.
    return 0;
}

std::int32_t eqProc(const OutputKind& k, CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Any parameter other than the flat key is shared directly; the flat key is expanded into one
    // shared write per parameter.
    if (rec->parameter != kEQFlat) {
        LinkPairJob(elements, rec, flags, k.eqLink, k.pair, kPair);
        return 1;
    }
    return eqFlat(elements, rec, flags, k.eqBands, [&](ElemParamRec* written) {
        LinkPairJob(elements, written, flags, k.eqLink, k.pair, kPair);
    });
}

std::int32_t faderProc(const OutputKind& k, CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The fader job runs first, with the cue setup and the backup fader, and the tracking-recall
    // job runs after it; both use the channel pair element.
    FaderProcCommon(elements, rec, flags, k.pair, k.cue, k.backupFader);
    TrackingProcCommon(elements, rec, flags, k.pair, k.tracking, k.trackingFader);
    return 1;
}

std::int32_t groupProc(const OutputKind& k, CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    // Parameter 0 is handled as the mute-group assignment. Only that parameter recomputes the
    // heard-on state; other group parameters are only mirrored to the partner.
    const bool muteAssign = rec->parameter == 0;
    if (paired(elements, k.pair, c)) {
        relatedStore(elements, rec->element, c ^ 1, rec->parameter, rec->value, flags);
        if (muteAssign)
            SetActiveOn(elements, k.on, k.backupOn, c ^ 1, flags);
    }
    if (muteAssign) {
        // The value is stored here, ahead of the caller's store, so it is in place before
        // SetActiveOn runs for this channel.
        relatedStore(elements, rec->element, c, rec->parameter, rec->value, flags);
        SetActiveOn(elements, k.on, k.backupOn, c, flags);
    }
    return 1;
}

std::int32_t onProc(const OutputKind& k, CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    // A paired partner takes the same on value and recomputes its heard-on backup before this
    // channel does.
    if (paired(elements, k.pair, c)) {
        relatedStore(elements, rec->element, c ^ 1, rec->parameter, rec->value, flags);
        SetActiveOn(elements, k.on, k.backupOn, c ^ 1, flags);
    }
    // Channel c is stored here, and not left to the caller, so its SetActiveOn call sees the new
    // switch.
    relatedStore(elements, rec->element, c, rec->parameter, rec->value, flags);
    SetActiveOn(elements, k.on, k.backupOn, c, flags);
    return 1;
}

std::int32_t dcaProc(const OutputKind& k, CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    // The partner's assignment is stored before counting, so the loop at 172 counts it with its
    // new value.
    if (paired(elements, k.pair, c))
        relatedStore(elements, k.dca, c ^ 1, kDCAAssign, rec->value, flags);
    // One counter per DCA, starting at 0; bit d of an assignment mask adds 1 to counter d, and
    // bits at kDCACount or above are ignored.
    std::array<std::int32_t, kDCACount> assigned{};
    const auto count = [&](std::int32_t mask) {
        for (std::uint32_t d = 0; d < kDCACount; ++d)
            assigned[d] += (mask >> d) & 1;
    };
    const std::uint32_t own = channels(elements, k.dca);
    // Channel c is skipped because its stored mask is still the old one; the new mask is counted
    // once at 175. Example: a new value of 0b101 adds 1 to DCAs 0 and 2.
    for (std::uint32_t other = 0; other < own; ++other)
        if (other != c)
            count(stored(elements, k.dca, other, kDCAAssign));
    count(rec->value);
    // The other two output kinds are counted with their stored masks, so each counter covers the
    // mix, matrix and stereo channels together.
    for (const OutputKind* kind : {&kMixKind, &kMatrixKind, &kStereoKind}) {
        if (kind->dca == k.dca)
            continue;
        const std::uint32_t n = channels(elements, kind->dca);
        for (std::uint32_t ch = 0; ch < n; ++ch)
            count(stored(elements, kind->dca, ch, kDCAAssign));
    }
    for (std::uint32_t d = 0; d < kDCACount; ++d)
        relatedStore(elements, kDCAAssignNum, d, kDCAAssignOut, assigned[d], flags);
    // Channel c's new mask is stored before SetActiveOnAll recomputes the heard-on state.
    relatedStore(elements, rec->element, c, rec->parameter, rec->value, flags);
    SetActiveOnAll(elements, flags);
    return 1;
}

std::int32_t pairFollowProc(const OutputKind& k, CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    PairJob(elements, rec, flags, k.pair, kPair);
    return 1;
}

} // namespace

// Builds the external procedure for one output kind: it binds the kind's row to a shared body and
// gives it the related-procedure signature.
#define RX8C_OUTPUT_PROC(name, kind, body)                                                                      \
    std::int32_t name(CElement** elements, ElemParamRec* rec, unsigned long flags)                             \
    {                                                                                                           \
        return body(kind, elements, rec, flags);                                                                \
    }

RX8C_OUTPUT_PROC(MixCompLinkProc, kMixKind, compLinkProc)
RX8C_OUTPUT_PROC(MatrixCompLinkProc, kMatrixKind, compLinkProc)
RX8C_OUTPUT_PROC(StereoCompLinkProc, kStereoKind, compLinkProc)
RX8C_OUTPUT_PROC(MixCompPairProc, kMixKind, compPairProc)
RX8C_OUTPUT_PROC(MatrixCompPairProc, kMatrixKind, compPairProc)
RX8C_OUTPUT_PROC(StereoCompPairProc, kStereoKind, compPairProc)
RX8C_OUTPUT_PROC(MixCompProc, kMixKind, compProc)
RX8C_OUTPUT_PROC(MatrixCompProc, kMatrixKind, compProc)
RX8C_OUTPUT_PROC(StereoCompProc, kStereoKind, compProc)
RX8C_OUTPUT_PROC(MixEQLinkProc, kMixKind, eqLinkProc)
RX8C_OUTPUT_PROC(MatrixEQLinkProc, kMatrixKind, eqLinkProc)
RX8C_OUTPUT_PROC(StereoEQLinkProc, kStereoKind, eqLinkProc)
RX8C_OUTPUT_PROC(MixEQProc, kMixKind, eqProc)
RX8C_OUTPUT_PROC(MatrixEQProc, kMatrixKind, eqProc)
RX8C_OUTPUT_PROC(StereoEQProc, kStereoKind, eqProc)
RX8C_OUTPUT_PROC(MixFaderProc, kMixKind, faderProc)
RX8C_OUTPUT_PROC(MatrixFaderProc, kMatrixKind, faderProc)
RX8C_OUTPUT_PROC(StereoFaderProc, kStereoKind, faderProc)
RX8C_OUTPUT_PROC(MixGroupProc, kMixKind, groupProc)
RX8C_OUTPUT_PROC(MatrixGroupProc, kMatrixKind, groupProc)
RX8C_OUTPUT_PROC(StereoGroupProc, kStereoKind, groupProc)
RX8C_OUTPUT_PROC(MixOnProc, kMixKind, onProc)
RX8C_OUTPUT_PROC(MatrixOnProc, kMatrixKind, onProc)
RX8C_OUTPUT_PROC(StereoOnProc, kStereoKind, onProc)
RX8C_OUTPUT_PROC(MixDCAProc, kMixKind, dcaProc)
RX8C_OUTPUT_PROC(MatrixDCAProc, kMatrixKind, dcaProc)
RX8C_OUTPUT_PROC(StereoDCAProc, kStereoKind, dcaProc)
RX8C_OUTPUT_PROC(MixPairProc, kMixKind, pairFollowProc)
RX8C_OUTPUT_PROC(MatrixPairProc, kMatrixKind, pairFollowProc)
RX8C_OUTPUT_PROC(StereoPairProc, kStereoKind, pairFollowProc)

#undef RX8C_OUTPUT_PROC

std::int32_t MixToMatrixProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Sends from the mixes to the matrices take their pairing from the mix pair element.
    ToMatrixJob(elements, rec, flags, kMixPair);
    return 1;
}

std::int32_t StereoToMatrixProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    ToMatrixJob(elements, rec, flags, kStereoPair);
    return 1;
}

std::int32_t MixLCRProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Only the mixes have an LCR indicator procedure in this file; it is based on the mix pair.
    LCRProcCommon(elements, rec, flags, kMixPair, kIndicatorMixLCR);
    return 1;
}

std::int32_t PEQProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The GEQ rack's PEQ has no pair, so its writes go to the link group alone. Its flat key
    // always clears 8 bands.
    if (rec->parameter != kEQFlat) {
        LinkJob(elements, rec, flags, &gPEQLinkInfo);
        return 1;
    }
    return eqFlat(elements, rec, flags, 8,
                  [&](ElemParamRec* written) { LinkJob(elements, written, flags, &gPEQLinkInfo); });
}
