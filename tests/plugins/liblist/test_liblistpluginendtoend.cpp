// The library-list plug-in in the running host with the test console
// ("--console test", the console allowed to open windows): the host loads
// it, leaves its pages out of Windows > All Editors and offers its window
// code under Test Console > Window Keys; its pages open through the host's
// client services, and the console's scene and library keys open them too.
// On the scene page a scene stored from the console list reaches the
// console, a scene title changed on the console is repainted once, by the
// page's delay timer, and the file list saved to a console file, closed and
// opened again holds its scenes as before; a scene stored from the page opened by
// Windows > Library reaches the console, one stored on the console shows on
// the page, and a scene file left unsaved makes File > New ask. Windows >
// Library opens the scene memory and the time-code event list, which
// follows the console's valid events and the event it plays. A library page
// with an unsaved file makes File > Open, File > New and quitting ask about
// it once (with the session changed too, quitting asks about each once).
// SAVE AS over an existing file asks about the name it writes.
// The file bar of a library page and of the scene page paints the name of
// the file saved and opened. The event list follows the console without
// taking the keyboard from the page the user works in. The console-file
// dialogs of a fresh home offer no name, in the nearest existing folder.
// An output channel entry stored from a matrix channel (smaller than one of
// a mix channel) is moved, stored over and undone, and dropped from the file
// list whole, in the editor and on the console.
// The scene page, a library page and the event list are kept as pictures
// beside the test build (at scale 1 and, in a second run, at 2).

#include "tests/common/filesizelimit.h"
#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/windowpicture.h"
#include "tests/plugins/liblist/channelselect.h"
#include "tests/plugins/liblist/filerows.h"
#include "tests/plugins/liblist/refreshwatch.h"
#include "tests/common/questionanswer.h"

#include "host/clientservices.h"
#include "host/editorpluginhost.h"
#include "host/mainwindow.h"
#include "host/preferencestore.h"
#include "mixcore/link/coding/functioncoding.h"
#include "mixcore/link/coding/messageview.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/list/cpairedlistwidge.h"
#include "parambind/imemapixtnd.h"
#include "platform/deskutil/tdocusaveload.h"
#include "platform/host/editorids.h"

#include <QDir>
#include <QGuiApplication>
#include <QStyleHints>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr int kScene = 0;

// Answers the modal dialogs that a file command opens: the file dialog gets
// the path, a message box its affirmative button; records the texts of the
// boxes.
class DialogAnswers {
public:
    DialogAnswers()
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_last)
                return;
            m_last = modal;
            QTimer::singleShot(0, modal, [this, modal] { answer(modal); });
        });
        m_poll.start(10);
    }
    QString path;
    QStringList boxes;
    // What each file dialog offered: its folder and the name in its field.
    struct Offer {
        QString folder;
        QString name;
    };
    QList<Offer> offers;

private:
    void answer(QWidget* modal)
    {
        if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            auto* field = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            offers.append({chooser->directory().absolutePath(), field ? field->text() : QString()});
            if (field)
                field->setText(path);
            static_cast<QDialog*>(chooser)->done(path.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes << box->text();
            for (auto b : {QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Discard})
                if (QAbstractButton* button = box->button(b)) {
                    button->click();
                    return;
                }
            box->reject();
        }
    }

    QTimer m_poll;
    QPointer<QWidget> m_last;
};

// Whether the display paints the text as the same display (its size, look,
// font, colours and alignment) paints it when given the text.
bool paints(CLabelDisplay& display, const QString& text)
{
    CLabelDisplay same;
    same.setFixedSize(display.size());
    same.setcombinedImage(display.combinedImage());
    same.setnSubImages(display.nSubImages());
    same.setDotMatrix(display.dotMatrix());
    same.setFont(display.font());
    same.setPalette(display.palette());
    same.setAlignment(display.alignment());
    same.setText(text);
    return display.grab().toImage() == same.grab().toImage();
}

class LibListPluginEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(host.start("[preferences]\n10=1\n"));
        ASSERT_TRUE(plugins()->hasEditor(libraryListEditorGuid)) << plugins()->messages().join('\n').toStdString();
        host.session()->mainWindow()->resize(1500, 950);
        host.session()->mainWindow()->show();
    }
    void TearDown() override { host.stop(); }

    EditorPluginHost* plugins() const { return host.session()->editorPlugins(); }
    // The page of the sub-identifier, opened as the library manager opens it.
    QWidget* open(int subId)
    {
        QWidget* page = nullptr;
        if (host.session()->clientServices()->CS_startWidget(&libraryListEditorGuid, subId, &page, 0, 1) != kOk)
            return nullptr;
        return page;
    }
    // The host started anew, shown, asking no confirmation of a store
    // (preference 6 off). Call through ASSERT_NO_FATAL_FAILURE.
    void restartStoringUnasked()
    {
        host.stop();
        ASSERT_NO_FATAL_FAILURE(host.start("[preferences]\n6=0\n10=1\n"));
        host.session()->mainWindow()->show();
    }
    // The page of the sub-identifier opened, exposed and active. Call
    // through ASSERT_NO_FATAL_FAILURE.
    void openActive(int subId, QWidget** opened)
    {
        QWidget* page = open(subId);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        page->activateWindow();
        *opened = page;
    }
    // The shown pages of the workspace with the object name.
    QList<QWidget*> pages(const QString& name) const
    {
        QList<QWidget*> found;
        for (QMdiSubWindow* sub : host.session()->mainWindow()->workspace()->subWindowList())
            if (sub->widget() && !sub->isHidden() && sub->widget()->objectName() == name)
                found << sub->widget();
        return found;
    }
    // The function messages of that name the console received.
    QList<NS_SyncUtil::TFunctionMsg> functionsOnTheConsole(const QByteArray& name) const
    {
        QList<NS_SyncUtil::TFunctionMsg> found;
        for (const QByteArray& m : host.console->received()) {
            NS_SyncUtil::TMessageView view;
            NS_SyncUtil::TFunctionMsg f;
            if (NS_SyncUtil::parseMessage(m, NS_SyncUtil::kAnyDevice, view) == 0
                && NS_SyncUtil::decodeFunction(view, NS_SyncUtil::TSender::Editor, f) == 0 && f.name == name)
                found << f;
        }
        return found;
    }

    // Clicks the row where it starts (a scene's extra row runs far beyond
    // its list's width), not as the second click of a double click; true
    // when the list then has the focus and the row is selected.
    static bool clickRow(CListWidge* list, CListWidgeItem* row)
    {
        if (!row)
            return false;
        list->scrollToItem(row);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
        const QRect cell = list->visualItemRect(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
        return list->hasFocus() && row->isSelected();
    }
    // Clicks Store: the console receives one library store of the kind and
    // entry, and no box is shown.
    void expectOneStore(COnOffButton* store, const QByteArray& kind, int entry)
    {
        host.console->clearReceived();
        DialogAnswers answers;
        QTest::mouseClick(store, Qt::LeftButton);
        ASSERT_TRUE(TestWait::waitUntil([&] { return !functionsOnTheConsole("LibStr__").isEmpty(); }));
        QTest::qWait(300);
        const QList<NS_SyncUtil::TFunctionMsg> stores = functionsOnTheConsole("LibStr__");
        ASSERT_EQ(stores.size(), 1);
        EXPECT_EQ(stores.first().kind, kind);
        ASSERT_FALSE(stores.first().pairs.empty());
        EXPECT_EQ(stores.first().pairs[0], entry);
        EXPECT_TRUE(answers.boxes.isEmpty()) << answers.boxes.join('|').toStdString();
    }

    // Opens the input-EQ page, its file side holding an entry stored from
    // the page (no confirmation asked), in a session without changes of its
    // own. Call through ASSERT_NO_FATAL_FAILURE.
    void openInputEQPageWithAnUnsavedFile(QWidget** opened)
    {
        ASSERT_NO_FATAL_FAILURE(restartStoringUnasked());
        IMemAPIxtnd* xtnd = host.api->MAPI_xtndInterface(nullptr);
        ASSERT_NE(xtnd, nullptr);
        QWidget* page = nullptr;
        ASSERT_NO_FATAL_FAILURE(openActive(6, &page));
        auto* fileList = page->findChild<CListWidge*>(QStringLiteral("cListFile"));
        auto* store = page->findChild<COnOffButton*>(QStringLiteral("onoffStore"));
        ASSERT_NE(fileList, nullptr);
        ASSERT_NE(store, nullptr);
        ASSERT_FALSE(fileList->rows().isEmpty());
        CListWidgeItem* row = fileList->rows().first();
        QTest::mouseClick(fileList->viewport(), Qt::LeftButton, {}, fileList->visualItemRect(row).center());
        ASSERT_TRUE(fileList->hasFocus() && row->isSelected());
        QTest::mouseClick(store, Qt::LeftButton);
        ASSERT_TRUE(TestWait::waitUntil([&] { return xtnd->MAPI_libFileDirty(5, nullptr); }));
        auto* session = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(host.api->MAPI_qself());
        ASSERT_NE(session, nullptr);
        session->DSL_setDocumentDirty(false);
        *opened = page;
    }
    static QString inputEQFileQuestion()
    {
        return QStringLiteral("Library file has been modified. Close Current Session anyway?\n\n(Input EQ)");
    }

    // Everything the console sent has reached the page, and the page has no
    // repaint pending (the one of its last library change was made).
    void expectNoRepaintPending(QWidget* page)
    {
        ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
        QCoreApplication::sendPostedEvents();
        RefreshWatch watch(page);
        ASSERT_TRUE(TestWait::waitUntil([&] { return !watch.timer() || !watch.timer()->isActive(); }));
    }
    // A library change made on the console was repainted once, by the page's
    // delay timer of 750 ms, which that change started; once everything the
    // console sent has arrived, no repaint is pending.
    void expectOneRepaintByTheDelay(RefreshWatch& watch)
    {
        ASSERT_TRUE(TestWait::waitUntil([&] { return watch.repaints() > 0; }));
        QTimer* timer = watch.timer();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), 750);
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(watch.firings(), 1);
        ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(timer->isActive());
        EXPECT_EQ(watch.repaintsByTheTimer(), 1);
        EXPECT_EQ(watch.repaints(), 1);
    }

    TestConsoleHost host;
};

} // namespace

