// The library manager in the running host with the test console ("--console
// test", the console allowed to open windows): Windows > Library lists the
// eleven libraries between "Scene Memory" and "Event List", Ctrl+4 and the
// menu entries open the one Library window at their tab with the library's
// page hosted, a library stored on the console shows in the hosted page's
// console list, and the console's "LIBRARY_" key switches the window's tab,
// closes it when repeated and opens it again. The window is kept as a
// picture beside the test build (at scale 1 and, in a second run, at 2).
// Both windows of the Library menu, opened from it online, write nothing
// while looked at, and their clicks, typed titles and drags reach the
// console and undo. A library file left unsaved when the window was closed
// makes quitting ask about it.

#include "tests/common/linksettled.h"
#include "tests/common/questionanswer.h"
#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/windowpicture.h"
#include "tests/plugins/liblist/refreshwatch.h"

#include "host/clientservices.h"
#include "host/editorpluginhost.h"
#include "host/mainwindow.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/libids.h"
#include "mixcore/link/coding/functioncoding.h"
#include "mixcore/link/coding/messageview.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "parambind/imemapixtnd.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/tabs/cdkxtabwidget.h"
#include "platform/deskutil/tdocusaveload.h"
#include "platform/host/editorids.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>
#include <QStyleHints>
#include <QWheelEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <memory>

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
    // Types the title over the row's title, in the name editor that a
    // double click on its title cell opens; false when none opened.
    static bool typeTitle(CListWidge* list, CListWidgeItem* row, const QString& title)
    {
        const QPoint titleCell(list->columnViewportPosition(1) + 20, list->visualItemRect(row).center().y());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, titleCell);
        CNameEditor* editor = list->nameEditor();
        if (!editor || !editor->isVisible())
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, title);
        QTest::keyClick(editor, Qt::Key_Return);
        return true;
    }
    // The host started again with stores that ask no confirmation; the
    // windows' own questions are answered Yes and kept in warned. Call
    // through ASSERT_NO_FATAL_FAILURE.
    void restartWithUnconfirmedStores()
    {
        host.stop();
        ASSERT_NO_FATAL_FAILURE(host.start("[preferences]\n6=0\n10=1\n"));
        main()->resize(1500, 950);
        main()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main()));
        NS_Utilities::setQuestionFunction([this](QWidget*, const QString&, const QString& text) {
            warned << text;
            return true;
        });
    }
    // Clicks the first row of the file list of the Library window's tab and
    // then Store: the row holds an entry, and the library file of the kind
    // is marked unsaved. Call through ASSERT_NO_FATAL_FAILURE.
    void storeIntoTheFirstFileRow(int tab, int kind, CListWidgeItem** stored)
    {
        QWidget* page = pageOf(libraryWindow(), tab);
        ASSERT_NE(page, nullptr);
        auto* list = page->findChild<CListWidge*>(QStringLiteral("cListFile"));
        ASSERT_TRUE(list && !list->rows().isEmpty());
        CListWidgeItem* row = list->rows().first();
        libraryWindow()->activateWindow();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
        ASSERT_TRUE(list->hasFocus() && row->isSelected());
        QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("onoffStore")), Qt::LeftButton);
        IMemAPIxtnd* xtnd = host.api->MAPI_xtndInterface(nullptr);
        ASSERT_TRUE(TestWait::waitUntil([&] { return row->isValid() && xtnd->MAPI_libFileDirty(kind, nullptr); }));
        *stored = row;
    }

    TestConsoleHost host;
    QStringList warned;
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

