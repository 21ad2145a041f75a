/*
 * Builds the scene library page: a file side and a console side, each with a main list for number
 * and title and an extra list for the other scene columns, next to a column of operation buttons.
 * goSetupWindow binds the memory API, fills the console lists through two CLibTemplateMemApi
 * fillers and the file lists through two CLibTemplateFile documents, then pairs each main list
 * with its extra list and links each side to the other side's main list. postInitialize then
 * couples the vertical scrolling, levels the spacers and puts plus/minus buttons on the extra
 * lists' headers to expand the patch columns. Button slots act on the focused list through
 * NS_LibPage helpers. File commands run on m_libFile, with m_libFile2's dirty mark folded in
 * before each command and copied back after it. The calls run in order: constructor,
 * goSetupWindow, then postInitialize.
 */
#include "plugins/liblist/clibtemplatescene.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/list/cpairedlistwidge.h"
#include "parambind/imemapi.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"
#include "plugins/liblist/libbuttoncolumn.h"
#include "plugins/liblist/liboperationrules.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>
#include <QSplitter>
#include <QVariant>

using NS_LibPage::ListOperation;

namespace {

// Fixed pixel width of both main lists.
constexpr int kMainListWidth = 150;
// Point size of the file-name display font set in init.
constexpr int kFileNameFontSize = 8;
// The number and title columns, which only the main lists show.
constexpr int kMainColumns = 2;
// The spacer under a main list: first 20 x 16, then as high as the extra
// list's horizontal scroll bar, so that the rows of the two lists stay level.
constexpr int kSpacerWidth = 16;
// The plus/minus buttons on the extra lists' headers.
constexpr int kPatchButtonWidth = 15;
constexpr int kPatchButtonHeight = 13;
// The single picture holds two sub-images, which the button uses for its two states.
constexpr int kPatchButtonSubImages = 2;
constexpr const char* kPatchButtonPicture = "tarso_lib_nsw_plus_minus.png";

// A panel's frame around its two lists: margin 1, no spacing; the main list
// at the top left with a spacer under it, the extra list over both rows.
QGridLayout* listPairLayout(QFrame* frame, const char* name, CPairedListWidge* main, CPairedListWidge* extra,
                            QSpacerItem* spacer)
{
    QGridLayout* layout = NS_LibPage::gridLayout(frame, name, 1, 0);
    layout->addWidget(main, 0, 0);
    layout->addItem(spacer, 1, 0);
    // The extra list spans both rows, so the main list plus its spacer match the extra list's
    // height including its horizontal scroll bar.
    layout->addWidget(extra, 0, 1, 2, 1);
    return layout;
}

void setMainListLook(CPairedListWidge* list, bool fileSide)
{
    NS_LibPage::setListLook(list, fileSide);
    list->setFixedWidth(kMainListWidth);
    // The main lists show no scroll bars: vertical position comes from the extra list through
    // coupleScrolling, and the spacer stands in for the horizontal bar.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The vertical scroll bars of two lists drive each other.
void coupleScrolling(CListWidge* a, CListWidge* b)
{
    QScrollBar* barA = a->verticalScrollBar();
    QScrollBar* barB = b->verticalScrollBar();
    if (!barA || !barB)
        return;
    // UniqueConnection keeps a repeated call from doubling the links, and setValue with an
    // unchanged value emits nothing, so the two bars do not loop.
    QObject::connect(barA, &QScrollBar::valueChanged, barB, &QScrollBar::setValue, Qt::UniqueConnection);
    QObject::connect(barB, &QScrollBar::valueChanged, barA, &QScrollBar::setValue, Qt::UniqueConnection);
}

// The spacer under a main list as high as the extra list's horizontal
// scroll bar.
void levelSpacer(QSpacerItem* spacer, QGridLayout* layout, CListWidge* extra)
{
    QScrollBar* bar = extra->horizontalScrollBar();
    if (!bar)
        return;
    // Keeps width 16 but takes the bar's height; invalidate makes the grid recompute with the new
    // size.
    spacer->changeSize(kSpacerWidth, bar->sizeHint().height(), QSizePolicy::Minimum, QSizePolicy::Minimum);
    layout->invalidate();
}

void repaintRows(CListWidge* list)
{
    // Repaints the visible rows without refilling the list.
    list->viewport()->update();
}

} // namespace

CLibTemplateScene::CLibTemplateScene(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    // A null name falls back to the class name.
    setObjectName(name ? QString::fromLatin1(name) : QString::fromLatin1("CLibTemplateScene"));
    NS_LibPage::setPageLook(this);

    CLibTemplateSceneLayout = NS_LibPage::gridLayout(this, "CLibTemplateSceneLayout", 11, 6);
    const NS_LibPage::Panels panels = NS_LibPage::makePanels(this);
    NS_LibPage::takePanels(*this, panels);
    frame82Layout = panels.fileLayout;
    frame82_2Layout = panels.consoleLayout;
    spacer4 = panels.consoleSpacer;

    // The file side: tool bar, the two lists, heading.
    frame8 = NS_Form::namedChild<QFrame>(frame82, "frame8");
    cListFile = NS_Form::namedChild<CPairedListWidge>(frame8, "cListFile");
    setMainListLook(cListFile, true);
    cListFile2 = NS_Form::namedChild<CPairedListWidge>(frame8, "cListFile2");
    NS_LibPage::setListLook(cListFile2, true);
    // Starts at 20 x 16; postInitialize resizes it to the extra list's scroll-bar height.
    spacer5 = new QSpacerItem(20, 16, QSizePolicy::Fixed, QSizePolicy::Fixed);
    frame8Layout = listPairLayout(frame8, "frame8Layout", cListFile, cListFile2, spacer5);
    frame82Layout->addWidget(frame8, 1, 0);

    // The console side.
    frame7 = NS_Form::namedChild<QFrame>(frame82_2, "frame7");
    cListInternal2 = NS_Form::namedChild<CPairedListWidge>(frame7, "cListInternal2");
    NS_LibPage::setListLook(cListInternal2, false);
    cListInternal = NS_Form::namedChild<CPairedListWidge>(frame7, "cListInternal");
    setMainListLook(cListInternal, false);
    spacer5_2 = new QSpacerItem(20, 16, QSizePolicy::Fixed, QSizePolicy::Fixed);
    frame7Layout = listPairLayout(frame7, "frame7Layout", cListInternal, cListInternal2, spacer5_2);
    frame82_2Layout->addWidget(frame7, 1, 0);

    CLibTemplateSceneLayout->addWidget(splitter5, 0, 0);

    // The column of operation buttons.
    const NS_LibPage::ButtonColumn column = NS_LibPage::makeButtonColumn(this);
    frame62 = column.frame;
    onoffProtect = column.protect;
    onoffUndo = column.undo;
    onoffClear = column.clear;
    onoffStore = column.store;
    onoffRecall = column.recall;
    CLibTemplateSceneLayout->addWidget(frame62, 0, 1);

    languageChange();
    // expandedTo takes the larger of 815 x 538 and the minimum size hint in each dimension.
    resize(QSize(815, 538).expandedTo(minimumSizeHint()));

    // String-based connections, so the slot names are matched at run time.
    connect(onoffClear, SIGNAL(clicked()), this, SLOT(MainClearEvent()));
    connect(onoffProtect, SIGNAL(clicked()), this, SLOT(MainProtectEvent()));
    connect(onoffUndo, SIGNAL(clicked()), this, SLOT(MainUndoEvent()));
    connect(onoffRecall, SIGNAL(clicked()), this, SLOT(MainRecallEvent()));
    connect(onoffStore, SIGNAL(clicked()), this, SLOT(MainStoreEvent()));
    NS_LibPage::connectFileButtons(this, panels.bar);
    // Runs after the connections; it sets the display font and marks the page unbound with m_iLib
    // = -1.
    init();
}

CLibTemplateScene::~CLibTemplateScene()
{
    // The lists go with the widget, after this page has stopped being one:
    // nothing of theirs may reach it any more.
    for (CListWidge* list : {static_cast<CListWidge*>(cListFile), static_cast<CListWidge*>(cListInternal)})
        list->removeEventFilter(this);
    for (CListWidge* list : {static_cast<CListWidge*>(cListFile2), static_cast<CListWidge*>(cListInternal2)}) {
        // Drops the connections made in postInitialize, so header or scroll signals during
        // teardown no longer call placePatchButtons on this page.
        list->disconnect(this);
        list->header()->disconnect(this);
    }
}

void CLibTemplateScene::init()
{
    lblDisplay->setFont(NS_Form::consoleFont(QString::fromLatin1("Tolvane Dot Font 3"), kFileNameFontSize));
    // Stays -1 until goSetupWindow stores the library kind.
    m_iLib = -1;
}

void CLibTemplateScene::languageChange()
{
    setWindowTitle(tr("Scene"));
    // The buttons show pictures, so their texts are cleared.
    for (COnOffButton* button : {onoffFileOpen, onoffFileClose, onoffFileSave, onoffFileSaveAs, onoffProtect,
                                 onoffUndo, onoffClear, onoffStore, onoffRecall})
        button->setText(QString());
    textLabel1->setText(tr("<b>FILE</b>"));
    textLabel2->setText(tr("<b>INTERNAL DATA</b>"));
    // What the lists show until goSetupWindow gives them the scene columns.
    for (CListWidge* list : {static_cast<CListWidge*>(cListFile), static_cast<CListWidge*>(cListFile2),
                             static_cast<CListWidge*>(cListInternal), static_cast<CListWidge*>(cListInternal2)}) {
        list->setProperty("strColTitles", tr("No.;TITLE"));
        list->setProperty("strColSizes", QStringLiteral("35.3;115.6"));
    }
}

void CLibTemplateScene::goSetupWindow(IMemAPI* pMemApi, int iLib, QString strTitle, QString strTitle2,
                                      QString strColWidths, QString strColWidths2, bool, bool bShowProtectButton)
{
    m_iLib = iLib;
    // Titles and widths.
    const struct {
        CPairedListWidge* list;
        const QString& titles;
        const QString& widths;
    } columns[] = {{cListInternal, strTitle, strColWidths},
                   {cListInternal2, strTitle2, strColWidths2},
                   {cListFile, strTitle, strColWidths},
                   {cListFile2, strTitle2, strColWidths2}};
    for (const auto& c : columns) {
        c.list->setColTitles(c.titles);
        c.list->setColSizes(c.widths);
    }

    // Gives each list the store, recall, clear and undo buttons; the protect button is handed out
    // separately below.
    const auto registerButtons = [this](CListWidge* list) {
        list->setStore(onoffStore);
        list->setRecall(onoffRecall);
        list->setClear(onoffClear);
        list->setUndo(onoffUndo);
    };
    // The console lists.
    const struct {
        CLibTemplateMemApi& filler;
        CPairedListWidge* list;
    } consoleLists[] = {{m_libMemApi, cListInternal}, {m_libMemApi2, cListInternal2}};
    for (const auto& c : consoleLists) {
        // Set before filling; each filler clears its list and refills it with the console rows of
        // kind iLib.
        c.list->recallEnabled = 1;
        c.filler.memApi = pMemApi;
        c.filler.list = c.list;
        c.filler.getValues(iLib);
        registerButtons(c.list);
    }
    // The protect button.
    if (bShowProtectButton) {
        cListInternal->setProtect(onoffProtect);
        cListInternal2->setProtect(onoffProtect);
    } else {
        // Without the protect button, no list is given one.
        onoffProtect->hide();
    }
    // The file lists, each with its document, both showing the name.
    const struct {
        CLibTemplateFile& document;
        CPairedListWidge* list;
    } fileLists[] = {{m_libFile, cListFile}, {m_libFile2, cListFile2}};
    for (const auto& f : fileLists) {
        f.document.setListWidge(f.list);
        f.document.setMemApi(pMemApi);
        // Both documents write to the same file-name display.
        f.document.setFileNameDisp(lblDisplay);
        f.document.getValues(iLib);
        registerButtons(f.list);
    }
    // The file lists take the protect button too.
    if (bShowProtectButton) {
        cListFile->setProtect(onoffProtect);
        cListFile2->setProtect(onoffProtect);
    }
    // The other-side lists.
    cListFile->linkedList = cListInternal;
    cListFile2->linkedList = cListInternal;
    cListInternal->linkedList = cListFile;
    cListInternal2->linkedList = cListFile;
    // The extra lists leave number and title to the main lists.
    for (CPairedListWidge* extra : {cListFile2, cListInternal2})
        for (int column = 0; column < kMainColumns && column < extra->columnCount(); ++column) {
            extra->header()->setSectionResizeMode(column, QHeaderView::Interactive);
            extra->setColumnHidden(column, true);
        }
    // Pairing, and the keys of the main lists.
    cListFile->setPair(cListFile2);
    cListFile2->setPair(cListFile);
    // Left and Right on a main list are passed on to its extra list by eventFilter.
    cListFile->installEventFilter(this);
    cListInternal->installEventFilter(this);
    cListInternal->setPair(cListInternal2);
    cListInternal2->setPair(cListInternal);
    // Changes of the scene memory repaint the console lists.
    if (pMemApi)
        pMemApi->MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), this, SLOT(libAttrChanged(int, int, int)),
                                 true);
    // The operation rules of the console lists; the file lists get
    // none.
    IMemAPIxtnd* xtnd = NSLibRules::extendedInterface(pMemApi);
    for (CPairedListWidge* list : {cListInternal, cListInternal2})
        NSLibRules::installOperationRules(*list, xtnd, this);
}

