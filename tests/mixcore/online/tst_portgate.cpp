// Every message for the console is checked when its bytes go to the port,
// against the console and the session it was meant for.
//
// - The host switches its proxy to the other console's ports while a store
//   or an edit for the first console is held in the send pacing's pause:
//   the other console never receives it, whether the memory API is
//   associated again or not, and the user is asked.
// - The same during a whole total recall in either direction: it ends with
//   a failure that says the console changed, the other console receives
//   none of it, and the user is asked.
// - A plain library function the port refuses is asked about, also when it
//   was queued behind an answer; a store the port refuses is not reported
//   as refused by the console.
// - What the link wrote after the console fell silent, before the watch
//   found it so, is asked about once the console answers again; what it
//   wrote before the console's last answer is not.

#include "tests/mixcore/online/linkedquestions.h"
#include "tests/mixcore/online/recallfixture.h"

#include "mixcore/link/totalrecalltask.h"
#include "mixcore/link/warningstatus.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <tuple>

namespace {

using namespace LinkedQuestionsTests;

// What the user hands over for the first console.
enum class Handed { Store, Edit };

std::string nameOf(Handed h)
{
    return h == Handed::Store ? "Store" : "Edit";
}

class PortsSwitchWhileItLeaves : public LinkedWithQuestions,
                                 public ::testing::WithParamInterface<std::tuple<Handed, bool>> {};

TEST_P(PortsSwitchWhileItLeaves, TheOtherConsoleNeverReceivesItAndTheUserIsAsked)
{
    const auto [handed, associateAgain] = GetParam();
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_NO_FATAL_FAILURE(
        pauseTheNextSendUntil([this] { return proxy.MP_port(0) == SwitchingProxy::portOf(1); }));
    console.clearReceived();
    if (handed == Handed::Store)
        ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, kStored, kAll, false, false); }), 0);
    else
        ASSERT_TRUE(edit(kAfter, kAfterValue));
    ASSERT_TRUE(waitUntil([&] { return pausing.load(); })) << "the message waits in the pacing's pause";

    ASSERT_NO_FATAL_FAILURE(switchToOther(associateAgain));
    ASSERT_TRUE(quiet());
    if (associateAgain) {
        other.setSignOfLifeInterval(20);
        ASSERT_NO_FATAL_FAILURE(answering(other));
    }
    EXPECT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(asked(), kAsked);
    EXPECT_EQ(changesReceived(other), "");
    EXPECT_EQ(changesReceived(console), "");
}

INSTANTIATE_TEST_SUITE_P(PortGate, PortsSwitchWhileItLeaves,
                         ::testing::Combine(::testing::Values(Handed::Store, Handed::Edit), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Handed, bool>>& info) {
                             return nameOf(std::get<0>(info.param))
                                    + (std::get<1>(info.param) ? "_PortsThenAssociation" : "_PortsOnly");
                         });

// A whole recall, receiving or sending, whose send pacing pauses once the
// first console has taken its first bulk request or block, until the host
// has switched its proxy to the other console's ports.
class PortsSwitchDuringATotalRecall : public LinkedWithQuestions,
                                      public ::testing::WithParamInterface<std::tuple<bool, bool>> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LinkedWithQuestions::SetUp());
        QObject::connect(api->companion(), &CorvoIMemAPIQObject::recallFinished, api->companion(),
                         [this](long result) { finished = result; });
    }

    RecordingProgress progress;
    std::optional<long> finished;
};

TEST_P(PortsSwitchDuringATotalRecall, TheRecallFailsSayingSoTheOtherConsoleReceivesNothingAndTheUserIsAsked)
{
    const auto [toConsole, associateAgain] = GetParam();
    ASSERT_TRUE(quiet());
    std::atomic<bool> bulkTaken {false};
    const std::uint8_t bulkClass = toConsole ? 0x00 : 0x20;
    console.setAfterTaking([&](const QByteArray& m) {
        if (m.size() > 2 && (quint8(m.at(2)) & 0xF0) == bulkClass)
            bulkTaken = true;
    });
    api->setSendPacing({[] { return qint64(1000); },
                        [&](unsigned long) {
                            if (!bulkTaken || pausing.exchange(true))
                                return;
                            EXPECT_TRUE(waitWithoutEvents([&] { return proxy.MP_port(0) == SwitchingProxy::portOf(1); }));
                        }});
    console.clearReceived();
    ASSERT_EQ(api->MAPI_totalRecallEx(nullptr, toConsole, 0, &progress, nullptr, nullptr), kOk);
    ASSERT_TRUE(waitUntil([&] { return pausing.load() || finished.has_value(); }));
    ASSERT_TRUE(pausing.load()) << "the recall ended before it paused";

    ASSERT_NO_FATAL_FAILURE(switchToOther(associateAgain));
    ASSERT_TRUE(waitUntil([&] { return finished.has_value(); }));
    EXPECT_EQ(finished.value_or(0), TTotalRecallTask::kConsoleChanged);
    EXPECT_TRUE(progress.lastText().startsWith(QStringLiteral("Failure [The console changed during the recall. (-667)]")))
        << progress.lastText().toStdString();
    // The other console has not answered: nothing went to it.
    EXPECT_EQ(other.receivedCount(), 0);

    other.setSignOfLifeInterval(20);
    if (associateAgain)
        ASSERT_NO_FATAL_FAILURE(answering(other));
    EXPECT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(asked(), kAsked);
    EXPECT_EQ(notRequestsReceived(other), "");
}

