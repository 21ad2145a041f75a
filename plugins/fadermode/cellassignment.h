#pragma once
// What a fader cell shows for the value of its assignment: the kind of
// channel (which colours its pop-up and name label), the short-name address
// and channel its label follows, or the fixed text it shows instead.
//
// The value is a position of the channel list: 0 "STAY", 1 "----", then four
// blocks of 106 (this console, machines #1, #2 and #3). Within a block the
// offset names input channels 0-63, mixes 0-23, matrices 0-7, DCA groups 0-7,
// the monitor and the cue. The names always come from this console's memory.

#include <QString>

namespace FaderMode {

enum class CellKind { Stay, Unassigned, Input, Output, Dca, Monitor, Cue };

struct CellAssignment {
    CellKind kind = CellKind::Unassigned;
    // The short-name address the label follows; empty for none.
    QString nameAddress;
    int nameChannel = 0;
    // The label's text when it follows no name ("MONI", "CUE" or empty).
    QString fixedText;
};

// The number of positions of the channel list.
inline constexpr int kChannelListSize = 426;
// The first value of machine #1's block.
inline constexpr int kFirstMachineValue = 108;

// Values outside the list (below 0 or above 425) show like "----".
CellAssignment cellAssignment(int value);

// Whether a cell's name label is shown for the value: hidden for the
// blocks of machines #1 to #3, whose names are not in this console's memory;
// shown for this console's own block and for the values that leave it empty.
bool showsChannelName(int value);

} // namespace FaderMode
