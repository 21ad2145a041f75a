#pragma once
// The geometry of the matrix strip as data: its thirteen layers top to bottom
// (in the order the layer menu and the layer masks count them) and the place
// of every control in its section. The section heights are those of their
// background pictures and fill the strip's 647 pixels exactly.

#include "plugins/common/stripform.h"

namespace MatrixLayout {

using NS_StripForm::TPlace;
using NS_StripForm::TSection;

inline constexpr int kStripWidth = 39;
inline constexpr int kStripHeight = 647;

// Layer i is row i. Rows 0-5 are the six layers of the send composite of
// MIX 1-24 (10 + 33 + 4 x 35 + 32 = 215 pixels); the stereo sends are one
// layer of 10 + 33 pixels; the channel label is its own section.
inline constexpr TSection kSections[] = {
    {"CompositeAux", nullptr, 215, true, "MIX 1-4"},
    {"CompositeAux", nullptr, 215, true, "MIX 5-8"},
    {"CompositeAux", nullptr, 215, true, "MIX 9-12"},
    {"CompositeAux", nullptr, 215, true, "MIX 13-16"},
    {"CompositeAux", nullptr, 215, true, "MIX 17-20"},
    {"CompositeAux", nullptr, 215, true, "MIX 21-24"},
    {"Stereo", nullptr, 43, true, "Stereo"},
    {"chIndex_Display", nullptr, 14, false, nullptr},
    {"EQ", "rx8c_mtxl_mstr_bak_matrix_eq.png", 50, true, "EQ"},
    {"Comp", "rx8c_mtxl_mstr_bak_matrix_comp.png", 26, true, "Comp"},
    {"Insert", "rx8c_mtxl_mstr_bak_matrix_insert.png", 16, true, "Insert"},
    {"Delay", "rx8c_mtxl_mstr_bak_matrix_delay.png", 30, true, "Delay"},
    {"MatrixFader", "rx8c_mtxl_mstr_bak_matrix_rest.png", 253, false, nullptr},
};

// The controls of one column: switches above, then the indicator column,
// the meter and the fader side by side, the level field at the foot.
inline constexpr TPlace kPlaces[] = {
    {"eqButton", "EQ", 2, 2, 35, 11},
    {"eqCurve", "EQ", 2, 15, 35, 34},
    {"compButton", "Comp", 2, 2, 35, 11},
    {"compGRMeter", "Comp", 2, 16, 35, 8},
    {"insertButton", "Insert", 2, 3, 35, 11},
    {"delayButton", "Delay", 2, 2, 35, 11},
    {"cTextSlider", "Delay", 2, 17, 35, 10},
    {"onButton", "MatrixFader", 2, 3, 35, 11},
    {"cueButton", "MatrixFader", 2, 16, 35, 11},
    {"selectButton", "MatrixFader", 2, 29, 35, 11},
    {"nameEdName", "MatrixFader", 2, 42, 35, 12},
    {"cStateDisplayMulti1", "MatrixFader", 1, 58, 16, 137},
    {"matrixMeter", "MatrixFader", 18, 66, 4, 160},
    {"fader", "MatrixFader", 22, 58, 16, 176},
    {"faderDisplay", "MatrixFader", 1, 239, 37, 10},
};

} // namespace MatrixLayout