INSTANTIATE_TEST_SUITE_P(PortGate, PortsSwitchDuringATotalRecall, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "Send" : "Receive")
                                    + (std::get<1>(info.param) ? "_PortsThenAssociation" : "_PortsOnly");
                         });

// A library function without a reply, or a store, that the port refuses
// while the console answers: at once, or queued behind the answer to a
// recall. It cannot leave later in its order: the user is asked at once,
// and the console is not said to have refused it.
enum class Refused { Title, Recall, Store };

std::string nameOf(Refused r)
{
    return r == Refused::Title ? "Title" : r == Refused::Recall ? "Recall" : "Store";
}

class ThePortRefuses : public LinkedWithQuestions, public ::testing::WithParamInterface<std::tuple<Refused, bool>> {};

TEST_P(ThePortRefuses, TheUserIsAskedAtOnce)
{
    const auto [refused, queued] = GetParam();
    ASSERT_NO_FATAL_FAILURE(prepare());
    const QByteArray release = releaseMessage();
    if (queued) {
        // The answer to the recall of scene 1 waits on the wire.
        console.holdWireToEditorUntil([release](const QByteArray& m) { return m == release; });
        console.clearReceived();
        ASSERT_EQ(recall(kFirst), 0);
        ASSERT_TRUE(waitUntil([&] { return received(console, "LibRdMax") == 1; })) << "the request behind the recall";
    }
    const char* name = refused == Refused::Title ? "LibTitl_" : refused == Refused::Recall ? "LibRcl__" : "LibStr__";
    console.holdSend([name](const QByteArray& m) { return m.contains(name); }, [] { return true; }, true);
    char title[] = "Refused Title   ";
    switch (refused) {
    case Refused::Title:
        ASSERT_EQ(editorLibrary(kScene, [&](CLibraryBase& l) { return l.SetTitle(kFirst, title, kAll); }), 0);
        break;
    case Refused::Recall:
        ASSERT_EQ(recall(kSecond), 0);
        break;
    case Refused::Store:
        ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, kStored, kAll, false, false); }), 0);
        break;
    }
    if (queued)
        ASSERT_EQ(api->MAPI_writeMIDI(release.constData(), int(release.size())), kOk);
    ASSERT_TRUE(waitUntil([&] { return console.sendHeld.load(); })) << "the port had it";
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(asked(), kAsked);
    const unsigned int key =
        WarningStatus::keyOf(WarningStatus::kLibraryNotDoneLevel, WarningStatus::kLibraryNotDoneNumber);
    EXPECT_EQ(api->warningStatus()->queuedText(key).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(PortGate, ThePortRefuses,
                         ::testing::Combine(::testing::Values(Refused::Title, Refused::Recall, Refused::Store),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Refused, bool>>& info) {
                             return nameOf(std::get<0>(info.param))
                                    + (std::get<1>(info.param) ? "_QueuedBehindAnAnswer" : "_AtOnce");
                         });

// The console falls silent, the user moves a fader, and only then does the
// watch find the console not responding: the console never took the fader,
// and the user is asked once it answers again. A fader moved before the
// console's last answer asks nothing: both memories hold it.
class TheConsoleFallsSilent : public LinkedWithQuestions,
                              public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(TheConsoleFallsSilent, AnEditAfterItsLastAnswerIsAskedAbout)
{
    const auto [afterTheSilence, midiSpeed] = GetParam();
    ASSERT_NO_FATAL_FAILURE(prepare());
    console.setLinkSpeed(midiSpeed ? Speed::Midi : Speed::Full);
    ASSERT_TRUE(quiet());
    if (!afterTheSilence) {
        ASSERT_TRUE(edit(kAfter, kAfterValue));
        ASSERT_TRUE(waitUntil([&] { return consoleValue(kAfter) == kAfterValue; }));
        ASSERT_TRUE(consoleAnsweredSince(api, console));
    }
    console.setSilent(true);
    if (afterTheSilence) {
        ASSERT_TRUE(edit(kAfter, kAfterValue));
        ASSERT_TRUE(waitUntil([&] { return console.received().contains(changeMessage(kAfter, kAfterValue)); }))
            << "the silent console took the fader in, and ignored it";
    }
    ASSERT_NO_FATAL_FAILURE(untilNotAnswering());
    console.setSilent(false);
    ASSERT_NO_FATAL_FAILURE(answering(console));
    ASSERT_TRUE(quiet());
    QCoreApplication::sendPostedEvents();
    if (afterTheSilence) {
        EXPECT_EQ(asked(), kAsked);
        EXPECT_EQ(differences(), "39/0/35 779:935\n");
    } else {
        EXPECT_EQ(asked(), "");
        EXPECT_EQ(differences(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(PortGate, TheConsoleFallsSilent, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "EditAfterTheSilence" : "EditBefore")
                                    + (std::get<1>(info.param) ? "_MidiSpeed" : "_FullSpeed");
                         });

} // namespace