// An entry stored into the gate library's file stays unsaved when the
// window is closed (its warning answered OK) and opened again: the page
// made again asks before its Open and its Close go ahead, an Open given up
// at its file dialog leaves the file unsaved, and File > New asks about it.
TEST_F(LibraryManagerEndToEnd, TheWindowOpenedAgainKeepsItsUnsavedLibraryFile)
{
    ASSERT_NO_FATAL_FAILURE(restartWithUnconfirmedStores());
    constexpr int kGate = 7;
    constexpr int kGateTab = 2;
    IMemAPIxtnd* xtnd = host.api->MAPI_xtndInterface(nullptr);
    ASSERT_NE(xtnd, nullptr);
    const auto openGate = [&] {
        PluginTest::menuEntry(libraryMenu(), {QStringLiteral("Gate Library")})->trigger();
        return waitForTab(kGateTab) && QTest::qWaitForWindowExposed(libraryWindow());
    };
    const auto button = [&](const char* name) {
        return pageOf(libraryWindow(), kGateTab)->findChild<QAbstractButton*>(QString::fromLatin1(name));
    };
    const auto fileList = [&] { return pageOf(libraryWindow(), kGateTab)->findChild<CListWidge*>(QStringLiteral("cListFile")); };

    ASSERT_TRUE(openGate());
    CListWidgeItem* row = nullptr;
    ASSERT_NO_FATAL_FAILURE(storeIntoTheFirstFileRow(kGateTab, kGate, &row));

    QPointer<QWidget> window = libraryWindow();
    EXPECT_TRUE(window->parentWidget()->close());
    ASSERT_TRUE(TestWait::waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(warned, QStringList {QStringLiteral("Library is not saved yet !\n\n(Gate)")});

    ASSERT_TRUE(openGate());
    CListWidge* list = fileList();
    ASSERT_TRUE(list && !list->rows().isEmpty());
    row = list->rows().first();
    EXPECT_TRUE(row->isValid()) << "the stored entry is shown again";
    using Answers = QList<QMessageBox::StandardButton>;
    {
        // Open asks first; the changes given up, no file is chosen.
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Discard});
        QTest::mouseClick(button("onoffFileOpen"), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts.size(), 1) << dialogs.texts.join('|').toStdString();
        EXPECT_EQ(dialogs.fileDialogs, 1);
    }
    EXPECT_TRUE(xtnd->MAPI_libFileDirty(kGate, nullptr));
    EXPECT_TRUE(row->isValid());
    {
        // Close asks too; cancelled, the file stays.
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Cancel});
        QTest::mouseClick(button("onoffFileClose"), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts.size(), 1) << dialogs.texts.join('|').toStdString();
    }
    EXPECT_TRUE(xtnd->MAPI_libFileDirty(kGate, nullptr));
    EXPECT_TRUE(row->isValid());

    auto* session = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(host.api->MAPI_qself());
    ASSERT_NE(session, nullptr);
    session->DSL_setDocumentDirty(false);
    warned.clear();
    {
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Yes});
        main()->findChild<QAction*>(QStringLiteral("newSessionAction"))->trigger();
        EXPECT_EQ(dialogs.texts, QStringList {QStringLiteral(
                                     "Library file has been modified. Close Current Session anyway?\n\n(Gate)")});
    }
    EXPECT_TRUE(TestWait::waitUntil([&] { return libraryWindow() == nullptr; }));
    EXPECT_TRUE(warned.isEmpty()) << warned.join(',').toStdString();
}

