// Delivery of changes made on other threads: at most one queued refresh per
// bound value, run on the GUI thread under the API lock.

#include "observertestapi.h"

#include "guiserver/cappserver.h"
#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "parambind/observerkey.h"
#include "parambind/vx_guard.h"
#include "tests/common/waituntil.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr quint32 kKey = observerKey(1, 2, 3);

void deliverQueuedCalls()
{
    QCoreApplication::sendPostedEvents();
}

class ObserverDelivery : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        ASSERT_NE(CAppServer::s_marshallDispatcher, nullptr);
        deliverQueuedCalls();
        value.bind(kKey);
    }
    void TearDown() override
    {
        deliverQueuedCalls();
        EXPECT_EQ(Vx_Guard::pendingCount(), 0);
    }

    // A change made on a worker thread: store, then activate.
    void changeOnWorker(int newValue)
    {
        std::thread([&] {
            api.value = newValue;
            TObserverProxy::activateKey(&api, kKey);
        }).join();
    }

    ObserverTestAPI api;
    TestValue value {&api};
};

TEST_F(ObserverDelivery, ABurstFromAWorkerGivesOneRefreshWithTheLatestValue)
{
    TestValue other(&api);
    other.bind(kKey);
    std::thread([&] {
        for (int i = 1; i <= 100; ++i) {
            api.value = i;
            TObserverProxy::activateKey(&api, kKey);
        }
    }).join();
    EXPECT_EQ(value.offGui.load(), 100);
    EXPECT_EQ(value.refreshes, 0); // nothing shown off the GUI thread
    EXPECT_EQ(value.pendingRefreshCount(), 1);
    EXPECT_EQ(Vx_Guard::pendingCount(), 2); // one per value

    deliverQueuedCalls();
    EXPECT_EQ(value.refreshes, 1);
    EXPECT_EQ(value.shown, 100);
    EXPECT_EQ(other.refreshes, 1);
    EXPECT_EQ(other.shown, 100);
    EXPECT_EQ(value.pendingRefreshCount(), 0);
    EXPECT_EQ(api.serviced.load(), 2);

    // At rest again: the next change queues the next refresh.
    changeOnWorker(101);
    deliverQueuedCalls();
    EXPECT_EQ(value.refreshes, 2);
    EXPECT_EQ(value.shown, 101);
}

TEST_F(ObserverDelivery, AChangeDuringTheRefreshGivesExactlyOneMore)
{
    std::unique_ptr<std::thread> worker;
    bool first = true;
    value.duringRefresh = [&] {
        if (!first)
            return;
        first = false;
        // The refresh holds the API lock: the worker's change waits for it.
        worker = std::make_unique<std::thread>([&] {
            for (int i = 0; i < 5; ++i) {
                api.value = 200 + i;
                TObserverProxy::activateKey(&api, kKey);
            }
        });
        // (Inside the refresh: no other event may run here.)
        ASSERT_TRUE(TestWait::waitWithoutEvents([&] { return api.lockWaiters() == 1; }));
        EXPECT_EQ(value.offGui.load(), 1); // the worker still waits for the lock
        EXPECT_EQ(value.pendingRefreshCount(), 1);
    };

    changeOnWorker(7);
    deliverQueuedCalls();
    worker->join();
    deliverQueuedCalls();
    deliverQueuedCalls();
    // The refresh showed 7; the five changes that waited for it gave one
    // more refresh, which shows the last of them.
    EXPECT_EQ(value.history, (std::vector<int> {7, 204}));
    EXPECT_EQ(value.offGui.load(), 6);
    EXPECT_EQ(value.pendingRefreshCount(), 0);
}

TEST_F(ObserverDelivery, AChangeOnTheGuiThreadRefreshesAtOnce)
{
    api.value = 3;
    TObserverProxy::activateKey(&api, kKey);
    EXPECT_EQ(value.refreshes, 1);
    EXPECT_EQ(value.shown, 3);
    EXPECT_EQ(Vx_Guard::pendingCount(), 0);
}

TEST_F(ObserverDelivery, AValueDestroyedWhileQueuedIsLeftAlone)
{
    auto* doomed = new TestValue(&api);
    doomed->bind(kKey);
    changeOnWorker(9);
    EXPECT_EQ(Vx_Guard::pendingCount(), 2);
    delete doomed;
    deliverQueuedCalls();
    EXPECT_EQ(value.shown, 9);
    EXPECT_EQ(Vx_Guard::pendingCount(), 0);
}

