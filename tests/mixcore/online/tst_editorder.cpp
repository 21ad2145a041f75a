// The user's edits and the library functions that wait for their turn: a
// recall or a store made while an earlier recall awaits the console's answer
// leaves only after that answer, and what the console receives keeps the
// user's order all the same. An edit made after the function reaches the
// console after it, without waiting for the function's own answer; a store
// carries the edits made before it and none made after it; an edit made
// while nothing waits to leave goes at once, answer awaited or not; an edit
// the port refuses when its turn comes goes out again. Once the link is
// quiet both memories hold the same values, address by address, and the
// same stored scene, at full speed and at MIDI speed. The console's answers
// are held on its wire until it takes a release message of the test, so
// every order is certain.

#include "tests/mixcore/online/memorydifferences.h"
#include "tests/mixcore/online/testconsolelink.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"
#include "parambind/memapitask.h"
#include "testconsole/testconsole.h"

#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using TestWait::waitUntil;
using Speed = TestConsole::LinkSpeed;

constexpr std::uint32_t kAll = 0x1FFF;
constexpr int kScene = 0;
constexpr short kInputFader = 39;
// Scene 1 is recalled first; scene 2 is recalled, or scene 4 stored, while
// the console's answer to that recall is on its way.
constexpr std::uint16_t kFirst = 1;
constexpr std::uint16_t kSecond = 2;
constexpr std::uint16_t kStored = 4;

struct Address {
    short element;
    short parameter;
    short channel;
};
// The user's edits: one made while the first recall awaits its answer and
// nothing waits to leave, one right before the queued function (still to be
// sent when it is made), one right after it.
constexpr Address kEarlier {kInputFader, 0, 33};
constexpr Address kJustBefore {kInputFader, 0, 34};
constexpr Address kAfter {kInputFader, 0, 35};
constexpr std::int32_t kEarlierValue = 733;
constexpr std::int32_t kJustBeforeValue = 734;
constexpr std::int32_t kAfterValue = 779;

QByteArray changeMessage(Address a, std::int32_t value)
{
    QByteArray m;
    EXPECT_EQ(NS_SyncUtil::encodeParamChange(m, 0, a.element, a.parameter, a.channel, value), NS_SyncUtil::kLinkOk);
    return m;
}
// A scene function as the editor sends it.
QByteArray sceneFunction(const char* name, std::uint16_t number)
{
    NS_SyncUtil::TFunctionMsg f;
    f.name = name;
    f.kind = "SCENE___";
    f.pairs = {number, 512};
    QByteArray m;
    EXPECT_EQ(NS_SyncUtil::encodeFunction(m, 0, NS_SyncUtil::TSender::Editor, f), NS_SyncUtil::kLinkOk);
    return m;
}
// Messages of the editor that end a hold of the console's wire (the
// software-version requests of units 0 and 1).
QByteArray releaseMessage(int unit)
{
    QByteArray m;
    EXPECT_EQ(NS_SyncUtil::encodeVersionRequest(m, 0, unit), NS_SyncUtil::kLinkOk);
    return m;
}
bool isParameterChange(const QByteArray& m)
{
    return m.startsWith(QByteArray::fromHex("F07D102A0B")) && m.size() > 5 && m.at(5) != 0;
}

// The test console, whose port can refuse one message once, which holds its
// wire from the moment it takes a given message, and which notes every
// parameter change the editor sent from a given thread.
class Console : public TestConsole {
public:
    void refuseOnce(const QByteArray& message)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_refuse = message;
    }
    void holdWireFrom(const QByteArray& taken, const QByteArray& release)
    {
        std::lock_guard<std::recursive_mutex> guard(consoleLock());
        m_holdFrom = taken;
        m_release = release;
    }
    void watchThread(QThread* thread)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_watched = thread;
    }
    int changesFromWatchedThread()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_fromWatched;
    }
    bool MP_send(int length, const void* bytes) override
    {
        const QByteArray m(static_cast<const char*>(bytes), length);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!m_refuse.isEmpty() && m == m_refuse) {
                m_refuse.clear();
                return false;
            }
            if (QThread::currentThread() == m_watched && isParameterChange(m))
                ++m_fromWatched;
        }
        return TestConsole::MP_send(length, bytes);
    }

protected:
    void handleMessage(const QByteArray& message) override
    {
        if (!m_holdFrom.isEmpty() && message == m_holdFrom) {
            const QByteArray release = m_release;
            holdWireToEditorUntil([release](const QByteArray& m) { return m == release; });
            m_holdFrom.clear();
        }
        TestConsole::handleMessage(message);
    }

private:
    std::mutex m_lock;
    QByteArray m_refuse;
    QThread* m_watched = nullptr;
    int m_fromWatched = 0;
    // Under the console lock.
    QByteArray m_holdFrom;
    QByteArray m_release;
};

