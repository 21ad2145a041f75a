// The session file in the running host with its test console: File > Save
// Session As... writes the session, New Session resets the memory and closes
// the windows, Open Session... brings back the key selections, the library
// data and the open windows with their own state (the selected channel's
// locked view on its channel); the title names the session and marks
// unsaved changes (library edits in the editor or on the console among
// them); a session with unsaved changes is not dropped by New, Open or
// quitting without the user's consent, nor are library files with unsaved
// changes (every way of quitting asks about them as New does); a New
// refused at either question changes nothing, and an Open or a quit that
// does not go through keeps what was let go for it marked. Save Session
// As asks before it replaces a file, about the name it writes.

#include "tests/common/filesizelimit.h"
#include "tests/common/linksettled.h"
#include "tests/host/closequerywindow.h"
#include "tests/host/testconsolehost.h"
#include "tests/mixcore/consolefile/imagebytes.h"

#include "host/clientservices.h"
#include "host/mainwindow.h"
#include "host/sessionmenu.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "parambind/imemapixtnd.h"
#include <QPushButton>

#include "tests/common/questionanswer.h"
#include "mixcore/library/libkinds.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/link/coding/functioncoding.h"
#include "testconsole/libraryfill.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QCoreApplication>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QMdiArea>
#include <QMap>
#include <QMdiSubWindow>
#include <QTest>

#include <functional>
#include <vector>

namespace {

const QUuid kSelectedChannel(QStringLiteral("{95304B36-33F5-4803-B8D7-8DFFC9E2C22B}"));
// A session file's console data follow its version record (70 bytes) and
// their length.
constexpr qsizetype kImageAt = 74;
constexpr int kGate = 7;
constexpr unsigned char kGateRecord = 0x32;
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectSelCh = 15;
constexpr short kEditedElement = 39;

// Answers the next file dialog with a path.
struct FileAnswer {
    QTimer poll;
    bool asked = false;
    void answerNext(const QString& path)
    {
        QObject::connect(&poll, &QTimer::timeout, &poll, [this, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            asked = true;
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
        poll.start(10);
    }
};

class SessionEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(host.start());
        companion = qobject_cast<CorvoIMemAPIQObject*>(host.api->MAPI_qself());
        ASSERT_NE(companion, nullptr);
        menu = host.session()->mainWindow()->findChild<SessionMenu*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { host.stop(); }
    MainWindow* window() const { return host.session()->mainWindow(); }
    QStringList openWindows() const
    {
        QStringList open;
        for (QMdiSubWindow* sub : window()->workspace()->subWindowList())
            if (sub->widget())
                open.append(sub->widget()->windowTitle());
        return open;
    }
    QWidget* openLockedView(int channel)
    {
        QWidget* locked = nullptr;
        EXPECT_EQ(host.session()->clientServices()->CS_startWidget(&kSelectedChannel, 2, &locked, 0, 1), kOk);
        if (locked)
            locked->setProperty("channel", channel);
        return locked;
    }
    // An edit of a channel's value (key selections leave the session as it is).
    void makeDirty()
    {
        companion->api()->MAPI_setCurrentEffectUnit(6, IMemAPI::ePostToConsole);
        const int value = host.memory(kEditedElement, 0, 5);
        const int max = host.api->MAPI_getIndParamMax(kEditedElement, 0, 5, nullptr);
        ASSERT_EQ(host.api->MAPI_setIndParam(kEditedElement, 0, 5, value == max ? value - 1 : value + 1, 0x1FFF,
                                             IMemAPI::ePostToConsole),
                  kOk);
        menu->refresh();
        ASSERT_TRUE(companion->DSL_documentDirty());
    }
    // The input channel library's file is left with unsaved changes (its
    // page gone) in a session that holds none: the console's answers to the
    // editor's start have arrived and been taken in first. Call through
    // ASSERT_NO_FATAL_FAILURE.
    void leaveInputChannelFileUnsaved()
    {
        xtnd = host.api->MAPI_xtndInterface(nullptr);
        ASSERT_NE(xtnd, nullptr);
        ASSERT_EQ(xtnd->MAPI_setLibFileDirty(kInputChannel, true), kOk);
        ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
        QCoreApplication::sendPostedEvents();
        companion->DSL_setDocumentDirty(false);
        menu->refresh();
    }
    static QString inputChannelFileQuestion()
    {
        return QStringLiteral("Library file has been modified. Close Current Session anyway?\n\n(Input Channel)");
    }
    static constexpr int kInputChannel = 3;
    IMemAPIxtnd* xtnd = nullptr;

    TestConsoleHost host;
    CorvoIMemAPIQObject* companion = nullptr;
    SessionMenu* menu = nullptr;
    // Every library of the editor holding entries of its own, current data
    // and slot-card blocks.
    void fillLibraries(std::uint32_t seed)
    {
        LibraryFill::Options options;
        options.seed = seed;
        options.entriesPerLibrary = 2;
        const LibraryFill::Result result = LibraryFill::fillLibraries(LibraryFill::editorSide(*host.api), options);
        ASSERT_EQ(result.failure, 0);
        ASSERT_FALSE(result.written.isEmpty());
        filled = result.written;
    }
    // Whether the session carries a filled block: every stored entry and
    // slot-card block, and the current data of the rows that go to a file.
    static bool inSession(const LibraryFill::Filled& block)
    {
        bool current = false;
        for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
            if (row->kindNumber != block.kind || row->currentDataCount <= 0)
                continue;
            const bool inRow = block.index >= row->currentDataIndex
                && block.index < row->currentDataIndex + row->currentDataCount;
            current = current || inRow;
            if (inRow && (row->transferMask & LibTransfer::kCurrentToFile))
                return true;
        }
        return !current;
    }
    // The editor's data of every filled block the session carries.
    QList<QByteArray> libraryData() const
    {
        const LibraryFill::Side editor = LibraryFill::editorSide(*host.api);
        QList<QByteArray> data;
        for (const LibraryFill::Filled& block : filled)
            data.append(inSession(block) ? editor.read(block.kind, block.index) : QByteArray());
        return data;
    }
    // The filled blocks whose data differ from data ("kind.index ...").
    std::string differing(const QList<QByteArray>& data) const
    {
        const QList<QByteArray> now = libraryData();
        std::string out;
        for (qsizetype i = 0; i < filled.size() && i < data.size(); ++i)
            if (now.at(i) != data.at(i))
                out += std::to_string(filled.at(i).kind) + "." + std::to_string(filled.at(i).index) + " ";
        return out;
    }
    QList<LibraryFill::Filled> filled;
    QTemporaryDir dir;
};

TEST_F(SessionEndToEnd, ASavedSessionOpensAgainWithItsWindows)
{
    ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectSelCh, 0, 4));
    ASSERT_TRUE(TestWait::waitUntil([&] { return host.memory(kBackupKeySelect, kKeySelectSelCh, 0) == 4; }));
    companion->api()->MAPI_setCurrentEffectUnit(3, IMemAPI::ePostToConsole);
    ASSERT_NE(openLockedView(70), nullptr);
    ASSERT_NO_FATAL_FAILURE(fillLibraries(5));
    const QList<QByteArray> savedData = libraryData();

    const QString path = dir.filePath(QStringLiteral("show"));
    FileAnswer saveAs;
    saveAs.answerNext(path);
    menu->saveAsAction()->trigger();
    ASSERT_TRUE(saveAs.asked);
    QFile file(path + QStringLiteral(".VTE"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(12) == QByteArray::fromHex("000000030000003E00560065"));
    file.close();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("show[*] - RX8CV2 Editor"));
    EXPECT_FALSE(window()->isWindowModified());

    // A new session: the windows close, the memory is at its defaults.
    menu->newAction()->trigger();
    EXPECT_TRUE(TestWait::waitUntil([&] { return openWindows().isEmpty(); }));
    EXPECT_NE(companion->api()->MAPI_selectedEffectUnit(nullptr), 3);
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Untitled[*] - RX8CV2 Editor"));
    EXPECT_NE(libraryData(), savedData) << "a new session starts with the memory's own libraries";

    FileAnswer open;
    open.answerNext(path + QStringLiteral(".VTE"));
    menu->openAction()->trigger();
    ASSERT_TRUE(open.asked);
    EXPECT_EQ(companion->api()->MAPI_selectedEffectUnit(nullptr), 3);
    EXPECT_EQ(host.memory(kBackupKeySelect, kKeySelectSelCh, 0), 4);
    QWidget* restored = nullptr;
    ASSERT_EQ(host.session()->clientServices()->CS_findWidget(&kSelectedChannel, 2, &restored), kOk);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->property("channel").toInt(), 70);
    EXPECT_EQ(differing(savedData), "") << "every entry, current data and slot-card block comes back";
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("show[*] - RX8CV2 Editor"));
}

