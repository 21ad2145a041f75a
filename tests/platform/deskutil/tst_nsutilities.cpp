/*
 * Tests helpers that detect cancel codes, tell the GUI thread from others, add atomically, build
 * GUIDs, draw one cell of a pixmap grid, load pixmaps through a replaceable provider, close open
 * popups, measure wide strings and keep a rectangle inside an area. The tests are independent,
 * except that the pixmap provider is global, so its test clears it again before it ends. The
 * helper must see the test's own thread as the main one, so these tests have to run on the thread
 * that owns the QApplication.
 */
#include "platform/deskutil/interlocked.h"
#include "platform/deskutil/nsutilities.h"
#include "platform/deskutil/vx_guid.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

TEST(NSUtilities, AbortedOnlyForTheCancelCodes)
{
    // The first two entries are marked as one cancel code, once cast from the result type and once
    // as a plain long, so aborted has to accept both forms; 1223 is accepted as well, while
    // success, kFailure, 1460 and a negative number are not.
    const std::pair<long, bool> cases[] = {
        {static_cast<long>(kCancelled), true},  // as a 32-bit result
        {0x80000007L, true},                      // as the plain number
        {1223, true},
        {0, false},
        {static_cast<long>(kFailure), false},
        {1460, false},
        {-7, false},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(NS_Utilities::aborted(code), expected) << code;
}

TEST(NSUtilities, MainThreadRunningOnlyOnTheGuiThread)
{
    EXPECT_TRUE(NS_Utilities::mainThreadRunning());
    // This starts true, so a false afterwards shows that the lambda ran and answered; wait()
    // returns only after it has finished, so reading it next is ordered.
    bool other = true;
    std::unique_ptr<QThread> thread(QThread::create([&] { other = NS_Utilities::mainThreadRunning(); }));
    thread->start();
    thread->wait();
    EXPECT_FALSE(other);
}

TEST(NSUtilities, InterlockedExchangeAddAnswersThePreviousValue)
{
    long count = 1;
    EXPECT_EQ(InterlockedExchangeAdd(&count, 1), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(InterlockedExchangeAdd(&count, -2), 2);
    EXPECT_EQ(count, 0);

    // Four threads adding at once lose nothing.
    std::vector<std::unique_ptr<QThread>> threads;
    // count is back at 0 here, so four threads of 10000 adds each must give exactly 4 × 10000 =
    // 40000 if no add is lost.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(QThread::create([&] {
            for (int i = 0; i < 10000; ++i)
                InterlockedExchangeAdd(&count, 1);
        }));
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        t->wait();
    EXPECT_EQ(count, 40000);
}

TEST(NSUtilities, GuidFromItsParts)
{
    // A0C5F605-06AE-42A5-BC95-36F4EFB7D563
    constexpr Vx_GUID guid(0xA0C5F605, 0x06AE, 0x42A5, 0xBC, 0x95, 0x36, 0xF4, 0xEF, 0xB7, 0xD5, 0x63);
    // The eleven parts are the 32-bit, two 16-bit and eight byte fields; bytes() must lay them out
    // most significant byte first, in the same order as the text form.
    EXPECT_EQ(guid.toUuid(), QUuid(QStringLiteral("{A0C5F605-06AE-42A5-BC95-36F4EFB7D563}")));
    const std::uint8_t expected[16] = {0xA0, 0xC5, 0xF6, 0x05, 0x06, 0xAE, 0x42, 0xA5,
                                       0xBC, 0x95, 0x36, 0xF4, 0xEF, 0xB7, 0xD5, 0x63};
    const CFUUIDBytes bytes = guid.bytes();
    EXPECT_EQ(0, std::memcmp(bytes.bytes, expected, 16));
    Vx_GUID copy = guid;
    EXPECT_TRUE(copy == guid);
    // Changing only the last byte of data4 must break equality, so == compares all the bytes and
    // not just the leading fields.
    copy.data4[7] = 0;
    EXPECT_FALSE(copy == guid);
}