struct Queued {
    const char* id;
    // The function made while the first recall awaits its answer.
    const char* name;
    std::uint16_t number;
    std::function<std::int32_t(CLibraryBase&)> operation;
    // An edit made right before it, in the same hold of the API lock, so
    // that it is still to be sent when the function is made.
    bool editJustBefore;
    // The port refuses the edit made after it the first time it is sent.
    bool refuseTheEditAfter;
    // The faders 39/0/33, 34 and 35 the console holds once quiet, and those
    // of the scene it stored (none for a recall).
    std::array<std::int32_t, 3> console;
    std::optional<std::array<std::int32_t, 3>> stored;
};

void PrintTo(const Queued& q, std::ostream* out)
{
    *out << q.id;
}

std::int32_t recallSecond(CLibraryBase& l)
{
    return l.Recall(0, 0, kSecond, kAll, false, false);
}
std::int32_t store(CLibraryBase& l)
{
    return l.Store(0, 0, kStored, kAll, false, false);
}

// Scene n holds the faders 100 n + channel; the current data after the
// first recall hold scene 1's. A recall of scene 2 takes the earlier edit
// back; a store keeps it and takes the edit made right before it, never the
// one made after it.
const Queued kQueued[] = {
    {"Recall", "LibRcl__", kSecond, recallSecond, false, false, {233, 234, 779}, {}},
    {"Store", "LibStr__", kStored, store, false, false, {733, 134, 779}, {{733, 134, 135}}},
    {"StoreRightAfterAnEdit", "LibStr__", kStored, store, true, false, {733, 734, 779}, {{733, 734, 135}}},
    {"RecallWithTheEditAfterRefusedOnce", "LibRcl__", kSecond, recallSecond, false, true, {233, 234, 779}, {}},
    {"StoreWithTheEditAfterRefusedOnce", "LibStr__", kStored, store, false, true, {733, 134, 779}, {{733, 134, 135}}},
};

// The function made while the answer is held, and whether the link runs at
// MIDI speed.
class EditOrder : public TestConsoleLinkTestOf<Console>, public ::testing::WithParamInterface<std::tuple<Queued, bool>> {
protected:
    std::int32_t editorLibrary(const std::function<std::int32_t(CLibraryBase&)>& operation)
    {
        api->MAPI_lock(true);
        const std::int32_t result = operation(*api->library()[kScene]);
        api->MAPI_lock(false);
        return result;
    }
    bool edit(Address a, std::int32_t value)
    {
        return api->MAPI_setIndParam(a.element, a.parameter, a.channel, value, kAll, IMemAPI::ePostToConsole) == kOk;
    }
    std::int32_t consoleValue(Address a) { return console.consoleValue(a.element, a.parameter, a.channel); }
    std::array<std::int32_t, 3> consoleFaders()
    {
        return {consoleValue(kEarlier), consoleValue(kJustBefore), consoleValue(kAfter)};
    }
    // The worker has taken every change marked for the console and has
    // nothing left to do.
    bool workerIdle()
    {
        return waitUntil([&] {
            MemAPITask* task = api->existingWorker();
            return !task || (task->isSleeping() && !task->wakeRequest() && !task->forceWakeRequest());
        });
    }
    // Nothing is on its way in either direction, and the editor has nothing
    // left to send.
    bool quiet()
    {
        return api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs) && workerIdle()
               && console.waitUntilDelivered(TestWait::kDeadlineMs)
               && api->functionLink()->waitUntilIdle(TestWait::kDeadlineMs);
    }
    int receivedAt(const QByteArray& message) { return int(console.received().indexOf(message)); }
    bool received(const char* name)
    {
        const QList<QByteArray> log = console.received();
        return std::any_of(log.cbegin(), log.cend(), [name](const QByteArray& m) { return m.contains(name); });
    }
    // Scenes 1, 2 and 4 stored with distinct faders in both memories, and
    // other faders again in the current data.
    void prepare()
    {
        const auto setFaders = [&](int base) {
            for (const Address& a : {kEarlier, kJustBefore, kAfter})
                ASSERT_TRUE(edit(a, base + a.channel));
            ASSERT_TRUE(quiet());
        };
        for (const std::uint16_t n : {kFirst, kSecond, kStored}) {
            ASSERT_NO_FATAL_FAILURE(setFaders(100 * n));
            ASSERT_EQ(editorLibrary([n](CLibraryBase& l) { return l.Store(0, 0, n, kAll, false, false); }), 0);
            ASSERT_TRUE(quiet());
        }
        ASSERT_NO_FATAL_FAILURE(setFaders(900));
        ASSERT_EQ(differences(), "") << "before the recalls";
        console.clearReceived();
    }
    // Every address of the scene's memory area whose value differs between
    // the two memories, and the stored scenes and current data whose bytes
    // differ, one a line.
    std::string differences()
    {
        return sceneAreaDifferences(api, console)
               + sceneBlockDifferences(api, console, {int(kFirst), int(kSecond), int(kStored), 512});
    }
};

