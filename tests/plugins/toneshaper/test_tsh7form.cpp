// The vintage-EQ form in its window over the test console: folding the
// graph section, the FLAT press and hold with its undo step, the low and
// high band types that take the gain dials out of use, and the algorithm
// switch.

#include "tests/plugins/toneshaper/windowfixture.h"
#include "tests/common/timermark.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/graphs/cveqgraph.h"
#include "mixwidgets/meters/cpixmapmeter.h"

#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {

using namespace ToneshaperTest;

constexpr short kUnit = 2;
// The six band gains, at the middle of their range 0 .. 360 after FLAT.
constexpr int kGains[] = {3, 7, 11, 15, 19, 23};
constexpr int kGainMiddle = 180;
// Held, FLAT writes the defaults again at every firing of its repeat timer,
// once a second. The repeat is a coarse timer, due within 5 % of its second:
// one still running has fired once a mark of a little more than a second,
// started after it, has fired.
constexpr int kFlatRepeatMs = 1000;
constexpr int kPastARepeatMs = kFlatRepeatMs + kFlatRepeatMs / 10;

class Tsh7FormTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        runToneshaperOn({kUnit});
        window = open(kUnit + 1);
        ASSERT_NE(window, nullptr);
    }

    int effect(int n) const { return value(kEffect, param(n), kUnit); }
    int effectDefault(int n) const
    {
        return api().MAPI_getIndParamDefault(kEffect, param(n), kUnit, false, nullptr);
    }
    // Every one of the 27 parameters away from its default (within range).
    QList<int> moveAllFromDefaults()
    {
        QList<int> values;
        for (int n = 1; n <= 27; ++n) {
            const int d = effectDefault(n);
            const int v = d > 0 ? d - 1 : d + 1;
            write(kEffect, param(n), kUnit, v);
            values.append(effect(n));
            EXPECT_NE(values.last(), d) << n;
        }
        api().MAPI_flushUndoBuffers();
        return values;
    }

    // A picture button takes no second press until the delay after its
    // release has ended (a 100 ms timer): wait for every button of the
    // window to be ready again.
    void waitForClickDelay()
    {
        const QList<COnOffButton*> buttons = window->findChildren<COnOffButton*>();
        ASSERT_TRUE(TestWait::waitUntil([&] {
            return std::none_of(buttons.cbegin(), buttons.cend(), [](const COnOffButton* b) { return b->isClicked(); });
        }));
    }

    QPointer<Window> window;
};

TEST_F(Tsh7FormTest, TheCloseBarFoldsTheGraphSectionAwayAndBack)
{
    auto* bar = find<CHotspotLabel>(window, "closeBarLabel");
    auto* graph = find<CVEQGraph>(window, "VEQGraphBG");
    auto* frame = find<QFrame>(window, "backGround");
    auto* zoomIn = find<COnOffButton>(window, "zoomInButton");
    ASSERT_TRUE(bar && graph && frame && zoomIn);
    EXPECT_EQ(window->size(), QSize(530, 400));
    EXPECT_EQ(bar->y(), 380);

    // Outside the hot spot a click folds nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(window->size(), QSize(530, 400));

    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(264, 10));
        EXPECT_TRUE(window->barStatus());
        EXPECT_EQ(window->size(), QSize(530, 208));
        EXPECT_EQ(bar->y(), 188);
        EXPECT_EQ(frame->height(), 208);
        EXPECT_FALSE(graph->isVisible());
        EXPECT_FALSE(zoomIn->isVisible());
        // The present state again moves nothing.
        window->setBarStatus(true);
        EXPECT_EQ(bar->y(), 188);
        EXPECT_EQ(window->size(), QSize(530, 208));

        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(264, 10));
        EXPECT_FALSE(window->barStatus());
        EXPECT_EQ(window->size(), QSize(530, 400));
        EXPECT_EQ(bar->y(), 380);
        EXPECT_EQ(frame->height(), 400);
        EXPECT_TRUE(graph->isVisible());
        EXPECT_TRUE(zoomIn->isVisible());
        window->setBarStatus(false);
        EXPECT_EQ(bar->y(), 380);
    }
    window->setBarStatus(true);
    EXPECT_EQ(window->size(), QSize(530, 208));
    EXPECT_EQ(bar->y(), 188);
}

