#pragma once
// The arithmetic of the reverb graph's knobs, apart from any widget: the
// conversion of values between graph units and the console's units, the
// time, frequency and linear value of a dragged position, and the height of
// one picture row.

#include <QPoint>

namespace ReverbKnobMath {

// A knob's range in graph units and as the memory API reports it.
struct Range {
    float minValue = 0;
    float maxValue = 0;
    int consoleMin = 0;
    int consoleMax = 0;
};

// Console value to graph units: the initial delay (id 3) maps linearly
// between the two ranges, the LPF (5) is offset by 34, the ratios (7, 8) and
// the low frequency (12) by 1; every other id is the same in both.
float knobValueFromParam(int id, int console, const Range& r);
// Graph units back to a console value, truncated.
int paramValueFromKnob(int id, float graph, const Range& r);

// Time in ms of a dragged top-left corner p (which carries the drag origin)
// on a horizontal track whose right end is spanMs.
float Pos2Sec(const QPoint& p, const QPoint& trackStart, const QPoint& trackEnd, int spanMs);
// Frequency in Hz of p on a 45-degree track, 20 Hz at its start, 20 kHz at
// its end: half the distance travelled along both axes.
float Pos2Freq(const QPoint& p, const QPoint& trackStart, const QPoint& trackEnd);
// Value of p on a linear track (the diffusion knob): each step comes 3 pixels
// before its nominal place.
float LinearValue(const QPoint& p, const QPoint& trackStart, const QPoint& trackEnd, float minValue,
                  float maxValue);

// Height of one row of a knob picture of two rows, or three with a disabled
// row. Every row is a full third (or half) of the picture.
int RowHeight(int imageHeight, bool threeRows);

} // namespace ReverbKnobMath
