/*
 * Handles writes to the KA316 unit parameters. During a head-amp library recall nothing extra is
 * done. Writing type 2 snaps that unit's gains Gain1 to Gain8 to the 6 dB grid within the gain
 * range. Writing a gain moves its ganged neighbour by the same change, trimmed to the neighbour's
 * range, and trims the written value to match.
 */
#include "mixcore/memory/procs/related_ka316.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"

#include <algorithm>
#include <cstdint>

using namespace relaccess;

namespace {

// The grid step that roundToGrid uses.
constexpr std::int32_t kGainStep = 6;

// A gain rounded to the 6 dB grid: remainders 1 and 2 round down, 3 to 5 up.
std::int32_t roundToGrid(std::int32_t v)
{
    // Negative gains are treated as 0 before rounding.
    if (v < 0)
        v = 0;
    const std::int32_t r = v % kGainStep;
    // Examples: 12 stays 12; 8 has remainder 2 and becomes 6; 10 has remainder 4 and becomes 12.
    return r == 0 ? v : (r <= 2 ? v - r : v + (kGainStep - r));
}

// The partner of a ganged gain moves by the same change, cut to its range.
void gangGain(CElement** elements, ElemParamRec* rec, unsigned long flags, CElement* unitElement)
{
    const std::uint32_t unit = rec->channel;
    const std::uint32_t p = rec->parameter;
    // Gains share gang switches two at a time: offsets 0 and 1 use kKA316GainGang12, offsets 2 and
    // 3 the next one. For example, offset 5 uses kKA316GainGang12 + 2.
    const std::uint32_t gang = (p - relid::kKA316Gain1) / 2 + relid::kKA316GainGang12;
    if (unitElement->GetIndParam(unit, gang, false, kPreviewStateAuto) == 0)
        return;
    // The neighbour is p + 1 for an odd parameter number and p - 1 for an even one.
    const std::uint32_t partner = (p & 1) ? p + 1 : p - 1;
    const std::int64_t current = unitElement->GetIndParamCore(unit, p, kPreviewStateAuto);
    std::int64_t d = std::int64_t(rec->value) - current;
    if (d == 0)
        return;
    const std::int64_t q = unitElement->GetIndParamCore(unit, partner, kPreviewStateAuto);
    const std::int64_t minimum = unitElement->GetIndParamMin(partner, unit);
    const std::int64_t maximum = unitElement->GetIndParamMax(partner, unit);
    // The neighbour stops at its range end, and the written gain moves by the same trimmed amount.
    if (d > 0 && q + d > maximum)
        d = std::max<std::int64_t>(0, maximum - q);
    else if (d < 0 && q + d < minimum)
        d = std::min<std::int64_t>(0, minimum - q);
    rec->value = static_cast<std::int32_t>(current + d);
    if (d != 0)
        relatedStore(elements, relid::kKA316, unit, partner, static_cast<std::int32_t>(q + d), flags);
}

} // namespace

std::int32_t KA316Proc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // During a head-amp library recall, writes pass through with no ganging or rounding.
    if (libraryRecalling(elements, relid::kHeadAmpLibrary))
        return 1;
    CElement* unitElement = element(elements, relid::kKA316);
    if (!unitElement)
        return 1;
    if (rec->parameter == relid::kKA316Type)
        KA316TypeProc(elements, rec, flags);
    else if (rec->parameter >= relid::kKA316Gain1 && rec->parameter <= relid::kKA316Gain8)
        gangGain(elements, rec, flags, unitElement);
    return 1;
}

std::int32_t KA316TypeProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    CElement* unitElement = element(elements, relid::kKA316);
    // Only type 2 triggers rounding, and only for a unit index within the element's channel count.
    if (rec->value != 2 || !unitElement || rec->channel >= unitElement->GetChannels())
        return 1;
    const std::int32_t minimum = unitElement->GetIndParamMin(relid::kKA316Gain1, 0);
    const std::int32_t maximum = unitElement->GetIndParamMax(relid::kKA316Gain1, 0);
    for (std::uint32_t p = relid::kKA316Gain1; p <= relid::kKA316Gain8; ++p) {
        const std::int32_t v = unitElement->GetIndParamCore(rec->channel, p, kPreviewStateAuto);
        // The range taken from Gain1 of unit 0 applies to all gains. The maximum is raised to the
        // minimum if it is lower, so clamp's bounds stay ordered.
        const std::int32_t rounded = std::clamp(roundToGrid(v), minimum, std::max(minimum, maximum));
        // Only gains that change are stored.
        if (rounded != v)
            relatedStore(elements, relid::kKA316, rec->channel, p, rounded, flags);
    }
    return 1;
}