void CLibTemplateScene::postInitialize()
{
    if (IMemAPI* api = memapi())
        api->MAPI_signalSlot(SIGNAL(synchronized()), this, SLOT(synchronized()), true);
    coupleScrolling(cListFile, cListFile2);
    levelSpacer(spacer5, frame8Layout, cListFile2);
    levelSpacer(spacer5_2, frame7Layout, cListInternal2);
    coupleScrolling(cListInternal, cListInternal2);

    for (CListWidge* list : {static_cast<CListWidge*>(cListFile), static_cast<CListWidge*>(cListInternal)}) {
        // An empty list has no first row and is skipped.
        if (QTreeWidgetItem* first = list->topLevelItem(0)) {
            first->setSelected(true);
            list->setCurrentItem(first);
        }
    }
    // The page opens with no row shown selected; each side comes back to
    // its first row when it first takes the focus.
    for (CListWidge* list : {static_cast<CListWidge*>(cListFile), static_cast<CListWidge*>(cListInternal)}) {
        // The synthetic focus-out comes after the selection is set, which is what makes the page
        // open with no row shown selected.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(list, &out);
    }
    cListFile->slotSelectionChanged();

    // Bound again, the buttons are there already.
    if (m_pFileInputPatchExpand)
        return;
    // Six buttons, three per extra list, one at each of the input, output and HA patch columns.
    const struct {
        COnOffButton** button;
        CListWidge* list;
        int column;
        const char* slot;
    } buttons[] = {
        {&m_pFileInputPatchExpand, cListFile2, kInputPatchColumn, SLOT(fileInputPatchExpandToggled(bool))},
        {&m_pFileOutputPatchExpand, cListFile2, kOutputPatchColumn, SLOT(fileOutputPatchExpandToggled(bool))},
        {&m_pFileHAPatchExpand, cListFile2, kHAPatchColumn, SLOT(fileHAPatchExpandToggled(bool))},
        {&m_pInternalInputPatchExpand, cListInternal2, kInputPatchColumn,
         SLOT(internalInputPatchExpandToggled(bool))},
        {&m_pInternalOutputPatchExpand, cListInternal2, kOutputPatchColumn,
         SLOT(internalOutputPatchExpandToggled(bool))},
        {&m_pInternalHAPatchExpand, cListInternal2, kHAPatchColumn, SLOT(internalHAPatchExpandToggled(bool))},
    };
    for (const auto& b : buttons) {
        *b.button = createPatchExtendButton(b.list, b.column);
        // The toggled state drives the expansion through the named slot.
        connect(*b.button, SIGNAL(toggled(bool)), this, b.slot);
    }
    // The buttons follow their columns whatever moves them: a sideways
    // scroll, a column widened or hidden, the header laid out anew.
    for (CListWidge* list : {static_cast<CListWidge*>(cListFile2), static_cast<CListWidge*>(cListInternal2)}) {
        QHeaderView* header = list->header();
        // One placement lambda per extra list, so each signal moves only that list's three
        // buttons.
        const auto place = [this, list] { placePatchButtons(list); };
        connect(list, &CListWidge::contentsMoving, this, place);
        connect(header, &QHeaderView::sectionResized, this, place);
        connect(header, &QHeaderView::sectionMoved, this, place);
        connect(header, &QHeaderView::geometriesChanged, this, place);
    }
}

