// The application server in a host without a toolkit application: it creates
// one, the host's 1 ms timer pumps it, and the last release quits it at the
// next tick.
#include "callrecorder.h"

#include "guiserver/capplication.h"
#include "guiserver/cappserver.h"
#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/ihosttimer.h"
#include "guiserver/tmarshallevent.h"
#include "tests/common/waituntil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

namespace {

// The host's main event loop with its repeating timers; the test's main
// thread plays the host's main thread.
class FakeHostTimer : public IHostTimer {
public:
    struct Timer {
        Procedure procedure;
        void* userData;
        double firstDelay;
        double interval;
    };

    void* installTimer(double firstDelay, double interval, Procedure procedure, void* userData) override
    {
        ++installs;
        const quintptr id = ++m_nextId;
        timers[id] = {procedure, userData, firstDelay, interval};
        return reinterpret_cast<void*>(id);
    }
    void removeTimer(void* timer) override
    {
        ++removals;
        timers.erase(reinterpret_cast<quintptr>(timer));
    }

    // One round of the host's loop: every installed timer fires once. A timer
    // may remove itself from inside its own procedure.
    void fire()
    {
        std::vector<quintptr> ids;
        for (const auto& [id, timer] : timers)
            ids.push_back(id);
        for (quintptr id : ids) {
            auto it = timers.find(id);
            if (it != timers.end())
                it->second.procedure(reinterpret_cast<void*>(id), it->second.userData);
        }
    }

    // The host's loop at 1 ms per round until `done` holds (or the tests'
    // deadline passed).
    bool runUntil(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > TestWait::kDeadlineMs)
                return false;
            fire();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::map<quintptr, Timer> timers;
    int installs = 0;
    int removals = 0;

private:
    quintptr m_nextId = 0;
};

class AppServerNoApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        recordedCalls().clear();
        CAppServer::setHostTimer(&m_host);
    }
    void TearDown() override
    {
        if (CAppServer* server = CAppServer::s_singleton) {
            CAppServer::Instance();
            while (server->usageCount() > 0)
                server->release();
        }
        for (int i = 0; i < 100 && QCoreApplication::instance(); ++i)
            TimerAction(nullptr, nullptr);
        CAppServer::setHostTimer(nullptr);
        recordedCalls().clear();
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
    }

    FakeHostTimer m_host;
};

TEST_F(AppServerNoApp, FirstInstanceCreatesOneApplicationAndTheLastReleaseQuitsItAtTheNextTick)
{
    CAppServer* server = CAppServer::Instance();
    auto* app = dynamic_cast<CApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(CAppServer::s_application, app);
    EXPECT_EQ(server->app(), app);
    ASSERT_NE(CAppServer::s_marshallDispatcher, nullptr);
    ASSERT_EQ(m_host.installs, 1);
    const FakeHostTimer::Timer& timer = m_host.timers.begin()->second;
    EXPECT_EQ(timer.firstDelay, 0.0);
    EXPECT_EQ(timer.interval, 0.001);
    EXPECT_EQ(timer.procedure, &TimerAction);

    EXPECT_EQ(CAppServer::Instance(), server);
    EXPECT_EQ(server->usageCount(), 2);
    EXPECT_EQ(QCoreApplication::instance(), app);
    EXPECT_EQ(m_host.installs, 1);

    server->release();
    server->release();
    EXPECT_EQ(CAppServer::s_singleton, nullptr);
    // Not inside the release: the quit waits for the pump.
    EXPECT_EQ(QCoreApplication::instance(), app);

    m_host.fire();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(CAppServer::s_application, nullptr);
    EXPECT_EQ(CAppServer::s_marshallDispatcher, nullptr);
    EXPECT_EQ(m_host.removals, 1);
    EXPECT_TRUE(m_host.timers.empty());

    // With neither application nor dispatcher a posted call is dropped and its
    // string freed.
    const QString kept = QString::fromLatin1("late"); // heap data, counted
    CMarshallDispatcher::post(new TMarshallEvent(nullptr, &recordString, new QString(kept)));
    EXPECT_TRUE(kept.isDetached());
    EXPECT_TRUE(recordedCalls().empty());
}