// A session of library entries and current data saved and opened again,
// with the link quiet after each step: the synchronisation that follows the
// load has been sent, the console's answers have been taken in, and what the
// editor marked for the console has gone.
class SessionOpenedAgain : public SessionEndToEnd {
protected:
    bool quiet()
    {
        const bool settled = TestWait::linkSettled(*host.api, *host.console);
        menu->refresh();
        return settled;
    }
    // Call through ASSERT_NO_FATAL_FAILURE.
    void saveAndOpen(const QString& name)
    {
        ASSERT_NO_FATAL_FAILURE(fillLibraries(5));
        ASSERT_TRUE(quiet());
        const QString path = dir.filePath(name);
        FileAnswer saveAs;
        saveAs.answerNext(path);
        menu->saveAsAction()->trigger();
        ASSERT_TRUE(saveAs.asked);
        ASSERT_FALSE(companion->DSL_documentDirty());
        FileAnswer open;
        open.answerNext(path + QStringLiteral(".VTE"));
        menu->openAction()->trigger();
        ASSERT_TRUE(open.asked);
        ASSERT_TRUE(quiet());
    }
};

// A session opened and left alone holds no change: the title is unmarked
// and File > Quit asks nothing.
TEST_F(SessionOpenedAgain, LeftAloneItIsUnmodified)
{
    ASSERT_NO_FATAL_FAILURE(saveAndOpen(QStringLiteral("s1")));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("s1[*] - RX8CV2 Editor"));
    EXPECT_FALSE(window()->isWindowModified());
    EXPECT_FALSE(companion->DSL_documentDirty());

    QAction* quit = window()->findChild<QAction*>(QStringLiteral("quitAction"));
    ASSERT_NE(quit, nullptr);
    TestDialogs::QuestionAnswer question;
    question.answerNext(QMessageBox::Cancel);
    quit->trigger();
    EXPECT_FALSE(question.asked) << question.text.toStdString();
    EXPECT_FALSE(window()->isVisible());
}

// After the load the console sends a fader: the value the editor holds
// already (as an echo would) leaves the session unmarked, another value
// marks it.
TEST_F(SessionOpenedAgain, OnlyAValueTheConsoleChangesMarksIt)
{
    ASSERT_NO_FATAL_FAILURE(saveAndOpen(QStringLiteral("s1")));
    const int held = host.memory(kEditedElement, 0, 5);
    const struct {
        const char* what;
        int value;
        bool marks;
    } cases[] = {
        {"the value the editor holds", held, false},
        {"another value", held == 0 ? 1 : held - 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(companion->DSL_documentDirty());
        const int before = host.console->deliveredCount();
        ASSERT_TRUE(host.console->changeOnConsole(kEditedElement, 0, 5, c.value));
        ASSERT_TRUE(TestWait::waitUntil([&] { return host.console->deliveredCount() > before; }));
        ASSERT_TRUE(quiet());
        EXPECT_EQ(host.memory(kEditedElement, 0, 5), c.value);
        EXPECT_EQ(companion->DSL_documentDirty(), c.marks);
        EXPECT_EQ(window()->isWindowModified(), c.marks);
    }
}

TEST_F(SessionEndToEnd, ASessionWithUnsavedChangesIsNotDroppedWithoutConsent)
{
    ASSERT_NO_FATAL_FAILURE(makeDirty());
    EXPECT_TRUE(window()->isWindowModified());

    // New, refused: nothing is reset.
    {
        TestDialogs::QuestionAnswer question;
        question.answerNext(QMessageBox::Cancel);
        menu->newAction()->trigger();
        EXPECT_TRUE(question.asked);
        EXPECT_EQ(companion->api()->MAPI_selectedEffectUnit(nullptr), 6);
        EXPECT_TRUE(companion->DSL_documentDirty());
    }
    // Open, refused: no file is asked for.
    {
        TestDialogs::QuestionAnswer question;
        question.answerNext(QMessageBox::Cancel);
        FileAnswer never;
        never.answerNext(dir.filePath(QStringLiteral("none.VTE")));
        menu->openAction()->trigger();
        EXPECT_TRUE(question.asked);
        EXPECT_FALSE(never.asked);
        EXPECT_EQ(companion->api()->MAPI_selectedEffectUnit(nullptr), 6);
    }
    // Quitting, refused: the main window stays.
    {
        TestDialogs::QuestionAnswer question;
        question.answerNext(QMessageBox::Cancel);
        EXPECT_FALSE(window()->close());
        EXPECT_TRUE(question.asked);
        EXPECT_TRUE(window()->isVisible());
    }
    // New, saving first: the session is written, then reset.
    {
        TestDialogs::QuestionAnswer question;
        question.answerNext(QMessageBox::Save);
        FileAnswer saveAs;
        saveAs.answerNext(dir.filePath(QStringLiteral("kept")));
        menu->newAction()->trigger();
        EXPECT_TRUE(question.asked);
        EXPECT_TRUE(saveAs.asked);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("kept.VTE"))));
        EXPECT_NE(companion->api()->MAPI_selectedEffectUnit(nullptr), 6);
        EXPECT_FALSE(companion->DSL_documentDirty());
    }
    // Quitting, discarding: the window closes.
    ASSERT_NO_FATAL_FAILURE(makeDirty());
    {
        TestDialogs::QuestionAnswer question;
        question.answerNext(QMessageBox::Discard);
        EXPECT_TRUE(window()->close());
        EXPECT_TRUE(question.asked);
    }
}

