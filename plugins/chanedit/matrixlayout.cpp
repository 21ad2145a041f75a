#include "plugins/chanedit/matrixlayout.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "plugins/common/formbuilder.h"

#include <QFrame>
#include <QPalette>

namespace {

const QColor kValueInk(165, 207, 211);
const QColor kValueGround(30, 20, 50);

QString numbered(const char* format, int n)
{
    return QString::fromLatin1(format).arg(n);
}

QFrame* plainFrame(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    return frame;
}

COnOffButton* cellButton(QWidget* parent, const QString& name, const QRect& geometry, const char* picture)
{
    auto* button = new COnOffButton(parent, name.toLatin1().constData());
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setHasDisableImage(true);
    button->setCombinedImage(NS_Form::picture(picture));
    button->setProperty("nSubImages", 4);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QString matrixLayout::onAddress(int n)
{
    return QStringLiteral("FEkInputToMix/") + numbered("kMix%1On", n) + QStringLiteral(";")
        + QStringLiteral("18FEkMixToMatrixOn/") + QStringLiteral("kToMatrixOn") + QStringLiteral(";")
        + QStringLiteral("08FE") + QStringLiteral(";") + QStringLiteral("04FEkStereoToMatrixOn/")
        + QStringLiteral("kToMatrixOn");
}

QString matrixLayout::preAddress(int n)
{
    return QStringLiteral("FEkInputToMix/") + numbered("kMix%1Pos", n);
}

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
    QFrame* cell = plainFrame(parent, numbered("mixDialFrame_%1", n),
                              QRect(position.x(), position.y(), kCellWidth, kCellHeight));
    // The cell shows the group's ground through.
    cell->setAutoFillBackground(false);

    QFrame* number = plainFrame(cell, numbered("mixDialNumber_%1", n), QRect(15, 0, 13, 9));
    NS_Form::setBackgroundPicture(number, NS_Form::picture(numbered("rx8c_slch_mix_num%1.png", n).toLatin1().constData()));

    COnOffButton* on = cellButton(cell, numbered("onButton_%1", n), QRect(1, 63, 41, 11), "rx8c_slch_nsw_on_orange.png");
    COnOffButton* pre = cellButton(cell, numbered("preButton_%1", n), QRect(1, 74, 41, 11), "rx8c_slch_nsw_pre.png");

    auto* background = new StateDisplayWidget(cell);
    background->setObjectName(numbered("mixDialBG_%1", n));
    background->setGeometry(2, 11, 39, 51);
    background->setLineWidth(0);
    background->setCombinedImage(NS_Form::picture("rx8c_slch_mix_dial_bak.png"));
    background->setProperty("nSubImages", 2);

    auto* dial = new CDial(background);
    dial->setObjectName(numbered("mixDial_%1", n));
    dial->setGeometry(3, 14, 33, 31);
    dial->setTableId(3);
    dial->setProperty("nSubImages", 62);
    dial->setProperty("disabledImageIndex", 61);
    dial->setDisableAutoHide(true);
    dial->setFocusPolicy(Qt::ClickFocus);

    auto* display = new CLabelDisplay(background);
    display->setObjectName(numbered("mixDialDisplay_%1", n));
    display->setGeometry(1, 1, 37, 9);
    QPalette palette = display->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, kValueInk);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, kValueGround);
    display->setPalette(palette);
    display->setAutoFillBackground(true);
    display->setEditable(true);
    display->setEditFormat(QStringLiteral("%.2f"));
    display->setText(QString());

    emit mixDialCreated(cell);

    on->setText(QString());
    on->setNamedAddress(onAddress(n));
    pre->setText(QString());
    pre->setNamedAddress(preAddress(n));
    dial->setNamedAddress(levelAddress(n));
    dial->setCombinedImage(NS_Form::picture("rx8c_slch_knb_mix_left.png"));
    display->setText(QString());

    connect(dial, SIGNAL(textualValueChange(const QString&)), display, SLOT(setText(const QString&)));
    connect(display, SIGNAL(valueChanged(double)), dial, SLOT(acceptNum(double)));

    if (a % 2 == 0) {
        COnOffButton* pair = createPairButton(parent, n + 1, cell->pos());
        emit pairCreated(pair);
    }
    return cell;
}

COnOffButton* matrixLayout::createPairButton(QWidget* parent, int number, const QPoint& position)
{
    const int x = position.x() - hGap / 2 - kPairButtonSize / 2;
    const int y = position.y() + kCellHeight / 2 - kPairButtonSize / 2;
    const QString name = numbered("pair_button_%1", number - 1);
    auto* button = new COnOffButton(parent, name.toLatin1().constData());
    button->setObjectName(name);
    button->setGeometry(x, y, kPairButtonSize, kPairButtonSize);
    button->setCombinedImage(NS_Form::picture("rx8c_slch_nsw_pair.png"));
    button->setProperty("nSubImages", 2);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
