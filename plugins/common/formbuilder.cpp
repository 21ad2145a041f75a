/*
 * Implements the form helpers: pictures by name, palette changes for colours and background
 * pictures, ready-made picture widgets, and the editors' dot font. Each palette helper copies the
 * widget's palette, changes some roles and sets it back, so the roles it leaves alone keep their
 * values.
 */
#include "plugins/common/formbuilder.h"

#include "platform/deskutil/nsutilities.h"

#include <QBrush>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QVariant>

namespace NS_Form {

QPixmap picture(const char* name)
{
    return NS_Utilities::loadPixmap(QString::fromLatin1(name));
}

void setBackgroundColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without autoFillBackground, a child widget does not paint its Window role, so the colour
    // would not show.
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, colour);
    widget->setPalette(palette);
}

void setColours(QWidget* widget, const QColor& text, const QColor& background)
{
    setTextColour(widget, text);
    // The palette is read again after setTextColour, so its text roles are kept when the
    // background roles are set.
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(role, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setBackgroundPicture(QWidget* widget, const QPixmap& pixmap)
{
    QPalette palette = widget->palette();
    // The picture over the colour the widget had: the colour stays the
    // background colour that children and styles read.
    palette.setBrush(QPalette::Window, QBrush(palette.color(QPalette::Window), pixmap));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* pictureLabel(QWidget* parent, const char* name, const char* pictureName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(picture(pictureName));
    // Top-left alignment and a fixed size policy keep the picture at its natural size instead of
    // stretching or centring it.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

QFrame* pictureFrame(QWidget* parent, const char* name, const char* pictureName, QSize size)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFixedSize(size);
    // No frame lines are drawn over the picture.
    frame->setFrameShape(QFrame::NoFrame);
    setBackgroundPicture(frame, picture(pictureName));
    return frame;
}

COnOffButton* pictureButton(QWidget* parent, const char* name, const char* pictureName, int subImages,
                            const QRect& geometry)
{
    auto* button = new COnOffButton(parent, name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCombinedImage(picture(pictureName));
    button->setProperty("nSubImages", subImages);
    return button;
}

void setDotFont(QWidget* form, int pointSize)
{
    // Starts from the form's own font, so only the family changes, and the size only when one is
    // given.
    QFont font = form->font();
    // A copy on the heap, not a literal: the font cache keeps the name after
    // the plug-in that set it is unloaded.
    font.setFamily(QString::fromLatin1("Tolvane Dot Font 1"));
    // A point size of 0 or less keeps the form's current size.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    form->setFont(font);
}

} // namespace NS_Form