// A library entry's title changed in the editor or on the console, or a
// scene cut from the console's list, leaves the session modified: the title
// bar marks it and quitting asks first.
TEST_F(SessionEndToEnd, ALibraryEditMakesQuittingAsk)
{
    constexpr int kInputEQ = 5;
    constexpr int kNumber = 60;
    constexpr int kScene = 0;
    constexpr int kSceneNumber = 7;
    CorvoIMemAPI* memApi = companion->api();
    QObject* entry = nullptr;
    ASSERT_EQ(memApi->MAPI_getLibInfo(kInputEQ, kNumber, &entry, nullptr, false, 0), kOk);
    ASSERT_NE(entry, nullptr);
    const auto consoleHasData = [&](int kind, int number) {
        return host.console->consoleLibrary(kind, [number](CLibraryBase& l) {
            return std::int32_t(l.HasValidData(std::uint16_t(number), false));
        }) == 1;
    };
    const auto titleIs = [&](const QString& title) {
        char text[17] = {};
        host.console->consoleLibrary(kInputEQ, [&](CLibraryBase& l) { return l.GetTitle(std::uint16_t(kNumber), text); });
        return QString::fromLatin1(text).trimmed() == title
            && entry->property("lib_title").toString().trimmed() == title;
    };
    const auto onTheConsole = [&](const char* name, const char* kind, std::vector<std::uint16_t> pairs,
                                  const QByteArray& text = {}) {
        NS_SyncUtil::TFunctionMsg message;
        message.name = name;
        message.kind = kind;
        message.pairs = std::move(pairs);
        message.text = text;
        return host.console->libraryChangeOnConsole(message);
    };
    entry->setProperty("lib_store", true);
    ASSERT_EQ(onTheConsole("LibStr__", "SCENE___", {kSceneNumber, 0}), 0);
    ASSERT_TRUE(TestWait::waitUntil([&] {
        return consoleHasData(kInputEQ, kNumber) && memApi->hasValidData(kScene, kSceneNumber);
    }));

    struct Case {
        const char* what;
        std::function<void()> edit;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"a title typed in the editor", [&] { entry->setProperty("lib_title", QStringLiteral("Typed Here")); },
         [&] { return titleIs(QStringLiteral("Typed Here")); }},
        {"a title set on the console",
         [&] { ASSERT_EQ(onTheConsole("LibTitl_", "INEQ____", {kNumber}, "From The Console"), 0); },
         [&] { return titleIs(QStringLiteral("From The Console")); }},
        {"a scene cut on the console", [&] { ASSERT_EQ(onTheConsole("LibCut__", "SCENE___", {kSceneNumber}), 0); },
         [&] { return !consoleHasData(kScene, kSceneNumber) && !memApi->hasValidData(kScene, kSceneNumber); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        companion->DSL_setDocumentDirty(false);
        menu->refresh();
        ASSERT_FALSE(window()->isWindowModified());
        c.edit();
        ASSERT_TRUE(TestWait::waitUntil(c.done));
        EXPECT_TRUE(TestWait::waitUntil([&] { return window()->isWindowModified(); }));
        TestDialogs::QuestionAnswer question;
        question.answerNext(QMessageBox::Cancel);
        EXPECT_FALSE(window()->close());
        EXPECT_TRUE(question.asked);
        EXPECT_TRUE(question.text.contains(QStringLiteral("unsaved changes"))) << question.text.toStdString();
        EXPECT_TRUE(window()->isVisible());
    }
}

// Quitting asks every editor window with unsaved work of its own; one that
// keeps it keeps the program open.
TEST_F(SessionEndToEnd, QuittingAsksTheEditorWindowsThatHoldUnsavedWork)
{
    auto* page = new CloseQueryWindow;
    window()->workspace()->addSubWindow(page)->show();
    // The session's own question first, when it has changes (they are let
    // go, at each quit).
    TestDialogs::DialogsInTurn session(
        {TestDialogs::DialogsInTurn::box(QMessageBox::Discard), TestDialogs::DialogsInTurn::box(QMessageBox::Discard)});
    EXPECT_FALSE(window()->close());
    EXPECT_EQ(page->asked, 1);
    EXPECT_TRUE(window()->isVisible());
    page->ready = true;
    EXPECT_TRUE(window()->close());
    EXPECT_EQ(page->asked, 2);
}

// A quit that an editor window stops (it keeps its own work) keeps the
// session as it was: the changes and the library file let go at the quit's
// questions are marked again, and the next way out asks about them again.
TEST_F(SessionEndToEnd, AQuitAWindowStopsKeepsTheSessionAndItsLibraryFileMarked)
{
    using Dialogs = TestDialogs::DialogsInTurn;
    ASSERT_NO_FATAL_FAILURE(leaveInputChannelFileUnsaved());
    auto* page = new CloseQueryWindow;
    window()->workspace()->addSubWindow(page)->show();
    ASSERT_NO_FATAL_FAILURE(makeDirty());
    {
        Dialogs quitting({Dialogs::box(QMessageBox::Yes), Dialogs::box(QMessageBox::Discard)});
        EXPECT_FALSE(window()->close());
        ASSERT_EQ(quitting.texts.size(), 2) << quitting.texts.join('|').toStdString();
        EXPECT_EQ(page->asked, 1);
    }
    EXPECT_TRUE(window()->isVisible());
    EXPECT_TRUE(window()->isWindowModified());
    EXPECT_TRUE(companion->DSL_documentDirty());
    EXPECT_TRUE(xtnd->MAPI_libFileDirty(kInputChannel, nullptr));

    page->ready = true;
    Dialogs quitting({Dialogs::box(QMessageBox::Yes), Dialogs::box(QMessageBox::Discard)});
    EXPECT_TRUE(window()->close());
    ASSERT_EQ(quitting.texts.size(), 2) << quitting.texts.join('|').toStdString();
    EXPECT_EQ(quitting.texts[0], inputChannelFileQuestion());
    EXPECT_TRUE(quitting.texts[1].contains(QStringLiteral("unsaved changes")));
    EXPECT_EQ(page->asked, 2);
}

// A library file with unsaved changes whose page is gone makes every way of
// quitting ask about it as File > New does: No keeps the program running and
// the file marked, and so does Yes when the session's own question that
// follows is cancelled; Yes and the session let go quit.
TEST_F(SessionEndToEnd, QuittingAsksAboutTheUnsavedLibraryFilesAsNewDoes)
{
    ASSERT_NO_FATAL_FAILURE(leaveInputChannelFileUnsaved());
    const QString question = inputChannelFileQuestion();
    using Answers = QList<QMessageBox::StandardButton>;
    QAction* quit = window()->findChild<QAction*>(QStringLiteral("quitAction"));
    ASSERT_NE(quit, nullptr);

    // Each way answers whether the main window went.
    struct Way {
        const char* what;
        std::function<bool()> quit;
    };
    const Way ways[] = {
        {"File > Quit", [&] { quit->trigger(); return !window()->isVisible(); }},
        {"the window's close box", [&] { return window()->close(); }},
        // The application's quit and the end of the desktop session close
        // every window this way.
        {"the application closing its windows", [&] {
             QApplication::closeAllWindows();
             return !window()->isVisible();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        window()->show(); // after a way that went through
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::No});
        EXPECT_FALSE(way.quit());
        EXPECT_EQ(dialogs.texts, QStringList {question}) << dialogs.texts.join('|').toStdString();
        EXPECT_TRUE(window()->isVisible());
        EXPECT_TRUE(xtnd->MAPI_libFileDirty(kInputChannel, nullptr));
    }

    ASSERT_NO_FATAL_FAILURE(makeDirty());
    {
        SCOPED_TRACE("the library files let go, the session's question cancelled");
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Yes, QMessageBox::Cancel});
        EXPECT_FALSE(window()->close());
        ASSERT_EQ(dialogs.texts.size(), 2);
        EXPECT_EQ(dialogs.texts[0], question);
        EXPECT_TRUE(window()->isVisible());
        EXPECT_TRUE(xtnd->MAPI_libFileDirty(kInputChannel, nullptr));
    }
    {
        SCOPED_TRACE("both let go");
        TestDialogs::QuestionsInTurn dialogs(Answers {QMessageBox::Yes, QMessageBox::Discard});
        EXPECT_TRUE(window()->close());
        ASSERT_EQ(dialogs.texts.size(), 2);
        EXPECT_EQ(dialogs.texts[0], question);
    }
}

