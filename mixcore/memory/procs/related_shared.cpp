/*
 * Helpers that several related procedures share. They act only by writing through relatedStore,
 * runRelated, fullWrite and the job routines, except GetNXBConnectedMixerID, which only reads.
 * SetActiveOnAll drives SetActiveOn over four fixed on/backup element pairs, and LCRProcCommon
 * lights its indicator through SetRelatedParamForBackupIndicator. The fader and tracking routines
 * copy a write onto channel c ^ 1 whenever the pair element reports the channel as paired. Every
 * write passes the caller's flags on unchanged.
 */
#include "mixcore/memory/procs/related_shared.h"

#include "mixcore/memory/memutil.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"

#include <algorithm>

using namespace relaccess;
using namespace relid;

namespace {

// On switch and its backup on-state, per channel kind.
struct ActiveOnPair {
    // Element whose channel state mem_GetActiveOn reads.
    std::uint32_t on;
    // Element whose kChannelOn parameter receives the computed 0 or 1.
    std::uint32_t backup;
};
constexpr ActiveOnPair kActiveOnPairs[] = {{kInputOn, kBackupActiveInputOn},
                                           {kMixOn, kBackupActiveMixOn},
                                           {kMatrixOn, kBackupActiveMatrixOn},
                                           {kStereoOn, kBackupActiveStereoOn}};

// Fader positions the level table covers.
constexpr std::uint32_t kFaderPositions = 1024;
// The tracking offset's range in hundredths of a decibel.
constexpr std::int32_t kTrackingLimit = 1500;

} // namespace

void SetActiveOn(CElement** elements, std::uint32_t onElement, std::uint32_t backupElement, std::uint32_t channel,
                 unsigned long flags)
{
    // The result of forceCurrentScope is bound to a named local, so it stays alive until the store
    // below has run.
    auto current = forceCurrentScope(elements);
    // Any nonzero answer from mem_GetActiveOn is stored as 1, otherwise 0.
    relatedStore(elements, backupElement, channel, kChannelOn, mem_GetActiveOn(elements, onElement, channel) ? 1 : 0,
                 flags);
}

void SetActiveOnAll(CElement** elements, unsigned long flags)
{
    for (const ActiveOnPair& pair : kActiveOnPairs) {
        // The channel count comes from the backup element, so only channels that exist there are
        // written.
        const std::uint32_t count = channels(elements, pair.backup);
        for (std::uint32_t c = 0; c < count; ++c)
            SetActiveOn(elements, pair.on, pair.backup, c, flags);
    }
}

std::uint32_t GetNXBConnectedMixerID(CElement** elements)
{
    const std::int32_t type = stored(elements, kSetupDIOCascade, 0, kDIOCascadeType);
    // Cascade types 2 to 5 give 1 and type 6 gives 2. Every other value gives 0, negative ones
    // included; type 7, for example, returns 0.
    if (type >= 2 && type <= 5)
        return 1;
    return type == 6 ? 2 : 0;
}

void SetRelatedParamForBackupIndicator(CElement** elements, std::uint32_t indicator, std::int32_t value,
                                       unsigned long flags)
{
    // The value is stored before the indicator's procedure runs with the same value.
    relatedStore(elements, kBackupIndicator, indicator, 0, value, flags);
    runRelated(elements, kBackupIndicator, indicator, 0, value, flags);
}

void LinkOnJobWithPartner(CElement** elements, const ElemParamRec* rec, unsigned long flags, const LinkInfoRec* link,
                          bool partnerToo)
{
    // LinkOnJob takes a non-const record, so it works on a copy and the caller's const record
    // stays untouched.
    ElemParamRec own = *rec;
    LinkOnJob(elements, &own, flags, link);
    if (partnerToo) {
        // The partner copy comes from the caller's record, not from own, so changes LinkOnJob made
        // to own do not carry over. Here ^ 1 pairs channel 4 with 5 and 5 with 4.
        ElemParamRec partner = *rec;
        partner.channel ^= 1;
        LinkOnJob(elements, &partner, flags, link);
    }
}

