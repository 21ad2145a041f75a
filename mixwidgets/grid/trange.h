#pragma once
// TRange: field numbers removed from a grid's count. A field index is turned
// into a field value by adding, range by range in the order the ranges were
// added, the range's count whenever the running value has reached the
// range's start. All arithmetic is 16-bit unsigned, as the stored ranges are.

#include <QtGlobal>

#include <vector>

class TRange {
public:
    struct TRangeElement {
        quint16 start = 0;
        quint16 count = 0;
    };

    // Adds the range a..b, that is {a, b - a + 1}; nothing when the count is
    // 0 (b = a - 1).
    void removeRange(quint16 a, quint16 b);
    // The value of v past the removed ranges; v itself when none was added.
    quint16 lookupValue(quint16 v) const;
    bool isEmpty() const { return m_ranges.empty(); }
    const std::vector<TRangeElement>& ranges() const { return m_ranges; }

private:
    std::vector<TRangeElement> m_ranges;
};
