// The online word and what its changes set off: the initial
// synchronisation, the link-drop actions, the hard states and the request
// to synchronise again, also after changes the console never received.

#include "tests/common/questionanswer.h"
#include "tests/mixcore/online/onlinefixture.h"
#include "tests/mixcore/online/recallfixture.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/link/onlinestate.h"
#include "mixcore/link/totalrecallsetup.h"
#include "parambind/tresponsehandler.h"
#include "testconsole/testconsole.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace NS_SyncUtil;

namespace {

const QByteArray kSignOfLife = QByteArray::fromHex("F07D102A0B7FF7");

QByteArray request(int element, int parameter, int channel)
{
    QByteArray bytes;
    encodeParamRequest(bytes, 0, element, parameter, channel);
    return bytes;
}

class OnlineWord : public OnlineTest {
protected:
    int value(int e, int p, int c) { return api->MAPI_getIndParam(short(e), short(p), short(c), false, nullptr); }
    void set(int e, int p, int c, int v)
    {
        ASSERT_EQ(api->MAPI_setIndParam(short(e), short(p), short(c), v, 0x1FFF, IMemAPI::ePostNone), kOk);
    }
    // The requests of the initial synchronisation, in their order: the
    // warning request last, only when the workspace sits in a main window.
    QList<QByteArray> initialSyncMessages(bool mainWindow = false)
    {
        QList<QByteArray> expected;
        expected << QByteArray::fromHex("F07D302A0B04321101F7"); // 328/16/0
        for (int p = 0; p < api->MAPI_getNumParams(312, nullptr); ++p)
            expected << request(312, p, 0);
        expected << request(329, 0, 0);
        for (int c = 0; c < api->MAPI_getNumChannels(366, nullptr); ++c)
            expected << request(366, 0, c);
        expected << QByteArray::fromHex("F07D302A0B03340701F7"); // 197/6/0
        expected << request(197, 10, 0);
        expected << QByteArray::fromHex("F07D302A0B004C696252644D61785343454E455F5F5FF7");
        for (int unit = 0; unit < 12; ++unit)
            expected << QByteArray::fromHex("F07D302A0B31") + char(unit) + QByteArray::fromHex("F7");
        if (mainWindow)
            expected << QByteArray::fromHex("F07D302A0B30F7");
        return expected;
    }
};

TEST_F(OnlineWord, TheFirstConsoleMessageBringsTheLinkUpAndAsksForTheInitialSet)
{
    // The console's warnings are asked for as the main window asks for them:
    // only when the workspace is that of a main window.
    QMainWindow window;
    auto* workspace = new QMdiArea;
    window.setCentralWidget(workspace);
    QMdiArea loose;
    for (QMdiArea* area : {&loose, workspace}) {
        const bool mainWindow = area == workspace;
        SCOPED_TRACE(mainWindow ? "main window" : "no main window");
        ASSERT_EQ(api->MAPI_setWorkspace(area), kOk);
        api->MAPI_setOnline(1);
        ASSERT_EQ(value(366, 0, 0), 0);
        console.clearSent();
        read(kSignOfLife);
        EXPECT_EQ(api->MAPI_online(), 3u);
        EXPECT_EQ(console.sent(), initialSyncMessages(mainWindow));
        // Answering again asks nothing more.
        console.clearSent();
        read(kSignOfLife);
        EXPECT_TRUE(console.sent().isEmpty());
    }
    api->MAPI_setWorkspace(nullptr);
}

TEST_F(OnlineWord, AHardStateKeepsTheLinkWaiting)
{
    api->MAPI_setOnline(1);
    set(197, 10, 0, 1);
    console.clearSent();
    api->consoleAnswered();
    EXPECT_EQ(api->MAPI_online(), 1u);
    EXPECT_TRUE(api->hardWasBusy());
    EXPECT_TRUE(console.sent().isEmpty());
    set(197, 10, 0, 0);
    set(366, 0, 0, 1);
    api->consoleAnswered();
    EXPECT_EQ(api->MAPI_online(), 1u);
    set(366, 0, 0, 0);
    api->consoleAnswered();
    EXPECT_EQ(api->MAPI_online(), 3u);
    EXPECT_EQ(console.sent(), initialSyncMessages());
}

TEST_F(OnlineWord, TheUserIsAskedOnceToSynchroniseAgain)
{
    QMdiArea workspace;
    workspace.show();
    ASSERT_EQ(api->MAPI_setWorkspace(&workspace), kOk);
    TestDialogs::EveryQuestionClosed questions;
    const QStringList& shown = questions.shown;

    set(197, 10, 0, 1);
    api->MAPI_setOnline(1);
    api->consoleAnswered();
    set(197, 10, 0, 0);
    // Two transitions to fully online before the GUI thread gets to it.
    api->consoleAnswered();
    api->MAPI_setOnline(1);
    api->consoleAnswered();
    EXPECT_TRUE(waitUntil([&] { return !api->hardWasBusy(); }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown, QStringList {"RX8CV2|In Console, Cascade Synchronized or File Accessed.\nPlease Re-Synchronize."});

    // Without a hard state since, the next transition asks nothing: the
    // transition ran here, and whatever it posted for the GUI thread runs
    // now.
    api->MAPI_setOnline(1);
    api->consoleAnswered();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 1);
    api->MAPI_setWorkspace(nullptr);
}

// The link leaves and comes back while the question is open: the question
// that transition asks for is not a second box, neither over the first nor
// after it, since the first covers it.
TEST_F(OnlineWord, TheQuestionIsOneBoxWhenTheLinkComesBackWhileItIsOpen)
{
    QMdiArea workspace;
    workspace.show();
    ASSERT_EQ(api->MAPI_setWorkspace(&workspace), kOk);
    QList<QPointer<QMessageBox>> boxes;
    bool stacked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || boxes.contains(box))
            return;
        boxes << box;
        if (boxes.size() > 1) {
            stacked = stacked || (boxes.first() && boxes.first()->isVisible());
            box->done(QMessageBox::Ok);
            return;
        }
        // The link leaves and comes back: its transition asks for the
        // question on the GUI thread, and what is posted after it runs once
        // that request has been handled: the user answers then.
        api->MAPI_setOnline(1);
        api->consoleAnswered();
        QMetaObject::invokeMethod(
            api->companion(), [first = QPointer<QMessageBox>(box)] {
                if (first)
                    first->done(QMessageBox::Ok);
            },
            Qt::QueuedConnection);
    });
    poll.start(5);

    set(197, 10, 0, 1);
    api->MAPI_setOnline(1);
    api->consoleAnswered();
    set(197, 10, 0, 0);
    api->consoleAnswered();
    EXPECT_TRUE(waitUntil([&] { return !boxes.isEmpty() && !api->hardWasBusy(); }));
    // Whatever the answer set off has run.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(stacked) << "a second question opened over the first";
    EXPECT_EQ(boxes.size(), 1);
    api->MAPI_setWorkspace(nullptr);
}

