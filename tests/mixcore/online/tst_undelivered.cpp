// What the link took for the console and could not deliver is never lost
// without a word. A store or a recall of the editor, and an edit made after
// it, wait behind the answer to an earlier recall (whose request the console
// lost, so that only the link's going down ends the wait); then the link
// goes down every way it can: the console falls silent, the link is switched
// off, the port goes, the editor is set to another device number, the ports
// switch to another console. Once the first console answers again, both
// memories are equal at every address of the scene area and in every scene
// touched, or the user has been asked to synchronise, once; another console
// never receives what was handed over for the first. Nothing queued and
// nothing changed asks nothing. An edit made right after the device number
// or the ports changed, before any console could answer, is asked about, and
// so is a library function the port refuses.
//
// New Session: one made while the worker writes a change the port refuses
// ends; one made while a recall's answer is on its way, or while a function
// of the session before is about to leave, leaves the new session
// unmodified, and nothing of the session before reaches the console after
// it.

#include "tests/mixcore/online/linkedquestions.h"

#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/onlinestate.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QMetaObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>

namespace {

using namespace LinkedQuestionsTests;

// Client services that have `duringNew` run on the GUI thread as a New
// Session lets events run while it holds the API lock (before the memory
// goes): it is posted when the New closes the windows, right before it takes
// the lock.
class NewSessionServices : public NullClientServices {
public:
    HResult CS_closeWidget(QWidget*) override
    {
        if (duringNew)
            QMetaObject::invokeMethod(QCoreApplication::instance(), duringNew, Qt::QueuedConnection);
        return kOk;
    }
    std::function<void()> duringNew;
};

// Ends the whole test program when what it guards has not returned by the
// deadline: a step that never returns would hold the suite.
class Deadline {
public:
    explicit Deadline(const char* what)
        : m_thread([this, what] {
            std::unique_lock<std::mutex> lock(m_lock);
            if (!m_ended.wait_for(lock, std::chrono::milliseconds(TestWait::kDeadlineMs), [&] { return m_done; })) {
                std::fprintf(stderr, "FAILED: %s did not end within %d ms\n", what, TestWait::kDeadlineMs);
                std::fflush(stderr);
                std::_Exit(1);
            }
        })
    {
    }
    ~Deadline()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};


// ---------------------------------------------------------------------------
// The link goes down with something waiting

enum class Waiting { Nothing, Store, Recall };

std::string nameOf(Waiting w)
{
    return w == Waiting::Nothing ? "Nothing" : w == Waiting::Store ? "Store" : "Recall";
}

class LinkDown : public LinkedWithQuestions, public ::testing::WithParamInterface<std::tuple<Waiting, Down, bool>> {};

TEST_P(LinkDown, WhatWaitedForTheConsoleReachesItOrTheUserIsAsked)
{
    const auto [waiting, down, midiSpeed] = GetParam();
    ASSERT_NO_FATAL_FAILURE(prepare());
    console.setLinkSpeed(midiSpeed ? Speed::Midi : Speed::Full);
    console.clearReceived();
    if (waiting != Waiting::Nothing) {
        ASSERT_NO_FATAL_FAILURE(recallAwaitingAnAnswer());
        const auto function = waiting == Waiting::Store
            ? std::function<std::int32_t(CLibraryBase&)>([](CLibraryBase& l) { return l.Store(0, 0, kStored, kAll, false, false); })
            : std::function<std::int32_t(CLibraryBase&)>([](CLibraryBase& l) { return l.Recall(0, 0, kSecond, kAll, false, false); });
        ASSERT_EQ(editorLibrary(kScene, function), 0);
        ASSERT_TRUE(edit(kAfter, kAfterValue));
        // Taken by the worker, and waiting behind the function.
        ASSERT_TRUE(waitUntil([&] { return workerIdle(); }));
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
        ASSERT_EQ(received(console, "LibStr__") + received(console, "LibRcl__"), 1)
            << "the function waits behind the answer";
    }
    console.clearReceived();
    other.clearReceived();

    ASSERT_NO_FATAL_FAILURE(goDown(down));
    ASSERT_NO_FATAL_FAILURE(comeBack(down));
    ASSERT_TRUE(quiet());
    QCoreApplication::sendPostedEvents();

    const std::string apart = allDifferences();
    if (waiting == Waiting::Nothing) {
        EXPECT_EQ(apart, "");
        EXPECT_EQ(asked(), "");
    } else {
        EXPECT_TRUE(apart.empty() || asked() == kAsked) << "apart:\n" << apart << "asked: \"" << asked() << "\"";
        EXPECT_LE(shown.size(), 1) << asked();
    }
    // What was handed over for the first console never reached another.
    EXPECT_EQ(changesReceived(other), "");
}

INSTANTIATE_TEST_SUITE_P(
    Undelivered, LinkDown,
    ::testing::Combine(::testing::Values(Waiting::Nothing, Waiting::Store, Waiting::Recall),
                       ::testing::Values(Down::ConsoleSilent, Down::LinkSwitchedOff, Down::PortGone,
                                         Down::AnotherDeviceNumber, Down::OtherPorts),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Waiting, Down, bool>>& info) {
        return nameOf(std::get<0>(info.param)) + "_" + nameOf(std::get<1>(info.param))
               + (std::get<2>(info.param) ? "_MidiSpeed" : "_FullSpeed");
    });

// The editor is set to another device number, or its ports switch to
// another console, and the user moves a fader at once: the console reached
// before never receives it, and the one reached now has not answered yet.
// Once a console answers the user is asked; back at the first console both
// memories are equal but for that fader.
class ConsoleChanged : public LinkedWithQuestions, public ::testing::WithParamInterface<Down> {};

TEST_P(ConsoleChanged, AnEditMadeBeforeTheConsoleAnswersIsAskedAbout)
{
    const Down down = GetParam();
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_NO_FATAL_FAILURE(goDown(down, [&] { EXPECT_TRUE(edit(kWhileDown, kWhileDownValue)); }));
    if (down == Down::OtherPorts)
        EXPECT_EQ(asked(), kAsked) << "once the other console answered";
    ASSERT_NO_FATAL_FAILURE(comeBack(down));
    ASSERT_TRUE(quiet());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(asked(), kAsked);
    EXPECT_EQ(sceneAreaDifferences(api, console), "39/0/36 781:936\n");
}

INSTANTIATE_TEST_SUITE_P(Undelivered, ConsoleChanged, ::testing::Values(Down::AnotherDeviceNumber, Down::OtherPorts),
                         [](const ::testing::TestParamInfo<Down>& info) { return nameOf(info.param); });

// The port refuses a library function while the console answers: it cannot
// leave later in its order, so the user is asked at once.
TEST_F(LinkedWithQuestions, AFunctionThePortRefusesWhileTheConsoleAnswersIsAskedAboutAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(aTitleThePortRefusesIsAskedAbout());
}

// The console falls silent, and the user recalls a scene before the link
// finds it not responding: the recall leaves, and no answer confirms it. The
// user is asked once the console answers again.
TEST_F(LinkedWithQuestions, ARecallNoAnswerConfirmedBeforeTheConsoleFellSilentIsAskedAbout)
{
    ASSERT_NO_FATAL_FAILURE(prepare());
    console.setSilent(true);
    console.clearReceived();
    ASSERT_EQ(recall(kSecond), 0);
    ASSERT_TRUE(waitUntil([&] { return received(console, "LibRdMax") == 1; })) << "the request behind the recall";
    ASSERT_NO_FATAL_FAILURE(untilNotAnswering());
    console.setSilent(false);
    ASSERT_NO_FATAL_FAILURE(answering(console));
    ASSERT_TRUE(quiet());
    QCoreApplication::sendPostedEvents();
    EXPECT_NE(allDifferences(), "") << "the console never took the recall";
    EXPECT_EQ(asked(), kAsked);
}

// The link is switched off and on again while a store waits behind a
// recall's answer, and the sender, the recall's wait ended, waits for the API
// lock before it gives them up. Meanwhile the user has been asked to
// synchronise once the link was back (a title was set while it was off): what
// the sender gives up afterwards of the time before is not asked again.
TEST_F(LinkedWithQuestions, WhatTheLinkGivesUpOfBeforeTheQuestionIsNotAskedAgain)
{
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_NO_FATAL_FAILURE(offAndOnWhileAStoreWaits());
    EXPECT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(asked(), kAsked);
    api->MAPI_lock(false);
    ASSERT_TRUE(quiet());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(asked(), kAsked);
}

// The same without a window to ask from when the link comes back: what the
// sender gives up afterwards asks, once there is one.
TEST_F(LinkedWithQuestions, WhatTheLinkGivesUpAfterAQuestionNobodyWasAskedAsks)
{
    ASSERT_NO_FATAL_FAILURE(prepare());
    api->MAPI_setWorkspace(nullptr);
    ASSERT_NO_FATAL_FAILURE(offAndOnWhileAStoreWaits());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(asked(), "");
    ASSERT_EQ(api->MAPI_setWorkspace(&workspace), kOk);
    api->MAPI_lock(false);
    EXPECT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    ASSERT_TRUE(quiet());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(asked(), kAsked);
}


// A sign of life of the console the link reached is read while the link goes
// to another device number: taken only after that, it is no answer of the
// console at the new number, which has not answered.
TEST_F(LinkedWithQuestions, AMessageReadForTheConsoleBeforeIsNoAnswerOfTheNextOne)
{
    console.setSignOfLifeInterval(0);
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    std::atomic<pid_t> readerThread {0};
    api->MAPI_lock(true);
    std::thread reader([&] {
        readerThread = pid_t(syscall(SYS_gettid));
        const QByteArray life = QByteArray::fromHex("F07D102A0B7FF7");
        api->MAPI_readMIDI(life.constData(), int(life.size()), false, false);
    });
    // The sign of life has been read and waits for the API lock.
    EXPECT_TRUE(waitUntil([&] { return readerThread != 0 && threadWaits(readerThread); }));
    ASSERT_NO_FATAL_FAILURE(associate(&proxy, 1));
    api->MAPI_lock(false);
    reader.join();
    EXPECT_NE(api->MAPI_online(), OnlineState::kFullyOnline);
    ASSERT_NO_FATAL_FAILURE(associate(&proxy, 0));
}

// The port refuses a change the worker writes while the console answers, and
// the worker, about to mark it for the console again, waits for the API lock
// that the test holds.
class WorkerKeepingARefusedChange : public LinkedWithQuestions {
protected:
    // Ends with the API lock held by the test and the worker waiting for it.
    void workerWaitsForTheLock()
    {
        console.holdSend([](const QByteArray& m) { return m == changeMessage(kAfter, kAfterValue); },
                         [this] {
                             worker = pid_t(syscall(SYS_gettid));
                             refused = release.load();
                             return refused.load();
                         },
                         true);
        ASSERT_TRUE(edit(kAfter, kAfterValue));
        ASSERT_TRUE(waitUntil([&] { return console.sendHeld.load(); })) << "the worker writes the change";
        api->MAPI_lock(true);
        release = true;
        ASSERT_TRUE(waitUntil([&] { return refused && threadWaits(worker); })) << "the worker waits for the API lock";
    }

