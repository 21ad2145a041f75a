// The time-code counter: its text, the paint rate, hidden displays, and its
// subscription, which it withdraws when unbound or destroyed.

#include "guiserver/cmarshalldispatcher.h"
#include "mixwidgets/meters/ctimedisplay.h"
#include "tests/common/waituntil.h"
#include "tests/mixwidgets/graphs/graphtestsupport.h"
#include "tests/mixwidgets/meters/metertestapi.h"

#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// The display sits in a shown 200 x 40 window. The test sets the clock by hand, and a paint
// counter installed as an event filter counts repaints against those chosen times.
class TimeDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        display = new CTimeDisplay(&window, "timedisplay");
        display->setGeometry(0, 0, 200, 40);
        window.resize(200, 40);
        window.show();
        // The window is exposed and its events are processed before the counter is installed, so
        // paints caused by showing it are never counted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        // The lambda captures this, so the display always reads the fixture's current clock value.
        display->setClock([this] { return clock; });
        display->installEventFilter(&counter);
    }
    void code(int h, int m, int s, int f)
    {
        // The four bytes are hours, minutes, seconds and frames, in that order.
        const quint8 bytes[4] = {quint8(h), quint8(m), quint8(s), quint8(f)};
        display->process(bytes, 0, 0);
    }
    // One tick of the memory API's frequent service at the given time.
    void tickAt(qint64 ms)
    {
        clock = ms;
        display->updateIfNeeded();
    }

    QWidget window;
    CTimeDisplay* display = nullptr;
    GraphTest::PaintCounter counter;
    qint64 clock = 0;
};

TEST_F(TimeDisplay, TheFrameRateSettingAddsAFullStop)
{
    EXPECT_TRUE(display->objectName().isEmpty());
    const struct {
        int format;
        const char* text;
    } cases[] = {{1, "01:02:03.04."}, {0, "01:02:03.04"}, {3, "01:02:03.04."}, {2, "01:02:03.04"}};
    code(1, 2, 3, 4);
    qint64 t = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        display->setTimeCodeFormat(c.format);
        EXPECT_TRUE(display->isDirty());
        // The ticks are 51 ms apart, just above the limit, so each one paints.
        tickAt(t += 51);
        EXPECT_EQ(display->text(), QString::fromLatin1(c.text));
        EXPECT_FALSE(display->isDirty());
    }
    // An unchanged code or format paints nothing.
    const int paints = counter.paints;
    code(1, 2, 3, 4);
    // Format 2 is already set and the code is the same, so nothing is marked dirty.
    display->setTimeCodeFormat(2);
    tickAt(t += 100);
    EXPECT_EQ(counter.paints, paints);
}

TEST_F(TimeDisplay, TwoCodesWithinTheLimitPaintOnlyTheLater)
{
    // The last paint counts as time 0. Codes arriving at 20 and 30 ms are held back until a tick
    // more than 50 ms later, and only the later code shows.
    clock = 20;
    code(0, 0, 1, 0);
    clock = 30;
    code(0, 0, 1, 1);
    tickAt(40);
    tickAt(50); // 50 ms after the last paint: not yet
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(display->text(), QStringLiteral("00:00:00.00"));
    tickAt(51);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(display->text(), QStringLiteral("00:00:01.01"));
    // At most 20 paints a second, also with the frequency at 0 or below.
    for (int frequency : {0, -5, 20}) {
        SCOPED_TRACE(frequency);
        display->setUpdateFrequency(frequency);
        EXPECT_EQ(display->updateFrequency(), 20);
        const int paints = counter.paints;
        const qint64 last = clock;
        // frequency & 0x1F gives frames 0, 27 and 20 (-5 has low five bits 11011), so each round
        // brings a new code to paint.
        code(0, 0, 2, frequency & 0x1F);
        tickAt(last + 50);
        EXPECT_EQ(counter.paints, paints);
        tickAt(last + 51);
        EXPECT_EQ(counter.paints, paints + 1);
    }
    // A frequency of 5 means 200 ms between paints: at +150 the old frame 20 stays, and at +201
    // the new code shows.
    display->setUpdateFrequency(5);
    code(0, 0, 3, 0);
    tickAt(clock + 150);
    EXPECT_EQ(display->text(), QStringLiteral("00:00:02.20"));
    tickAt(clock + 51);
    EXPECT_EQ(display->text(), QStringLiteral("00:00:03.00"));
}

