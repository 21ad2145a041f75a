/*
 * Carries out the jobs shared by the related procedures: copying a write to the stereo partner
 * (channel XOR 1), spreading it over an enabled link group, following pairs from one link group
 * into another, moving a ganged partner, and mirroring matrix sends. Every write goes through
 * relatedStore. A LinkInfoRec describes up to three kinds, each with a link element that holds the
 * group number per channel, a data element that receives the values, and a pair element.
 * LinkPairJob walks the groups kind by kind with LinkPairJobSub, which recurses across pairs and
 * marks each group it reaches in a bitmask.
 */
#include "mixcore/memory/procs/related_jobs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"

#include <algorithm>
#include <cstdint>

using namespace relaccess;

namespace {

// Callback kind of a related change: {value, element, parameter, channel, value stored now}.
constexpr std::uint32_t kRelatedChangeCallback = 45;

// Link groups are bit numbers of a 32-bit word.
constexpr bool validGroup(std::int32_t g) { return g > 0 && g < 32; }

// A count outside 1 to 3 is clamped, so kind 0 is always tried and the per-kind arrays are indexed
// no higher than 2.
std::uint32_t kindCount(const LinkInfoRec* link) { return std::clamp<std::uint32_t>(link->count, 1, 3); }

} // namespace

std::int32_t DummyRelatedProc(CElement**, ElemParamRec*, unsigned long) { return 1; }

void RelatedCgangeCallback(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Nothing is announced when there is no memory or no record, or when callbacks are off.
    CMixerMemory* memory = mixer(elements);
    if (!memory || !rec || !memory->GetCallbackEnable())
        return;
    // The payload carries both the record's value and the stored value; when this runs before the
    // store, these are the new and old values.
    const std::int32_t now = stored(elements, rec->element, rec->channel, rec->parameter);
    memory->Announce(kRelatedChangeCallback, static_cast<std::uint32_t>(flags),
                     {static_cast<std::uint32_t>(rec->value), rec->element, rec->parameter, rec->channel,
                      static_cast<std::uint32_t>(now)});
}

// Pairs.

std::int32_t PairJob(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement,
                     std::uint32_t pairParameter)
{
    CElement* written = element(elements, rec->element);
    // A parameter whose pair-copy kind is 0 never reaches the partner.
    if (!written || written->GetIndPairCopyParamKind(rec->parameter) == 0)
        return 0;
    // The pair switch is read at the record's channel. The partner is channel ^ 1, for example 6
    // gives 7 and 7 gives 6.
    if (value(elements, pairElement, rec->channel, pairParameter) == 0)
        return 0;
    // Only a kOk store counts as success.
    return relatedStore(elements, rec->element, rec->channel ^ 1, rec->parameter, rec->value, flags) == MemResult::kOk
               ? 1
               : 0;
}

std::int32_t PairJobCurrent(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement,
                            std::uint32_t pairParameter)
{
    CElement* pair = element(elements, pairElement);
    // Unlike PairJob, this reads the switch through GetIndCurrentParam, skips the pair-copy kind
    // check, and returns the raw store result.
    if (!pair || pair->GetIndCurrentParam(rec->channel, pairParameter, false) == 0)
        return 0;
    return relatedStore(elements, rec->element, rec->channel ^ 1, rec->parameter, rec->value, flags);
}

// Link groups.

std::uint32_t EnabledLinkGroup(CElement** elements, const ElemParamRec* rec, const LinkInfoRec* link)
{
    // The group is read only from kind 0's link element.
    const std::int32_t g = value(elements, link->linkElement[0], rec->channel, link->linkParameter);
    if (!validGroup(g))
        return 0;
    const auto mask = static_cast<std::uint32_t>(value(elements, link->enableElement, 0, link->enableParameter));
    // Example: g = 3 with mask 0b0100 has bit 2 set, so 3 is returned. With mask 0b0011, 0 is
    // returned.
    return (mask >> (g - 1)) & 1 ? static_cast<std::uint32_t>(g) : 0;
}