// An entry of the INPUT CH page's library file is stored and given a title
// of the user's; the Library window is closed, its warning answered OK.
// Quitting then asks about the file as File > New does: No keeps the
// program running and the file unsaved, Yes quits.
TEST_F(LibraryManagerEndToEnd, QuittingAsksAboutTheLibraryFileOfTheClosedWindow)
{
    ASSERT_NO_FATAL_FAILURE(restartWithUnconfirmedStores());
    constexpr int kInputChannel = 3;
    IMemAPIxtnd* xtnd = host.api->MAPI_xtndInterface(nullptr);
    ASSERT_NE(xtnd, nullptr);
    PluginTest::menuEntry(libraryMenu(), {QStringLiteral("Input CH Library")})->trigger();
    ASSERT_TRUE(waitForTab(0) && QTest::qWaitForWindowExposed(libraryWindow()));
    CListWidgeItem* row = nullptr;
    ASSERT_NO_FATAL_FAILURE(storeIntoTheFirstFileRow(0, kInputChannel, &row));
    auto* list = pageOf(libraryWindow(), 0)->findChild<CListWidge*>(QStringLiteral("cListFile"));
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    ASSERT_TRUE(typeTitle(list, row, QStringLiteral("Renamed")));
    ASSERT_TRUE(TestWait::waitUntil([&] { return row->getText(1, 0).trimmed() == QStringLiteral("Renamed"); }));
    ASSERT_TRUE(xtnd->MAPI_libFileDirty(kInputChannel, nullptr));

    QPointer<QWidget> window = libraryWindow();
    EXPECT_TRUE(window->parentWidget()->close());
    ASSERT_TRUE(TestWait::waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(warned, QStringList {QStringLiteral("Library is not saved yet !\n\n(Input Channel)")});

    // The session itself holds no changes once the console's answers are in.
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    QCoreApplication::sendPostedEvents();
    auto* session = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(host.api->MAPI_qself());
    ASSERT_NE(session, nullptr);
    session->DSL_setDocumentDirty(false);
    QAction* quit = main()->findChild<QAction*>(QStringLiteral("quitAction"));
    ASSERT_NE(quit, nullptr);
    const QString question =
        QStringLiteral("Library file has been modified. Close Current Session anyway?\n\n(Input Channel)");
    using Answers = QList<QMessageBox::StandardButton>;
    {
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::No});
        quit->trigger();
        EXPECT_EQ(dialogs.texts, QStringList {question}) << dialogs.texts.join('|').toStdString();
        EXPECT_TRUE(main()->isVisible());
        EXPECT_TRUE(xtnd->MAPI_libFileDirty(kInputChannel, nullptr));
    }
    {
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Yes});
        quit->trigger();
        EXPECT_EQ(dialogs.texts, QStringList {question}) << dialogs.texts.join('|').toStdString();
        EXPECT_FALSE(main()->isVisible());
    }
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

namespace {

// A window of Windows > Library with a console list of entries: the scene
// memory page, and the Library window at its INPUT CH tab.
struct MenuWindowCase {
    const char* entry;
    int kind;
    QByteArray functionKind;
    QSize formSize;
    int number; // a user entry, empty on a new console
};

} // namespace

