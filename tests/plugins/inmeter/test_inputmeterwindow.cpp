// The input meter window compiled in and bound to the real memory API with
// the test console: where the grid puts the strips and pair rows, the
// binding at the console's metering point and the rebinding when the point
// changes here or on the console, the fader-level labels and the pair
// markers.

#include "tests/plugins/common/metertestsupport.h"
#include "tests/plugins/common/patchtestsupport.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/csimplenotifier.h"
#include "plugins/inmeter/inputmeterieditorextensions.h"

#include <QFrame>

#include <memory>

namespace {

using namespace MeterTest;

class InputMeterWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Point 2 is the one the popup names PRE FADER, so every test starts there; channels 0 and
        // 24 feed the first marker of pair rows 0 and 1, and clearing them lets the pair test
        // start both markers at 0.
        ASSERT_EQ(sessionWrite(kSetupMeterSetup, kMeterSetupInpPoint, 0, 2), kOk);
        for (short channel : {0, 24})
            ASSERT_EQ(sessionWrite(kInputPair, 0, channel, 0), kOk);
    }
    void open()
    {
        // A new window replaces any earlier one, and the fixture owns it until teardown;
        // processEvents lets the updates queued by EX_postInitialize reach the widgets before any
        // check reads them.
        window = std::make_unique<inputMeterIEditorExtensions>(nullptr);
        ASSERT_EQ(window->EX_postInitialize(&api()), kOk);
        QCoreApplication::processEvents();
    }
    // Every level meter shows the point's source of its channel, every lamp
    // its overload group.
    void expectStripsAt(int point, const char* parameterName)
    {
        // Each of the 64 strips has its level meter bound to kMeterInputRaw at the given point and
        // at channel i, under the channel code plus "kMeterInputRaw/" and the point's parameter
        // name.
        for (int i = 0; i < 64; ++i) {
            EXPECT_TRUE(boundTo(meterOf(window->m_strips, i), NSMeterCommon::channelCode(i)
                                    + QStringLiteral("kMeterInputRaw/") + QLatin1String(parameterName),
                                kMeterInputRaw, point, i))
                << i;
            // Overload lamps come in groups of 24 channels, with the channel numbered from 0
            // inside each group: i = 30 gives group 1, channel 6, and i = 50 gives group 2,
            // channel 2, where the qMin keeps the last 16 strips in group 2.
            const int group = qMin(i / 24, 2);
            EXPECT_TRUE(boundTo(meterOf(window->m_strips, i, 1),
                                NSMeterCommon::channelCode(i - 24 * group) + NSMeterCommon::_inOverloadAddrs[group],
                                kMeterSigmaClip, group, i - 24 * group))
                << i;
        }
    }

    // Stays null until open() runs, so the layout test uses its own unbound form instead.
    std::unique_ptr<inputMeterIEditorExtensions> window;
};

