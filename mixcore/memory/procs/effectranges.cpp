// The effect parameter range table as data: one row per effect type, in the
// order of the effect type table. A row marked false has not been filled in
// from the effect formats yet; its parameters keep their descriptor range.
#include "mixcore/memory/procs/effectranges.h"

namespace effectranges {

namespace {

constexpr Row kRows[kTypeCount] = {
    {true, {5000, 83, 9, 23, 10, 100, 104, 101, 1000, 100, 61, 120, 215, 159, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, // 0 hall reverb
    {false, {}}, // 1
    {false, {}}, // 2
    {false, {}}, // 3
    {false, {}}, // 4
    {false, {}}, // 5
    {false, {}}, // 6
    {false, {}}, // 7
    {false, {}}, // 8
    {false, {}}, // 9
    {false, {}}, // 10
    {false, {}}, // 11
    {false, {}}, // 12
    {false, {}}, // 13
    {false, {}}, // 14
    {false, {}}, // 15
    {false, {}}, // 16
    {false, {}}, // 17
    {false, {}}, // 18
    {false, {}}, // 19
    {false, {}}, // 20
    {false, {}}, // 21
    {false, {}}, // 22
    {false, {}}, // 23
    {false, {}}, // 24
    {false, {}}, // 25
    {false, {}}, // 26
    {false, {}}, // 27
    {false, {}}, // 28
    {false, {}}, // 29
    {false, {}}, // 30
    {false, {}}, // 31
    {false, {}}, // 32
    {false, {}}, // 33
    {false, {}}, // 34
    {false, {}}, // 35
    {false, {}}, // 36
    {false, {}}, // 37
    {false, {}}, // 38
    {false, {}}, // 39
    {false, {}}, // 40
    {false, {}}, // 41
    {false, {}}, // 42
    {false, {}}, // 43
    {false, {}}, // 44
    {false, {}}, // 45
    {false, {}}, // 46
    {false, {}}, // 47
    {false, {}}, // 48
    {false, {}}, // 49
    {false, {}}, // 50
    {false, {}}, // 51
    {false, {}}, // 52
    {false, {}}, // 53
    {false, {}}, // 54
    {false, {}}, // 55
    {false, {}}, // 56
    {false, {}}, // 57
    {false, {}}, // 58
    {false, {}}, // 59
    {false, {}}, // 60
    {false, {}}, // 61
    {true, {540, 44, 540, 44, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, // 62 de-esser
};

} // namespace

const Row* row(unsigned type)
{
    return type < kTypeCount ? &kRows[type] : nullptr;
}

} // namespace effectranges