    std::atomic<pid_t> worker {0};
    std::atomic<bool> release {false};
    std::atomic<bool> refused {false};
};

// Asked to end meanwhile, it ends.
TEST_F(WorkerKeepingARefusedChange, AskedToEndItEnds)
{
    ASSERT_NO_FATAL_FAILURE(workerWaitsForTheLock());
    MemAPITask* task = api->existingWorker();
    ASSERT_NE(task, nullptr);
    task->requestTermination();
    EXPECT_TRUE(waitUntil([&] { return task->isFinished(); })) << "the worker ended";
    api->MAPI_lock(false);
}

// The link leaves the console meanwhile (its generation ends): the worker
// gives the lock up and notes the change, and the user is asked while the
// lock is still held.
TEST_F(WorkerKeepingARefusedChange, WhenTheLinkLeavesTheConsoleItGivesUpAndTheUserIsAsked)
{
    ASSERT_NO_FATAL_FAILURE(workerWaitsForTheLock());
    api->endConsoleWaits(false);
    EXPECT_TRUE(waitUntil([&] { return !shown.isEmpty(); })) << "asked while the lock is held";
    api->MAPI_lock(false);
    EXPECT_EQ(asked(), kAsked);
}

// ---------------------------------------------------------------------------
// New Session

// The New Session runs on the GUI thread while a message is held in the
// thread that sends it: the message is let go once the New holds the API lock
// (it lets events run then, before the memory goes: whileNewHolds runs there,
// and the New goes on when it returns).
class NewSession : public LinkedWithQuestions {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LinkedWithQuestions::SetUp());
        ASSERT_NO_FATAL_FAILURE(associate(&proxy, 0, &newServices));
        newServices.duringNew = [this] {
            newHolds = true;
            if (whileNewHolds)
                whileNewHolds();
        };
        console.setSignOfLifeInterval(0);
        ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    }
    void newSession(const char* what)
    {
        CorvoIMemAPIQObject* companion = api->companion();
        Deadline deadline(what);
        companion->DSL_setDocumentDirty(false);
        companion->DSL_newSession();
    }
    // After the New nothing changed the new session, and nothing reached the
    // console that the user did not do since.
    void nothingOfTheSessionBefore()
    {
        ASSERT_TRUE(quiet());
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(api->companion()->DSL_documentDirty()) << "the new session is modified";
        EXPECT_EQ(changesReceived(console), "") << "received after the New";
        // A new session replaces the memory: nothing is asked for what the
        // one before gave up.
        EXPECT_EQ(asked(), "");
    }

    // Both memories prepared; at the link's speed the editor recalls a
    // scene, and the console holds what it sends from then on (first what
    // `onConsole` makes it send) on the wire to the editor until the
    // message returned reaches it. The console has taken the recall and the
    // request behind it.
    QByteArray recallWithItsAnswerHeld(std::uint16_t scene, bool midiSpeed, const std::function<void()>& onConsole = {})
    {
        prepare();
        console.setLinkSpeed(midiSpeed ? Speed::Midi : Speed::Full);
        const QByteArray release = releaseMessage();
        console.holdWireToEditorUntil([release](const QByteArray& m) { return m == release; });
        if (onConsole)
            onConsole();
        console.clearReceived();
        EXPECT_EQ(recall(scene), 0);
        EXPECT_TRUE(waitUntil([&] { return received(console, "LibRdMax") == 1; })) << "the request behind the recall";
        return release;
    }

    NewSessionServices newServices;
    std::atomic<bool> newHolds {false};
    std::function<void()> whileNewHolds;
};