// File > New refused changes nothing: answered No at the library files'
// question, the session stays unmodified; cancelled at the session's own
// question that follows a Yes, the session keeps its changes and the library
// file its mark. Either way the console is sent nothing.
TEST_F(SessionEndToEnd, ANewSessionRefusedChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(leaveInputChannelFileUnsaved());
    // The answers are clicked: a key would count as the user's activity,
    // which asks the console for its warnings.
    const auto newAnswered = [&](QList<QMessageBox::StandardButton> answers) {
        QStringList asked;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || answers.isEmpty() || !box->button(answers.first()))
                return;
            asked << box->text();
            box->button(answers.takeFirst())->click();
        });
        poll.start(10);
        menu->newAction()->trigger();
        return asked;
    };
    // Whatever the New left to run later has run, and the console's answers
    // have reached the editor.
    const auto settled = [&] {
        QCoreApplication::sendPostedEvents();
        const bool delivered = host.console->waitUntilDelivered(TestWait::kDeadlineMs);
        QCoreApplication::sendPostedEvents();
        menu->refresh();
        return delivered;
    };

    host.console->clearReceived();
    QStringList asked = newAnswered({QMessageBox::No});
    EXPECT_EQ(asked, QStringList {inputChannelFileQuestion()}) << asked.join('|').toStdString();
    ASSERT_TRUE(settled());
    EXPECT_EQ(host.console->receivedCount(), 0);
    EXPECT_FALSE(companion->DSL_documentDirty());
    EXPECT_FALSE(window()->isWindowModified());
    EXPECT_TRUE(xtnd->MAPI_libFileDirty(kInputChannel, nullptr));

    companion->DSL_setDocumentDirty(true);
    host.console->clearReceived();
    asked = newAnswered({QMessageBox::Yes, QMessageBox::Cancel});
    ASSERT_EQ(asked.size(), 2) << asked.join('|').toStdString();
    EXPECT_EQ(asked[0], inputChannelFileQuestion());
    ASSERT_TRUE(settled());
    EXPECT_EQ(host.console->receivedCount(), 0);
    EXPECT_TRUE(companion->DSL_documentDirty());
    EXPECT_TRUE(xtnd->MAPI_libFileDirty(kInputChannel, nullptr));
}

TEST_F(SessionEndToEnd, ABrokenSessionIsRefusedWithAMessageAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(fillLibraries(5));
    const QString goodPath = dir.filePath(QStringLiteral("good.VTE"));
    ASSERT_EQ(companion->DSL_saveFile(0, goodPath), kOk);
    QFile goodFile(goodPath);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray good = goodFile.readAll();
    // The head: version record, image length and image, three selections;
    // the preference section follows (version word, count, entries).
    quint32 imageLength = 0;
    QDataStream(good.mid(70, 4)) >> imageLength;
    const qsizetype prefsAt = kImageAt + qsizetype(imageLength) + 12;
    QByteArray prefsSpoilt = good;
    prefsSpoilt.replace(prefsAt + 4, 4, QByteArray(4, '\xFF'));
    // The gate library's part of the console data counting one entry fewer
    // than its table holds.
    QByteArray image = good.mid(kImageAt, qsizetype(imageLength));
    const qsizetype gates = ImageBytes::subFile(image, kGateRecord);
    ASSERT_GT(gates, 0);
    const int gateEntries = ImageBytes::entries(image, gates);
    ImageBytes::countOneEntryFewer(image, gates);
    QByteArray countsFewer = good;
    countsFewer.replace(kImageAt, image.size(), image);

    struct Case {
        const char* what;
        QByteArray bytes;
        QString says;
    };
    const Case cases[] = {
        {"cut in its console data", good.left(good.size() / 2), QStringLiteral("console data")},
        {"its preference section spoilt", prefsSpoilt, QStringLiteral("damaged")},
        {"its window section cut short", good.left(good.size() - 3), QStringLiteral("damaged")},
        {"a part of its console data counting one entry fewer than its table holds", countsFewer,
         QStringLiteral("The console file is damaged: the part at byte %1 counts %2 entries, its table holds %3.")
             .arg(gates)
             .arg(gateEntries - 1)
             .arg(gateEntries)},
    };
    ASSERT_NE(openLockedView(70), nullptr);
    companion->api()->MAPI_setCurrentEffectUnit(5, IMemAPI::ePostToConsole);
    // The memory holds other library data than the file.
    ASSERT_NO_FATAL_FAILURE(fillLibraries(6));
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("broken.VTE"));
        QFile::remove(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        companion->DSL_setDocumentDirty(false);
        const QList<QByteArray> before = libraryData();

        TestDialogs::QuestionAnswer warning;
        warning.answerNext(QMessageBox::Ok);
        FileAnswer open;
        open.answerNext(path);
        menu->openAction()->trigger();
        EXPECT_TRUE(open.asked) << c.what;
        EXPECT_TRUE(warning.asked) << c.what;
        EXPECT_TRUE(warning.text.contains(c.says)) << c.what << ": " << warning.text.toStdString();
        EXPECT_EQ(companion->api()->MAPI_selectedEffectUnit(nullptr), 5) << c.what;
        EXPECT_EQ(differing(before), "") << c.what;
        EXPECT_EQ(openWindows().size(), 1) << c.what;
        EXPECT_EQ(window()->windowTitle(), QStringLiteral("good[*] - RX8CV2 Editor")) << c.what;
    }
}

