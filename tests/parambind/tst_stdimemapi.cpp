/*
 * Tests the bodies that StdIMemAPI itself provides, through TestMemAPI, whose console-specific
 * operations are stubs. The fixture initializes the API, hands it a TestCompanion as its qself
 * object (the API then owns it) and terminates the API after each test. The tests cover the lock's
 * life, association with its proxy, preferences and services, the device number, error text, the
 * closing-down and suspension flags, editor associations, the blink timer on the companion, the
 * workspace guard, connections to the companion by signature, the observer registry, try-locking
 * across threads, and the default bodies.
 */
#include "tests/parambind/fakehost.h"
#include "tests/parambind/testmemapi.h"

#include "parambind/tobserverproxy.h"

#include <QBuffer>
#include <QMdiArea>
#include <QRecursiveMutex>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class StdIMemAPITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // uninitialized API.
        ASSERT_EQ(api.initialize(), kOk);
        companion = new TestCompanion(&api);
        api.setQself(companion);
    }
    void TearDown() override { api.terminate(); }

    TestMemAPI api;
    TestCompanion* companion = nullptr; // owned by the API
    RecordingMidiProxy proxy;
    MapPrefs prefs;
    NullClientServices services;
};

TEST(StdIMemAPIInitialize, LockOnlyAfterInitializeAndOnlineWordOne)
{
    TestMemAPI api;
    // Before initialize there is no lock, so both locking calls answer kFailure instead of
    // blocking.
    EXPECT_EQ(api.MAPI_lock(true), kFailure);
    EXPECT_EQ(api.MAPI_tryLock(), kFailure);
    ASSERT_EQ(api.initialize(), kOk);
    EXPECT_NE(api.apiLock(), nullptr);
    EXPECT_EQ(api.MAPI_online(), 1u);
    EXPECT_EQ(api.MAPI_qself(), nullptr);
    EXPECT_EQ(api.deviceNumber(), 0);
    EXPECT_EQ(api.terminate(), kOk);
    // terminate releases the lock, so apiLock reads null again.
    EXPECT_EQ(api.apiLock(), nullptr);
}

TEST_F(StdIMemAPITest, AssociateWithReservedArgumentChangesNothing)
{
    prefs.values[Pref::DeviceNumber] = 5;
    ASSERT_EQ(api.MAPI_associate(&proxy, &prefs, 0, &services), kOk);
    RecordingMidiProxy otherProxy;
    MapPrefs otherPrefs;
    // The third argument is reserved and must be 0; with 1 the call answers kInvalidArg and the
    // earlier association, including device number 5, stays unchanged.
    EXPECT_EQ(api.MAPI_associate(&otherProxy, &otherPrefs, 1, nullptr), kInvalidArg);
    EXPECT_EQ(api.MAPI_ioProxy(0), &proxy);
    EXPECT_EQ(api.MAPI_prefs(), &prefs);
    EXPECT_EQ(api.MAPI_cs(), &services);
    EXPECT_EQ(api.deviceNumber(), 5);
}

TEST_F(StdIMemAPITest, DeviceNumberFromPreferenceZero)
{
    struct Case {
        QVariant stored;
        int device;
    };
    // The stored value is cut to its low byte: 0x107 and -249 both give 0x07 and so 7, and a
    // string is converted as a number ("6" gives 6). Low bytes 9, 0xFF from -1 and 0xF8 from -8
    // read as 0 in these cases, as does the non-number "x".
    const Case cases[] = {
        {9, 0}, {7, 7}, {0, 0}, {3, 3}, {-1, 0}, {-8, 0}, {-249, 7} /* low byte 0x07 */, {0x107, 7},
        {QStringLiteral("6"), 6}, {QStringLiteral("x"), 0},
    };
    for (const Case& c : cases) {
        prefs.values[Pref::DeviceNumber] = c.stored;
        ASSERT_EQ(api.MAPI_associate(&proxy, &prefs, 0, &services), kOk);
        EXPECT_EQ(api.deviceNumber(), c.device) << c.stored.toString().toStdString();
    }
    // Without a preference store the device number is 0.
    ASSERT_EQ(api.MAPI_associate(&proxy, nullptr, 0, nullptr), kOk);
    EXPECT_EQ(api.deviceNumber(), 0);
    EXPECT_EQ(api.MAPI_prefs(), nullptr);
}

