// The gain-reduction meter plug-in as the host loads it: the built module's
// editor description and window (gate after loading), and the whole road in
// the running host: listed under Windows > All Editors, opened through the
// client services; online the meters show the test console's gate and then
// compressor gain reduction, looking sends nothing; offline they rest. The
// window is kept as a picture (at scale 1 and, in a second run, at scale 2).

#include "tests/plugins/common/meterhosttest.h"
#include "tests/plugins/common/plugintestsupport.h"

#include "mixcore/link/coding/metercoding.h"
#include "mixwidgets/controls/conoffbutton.h"

namespace {

using namespace PluginTest;
using namespace MeterHostTest;

const QUuid kGRMeterEditor(QStringLiteral("{DCDD1F33-10BB-4173-A465-C6BCCB935A7A}"));
// The input meter group and its gain-reduction sources.
constexpr int kInputGroup = 0;
constexpr int kCompGR = 10;
constexpr int kGateGR = 14;

class GRMeterPlugin : public AddOnTest {
protected:
    GRMeterPlugin() : AddOnTest(QStringLiteral(RX8C_GRMETER_PLUGIN)) {}
};

TEST_F(GRMeterPlugin, DescribesAndMakesTheGainReductionMeterInGateMode)
{
    expectOneEditor(addOn, {.editor = kGRMeterEditor,
                            .title = QStringLiteral("Input GR Meter"),
                            .menuGroup = kEditorMenuDefault,
                            .menuOrder = kEditorMenuDefault,
                            .flags = kEditorFlagsDefault,
                            .anyIndex = true});
    expectWindowForOtherIndex(addOn, 3, QStringLiteral("METER"));

    QWidget* made = open(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), QStringLiteral("InputGRMeter"));
    EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(made->size(), QSize(704, 577));
    ASSERT_NO_FATAL_FAILURE(expectModelessWindow(extensions(), addOn, kFailure));
    // The first window after loading shows the gates.
    EXPECT_TRUE(child<COnOffButton>("onoff_gate")->isChecked());
    EXPECT_FALSE(child<COnOffButton>("onoff_comp")->isChecked());
    auto* last = child<CMeter>("ingr_meter56");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->namedAddress(), QStringLiteral("37kMeterInputRaw/kMeterInGateGR"));
}

class GRMeterEndToEnd : public ::testing::Test {
protected:
    void TearDown() override { host.stop(); }
    TestConsoleHost host;
};

TEST_F(GRMeterEndToEnd, OnlineTheMetersShowTheGatesThenTheCompressors)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    TestConsole& console = *host.console;
    // Input 3: its gate takes much away, its compressor nothing.
    ASSERT_TRUE(console.streams().holdLevel(kInputGroup, kGateGR, 2, 2600));
    ASSERT_TRUE(console.streams().holdLevel(kInputGroup, kCompGR, 2, 4095));
    ASSERT_NE(allEditorsEntry(*host.session()->mainWindow(), QStringLiteral("Input GR Meter")), nullptr);

    const int before = console.receivedCount();
    QWidget* window = startEditor(*host.api, kGRMeterEditor);
    ASSERT_NE(window, nullptr);
    auto* input3 = window->findChild<CMeter*>(QStringLiteral("ingr_meter3"));
    ASSERT_NE(input3, nullptr);
    EXPECT_TRUE(TestWait::waitUntil([&] { return input3->value() > 5; })) << input3->value();
    EXPECT_TRUE(console.streams().meteredGroups().contains(NS_SyncUtil::meterGroupKey(kInputGroup, kGateGR, 0)));
    keep(window, QStringLiteral("grmeter"));
    EXPECT_EQ(changesReceived(console, before), QStringList {});

    auto* comp = window->findChild<COnOffButton*>(QStringLiteral("onoff_comp"));
    ASSERT_NE(comp, nullptr);
    QTest::mouseClick(comp, Qt::LeftButton);
    EXPECT_TRUE(TestWait::waitUntil([&] {
        return console.streams().meteredGroups().contains(NS_SyncUtil::meterGroupKey(kInputGroup, kCompGR, 0));
    }));
    const int full = input3->value();
    EXPECT_TRUE(TestWait::waitUntil([&] { return input3->value() != full; })) << input3->value();
    // The choice is the plug-in's, not the console's.
    EXPECT_EQ(changesReceived(console, before), QStringList {});
}

TEST(GRMeterOffline, TheWindowOpensFromAllEditorsAndItsMetersRest)
{
    OfflineHost host;
    QAction* entry = allEditorsEntry(*host.session().mainWindow(), QStringLiteral("Input GR Meter"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QWidget* window = visibleWidget(QStringLiteral("InputGRMeter"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QList<CMeter*> meters = window->findChildren<CMeter*>();
    ASSERT_EQ(meters.size(), 56);
    QTest::qWait(200);
    for (CMeter* meter : meters)
        EXPECT_EQ(meter->barClip(), QRect()) << meter->objectName().toStdString();
    keep(window, QStringLiteral("grmeter-offline"));
}

} // namespace
