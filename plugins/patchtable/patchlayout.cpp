/*
 * Makes the cells of the patch list for a grid layout that asks for them one number at a time.
 * createWidget turns the number into a row index, builds an input cell for rows 0-63 or an output
 * cell for rows 64-106, and announces the cell through the matching signal so the form can keep
 * it. Both kinds are a picture frame holding a label, a short-name editor and a CPopup at the
 * rectangles of CellParts. The input pop-up carries a named address made from its row, while the
 * output pop-up is wrapped by a CSearchablePopup instead. destinationOf is a static mapping from
 * output rows to the output-patch numbering.
 */
#include "plugins/patchtable/patchlayout.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/popup/cpopup.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/csearchablepopup.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/patchlabels.h"

#include <QFrame>

namespace {

// Cells per column. With the vertical fill, the 64 input rows make columns of 24, 24 and 16, and
// the 43 output rows make columns of 24 and 19.
constexpr int kCellsToAColumn = 24;
constexpr int kColumnGap = 12;
constexpr int kCellGap = 2;
// Maximum length of the short-name editor in every cell.
constexpr int kShortNameLength = 4;
// The only two output rows whose destination number is not the row itself; destinationOf swaps
// them.
constexpr int kTalkbackRow = 103;
constexpr int kOscillatorRow = 104;
// Output rows 1-36 (mixes, matrices, stereo outputs) in orange, the fixed
// buses in white.
constexpr int kLastOrangeOutput = 36;

const QColor kControlGround(30, 20, 49);
const QColor kInputLabelText(167, 207, 211);
const QColor kOutputLabelText(255, 150, 0);

// Where the parts of a cell lie: label, short name, pop-up.
struct CellParts {
    QRect label;
    QRect name;
    QRect popup;
};
// Input parts span x 2-44, 46-73 and 77-126, inside the 128-pixel input cell. Output parts span
// 2-52, 54-81 and 85-134, inside the 136-pixel output cell, with the wider label taking the extra
// 8 pixels.
const CellParts kInputParts {{2, 0, 42, 16}, {46, 0, 27, 16}, {77, 0, 49, 16}};
const CellParts kOutputParts {{2, 0, 50, 16}, {54, 0, 27, 16}, {85, 0, 49, 16}};

QFrame* makeCell(QWidget* parent, const QPoint& position, const char* name, const char* picture, int width)
{
    auto* cell = NS_Form::pictureFrame(parent, name, picture, QSize(width, patchLayout::kCellHeight));
    cell->move(position);
    cell->setFrameShape(QFrame::StyledPanel);
    cell->setFrameShadow(QFrame::Raised);
    cell->setLineWidth(0);
    cell->setFont(NS_Form::consoleFont(QStringLiteral("Tolvane Dot Font 3"), 8));
    return cell;
}

// No text is set here; the caller or a later relabelling fills it.
CLabelDisplay* makeLabel(QFrame* cell, const char* name, const QRect& place, const QColor& text)
{
    auto* label = new CLabelDisplay(cell, name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    NS_Form::setColours(label, text, kControlGround);
    return label;
}

// The editor takes focus only on a click, and dragging its text is turned off.
CNameEditor* makeName(QFrame* cell, const QRect& place, const QColor& text)
{
    auto* name = new CNameEditor(cell, "nameEditor");
    name->setGeometry(place);
    NS_Form::setColours(name, text, kControlGround);
    name->setMaxLength(kShortNameLength);
    name->setFrame(false);
    name->setAlignment(Qt::AlignCenter);
    name->setFocusPolicy(Qt::ClickFocus);
    name->setDragEnabled(false);
    return name;
}

// The callers pass table id 15 for input cells and 25 for output cells. Every pop-up shows 8
// columns of 55 by 16 labels.
CPopup* makePopup(QFrame* cell, const char* name, const QRect& place, int table)
{
    auto* popup = new CPopup(cell, name);
    popup->setGeometry(place);
    popup->setColumnsCount(8);
    popup->setLabelSize(QSize(55, 16));
    popup->setTableId(table);
    popup->setButtonTextColor(Qt::white);
    NS_Form::setColours(popup, Qt::white, kControlGround);
    return popup;
}

} // namespace

// Numbering starts at 1, matching the - 1 in createWidget's row formula. The origin (1, 1) leaves
// a one-pixel margin in the panel.
patchLayout::patchLayout(QObject* parent, int first, int count)
    : CGridLayout(parent)
{
    origin = QPoint(1, 1);
    firstCell = first;
    cellCount = count;
    columns = kCellsToAColumn;
    hGap = kColumnGap;
    vGap = kCellGap;
    firstNumber = 1;
    fill = Qt::Vertical;
}

// Example: row 103 gives 104, row 104 gives 103 and row 80 gives 80; row 50 (an input) or row 107
// gives -1.
int patchLayout::destinationOf(int row)
{
    if (row < kFirstOutputRow || row > kLastRow)
        return -1;
    if (row == kTalkbackRow)
        return kOscillatorRow;
    if (row == kOscillatorRow)
        return kTalkbackRow;
    return row;
}

// Example: b 64 and number 3 give row 66, an output cell. Out-of-range rows give null and emit no
// signal, so the signals only ever carry real cells.
QWidget* patchLayout::createWidget(QWidget* parent, QPoint& position, int number, int b)
{
    const int row = b + number - 1;
    if (row < 0 || row > kLastRow)
        return nullptr;
    if (row < kFirstOutputRow) {
        QFrame* cell = inputCell(parent, position, row);
        emit inPatchCreated(cell);
        return cell;
    }
    QFrame* cell = outputCell(parent, position, row);
    emit outPatchCreated(cell);
    return cell;
}

// The pop-up's address starts with the row in two lower-case hexadecimal digits: row 10 gives
// "0a", row 63 gives "3f".
QFrame* patchLayout::inputCell(QWidget* parent, const QPoint& position, int row)
{
    QFrame* cell = makeCell(parent, position, "baseFrameIn", "rx8c_ptch_in_base.png", kInputCellWidth);
    // Empty until the pair mode is known.
    makeLabel(cell, "chDisplay", kInputParts.label, kInputLabelText);
    makeName(cell, kInputParts.name, NSPatchCommon::kInputNameColour);
    CPopup* popup = makePopup(cell, "busPopup", kInputParts.popup, 15);
    popup->setGroupOverride(tr("1;48;8;64;16;6;4"));
    // Named addresses are not texts: never translated.
    popup->setNamedAddress(QStringLiteral("%1kPatchInInput/kPatchIn").arg(row, 2, 16, QLatin1Char('0')));
    return cell;
}

QFrame* patchLayout::outputCell(QWidget* parent, const QPoint& position, int row)
{
    QFrame* cell = makeCell(parent, position, "baseFrameOut", "rx8c_ptch_out_base.png", kOutputCellWidth);
    // n is the 1-based bus number: row 64 gives 1, row 99 gives 36 (the last orange label), row
    // 100 gives 37 (white).
    const int n = row - (kFirstOutputRow - 1);
    CLabelDisplay* label = makeLabel(cell, "chDisplayOut", kOutputParts.label,
                                     n <= kLastOrangeOutput ? kOutputLabelText : QColor(Qt::white));
    label->setLineWidth(1);
    // The label text is made without a memory API, from n alone.
    label->setText(NSPatchCommon::setChannelLabel(nullptr, false, static_cast<signed char>(n), false));
    makeName(cell, kOutputParts.name, NSPatchCommon::kOutputNameColour);
    // This pop-up gets no named address. The searchable pop-up it is handed to is what
    // PatchList::postInitialize later finds and fills with look-up rules.
    CPopup* popup = makePopup(cell, "busPopupOut", kOutputParts.popup, 25);
    auto* search = new CSearchablePopup(cell);
    search->setPopup(popup, false);
    return cell;
}
