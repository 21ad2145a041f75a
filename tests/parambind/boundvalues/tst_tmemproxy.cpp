// The bound-value mix-in: addresses, the change callback's operations,
// connection and auto-hide, named addresses and the read-through helpers.

#include "boundtestapi.h"
#include "testcontrols.h"

#include "guiserver/cappserver.h"
#include "guiserver/cmarshalldispatcher.h"
#include "parambind/tparaminfo.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Binds at 9/9/3 and connects, then readdresses with a channel of -1. Element and parameter take
// the new values, the channel keeps 3, and the connection is dropped, so a console change at the
// old key leaves the show count unchanged.
TEST(MemProxyAddress, SetAddressKeepsTheChannelForMinusOneAndDisconnects)
{
    BoundTestAPI api;
    TestControl value;
    value.setMemAPI(&api);
    value.setMemAPIaddress(9, 9, 3);
    value.setConnected(true);
    value.connectMemAPI();
    api.consoleChange(9, 9, 3, 1);
    // The count is taken after one connected change, so any later rise would mean the old key
    // still reaches the value.
    const int showsWhileConnected = value.shows;

    value.setMemAPIaddress(5, 2, -1);
    EXPECT_EQ(value.element, 5);
    EXPECT_EQ(value.parameter, 2);
    EXPECT_EQ(value.channel, 3);
    EXPECT_FALSE(value.isConnected());
    api.consoleChange(9, 9, 3, 2); // the old key no longer reaches it
    EXPECT_EQ(value.shows, showsWhileConnected);
}

TEST(MemProxyAddress, ReadyOnlyWithEveryPartZeroOrMore)
{
    struct Case {
        short element, parameter, channel;
        bool ready;
    };
    // Any negative part makes the address not ready, while zero in every part already counts as
    // ready.
    for (const Case& c : {Case {0, 0, 0, true}, Case {401, 34, 399, true}, Case {-1, 0, 0, false},
                          Case {0, -1, 0, false}, Case {0, 0, -1, false}}) {
        TestControl value;
        value.element = c.element;
        value.parameter = c.parameter;
        value.channel = c.channel;
        EXPECT_EQ(value.memAPIReady(), c.ready) << c.element << "/" << c.parameter << "/" << c.channel;
    }
    // A control given no address must not be ready; the other checks pin the settings it starts
    // with.
    TestControl fresh;
    EXPECT_FALSE(fresh.memAPIReady());
    EXPECT_EQ(fresh.numDefaultKind(), 1);
    EXPECT_TRUE(fresh.isUndoEnable());
    EXPECT_FALSE(fresh.disabledUI());
    EXPECT_TRUE(fresh.namedAddress().isEmpty());
}

// A bound value at 61/0/3 with a default of 10 and, where the case says so,
// an alternative default of 823.
class MemProxyOperations : public ::testing::Test {
protected:
    // Defaults are keyed by element and parameter only, so the default of 10 applies on channel 3
    // here and on any other channel of 61/0.
    void SetUp() override
    {
        value.setMemAPI(&api);
        value.setMemAPIaddress(61, 0, 3);
        api.store(61, 0, 3, 500);
        api.defaults.insert({61, 0}, 10);
    }

    BoundTestAPI api;
    TestControl value;
};