IMemAPI* CLibTemplateScene::memapi() const
{
    return nullptr;
}

// ---------------------------------------------------------------- patch-expand buttons

COnOffButton* CLibTemplateScene::createPatchExtendButton(CListWidge* list, int column)
{
    QHeaderView* header = list->header();
    auto* button = new COnOffButton(header, nullptr);
    // The first placement uses sectionPosition; later moves use sectionViewportPosition, which
    // follows a sideways scroll.
    button->setGeometry(header->sectionPosition(column), 0, kPatchButtonWidth, kPatchButtonHeight);
    // NoFocus keeps a click from taking the focus away from the lists, because focusedList chooses
    // its target by focus.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCombinedImage(NS_Form::picture(kPatchButtonPicture));
    button->setProperty("nSubImages", kPatchButtonSubImages);
    button->setCheckable(true);
    button->show();
    return button;
}

void CLibTemplateScene::updatePatchExtendButtonPos(COnOffButton* button, CListWidge* list, int column)
{
    if (!button || !list)
        return;
    QHeaderView* header = list->header();
    // Adds the header viewport's x offset to the section's viewport position so the button sits
    // over its column.
    button->move(header->viewport()->x() + header->sectionViewportPosition(column), 0);
}

std::array<CLibTemplateScene::PatchButton, 3> CLibTemplateScene::patchButtons(const CListWidge* list) const
{
    // Any list other than cListFile2 gets the console buttons.
    if (list == cListFile2)
        return {{{m_pFileInputPatchExpand, kInputPatchColumn},
                 {m_pFileOutputPatchExpand, kOutputPatchColumn},
                 {m_pFileHAPatchExpand, kHAPatchColumn}}};
    return {{{m_pInternalInputPatchExpand, kInputPatchColumn},
             {m_pInternalOutputPatchExpand, kOutputPatchColumn},
             {m_pInternalHAPatchExpand, kHAPatchColumn}}};
}