TEST_F(OnlineWord, WithoutAWindowToAskFromTheRequestWaitsForTheNextTime)
{
    set(197, 10, 0, 1);
    api->MAPI_setOnline(1);
    api->consoleAnswered();
    set(197, 10, 0, 0);
    api->consoleAnswered();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(api->hardWasBusy());
}

TEST_F(OnlineWord, TakingTheLinkOfflineClearsTheConsoleLocksAndIgnoresInput)
{
    QSignalSpy attributes(api->companion(), SIGNAL(libAttrChanged(int,int,int)));
    set(328, 16, 0, 1);
    set(366, 0, 0, 1);
    set(197, 10, 0, 1);
    api->MAPI_setOnline(0);
    EXPECT_EQ(value(328, 16, 0), 0);
    EXPECT_EQ(value(366, 0, 0), 0);
    EXPECT_EQ(value(197, 10, 0), 0);
    EXPECT_EQ(library(0).calls(), QStringList {"SetUserReadOnlyMax 0 0 0"});
    EXPECT_TRUE(attributes.contains(QList<QVariant> {0, 0, 0}));
    EXPECT_EQ(api->MAPI_online(), 0u);

    // A fader change from the console is not taken.
    const int before = value(39, 0, 0);
    QByteArray change;
    encodeParamChange(change, 0, 39, 0, 0, before == 100 ? 200 : 100);
    read(change);
    EXPECT_EQ(value(39, 0, 0), before);
    read(consoleFunction("LibStr__", "SCENE___", {7, 512}));
    EXPECT_EQ(library(0).calls().size(), 1);
}

TEST_F(OnlineWord, LeavingFullyOnlineKeepingTheLinkEnabledKeepsTheBusyStates)
{
    set(366, 0, 0, 1);
    set(328, 16, 0, 1);
    api->MAPI_setOnline(1);
    EXPECT_EQ(value(328, 16, 0), 0);
    EXPECT_EQ(value(366, 0, 0), 1);
}

