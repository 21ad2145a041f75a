/*
 * Helpers the strip forms use to find their sections and controls by object name and to style
 * them. Sections are looked up only among the outline frame's direct children. Control rows are
 * found by comparing names in order, so a name must be unique in its table for the first match to
 * be the right one. makeSectionFrame is the fallback of stackSections, and appendLayers then
 * registers the same rows as layers, so both must run against one outline.
 */
#include "plugins/common/stripform.h"

#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/graphs/ccompositeaux.h"
#include "mixwidgets/meters/cmeter.h"
#include "mixwidgets/meters/cthresholdmeter.h"
#include "platform/deskutil/clayerdata.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"

#include <QFrame>
#include <QPalette>

namespace NS_StripForm {

QWidget* sectionWidget(const QWidget* outline, const char* name)
{
    // A null outline gives null, and a widget of that name nested deeper than one level is not
    // found.
    return outline ? outline->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly) : nullptr;
}

QFrame* section(const QWidget* outline, const char* name)
{
    // Gives null when the section is a control of its own rather than a frame.
    return qobject_cast<QFrame*>(sectionWidget(outline, name));
}

const TPlace* findPlace(std::span<const TPlace> places, const char* name)
{
    for (const TPlace& row : places)
        if (std::strcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

QFrame* makeSectionFrame(QWidget* outline, const TSection& row, const QRect& geometry, const QColor& plainGround)
{
    // A picture frame is made at the section's size; the name, the absent frame shape and the
    // geometry are then set on either kind alike.
    QFrame* frame = row.picture ? NS_Form::pictureFrame(outline, row.name, row.picture, geometry.size())
                                : new QFrame(outline);
    frame->setObjectName(QString::fromLatin1(row.name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setGeometry(geometry);
    // Only plain frames are filled, so a picture section keeps its picture as its background.
    if (!row.picture)
        NS_Form::setBackgroundColour(frame, plainGround);
    return frame;
}

void appendLayers(NS_Utilities::CLayerData& layers, const QWidget* outline, std::span<const TSection> rows)
{
    for (const TSection& row : rows)
        layers.appendUILayer(sectionWidget(outline, row.name), row.collapsible, row.menuName);
}

QFont fieldFont(const QWidget* widget)
{
    QFont font = widget->font();
    // Keeps the widget's family and style; only the point size changes.
    font.setPointSize(8);
    return font;
}

void setPictureButton(COnOffButton* button, const char* picture, int subImages)
{
    button->setFocusPolicy(Qt::NoFocus);
    button->setCombinedImage(NS_Form::picture(picture));
    // The frame count goes through the property system by name.
    button->setProperty("nSubImages", subImages);
    // Cleared so that no text is drawn over the picture.
    button->setText(QString());
}

void setValueField(CLabelDisplay* field, const QColor& text, const QColor& ground, bool editable)
{
    NS_Form::setColours(field, text, ground);
    field->setFont(fieldFont(field));
    field->setEditable(editable);
}

void setUnboundRange(CFader* fader)
{
    fader->setRange(kUnboundFaderMinimum, kUnboundFaderMaximum);
    fader->setValue(kUnboundFaderMinimum);
}

void setNarrowLevelFont(CLabelDisplay* field)
{
    // Keeps the field's current family; the size is handed to consoleFont instead of being set on
    // the font.
    field->setFont(NS_Form::consoleFont(field->font().family(), 8));
}

void setLayerMeter(CMeter* meter, const char* picture)
{
    // The ground first: the meter draws its look when it takes its picture.
    QPalette colours = meter->palette();
    // The background role is used, so the colour lands on whichever palette role this meter paints
    // its ground with.
    colours.setColor(meter->backgroundRole(), kMeterGround);
    meter->setPalette(colours);
    meter->setMeterSelector(CMeter::eMtr_Layer);
    meter->setMeterImage(NS_Form::picture(picture));
}

void setThresholdMeter(CThresholdMeter* meter, const char* picture, int subImages)
{
    meter->setCombinedImage(NS_Form::picture(picture));
    meter->setProperty("nSubImages", subImages);
}

void setUpSends(CCompositeAux* composite, const TSends& sends)
{
    composite->setNumChildren(sends.children);
    composite->setAddrMode(CCompositeAux::EAddressingMode(sends.addrMode));
    composite->setHeaderList(QString::fromLatin1(sends.headerList));
    composite->setLayerList(QString::fromLatin1(sends.layerList));
    composite->setMargin(sends.margin);
    composite->setHeaderHeight(sends.headerHeight);
    composite->setPixmap(NS_Form::picture(sends.background));
    // Held as a QByteArray so that each bar name is one concatenation; for example, prefix "x_"
    // gives "x_lmt_send_nail_pre.png". The lambda captures it by reference and runs only inside
    // this function.
    const QByteArray prefix(sends.barPrefix);
    const auto bar = [&prefix](const char* name) { return NS_Form::picture((prefix + name).constData()); };
    composite->setThumbImage(bar("lmt_send_on_post_single.png"));
    composite->setOffPreFader(bar("lmt_send_off_pre_single.png"));
    composite->setOnPreFader(bar("lmt_send_on_pre_single.png"));
    composite->setOffPostFader(bar("lmt_send_off_post_single.png"));
    composite->setThumbNailPostImage(bar("lmt_send_nail_post.png"));
    composite->setThumbNailPreImage(bar("lmt_send_nail_pre.png"));
}

} // namespace NS_StripForm
