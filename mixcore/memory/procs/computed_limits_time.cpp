// Limits of dates and time-code times.
#include "mixcore/memory/procs/computed_limits.h"

#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"

#include <array>

namespace limits {

using namespace procid;

namespace {

// Last day of each month, counted from 0: ordinary years, then leap years.
constexpr std::array<std::uint8_t, 24> kLastDay = {30, 27, 30, 29, 30, 29, 30, 30, 29, 30, 29, 30,
                                                   30, 28, 30, 29, 30, 29, 30, 30, 29, 30, 29, 30};

bool isLeapYear(std::int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Frames per second by frame-rate setting.
constexpr std::array<std::int32_t, 6> kFrames = {30, 30, 29, 29, 25, 24};

} // namespace

// The scene's time stamp: one value per channel, year since 2000, month,
// day (both from 0), hour, minute, second.
std::int32_t DateTimeMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    switch (rec->channel) {
    case 0: return 255;
    case 1: return 11;
    case 2: {
        const std::int32_t month = procaccess::get(elements, rec->element, 1, rec->parameter);
        const std::int32_t year = procaccess::get(elements, rec->element, 0, rec->parameter) + 2000;
        if (month < 0 || month > 11)
            return staticBound(elements, rec, true);
        return kLastDay[static_cast<std::size_t>(month + (isLeapYear(year) ? 12 : 0))];
    }
    case 3: return 23;
    case 4:
    case 5: return 59;
    default: return staticBound(elements, rec, true);
    }
}

// Times are packed hh mm ss ff, hours in the top byte; the latest is
// 23:59:59 and the last frame of the list's frame rate.
std::int32_t TCEventTimeMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    const std::int32_t rate = procaccess::get(elements, kSetupTCEventParams, 0, kTCEventFrameRate);
    if (rate < 0 || rate >= static_cast<std::int32_t>(kFrames.size()))
        return staticBound(elements, rec, true);
    return static_cast<std::int32_t>(0x173B3AFFu + static_cast<std::uint32_t>(kFrames[rate]));
}

std::int32_t TCStatusMinMaxProc(CElement**, ElemParamRec*, bool maximum)
{
    return maximum ? 1 : 0;
}

} // namespace limits