void CLibTemplateScene::placePatchButtons(CListWidge* list)
{
    for (const PatchButton& b : patchButtons(list))
        updatePatchExtendButtonPos(b.button, list, b.column);
}

void CLibTemplateScene::patchExpandToggled(CListWidge* list, int column, bool on)
{
    // Expands sub-column 0 of the column.
    list->setExpanded(column, 0, on);
    // The buttons right of the column move with their columns.
    for (const PatchButton& b : patchButtons(list))
        if (b.column > column)
            updatePatchExtendButtonPos(b.button, list, b.column);
}

void CLibTemplateScene::fileInputPatchExpandToggled(bool on)
{
    patchExpandToggled(cListFile2, kInputPatchColumn, on);
}

void CLibTemplateScene::fileOutputPatchExpandToggled(bool on)
{
    patchExpandToggled(cListFile2, kOutputPatchColumn, on);
}

void CLibTemplateScene::fileHAPatchExpandToggled(bool on)
{
    patchExpandToggled(cListFile2, kHAPatchColumn, on);
}

void CLibTemplateScene::internalInputPatchExpandToggled(bool on)
{
    patchExpandToggled(cListInternal2, kInputPatchColumn, on);
}

void CLibTemplateScene::internalOutputPatchExpandToggled(bool on)
{
    patchExpandToggled(cListInternal2, kOutputPatchColumn, on);
}

