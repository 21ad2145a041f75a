#pragma once
// The control families of the selected-channel form. Every child of the form
// is one row of selectedchannelform.inc: its object name, class, parent,
// rectangle, picture and what it sets beyond the look of its family. The
// builders here make the widget, give it its name and rectangle and apply
// the family look with the row's settings, in the order the family sets them.

#include "mixwidgets/controls/conoffbutton.h"
#include "plugins/common/formbuilder.h"

#include <QFont>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

class C48VDial;
class CCompCurve;
class CDial;
class CEqCurve;
class CFader;
class CGateCurve;
class CLabelDisplay;
class CMeter;
class CNameEditor;
class CPopup;
class CTextSlider;
class QFrame;
class QLabel;
class StateDisplayWidget;

namespace SelectedChannelForm {

// The settings of one row beyond its family's look. The fields are declared
// in the order the rows write them; a field left out keeps the family look.
struct Settings {
    // Switches and pop-ups. Switches are toggle buttons unless push is set.
    bool push = false;
    bool on = false;
    bool autoRepeat = false;
    std::optional<int> boolClipValue {};
    std::optional<bool> hasOffState {};
    bool disableAutoHide = false;
    std::optional<bool> hasDisableImage {};
    std::optional<bool> undoEnable {};
    std::optional<COnOffButton::TOnOffStateTrigger> onStateTrigger {};
    // Rows of the picture strip (switches, pop-up and state displays).
    int nSubImages = 0;
    bool imagesSwapped = false;
    int columnsCount = 0;
    QSize labelSize {};
    // The memory API's display table (dials, fader) or string list (pop-ups).
    std::optional<int> tableId {};
    std::optional<int> disabledImageIndex {};

    // Value displays: the own font set again, and number entry.
    bool refont = false;
    bool editable = false;

    // Containers: a plain shadow and no frame line.
    bool plainShadow = false;
    bool noLineWidth = false;

    // State displays: minimum and maximum size the rectangle's size.
    bool fixedSize = false;
    bool booleanLogic = false;
    int cmpValue = 0;

    // Meters: the background picture under the bar, the level table and
    // whether a held peak is drawn.
    const char* meterBackground = nullptr;
    int meterSelector = 0;
    bool noPeakHold = false;

    // The EQ graph's band handles.
    const char* handleImage = nullptr;
    int nHandleImages = 0;
    double blendFactor = 0;

    // The fader: knob at the top for the highest value.
    bool flipValues = false;

    // Text fields with their own look (channel label, name editor, CSR).
    std::optional<QRgb> foreground {};
    std::optional<QRgb> background {};
    bool bigFont = false;
    int maxLength = 0;
    int rangeDiv = 0;
};

// The font families the form names. Neither is on the machine: texts fall
// back to DejaVu Sans (see formFont).
inline constexpr const char* kDotFontFamily = "Tolvane Dot Font 1";
inline constexpr const char* kBigFontFamily = "Tolvane Big Font";

// The font of the family on the form: the base font with the family
// replaced. Where the family is not installed, DejaVu Sans at a pixel size
// that fits the form's 9-pixel fields (the dot font) or its 16-pixel name
// fields (the big font).
QFont formFont(const QFont& base, const char* family);

// The family looks, one per class of child. Each applies the family's
// settings and the row's in the family's order; picture is null for a row
// without one.
void applyLook(COnOffButton* button, const char* picture, const Settings& s);
void applyLook(CPopup* popup, const char* picture, const Settings& s);
void applyLook(CDial* dial, const char* picture, const Settings& s);
void applyLook(CLabelDisplay* display, const char* picture, const Settings& s);
void applyLook(QFrame* frame, const char* picture, const Settings& s);
void applyLook(QLabel* label, const char* picture, const Settings& s);
void applyLook(StateDisplayWidget* display, const char* picture, const Settings& s);
void applyLook(CMeter* meter, const char* picture, const Settings& s);
void applyLook(CEqCurve* graph, const char* picture, const Settings& s);
void applyLook(CGateCurve* graph, const char* picture, const Settings& s);
void applyLook(CCompCurve* graph, const char* picture, const Settings& s);
void applyLook(CFader* fader, const char* picture, const Settings& s);
void applyLook(CTextSlider* slider, const char* picture, const Settings& s);
void applyLook(CNameEditor* editor, const char* picture, const Settings& s);

// Makes one child: created with its parent (and its name, where the class
// takes one), named, placed, then given its look.
template <class Widget>
Widget* makeChild(QWidget* parent, const char* name, const QRect& geometry, const char* picture,
                  const Settings& settings)
{
    Widget* widget = NS_Form::namedChild<Widget>(parent, name);
    widget->setGeometry(geometry);
    applyLook(widget, picture, settings);
    return widget;
}

} // namespace SelectedChannelForm
