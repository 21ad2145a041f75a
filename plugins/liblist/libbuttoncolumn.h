#pragma once
// The column of operation buttons beside the lists of a library page: Store,
// Recall, Clear, Undo and Protect (each acts on the list that has the
// keyboard focus), and on the library list page the EQ/PEQ switch of the
// output-EQ library and the unit selector of the GEQ, output-EQ and effect
// libraries: a stack of two pages, twenty GEQ unit buttons and eight effect
// unit buttons. No button takes the keyboard focus, so that a click leaves
// it on the list that had it.

#include <array>

class COnOffButton;
class QFrame;
class QStackedWidget;
class QWidget;

namespace NS_LibPage {

// The 52-pixel column "frame62" with the five operation buttons (four
// sub-images, swapped, with a disabled look) at y 81, 104, 389, 412 and 461.
struct ButtonColumn {
    QFrame* frame = nullptr;
    COnOffButton* store = nullptr;
    COnOffButton* recall = nullptr;
    COnOffButton* clear = nullptr;
    COnOffButton* undo = nullptr;
    COnOffButton* protect = nullptr;
};
ButtonColumn makeButtonColumn(QWidget* parent);

inline constexpr int kGeqUnits = 20;
inline constexpr int kEffectUnits = 8;

// The unit selector of the library list page in the button column: the
// stack "wsModuleButtons" (53 x 256 at y 126) with page 0 of the GEQ units
// and page 1 of the effect units. The button of unit n has the clip value
// n, so it is lit while the selected unit parameter is n - 1 and writes
// n - 1 when clicked.
struct UnitSelector {
    QStackedWidget* stack = nullptr;
    QWidget* geqPage = nullptr;
    QWidget* effPage = nullptr;
    std::array<COnOffButton*, kGeqUnits> geq {};
    std::array<COnOffButton*, kEffectUnits> eff {};
};
UnitSelector makeUnitSelector(QFrame* column);

// The EQ/PEQ switch of the output-EQ library at the top of the column:
// "onoffEQ" (clip value 1, the value 0) and "onoffPEQ" (clip value 2, the
// value 1), without undo.
struct EqPeqSwitch {
    COnOffButton* eq = nullptr;
    COnOffButton* peq = nullptr;
};
EqPeqSwitch makeEqPeqSwitch(QFrame* column);

// The named addresses of the unit buttons (they are bound with the window).
inline constexpr const char* kGeqUnitAddress = "00kBackupKeySelect/kKeySelectGEQ";
inline constexpr const char* kEffectUnitAddress = "00kBackupKeySelect/kKeySelectEff";

} // namespace NS_LibPage
