#pragma once
// NSRecallSafeCommon: the rows of the safe grids that the recall-safe,
// output-isolation and selective-recall windows share. Every such grid has
// 36 output rows, mixes 1 to 24 in rows 0 to 23, matrices 1 to 8 in rows 24
// to 31 and the four stereo outputs (A left, A right, B left, B right) in
// rows 32 to 35; the index of a row within its kind is the channel of that
// kind's elements and named addresses. Input grids have one row per input
// channel.

#include <utility>

namespace NSRecallSafeCommon {

// The kind of an output row. eNoOutput answers a row outside the 36.
enum OutputChType { eNoOutput = -1, eMix = 0, eMatrix = 1, eStereo = 2 };

// The rows of every output grid and of every input channel grid: the spans
// the grids' bit orders are written for.
inline constexpr int kFirstOutputRow = 0;
inline constexpr int kLastOutputRow = 35;
inline constexpr int kFirstInputRow = 0;
inline constexpr int kLastInputRow = 63;

// The first and last row of a kind: mix 0 and 23, matrix 24 and 31, stereo
// 32 and 35; -1 and -1 for anything else.
std::pair<int, int> outputChRowIndexRange(OutputChType kind);
// The kind whose rows hold the row, tried in the order mix, matrix, stereo;
// eNoOutput for a row outside 0 to 35.
OutputChType outputChType(int row);
// The row's channel within its kind (the row less the kind's first row);
// -1 for a row outside 0 to 35.
int outputChIndex(int row);

} // namespace NSRecallSafeCommon