TEST_F(OnlineWord, ASystemSetupChangeRunsTheInitialSynchronisationOnTheGuiThread)
{
    EXPECT_EQ(api->MAPI_sysSetupChanged(), kOk);
    EXPECT_TRUE(console.sent().isEmpty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(console.sent(), initialSyncMessages());
}

TEST_F(OnlineWord, TheInitialSynchronisationStopsAtTheFirstUnsentRequest)
{
    api->MAPI_setOnline(1);
    console.clearSent();
    EXPECT_NE(api->initialSync(), kOk);
    EXPECT_TRUE(console.sent().isEmpty());
}

TEST_F(OnlineWord, AllChannelRequestsOfTheCueInputsCoverFourMore)
{
    const TPrePostParams list[] = {{207, 0, ::OnlineState::kAll}, {short(0x8000), 0, 0}};
    EXPECT_EQ(api->query_params(list), kOk);
    EXPECT_EQ(console.sent().size(), api->MAPI_getNumChannels(207, nullptr) + 4);
    EXPECT_EQ(console.sent().back(), request(207, 0, api->MAPI_getNumChannels(207, nullptr) + 3));
}

// The test console stops answering the editor (it falls silent, the editor
// is set to another device ID, or the port goes) and answers again. A change
// the editor made meanwhile never reaches it; once the console answers again
// the user is asked to synchronise, through the same request as after a
// cascade or a file access. Every request is answered at once and recorded.
class UnsentChanges : public RecallFixture {
protected:
    enum class Cause { Silent, DeviceId, Port };
    static const char* nameOf(Cause cause)
    {
        return cause == Cause::Silent ? "console silent" : cause == Cause::DeviceId ? "another device ID" : "no port";
    }
    static constexpr const char* kAsked =
        "RX8CV2|In Editor, Changed while Console Offline or Not Responding.\nPlease Re-Synchronize.";
    static constexpr short kDCAFader = 111;
    static constexpr short kKeySelect = 287;
    static constexpr short kSelectedChannel = 15;
    static constexpr int kScene = 0;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecallFixture::SetUp());
        // The console is found not responding when the test says so.
        api->companion()->setWatchdogInterval(TestWait::kDeadlineMs * 10);
        workspace.show();
        ASSERT_EQ(api->MAPI_setWorkspace(&workspace), kOk);
    }
    void TearDown() override
    {
        api->MAPI_setWorkspace(nullptr);
        RecallFixture::TearDown();
    }

    void associate(TMIDIProxyInOut* port, int device)
    {
        prefs.values.insert(Pref::DeviceNumber, device);
        ASSERT_EQ(api->MAPI_associate(port, &prefs, 0, &services), kOk);
    }
    void stopAnswering(Cause cause)
    {
        switch (cause) {
        case Cause::Silent:
            console.setSilent(true);
            break;
        case Cause::DeviceId:
            associate(&console, 1);
            break;
        case Cause::Port:
            console.setSink(nullptr);
            associate(nullptr, 0);
            break;
        }
        // Whatever was on its way has arrived; then the watchdog runs out (a
        // first run may still see a message that came before).
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        ASSERT_TRUE(waitUntil([&] {
            api->companion()->consoleNotResponding();
            return api->MAPI_online() == 1u;
        }));
    }
    void answerAgain(Cause cause)
    {
        switch (cause) {
        case Cause::Silent:
            console.setSilent(false);
            break;
        case Cause::DeviceId:
            associate(&console, 0);
            break;
        case Cause::Port:
            associate(&console, 0);
            console.setSink([this](const QByteArray& m) { api->MAPI_readMIDI(m.constData(), int(m.size()), false, false); });
            break;
        }
        ASSERT_TRUE(waitUntil([&] { return api->MAPI_online() == 3u; }));
        // The delivery that brought the link back has ended, and with it the
        // posting of the confirmation; the GUI thread runs it now.
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        QCoreApplication::sendPostedEvents();
    }
    int value(short e, short p, short c) { return api->MAPI_getIndParam(e, p, c, false, nullptr); }
    // A fader moved as a bound control moves it.
    void moveFader(short e, short c, int v)
    {
        ASSERT_EQ(api->MAPI_setIndParam(e, 0, c, v, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    }
    std::int32_t editorLibrary(int kind, const std::function<std::int32_t(CLibraryBase&)>& operation)
    {
        api->MAPI_lock(true);
        const std::int32_t result = operation(*api->library()[kind]);
        api->MAPI_lock(false);
        return result;
    }

    // The requests shown so far, one a line, as caption|text.
    std::string asked() const { return questions.asked(); }

    // DCA 1 moved while the console does not answer, with no window to ask
    // from when it answers again: nothing is asked, and the change stays
    // noted.
    void missChange(int fader)
    {
        api->MAPI_setWorkspace(nullptr);
        ASSERT_NO_FATAL_FAILURE(stopAnswering(Cause::Silent));
        moveFader(kDCAFader, 0, fader);
        api->sendPendingChanges();
        ASSERT_NO_FATAL_FAILURE(answerAgain(Cause::Silent));
        ASSERT_EQ(asked(), "");
        api->MAPI_setWorkspace(&workspace);
    }

    // A whole recall as the Console menu runs it: off the GUI thread, its
    // progress going to a handler; with `cancel`, cancelled through the
    // memory API (as the Cancel of its progress dialog does, from a thread
    // of its own) once it waits for the console. Its result.
    long recallFromMenu(bool toConsole, bool cancel)
    {
        std::atomic<bool> done {false};
        std::atomic<long> result {1};
        std::thread recall([&] {
            long cancelWord = 0;
            result = api->MAPI_totalRecallEx(nullptr, toConsole, 0, &progress, &cancelWord, nullptr);
            done = true;
        });
        std::thread canceller;
        if (cancel) {
            EXPECT_TRUE(waitUntil([&] { return done || TResponseHandler::handlerCount(*api) > 0; }));
            canceller = std::thread([&] { api->MAPI_cancelRecall(); });
        }
        EXPECT_TRUE(waitUntil([&] { return done.load(); }));
        recall.join();
        if (canceller.joinable())
            canceller.join();
        return result;
    }

    QMdiArea workspace;
    TestDialogs::EveryQuestionClosed questions;
    QStringList& shown = questions.shown;
};

TEST_F(UnsentChanges, TheUserIsAskedToSynchroniseOnceTheConsoleAnswersAgainAfterAChangeItMissed)
{
    int fader = value(kDCAFader, 0, 0);
    // A scene both sides hold, whose title the editor changes.
    ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, 6, 0x1FFF, false, false); }), 0);
    ASSERT_TRUE(api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs));
    api->sendPendingChanges();
    char title[] = "Offline Title  0";
    const struct Edit {
        const char* what;
        bool whileSilent; // else before the console stops answering
        std::function<void()> make;
        bool asked;
    } edits[] = {
        {"nothing changed", true, [] {}, false},
        {"DCA 1 fader moved", true, [&] { moveFader(kDCAFader, 0, ++fader); }, true},
        {"scene title set", true,
         [&] {
             ++title[15];
             ASSERT_EQ(editorLibrary(kScene, [&](CLibraryBase& l) { return l.SetTitle(6, title, 0x1FFF); }), 0);
         },
         true},
        // The selected channel is no part of the mix.
        {"channel selected", true,
         [&] {
             const int channel = value(kKeySelect, kSelectedChannel, 0) == 3 ? 4 : 3;
             ASSERT_EQ(api->MAPI_setIndParam(kKeySelect, kSelectedChannel, 0, channel, 0x1FFF, IMemAPI::ePostToConsole), kOk);
         },
         false},
        // Sent while the console answered.
        {"DCA 1 fader moved before", false, [&] { moveFader(kDCAFader, 0, ++fader); }, false},
    };
    for (Cause cause : {Cause::Silent, Cause::DeviceId, Cause::Port}) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(edit.what) + ", " + nameOf(cause));
            shown.clear();
            if (!edit.whileSilent) {
                edit.make();
                ASSERT_TRUE(waitUntil([&] { return console.consoleValue(kDCAFader, 0, 0) == fader; }));
                // The console has answered after it took the change.
                ASSERT_TRUE(consoleAnsweredSince(api, console));
            }
            ASSERT_NO_FATAL_FAILURE(stopAnswering(cause));
            const int consoleBefore = console.consoleValue(kDCAFader, 0, 0);
            if (edit.whileSilent)
                edit.make();
            // The worker has taken the change (and could not send it).
            api->sendPendingChanges();
            // Nothing is asked while the console does not answer: the user's
            // activity has the check posted, which posts the confirmation.
            api->MAPI_uiEvent(0);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(asked(), "");

            ASSERT_NO_FATAL_FAILURE(answerAgain(cause));
            EXPECT_EQ(asked(), edit.asked ? kAsked : "");
            // The change stays in the editor and is not sent later.
            EXPECT_EQ(console.consoleValue(kDCAFader, 0, 0), consoleBefore);
            EXPECT_EQ(value(kDCAFader, 0, 0), fader);

            // Asked once: the next time the console answers again asks nothing.
            shown.clear();
            ASSERT_NO_FATAL_FAILURE(stopAnswering(cause));
            ASSERT_NO_FATAL_FAILURE(answerAgain(cause));
            EXPECT_EQ(asked(), "");
        }
    }
}