// A session whose gate record of entry 5 names another place (one byte of
// its index changed): entry 4, a factory preset, which the gate library
// keeps as the console made it, or index 517, no entry (the index of
// channel 5's current gate). Opened over the saved session gs, the file is
// opened in part: the message says so, names the record that was not
// loaded and says that what the file did not bring is as in a new session.
// The other records are loaded, the place the record names holds what the
// file gives it (the preset; channel 5's gate of the current scene), and
// entry 5 (the file has no record of it now) holds what a new session
// holds: nothing, not gs's entry. The session is that file now: its name in
// the title, marked modified (the memory does not hold all of it). File >
// Save Session asks nothing and writes that file: gs stays as it was saved.
// File > New Session and the same file opened again save the same session.
TEST_F(SessionEndToEnd, ASessionOpenedInPartIsThatFileAndSaveNeverWritesTheOneBefore)
{
    using Dialogs = TestDialogs::DialogsInTurn;
    IMemAPI::TLibData info;
    ASSERT_EQ(host.api->MAPI_getLibInfo(kGate, 0, nullptr, &info, false, kGateRecord), kOk);
    ASSERT_EQ(info.lowest, 1);
    ASSERT_EQ(info.readOnlyMax, 4) << "entries 1 to 4 are factory presets";
    const LibraryFill::Side editor = LibraryFill::editorSide(*host.api);
    ASSERT_NO_FATAL_FAILURE(fillLibraries(5));
    const QByteArray filed6 = editor.read(kGate, 6);
    ASSERT_FALSE(filed6.isEmpty());
    const QString goodPath = dir.filePath(QStringLiteral("B.VTE"));
    ASSERT_EQ(companion->DSL_saveFile(0, goodPath), kOk);
    QFile goodFile(goodPath);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray good = goodFile.readAll();
    const QByteArray image = good.mid(kImageAt);
    const qsizetype gates = ImageBytes::subFile(image, kGateRecord);
    ASSERT_GT(gates, 0);
    const qsizetype record5 = kImageAt + ImageBytes::entry(image, gates, 0);
    ASSERT_EQ(good.mid(record5, 2), QByteArray::fromHex("0005"));
    // What the file gives the places the record could name: the preset, and
    // channel 5's current gate through the current scene.
    const QByteArray filed5 = editor.read(kGate, 5);
    const QMap<int, QByteArray> placeInFile {{4, editor.read(kGate, 4)}, {517, editor.read(kGate, 517)}};
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    const struct {
        const char* what;
        const char* index; // the record's index, in hexadecimal
        int place;         // the gate library's index it names
        const char* named;
    } cases[] = {
        {"a factory preset", "0004", 4, "Gate Library entry 4 was not loaded: a factory preset, kept as the console made it."},
        {"channel 5's current gate", "0205", 517, "A Gate Library record for no entry (517) was not loaded."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bad = good;
        bad.replace(record5, 2, QByteArray::fromHex(c.index));
        const QString badPath = dir.filePath(QStringLiteral("Bbad.VTE"));
        const QString gsPath = dir.filePath(QStringLiteral("gs.VTE"));
        QFile::remove(badPath);
        QFile::remove(gsPath);
        QFile file(badPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bad), bad.size());
        file.close();

        // The session gs, of other data than the file.
        ASSERT_NO_FATAL_FAILURE(fillLibraries(6));
        {
            Dialogs save({Dialogs::file(dir.filePath(QStringLiteral("gs")))});
            menu->saveAsAction()->trigger();
            ASSERT_EQ(save.fileDialogs, 1);
        }
        ASSERT_EQ(window()->windowTitle(), QStringLiteral("gs[*] - RX8CV2 Editor"));
        const QByteArray gs = bytesOf(gsPath);
        ASSERT_FALSE(gs.isEmpty());
        const QByteArray held5 = editor.read(kGate, 5);
        ASSERT_FALSE(placeInFile.value(c.place).isEmpty());
        ASSERT_NE(placeInFile.value(c.place), filed5);
        ASSERT_FALSE(held5.isEmpty());
        ASSERT_NE(editor.read(kGate, 6), filed6);

        {
            Dialogs open({Dialogs::file(badPath), Dialogs::box(QMessageBox::Ok)});
            menu->openAction()->trigger();
            EXPECT_EQ(open.fileDialogs, 1);
            EXPECT_EQ(open.unexpected, 0);
            EXPECT_EQ(open.texts,
                      QStringList {QStringLiteral("The file \"%1\" was opened, but not all of it could be loaded.\n"
                                                  "%2\nThe other records were loaded; what the file did not bring "
                                                  "is as in a new session.")
                                       .arg(badPath, QLatin1String(c.named))})
                << open.texts.join('|').toStdString();
        }
        EXPECT_EQ(editor.read(kGate, c.place), placeInFile.value(c.place));
        EXPECT_EQ(editor.read(kGate, 5), QByteArray()) << "a new session's entry, not gs's";
        EXPECT_EQ(editor.read(kGate, 6), filed6);
        EXPECT_EQ(window()->windowTitle(), QStringLiteral("Bbad[*] - RX8CV2 Editor"));
        EXPECT_TRUE(window()->isWindowModified());

        // The console's answers to the synchronisation that follows the
        // load are in before the save.
        ASSERT_TRUE(TestWait::linkSettled(*host.api, *host.console));
        {
            Dialogs save({});
            menu->saveAction()->trigger();
            EXPECT_EQ(save.fileDialogs, 0);
            EXPECT_EQ(save.unexpected, 0) << save.texts.join('|').toStdString();
        }
        EXPECT_EQ(bytesOf(gsPath), gs);
        EXPECT_NE(bytesOf(badPath), bad) << "the session is saved as that file";
        EXPECT_EQ(window()->windowTitle(), QStringLiteral("Bbad[*] - RX8CV2 Editor"));
        EXPECT_FALSE(window()->isWindowModified());

        const QString againPath = dir.filePath(QStringLiteral("Bagain.VTE"));
        QFile::remove(againPath);
        QFile again(againPath);
        ASSERT_TRUE(again.open(QIODevice::WriteOnly));
        ASSERT_EQ(again.write(bad), bad.size());
        again.close();
        menu->newAction()->trigger();
        {
            Dialogs open({Dialogs::file(againPath), Dialogs::box(QMessageBox::Ok)});
            menu->openAction()->trigger();
            EXPECT_EQ(open.fileDialogs, 1);
            EXPECT_EQ(open.texts.size(), 1) << open.texts.join('|').toStdString();
        }
        ASSERT_TRUE(TestWait::linkSettled(*host.api, *host.console));
        {
            Dialogs save({});
            menu->saveAction()->trigger();
            EXPECT_EQ(save.unexpected, 0) << save.texts.join('|').toStdString();
        }
        EXPECT_TRUE(bytesOf(againPath) == bytesOf(badPath)) << "the session opened after gs is the one opened after New";
    }
}

