#pragma once
// TRangeControl: an integer value kept within a minimum and a maximum, with
// a hook that runs whenever the value changes. The base of the bar meter.
//
// The value may be read on any thread; it is changed on one thread only
// (the GUI thread for the meters).

#include <atomic>

class TRangeControl {
public:
    // The range 0 to 99, value 0.
    TRangeControl() = default;
    TRangeControl(int minimum, int maximum, int value);
    virtual ~TRangeControl() = default;

    TRangeControl(const TRangeControl&) = delete;
    TRangeControl& operator=(const TRangeControl&) = delete;

    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    int value() const { return m_value.load(std::memory_order_relaxed); }

    void setMinValue(int minimum);
    void setMaxValue(int maximum);
    // A minimum above the maximum becomes the maximum. The value is brought
    // into the new range (rangeChange, then valueChange when it moved).
    void setRange(int minimum, int maximum);
    // Sets the value brought into the range; valueChange when it differs.
    void setValue(int value);
    // The value brought into the range.
    int bound(int value) const;

protected:
    virtual void valueChange() {}
    virtual void rangeChange() {}

private:
    int m_min = 0;
    int m_max = 99;
    std::atomic<int> m_value {0};
};
