// The library manager in the running host with the test console ("--console
// test", the console allowed to open windows): Windows > Library lists the
// eleven libraries between "Scene Memory" and "Event List", Ctrl+4 and the
// menu entries open the one Library window at their tab with the library's
// page hosted, a library stored on the console shows in the hosted page's
// console list, and the console's "LIBRARY_" key switches the window's tab,
// closes it when repeated and opens it again. The window is kept as a
// picture beside the test build (at scale 1 and, in a second run, at 2).

#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/windowpicture.h"

#include "host/clientservices.h"
#include "host/editorpluginhost.h"
#include "host/mainwindow.h"
#include "mixcore/link/coding/functioncoding.h"
#include "parambind/imemapixtnd.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/tabs/cdkxtabwidget.h"
#include "platform/host/editorids.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDataStream>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

class LibraryManagerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(host.start("[preferences]\n10=1\n"));
        ASSERT_TRUE(plugins()->hasEditor(libraryManagerEditorGuid)) << plugins()->messages().join('\n').toStdString();
        main()->resize(1500, 950);
        main()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main()));
    }
    void TearDown() override
    {
        host.stop();
        NS_Utilities::setQuestionFunction({});
    }

    EditorPluginHost* plugins() const { return host.session()->editorPlugins(); }
    MainWindow* main() const { return host.session()->mainWindow(); }
    QMenu* libraryMenu() const
    {
        QAction* library = PluginTest::menuEntry(main()->windowsMenu(), {QStringLiteral("Library")});
        return library ? library->menu() : nullptr;
    }
    // The Library window open in the workspace, or null.
    QWidget* libraryWindow() const
    {
        for (QMdiSubWindow* sub : main()->workspace()->subWindowList())
            if (sub->widget() && sub->isVisible() && sub->widget()->objectName() == QLatin1String("Library Window"))
                return sub->widget();
        return nullptr;
    }
    static int tabOf(QWidget* window)
    {
        auto* tabs = window ? window->findChild<CDKXTabWidget*>(QStringLiteral("libTab")) : nullptr;
        return tabs ? tabs->tabId() : -100;
    }
    // The page hosted in the tab, or null.
    static QWidget* pageOf(QWidget* window, int tab)
    {
        auto* stack = window->findChild<QStackedWidget*>(QStringLiteral("libStack"));
        QWidget* holder = stack ? stack->widget(tab) : nullptr;
        return holder ? holder->findChild<QWidget*>(QStringLiteral("Library list window"),
                                                    Qt::FindDirectChildrenOnly)
                      : nullptr;
    }
    static CListWidge* consoleList(QWidget* page)
    {
        return page ? page->findChild<CListWidge*>(QStringLiteral("cListInternal")) : nullptr;
    }
    bool waitForTab(int tab)
    {
        return TestWait::waitUntil([&] { return tabOf(libraryWindow()) == tab && pageOf(libraryWindow(), tab); });
    }

    TestConsoleHost host;
};

} // namespace

TEST_F(LibraryManagerEndToEnd, TheLibraryMenuListsTheElevenLibrariesBetweenSceneMemoryAndEventList)
{
    QMenu* menu = libraryMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().remove(QLatin1Char('&'));
    EXPECT_EQ(texts, QStringList({"Scene Memory", "Input CH Library", "Output CH Library", "Gate Library",
                                  "Comp Library", "Input EQ Library", "Output EQ Library", "Input Patch Library",
                                  "Output Patch Library", "Effect Library", "GEQ Library", "HA Library",
                                  "Event List"}));
    QAction* input = PluginTest::menuEntry(menu, {QStringLiteral("Input CH Library")});
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->shortcut(), QKeySequence(QStringLiteral("Ctrl+4")));

    // Ctrl+4 opens the window at INPUT CH.
    main()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
    QTest::keyClick(main(), Qt::Key_4, Qt::ControlModifier);
    ASSERT_TRUE(waitForTab(0));
    QWidget* window = libraryWindow();
    EXPECT_EQ(consoleList(pageOf(window, 0))->contentType(), 3);

    // Another entry turns the same window to its tab, with its own page.
    PluginTest::menuEntry(menu, {QStringLiteral("HA Library")})->trigger();
    ASSERT_TRUE(waitForTab(10));
    EXPECT_EQ(libraryWindow(), window);
    EXPECT_EQ(consoleList(pageOf(window, 10))->contentType(), 11);
    int shown = 0;
    for (QMdiSubWindow* sub : main()->workspace()->subWindowList())
        shown += sub->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "the pages stay inside the Library window";
}

