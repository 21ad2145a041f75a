// compressor_plugin as the host loads it: opened through the host's plug-in
// loader on a unit that the test console runs DYN45S on, the ratio dial
// writes the unit's parameter to the console, the console's gain reduction
// moves the left meter, and pictures of the window are kept beside the test
// build. In the running host with its test console, Windows > Effect Units
// and an effect recalled on the console open the editor of the unit that
// runs DYN45S.

#include "tests/plugins/common/addoneffecttestsupport.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/meters/cpixmapmeter.h"
#include "parambind/imemapixtnd.h"
#include "testconsole/consolestreams.h"
#include "mixcore/link/coding/functioncoding.h"
#include "tests/plugins/common/meterhosttest.h"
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

// The running host online with its test console; the console enables DYN45S
// and runs it on one unit, the others run a built-in effect.
class CompressorInTheHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(host.start());
        host.session()->mainWindow()->resize(900, 600);
        host.session()->mainWindow()->show();
        ASSERT_NO_FATAL_FAILURE(onConsole(kEffectAddOnEnable, 0, kOwnRow, 1));
        for (short unit = 0; unit < 8; ++unit) {
            ASSERT_NO_FATAL_FAILURE(onConsole(kEffect, kEffectUtility, unit, 1));
            ASSERT_NO_FATAL_FAILURE(onConsole(kEffect, kEffectType, unit, unit == kRunning ? kOwnRow : kOtherRow));
        }
    }
    void TearDown() override { host.stop(); }

    // A change made on the console, once the editor holds it.
    void onConsole(short element, short parameter, short channel, int v)
    {
        ASSERT_TRUE(host.console->changeOnConsole(element, parameter, channel, v));
        ASSERT_TRUE(TestWait::waitUntil([&] { return host.memory(element, parameter, channel) == v; }));
    }
    // An effect library function worked on the console: number, unit.
    void effectFunctionOnConsole(const char* name, std::uint16_t number, std::uint16_t unit)
    {
        NS_SyncUtil::TFunctionMsg function;
        function.name = name;
        function.kind = "EFFECT__";
        function.pairs = {number, unit};
        ASSERT_EQ(host.console->libraryChangeOnConsole(function), 0) << name;
    }
    // The shown single-compressor windows.
    static QList<QWidget*> editors()
    {
        QList<QWidget*> shown;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("DYN45S") && w->isVisible())
                shown << w;
        return shown;
    }

    static constexpr short kRunning = 2;
    TestConsoleHost host;
};

TEST_F(CompressorInTheHost, WindowsEffectUnitsOpensTheEditorOfTheUnitThatRunsIt)
{
    QMenu* windows = host.session()->mainWindow()->windowsMenu();
    QMenu* units = windows->findChild<QMenu*>(QStringLiteral("effectUnitsMenu"));
    ASSERT_NE(units, nullptr);
    emit units->aboutToShow();
    for (int unit = 0; unit < 8; ++unit) {
        QAction* entry =
            PluginTest::menuEntry(windows, {QStringLiteral("Effect Units"), QStringLiteral("Unit %1").arg(unit + 1)});
        ASSERT_NE(entry, nullptr) << unit;
        EXPECT_EQ(entry->isEnabled(), unit == kRunning) << unit;
    }

    const int before = host.console->receivedCount();
    PluginTest::menuEntry(windows, {QStringLiteral("Effect Units"), QStringLiteral("Unit 3")})->trigger();
    ASSERT_EQ(editors().size(), 1);
    QPointer<QWidget> window = editors().first();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dyn45s [Unit 3] [Locked]"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    MeterHostTest::keep(window, QStringLiteral("compressor-host"));
    // The window edits unit 2.
    auto* ratio = window->findChild<CDial*>(QStringLiteral("sscmp_ratioDial"));
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(MeterHostTest::changesReceived(*host.console, before), QStringList {}) << "looking writes nothing";
    const int was = host.memory(kEffect, param(2), kRunning);
    QTest::keyClick(ratio, was < 4 ? Qt::Key_Up : Qt::Key_Down);
    const int turned = host.memory(kEffect, param(2), kRunning);
    EXPECT_NE(turned, was);
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return host.console->consoleValue(kEffect, param(2), kRunning) == turned; }));

    // The entry again raises the open window instead of making a second one.
    PluginTest::menuEntry(windows, {QStringLiteral("Effect Units"), QStringLiteral("Unit 3")})->trigger();
    EXPECT_EQ(editors(), QList<QWidget*> {window.data()});
}

TEST_F(CompressorInTheHost, AnEffectRecalledOnTheConsoleOpensTheEditorOfItsUnit)
{
    // Entry 60 holds DYN45S on both sides: the console stores the unit that
    // runs it, and the editor follows.
    constexpr std::uint16_t kEntry = 60;
    constexpr std::uint16_t kPreset = 1;
    ASSERT_NO_FATAL_FAILURE(effectFunctionOnConsole("LibStr__", kEntry, kRunning));
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_TRUE(editors().isEmpty()) << "a store opens nothing";

    // A built-in effect recalled into unit 4 has no editor to open.
    ASSERT_NO_FATAL_FAILURE(effectFunctionOnConsole("LibRcl__", kPreset, 4));
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return host.memory(kEffect, kEffectType, 4) == host.console->consoleValue(kEffect, kEffectType, 4); }));
    EXPECT_NE(host.memory(kEffect, kEffectType, 4), kOwnRow);
    EXPECT_TRUE(editors().isEmpty());

    // The entry recalled into unit 5 puts DYN45S there and opens its editor.
    ASSERT_NO_FATAL_FAILURE(effectFunctionOnConsole("LibRcl__", kEntry, 5));
    ASSERT_TRUE(TestWait::waitUntil([&] { return editors().size() == 1; }));
    EXPECT_EQ(host.memory(kEffect, kEffectType, 5), kOwnRow);
    QWidget* window = editors().first();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dyn45s [Unit 6] [Locked]"));
    auto* ratio = window->findChild<CDial*>(QStringLiteral("sscmp_ratioDial"));
    ASSERT_NE(ratio, nullptr);
    // It edits unit 5.
    const int was = host.memory(kEffect, param(2), 5);
    QTest::keyClick(ratio, was < 4 ? Qt::Key_Up : Qt::Key_Down);
    const int turned = host.memory(kEffect, param(2), 5);
    EXPECT_NE(turned, was);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kEffect, param(2), 5) == turned; }));
}

} // namespace
