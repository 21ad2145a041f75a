#pragma once
// Channel names and patch labels: what the patch editors share to bind a
// name editor to a channel's short name, to make and colour the row and
// column labels of their patch tables, to fill a multi-address grid from a
// compact description and to choose the title state of the slot 3/4 headers.
// The functions keep no state: each works on the widgets and the memory API
// it is given. GUI thread only.
//
// Channels are numbered as the console model does: 0 to 63 the input side
// (CH 1 to CH48, the stereo inputs and the effect returns), 64 to 87 MIX 1 to
// 24, 88 to 95 MATRIX 1 to 8, 96 to 99 the four stereo outputs, 100 to 106
// the monitor, oscillator, talkback and cue outputs.

#include "parambind/imemapi.h"

#include <QColor>
#include <QString>

#include <cstdint>

class CGrid;
class CPopup;
class CNameEditor;
class QWidget;
class StateDisplayWidget;

namespace NSPatchCommon {

// The text colours of channel names: input channels, output channels.
inline const QColor kInputNameColour {0, 255, 0};
inline const QColor kOutputNameColour {255, 165, 165};

// One row of a multi-address grid description; it goes with the
// IMemAPI::TSymbolQuery row of the same index (translated beforehand with
// MAPI_translateSymbolicNames).
struct TSymbolInfo {
    std::uint16_t channelCount;
    std::uint16_t parameterCount;
    std::int16_t offset;
    std::int16_t alternativeOffset;
};

// Binds the editor to the 4-character short name of channels 0 to 99 (text
// coloured by the channel's kind): the typed name is written on Return or an
// accepted edit, an abandoned edit reads the name back, and a changed name
// shows. Channels 100 to 106 have no name: the editor only becomes
// read-only. A binding made here before for the same editor is replaced.
// Other channels, or a null editor, change nothing.
void name_edit_helper(CNameEditor* editor, int channel, IMemAPI* api);

// The label of an input channel (input true; index from 1), as the memory
// API's channel-name table gives it in the console's current pair mode
// (empty without a memory API), or of an output (index from 1: "MIX 1" ..
// "MIX 9", "MIX10" .. "MIX24", then "MTRX 1" .. "CUE R" up to 43; empty for
// any other index).
QString setChannelLabel(IMemAPI* api, bool input, signed char index, bool paired);

// Removes from an input-patch pop-up (display table 15) the twenty
// graphic-EQ outputs, entries 159-166 and then 137-148, which no channel
// takes as its source; the values of the other entries stay.
void removeGraphicEQOutputs(CPopup& popup);

// Colours every CLabelDisplay among the widget's descendants (all true) or
// the widget itself when it is one (all false), and redraws them.
void setRowHeaderColour(QWidget* widget, const QColor& text, const QColor& background, bool all);

// Writes the input-channel label of channel (counted from 0) into every
// CLabelDisplay among the header's descendants.
void updateChLabels(IMemAPI* api, QWidget& header, int channel, bool paired);

// Appends to the grid, row by row, channel by channel, the addresses
// (element of query i, parameter of query i plus k, channel c) for k below
// the row's parameter count, with the row's offsets: a row names the first
// parameter of a run of consecutive ones. The query list ends with an entry
// without a name; rows past it are not taken. Answers the number appended
// (0 without a grid, description or a grid's memory API).
int connectMultiAddressGrid(CGrid* grid, IMemAPI::TSymbolQuery* queries, TSymbolInfo* infos, int rows);

// Sets the slot 3/4 header title to state 0, 1 or 2 from the cascade
// machine id and type, or, without a cascade, from the linked engine's port.
void slot34HedderTitleChange(IMemAPI* api, StateDisplayWidget* title, bool input);

} // namespace NSPatchCommon
