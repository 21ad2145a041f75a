#pragma once
// The editor linked to the test console through a proxy that can switch to
// the ports of another console, with a workspace to ask the user from, whose
// questions are answered at once and recorded: the fixture of the tests of
// what the link takes for the console and cannot deliver.

#include "tests/common/questionanswer.h"
#include "tests/mixcore/online/recallorderfixture.h"
#include "tests/mixcore/online/switchingproxy.h"

#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/onlinestate.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>

namespace LinkedQuestionsTests {

using namespace RecallOrderTests;
using Speed = TestConsole::LinkSpeed;

// Scenes 1, 2 and 4 hold the faders 100 n + channel in both memories; scene
// 1 is recalled first, and scene 2 is recalled or scene 4 stored behind it.
inline constexpr std::uint16_t kFirst = 1;
inline constexpr std::uint16_t kSecond = 2;
inline constexpr std::uint16_t kStored = 4;
// The edit made after the queued function, and the one made right after the
// console changed.
inline constexpr Address kAfter {kInputFader, 0, 35};
inline constexpr Address kWhileDown {kInputFader, 0, 36};
inline constexpr std::int32_t kAfterValue = 779;
inline constexpr std::int32_t kWhileDownValue = 781;
// Longer than any test runs: only what the test does ends a wait.
inline constexpr int kNoLimitMs = 600000;

inline constexpr const char* kAsked =
    "RX8CV2|In Editor, Changed while Console Offline or Not Responding.\nPlease Re-Synchronize.";

// A message of the editor that changes something on the console: a
// parameter change or a library function, not a request.
inline bool changesConsole(const QByteArray& m)
{
    return m.size() > 6 && m.startsWith(QByteArray::fromHex("F07D")) && (quint8(m.at(2)) & 0xF0) == 0x10;
}

enum class Down { ConsoleSilent, LinkSwitchedOff, PortGone, AnotherDeviceNumber, OtherPorts };

inline std::string nameOf(Down d)
{
    switch (d) {
    case Down::ConsoleSilent: return "ConsoleSilent";
    case Down::LinkSwitchedOff: return "LinkSwitchedOff";
    case Down::PortGone: return "PortGone";
    case Down::AnotherDeviceNumber: return "AnotherDeviceNumber";
    case Down::OtherPorts: return "OtherPorts";
    }
    return "?";
}

// Whether a thread waits (for a lock) rather than runs.
inline bool threadWaits(pid_t thread)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype name = line.lastIndexOf(')');
    return name >= 0 && line.size() > name + 2 && (line.at(name + 2) == 'S' || line.at(name + 2) == 'D');
}

// The editor linked to the test console through a proxy that can switch to
// the ports of another console, with a workspace to ask the user from, whose
// questions are answered at once and recorded.
class LinkedWithQuestions : public RecallOrder {
protected:
    void SetUp() override
    {
        // The console is found not responding when the test says so (the
        // watch is armed with this from the first console message on), and
        // an answer lost on the way is never given up.
        api->companion()->setWatchdogInterval(TestWait::kDeadlineMs * 10);
        ASSERT_NO_FATAL_FAILURE(RecallOrder::SetUp());
        other.setSignOfLifeInterval(20);
        ASSERT_NO_FATAL_FAILURE(associate(&proxy, 0));
        ASSERT_NO_FATAL_FAILURE(answering(console));
        api->functionLink()->setReplyLimitMs(kNoLimitMs);
        workspace.show();
        ASSERT_EQ(api->MAPI_setWorkspace(&workspace), kOk);
    }
    void TearDown() override
    {
        questions.poll.stop();
        other.setSink(nullptr);
        api->MAPI_setWorkspace(nullptr);
        RecallOrder::TearDown();
    }

