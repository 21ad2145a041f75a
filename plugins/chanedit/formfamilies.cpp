/*
 * Applies the selected-channel form's look to each kind of control. Each applyLook overload takes
 * the control, an optional picture name and a Settings record whose optional fields are applied
 * only when set. Pictures are fetched by name through NS_Form, and a null name gives an empty
 * pixmap. Text controls get the value colours and, on request, the big font; formFont replaces a
 * font with a DejaVu-sized fallback when its family is not installed. Switches and the pop-up with
 * a picture share one routine for switch settings.
 */
#include "plugins/chanedit/formfamilies.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/ctextslider.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/graphs/ccompcurve.h"
#include "mixwidgets/graphs/ceqcurve.h"
#include "mixwidgets/graphs/cgatecurve.h"
#include "mixwidgets/meters/cmeter.h"
#include "mixwidgets/picturekit/paintkit.h"
#include "mixwidgets/popup/cpopup.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/stripform.h"

#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QVariant>

namespace SelectedChannelForm {

namespace {

// The family looks' colours.
const QColor kValueInk(165, 207, 211);
// The ground of value displays and of pop-ups without a picture.
const QColor kValueGround(30, 20, 50);
const QColor kPopupText(255, 255, 255);

// Pixel sizes of the DejaVu fall-backs: the dot font fills the 9-pixel
// value fields and pop-up buttons, the big font the 16-pixel name fields.
constexpr int kDotFontPixels = 8;
constexpr int kBigFontPixels = 12;

QPixmap picture(const char* name)
{
    // A null name yields an empty pixmap without asking NS_Form, so a control without a picture
    // shows none.
    return name ? NS_Form::picture(name) : QPixmap();
}

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    // Window, Base and Button all get the colour, so the ground shows whichever role the widget's
    // style paints with.
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
}

// A widget that shows its parent's ground through (the ancestor's origin):
// it paints no ground of its own.
void showAncestorGround(QWidget* widget)
{
    // With auto-fill off, the widget paints no ground and what its ancestors painted stays
    // visible.
    widget->setAutoFillBackground(false);
}

// A picture as the widget's own ground, from its top left corner.
void setGroundPicture(QWidget* widget, const char* name)
{
    NS_Form::setBackgroundPicture(widget, picture(name));
}

void applyColours(QWidget* widget, const Settings& s)
{
    // Both colours are optional RGB values: an unset one leaves that part of the palette alone.
    if (s.foreground)
        NS_Form::setTextColour(widget, QColor::fromRgb(*s.foreground));
    if (s.background)
        setBackground(widget, QColor::fromRgb(*s.background));
}

// The settings that switches and the pop-up with a picture share, up to the
// picture's rows.
void applySwitchSettings(COnOffButton* button, const char* name, const Settings& s)
{
    button->setFocusPolicy(Qt::NoFocus);
    // A push button is not checkable, so it never stays on after a press.
    if (s.push)
        button->setCheckable(false);
    if (s.on)
        button->setChecked(true);
    if (s.autoRepeat)
        button->setAutoRepeat(true);
    if (s.boolClipValue)
        button->setBoolClipValue(*s.boolClipValue);
    if (s.hasOffState)
        button->setHasOffState(*s.hasOffState);
    if (s.disableAutoHide)
        button->setDisableAutoHide(true);
    if (s.hasDisableImage)
        button->setHasDisableImage(*s.hasDisableImage);
    if (s.undoEnable)
        button->setUndoEnable(*s.undoEnable);
    if (s.onStateTrigger)
        button->setOnStateTrigger(*s.onStateTrigger);
    button->setCombinedImage(picture(name));
    // nSubImages is set only when positive; zero leaves the widget's own count.
    if (s.nSubImages > 0)
        button->setProperty("nSubImages", s.nSubImages);
}

} // namespace