TEST_F(InputMeterWindow, TheGridPlacesThreeStripRowsAndTwoPairRows)
{
    // Only the generated form is built here, with no memory binding, so every check is about
    // geometry.
    inputMeter form;
    EXPECT_EQ(form.objectName(), QStringLiteral("inputMeter"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("METER"));
    EXPECT_EQ(form.size(), QSize(705, 578));
    EXPECT_EQ(form.input_base->geometry(), QRect(0, 0, 703, 576));
    EXPECT_EQ(form.onoff_peakhold->geometry(), QRect(286, 30, 51, 11));
    EXPECT_EQ(form.popup_inpoint->geometry(), QRect(199, 31, 71, 9));
    ASSERT_EQ(form.m_strips.size(), 64);
    ASSERT_EQ(form.m_pairRows.size(), 2);

    // Cell n is strip n - 1: its place in the base frame and in the group.
    const struct {
        int cell;
        int groupX;
        int y;
    } cells[] = {
        {1, 0, 71},     {8, 175, 71},   {9, 208, 71},   {24, 591, 71},  {25, 0, 236},   {48, 591, 236},
        {49, 0, 401},   {50, 30, 401},  {51, 70, 401},  {56, 240, 401}, {57, 351, 401}, {58, 381, 401},
        {64, 591, 401},
    };
    // Inside its group only a strip's x is checked (the size is 20 by 137 and y is taken from the
    // strip); in the base frame the groups start 59 pixels across, and the three strip rows start
    // at y 71, 236 and 401.
    for (const auto& c : cells) {
        QWidget* strip = form.m_strips.at(c.cell - 1);
        EXPECT_EQ(strip->geometry(), QRect(c.groupX, strip->y(), 20, 137)) << c.cell;
        EXPECT_EQ(strip->mapTo(form.input_base, QPoint(0, 0)), QPoint(59 + c.groupX, c.y)) << c.cell;
    }
    // Strips 24 and 64 close the first and last rows at x 591 + 20 = 611 inside their group.
    EXPECT_EQ(form.m_strips.at(23)->geometry().right() + 1, 611);
    EXPECT_EQ(form.m_strips.at(63)->geometry().right() + 1, 611);

    // Level meter, then overload lamp, then the label.
    const QList<CMeter*> meters = NSMeterCommon::stripMeters(form.m_strips.at(48));
    ASSERT_EQ(meters.size(), 2);
    // The lamp fills y 0 to 3 and the level meter y 6 to 127; the label at y 130 and 7 high ends
    // at 137, the full strip height.
    EXPECT_EQ(meters[0]->geometry(), QRect(5, 6, 11, 121));
    EXPECT_EQ(meters[0]->meterSelector(), CMeter::eMtr_Normal);
    EXPECT_EQ(meters[1]->geometry(), QRect(5, 0, 11, 3));
    EXPECT_EQ(meters[1]->meterSelector(), CMeter::eMtr_Sigma);
    auto* label = form.m_strips.at(48)->findChild<CLabelDisplay*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(0, 130, 20, 7));

    // The pair rows 3 and 2 pixels under rows 1 and 2, twelve markers each.
    for (int row = 0; row < 2; ++row) {
        QWidget* band = form.m_pairRows.at(row);
        // Strip row 1 runs from 71 to 208 and row 2 from 236 to 373, so the bands at 211 and 375
        // sit 3 and 2 pixels below them.
        EXPECT_EQ(QRect(band->mapTo(form.input_base, QPoint(0, 0)), band->size()),
                  QRect(59, row == 0 ? 211 : 375, 612, 7))
            << row;
        const QList<StateDisplayWidget*> markers = band->findChildren<StateDisplayWidget*>();
        ASSERT_EQ(markers.size(), 12);
        EXPECT_EQ(markers.first()->geometry(), QRect(19, 0, 8, 7));
        EXPECT_EQ(markers.last()->geometry(), QRect(585, 0, 8, 7));
    }
}

