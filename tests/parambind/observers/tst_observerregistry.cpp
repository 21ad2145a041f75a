// The observer key, the registry of the memory-API base and the proxy itself.

#include "observertestapi.h"

#include "parambind/observerkey.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// kKey packs element 1, parameter 2 and channel 3 into 0x00401003, the same address that
// activateParameter(&api, 1, 2, 3) reaches later.
constexpr quint32 kKey = observerKey(1, 2, 3);

// The cases trace the packing: the element sits at bit 22 and up, the parameter at bits 11 to 21
// and the channel in the low 11 bits, so 1, 2, 3 gives 0x400000 + 0x1000 + 3. The largest field
// values 1023, 2047, 2047 fill all 32 bits, and the static StdIMemAPI::observerKey must agree with
// the free function.
TEST(ObserverKey, Formula)
{
    struct Case {
        std::uint32_t element, parameter, channel, key;
    };
    const Case cases[] = {
        {1, 2, 3, 0x00401003},
        {0, 0, 0, 0x00000000},
        {401, 0, 0, 401u << 22},
        {1023, 2047, 2047, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(observerKey(c.element, c.parameter, c.channel), c.key) << c.element << "/" << c.parameter;
    EXPECT_EQ(StdIMemAPI::observerKey(1, 2, 3), 0x00401003u);
}

// Each field is checked against its width: a negative, unresolved part or a value one past the
// width (1024 for the element, 2048 for the others) does not fit, since it would not stay within
// its bits.
TEST(ObserverKey, OnlyResolvedAddressesWithinTheBitsFit)
{
    EXPECT_TRUE(observerKeyFits(0, 0, 0));
    EXPECT_TRUE(observerKeyFits(1023, 2047, 2047));
    EXPECT_FALSE(observerKeyFits(-1, 0, 0));
    EXPECT_FALSE(observerKeyFits(1, -1, 0));
    EXPECT_FALSE(observerKeyFits(1, 0, -4)); // a console-marked channel
    EXPECT_FALSE(observerKeyFits(1024, 0, 0));
    EXPECT_FALSE(observerKeyFits(1, 2048, 0));
    EXPECT_FALSE(observerKeyFits(1, 0, 2048));
}

// Each test gets a fresh API with two values bound to it; members are destroyed in reverse order,
// so both values go before the API.
class ObserverRegistry : public ::testing::Test {
protected:
    ObserverTestAPI api;
    TestValue a {&api};
    TestValue b {&api};
};

// Passing nullptr as the given proxy lets the registry create one on the first registration; the
// second registration for the same key finds that proxy, and one activation by address refreshes
// both receivers with the API's current value.
TEST_F(ObserverRegistry, ValuesOfOneKeyShareOneProxyAndAChangeReachesBoth)
{
    EXPECT_EQ(api.MAPI_registerObserver(&a, kKey, nullptr), kOk);
    TObserverProxy* proxy = api.MAPI_findObserver(kKey, nullptr);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(api.MAPI_registerObserver(&b, kKey, nullptr), kOk);
    EXPECT_EQ(api.MAPI_findObserver(kKey, nullptr), proxy);

    api.value = 17;
    EXPECT_TRUE(TObserverProxy::activateParameter(&api, 1, 2, 3));
    EXPECT_EQ(a.refreshes, 1);
    EXPECT_EQ(b.refreshes, 1);
    EXPECT_EQ(a.shown, 17);
    EXPECT_EQ(b.shown, 17);
}

TEST_F(ObserverRegistry, UnregisteringOneValueKeepsTheOtherAndTheProxy)
{
    a.bind(kKey);
    b.bind(kKey);
    TObserverProxy* proxy = api.MAPI_findObserver(kKey, nullptr);

    // Unregistering disconnects only that value; the proxy stays, so activation by key reaches b
    // alone.
    EXPECT_EQ(api.MAPI_unregisterObserver(&a, kKey), kOk);
    EXPECT_EQ(api.MAPI_findObserver(kKey, nullptr), proxy);
    TObserverProxy::activateKey(&api, kKey);
    EXPECT_EQ(a.refreshes, 0);
    EXPECT_EQ(b.refreshes, 1);

    // Without receivers the proxy still stays until the memory API goes.
    b.unbind(kKey);
    EXPECT_EQ(api.MAPI_findObserver(kKey, nullptr), proxy);
    // activateKey answers true whenever a proxy exists for the key, even one with no receivers
    // left.
    EXPECT_TRUE(TObserverProxy::activateKey(&api, kKey));
    EXPECT_EQ(b.refreshes, 1);
}

TEST_F(ObserverRegistry, RegisteringTwiceDeliversOnce)
{
    // A duplicate registration must not connect the value a second time, or one activation would
    // refresh it twice.
    a.bind(kKey);
    a.bind(kKey);
    TObserverProxy::activateKey(&api, kKey);
    EXPECT_EQ(a.refreshes, 1);
    // One unregistration takes it off entirely.
    a.unbind(kKey);
    TObserverProxy::activateKey(&api, kKey);
    EXPECT_EQ(a.refreshes, 1);
}

TEST_F(ObserverRegistry, LookupWritesZeroAndAnswersNullForAnUnknownKey)
{
    // The code is preset to 77 to show that the lookup overwrites it with kOk even when no proxy
    // is found.
    long code = 77;
    EXPECT_EQ(api.MAPI_findObserver(kKey, &code), nullptr);
    EXPECT_EQ(code, kOk);
    EXPECT_EQ(api.MAPI_unregisterObserver(&a, kKey), kOk); // nothing there: nothing happens
    // Activation answers false both for a key without a proxy and for a null API.
    EXPECT_FALSE(TObserverProxy::activateKey(&api, kKey));
    EXPECT_FALSE(TObserverProxy::activateKey(nullptr, kKey));
}

TEST_F(ObserverRegistry, UnresolvedAddressesActivateNothing)
{
    // Key 0 is the packed form of 0, 0, 0, so an unresolved -1 that slipped through the fit check
    // could land here and refresh a.
    api.MAPI_registerObserver(&a, observerKey(0, 0, 0), nullptr);
    // -1 for channel 0 must not reach any key.
    EXPECT_FALSE(TObserverProxy::activateParameter(&api, 0, 0, -1));
    EXPECT_FALSE(TObserverProxy::activateParameter(&api, -1, 0, 0));
    EXPECT_EQ(a.refreshes, 0);
    EXPECT_TRUE(TObserverProxy::activateParameter(&api, 0, 0, 0));
    EXPECT_EQ(a.refreshes, 1);
}

TEST_F(ObserverRegistry, AGivenProxyIsEnteredOnlyWhenTheKeyHasNone)
{
    // The given proxy lives on the stack; since kKey already has a proxy it is not entered, and
    // the registry never comes to own or delete it.
    TObserverProxy given;
    a.bind(kKey);
    TObserverProxy* first = api.MAPI_findObserver(kKey, nullptr);
    api.MAPI_registerObserver(&b, kKey, &given);
    EXPECT_EQ(api.MAPI_findObserver(kKey, nullptr), first);
}

TEST_F(ObserverRegistry, TheMeterProxyLeavesTheRegistryAndStaysAlive)
{
    // The meter proxy is owned by the test, and the QPointer shows whether unbinding deleted it.
    auto* meter = new TObserverProxy;
    QPointer<TObserverProxy> watch(meter);
    api.MAPI_registerObserver(&a, kMeterObserverKey, meter);
    EXPECT_EQ(api.MAPI_findObserver(kMeterObserverKey, nullptr), meter);

    a.unbind(kMeterObserverKey);
    EXPECT_EQ(api.MAPI_findObserver(kMeterObserverKey, nullptr), nullptr);
    ASSERT_FALSE(watch.isNull());
    // Activating the kept meter proxy reaches nobody, because the unbind also cut its connection
    // to a.
    meter->activate(nullptr);
    EXPECT_EQ(a.refreshes, 0); // disconnected as well
    delete meter; // its owner deletes it
}

TEST_F(ObserverRegistry, TheTimeCodeProxyStaysLikeAnyOther)
{
    // The time-code key is not treated like the meter key: unbinding leaves its proxy in the
    // registry.
    a.bind(kTimeCodeObserverKey);
    TObserverProxy* proxy = api.MAPI_findObserver(kTimeCodeObserverKey, nullptr);
    a.unbind(kTimeCodeObserverKey);
    EXPECT_EQ(api.MAPI_findObserver(kTimeCodeObserverKey, nullptr), proxy);
}

TEST_F(ObserverRegistry, AnOwnerDeletedProxyReadsAsMissing)
{
    auto* meter = new TObserverProxy;
    api.MAPI_registerObserver(&a, kMeterObserverKey, meter);
    // Deleting the meter proxy directly must make the registry stop answering with it, so lookup
    // gives null and activation false.
    delete meter; // without unregistering first
    EXPECT_EQ(api.MAPI_findObserver(kMeterObserverKey, nullptr), nullptr);
    EXPECT_FALSE(TObserverProxy::activateKey(&api, kMeterObserverKey));
}

TEST_F(ObserverRegistry, NothingRegistersWhileClosingDown)
{
    // After closingDown(true) registration still answers kOk but creates no proxy.
    api.MAPI_closingDown(true);
    EXPECT_EQ(api.MAPI_registerObserver(&a, kKey, nullptr), kOk);
    EXPECT_EQ(api.MAPI_findObserver(kKey, nullptr), nullptr);
}

TEST_F(ObserverRegistry, RegistryDeletesItsProxiesWithTheMemoryAPI)
{
    // The QPointer outlives the local API and turns null once the API's destruction has deleted
    // the proxy it created.
    QPointer<TObserverProxy> created;
    {
        ObserverTestAPI local;
        TestValue value(&local);
        value.bind(kKey);
        created = local.MAPI_findObserver(kKey, nullptr);
        ASSERT_FALSE(created.isNull());
        // The value is detached from the local API before the scope ends.
        value.setMemAPI(nullptr);
    }
    EXPECT_TRUE(created.isNull());
}

TEST(ObserverProxy, ActivateEmitsTheBytesWithOperationZero)
{
    TObserverProxy proxy;
    // The trigger signal carries the bytes pointer, an operation and an extra word; activate
    // forwards the pointer unchanged, with operation 0 and extra 0, and a null pointer goes
    // through as well.
    QSignalSpy spy(&proxy, &TObserverProxy::trigger);
    const quint8 bytes[] = {0xF0, 0x43};
    proxy.activate(bytes);
    proxy.activate(nullptr);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].value<const quint8*>(), bytes);
    EXPECT_EQ(spy[0][1].toInt(), 0);
    EXPECT_EQ(spy[0][2].toUInt(), 0u);
    EXPECT_EQ(spy[1][0].value<const quint8*>(), nullptr);
}

