/*
 * Builds the library manager window: a tab widget over a stacked widget that holds one empty page
 * per library tab. The tab widget's signal both switches the stack and calls slotTabChanged. On
 * the first visit to a tab, goSetupPage asks startWidget for the library list editor of that kind,
 * hosts the returned window in the tab's page and remembers it. Closing goes through
 * checkForClose, which asks the user only when a library file is unsaved. readyForClose stores
 * that answer so the following closeEvent does not ask again.
 */
#include "plugins/libmanager/clibrary.h"

#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/tabs/cdkxtabwidget.h"
#include "parambind/imemapi.h"
#include "parambind/imemapixtnd.h"
#include "platform/host/editorids.h"
#include "plugins/common/formbuilder.h"
#include "plugins/libmanager/librarytabs.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QStackedWidget>
#include <QStringList>

namespace {

const QColor kWindowColour(102, 102, 102);
const QColor kTabColour(67, 68, 78);
const QColor kEnabledText(255, 255, 255);
const QColor kDisabledText(170, 170, 170);
constexpr int kLayoutMargin = 11;
constexpr int kLayoutSpacing = 6;
constexpr int kStackBottomMargin = 10;
constexpr int kStackMinimumWidth = 760;
constexpr int kStackMinimumHeight = 230;

} // namespace

