/*
 * Exercises CDial, a rotary control drawn from a strip of frames, both standalone and bound to a
 * ControlsTestAPI parameter at address 61,0,0. The standalone cases pin down four things: which
 * frame a value paints, how a disabled dial is greyed, the angle maps of an empty range and the
 * static timeStep arithmetic. In the DialTest fixture, bind stores the value and its limits before
 * the dial is named and the server assigned, then clears the write log, so each bound case must
 * call it first and sees only the writes it causes itself. Pointer input is given by angle through
 * send.
 */
#include "mixwidgets/controls/cdial.h"
#include "tests/mixwidgets/controls/controlstestapi.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {
// One row of the frame table: rows is the number of frames in the strip, disabledIndex the frame
// used when disabled or -1 for none, and row the frame paintedRow must report.
struct FrameCase {
    int rows;
    int disabledIndex;
    bool inverted;
    int minimum, maximum, value;
    bool enabled;
    int row;
};

class DialTest : public ::testing::Test {
protected:
    ControlsTestAPI api;
    QWidget window;
    CDial* dial = new CDial(&window, "d");

    void bind(int stored, int minimum, int maximum)
    {
        // The limits are entered before the address is named and the server assigned, so the dial
        // has its whole range when it binds.
        api.store(61, 0, 0, stored);
        api.minimums.insert({61, 0, 0}, minimum);
        api.maximums.insert({61, 0, 0}, maximum);
        dial->setNamedAddress(QStringLiteral("00kTestFader/kFader"));
        dial->setGeometry(10, 10, 40, 40);
        window.resize(100, 100);
        window.show();
        api.MAPI_assignServer(&window, 0);
        api.writes.clear();
    }
    void send(QEvent::Type type, double degrees, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // With the 40 by 40 geometry from bind the centre is (20, 20).
        const QPointF centre(dial->width() / 2, dial->height() / 2);
        const double a = degrees * M_PI / 180.0;
        // Zero degrees points straight up and angles grow clockwise, since y grows downward: 90
        // gives (35, 20), -135 about (9.4, 30.6), the lower left.
        const QPointF local = centre + 15.0 * QPointF(std::sin(a), -std::cos(a));
        QMouseEvent event(type, local, dial->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(dial, &event);
    }
};
} // namespace

TEST(Dial, FrameOfAValue)
{
    // With 11 rows and the disabled frame at 10, values use frames 0 to 9: the maximum gives 9,
    // inversion sends the minimum to 9 and a disabled dial shows 10. With 5 rows and the disabled
    // frame at 0 the value frames start at 1, and the midpoint of -50..50 lands on frame 5 of 10.
    const FrameCase cases[] = {
        {11, 10, false, 0, 100, 0, true, 0},   {11, 10, false, 0, 100, 100, true, 9},
        {11, 10, true, 0, 100, 0, true, 9},    {11, 10, false, 0, 100, 50, false, 10},
        {10, -1, true, 0, 100, 0, true, 9},    {10, -1, true, 0, 100, 100, true, 0},
        {5, 0, false, 0, 100, 0, true, 1},     {10, -1, false, -50, 50, 0, true, 5},
        // An unpatched parameter: range 0..0 shows the first frame.
        {10, -1, false, 0, 0, 0, true, 0},     {10, -1, true, 0, 0, 0, true, 9},
        // A strip with only a disabled frame has no value frames.
        {1, 0, false, 0, 10, 5, true, -1},
    };
    for (const FrameCase& c : cases) {
        // A fresh dial per case, so no setting carries over between rows.
        CDial dial;
        dial.setnSubImages(c.rows);
        dial.setdisabledImageIndex(c.disabledIndex);
        dial.setInverted(c.inverted);
        dial.setRange(c.minimum, c.maximum);
        dial.setValue(c.value);
        dial.setEnabled(c.enabled);
        EXPECT_EQ(dial.paintedRow(), c.row) << c.rows << " " << c.disabledIndex << " " << c.inverted << " "
                                            << c.value;
    }
}

