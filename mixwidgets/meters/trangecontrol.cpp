/*
 * Keeps an int value clamped to [min, max] and calls virtual hooks when the range or value moves.
 * Writes happen on one thread; value() reads atomically from any.
 */
#include "mixwidgets/meters/trangecontrol.h"

#include <algorithm>

TRangeControl::TRangeControl(int minimum, int maximum, int value)
    : m_min(minimum)
    , m_max(std::max(minimum, maximum))
    , m_value(std::clamp(value, m_min, m_max))
{
}

void TRangeControl::setMinValue(int minimum) { setRange(minimum, std::max(minimum, m_max)); }

void TRangeControl::setMaxValue(int maximum) { setRange(std::min(m_min, maximum), maximum); }

void TRangeControl::setRange(int minimum, int maximum)
{
    if (minimum > maximum)
        minimum = maximum;
    if (minimum == m_min && maximum == m_max)
        return;
    m_min = minimum;
    m_max = maximum;
    const int old = value();
    const int kept = bound(old);
    // Runs before the clamped value is stored, so rangeChange may still see an out-of-range
    // value().
    rangeChange();
    if (kept != old) {
        m_value.store(kept, std::memory_order_relaxed);
        valueChange();
    }
}

void TRangeControl::setValue(int v)
{
    const int kept = bound(v);
    if (kept == value())
        return;
    m_value.store(kept, std::memory_order_relaxed);
    valueChange();
}

int TRangeControl::bound(int v) const { return std::clamp(v, m_min, m_max); }
