// Limits of setup parameters that depend on another setting or on the channel.
#include "mixcore/memory/procs/computed_limits.h"

#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"

#include <array>

namespace limits {

using namespace procid;

// Recall-safe counters: channel 10 counts head amps (up to 120), the others channels (up to 64).
std::int32_t ActiveNumInputMinMaxProc(CElement**, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    return rec->channel == 10 ? 120 : 64;
}

// The cascade input port follows where the cascade comes from.
std::int32_t CascadeInPortSelMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    const std::int32_t from = procaccess::get(elements, rec->element, rec->channel, kDIOCascadeFrom);
    if (!maximum)
        return from == 3 ? 2 : from == 4 ? 1 : 0;
    return (from == 0 || from == 3) ? 4 : from == 4 ? 1 : 0;
}

std::int32_t CascadeToMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    return procaccess::get(elements, rec->element, rec->channel, kDIOCascadeOutSrcSel) == 0 ? 1 : 0;
}

// Trigger channels count the GPI outputs (channels 0, 1), fader starts (2) and user keys (3).
std::int32_t ExcludeMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    switch (rec->channel) {
    case 0:
    case 1: return static_cast<std::int32_t>(procaccess::channelsOf(elements, kSetupGPIOutput));
    case 2: return static_cast<std::int32_t>(procaccess::channelsOf(elements, kSetupFaderStart));
    case 3: return static_cast<std::int32_t>(procaccess::channelsOf(elements, kSetupUserDefine));
    default: return 0;
    }
}

std::int32_t FaderStartMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    const std::int32_t bound = staticBound(elements, rec, maximum);
    if (!maximum)
        return bound;
    const std::int32_t type = procaccess::get(elements, rec->element, rec->channel, kFaderStartType);
    if (rec->parameter == kFaderStartParam1)
        return type == 1 ? 12 : type == 2 ? bound : type == 3 ? 1 : 0;
    if (rec->parameter == kFaderStartParam2)
        return type == 1 ? 12 : 0;
    return bound;
}

namespace {

// Slot formats by the card's format-enable bits (one bit per format 0 to 2).
std::int32_t formBound(CElement** elements, const ElemParamRec* rec, bool maximum, std::uint32_t enableParameter)
{
    struct Range {
        std::int32_t minimum;
        std::int32_t maximum;
    };
    constexpr Range kByEnable[8] = {{0, 2}, {0, 0}, {1, 1}, {0, 1}, {2, 2}, {0, 2}, {1, 2}, {0, 2}};
    const std::int32_t enable = procaccess::get(elements, kBackupDIOSlot, rec->channel, enableParameter);
    const Range range = (enable >= 0 && enable < 8) ? kByEnable[enable] : Range{0, 2};
    return maximum ? range.maximum : range.minimum;
}

} // namespace

std::int32_t FormInMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    return formBound(elements, rec, maximum, kSlotCardInFormEnable);
}

std::int32_t FormOutMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    return formBound(elements, rec, maximum, kSlotCardOutFormEnable);
}

// The GPI input argument by the input's function.
std::int32_t GPIInputMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    constexpr std::array<std::int32_t, 12> kByFunction = {0, 10, 1, 97, 97, 97, 5, 99, 99, 0, 0, 0};
    if (!maximum)
        return staticBound(elements, rec, false);
    const std::int32_t function = procaccess::get(elements, rec->element, rec->channel, kGPIFunc);
    return (function >= 0 && function < static_cast<std::int32_t>(kByFunction.size())) ? kByFunction[function] : 0;
}

// Locate times: while the remote function is on, hours and minutes reach 99 and frames 74.
std::int32_t LocTime422MinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (procaccess::get(elements, kSetupRemoteFunc, 0, kRemoteFunction) == 0)
        return staticBound(elements, rec, maximum);
    if (!maximum)
        return 0;
    switch (rec->parameter) {
    case kMachineLocTimeHour:
    case kMachineLocTimeMin: return 99;
    case kMachineLocTimeFrame: return 74;
    default: return staticBound(elements, rec, true);
    }
}

std::int32_t PrefByteMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    constexpr std::array<std::int32_t, 8> kByChannel = {2, 2, 7, 2, 2, 2, 3, 1};
    if (!maximum || rec->channel >= kByChannel.size())
        return staticBound(elements, rec, maximum);
    return kByChannel[rec->channel];
}

// Preference 22 is held off.
std::int32_t PrefMinMaxProc(CElement**, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    return rec->channel == 22 ? 0 : 1;
}

} // namespace limits
