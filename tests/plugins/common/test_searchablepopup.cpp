// The searchable pop-up against the real memory API and the test console:
// the enumeration of its rules, the destination it shows for the current
// channel, what a choice writes, the alternative offset, the named-address
// mode and the suspension of its notifiers.

#include "plugins/common/csearchablepopup.h"
#include "tests/plugins/common/patchtestsupport.h"

#include "parambind/csimplenotifier.h"

#include <QWidget>

namespace {

using namespace PatchTest;

constexpr int kDirectOutItems = 71; // none, 64 slot outputs, 6 two-track outputs

class SearchablePopupTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        QStringList labels {QStringLiteral("NONE")};
        for (int i = 1; i < kDirectOutItems; ++i)
            labels << QStringLiteral("D%1").arg(i);
        popup->setLabels(labels.join(QLatin1Char(';')));
        popup->setColumnsCount(8);
        popup->setGeometry(10, 10, 60, 14);
        window.resize(400, 300);
        window.show();
    }
    // The selected-channel window's direct-out rules.
    void appendDirectOutRules(unsigned short threshold = 0, unsigned short alternative = 0)
    {
        searchable->appendSearchRule(kPatchInSlotOutSrc, 0, 16, 4, QStringLiteral("kPatchInSlotOutSrc/kSlotOut%1"),
                                     37, threshold, alternative);
        searchable->appendSearchRule(kPatchInD2trSrc, 0, 1, 6, QStringLiteral("kPatchInD2trSrc/kD2trOut"), 37,
                                     threshold, alternative);
    }
    void connectDirectOut(int channel)
    {
        searchable->setPopup(popup, false);
        appendDirectOutRules();
        searchable->setChannel(channel);
        searchable->connectMemAPI(&api());
    }

    QWidget window;
    CPopup* popup = new CPopup(&window);
    CSearchablePopup* searchable = new CSearchablePopup(&window);
};

TEST_F(SearchablePopupTest, RulesEnumerateChannelsThenParametersAndEachAddressIsWatched)
{
    connectDirectOut(5);
    EXPECT_EQ(searchable->addressCount(), 70);
    const struct {
        int item;
        int element, parameter, channel;
    } items[] = {
        {1, 128, 0, 0}, {16, 128, 15, 0}, {17, 128, 0, 1}, {64, 128, 15, 3}, {65, 131, 0, 0}, {70, 131, 0, 5},
    };
    const QList<CSimpleNotifier*> notifiers = searchable->notifiers();
    ASSERT_EQ(notifiers.size(), 70);
    for (const auto& i : items) {
        CSearchablePopup::searchResult a;
        ASSERT_TRUE(searchable->addressAt(i.item - 1, a)) << i.item;
        EXPECT_EQ(a.element, i.element) << i.item;
        EXPECT_EQ(a.parameter, i.parameter) << i.item;
        EXPECT_EQ(a.channel, i.channel) << i.item;
        EXPECT_EQ(a.index, i.item - 1);
        // The notifier of the item is bound to that parameter.
        const IMemAPI::TSingleAddress& bound = notifiers.at(i.item - 1)->ownAddress();
        EXPECT_TRUE(notifiers.at(i.item - 1)->memAPIReady()) << i.item;
        EXPECT_EQ(bound.element, i.element) << i.item;
        EXPECT_EQ(bound.parameter, i.parameter) << i.item;
        EXPECT_EQ(bound.channel, i.channel) << i.item;
    }
    CSearchablePopup::searchResult none;
    EXPECT_FALSE(searchable->addressAt(70, none));
    EXPECT_FALSE(searchable->addressAt(-1, none));
}