TEST_F(StdIMemAPITest, IoProxyOnlyForZero)
{
    ASSERT_EQ(api.MAPI_associate(&proxy, &prefs, 0, &services), kOk);
    EXPECT_EQ(api.MAPI_ioProxy(0), &proxy);
    // Only index 0 has a proxy, matching MAPI_proxiesNeeded of 1; negative and higher indices
    // answer null.
    EXPECT_EQ(api.MAPI_ioProxy(1), nullptr);
    EXPECT_EQ(api.MAPI_ioProxy(-1), nullptr);
    EXPECT_EQ(api.MAPI_proxiesNeeded(), 1);
}

TEST(StdIMemAPIText, TranslateErrorCodeOfTheBase)
{
    TestMemAPI api;
    // Codes are printed in hex after "error code:0x", and a negative code keeps its minus sign
    // before the magnitude, as with -255 giving -ff.
    const std::pair<long, const char*> cases[] = {
        {255, "error code:0xff"},
        {0, "error code:0x0"},
        {-255, "error code:0x-ff"},
        {1460, "error code:0x5b4"},
        {static_cast<long>(kFailure), "error code:0x-7ffffff8"},
    };
    for (const auto& [code, text] : cases) {
        QString out;
        // The qualified call reaches the base body even if TestMemAPI overrides it.
        EXPECT_EQ(api.StdIMemAPI::MAPI_translateErrorCode(code, &out), kOk);
        EXPECT_EQ(out.toStdString(), text);
    }
    // A null output string answers kFailure.
    EXPECT_EQ(api.StdIMemAPI::MAPI_translateErrorCode(255, nullptr), kFailure);
}

TEST_F(StdIMemAPITest, ClosingDownIsSetOnceForEver)
{
    // The call both queries and sets: it answers kFailure until it is called with true, and after
    // that every call answers kOk whatever the argument.
    EXPECT_EQ(api.MAPI_closingDown(false), kFailure);
    EXPECT_EQ(api.MAPI_closingDown(false), kFailure);
    EXPECT_EQ(api.MAPI_closingDown(true), kOk);
    EXPECT_EQ(api.MAPI_closingDown(false), kOk);
    EXPECT_EQ(api.MAPI_closingDown(false), kOk);
}

TEST_F(StdIMemAPITest, SuspendNotificationsNest)
{
    // Suspension is counted: two suspends and one resume still leave it suspended, and
    // MAPI_blocked follows the same state.
    EXPECT_EQ(api.MAPI_suspended(), kFailure);
    api.MAPI_suspendNotifications(true);
    api.MAPI_suspendNotifications(true);
    api.MAPI_suspendNotifications(false);
    EXPECT_EQ(api.MAPI_suspended(), kOk);
    EXPECT_EQ(api.MAPI_blocked(), kOk);
    api.MAPI_suspendNotifications(false);
    EXPECT_EQ(api.MAPI_suspended(), kFailure);
    EXPECT_EQ(api.MAPI_blocked(), kFailure);
    // An unbalanced resume does not make the next suspend ineffective.
    api.MAPI_suspendNotifications(false);
    api.MAPI_suspendNotifications(true);
    EXPECT_EQ(api.MAPI_suspended(), kOk);
}

TEST_F(StdIMemAPITest, EditorAssociationsByKey)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    // The key is the four numbers; a second association with the same key replaces the editor and
    // sub-index, while a different third number makes a separate key.
    EXPECT_EQ(api.MAPI_associateEditor(118, 10, 0, 52, first, 3), kOk);
    EXPECT_EQ(api.MAPI_associateEditor(118, 10, 0, 52, second, 4), kOk);
    EXPECT_EQ(api.MAPI_associateEditor(118, 10, 1, 52, first, 5), kOk);

    QUuid editor;
    int sub = -1;
    EXPECT_EQ(api.MAPI_getAssociatedEditor(118, 10, 0, 52, editor, sub), kOk);
    EXPECT_EQ(editor, second);
    EXPECT_EQ(sub, 4);
    EXPECT_EQ(api.MAPI_getAssociatedEditor(118, 10, 1, 52, editor, sub), kOk);
    EXPECT_EQ(editor, first);
    EXPECT_EQ(sub, 5);

    editor = first;
    sub = 9;
    // For an unknown key the lookup still answers kOk, and it overwrites both outputs with a null
    // editor and sub-index 0.
    EXPECT_EQ(api.MAPI_getAssociatedEditor(118, 10, 0, 53, editor, sub), kOk);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(sub, 0);
}

