/*
 * Stores removed field ranges and maps an index past them by adding each range's count once the
 * running value reaches that range's start.
 */
#include "mixwidgets/grid/trange.h"

void TRange::removeRange(quint16 a, quint16 b)
{
    // The count is 16-bit, so b = a - 1 wraps to 0 and adds nothing.
    const quint16 count = static_cast<quint16>(b - a + 1);
    if (count == 0)
        return;
    m_ranges.push_back({a, count});
}

quint16 TRange::lookupValue(quint16 v) const
{
    for (const TRangeElement& range : m_ranges) {
        // The value grows as ranges are applied, so a later range is tested against the shifted
        // value. Ranges {2,3} then {6,1} take v = 4 to 7, then 8.
        if (v >= range.start)
            v = static_cast<quint16>(v + range.count);
    }
    return v;
}