TEST_F(NewSession, ANewSessionWhileTheWorkerWritesAChangeThePortRefusesEnds)
{
    ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, kFirst, kAll, false, false); }), 0);
    ASSERT_TRUE(quiet());
    ASSERT_NO_FATAL_FAILURE(recallAwaitingAnAnswer());
    // An edit made right before a store is taken ahead of it while the
    // sender awaits the recall's answer: the worker writes it, and the port
    // refuses it once the New holds the API lock. The New goes on once the
    // worker, with the refused change in hand, waits (for the lock).
    const Address fader {kInputFader, 0, 34};
    std::atomic<pid_t> worker {0};
    std::atomic<bool> refused {false};
    console.holdSend([fader](const QByteArray& m) { return m == changeMessage(fader, 734); },
                     [&] {
                         worker = pid_t(syscall(SYS_gettid));
                         refused = newHolds.load();
                         return refused.load();
                     },
                     true);
    whileNewHolds = [&] {
        EXPECT_TRUE(waitWithoutEvents([&] { return refused && threadWaits(worker); }))
            << "the worker waits with the refused change in hand";
    };
    api->MAPI_lock(true);
    EXPECT_TRUE(edit(fader, 734));
    EXPECT_EQ(api->library()[kScene]->Store(0, 0, kStored, kAll, false, false), 0);
    api->MAPI_lock(false);
    ASSERT_TRUE(waitUntil([&] { return console.sendHeld.load(); })) << "the worker writes the change";
    console.clearReceived();

    ASSERT_NO_FATAL_FAILURE(newSession("New Session while a refused change was being written"));
    ASSERT_NO_FATAL_FAILURE(nothingOfTheSessionBefore());
}

