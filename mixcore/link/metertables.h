#pragma once
// The threshold tables of the meter widgets: ascending 16-bit meter values,
// 12-bit levels (at most 4095) closed by 65535, most with 8191 before it.

namespace MeterTables {

struct Table {
    int key;
    int count;
    const unsigned short* values;
};

inline constexpr int kTableCount = 13;
extern const Table kTables[kTableCount];

} // namespace MeterTables
