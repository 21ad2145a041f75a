// The time-code event list on the real memory API with the test console:
// the rows the fill makes, the padding rows by the view's height, the event
// the console plays selected in the middle, the valid events in use, the
// recalled scene's number and title, clicks beside the ends, and the page
// going away.

#include "tests/common/waituntil.h"
#include "tests/plugins/liblist/eventlistpage.h"

#include "parambind/csimplenotifier.h"
#include "plugins/liblist/cbaselistitemelem.h"
#include "plugins/liblist/ceventlistlistitem.h"
#include "plugins/liblist/ceventlistmemmemapi.h"
#include "tools/gallery/consolesession.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using TestWait::waitUntil;

namespace {

constexpr short kTCEventSetting = 243;
constexpr short kTCEventNow = 0;
constexpr short kTCEventNumValid = 4;
constexpr short kTCEvent = 245;
constexpr short kTCEventTime = 0;
constexpr short kTCEventSceneNumber = 1;

class EventList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.open(QCoreApplication::applicationDirPath())) << session.errorString().toStdString();
    }
    // A shown page whose list shows about `rows` event rows, filled, with
    // its padding rows and notifiers made.
    std::unique_ptr<EventListTest::Page> open(int rows = 25)
    {
        auto page = std::make_unique<EventListTest::Page>(session.api(), rows);
        EXPECT_TRUE(page->ready());
        return page;
    }
    // A change made on the console, once the editor's memory holds it and
    // the notifiers have delivered it.
    bool console(short element, short parameter, short channel, int value)
    {
        if (!session.console().changeOnConsole(element, parameter, channel, value))
            return false;
        const bool arrived = waitUntil([&] {
            return session.api()->MAPI_getIndParam(element, parameter, channel, false, nullptr) == value;
        });
        QCoreApplication::processEvents();
        return arrived;
    }
    static QList<int> selected(const CListWidge& list)
    {
        QList<int> numbers;
        for (CListWidgeItem* row : list.selectedRows())
            numbers << row->getItemNo();
        return numbers;
    }
    static CEventListListItem* event(const CListWidge& list, int number)
    {
        return dynamic_cast<CEventListListItem*>(list.rowOfNumber(number));
    }

    ConsoleSession session;
};

} // namespace

TEST_F(EventList, TheRowsOfTheFillAndThePaddingByTheViewsHeight)
{
    for (const int view : {25, 1}) {
        SCOPED_TRACE(view);
        auto page = open(view);
        CListWidge& list = page->list();
        const QList<CListWidgeItem*> rows = list.rows();
        ASSERT_EQ(rows.size(), 1100);
        int hiddenTop = 0;
        for (int i = 0; i < 1100; ++i) {
            CListWidgeItem* row = rows[i];
            const int expected = i < 50 ? -1 : i < 1050 ? i - 50 : 10000;
            ASSERT_EQ(row->getItemNo(), expected) << i;
            EXPECT_EQ(row->dummy, expected < 0 || expected > 999) << i;
            EXPECT_EQ(bool(row->flags() & Qt::ItemIsSelectable), !row->dummy) << i;
            if (expected == -1 && row->isHidden())
                ++hiddenTop;
            if (!row->dummy) {
                auto* e = dynamic_cast<CEventListListItem*>(row);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->kind(), 0);
                EXPECT_EQ(e->eventNumber(), expected);
                EXPECT_EQ(e->columnCount(), 4);
            }
        }
        // Half a view of padding rows, directly above event 000.
        const int shown = view / 2;
        EXPECT_EQ(hiddenTop, 50 - shown);
        const QList<CListWidgeItem*> visible = list.rows(true);
        for (int i = 0; i < shown; ++i)
            EXPECT_EQ(visible[i]->getItemNo(), -1) << i;
        EXPECT_EQ(visible[shown]->getItemNo(), 0);
    }
}

