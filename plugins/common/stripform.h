#pragma once
// What the channel-strip forms of the layer windows share: their geometry as
// data (the sections top to bottom, the place of every control in its
// section), the sections stacked in the strip's outline frame and appended
// as the strip's layers, and the look of their picture switches, lamps,
// value fields and send composites.

#include "plugins/common/formbuilder.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstring>
#include <span>

class CCompositeAux;
class CFader;
class CLabelDisplay;
class CMeter;
class COnOffButton;
class CThresholdMeter;
class QFrame;

namespace NS_Utilities {
class CLayerData;
}

namespace NS_StripForm {

// One row of a strip's sections, in layer order.
struct TSection {
    const char* name;      // object name of the section (a frame, or a control that is its own section)
    const char* picture;   // background picture of a frame; null: plain colour
    int height;
    bool collapsible;
    const char* menuName;  // null: no name of its own in the layer menu
};

// The place of a control in its section.
struct TPlace {
    const char* name;     // object name of the control
    const char* section;  // object name of its section
    int x, y, width, height;
};

// The direct child of the outline frame with the object name; null when
// there is none.
QWidget* sectionWidget(const QWidget* outline, const char* name);
// The same when it is a frame.
QFrame* section(const QWidget* outline, const char* name);
// The row of the control; null when the table has none.
const TPlace* findPlace(std::span<const TPlace> places, const char* name);

// Stacks the sections in the outline frame from the top, each as wide as the
// frame. Rows that follow a row of the same name are further layers of one
// section (the send composite) and take no place of their own. own(row,
// geometry) makes a section that is a control of its own and answers it, or
// null; then the row gets a frame with its picture (or a plain frame
// filled with plainGround).
template <class Own>
void stackSections(QWidget* outline, std::span<const TSection> rows, const QColor& plainGround, Own own);
QFrame* makeSectionFrame(QWidget* outline, const TSection& row, const QRect& geometry, const QColor& plainGround);

// Appends every row as a layer of the strip, its section found among the
// outline frame's direct children.
void appendLayers(NS_Utilities::CLayerData& layers, const QWidget* outline, std::span<const TSection> rows);

// A control of class Widget named `name` in its section, at its place.
template <class Widget>
Widget* place(const QWidget* outline, std::span<const TPlace> places, const char* name)
{
    const TPlace* row = findPlace(places, name);
    Q_ASSERT_X(row, "NS_StripForm::place", name);
    if (!row)
        return nullptr;
    Widget* widget = NS_Form::namedChild<Widget>(sectionWidget(outline, row->section), name);
    widget->setGeometry(row->x, row->y, row->width, row->height);
    return widget;
}

// The widget's font at 8 points (the strips' value fields and labels).
QFont fieldFont(const QWidget* widget);
// A picture switch without focus or text: its image strip and frame count.
void setPictureButton(COnOffButton* button, const char* picture, int subImages);
// A value field in the strip's colours and 8-point font.
void setValueField(CLabelDisplay* field, const QColor& text, const QColor& ground, bool editable);
// The fader's range and value until the binding gives it its parameter's
// range: a value no parameter holds, so the first bound value always shows
// (also in the level field that follows the fader).
inline constexpr int kUnboundFaderMinimum = int(0xDEADBEAFu);
inline constexpr int kUnboundFaderMaximum = 0x7EADBEEF;
void setUnboundRange(CFader* fader);
// The level field under a strip's fader: 8 pixels of the strip's face, so
// that the widest level, "-138.0dB", fits the field whole.
void setNarrowLevelFont(CLabelDisplay* field);
// A strip's level meter: the layer meter's level table and its lit bar
// picture, the unlit part of the bar drawn on the dark ground of the bar
// pictures (the strips set no picture of the unlit bar).
void setLayerMeter(CMeter* meter, const char* picture);
inline const QColor kMeterGround {8, 8, 10};
// A lamp strip of the threshold meter and its frame count.
void setThresholdMeter(CThresholdMeter* meter, const char* picture, int subImages);
// A send composite of a strip: its sends, how they are addressed, the
// header and layer heights of its background, the bars' left margin and its
// pictures. The six bar pictures are named barPrefix +
// lmt_send_on_post_single, _off_pre_single, _on_pre_single,
// _off_post_single, _nail_post and _nail_pre.
struct TSends {
    int children;
    int addrMode;  // CCompositeAux::EAddressingMode
    const char* headerList;
    const char* layerList;
    int margin;
    int headerHeight;
    const char* background;
    const char* barPrefix;
};
void setUpSends(CCompositeAux* composite, const TSends& sends);

template <class Own>
void stackSections(QWidget* outline, std::span<const TSection> rows, const QColor& plainGround, Own own)
{
    const int width = outline->width();
    int y = 0;
    const char* previous = nullptr;
    for (const TSection& row : rows) {
        if (previous && std::strcmp(previous, row.name) == 0)
            continue;
        previous = row.name;
        const QRect geometry(0, y, width, row.height);
        if (!own(row, geometry))
            makeSectionFrame(outline, row, geometry, plainGround);
        y += row.height;
    }
}

} // namespace NS_StripForm