TEST_F(SearchablePopupTest, ShowsTheLowestDestinationAndAChoiceMovesTheChannelThere)
{
    // Channel 5 (source 42) feeds slot 2 output 4 and two-track output 3.
    write(kPatchInSlotOutSrc, 3, 1, 42);
    write(kPatchInD2trSrc, 0, 2, 42);
    write(kPatchInSlotOutSrc, 5, 0, 41); // another channel's
    CSimpleNotifier server;
    server.setValue(5);
    searchable->setChannelServer(&server);
    searchable->setPopup(popup, false);
    appendDirectOutRules();
    searchable->connectMemAPI(&api());
    EXPECT_EQ(searchable->currentChannel(), 5);
    EXPECT_EQ(popup->currentSelection(), 20);
    QVector<CSearchablePopup::searchResult> hits;
    EXPECT_EQ(searchable->searchAddresses(searchable->rules(), 5, hits, false), 1);

    choose(popup, 2);
    EXPECT_EQ(memory(kPatchInSlotOutSrc, 1, 0), 42);
    EXPECT_EQ(memory(kPatchInSlotOutSrc, 3, 1), 0);
    EXPECT_EQ(memory(kPatchInD2trSrc, 0, 2), 0);
    EXPECT_EQ(memory(kPatchInSlotOutSrc, 5, 0), 41);
    EXPECT_EQ(popup->currentSelection(), 2);
    EXPECT_TRUE(consoleHolds(kPatchInSlotOutSrc, 1, 0, 42));
    EXPECT_TRUE(consoleHolds(kPatchInSlotOutSrc, 3, 1, 0));

    // Changes made on the console show: a higher destination leaves the
    // choice; clearing the shown one moves to the next.
    ASSERT_TRUE(changeOnConsole(kPatchInD2trSrc, 0, 5, 42));
    EXPECT_TRUE(TestWait::waitUntil([&] { return popup->currentSelection() == 2; }));
    ASSERT_TRUE(changeOnConsole(kPatchInSlotOutSrc, 1, 0, 0));
    EXPECT_TRUE(TestWait::waitUntil([&] { return popup->currentSelection() == 70; }));

    // The channel server decides whose destinations show.
    server.setValue(4);
    searchable->syncPopup(searchable->currentChannel());
    EXPECT_EQ(popup->currentSelection(), 6);
}

TEST_F(SearchablePopupTest, ItemZeroOnlyClears)
{
    write(kPatchInSlotOutSrc, 0, 0, 42);
    write(kPatchInD2trSrc, 0, 0, 42);
    connectDirectOut(5);
    EXPECT_EQ(popup->currentSelection(), 1);
    choose(popup, 0);
    EXPECT_EQ(memory(kPatchInSlotOutSrc, 0, 0), 0);
    EXPECT_EQ(memory(kPatchInD2trSrc, 0, 0), 0);
    QVector<CSearchablePopup::searchResult> hits;
    EXPECT_EQ(searchable->searchAddresses(searchable->rules(), 5, hits, false), -1);
    EXPECT_EQ(popup->currentSelection(), 0);
}

// The output patch's rule: output channel c is source c - 63 (MIX1 is 1),
// and from the monitor outputs (channel 100) on c + 88 (MONITOR L is 188).
TEST_F(SearchablePopupTest, FromTheThresholdOnChannelsUseTheAlternativeOffset)
{
    constexpr short kPatchOutSlotOutSrc = 136;
    searchable->setPopup(popup, false);
    searchable->appendSearchRule(kPatchOutSlotOutSrc, 0, 16, 4, QStringLiteral("kPatchOutSlotOutSrc/kSlotOut%1"),
                                 -63, 100, 88);
    searchable->connectMemAPI(&api());
    EXPECT_EQ(searchable->setChannelValue(1, 99), 1);
    EXPECT_EQ(memory(kPatchOutSlotOutSrc, 0, 0), 99 - 63);
    EXPECT_EQ(searchable->setChannelValue(2, 100), 1);
    EXPECT_EQ(memory(kPatchOutSlotOutSrc, 1, 0), 100 + 88);
    // Channel 100's choice left channel 99's destination alone.
    EXPECT_EQ(memory(kPatchOutSlotOutSrc, 0, 0), 99 - 63);
    QVector<CSearchablePopup::searchResult> hits;
    ASSERT_EQ(searchable->searchAddresses(searchable->rules(), 100, hits, true), 0);
    EXPECT_EQ(hits.first().index, 1);
}

// An item past the enumeration stands for no destination: the channel keeps
// the ones it has.
TEST_F(SearchablePopupTest, AnItemPastTheEnumerationWritesNothing)
{
    write(kPatchInSlotOutSrc, 7, 2, 42);
    connectDirectOut(5);
    for (int item : {71, 200, -1}) {
        EXPECT_EQ(searchable->setChannelValue(item, 5), 0) << item;
        EXPECT_EQ(memory(kPatchInSlotOutSrc, 7, 2), 42) << item;
    }
    EXPECT_EQ(popup->currentSelection(), 16 * 2 + 7 + 1);
}

