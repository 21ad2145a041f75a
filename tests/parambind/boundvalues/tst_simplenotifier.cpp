// Simple notifiers: writing and emitting, refreshes that do not write back,
// the two ways of creating and binding, ranges with stepping, and notifiers
// over several channels.

#include "boundtestapi.h"
#include "testcontrols.h"

#include "guiserver/cmarshalldispatcher.h"
#include "parambind/csimplenotifier.h"
#include "parambind/tnameobserver.h"

#include <QCoreApplication>
#include <QDataStream>
#include <gtest/gtest.h>

#include <thread>

namespace {

class SimpleNotifier : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        QCoreApplication::sendPostedEvents();
        // The stored 5 at element 61, parameter 0, channel 3 is what every notifier bound through
        // Create emits first.
        api.store(61, 0, 3, 5);
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(); }

    // A notifier at 61/0/3, bound by hand (no refresh has run).
    CSimpleNotifier* handBound()
    {
        // The notifier is parented to the window, so the window deletes any notifier a test does
        // not delete itself.
        auto* notifier = new CSimpleNotifier(&window);
        QObject::connect(notifier, SIGNAL(valueChanged(int)), &window, SLOT(take(int)));
        notifier->setMemAPI(&api);
        // Binding by hand runs no refresh, so the stored 5 is never emitted and the window's
        // values stay empty until something is set.
        notifier->setMemAPIaddress(61, 0, 3);
        return notifier;
    }
    // A notifier made and bound the way windows do it.
    CSimpleNotifier* created(const char* address, int position, CSimpleNotifier* notifier = nullptr)
    {
        // Create binds the notifier it is given, or a new one if given null, to the named address
        // and connects the signal that matches the slot.
        return CSimpleNotifier::Create(api, &window, QString::fromLatin1(address), position, SLOT(take(int)), notifier);
    }

    BoundTestAPI api;
    TestReceiver window;
};

TEST_F(SimpleNotifier, AFreshNotifierWritesAndEmitsItsFirstValue)
{
    CSimpleNotifier* notifier = handBound();
    EXPECT_EQ(notifier->property("alwaysUpdate").toBool(), false);
    // The first value is written to memory once, with flags 0x1FFF and post 1, and is also emitted
    // to the window.
    notifier->setValue(0);
    ASSERT_EQ(api.writes.size(), 1u);
    EXPECT_EQ(api.writes[0].value, 0);
    EXPECT_EQ(api.writes[0].flags, 0x1FFFu);
    EXPECT_EQ(api.writes[0].post, 1);
    EXPECT_EQ(window.values, std::vector<int> {0});
}

TEST_F(SimpleNotifier, TheSameValueAgainIsSilentUnlessAskedFor)
{
    struct Case {
        const char* what;
        bool alwaysUpdate;
        bool forceSetValue;
        int emissions;
        int writeAttempts;
    };
    // Setting 7 again: plainly it does nothing, with alwaysUpdate it emits without writing, and
    // with forceSetValue it both writes and emits.
    const Case cases[] = {
        {"plain", false, false, 0, 0},
        {"always update", true, false, 1, 0},
        {"force set value", false, true, 1, 1},
    };
    for (const Case& c : cases) {
        // Each case uses a new notifier, deleted at the end, so the settings of one case never
        // carry into the next.
        CSimpleNotifier* notifier = handBound();
        notifier->setValue(7);
        // The emission from the first 7 is cleared, so only the repeat is counted.
        window.values.clear();
        const int attempts = api.writeAttempts;
        ASSERT_TRUE(notifier->setProperty("alwaysUpdate", c.alwaysUpdate));
        notifier->setForceSetValue(c.forceSetValue);
        notifier->setValue(7);
        EXPECT_EQ(static_cast<int>(window.values.size()), c.emissions) << c.what;
        EXPECT_EQ(api.writeAttempts - attempts, c.writeAttempts) << c.what;
        delete notifier;
    }
}