TEST_F(LibListPluginEndToEnd, ThePagesOpenThroughTheClientServicesAndNotFromAllEditors)
{
    QStringList titles;
    PluginTest::allEditorsEntry(*host.session()->mainWindow(), QString(), &titles);
    EXPECT_FALSE(titles.contains(QStringLiteral("liblist_plugin.so"))) << titles.join(',').toStdString();
    auto* keys = host.session()->mainWindow()->findChild<QMenu*>(QStringLiteral("testConsoleWindowKeys"));
    ASSERT_NE(keys, nullptr);
    QStringList codes;
    for (QAction* a : keys->actions())
        codes << a->text();
    EXPECT_TRUE(codes.contains(QStringLiteral("SCENE___"))) << codes.join(',').toStdString();

    host.console->clearReceived();
    const struct {
        int subId;
        const char* name;
        int kind;
    } cases[] = {{1, "SceneWindow", 0}, {7, "Library list window", 6}, {13, "Event list window", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subId);
        QWidget* page = open(c.subId);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), QString::fromLatin1(c.name));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page));
        EXPECT_TRUE(pages(QString::fromLatin1(c.name)).contains(page));
        if (c.kind >= 0) {
            auto* list = page->findChild<CListWidge*>(QStringLiteral("cListInternal"));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->contentType(), c.kind);
            EXPECT_GT(list->rows().size(), 0);
        }
    }
    // Looking stores, titles and clears nothing.
    QTest::qWait(200);
    for (const char* name : {"LibStr__", "LibTitl_", "LibClr__", "LibPrtct"})
        EXPECT_TRUE(functionsOnTheConsole(name).isEmpty()) << name;
}

