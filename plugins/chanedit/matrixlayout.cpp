/*
 * Builds one send cell of the selected-channel send grid per createWidget call. The cell is a
 * plain frame holding the send-number picture, the on and pre buttons, and a background state
 * display that carries the level knob and its editable value display. Every child is made with
 * makeChild and named with the send number n = a + b. The static address functions give the on
 * button, pre button and knob the named addresses they bind to. Each cell is reported through
 * mixDialCreated, and a cell with even a also gets a pair button, reported through pairCreated.
 */
#include "plugins/chanedit/matrixlayout.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "plugins/chanedit/formfamilies.h"

#include <QFrame>

using SelectedChannelForm::makeChild;
using SelectedChannelForm::Settings;

namespace {

// Replaces %1 in the Latin-1 format with n; for example, "kMix%1On" with 3 gives "kMix3On".
QString numbered(const char* format, int n)
{
    return QString::fromLatin1(format).arg(n);
}

// The QByteArray is a temporary, so its constData() stays valid only until the end of the
// makeChild call it is written in.
QByteArray numberedName(const char* format, int n)
{
    return numbered(format, n).toLatin1();
}

} // namespace

// Four ';'-separated segments, only the first numbered; for n = 3 the result is
// "FEkInputToMix/kMix3On;18FEkMixToMatrixOn/kToMatrixOn;08FE;04FEkStereoToMatrixOn/kToMatrixOn".
QString matrixLayout::onAddress(int n)
{
    return QStringLiteral("FEkInputToMix/") + numbered("kMix%1On", n) + QStringLiteral(";")
        + QStringLiteral("18FEkMixToMatrixOn/") + QStringLiteral("kToMatrixOn") + QStringLiteral(";")
        + QStringLiteral("08FE") + QStringLiteral(";") + QStringLiteral("04FEkStereoToMatrixOn/")
        + QStringLiteral("kToMatrixOn");
}

// A single segment; for example, n = 12 gives "FEkInputToMix/kMix12Pos".
QString matrixLayout::preAddress(int n)
{
    return QStringLiteral("FEkInputToMix/") + numbered("kMix%1Pos", n);
}

// Always four segments. Up to send 8 the second and fourth segments carry kToMatrix<n>Level; above
// 8 they are left bare, so n = 9 gives "FEkInputToMix/kMix9Level;18FE;08FE;04FE".
QString matrixLayout::levelAddress(int n)
{
    if (n <= 8)
        return QStringLiteral("FEkInputToMix/") + numbered("kMix%1Level", n) + QStringLiteral(";")
            + QStringLiteral("18FEkMixToMatrixLevel/") + numbered("kToMatrix%1Level", n) + QStringLiteral(";")
            + QStringLiteral("08FE") + QStringLiteral(";") + QStringLiteral("04FEkStereoToMatrixLevel/")
            + numbered("kToMatrix%1Level", n);
    return QStringLiteral("FEkInputToMix/") + numbered("kMix%1Level", n) + QStringLiteral(";")
        + QStringLiteral("18FE") + QStringLiteral(";") + QStringLiteral("08FE") + QStringLiteral(";")
        + QStringLiteral("04FE");
}

QWidget* matrixLayout::createWidget(QWidget* parent, QPoint& position, int a, int b)
{
    const int n = a + b;
    // Shared by the cell and its number frame, so that neither draws a frame line.
    const Settings plainFrame {.plainShadow = true, .noLineWidth = true};
    // The cell shows the group's ground through.
    auto* cell = makeChild<QFrame>(parent, numberedName("mixDialFrame_%1", n).constData(),
                                   QRect(position.x(), position.y(), kCellWidth, kCellHeight), nullptr, plainFrame);
    // For example, n = 5 shows "rx8c_slch_mix_num5.png" in a 13 x 9 strip at the top of the cell.
    makeChild<QFrame>(cell, numberedName("mixDialNumber_%1", n).constData(), QRect(15, 0, 13, 9),
                      numberedName("rx8c_slch_mix_num%1.png", n).constData(), plainFrame);
    // The on and pre buttons use the same four-row strip and disabled image, stacked at y 63 and
    // 74.
    const Settings cellButton {.hasDisableImage = true, .nSubImages = 4};
    auto* on = makeChild<COnOffButton>(cell, numberedName("onButton_%1", n).constData(), QRect(1, 63, 41, 11),
                                       "rx8c_slch_nsw_on_orange.png", cellButton);
    auto* pre = makeChild<COnOffButton>(cell, numberedName("preButton_%1", n).constData(), QRect(1, 74, 41, 11),
                                        "rx8c_slch_nsw_pre.png", cellButton);
    // The knob and display are children of this background, so their rectangles are relative to it
    // and not to the cell.
    auto* background = makeChild<StateDisplayWidget>(cell, numberedName("mixDialBG_%1", n).constData(), QRect(2, 11, 39, 51),
                                                     "rx8c_slch_mix_dial_bak.png", Settings {.nSubImages = 2});
    // Set after applyLook, so it overrides whatever frame line the family look gave.
    background->setLineWidth(0);
    auto* dial = makeChild<CDial>(background, numberedName("mixDial_%1", n).constData(), QRect(3, 14, 33, 31),
                                  "rx8c_slch_knb_mix_left.png", Settings {.tableId = 3});
    dial->setDisableAutoHide(true);
    auto* display = makeChild<CLabelDisplay>(background, numberedName("mixDialDisplay_%1", n).constData(), QRect(1, 1, 37, 9),
                                             nullptr, Settings {.editable = true});
    // Numbers typed into the display are shown back with two decimals.
    display->setEditFormat(QStringLiteral("%.2f"));

    // Emitted before the buttons and knob get their addresses and connections, so receivers see a
    // cell that is built but not yet bound.
    emit mixDialCreated(cell);

    on->setText(QString());
    on->setNamedAddress(onAddress(n));
    pre->setText(QString());
    pre->setNamedAddress(preAddress(n));
    dial->setNamedAddress(levelAddress(n));
    display->setText(QString());

    // The knob's text goes to the display, and a number typed in the display goes back to the
    // knob.
    connect(dial, SIGNAL(textualValueChange(const QString&)), display, SLOT(setText(const QString&)));
    connect(display, SIGNAL(valueChanged(double)), dial, SLOT(acceptNum(double)));

    // createPairButton names the button with number - 1, so passing n + 1 gives "pair_button_<n>".
    // Its position is the cell's own top-left, because the cell was placed at position.
    if (a % 2 == 0)
        emit pairCreated(createPairButton(parent, n + 1, cell->pos()));
    return cell;
}

COnOffButton* matrixLayout::createPairButton(QWidget* parent, int number, const QPoint& position)
{
    // Centres the button in the gap to the left of the cell. For a cell at (625, 23) with hGap 15:
    // x = 625 - 7 - 7 = 611 and y = 23 + 42 - 7 = 58.
    const int x = position.x() - hGap / 2 - kPairButtonSize / 2;
    const int y = position.y() + kCellHeight / 2 - kPairButtonSize / 2;
    return makeChild<COnOffButton>(parent, numberedName("pair_button_%1", number - 1).constData(),
                                   QRect(x, y, kPairButtonSize, kPairButtonSize), "rx8c_slch_nsw_pair.png",
                                   Settings {.nSubImages = 2});
}