// Opened from Windows > Library the way a user opens them, online: each
// window holds its form's size; looking (the wheel over the lists, another
// channel selected on the console, a library stored on the console) writes
// nothing; a click on Store, a title typed into the list and a row dragged
// onto the next one reach the console, and the Undo button takes each back
// there too.
TEST_F(LibraryManagerEndToEnd, EditsInTheLibraryMenusWindowsReachTheConsoleAndUndo)
{
    host.stop();
    ASSERT_NO_FATAL_FAILURE(host.start("[preferences]\n6=0\n10=1\n"));
    main()->resize(1500, 950);
    main()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main()));

    const MenuWindowCase cases[] = {
        {"Scene Memory", 0, "SCENE___", QSize(815, 538), 5},
        {"Input CH Library", 3, "INCHNNL_", QSize(870, 600), 20},
    };
    // Each window is looked at, then edited; the second is looked at after
    // the first was edited, and looking still writes nothing.
    for (const MenuWindowCase& c : cases)
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(std::string(c.entry) + (editing ? ", editing" : ", looking"));
        const auto hasData = [&](int number) {
            return host.console->consoleLibrary(c.kind, [number](CLibraryBase& l) {
                return std::int32_t(l.HasValidData(std::uint16_t(number), false));
            });
        };
        const auto title = [&](int number) {
            char text[17] = {};
            host.console->consoleLibrary(c.kind, [&](CLibraryBase& l) { return l.GetTitle(std::uint16_t(number), text); });
            return QString::fromLatin1(text, 16);
        };
        const auto editorStores = [&] {
            QList<int> numbers;
            for (const QByteArray& m : host.console->received()) {
                NS_SyncUtil::TMessageView view;
                NS_SyncUtil::TFunctionMsg f;
                if (NS_SyncUtil::parseMessage(m, NS_SyncUtil::kAnyDevice, view) == 0
                    && NS_SyncUtil::decodeFunction(view, NS_SyncUtil::TSender::Editor, f) == 0
                    && f.name == "LibStr__" && f.kind == c.functionKind && !f.pairs.empty())
                    numbers << f.pairs[0];
            }
            return numbers;
        };
        const auto settled = [&] { return TestWait::linkSettled(*host.api, *host.console); };
        ASSERT_EQ(hasData(c.number), 0);
        ASSERT_EQ(hasData(c.number + 1), 0);
        const auto closeWindow = [&](QWidget* window) {
            window->parentWidget()->close();
            return TestWait::waitUntil([&] { return !window->isVisible(); });
        };

        QAction* entry = PluginTest::menuEntry(libraryMenu(), {QString::fromLatin1(c.entry)});
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        QWidget* window = nullptr;
        ASSERT_TRUE(TestWait::waitUntil([&] {
            const QMdiSubWindow* sub = main()->workspace()->activeSubWindow();
            window = sub ? sub->widget() : nullptr;
            return window && (c.kind != 3 || (tabOf(window) == 0 && pageOf(window, 0)));
        }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->size(), c.formSize);
        QWidget* page = c.kind == 3 ? pageOf(window, 0) : window;
        CListWidge* list = consoleList(page);
        auto* store = page->findChild<QAbstractButton*>(QStringLiteral("onoffStore"));
        auto* undo = page->findChild<QAbstractButton*>(QStringLiteral("onoffUndo"));
        ASSERT_TRUE(list && store && undo);
        ASSERT_TRUE(TestWait::waitUntil([&] { return list->rowOfNumber(c.number + 1) != nullptr; }));

        if (!editing) {
            // Looking writes nothing.
            ASSERT_TRUE(settled());
            const int changes = host.console->storedChanges();
            host.console->clearReceived();
            const QPointF centre(list->viewport()->width() / 2.0, list->viewport()->height() / 2.0);
            for (int delta : {-120, -120, 120}) {
                QWheelEvent wheel(centre, list->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(list->viewport(), &wheel);
            }
            EXPECT_TRUE(host.console->changeOnConsole(287, libid::kKeySelectSelCh, 0, 3));
            NS_SyncUtil::TFunctionMsg consoleStore;
            consoleStore.name = "LibStr__";
            consoleStore.kind = c.functionKind;
            consoleStore.pairs = {std::uint16_t(c.number + 10), std::uint16_t(c.kind == 3 ? 2 : 0)};
            RefreshWatch repaint(page);
            ASSERT_EQ(host.console->libraryChangeOnConsole(consoleStore), 0);
            // Past the page's repaint after a library change.
            ASSERT_TRUE(TestWait::waitUntil([&] { return repaint.repaintsByTheTimer() > 0; }));
            ASSERT_TRUE(settled());
            EXPECT_EQ(host.console->storedChanges(), changes);
            EXPECT_TRUE(editorStores().isEmpty());
            ASSERT_TRUE(closeWindow(window));
            continue;
        }

        // A click on Store.
        const auto select = [&](int number) {
            CListWidgeItem* row = list->rowOfNumber(number);
            if (!row)
                return false;
            list->scrollToItem(row);
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
            return list->hasFocus() && row->isSelected();
        };
        // Clicks apart enough not to be taken for a double click.
        const auto click = [](QAbstractButton* button) {
            QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
            QTest::mouseClick(button, Qt::LeftButton);
        };
        window->activateWindow();
        ASSERT_TRUE(select(c.number));
        click(store);
        ASSERT_TRUE(TestWait::waitUntil([&] { return hasData(c.number) != 0; }));
        EXPECT_EQ(editorStores(), QList<int> {c.number});
        click(undo);
        EXPECT_TRUE(TestWait::waitUntil([&] { return hasData(c.number) == 0; })) << "store undone";

        // A title typed into the list.
        click(store);
        ASSERT_TRUE(TestWait::waitUntil([&] { return hasData(c.number) != 0; }));
        const QString stored = title(c.number);
        ASSERT_TRUE(typeTitle(list, list->rowOfNumber(c.number), QStringLiteral("Typed")));
        EXPECT_TRUE(TestWait::waitUntil([&] { return title(c.number).startsWith(QStringLiteral("Typed ")); }));
        ASSERT_TRUE(list->hasFocus());
        click(undo);
        EXPECT_TRUE(TestWait::waitUntil([&] { return title(c.number) == stored; })) << "title undone";

        // The row dragged onto the next one: a copy there.
        ASSERT_TRUE(select(c.number));
        bool move = false;
        std::unique_ptr<QMimeData> data(list->makeDragData(&move));
        ASSERT_TRUE(data);
        const QPoint target = list->visualItemRect(list->rowOfNumber(c.number + 1)).center();
        ASSERT_TRUE(list->handleDragMove(target, data.get(), list, true));
        list->handleDrop(data.get(), list);
        EXPECT_TRUE(TestWait::waitUntil([&] { return hasData(c.number + 1) != 0; })) << "drag copy";
        EXPECT_EQ(title(c.number + 1), stored);
        list->setFocus();
        click(undo);
        EXPECT_TRUE(TestWait::waitUntil([&] { return hasData(c.number + 1) == 0; })) << "drag undone";

        ASSERT_TRUE(closeWindow(window));
    }
}

