#pragma once
// The effect parameter range table: for each effect type (the value of
// kEffectType, 0 to 62) the maximum of each of the 32 effect parameters;
// parameters that a type does not have hold 0, and every minimum is 0. The
// table is the effect data's (mixcore/effects/data), built from the same
// control records that the effect display shows.

#include <cstdint>

namespace effectranges {

inline constexpr unsigned kTypeCount = 63;
inline constexpr unsigned kParamCount = 32;

// The maxima of an effect type; null for a type past the table.
const std::uint16_t* row(unsigned type);

} // namespace effectranges
