// The library manager made in the test program: its editor descriptions,
// the form, the pages it asks of the host (through client services that
// record the requests and answer with plain widgets), the tab it keeps as
// its state, the close warning and the tab selection posted from any thread.

#include "tests/common/waituntil.h"
#include "tests/parambind/fakehost.h"
#include "tests/parambind/stubmemapixtnd.h"

#include "guiserver/cmarshalldispatcher.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/tabs/cdkxtabbar.h"
#include "mixwidgets/tabs/cdkxtabwidget.h"
#include "platform/host/editorids.h"
#include "plugins/libmanager/clibraryaddon.h"
#include "plugins/libmanager/clibraryieditorextensions.h"

#include <QCloseEvent>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Answers every page request with a new plain widget, or refuses or answers
// empty while told to; records the requests.
class PageServices : public NullClientServices {
public:
    // One record per CS_startWidget call, kept so tests can check which editor, sub id and flag
    // the window asked for.
    struct Request {
        QUuid editor;
        int subId;
        int flag;
    };
    QList<Request> requests;
    // Any value other than kOk makes every request fail with that value and hand back no widget.
    HResult answer = kOk;
    // While set, a request with answer kOk still returns kOk but leaves the window null. Tests use
    // this as the "empty answer" case.
    bool empty = false;
    // Each widget handed out. QPointer entries turn null once the window deletes the page.
    QList<QPointer<QWidget>> made;

    // The out pointer is cleared first, so a refused or empty request always leaves the caller
    // with null.
    HResult CS_startWidget(const QUuid* editor, int subId, QWidget** window, int, int flag) override
    {
        requests.append({*editor, subId, flag});
        *window = nullptr;
        // Trace: answer kFailure returns kFailure with null; answer kOk and empty true returns
        // kOk, also with null.
        if (answer != kOk || empty)
            return answer;
        auto* page = new QWidget;
        // The name carries the requested sub id, for example "page4" for sub id 4, so tests can
        // tell which page was hosted.
        page->setObjectName(QStringLiteral("page%1").arg(subId));
        made.append(page);
        *window = page;
        return kOk;
    }
    // Sub ids in request order, compared against expected lists after clicks or selections.
    QList<int> subIds() const
    {
        QList<int> ids;
        for (const Request& r : requests)
            ids << r.subId;
        return ids;
    }
};

// Memory API whose unsaved-file answer is driven by the dirty set, so a test can mark library
// kinds as unsaved.
class DirtyMemAPI : public StubMemAPIxtnd {
public:
    QSet<int> dirty;
    HResult MAPI_assignServer(QObject*, int) const override { return kOk; }
    // True only for kinds placed in dirty; the second argument is ignored.
    bool MAPI_libFileDirty(int kind, long*) const override { return dirty.contains(kind); }
};

// The add-on is ended through Release rather than delete, so the unique_ptr drops the reference
// the fixture holds.
struct AddOnRelease {
    void operator()(CLibraryAddOn* addOn) const { addOn->Release(); }
};

class LibraryManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        IUnknown* made = CEditorAddOn::construct<CLibraryAddOn>();
        ASSERT_NE(made, nullptr);
        // The IUnknown from construct is cast down one base at a time, so each step applies that
        // base's pointer adjustment.
        addOn.reset(static_cast<CLibraryAddOn*>(
            static_cast<CEditorAddOn*>(static_cast<IGenericEditorPluginInterface*>(made))));
        // The add-on gets the fake API and services here, and every window it creates works
        // against them.
        ASSERT_EQ(addOn->GP_initialize(&api, &services), kOk);
    }
    void TearDown() override
    {
        // The QPointer is null if the window already deleted itself on close, and deleting null
        // does nothing.
        delete window.data();
        // The question function is cleared so a lambda capturing a finished test's locals is never
        // called later.
        NS_Utilities::setQuestionFunction({});
    }

    // A window of the editor, bound, as the host makes it.
    CLibraryIEditorExtensions* open(int editor = 1)
    {
        // Starting at -1 shows that GP_create really wrote kOk.
        long error = -1;
        QWidget* made = addOn->GP_create(editor, &error);
        EXPECT_EQ(error, kOk);
        // dynamic_cast yields null for any other widget type. Binding is then skipped and open
        // returns null for the test to assert on.
        window = dynamic_cast<CLibraryIEditorExtensions*>(made);
        if (window)
            EXPECT_EQ(window->EX_postInitialize(&api), kOk);
        return window.data();
    }
    // GP_selectSubId, then the posted call delivered.
    void select(int subId)
    {
        ASSERT_EQ(addOn->GP_selectSubId(window, subId), kOk);
        // GP_selectSubId only posts the tab change; delivering posted events here lets the checks
        // that follow see the turned tab.
        QCoreApplication::sendPostedEvents();
    }
    void clickTab(int tab)
    {
        CDKXTabBar* bar = window->libTab->tabBar();
        // Clicks the middle of the tab's rectangle, which gives real geometry only once the window
        // is shown.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }

    DirtyMemAPI api;
    PageServices services;
    std::unique_ptr<CLibraryAddOn, AddOnRelease> addOn;
    QPointer<CLibraryIEditorExtensions> window;
};

} // namespace