TEST_F(LibListPluginEndToEnd, TheConsolesSceneAndLibraryKeysOpenThePages)
{
    ASSERT_TRUE(host.console->streams().sendWindowControl("SCENE___", 0));
    ASSERT_TRUE(TestWait::waitUntil([&] { return !pages(QStringLiteral("SceneWindow")).isEmpty(); }));
    // Key 3 is the console's fourth page, the output channel library
    // (sub-identifier 5).
    ASSERT_TRUE(host.console->streams().sendWindowControl("SCENE___", 3));
    ASSERT_TRUE(TestWait::waitUntil([&] { return !pages(QStringLiteral("Library list window")).isEmpty(); }));
    QWidget* library = pages(QStringLiteral("Library list window")).first();
    auto* list = library->findChild<CListWidge*>(QStringLiteral("cListInternal"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->contentType(), 4);
}

TEST_F(LibListPluginEndToEnd, AStoredSceneReachesTheConsoleAndItsTitleChangedThereIsRepainted)
{
    QWidget* page = open(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    auto* list = page->findChild<CPairedListWidge*>(QStringLiteral("cListInternal"));
    ASSERT_NE(list, nullptr);
    CListWidgeItem* scene = list->rowOfNumber(3);
    ASSERT_NE(scene, nullptr);

    host.console->clearReceived();
    list->clearSelection();
    list->setRowSelected(scene, true);
    DialogAnswers answers;
    list->Store();
    ASSERT_TRUE(TestWait::waitUntil([&] { return !functionsOnTheConsole("LibStr__").isEmpty(); }));
    const NS_SyncUtil::TFunctionMsg store = functionsOnTheConsole("LibStr__").first();
    EXPECT_EQ(store.kind, QByteArray("SCENE___"));
    ASSERT_FALSE(store.pairs.empty());
    EXPECT_EQ(store.pairs[0], 3);
    ASSERT_TRUE(TestWait::waitUntil([&] { return scene->isValid(); }));

    // Changed on the console: the page repaints once, made by its delay
    // timer, which the change started.
    ASSERT_NO_FATAL_FAILURE(expectNoRepaintPending(page));
    RefreshWatch watch(page);
    NS_SyncUtil::TFunctionMsg title;
    title.name = "LibTitl_";
    title.kind = "SCENE___";
    title.pairs = {3};
    title.text = "From The Console";
    ASSERT_EQ(host.console->libraryChangeOnConsole(title), 0);
    ASSERT_TRUE(TestWait::waitUntil([&] { return scene->getText(1, 0) == QStringLiteral("From The Console"); }));
    ASSERT_NO_FATAL_FAILURE(expectOneRepaintByTheDelay(watch));
}

TEST_F(LibListPluginEndToEnd, TheFileListSavedClosedAndOpenedAgainHoldsItsScenes)
{
    QWidget* page = open(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    auto* consoleList = page->findChild<CPairedListWidge*>(QStringLiteral("cListInternal"));
    auto* fileList = page->findChild<CPairedListWidge*>(QStringLiteral("cListFile"));
    auto* name = page->findChild<CLabelDisplay*>(QStringLiteral("lblDisplay"));
    ASSERT_TRUE(consoleList && fileList && name);
    EXPECT_EQ(name->text(), QStringLiteral("NO FILE"));

    // Two file scenes from the console's scenes, one of them titled.
    QList<CListWidgeItem*> consoleRows = consoleList->rows();
    QList<CListWidgeItem*> fileRows = fileList->rows();
    ASSERT_GT(consoleRows.size(), 2);
    ASSERT_GT(fileRows.size(), 5);
    const auto withData = std::find_if(consoleRows.begin(), consoleRows.end(),
                                       [](CListWidgeItem* r) { return r->isValid(); });
    ASSERT_NE(withData, consoleRows.end());
    for (int i : {2, 5}) {
        QByteArray data;
        ASSERT_TRUE((*withData)->getBuffer(data));
        fileRows[i]->setBuffer(data);
    }
    fileRows[5]->setVal(1, QStringLiteral("Saved Scene"));
    const auto rowsNow = [&] { return LibListTest::fileRowContents(*fileList); };
    const QList<QByteArray> filled = rowsNow();
    ASSERT_TRUE(fileRows[5]->isValid());

    QTemporaryDir dir;
    DialogAnswers answers;
    answers.path = dir.filePath(QStringLiteral("scenes.RQ8"));
    auto* saveAs = page->findChild<COnOffButton*>(QStringLiteral("onoffFileSaveAs"));
    auto* close = page->findChild<COnOffButton*>(QStringLiteral("onoffFileClose"));
    auto* openFile = page->findChild<COnOffButton*>(QStringLiteral("onoffFileOpen"));
    ASSERT_TRUE(saveAs && close && openFile);
    QTest::mouseClick(saveAs, Qt::LeftButton);
    ASSERT_TRUE(TestWait::waitUntil([&] { return QFile::exists(answers.path); }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return name->text() == QStringLiteral("scenes.RQ8"); }));
    EXPECT_FALSE(saveAs->isChecked());

    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(TestWait::waitUntil([&] { return name->text() == QStringLiteral("NO FILE"); }));
    EXPECT_FALSE(fileList->rows()[5]->isValid());

    QTest::mouseClick(openFile, Qt::LeftButton);
    EXPECT_TRUE(TestWait::waitUntil([&] { return name->text() == QStringLiteral("scenes.RQ8"); }));
    EXPECT_EQ(rowsNow(), filled);
    EXPECT_EQ(fileList->rows()[5]->getText(1, 0).trimmed(), QStringLiteral("Saved Scene"));
    EXPECT_TRUE(answers.boxes.isEmpty()) << answers.boxes.join('\n').toStdString();
}

// The file bar of a library page and of the scene memory page, driven as a
// user drives it: after Save As and after Open the name display paints the
// file's name, after Close "NO FILE". Each page is kept as a picture after
// its save (at scale 1 and, in a second run, at 2).
TEST_F(LibListPluginEndToEnd, PicturesOfTheFileBarsAfterSaveAsCloseAndOpen)
{
    const struct {
        int subId;
        const char* picture;
    } cases[] = {{8, "liblist_gate_page_saved"}, {1, "liblist_scene_page_saved"}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        QWidget* page = open(c.subId);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        auto* name = page->findChild<CLabelDisplay*>(QStringLiteral("lblDisplay"));
        auto* saveAs = page->findChild<COnOffButton*>(QStringLiteral("onoffFileSaveAs"));
        auto* close = page->findChild<COnOffButton*>(QStringLiteral("onoffFileClose"));
        auto* openFile = page->findChild<COnOffButton*>(QStringLiteral("onoffFileOpen"));
        ASSERT_TRUE(name && saveAs && close && openFile);
        const QString none = QStringLiteral("NO FILE");
        const QString file = QStringLiteral("inch.RQ8");
        EXPECT_TRUE(paints(*name, none));

        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::number(c.subId)));
        DialogAnswers answers;
        answers.path = dir.filePath(QStringLiteral("%1/inch.RQ8").arg(c.subId));
        QTest::mouseClick(saveAs, Qt::LeftButton);
        ASSERT_TRUE(TestWait::waitUntil([&] { return QFile::exists(answers.path); }));
        EXPECT_TRUE(TestWait::waitUntil([&] { return paints(*name, file); }));
        ASSERT_NO_FATAL_FAILURE(PluginTest::saveWindowPicture(*page, QStringLiteral(RX8C_ARTEFACT_DIR "/liblist"),
                                                              QString::fromLatin1(c.picture)));

        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_TRUE(TestWait::waitUntil([&] { return paints(*name, none); }));
        QTest::mouseClick(openFile, Qt::LeftButton);
        EXPECT_TRUE(TestWait::waitUntil([&] { return paints(*name, file); }));
        EXPECT_TRUE(answers.boxes.isEmpty()) << answers.boxes.join('\n').toStdString();
        page->parentWidget()->close();
    }
}

// The console-file dialogs of a fresh home, whose folder for console files
// does not exist yet: Save As and Open offer no name, in the nearest folder
// that exists. Without preference 1025 the folder is Documents in the home;
// with it, the folder it names.
TEST_F(LibListPluginEndToEnd, TheConsoleFileDialogsOfAFreshHomeOfferNoName)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const struct Home {
        explicit Home(const QString& path) { qputenv("HOME", path.toLocal8Bit()); }
        ~Home() { qputenv("HOME", old); }
        QByteArray old = qgetenv("HOME");
    } fresh(home);
    const struct {
        const char* how;
        QString folder;
        QString offered;
    } cases[] = {
        {"no folder kept", QString(), home},
        {"a folder kept", dir.filePath(QStringLiteral("gone/Console Files")), dir.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        host.session()->preferences()->PQ_setValue(PreferenceStore::kConsoleFileFolder,
                                                   c.folder.isEmpty() ? QVariant() : QVariant(c.folder));
        QWidget* page = open(8);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        DialogAnswers answers;
        for (const char* button : {"onoffFileSaveAs", "onoffFileOpen"}) {
            auto* command = page->findChild<COnOffButton*>(QString::fromLatin1(button));
            ASSERT_NE(command, nullptr);
            QTest::mouseClick(command, Qt::LeftButton);
        }
        ASSERT_EQ(answers.offers.size(), 2);
        for (const DialogAnswers::Offer& offer : answers.offers) {
            EXPECT_EQ(QDir(offer.folder).canonicalPath().toStdString(), QDir(c.offered).canonicalPath().toStdString());
            EXPECT_EQ(offer.name.toStdString(), "");
        }
        page->parentWidget()->close();
        ASSERT_TRUE(TestWait::waitUntil([&] { return pages(QStringLiteral("Library list window")).isEmpty(); }));
    }
}