TEST(NSUtilities, DrawPartialPixmapDrawsOneCell)
{
    // A strip of 3 columns and 2 rows of 4 x 5 cells, each its own colour.
    QImage strip(12, 10, QImage::Format_ARGB32);
    auto colour = [](int c, int r) { return QColor(40 * c + 10, 100 * r + 20, 77); };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 4; ++x)
                    strip.setPixelColor(c * 4 + x, r * 5 + y, colour(c, r));
    const QPixmap pixmap = QPixmap::fromImage(strip);

    QImage target(10, 10, QImage::Format_ARGB32);
    target.fill(Qt::black);
    {
        QPainter painter(&target);
        const QPoint at(3, 2);
        // The strip is a 3 × 2 grid of 4 × 5 cells, and cell (2, 1) is source x 8–11, y 5–9; drawn
        // at (3, 2) it covers target x 3–6 and y 2–6.
        NS_Utilities::drawPartialPixmap(painter, QPoint(2, 1), pixmap, QSize(3, 2), &at);
        // Outside the grid: nothing.
        NS_Utilities::drawPartialPixmap(painter, QPoint(3, 0), pixmap, QSize(3, 2), nullptr);
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, 0), pixmap, QSize(0, 2), nullptr);
    }
    // The corners (3, 2) and (6, 6) are inside the drawn cell, while (7, 6) and (3, 7) lie just
    // past its right and bottom edges.
    EXPECT_EQ(target.pixelColor(3, 2), colour(2, 1));
    EXPECT_EQ(target.pixelColor(6, 6), colour(2, 1));
    EXPECT_EQ(target.pixelColor(7, 6), QColor(Qt::black));
    EXPECT_EQ(target.pixelColor(3, 7), QColor(Qt::black));
    // Column 3 of a 3-column grid and a grid of zero columns both draw nothing, so (0, 0) stays
    // black.
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::black));
}

TEST(NSUtilities, LoadPixmapAsksTheProviderFirst)
{
    EXPECT_TRUE(NS_Utilities::loadPixmap(QStringLiteral("no_such_picture")).isNull());
    // The provider answers a null pixmap for names it does not know, and loadPixmap gives null for
    // "other" as well.
    NS_Utilities::setPixmapProvider([](const QString& name) {
        QPixmap p;
        if (name == QLatin1String("knob"))
            p = QPixmap(3, 4);
        return p;
    });
    EXPECT_EQ(NS_Utilities::loadPixmap(QStringLiteral("knob")).size(), QSize(3, 4));
    EXPECT_TRUE(NS_Utilities::loadPixmap(QStringLiteral("other")).isNull());
    // An empty function removes the provider, after which "knob" is unknown again; this also keeps
    // the provider out of later tests.
    NS_Utilities::setPixmapProvider({});
    EXPECT_TRUE(NS_Utilities::loadPixmap(QStringLiteral("knob")).isNull());
}

TEST(NSUtilities, CancelPopupWidgetsClosesOpenMenus)
{
    // With no popup open the call still answers true.
    EXPECT_TRUE(NS_Utilities::cancelPopupWidgets());
    QMenu menu;
    menu.addAction(QStringLiteral("one"));
    menu.popup(QPoint(10, 10));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_TRUE(NS_Utilities::cancelPopupWidgets());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(menu.isVisible());

    bool fromOther = true;
    // From a thread other than the GUI thread the call answers false.
    std::unique_ptr<QThread> thread(QThread::create([&] { fromOther = NS_Utilities::cancelPopupWidgets(); }));
    thread->start();
    thread->wait();
    EXPECT_FALSE(fromOther);
}

TEST(NSUtilities, WideStrLen)
{
    // A null pointer counts as 0, and "MIDI 1" is six UTF-16 units before its terminator.
    EXPECT_EQ(NS_Utilities::wideStrLen(nullptr), 0);
    EXPECT_EQ(NS_Utilities::wideStrLen(u""), 0);
    EXPECT_EQ(NS_Utilities::wideStrLen(u"MIDI 1"), 6);
}

// A rectangle is moved into the area as far as it reaches out; one larger
// than the area keeps its top left corner inside.
TEST(NSUtilities, KeptInside)
{
    const QRect area(0, 0, 800, 600);
    // 700 + 300 reaches 200 past 800, and 500 + 200 reaches 100 past 600, so the top left moves to
    // (500, 400); a 1000 × 900 rectangle cannot fit, so its top left goes to (0, 0).
    const struct {
        const char* what;
        QRect placed;
        QPoint topLeft;
    } cases[] = {
        {"inside", {100, 100, 200, 200}, {100, 100}},
        {"past the bottom right", {700, 500, 300, 200}, {500, 400}},
        {"past the top left", {-50, -20, 300, 200}, {0, 0}},
        {"wider and taller than the area", {300, 300, 1000, 900}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect kept = NS_Utilities::keptInside(c.placed, area);
        EXPECT_EQ(kept.topLeft(), c.topLeft);
        EXPECT_EQ(kept.size(), c.placed.size());
    }
}

} // namespace
