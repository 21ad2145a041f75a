// The host's editor plug-ins: loading a folder with good and malformed
// modules, the menus built from the descriptions, opening windows through the
// client services and the shutdown.
#include "host/clientservices.h"
#include "host/editormenus.h"
#include "host/editorpluginhost.h"
#include "host/librarypageentries.h"
#include "host/hostsession.h"
#include "host/mainwindow.h"
#include "platform/host/editorids.h"
#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/fakememapi.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <memory>

namespace {

using Counter = int (*)();

// The editor identifier that the copied test plug-in describes; the tests open its windows by this
// identifier together with a sub-identifier.
const QUuid kTestEditor(QStringLiteral("{3B0F8D5E-51C2-4E6A-9F1D-0C7A2B4E9D13}"));

// The texts of a menu's entries, separators as "-".
QStringList texts(const QMenu* menu)
{
    // The menu's own order is kept, so the comparisons below check the order of the entries as
    // well as their texts.
    QStringList result;
    for (const QAction* action : menu->actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

// Only actions that carry a submenu can match, so a plain entry with the same text is passed over;
// nullptr when none matches, which the tests use to check that a submenu was removed.
QMenu* subMenu(const QMenu* menu, const QString& text)
{
    for (const QAction* action : menu->actions())
        if (action->menu() && action->text() == text)
            return action->menu();
    return nullptr;
}

// The text is compared exactly, & marks included, and the first match wins; nullptr when absent,
// which the tests use to check that an entry stays out of a menu.
QAction* entry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Each test gets a fresh temporary folder holding copies of the good editor plug-in, three
// malformed modules, a non-library .so and a text file, plus a main window, its client services
// and a plug-in host whose log lines are gathered in logged.
class EditorPluginHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every copy and file below goes into this folder, so without it nothing else in the
        // set-up can work.
        ASSERT_TRUE(folder.isValid());
        // Each built module is copied under its own file name, and the log lines checked later
        // name the module by that file name alone.
        const char* modules[] = {RX8C_TEST_EDITOR_PLUGIN, RX8C_FAKE_PLUGIN_NOFACTORY, RX8C_FAKE_PLUGIN_REFUSING,
                                 RX8C_FAKE_PLUGIN_NULLRECORDS};
        for (const char* module : modules) {
            const QString source = QString::fromUtf8(module);
            ASSERT_TRUE(QFile::copy(source, folder.filePath(QFileInfo(source).fileName()))) << module;
        }
        // Not a library at all, and a file that is no module.
        QFile garbage(folder.filePath(QStringLiteral("garbage.so")));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("this is no shared object");
        garbage.close();
        // The four expected log lines name no notes.txt, so the host passes over this file without
        // a line.
        QFile notes(folder.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.close();

        // The services are made on the window, and the host is given both the fake memory API and
        // the services before attach; its log callback appends each line to logged.
        window = std::make_unique<MainWindow>();
        services = std::make_unique<HostClientServices>(window.get());
        plugins = std::make_unique<EditorPluginHost>([this](const QString& line) { logged.append(line); });
        plugins->setContext(&api, services.get());
        plugins->attach(*services);
    }
    void TearDown() override
    {
        // Released in reverse order of creation: the host, which was handed the services, goes
        // first, then the services made on the window, then the window.
        plugins.reset();
        services.reset();
        window.reset();
    }

    // Keeps a copied module resident so that its counters can be read after
    // the host has unloaded it.
    // (The system loader's own count: toolkit library objects of one file
    // share their state with the host's.)
    struct Resident {
        // Null until keepResident succeeds; closed once by the destructor.
        void* handle = nullptr;
        ~Resident()
        {
            if (handle)
                dlclose(handle);
        }
    };
    // Returns false when the copy cannot be loaded, which each caller turns into a failed
    // assertion before reading any counter.
    bool keepResident(Resident& library, const QString& file)
    {
        library.handle = dlopen(QFile::encodeName(folder.filePath(file)).constData(), RTLD_NOW | RTLD_LOCAL);
        return library.handle != nullptr;
    }
    // Looks up an exported function taking nothing and returning int; null when the symbol is
    // missing, so callers assert on it before calling.
    static Counter counter(Resident& library, const char* name)
    {
        return reinterpret_cast<Counter>(dlsym(library.handle, name));
    }

    QTemporaryDir folder;
    FakeMemAPI api;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<HostClientServices> services;
    std::unique_ptr<EditorPluginHost> plugins;
    // Every line the host's log callback received, in the order received.
    QStringList logged;
};

TEST_F(EditorPluginHostTest, LoadsTheGoodPluginAndSkipsMalformedOnesWithALogLine)
{
    // Both malformed modules are held before the host loads them, so their made and live counters
    // can still be called after the host lets them go.
    Resident refusing, nullRecords;
    ASSERT_TRUE(keepResident(refusing, QStringLiteral("rx8c_fake_plugin_refusing.so")));
    ASSERT_TRUE(keepResident(nullRecords, QStringLiteral("rx8c_fake_plugin_nullrecords.so")));
    const Counter refusingMade = counter(refusing, "rx8c_fake_made");
    const Counter refusingLive = counter(refusing, "rx8c_fake_live");
    const Counter nullMade = counter(nullRecords, "rx8c_fake_made");
    const Counter nullLive = counter(nullRecords, "rx8c_fake_live");
    ASSERT_TRUE(refusingMade && refusingLive && nullMade && nullLive);

    // Of the six files in the folder only the test plug-in loads, and the return value is that
    // count; a folder that does not exist gives 0.
    EXPECT_EQ(plugins->loadDirectory(folder.path()), 1);
    EXPECT_EQ(plugins->pluginCount(), 1);
    EXPECT_TRUE(plugins->hasEditor(kTestEditor));
    EXPECT_EQ(plugins->loadDirectory(folder.filePath(QStringLiteral("missing"))), 0);

    struct Expected {
        const char* file;
        const char* reason;
    };
    // Only the start of each line is compared, so the host may add text after the reason.
    const Expected skipped[] = {
        {"garbage.so", "it cannot be loaded"},
        {"rx8c_fake_plugin_nofactory.so", "it has no rx8c2_factory"},
        {"rx8c_fake_plugin_refusing.so", "its add-on refuses the editor plug-in interface (0x80000004)"},
        {"rx8c_fake_plugin_nullrecords.so", "it gives no description of editor 2"},
    };
    // Exactly four lines: one per skipped module, and none for notes.txt or for the missing
    // folder.
    ASSERT_EQ(logged.size(), qsizetype(std::size(skipped))) << logged.join(QLatin1Char('\n')).toStdString();
    // messages() holds the same lines, in the same order, as the callback got.
    EXPECT_EQ(plugins->messages(), logged);
    for (const Expected& e : skipped) {
        const QString start = QStringLiteral("plug-in %1 skipped: %2").arg(QLatin1String(e.file), QLatin1String(e.reason));
        EXPECT_TRUE(std::any_of(logged.cbegin(), logged.cend(), [&](const QString& l) { return l.startsWith(start); }))
            << e.file;
    }
    // The malformed add-ons were made and released again.
    EXPECT_EQ(refusingMade(), 1);
    EXPECT_EQ(refusingLive(), 0);
    EXPECT_EQ(nullMade(), 1);
    EXPECT_EQ(nullLive(), 0);

    // The same module twice is one plug-in, also under another name or
    // another way to its folder.
    EXPECT_FALSE(plugins->loadPlugin(folder.filePath(QStringLiteral("rx8c_test_editorplugin.so"))));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("links")));
    const QString link = folder.filePath(QStringLiteral("links/another_name.so"));
    // The link differs from the loaded file in both folder and name, yet loadPlugin still refuses
    // it as the same module.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("rx8c_test_editorplugin.so")), link));
    EXPECT_FALSE(plugins->loadPlugin(link));
    EXPECT_FALSE(plugins->loadPlugin(folder.filePath(QStringLiteral("links/../rx8c_test_editorplugin.so"))));
    EXPECT_EQ(plugins->pluginCount(), 1);
}

