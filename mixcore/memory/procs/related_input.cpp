// The input channels: pairs, on and mute, the attenuator gang, the LCR
// indicator, gate and compressor pairs and links, the EQ and its flat key,
// and the DCA counters.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"
#include "mixcore/memory/procs/related_linkinfo.h"
#include "mixcore/memory/procs/related_shared.h"

using namespace relaccess;
using namespace relid;

namespace {

// This value is both the bound that is tested and the value written, so a lower threshold is
// raised exactly to it.
constexpr std::int32_t kGateThresholdFloor = -540; // the lowest threshold of the ducker gate type
// The gate type value that makes InputGateProc check the threshold floor.
constexpr std::int32_t kDuckerGate = 1;

// The write of an on or mute switch: a paired partner follows, and both
// channels' heard-on backups are recomputed.
void onSwitch(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    // The partner is handled first. Each store comes before its SetActiveOn call, so memory
    // already holds the new switch state when that channel's backup is recomputed.
    if (paired(elements, kInputPair, c)) {
        relatedStore(elements, rec->element, c ^ 1, rec->parameter, rec->value, flags);
        SetActiveOn(elements, kInputOn, kBackupActiveInputOn, c ^ 1, flags);
    }
    // The written channel is stored here, ahead of the write's own store, for the same reason.
    relatedStore(elements, rec->element, c, rec->parameter, rec->value, flags);
    SetActiveOn(elements, kInputOn, kBackupActiveInputOn, c, flags);
}

// Sets one parameter to 0 on the channel and shares it with its link group and pair.
void flatten(CElement** elements, std::uint32_t index, std::uint32_t channel, std::uint32_t parameter,
             unsigned long flags, const LinkInfoRec* link)
{
    // The channel itself is stored directly. The zero record then carries 0 to the link group, or
    // only to the partner when the channel has no enabled group.
    relatedStore(elements, index, channel, parameter, 0, flags);
    ElemParamRec zero{index, channel, parameter, 0};
    LinkPairJob(elements, &zero, flags, link, kInputPair, kPair);
}

} // namespace

// The procedure always returns 1, so the written switch is stored. PairJob decides whether the
// partner follows.
std::int32_t InputPairProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    PairJob(elements, rec, flags, kInputPair, kPair);
    return 1;
}

// On and mute take the same path: both follow the pair and refresh the heard-on backups.
std::int32_t InputOnProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    onSwitch(elements, rec, flags);
    return 1;
}

std::int32_t InputMuteProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    onSwitch(elements, rec, flags);
    return 1;
}

std::int32_t InputAttProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The gang switch is mirrored to the partner without checking the pair. An attenuator write
    // goes through GangJob, which may trim rec->value before it is stored.
    if (rec->parameter == kAttGang)
        relatedStore(elements, rec->element, rec->channel ^ 1, kAttGang, rec->value, flags);
    else if (rec->parameter == kAtt)
        GangJob(elements, rec, flags, kAttGang);
    return 1;
}

std::int32_t InputLCRProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    LCRProcCommon(elements, rec, flags, kInputPair, kIndicatorInputLCR);
    return 1;
}

std::int32_t InputGateProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    // Gate parameters can reach the partner through the gate link switch and through the gate pair
    // switch. Both calls run, and either one can copy.
    PairJob(elements, rec, flags, kInputGate, kGateLink);
    PairJob(elements, rec, flags, kInputGatePair, kPair);
    // Example: with the type set to ducker and a stored threshold of -600, the threshold becomes
    // -540. The partner is raised to the floor too when link or pair is on, without its own
    // threshold being checked.
    if (rec->parameter == kGateType && rec->value == kDuckerGate
        && stored(elements, kInputGate, c, kGateThreshold) < kGateThresholdFloor) {
        relatedStore(elements, kInputGate, c, kGateThreshold, kGateThresholdFloor, flags);
        if (stored(elements, kInputGate, c, kGateLink) != 0 || stored(elements, kInputGatePair, c, kPair) != 0)
            relatedStore(elements, kInputGate, c ^ 1, kGateThreshold, kGateThresholdFloor, flags);
    }
    return 1;
}

std::int32_t InputGatePairProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    // Turning pairing on copies every gate parameter and the key-in cue switch to the partner, so
    // the pair starts matched. Turning it off copies nothing.
    if (rec->value == 1) {
        CopyElementParams(elements, kInputGate, c, c ^ 1, flags);
        relatedStore(elements, kSetupCueKeyIn, c ^ 1, kCueOn, stored(elements, kSetupCueKeyIn, c, kCueOn), flags);
    }
    // A key-in cue in use follows the new pairing of the selected channel.
    const auto selected = static_cast<std::uint32_t>(stored(elements, kBackupKeySelect, 0, kKeySelectSelCh));
    // selected is checked against the key-in element's channel count before it is used as a
    // channel index.
    if (stored(elements, kSetupCue, 0, kCueActive) == 1 && selected < channels(elements, kSetupCueKeyIn)
        && stored(elements, kSetupCueKeyIn, selected, kCueOn) == 1) {
        // The new pair value is stored before the cue-on rerun, so that the rerun works with the
        // new pairing already in memory.
        relatedStore(elements, rec->element, c, rec->parameter, rec->value, flags);
        runRelated(elements, kSetupCueKeyIn, selected, kCueOn, 1, flags);
    }
    // The partner's switch takes the written value in every case, so pairing on or off applies to
    // both channels.
    relatedStore(elements, kInputGatePair, c ^ 1, kPair, rec->value, flags);
    return 1;
}

