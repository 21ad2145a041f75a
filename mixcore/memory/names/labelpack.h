#pragma once
// Four-character labels as a name parameter holds them (first character in
// the top byte): the number and pair patterns the console's lists use.

#include "mixcore/memory/memutil.h"

#include <cstdint>

namespace labelpack {

constexpr char digit(unsigned n)
{
    return static_cast<char>('0' + n % 10);
}

// A two-letter prefix with a number 1-99 right-aligned in two places ("CH 1", "CH10").
constexpr std::uint32_t twoPlace(char a, char b, unsigned n)
{
    return mem_PackName(a, b, n < 10 ? ' ' : digit(n / 10), digit(n));
}

// A stereo pair label: prefix, pair number, L or R ("ST1L").
constexpr std::uint32_t pairLabel(char a, char b, unsigned index)
{
    return mem_PackName(a, b, digit(index / 2 + 1), index % 2 ? 'R' : 'L');
}

// "GEQ1" to "GEQ9", then letters: "GEQA" is the tenth.
constexpr std::uint32_t geqLabel(unsigned n)
{
    return mem_PackName('G', 'E', 'Q', n < 10 ? digit(n) : static_cast<char>('A' + (n - 10)));
}

} // namespace labelpack