TEST_F(EditorPluginHostTest, KeepsWhatTheDescriptionsSayAndRegistersWindowCodes)
{
    ASSERT_TRUE(plugins->loadPlugin(folder.filePath(QStringLiteral("rx8c_test_editorplugin.so"))));
    const QList<EditorInfo>& editors = plugins->editors();
    // Five descriptions from the one plug-in, in the plug-in's order; index 0 is editor number 1.
    ASSERT_EQ(editors.size(), 5);
    const EditorInfo& main = editors[0];
    EXPECT_EQ(main.editor, kTestEditor);
    EXPECT_EQ(main.number, 1);
    EXPECT_EQ(main.title, QStringLiteral("Test Main"));
    EXPECT_EQ(main.shortcut, QKeySequence(QStringLiteral("Ctrl+7")));
    // The menu path keeps its raw [/] separators here; EditorMenus::levels splits it when the
    // menus are built.
    EXPECT_EQ(main.menuPath, QStringLiteral("&Windows[/]Test Editors[/]&Main View"));
    EXPECT_EQ(main.menuGroup, 300);
    EXPECT_EQ(main.menuOrder, 20);
    EXPECT_EQ(main.flags, 0x8080);
    EXPECT_EQ(main.winCtrlName, QByteArray("TEST_MN_"));
    // Only the file name is kept, not the path into the temporary folder.
    EXPECT_EQ(main.plugin, QStringLiteral("rx8c_test_editorplugin.so"));
    EXPECT_TRUE(editors[1].menuPath.isEmpty());
    EXPECT_TRUE(editors[1].shortcut.isEmpty());
    EXPECT_EQ(editors[1].menuGroup, 2900);
    EXPECT_EQ(editors[3].winCtrlName, QByteArray("A_WINDOW"));

    // Each code once, with the number of its first editor less one.
    ASSERT_EQ(api.windowControls.size(), 2);
    // TEST_MN_ first appears on editor 1, giving base 1 - 1 = 0; A_WINDOW's base 3 means the first
    // editor carrying it has number 4.
    EXPECT_EQ(api.windowControls[0].code, QByteArray("TEST_MN_"));
    EXPECT_EQ(api.windowControls[0].editor, kTestEditor);
    EXPECT_EQ(api.windowControls[0].base, 0);
    EXPECT_EQ(api.windowControls[1].code, QByteArray("A_WINDOW"));
    EXPECT_EQ(api.windowControls[1].base, 3);
}

