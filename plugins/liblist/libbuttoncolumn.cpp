/*
 * Builds the widgets of a library page's button column: makeButtonColumn fills a fixed-width frame
 * with the five operation buttons from one table, makeEqPeqSwitch adds the two switch buttons at
 * its top, and makeUnitSelector lays out the unit buttons on the two pages of a stack. The
 * functions keep no state; each returns plain pointers in a struct for the caller to wire up.
 */
#include "plugins/liblist/libbuttoncolumn.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "plugins/common/formbuilder.h"

#include <QFrame>
#include <QRect>
#include <QStackedWidget>
#include <QString>

namespace NS_LibPage {

namespace {

constexpr int kColumnWidth = 52;
constexpr int kOperationSubImages = 4;
constexpr int kSwitchSubImages = 3;
constexpr int kUnitSubImages = 4;
constexpr int kUnitSize = 16;
constexpr int kUnitTop = 34;
constexpr int kUnitPitch = 19;

// One row of the operation table: the struct field the button goes into (a pointer to member,
// assigned through column.*member), its object name, its picture and its top edge.
struct OperationButton {
    COnOffButton* ButtonColumn::*member;
    const char* name;
    const char* picture;
    int y;
};
const OperationButton kOperationButtons[] = {
    {&ButtonColumn::protect, "onoffProtect", "scne_nsw_protect.png", 461},
    {&ButtonColumn::undo, "onoffUndo", "scne_psw_undo.png", 412},
    {&ButtonColumn::clear, "onoffClear", "scne_psw_clear.png", 389},
    {&ButtonColumn::recall, "onoffRecall", "scne_psw_recall.png", 104},
    {&ButtonColumn::store, "onoffStore", "scne_psw_store.png", 81},
};

// The picture of unit button n; for example, n = 3 gives scne_nsw_3.png.
QString unitPicture(int n)
{
    return QStringLiteral("scne_nsw_%1.png").arg(n);
}

COnOffButton* unitButton(QWidget* page, const char* prefix, int n, const QRect& geometry, const char* address)
{
    const QByteArray name = QByteArray(prefix) + QByteArray::number(n);
    COnOffButton* button =
        NS_Form::pictureButton(page, name.constData(), unitPicture(n).toLatin1().constData(), kUnitSubImages, geometry);
    button->setHasDisableImage(true);
    button->setBoolClipValue(n);
    button->setText(QString());
    button->setNamedAddress(QString::fromLatin1(address));
    return button;
}

} // namespace

ButtonColumn makeButtonColumn(QWidget* parent)
{
    ButtonColumn column;
    column.frame = NS_Form::namedChild<QFrame>(parent, "frame62");
    column.frame->setFixedWidth(kColumnWidth);
    for (const OperationButton& b : kOperationButtons) {
        COnOffButton* button =
            NS_Form::pictureButton(column.frame, b.name, b.picture, kOperationSubImages, QRect(0, b.y, 52, 15));
        button->setFixedSize(52, 15);
        button->setimagesSwapped(true);
        button->setHasDisableImage(true);
        button->setText(QString());
        column.*b.member = button;
    }
    return column;
}

EqPeqSwitch makeEqPeqSwitch(QFrame* column)
{
    EqPeqSwitch s;
    s.eq = NS_Form::pictureButton(column, "onoffEQ", "tarso_lib_nsw_output_eq.png", kSwitchSubImages,
                                  QRect(0, 0, 52, 15));
    s.peq = NS_Form::pictureButton(column, "onoffPEQ", "tarso_lib_nsw_peq.png", kSwitchSubImages,
                                   QRect(0, 23, 52, 15));
    // Clip values are handed out in the order of the list, so eq gets 1 and peq gets 2.
    int clip = 1;
    for (COnOffButton* button : {s.eq, s.peq}) {
        button->setHasDisableImage(true);
        button->setBoolClipValue(clip++);
        button->setUndoEnable(false);
        button->setText(QString());
    }
    return s;
}

UnitSelector makeUnitSelector(QFrame* column)
{
    UnitSelector u;
    u.stack = NS_Form::namedChild<QStackedWidget>(column, "wsModuleButtons");
    u.stack->setGeometry(0, 126, 53, 256);
    u.geqPage = NS_Form::namedChild<QWidget>(u.stack, "pageGEQModuleButtons");
    for (int n = 1; n <= kGeqUnits; ++n) {
        // Odd n sit at x 8 and even n at x 27, two per row, with rows 19 pixels apart: n = 1 and n
        // = 2 share y 34, and n = 20 is at x 27, y 34 + 19 * 9 = 205.
        const int x = n % 2 ? 8 : 27;
        const int y = kUnitTop + kUnitPitch * ((n - 1) / 2);
        u.geq[n - 1] = unitButton(u.geqPage, "geq_", n, QRect(x, y, kUnitSize, kUnitSize), kGeqUnitAddress);
    }
    u.stack->insertWidget(0, u.geqPage);
    u.effPage = NS_Form::namedChild<QWidget>(u.stack, "pageEffModuleButtons");
    // Effect units stand in one column at x 18, one per row, so unit 8 is at y 34 + 19 * 7 = 167.
    for (int n = 1; n <= kEffectUnits; ++n)
        u.eff[n - 1] = unitButton(u.effPage, "eff_", n, QRect(18, kUnitTop + kUnitPitch * (n - 1), kUnitSize, kUnitSize),
                                  kEffectUnitAddress);
    // This is inserted after the GEQ page took index 0, so the stack's page 1 is the effect page.
    u.stack->insertWidget(1, u.effPage);
    return u;
}

} // namespace NS_LibPage