TEST_P(EditOrder, AnEditAfterAQueuedRecallOrStoreReachesTheConsoleAfterIt)
{
    const auto& [q, midiSpeed] = GetParam();
    // A held answer is never given up for lost, nor the console for not
    // responding.
    api->functionLink()->setReplyLimitMs(TestWait::kDeadlineMs);
    api->companion()->setWatchdogInterval(TestWait::kDeadlineMs * 10);
    ASSERT_NO_FATAL_FAILURE(prepare());
    console.setLinkSpeed(midiSpeed ? Speed::Midi : Speed::Full);
    // This thread makes the edits and the library functions: it hands them
    // over and never writes a parameter change itself.
    console.watchThread(QThread::currentThread());
    const QByteArray function = sceneFunction(q.name, q.number);
    const QByteArray editAfter = changeMessage(kAfter, kAfterValue);
    const QByteArray firstRelease = releaseMessage(0);
    const QByteArray secondRelease = releaseMessage(1);
    // The first recall's answer is held until the first release; whatever
    // the console sends once it has taken the queued function, until the
    // second.
    console.holdWireToEditorUntil([firstRelease](const QByteArray& m) { return m == firstRelease; });
    console.holdWireFrom(function, secondRelease);
    if (q.refuseTheEditAfter)
        console.refuseOnce(editAfter);

    ASSERT_EQ(editorLibrary([](CLibraryBase& l) { return l.Recall(0, 0, kFirst, kAll, false, false); }), 0);
    ASSERT_TRUE(waitUntil([&] { return received("LibRdMax"); }))
        << "the request behind the first recall has reached the console";
    // Nothing waits to leave: the edit goes at once, while the answer is
    // still held.
    ASSERT_TRUE(edit(kEarlier, kEarlierValue));
    EXPECT_TRUE(waitUntil([&] { return consoleValue(kEarlier) == kEarlierValue; }))
        << "the edit made while nothing waits to leave";

    api->MAPI_lock(true);
    if (q.editJustBefore)
        EXPECT_TRUE(edit(kJustBefore, kJustBeforeValue));
    EXPECT_EQ(q.operation(*api->library()[kScene]), 0);
    api->MAPI_lock(false);
    ASSERT_TRUE(edit(kAfter, kAfterValue));
    // The worker has taken the edit before the console's answer arrives.
    ASSERT_TRUE(workerIdle());
    if (q.editJustBefore)
        EXPECT_TRUE(waitUntil([&] { return consoleValue(kJustBefore) == kJustBeforeValue; }))
            << "the edit made right before the store leaves while the answer before the store is held";
    ASSERT_EQ(api->MAPI_writeMIDI(firstRelease.constData(), int(firstRelease.size())), kOk);
    // The edit follows the function at once: the function's own answer,
    // held, does not hold it back.
    EXPECT_TRUE(waitUntil([&] { return consoleValue(kAfter) == kAfterValue; })) << "the edit made after " << q.name;
    // The console holds its wire from the function on: the release must
    // come after it.
    ASSERT_TRUE(waitUntil([&] { return receivedAt(function) >= 0; })) << q.name << " has reached the console";
    ASSERT_EQ(api->MAPI_writeMIDI(secondRelease.constData(), int(secondRelease.size())), kOk);
    ASSERT_TRUE(quiet());

    const int functionAt = receivedAt(function);
    const int earlierAt = receivedAt(changeMessage(kEarlier, kEarlierValue));
    const int afterAt = receivedAt(editAfter);
    ASSERT_GE(functionAt, 0) << q.name;
    EXPECT_GE(earlierAt, 0);
    EXPECT_LT(earlierAt, functionAt) << "the edit made while nothing waited";
    EXPECT_GT(afterAt, functionAt) << "the edit made after " << q.name;
    if (q.editJustBefore) {
        const int justBeforeAt = receivedAt(changeMessage(kJustBefore, kJustBeforeValue));
        EXPECT_GE(justBeforeAt, 0);
        EXPECT_LT(justBeforeAt, functionAt) << "the edit made right before the store";
    }
    EXPECT_EQ(console.changesFromWatchedThread(), 0) << "parameter changes written by the thread that made the edits";
    EXPECT_EQ(api->MAPI_getIndParam(kAfter.element, kAfter.parameter, kAfter.channel, false, nullptr), kAfterValue);
    EXPECT_EQ(consoleValue(kAfter), kAfterValue);
    EXPECT_EQ(consoleFaders(), q.console);
    EXPECT_EQ(differences(), "");
    if (q.stored) {
        // What the console stored, seen by recalling it there.
        ASSERT_EQ(console.consoleLibrary(kScene, [](CLibraryBase& l) { return l.Recall(0, 0, kStored, kAll, false, false); }), 0);
        EXPECT_EQ(consoleFaders(), *q.stored) << "the scene the console stored";
    }
}

INSTANTIATE_TEST_SUITE_P(Queued, EditOrder, ::testing::Combine(::testing::ValuesIn(kQueued), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Queued, bool>>& info) {
                             return std::string(std::get<0>(info.param).id)
                                    + (std::get<1>(info.param) ? "_MidiSpeed" : "_FullSpeed");
                         });

} // namespace