void CLibTemplateScene::internalHAPatchExpandToggled(bool on)
{
    patchExpandToggled(cListInternal2, kHAPatchColumn, on);
}

// ---------------------------------------------------------------- keys

bool CLibTemplateScene::eventFilter(QObject* watched, QEvent* event)
{
    // Only Left and Right key presses on a main list are redirected; every other event goes to the
    // default handling.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right)
        return QWidget::eventFilter(watched, event);
    CPairedListWidge* extra = nullptr;
    if (watched == cListFile)
        extra = cListFile2;
    else if (watched == cListInternal)
        extra = cListInternal2;
    if (!extra)
        return QWidget::eventFilter(watched, event);
    // Sending the key to the extra list and returning true keeps the main list from handling it,
    // so the sideways move happens where the other columns are.
    QCoreApplication::sendEvent(extra, event);
    return true;
}

// ---------------------------------------------------------------- operations

CPairedListWidge* CLibTemplateScene::focusedList() const
{
    // Checks the console lists first; returns null when no list has the focus.
    for (CPairedListWidge* list : {cListInternal, cListInternal2, cListFile, cListFile2})
        if (list->hasFocus())
            return list;
    return nullptr;
}

CLibTemplateFile* CLibTemplateScene::documentOf(const CListWidge* list)
{
    // Only the file lists have documents; the console lists get null.
    if (list == cListFile)
        return &m_libFile;
    if (list == cListFile2)
        return &m_libFile2;
    return nullptr;
}