TEST_F(NewSession, AStoreOfTheSessionBeforeAboutToLeaveWhenANewSessionBeginsDoesNotLeave)
{
    ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, kFirst, kAll, false, false); }), 0);
    ASSERT_TRUE(quiet());
    // The recall's answer is held on the wire; a title and a store wait
    // behind it. Once the answer is in, the title is held in the sender's
    // thread until the New holds the API lock; then the sender takes the
    // store in hand and waits for the lock, and only then does the New end
    // what the session before awaited.
    const QByteArray release = releaseMessage();
    console.holdWireToEditorUntil([release](const QByteArray& m) { return m == release; });
    console.clearReceived();
    ASSERT_EQ(recall(kFirst), 0);
    ASSERT_TRUE(waitUntil([&] { return received(console, "LibRdMax") == 1; })) << "the request behind the recall";
    std::atomic<pid_t> sender {0};
    console.holdSend([](const QByteArray& m) { return m.contains("LibTitl_"); },
                     [&] {
                         sender = pid_t(syscall(SYS_gettid));
                         return newHolds.load();
                     },
                     false);
    whileNewHolds = [&] {
        EXPECT_TRUE(waitWithoutEvents([&] { return received(console, "LibTitl_") == 1 && threadWaits(sender); }))
            << "the sender waits for the API lock with the store in hand";
    };
    char title[] = "Title Before New";
    api->MAPI_lock(true);
    EXPECT_EQ(api->library()[kScene]->SetTitle(kFirst, title, kAll), 0);
    EXPECT_EQ(api->library()[kScene]->Store(0, 0, kStored, kAll, false, false), 0);
    api->MAPI_lock(false);
    ASSERT_EQ(api->MAPI_writeMIDI(release.constData(), int(release.size())), kOk);
    ASSERT_TRUE(waitUntil([&] { return console.sendHeld.load(); })) << "the sender writes the title";

    ASSERT_NO_FATAL_FAILURE(newSession("New Session while a store was about to leave"));
    ASSERT_TRUE(quiet());
    QCoreApplication::sendPostedEvents();
    // The title was under way as the New began; the store never leaves.
    EXPECT_EQ(received(console, "LibStr__"), 0);
    EXPECT_FALSE(api->companion()->DSL_documentDirty()) << "the new session is modified";
    EXPECT_EQ(asked(), "");
}