TEST_F(StdIMemAPITest, OneBlinkTimerOnTheCompanion)
{
    long code = -1;
    bool phase = true;
    // The first call creates the timer as a child of the companion and reports phase false and
    // kOk; later calls return the same timer without adding a second child.
    QTimer* timer = api.MAPI_blinkingTimer(&phase, &code);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(code, kOk);
    EXPECT_FALSE(phase);
    EXPECT_EQ(api.MAPI_blinkingTimer(nullptr, nullptr), timer);
    EXPECT_EQ(timer->interval(), 512);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_EQ(timer->parent(), companion);
    EXPECT_EQ(companion->findChildren<QTimer*>().size(), 1);

    // Each tick inverts the phase through the companion.
    QMetaObject::invokeMethod(timer, "timeout");
    api.MAPI_blinkingTimer(&phase, nullptr);
    EXPECT_TRUE(phase);
    QMetaObject::invokeMethod(timer, "timeout");
    api.MAPI_blinkingTimer(&phase, nullptr);
    EXPECT_FALSE(phase);
}

TEST(StdIMemAPIBlink, TimerGoesWithTheCompanion)
{
    TestMemAPI api;
    api.initialize();
    api.setQself(new TestCompanion(&api));
    QPointer<QTimer> timer = api.MAPI_blinkingTimer(nullptr, nullptr);
    ASSERT_FALSE(timer.isNull());
    // terminate deletes the companion the API owns, and the timer goes with it as its child; qself
    // reads null afterwards.
    api.terminate();
    EXPECT_TRUE(timer.isNull());
    EXPECT_EQ(api.MAPI_qself(), nullptr);
}

TEST_F(StdIMemAPITest, WorkspaceIsGuarded)
{
    long code = 0;
    EXPECT_EQ(api.MAPI_workspace(&code), nullptr);
    EXPECT_EQ(code, kFailure);
    auto* area = new QMdiArea;
    EXPECT_EQ(api.MAPI_setWorkspace(area), kOk);
    EXPECT_EQ(api.MAPI_workspace(&code), area);
    EXPECT_EQ(code, kOk);
    // After the area is deleted the API must not hand back the dead pointer: it answers null with
    // kFailure.
    delete area;
    EXPECT_EQ(api.MAPI_workspace(&code), nullptr);
    EXPECT_EQ(code, kFailure);
}

TEST_F(StdIMemAPITest, SignalsAndSlotsOfTheCompanionByName)
{
    TestCompanion other(nullptr);
    // SIGNAL and SLOT turn the signatures into strings; true connects the companion's signal to
    // the other object's slot, and false undoes it.
    EXPECT_EQ(api.MAPI_signalSlot(SIGNAL(announce(int)), &other, SLOT(take(int)), true), kOk);
    emit companion->announce(7);
    EXPECT_EQ(other.received, 1);
    EXPECT_EQ(other.lastValue, 7);
    EXPECT_EQ(api.MAPI_signalSlot(SIGNAL(announce(int)), &other, SLOT(take(int)), false), kOk);
    emit companion->announce(8);
    EXPECT_EQ(other.received, 1);

    // MAPI_slotSignal works in the opposite direction: the other object's signal drives the
    // companion's slot.
    EXPECT_EQ(api.MAPI_slotSignal(SLOT(take(int)), &other, SIGNAL(announce(int)), true), kOk);
    emit other.announce(11);
    EXPECT_EQ(companion->received, 1);
    EXPECT_EQ(companion->lastValue, 11);
    EXPECT_EQ(api.MAPI_slotSignal(SLOT(take(int)), &other, SIGNAL(announce(int)), false), kOk);
    emit other.announce(12);
    EXPECT_EQ(companion->received, 1);

    // The toolkit refuses an unknown signature; so do missing arguments.
    EXPECT_EQ(api.MAPI_signalSlot(SIGNAL(noSuchSignal(int)), &other, SLOT(take(int)), true), kFailure);
    EXPECT_EQ(api.MAPI_signalSlot(SIGNAL(announce(int)), nullptr, SLOT(take(int)), true), kFailure);
    EXPECT_EQ(api.MAPI_slotSignal(nullptr, &other, SIGNAL(announce(int)), true), kFailure);
}