TEST_F(EventList, TheEventTheConsolePlaysIsSelectedInTheMiddle)
{
    auto page = open();
    CListWidge& list = page->list();
    ASSERT_TRUE(page->activate());
    for (const int now : {5, 999, 0, 500}) {
        SCOPED_TRACE(now);
        ASSERT_TRUE(console(kTCEventSetting, kTCEventNow, 0, now));
        ASSERT_EQ(selected(list), QList<int> {now});
        EXPECT_TRUE(list.hasFocus());
        const QRect rect = list.visualItemRect(list.rowOfNumber(now));
        EXPECT_LE(qAbs(rect.center().y() - list.viewport()->height() / 2), rect.height());
    }
    // A number no event row carries selects nothing.
    for (const int none : {1000, -1, 70000}) {
        page->watcher().slotCurrItem(none);
        EXPECT_TRUE(selected(list).isEmpty()) << none;
    }
}

// While the user types elsewhere, following the console neither activates
// the page nor gives its list the keyboard for later: the list takes it only
// once the page is the active window.
TEST_F(EventList, FollowingTheConsoleLeavesTheKeyboardWhereTheUserIs)
{
    auto page = open();
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    elsewhere.setFocus();
    ASSERT_TRUE(elsewhere.hasFocus());
    // The page keeps no widget to give the keyboard to when it is active again.
    page->list().clearFocus();
    ASSERT_EQ(page->window().focusWidget(), nullptr);
    ASSERT_TRUE(console(kTCEventSetting, kTCEventNow, 0, 7));
    EXPECT_EQ(selected(page->list()), QList<int> {7});
    EXPECT_EQ(QApplication::activeWindow(), &elsewhere);
    EXPECT_TRUE(elsewhere.hasFocus());
    EXPECT_EQ(page->window().focusWidget(), nullptr);

    ASSERT_TRUE(page->activate());
    ASSERT_TRUE(console(kTCEventSetting, kTCEventNow, 0, 8));
    EXPECT_EQ(selected(page->list()), QList<int> {8});
    EXPECT_TRUE(page->list().hasFocus());
}

TEST_F(EventList, OnlyTheValidEventsShowTheirContents)
{
    auto page = open();
    CListWidge& list = page->list();
    for (short e = 0; e < 5; ++e)
        ASSERT_TRUE(console(kTCEvent, kTCEventTime, e, 0x01000000 + e));
    ASSERT_TRUE(console(kTCEventSetting, kTCEventNumValid, 0, 3));
    const auto inUse = [&] {
        QList<int> numbers;
        for (CListWidgeItem* row : list.rows())
            if (auto* e = dynamic_cast<CEventListListItem*>(row); e && !e->dummy && e->inUse())
                numbers << e->eventNumber();
        return numbers;
    };
    EXPECT_EQ(inUse(), (QList<int> {0, 1, 2}));
    EXPECT_EQ(event(list, 2)->getText(1, 0).trimmed(), QStringLiteral("01:00:00.02"));
    EXPECT_TRUE(event(list, 3)->getText(1, 0).isEmpty());
    EXPECT_EQ(event(list, 3)->getText(0, 0), QStringLiteral("003"));

    // One more valid event fills its row; the rows stay the same objects.
    CListWidgeItem* before = list.rowOfNumber(3);
    ASSERT_TRUE(console(kTCEventSetting, kTCEventNumValid, 0, 4));
    EXPECT_EQ(list.rowOfNumber(3), before);
    EXPECT_EQ(list.rows().size(), 1100);
    EXPECT_EQ(inUse(), (QList<int> {0, 1, 2, 3}));
    EXPECT_EQ(event(list, 3)->getText(1, 0).trimmed(), QStringLiteral("01:00:00.03"));

    ASSERT_TRUE(console(kTCEventSetting, kTCEventNumValid, 0, 0));
    EXPECT_TRUE(inUse().isEmpty());
    // Counts beyond the events: every row, and no row past the last.
    page->watcher().slotValidStartItem(70000);
    EXPECT_EQ(inUse().size(), 1000);
    page->watcher().slotValidStartItem(-4);
    EXPECT_TRUE(inUse().isEmpty());
}