// "LIBRARY_" with number 4 asks for the input EQ library (sub-identifier 5).
TEST_F(LibraryManagerEndToEnd, TheConsolesLibraryKeySwitchesTheTabAndARepeatClosesTheWindow)
{
    PluginTest::menuEntry(libraryMenu(), {QStringLiteral("Input CH Library")})->trigger();
    ASSERT_TRUE(waitForTab(0));
    QWidget* window = libraryWindow();
    ASSERT_EQ(main()->workspace()->activeSubWindow()->widget(), window);

    ASSERT_TRUE(host.console->streams().sendWindowControl("LIBRARY_", 4));
    ASSERT_TRUE(waitForTab(4));
    EXPECT_EQ(libraryWindow(), window);
    EXPECT_EQ(consoleList(pageOf(window, 4))->contentType(), 5);

    ASSERT_TRUE(host.console->streams().sendWindowControl("LIBRARY_", 4));
    ASSERT_TRUE(TestWait::waitUntil([&] { return libraryWindow() == nullptr; }));

    ASSERT_TRUE(host.console->streams().sendWindowControl("LIBRARY_", 4));
    ASSERT_TRUE(waitForTab(4));
    EXPECT_NE(libraryWindow(), nullptr);
}

// The window's tab, chosen by a click after it opened, goes into the
// session's window section and comes back from it.
TEST_F(LibraryManagerEndToEnd, ASessionReopensTheWindowAtTheTabItShowed)
{
    PluginTest::menuEntry(libraryMenu(), {QStringLiteral("Output EQ Library")})->trigger();
    ASSERT_TRUE(waitForTab(5));
    auto* tabs = libraryWindow()->findChild<CDKXTabWidget*>(QStringLiteral("libTab"));
    tabs->changeTab(9);
    ASSERT_TRUE(waitForTab(9));
    HostClientServices* services = host.session()->clientServices();
    QByteArray section;
    {
        QDataStream out(&section, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        ASSERT_EQ(services->CS_saveViaStream(out), kOk);
    }
    ASSERT_EQ(services->CS_closeWidget(nullptr), kOk);
    ASSERT_TRUE(TestWait::waitUntil([&] { return libraryWindow() == nullptr; }));

    QDataStream in(section);
    in.setVersion(QDataStream::Qt_3_3);
    ASSERT_EQ(services->CS_loadViaStream(in), kOk);
    ASSERT_TRUE(waitForTab(9));
    QTest::qWait(100);
    EXPECT_EQ(tabOf(libraryWindow()), 9);
    EXPECT_EQ(pageOf(libraryWindow(), 5), nullptr);
}

// The input EQ and HA library files hold unsaved changes: closing the
// window's frame asks once; Cancel keeps it open with its page, OK closes
// it. A window left open when the program shuts down closes unasked.
TEST_F(LibraryManagerEndToEnd, ClosingAsksOnceAboutTheUnsavedLibraryFiles)
{
    IMemAPIxtnd* extended = host.api->MAPI_xtndInterface(nullptr);
    ASSERT_NE(extended, nullptr);
    ASSERT_EQ(extended->MAPI_setLibFileDirty(5, true), kOk);
    ASSERT_EQ(extended->MAPI_setLibFileDirty(11, true), kOk);
    QStringList asked;
    bool answer = false;
    NS_Utilities::setQuestionFunction([&](QWidget*, const QString& title, const QString& text) {
        asked << title + QLatin1Char('|') + text;
        return answer;
    });

    PluginTest::menuEntry(libraryMenu(), {QStringLiteral("Input EQ Library")})->trigger();
    ASSERT_TRUE(waitForTab(4));
    QPointer<QWidget> window = libraryWindow();
    QPointer<QWidget> page = pageOf(window, 4);
    ASSERT_NE(window->parentWidget(), nullptr);
    EXPECT_FALSE(window->parentWidget()->close());
    EXPECT_EQ(asked, QStringList({"RX8CV2|Library is not saved yet !\n\n(Input EQ/HA)"}));
    EXPECT_EQ(libraryWindow(), window.data());
    EXPECT_NE(page, nullptr);

    answer = true;
    asked.clear();
    EXPECT_TRUE(window->parentWidget()->close());
    EXPECT_EQ(asked.size(), 1);
    ASSERT_TRUE(TestWait::waitUntil([&] { return window.isNull() && page.isNull(); }));

    PluginTest::menuEntry(libraryMenu(), {QStringLiteral("HA Library")})->trigger();
    ASSERT_TRUE(waitForTab(10));
    asked.clear();
    host.stop();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(',').toStdString();
}

// File > New Session asks once about the unsaved library files; with Yes
// it closes the Library window without a second question.
TEST_F(LibraryManagerEndToEnd, ANewSessionAsksOnceAndClosesTheWindowUnasked)
{
    ASSERT_EQ(host.api->MAPI_xtndInterface(nullptr)->MAPI_setLibFileDirty(8, true), kOk);
    PluginTest::menuEntry(libraryMenu(), {QStringLiteral("Comp Library")})->trigger();
    ASSERT_TRUE(waitForTab(3));
    QStringList asked;
    NS_Utilities::setQuestionFunction([&](QWidget*, const QString&, const QString& text) {
        asked << text;
        return false;
    });
    QAction* newSession = main()->findChild<QAction*>(QStringLiteral("newSessionAction"));
    ASSERT_NE(newSession, nullptr);
    // The library files' question goes ahead; the session itself is
    // discarded.
    QStringList boxes;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes << box->text();
        for (auto answer : {QMessageBox::Yes, QMessageBox::Discard, QMessageBox::No})
            if (QAbstractButton* button = box->button(answer)) {
                button->click();
                return;
            }
    });
    poll.start(10);
    newSession->trigger();
    poll.stop();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.first().endsWith(QStringLiteral("(Comp)"))) << boxes.join('|').toStdString();
    EXPECT_EQ(boxes.filter(QStringLiteral("Library")).size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(TestWait::waitUntil([&] { return libraryWindow() == nullptr; }));
    EXPECT_TRUE(asked.isEmpty()) << asked.join(',').toStdString();
}