TEST(Dial, PaintsItsFrameAndGreysItWhenDisabledWithoutADisabledFrame)
{
    // A two-frame strip: the top 20 by 20 frame red, the bottom one green.
    QPixmap strip(20, 40);
    strip.fill(Qt::red);
    {
        QPainter painter(&strip);
        painter.fillRect(0, 20, 20, 20, Qt::green);
    }
    CDial dial;
    dial.setCombinedImage(strip);
    dial.setnSubImages(2);
    dial.resize(20, 20);
    dial.setRange(0, 1);
    // Value 1 is the maximum of 0..1 and selects the second, green frame.
    dial.setValue(1);
    EXPECT_EQ(dial.grab().toImage().pixelColor(10, 10), QColor(Qt::green));
    dial.setEnabled(false);
    // The green frame's grey, lightened: (qGray + 128) / 2.
    const int grey = (qGray(QColor(Qt::green).rgb()) + 128) / 2;
    // qGray of pure green is 127, so every channel is expected at (127 + 128) / 2 = 127.
    EXPECT_EQ(dial.grab().toImage().pixelColor(10, 10), QColor(grey, grey, grey));
}

TEST(Dial, AnglesOfAnEmptyRangeAreFinite)
{
    CDial dial;
    dial.setRange(0, 0);
    // Even a zero-width range gives finite results: value 0 sits at -135 degrees, the start of the
    // sweep, and any angle maps back to the minimum.
    EXPECT_DOUBLE_EQ(dial.angleOfValue(0), -135.0 * M_PI / 180.0);
    EXPECT_EQ(dial.valueOfAngle(80.0), 0);
}

TEST(Dial, TimeStepRoundsToTenthsOfASecond)
{
    // 4800 samples at 48 kHz is 0.1 s, so one step adds 4800; 4790 is first rounded to 0.1 s and
    // also lands on 9600; ten steps add a full second, 48000, for 52800; a sampling frequency of 0
    // returns the value unchanged.
    EXPECT_EQ(CDial::timeStep(4800, 1, 48000.0), 9600);
    EXPECT_EQ(CDial::timeStep(4790, 1, 48000.0), 9600);
    EXPECT_EQ(CDial::timeStep(4800, -1, 48000.0), 0);
    EXPECT_EQ(CDial::timeStep(4800, 10, 48000.0), 52800);
    // Past 4.4 s at 48 kHz the products exceed 32 bits.
    EXPECT_EQ(CDial::timeStep(480000, 1, 48000.0), 484800);
    EXPECT_EQ(CDial::timeStep(123, 1, 0.0), 123);
}

TEST_F(DialTest, KeysStepTimesInSamplesAtTheSamplingFrequency)
{
    // With table id -7 the arrow keys step by the 4800 samples timeStep gives above: Up takes 4800
    // to 9600 and Down brings it back.
    dial->setTableId(-7);
    bind(4800, 0, 1000000);
    EXPECT_EQ(dial->value(), 4800);
    QTest::keyClick(dial, Qt::Key_Up);
    EXPECT_EQ(api.stored(61, 0, 0), 9600);
    QTest::keyClick(dial, Qt::Key_Down);
    EXPECT_EQ(api.stored(61, 0, 0), 4800);
}