TEST_F(InputMeterWindow, ThePointFromEitherSideRebindsEveryStrip)
{
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(window->popup_inpoint->text(), QStringLiteral("PRE FADER"));
    // Point 2 must bind every strip under the kMeterInPreFader name.
    expectStripsAt(2, "kMeterInPreFader");

    // Choosing item 4 must write the session memory, reach the console, relabel the popup and
    // rebind all 64 strips before the checks that follow.
    PatchTest::choose(window->popup_inpoint, 4);
    EXPECT_EQ(memory(kSetupMeterSetup, kMeterSetupInpPoint, 0), 4);
    EXPECT_TRUE(sessionConsoleHolds(kSetupMeterSetup, kMeterSetupInpPoint, 0, 4));
    EXPECT_EQ(window->popup_inpoint->text(), QStringLiteral("POST ON"));
    expectStripsAt(4, "kMeterInPostOn");

    // Undone, the point goes back to PRE FADER here and on the console.
    ASSERT_EQ(api().MAPI_performUndoRedo(true), kOk);
    // The undo comes back through the binding, so the popup text is waited for rather than read at
    // once.
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->popup_inpoint->text() == QStringLiteral("PRE FADER"); }));
    EXPECT_TRUE(sessionConsoleHolds(kSetupMeterSetup, kMeterSetupInpPoint, 0, 2));
    expectStripsAt(2, "kMeterInPreFader");

    // A change made on the console must also rebind the strips; point 0 shows as PRE ATT.
    ASSERT_TRUE(sessionChangeOnConsole(kSetupMeterSetup, kMeterSetupInpPoint, 0, 0));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->popup_inpoint->text() == QStringLiteral("PRE ATT"); }));
    expectStripsAt(0, "kMeterInPreAtt");

    // The peak hold is the console's switch.
    const int hold = memory(kSetupMeterSetup, kMeterSetupPeakHold, 0);
    QTest::mouseClick(window->onoff_peakhold, Qt::LeftButton);
    // Whatever the starting value, a click inverts the peak hold (0 becomes 1, anything else
    // becomes 0) in memory and on the console.
    EXPECT_EQ(memory(kSetupMeterSetup, kMeterSetupPeakHold, 0), hold ? 0 : 1);
    EXPECT_TRUE(sessionConsoleHolds(kSetupMeterSetup, kMeterSetupPeakHold, 0, hold ? 0 : 1));

    // Binding again to the same memory API changes nothing.
    EXPECT_EQ(window->EX_postInitialize(&api()), kOk);
    // After the second EX_postInitialize the window must still have 65 direct CSimpleNotifier
    // children, which shows that rebinding added none.
    EXPECT_EQ(window->findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly).size(), 65);
}

TEST_F(InputMeterWindow, FaderLevelsShowInSmallFigures)
{
    // text is the dB value faderValueOf turns into a raw fader value; shown is what the strip's
    // small label must read.
    const struct {
        short channel;
        const char* text;
        const char* shown;
    } cases[] = {
        {0, "-\u221E" "dB", "-\u221E"}, {1, "-138.0dB", "-138."}, {2, "-10.05dB", "-10.0"},
        {47, "-9.95dB", "-9.9"},        {48, "0.00dB", "0.0"},     {63, "10.00dB", "10.0"},
    };
    for (const auto& c : cases) {
        const int value = faderValueOf(QString::fromUtf8(c.text));
        // A negative value fails the case before anything is written.
        ASSERT_GE(value, 0) << c.text;
        ASSERT_EQ(sessionWrite(kInputFader, 0, c.channel, value), kOk);
    }
    // The values are written before open so that the labels get them at their first binding.
    ASSERT_NO_FATAL_FAILURE(open());
    for (const auto& c : cases) {
        auto* label = window->m_strips.at(c.channel)->findChild<CLabelDisplay*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.shown)) << c.channel;
    }
    // A fader moved on the console.
    ASSERT_TRUE(sessionChangeOnConsole(kInputFader, 0, 1, faderValueOf(QStringLiteral("0.00dB"))));
    // The label follows a console move once the change has come back through the memory API.
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return window->m_strips.at(1)->findChild<CLabelDisplay*>()->text() == QStringLiteral("0.0"); }));
}

TEST_F(InputMeterWindow, PairMarkersFollowTheFirstChannelOfEachPair)
{
    ASSERT_NO_FATAL_FAILURE(open());
    const auto firstMarker = [&](int row) {
        return window->m_pairRows.at(row)->findChildren<StateDisplayWidget*>().first();
    };
    EXPECT_EQ(firstMarker(0)->value(), 0);
    EXPECT_EQ(firstMarker(1)->value(), 0);
    // Pair flag 0 changes only row 0's first marker, and row 1 stays at 0 until channel 24's flag
    // is written.
    ASSERT_TRUE(sessionChangeOnConsole(kInputPair, 0, 0, 1));
    EXPECT_TRUE(TestWait::waitUntil([&] { return firstMarker(0)->value() == 1; }));
    EXPECT_EQ(firstMarker(1)->value(), 0);
    ASSERT_EQ(sessionWrite(kInputPair, 0, 24, 1), kOk);
    EXPECT_TRUE(TestWait::waitUntil([&] { return firstMarker(1)->value() == 1; }));
}

} // namespace