TEST_F(StdIMemAPITest, ObserverRegistry)
{
    const unsigned int key = StdIMemAPI::observerKey(1, 2, 3);
    EXPECT_EQ(key, 0x00401003u);

    long code = -1;
    EXPECT_EQ(api.MAPI_findObserver(key, &code), nullptr);
    EXPECT_EQ(code, kOk);

    // The first registration makes the proxy; a later one shares it.
    EXPECT_EQ(api.MAPI_registerObserver(nullptr, key, nullptr), kOk);
    TObserverProxy* proxy = api.MAPI_findObserver(key, nullptr);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(api.MAPI_registerObserver(nullptr, key, nullptr), kOk);
    EXPECT_EQ(api.MAPI_findObserver(key, nullptr), proxy);

    // A given proxy is taken for a new key.
    auto* given = new TObserverProxy;
    EXPECT_EQ(api.MAPI_registerObserver(nullptr, key + 1, given), kOk);
    EXPECT_EQ(api.MAPI_findObserver(key + 1, nullptr), given);

    // Unregistering keeps ordinary proxies in place.
    EXPECT_EQ(api.MAPI_unregisterObserver(nullptr, key), kOk);
    EXPECT_EQ(api.MAPI_findObserver(key, nullptr), proxy);
    // Unregistering a key that has no proxy answers kOk and does nothing.
    EXPECT_EQ(api.MAPI_unregisterObserver(nullptr, 0x12345), kOk);

    // The meter proxy leaves the registry and stays with its owner.
    auto meter = std::make_unique<TObserverProxy>();
    EXPECT_EQ(api.MAPI_registerObserver(nullptr, StdIMemAPI::kMeterObserverKey, meter.get()), kOk);
    EXPECT_EQ(api.MAPI_findObserver(StdIMemAPI::kMeterObserverKey, nullptr), meter.get());
    EXPECT_EQ(api.MAPI_unregisterObserver(nullptr, StdIMemAPI::kMeterObserverKey), kOk);
    EXPECT_EQ(api.MAPI_findObserver(StdIMemAPI::kMeterObserverKey, nullptr), nullptr);

    // Nothing registers while closing down.
    api.MAPI_closingDown(true);
    EXPECT_EQ(api.MAPI_registerObserver(nullptr, key + 2, nullptr), kOk);
    EXPECT_EQ(api.MAPI_findObserver(key + 2, nullptr), nullptr);
    // The registry deletes the remaining proxies with the API (checked by
    // the leak checker).
}

TEST_F(StdIMemAPITest, TryLockNeverWaits)
{
    ASSERT_EQ(api.MAPI_lock(true), kOk);
    HResult fromOtherThread = kOk;
    // While this thread holds the lock, tryLock from another thread answers kFailure at once
    // instead of waiting.
    std::unique_ptr<QThread> thread(QThread::create([&] { fromOtherThread = api.MAPI_tryLock(); }));
    thread->start();
    thread->wait();
    EXPECT_EQ(fromOtherThread, kFailure);
    // Recursive for its holder.
    EXPECT_EQ(api.MAPI_tryLock(), kOk);
    // The holder's successful tryLock took the lock a second time, so two unlocks balance the
    // lock(true) and the tryLock.
    api.MAPI_lock(false);
    api.MAPI_lock(false);
}

TEST_F(StdIMemAPITest, DefaultBodies)
{
    const char bytes[] = {'\xF0', 0x43, '\xF7'};
    // The port number 5 plays no part: the default body forwards the bytes and both flags to
    // MAPI_readMIDI.
    EXPECT_EQ(api.MAPI_readMIDIFromPort(5, bytes, 3, true, false), kOk);
    EXPECT_EQ(api.lastRead, QByteArray(bytes, 3));
    EXPECT_TRUE(api.lastReadA);
    EXPECT_FALSE(api.lastReadB);

    bool editable = false;
    bool visible = false;
    // The default answers kFailure but still writes editable and visible as true.
    EXPECT_EQ(api.MAPI_getIndParamEditState(1, 2, 3, editable, visible), kFailure);
    EXPECT_TRUE(editable);
    EXPECT_TRUE(visible);

    // The caller owns the new, empty undo buffer.
    std::unique_ptr<QBuffer> buffer(api.MAPI_createUndoObject());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->size(), 0);

    long code = 0;
    int count = 5;
    // The meter table is absent: count is reset to 0 and the code reports kNotImplemented.
    EXPECT_EQ(api.MAPI_meterTable(6, count, &code), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(code, kNotImplemented);
    EXPECT_EQ(api.MAPI_fsNotifier(&code), nullptr);
    EXPECT_EQ(code, kNotImplemented);
    EXPECT_EQ(api.MAPI_totalRecall(nullptr, true, 0, nullptr, &code), kFailure);
    EXPECT_EQ(code, kFailure);

    // The flag answers kFailure until it is set to true, then kOk.
    EXPECT_EQ(api.MAPI_ignoreIntermediateChanges(), kFailure);
    EXPECT_EQ(api.MAPI_setIgnoreIntermediateChanges(true), kOk);
    EXPECT_EQ(api.MAPI_ignoreIntermediateChanges(), kOk);
}

} // namespace
