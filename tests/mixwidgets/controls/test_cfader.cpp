/*
 * Exercises CSlider through PlainSlider, an unbound slider whose flip transform is the identity,
 * and CFader through PaintProbeFader, which records the value each paint shows. The plain cases
 * cover wheel stepping and the repeating page of a press beside the handle. The FaderTest fixture
 * binds a fader to address 61,0,0 with a maximum of 1023 and clears the write log, so checks see
 * only later writes. The bound cases follow values through the fader law, the deferred text of a
 * fader whose signals were blocked, and a flood of changes from another thread, which must be
 * gathered into one refresh and end painted on the last value.
 */
#include "mixwidgets/controls/cfader.h"
#include "tests/mixwidgets/controls/controlstestapi.h"
#include "tests/common/waituntil.h"

#include "guiserver/cmarshalldispatcher.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
// A plain, unbound slider.
class PlainSlider : public CSlider {
public:
    using CSlider::CSlider;
    // The identity transform and table id 0 let a CSlider run with no parameter behind it.
    int applyFlipedTransformation(int v, int, int) const override { return v; }
    int tableId() const override { return 0; }
};

void wheel(QWidget* w, int delta)
{
    // A positive delta turns the wheel away from the user; 120 is one notch.
    const QPointF at(w->width() / 2, w->height() / 2);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// A fader that notes the value each of its paints shows.
class PaintProbeFader : public CFader {
public:
    using CFader::CFader;
    QList<int> painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        CFader::paintEvent(event);
        // Appended after the base paint, so painted holds the value of each finished paint, oldest
        // first.
        painted.append(value());
    }
};

class FaderTest : public ::testing::Test {
protected:
    ControlsTestAPI api;
    QWidget window;
    PaintProbeFader* fader = new PaintProbeFader(&window, "f");

    void bind(int stored)
    {
        api.store(61, 0, 0, stored);
        api.maximums.insert({61, 0, 0}, 1023);
        fader->setNamedAddress(QStringLiteral("00kTestFader/kFader"));
        fader->setGeometry(0, 0, 20, 200);
        window.resize(100, 220);
        window.show();
        api.MAPI_assignServer(&window, 0);
        api.writes.clear();
    }
};
} // namespace

TEST(Slider, WheelStepsByWholeAccumulatedSteps)
{
    struct Case {
        int line, page, delta, moved;
    };
    // The wheel moves by the page step per 120 of delta, keeping only whole steps, and goes down
    // for a positive delta: 40 with a page of 1 is a third of a step and moves nothing, while 40
    // with a page of 10 is 3.33 steps and moves 3; -120 moves up one.
    const Case cases[] = {{1, 1, 40, 0}, {1, 1, 120, -1}, {1, 10, 120, -10}, {1, 10, 40, -3}, {1, 1, -120, 1}};
    for (const Case& c : cases) {
        QWidget window;
        auto* slider = new PlainSlider(&window);
        slider->setRange(0, 100);
        slider->setSingleStep(c.line);
        slider->setPageStep(c.page);
        slider->setValue(50);
        slider->setGeometry(0, 0, 20, 200);
        window.show();
        wheel(slider, c.delta);
        EXPECT_EQ(slider->value(), 50 + c.moved) << c.page << " " << c.delta;
    }
}

TEST(Slider, PressBesideTheHandlePagesAndRepeats)
{
    QWidget window;
    auto* slider = new PlainSlider(&window);
    slider->setRange(0, 100);
    slider->setValue(0);
    slider->setGeometry(0, 0, 20, 200);
    window.show();
    // No event runs in this test, so the repeat timer fires only when the
    // test fires it.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(10, 190));
    // The press pages once at once, from 0 to 10 with the default page step of 10.
    EXPECT_EQ(slider->value(), 10);
    auto* repeat = slider->findChild<QTimer*>();
    ASSERT_NE(repeat, nullptr);
    EXPECT_TRUE(repeat->isActive());
    EXPECT_TRUE(repeat->isSingleShot());
    EXPECT_EQ(repeat->interval(), 300);
    // Each fired timeout pages by 10 again and re-arms the timer at the shorter 100 ms interval.
    for (const int expected : {20, 30, 40}) {
        ASSERT_TRUE(QMetaObject::invokeMethod(repeat, "timeout"));
        EXPECT_EQ(slider->value(), expected);
        EXPECT_TRUE(repeat->isActive());
        EXPECT_EQ(repeat->interval(), 100);
    }
    // Release stops the timer; the value stays where the last page left it.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(10, 190));
    EXPECT_FALSE(repeat->isActive());
    EXPECT_EQ(slider->value(), 40);
}