// Online: input channel 5 stored into entry 12 on the console shows in the
// INPUT CH page's console list once the page repaints it. Looking writes
// nothing to the console.
TEST_F(LibraryManagerEndToEnd, PictureOfTheWindowWhoseHostedPageFollowsAStoreOnTheConsole)
{
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    const int changesBefore = host.console->storedChanges();
    PluginTest::menuEntry(libraryMenu(), {QStringLiteral("Input CH Library")})->trigger();
    ASSERT_TRUE(waitForTab(0));
    QWidget* window = libraryWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QWidget* page = pageOf(window, 0);
    CListWidge* list = consoleList(page);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(TestWait::waitUntil([&] { return list->rowOfNumber(12) != nullptr; }));
    CListWidgeItem* row = list->rowOfNumber(12);
    ASSERT_FALSE(row->isValid());
    EXPECT_EQ(row->getText(0, 0), QStringLiteral("012"));

    QSignalSpy repainted(page, SIGNAL(listRepainted()));
    NS_SyncUtil::TFunctionMsg store;
    store.name = "LibStr__";
    store.kind = "INCHNNL_";
    store.pairs = {12, 5};
    ASSERT_EQ(host.console->libraryChangeOnConsole(store), 0);
    ASSERT_TRUE(TestWait::waitUntil([&] { return !repainted.isEmpty(); }));
    row = list->rowOfNumber(12);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isValid());
    list->scrollToItem(row);
    list->setCurrentItem(row);

    QTest::qWait(300);
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(host.console->storedChanges(), changesBefore);
    ASSERT_NO_FATAL_FAILURE(PluginTest::saveWindowPicture(*window, QSize(870, 600),
                                                          QStringLiteral(RX8C_ARTEFACT_DIR "/libmanager"),
                                                          QStringLiteral("library_window_input_ch")));
}