TEST_F(AppServerNoApp, InstanceBeforeTheTickCancelsTheQuit)
{
    CAppServer::Instance()->release();
    QCoreApplication* app = QCoreApplication::instance();
    ASSERT_NE(app, nullptr);

    CAppServer* again = CAppServer::Instance();
    EXPECT_EQ(again->usageCount(), 1);
    ASSERT_TRUE(m_host.runUntil([n = 0]() mutable { return ++n > 5; }));
    EXPECT_EQ(QCoreApplication::instance(), app);
    // The application is still the server's own, so the next last release
    // quits it instead of leaving it and its timer behind.
    EXPECT_EQ(CAppServer::s_application, app);

    again->release();
    m_host.fire();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(m_host.removals, 1);
}

TEST_F(AppServerNoApp, LastReleaseOffTheMainThreadRequestsNoQuit)
{
    CAppServer* server = CAppServer::Instance();
    QCoreApplication* app = QCoreApplication::instance();
    std::thread([server] { server->release(); }).join();
    EXPECT_EQ(server->usageCount(), 0);
    EXPECT_EQ(CAppServer::s_singleton, server);

    m_host.fire();
    EXPECT_EQ(QCoreApplication::instance(), app);

    EXPECT_EQ(CAppServer::Instance(), server);
    EXPECT_EQ(server->usageCount(), 1);
    server->release();
    m_host.fire();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

// The host has no timer to offer and calls the pump from its own loop.
TEST_F(AppServerNoApp, HostLoopDeliversCallsPostedFromAnotherThread)
{
    CAppServer::setHostTimer(nullptr);
    CAppServer* server = CAppServer::Instance();
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(m_host.installs, 0);
    QObject target;

    std::thread worker([&target] {
        for (int i = 1; i <= 5; ++i) {
            CMarshallDispatcher::post(new TMarshallEvent(&target, &recordInt, i));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    QElapsedTimer clock;
    clock.start();
    while (recordedCalls().size() < 5 && clock.elapsed() < TestWait::kDeadlineMs) {
        TimerAction(nullptr, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();

    ASSERT_EQ(recordedCalls().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(recordedCalls()[i].a, i + 1);
        EXPECT_EQ(recordedCalls()[i].thread, QCoreApplication::instance()->thread());
    }
    server->release();
    TimerAction(nullptr, nullptr);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST_F(AppServerNoApp, TickOffTheGuiThreadDoesNothing)
{
    CAppServer* server = CAppServer::Instance();
    QObject target;
    CMarshallDispatcher::post(new TMarshallEvent(&target, &recordInt, 1));
    server->release();

    std::thread([] { TimerAction(nullptr, nullptr); }).join();
    EXPECT_TRUE(recordedCalls().empty());
    EXPECT_NE(QCoreApplication::instance(), nullptr);

    m_host.fire();
    EXPECT_EQ(recordedCalls().size(), 1u);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

// What a call delivered by the pump sees when it spins the pump once more.
struct NestedTick {
    static inline bool timerFired = false;
    static inline bool firedInside = false;
    static inline bool appAliveAfterInnerTick = false;

    static void run(QObject*)
    {
        // The last usage goes inside the delivered call: the quit is requested.
        CAppServer::s_singleton->release();
        TimerAction(nullptr, nullptr);
        firedInside = timerFired;
        appAliveAfterInnerTick = QCoreApplication::instance() != nullptr;
    }
};

TEST_F(AppServerNoApp, NestedTickNeitherFiresTimersNorQuits)
{
    CAppServer::Instance();
    QTimer::singleShot(1, [] { NestedTick::timerFired = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    CMarshallDispatcher::post(new TMarshallEvent(nullptr, &NestedTick::run));

    m_host.fire();

    EXPECT_FALSE(NestedTick::firedInside);
    EXPECT_TRUE(NestedTick::appAliveAfterInnerTick);
    // The outer tick fires the due timer and then performs the quit.
    EXPECT_TRUE(NestedTick::timerFired);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

} // namespace