TEST_F(LibListPluginEndToEnd, PicturesOfTheScenePageAndALibraryPage)
{
    const struct {
        int subId;
        const char* picture;
    } cases[] = {{1, "liblist_scene_page"}, {8, "liblist_gate_page"}};
    for (const auto& c : cases) {
        QWidget* page = open(c.subId);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        QTest::qWait(100);
        ASSERT_NO_FATAL_FAILURE(PluginTest::saveWindowPicture(*page, QStringLiteral(RX8C_ARTEFACT_DIR "/liblist"),
                                                              QString::fromLatin1(c.picture)));
    }
}

// The input-EQ page online: the read-only presets 1 to 40 keep Store off;
// entry 41 stored from the page reaches the console as one library store,
// with no confirmation asked (preference 6 off). The page is kept as a
// picture (also at twice the pixels: the name starts as the picture tests).
TEST_F(LibListPluginEndToEnd, PictureOfTheInputEQPageWhoseStoredEntryReachesTheConsole)
{
    host.stop();
    ASSERT_NO_FATAL_FAILURE(host.start("[preferences]\n6=0\n10=1\n"));
    host.session()->mainWindow()->resize(1500, 950);
    host.session()->mainWindow()->show();
    QWidget* page = open(6);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    page->activateWindow();
    auto* list = page->findChild<CListWidge*>(QStringLiteral("cListInternal"));
    auto* store = page->findChild<COnOffButton*>(QStringLiteral("onoffStore"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(clickRow(list, list->rowOfNumber(40)));
    EXPECT_FALSE(store->isEnabled());
    ASSERT_TRUE(clickRow(list, list->rowOfNumber(41)));
    EXPECT_TRUE(store->isEnabled());
    ASSERT_NO_FATAL_FAILURE(expectOneStore(store, "INEQ____", 41));
    ASSERT_NO_FATAL_FAILURE(PluginTest::saveWindowPicture(*page, QStringLiteral(RX8C_ARTEFACT_DIR "/liblist"),
                                                          QStringLiteral("liblist_input_eq_page")));
}

// A library page whose file side holds an unsaved store: File > Open and
// File > New ask about the library file once (the page's own discard
// question is not asked again); an open cancelled at its file dialog keeps
// the file marked, and the new session then closes the page.
TEST_F(LibListPluginEndToEnd, AnUnsavedLibraryPageMakesNewAndOpenAskOnce)
{
    QWidget* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(openInputEQPageWithAnUnsavedFile(&page));
    IMemAPIxtnd* xtnd = host.api->MAPI_xtndInterface(nullptr);
    MainWindow* window = host.session()->mainWindow();
    const QString question = inputEQFileQuestion();
    using Answers = QList<QMessageBox::StandardButton>;
    {
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Yes});
        window->findChild<QAction*>(QStringLiteral("openSessionAction"))->trigger();
        EXPECT_EQ(dialogs.texts, QStringList {question}) << dialogs.texts.join('|').toStdString();
        EXPECT_EQ(dialogs.fileDialogs, 1);
        EXPECT_TRUE(xtnd->MAPI_libFileDirty(5, nullptr));
        EXPECT_TRUE(pages(QStringLiteral("Library list window")).contains(page));
    }
    {
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Yes});
        window->findChild<QAction*>(QStringLiteral("newSessionAction"))->trigger();
        EXPECT_EQ(dialogs.texts, QStringList {question}) << dialogs.texts.join('|').toStdString();
        EXPECT_EQ(dialogs.fileDialogs, 0);
        EXPECT_TRUE(TestWait::waitUntil([&] { return pages(QStringLiteral("Library list window")).isEmpty(); }));
    }
}

// Quitting with that page open asks about its file once, as File > New
// does: No keeps the program running with the page and the file marked;
// Yes quits without the page's own question.
TEST_F(LibListPluginEndToEnd, AnUnsavedLibraryPageMakesQuittingAskOnce)
{
    QWidget* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(openInputEQPageWithAnUnsavedFile(&page));
    IMemAPIxtnd* xtnd = host.api->MAPI_xtndInterface(nullptr);
    MainWindow* window = host.session()->mainWindow();
    using Answers = QList<QMessageBox::StandardButton>;
    {
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::No});
        EXPECT_FALSE(window->close());
        EXPECT_EQ(dialogs.texts, QStringList {inputEQFileQuestion()}) << dialogs.texts.join('|').toStdString();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(pages(QStringLiteral("Library list window")).contains(page));
        EXPECT_TRUE(xtnd->MAPI_libFileDirty(5, nullptr));
    }
    {
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Yes});
        EXPECT_TRUE(window->close());
        EXPECT_EQ(dialogs.texts, QStringList {inputEQFileQuestion()}) << dialogs.texts.join('|').toStdString();
    }
}

// Quitting with that page open and the session changed asks about the
// library file and about the session, each once: Yes and Discard quit, the
// page not asking about its file again.
TEST_F(LibListPluginEndToEnd, AnUnsavedLibraryPageAndSessionAskOnceEachWhenQuitting)
{
    QWidget* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(openInputEQPageWithAnUnsavedFile(&page));
    auto* session = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(host.api->MAPI_qself());
    ASSERT_NE(session, nullptr);
    session->DSL_setDocumentDirty(true);
    MainWindow* window = host.session()->mainWindow();
    QAction* quit = window->findChild<QAction*>(QStringLiteral("quitAction"));
    ASSERT_NE(quit, nullptr);
    using Dialogs = TestDialogs::DialogsInTurn;
    Dialogs dialogs({Dialogs::box(QMessageBox::Yes), Dialogs::box(QMessageBox::Discard)});
    quit->trigger();
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(dialogs.texts.size(), 2) << dialogs.texts.join('|').toStdString();
    EXPECT_EQ(dialogs.texts[0], inputEQFileQuestion());
    EXPECT_TRUE(dialogs.texts[1].contains(QStringLiteral("unsaved changes"))) << dialogs.texts[1].toStdString();
}

