// The host's total and selective recalls against a recording memory API: the
// Console menu, the question first, the recall off the GUI thread with its
// progress, cancelling, failures, no second recall while one runs, and the
// end of the host during a recall.

#include "host/consolerecall.h"
#include "host/mainwindow.h"
#include "host/recalldialog.h"
#include "host/selectiverecallrequest.h"
#include "tests/common/waituntil.h"
#include "tests/host/recordingrecallapi.h"

#include <QAction>
#include <QDir>
#include <QPixmap>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using TestWait::waitUntil;

// The dialog as it shows, at both scales, beside the test build.
void keepPicture(QWidget& window, const QString& name)
{
    // The pictures go to the build's artefact folder; mkpath also returns true when the folder
    // exists already.
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int scale : {1, 2}) {
        QPixmap picture(window.size() * scale);
        picture.setDevicePixelRatio(scale);
        window.render(&picture);
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/%1@%2.png").arg(name).arg(scale)));
    }
}

// Each key gets its own 600-bit array with only the listed indices set; {{0, {3}}} gives key 0
// with bit 3 set. Indices must stay below 600 to fit the array.
RecallSelection selectionOf(const QMap<int, QList<int>>& entries)
{
    RecallSelection set;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        QBitArray bits(600);
        for (int index : it.value())
            bits.setBit(index);
        set.insert(it.key(), bits);
    }
    return set;
}

// The fixture wires the recall to the recording API with online word 3, the only word the first
// test shows enabling the entries. TearDown shuts the recall down, so a recall still running has
// ended before the members are destroyed.
class ConsoleRecallTest : public testing::Test {
protected:
    void SetUp() override
    {
        recall.setMemApi(&api);
        recall.setOnlineWord(3);
    }
    void TearDown() override { recall.shutdown(); }

    // The question must already be open; callers wrap this in ASSERT_NO_FATAL_FAILURE so that a
    // missing question stops the test.
    void answer(QMessageBox::StandardButton button)
    {
        ASSERT_NE(recall.question(), nullptr);
        recall.question()->button(button)->click();
    }
    // Starts a total recall as the user does and waits until it runs.
    void startFromMenu(bool toConsole)
    {
        (toConsole ? recall.toConsoleAction() : recall.fromConsoleAction())->trigger();
        ASSERT_NO_FATAL_FAILURE(answer(QMessageBox::Ok));
        ASSERT_TRUE(waitUntil([&] { return api.running(); }));
    }
    // The dialog is deleted once it is closed, so it is checked for null before isFinished is
    // read.
    bool dialogFinished() { return recall.dialog() && recall.dialog()->isFinished(); }
    bool entriesEnabled() const
    {
        return recall.fromConsoleAction()->isEnabled() && recall.toConsoleAction()->isEnabled();
    }

    MainWindow window;
    RecordingRecallAPI api;
    // Declared last so it is destroyed first, before the API and the window it points at.
    ConsoleRecall recall {&window};
};

TEST_F(ConsoleRecallTest, TheEntriesAreEnabledOnlyWhenARecallCanStart)
{
    ASSERT_NE(window.menuBar()->findChild<QMenu*>(QStringLiteral("consoleMenu")), nullptr);
    struct Case {
        bool withApi;
        unsigned int word;
        bool enabled;
    };
    // Only word 3 together with an API enables both entries; words 0, 1 and 2, or a null API,
    // disable them.
    const Case cases[] = {{true, 3, true}, {true, 1, false}, {true, 2, false}, {true, 0, false}, {false, 3, false}};
    for (const Case& c : cases) {
        recall.setMemApi(c.withApi ? &api : nullptr);
        recall.setOnlineWord(c.word);
        EXPECT_EQ(recall.fromConsoleAction()->isEnabled(), c.enabled) << c.withApi << " " << c.word;
        EXPECT_EQ(recall.toConsoleAction()->isEnabled(), c.enabled) << c.withApi << " " << c.word;
    }
    // A disabled entry starts nothing, also when triggered.
    recall.fromConsoleAction()->trigger();
    EXPECT_EQ(recall.question(), nullptr);
    EXPECT_TRUE(api.calls().isEmpty());
}