CLibrary::CLibrary(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(QString::fromLatin1(name ? name : "CLibrary"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setMaximumSize(32767, 32767);
    NS_Form::setBackgroundColour(this, kWindowColour);
    // The console's face at the window's own size; the names are copies the
    // toolkit's font cache may keep after the plug-in is unloaded.
    QFont face = font();
    // Lists a fallback family after the console face, for when the console face is unavailable.
    face.setFamilies({QString::fromLatin1("Tolvane Dot Font 1"), QString::fromLatin1("DejaVu Sans")});
    setFont(face);
    CLibraryLayout = new QGridLayout(this);
    CLibraryLayout->setObjectName(QStringLiteral("CLibraryLayout"));
    CLibraryLayout->setContentsMargins(kLayoutMargin, kLayoutMargin, kLayoutMargin, kLayoutMargin);
    CLibraryLayout->setSpacing(kLayoutSpacing);

    libTab = new CDKXTabWidget(this, "libTab");
    NS_Form::setBackgroundColour(libTab, kTabColour);
    libTab->setTabWidth(kTabWidth);
    libTab->setEnblFontColor(kEnabledText);
    libTab->setDisablFontColor(kDisabledText);
    libTab->setAnchor(true);
    libTab->setWidgetStackAnchor(true);
    libTab->setWidgetStackMarginBottom(kStackBottomMargin);
    libTab->setTabBGColour(kWindowColour);
    CLibraryLayout->addWidget(libTab, 0, 0);

    libStack = new QStackedWidget(libTab);
    libStack->setObjectName(QStringLiteral("libStack"));
    libStack->setFrameShape(QFrame::NoFrame);
    libStack->setMinimumSize(kStackMinimumWidth, kStackMinimumHeight);
    libStack->setAutoFillBackground(false);
    libStack->move(kStackX, kStackY);
    // A page exists for every tab from the start, but each stays empty until its tab is first
    // chosen.
    for (int tab = 0; tab < NSLibraryTabs::kTabCount; ++tab) {
        auto* page = new QWidget(libStack);
        page->setObjectName(QStringLiteral("libPage%1").arg(tab));
        m_pages[std::size_t(tab)] = page;
        // Added in tab order, so that a page's index is its tab.
        libStack->addWidget(page);
    }

    languageChange();
    resize(QSize(kInitialWidth, kInitialHeight).expandedTo(minimumSizeHint()));

    // The tab widget's tabChanged drives both the stack and slotTabChanged, while this window's
    // own tabChanged drives the tab widget.
    connect(libTab, SIGNAL(tabChanged(int)), libStack, SLOT(setCurrentIndex(int)));
    connect(this, SIGNAL(tabChanged(int)), libTab, SLOT(changeTab(int)));
    connect(libTab, SIGNAL(aboutToShow(int)), this, SLOT(slotAboutToShow(int)));
    connect(libTab, SIGNAL(tabChanged(int)), this, SLOT(slotTabChanged(int)));
    init();
}

CLibrary::~CLibrary() = default;

void CLibrary::init()
{
    // -1 means no tab is current yet, so the first tabChanged, even one to tab 0, sets up its
    // page.
    m_currentTab = -1;
}

int CLibrary::getStartPage() const
{
    // As defined here there is no start page, and startWidget and memapi below supply no editor
    // and no memory API.
    return -1;
}

HResult CLibrary::startWidget(const QUuid&, int, QWidget** window)
{
    if (window)
        *window = nullptr;
    return kFailure;
}

IMemAPI* CLibrary::memapi() const
{
    return nullptr;
}

void CLibrary::postInitialize() {}

void CLibrary::slotAboutToShow(int) {}

void CLibrary::languageChange()
{
    setWindowTitle(tr("Library"));
    libTab->setTitleString(tr(NSLibraryTabs::kTabLabels));
}

QWidget* CLibrary::tabPage(int tab) const
{
    // A tab outside the known range gives null instead of indexing past m_pages.
    return NSLibraryTabs::isTab(tab) ? m_pages[std::size_t(tab)] : nullptr;
}

QWidget* CLibrary::hostedPage(int tab) const
{
    return m_hostedPages.value(tab).data();
}

void CLibrary::slotTabChanged(int tab)
{
    if (tab == m_currentTab)
        return;
    // Must be set before goSetupPage runs, because goSetupPage reads the tab from m_currentTab.
    m_currentTab = tab;
    const bool known = NSLibraryTabs::isTab(tab);
    // An unknown tab gives kind -1, which goSetupPage ignores.
    const int kind = known ? NSLibraryTabs::kTabs[std::size_t(tab)].kind : -1;
    goSetupPage(kind, tabPage(tab));
    m_currentTab = tab;
}

void CLibrary::goSetupPage(int kind, QWidget* page)
{
    const int tab = m_currentTab;
    // Does nothing without a current tab, for an unknown kind, for a tab that already hosts a
    // window, or without a page.
    if (tab < 0 || kind == -1 || m_hostedPages.contains(tab) || !page)
        return;
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* hosted = nullptr;
    // A refused or empty answer leaves the tab as it was, ready to ask again.
    if (startWidget(libraryListEditorGuid, kind + 1, &hosted) != kOk || !hosted) {
        // Deleting the layout also removes it from the page, so a later attempt can install a new
        // one.
        delete layout;
        return;
    }
    hosted->setParent(page, Qt::WindowFlags());
    hosted->move(0, 0);
    layout->addWidget(hosted, 0, 0);
    hosted->show();
    // Recorded per tab so that later visits to the tab return early.
    m_hostedPages.insert(tab, hosted);
    m_pageLayouts.insert(tab, layout);
}

bool CLibrary::checkForClose(bool)
{
    IMemAPI* api = memapi();
    IMemAPIxtnd* extended = api ? api->MAPI_xtndInterface(nullptr) : nullptr;
    // Without the extended interface there is nothing to check, so the window may close.
    if (!extended)
        return true;
    // A window closed while the program shuts down cannot stay open: the
    // user was asked when quitting.
    if (api->MAPI_closingDown(false) == kOk)
        return true;
    // 0: the host has the memory API ignore intermediate changes.
    if (extended->MAPI_ignoreIntermediateChanges() == kOk)
        return true;
    // Collects the warning name of every library kind whose file is unsaved, in tab order. They
    // are joined with slashes in the question, for example two unsaved kinds appear as "A/B".
    QStringList names;
    for (const NSLibraryTabs::LibraryTab& tab : NSLibraryTabs::kTabs)
        if (extended->MAPI_libFileDirty(tab.kind, nullptr))
            names << QString::fromLatin1(tab.warningName);
    if (names.isEmpty())
        return true;
    // The answer to the OK/Cancel question decides whether the window closes.
    return NS_Utilities::askQuestion(this, QStringLiteral("RX8CV2"),
                                     QStringLiteral("Library is not saved yet !\n\n(%1)").arg(names.join('/')),
                                     NS_Utilities::QuestionButtons::OkCancel);
}

bool CLibrary::readyForClose(bool)
{
    // Remembered so that the closeEvent following the host's query does not ask a second time.
    m_closeAgreed = checkForClose(true);
    return m_closeAgreed;
}

void CLibrary::closeEvent(QCloseEvent* event)
{
    const bool close = m_closeAgreed || checkForClose(true);
    // Cleared after every close event, so each later close asks again unless a new query agrees
    // first.
    m_closeAgreed = false;
    if (close)
        event->accept();
    else
        event->ignore();
}