TEST_F(LibraryManager, ElevenEditorDescriptions)
{
    long error = -1;
    EXPECT_EQ(addOn->GP_editorCount(&error), 11);
    EXPECT_EQ(error, kOk);
    // A UI event of 0 is answered kNotImplemented.
    EXPECT_EQ(addOn->GP_uiEvent(0), kNotImplemented);
    const struct {
        int editor;
        const char* path;
        const char* shortcut;
        quint16 flags;
    } cases[] = {
        {1, "&Windows[/]Library[/]Input CH Library", "Ctrl+4", 0xC000},
        {2, "&Windows[/]Library[/]Output CH Library", nullptr, 0x8000},
        {5, "&Windows[/]Library[/]Input EQ Library", nullptr, 0x8000},
        {7, "&Windows[/]Library[/]Input Patch Library", nullptr, 0x8000},
        {11, "&Windows[/]Library[/]HA Library", nullptr, 0x8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        TGP_Information* info = addOn->GP_inforamtion(c.editor, &error);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(error, kOk);
        EXPECT_EQ(info->editorId(), libraryManagerEditorGuid);
        ASSERT_NE(info->title, nullptr);
        EXPECT_EQ(*info->title, QStringLiteral("Library"));
        ASSERT_NE(info->menuPath, nullptr);
        EXPECT_EQ(*info->menuPath, QString::fromLatin1(c.path));
        EXPECT_EQ(info->menuGroup, 300);
        // The menu order is 400 plus the editor number, for example 411 for editor 11.
        EXPECT_EQ(info->menuOrder, 400 + c.editor);
        EXPECT_STREQ(info->winCtrlName, "LIBRARY_");
        // Among these cases, only editor 1, the one with a shortcut, expects 0xC000; the others
        // expect 0x8000.
        EXPECT_EQ(info->flags, c.flags);
        EXPECT_EQ(info->hostWord60, 1u);
        EXPECT_EQ(info->hostWord64, -1);
        EXPECT_EQ(info->hostWord68, -1);
        if (c.shortcut) {
            ASSERT_NE(info->shortcut, nullptr);
            EXPECT_EQ(*info->shortcut, QKeySequence(QString::fromLatin1(c.shortcut)));
        } else {
            // A missing shortcut may be either a null pointer or an empty sequence.
            EXPECT_TRUE(!info->shortcut || info->shortcut->isEmpty());
        }
        EXPECT_EQ(addOn->GP_releaseInformation(info), kOk);
    }
    // Editors 0, 12 and -1 lie outside 1..11. Both calls must then return null and write kFailure,
    // which is why error is reset to 0 first.
    for (int editor : {0, 12, -1}) {
        error = 0;
        EXPECT_EQ(addOn->GP_inforamtion(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure);
        error = 0;
        EXPECT_EQ(addOn->GP_create(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure);
    }
}

TEST_F(LibraryManager, TheFormAsMade)
{
    ASSERT_NE(open(3), nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("Library Window"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Library"));
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_EQ(window->minimumSize(), QSize(870, 290));
    EXPECT_EQ(window->maximumSize(), QSize(32767, 32767));
    EXPECT_EQ(window->size(), QSize(870, 600));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(102, 102, 102));
    // Editor 3 reports start page 2, yet no tab is current until one is selected or loaded.
    EXPECT_EQ(window->getStartPage(), 2);
    EXPECT_EQ(window->currentTab(), -1);
    EXPECT_EQ(window->memapi(), &api);
    EXPECT_EQ(window->EX_execute(), kNotImplemented);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(window->EX_module(&module), kOk);
    EXPECT_EQ(module, addOn.get());
    // A null out pointer is refused.
    EXPECT_EQ(window->EX_module(nullptr), kFailure);

    CDKXTabWidget* tabs = window->libTab;
    EXPECT_EQ(tabs->objectName(), QStringLiteral("libTab"));
    EXPECT_EQ(tabs->tabWidth(), 76);
    EXPECT_EQ(tabs->palette().color(QPalette::Window), QColor(67, 68, 78));
    EXPECT_EQ(tabs->enblFontColor(), QColor(255, 255, 255));
    EXPECT_EQ(tabs->disablFontColor(), QColor(170, 170, 170));
    EXPECT_EQ(tabs->tabBGColour(), QColor(102, 102, 102));
    EXPECT_TRUE(tabs->anchor());
    EXPECT_TRUE(tabs->widgetStackAnchor());
    EXPECT_EQ(tabs->widgetStackMarginBottom(), 10);
    // Eleven labels in tab order, one tab per editor from 1 to 11.
    EXPECT_EQ(tabs->tabBar()->labels(),
              QStringList({"INPUT CH", "OUTPUT CH", "GATE", "COMP", "INPUT EQ", "OUTPUT EQ", "INPUT PATCH",
                           "OUTPUT PATCH", "EFFECT", "GEQ", "HA"}));
    EXPECT_EQ(tabs->tabId(), -1);
    QStackedWidget* stack = window->libStack;
    EXPECT_EQ(stack->objectName(), QStringLiteral("libStack"));
    EXPECT_EQ(stack->parentWidget(), tabs);
    EXPECT_EQ(tabs->widgetStack(), stack);
    EXPECT_EQ(stack->minimumSize(), QSize(760, 230));
    EXPECT_EQ(stack->frameShape(), QFrame::NoFrame);
    ASSERT_EQ(stack->count(), 11);
    for (int tab = 0; tab < 11; ++tab)
        EXPECT_EQ(stack->widget(tab), window->tabPage(tab)) << tab;
    // The stack fills the tab widget below the tab row.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The tab widget sits 11 in from each edge: 870-22=848 wide and 600-22=578 high. The stack
    // then starts 10 in and 28 down: 848-20=828 wide and 578-28-10=540 high, so 10 matches the
    // stack's bottom margin.
    EXPECT_EQ(tabs->geometry(), QRect(11, 11, 848, 578));
    EXPECT_EQ(stack->geometry(), QRect(10, 28, 828, 540));
    // Making and binding ask for no page.
    EXPECT_TRUE(services.requests.isEmpty());
}

TEST_F(LibraryManager, SelectingAnEditorTurnsToItsTabAndAsksForItsPageOnce)
{
    ASSERT_NE(open(), nullptr);
    window->show();
    const struct {
        int subId;
        int tab;
        int page;
    } cases[] = {{1, 0, 4}, {7, 6, 2}, {0, 0, -1}, {12, 0, -1}, {10, 9, 10}, {-2147483647 - 1, 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subId);
        services.requests.clear();
        select(c.subId);
        EXPECT_EQ(window->currentTab(), c.tab);
        EXPECT_EQ(window->libTab->tabId(), c.tab);
        EXPECT_EQ(window->libStack->currentIndex(), c.tab);
        if (c.page < 0) {
            // A tab hosted before is raised without asking again.
            EXPECT_TRUE(services.requests.isEmpty());
            continue;
        }
        ASSERT_EQ(services.requests.size(), 1);
        EXPECT_EQ(services.requests[0].editor, libraryListEditorGuid);
        EXPECT_EQ(services.requests[0].subId, c.page);
        EXPECT_EQ(services.requests[0].flag, 0);
        QWidget* hosted = window->hostedPage(c.tab);
        ASSERT_NE(hosted, nullptr);
        EXPECT_EQ(hosted->objectName(), QStringLiteral("page%1").arg(c.page));
        // The hosted page is parented to the tab's own page, placed at its origin and shown.
        EXPECT_EQ(hosted->parentWidget(), window->tabPage(c.tab));
        EXPECT_EQ(hosted->pos(), QPoint(0, 0));
        EXPECT_TRUE(hosted->isVisible());
    }
    // The current tab again does nothing.
    services.requests.clear();
    select(10);
    // Turning to tab 9 while it is already current asks for nothing.
    window->slotTabChanged(9);
    EXPECT_TRUE(services.requests.isEmpty());

    // A null window and a widget that is not a library window are both refused.
    EXPECT_EQ(addOn->GP_selectSubId(nullptr, 1), kFailure);
    QWidget foreign;
    EXPECT_EQ(addOn->GP_selectSubId(&foreign, 1), kFailure);
}

TEST_F(LibraryManager, ARefusedOrEmptyAnswerIsAskedAgainOnTheNextVisit)
{
    ASSERT_NE(open(), nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        // First pass: refused with kFailure on tab 2. Second pass: an empty kOk answer on tab 4.
        services.answer = empty ? kOk : kFailure;
        services.empty = empty;
        const int tab = empty ? 4 : 2;
        clickTab(tab);
        EXPECT_EQ(window->currentTab(), tab);
        EXPECT_EQ(window->hostedPage(tab), nullptr);
        // When no page came back, the tab page gets no layout, leaving room for a later answer.
        EXPECT_EQ(window->tabPage(tab)->layout(), nullptr);
        // Leaving the tab and coming back asks again, for page 8 on tab 2 and page 6 on tab 4.
        clickTab(0);
        services.answer = kOk;
        services.empty = false;
        services.requests.clear();
        clickTab(tab);
        EXPECT_EQ(services.subIds(), QList<int>({empty ? 6 : 8}));
        EXPECT_NE(window->hostedPage(tab), nullptr);
    }
}

TEST_F(LibraryManager, TheTabIsKeptAsAnUnsignedNumberAndOnlyATabIsTakenBack)
{
    ASSERT_NE(open(), nullptr);
    window->show();
    QVariant state;
    EXPECT_EQ(window->ppd_save(nullptr), kFailure);
    EXPECT_EQ(window->ppd_load(nullptr), kFailure);
    ASSERT_EQ(window->ppd_save(&state), kOk);
    EXPECT_EQ(state.metaType().id(), QMetaType::UInt);
    // With no tab current, the -1 is saved as an unsigned int, giving 4294967295.
    EXPECT_EQ(state.toUInt(), 4294967295u);

    // No tab and no page for a number outside the tabs.
    for (const QVariant& v : {state, QVariant(11u), QVariant(-1), QVariant(QStringLiteral("three"))}) {
        EXPECT_EQ(window->ppd_load(&v), kOk);
        EXPECT_EQ(window->currentTab(), -1);
        EXPECT_EQ(window->libTab->tabId(), -1);
    }
    EXPECT_TRUE(services.requests.isEmpty());
    // A click still works afterwards.
    clickTab(3);
    EXPECT_EQ(window->currentTab(), 3);
    // Tab 3 asks for page 9.
    EXPECT_EQ(services.subIds(), QList<int>({9}));

    const QVariant saved(5u);
    // A saved 5u turns both the tab bar and the stack to tab 5, and saving again gives back the
    // same 5u.
    EXPECT_EQ(window->ppd_load(&saved), kOk);
    EXPECT_EQ(window->currentTab(), 5);
    EXPECT_EQ(window->libStack->currentIndex(), 5);
    ASSERT_EQ(window->ppd_save(&state), kOk);
    EXPECT_EQ(state, QVariant(5u));
}

// Kinds 5 (input EQ) and 11 (HA) with unsaved files, the HA tab never
// opened: both are named. Cancel keeps the window and its pages; OK closes
// it and its pages go with it.
TEST_F(LibraryManager, ClosingWarnsOfEveryUnsavedLibraryFile)
{
    ASSERT_NE(open(), nullptr);
    window->show();
    // Sub id 5 turns to tab 4 and hosts its page, which the test tracks until the window goes.
    select(5);
    QPointer<QWidget> page = window->hostedPage(4);
    ASSERT_NE(page, nullptr);

    QStringList asked;
    bool answer = false;
    // Records "title|text", checks the question is parented to the window, and answers with
    // whatever answer holds at the time.
    NS_Utilities::setQuestionFunction([&](QWidget* parent, const QString& title, const QString& text) {
        EXPECT_EQ(parent, window.data());
        asked << title + QLatin1Char('|') + text;
        return answer;
    });

    // Nothing unsaved, or intermediate changes ignored: no question.
    EXPECT_TRUE(window->checkForClose(true));
    api.dirty = {5, 11};
    // With intermediate changes ignored, dirty kinds raise no question.
    api.MAPI_setIgnoreIntermediateChanges(true);
    EXPECT_TRUE(window->checkForClose(true));
    api.MAPI_setIgnoreIntermediateChanges(false);
    EXPECT_TRUE(asked.isEmpty());

    // A refused question makes close() return false. A single question names both unsaved kinds,
    // HA included though its tab was never opened.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("RX8CV2|Library is not saved yet !\n\n(Input EQ/HA)"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(page, nullptr);

    // The host's close query asks; the close that follows does not ask again.
    answer = true;
    asked.clear();
    // readyForClose asks once; the close() after it closes without asking again, so only one
    // question is recorded.
    EXPECT_TRUE(window->readyForClose(true));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(asked.size(), 1);
    // The window deletes itself on close through deferred deletion. Delivering those events
    // destroys it, and its hosted page goes with it as a child.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(page, nullptr);
}

TEST_F(LibraryManager, AWindowWithoutMemoryAPIClosesSilently)
{
    long error = -1;
    // Created without EX_postInitialize, so this window never gets a memory API. The question
    // function below fails the test if it is ever called.
    window = dynamic_cast<CLibraryIEditorExtensions*>(addOn->GP_create(2, &error));
    ASSERT_NE(window, nullptr);
    api.dirty = {3};
    NS_Utilities::setQuestionFunction([](QWidget*, const QString&, const QString&) {
        ADD_FAILURE() << "asked";
        return false;
    });
    window->show();
    EXPECT_TRUE(window->close());
}

TEST_F(LibraryManager, ATabSelectedFromAWorkerThreadIsTurnedToOnTheGuiThread)
{
    ASSERT_NE(open(), nullptr);
    window->show();
    // selectTab is called from a thread other than the GUI thread.
    QThread* worker = QThread::create([this] { window->selectTab(8); });
    worker->start();
    ASSERT_TRUE(worker->wait(TestWait::kDeadlineMs));
    delete worker;
    // Posted, never run at once.
    EXPECT_EQ(window->currentTab(), -1);
    ASSERT_TRUE(TestWait::waitUntil([&] { return window->currentTab() == 8; }));
    EXPECT_EQ(window->libTab->tabId(), 8);
    // Tab 8 asks for page 11.
    EXPECT_EQ(services.subIds(), QList<int>({11}));

    // A window gone before the call is delivered is skipped.
    window->selectTab(2);
    delete window.data();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(services.subIds(), QList<int>({11}));
}
