// Limits of channel-strip parameters that depend on a type selection:
// compressor ratio and knee, gate threshold, GEQ gains and effect parameters.
#include "mixcore/memory/procs/computed_limits.h"

#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"
#include "mixcore/memory/procs/effectranges.h"

namespace limits {

using namespace procid;

// The ratio stops at 14 for compressor types 2 and 3; the knee at 5 for types 0 and 1.
std::int32_t CompMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    const std::int32_t bound = staticBound(elements, rec, maximum);
    if (!maximum)
        return bound;
    const std::int32_t type = procaccess::get(elements, rec->element, rec->channel, kCompType);
    if (rec->parameter == kCompRatio && (type == 2 || type == 3))
        return 14;
    if (rec->parameter == kCompKnee && (type == 0 || type == 1))
        return 5;
    return bound;
}

// The maximum comes from the unit's effect type; every minimum is 0.
std::int32_t EffParamMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    const std::int32_t type = procaccess::get(elements, rec->element, rec->channel, kEffectType);
    const std::uint16_t* row = type >= 0 ? effectranges::row(static_cast<unsigned>(type)) : nullptr;
    const std::uint32_t column = rec->parameter - kEffectParam1;
    if (!row || rec->parameter < kEffectParam1 || column >= effectranges::kParamCount)
        return staticBound(elements, rec, true);
    return row[column];
}

// Gains in 0.1 dB by the unit's limit type: 1 +-12 dB, 2 +-6 dB, 3 -24..0 dB, else +-15 dB.
std::int32_t GEQGainLimit(std::int32_t limitType, bool maximum)
{
    switch (limitType) {
    case 1: return maximum ? 120 : -120;
    case 2: return maximum ? 60 : -60;
    case 3: return maximum ? 0 : -240;
    default: return maximum ? 150 : -150;
    }
}

std::int32_t GEQMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    return GEQGainLimit(procaccess::get(elements, rec->element, rec->channel, kGEQLimitType), maximum);
}

// Threshold in 0.1 dB: down to -54 dB for gate type 1, else -72 dB; up to 0.
std::int32_t GateThresholdMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (maximum)
        return 0;
    return procaccess::get(elements, rec->element, rec->channel, kGateType) != 0 ? -540 : -720;
}

} // namespace limits