// A file opened on a library page starts without undo: entries stored
// before the Open are not written into the opened file's entries by an
// Undo after it.
TEST_F(LibListPluginEndToEnd, AnUndoAfterOpeningAFileKeepsTheOpenedEntries)
{
    ASSERT_NO_FATAL_FAILURE(restartStoringUnasked());
    QWidget* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(openActive(6, &page));
    auto* fileList = page->findChild<CListWidge*>(QStringLiteral("cListFile"));
    const auto button = [page](const char* name) { return page->findChild<COnOffButton*>(QString::fromLatin1(name)); };
    ASSERT_TRUE(fileList && button("onoffStore") && button("onoffUndo") && button("onoffFileOpen"));
    ASSERT_GT(fileList->rows().size(), 2);
    const auto storeInto = [&](int index) {
        CListWidgeItem* row = fileList->rows()[index];
        page->activateWindow();
        if (!QTest::qWaitForWindowActive(page) || !clickRow(fileList, row))
            return false;
        QTest::mouseClick(button("onoffStore"), Qt::LeftButton);
        return TestWait::waitUntil([&] { return row->isValid(); });
    };
    const auto rowsNow = [&] { return LibListTest::fileRowContents(*fileList); };

    // A file of one entry, in the second row.
    QTemporaryDir dir;
    DialogAnswers answers;
    answers.path = dir.filePath(QStringLiteral("second.RQ8"));
    ASSERT_TRUE(storeInto(1));
    QTest::mouseClick(button("onoffFileSaveAs"), Qt::LeftButton);
    ASSERT_TRUE(TestWait::waitUntil([&] { return QFile::exists(answers.path); }));
    const QList<QByteArray> inTheFile = rowsNow();
    QTest::mouseClick(button("onoffFileClose"), Qt::LeftButton);
    ASSERT_TRUE(TestWait::waitUntil([&] { return !fileList->rows()[1]->isValid(); }));

    // An entry stored into the first row, then the file opened over it.
    ASSERT_TRUE(storeInto(0));
    QTest::mouseClick(button("onoffFileOpen"), Qt::LeftButton);
    ASSERT_TRUE(TestWait::waitUntil([&] { return rowsNow() == inTheFile; }));

    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    ASSERT_TRUE(clickRow(fileList, fileList->rows()[1]));
    QTest::mouseClick(button("onoffUndo"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rowsNow() == inTheFile) << "the file's entries after the Undo";
    EXPECT_EQ(answers.boxes.size(), 1) << "the Open asked about the stored entry: " << answers.boxes.join('|').toStdString();
}

// A session opened over another ends what the session before could undo:
// the library page's UNDO, lit by a store into the console's entries, goes
// dark once the page shows the opened session.
TEST_F(LibListPluginEndToEnd, OpeningASessionDarkensTheLibraryPagesUndo)
{
    ASSERT_NO_FATAL_FAILURE(restartStoringUnasked());
    auto* session = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(host.api->MAPI_qself());
    ASSERT_NE(session, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("before.VTE"));
    ASSERT_EQ(session->DSL_saveFile(0, path), kOk);

    QWidget* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(openActive(6, &page));
    auto* list = page->findChild<CListWidge*>(QStringLiteral("cListInternal"));
    auto* store = page->findChild<COnOffButton*>(QStringLiteral("onoffStore"));
    auto* undo = page->findChild<COnOffButton*>(QStringLiteral("onoffUndo"));
    ASSERT_TRUE(list && store && undo);
    CListWidgeItem* row = list->rowOfNumber(41);
    ASSERT_TRUE(clickRow(list, row));
    QTest::mouseClick(store, Qt::LeftButton);
    ASSERT_TRUE(TestWait::waitUntil([&] { return row->isValid() && undo->isEnabled(); }));

    ASSERT_EQ(session->DSL_loadFile(nullptr, 0, path), kOk);
    EXPECT_TRUE(TestWait::waitUntil([&] { return !undo->isEnabled(); }));
    EXPECT_FALSE(row->isValid()) << "the opened session's entry";
}

TEST_F(LibListPluginEndToEnd, PicturesOfTheEventListOpenedFromTheWindowsMenuFollowingTheConsole)
{
    MainWindow* main = host.session()->mainWindow();
    QMenu* windows = main->windowsMenu();
    QAction* scenes = PluginTest::menuEntry(windows, {QStringLiteral("Library"), QStringLiteral("Scene Memory")});
    QAction* events = PluginTest::menuEntry(windows, {QStringLiteral("Library"), QStringLiteral("Event List")});
    ASSERT_NE(scenes, nullptr);
    ASSERT_NE(events, nullptr);
    // The scene memory first, the event list last; neither under All Editors.
    QMenu* libraryMenu = PluginTest::menuEntry(windows, {QStringLiteral("Library")})->menu();
    ASSERT_NE(libraryMenu, nullptr);
    const QList<QAction*> library = libraryMenu->actions();
    EXPECT_LT(library.indexOf(scenes), library.indexOf(events));
    QStringList titles;
    PluginTest::allEditorsEntry(*main, QString(), &titles);
    EXPECT_FALSE(titles.contains(QStringLiteral("Event List")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Scene Memory")));

    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    const int changesBefore = host.console->storedChanges();
    events->trigger();
    ASSERT_TRUE(TestWait::waitUntil([&] { return !pages(QStringLiteral("Event list window")).isEmpty(); }));
    QWidget* page = pages(QStringLiteral("Event list window")).first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    auto* list = page->findChild<CListWidge*>(QStringLiteral("cListEvent"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(TestWait::waitUntil([&] { return list->rows().size() == 1100; }));
    // Opening and looking write nothing.
    QTest::qWait(300);
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(host.console->storedChanges(), changesBefore);

    // Ten valid events with their triggers, the console playing event 7.
    constexpr short kTCEventSetting = 243;
    constexpr short kTCEvent = 245;
    for (short e = 0; e < 12; ++e)
        ASSERT_TRUE(host.console->changeOnConsole(kTCEvent, 0, e, 0x01000000 + 0x10000 * (e * 5)));
    ASSERT_TRUE(host.console->changeOnConsole(kTCEvent, 1, 2, 1));
    ASSERT_TRUE(host.console->changeOnConsole(kTCEventSetting, 4, 0, 10));
    ASSERT_TRUE(host.console->changeOnConsole(kTCEventSetting, 0, 0, 7));
    ASSERT_TRUE(TestWait::waitUntil([&] {
        const QList<CListWidgeItem*> chosen = list->selectedRows();
        return chosen.size() == 1 && chosen.first()->getItemNo() == 7;
    }));
    ASSERT_TRUE(TestWait::waitUntil([&] { return !list->rowOfNumber(9)->getText(1, 0).trimmed().isEmpty(); }));
    for (int e = 0; e < 12; ++e)
        EXPECT_EQ(list->rowOfNumber(e)->getText(1, 0).trimmed(),
                  e < 10 ? QString::asprintf("01:%02d:00.00", e * 5) : QString())
            << e;
    EXPECT_EQ(list->rowOfNumber(2)->getText(2, 0), QStringLiteral("000"));
    QTest::qWait(100);
    ASSERT_NO_FATAL_FAILURE(PluginTest::saveWindowPicture(*page, QStringLiteral(RX8C_ARTEFACT_DIR "/liblist"),
                                                          QStringLiteral("liblist_event_page")));

    // The scene memory entry opens the scene page.
    scenes->trigger();
    EXPECT_TRUE(TestWait::waitUntil([&] { return !pages(QStringLiteral("SceneWindow")).isEmpty(); }));
}

// The event list follows the console in the host's one workspace without
// taking the keyboard: while the user works in the scene memory page, the
// events the console plays in a burst are selected on the event list, and
// the focus, the active frame and the order of the frames stay. Once the
// user turns to the event list's frame, its list takes the keyboard with the
// next event.
TEST_F(LibListPluginEndToEnd, TheEventListFollowsTheConsoleWithoutTakingTheKeyboard)
{
    MainWindow* main = host.session()->mainWindow();
    QMdiArea* workspace = main->workspace();
    QMenu* windows = main->windowsMenu();
    QAction* events = PluginTest::menuEntry(windows, {QStringLiteral("Library"), QStringLiteral("Event List")});
    QAction* scenes = PluginTest::menuEntry(windows, {QStringLiteral("Library"), QStringLiteral("Scene Memory")});
    ASSERT_TRUE(events && scenes);
    events->trigger();
    ASSERT_TRUE(TestWait::waitUntil([&] { return !pages(QStringLiteral("Event list window")).isEmpty(); }));
    QWidget* eventPage = pages(QStringLiteral("Event list window")).first();
    auto* eventList = eventPage->findChild<CListWidge*>(QStringLiteral("cListEvent"));
    ASSERT_NE(eventList, nullptr);
    ASSERT_TRUE(TestWait::waitUntil([&] { return eventList->rows().size() == 1100; }));
    constexpr short kTCEventSetting = 243;
    const auto playing = [&](int event) {
        const QList<CListWidgeItem*> chosen = eventList->selectedRows();
        return chosen.size() == 1 && chosen.first()->getItemNo() == event;
    };
    ASSERT_TRUE(host.console->changeOnConsole(kTCEventSetting, 4, 0, 20));
    ASSERT_TRUE(host.console->changeOnConsole(kTCEventSetting, 0, 0, 1));
    ASSERT_TRUE(TestWait::waitUntil([&] { return playing(1); }));

    scenes->trigger();
    ASSERT_TRUE(TestWait::waitUntil([&] { return !pages(QStringLiteral("SceneWindow")).isEmpty(); }));
    QWidget* scenePage = pages(QStringLiteral("SceneWindow")).first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scenePage));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    auto* sceneList = scenePage->findChild<CPairedListWidge*>(QStringLiteral("cListInternal"));
    ASSERT_NE(sceneList, nullptr);
    ASSERT_TRUE(clickRow(sceneList, sceneList->rowOfNumber(4)));
    QMdiSubWindow* sceneFrame = workspace->activeSubWindow();
    ASSERT_TRUE(sceneFrame && sceneFrame->widget() == scenePage);
    const QList<QMdiSubWindow*> order = workspace->subWindowList(QMdiArea::StackingOrder);

    for (const short event : {7, 8, 9, 12, 15})
        ASSERT_TRUE(host.console->changeOnConsole(kTCEventSetting, 0, 0, event));
    ASSERT_TRUE(TestWait::waitUntil([&] { return playing(15); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), sceneList);
    EXPECT_EQ(workspace->activeSubWindow(), sceneFrame);
    EXPECT_EQ(workspace->subWindowList(QMdiArea::StackingOrder), order);
    // Its row stands in the middle: it is scrolled there by whole rows.
    const QRect row = eventList->visualItemRect(eventList->rowOfNumber(15));
    EXPECT_LE(qAbs(row.center().y() - eventList->viewport()->height() / 2), row.height() * 3 / 2);

    auto* eventFrame = qobject_cast<QMdiSubWindow*>(eventPage->parentWidget());
    ASSERT_NE(eventFrame, nullptr);
    workspace->setActiveSubWindow(eventFrame);
    ASSERT_TRUE(host.console->changeOnConsole(kTCEventSetting, 0, 0, 16));
    ASSERT_TRUE(TestWait::waitUntil([&] { return playing(16); }));
    EXPECT_TRUE(eventList->hasFocus());
}

// The scene memory online, opened from the head of Windows > Library: opening
// and looking write nothing; console scene 5 stored from the page reaches
// the console as one library store, with no confirmation asked (preference
// 6 off); a scene stored on the console shows in the console lists with the
// page's delayed repaint. The page is kept as a picture (also at twice the
// pixels: the name starts as the picture tests).
TEST_F(LibListPluginEndToEnd, PictureOfTheScenePageFromTheMenuWhoseStoredSceneReachesTheConsole)
{
    host.stop();
    ASSERT_NO_FATAL_FAILURE(host.start("[preferences]\n6=0\n10=1\n"));
    MainWindow* main = host.session()->mainWindow();
    main->resize(1500, 950);
    main->show();
    QAction* library = PluginTest::menuEntry(main->windowsMenu(), {QStringLiteral("Library")});
    ASSERT_TRUE(library && library->menu());
    QList<QAction*> entries = library->menu()->actions();
    entries.removeIf([](QAction* a) { return a->isSeparator(); });
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first()->text().remove(QLatin1Char('&')), QStringLiteral("Scene Memory"));

    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    const int changesBefore = host.console->storedChanges();
    entries.first()->trigger();
    ASSERT_TRUE(TestWait::waitUntil([&] { return !pages(QStringLiteral("SceneWindow")).isEmpty(); }));
    QWidget* page = pages(QStringLiteral("SceneWindow")).first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    page->activateWindow();
    auto* list = page->findChild<CPairedListWidge*>(QStringLiteral("cListInternal"));
    auto* extra = page->findChild<CPairedListWidge*>(QStringLiteral("cListInternal2"));
    auto* store = page->findChild<COnOffButton*>(QStringLiteral("onoffStore"));
    ASSERT_TRUE(list && extra && store);
    QTest::qWait(300);
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(host.console->storedChanges(), changesBefore);

    CListWidgeItem* scene = list->rowOfNumber(5);
    ASSERT_TRUE(clickRow(list, scene));
    EXPECT_TRUE(extra->rows()[list->rows().indexOf(scene)]->isSelected());
    EXPECT_TRUE(store->isEnabled());
    ASSERT_NO_FATAL_FAILURE(expectOneStore(store, "SCENE___", 5));

    // A scene stored on the console: the console lists show it after the
    // page's delay.
    const QList<CListWidgeItem*> rows = list->rows();
    const auto empty = std::find_if(rows.rbegin(), rows.rend(), [](CListWidgeItem* r) { return !r->isValid(); });
    ASSERT_NE(empty, rows.rend());
    CListWidgeItem* target = *empty;
    ASSERT_NO_FATAL_FAILURE(expectNoRepaintPending(page));
    RefreshWatch watch(page);
    NS_SyncUtil::TFunctionMsg stored;
    stored.name = "LibStr__";
    stored.kind = "SCENE___";
    stored.pairs = {std::uint16_t(target->getItemNo()), 0};
    ASSERT_EQ(host.console->libraryChangeOnConsole(stored), 0);
    ASSERT_TRUE(TestWait::waitUntil([&] { return target->isValid(); }));
    ASSERT_NO_FATAL_FAILURE(expectOneRepaintByTheDelay(watch));
    // The picture shows the stored scene selected on both lists.
    list->scrollToItem(scene);
    QTest::qWait(100);
    ASSERT_NO_FATAL_FAILURE(PluginTest::saveWindowPicture(*page, QStringLiteral(RX8C_ARTEFACT_DIR "/liblist"),
                                                          QStringLiteral("liblist_scene_page_online")));
}

// A scene stored into the file through the extra list leaves the file
// unsaved: File > New asks about the scene file once (the page's own discard
// question is not asked again) and then closes the page.
// SAVE AS on the scene page over an existing scene file asks before the
// file is replaced, about the very name written, whether the name is typed
// with its extension or without: No leaves the file's bytes as they were
// (the dialog stays and is cancelled) and the page's file named and marked
// as it was; Yes replaces it.
TEST_F(LibListPluginEndToEnd, SaveAsOverAnExistingFileAsksAboutTheNameItWrites)
{
    using Dialogs = TestDialogs::DialogsInTurn;
    QWidget* page = open(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    auto* consoleList = page->findChild<CPairedListWidge*>(QStringLiteral("cListInternal"));
    auto* fileList = page->findChild<CPairedListWidge*>(QStringLiteral("cListFile"));
    auto* name = page->findChild<CLabelDisplay*>(QStringLiteral("lblDisplay"));
    auto* saveAs = page->findChild<COnOffButton*>(QStringLiteral("onoffFileSaveAs"));
    ASSERT_TRUE(consoleList && fileList && name && saveAs);
    IMemAPIxtnd* xtnd = host.api->MAPI_xtndInterface(nullptr);
    ASSERT_NE(xtnd, nullptr);
    // The button takes no second press until the delay after its release
    // has ended.
    const auto clickSaveAs = [saveAs] {
        ASSERT_TRUE(TestWait::waitUntil([saveAs] { return !saveAs->isClicked(); }));
        QTest::mouseClick(saveAs, Qt::LeftButton);
    };
    QTemporaryDir dir;
    {
        Dialogs save({Dialogs::file(dir.filePath(QStringLiteral("sc1")))});
        ASSERT_NO_FATAL_FAILURE(clickSaveAs());
        ASSERT_EQ(save.fileDialogs, 1);
    }
    const auto bytesOf = [&](const char* file) {
        QFile f(dir.filePath(QString::fromLatin1(file)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf("sc1.RQ8");
    ASSERT_FALSE(before.isEmpty());
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);

    // A file scene from one of the console's: a save would now write other
    // bytes, and the file is marked.
    const QList<CListWidgeItem*> consoleRows = consoleList->rows();
    const auto withData =
        std::find_if(consoleRows.begin(), consoleRows.end(), [](CListWidgeItem* r) { return r->isValid(); });
    ASSERT_NE(withData, consoleRows.end());
    QByteArray data;
    ASSERT_TRUE((*withData)->getBuffer(data));
    ASSERT_GT(fileList->rows().size(), 2);
    fileList->rows()[2]->setBuffer(data);
    ASSERT_TRUE(xtnd->MAPI_libFileDirty(kScene, nullptr));

    for (const char* typed : {"sc1", "sc1.RQ8"}) {
        SCOPED_TRACE(typed);
        Dialogs answers({Dialogs::file(QString::fromLatin1(typed)), Dialogs::box(QMessageBox::No)});
        ASSERT_NO_FATAL_FAILURE(clickSaveAs());
        EXPECT_EQ(answers.texts, QStringList {QStringLiteral("sc1.RQ8 already exists.\nDo you want to replace it?")})
            << answers.texts.join('|').toStdString();
        EXPECT_EQ(answers.leftOpen, 1);
        EXPECT_EQ(bytesOf("sc1.RQ8"), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
        EXPECT_TRUE(xtnd->MAPI_libFileDirty(kScene, nullptr));
        EXPECT_TRUE(paints(*name, QStringLiteral("sc1.RQ8")));
    }
    Dialogs answers({Dialogs::file(QStringLiteral("sc1")), Dialogs::box(QMessageBox::Yes)});
    ASSERT_NO_FATAL_FAILURE(clickSaveAs());
    EXPECT_EQ(answers.texts.size(), 1);
    EXPECT_NE(bytesOf("sc1.RQ8"), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
    EXPECT_FALSE(xtnd->MAPI_libFileDirty(kScene, nullptr));
}

// SAVE AS of a gate library file that the disk takes only in part (a
// file-size limit a few bytes below the file's size, which a buffered writer
// loses at its close): over the page's own file (the replace question
// answered Yes) and under a new name. Each is reported with its reason in
// words and changes nothing: the file byte for byte as it was (or absent),
// nothing left beside it, and the page's file named and marked as before.
TEST_F(LibListPluginEndToEnd, ASaveAsTheDiskTakesOnlyInPartIsReportedAndChangesNothing)
{
    using Dialogs = TestDialogs::DialogsInTurn;
    constexpr int kGate = 7;
    QWidget* page = open(kGate + 1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    auto* consoleList = page->findChild<CListWidge*>(QStringLiteral("cListInternal"));
    auto* fileList = page->findChild<CListWidge*>(QStringLiteral("cListFile"));
    auto* name = page->findChild<CLabelDisplay*>(QStringLiteral("lblDisplay"));
    auto* saveAs = page->findChild<COnOffButton*>(QStringLiteral("onoffFileSaveAs"));
    ASSERT_TRUE(consoleList && fileList && name && saveAs);
    IMemAPIxtnd* xtnd = host.api->MAPI_xtndInterface(nullptr);
    ASSERT_NE(xtnd, nullptr);
    const auto clickSaveAs = [saveAs] {
        ASSERT_TRUE(TestWait::waitUntil([saveAs] { return !saveAs->isClicked(); }));
        QTest::mouseClick(saveAs, Qt::LeftButton);
    };
    // Two file entries from the console's first.
    QList<QByteArray> consoleData;
    for (CListWidgeItem* row : consoleList->rows()) {
        QByteArray data;
        if (row->isValid() && row->getBuffer(data) && !consoleData.contains(data))
            consoleData << data;
    }
    ASSERT_GE(consoleData.size(), 2);
    ASSERT_EQ(consoleData[0].size(), consoleData[1].size());
    ASSERT_GT(fileList->rows().size(), 3);
    fileList->rows()[0]->setBuffer(consoleData[0]);
    fileList->rows()[3]->setBuffer(consoleData[0]);
    QTemporaryDir dir;
    {
        Dialogs save({Dialogs::file(dir.filePath(QStringLiteral("g1")))});
        ASSERT_NO_FATAL_FAILURE(clickSaveAs());
        ASSERT_EQ(save.fileDialogs, 1);
    }
    const auto bytesOf = [&](const QString& file) {
        QFile f(dir.filePath(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray saved = bytesOf(QStringLiteral("g1.RQ8"));
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_FALSE(xtnd->MAPI_libFileDirty(kGate, nullptr));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Another entry of the same size: a save would write other bytes, as
    // many.
    fileList->rows()[3]->setBuffer(consoleData[1]);
    ASSERT_TRUE(xtnd->MAPI_libFileDirty(kGate, nullptr));
    const QList<QByteArray> rows = LibListTest::fileRowContents(*fileList);

    const struct {
        const char* what;
        QList<Dialogs::Step> steps;
        const char* file;
    } cases[] = {
        {"over its own file", {Dialogs::file(QStringLiteral("g1")), Dialogs::box(QMessageBox::Yes)}, "g1.RQ8"},
        {"under a new name", {Dialogs::file(QStringLiteral("g2"))}, "g2.RQ8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = QString::fromLatin1(c.file);
        const QByteArray before = bytesOf(file);
        Dialogs dialogs(QList<Dialogs::Step>(c.steps) << Dialogs::box(QMessageBox::Ok));
        {
            const TestDisk::FileSizeLimit limit(saved.size() - 6);
            ASSERT_TRUE(limit.set());
            ASSERT_NO_FATAL_FAILURE(clickSaveAs());
        }
        EXPECT_EQ(dialogs.unexpected, 0);
        ASSERT_FALSE(dialogs.texts.isEmpty());
        EXPECT_EQ(dialogs.texts.last(), QStringLiteral("The library file could not be saved.\nFile too large."));
        EXPECT_TRUE(bytesOf(file) == before) << bytesOf(file).size() << " bytes, " << before.size() << " before";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
        EXPECT_TRUE(xtnd->MAPI_libFileDirty(kGate, nullptr));
        EXPECT_TRUE(paints(*name, QStringLiteral("g1.RQ8")));
        EXPECT_EQ(LibListTest::fileRowContents(*fileList), rows);
    }
}

TEST_F(LibListPluginEndToEnd, FileNewAsksAboutAnUnsavedSceneFile)
{
    QWidget* page = open(1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    page->activateWindow();
    auto* fileList = page->findChild<CPairedListWidge*>(QStringLiteral("cListFile2"));
    auto* store = page->findChild<COnOffButton*>(QStringLiteral("onoffStore"));
    ASSERT_TRUE(fileList && store);
    CListWidgeItem* row = fileList->rows().value(3);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->isValid());
    ASSERT_TRUE(clickRow(fileList, row));
    {
        DialogAnswers answers;
        QTest::mouseClick(store, Qt::LeftButton);
        ASSERT_TRUE(TestWait::waitUntil([&] { return row->isValid(); }));
    }
    auto* session = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(host.api->MAPI_qself());
    ASSERT_NE(session, nullptr);
    session->DSL_setDocumentDirty(false);

    using Answers = QList<QMessageBox::StandardButton>;
    TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Yes});
    host.session()->mainWindow()->findChild<QAction*>(QStringLiteral("newSessionAction"))->trigger();
    EXPECT_EQ(dialogs.texts,
              QStringList {QStringLiteral("Library file has been modified. Close Current Session anyway?\n\n(Scene)")});
    EXPECT_TRUE(TestWait::waitUntil([&] { return pages(QStringLiteral("SceneWindow")).isEmpty(); }));
}

// An output channel entry of a matrix channel is smaller than one of a mix
// channel. Moved in the console list, stored over and undone, or dropped
// from the file list, it is written back whole: nothing is lost in the
// editor's memory or on the console.
TEST_F(LibListPluginEndToEnd, AnEntryStoredFromAMatrixChannelIsNeverLost)
{
    constexpr int kOutputChannel = 4;
    QWidget* page = open(kOutputChannel + 1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    page->activateWindow();
    auto* list = page->findChild<CListWidge*>(QStringLiteral("cListInternal"));
    auto* fileList = page->findChild<CListWidge*>(QStringLiteral("cListFile"));
    auto* store = page->findChild<COnOffButton*>(QStringLiteral("onoffStore"));
    auto* undo = page->findChild<COnOffButton*>(QStringLiteral("onoffUndo"));
    ASSERT_TRUE(list && fileList && store && undo);
    IMemAPI& api = *host.api;
    // Clicks apart enough not to be taken for a double click.
    const auto click = [](COnOffButton* button) {
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto entry = [](CListWidge* from, int number) {
        QByteArray data;
        if (CListWidgeItem* row = from->rowOfNumber(number))
            row->getBuffer(data);
        return data;
    };
    // The entries written go to the console with the host's transfer
    // dialog, which closes itself once it went well: the editor's memory
    // holds the entries, and the console has them too.
    const auto holds = [&](const std::map<int, QByteArray>& expected) {
        for (const auto& [number, bytes] : expected) {
            EXPECT_EQ(entry(list, number), bytes) << "entry " << number;
            EXPECT_TRUE(TestWait::waitUntil(
                [&] { return host.console->consoleLibraryData(kOutputChannel, number) == bytes; }))
                << "entry " << number << " on the console";
        }
        EXPECT_TRUE(TestWait::waitUntil([] { return !QApplication::activeModalWidget(); }));
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page->window()));
    };
    IMemAPI::TLibData limits;
    ASSERT_EQ(api.MAPI_getLibInfo(kOutputChannel, 1, nullptr, &limits, false, 0), kOk);
    // Entries a to a + 4 ("2" to "6"), a + 2 from a matrix channel.
    const int a = int(limits.readOnlyMax) + 2;

    DialogAnswers answers;
    std::map<int, QByteArray> stored;
    for (int n = a; n <= a + 4; ++n) {
        ASSERT_TRUE(n == a + 2 ? LibListTest::selectMatrix(api, 1) : LibListTest::selectMix(api, n - a));
        ASSERT_TRUE(clickRow(list, list->rowOfNumber(n))) << n;
        click(store);
        ASSERT_TRUE(TestWait::waitUntil([&] { return list->rowOfNumber(n)->isValid(); })) << n;
        list->rowOfNumber(n)->setVal(1, QStringLiteral("Entry %1").arg(n));
        stored[n] = entry(list, n);
        ASSERT_TRUE(stored[n].startsWith(QStringLiteral("Entry %1").arg(n).toLatin1())) << n;
    }
    ASSERT_EQ(stored[a + 2].at(19), 1) << "the matrix column";
    ASSERT_EQ(stored[a].at(19), 0) << "the mix column";

    // Rows "2" and "3" dragged below row "6".
    ASSERT_TRUE(clickRow(list, list->rowOfNumber(a)));
    list->setRowSelected(list->rowOfNumber(a + 1), true);
    bool move = false;
    std::unique_ptr<QMimeData> moved(list->makeDragData(&move));
    ASSERT_TRUE(moved && move);
    list->scrollToItem(list->rowOfNumber(a + 4));
    const QRect six = list->visualItemRect(list->rowOfNumber(a + 4));
    ASSERT_TRUE(list->handleDragMove(QPoint(six.center().x(), six.bottom() - 1), moved.get(), list, false));
    list->handleDrop(moved.get(), list);
    holds({{a, stored[a + 2]}, {a + 1, stored[a + 3]}, {a + 2, stored[a + 4]}, {a + 3, stored[a]},
           {a + 4, stored[a + 1]}});
    // Undone, every entry is back in its place.
    ASSERT_TRUE(clickRow(list, list->rowOfNumber(a)));
    click(undo);
    holds(stored);

    // A mix channel stored over the matrix channel's entry, undone.
    ASSERT_TRUE(LibListTest::selectMix(api, 0));
    ASSERT_TRUE(clickRow(list, list->rowOfNumber(a + 2)));
    click(store);
    ASSERT_TRUE(TestWait::waitUntil([&] { const QByteArray now = entry(list, a + 2); return now.size() > 19 && now[19] == 0; }));
    click(undo);
    holds({{a + 2, stored[a + 2]}});

    // A matrix channel stored into the file list and dropped onto entry "5".
    ASSERT_TRUE(LibListTest::selectMatrix(api, 3));
    CListWidgeItem* fileRow = fileList->rows().value(0);
    ASSERT_TRUE(clickRow(fileList, fileRow));
    click(store);
    ASSERT_TRUE(TestWait::waitUntil([&] { return fileRow->isValid(); }));
    const QByteArray filed = entry(fileList, fileRow->getItemNo());
    ASSERT_GT(filed.size(), 19);
    ASSERT_EQ(filed[19], 1) << "the matrix column";
    std::unique_ptr<QMimeData> dropped(fileList->makeDragData());
    ASSERT_TRUE(dropped);
    list->scrollToItem(list->rowOfNumber(a + 3));
    const QPoint five = list->visualItemRect(list->rowOfNumber(a + 3)).center();
    ASSERT_TRUE(list->handleDragMove(five, dropped.get(), fileList, true));
    list->handleDrop(dropped.get(), fileList);
    holds({{a + 3, filed}});
    for (const QString& box : answers.boxes)
        EXPECT_TRUE(box.startsWith(QStringLiteral("Store to"))) << box.toStdString();
}