// Both directions: the user is asked first; the recall runs on another
// thread while the GUI goes on, shows its progress in an application-modal
// dialog and its final text, and then lets the next one start.
TEST_F(ConsoleRecallTest, ATotalRecallAsksFirstAndRunsOffTheGuiThreadWithProgress)
{
    for (bool toConsole : {false, true}) {
        SCOPED_TRACE(toConsole ? "to the console" : "from the console");
        QAction* entry = toConsole ? recall.toConsoleAction() : recall.fromConsoleAction();
        entry->trigger();
        // Cancelling the question starts nothing: the question goes away, no dialog appears and
        // the entries stay enabled.
        ASSERT_NO_FATAL_FAILURE(answer(QMessageBox::Cancel));
        EXPECT_TRUE(waitUntil([&] { return recall.question() == nullptr; }));
        EXPECT_EQ(recall.dialog(), nullptr);
        EXPECT_TRUE(entriesEnabled());

        // The calls are counted first because the second pass of the loop must see only its own
        // new call.
        const int before = int(api.calls().size());
        ASSERT_NO_FATAL_FAILURE(startFromMenu(toConsole));
        const QList<RecordingRecallAPI::Call> calls = api.calls();
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.back().toConsole, toConsole);
        // A total recall carries no selection, does not ask the API for its own dialog, and runs
        // on a thread other than the test's.
        EXPECT_FALSE(calls.back().selection.has_value());
        EXPECT_FALSE(calls.back().withDialog);
        EXPECT_NE(calls.back().thread, std::this_thread::get_id());
        EXPECT_FALSE(entriesEnabled());

        RecallDialog* dialog = recall.dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(dialog->windowTitle(),
                  toConsole ? QStringLiteral("Total recall to the console") : QStringLiteral("Total recall from the console"));
        EXPECT_FALSE(dialog->entryList()->isVisible());
        // Progress arrives from the recall's thread, so the test waits for it; the text and the
        // value 3 out of 10 must match what the recording API sends.
        EXPECT_TRUE(waitUntil([&] { return dialog->statusLabel()->text() == "Receiving Prologue...[143:1:1]"; }));
        EXPECT_EQ(dialog->progressBar()->value(), 3);
        EXPECT_EQ(dialog->progressBar()->maximum(), 10);

        // Letting the call return succeeds the recall: the dialog shows its final text and a full
        // bar, and its button becomes Close. The entries are enabled again before the dialog is
        // closed.
        api.end();
        ASSERT_TRUE(waitUntil([&] { return dialogFinished(); }));
        EXPECT_EQ(dialog->statusLabel()->text(), QStringLiteral("Operation succeeded [1 secs]"));
        EXPECT_EQ(dialog->progressBar()->value(), 10);
        EXPECT_EQ(dialog->button()->text(), QStringLiteral("Close"));
        EXPECT_TRUE(entriesEnabled());
        dialog->button()->click();
        // Closing deletes the dialog, so the next pass starts with none.
        EXPECT_TRUE(waitUntil([&] { return recall.dialog() == nullptr; }));
    }
}

// The memory API hears a cancel only once the recall's task exists and may
// miss one in between: the host asks until the recall has stopped.
TEST_F(ConsoleRecallTest, CancelStopsTheRecallEvenWhenTheFirstRequestsAreMissed)
{
    // The first two cancel requests go unheard, so the host has to ask at least three times. The
    // call still returns exactly once.
    api.ignoreCancels(2);
    ASSERT_NO_FATAL_FAILURE(startFromMenu(false));
    RecallDialog* dialog = recall.dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->button()->click();
    // The button stays disabled while the cancel is pending and is enabled again once the dialog
    // has finished.
    EXPECT_FALSE(dialog->button()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return dialogFinished(); }));
    EXPECT_EQ(api.returned(), 1);
    EXPECT_GE(api.cancelCalls(), 3);
    EXPECT_EQ(dialog->statusLabel()->text(), QStringLiteral("Cancelled."));
    EXPECT_TRUE(dialog->button()->isEnabled());
    EXPECT_TRUE(entriesEnabled());
}

TEST_F(ConsoleRecallTest, TheOutcomeIsShownWithItsText)
{
    // The recall's own final text when it gave one; else the failure the
    // call answers, in words.
    struct Case {
        HResult failure;
        bool reported;
        const char* text;
    };
    // The same code, -666, gives the API's own final text when it reported one, and the host's
    // words for the code when it did not.
    const Case cases[] = {
        {-666, true, "Failure [-666] [1 secs]"},
        {-666, false, "Failure [console busy starting up]"},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(startFromMenu(false));
        api.end(c.failure, c.reported);
        ASSERT_TRUE(waitUntil([&] { return dialogFinished(); }));
        EXPECT_EQ(recall.dialog()->statusLabel()->text(), QString::fromUtf8(c.text));
        recall.dialog()->button()->click();
        ASSERT_TRUE(waitUntil([&] { return recall.dialog() == nullptr; }));
    }
}

