#pragma once
// What the scene page and the library list page build alike: the page's own
// look and grid, the look of their lists (file side and console side), the
// two side panels in their splitter with their headings, the file tool bar
// with its four buttons and the name of the open console file, the file
// commands of those buttons, the operations on the focused list and the
// name of the close query.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class CLabelDisplay;
class CLibTemplateFile;
class CListWidge;
class COnOffButton;
class QFrame;
class QGridLayout;
class QLabel;
class QSpacerItem;
class QSplitter;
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

// A grid layout of the widget with the name, margin and spacing.
QGridLayout* gridLayout(QWidget* widget, const char* name, int margin, int spacing);

// The two sides of a page in the splitter "splitter5": the file panel
// "frame82" with the tool bar in row 0 and the heading "textLabel1" in row 2,
// the console panel "frame82_2" with a 23 x 46 spacer in row 0 (where the
// file side has its tool bar, so that the lists of both sides start at the
// same height) and the heading "textLabel2" in row 2. Each page puts its
// lists in row 1 of both panels.
struct Panels {
    QSplitter* splitter = nullptr;
    QFrame* file = nullptr;
    QGridLayout* fileLayout = nullptr;
    FileBar bar;
    QLabel* fileHeading = nullptr;
    QFrame* console = nullptr;
    QGridLayout* consoleLayout = nullptr;
    QSpacerItem* consoleSpacer = nullptr;
    QLabel* consoleHeading = nullptr;
};
Panels makePanels(QWidget* page);

// The form's widget members that name what makePanels made (the splitter,
// the two panels, the tool bar with its buttons and file name, the
// headings); the form keeps the layouts and the spacer itself.
template <class Form>
void takePanels(Form& form, const Panels& p)
{
    form.splitter5 = p.splitter;
    form.frame82 = p.file;
    form.frame5 = p.bar.frame;
    form.onoffFileOpen = p.bar.open;
    form.onoffFileClose = p.bar.close;
    form.onoffFileSave = p.bar.save;
    form.onoffFileSaveAs = p.bar.saveAs;
    form.lblDisplay = p.bar.name;
    form.textLabel1 = p.fileHeading;
    form.frame82_2 = p.console;
    form.textLabel2 = p.consoleHeading;
}

// Connects the buttons' clicks to the form's slots FileSaveAsEvent(),
// FileCloseEvent(), FileOpenEvent() and FileSaveEvent().
void connectFileButtons(QWidget* form, const FileBar& bar);

// The operation buttons' commands on the focused list.
enum class ListOperation { Store, Recall, Clear, Protect };
void runListOperation(CListWidge& list, ListOperation operation);

// What the file side holds: every row's whole entry, in list order.
QList<QByteArray> fileContents(const CListWidge& fileList);

// Runs an operation of the operation buttons and marks the file unsaved
// when it changed an entry of the file list (an undo on the console side
// reaches the file side through the other-side link); one that changed
// none (declined, refused, nothing to undo) leaves the file's mark as it
// was. True when it changed one.
bool markFileIfChanged(const CListWidge& fileList, CLibTemplateFile& file, const std::function<void()>& operation);

// An operation on the focused list; on a file list (one with a document)
// the document is marked unsaved when the operation changed an entry of the
// file side shown in fileList. True when it did.
bool runListOperation(CListWidge& list, ListOperation operation, const CListWidge& fileList,
                      CLibTemplateFile* document);

// The property the host sets to ask a page whether it may close.
inline constexpr const char* kReadyForClose = "Vx_READY_FOR_CLOSE";
// Whether a property name is that of the close query.
bool isReadyForClose(const char* name);

// The file buttons' commands on the page's file document; the clicked
// button goes back to off afterwards.
enum class FileCommand { Open, Close, Save, SaveAs };
void runFileCommand(FileCommand command, CLibTemplateFile& file, COnOffButton* button);

} // namespace NS_LibPage
