/*
 * Maps safe-grid output rows to a kind and an index. outputChType tries the ranges from
 * outputChRowIndexRange in the order mix, matrix, stereo, and outputChIndex subtracts the first
 * row of the kind it finds, so row 26 is a matrix with index 2.
 */
#include "plugins/common/recallsafecommon.h"

namespace NSRecallSafeCommon {

namespace {

constexpr OutputChType kKinds[] = {eMix, eMatrix, eStereo};

} // namespace

std::pair<int, int> outputChRowIndexRange(OutputChType kind)
{
    switch (kind) {
    case eMix:
        return {0, 23};
    case eMatrix:
        return {24, 31};
    case eStereo:
        return {32, 35};
    default:
        return {-1, -1};
    }
}

OutputChType outputChType(int row)
{
    for (OutputChType kind : kKinds) {
        const auto [first, last] = outputChRowIndexRange(kind);
        if (row >= first && row <= last)
            return kind;
    }
    return eNoOutput;
}

int outputChIndex(int row)
{
    const OutputChType kind = outputChType(row);
    if (kind == eNoOutput)
        return -1;
    return row - outputChRowIndexRange(kind).first;
}

} // namespace NSRecallSafeCommon