TEST_F(EditorPluginHostTest, MenusFollowTheMenuPathsAndAllEditorsListsEveryEditor)
{
    ASSERT_TRUE(plugins->loadPlugin(folder.filePath(QStringLiteral("rx8c_test_editorplugin.so"))));
    QList<QPair<QUuid, int>> opened;
    // The callback records each editor and sub-identifier that an entry asks for, in place of
    // opening a window.
    EditorMenus menus(window.get(), [&](const QUuid& editor, int subId) { opened.append({editor, subId}); });
    // The same expectations must hold after both builds, so a rebuild may not leave entries of the
    // first build behind.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // A second build replaces the first.
        menus.build(plugins->editors());

        // The middle level of '&Windows[/]Test Editors[/]&Main View' becomes a submenu of the main
        // window's Windows menu, and its last level becomes the entry.
        QMenu* group = subMenu(window->windowsMenu(), QStringLiteral("Test Editors"));
        ASSERT_NE(group, nullptr);
        // Second View comes before Main View although the main editor is first in the description
        // list, so the menu order is not the list order.
        EXPECT_EQ(texts(group), (QStringList {QStringLiteral("&Second View"), QStringLiteral("&Main View")}));
        EXPECT_EQ(entry(group, QStringLiteral("&Main View"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+7")));
        // Plug-in entries go above the window's own items: the Windows menu ends with a separator
        // and All Editors, and the File menu keeps Quit at the bottom.
        EXPECT_EQ(texts(window->windowsMenu()),
                  (QStringList {QStringLiteral("Test Editors"), QStringLiteral("-"), QStringLiteral("All Editors")}));
        EXPECT_EQ(texts(window->fileMenu()),
                  (QStringList {QStringLiteral("Test &Export"), QStringLiteral("-"), QStringLiteral("&Quit")}));

        // Every editor by title; the two without a menu path only here.
        EXPECT_TRUE(window->allEditorsMenu()->isEnabled());
        // All Editors uses the plain titles, without & marks, in alphabetical order.
        EXPECT_EQ(texts(window->allEditorsMenu()),
                  (QStringList {QStringLiteral("Test Dialog"), QStringLiteral("Test Export"), QStringLiteral("Test Hidden"),
                                QStringLiteral("Test Main"), QStringLiteral("Test Second")}));
        // Each shortcut sits on a single entry: on the path menu's entry when the editor has a
        // menu path (Test Main's Ctrl+7), otherwise on its All Editors entry (Test Dialog).
        EXPECT_EQ(entry(window->allEditorsMenu(), QStringLiteral("Test Dialog"))->shortcut(),
                  QKeySequence(QStringLiteral("Ctrl+Shift+7")));
        EXPECT_TRUE(entry(window->allEditorsMenu(), QStringLiteral("Test Main"))->shortcut().isEmpty());
        for (const QMenu* menu : {window->fileMenu(), window->windowsMenu(), group})
            EXPECT_EQ(entry(menu, QStringLiteral("Test Hidden")), nullptr);
    }

    // Each trigger reports the editor's number as the sub-identifier: 1 for Main View and 2 for
    // Test Hidden.
    entry(subMenu(window->windowsMenu(), QStringLiteral("Test Editors")), QStringLiteral("&Main View"))->trigger();
    entry(window->allEditorsMenu(), QStringLiteral("Test Hidden"))->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], qMakePair(kTestEditor, 1));
    EXPECT_EQ(opened[1], qMakePair(kTestEditor, 2));

    // clear() removes the built submenu and the file entry, leaving only Quit, and empties and
    // disables All Editors.
    menus.clear();
    EXPECT_EQ(subMenu(window->windowsMenu(), QStringLiteral("Test Editors")), nullptr);
    EXPECT_EQ(texts(window->fileMenu()), QStringList {QStringLiteral("&Quit")});
    EXPECT_TRUE(window->allEditorsMenu()->actions().isEmpty());
    EXPECT_FALSE(window->allEditorsMenu()->isEnabled());
}

