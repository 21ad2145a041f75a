#pragma once
// One row of an output port: the source pop-up, the source's name, the
// phase switch and the attenuation level, made and styled as the output-port
// window and the slot-card pages show them. A row that has no source lacks
// the pop-up, one that names nothing lacks the label.

#include "plugins/portatt/portattlayout.h"

#include <QColor>
#include <QString>

class COnOffButton;
class CPopup;
class CTextSlider;
class QLabel;
class QWidget;

namespace PortAttForm {

struct TPortRow {
    CPopup* patch = nullptr;
    QLabel* name = nullptr;
    COnOffButton* phase = nullptr;
    CTextSlider* level = nullptr;
};

// The object names of a row's controls; an empty name for a control the row
// does not have.
struct TPortRowNames {
    QString patch;
    QString name;
    QString phase;
    QString level;
};

// Makes the row's controls in the panel, the row's top at y.
TPortRow makePortRow(QWidget* panel, const PortAttLayout::TColumns& columns, int y, const TPortRowNames& names);

// The attenuation level's display: whole decibels, -9 to 0, typed as whole
// numbers.
void setLevelFormats(CTextSlider* level);

// The colours of the port rows.
inline constexpr int kRowBackground[3] = {30, 20, 49};

} // namespace PortAttForm