TEST_F(MemProxyOperations, EachOperationShowsItsValueAndOnlyResetsWrite)
{
    struct Case {
        const char* what;
        int operation;
        bool hasAltDefault;
        int shown;
        bool writes;
    };
    // Operations 0, 3 and any unknown code only show the stored 500. Operations 1 and 4 write, and
    // 4 falls back to the plain default of 10 when 61/0 has no alternative default.
    const Case cases[] = {
        {"refresh", 0, false, 500, false},
        {"reset to default", 1, false, 10, true},
        {"copy", 3, false, 500, false},
        {"alternative default", 4, true, 823, true},
        {"alternative default without one", 4, false, 10, true},
        {"unknown operation", 9, false, 500, false},
    };
    // Each pass restores 500 and clears writes and alternative defaults, so a case never inherits
    // the 10 or 823 left by the one before it.
    for (const Case& c : cases) {
        api.store(61, 0, 3, 500);
        api.writes.clear();
        api.altDefaults.clear();
        if (c.hasAltDefault)
            api.altDefaults.insert({61, 0}, 823);
        value.process(nullptr, c.operation, 0);
        EXPECT_EQ(value.shown, c.shown) << c.what;
        ASSERT_EQ(api.writes.size(), c.writes ? 1u : 0u) << c.what;
        if (c.writes) {
            EXPECT_EQ(api.writes[0].value, c.shown) << c.what;
            EXPECT_EQ(api.writes[0].flags, 0x1FFFu) << c.what;
            EXPECT_EQ(api.writes[0].post, 1) << c.what;
        }
        // The counter is back at 0 after each operation, whether or not it wrote.
        EXPECT_EQ(value.silentCounter(), 0) << c.what;
    }
}

TEST_F(MemProxyOperations, ThePublicResetsRunTheCallback)
{
    api.altDefaults.insert({61, 0}, 823);
    // The alternative reset runs first so that each step changes the stored value: 500 becomes
    // 823, then 10.
    value.reset2AltDefaults(0);
    EXPECT_EQ(api.stored(61, 0, 3), 823);
    value.reset2defaults(0);
    EXPECT_EQ(api.stored(61, 0, 3), 10);
}

TEST_F(MemProxyOperations, CopyThenPasteCopiesOnlyBetweenInterchangeableParameters)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        value.copyParameters(out, 0);
    }
    // The exact bytes pin the copy record's layout, and both pastes below replay this same record.
    ASSERT_EQ(bytes, QByteArray::fromHex("0003003D0000000001F4"));

    struct Case {
        const char* what;
        short element, parameter, channel;
        bool takes;
    };
    const Case cases[] = {
        {"same parameter, other channel", 61, 0, 7, true},
        {"another parameter", 61, 1, 3, false},
    };
    for (const Case& c : cases) {
        TestControl target;
        target.setMemAPI(&api);
        target.setMemAPIaddress(c.element, c.parameter, c.channel);
        // The target starts at 42, so a refused paste stays visible as 42 in both the store and
        // the shown value.
        api.store(c.element, c.parameter, c.channel, 42);
        QDataStream in(bytes);
        target.pasteParameters(in, 0);
        EXPECT_EQ(api.stored(c.element, c.parameter, c.channel), c.takes ? 500 : 42) << c.what;
        EXPECT_EQ(target.shown, c.takes ? 500 : 42) << c.what; // shown again when refused
    }
}

TEST_F(MemProxyOperations, GraphicEqBandsAreInterchangeable)
{
    struct Case {
        short recordParameter, targetParameter;
        bool takes;
    };
    // Parameters 4 and 34 of element 115 accept each other's record in either direction, while 3
    // to 4 and 4 to 35 are refused, so nearby parameters do not qualify.
    for (const Case& c : {Case {4, 34, true}, Case {34, 4, true}, Case {3, 4, false}, Case {4, 35, false}}) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        TParamInfo record;
        record.element = 115;
        record.parameter = c.recordParameter;
        record.value = 77;
        // Builds the record straight from a TParamInfo with value 77, instead of copying it from a
        // bound control.
        TParamInfoWriter(record, &out);
        TestControl target;
        target.setMemAPI(&api);
        target.setMemAPIaddress(115, c.targetParameter, 0);
        api.store(115, c.targetParameter, 0, 1);
        QDataStream in(bytes);
        target.pasteParameters(in, 0);
        EXPECT_EQ(api.stored(115, c.targetParameter, 0), c.takes ? 77 : 1)
            << c.recordParameter << " -> " << c.targetParameter;
    }
}

