// vcadyn_plugin as the host loads it: opened through the host's plug-in
// loader on a unit that the test console runs DYN31S on, its dials write the
// unit's parameters to the console, and the window closes when the console
// gives the unit another effect; pictures of the strip are kept beside the
// test build.

#include "tests/plugins/common/addoneffecttestsupport.h"

#include "mixwidgets/controls/cdial.h"
#include "tests/plugins/common/pluginhosttest.h"

#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTest>

namespace {

using namespace AddOnEffectTest;

constexpr int kOwnRow = 55;
const QUuid kEditorGuid(0xB69B8F74, 0x7784, 0x47C6, 0x9E, 0x27, 0x27, 0x15, 0x6E, 0x0D, 0x2B, 0x32);

TEST(VcadynEndToEnd, OpenedThroughTheHostTheStripEditsItsUnitAndClosesWithItsEffect)
{
    ASSERT_NE(session().api(), nullptr);
    runEffectOn(kOwnRow, 6, {});
    TestConsole& console = session().console();
    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectUtility, 4, 1));
    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectType, 4, kOwnRow));
    ASSERT_TRUE(TestWait::waitUntil([] { return value(kEffect, kEffectType, 4) == kOwnRow; }));
    for (int n = 1; n <= 6; ++n)
        write(kEffect, param(n), 4, api().MAPI_getIndParamDefault(kEffect, param(n), 4, false, nullptr));

    PluginTest::PluginHost host;
    ASSERT_TRUE(host.load(api(), QStringLiteral(RX8C_VCADYN_PLUGIN))) << host.logged.join('\n').toStdString();
    host.main.resize(700, 300);
    host.main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.main));
    QWidget* opened = nullptr;
    const int stored = console.storedChanges();
    ASSERT_EQ(host.services.CS_startWidget(&kEditorGuid, 5, &opened, 0, 1), kOk);
    QPointer<QWidget> window = opened;
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dyn31s [Unit 5] [Locked]"));
    QTest::qWait(200);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(console.storedChanges(), stored) << "looking writes nothing";

    auto* ratio = window->findChild<CDial*>(QStringLiteral("vcad_ratioDial"));
    ASSERT_NE(ratio, nullptr);
    const int before = value(kEffect, param(5), 4);
    QTest::keyClick(ratio, Qt::Key_Up);
    EXPECT_EQ(value(kEffect, param(5), 4), before + 1);
    EXPECT_TRUE(PluginTest::consoleHolds(kEffect, param(5), 4, before + 1));
    ASSERT_EQ(api().MAPI_performUndoRedo(true), kOk);
    EXPECT_TRUE(PluginTest::consoleHolds(kEffect, param(5), 4, before));

    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int scale : {1, 2}) {
        QPixmap picture(window->size() * scale);
        picture.setDevicePixelRatio(scale);
        window->render(&picture);
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/vcadyn@%1.png").arg(scale)));
    }

    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectType, 4, kOtherRow));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window.isNull(); }));
    host.plugins.shutdown();
}

} // namespace