// Records the first two bytes of each delivery, the size a data event produces; a null delivery is
// kept as an empty entry.
class DataEventReceiver : public QObject {
public:
    std::vector<std::vector<quint8>> messages;
    void take(const quint8* bytes, int operation, quint32 extra)
    {
        EXPECT_EQ(operation, 0);
        EXPECT_EQ(extra, 0u);
        messages.push_back(bytes ? std::vector<quint8> {bytes[0], bytes[1]} : std::vector<quint8> {});
    }
};

TEST(ObserverProxy, DataEventGivesTheLow16BitsBigEndian)
{
    TObserverProxy proxy;
    DataEventReceiver receiver;
    QObject::connect(&proxy, &TObserverProxy::trigger, &receiver, &DataEventReceiver::take);

    // Only the low 16 bits are delivered, high byte first: 0x12345 becomes 0x23, 0x45. sendEvent
    // answers true because the proxy handles the event.
    TObserverProxy::DataEvent event(0x12345);
    EXPECT_TRUE(QCoreApplication::sendEvent(&proxy, &event));
    // The posted path is drained explicitly with sendPostedEvents, since no event loop runs in the
    // test.
    QCoreApplication::postEvent(&proxy, new TObserverProxy::DataEvent(0xBEEF));
    QCoreApplication::sendPostedEvents(&proxy);

    ASSERT_EQ(receiver.messages.size(), 2u);
    EXPECT_EQ(receiver.messages[0], (std::vector<quint8> {0x23, 0x45}));
    EXPECT_EQ(receiver.messages[1], (std::vector<quint8> {0xBE, 0xEF}));

    // An event of another user type produces no delivery.
    QEvent other(static_cast<QEvent::Type>(QEvent::User + 1));
    QCoreApplication::sendEvent(&proxy, &other);
    EXPECT_EQ(receiver.messages.size(), 2u);
}

TEST(ObserverProxy, DeferredDeletionStillWorks)
{
    QPointer<TObserverProxy> proxy(new TObserverProxy);
    proxy->deleteLater();
    // Only DeferredDelete events are processed; this works only if the proxy's event handling
    // passes that event on to QObject.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(proxy.isNull());
}

} // namespace
