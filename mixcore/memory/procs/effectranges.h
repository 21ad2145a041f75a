#pragma once
// The effect parameter range table: for each effect type (the value of
// kEffectType, 0 to 62) the maximum of each of the 32 effect parameters;
// parameters that a type does not have hold 0, and every minimum is 0.

#include <cstdint>

namespace effectranges {

inline constexpr unsigned kTypeCount = 63;
inline constexpr unsigned kParamCount = 32;

struct Row {
    bool given;                          // false: the type's maxima are not in the table yet
    std::uint16_t maximum[kParamCount];
};

// The row of an effect type; null for a type past the table.
const Row* row(unsigned type);

} // namespace effectranges