// A raw pop-up drives the look-up through its raw values, also after it
// was an ordinary bound pop-up for a while.
TEST_F(SearchablePopupTest, ARawPopupBackFromNamedAddressModeStillChoosesByRawValue)
{
    // Without slot 1 the positions no longer match the items.
    popup->removeMenuRange(1, 16);
    ASSERT_NE(popup->valueList(), nullptr);
    ASSERT_EQ(popup->valueList()->at(1), 17);
    searchable->setPopup(popup, true);
    appendDirectOutRules();
    searchable->setChannel(5);
    searchable->connectMemAPI(&api());

    searchable->useNamedAddress(true, QStringLiteral("00kPatchInInput/kPatchIn"));
    EXPECT_TRUE(searchable->namedAddressMode());
    EXPECT_FALSE(popup->namedAddress().isEmpty());
    // In named-address mode a choice is the pop-up's own: no destination.
    choose(popup, 1);
    EXPECT_EQ(memory(kPatchInSlotOutSrc, 0, 1), 0);

    searchable->useNamedAddress(false, QString());
    EXPECT_FALSE(searchable->namedAddressMode());
    EXPECT_TRUE(popup->namedAddress().isEmpty());
    choose(popup, 2);
    EXPECT_EQ(memory(kPatchInSlotOutSrc, 1, 1), 42); // raw 18: item 18
    EXPECT_EQ(memory(kPatchInSlotOutSrc, 1, 0), 0);  // not item 2
    EXPECT_EQ(popup->currentRawSelection(), 18);
}

TEST_F(SearchablePopupTest, BlockedUpdatesWriteNothing)
{
    connectDirectOut(5);
    searchable->blockUpdates(true);
    EXPECT_TRUE(searchable->blocked());
    choose(popup, 3);
    EXPECT_EQ(memory(kPatchInSlotOutSrc, 2, 0), 0);
    searchable->blockUpdates(false);
    choose(popup, 4);
    EXPECT_EQ(memory(kPatchInSlotOutSrc, 3, 0), 42);
}

// Nested suspensions: the outermost disable stops the notifiers, the last
// enable lets them through and shows what changed meanwhile.
TEST_F(SearchablePopupTest, NotifierSuspensionsNest)
{
    connectDirectOut(5);
    ASSERT_EQ(popup->currentSelection(), 0);
    searchable->disableNotifiers();
    searchable->disableNotifiers();
    ASSERT_TRUE(changeOnConsole(kPatchInSlotOutSrc, 0, 0, 42));
    QCoreApplication::processEvents();
    EXPECT_EQ(popup->currentSelection(), 0);
    searchable->enableNotifiers();
    ASSERT_TRUE(changeOnConsole(kPatchInSlotOutSrc, 0, 0, 0));
    ASSERT_TRUE(changeOnConsole(kPatchInSlotOutSrc, 4, 0, 42));
    QCoreApplication::processEvents();
    EXPECT_EQ(popup->currentSelection(), 0);
    searchable->enableNotifiers();
    EXPECT_EQ(popup->currentSelection(), 5);
    // Unblocked for good: the next change shows by itself.
    ASSERT_TRUE(changeOnConsole(kPatchInSlotOutSrc, 2, 0, 42));
    EXPECT_TRUE(TestWait::waitUntil([&] { return popup->currentSelection() == 3; }));
    // An enable too many changes nothing.
    searchable->enableNotifiers();
    searchable->disableNotifiers();
    ASSERT_TRUE(changeOnConsole(kPatchInSlotOutSrc, 0, 0, 42));
    QCoreApplication::processEvents();
    EXPECT_EQ(popup->currentSelection(), 3);
}

TEST(SearchablePopupAlone, WithoutAMemoryAPINothingIsFoundOrWritten)
{
    QWidget window;
    auto* popup = new CPopup(&window);
    popup->setLabels(QStringLiteral("NONE;A;B;C"));
    CSearchablePopup searchable(&window);
    searchable.setPopup(popup, false);
    searchable.appendSearchRule(128, 0, 3, 1, QStringLiteral("kPatchInSlotOutSrc/kSlotOut%1"), 37);
    searchable.connectMemAPI(nullptr);
    EXPECT_EQ(searchable.memapi(), nullptr);
    EXPECT_TRUE(searchable.notifiers().isEmpty());
    QVector<CSearchablePopup::searchResult> hits;
    EXPECT_EQ(searchable.searchAddresses(searchable.rules(), 0, hits, true), -1);
    EXPECT_EQ(searchable.setChannelValue(1, 0), 0);
    popup->setSelection(2);
    searchable.syncPopup(0);
    EXPECT_EQ(popup->currentSelection(), 0);
    // No pop-up: nothing to show and no mode to change.
    CSearchablePopup bare(&window);
    bare.syncPopup(0);
    bare.useNamedAddress(true, QStringLiteral("00kPatchInInput/kPatchIn"));
    EXPECT_FALSE(bare.namedAddressMode());
}

} // namespace