TEST_F(MemProxyOperations, NothingHappensWithoutAReadyAddressOrAMemoryAPI)
{
    // A reset shows and writes nothing both for a control with a memory API but no address and for
    // one with an address but no memory API.
    TestControl unready;
    unready.setMemAPI(&api);
    unready.process(nullptr, 1, 0);
    TestControl unbound;
    unbound.setMemAPIaddress(61, 0, 3);
    unbound.process(nullptr, 1, 0);
    EXPECT_EQ(unready.shows + unbound.shows, 0);
    EXPECT_TRUE(api.writes.empty());

    // The -1 sentinels show that a failed getInformation leaves its outputs untouched.
    double v = -1, lo = -1, hi = -1;
    bool valid = false;
    EXPECT_FALSE(unready.getInformation(v, lo, hi, valid));
    EXPECT_FALSE(valid);
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(unready.setInformation(3.0));
}

TEST_F(MemProxyOperations, InformationReadsAndWritesTheParameter)
{
    api.minimums.insert({61, 0, 3}, -5);
    api.maximums.insert({61, 0, 3}, 1023);
    double v = 0, lo = 0, hi = 0;
    bool valid = false;
    ASSERT_TRUE(value.getInformation(v, lo, hi, valid));
    EXPECT_TRUE(valid);
    EXPECT_EQ(v, 500);
    EXPECT_EQ(lo, -5);
    EXPECT_EQ(hi, 1023);

    EXPECT_TRUE(value.setInformation(-3.7));
    EXPECT_EQ(api.stored(61, 0, 3), -3); // truncated toward zero
    // 1e12 lies beyond int range and is stored as the int maximum 2147483647, not wrapped.
    EXPECT_TRUE(value.setInformation(1e12));
    EXPECT_EQ(api.stored(61, 0, 3), 2147483647);
}

TEST_F(MemProxyOperations, FromAnotherThreadOneRefreshIsQueuedAndNothingElse)
{
    // Making sure the dispatcher exists and flushing what is already posted gives the counts a
    // clean start.
    CMarshallDispatcher::ensureInstance();
    QCoreApplication::sendPostedEvents();
    const int readsBefore = api.reads.load();
    // A reset and a refresh both come from a worker. Neither reads nor writes there, and together
    // they leave one pending refresh; the reset's write is never replayed later.
    std::thread([&] {
        value.process(nullptr, 1, 0);
        value.process(nullptr, 0, 0);
    }).join();
    EXPECT_EQ(value.shows, 0);
    EXPECT_EQ(api.reads.load(), readsBefore);
    EXPECT_TRUE(api.writes.empty());
    EXPECT_EQ(value.pendingRefreshCount(), 1);

    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(value.shows, 1);
    EXPECT_EQ(value.shown, 500);
    EXPECT_TRUE(api.writes.empty()); // the queued refresh does not write
    EXPECT_EQ(value.pendingRefreshCount(), 0);
}

TEST_F(MemProxyOperations, RefreshesLeftQueuedByAVanishedDispatcherRunWithTheNextOnes)
{
    CMarshallDispatcher::ensureInstance();
    QCoreApplication::sendPostedEvents();
    std::thread([&] { value.process(nullptr, 0, 0); }).join();
    ASSERT_EQ(value.pendingRefreshCount(), 1);
    // The dispatcher goes away with the refresh on its way, and comes back.
    release_marshalling_object();
    CMarshallDispatcher::ensureInstance();

    TestControl other;
    other.setMemAPI(&api);
    other.setMemAPIaddress(61, 0, 3);
    // The store moves to 700 before the next posting, so a shown 700 proves that a refresh read it
    // now.
    api.store(61, 0, 3, 700);
    std::thread([&] { other.process(nullptr, 0, 0); }).join();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(other.shows, 1);
    EXPECT_EQ(other.shown, 700);
    // value shows 700 too, so the refresh left over from the released dispatcher ran in this same
    // delivery, read the current store and cleared its pending count.
    EXPECT_EQ(value.shown, 700);
    EXPECT_EQ(value.pendingRefreshCount(), 0);
}

