// The input meter plug-in as the host loads it: the built module's editor
// description and window, and the whole road in the running host: listed
// under Windows > All Editors, opened through the client services; online
// the strips show the test console's levels at its metering point, a point
// chosen here goes to the console, which then serves the new point; looking
// sends nothing; offline the meters rest. The window is kept as a picture
// (at scale 1 and, in a second run, at scale 2).

#include "tests/plugins/common/meterhosttest.h"
#include "tests/plugins/common/patchtestsupport.h"
#include "tests/plugins/common/plugintestsupport.h"

#include "mixcore/link/coding/metercoding.h"
#include "mixwidgets/popup/cpopup.h"

namespace {

using namespace PluginTest;
using namespace MeterHostTest;

const QUuid kInputMeterEditor(QStringLiteral("{42D0D534-3D24-44F1-B668-B559CBFC18D5}"));
constexpr short kSetupMeterSetup = 174;
constexpr short kMeterSetupInpPoint = 0;
// The input meter group and its points.
constexpr int kInputGroup = 0;
constexpr int kPreFader = 2;
constexpr int kPostOn = 4;

class InputMeterPlugin : public AddOnTest {
protected:
    InputMeterPlugin() : AddOnTest(QStringLiteral(RX8C_INMETER_PLUGIN)) {}
};

TEST_F(InputMeterPlugin, DescribesAndMakesTheInputMeterForEveryEditorNumber)
{
    expectOneEditor(addOn, {.editor = kInputMeterEditor,
                            .title = QStringLiteral("Input Meter"),
                            .menuGroup = kEditorMenuDefault,
                            .menuOrder = kEditorMenuDefault,
                            .flags = kEditorFlagsDefault,
                            .anyIndex = true});
    long error = -1;
    TGP_Information* five = addOn->GP_inforamtion(5, &error);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(*five->title, QStringLiteral("Input Meter"));
    addOn->GP_releaseInformation(five);
    expectWindowForOtherIndex(addOn, 5, QStringLiteral("METER"));

    QWidget* made = open(false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), QStringLiteral("InputMeter"));
    EXPECT_EQ(made->parentWidget(), nullptr);
    EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(made->size(), QSize(705, 578));
    ASSERT_NO_FATAL_FAILURE(expectModelessWindow(extensions(), addOn, kNotImplemented));
}

class InputMeterEndToEnd : public ::testing::Test {
protected:
    void TearDown() override { host.stop(); }
    TestConsoleHost host;
};

TEST_F(InputMeterEndToEnd, OnlineTheStripsMeterTheConsoleAtItsPoint)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    TestConsole& console = *host.console;
    ASSERT_TRUE(console.changeOnConsole(kSetupMeterSetup, kMeterSetupInpPoint, 0, kPreFader));
    ASSERT_TRUE(TestWait::waitUntil([&] { return host.memory(kSetupMeterSetup, kMeterSetupInpPoint, 0) == kPreFader; }));
    // Input 5 loud before the fader and quiet after it; input 6 silent.
    ASSERT_TRUE(console.streams().holdLevel(kInputGroup, kPreFader, 4, 12000));
    ASSERT_TRUE(console.streams().holdLevel(kInputGroup, kPostOn, 4, 0));
    ASSERT_TRUE(console.streams().holdLevel(kInputGroup, kPreFader, 5, 0));

    MainWindow* main = host.session()->mainWindow();
    ASSERT_NE(allEditorsEntry(*main, QStringLiteral("Input Meter")), nullptr);

    const int before = console.receivedCount();
    QWidget* window = startEditor(*host.api, kInputMeterEditor);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("InputMeter"));
    auto* strips = window->findChild<QWidget*>(QStringLiteral("input_base"));
    ASSERT_NE(strips, nullptr);
    const QList<CMeter*> meters = strips->findChildren<CMeter*>();
    ASSERT_EQ(meters.size(), 128);
    CMeter* input5 = meters[2 * 4];
    CMeter* input6 = meters[2 * 5];
    EXPECT_TRUE(TestWait::waitUntil([&] { return input5->value() > 40; })) << input5->value();
    EXPECT_TRUE(rests(input6));
    EXPECT_TRUE(console.streams().meteredGroups().contains(NS_SyncUtil::meterGroupKey(kInputGroup, kPreFader, 0)));
    keep(window, QStringLiteral("inmeter"));
    // Looking changed nothing on the console.
    EXPECT_EQ(changesReceived(console, before), QStringList {});

    // POST ON chosen here: the console takes the point and serves its group;
    // input 5 goes quiet there.
    auto* point = window->findChild<CPopup*>(QStringLiteral("popup_inpoint"));
    ASSERT_NE(point, nullptr);
    PatchTest::choose(point, kPostOn);
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return console.consoleValue(kSetupMeterSetup, kMeterSetupInpPoint, 0) == kPostOn; }));
    EXPECT_TRUE(TestWait::waitUntil([&] {
        return console.streams().meteredGroups().contains(NS_SyncUtil::meterGroupKey(kInputGroup, kPostOn, 0));
    }));
    EXPECT_TRUE(rests(input5));

    // The console's own change back to PRE FADER rebinds the strips again.
    ASSERT_TRUE(console.changeOnConsole(kSetupMeterSetup, kMeterSetupInpPoint, 0, kPreFader));
    EXPECT_TRUE(TestWait::waitUntil([&] { return point->text() == QStringLiteral("PRE FADER"); }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return input5->value() > 40; })) << input5->value();
}

TEST(InputMeterOffline, TheWindowOpensFromAllEditorsAndItsMetersRest)
{
    OfflineHost host;
    QAction* entry = allEditorsEntry(*host.session().mainWindow(), QStringLiteral("Input Meter"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QWidget* window = visibleWidget(QStringLiteral("InputMeter"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QList<CMeter*> meters = window->findChildren<CMeter*>();
    ASSERT_EQ(meters.size(), 128);
    QTest::qWait(200);
    for (CMeter* meter : meters)
        EXPECT_EQ(meter->barClip(), QRect());
    keep(window, QStringLiteral("inmeter-offline"));
}

} // namespace
