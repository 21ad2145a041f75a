/*
 * Hands out one row of the effect data's range table per effect type, with the table's size
 * checked when compiling.
 */
#include "mixcore/memory/procs/effectranges.h"

#include "mixcore/effects/fxtables.h"

namespace effectranges {

static_assert(kTypeCount == fxtables::kUnitTypes && kParamCount == fxtables::kSlots);

const std::uint16_t* row(unsigned type)
{
    return type < kTypeCount ? fxtables::kRanges[type] : nullptr;
}

} // namespace effectranges
