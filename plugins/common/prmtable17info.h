#pragma once
// The values of the output-patch source parameters: the source numbers that
// the output ports, the two-track outputs and the slot outputs hold (the
// memory's display table 17). They fall into blocks: no source (0), the mix,
// matrix and stereo outputs, the direct and insert outputs of the 56 input
// channels (48 channels and the 8 stereo-input sides), the insert outputs of
// the mixes, matrices and stereo outputs, the monitor, oscillator and
// talkback outputs, and the cue outputs.
//
// Plain functions over constant data; any thread.

#include <QString>

namespace PrmTable17Info {

// True exactly for 37 to 148: the direct and insert outputs of the input
// channels, which a patch keeps on its input side.
bool isInput(int value);

// The source's place within its block, counted from 0 (mix 5 and its insert
// output both give 4); 0 for 0 and for every value outside 1 to 184.
int valueToCh(int value);

// The named address of the short name of the channel the source comes from
// ("04kNameMixModule/kNameShort" for mix 5), the channel in two lower-case
// hexadecimal digits; empty for a source without a name (0, the monitor,
// oscillator, talkback and cue outputs, and anything outside 1 to 184).
QString shortNameAddress(int value);

} // namespace PrmTable17Info