TEST_F(ConsoleRecallTest, NoSecondRecallStartsWhileOneRuns)
{
    ASSERT_NO_FATAL_FAILURE(startFromMenu(true));
    // While a recall runs, asking opens no question, and both start methods refuse by returning
    // false.
    recall.askForTotalRecall(false);
    EXPECT_EQ(recall.question(), nullptr);
    EXPECT_FALSE(recall.startTotalRecall(false));
    EXPECT_FALSE(recall.startSelectiveRecall(selectionOf({{0, {3}}}), false, {}));
    // Nor while the question is up.
    api.end();
    ASSERT_TRUE(waitUntil([&] { return dialogFinished(); }));
    recall.dialog()->button()->click();
    recall.toConsoleAction()->trigger();
    ASSERT_NE(recall.question(), nullptr);
    EXPECT_FALSE(entriesEnabled());
    // With the question open, the entries are disabled and a selective recall is refused. After
    // Cancel, the call count is still 1, so only the first recall reached the API.
    EXPECT_FALSE(recall.startSelectiveRecall(selectionOf({{0, {3}}}), false, {}));
    answer(QMessageBox::Cancel);
    EXPECT_EQ(api.calls().size(), 1);
}

TEST_F(ConsoleRecallTest, TheEndOfTheHostCancelsTheRecallAndWaitsForIt)
{
    ASSERT_NO_FATAL_FAILURE(startFromMenu(false));
    QPointer<RecallDialog> dialog = recall.dialog();
    // shutdown waits until the call has returned, so the runner has stopped without any waiting
    // here. The dialog goes later through the event loop, which is why a QPointer watches it.
    recall.shutdown();
    EXPECT_EQ(api.returned(), 1);
    EXPECT_FALSE(recall.runner().isRunning());
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
}