// A store of the session before is held in the send pacing's pause when the
// New begins: it never leaves, not even once the pause is over.
TEST_F(NewSession, AStoreOfTheSessionBeforeThatPausesAsANewSessionBeginsNeverLeaves)
{
    ASSERT_TRUE(quiet());
    const unsigned before = api->functionLink()->generation();
    ASSERT_NO_FATAL_FAILURE(pauseTheNextSendUntil([&] { return api->functionLink()->generation() != before; }));
    console.clearReceived();
    ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, kStored, kAll, false, false); }), 0);
    ASSERT_TRUE(waitUntil([&] { return pausing.load(); })) << "the store waits in the pacing's pause";

    ASSERT_NO_FATAL_FAILURE(newSession("New Session while a store paused"));
    // Whatever was under way as the New returned has arrived.
    ASSERT_TRUE(console.waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_EQ(received(console, "LibStr__"), 0) << "the store reached the console after the New";
    ASSERT_NO_FATAL_FAILURE(nothingOfTheSessionBefore());
}

// The port refuses a library function of the new session's first moments:
// it belongs to the new session, and the user is asked.
TEST_F(NewSession, AFunctionThePortRefusesRightAfterTheNewIsAskedAbout)
{
    ASSERT_NO_FATAL_FAILURE(newSession("New Session"));
    ASSERT_TRUE(quiet());
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(asked(), "");
    ASSERT_NO_FATAL_FAILURE(aTitleThePortRefusesIsAskedAbout());
}