void LinkOnJob(CElement** elements, ElemParamRec* rec, unsigned long flags, const LinkInfoRec* link)
{
    // The record's value is the group being joined. A value of 0 copies nothing.
    const std::int32_t g = rec->value;
    if (g == 0)
        return;
    // The first channel already in group g, kinds in order, channels upward.
    std::uint32_t kind = 0;
    std::uint32_t source = 0;
    bool found = false;
    // The search stops at the first match, so kind 0 is searched before later kinds and lower
    // channels before higher ones.
    for (std::uint32_t k = 0; k < kindCount(link) && !found; ++k) {
        CElement* linkElement = element(elements, link->linkElement[k]);
        if (!linkElement)
            continue;
        for (std::uint32_t c = 0; c < linkElement->GetChannels(); ++c) {
            if (linkElement->GetIndParamCore(c, link->linkParameter, kPreviewStateAuto) == g) {
                kind = k;
                source = c;
                found = true;
                break;
            }
        }
    }
    if (!found)
        return;
    // Values always land in kind 0's data element at the record's channel, whatever kind the
    // source came from.
    CElement* target = element(elements, link->dataElement[0]);
    CElement* from = element(elements, link->dataElement[kind]);
    if (!target || !from)
        return;
    // Only the parameters both kinds have (a 4-band EQ gives nothing to bands 5 to 8).
    const std::uint32_t shared = std::min(target->GetNumParams(), from->GetNumParams());
    for (std::uint32_t p = 0; p < shared; ++p)
        relatedStore(elements, link->dataElement[0], rec->channel, p,
                     from->GetIndParamCore(source, p, kPreviewStateAuto), flags);
    // A GEQ join also copies parameter 0 of kGeqPeq from the source channel.
    if (rec->element == relid::kGEQ)
        relatedStore(elements, relid::kGeqPeq, rec->channel, 0, stored(elements, relid::kGeqPeq, source, 0), flags);
}

void LinkJob(CElement** elements, ElemParamRec* rec, unsigned long flags, const LinkInfoRec* link)
{
    // Nothing is shared when the record's channel has no group or its group is disabled.
    const std::uint32_t g = EnabledLinkGroup(elements, rec, link);
    if (g == 0)
        return;
    // Every kind is scanned. Each channel that holds g, the record's own channel included, gets
    // the write in that kind's data element.
    for (std::uint32_t k = 0; k < kindCount(link); ++k) {
        CElement* linkElement = element(elements, link->linkElement[k]);
        if (!linkElement)
            continue;
        for (std::uint32_t c = 0; c < linkElement->GetChannels(); ++c) {
            if (linkElement->GetIndParamCore(c, link->linkParameter, kPreviewStateAuto) == std::int32_t(g))
                relatedStore(elements, link->dataElement[k], c, rec->parameter, rec->value, flags);
        }
    }
}

std::int32_t LinkPairJob(CElement** elements, ElemParamRec* rec, unsigned long flags, const LinkInfoRec* link,
                         std::uint32_t pairElement, std::uint32_t pairParameter)
{
    const std::uint32_t g = EnabledLinkGroup(elements, rec, link);
    // With no enabled group, the job falls back to plain pairing and returns PairJob's answer.
    if (g == 0)
        return PairJob(elements, rec, flags, pairElement, pairParameter);
    // Each kind reaches each group once: a group met in one kind is still
    // followed through the pairs of the next kind.
    for (std::uint32_t k = 0; k < kindCount(link); ++k) {
        std::uint32_t visited = 0;
        // A fresh visited mask is used for each kind, so one kind's walk never blocks another's.
        LinkPairJobSub(elements, rec, flags, link, g, k, &visited, false);
    }
    return 1;
}