TEST_F(ObserverDelivery, ClosingDownStopsPostingAndQueuedRefreshes)
{
    changeOnWorker(5); // queued before closing down
    api.MAPI_closingDown(true);
    changeOnWorker(6);
    EXPECT_EQ(Vx_Guard::pendingCount(), 1);
    deliverQueuedCalls();
    EXPECT_EQ(value.refreshes, 0);
    EXPECT_EQ(value.pendingRefreshCount(), 0);

    changeOnWorker(8);
    EXPECT_EQ(Vx_Guard::pendingCount(), 0);
    EXPECT_EQ(value.pendingRefreshCount(), 0);
}

TEST_F(ObserverDelivery, PostingIgnoresNullsAndValuesWithoutAToolkitObject)
{
    struct PlainValue : TMemProxyBasic {
        void process(const quint8*, int, quint32) override {}
    } plain;
    EXPECT_EQ(MAPI_postObserverEvent(nullptr, &value), kOk);
    EXPECT_EQ(MAPI_postObserverEvent(&api, nullptr), kOk);
    EXPECT_EQ(MAPI_postObserverEvent(&api, &plain), kOk);
    EXPECT_EQ(plain.pendingRefreshCount(), 0); // never stuck waiting
    EXPECT_EQ(Vx_Guard::pendingCount(), 0);
}

TEST_F(ObserverDelivery, TheBridgeIgnoresTargetsThatAreNoGuards)
{
    QObject stranger;
    Vx_Guard::refresh_bridge(nullptr);
    Vx_Guard::refresh_bridge(&stranger);
    CMarshallDispatcher::post(new TMarshallEvent(&stranger, &Vx_Guard::refresh_bridge));
    deliverQueuedCalls();
    EXPECT_EQ(value.refreshes, 0);
}

TEST(ObserverDeliveryLifetime, ARefreshQueuedForAMemoryAPIThatWentAwayOnlyReleasesItself)
{
    CMarshallDispatcher::ensureInstance();
    auto api = std::make_unique<ObserverTestAPI>();
    TestValue value(api.get());
    value.bind(kKey);
    std::thread([&] {
        api->value = 1;
        TObserverProxy::activateKey(api.get(), kKey);
    }).join();
    ASSERT_EQ(Vx_Guard::pendingCount(), 1);
    api.reset();
    value.setMemAPI(nullptr);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(value.refreshes, 0);
    EXPECT_EQ(value.pendingRefreshCount(), 0);
    EXPECT_EQ(Vx_Guard::pendingCount(), 0);
}

// Several threads change and activate parameters while the GUI thread keeps
// refreshing, registering and unregistering. Run under the sanitizers; in the
// end every value shows the last stored value and nothing stays queued.
TEST_F(ObserverDelivery, HammeredFromSeveralThreadsWhileTheGuiRefreshes)
{
    constexpr int kThreads = 4;
    constexpr int kChanges = 2000;
    constexpr quint32 kOtherKey = observerKey(1, 2, 4);
    std::vector<std::unique_ptr<TestValue>> values;
    for (int i = 0; i < 6; ++i) {
        values.push_back(std::make_unique<TestValue>(&api));
        values.back()->bind(i % 2 ? kOtherKey : kKey);
    }
    std::atomic<int> running {kThreads};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kChanges; ++i) {
                api.value = t * kChanges + i;
                TObserverProxy::activateKey(&api, (i + t) % 2 ? kOtherKey : kKey);
                if (i % 64 == 0)
                    std::this_thread::yield();
            }
            running.fetch_sub(1);
        });
    }
    int round = 0;
    while (running.load() > 0) {
        deliverQueuedCalls();
        // Values come and go on the GUI thread meanwhile.
        TestValue* moving = values[round % values.size()].get();
        moving->unbind(kKey);
        moving->unbind(kOtherKey);
        moving->bind(round % 2 ? kOtherKey : kKey);
        auto transient = std::make_unique<TestValue>(&api);
        transient->bind(kKey);
        ++round;
    }
    for (std::thread& worker : workers)
        worker.join();
    deliverQueuedCalls();

    // One more change everybody sees.
    for (auto& v : values) {
        v->bind(kKey);
        v->bind(kOtherKey);
    }
    changeOnWorker(-5);
    TObserverProxy::activateKey(&api, kOtherKey);
    deliverQueuedCalls();
    for (auto& v : values) {
        EXPECT_EQ(v->shown, -5);
        EXPECT_EQ(v->pendingRefreshCount(), 0);
    }
}

} // namespace
