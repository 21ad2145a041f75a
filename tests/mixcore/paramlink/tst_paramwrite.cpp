// Editor writes and console writes through the memory API, and what the
// background worker makes of them.

#include "tests/mixcore/paramlink/paramlinkfixture.h"

#include "guiserver/cmarshalldispatcher.h"
#include "tests/common/workerscan.h"

#include <QCoreApplication>

#include <thread>

namespace {

using ParamWrite = ParamLinkTest;
using TestWait::waitForWorkerScan;
using TestWait::waitUntil;

TEST_F(ParamWrite, WritingTheStoredValueDoesNothing)
{
    CountingValue value;
    registerValue(value, 39, 0, 3);
    const int stored = api->MAPI_getIndParam(39, 0, 3, false, nullptr);
    EXPECT_EQ(api->MAPI_setIndParam(39, 0, 3, stored, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    EXPECT_FALSE(dirtyForAny(39, 0, 3, 0x22));
    // Nobody was woken: there is not even a worker that could send later.
    EXPECT_EQ(api->existingWorker(), nullptr);
    EXPECT_EQ(value.refreshes(), 0);
    EXPECT_EQ(proxy.count(), 0);
}

TEST_F(ParamWrite, EditorWriteMarksTheAddressedParameterForTheConsoleOnly)
{
    // Input fader: the addressed parameter gets every flag, nothing else
    // gets the console's.
    api->MAPI_lock(true); // keep the worker from clearing the flags
    EXPECT_EQ(api->MAPI_setIndParam(39, 0, 4, 700, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    EXPECT_EQ(api->MAPI_getIndParam(39, 0, 4, false, nullptr), 700);
    EXPECT_TRUE(dirtyFor(39, 0, 4, 0x3B)); // every set the element keeps: 0, 1, 3, 4, 5
    // Post action 0: stored and marked for the editors, not for the console.
    EXPECT_EQ(api->MAPI_setIndParam(39, 0, 5, 701, 0x1FFF, IMemAPI::ePostNone), kOk);
    EXPECT_TRUE(dirtyFor(39, 0, 5, 0x02));
    EXPECT_FALSE(dirtyForAny(39, 0, 5, 0x20));
    // The flags given never carry the console's set by themselves.
    api->MAPI_lock(false);
}

TEST_F(ParamWrite, RelatedParametersCarryTheWritersFlagsWithoutTheConsoles)
{
    // A ganged pair of converter gains: writing gain 1 moves gain 2.
    element(145)->SetIndParamCore(0, 1, 1, kPreviewStateAuto); // kKA316GainGang12 of unit 0
    element(145)->SetIndParamCore(0, 5, 10, kPreviewStateAuto);
    element(145)->SetIndParamCore(0, 6, 10, kPreviewStateAuto);
    element(145)->ResetAllParamDirty(0x1FFF);
    api->MAPI_lock(true);
    ASSERT_EQ(api->MAPI_setIndParam(145, 5, 0, 16, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    EXPECT_EQ(api->MAPI_getIndParam(145, 5, 0, false, nullptr), 16);
    EXPECT_EQ(api->MAPI_getIndParam(145, 6, 0, false, nullptr), 16);
    EXPECT_TRUE(dirtyFor(145, 5, 0, 0x3B)); // every set the element keeps: 0, 1, 3, 4, 5
    EXPECT_TRUE(dirtyFor(145, 6, 0, 0x1B));
    EXPECT_FALSE(dirtyForAny(145, 6, 0, 0x20));
    api->MAPI_lock(false);
}

TEST_F(ParamWrite, AWriteReachesTheConsoleOnceWithTheLastValue)
{
    CountingValue value;
    registerValue(value, 39, 0, 0);
    // Two writes inside one round: the worker finds the parameter once.
    api->MAPI_lock(true);
    api->MAPI_setIndParam(39, 0, 0, 100, 0x1FFF, IMemAPI::ePostToConsole);
    api->MAPI_setIndParam(39, 0, 0, 823, 0x1FFF, IMemAPI::ePostToConsole);
    // The worker has begun its scan and waits for the lock.
    MemAPITask* task = api->MAPI_memApiTaskObject(nullptr);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(waitUntil([task] { return task->scanCount() > 0; }));
    EXPECT_EQ(proxy.count(), 0);
    api->MAPI_lock(false);
    ASSERT_TRUE(waitForSent("f07d102a0b0128", 1));
    ASSERT_TRUE(waitForWorkerScan(task));
    // (The scene's edit indicator may follow; it is another parameter.)
    const QList<QByteArray> sent = sentFor("f07d102a0b0128");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], QByteArray::fromHex("f07d102a0b01280101000000 0637f7"));
    EXPECT_FALSE(dirtyForAny(39, 0, 0, 0x22));
    // Both writes refreshed the value at once, the worker once more.
    EXPECT_GE(value.refreshes(), 2);
}

// An idle worker sleeps without a time limit, so only the write's own alert
// can make it send.
TEST_F(ParamWrite, AnIdleWorkerIsWokenByTheWrite)
{
    MemAPITask* task = api->MAPI_memApiTaskObject(nullptr);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(waitUntil([task] { return task->isSleeping(); }));
    api->MAPI_setIndParam(39, 0, 1, 500, 0x1FFF, IMemAPI::ePostToConsole);
    EXPECT_TRUE(waitForSent("f07d102a0b0128", 1));
}

TEST_F(ParamWrite, EditorOnlyChangesRefreshAndSendNothing)
{
    CountingValue value;
    registerValue(value, 39, 0, 7);
    api->MAPI_setIndParam(39, 0, 7, 300, 0x1FFF, IMemAPI::ePostNone);
    ASSERT_TRUE(waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
    EXPECT_TRUE(sentFor("f07d102a0b0128").isEmpty());
    EXPECT_FALSE(dirtyForAny(39, 0, 7, 0x02)); // the worker cleared it
    EXPECT_GE(value.refreshes(), 2);           // at the write and by the worker
}

TEST_F(ParamWrite, AForeignLockDelaysTheWriteAndLosesNothing)
{
    ASSERT_NE(api->MAPI_memApiTaskObject(nullptr), nullptr);
    const int before = api->MAPI_getIndParam(39, 0, 9, false, nullptr);
    ASSERT_NE(before, 400);
    std::atomic<bool> writing {false};
    std::thread writer;
    {
        api->MAPI_lock(true);
        writer = std::thread([&] {
            writing = true;
            // Waits for the lock; the worker finds the change afterwards.
            api->MAPI_setIndParam(39, 0, 9, 400, 0x1FFF, IMemAPI::ePostToConsole);
        });
        ASSERT_TRUE(waitUntil([&] { return writing.load(); }));
        // Held here: nothing is stored, nothing leaves.
        EXPECT_EQ(element(39)->GetIndParam(9, 0, true), before);
        EXPECT_TRUE(sentFor("f07d102a0b0128").isEmpty());
        api->MAPI_lock(false);
    }
    writer.join();
    EXPECT_EQ(api->MAPI_getIndParam(39, 0, 9, false, nullptr), 400);
    ASSERT_TRUE(waitForSent("f07d102a0b0128", 1));
    EXPECT_EQ(sentFor("f07d102a0b0128").value(0), QByteArray::fromHex("f07d102a0b0128010a0000000310f7"));
}

TEST_F(ParamWrite, AWholeChannelElementGoesAsOneMessagePerChannel)
{
    // The effect element: three parameters of unit 2 make one message with
    // every parameter of that unit.
    api->MAPI_lock(true);
    element(118)->SetIndParamCore(2, 9, 50, kPreviewStateAuto);
    element(118)->SetIndParamDirty(2, 9, 0x22);
    element(118)->SetIndParamCore(2, 6, 1, kPreviewStateAuto);
    element(118)->SetIndParamDirty(2, 6, 0x22);
    element(118)->SetIndParamCore(2, 4, 130, kPreviewStateAuto);
    element(118)->SetIndParamDirty(2, 4, 0x22);
    api->MAPI_lock(false);
    MemAPITask* task = api->MAPI_memApiTaskObject(nullptr);
    ASSERT_NE(task, nullptr);
    task->alert(true);
    ASSERT_TRUE(waitForSent("f07d102a0b0177", 1));
    ASSERT_TRUE(waitForWorkerScan(task));
    const QList<QByteArray> sent = sentFor("f07d102a0b0177");
    ASSERT_EQ(sent.size(), 1);
    const int params = api->MAPI_getNumParams(118, nullptr);
    // F0 7D 10 2A 0B 01 <119> 7F <3> values F7
    ASSERT_EQ(sent[0].size(), 8 + 1 + 5 * params + 1);
    EXPECT_EQ(sent[0].left(9), QByteArray::fromHex("f07d102a0b01777f03"));
    EXPECT_EQ(sent[0].mid(9 + 5 * 9, 5), QByteArray::fromHex("0000000032")); // parameter 9 = 50
}

// While the port refuses, a change stays marked and every later round tries
// it again; once the port takes messages it goes out once with its value and
// the worker stops sending. Both paths: one parameter, and the whole-channel
// message of the effect element.
TEST_F(ParamWrite, AChangeThePortRefusedGoesOutInALaterRound)
{
    struct Case {
        const char* what;
        int element, parameter, channel, value;
        const char* prefix;
        int valueAt; // where the value's five bytes begin
    };
    const Case cases[] = {
        {"one parameter", 39, 0, 0, 100, "f07d102a0b0128", 9},
        {"whole channel", 118, 9, 2, 50, "f07d102a0b01777f03", 9 + 5 * 9},
    };
    MemAPITask* task = api->MAPI_memApiTaskObject(nullptr);
    ASSERT_NE(task, nullptr);
    for (const Case& c : cases) {
        proxy.clear();
        proxy.accept = false;
        api->MAPI_lock(true);
        element(c.element)->SetIndParamCore(c.channel, c.parameter, c.value, kPreviewStateAuto);
        element(c.element)->SetIndParamDirty(c.channel, c.parameter, 0x22);
        api->MAPI_lock(false);
        task->alert(true);
        // Refused twice: the second try came from a later round.
        ASSERT_TRUE(waitForSent(c.prefix, 2)) << c.what;
        proxy.accept = true;
        const int refused = sentFor(c.prefix).size();
        ASSERT_TRUE(waitForSent(c.prefix, refused + 1)) << c.what;
        ASSERT_TRUE(waitForWorkerScan(task));
        ASSERT_TRUE(waitForWorkerScan(task));
        const QList<QByteArray> sent = sentFor(c.prefix);
        // At most one refused try was under way when the port opened.
        EXPECT_LE(sent.size(), refused + 2) << c.what;
        EXPECT_EQ(sent.last(), sent.first()) << c.what;
        EXPECT_EQ(sent.last().mid(c.valueAt, 5), valueBytes(c.value)) << c.what;
        EXPECT_FALSE(dirtyForAny(c.element, c.parameter, c.channel, 0x20)) << c.what;
    }
}

TEST_F(ParamWrite, SuspendedNotificationsStillSendButRefreshNoObserver)
{
    CMarshallDispatcher::ensureInstance();
    CountingValue value;
    registerValue(value, 39, 0, 11);
    api->MAPI_suspendNotifications(true);
    api->MAPI_setIndParam(39, 0, 11, 222, 0x1FFF, IMemAPI::ePostToConsole);
    // The wake-up goes through the GUI thread, which runs while waiting.
    ASSERT_TRUE(waitUntil([this] { return !sentFor("f07d102a0b0128").isEmpty(); }));
    ASSERT_TRUE(waitForWorkerScan(api->MAPI_memApiTaskObject(nullptr)));
    EXPECT_EQ(value.refreshes(), 0);
    EXPECT_FALSE(dirtyForAny(39, 0, 11, 0x22));
    api->MAPI_suspendNotifications(false);
}

TEST_F(ParamWrite, ConsoleWritesAreStoredRefreshedAndNeverSentBack)
{
    CountingValue value;
    registerValue(value, 39, 0, 0);
    element(39)->SetGroupPairEnable(false); // as while a console message is read
    // Channel -1 is channel 0, from the console.
    EXPECT_EQ(api->MAPI_setIndParamAndDirty(39, 0, -1, 612, 0x1FDF), kOk);
    element(39)->SetGroupPairEnable(true);
    EXPECT_EQ(api->MAPI_getIndParam(39, 0, 0, false, nullptr), 612);
    EXPECT_EQ(value.refreshes(), 1);
    EXPECT_FALSE(dirtyForAny(39, 0, 0, 0x20));
    // The worker exists but was not woken: a wake-up would still be pending
    // or would have begun a scan.
    MemAPITask* task = api->existingWorker();
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->wakeRequest() || task->forceWakeRequest());
    EXPECT_EQ(task->scanCount(), 0);
    EXPECT_TRUE(changesSent().isEmpty());
}

TEST_F(ParamWrite, TerminationWhileWaitingEndsWithoutAnotherScan)
{
    MemAPITask* task = api->MAPI_memApiTaskObject(nullptr);
    ASSERT_NE(task, nullptr);
    api->MAPI_setIndParam(39, 0, 2, 10, 0x1FFF, IMemAPI::ePostToConsole);
    ASSERT_TRUE(waitForSent("f07d102a0b0128", 1));
    ASSERT_TRUE(waitUntil([task] { return task->isSleeping(); })); // idle again
    const int scans = task->scanCount();
    task->requestTermination();
    ASSERT_TRUE(task->wait(TestWait::kDeadlineMs));
    EXPECT_EQ(task->scanCount(), scans);
    // The memory API deletes the ended worker with the memory.
    api->reset2defaults(true);
    EXPECT_EQ(api->existingWorker(), nullptr);
}

TEST_F(ParamWrite, TriggersActEveryTimeTheyArePressed)
{
    // A key is stored as 0 and goes to the console as 1, also when pressed
    // twice: a GEQ flat key (GEQ 1), and the cascade's memory
    // synchronisation start (kSetupDIOCascade/kDIOMemSyncStart), which its
    // procedure never stores.
    const struct {
        const char* what;
        short element;
        short parameter;
        int pressed;
        const char* head;
        const char* message;
    } keys[] = {
        {"GEQ flat", 115, 2, 0, "f07d102a0b0174", "f07d102a0b017403010000000001f7"},
        {"memory synchronisation start", 197, 9, 1, "f07d102a0b0334", "f07d102a0b03340a010000000001f7"},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.what);
        proxy.clear();
        for (int press = 1; press <= 2; ++press) {
            EXPECT_EQ(api->MAPI_setIndParam(key.element, key.parameter, 0, key.pressed, 0x1FFF, IMemAPI::ePostToConsole),
                      kOk);
            EXPECT_TRUE(waitForSent(key.head, press)) << press;
        }
        EXPECT_EQ(element(key.element)->GetIndParamCore(0, key.parameter, kPreviewStateAuto), 0);
        const QList<QByteArray> sent = sentFor(key.head);
        ASSERT_EQ(sent.size(), 2);
        for (const QByteArray& m : sent)
            EXPECT_EQ(m, QByteArray::fromHex(key.message));
    }
}

} // namespace
