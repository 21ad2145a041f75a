/*
 * Builds the controls of one output-port row on a panel. makePortRow moves each column rectangle
 * down to the row's top and makes only the controls whose object names are given; the source
 * pop-up and the name label also need a non-empty column rectangle. The level is set up here with
 * its range and table, while setLevelFormats sets its display and edit formats as a separate call.
 */
#include "plugins/portatt/portrow.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/ctextslider.h"
#include "mixwidgets/popup/cpopup.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/patchlabels.h"

#include <QLabel>
#include <QPalette>

namespace PortAttForm {

namespace {

const QColor kBackground(kRowBackground[0], kRowBackground[1], kRowBackground[2]);
constexpr int kSourceTable = 17;
// The attenuation shows through the whole-decibel table.
constexpr int kDecibelTable = -1;
constexpr int kLowestLevel = -9;

// Column rectangles have the row's top at 0, so moving them by y puts them on the row: the slot
// page's patch cell {28, 0, 54, 14} at a row top of 52 becomes {28, 52, 54, 14}.
QRect placed(const QRect& cell, int y)
{
    return cell.translated(0, y);
}

} // namespace

TPortRow makePortRow(QWidget* panel, const PortAttLayout::TColumns& columns, int y, const TPortRowNames& names)
{
    TPortRow row;
    // The bus and monitor columns have an empty patch rectangle, so their rows get no pop-up even
    // when a name is given.
    if (!names.patch.isEmpty() && !columns.patch.isEmpty()) {
        row.patch = new CPopup(panel);
        row.patch->setObjectName(names.patch);
        row.patch->setGeometry(placed(columns.patch, y));
        row.patch->setFocusPolicy(Qt::NoFocus);
        NS_Form::setColours(row.patch, Qt::black, kBackground);
        row.patch->setTableId(kSourceTable);
        row.patch->setLabelSize(QSize(48, 16));
        row.patch->setButtonTextColor(Qt::white);
    }
    if (!names.name.isEmpty() && !columns.name.isEmpty()) {
        row.name = new QLabel(panel);
        row.name->setObjectName(names.name);
        row.name->setGeometry(placed(columns.name, y));
        row.name->setFocusPolicy(Qt::NoFocus);
        row.name->setAlignment(Qt::AlignCenter);
        NS_Form::setColours(row.name, NSPatchCommon::kOutputNameColour, kBackground);
    }
    // The phase switch and the level are made whenever named; every TColumns in the layout gives
    // them non-empty rectangles.
    if (!names.phase.isEmpty()) {
        row.phase = NS_Form::pictureButton(panel, names.phase.toLatin1().constData(), "tarso_opa_nsw_phase.png", 3,
                                           placed(columns.phase, y));
        row.phase->setFocusPolicy(Qt::ClickFocus);
    }
    if (!names.level.isEmpty()) {
        row.level = new CTextSlider(panel);
        row.level->setObjectName(names.level);
        row.level->setGeometry(placed(columns.level, y));
        NS_Form::setColours(row.level, Qt::white, Qt::black);
        row.level->setFocusPolicy(Qt::ClickFocus);
        // The level runs from -9 to 0 in whole steps, is read through the whole-decibel table, and
        // starts at 0.
        row.level->setRange(kLowestLevel, 0);
        row.level->setValue(0);
        row.level->setRangeDiv(1);
        row.level->setUseTableId(true);
        row.level->setTableId(kDecibelTable);
        row.level->setEditable(true);
    }
    return row;
}

void setLevelFormats(CTextSlider* level)
{
    if (!level)
        return;
    level->setFormatLabel(QStringLiteral("%0.0f"));
    level->setEditFormat(QStringLiteral("%0.0f"));
}

} // namespace PortAttForm