void LinkPairJobSub(CElement** elements, ElemParamRec* rec, unsigned long flags, const LinkInfoRec* link,
                    std::uint32_t group, std::uint32_t kind, std::uint32_t* visited, bool passOn)
{
    // Groups outside 1 to 31 and kinds past the clamped count end the recursion.
    if (!validGroup(static_cast<std::int32_t>(group)) || kind >= kindCount(link))
        return;
    CElement* linkElement = element(elements, link->linkElement[kind]);
    CElement* pair = element(elements, link->pairElement[kind]);
    if (!linkElement)
        return;
    const std::uint32_t channels = linkElement->GetChannels();
    for (std::uint32_t c = 0; c < channels; ++c) {
        // A group's bit is set as soon as one member is found, before any recursion, so a
        // recursive call cannot re-enter that group.
        if (linkElement->GetIndParamCore(c, link->linkParameter, kPreviewStateAuto) != std::int32_t(group))
            continue;
        *visited |= 1u << group;
        relatedStore(elements, link->dataElement[kind], c, rec->parameter, rec->value, flags);
        const std::uint32_t partner = c ^ 1;
        // The partner must exist and c's pair switch in this kind's pair element must be set. A
        // missing pair element stops only the following of pairs, not the store above.
        if (partner >= channels || !pair || pair->GetIndParam(c, relid::kPair, false, kPreviewStateAuto) == 0)
            continue;
        // A partner outside any link group is not reached by this job.
        const std::int32_t g2 = linkElement->GetIndParamCore(partner, link->linkParameter, kPreviewStateAuto);
        // Recursion only goes into a different, valid, unvisited group, so its depth is bounded by
        // 31 groups. Example: channel 4 in group 2 is paired with channel 5 in group 7, so group
        // 7's members get the write and its pairs are followed in turn.
        if (validGroup(g2) && std::uint32_t(g2) != group && !(*visited & (1u << g2)))
            LinkPairJobSub(elements, rec, flags, link, static_cast<std::uint32_t>(g2), kind, visited, passOn);
    }
}

// Gangs and matrix sends.

std::int32_t GangJob(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t gangParameter)
{
    CElement* written = element(elements, rec->element);
    if (!written)
        return 0;
    const std::uint32_t partner = rec->channel ^ 1;
    // Example: with 5 channels, channel 4 has partner 5, which is out of range, so nothing is
    // ganged.
    if (partner >= written->GetChannels())
        return 0;
    const std::int32_t mode = written->GetIndParam(rec->channel, gangParameter, false, kPreviewStateAuto);
    if (mode == 0)
        return 0;
    const std::uint32_t p = rec->parameter;
    // Mode 3 writes both channels directly and leaves rec->value unchanged.
    if (mode == 3) {
        relatedStore(elements, rec->element, rec->channel, p, rec->value, flags);
        relatedStore(elements, rec->element, partner, p, rec->value, flags);
        return 1;
    }
    // 64-bit values keep the difference from overflowing.
    const std::int64_t current = written->GetIndParamCore(rec->channel, p, kPreviewStateAuto);
    std::int64_t d = std::int64_t(rec->value) - current;
    if (d == 0)
        return 0;
    const std::int64_t q = written->GetIndParamCore(partner, p, kPreviewStateAuto);
    const std::int64_t minimum = written->GetIndParamMin(p, partner);
    const std::int64_t maximum = written->GetIndParamMax(p, partner);
    if (mode == 2) {
        // In reverse mode the partner moves the opposite way. If that would leave its range, the
        // whole change is dropped. Example: q = 60, maximum 63, d = -5 gives a target of 65, so d
        // becomes 0.
        const std::int64_t target = q - d;
        if (target < minimum || target > maximum)
            d = 0;
    } else {
        // Cut the change so that the partner stops at its range end (never reversing it).
        if (d > 0 && q + d > maximum)
            d = std::max<std::int64_t>(0, maximum - q);
        else if (d < 0 && q + d < minimum)
            d = std::min<std::int64_t>(0, minimum - q);
    }
    // rec->value is rewritten even when d ends at 0, so the caller's store writes the current
    // value instead of the requested one.
    rec->value = static_cast<std::int32_t>(current + d);
    if (d == 0)
        return 0;
    relatedStore(elements, rec->element, rec->channel, p, rec->value, flags);
    relatedStore(elements, rec->element, partner, p, static_cast<std::int32_t>(mode == 2 ? q - d : q + d), flags);
    return 1;
}

void ToMatrixJob(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement)
{
    // The record's parameter is used as the channel of the matrix pair element. parameter ^ 1 is
    // the partner matrix.
    if (value(elements, relid::kMatrixPair, rec->parameter, relid::kPair) == 0)
        return;
    relatedStore(elements, rec->element, rec->channel, rec->parameter ^ 1, rec->value, flags);
    // The partner channel gets both sends only when the source channel is paired as well.
    if (value(elements, pairElement, rec->channel, relid::kPair) == 0)
        return;
    relatedStore(elements, rec->element, rec->channel ^ 1, rec->parameter, rec->value, flags);
    relatedStore(elements, rec->element, rec->channel ^ 1, rec->parameter ^ 1, rec->value, flags);
}
