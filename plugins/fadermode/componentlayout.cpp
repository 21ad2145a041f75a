/*
 * Builds one fader cell of the fader-mode assign window: a frame on the cell picture holding a
 * CPopup over the channel-list table and a centred name label. The frame is announced through
 * emitWidgetCreated before it is returned.
 */
#include "plugins/fadermode/componentlayout.h"

#include "mixwidgets/popup/cpopup.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace {

constexpr QSize kCellSize(64, 28);
constexpr QRect kPopupPlace(1, 1, 62, 11);
constexpr QRect kLabelPlace(1, 16, 62, 11);
constexpr int kMenuColumns = 16;
constexpr QSize kMenuCell(55, 16);
constexpr int kChannelListTable = 29;

const QColor kPopupBackground(31, 31, 79);
const QColor kLabelText(0, 255, 0);
const QColor kLabelBackground(30, 20, 49);

} // namespace

ComponentLayout::ComponentLayout(QObject* parent, const char* name)
    : CGridLayout(parent, name)
{
}

ComponentLayout::~ComponentLayout() = default;

// The position is only read to place the frame; the two numbers are ignored.
QWidget* ComponentLayout::createWidget(QWidget* parent, QPoint& position, int, int)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("baseFrame"));
    frame->setGeometry(QRect(position, kCellSize));
    NS_Form::setBackgroundPicture(frame, NS_Form::picture("tarso_fma_ch_asgn_base.png"));
    frame->setFont(NS_Form::consoleFont(QStringLiteral("Tolvane Dot Font 1"), 8));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);

    // FaderModeAssign::slotWidgetCreated finds this pop-up and the label below as the frame's
    // first CPopup and first QLabel children.
    auto* popup = new CPopup(frame);
    popup->setObjectName(QStringLiteral("busPopup"));
    popup->setGeometry(kPopupPlace);
    QPalette colours = popup->palette();
    colours.setColor(QPalette::ButtonText, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::white);
    colours.setColor(QPalette::Button, kPopupBackground);
    colours.setColor(QPalette::Window, kPopupBackground);
    popup->setPalette(colours);
    // The menu shows the channel-list table in 16 columns of 55 by 16 cells.
    popup->setColumnsCount(kMenuColumns);
    popup->setLabelSize(kMenuCell);
    popup->setButtonTextColor(Qt::white);
    popup->setText(QString());
    popup->setTableId(kChannelListTable);

    auto* label = new QLabel(frame);
    label->setObjectName(QStringLiteral("chLabel"));
    label->setGeometry(kLabelPlace);
    QPalette labelColours = label->palette();
    labelColours.setColor(QPalette::WindowText, kLabelText);
    labelColours.setColor(QPalette::Window, kLabelBackground);
    label->setPalette(labelColours);
    // Without autoFillBackground a QLabel does not paint its Window colour, so the dark label
    // background would not show.
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignCenter);
    label->setLineWidth(0);
    label->setFocusPolicy(Qt::NoFocus);

    // Emitted before returning, so a listener can register the cell's children as soon as the
    // frame exists.
    emit emitWidgetCreated(frame);
    return frame;
}