TEST_F(SimpleNotifier, BindingEmitsTheCurrentValueAndChangesEmitWithoutWritingBack)
{
    // The two leading characters give the channel in hexadecimal: 03 is channel 3 here, and 10 is
    // channel 16 in the range test. Binding emits the stored 5 at once.
    CSimpleNotifier* notifier = created("03kTestFader/kFader", 0);
    EXPECT_EQ(window.values, std::vector<int> {5});
    // Once Create has bound the notifier, it reports VOID, both directly and through the Qt
    // property.
    EXPECT_EQ(notifier->namedAddress(), QStringLiteral("VOID"));
    EXPECT_EQ(notifier->property("namedAddress").toString(), QStringLiteral("VOID"));

    api.consoleChange(61, 0, 3, 9); // on the GUI thread: shown at once
    EXPECT_EQ(window.values, (std::vector<int> {5, 9}));
    EXPECT_EQ(notifier->getValue(), 9);
    // A change that comes from memory is emitted but never written back.
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(SimpleNotifier, ABurstFromAnotherThreadEmitsOnceOnTheGuiThread)
{
    created("03kTestFader/kFader", 0);
    window.values.clear();
    std::thread([&] {
        for (int v = 10; v < 20; ++v)
            api.consoleChange(61, 0, 3, v);
    }).join();
    // Nothing is emitted on the worker thread. The refresh waits in the GUI thread's queue until
    // the flush.
    EXPECT_TRUE(window.values.empty());
    QCoreApplication::sendPostedEvents();
    // All ten changes collapse into one emission that carries the last value, 19.
    EXPECT_EQ(window.values, std::vector<int> {19});
    EXPECT_TRUE(api.writes.empty());
}

// A window reads a notifier (for another control) after a console change
// has reached the memory but before the notifier's refresh has run: the
// refresh still reports the change, once, to the plain notifier and to the
// range proxy alike.
TEST_F(SimpleNotifier, AReadBeforeTheRefreshLeavesTheChangeReported)
{
    struct Case {
        const char* what;
        bool rangeProxy;
    };
    for (const Case& c : {Case {"notifier", false}, Case {"range proxy", true}}) {
        SCOPED_TRACE(c.what);
        TestReceiver receiver;
        // The range-proxy case passes a CValueRangeProxy to be bound instead of a plain notifier.
        CSimpleNotifier* notifier = CSimpleNotifier::Create(api, &receiver, QStringLiteral("03kTestFader/kFader"), 0,
                                                            SLOT(take(int)),
                                                            c.rangeProxy ? new CValueRangeProxy(&receiver) : nullptr);
        ASSERT_EQ(receiver.values, std::vector<int> {5});
        std::thread([&] { api.consoleChange(61, 0, 3, 9); }).join();
        // getValue already reads 9 from memory, but nothing has been emitted, and reading the
        // value does not count as having reported it.
        EXPECT_EQ(notifier->getValue(), 9);
        EXPECT_EQ(receiver.values, std::vector<int> {5});
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(receiver.values, (std::vector<int> {5, 9}));

        // Reported once: a further refresh of the same value says nothing.
        notifier->process(nullptr, TMemProxy::eRefresh, 0);
        EXPECT_EQ(receiver.values, (std::vector<int> {5, 9}));
        EXPECT_TRUE(api.writes.empty());
        // Restoring 5 lets the second case start from the same stored value and the same first
        // emission.
        api.store(61, 0, 3, 5);
    }
}

TEST_F(SimpleNotifier, TheSlotsSignatureChoosesExactlyOneSignal)
{
    struct Case {
        const char* slot;
        size_t values;
        size_t objValues;
    };
    // A slot that also takes the notifier gets only valueChangedObj, and a plain int slot gets
    // only valueChanged. The second slot is raw text with Qt's slot code 1 and extra spaces, and
    // it is still matched.
    for (const Case& c : {Case {SLOT(takeObj(int,CSimpleNotifier*)), 0, 1}, Case {"1take( int )", 1, 0}}) {
        TestReceiver receiver;
        CSimpleNotifier* notifier =
            CSimpleNotifier::Create(api, &receiver, QStringLiteral("03kTestFader/kFader"), 0, c.slot);
        EXPECT_EQ(receiver.values.size(), c.values) << c.slot;
        ASSERT_EQ(receiver.objValues.size(), c.objValues) << c.slot;
        if (c.objValues) {
            EXPECT_EQ(receiver.objValues[0], 5);
            EXPECT_EQ(receiver.objSenders[0], notifier);
        }
        // Create makes the receiver the notifier's parent, so the receiver owns it.
        EXPECT_EQ(notifier->parent(), &receiver);
    }
}

TEST_F(SimpleNotifier, CreateWithoutReceiverOrPositionLeavesTheNotifierUnbound)
{
    // Without a receiver and without a notifier to bind, nothing is made.
    EXPECT_EQ(CSimpleNotifier::Create(api, nullptr, QStringLiteral("03kTestFader/kFader"), 0, SLOT(take(int))),
              nullptr);

    CSimpleNotifier orphan; // no receiver, no parent
    // Given a notifier but no receiver, Create returns it unbound: no named address and no api.
    EXPECT_EQ(CSimpleNotifier::Create(api, nullptr, QStringLiteral("03kTestFader/kFader"), 0, SLOT(take(int)), &orphan),
              &orphan);
    EXPECT_TRUE(orphan.namedAddress().isEmpty());
    EXPECT_EQ(orphan.memAPI(), nullptr);

    // A negative position waits for the window's own binding.
    CSimpleNotifier* waiting = created("FEkTestFader/kFader", -1);
    EXPECT_EQ(waiting->memAPI(), nullptr);
    EXPECT_TRUE(window.values.empty());
    // Assigning the window binds the waiting notifier at channel 3, and the stored 5 is emitted
    // then.
    api.MAPI_assignServer(&window, 3);
    EXPECT_EQ(window.values, std::vector<int> {5});
}

TEST_F(SimpleNotifier, AFixedAddressStaysBoundAcrossBindings)
{
    IMemAPI::TSingleAddress address;
    address.element = 61;
    address.parameter = 0;
    address.channel = 3;
    // A single address binds directly, with no named address to resolve.
    CSimpleNotifier* notifier = CSimpleNotifier::Create(api, &window, &address, 0, SLOT(take(int)));
    EXPECT_EQ(window.values, std::vector<int> {5});
    EXPECT_TRUE(notifier->isConnected());
    api.consoleChange(61, 0, 3, 6);
    // Binding the window again does not move a notifier with a fixed address, so the change to 8
    // after it still arrives.
    api.MAPI_assignServer(&window, 1); // the window binds again
    api.consoleChange(61, 0, 3, 8);
    EXPECT_EQ(window.values, (std::vector<int> {5, 6, 8}));
}

TEST_F(SimpleNotifier, OperationsResetPasteAndCopy)
{
    CSimpleNotifier* notifier = created("03kTestFader/kFader", 0);
    // Defaults are keyed by element and parameter only: 1 as the default and 823 as the
    // alternative.
    api.defaults.insert({61, 0}, 1);
    api.altDefaults.insert({61, 0}, 823);

    notifier->reset2AltDefaults(0); // a notifier has no alternative default
    EXPECT_EQ(api.stored(61, 0, 3), 5);
    notifier->reset2defaults(0);
    EXPECT_EQ(api.stored(61, 0, 3), 1);

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    notifier->copyParameters(out, 0);
    // One ten-byte record: channel 3, element 61 (3D), parameter 0, and the value 1 left by the
    // reset.
    EXPECT_EQ(bytes, QByteArray::fromHex("0003003D000000000001"));

    // Changing the value to 40 first shows that the paste really puts 1 back, in memory and in the
    // notifier.
    api.consoleChange(61, 0, 3, 40);
    QDataStream in(bytes);
    notifier->pasteParameters(in, 0);
    EXPECT_EQ(api.stored(61, 0, 3), 1);
    EXPECT_EQ(notifier->getValue(), 1);
}

TEST_F(SimpleNotifier, PropertiesAndSlotsAreReachedByName)
{
    // The notifier has no api here. Properties and slots are reached through the meta-object only.
    CSimpleNotifier notifier;
    ASSERT_TRUE(notifier.setProperty("undoEnable", false));
    ASSERT_TRUE(notifier.setProperty("numDefaultKind", 2));
    EXPECT_FALSE(notifier.isUndoEnable());
    EXPECT_EQ(notifier.numDefaultKind(), 2);
    // Unbound, the named address is stored as given and read back unchanged, not as VOID.
    EXPECT_TRUE(QMetaObject::invokeMethod(&notifier, "setNamedAddress", Q_ARG(QString, QStringLiteral("03kTestFader/kFader"))));
    EXPECT_EQ(notifier.property("namedAddress").toString(), QStringLiteral("03kTestFader/kFader"));
    EXPECT_TRUE(QMetaObject::invokeMethod(&notifier, "setValue", Q_ARG(int, 3)));
    EXPECT_EQ(notifier.getValue(), 3);
}

TEST(BoundValueInterfaces, FormsReachEverySlotSignalAndPropertyByName)
{
    struct Case {
        const QMetaObject* meta;
        const char* kind; // slot, signal or property
        const char* name;
    };
    const Case cases[] = {
        {&CSimpleNotifier::staticMetaObject, "slot", "process(const quint8*,int,quint32)"},
        {&CSimpleNotifier::staticMetaObject, "slot", "setNamedAddress(QString)"},
        {&CSimpleNotifier::staticMetaObject, "slot", "setUndoEnable(bool)"},
        {&CSimpleNotifier::staticMetaObject, "slot", "setNumDefaultKind(int)"},
        {&CSimpleNotifier::staticMetaObject, "slot", "setAlwaysUpdate(bool)"},
        {&CSimpleNotifier::staticMetaObject, "slot", "setValue(int)"},
        {&CSimpleNotifier::staticMetaObject, "signal", "valueChanged(int)"},
        {&CSimpleNotifier::staticMetaObject, "signal", "valueChangedObj(int,CSimpleNotifier*)"},
        {&CSimpleNotifier::staticMetaObject, "property", "namedAddress"},
        {&CSimpleNotifier::staticMetaObject, "property", "undoEnable"},
        {&CSimpleNotifier::staticMetaObject, "property", "numDefaultKind"},
        {&CSimpleNotifier::staticMetaObject, "property", "alwaysUpdate"},
        {&CValueRangeProxy::staticMetaObject, "slot", "enableActiveMode()"},
        {&CValueRangeProxy::staticMetaObject, "slot", "disableActiveMode()"},
        {&CValueRangeProxy::staticMetaObject, "slot", "incValue()"},
        {&CValueRangeProxy::staticMetaObject, "slot", "decValue()"},
        {&CValueRangeProxy::staticMetaObject, "slot", "setRange(int,int)"},
        {&CValueRangeProxy::staticMetaObject, "slot", "setLoop(bool)"},
        {&CSimpleNotifierRange::staticMetaObject, "slot", "setChannelCount(int)"},
        {&TNameObserver::staticMetaObject, "slot", "process(const quint8*,int,quint32)"},
        {&TNameObserver::staticMetaObject, "slot", "setLongName(QString)"},
        {&TNameObserver::staticMetaObject, "slot", "setShortName(QString)"},
        {&TNameObserver::staticMetaObject, "slot", "setShortNameFromParent()"},
        {&TNameObserver::staticMetaObject, "slot", "setLongNameFromParent()"},
        {&TNameObserver::staticMetaObject, "slot", "setName(bool,QString)"},
        {&TNameObserver::staticMetaObject, "slot", "getName()"},
        {&TNameObserver::staticMetaObject, "slot", "reloadValues()"},
        {&TNameObserver::staticMetaObject, "signal", "nameChange(bool,QString)"},
        {&TNameObserver::staticMetaObject, "signal", "nameChange(QString)"},
    };
    // Each kind is looked up with its matching QMetaObject index call on a normalized signature. A
    // negative index means the member cannot be reached by name.
    for (const Case& c : cases) {
        const std::string kind = c.kind;
        const int index = kind == "slot"     ? c.meta->indexOfSlot(c.name)
                          : kind == "signal" ? c.meta->indexOfSignal(c.name)
                                             : c.meta->indexOfProperty(c.name);
        EXPECT_GE(index, 0) << c.meta->className() << " " << c.kind << " " << c.name;
    }
}

TEST(ValueRangeProxy, SetRangeExcludesItsRightBoundAndSteppingStopsOrLoops)
{
    struct Case {
        const char* what;
        int start;
        bool up;
        bool loop;
        int end;
    };
    const Case cases[] = {
        {"up at the top", 100, true, false, 100},
        {"up at the top, loop", 100, true, true, 0},
        {"up inside", 41, true, false, 42},
        {"down at the bottom", 0, false, false, 0},
        {"down at the bottom, loop", 0, false, true, 100},
    };
    for (const Case& c : cases) {
        CValueRangeProxy proxy;
        // The right bound is excluded: setRange(0, 101) gives a maximum of 100.
        proxy.setRange(0, 101);
        EXPECT_EQ(proxy.minimum(), 0);
        EXPECT_EQ(proxy.maximum(), 100);
        // Without loop, stepping past either end stays at that end. With loop, it wraps to the
        // opposite end.
        proxy.setLoop(c.loop);
        proxy.setValue(c.start);
        if (c.up)
            proxy.incValue();
        else
            proxy.decValue();
        EXPECT_EQ(proxy.getValue(), c.end) << c.what;
    }
}

TEST_F(SimpleNotifier, RangeProxyTakesItsLimitsFromChannelZeroAndClipsMemoryValues)
{
    // The limits are given for channel 0 only, yet the notifier on channel 3 takes them.
    api.minimums.insert({61, 0, 0}, 2);
    api.maximums.insert({61, 0, 0}, 9);
    // The stored 50 is above the maximum 9, so the first emission is clipped to 9.
    api.store(61, 0, 3, 50);
    auto* proxy = new CValueRangeProxy(&window);
    created("03kTestFader/kFader", 0, proxy);
    EXPECT_EQ(proxy->minimum(), 2);
    EXPECT_EQ(proxy->maximum(), 9);
    EXPECT_EQ(window.values, std::vector<int> {9});

    // Inactive, it keeps its value itself.
    proxy->disableActiveMode();
    api.consoleChange(61, 0, 3, 4);
    EXPECT_EQ(window.values, std::vector<int> {9});
    // 20 is beyond the maximum 9, yet it is emitted as given, and memory keeps the console's 4.
    proxy->setValue(20);
    EXPECT_EQ(window.values, (std::vector<int> {9, 20}));
    EXPECT_EQ(api.stored(61, 0, 3), 4);
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(SimpleNotifier, ARangeNotifierFollowsEveryChannelOfItsRange)
{
    // A range of 8 channels counted from the notifier's own channel.
    auto* notifier = new CSimpleNotifierRange(&window, nullptr, 8);
    notifier->setAlwaysUpdate(true); // every refresh emits
    // The prefix 10 puts the first channel at 16, so channels 16 to 23 belong to the range.
    created("10kTestFader/kFader", 0, notifier);
    window.values.clear();
    struct Case {
        int channel;
        size_t emissions;
    };
    // Channels 16 and 23 are the ends of the range and each emits. Channels 15 and 24, just
    // outside it, emit nothing.
    for (const Case& c : {Case {23, 1}, Case {16, 1}, Case {24, 0}, Case {15, 0}}) {
        window.values.clear();
        api.consoleChange(61, 0, c.channel, 100 + c.channel);
        EXPECT_EQ(window.values.size(), c.emissions) << "channel " << c.channel;
    }
    // The value is always the one of its own channel.
    EXPECT_EQ(notifier->getValue(), 116);

    // After disconnecting, no channel of the range emits any more.
    notifier->disconnectMemAPI();
    window.values.clear();
    api.consoleChange(61, 0, 23, 1);
    EXPECT_TRUE(window.values.empty());
}

} // namespace
