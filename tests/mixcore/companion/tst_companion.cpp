// The memory API's companion: construction, the console watchdog, signals
// from other threads and the software-version texts.

#include "companionfixture.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

namespace {

const QByteArray kSignOfLife = QByteArray::fromHex("f07d102a0b7ff7");

struct Emission {
    bool online;
    qint64 atMs;
    bool onGuiThread;
};

class Companion : public CompanionTest {
protected:
    void SetUp() override
    {
        CompanionTest::SetUp();
        clock.start();
        QObject::connect(companion(), &CorvoIMemAPIQObject::onlineChanged, &receiverScope, [this](bool online) {
            emissions.push_back({online, clock.elapsed(), QThread::currentThread() == qApp->thread()});
        });
    }
    int count(bool online, qint64 fromMs = 0) const
    {
        int n = 0;
        for (const Emission& e : emissions)
            n += e.online == online && e.atMs >= fromMs;
        return n;
    }
    void read(const QByteArray& message) { api->MAPI_readMIDI(message.constData(), int(message.size()), false, false); }

    QElapsedTimer clock;
    std::vector<Emission> emissions;
};

TEST_F(Companion, AFreshCompanion)
{
    // The companion's first sign of life made the word 3; the end of the
    // construction dropped bit 1 again.
    EXPECT_EQ(api->MAPI_online(), 1u);
    EXPECT_TRUE(companion()->watchdogActive());
    EXPECT_EQ(companion()->watchdogInterval(), 5000);

    EXPECT_EQ(companion()->DSL_extension(0), QStringLiteral(".VTE"));
    EXPECT_EQ(companion()->DSL_documentKind(0), QStringLiteral("Editor File"));
    EXPECT_EQ(companion()->DSL_extension(1), QStringLiteral(".RQ8"));
    EXPECT_EQ(companion()->DSL_documentKind(1), QStringLiteral("Console File"));

    for (unsigned int unit = 0; unit < 12; ++unit) {
        QString text;
        EXPECT_EQ(api->MAPI_getSoftwareVersion(unit, &text), kOk) << unit;
        EXPECT_EQ(text, QStringLiteral("--------")) << unit;
    }
    EXPECT_TRUE(companion()->getSoftwareVersion(3));
    EXPECT_TRUE(companion()->getSoftwareVersion(256 + 3)); // by the low byte
    EXPECT_FALSE(companion()->getSoftwareVersion(12));
    EXPECT_EQ(api->MAPI_getSoftwareVersion(12, nullptr), kFailure);

    // The blink tick and the selective-recall timer.
    const unsigned int phase = api->blinkWord() & 1u;
    companion()->toggleBlinkOnOffState();
    EXPECT_EQ(api->blinkWord() & 1u, phase ^ 1u);
    companion()->restart_selRecallTimer();
    EXPECT_TRUE(api->selectiveRecallTimer().isActive());
    EXPECT_TRUE(api->selectiveRecallTimer().isSingleShot());
    EXPECT_EQ(api->selectiveRecallTimer().interval(), 1500);
    api->selectiveRecallTimer().stop();
}

TEST_F(Companion, SoftwareVersionsAreKeptForUnits0To11)
{
    int changes = 0;
    QObject::connect(companion(), &CorvoIMemAPIQObject::softVersionChanged, &receiverScope, [&] { ++changes; });
    EXPECT_FALSE(companion()->setSoftwareVersion(12, QStringLiteral("V9.99   ")));
    EXPECT_FALSE(companion()->getSoftwareVersion(12));
    EXPECT_TRUE(companion()->setSoftwareVersion(11, QStringLiteral("V2.21   ")));
    EXPECT_EQ(changes, 0); // later, from the event loop
    QString text;
    EXPECT_EQ(api->MAPI_getSoftwareVersion(11, &text), kOk);
    EXPECT_EQ(text, QStringLiteral("V2.21   "));
    EXPECT_TRUE(waitUntil([&] { return changes == 1; }));
    // A second emission would have been queued with the first.
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
}

TEST_F(Companion, ASilentConsoleIsReportedEveryIntervalUntilItAnswers)
{
    constexpr int kInterval = 60;
    companion()->setWatchdogInterval(kInterval);
    read(kSignOfLife);
    EXPECT_EQ(api->MAPI_online(), 3u);
    ASSERT_EQ(count(true), 1); // at once, on the GUI thread
    const qint64 answered = emissions.back().atMs;

    ASSERT_TRUE(waitUntil([&] { return count(false) >= 3; }));
    std::vector<qint64> silent;
    for (const Emission& e : emissions)
        if (!e.online)
            silent.push_back(e.atMs - answered);
    ASSERT_GE(silent.size(), 3u);
    // Each report falls one interval after the last (timers may be a little
    // early, and one late report does not move the ones after it).
    for (std::size_t i = 0; i < silent.size(); ++i)
        EXPECT_GE(silent[i], qint64(i + 1) * kInterval * 9 / 10) << i;
    EXPECT_EQ(api->MAPI_online(), 1u); // the link stays enabled

    // The next message brings the console back.
    read(kSignOfLife);
    EXPECT_EQ(api->MAPI_online(), 3u);
    EXPECT_TRUE(emissions.back().online);
    for (const Emission& e : emissions)
        EXPECT_TRUE(e.onGuiThread);
}

TEST_F(Companion, TheConsolesBusyStatesKeepItWaitingAndEndWithItsSilence)
{
    companion()->setWatchdogInterval(60);
    write(366, 0, 0, 1); // a file access on the console
    read(kSignOfLife);
    EXPECT_EQ(api->MAPI_online(), 1u);
    ASSERT_FALSE(emissions.empty());
    EXPECT_FALSE(emissions.back().online);

    write(197, 10, 0, 1); // a cascade synchronisation as well
    ASSERT_TRUE(waitUntil([&] { return count(false) >= 2; }));
    EXPECT_EQ(value(366, 0, 0), 0);
    EXPECT_EQ(value(197, 10, 0), 0);
    read(kSignOfLife);
    EXPECT_EQ(api->MAPI_online(), 3u);
}

// The watchdog's running out is driven by the test (its own timer is set
// far beyond the test): messages read on the console's thread keep the
// console online even when the watchdog runs out before the GUI thread took
// them, one delivery round gives one report, and silence after them is
// reported on the GUI thread.
TEST_F(Companion, MessagesReadOnAnotherThreadKeepTheConsoleOnline)
{
    companion()->setWatchdogInterval(TestWait::kDeadlineMs * 10);
    read(kSignOfLife);
    const int online = count(true);
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        std::thread([&] {
            for (int i = 0; i < 10; ++i)
                read(kSignOfLife);
        }).join();
        companion()->consoleNotResponding();
        EXPECT_EQ(count(false), 0) << round;
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(api->MAPI_online(), 3u);
    EXPECT_EQ(count(true), online + kRounds); // one report per delivery round, not per message

    // The thread fell silent: the next time out reports it.
    companion()->consoleNotResponding();
    EXPECT_EQ(count(false), 1);
    EXPECT_EQ(api->MAPI_online(), 1u);
    for (const Emission& e : emissions)
        EXPECT_TRUE(e.onGuiThread);
}

TEST_F(Companion, SignalsFromOtherThreadsAreEmittedOnTheGuiThreadLater)
{
    int synchronized = 0;
    bool allOnGui = true;
    QObject::connect(companion(), &CorvoIMemAPIQObject::synchronized, &receiverScope, [&] {
        ++synchronized;
        allOnGui = allOnGui && QThread::currentThread() == qApp->thread();
    });
    std::thread recall([&] { companion()->emit_synchronized(); });
    recall.join();
    EXPECT_EQ(synchronized, 0);
    EXPECT_TRUE(waitUntil([&] { return synchronized == 1; }));
    // A second emission would have been queued with the first.
    QCoreApplication::processEvents();
    EXPECT_EQ(synchronized, 1);
    EXPECT_TRUE(allOnGui);

    // The host's service tick is emitted at once on the GUI thread.
    int ticks = 0;
    QObject::connect(companion(), &CorvoIMemAPIQObject::frequentServiceEvent, &receiverScope, [&] { ++ticks; });
    EXPECT_EQ(api->MAPI_serviceFrequentTasks(), kOk);
    EXPECT_EQ(ticks, 1);

    // Windows connect by name.
    QTimer receiver;
    receiver.setSingleShot(true);
    receiver.setInterval(100000);
    ASSERT_EQ(api->MAPI_signalSlot(SIGNAL(frequentServiceEvent()), &receiver, SLOT(start()), true), kOk);
    api->MAPI_serviceFrequentTasks();
    EXPECT_TRUE(receiver.isActive());
}

// Calls posted for the companion that arrive after the memory API is gone
// find nothing to act on.
TEST(CompanionLifetime, CallsPostedBeforeTheEndAreDropped)
{
    CMarshallDispatcher::ensureInstance();
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    ASSERT_NE(api, nullptr);
    QPointer<CorvoIMemAPIQObject> companion = api->companion();
    std::thread other([&] {
        companion->emit_synchronized();
        companion->emit_mixerOnline();
        companion->incomingMidiData();
        companion->emit_libAttrChanged(3, 12, 5);
    });
    other.join();
    companion->setSoftwareVersion(1, QStringLiteral("V1.00   "));
    api->MAPI_flushUndoBuffers();
    EXPECT_EQ(api->Release(), 0);
    EXPECT_TRUE(companion.isNull());
    // The calls posted before the end run now, and find nothing.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
