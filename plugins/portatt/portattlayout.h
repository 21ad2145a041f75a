#pragma once
// Where the port rows of the output-port window and its slot-card pages lie.
// Each panel picture carries a panel's fixed captions (the port names down
// its left edge, the column titles above the rows); the rows of controls are
// laid over it from these numbers, which the pictures' captions follow.

#include <QRect>

namespace PortAttLayout {

// Rows of one block: the top of the first row, the pitch, and extra pixels
// after every groupSize rows (0: no groups).
struct TRows {
    int top;
    int pitch;
    int groupSize = 0;
    int groupGap = 0;

    constexpr int y(int row) const { return top + row * pitch + (groupSize > 0 ? row / groupSize * groupGap : 0); }
};

// The controls of a row, left to right, in the row's own coordinates (its
// top at 0); an empty rectangle for a control the row does not have. The
// port's caption is centred on captionX.
struct TColumns {
    int captionX;
    QRect patch;
    QRect name;
    QRect phase;
    QRect level;
};

constexpr int kRowHeight = 15;

// The slot-card page (223 x 327): the slot's name and the card's name at the
// top, the column titles, then the 16 ports with 5 more pixels between ports
// 8 and 9.
constexpr QRect kSlotNameLabel {6, 5, 62, 20};
constexpr QRect kCardNameLabel {74, 7, 143, 16};
constexpr TRows kSlotRows {52, kRowHeight, 8, 5};
constexpr TColumns kSlotColumns {16, {28, 0, 54, 14}, {86, 0, 38, 14}, {129, 1, 20, 13}, {154, 0, 48, 14}};

// The window (941 x 436): the display-mode panel over the left page stack,
// the right page stack beside both.
constexpr QRect kModeFrame {0, 0, 234, 49};
constexpr QRect kDisplayModeOutput {50, 25, 63, 16};
constexpr QRect kDisplayModeSlot {121, 25, 63, 16};
constexpr QRect kPageStackL {0, 49, 234, 387};
constexpr QRect kPageStackR {234, 0, 707, 436};

// The output pages: the six 2TR outputs on the left (frameA), the OMNI
// outputs (frameB), the matrix, stereo, monitor and cue ports (frameC) and
// an empty panel (frameD) on the right.
constexpr QRect kFrameA {0, 0, 234, 387};
constexpr QRect kFrameB {0, 0, 236, 436};
constexpr QRect kFrameC {236, 0, 236, 436};
constexpr QRect kFrameD {472, 0, 235, 436};
constexpr QRect kMixOutLabel {8, 5, 80, 16};

constexpr TRows k2trRows {44, kRowHeight, 2, 5};
constexpr TColumns k2trColumns {18, {34, 0, 54, 14}, {92, 0, 38, 14}, {135, 1, 20, 13}, {160, 0, 48, 14}};
constexpr TRows kOmniRows {44, kRowHeight, 8, 5};
constexpr TColumns kOmniColumns {16, {30, 0, 54, 14}, {88, 0, 38, 14}, {131, 1, 20, 13}, {156, 0, 48, 14}};
constexpr TRows kMatrixRows {52, kRowHeight};
constexpr TRows kStereoRows {196, kRowHeight};
constexpr TRows kMonitorRows {280, kRowHeight};
constexpr TRows kCueRows {349, kRowHeight};
constexpr TColumns kBusColumns {22, {}, {44, 0, 50, 14}, {104, 1, 20, 13}, {134, 0, 60, 14}};
constexpr TColumns kMonitorColumns {22, {}, {}, {104, 1, 20, 13}, {134, 0, 60, 14}};

// The slot pages in slot mode: slot 1 on the left page, slots 2 to 4 side by
// side on the right one, all four on one line.
constexpr QRect kSlotPlaceholder1 {10, 6, 223, 327};
constexpr QRect kSlotPlaceholder2 {9, 55, 223, 327};
constexpr QRect kSlotPlaceholder3 {242, 55, 223, 327};
constexpr QRect kSlotPlaceholder4 {475, 55, 223, 327};

} // namespace PortAttLayout