TEST(EditorMenusTextTest, LevelsAndAllEditorsTexts)
{
    // An empty string, or one made of nothing but separators, gives no levels, so empty parts
    // never become menu levels.
    EXPECT_EQ(EditorMenus::levels(QStringLiteral("&Windows[/]Library[/]Gate Library")),
              (QStringList {QStringLiteral("&Windows"), QStringLiteral("Library"), QStringLiteral("Gate Library")}));
    EXPECT_TRUE(EditorMenus::levels(QString()).isEmpty());
    EXPECT_TRUE(EditorMenus::levels(QStringLiteral("[/]")).isEmpty());

    // Alike titles are told apart; an empty title is the plug-in's name.
    QList<EditorInfo> editors(4);
    editors[0].title = QStringLiteral("Library");
    editors[0].menuPath = QStringLiteral("&Windows[/]Library[/]Gate Library");
    editors[1].title = QStringLiteral("Library");
    editors[1].number = 2;
    editors[2].plugin = QStringLiteral("liblist_plugin.so");
    editors[3].title = QStringLiteral("Mute Assign");
    EXPECT_EQ(EditorMenus::allEditorsTexts(editors),
              (QStringList {QStringLiteral("Library (Gate Library)"), QStringLiteral("Library (2)"),
                            QStringLiteral("liblist_plugin.so"), QStringLiteral("Mute Assign")}));
}