void CLibTemplateScene::runOperation(NS_LibPage::ListOperation operation)
{
    // Before the page is bound nothing acts.
    if (!memapi())
        return;
    CPairedListWidge* list = focusedList();
    if (!list)
        return;
    // A clear through the extra list counts for the file's document too.
    if (NS_LibPage::runListOperation(*list, operation, *cListFile, documentOf(list))
        && operation == ListOperation::Clear)
        m_libFile.updateStatus();
}

void CLibTemplateScene::MainStoreEvent()
{
    runOperation(ListOperation::Store);
}

void CLibTemplateScene::MainRecallEvent()
{
    runOperation(ListOperation::Recall);
}

void CLibTemplateScene::MainClearEvent()
{
    runOperation(ListOperation::Clear);
}

void CLibTemplateScene::MainProtectEvent()
{
    runOperation(ListOperation::Protect);
}

void CLibTemplateScene::MainUndoEvent()
{
    if (!memapi())
        return;
    CPairedListWidge* list = focusedList();
    // With no focused list, undo falls back to the console main list.
    if (!list)
        list = cListInternal;
    // An undo that gave the file scenes back marks the file unsaved (and
    // the document of the file list it was made on); one that changed none
    // of them leaves its mark as it was.
    CLibTemplateFile* document = documentOf(list);
    if (NS_LibPage::markFileIfChanged(*cListFile, document ? *document : m_libFile, [list] { list->Undo(true); }))
        m_libFile.updateStatus();
}

void CLibTemplateScene::libAttrChanged(int libKind, int, int)
{
    // Only library kind 0, the scene memory, is repainted.
    if (libKind != 0)
        return;
    repaintRows(cListInternal);
    repaintRows(cListInternal2);
}

void CLibTemplateScene::libRecalled(int libKind, int libIndex, int ch)
{
    if (libKind != 0)
        return;
    libAttrChanged(libKind, libIndex, ch);
    // After the repaint, the console selection is refreshed for the recalled scene.
    cListInternal->slotSelectionChanged();
}

void CLibTemplateScene::synchronized()
{
    cListInternal->slotSelectionChanged();
}

// ---------------------------------------------------------------- file

void CLibTemplateScene::takeOverFileMark()
{
    // Only ever sets m_libFile's mark, never clears it.
    if (m_libFile2.DSL_documentDirty())
        m_libFile.DSL_setDocumentDirty(true);
}

void CLibTemplateScene::afterFileCommand()
{
    repaintRows(cListFile2);
    // Copies the outcome back so both documents carry the same mark.
    m_libFile2.DSL_setDocumentDirty(m_libFile.DSL_documentDirty());
}

void CLibTemplateScene::runFileCommand(NS_LibPage::FileCommand command, COnOffButton* button)
{
    // Before the page is bound nothing acts; the button goes back to off.
    if (!memapi()) {
        // Unchecks the toggle button that started the command.
        button->setChecked(false);
        return;
    }
    takeOverFileMark();
    NS_LibPage::runFileCommand(command, m_libFile, button);
    afterFileCommand();
}

void CLibTemplateScene::FileOpenEvent()
{
    runFileCommand(NS_LibPage::FileCommand::Open, onoffFileOpen);
}

void CLibTemplateScene::FileCloseEvent()
{
    runFileCommand(NS_LibPage::FileCommand::Close, onoffFileClose);
}

void CLibTemplateScene::FileSaveEvent()
{
    runFileCommand(NS_LibPage::FileCommand::Save, onoffFileSave);
}

void CLibTemplateScene::FileSaveAsEvent()
{
    runFileCommand(NS_LibPage::FileCommand::SaveAs, onoffFileSaveAs);
}

bool CLibTemplateScene::readyForClose(bool bClear)
{
    // Edits made through the extra list count as well.
    takeOverFileMark();
    // doClose decides readiness on the combined mark; bClear is passed through unchanged.
    const bool ready = m_libFile.doClose(bClear);
    afterFileCommand();
    return ready;
}

bool CLibTemplateScene::setProperty(const char* name, const QVariant& value)
{
    // The close-readiness property runs readyForClose with the value as bClear and returns its
    // answer instead of storing anything.
    if (NS_LibPage::isReadyForClose(name))
        return readyForClose(value.toBool());
    return QWidget::setProperty(name, value);
}

void CLibTemplateScene::closeEvent(QCloseEvent* event)
{
    // Closing is never vetoed here; readiness is asked through setProperty.
    event->accept();
}