// Edit > Undo never reaches across File > Open Session: an Open that takes
// a file in the session's place, whole or in part, leaves nothing to undo
// or redo, as New does, and Undo then changes nothing; one that takes no
// file (cancelled at its file dialog, or a file refused before anything of
// it is applied) keeps the history.
TEST_F(SessionEndToEnd, OpenSessionEndsTheUndoHistoryWhenAFileTakesTheSessionsPlace)
{
    using Dialogs = TestDialogs::DialogsInTurn;
    QAction* undo = window()->undoAction();
    QAction* redo = window()->redoAction();
    ASSERT_NO_FATAL_FAILURE(fillLibraries(5));
    const int saved = host.memory(kEditedElement, 0, 5) == 0 ? 1 : 0;
    ASSERT_EQ(host.api->MAPI_setIndParam(kEditedElement, 0, 5, saved, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    {
        Dialogs save({Dialogs::file(dir.filePath(QStringLiteral("u1")))});
        menu->saveAsAction()->trigger();
        ASSERT_EQ(save.fileDialogs, 1);
    }
    const QString u1 = dir.filePath(QStringLiteral("u1.VTE"));
    QFile savedFile(u1);
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    const QByteArray session = savedFile.readAll();
    // The same session cut in its console data, and with its gate record of
    // entry 5 under channel 5's current gate.
    const auto written = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? file.fileName() : QString();
    };
    const QByteArray image = session.mid(kImageAt);
    const qsizetype record5 = kImageAt + ImageBytes::entry(image, ImageBytes::subFile(image, kGateRecord), 0);
    ASSERT_EQ(session.mid(record5, 2), QByteArray::fromHex("0005"));
    QByteArray misplaced = session;
    misplaced.replace(record5, 2, QByteArray::fromHex("0205"));
    const QString cut = written("cut.VTE", session.left(session.size() / 2));
    const QString inPart = written("u1part.VTE", misplaced);

    // Two edits as a control makes them (the value before each kept for
    // undo), the second undone: there is something to undo and to redo.
    const auto undoRecord = [](int value) {
        auto* record = new QBuffer;
        QByteArray bytes;
        QDataStream(&bytes, QIODevice::WriteOnly) << qint16(5) << qint16(kEditedElement) << qint16(0) << qint32(value);
        record->setData(bytes);
        return record;
    };
    const auto edit = [&](int value) {
        ASSERT_EQ(host.api->MAPI_pushUndoObject(undoRecord(host.memory(kEditedElement, 0, 5))), kOk);
        ASSERT_EQ(host.api->MAPI_setIndParam(kEditedElement, 0, 5, value, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    };
    // The value an undo would bring back is neither the file's nor one the
    // console held.
    const int beforeEdits = saved + 5;
    const int first = saved + 10;
    const int second = saved + 20;
    const auto editTwiceAndUndo = [&] {
        ASSERT_EQ(host.api->MAPI_setIndParam(kEditedElement, 0, 5, beforeEdits, 0x1FFF, IMemAPI::ePostToConsole), kOk);
        ASSERT_NO_FATAL_FAILURE(edit(first));
        ASSERT_NO_FATAL_FAILURE(edit(second));
        ASSERT_TRUE(TestWait::waitUntil([&] { return undo->isEnabled(); }));
        undo->trigger();
        ASSERT_EQ(host.memory(kEditedElement, 0, 5), first);
        ASSERT_TRUE(TestWait::waitUntil([&] { return undo->isEnabled() && redo->isEnabled(); }));
        // The console has taken the edits.
        ASSERT_TRUE(TestWait::linkSettled(*host.api, *host.console));
        ASSERT_EQ(host.console->consoleValue(kEditedElement, 0, 5), first);
    };
    ASSERT_NO_FATAL_FAILURE(editTwiceAndUndo());

    const struct {
        const char* what;
        QString path; // empty: cancelled at the file dialog
        bool refused;
        const char* says;
    } kept[] = {
        {"cancelled at the file dialog", QString(), false, nullptr},
        {"a session cut in its console data", cut, true, "The console data of the file run past its end."},
    };
    for (const auto& c : kept) {
        SCOPED_TRACE(c.what);
        QList<Dialogs::Step> steps {Dialogs::box(QMessageBox::Discard), Dialogs::file(c.path)};
        if (c.refused)
            steps << Dialogs::box(QMessageBox::Ok);
        Dialogs open(steps);
        menu->openAction()->trigger();
        EXPECT_EQ(open.unexpected, 0) << open.texts.join('|').toStdString();
        if (c.says)
            EXPECT_TRUE(open.texts.last().contains(QLatin1String(c.says))) << open.texts.join('|').toStdString();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(undo->isEnabled());
        EXPECT_TRUE(redo->isEnabled());
        EXPECT_EQ(host.memory(kEditedElement, 0, 5), first);
    }

    const struct {
        const char* what;
        QString path;
        bool inPart;
    } replaced[] = {
        {"the session u1", u1, false},
        {"a session that loads in part", inPart, true},
    };
    for (const auto& c : replaced) {
        SCOPED_TRACE(c.what);
        if (!undo->isEnabled())
            ASSERT_NO_FATAL_FAILURE(editTwiceAndUndo());
        QList<Dialogs::Step> steps {Dialogs::box(QMessageBox::Discard), Dialogs::file(c.path)};
        if (c.inPart)
            steps << Dialogs::box(QMessageBox::Ok);
        Dialogs open(steps);
        menu->openAction()->trigger();
        EXPECT_EQ(open.unexpected, 0) << open.texts.join('|').toStdString();
        EXPECT_TRUE(TestWait::waitUntil([&] { return !undo->isEnabled() && !redo->isEnabled(); }));
        EXPECT_TRUE(TestWait::linkSettled(*host.api, *host.console));
        menu->refresh();
        const int opened = host.memory(kEditedElement, 0, 5);
        const int onTheConsole = host.console->consoleValue(kEditedElement, 0, 5);
        EXPECT_EQ(window()->isWindowModified(), c.inPart);

        // Ctrl+Z and Undo: nothing to undo or redo, the value stays, on the
        // console too, and so does the session's mark.
        QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
        undo->trigger();
        EXPECT_EQ(host.session()->memApiHost()->undo(), kFailure);
        EXPECT_EQ(host.session()->memApiHost()->redo(), kFailure);
        EXPECT_TRUE(TestWait::linkSettled(*host.api, *host.console));
        EXPECT_EQ(host.memory(kEditedElement, 0, 5), opened);
        EXPECT_EQ(host.console->consoleValue(kEditedElement, 0, 5), onTheConsole);
        menu->refresh();
        EXPECT_EQ(window()->isWindowModified(), c.inPart);
    }
}

// An Open that let the session's unsaved changes go, and the library files'
// (answered Yes, then Discard), but took no file in their place: cancelled
// at its file dialog, or the file chosen refused by its check before
// anything of it was applied. The session keeps its name, its changes and
// its mark, and the library file its mark: File > Quit asks about both
// again.
TEST_F(SessionEndToEnd, AnOpenThatTakesNoFileKeepsTheSessionAndItsLibraryFileMarked)
{
    using Dialogs = TestDialogs::DialogsInTurn;
    QAction* quit = window()->findChild<QAction*>(QStringLiteral("quitAction"));
    ASSERT_NE(quit, nullptr);
    {
        Dialogs save({Dialogs::file(dir.filePath(QStringLiteral("r1")))});
        menu->saveAsAction()->trigger();
        ASSERT_EQ(save.fileDialogs, 1);
    }
    QFile savedFile(dir.filePath(QStringLiteral("r1.VTE")));
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    const QByteArray saved = savedFile.readAll();
    ASSERT_EQ(window()->windowTitle(), QStringLiteral("r1[*] - RX8CV2 Editor"));
    const QString sessionQuestion =
        QStringLiteral("The document \"r1.VTE\" has unsaved changes.\nDo you want to save them?");

    // A session cut in its console data, and the session of another program
    // (its version record names it).
    const auto utf16 = [](const char* text) {
        QByteArray bytes;
        for (const char* c = text; *c; ++c)
            bytes.append('\0').append(*c);
        return bytes;
    };
    QByteArray otherProgram = saved;
    ASSERT_TRUE(otherProgram.contains(utf16("RX8CV2 Editor")));
    otherProgram.replace(utf16("RX8CV2 Editor"), utf16("RX8CV2 Mixer!"));
    const auto written = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? file.fileName() : QString();
    };
    const struct {
        const char* what;
        QString path;
        const char* says;
    } cases[] = {
        {"cancelled at the file dialog", QString(), nullptr},
        {"a session cut in its console data", written("cut.VTE", saved.left(saved.size() / 2)),
         "The console data of the file run past its end."},
        {"another program's session", written("other.VTE", otherProgram), "The file is no session"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(leaveInputChannelFileUnsaved());
        ASSERT_NO_FATAL_FAILURE(makeDirty());
        const int edited = host.memory(kEditedElement, 0, 5);
        {
            QList<Dialogs::Step> steps {Dialogs::box(QMessageBox::Yes), Dialogs::box(QMessageBox::Discard),
                                        Dialogs::file(c.path)};
            if (c.says)
                steps << Dialogs::box(QMessageBox::Ok);
            Dialogs open(steps);
            menu->openAction()->trigger();
            ASSERT_EQ(open.texts.size(), c.says ? 3 : 2) << open.texts.join('|').toStdString();
            EXPECT_EQ(open.texts[0], inputChannelFileQuestion());
            EXPECT_EQ(open.texts[1], sessionQuestion);
            if (c.says)
                EXPECT_TRUE(open.texts[2].contains(QLatin1String(c.says))) << open.texts[2].toStdString();
            EXPECT_EQ(open.fileDialogs, 1);
            EXPECT_EQ(open.unexpected, 0);
        }
        EXPECT_EQ(window()->windowTitle(), QStringLiteral("r1[*] - RX8CV2 Editor"));
        EXPECT_TRUE(window()->isWindowModified());
        EXPECT_EQ(host.memory(kEditedElement, 0, 5), edited);
        EXPECT_EQ(companion->api()->MAPI_selectedEffectUnit(nullptr), 6);
        EXPECT_TRUE(xtnd->MAPI_libFileDirty(kInputChannel, nullptr));

        // File > Quit asks about the library file and the session again;
        // cancelled at the session's question, the program stays.
        Dialogs quitting({Dialogs::box(QMessageBox::Yes), Dialogs::box(QMessageBox::Cancel)});
        quit->trigger();
        EXPECT_EQ(quitting.texts, QStringList({inputChannelFileQuestion(), sessionQuestion}))
            << quitting.texts.join('|').toStdString();
        EXPECT_TRUE(window()->isVisible());
        EXPECT_TRUE(window()->isWindowModified());
        EXPECT_TRUE(xtnd->MAPI_libFileDirty(kInputChannel, nullptr));
    }
}

// Save Session As over an existing session asks before the file is
// replaced, about the very name written: typed with the extension, without
// it, or with another suffix (to which the extension is added). No leaves
// the file's bytes as they were (the dialog stays and is cancelled); Yes
// replaces it.
TEST_F(SessionEndToEnd, SaveAsOverAnExistingSessionAsksAboutTheNameItWrites)
{
    using Dialogs = TestDialogs::DialogsInTurn;
    {
        Dialogs save({Dialogs::file(dir.filePath(QStringLiteral("a1")))});
        menu->saveAsAction()->trigger();
        ASSERT_EQ(save.fileDialogs, 1);
    }
    const auto bytesOf = [&](const QString& name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(QStringLiteral("a1.VTE"));
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("a1.VTE")), dir.filePath(QStringLiteral("a1.txt.VTE"))));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // What a save would now write differs from the files.
    ASSERT_NO_FATAL_FAILURE(makeDirty());

    const struct {
        const char* typed;
        const char* replaced;
    } cases[] = {{"a1", "a1.VTE"}, {"a1.VTE", "a1.VTE"}, {"a1.txt", "a1.txt.VTE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Dialogs saveAs({Dialogs::file(QString::fromLatin1(c.typed)), Dialogs::box(QMessageBox::No)});
        menu->saveAsAction()->trigger();
        const QString question =
            QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QLatin1String(c.replaced));
        EXPECT_EQ(saveAs.texts, QStringList {question}) << saveAs.texts.join('|').toStdString();
        EXPECT_EQ(saveAs.leftOpen, 1);
        EXPECT_EQ(bytesOf(QString::fromLatin1(c.replaced)), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
        EXPECT_EQ(window()->windowTitle(), QStringLiteral("a1[*] - RX8CV2 Editor"));
        EXPECT_TRUE(window()->isWindowModified());
    }
    Dialogs saveAs({Dialogs::file(QStringLiteral("a1.txt")), Dialogs::box(QMessageBox::Yes)});
    menu->saveAsAction()->trigger();
    EXPECT_EQ(saveAs.texts.size(), 1);
    EXPECT_EQ(saveAs.leftOpen, 0);
    EXPECT_NE(bytesOf(QStringLiteral("a1.txt.VTE")), before);
    EXPECT_EQ(bytesOf(QStringLiteral("a1.VTE")), before);
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("a1.txt[*] - RX8CV2 Editor"));
    EXPECT_FALSE(window()->isWindowModified());
}

// A save that the disk takes only in part (a file-size limit a few bytes
// below the session's size, which a buffered writer loses at its close):
// File > Save Session over the session's own file, Save Session As over
// another session (the replace question answered Yes) and under a new name.
// Each is reported with its reason in words, and changes nothing: the file
// is byte for byte as it was (or absent), nothing is left beside it, the
// title names the session as before and the unsaved mark stays.
TEST_F(SessionEndToEnd, ASaveTheDiskTakesOnlyInPartIsReportedAndChangesNothing)
{
    using Dialogs = TestDialogs::DialogsInTurn;
    ASSERT_NO_FATAL_FAILURE(fillLibraries(5));
    {
        Dialogs save({Dialogs::file(dir.filePath(QStringLiteral("s1")))});
        menu->saveAsAction()->trigger();
        ASSERT_EQ(save.fileDialogs, 1);
    }
    const auto bytesOf = [&](const QString& name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray saved = bytesOf(QStringLiteral("s1.VTE"));
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("s1.VTE")), dir.filePath(QStringLiteral("other.VTE"))));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // What a save writes now differs from the files, at the same length.
    ASSERT_NO_FATAL_FAILURE(makeDirty());

    const struct {
        const char* what;
        QAction* action;
        QList<Dialogs::Step> steps;
        const char* file;
    } cases[] = {
        {"Save Session", menu->saveAction(), {}, "s1.VTE"},
        {"Save Session As over another session", menu->saveAsAction(),
         {Dialogs::file(QStringLiteral("other")), Dialogs::box(QMessageBox::Yes)}, "other.VTE"},
        {"Save Session As under a new name", menu->saveAsAction(), {Dialogs::file(QStringLiteral("new"))}, "new.VTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = QString::fromLatin1(c.file);
        const QByteArray before = bytesOf(file);
        Dialogs dialogs(QList<Dialogs::Step>(c.steps) << Dialogs::box(QMessageBox::Ok));
        {
            const TestDisk::FileSizeLimit limit(saved.size() - 6);
            ASSERT_TRUE(limit.set());
            c.action->trigger();
        }
        EXPECT_EQ(dialogs.unexpected, 0);
        ASSERT_FALSE(dialogs.texts.isEmpty());
        EXPECT_EQ(dialogs.texts.last(),
                  QStringLiteral("The file \"%1\" could not be saved.\nFile too large.").arg(dir.filePath(file)));
        EXPECT_TRUE(bytesOf(file) == before) << bytesOf(file).size() << " bytes, " << before.size() << " before";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);
        EXPECT_EQ(window()->windowTitle(), QStringLiteral("s1[*] - RX8CV2 Editor"));
        EXPECT_TRUE(window()->isWindowModified());
        EXPECT_TRUE(companion->DSL_documentDirty());
    }
}