TEST(EditorMenusTextTest, DialogsThatAWindowOpensAndHostedPagesStayOutOfAllEditors)
{
    // The library-list pages, which the library manager and the console's
    // keys open, stay out whatever their flags; other editors with the flag
    // word 0 (the patch editors) are listed.
    const QUuid other = QUuid::createUuid();
    // Among these cases, the flag words left out (0x9400, 0x1400, 0xD400) all carry both 0x1000
    // and 0x0400, while a word with only one of those bits (0x9000, 0x8400) is still listed.
    const struct {
        quint16 flags;
        bool pages;
        bool listed;
    } cases[] = {{0x8000, false, true},  {0x9000, false, true}, {0x8400, false, true}, {0x9400, false, false},
                 {0x1400, false, false}, {0xD400, false, false}, {0x0000, false, true}, {0x0100, false, true},
                 {0x0000, true, false},  {0x8000, true, false}};
    for (const auto& c : cases) {
        EditorInfo editor;
        // Only the identifier separates the two 0x0000 cases, so the library-list identifier alone
        // keeps an editor out.
        editor.editor = c.pages ? libraryListEditorGuid : other;
        editor.flags = c.flags;
        // On failure the message shows the flag word in hex and whether the case was a
        // library-list page.
        EXPECT_EQ(EditorMenus::listedInAllEditors(editor), c.listed) << std::hex << c.flags << ' ' << c.pages;
    }
}

TEST(LibraryPageEntriesTest, TheSceneMemoryAndTheEventListOnlyWithTheLibraryListPlugin)
{
    EditorInfo other;
    other.editor = QUuid::createUuid();
    other.plugin = QStringLiteral("other_plugin.so");
    // With no library-list editor, entries() adds nothing and withEntries() returns just the one
    // given editor.
    EXPECT_TRUE(LibraryPageEntries::entries({other}).isEmpty());
    EXPECT_EQ(LibraryPageEntries::withEntries({other}).size(), 1);

    EditorInfo pages;
    pages.editor = libraryListEditorGuid;
    pages.number = 1;
    pages.flags = 0;
    pages.plugin = QStringLiteral("liblist_plugin.so");
    // Two entries come from the single library-list editor: numbers 1 and 13 with orders 400 and
    // 412, so each order is 399 plus the number.
    const QList<EditorInfo> entries = LibraryPageEntries::entries({other, pages});
    ASSERT_EQ(entries.size(), 2);
    const struct {
        int number;
        const char* title;
        const char* path;
        quint16 order;
    } expected[] = {{1, "Scene Memory", "&Windows[/]Library[/]Scene Memory", 400},
                    {13, "Event List", "&Windows[/]Library[/]Event List", 412}};
    for (int i = 0; i < 2; ++i) {
        const EditorInfo& e = entries[i];
        EXPECT_EQ(e.editor, libraryListEditorGuid);
        EXPECT_EQ(e.number, expected[i].number);
        EXPECT_EQ(e.title, QLatin1String(expected[i].title));
        EXPECT_EQ(e.menuPath, QLatin1String(expected[i].path));
        EXPECT_EQ(e.menuGroup, 300);
        EXPECT_EQ(e.menuOrder, expected[i].order);
        EXPECT_TRUE(e.winCtrlName.isEmpty());
        EXPECT_TRUE(e.shortcut.isEmpty());
        EXPECT_EQ(e.plugin, pages.plugin);
        EXPECT_FALSE(EditorMenus::listedInAllEditors(e));
    }
    // The two given editors plus the two derived entries make 4.
    EXPECT_EQ(LibraryPageEntries::withEntries({other, pages}).size(), 4);
}