QFont formFont(const QFont& base, const char* family)
{
    QFont font(base);
    font.setFamily(QString::fromLatin1(family));
    // QFontInfo reports the family actually resolved; a match means the requested family is
    // installed and is used as is.
    if (QFontInfo(font).family() == QLatin1String(family))
        return font;
    // Example: a missing kBigFontFamily gives labelFont(12, true, false); any other missing family
    // gives labelFont(8, false, true).
    const bool big = QLatin1String(family) == QLatin1String(kBigFontFamily);
    QFont fallback = picturekit::labelFont(big ? kBigFontPixels : kDotFontPixels, big, !big);
    // Only italic carries over from base; everything else comes from labelFont.
    fallback.setItalic(base.italic());
    return fallback;
}

void applyLook(COnOffButton* button, const char* name, const Settings& s)
{
    applySwitchSettings(button, name, s);
}

void applyLook(CPopup* popup, const char* name, const Settings& s)
{
    // The name decides the kind: with a picture the pop-up is a switch first, without one it is a
    // text pop-up.
    if (name) {
        // The pop-up with a picture is set up as a switch, then as a pop-up.
        applySwitchSettings(popup, name, s);
        if (s.imagesSwapped)
            popup->setProperty("imagesSwapped", true);
        if (s.columnsCount > 0)
            popup->setColumnsCount(s.columnsCount);
        if (s.labelSize.isValid())
            popup->setLabelSize(s.labelSize);
        if (s.tableId)
            popup->setTableId(*s.tableId);
        return;
    }
    // A text pop-up gets the value ground and white button text; no switch settings and no
    // imagesSwapped apply to it.
    setBackground(popup, kValueGround);
    if (s.undoEnable)
        popup->setUndoEnable(*s.undoEnable);
    if (s.columnsCount > 0)
        popup->setColumnsCount(s.columnsCount);
    if (s.labelSize.isValid())
        popup->setLabelSize(s.labelSize);
    if (s.tableId)
        popup->setTableId(*s.tableId);
    popup->setButtonTextColor(kPopupText);
}

void applyLook(CDial* dial, const char* name, const Settings& s)
{
    dial->setFocusPolicy(Qt::ClickFocus);
    dial->setCombinedImage(picture(name));
    if (s.tableId)
        dial->setTableId(*s.tableId);
    // 61 positions and the disabled picture in the last row.
    dial->setProperty("nSubImages", 62);
    // Example: with no disabledImageIndex set, index 61, the last of rows 0 to 61, shows when the
    // dial is disabled.
    dial->setProperty("disabledImageIndex", s.disabledImageIndex.value_or(61));
}

void applyLook(CLabelDisplay* display, const char*, const Settings& s)
{
    NS_Form::setTextColour(display, kValueInk);
    setBackground(display, kValueGround);
    // Auto-fill is needed for the value ground in the palette to actually be painted behind the
    // text.
    display->setAutoFillBackground(true);
    if (s.refont)
        display->setFont(display->font());
    if (s.editable)
        display->setEditable(true);
}

void applyLook(QFrame* frame, const char* name, const Settings& s)
{
    // With a picture the frame paints it as its own ground; without one it paints nothing and the
    // parent's ground shows.
    if (name)
        setGroundPicture(frame, name);
    else
        showAncestorGround(frame);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(s.plainShadow ? QFrame::Plain : QFrame::Raised);
    if (s.noLineWidth)
        frame->setLineWidth(0);
}

void applyLook(QLabel* label, const char* name, const Settings& s)
{
    // The name decides the kind: with a picture it is an image label, without one a text label.
    if (name) {
        // An image label.
        showAncestorGround(label);
        label->setPixmap(picture(name));
        label->setScaledContents(false);
        return;
    }
    // A text label with its own colours and font.
    applyColours(label, s);
    // Auto-fill is turned on only with a background colour; otherwise the parent's ground shows
    // around the text.
    if (s.background)
        label->setAutoFillBackground(true);
    if (s.bigFont)
        label->setFont(formFont(label->font(), kBigFontFamily));
    label->setAlignment(Qt::AlignCenter);
}

