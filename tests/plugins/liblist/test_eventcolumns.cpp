// The columns of the time-code event list: the trigger and the recalled
// scene of an event, watched through notifiers bound with the row's number,
// on the real memory API. A stand-in event row holds them.

#include "tests/plugins/liblist/liblisttestsupport.h"

#include "plugins/liblist/citemelemnonlib.h"
#include "tools/gallery/consolesession.h"

#include "parambind/csimplenotifier.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using LibListHarness::EventRow;
using TestWait::waitUntil;

namespace {

// The parameter group and its two parameters that the tests write through MAPI_setIndParam: an
// event's time and its scene number. The event index is the third argument.
constexpr short kSetupTCEvent = 245;
constexpr short kTCEventTime = 0;
constexpr short kTCEventSceneNumber = 1;

// Ten spaces that getText(1, 0) puts in front of the trigger text while the event is in use.
const QString kTen(10, QLatin1Char(' '));

class EventColumns : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed open stops the test with the session's error text. The list takes EventRow's
        // titles and sizes.
        ASSERT_TRUE(session.open(QCoreApplication::applicationDirPath())) << session.errorString().toStdString();
        list = std::make_unique<CListWidge>(nullptr, "cEventList");
        list->setColTitles(EventRow::kTitles);
        list->setColSizes(EventRow::kSizes);
    }
    EventRow* row(int event)
    {
        // The row number is the event number, and Init binds the columns' notifiers with it.
        auto* r = new EventRow(event, list.get(), session.api());
        r->Init(event);
        list->insertItem(r);
        return r;
    }
    bool set(short parameter, short event, int value)
    {
        long dirty = 0;
        // The write carries all dirty flags, posts nothing, and counts as done on any non-negative
        // result.
        const unsigned all = session.api()->MAPI_dirtyAllFlags(&dirty);
        return session.api()->MAPI_setIndParam(kSetupTCEvent, parameter, event, value, all, IMemAPI::ePostNone) >= 0;
    }
    // Sets the event's time and waits until the trigger column has it.
    bool showsTime(EventRow& r, short event, int value, const QString& text)
    {
        if (!set(kTCEventTime, event, value))
            return false;
        // The column learns of the change through its notifier, not at once, so the test waits
        // until the cell shows the expected text.
        return waitUntil([&] {
            return static_cast<CItemElemNonLibTrigger*>(r.column(1))->cellText() == text;
        });
    }

    ConsoleSession session;
    std::unique_ptr<CListWidge> list;
};

} // namespace

// The static triggerText and the cell of a live row must agree on every value. The two manual
// cases show that the rest of the word no longer matters once the top bits mark the trigger as
// manual.
TEST_F(EventColumns, TheTriggerText)
{
    const struct {
        const char* what;
        quint32 value;
        QString text;
    } cases[] = {
        {"a time code", 0x0A1B2C03u, QStringLiteral("10:27:44.03")},
        {"hours as stored", 0x7F000000u, QStringLiteral("127:00:00.00")},
        {"manual", 0xC0000000u, QStringLiteral("[MANUAL]")},
        {"manual whatever the rest", 0xFFFFFFFFu, QStringLiteral("[MANUAL]")},
        {"an interval", 0x80000019u, QString(QChar(0x20AC)) + QStringLiteral(" 2.5SEC")},
        {"no interval", 0x80000000u, QString(QChar(0x20AC)) + QStringLiteral(" 0.0SEC")},
    };
    EventRow* r = row(3);
    // In use, so getText answers the text rather than null.
    r->setEventInUse(true);
    for (const auto& c : cases) {
        EXPECT_EQ(CItemElemNonLibTrigger::triggerText(int(c.value)), c.text) << c.what;
        ASSERT_TRUE(showsTime(*r, 3, int(c.value), c.text)) << c.what;
        EXPECT_EQ(r->getText(1, 0), kTen + c.text) << c.what;
    }
    // The list draws the interval mark as a delta.
    EXPECT_EQ(CListWidgeItem::displayText(CItemElemNonLibTrigger::triggerText(int(0x80000019u))),
              QStringLiteral("\u0394 2.5SEC"));
}