TEST_F(EditorPluginHostTest, OpensWindowsThroughTheClientServicesOnce)
{
    ASSERT_TRUE(plugins->loadPlugin(folder.filePath(QStringLiteral("rx8c_test_editorplugin.so"))));
    QWidget* w = nullptr;
    // Through the client services the widget is created, its post-initialization runs once, it is
    // handed to the memory API's assign-server call once, and it is shown in a workspace
    // sub-window.
    ASSERT_EQ(services->CS_startWidget(&kTestEditor, 1, &w, 0, 1), kOk);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("TestWindow1"));
    EXPECT_EQ(w->property("postInitializeCount").toInt(), 1);
    EXPECT_EQ(api.assignServerCalls, 1);
    EXPECT_EQ(api.lastAssigned, w);
    ASSERT_EQ(window->workspace()->subWindowList().size(), 1);
    EXPECT_EQ(window->workspace()->subWindowList().first()->widget(), w);
    EXPECT_FALSE(window->workspace()->subWindowList().first()->isHidden());

    // The same editor and sub-identifier again: the open window, not a new one.
    QWidget* again = nullptr;
    // No second sub-window and no second assign-server call.
    EXPECT_EQ(plugins->openEditor(kTestEditor, 1, &again), kOk);
    EXPECT_EQ(again, w);
    EXPECT_EQ(window->workspace()->subWindowList().size(), 1);
    EXPECT_EQ(api.assignServerCalls, 1);

    // Another sub-identifier is another window.
    QWidget* second = nullptr;
    EXPECT_EQ(services->CS_startWidget(&kTestEditor, 2, &second, 0, 1), kOk);
    EXPECT_NE(second, w);
    EXPECT_EQ(window->workspace()->subWindowList().size(), 2);

    // Unknown editors and sub-identifiers open nothing.
    const QUuid unknown = QUuid::createUuid();
    // A non-null starting value shows that a failed call writes nullptr rather than leaving the
    // pointer as it was.
    QWidget* none = reinterpret_cast<QWidget*>(0x1);
    EXPECT_EQ(services->CS_startWidget(&unknown, 1, &none, 0, 1), kFailure);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(services->CS_startWidget(&kTestEditor, 9, &none, 0, 1), kFailure);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(window->workspace()->subWindowList().size(), 2);
    // A sub-identifier the plug-in does not know leaves a log line naming it.
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_TRUE(logged.last().contains(QStringLiteral("sub-identifier 9"))) << logged.last().toStdString();

    // A modal dialog runs with the main window as parent and is not placed
    // in the workspace; with flag 0 the caller runs it.
    QWidget* dialog = nullptr;
    // Sub-identifier 5 comes back as a hidden widget parented to the main window, and the
    // workspace still holds only the two earlier windows.
    EXPECT_EQ(services->CS_startWidget(&kTestEditor, 5, &dialog, 0, 1), kOk);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), window.get());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window->workspace()->subWindowList().size(), 2);
}

// Library buttons ask for the library manager whatever is loaded: while no
// plug-in makes it, the answer is a failure and no window.
TEST_F(EditorPluginHostTest, TheLibraryManagerFailsWhileNoPluginMakesIt)
{
    // Only the test plug-in loads from the folder, and it does not provide the library manager.
    ASSERT_EQ(plugins->loadDirectory(folder.path()), 1);
    ASSERT_FALSE(plugins->hasEditor(libraryManagerEditorGuid));
    // Every page, from 1 to 11, fails, and each call clears the 0x1 starting value to null.
    for (int page = 1; page <= 11; ++page) {
        QWidget* w = reinterpret_cast<QWidget*>(0x1);
        EXPECT_NE(services->CS_startWidget(&libraryManagerEditorGuid, page, &w, 0, 1), kOk) << page;
        EXPECT_EQ(w, nullptr);
    }
    EXPECT_TRUE(window->workspace()->subWindowList().isEmpty());
}

