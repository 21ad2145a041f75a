#pragma once
// What the scene page and the library list page build alike: the page's own
// look, the look of their lists (file side and console side), the panel
// headings, and the file tool bar with its four buttons and the name of the
// open console file.

#include <QString>

class CLabelDisplay;
class CListWidge;
class COnOffButton;
class QFrame;
class QLabel;
class QWidget;

namespace NS_LibPage {

// Minimum size 815 x 220, background (67, 68, 78), the dot font, no focus.
void setPageLook(QWidget* page);

// A side panel of the page: background (31, 32, 42).
void setPanelLook(QFrame* panel);

// White text on (19, 21, 72) in the big console font, focus by click, drops
// taken, extended selection, the header and line colours of the library
// lists, rows of 20 pixels; the file side has black vertical lines and a
// darker selection text.
void setListLook(CListWidge* list, bool fileSide);

// A panel heading ("<b>FILE</b>", "<b>INTERNAL DATA</b>"): 20 pixels high,
// white, centred with word wrap.
QLabel* heading(QWidget* parent, const char* name);

// The file tool bar: a 182 x 40 frame with its background picture, the open,
// close, save and save-as buttons (two-look pictures, no focus, no text) and
// the label of the file name.
struct FileBar {
    QFrame* frame = nullptr;
    COnOffButton* open = nullptr;
    COnOffButton* close = nullptr;
    COnOffButton* save = nullptr;
    COnOffButton* saveAs = nullptr;
    CLabelDisplay* name = nullptr;
};
FileBar makeFileBar(QWidget* parent);

} // namespace NS_LibPage