// A session file that cannot be loaded is told with the reason in words,
// not with a result code.
TEST_F(SessionEndToEnd, ALoadFailureIsToldInWords)
{
    ASSERT_EQ(companion->DSL_saveFile(0, dir.filePath(QStringLiteral("good.VTE"))), kOk);
    QFile goodFile(dir.filePath(QStringLiteral("good.VTE")));
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray good = goodFile.readAll();
    // The version record names the program in UTF-16.
    const auto utf16 = [](const char* text) {
        QByteArray bytes;
        for (const char* c = text; *c; ++c)
            bytes.append('\0').append(*c);
        return bytes;
    };
    QByteArray otherProgram = good;
    ASSERT_TRUE(otherProgram.contains(utf16("RX8CV2 Editor")));
    otherProgram.replace(utf16("RX8CV2 Editor"), utf16("RX8CV2 Mixer!"));
    const struct {
        const char* what;
        const char* file;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"a session cut in its console data", "cut.VTE", good.left(good.size() / 2),
         "The console data of the file run past its end."},
        {"another program's session", "other.VTE", otherProgram, "The file is no session of the RX8CV2 Editor."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        file.close();
        TestDialogs::QuestionAnswer warning;
        warning.answerNext(QMessageBox::Ok);
        FileAnswer open;
        open.answerNext(path);
        menu->openAction()->trigger();
        ASSERT_TRUE(warning.asked);
        EXPECT_EQ(warning.text,
                  QStringLiteral("The file \"%1\" could not be loaded.\n%2").arg(path, QLatin1String(c.says)));
    }
}