TEST_F(EditorPluginHostTest, ShutdownClosesWindowsThenReleasesAndUnloads)
{
    Resident resident;
    ASSERT_TRUE(keepResident(resident, QStringLiteral("rx8c_test_editorplugin.so")));
    const Counter destroyed = counter(resident, "rx8c_test_addons_destroyed");
    ASSERT_NE(destroyed, nullptr);
    // The counter is read before loading, so the check after shutdown counts only this test's
    // add-on.
    const int before = destroyed();
    ASSERT_EQ(plugins->loadDirectory(folder.path()), 1);
    QWidget* first = nullptr;
    QWidget* second = nullptr;
    ASSERT_EQ(plugins->openEditor(kTestEditor, 1, &first), kOk);
    ASSERT_EQ(plugins->openEditor(kTestEditor, 3, &second), kOk);
    QPointer<QWidget> firstGuard(first), secondGuard(second);
    // A window closed by the user is gone already.
    second->parentWidget()->close();
    // Closing the sub-window schedules its deletion; flushing the deferred deletes makes the guard
    // drop now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(secondGuard);

    // shutdown closes the first window that is still open, empties the workspace, destroys the
    // add-on and drops the plug-ins and their editors; createWindow fails after it.
    plugins->shutdown();
    EXPECT_FALSE(firstGuard);
    EXPECT_TRUE(window->workspace()->subWindowList().isEmpty());
    // Exactly one more destruction, for the one plug-in that loaded.
    EXPECT_EQ(destroyed(), before + 1);
    EXPECT_EQ(plugins->pluginCount(), 0);
    EXPECT_TRUE(plugins->editors().isEmpty());
    QWidget* none = nullptr;
    EXPECT_EQ(plugins->createWindow(kTestEditor, 1, &none), kFailure);
    // A second shutdown runs on the now empty host; the test only requires it to return.
    plugins->shutdown();
}

// The running host loads the plug-ins built next to it; each of their
// editors is listed and makes a window bound to the real memory API.
TEST(EditorPluginSessionTest, TheHostLoadsTheBuiltPluginsAndMakesTheirWindows)
{
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME points at an empty folder, so the session reads no settings of the user
    // running the tests; the old value is put back at the end.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    {
        HostSession session(HostOptions {});
        session.start();
        ASSERT_TRUE(session.hasMemApi());
        EditorPluginHost* plugins = session.editorPlugins();
        ASSERT_NE(plugins, nullptr);
        // No log line at all: every built plug-in loaded.
        EXPECT_TRUE(plugins->messages().isEmpty()) << plugins->messages().join(QLatin1Char('\n')).toStdString();
        const QList<EditorInfo> editors = plugins->editors();
        // Every editor but the dialogs that another window opens.
        const auto listed = std::count_if(editors.begin(), editors.end(), EditorMenus::listedInAllEditors);
        EXPECT_LT(listed, editors.size());
        EXPECT_EQ(session.mainWindow()->allEditorsMenu()->actions().size(), listed);
        for (const EditorInfo& editor : editors) {
            SCOPED_TRACE((editor.plugin + QLatin1Char(' ') + QString::number(editor.number)).toStdString());
            QWidget* window = nullptr;
            // Each window is made straight through createWindow and deleted at once.
            EXPECT_EQ(plugins->createWindow(editor.editor, editor.number, &window), kOk);
            EXPECT_NE(window, nullptr);
            delete window;
        }
        session.shutdown();
        // After shutdown the session no longer hands out a plug-in host.
        EXPECT_EQ(session.editorPlugins(), nullptr);
    }
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// Editors told apart by their numbers are listed under All Editors by the
// value of the number: the GEQ editors of the console's twenty window keys
// from 1 to 20, then those told apart by their menu entries.
TEST(EditorPluginSessionTest, NumberedEditorsAreListedInTheOrderOfTheirNumbers)
{
    TestConsoleHost host;
    ASSERT_NO_FATAL_FAILURE(host.startOffline());
    QStringList geq;
    // Only the GEQ entries are kept, in the menu's order.
    for (const QString& text : texts(host.session()->mainWindow()->allEditorsMenu()))
        if (text.startsWith(QLatin1String("GEQ Editor")))
            geq << text;
    QStringList expected;
    // Numbers 1 to 20 in numeric order, so (10) follows (9), where a text sort would place it
    // after (1); the two named variants follow.
    for (int number = 1; number <= 20; ++number)
        expected << QStringLiteral("GEQ Editor (%1)").arg(number);
    expected << QStringLiteral("GEQ Editor (Active Unit)") << QStringLiteral("GEQ Editor (Additional View)");
    EXPECT_EQ(geq.join(QLatin1String(" | ")).toStdString(), expected.join(QLatin1String(" | ")).toStdString());
    host.stop();
}

} // namespace
