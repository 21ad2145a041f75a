// The input pan: the pan mode of a pair gangs the two pans (1 relative,
// 2 reverse, 3 equal), the backup pans follow, and the send pans of the mix
// pairs follow the channel pans where the follow switches are on.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"

using namespace relaccess;
using namespace relid;

namespace {

constexpr std::int32_t kEqualPans = 3; // the pan mode that holds both pans at one value
constexpr std::int32_t kPanLeft = -63;
constexpr std::int32_t kPanRight = 63;

// The pan of a channel, its backup and its twelve send pans := value.
void setAllPans(CElement** elements, std::uint32_t c, std::int32_t v, unsigned long flags)
{
    relatedStore(elements, kInputPan, c, kChannelPan, v, flags);
    relatedStore(elements, kBackupInputPan, c, kChannelPan, v, flags);
    for (std::uint32_t q = 0; q < kMixPanCount; ++q)
        relatedStore(elements, kInputToMixPan, c, q, v, flags);
}

// Whether channel c's send pan to mix pair q follows its channel pan: the
// fixed-mix switch for a pair of fixed mixes, the follow switch otherwise.
bool followsPan(CElement** elements, std::uint32_t c, std::uint32_t q)
{
    const bool fixed = stored(elements, kMixType, 2 * q, kMixTypeFix) == 1;
    return stored(elements, kInputToMix, c, fixed ? kFixedMixPan : kFollowPan) == 1;
}

void sendPansFollow(CElement** elements, std::uint32_t c, unsigned long flags)
{
    const std::uint32_t partner = c ^ 1;
    const std::int32_t a = stored(elements, kInputPan, c, kChannelPan);
    const std::int32_t b = stored(elements, kInputPan, partner, kChannelPan);
    const bool equal = stored(elements, kInputPan, c, kPanMode) == kEqualPans;
    for (std::uint32_t q = 0; q < kMixPanCount; ++q) {
        const bool own = followsPan(elements, c, q);
        const bool other = followsPan(elements, partner, q);
        if (equal && (own || other)) {
            relatedStore(elements, kInputToMixPan, c, q, a, flags);
            relatedStore(elements, kInputToMixPan, partner, q, b, flags);
            continue;
        }
        if (own)
            relatedStore(elements, kInputToMixPan, c, q, a, flags);
        if (other)
            relatedStore(elements, kInputToMixPan, partner, q, b, flags);
    }
}

} // namespace

std::int32_t InputPanProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    const std::uint32_t partner = c ^ 1;
    if (c >= channels(elements, kInputPan))
        return 1;
    const std::int32_t mode = stored(elements, kInputPan, c, kPanMode);

    if (rec->parameter == kChannelPan) {
        if (mode != 0)
            GangJob(elements, rec, flags, kPanMode);
        relatedStore(elements, kInputPan, c, kChannelPan, rec->value, flags);
        relatedStore(elements, kBackupInputPan, c, kChannelPan, rec->value, flags);
        if (mode != 0)
            relatedStore(elements, kBackupInputPan, partner, kChannelPan,
                         stored(elements, kInputPan, partner, kChannelPan), flags);
    } else if (rec->parameter == kPanMode) {
        const std::int32_t v = rec->value;
        if (v == kEqualPans) {
            setAllPans(elements, c, 0, flags);
            setAllPans(elements, partner, 0, flags);
        } else if (mode == kEqualPans) {
            // Leaving equal pans spreads the pair hard left and right.
            const bool even = (c & 1) == 0;
            setAllPans(elements, c, even ? kPanLeft : kPanRight, flags);
            setAllPans(elements, partner, even ? kPanRight : kPanLeft, flags);
        }
        for (std::uint32_t channel : {c, partner}) {
            relatedStore(elements, kInputPan, channel, kPanMode, v, flags);
            relatedStore(elements, kBackupInputPan, channel, kPanMode, v, flags);
        }
    } else {
        return 1;
    }
    sendPansFollow(elements, c, flags);
    return 1;
}
