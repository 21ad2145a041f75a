// Limits of the user-defined keys' arguments, by the key's function.
#include "mixcore/memory/procs/computed_limits.h"

#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"

#include <algorithm>
#include <array>

namespace limits {

using namespace procid;

namespace {

// One key function's argument limits: the first argument's maximum, the second argument's minimum,
// and a column maximum for the second argument that param2Max may narrow by the first argument.
struct FunctionRange {
    std::int32_t param1Max;
    std::int32_t param2Min;
    std::uint32_t param2Max;
};

// One row per function 0 to 34.
constexpr std::array<FunctionRange, 35> kFunctions = {{
    {0, 0, 0},            // 0
    {2, 0, 500},          // 1
    {9, 0, 999},          // 2
    {7, 0, 200},          // 3
    {7, 0, 0},            // 4
    {0, 0, 199},          // 5
    {0, 0, 199},          // 6
    {0, 1, 199},          // 7
    {0, 1, 199},          // 8
    {0, 1, 199},          // 9
    {0, 1, 199},          // 10
    {0, 0, 99},           // 11
    {0, 0, 99},           // 12
    {0, 0, 199},          // 13
    {19, 0, 199},         // 14
    {2, 0, 0},            // 15
    {1, 0, 35},           // 16
    {1, 0, 31},           // 17
    {9, 0, 0},            // 18
    {0, 0, 2},            // 19
    {3, 0, 0},            // 20
    {6, 0, 0},            // 21
    {510, 0, 0xC5E7D1B3}, // 22
    {1, 0, 1},            // 23
    {2, 0, 3},            // 24
    {2, 0, 127},          // 25
    {50, 0, 127},         // 26
    {11, 0, 1},           // 27
    {17, 0, 11},          // 28
    {0, 0, 0},            // 29
    {0, 0, 0},            // 30
    {4, 0, 23},           // 31
    {0, 0, 0},            // 32
    {1, 0, 1},            // 33
    {1, 0, 11},           // 34
}};

// Function 28: the second argument's maximum by the first argument.
constexpr std::array<std::int8_t, 18> kFunction28 = {0, 1, 0, 0, 0, 0, 0, 0, 0, 10, 5, 0, 0, 7, 1, 4, 3, 19};

// The second argument's maximum for function f with first argument a.
std::uint32_t param2Max(std::int32_t f, std::int32_t a)
{
    // The table's column is the answer unless a case below narrows it, and most cases give it only
    // for one first argument. For example, function 2 with a = 5 yields 999, and with a = 4 yields
    // 0.
    const std::uint32_t column = kFunctions[static_cast<std::size_t>(f)].param2Max;
    switch (f) {
    case 1:
    case 24: return a == 2 ? column : 0;
    case 2: return a == 5 ? column : 0;
    case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 17: case 23:
        return a == 0 ? column : 0;
    case 16: return a == 1 ? column : 0;
    case 31: return a == 3 ? column : 0;
    case 26: return (a >= 26 && a <= 50) ? column : 0;
    // Function 21 ignores its column, which is 0, and picks a maximum for each of the first
    // arguments 2, 3 and 4.
    case 21: return a == 2 ? 0x7A7A7A7Au : a == 3 ? 19u : a == 4 ? 7u : 0u;
    case 25: return (a >= 0 && a <= 2) ? 127u : 0u;
    // The range check keeps a inside the 18 entries of kFunction28; a = 9 gives 10.
    case 28: return (a >= 0 && a <= 17) ? static_cast<std::uint32_t>(kFunction28[static_cast<std::size_t>(a)]) : 0u;
    case 34: return a == 0 ? 2u : a == 1 ? 11u : 0u;
    default: return column;
    }
}

} // namespace

std::int32_t UserDefineMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    // The function is read from the same element and channel as the argument being limited.
    const std::int32_t f = procaccess::get(elements, rec->element, rec->channel, kUdefFunc);
    // An unknown function pins both limits of every parameter to 0.
    if (f < 0 || f >= static_cast<std::int32_t>(kFunctions.size()))
        return 0;
    const FunctionRange& row = kFunctions[static_cast<std::size_t>(f)];
    // The first argument's minimum is 0 for every function.
    if (rec->parameter == kUdefParam1) {
        if (!maximum)
            return 0;
        // The first argument is one byte per key: never above what it can hold.
        return std::min(row.param1Max, staticBound(elements, rec, true));
    }
    if (rec->parameter == kUdefParam2) {
        if (!maximum)
            return row.param2Min;
        // The second argument's range follows the first argument stored now, so writing the first
        // changes the second's range.
        const std::int32_t a = procaccess::get(elements, rec->element, rec->channel, kUdefParam1);
        // An unsigned word: the caller compares kind-4 values unsigned.
        return static_cast<std::int32_t>(param2Max(f, a));
    }
    // Any other parameter keeps its static limits.
    return staticBound(elements, rec, maximum);
}

} // namespace limits