TEST_F(UnsentChanges, WithoutAWindowToAskFromTheRequestWaitsUntilAWholeRecallBringsBothSidesTogether)
{
    const int consoleFader = console.consoleValue(kDCAFader, 0, 0);
    const int edited = consoleFader == 700 ? 500 : 700;
    // Nobody to ask: the next time the console answers again asks.
    ASSERT_NO_FATAL_FAILURE(missChange(edited));
    ASSERT_NO_FATAL_FAILURE(stopAnswering(Cause::Silent));
    ASSERT_NO_FATAL_FAILURE(answerAgain(Cause::Silent));
    EXPECT_EQ(asked(), kAsked);

    // A whole recall from the console leaves nothing to ask.
    shown.clear();
    ASSERT_NO_FATAL_FAILURE(missChange(edited + 1));
    ASSERT_EQ(recall(false), 0);
    EXPECT_EQ(value(kDCAFader, 0, 0), consoleFader);
    ASSERT_NO_FATAL_FAILURE(stopAnswering(Cause::Silent));
    ASSERT_NO_FATAL_FAILURE(answerAgain(Cause::Silent));
    EXPECT_EQ(asked(), "");
}

// A whole recall that ends without bringing both sides together (the user
// cancels it, the console refuses it for its state, the console's blocks do
// not come) leaves the change the console missed to be asked about the next
// time the console answers again; a whole send that succeeds leaves nothing
// to ask. Each recall runs as the Console menu runs it.
TEST_F(UnsentChanges, OnlyAWholeRecallThatSucceedsEndsTheRequestToSynchronise)
{
    struct Address {
        short element, parameter, channel;
    };
    enum class End { Succeeds, Cancelled, RefusedForState, BlocksLost };
    const struct Case {
        const char* what;
        bool toConsole;
        End end;
        // The console's state that refuses the recall.
        Address state;
        long result;
        bool asked;
    } cases[] = {
        {"a receive the user cancels", false, End::Cancelled, {}, kCancelled, true},
        {"a send the user cancels", true, End::Cancelled, {}, kCancelled, true},
        {"a receive during the console's start-up synchronisation", false, End::RefusedForState, {399, 2, 0}, -666,
         true},
        {"a send while the console is load locked", true, End::RefusedForState, {328, 16, 0}, -664, true},
        {"a receive whose blocks the console loses", false, End::BlocksLost, {}, TBulkTransfer::kNoReply, true},
        {"a send that succeeds", true, End::Succeeds, {}, 0, false},
    };
    int fader = value(kDCAFader, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        ASSERT_NO_FATAL_FAILURE(missChange(++fader));
        TTotalRecallSetup setup;
        // Only the cancel ends a wait for the silent console.
        setup.listMs = 10 * TestWait::kDeadlineMs;
        setup.bulk.entryMs = 300;
        api->setRecallSetup(setup);
        switch (c.end) {
        case End::Succeeds:
            break;
        case End::Cancelled:
            console.setSilent(true);
            break;
        case End::RefusedForState:
            ASSERT_TRUE(console.setConsoleValue(c.state.element, c.state.parameter, c.state.channel, 1));
            ASSERT_EQ(api->MAPI_setIndParam(c.state.element, c.state.parameter, c.state.channel, 1, 0,
                                            IMemAPI::ePostNone),
                      kOk);
            break;
        case End::BlocksLost:
            console.dropNextBulkBlocks(1000000);
            break;
        }
        EXPECT_EQ(recallFromMenu(c.toConsole, c.end == End::Cancelled), c.result);
        console.setSilent(false);
        console.dropNextBulkBlocks(0);
        if (c.end == End::RefusedForState) {
            ASSERT_TRUE(console.setConsoleValue(c.state.element, c.state.parameter, c.state.channel, 0));
            ASSERT_EQ(api->MAPI_setIndParam(c.state.element, c.state.parameter, c.state.channel, 0, 0,
                                            IMemAPI::ePostNone),
                      kOk);
        }
        api->setRecallSetup({});
        EXPECT_EQ(asked(), "") << "asked during the recall";

        ASSERT_NO_FATAL_FAILURE(stopAnswering(Cause::Silent));
        ASSERT_NO_FATAL_FAILURE(answerAgain(Cause::Silent));
        EXPECT_EQ(asked(), c.asked ? kAsked : "");
    }
}

} // namespace