TEST_F(TimeDisplay, AHiddenDisplayNeverRepaints)
{
    window.hide();
    code(0, 1, 0, 0);
    tickAt(1000);
    tickAt(2000);
    EXPECT_EQ(counter.paints, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    // The code that arrived while hidden is painted on the first tick after the display is shown
    // again.
    tickAt(clock + 51);
    EXPECT_EQ(display->text(), QStringLiteral("00:01:00.00"));
}

TEST_F(TimeDisplay, CodesFromAnotherThreadArePaintedOnTheGuiThread)
{
    MeterTestAPI api;
    display->setMemAPI(&api);
    std::thread reader([&] {
        for (int f = 0; f < 100; ++f)
            code(1, 0, 0, f % 30);
    });
    reader.join();
    // A hundred codes from another thread collapse into a single pending refresh, and no paint
    // happens on that thread. The last code, with frame 99 % 30 = 9, is the one shown.
    EXPECT_EQ(display->pendingRefreshCount(), 1);
    EXPECT_EQ(counter.paints, 0);
    // The clock is moved past the limit so that the queued refresh paints on the GUI thread while
    // waitUntil runs events.
    clock = 1000;
    ASSERT_TRUE(TestWait::waitUntil([&] { return display->pendingRefreshCount() == 0; }));
    EXPECT_EQ(display->text(), QStringLiteral("01:00:00.09"));
}

TEST_F(TimeDisplay, ItFollowsTheTimeCodeOnlyWhileBound)
{
    MeterTestAPI api;
    api.store(MeterTestAPI::kSetupTCEventParams, 5, 0, 3);
    display->setNamedAddress(QStringLiteral("00kSetupLocTimeMMC"));
    EXPECT_FALSE(display->requestsRunning());
    ASSERT_EQ(api.MAPI_assignServer(&window, 0), kOk);
    EXPECT_TRUE(api.followsTimeCode(display));
    EXPECT_TRUE(display->requestsRunning());
    // The format comes from the setup value stored before binding, and format 3 adds the stop.
    EXPECT_EQ(display->timeCodeFormat(), 3);
    // The frequent service paces the paints.
    code(2, 0, 0, 0);
    clock = 500;
    emit api.companion.frequentServiceEvent();
    EXPECT_EQ(display->text(), QStringLiteral("02:00:00.00."));

    // Unbound: the subscription is withdrawn and the keep-alive stops, so
    // no request renews it.
    display->disconnectMemAPI();
    EXPECT_FALSE(api.followsTimeCode(display));
    EXPECT_FALSE(display->requestsRunning());
    const std::size_t requests = api.timeCodeRequests.size();
    display->postTimecodeRequest();
    EXPECT_EQ(api.timeCodeRequests.size(), requests);
    code(3, 0, 0, 0);
    clock = 1000;
    emit api.companion.frequentServiceEvent();
    EXPECT_EQ(display->text(), QStringLiteral("02:00:00.00."));

    // Bound again, then destroyed: withdrawn once more.
    ASSERT_EQ(api.MAPI_assignServer(&window, 0), kOk);
    EXPECT_TRUE(api.followsTimeCode(display));
    // The address is kept only to ask the API after deletion; the display is set to null so that
    // nothing uses it once it is deleted.
    CTimeDisplay* gone = display;
    delete display;
    display = nullptr;
    EXPECT_FALSE(api.followsTimeCode(gone));
}

TEST_F(TimeDisplay, TheSizeHintComesFromTheFont)
{
    QFont font = display->font();
    font.setPointSize(48);
    display->setFont(font);
    const QFontMetrics metrics(font);
    const QSize hint = display->sizeHint();
    EXPECT_EQ(hint.width(), metrics.boundingRect(QStringLiteral("00:00:00.00.")).width() + 4);
    // For example, an ascent of 40 gives a height of 40 * 75 / 100 + 10 = 40.
    EXPECT_EQ(hint.height(), metrics.ascent() * 75 / 100 + 10);
}

} // namespace