TEST(MemProxyConnection, ShowsConnectedWidgetsAndHidesUnconnectableOnes)
{
    struct Case {
        const char* what;
        bool connected;
        const char* namedAddress;
        bool autoHideDisabled;
        bool visibleBefore;
        bool visibleAfter;
        int connects;
    };
    // A connected control counts one connect. With auto-hide on, a connected control is shown, and
    // one whose named address cannot connect, including an already parsed VOID, is hidden. With
    // auto-hide off, or with no named address, visibility stays as it was.
    const Case cases[] = {
        {"connected", true, "00kTestFader/kFader", false, false, true, 1},
        {"connected, auto-hide off", true, "00kTestFader/kFader", true, false, false, 1},
        {"unconnectable", false, "00kTestFader/kFader", false, true, false, 0},
        {"unconnectable, already parsed", false, "VOID", false, true, false, 0},
        {"unconnectable, auto-hide off", false, "00kTestFader/kFader", true, true, true, 0},
        {"no named address", false, "", false, true, true, 0},
    };
    // The parent window is shown so that isVisible reports each control's own state; under a
    // hidden parent every control would read as invisible.
    QWidget window;
    window.show();
    for (const Case& c : cases) {
        TestWidgetControl value(&window);
        value.autoHideDisabled = c.autoHideDisabled;
        value.setVisible(c.visibleBefore);
        value.storeNamedAddressText(QString::fromLatin1(c.namedAddress));
        value.setConnected(c.connected);
        value.applyConnection(0);
        EXPECT_EQ(value.isVisible(), c.visibleAfter) << c.what;
        EXPECT_EQ(value.connects, c.connects) << c.what;
    }
}

TEST(MemProxyNamedAddress, ParsedOnceAtBindingThenReadsVoidAndANewTextParsesAtOnce)
{
    BoundTestAPI api;
    QObject window;
    // The window owns the control through its QObject parent, and assignServer reaches the control
    // through that window.
    auto* value = new TestControl(&window);
    ASSERT_TRUE(value->setProperty("namedAddress", QStringLiteral("FEkTestFader/kPan")));
    // Setting the property before any memory API exists stores the text without parsing it.
    EXPECT_EQ(value->parsedAddress().count, 0); // no memory API yet
    api.store(61, 1, 4, 33);

    // Binding parses the kept text, connects at channel 4 and shows the 33 already stored at
    // 61/1/4.
    api.MAPI_assignServer(&window, 4);
    EXPECT_EQ(value->namedAddress(), QStringLiteral("VOID"));
    EXPECT_EQ(value->property("namedAddress").toString(), QStringLiteral("VOID"));
    EXPECT_TRUE(value->isConnected());
    EXPECT_EQ(value->channel, 4);
    EXPECT_EQ(value->shown, 33);
    EXPECT_TRUE(api.writes.empty()); // binding refreshes silently

    // Re-binding at another position re-selects the range from the kept
    // parse; a change then reaches only the new channel.
    api.MAPI_assignServer(&window, 6);
    EXPECT_EQ(value->channel, 6);
    const int shows = value->shows;
    api.consoleChange(61, 1, 4, 34);
    EXPECT_EQ(value->shows, shows);
    api.consoleChange(61, 1, 6, 35);
    EXPECT_EQ(value->shown, 35);

    // With a memory API already set, a new text parses at once into one address, element 62 on
    // channel 2, and the old connection is dropped.
    value->setNamedAddress(QStringLiteral("02kTestMixFader/kFader"));
    EXPECT_FALSE(value->isConnected());
    ASSERT_EQ(value->parsedAddress().count, 1);
    EXPECT_EQ(value->parsedAddress().addresses[0].element, 62);
    EXPECT_EQ(value->parsedAddress().addresses[0].channel, 2);
}

} // namespace