TEST_F(FaderTest, FlippedMaximumIsTheTopOfAVerticalFader)
{
    fader->setFlipValues(true);
    fader->setGeometry(0, 0, 20, 200);
    // Flipped, the maximum 1023 sits at position 0, the top, and 0 at the far end given by
    // available().
    EXPECT_EQ(fader->positionFromValue(1023), 0);
    EXPECT_EQ(fader->positionFromValue(0), fader->available());
    EXPECT_EQ(fader->valueFromPosition(0), 1023);
    // Both results fit minimum + maximum - value: -10 + 10 - 5 = -5 and -10 + 0 - 5 = -15.
    EXPECT_EQ(fader->applyFlipedTransformation(5, -10, 10), -5);
    EXPECT_EQ(fader->applyFlipedTransformation(5, -10, 0), -15);
}

TEST_F(FaderTest, WheelMovesAFlippedFaderUpInTheFlippedDomain)
{
    fader->setFlipValues(true);
    fader->setSingleStep(1);
    fader->setPageStep(1);
    bind(500);
    // 40 is a third of a notch and moves nothing; a full notch adds one page, 1 and then 10,
    // raising the stored value, where the plain slider above went down.
    wheel(fader, 40);
    EXPECT_EQ(api.stored(61, 0, 0), 500);
    wheel(fader, 120);
    EXPECT_EQ(api.stored(61, 0, 0), 501);
    fader->setPageStep(10);
    wheel(fader, 120);
    EXPECT_EQ(api.stored(61, 0, 0), 511);
}

TEST_F(FaderTest, PressBesideTheCapChangesNothingButResendsTheText)
{
    bind(0);
    QSignalSpy texts(fader, &CFader::textualValueChange);
    QSignalSpy begins(fader, &CSlider::alternativeDisplayBegin);
    const int handle = fader->handlePosition();
    // Presses at whichever end of the 200-pixel fader lies away from the cap.
    const QPoint beside(10, handle < 100 ? 190 : 5);
    QTest::mousePress(fader, Qt::LeftButton, {}, beside);
    // A bound fader does not page: nothing is set to repeat.
    const QTimer* repeat = fader->findChild<QTimer*>();
    EXPECT_TRUE(!repeat || !repeat->isActive());
    QTest::mouseRelease(fader, Qt::LeftButton, {}, beside);
    EXPECT_EQ(fader->value(), 0);
    EXPECT_TRUE(api.writes.empty());
    // The press still starts one alternative display and re-sends the text for the unchanged
    // value.
    EXPECT_EQ(begins.size(), 1);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("T5:0"));
}

TEST_F(FaderTest, DraggingTheCapWritesThroughTheFaderLaw)
{
    // Set before bind, so the fader binds with the law on.
    api.faderLaw = true;
    bind(0);
    const QRect cap = fader->sliderRect();
    QTest::mousePress(fader, Qt::LeftButton, {}, cap.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(cap.center() + QPoint(0, 20)),
                     fader->mapToGlobal(QPointF(cap.center() + QPoint(0, 20))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(fader, &move);
    QTest::mouseRelease(fader, Qt::LeftButton, {}, cap.center() + QPoint(0, 20));
    // The stored value is four times the cap's new top edge, 20 pixels below where it began.
    EXPECT_EQ(api.stored(61, 0, 0), (cap.top() + 20) * 4);
}

TEST_F(FaderTest, BlockedFaderSendsItsTextLater)
{
    bind(0);
    QSignalSpy texts(fader, &CFader::textualValueChange);
    fader->blockSignals(true);
    // With signals blocked the change emits no text at once.
    fader->setValue(12);
    fader->blockSignals(false);
    EXPECT_TRUE(texts.isEmpty());
    // The text follows later from the event loop, within the deadline.
    EXPECT_TRUE(texts.wait(TestWait::kDeadlineMs));
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("T5:12"));
}

TEST_F(FaderTest, AFloodOfChangesFromTheMIDIThreadEndsPaintedOnTheLastValue)
{
    CMarshallDispatcher::ensureInstance();
    bind(0);
    // Waiting for the window to be shown and draining pending events, then clearing painted,
    // leaves only paints caused by the flood.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    fader->painted.clear();
    // Changes from another thread, faster than the GUI thread shows them
    // (here it shows none before the last has come): their refreshes are
    // gathered into one, and it shows the last value.
    constexpr int kChanges = 200;
    constexpr int kLast = kChanges * 5;
    std::thread midi([&] {
        for (int i = 1; i <= kChanges; ++i)
            api.consoleChange(61, 0, 0, i * 5);
    });
    midi.join();
    // After the join, before the GUI thread has run, the 200 changes have left a single pending
    // refresh.
    EXPECT_EQ(fader->pendingRefreshCount(), 1);
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return fader->pendingRefreshCount() == 0 && !fader->painted.isEmpty() && fader->painted.last() == kLast; }));
    EXPECT_EQ(fader->value(), kLast);
    ASSERT_FALSE(fader->painted.isEmpty());
    EXPECT_EQ(fader->painted.last(), kLast);
    // Fewer paints than changes shows the changes were gathered rather than painted one by one.
    EXPECT_LT(fader->painted.size(), kChanges);
}