void applyLook(StateDisplayWidget* display, const char* name, const Settings& s)
{
    if (s.fixedSize) {
        // Minimum and maximum are pinned to the present size, so layouts cannot stretch the
        // picture display.
        display->setMinimumSize(display->size());
        display->setMaximumSize(display->size());
    }
    if (s.booleanLogic)
        display->setBooleanLogic(true);
    // A cmpValue of zero counts as unset and leaves the display's own value.
    if (s.cmpValue)
        display->setCmpValue(s.cmpValue);
    display->setCombinedImage(picture(name));
    if (s.nSubImages > 0)
        display->setProperty("nSubImages", s.nSubImages);
}

void applyLook(CMeter* meter, const char* name, const Settings& s)
{
    meter->setMeterImage(picture(name));
    // The background also goes through picture(), so a null meterBackground gives an empty pixmap.
    meter->setMeterBgndImage(picture(s.meterBackground));
    // The stored number is cast straight to the meter's selector enumeration.
    meter->setMeterSelector(CMeter::EMeterSelector(s.meterSelector));
    if (s.noPeakHold)
        meter->setPeakHoldEnabled(false);
}

void applyLook(CEqCurve* graph, const char* name, const Settings& s)
{
    graph->setPixmap(picture(name));
    graph->setHandleImage(picture(s.handleImage));
    // The handle count and blend factor are applied unconditionally, so the Settings values,
    // defaults included, always take effect.
    graph->setProperty("nHandleImages", s.nHandleImages);
    graph->setBlendFactor(s.blendFactor);
}

void applyLook(CGateCurve* graph, const char* name, const Settings&)
{
    graph->setPixmap(picture(name));
}

void applyLook(CCompCurve* graph, const char* name, const Settings&)
{
    // This curve takes its picture as its own ground, not as a pixmap like the other graphs.
    setGroundPicture(graph, name);
}

void applyLook(CFader* fader, const char* name, const Settings& s)
{
    // Until a channel is shown the fader holds a value no channel's fader
    // holds, so that the first channel's level reaches the level field even
    // at the bottom of the fader.
    NS_StripForm::setUnboundRange(fader);
    fader->setFocusPolicy(Qt::ClickFocus);
    fader->setThumbImage(picture(name));
    // Flipping is only ever switched on here, never off.
    if (s.flipValues)
        fader->setFlipValues(true);
    if (s.tableId)
        fader->setTableId(*s.tableId);
}

void applyLook(CTextSlider* slider, const char*, const Settings& s)
{
    applyColours(slider, s);
    slider->setFocusPolicy(Qt::ClickFocus);
    // A rangeDiv of zero counts as unset and leaves the slider's own divisor.
    if (s.rangeDiv)
        slider->setRangeDiv(s.rangeDiv);
}

void applyLook(CNameEditor* editor, const char*, const Settings& s)
{
    // The editor widens freely but keeps the height-for-width choice of its current policy. Its
    // height is pinned at 16 pixels, the name-field height that the big font's fallback is sized
    // for.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(editor->sizePolicy().hasHeightForWidth());
    editor->setSizePolicy(policy);
    editor->setMinimumSize(0, 16);
    editor->setMaximumSize(32767, 16);
    applyColours(editor, s);
    editor->setAutoFillBackground(true);
    if (s.bigFont)
        editor->setFont(formFont(editor->font(), kBigFontFamily));
    editor->setFocusPolicy(Qt::ClickFocus);
    editor->setFrame(false);
    // A maxLength of zero or less leaves the editor's own limit.
    if (s.maxLength > 0)
        editor->setMaxLength(s.maxLength);
    editor->setAlignment(Qt::AlignHCenter);
}

} // namespace SelectedChannelForm