TEST_F(DialTest, KeysAndWheelStepByLinesAndPages)
{
    bind(50, 0, 100);
    // In a 0..100 range Right adds one single step (50 to 51) and PageDown takes a page of 10 (51
    // to 41).
    QTest::keyClick(dial, Qt::Key_Right);
    EXPECT_EQ(api.stored(61, 0, 0), 51);
    QTest::keyClick(dial, Qt::Key_PageDown);
    EXPECT_EQ(api.stored(61, 0, 0), 41);
    // 240 is two wheel notches of 120, each one single step here, so 41 becomes 43.
    QWheelEvent wheel(QPointF(20, 20), dial->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(dial, &wheel);
    EXPECT_EQ(api.stored(61, 0, 0), 43);
}

TEST_F(DialTest, BindingEmitsTheTextsAndRefreshesDoNotWrite)
{
    // Made before bind so they catch what binding itself emits.
    QSignalSpy values(dial, &CDial::memoryAPIValueChange);
    QSignalSpy texts(dial, &CDial::textualValueChange);
    bind(7, 0, 100);
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.last().at(0).toInt(), 7);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("T0:7"));
    // A console change refreshes the dial to 9 without writing it back to the store.
    api.consoleChange(61, 0, 0, 9);
    EXPECT_EQ(dial->value(), 9);
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(DialTest, AlternativeDisplayModeShowsOffAtTheMinimumAndOnElsewhere)
{
    bind(0, 0, 100);
    QSignalSpy texts(dial, &CDial::textualValueChange);
    dial->changeAltAddressMode(true);
    api.consoleChange(61, 0, 0, 0); // same value: the mode change re-emits
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("OFF"));
    // Any value above the minimum reads ON.
    api.consoleChange(61, 0, 0, 5);
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("ON"));
}

// A refresh with an unchanged value runs the whole value change when the
// alternative display or the effect value transform asks for it: the texts
// and the toolkit's valueChanged(int), without writing.
TEST_F(DialTest, UnchangedValueRunsTheWholeChangeForAltModeOrValueTransform)
{
    const struct {
        bool altMode;
        bool fxTransform;
        int changes;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 1}};
    for (const auto& c : cases) {
        bind(5, 0, 100);
        dial->setfxValueTransform(c.fxTransform);
        dial->changeAltAddressMode(c.altMode);
        QSignalSpy values(dial, &CDial::valueChanged);
        QSignalSpy texts(dial, &CDial::textualValueChange);
        api.consoleChange(61, 0, 0, 5);
        EXPECT_EQ(values.size(), c.changes) << c.altMode << c.fxTransform;
        EXPECT_EQ(texts.size(), c.changes) << c.altMode << c.fxTransform;
        if (c.changes)
            EXPECT_EQ(values.first().at(0).toInt(), 5);
        EXPECT_TRUE(api.writes.empty());
        dial->changeAltAddressMode(false);
        dial->setfxValueTransform(false);
        // With both modes off again, one more refresh at 5 closes the case before the next bind.
        api.consoleChange(61, 0, 0, 5);
    }
}

TEST_F(DialTest, TypedNumberRecordsUndoAndWrites)
{
    bind(0, 0, 100);
    // A typed 4.2 arrives in the store as 42, with exactly one undo step recorded.
    dial->acceptNum(4.2);
    EXPECT_EQ(api.undoCount, 1);
    EXPECT_EQ(api.stored(61, 0, 0), 42);
}

TEST_F(DialTest, DragFollowsThePointerAndNeverJumpsThroughTheDeadZone)
{
    bind(0, 0, 100);
    QSignalSpy pressed(dial, &CDial::dialPressed);
    // -135 degrees is the start of the sweep, value 0 in this 0..100 range.
    send(QEvent::MouseButtonPress, -135, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(pressed.size(), 1);
    EXPECT_EQ(dial->value(), 0); // a press alone changes nothing
    for (double a = -130; a <= 0; a += 5)
        send(QEvent::MouseMove, a, Qt::NoButton, Qt::LeftButton);
    // Straight up is halfway through the -135..135 sweep, hence about 50.
    EXPECT_NEAR(dial->value(), 50, 1);
    // On round past the maximum, through the dead zone below the dial.
    for (double a = 5; a <= 260; a += 5)
        send(QEvent::MouseMove, a, Qt::NoButton, Qt::LeftButton);
    // 260 degrees is the same place as -100, about 13 on this scale; a dial that followed the
    // pointer there would fall far below 100, but it stays at the maximum.
    EXPECT_EQ(dial->value(), 100);
    send(QEvent::MouseButtonRelease, 260, Qt::LeftButton, Qt::NoButton);
    // The release leaves 100 in the store.
    EXPECT_EQ(api.stored(61, 0, 0), 100);
}