void LCRProcCommon(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement,
                   std::uint32_t indicator)
{
    // The pair job runs for every parameter; only kLCROn writes go on to update the indicator.
    PairJob(elements, rec, flags, pairElement, kPair);
    if (rec->parameter != kLCROn)
        return;
    // The written channel counts by its new value, and the loop skips it and stops at the first
    // other channel with LCR on. Example: with channel 3 written 0 and channel 7 on, the indicator
    // gets 1; with no other channel on, it gets 0.
    bool lit = rec->value != 0;
    const std::uint32_t count = channels(elements, rec->element);
    for (std::uint32_t c = 0; c < count && !lit; ++c)
        lit = c != rec->channel && stored(elements, rec->element, c, kLCROn) != 0;
    SetRelatedParamForBackupIndicator(elements, indicator, lit ? 1 : 0, flags);
}

void CopyElementParams(CElement** elements, std::uint32_t index, std::uint32_t from, std::uint32_t to,
                       unsigned long flags)
{
    const CElement* e = element(elements, index);
    // A missing element or an out-of-range channel on either side makes the copy a silent no-op.
    if (!e || from >= e->GetChannels() || to >= e->GetChannels())
        return;
    // Values are read from the source channel just before each write, in parameter index order.
    for (std::uint32_t p = 0; p < e->GetNumParams(); ++p)
        fullWrite(elements, index, to, p, stored(elements, index, from, p), flags);
}

void FaderProcCommon(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement,
                     std::uint32_t cueElement, std::uint32_t backupElement)
{
    const std::uint32_t c = rec->channel;
    // The backup always takes the written value for the same channel and parameter.
    relatedStore(elements, backupElement, c, rec->parameter, rec->value, flags);
    // Under pairing, the partner channel gets the value on both the fader element and its backup.
    if (pairElement != kNoPairElement && paired(elements, pairElement, c)) {
        relatedStore(elements, rec->element, c ^ 1, rec->parameter, rec->value, flags);
        relatedStore(elements, backupElement, c ^ 1, rec->parameter, rec->value, flags);
    }
    const CElement* fader = element(elements, rec->element);
    // Only the written channel's cue is released, never the partner's.
    if (stored(elements, kSetupCue, 0, kFaderCueRelease) == 1 && fader && !fader->IsPreviewState()
        && rec->value != 0 && stored(elements, cueElement, c, kCueOn) == 1) {
        // The procedure runs before the store here, the reverse of the indicator helper's order.
        runRelated(elements, cueElement, c, kCueOn, 0, flags);
        relatedStore(elements, cueElement, c, kCueOn, 0, flags);
    }
}

void TrackingProcCommon(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement,
                        std::uint32_t trackingElement, std::uint32_t trackingFaderElement)
{
    const std::uint32_t c = rec->channel;
    // Nothing is written while the offset lock is set or tracking is off for the written channel.
    if (stored(elements, kSetupTrackingRecallMaster, 0, kTrackingOffsetLock) != 0
        || stored(elements, trackingElement, c, kTrackingOn) == 0)
        return;
    const CElement* memory = element(elements, 0);
    // The level table comes from element 0; without it no offset is written.
    const std::uint16_t* table = memory ? memory->GetFadDBTable() : nullptr;
    if (!table)
        return;
    // The table holds signed levels in hundredths of a decibel.
    const auto level = [table](std::int32_t position) {
        // Positions outside 0 to 1023 are clamped to the table's ends before indexing.
        const auto p = static_cast<std::uint32_t>(std::clamp<std::int32_t>(position, 0, kFaderPositions - 1));
        // Each 16-bit entry is reinterpreted as signed before widening.
        return static_cast<std::int32_t>(static_cast<std::int16_t>(table[p]));
    };
    const std::int32_t tracking = stored(elements, trackingFaderElement, c, kFader);
    std::int32_t d = 0;
    // A fader at 0 skips the table. It gives 0 when the tracking fader is also at 0, and the full
    // -1500 otherwise.
    if (rec->value == 0)
        d = tracking == 0 ? 0 : -kTrackingLimit;
    else
        d = std::clamp(level(rec->value) - level(tracking), -kTrackingLimit, kTrackingLimit);
    // Example: d = 234 stores 23, d = -1234 stores -123, and the limit 1500 stores 150.
    const std::int32_t offset = d / 10; // truncated towards zero
    relatedStore(elements, trackingElement, c, kTrackingOffset, offset, flags);
    // The partner takes the same offset, and its own tracking switch is not checked.
    if (pairElement != kNoPairElement && paired(elements, pairElement, c))
        relatedStore(elements, trackingElement, c ^ 1, kTrackingOffset, offset, flags);
}
