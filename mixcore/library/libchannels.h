#pragma once
// How the console numbers the channels a library's entries are stored from
// and recalled into: each part of a library (the mix, matrix and stereo
// columns of the output libraries, the channels of the input libraries) is a
// range of console numbers; the scene, the patches and the HA library have
// the single number 512.

namespace LibChannels {

// The console number of (kind, part, index): first + index, or first when
// the part has a single number; the index itself for a (kind, part) without a range.
int consoleNumber(int kind, int part, int index);
// The part and index of a console number of a kind: from the first range of
// the kind that holds the number (index 0 for a part with a single number);
// (number, 0) when none holds it.
void partAndIndex(int kind, int number, int& part, int& index);

} // namespace LibChannels
