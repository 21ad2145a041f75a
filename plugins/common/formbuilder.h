#pragma once
// Small steps that the editor forms repeat while they build their widget
// trees: pictures by name, picture backgrounds and labels, picture buttons,
// and rows of buttons described as data (the member that holds each button,
// its object name and its named address).

#include "mixwidgets/controls/conoffbutton.h"
#include "plugins/common/cbuttongroupframe.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstddef>
#include <type_traits>

class QFrame;
class QLabel;
class QWidget;

namespace NS_Form {

// A new child of class Widget with the object name; the name also goes to
// the constructor where the class takes one.
template <class Widget>
Widget* namedChild(QWidget* parent, const char* name)
{
    Widget* widget = nullptr;
    if constexpr (std::is_constructible_v<Widget, QWidget*, const char*>)
        widget = new Widget(parent, name);
    else
        widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A picture of the picture kit by its file name; null when unknown.
QPixmap picture(const char* name);

// The widget's text colour (the roles that labels, buttons and line edits
// read), its background left as it is.
void setTextColour(QWidget* widget, const QColor& colour);

// The widget's text colour and its filled background colour (the roles that
// labels, buttons and line edits read).
void setColours(QWidget* widget, const QColor& text, const QColor& background);

// The widget fills its background with the colour (or the picture, tiled
// from its top left corner, over the colour it had).
void setBackgroundColour(QWidget* widget, const QColor& colour);
void setBackgroundPicture(QWidget* widget, const QPixmap& pixmap);

// A label that shows a picture at its natural size.
QLabel* pictureLabel(QWidget* parent, const char* name, const char* pictureName);
// A frame of a fixed size with a picture as its background.
QFrame* pictureFrame(QWidget* parent, const char* name, const char* pictureName, QSize size);
// A picture button without keyboard focus: its image strip and the number of
// sub-images in it, at the geometry.
COnOffButton* pictureButton(QWidget* parent, const char* name, const char* pictureName, int subImages,
                            const QRect& geometry);

// How a button that holds no value answers clicks: a toggle button flips
// between its off and on look with each click (the buttons' own way); a push
// button shows its on look only while it is pressed.
enum class ClickBehaviour { Toggle, Push };

// One button of a repeated row of a form: the member that holds it, its
// object name, its named address (null for a button bound elsewhere or not
// at all) and how it answers clicks when it holds no value. The address text
// is marked for translation where the table is written (QT_TRANSLATE_NOOP
// with the form's class name).
template <class Form>
struct FormButton {
    COnOffButton* Form::*member;
    const char* name;
    const char* address = nullptr;
    ClickBehaviour click = ClickBehaviour::Toggle;
};

// Makes the buttons of a table in the group, with group identifiers in table
// order; place(i) gives the geometry of button i.
template <class Form, std::size_t N, class Place>
void makeButtons(Form* form, CButtonGroupFrame* group, const FormButton<Form> (&table)[N], const char* pictureName,
                 int subImages, Place place)
{
    for (std::size_t i = 0; i < N; ++i) {
        COnOffButton* button = pictureButton(group, table[i].name, pictureName, subImages, place(int(i)));
        form->*table[i].member = button;
        group->insert(button, int(i));
    }
}

// Buttons that act on each click and hold no value (clear buttons): no undo
// step of their own; each toggles or pushes as its row says.
template <class Form, std::size_t N>
void makeActionButtons(Form* form, const FormButton<Form> (&table)[N])
{
    for (const FormButton<Form>& row : table) {
        COnOffButton* button = form->*row.member;
        button->setUndoEnable(false);
        button->setCheckable(row.click == ClickBehaviour::Toggle);
    }
}

// The table's named addresses, through the form's translation function.
template <class Form, std::size_t N>
void setAddresses(Form* form, const FormButton<Form> (&table)[N])
{
    for (const FormButton<Form>& row : table)
        if (row.address)
            (form->*row.member)->setNamedAddress(Form::tr(row.address));
}

// Picture buttons carry no text.
template <class Form, std::size_t N>
void clearTexts(Form* form, const FormButton<Form> (&table)[N])
{
    for (const FormButton<Form>& row : table)
        (form->*row.member)->setText(QString());
}

// Gives the form the editors' dot font ("Tolvane Dot Font 1"; the platform
// falls back to another face where it is missing) at the form's own size or
// at the point size given.
void setDotFont(QWidget* form, int pointSize = 0);

} // namespace NS_Form
