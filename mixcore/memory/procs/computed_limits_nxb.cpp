// Limits of the network bridge settings and lists.
#include "mixcore/memory/procs/computed_limits.h"

#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"

#include <algorithm>

namespace limits {

using namespace procid;

namespace {

// A list position runs from 0 to the list's length - 1 (0 for an empty list).
std::int32_t lastPosition(std::int32_t length)
{
    return length > 0 ? length - 1 : 0;
}

// The bridge ports: four while the cascade type is 3 to 6, else the static maximum.
std::int32_t bridgePortBound(CElement** elements, const ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    const std::int32_t type = procaccess::get(elements, kSetupDIOCascade, 0, kDIOCascadeType);
    return (type >= 3 && type <= 6) ? 4 : staticBound(elements, rec, true);
}

} // namespace

std::int32_t NXBCueNowLastMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    return lastPosition(procaccess::get(elements, rec->element, rec->channel, kNXBCueMaxNo));
}

std::int32_t NXBInPortMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    return bridgePortBound(elements, rec, maximum);
}

std::int32_t NXBOutPortMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    return bridgePortBound(elements, rec, maximum);
}

std::int32_t NXBMatrixSelChMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    return std::min(staticBound(elements, rec, true),
                    procaccess::get(elements, rec->element, rec->channel, kNXBMatrixSelChOutMax));
}

std::int32_t NXBMonListMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    return lastPosition(procaccess::get(elements, rec->element, rec->channel, kNXBMonListMax));
}

// The monitor port by the input port: 8 ports per step, 48 for ports 5 and 6.
std::int32_t NXBMoniPortMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    switch (procaccess::get(elements, rec->element, rec->channel, kNXBInPort)) {
    case 1: return 8;
    case 2: return 16;
    case 3: return 24;
    case 4: return 32;
    case 5:
    case 6: return 48;
    default: return 0;
    }
}

std::int32_t NXBNowLastMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    return lastPosition(procaccess::get(elements, rec->element, rec->channel, kNXBMaxNo));
}

// Engine parameters and component properties have no range of their own:
// they keep the descriptor's bounds (a range of 0 to 0 would lose every value).
std::int32_t NXBParamMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    return staticBound(elements, rec, maximum);
}

std::int32_t NXBPropertyMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    return staticBound(elements, rec, maximum);
}

} // namespace limits