    std::string asked() const { return questions.asked(); }
    bool edit(Address a, std::int32_t value)
    {
        return api->MAPI_setIndParam(a.element, a.parameter, a.channel, value, kAll, IMemAPI::ePostToConsole) == kOk;
    }
    int received(const TestConsole& from, const char* name)
    {
        const QList<QByteArray> log = from.received();
        return int(std::count_if(log.cbegin(), log.cend(), [name](const QByteArray& m) { return m.contains(name); }));
    }
    std::string changesReceived(const TestConsole& from)
    {
        std::string out;
        for (const QByteArray& m : from.received())
            if (changesConsole(m))
                out += m.toHex().toStdString() + "\n";
        return out;
    }
    // Scenes 1, 2 and 4 stored with distinct faders in both memories, and
    // the faders at 900 + channel in the current data.
    void prepare()
    {
        const auto setFaders = [&](int base) {
            for (int c = kFirstMoved; c < kFirstMoved + 6; ++c)
                ASSERT_TRUE(edit({kInputFader, 0, short(c)}, base + c));
            ASSERT_TRUE(quiet());
        };
        for (const std::uint16_t n : {kFirst, kSecond, kStored}) {
            ASSERT_NO_FATAL_FAILURE(setFaders(100 * n));
            ASSERT_EQ(editorLibrary(kScene, [n](CLibraryBase& l) { return l.Store(0, 0, n, kAll, false, false); }), 0);
            ASSERT_TRUE(quiet());
        }
        ASSERT_NO_FATAL_FAILURE(setFaders(900));
        ASSERT_EQ(allDifferences(), "") << "before";
        // Nothing is left that the console has not answered after.
        ASSERT_TRUE(consoleAnsweredSince(api, console));
    }
    std::string allDifferences()
    {
        return sceneAreaDifferences(api, console)
               + sceneBlockDifferences(api, console, {int(kFirst), int(kSecond), int(kStored), 512});
    }
    std::int32_t recall(std::uint16_t scene)
    {
        return editorLibrary(kScene, [scene](CLibraryBase& l) { return l.Recall(0, 0, scene, kAll, false, false); });
    }
    // A recall of scene 1 whose request behind it the console loses: what
    // is handed over after it waits for an answer that never comes.
    void recallAwaitingAnAnswer()
    {
        console.loseReadOnlyMaxRequest = true;
        ASSERT_EQ(recall(kFirst), 0);
        ASSERT_TRUE(waitUntil([&] { return !console.loseReadOnlyMaxRequest; }))
            << "the request behind the first recall has reached the console";
    }
    // A store waits behind a recall's answer, and the link is switched off
    // and on again (a title set while it is off) with the API lock held and
    // left held: the sender, the recall's wait ended, waits for the lock
    // before it gives anything up.
    void offAndOnWhileAStoreWaits()
    {
        ASSERT_NO_FATAL_FAILURE(recallAwaitingAnAnswer());
        ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, kStored, kAll, false, false); }),
                  0);
        api->MAPI_lock(true);
        api->MAPI_setOnline(api->MAPI_online() & ~OnlineState::kLinkEnabled);
        char title[] = "Title While Off ";
        EXPECT_EQ(api->library()[kScene]->SetTitle(kFirst, title, kAll), 0);
        api->MAPI_setOnline(api->MAPI_online() | OnlineState::kLinkEnabled);
    }
    // The link counts as down: the companion's watch finds no console
    // message since it last looked.
    void untilNotAnswering()
    {
        ASSERT_TRUE(waitUntil([&] {
            api->companion()->consoleNotResponding();
            return (api->MAPI_online() & OnlineState::kFullyOnline) != OnlineState::kFullyOnline;
        }));
    }
    void associate(TMIDIProxyInOut* port, int device, IClientServices* with = nullptr)
    {
        prefs.values.insert(Pref::DeviceNumber, device);
        ASSERT_EQ(api->MAPI_associate(port, &prefs, 0, with ? with : &services), kOk);
    }
    void linkSink(TestConsole& to)
    {
        CorvoIMemAPI* editor = api;
        to.setSink([editor](const QByteArray& m) { editor->MAPI_readMIDI(m.constData(), int(m.size()), false, false); });
    }
    // The link is fully online, the console has delivered what it sent, and
    // the questions posted meanwhile have been asked.
    void answering(TestConsole& from)
    {
        ASSERT_TRUE(waitUntil([&] { return api->MAPI_online() == OnlineState::kFullyOnline; }));
        ASSERT_TRUE(from.waitUntilDelivered(TestWait::kDeadlineMs));
        QCoreApplication::sendPostedEvents();
    }

    // The link leaves the console. With another device number or other
    // ports, `edit` is made at once, and the worker has taken it before any
    // console could answer (the other console answers only then).
    void goDown(Down down, const std::function<void()>& edit = {})
    {
        switch (down) {
        case Down::ConsoleSilent:
            console.setSilent(true);
            ASSERT_NO_FATAL_FAILURE(untilNotAnswering());
            break;
        case Down::LinkSwitchedOff:
            api->MAPI_setOnline(api->MAPI_online() & ~OnlineState::kLinkEnabled);
            break;
        case Down::PortGone:
            console.setSink(nullptr);
            ASSERT_NO_FATAL_FAILURE(associate(nullptr, 0));
            ASSERT_NO_FATAL_FAILURE(untilNotAnswering());
            break;
        case Down::AnotherDeviceNumber:
            // The console stays at device number 0.
            ASSERT_NO_FATAL_FAILURE(associate(&proxy, 1));
            if (edit) {
                edit();
                ASSERT_TRUE(waitUntil([&] { return workerIdle(); }));
            }
            ASSERT_NO_FATAL_FAILURE(untilNotAnswering());
            break;
        case Down::OtherPorts:
            // The host switches its proxy's ports first, then associates
            // the memory API again.
            other.setSignOfLifeInterval(0);
            linkSink(other);
            ASSERT_EQ(proxy.MP_setPorts(SwitchingProxy::portOf(1), SwitchingProxy::portOf(1), 0), kOk);
            console.setSink(nullptr);
            ASSERT_NO_FATAL_FAILURE(associate(&proxy, 0));
            if (edit) {
                edit();
                ASSERT_TRUE(waitUntil([&] { return workerIdle(); }));
            }
            other.setSignOfLifeInterval(20);
            ASSERT_NO_FATAL_FAILURE(answering(other));
            break;
        }
    }
    // The link reaches the first console again.
    void comeBack(Down down)
    {
        switch (down) {
        case Down::ConsoleSilent:
            console.setSilent(false);
            break;
        case Down::LinkSwitchedOff:
            api->MAPI_setOnline(api->MAPI_online() | OnlineState::kLinkEnabled);
            break;
        case Down::PortGone:
            ASSERT_NO_FATAL_FAILURE(associate(&proxy, 0));
            linkSink(console);
            break;
        case Down::AnotherDeviceNumber:
            ASSERT_NO_FATAL_FAILURE(associate(&proxy, 0));
            break;
        case Down::OtherPorts:
            linkSink(console);
            ASSERT_EQ(proxy.MP_setPorts(SwitchingProxy::portOf(0), SwitchingProxy::portOf(0), 0), kOk);
            other.setSink(nullptr);
            ASSERT_NO_FATAL_FAILURE(associate(&proxy, 0));
            break;
        }
        ASSERT_NO_FATAL_FAILURE(answering(console));
    }

    // Scene 1 stored, then titled while the port refuses the title: it
    // cannot leave later in its order, so the user is asked at once.
    void aTitleThePortRefusesIsAskedAbout()
    {
        ASSERT_EQ(editorLibrary(kScene, [](CLibraryBase& l) { return l.Store(0, 0, kFirst, kAll, false, false); }),
                  0);
        ASSERT_TRUE(quiet());
        console.holdSend([](const QByteArray& m) { return m.contains("LibTitl_"); }, [] { return true; }, true);
        char title[] = "Refused Title   ";
        ASSERT_EQ(editorLibrary(kScene, [&](CLibraryBase& l) { return l.SetTitle(kFirst, title, kAll); }), 0);
        ASSERT_TRUE(console.sendHeld.load());
        EXPECT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
        EXPECT_EQ(asked(), kAsked);
    }
    // The next message written after this one is held in the send pacing's
    // pause, in the thread that writes it, until `until` holds: every send
    // counts as quick from here on, and this one is the 49th since the
    // count began. True once the pause has begun (pausing).
    void pauseTheNextSendUntil(std::function<bool()> until)
    {
        api->setSendPacing({[] { return qint64(1000); },
                            [this, until](unsigned long) {
                                if (pausing.exchange(true))
                                    return;
                                EXPECT_TRUE(waitWithoutEvents(until)) << "a send held in the pacing's pause";
                            }});
        const QByteArray quick = releaseMessage();
        for (int i = 0; i < 49; ++i)
            ASSERT_EQ(api->MAPI_writeMIDI(quick.constData(), int(quick.size())), kOk);
    }
    // The other console's ports in the proxy, as the host switches them:
    // from then on the first console's messages no longer reach the editor.
    void switchToOther(bool associateAgain)
    {
        other.setSignOfLifeInterval(0);
        linkSink(other);
        ASSERT_EQ(proxy.MP_setPorts(SwitchingProxy::portOf(1), SwitchingProxy::portOf(1), 0), kOk);
        console.setSink(nullptr);
        if (associateAgain)
            ASSERT_NO_FATAL_FAILURE(associate(&proxy, 0));
    }
    // Every message of the editor that reached the other console and is no
    // request of a parameter or a function's answer (a class of 0n, 1n or 2n:
    // a bulk block, a change, a bulk request).
    std::string notRequestsReceived(const TestConsole& from)
    {
        std::string out;
        for (const QByteArray& m : from.received())
            if (m.size() > 2 && (quint8(m.at(2)) & 0xF0) != 0x30)
                out += m.toHex().toStdString() + "\n";
        return out;
    }

    std::atomic<bool> pausing {false};
    Console other;
    SwitchingProxy proxy {console, other};
    QMdiArea workspace;
    TestDialogs::EveryQuestionClosed questions;
    QStringList& shown = questions.shown;
};

} // namespace LinkedQuestionsTests
