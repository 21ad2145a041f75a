// compressor_plugin as the host loads it: opened through the host's plug-in
// loader on a unit that the test console runs DYN45S on, the ratio dial
// writes the unit's parameter to the console, the console's gain reduction
// moves the left meter, and pictures of the window are kept beside the test
// build.

#include "tests/plugins/common/addoneffecttestsupport.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/meters/cpixmapmeter.h"
#include "parambind/imemapixtnd.h"
#include "testconsole/consolestreams.h"
#include "tests/plugins/common/pluginhosttest.h"

#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTest>

namespace {

using namespace AddOnEffectTest;

constexpr int kOwnRow = 53;
const QUuid kEditorGuid(0x9C0FCA0D, 0xEC09, 0x4C86, 0x97, 0x87, 0xD5, 0xBD, 0xF9, 0x41, 0xD2, 0x6F);
// The effects' meter group of the console's meter messages, and kMeterGR1.
constexpr int kEffectMeterGroup = 13;
constexpr int kMeterGR1 = 4;

TEST(CompressorEndToEnd, OpenedThroughTheHostTheWindowEditsItsUnitAndShowsItsGainReduction)
{
    ASSERT_NE(session().api(), nullptr);
    runEffectOn(kOwnRow, 7, {});
    TestConsole& console = session().console();
    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectUtility, 0, 1));
    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectType, 0, kOwnRow));
    ASSERT_TRUE(TestWait::waitUntil([] { return value(kEffect, kEffectType, 0) == kOwnRow; }));
    for (int n = 1; n <= 7; ++n)
        write(kEffect, param(n), 0, api().MAPI_getIndParamDefault(kEffect, param(n), 0, false, nullptr));
    api().MAPI_flushUndoBuffers();

    PluginTest::PluginHost host;
    ASSERT_TRUE(host.load(api(), QStringLiteral(RX8C_COMPRESSOR_PLUGIN))) << host.logged.join('\n').toStdString();
    host.main.resize(700, 400);
    host.main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.main));
    QWidget* opened = nullptr;
    ASSERT_TRUE(PluginTest::consoleSettled());
    const int stored = console.storedChanges();
    ASSERT_EQ(host.services.CS_startWidget(&kEditorGuid, 1, &opened, 0, 1), kOk);
    QPointer<QWidget> window = opened;
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dyn45s [Unit 1] [Locked]"));
    QTest::qWait(200);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(console.storedChanges(), stored) << "looking writes nothing";

    auto* ratio = window->findChild<CDial*>(QStringLiteral("sscmp_ratioDial"));
    ASSERT_NE(ratio, nullptr);
    const int before = value(kEffect, param(2), 0);
    QTest::keyClick(ratio, before < 4 ? Qt::Key_Up : Qt::Key_Down);
    const int turned = value(kEffect, param(2), 0);
    EXPECT_NE(turned, before);
    EXPECT_TRUE(PluginTest::consoleHolds(kEffect, param(2), 0, turned));

    // The console's gain reduction of unit 0 moves the left meter.
    auto* gr = window->findChild<CPixmapMeter*>(QStringLiteral("sscmp_GRMeter_L"));
    ASSERT_NE(gr, nullptr);
    ASSERT_TRUE(console.streams().holdLevel(kEffectMeterGroup, kMeterGR1, 0, 12000));
    api().MAPI_xtndInterface(nullptr)->MAPI_setLevelMeter(true);
    EXPECT_TRUE(TestWait::waitUntil([&] { return gr->currentSubImage() > 0; }));

    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int scale : {1, 2}) {
        QPixmap picture(window->size() * scale);
        picture.setDevicePixelRatio(scale);
        window->render(&picture);
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/compressor@%1.png").arg(scale)));
    }
    console.streams().holdLevel(kEffectMeterGroup, kMeterGR1, 0, -1);

    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectType, 0, kOtherRow));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window.isNull(); }));
    host.plugins.shutdown();
}

} // namespace