TEST_F(Tsh7FormTest, AShortFlatClickCentresTheGainsAsOneUndoStepOfAllParameters)
{
    write(kEffect, param(1), kUnit, 2);
    write(kEffect, param(21), kUnit, 2);
    const QList<int> before = moveAllFromDefaults();
    auto* flat = find<COnOffButton>(window, "flatToggle");
    ASSERT_NE(flat, nullptr);
    QTest::mouseClick(flat, Qt::LeftButton);
    EXPECT_FALSE(window->flatTimerRunning());
    for (int n = 1; n <= 27; ++n) {
        const bool gain = std::find(std::begin(kGains), std::end(kGains), n) != std::end(kGains);
        EXPECT_EQ(effect(n), gain ? kGainMiddle : before[n - 1]) << n;
    }
    // No default is written a second later.
    ASSERT_TRUE(TestWait::waitPast(kPastARepeatMs));
    EXPECT_EQ(effect(2), before[1]);

    ASSERT_EQ(api().MAPI_performUndoRedo(true), kOk);
    for (int n = 1; n <= 27; ++n)
        EXPECT_EQ(effect(n), before[n - 1]) << n;
    EXPECT_NE(api().MAPI_performUndoRedo(true), kOk) << "one step only";
}

TEST_F(Tsh7FormTest, HoldingFlatWritesTheDefaultsEverySecondUntilReleasedAnywhere)
{
    auto* flat = find<COnOffButton>(window, "flatToggle");
    ASSERT_NE(flat, nullptr);
    // Released over the button, away from it, or the window hidden: each
    // stops the repeat.
    enum class End { Click, ReleaseOutside, LeaveWhileHeld, Hide };
    for (End end : {End::Click, End::ReleaseOutside, End::LeaveWhileHeld, End::Hide}) {
        moveAllFromDefaults();
        QTest::mousePress(flat, Qt::LeftButton);
        EXPECT_TRUE(window->flatTimerRunning());
        if (end == End::Click) {
            // Held: the defaults come at the repeat's firings, once a second.
            const auto* repeat = window->findChild<QTimer*>(QStringLiteral("flatTimer"));
            ASSERT_NE(repeat, nullptr);
            EXPECT_EQ(repeat->interval(), kFlatRepeatMs);
            EXPECT_FALSE(repeat->isSingleShot());
            ASSERT_TRUE(TestWait::waitUntil([&] { return effect(2) == effectDefault(2); }));
            write(kEffect, param(2), kUnit, effectDefault(2) + 1);
            write(kEffect, param(25), kUnit, effectDefault(25) + 1);
            ASSERT_TRUE(TestWait::waitUntil([&] { return effect(2) == effectDefault(2); }));
            for (int n = 1; n <= 27; ++n)
                EXPECT_EQ(effect(n), effectDefault(n)) << n;
            QTest::mouseRelease(flat, Qt::LeftButton);
        } else if (end == End::ReleaseOutside) {
            QTest::mouseRelease(flat, Qt::LeftButton, {}, QPoint(-30, -30));
        } else if (end == End::LeaveWhileHeld) {
            QMouseEvent leave(QEvent::MouseMove, QPointF(-30, -30), flat->mapToGlobal(QPointF(-30, -30)),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(flat, &leave);
        } else {
            window->hide();
        }
        EXPECT_FALSE(window->flatTimerRunning()) << int(end);
        write(kEffect, param(2), kUnit, effectDefault(2) + 1);
        ASSERT_TRUE(TestWait::waitPast(kPastARepeatMs));
        EXPECT_EQ(effect(2), effectDefault(2) + 1) << int(end);
        if (end == End::Hide)
            break;
        QTest::mouseRelease(flat, Qt::LeftButton);
        waitForClickDelay();
    }
}

TEST_F(Tsh7FormTest, PassFilterBandTypesTakeTheGainDialOutOfUse)
{
    const struct {
        int typeParameter;
        const char* dial;
        const char* label;
        int onParameter;
    } bands[] = {{1, "volumeDialG1", "G1Label", 4}, {21, "volumeDialG6", "G6Label", 24}};
    for (const auto& band : bands) {
        auto* dial = find<CDial>(window, band.dial);
        auto* label = find<CLabelDisplay>(window, band.label);
        ASSERT_TRUE(dial && label);
        for (int type : {0, 1, 2, 3}) {
            ASSERT_TRUE(session().console().changeOnConsole(kEffect, param(band.typeParameter), kUnit, type));
            ASSERT_TRUE(TestWait::waitUntil([&] { return effect(band.typeParameter) == type; }));
            QCoreApplication::processEvents();
            const bool usable = type > 1;
            EXPECT_EQ(dial->isEnabled(), usable) << band.dial << " type " << type;
            EXPECT_EQ(label->isVisible(), usable) << band.label << " type " << type;
            EXPECT_EQ(label->isEnabled(), usable) << band.label << " type " << type;
            // FLAT switches a pass-filter band off and leaves a shelf alone.
            write(kEffect, param(band.onParameter), kUnit, 1);
            waitForClickDelay();
            QTest::mouseClick(find<COnOffButton>(window, "flatToggle"), Qt::LeftButton);
            EXPECT_EQ(effect(band.onParameter), usable ? 1 : 0) << band.dial << " type " << type;
        }
    }
}

TEST_F(Tsh7FormTest, TheTypeSwitchFlipsTheAlgorithmAndBothSwitchesFollow)
{
    auto* type = find<COnOffButton>(window, "typeToggle");
    auto* led = find<COnOffButton>(window, "driveCleanToggle");
    ASSERT_TRUE(type && led);
    write(kEffect, param(27), kUnit, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(led->isChecked());
    for (int expected : {1, 0, 1}) {
        waitForClickDelay();
        QTest::mouseClick(type, Qt::LeftButton);
        EXPECT_EQ(effect(27), expected);
        EXPECT_EQ(led->isChecked(), expected == 1);
        EXPECT_FALSE(type->isChecked());
    }
    // The LED toggles the algorithm itself too.
    waitForClickDelay();
    QTest::mouseClick(led, Qt::LeftButton);
    EXPECT_EQ(effect(27), 0);
    EXPECT_TRUE(PluginTest::consoleHolds(kEffect, param(27), kUnit, 0));
}

TEST_F(Tsh7FormTest, ValueTextsAreDotMatrixAndTheMetersMoveThroughTheirPictures)
{
    for (CLabelDisplay* label : window->findChildren<CLabelDisplay*>()) {
        if (label->objectName() == QLatin1String("closeBarLabel"))
            continue;
        EXPECT_TRUE(label->dotMatrix()) << label->objectName().toStdString();
        EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
    }
    EXPECT_EQ(window->findChildren<CLabelDisplay*>().size(), 19);
    // Levels move the meters through their twelve pictures, from the first
    // at silence to the last at full level.
    for (const char* name : {"LevelMeterL", "LevelMeterR"}) {
        auto* meter = find<CPixmapMeter>(window, name);
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->meterTableId(), 1130);
        int previous = -1;
        for (quint8 high : {0x00, 0x20, 0x40, 0x60, 0x7F}) {
            const quint8 level[] = {high, 0x7F};
            meter->process(level, 0, 0);
            EXPECT_GE(meter->currentSubImage(), previous) << name << " " << int(high);
            previous = meter->currentSubImage();
        }
        EXPECT_EQ(previous, 11) << name;
        const quint8 silence[] = {0, 0};
        meter->process(silence, 0, 0);
        EXPECT_EQ(meter->currentSubImage(), 0) << name;
    }
}

} // namespace
