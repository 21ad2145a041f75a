/*
 * Builds and styles the shared parts of the scene and library list pages and runs their button
 * commands. makePanels creates the splitter with its file and console panels, fills rows 0 and 2
 * of each panel's grid, and calls makeFileBar and heading to do so. takePanels then hands the
 * widgets to the form, and connectFileButtons wires the tool bar to the form's slots.
 * runListOperation on a file list takes a snapshot of every row's buffer before and after the
 * operation, so the document is marked only when an entry actually changed. runFileCommand passes
 * a file button's command to the document and turns the button back off.
 */
#include "plugins/liblist/libpageparts.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/list/clistwidge.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"
#include "plugins/liblist/clibtemplatefile.h"

#include <QAbstractItemView>
#include <QByteArray>
#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRect>
#include <QSpacerItem>
#include <QSplitter>

namespace NS_LibPage {

namespace {

const QColor kPageBackground(67, 68, 78);
const QColor kPanelBackground(31, 32, 42);
const QColor kListBackground(19, 21, 72);
const QColor kListText(145, 204, 238);
const QColor kFileSelectText(17, 21, 79);
const QColor kHorizontalLines(35, 43, 102);
const QColor kFileNameText(76, 148, 194);
const QColor kFileNameBackground(20, 30, 49);
constexpr int kRowHeight = 20;
constexpr int kListFontSize = 11;
constexpr int kHeadingHeight = 20;

// One row of the tool bar table. member points to the FileBar field that receives the button, so
// makeFileBar can fill all four fields in one loop.
struct FileButton {
    COnOffButton* FileBar::*member;
    const char* name;
    const char* picture;
    QRect geometry;
};
// The buttons start at x 5 and sit 40 pixels apart, leaving 2-pixel gaps. Save-as is wider and
// ends at 125 + 52 = 177, inside the 182-pixel frame.
const FileButton kFileButtons[] = {
    {&FileBar::open, "onoffFileOpen", "scne_psw_open.png", QRect(5, 20, 38, 15)},
    {&FileBar::close, "onoffFileClose", "scne_psw_close.png", QRect(45, 20, 38, 15)},
    {&FileBar::save, "onoffFileSave", "scne_psw_save.png", QRect(85, 20, 38, 15)},
    {&FileBar::saveAs, "onoffFileSaveAs", "scne_psw_saveas.png", QRect(125, 20, 52, 15)},
};

} // namespace

void setPageLook(QWidget* page)
{
    page->setMinimumSize(815, 220);
    NS_Form::setBackgroundColour(page, kPageBackground);
    NS_Form::setDotFont(page);
    page->setFocusPolicy(Qt::NoFocus);
}

void setPanelLook(QFrame* panel)
{
    NS_Form::setBackgroundColour(panel, kPanelBackground);
}

void setListLook(CListWidge* list, bool fileSide)
{
    NS_Form::setColours(list, Qt::white, kListBackground);
    list->setFont(NS_Form::consoleFont(QString::fromLatin1("Tolvane Big Font"), kListFontSize));
    list->setFocusPolicy(Qt::ClickFocus);
    list->setAcceptDrops(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setColTitle(kPageBackground);
    list->setcolTitleBorder(Qt::black);
    list->setColNormText(kListText);
    // Selected rows take the normal text colour as their background, so the colours of selected
    // rows are swapped relative to normal rows.
    list->setColSelectBack(kListText);
    // On the console side the selected text uses the list background colour. The file side uses
    // kFileSelectText instead.
    list->setColSelectText(fileSide ? kFileSelectText : kListBackground);
    // Only file-side lists get vertical column lines.
    if (fileSide)
        list->setVertLines(Qt::black);
    list->setHoriLines(kHorizontalLines);
    list->setRowHeight(kRowHeight);
}

QLabel* heading(QWidget* parent, const char* name)
{
    auto* label = NS_Form::namedChild<QLabel>(parent, name);
    label->setFixedHeight(kHeadingHeight);
    NS_Form::setTextColour(label, Qt::white);
    // Only the font family changes. The point size is read back from the label, so the label keeps
    // its current size.
    label->setFont(NS_Form::consoleFont(QString::fromLatin1("Tolvane Dot Font 3"), label->font().pointSize()));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

FileBar makeFileBar(QWidget* parent)
{
    FileBar bar;
    bar.frame = NS_Form::pictureFrame(parent, "frame5", "scne_win_back_filesave.png", QSize(182, 40));
    for (const FileButton& b : kFileButtons) {
        COnOffButton* button = NS_Form::pictureButton(bar.frame, b.name, b.picture, 2, b.geometry);
        button->setimagesSwapped(true);
        button->setText(QString());
        // Stores the button through the table's member pointer. For example, the first table entry
        // fills bar.open.
        bar.*b.member = button;
    }
    bar.name = NS_Form::namedChild<CLabelDisplay>(bar.frame, "lblDisplay");
    // The label spans x 6 to 176 and y 6 to 16, which keeps it above the buttons that start at y
    // 20.
    bar.name->setGeometry(6, 6, 170, 10);
    bar.name->setFixedSize(170, 10);
    NS_Form::setColours(bar.name, kFileNameText, kFileNameBackground);
    bar.name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return bar;
}

QGridLayout* gridLayout(QWidget* widget, const char* name, int margin, int spacing)
{
    // Constructing the grid with the widget installs it as that widget's layout, so the widget
    // owns it.
    auto* layout = new QGridLayout(widget);
    layout->setObjectName(QString::fromLatin1(name));
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

Panels makePanels(QWidget* page)
{
    Panels p;
    p.splitter = NS_Form::namedChild<QSplitter>(page, "splitter5");
    p.splitter->setOrientation(Qt::Horizontal);

    p.file = NS_Form::namedChild<QFrame>(p.splitter, "frame82");
    setPanelLook(p.file);
    p.fileLayout = gridLayout(p.file, "frame82Layout", 11, 6);
    p.bar = makeFileBar(p.file);
    p.fileLayout->addWidget(p.bar.frame, 0, 0);
    p.fileHeading = heading(p.file, "textLabel1");
    // Row 1 is left empty here; each page puts its list into it.
    p.fileLayout->addWidget(p.fileHeading, 2, 0);

    p.console = NS_Form::namedChild<QFrame>(p.splitter, "frame82_2");
    setPanelLook(p.console);
    p.consoleLayout = gridLayout(p.console, "frame82_2Layout", 11, 6);
    // The fixed vertical policy keeps the spacer at 46 pixels, so it does not shrink when the
    // panel resizes.
    p.consoleSpacer = new QSpacerItem(23, 46, QSizePolicy::Minimum, QSizePolicy::Fixed);
    p.consoleLayout->addItem(p.consoleSpacer, 0, 0);
    p.consoleHeading = heading(p.console, "textLabel2");
    p.consoleLayout->addWidget(p.consoleHeading, 2, 0);
    return p;
}

void connectFileButtons(QWidget* form, const FileBar& bar)
{
    QObject::connect(bar.saveAs, SIGNAL(clicked()), form, SLOT(FileSaveAsEvent()));
    QObject::connect(bar.close, SIGNAL(clicked()), form, SLOT(FileCloseEvent()));
    QObject::connect(bar.open, SIGNAL(clicked()), form, SLOT(FileOpenEvent()));
    QObject::connect(bar.save, SIGNAL(clicked()), form, SLOT(FileSaveEvent()));
}

void runListOperation(CListWidge& list, ListOperation operation)
{
    switch (operation) {
    case ListOperation::Store:
        list.Store();
        break;
    case ListOperation::Recall:
        list.Recall();
        break;
    case ListOperation::Clear:
        list.Clear();
        break;
    case ListOperation::Protect:
        list.Protect();
        break;
    }
}

QList<QByteArray> fileContents(const CListWidge& fileList)
{
    QList<QByteArray> contents;
    // Collects one buffer per row, in list order. Because order is kept, reordering the rows also
    // counts as a change in markFileIfChanged.
    for (CListWidgeItem* row : fileList.rows()) {
        QByteArray data;
        row->getBufferAll(data);
        contents << data;
    }
    return contents;
}

bool markFileIfChanged(const CListWidge& fileList, CLibTemplateFile& file, const std::function<void()>& operation)
{
    // The check compares whole row buffers. For example, Clear on an already empty file list
    // leaves both snapshots empty, so the function returns false and the file's status is left
    // untouched.
    const QList<QByteArray> before = fileContents(fileList);
    operation();
    if (fileContents(fileList) == before)
        return false;
    file.updateStatus();
    return true;
}

bool runListOperation(CListWidge& list, ListOperation operation, const CListWidge& fileList,
                      CLibTemplateFile* document)
{
    const auto run = [&list, operation] { runListOperation(list, operation); };
    // Without a document no snapshots are taken, and the result is false even if the list changed.
    if (document)
        return markFileIfChanged(fileList, *document, run);
    run();
    return false;
}

bool isReadyForClose(const char* name)
{
    // A null name yields false and is never passed to qstrcmp.
    return name && qstrcmp(name, kReadyForClose) == 0;
}

void runFileCommand(FileCommand command, CLibTemplateFile& file, COnOffButton* button)
{
    // After any of the four commands, a given button is switched off. With a null button the
    // command only runs.
    switch (command) {
    case FileCommand::Open:
        file.doLoad();
        break;
    case FileCommand::Close:
        file.doClose(true);
        break;
    case FileCommand::Save:
        file.doSave();
        break;
    case FileCommand::SaveAs:
        file.doSaveAs();
        break;
    }
    // The click switched the button on.
    if (button)
        button->setChecked(false);
}

} // namespace NS_LibPage