// A second recall and an edit wait behind the answer to the first, which is
// on its way when the New comes.
class NewSessionDuringARecall : public NewSession, public ::testing::WithParamInterface<bool> {};

TEST_P(NewSessionDuringARecall, TheNewSessionStaysUnmodifiedAndNothingOfTheOneBeforeReachesTheConsole)
{
    // The answer to the first recall is held on the wire until the release.
    QByteArray release;
    ASSERT_NO_FATAL_FAILURE(release = recallWithItsAnswerHeld(kFirst, GetParam()));
    ASSERT_EQ(recall(kSecond), 0);
    ASSERT_TRUE(edit(kAfter, kAfterValue));
    ASSERT_TRUE(waitUntil([&] { return workerIdle(); }));
    console.clearReceived();

    ASSERT_NO_FATAL_FAILURE(newSession("New Session while a recall's answer was on its way"));
    ASSERT_EQ(api->MAPI_writeMIDI(release.constData(), int(release.size())), kOk);
    ASSERT_NO_FATAL_FAILURE(nothingOfTheSessionBefore());
}

INSTANTIATE_TEST_SUITE_P(Undelivered, NewSessionDuringARecall, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MidiSpeed" : "FullSpeed");
                         });

// The console moves faders, then takes a recall of the editor's and
// answers the request behind it; all of it is on its way when the user
// makes a New Session, twice. The console recalled over those faders for the
// session before: the new session takes neither them nor what the recall
// changed, and stays unmodified. What the console does after its answer
// reaches the new session.
class NewSessionWithTheConsolesChangesOnTheWire : public NewSession, public ::testing::WithParamInterface<bool> {};

TEST_P(NewSessionWithTheConsolesChangesOnTheWire, TheNewSessionTakesNoneOfWhatTheRecallOrderLetsGo)
{
    QByteArray release;
    ASSERT_NO_FATAL_FAILURE(release = recallWithItsAnswerHeld(kStored, GetParam(), [&] {
                                for (int c = 40; c < 48; ++c)
                                    EXPECT_TRUE(console.changeOnConsole(kInputFader, 0, c, 350 + c));
                            }));
    console.clearReceived();

    ASSERT_NO_FATAL_FAILURE(newSession("First New Session"));
    ASSERT_NO_FATAL_FAILURE(newSession("Second New Session"));
    const auto newSessionValues = [&] {
        std::string out;
        for (const Address a : {Address {kInputFader, 0, 40}, Address {kInputFader, 0, 47}, Address {302, 0, 0},
                                Address {302, 1, 0}})
            out += std::to_string(editorValue(a)) + " ";
        return out;
    };
    const std::string fresh = newSessionValues();
    ASSERT_EQ(console.MP_send(int(release.size()), release.constData()), true);
    ASSERT_NO_FATAL_FAILURE(nothingOfTheSessionBefore());
    EXPECT_EQ(newSessionValues(), fresh);

    ASSERT_TRUE(console.changeOnConsole(kInputFader, 0, 40, 123));
    EXPECT_TRUE(waitUntil([&] { return editorValue({kInputFader, 0, 40}) == 123; }));
}

INSTANTIATE_TEST_SUITE_P(Undelivered, NewSessionWithTheConsolesChangesOnTheWire, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "MidiSpeed" : "FullSpeed");
                         });

} // namespace