// Opened in turn from Windows > Library in the main window at its starting
// size, each window keeps the size its form gave it, and every frame lies
// whole in the workspace where the workspace can hold it; in a main window
// too small for them, every frame keeps its title bar inside.
TEST_F(LibraryManagerEndToEnd, WindowsOpenedInTurnKeepTheirSizeAndLieInsideTheWorkspace)
{
    const struct {
        const char* entry;
        QSize formSize;
    } cases[] = {
        {"Scene Memory", QSize(815, 538)},
        {"Input CH Library", QSize(870, 600)},
        {"Event List", QSize(700, 593)},
    };
    // An invalid size: the main window as it starts.
    for (const QSize mainSize : {QSize(), QSize(760, 520)}) {
        SCOPED_TRACE(mainSize.isValid() ? "a small main window" : "the main window as it starts");
        host.stop();
        ASSERT_NO_FATAL_FAILURE(host.start("[preferences]\n10=1\n"));
        if (mainSize.isValid())
            main()->resize(mainSize);
        main()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main()));
        QMdiArea* workspace = main()->workspace();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.entry);
            QAction* entry = PluginTest::menuEntry(libraryMenu(), {QString::fromLatin1(c.entry)});
            ASSERT_NE(entry, nullptr);
            const int open = int(workspace->subWindowList().size());
            entry->trigger();
            ASSERT_TRUE(TestWait::waitUntil([&] { return workspace->subWindowList().size() == open + 1; }));
            QWidget* window = workspace->activeSubWindow() ? workspace->activeSubWindow()->widget() : nullptr;
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            QCoreApplication::processEvents();
            EXPECT_EQ(window->size(), c.formSize) << window->width() << "x" << window->height();

            const QRect room = workspace->viewport()->rect();
            for (QMdiSubWindow* frame : workspace->subWindowList()) {
                const QRect at = frame->geometry();
                SCOPED_TRACE(frame->widget()->objectName().toStdString());
                EXPECT_GE(at.top(), room.top());
                EXPECT_GE(at.left(), room.left());
                if (at.width() <= room.width() && at.height() <= room.height())
                    EXPECT_TRUE(room.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x"
                                                   << at.height() << " in " << room.width() << "x" << room.height();
            }
        }
    }
}