TEST_F(ConsoleRecallTest, ASelectiveRecallShowsWhatMovesAndClosesWhenItWentWell)
{
    struct Case {
        bool upload;
        HResult failure;
        const char* title;
        bool staysOpen;
    };
    const Case cases[] = {
        {false, kOk, "Selective Bulk Reception", false},
        {true, kOk, "Selective Bulk Transmission", false},
        {false, 23, "Selective Bulk Reception", true},
    };
    // Key 0 with bits 3 and 512 and key 7 with bit 12; the API must receive this same set
    // unchanged.
    const RecallSelection set = selectionOf({{0, {3, 512}}, {7, {12}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A selective recall starts directly, with no question. Its lines fill the dialog's list,
        // which the total recall leaves hidden.
        ASSERT_TRUE(recall.startSelectiveRecall(set, c.upload, {"Scene 3", "Scene (current)", "Gate Library 12"}));
        ASSERT_TRUE(waitUntil([&] { return api.running(); }));
        EXPECT_EQ(api.calls().back().toConsole, c.upload);
        EXPECT_EQ(api.calls().back().selection, set);
        QPointer<RecallDialog> dialog = recall.dialog();
        ASSERT_FALSE(dialog.isNull());
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(dialog->entryList()->isVisible());
        QStringList lines;
        for (int i = 0; i < dialog->entryList()->count(); ++i)
            lines << dialog->entryList()->item(i)->text();
        EXPECT_EQ(lines, (QStringList {"Scene 3", "Scene (current)", "Gate Library 12"}));
        // The picture is taken only in the successful download case, once the progress has reached
        // 3, so the bar is not empty.
        if (!c.upload && !c.staysOpen) {
            ASSERT_TRUE(waitUntil([&] { return dialog->progressBar()->value() == 3; }));
            keepPicture(*dialog, QStringLiteral("host-selective-recall"));
        }
        api.end(c.failure);
        // After success the dialog closes by itself; after failure 23 it stays finished with a
        // failure text until Close is clicked.
        if (c.staysOpen) {
            ASSERT_TRUE(waitUntil([&] { return dialogFinished(); }));
            EXPECT_TRUE(dialog->statusLabel()->text().startsWith(QStringLiteral("Failure [")));
            dialog->button()->click();
        }
        EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    }
}

// The dialog the memory API opens: the set it names is copied before
// EX_execute returns (the memory API deletes it then); properties that name
// no set or direction start nothing.
TEST_F(ConsoleRecallTest, TheSelectiveDialogTakesACopyOfTheSetBeforeItIsDeleted)
{
    // The set lives on the heap so it can be deleted as soon as EX_execute returns; keys 1965 and
    // -1 must still reach the API as given.
    auto* set = new RecallSelection(selectionOf({{1965, {512 + 17}}, {-1, {512}}}));
    const RecallSelection expected = *set;
    QPointer<SelectiveRecallRequest> request = new SelectiveRecallRequest(
        [this](const RecallSelection& s, bool upload, const QStringList& entries) {
            return recall.startSelectiveRecall(s, upload, entries);
        });
    // The address travels as a quintptr in a dynamic property, and direction 0 means download, so
    // the call's toConsole is false.
    request->setProperty(SelectiveRecallRequest::kSelectionProperty, QVariant::fromValue(reinterpret_cast<quintptr>(set)));
    request->setProperty(SelectiveRecallRequest::kUploadProperty, 0);
    EXPECT_EQ(request->EX_execute(), kOk);
    // The set is gone before the recall is seen running, so the API can only be handed a copy.
    delete set;
    ASSERT_TRUE(waitUntil([&] { return api.running(); }));
    EXPECT_EQ(api.calls().back().selection, expected);
    EXPECT_FALSE(api.calls().back().toConsole);
    // The request deletes itself after executing, which nulls the QPointer.
    EXPECT_TRUE(waitUntil([&] { return request.isNull(); }));
    api.end();
}

TEST(SelectiveRecallRequest, PropertiesThatNameNoSetOrDirectionStartNothing)
{
    RecallSelection set;
    set.insert(0, QBitArray(300));
    set[0].setBit(5);
    RecallSelection empty;
    empty.insert(0, QBitArray(300));
    const auto address = [](RecallSelection* s) { return QVariant::fromValue(reinterpret_cast<quintptr>(s)); };
    struct Case {
        const char* what;
        QVariant selection;
        QVariant upload;
        HResult expected;
        int starts;
    };
    // Only a full-width quintptr address is read; the same address cut to quint32 is refused. Only
    // the integers 0 and 1 name a direction. A set with no bit set answers kOk but starts nothing.
    const Case cases[] = {
        {"no properties", {}, {}, kFailure, 0},
        {"address cut to 32 bits", QVariant::fromValue(quint32(reinterpret_cast<quintptr>(&set))), 0, kFailure, 0},
        {"null address", address(nullptr), 0, kFailure, 0},
        {"direction 2", address(&set), 2, kFailure, 0},
        {"no direction", address(&set), {}, kFailure, 0},
        {"direction as text", address(&set), QStringLiteral("up"), kFailure, 0},
        {"nothing to move", address(&empty), 1, kOk, 0},
        {"download", address(&set), 0, kOk, 1},
        {"upload", address(&set), 1, kOk, 1},
    };
    for (const Case& c : cases) {
        int starts = 0;
        std::optional<bool> startedUpload;
        QPointer<SelectiveRecallRequest> request =
            new SelectiveRecallRequest([&](const RecallSelection& s, bool upload, const QStringList&) {
                ++starts;
                startedUpload = upload;
                // Every started case passes the address of this same set, so the copy handed on
                // must equal it.
                EXPECT_EQ(s, set);
                return true;
            });
        if (c.selection.isValid())
            request->setProperty(SelectiveRecallRequest::kSelectionProperty, c.selection);
        if (c.upload.isValid())
            request->setProperty(SelectiveRecallRequest::kUploadProperty, c.upload);
        EXPECT_EQ(request->EX_execute(), c.expected) << c.what;
        EXPECT_EQ(starts, c.starts) << c.what;
        if (c.starts)
            EXPECT_EQ(startedUpload, c.upload.toInt() == 1) << c.what;
        EXPECT_TRUE(waitUntil([&] { return request.isNull(); })) << c.what;
    }
}

// The lines of the progress dialog come with the set from the memory API;
// names that do not fit the set (or none) give the entries by number.
TEST(SelectiveRecallRequest, TheEntriesAreNamedAsTheMemoryApiNamesThem)
{
    RecallSelection set;
    set.insert(7, QBitArray(300));
    set[7].setBit(9);
    set[7].setBit(2);
    set.insert(0, QBitArray(300));
    set[0].setBit(1);
    const QStringList named {"Scene 1", "Gate Library 2", "Gate Library 9"};
    // The fallback lines come in order of key, then index: key 0 comes first even though key 7 was
    // inserted first, and bit 2 comes before bit 9.
    const QStringList byNumber {"Kind 0 entry 1", "Kind 7 entry 2", "Kind 7 entry 9"};
    struct Case {
        const char* what;
        QVariant names;
        QStringList lines;
    };
    // Names are used only as a string list with exactly one line per set bit, three here; a
    // shorter list or a single text falls back to numbers.
    const Case cases[] = {
        {"named", named, named},
        {"no names", {}, byNumber},
        {"one name short", QStringList {"Scene 1", "Gate Library 2"}, byNumber},
        {"names as one text", QStringLiteral("Scene 1"), byNumber},
    };
    for (const Case& c : cases) {
        QStringList shown;
        QPointer<SelectiveRecallRequest> request =
            new SelectiveRecallRequest([&](const RecallSelection&, bool, const QStringList& entries) {
                shown = entries;
                return true;
            });
        request->setProperty(SelectiveRecallRequest::kSelectionProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&set)));
        request->setProperty(SelectiveRecallRequest::kUploadProperty, 0);
        if (c.names.isValid())
            request->setProperty(SelectiveRecallRequest::kEntriesProperty, c.names);
        EXPECT_EQ(request->EX_execute(), kOk) << c.what;
        EXPECT_EQ(shown, c.lines) << c.what;
        EXPECT_TRUE(waitUntil([&] { return request.isNull(); })) << c.what;
    }
}

} // namespace
