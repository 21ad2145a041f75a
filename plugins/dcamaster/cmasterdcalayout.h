#pragma once
// The geometry of the DCA master strip as data: the outer frame, the inner
// panel one pixel inside it, and the place of every control on the panel,
// top to bottom.

#include "plugins/common/stripform.h"

namespace DcaLayout {

using NS_StripForm::TPlace;

inline constexpr int kStripWidth = 39;
inline constexpr int kStripHeight = 263;
inline constexpr int kPanelWidth = 37;
inline constexpr int kPanelHeight = 261;

inline constexpr TPlace kPlaces[] = {
    {"hotTitle", "frmMain", 0, 0, 37, 14},
    {"onofMute", "frmMain", 1, 17, 35, 11},
    {"edName", "frmMain", 1, 30, 35, 12},
    {"cOnOffButton14", "frmMain", 1, 44, 35, 11},
    {"NominalDisplay", "frmMain", 1, 58, 35, 8},
    {"RecallSafePixmap", "frmMain", 1, 68, 35, 8},
    {"fadFader", "frmMain", 8, 79, 20, 166},
    {"lblFader", "frmMain", 0, 248, 37, 10},
};

} // namespace DcaLayout