std::int32_t InputCompPairProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    // When pairing turns on, the link settings are copied first and the compressor parameters
    // second.
    if (rec->value == 1) {
        CopyElementParams(elements, kInputCompLink, c, c ^ 1, flags);
        CopyElementParams(elements, kInputComp, c, c ^ 1, flags);
    }
    relatedStore(elements, kInputCompPair, c ^ 1, kPair, rec->value, flags);
    return 1;
}

std::int32_t InputCompProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The link switch is mirrored to the partner before LinkPairJob spreads the same write.
    if (rec->parameter == kCompLink)
        relatedStore(elements, kInputComp, rec->channel ^ 1, kCompLink, rec->value, flags);
    LinkPairJob(elements, rec, flags, &gInputCompLinkInfo, kInputCompPair, kPair);
    return 1;
}

std::int32_t InputCompLinkProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The compressor pair switch is read from memory and passed as the partner flag.
    const bool compPair = stored(elements, kInputCompPair, rec->channel, kPair) != 0;
    LinkOnJobWithPartner(elements, rec, flags, &gInputCompLinkInfo, compPair);
    PairJob(elements, rec, flags, kInputCompPair, kPair);
    return 1;
}

std::int32_t InputEQLinkProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // One EQ link write joins both the HPF link table and the EQ link table. The input pair switch
    // is the partner flag for both.
    const bool partner = paired(elements, kInputPair, rec->channel);
    LinkOnJobWithPartner(elements, rec, flags, &gInputHPFLinkInfo, partner);
    LinkOnJobWithPartner(elements, rec, flags, &gInputEQLinkInfo, partner);
    PairJob(elements, rec, flags, kInputPair, kPair);
    return 1;
}

std::int32_t InputHPFProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    LinkPairJob(elements, rec, flags, &gInputHPFLinkInfo, kInputPair, kPair);
    return 1;
}

std::int32_t InputEQProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter != kEQFlat) {
        LinkPairJob(elements, rec, flags, &gInputEQLinkInfo, kInputPair, kPair);
        return 1;
    }
    // The flat key: the filters off and the band gains at 0 on the channel,
    // its link group and its pair; the key itself is not stored.
    const std::uint32_t c = rec->channel;
    // The scope object lives until the return, so every flatten store below runs inside it.
    auto notRecalling = recallingScope(elements, false);
    flatten(elements, kInputHPF, c, kEQHPFOn, flags, &gInputHPFLinkInfo);
    // The band 1 high-pass switch and the band 4 low-pass switch are set to 0.
    for (std::uint32_t p : {kEQ1HPFOn, kEQ4LPFOn})
        flatten(elements, kInputEQ, c, p, flags, &gInputEQLinkInfo);
    // Each band gain from kEQ1G to kEQ4G, stepping by kEQBandStep, is set to 0.
    for (std::uint32_t p = kEQ1G; p <= kEQ4G; p += kEQBandStep)
        flatten(elements, kInputEQ, c, p, flags, &gInputEQLinkInfo);
    return 0;
}

std::int32_t InputDCAProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    // The partner's mask is stored first, so the count loop below reads its new mask instead of
    // the old one.
    if (paired(elements, kInputPair, c))
        relatedStore(elements, kInputDCA, c ^ 1, kDCAAssign, rec->value, flags);
    const std::uint32_t count = channels(elements, kInputDCA);
    // For each DCA bit b, the count is this channel's new mask plus the stored masks of all other
    // channels. Example: this channel writes 0b101 and one other channel holds 0b001, giving DCA 0
    // a count of 2, DCA 1 a count of 0 and DCA 2 a count of 1.
    for (std::uint32_t b = 0; b < kDCACount; ++b) {
        std::int32_t assigned = (rec->value >> b) & 1;
        // This channel is skipped because memory still holds its old mask.
        for (std::uint32_t other = 0; other < count; ++other)
            if (other != c)
                assigned += (stored(elements, kInputDCA, other, kDCAAssign) >> b) & 1;
        relatedStore(elements, kDCAAssignNum, b, kDCAAssignIn, assigned, flags);
    }
    // The channel's own mask is stored before SetActiveOnAll, so the refresh finds the new
    // assignment.
    relatedStore(elements, rec->element, c, rec->parameter, rec->value, flags);
    SetActiveOnAll(elements, flags);
    return 1;
}