// Save Session As with a name that is only the extension, in any letters,
// or only blanks with or without it, is refused in the dialog as an empty
// name is: the dialog stays (and is cancelled), no file is written, the
// title is unchanged. A name that ends with the extension in other letters
// is written as it was typed, and the replace question is asked about that
// very name when it exists; on this file system the name in other letters
// again is another file.
TEST_F(SessionEndToEnd, SaveAsTakesTheExtensionInAnyLettersAndRefusesANameThatIsOnlyIt)
{
    using Dialogs = TestDialogs::DialogsInTurn;
    {
        Dialogs save({Dialogs::file(dir.filePath(QStringLiteral("a1")))});
        menu->saveAsAction()->trigger();
        ASSERT_EQ(save.fileDialogs, 1);
    }
    const auto files = [&] {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(' ').toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(makeDirty());
    const struct {
        const char* typed;
        QMessageBox::StandardButton replace; // NoButton: not asked
        bool leftOpen;
        const char* files;
        const char* title;
    } cases[] = {
        {".VTE", QMessageBox::NoButton, true, "a1.VTE", "a1[*] - RX8CV2 Editor"},
        {".vte", QMessageBox::NoButton, true, "a1.VTE", "a1[*] - RX8CV2 Editor"},
        // Blanks are no name.
        {"  .VTE", QMessageBox::NoButton, true, "a1.VTE", "a1[*] - RX8CV2 Editor"},
        {" .vte", QMessageBox::NoButton, true, "a1.VTE", "a1[*] - RX8CV2 Editor"},
        {"   ", QMessageBox::NoButton, true, "a1.VTE", "a1[*] - RX8CV2 Editor"},
        {"show.vte", QMessageBox::NoButton, false, "a1.VTE show.vte", "show[*] - RX8CV2 Editor"},
        {"show.vte", QMessageBox::No, true, "a1.VTE show.vte", "show[*] - RX8CV2 Editor"},
        {"show.VTE", QMessageBox::NoButton, false, "a1.VTE show.VTE show.vte", "show[*] - RX8CV2 Editor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QList<Dialogs::Step> steps {Dialogs::file(QString::fromLatin1(c.typed))};
        if (c.replace != QMessageBox::NoButton)
            steps << Dialogs::box(c.replace);
        Dialogs saveAs(steps);
        menu->saveAsAction()->trigger();
        EXPECT_EQ(saveAs.unexpected, 0) << saveAs.texts.join('|').toStdString();
        if (c.replace != QMessageBox::NoButton)
            EXPECT_EQ(saveAs.texts, QStringList {QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                                     .arg(QLatin1String(c.typed))});
        EXPECT_EQ(saveAs.leftOpen, c.leftOpen ? 1 : 0);
        EXPECT_EQ(files(), c.files);
        EXPECT_EQ(window()->windowTitle(), QString::fromLatin1(c.title));
        // Each row starts with changes to save.
        ASSERT_NO_FATAL_FAILURE(makeDirty());
    }
}

// The Selected Channel window opened from its menu entry (Ctrl+3), left
// normal, minimised or maximised when the session is saved and when it is
// opened again: what the workspace then shows of it is whole (a minimised
// title bar, which the user restores; a maximised frame over the whole
// workspace; or the frame where it stood when it was saved, a minimised
// one where it stood before), and the window shows what it showed.
class SessionWindowPlace : public SessionEndToEnd {
protected:
    enum class Shown { AsItIs, Minimised, Maximised };
    static void show(QMdiSubWindow* frame, Shown shown)
    {
        if (shown == Shown::Minimised)
            frame->showMinimized();
        else if (shown == Shown::Maximised)
            frame->showMaximized();
    }
    QMdiSubWindow* openFromMenu()
    {
        QAction* entry = nullptr;
        for (QAction* action : window()->findChildren<QAction*>())
            if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_3))
                entry = action;
        if (!entry)
            return nullptr;
        entry->trigger();
        return frame();
    }
    QMdiSubWindow* frame() const
    {
        QWidget* shown = nullptr;
        if (host.session()->clientServices()->CS_findWidget(&kSelectedChannel, kMainView, &shown) != kOk || !shown)
            return nullptr;
        return qobject_cast<QMdiSubWindow*>(shown->parentWidget());
    }
    // What the frame shows where its window is.
    static QImage windowPicture(QMdiSubWindow* frame)
    {
        QCoreApplication::processEvents();
        return frame->grab(frame->widget()->geometry()).toImage();
    }
    static std::string text(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }
    // The share of pixels two pictures have alike; 0 for pictures of
    // different sizes.
    static double alike(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size() || a.isNull())
            return 0;
        const QImage x = a.convertToFormat(QImage::Format_RGB32);
        const QImage y = b.convertToFormat(QImage::Format_RGB32);
        qsizetype same = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int column = 0; column < x.width(); ++column)
                same += x.pixel(column, row) == y.pixel(column, row);
        return double(same) / (qsizetype(x.width()) * x.height());
    }
    // Call through ASSERT_NO_FATAL_FAILURE.
    void saveAs(const QString& path)
    {
        ASSERT_TRUE(TestWait::linkSettled(*host.api, *host.console));
        FileAnswer answer;
        answer.answerNext(path);
        menu->saveAsAction()->trigger();
        ASSERT_TRUE(answer.asked);
    }
    void open(const QString& path)
    {
        ASSERT_TRUE(TestWait::linkSettled(*host.api, *host.console));
        FileAnswer answer;
        answer.answerNext(path + QStringLiteral(".VTE"));
        menu->openAction()->trigger();
        ASSERT_TRUE(answer.asked);
    }
    static constexpr int kMainView = 1;
};

TEST_F(SessionWindowPlace, AWindowComesBackWholeAndDrawn)
{
    const struct {
        const char* what;
        Shown whenSaved;
        Shown whenOpened;
        bool newFirst;
    } cases[] = {
        {"minimised after the save", Shown::AsItIs, Shown::Minimised, false},
        {"minimised when saved, still minimised", Shown::Minimised, Shown::AsItIs, false},
        {"minimised when saved, closed by New Session", Shown::Minimised, Shown::AsItIs, true},
        {"maximised after the save", Shown::AsItIs, Shown::Maximised, false},
        {"maximised when saved, still maximised", Shown::Maximised, Shown::AsItIs, false},
        {"maximised when saved, closed by New Session", Shown::Maximised, Shown::AsItIs, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window()->closeAllEditors();
        ASSERT_TRUE(TestWait::waitUntil([&] { return openWindows().isEmpty(); }));
        QMdiSubWindow* opened = openFromMenu();
        ASSERT_NE(opened, nullptr);
        ASSERT_TRUE(TestWait::waitUntil([&] { return opened->widget()->isVisible(); }));
        const QRect normal = opened->geometry();
        const QImage picture = windowPicture(opened);

        show(opened, c.whenSaved);
        // Where a frame that is not minimised stands when it is saved.
        const QRect saved = c.whenSaved == Shown::Maximised ? opened->geometry() : normal;
        const QString path = dir.filePath(QStringLiteral("w%1").arg(++n));
        ASSERT_NO_FATAL_FAILURE(saveAs(path));
        show(opened, c.whenOpened);
        if (c.newFirst) {
            menu->newAction()->trigger();
            ASSERT_TRUE(TestWait::waitUntil([&] { return openWindows().isEmpty(); }));
        }
        ASSERT_NO_FATAL_FAILURE(open(path));

        QMdiSubWindow* back = frame();
        ASSERT_NE(back, nullptr);
        QCoreApplication::processEvents();
        if (back->isMinimized()) {
            EXPECT_LT(back->height(), normal.height() / 2) << "a minimised frame is a title bar";
            back->showNormal();
        }
        if (back->isMaximized())
            EXPECT_TRUE(back->geometry().contains(back->mdiArea()->viewport()->rect()))
                << text(back->geometry()) << " covers the workspace";
        else
            EXPECT_EQ(text(back->geometry()), text(saved));
        EXPECT_TRUE(back->widget()->isVisible());
        EXPECT_GE(alike(windowPicture(back), picture), 0.9);
    }
}

} // namespace