TEST_F(EventList, TheRecalledScenesNumberAndTitle)
{
    // Scene index 11 holds a title.
    QObject* scene = nullptr;
    IMemAPI::TLibData limits;
    ASSERT_EQ(session.api()->MAPI_getLibInfo(0, 11, &scene, &limits, false, 0), kOk);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->setProperty("lib_store", 1));
    ASSERT_TRUE(scene->setProperty("lib_title", QStringLiteral("Opening")));
    const QString title = scene->property("lib_title").toString();
    ASSERT_TRUE(title.startsWith(QStringLiteral("Opening")));

    auto page = open();
    CListWidge& list = page->list();
    CEventListListItem* row = event(list, 20);
    ASSERT_TRUE(console(kTCEventSetting, kTCEventNumValid, 0, 21));
    ASSERT_TRUE(console(kTCEvent, kTCEventSceneNumber, 20, 12));
    EXPECT_EQ(row->getText(2, 0), QStringLiteral("011"));
    EXPECT_EQ(row->getText(3, 0), title);

    ASSERT_TRUE(console(kTCEvent, kTCEventSceneNumber, 20, 0));
    EXPECT_TRUE(row->getText(2, 0).isEmpty());
    EXPECT_TRUE(row->getText(3, 0).isEmpty());
    // Out of the valid events and back: still no scene.
    ASSERT_TRUE(console(kTCEventSetting, kTCEventNumValid, 0, 10));
    ASSERT_TRUE(console(kTCEventSetting, kTCEventNumValid, 0, 21));
    EXPECT_TRUE(row->inUse());
    EXPECT_TRUE(row->column(1)->inUse());
    EXPECT_FALSE(row->column(2)->inUse());
    EXPECT_FALSE(row->column(3)->inUse());
    EXPECT_TRUE(row->getText(2, 0).isEmpty());
    EXPECT_TRUE(row->getText(3, 0).isEmpty());

    // A scene the library does not have shows nothing (the value as the
    // scene column's notifier hands it on).
    row->column(2)->dataUpdate(limits.highest + 2);
    EXPECT_FALSE(row->hasScene());
    EXPECT_TRUE(row->getText(2, 0).isEmpty());
    EXPECT_TRUE(row->getText(3, 0).isEmpty());
    ASSERT_TRUE(console(kTCEvent, kTCEventSceneNumber, 20, 12));
    EXPECT_EQ(row->getText(3, 0), title);
}

TEST_F(EventList, AClickBesideTheEndsSelectsTheEndEvent)
{
    auto page = open();
    CListWidge& list = page->list();
    ASSERT_TRUE(page->activate());
    const struct {
        int end;
        int step; // toward the padding
    } ends[] = {{999, +1}, {0, -1}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.end);
        // The end event in the middle, another event selected.
        page->watcher().slotCurrItem(e.end);
        page->watcher().slotCurrItem(e.end - 3 * e.step);
        const QList<CListWidgeItem*> visible = list.rows(true);
        const int at = int(visible.indexOf(list.rowOfNumber(e.end)));
        CListWidgeItem* padding = visible.value(at + 2 * e.step);
        ASSERT_NE(padding, nullptr);
        ASSERT_TRUE(padding->dummy);
        const QRect rect = list.visualItemRect(padding);
        ASSERT_TRUE(list.viewport()->rect().contains(rect.center()));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        EXPECT_EQ(selected(list), QList<int> {e.end});
    }
}

TEST_F(EventList, ThePageTakesItsNotifiersWithIt)
{
    auto page = open();
    QPointer<CSimpleNotifier> now = page->watcher().currentEventNotifier();
    QPointer<CSimpleNotifier> valid = page->watcher().validCountNotifier();
    ASSERT_FALSE(now.isNull());
    ASSERT_FALSE(valid.isNull());
    page.reset();
    EXPECT_TRUE(now.isNull());
    EXPECT_TRUE(valid.isNull());
    // Changes after the page went reach nothing.
    EXPECT_TRUE(console(kTCEventSetting, kTCEventNow, 0, 9));
    EXPECT_TRUE(console(kTCEvent, kTCEventSceneNumber, 3, 4));
}

TEST(EventListWithoutMemory, NoMemoryApiNoRows)
{
    CListWidge list;
    CEventListMemMemApi watcher;
    watcher.setList(&list);
    watcher.getValues(12);
    QTest::qWait(20);
    EXPECT_TRUE(list.rows().isEmpty());
    EXPECT_EQ(watcher.currentEventNotifier(), nullptr);
}