TEST_F(EventColumns, EachRowWatchesItsOwnEvent)
{
    // Times set before the rows exist must show as soon as the rows are built.
    ASSERT_TRUE(set(kTCEventTime, 3, 0x01020304));
    ASSERT_TRUE(set(kTCEventTime, 4, 0x05060708));
    EventRow* three = row(3);
    EventRow* four = row(4);
    // The bound notifier reports the current value at once.
    EXPECT_EQ(static_cast<CItemElemNonLibTrigger*>(three->column(1))->cellText(), QStringLiteral("01:02:03.04"));
    EXPECT_EQ(static_cast<CItemElemNonLibTrigger*>(four->column(1))->cellText(), QStringLiteral("05:06:07.08"));
    // Changing event 4 reaches only the row bound to event 4; row 3 keeps its text.
    ASSERT_TRUE(showsTime(*four, 4, 0x0A000000, QStringLiteral("10:00:00.00")));
    EXPECT_EQ(static_cast<CItemElemNonLibTrigger*>(three->column(1))->cellText(), QStringLiteral("01:02:03.04"));
}

TEST_F(EventColumns, OutOfUseTheCellsStayCurrentAndShowNothing)
{
    EventRow* r = row(5);
    // Stored value 8 is taken as scene 7 even while the event is out of use.
    ASSERT_TRUE(set(kTCEventSceneNumber, 5, 8));
    ASSERT_TRUE(waitUntil([&] { return r->scene() == 7; }));
    // Out of use right after construction.
    EXPECT_TRUE(r->getText(1, 0).isNull());
    EXPECT_TRUE(r->getText(2, 0).isNull());
    ASSERT_TRUE(showsTime(*r, 5, 0x01000000, QStringLiteral("01:00:00.00")));
    EXPECT_TRUE(r->getText(1, 0).isNull());
    // Back in use: the latest values, without a new report.
    r->setEventInUse(true);
    EXPECT_EQ(r->getText(1, 0), kTen + QStringLiteral("01:00:00.00"));
    EXPECT_EQ(r->getText(2, 0), QStringLiteral("007"));
    // A double click opens nothing.
    QRect cell(0, 0, 50, 20);
    EXPECT_FALSE(r->column(1)->doubleClicked(*r, *list, cell, session.api(), QPoint()));
    EXPECT_FALSE(r->column(2)->doubleClicked(*r, *list, cell, session.api(), QPoint()));
}

// The row's scene is the stored value less one, so 6 gives scene 5, shown as "005". A stored 0
// gives -1 and an empty cell. Each case waits for a new report, so a value whose scene is
// unchanged would still need one.
TEST_F(EventColumns, TheRecalledScene)
{
    const struct {
        int value;
        const char* shown;
        int scene;
    } cases[] = {{1, "000", 0}, {500, "499", 499}, {6, "005", 5}, {0, "", -1}};
    EventRow* r = row(2);
    r->setEventInUse(true);
    for (const auto& c : cases) {
        const int reports = r->sceneReports();
        ASSERT_TRUE(set(kTCEventSceneNumber, 2, c.value)) << c.value;
        ASSERT_TRUE(waitUntil([&] { return r->sceneReports() > reports; })) << c.value;
        EXPECT_EQ(r->scene(), c.scene) << c.value;
        EXPECT_EQ(r->getText(2, 0), QLatin1String(c.shown)) << c.value;
    }
}

// The trigger column's receiver and its notifier, which is a child of the receiver, must both be
// destroyed with the row.
TEST_F(EventColumns, ARowTakesItsReceiversAndNotifiersWithIt)
{
    EventRow* r = row(6);
    auto* trigger = static_cast<CItemElemNonLibTrigger*>(r->column(1));
    QPointer<CItemElemNonLibTR> receiver = trigger->receiver();
    QPointer<CSimpleNotifier> notifier = receiver ? receiver->notifier() : nullptr;
    ASSERT_FALSE(receiver.isNull());
    ASSERT_FALSE(notifier.isNull());
    EXPECT_EQ(notifier->parent(), receiver.data());
    delete r;
    EXPECT_TRUE(receiver.isNull());
    EXPECT_TRUE(notifier.isNull());
    // A change after the row went reaches nothing.
    EXPECT_TRUE(set(kTCEventTime, 6, 0x02000000));
    QCoreApplication::processEvents();
}
