// The gain-reduction meter window compiled in and bound to the real memory
// API with the test console: where the grid puts the strips, the mode that
// the COMP and GATE buttons choose for every meter, shared by the windows,
// a new window taking over the remembered mode, and the fader levels.

#include "tests/plugins/common/metertestsupport.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "plugins/grmeter/inputgrmeterieditorextensions.h"

#include <QTest>

#include <memory>

namespace {

using namespace MeterTest;

// Tests the input gain-reduction meter window built from its form and bound to the real memory
// API. inputGRMeter::m_isComp is one static shared by every window, so SetUp resets it to gate and
// each test starts from the mode after loading. open() makes an extension window, binds it with
// EX_postInitialize and processes pending events so the binding's work has run; expectMode then
// checks both buttons, the caption value and the binding of all 56 meters. The tests cover the
// grid's geometry, COMP and GATE acting as radio buttons across windows, a mode chosen before
// binding, and the fader levels.
class GRMeterWindow : public ::testing::Test {
protected:
    // As after loading: gate.
    void SetUp() override { inputGRMeter::m_isComp = false; }
    // Returned as a unique_ptr so that reset() can close a window partway through a test.
    std::unique_ptr<inputGRMeterIEditorExtensions> open()
    {
        auto window = std::make_unique<inputGRMeterIEditorExtensions>(nullptr);
        EXPECT_EQ(window->EX_postInitialize(&api()), kOk);
        QCoreApplication::processEvents();
        return window;
    }
    // The window shows the mode: its button on, the other off, its caption,
    // and all 56 meters on its source.
    static void expectMode(const inputGRMeter& window, bool comp)
    {
        EXPECT_EQ(inputGRMeter::m_isComp, comp);
        EXPECT_EQ(window.onoff_comp->isChecked(), comp);
        EXPECT_EQ(window.onoff_gate->isChecked(), !comp);
        // The caption value is 0 in comp mode and 1 in gate mode.
        EXPECT_EQ(window.label_CompGr->value(), comp ? 0 : 1);
        ASSERT_EQ(window.m_strips.size(), 56);
        for (int i = 0; i < 56; ++i) {
            CMeter* meter = meterOf(window.m_strips, i);
            // Each meter's name is its channel code followed by the first _grMeterAddrs entry for
            // comp or the second for gate; index i is also its channel.
            EXPECT_TRUE(boundTo(meter, NSMeterCommon::channelCode(i) + NSMeterCommon::_grMeterAddrs[comp ? 0 : 1],
                                kMeterInputRaw, comp ? kMeterInCompGR : kMeterInGateGR, i))
                << i;
            EXPECT_EQ(meter->meterSelector(), CMeter::eMtr_GR) << i;
        }
    }
};

TEST_F(GRMeterWindow, TheGridPlacesThreeRowsOfGainReductionStrips)
{
    inputGRMeter form;
    EXPECT_EQ(form.objectName(), QStringLiteral("inputGRMeter"));
    EXPECT_EQ(form.size(), QSize(704, 577));
    EXPECT_EQ(form.ingr_base->geometry(), QRect(0, 0, 703, 576));
    EXPECT_EQ(form.label_CompGr->geometry(), QRect(32, 30, 94, 10));
    EXPECT_EQ(form.onoff_gate->geometry(), QRect(151, 30, 51, 11));
    EXPECT_EQ(form.onoff_comp->geometry(), QRect(208, 30, 51, 11));
    ASSERT_EQ(form.m_strips.size(), 56);
    // Cells 1 to 24 form the first row and 25 to 48 the second; the third holds only 49 to 56,
    // ending at x 175.
    const struct {
        int cell;
        int groupX;
        int y;
    } cells[] = {{1, 0, 81}, {9, 208, 81}, {24, 591, 81}, {25, 0, 245}, {48, 591, 245}, {49, 0, 409}, {56, 175, 409}};
    for (const auto& c : cells) {
        QWidget* strip = form.m_strips.at(c.cell - 1);
        EXPECT_EQ(strip->objectName(), QStringLiteral("ingr_meterFrame%1").arg(c.cell));
        EXPECT_EQ(strip->size(), QSize(20, 121));
        EXPECT_EQ(strip->x(), c.groupX) << c.cell;
        // A strip's x is relative to its group; mapped to the base it gains 59, e.g. cell 9 at 208
        // sits at 267.
        EXPECT_EQ(strip->mapTo(form.ingr_base, QPoint(0, 0)), QPoint(59 + c.groupX, c.y)) << c.cell;
        auto* meter = strip->findChild<CMeter*>(QStringLiteral("ingr_meter%1").arg(c.cell));
        ASSERT_NE(meter, nullptr) << c.cell;
        EXPECT_EQ(meter->geometry(), QRect(5, 0, 11, 111));
        // The bare form binds no meter.
        EXPECT_TRUE(meter->namedAddress().isEmpty());
        auto* label = strip->findChild<CLabelDisplay*>(QStringLiteral("ingr_level%1").arg(c.cell));
        ASSERT_NE(label, nullptr) << c.cell;
        EXPECT_EQ(label->geometry(), QRect(0, 114, 20, 7));
    }
    ASSERT_EQ(form.m_pairRows.size(), 2);
    for (int row = 0; row < 2; ++row) {
        QWidget* band = form.m_pairRows.at(row);
        // Both bands use the same object names and each holds 12 state widgets.
        EXPECT_EQ(band->objectName(), QStringLiteral("ingr_stateFrame1"));
        EXPECT_EQ(band->mapTo(form.ingr_base, QPoint(0, 0)), QPoint(59, row == 0 ? 204 : 368));
        EXPECT_EQ(band->findChildren<StateDisplayWidget*>(QStringLiteral("ingr_state0")).size(), 12);
    }
}

TEST_F(GRMeterWindow, CompAndGateActLikeRadioButtonsForEveryMeterAndEveryWindow)
{
    auto window = open();
    ASSERT_NO_FATAL_FAILURE(expectMode(*window, false));

    QTest::mouseClick(window->onoff_comp, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(expectMode(*window, true));
    // The button that is on stays on.
    QTest::mouseClick(window->onoff_comp, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(expectMode(*window, true));

    // A new window opens in the remembered mode; closing one keeps it.
    auto second = open();
    ASSERT_NO_FATAL_FAILURE(expectMode(*second, true));
    // Closing the first window leaves the shared mode on comp.
    window.reset();
    EXPECT_TRUE(inputGRMeter::m_isComp);

    QTest::mouseClick(second->onoff_gate, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(expectMode(*second, false));
    QTest::mouseClick(second->onoff_gate, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(expectMode(*second, false));
}

TEST_F(GRMeterWindow, AModeChosenBeforeBindingIsBoundWithTheWindow)
{
    inputGRMeterIEditorExtensions window(nullptr);
    // Before binding, neither button shows the mode yet.
    EXPECT_FALSE(window.onoff_comp->isChecked());
    EXPECT_FALSE(window.onoff_gate->isChecked());
    QTest::mouseClick(window.onoff_comp, Qt::LeftButton);
    EXPECT_TRUE(inputGRMeter::m_isComp);
    EXPECT_TRUE(window.onoff_comp->isChecked());
    EXPECT_EQ(window.label_CompGr->value(), 0);
    // The chosen mode is kept, but meters connect only on EX_postInitialize.
    EXPECT_FALSE(meterOf(window.m_strips, 0)->isConnected());

    ASSERT_EQ(window.EX_postInitialize(&api()), kOk);
    ASSERT_NO_FATAL_FAILURE(expectMode(window, true));
}

TEST_F(GRMeterWindow, FaderLevelsShowUnderTheMeters)
{
    const int value = faderValueOf(QStringLiteral("-10.05dB"));
    ASSERT_GE(value, 0);
    // Channel 55 is the 56th strip; channel 0 is set to 0, which shows as minus infinity.
    ASSERT_EQ(sessionWrite(kInputFader, 0, 55, value), kOk);
    ASSERT_EQ(sessionWrite(kInputFader, 0, 0, 0), kOk);
    auto window = open();
    // -10.05 dB shows with one decimal as -10.0.
    EXPECT_EQ(window->findChild<CLabelDisplay*>(QStringLiteral("ingr_level56"))->text(), QStringLiteral("-10.0"));
    EXPECT_EQ(window->findChild<CLabelDisplay*>(QStringLiteral("ingr_level1"))->text(), QStringLiteral("-\u221E"));
    // A change made on the console side reaches the label later, so the test polls.
    ASSERT_TRUE(sessionChangeOnConsole(kInputFader, 0, 0, faderValueOf(QStringLiteral("10.00dB"))));
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return window->findChild<CLabelDisplay*>(QStringLiteral("ingr_level1"))->text() == QStringLiteral("10.0"); }));
}

} // namespace
