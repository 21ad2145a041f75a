// vcadyn_plugin as the host loads it: opened through the host's plug-in
// loader on a unit that the test console runs DYN31S on, its dials write the
// unit's parameters to the console, and the window closes when the console
// gives the unit another effect; pictures of the strip are kept beside the
// test build.

#include "tests/plugins/common/addoneffecttestsupport.h"

#include "mixwidgets/controls/cdial.h"
#include "host/memapihost.h"
#include "tests/plugins/common/pluginhosttest.h"

#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace AddOnEffectTest;

// The same row and editor id as in the form tests of the VCA compressor.
constexpr int kOwnRow = 55;
const QUuid kEditorGuid(0xB69B8F74, 0x7784, 0x47C6, 0x9E, 0x27, 0x27, 0x15, 0x6E, 0x0D, 0x2B, 0x32);

TEST(VcadynEndToEnd, OpenedThroughTheHostTheStripEditsItsUnitAndClosesWithItsEffect)
{
    ASSERT_NE(session().api(), nullptr);
    // No unit is given here: unit 4 is switched to the effect through the console below, and the
    // wait lets the type reach the memory API before the parameters are written.
    runEffectOn(kOwnRow, 6, {});
    TestConsole& console = session().console();
    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectUtility, 4, 1));
    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectType, 4, kOwnRow));
    ASSERT_TRUE(TestWait::waitUntil([] { return value(kEffect, kEffectType, 4) == kOwnRow; }));
    // Writing the defaults explicitly gives the ratio step below a known starting value.
    for (int n = 1; n <= 6; ++n)
        write(kEffect, param(n), 4, api().MAPI_getIndParamDefault(kEffect, param(n), 4, false, nullptr));

    PluginTest::PluginHost host;
    ASSERT_TRUE(host.load(api(), QStringLiteral(RX8C_VCADYN_PLUGIN))) << host.logged.join('\n').toStdString();
    host.main.resize(700, 300);
    host.main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.main));
    QWidget* opened = nullptr;
    // Once the console has settled, its count of stored changes is taken, so any write caused by
    // opening the window shows up as a difference.
    ASSERT_TRUE(PluginTest::consoleSettled());
    const int stored = console.storedChanges();
    // Sub-id 5 names unit 4, which the title reports as "Unit 5".
    ASSERT_EQ(host.services.CS_startWidget(&kEditorGuid, 5, &opened, 0, 1), kOk);
    QPointer<QWidget> window = opened;
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dyn31s [Unit 5] [Locked]"));
    // The pause lets any writes from opening arrive, and it checks that the window stays open
    // meanwhile.
    QTest::qWait(200);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(console.storedChanges(), stored) << "looking writes nothing";

    auto* ratio = window->findChild<CDial*>(QStringLiteral("vcad_ratioDial"));
    ASSERT_NE(ratio, nullptr);
    const int before = value(kEffect, param(5), 4);
    QTest::keyClick(ratio, Qt::Key_Up);
    PluginTest::letStepUndoSettle();
    EXPECT_EQ(value(kEffect, param(5), 4), before + 1);
    EXPECT_TRUE(PluginTest::consoleHolds(kEffect, param(5), 4, before + 1));
    // Undo has to put the console back at the value from before the key press, not only the
    // editor's copy.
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

    // Giving unit 4 another effect on the console makes the window close itself, which turns the
    // QPointer null.
    ASSERT_TRUE(console.changeOnConsole(kEffect, kEffectType, 4, kOtherRow));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window.isNull(); }));
    host.plugins.shutdown();
}

} // namespace

namespace {

// The running host with the test console as its console, with a preference
// folder of its own.
class ConsoleHost {
public:
    // The old XDG_CONFIG_HOME is saved before it is pointed at the temporary folder, so the host
    // keeps its preferences there. The destructor restores it only after the session is gone.
    ConsoleHost()
        : m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        HostOptions options;
        options.console = HostOptions::Console::Test;
        m_session = std::make_unique<HostSession>(options);
        m_session->start();
    }
    ~ConsoleHost()
    {
        // The session is shut down and destroyed before the environment is restored, so it never
        // sees the old preference folder while running.
        m_session->shutdown();
        m_session.reset();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    HostSession& session() { return *m_session; }

private:
    QTemporaryDir m_config;
    QByteArray m_oldConfig;
    std::unique_ptr<HostSession> m_session;
};

TEST(EffectUnitEditor, TheMenuAndTheConsolesRequestOpenTheEditorOfTheEffectTheUnitRuns)
{
    ConsoleHost host;
    HostSession& hostSession = host.session();
    ASSERT_NE(hostSession.memApiHost(), nullptr);
    IMemAPI* hostApi = hostSession.memApiHost()->memApi();
    TestConsole* console = hostSession.testConsole();
    ASSERT_TRUE(hostApi && console);
    // The host's memory API reports 3 once it is online. Nothing is changed on the console before
    // then.
    ASSERT_TRUE(TestWait::waitUntil([&] { return hostApi->MAPI_online() == 3u; }));
    // An ASSERT inside the lambda only returns from the lambda, so each call is wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    const auto onConsole = [&](short element, short parameter, short channel, int v) {
        ASSERT_TRUE(console->changeOnConsole(element, parameter, channel, v));
        ASSERT_TRUE(TestWait::waitUntil(
            [&] { return hostApi->MAPI_getIndParam(element, parameter, channel, false, nullptr) == v; }));
    };
    // The add-on effect is enabled. Unit 4 runs it, while unit 1 runs a built-in effect, the case
    // that must open no editor.
    ASSERT_NO_FATAL_FAILURE(onConsole(kEffectAddOnEnable, 0, kOwnRow, 1));
    ASSERT_NO_FATAL_FAILURE(onConsole(kEffect, kEffectUtility, 4, 1));
    ASSERT_NO_FATAL_FAILURE(onConsole(kEffect, kEffectType, 4, kOwnRow));
    ASSERT_NO_FATAL_FAILURE(onConsole(kEffect, kEffectType, 1, kOtherRow));

    QMenu* windows = hostSession.mainWindow()->windowsMenu();
    // Menu entries count units from 1: "Unit 5" is unit 4 and "Unit 2" is unit 1.
    QAction* unit5 = PluginTest::menuEntry(windows, {QStringLiteral("Effect Units"), QStringLiteral("Unit 5")});
    QAction* unit2 = PluginTest::menuEntry(windows, {QStringLiteral("Effect Units"), QStringLiteral("Unit 2")});
    ASSERT_TRUE(unit5 && unit2);
    QMenu* units = windows->findChild<QMenu*>(QStringLiteral("effectUnitsMenu"));
    ASSERT_NE(units, nullptr);
    // The enabled states are set when the menu is about to show, so the signal is emitted by hand
    // before they are read.
    emit units->aboutToShow();
    EXPECT_TRUE(unit5->isEnabled());
    EXPECT_FALSE(unit2->isEnabled()) << "a built-in effect has no editor";

    unit5->trigger();
    QPointer<QWidget> window = PluginTest::visibleWidget(QStringLiteral("DYN31S"));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dyn31s [Unit 5] [Locked]"));
    QTest::qWait(50);
    ASSERT_FALSE(window.isNull());
    // The editor sits inside a parent window, and closing that parent destroys it.
    window->parentWidget()->close();
    ASSERT_TRUE(TestWait::waitUntil([&] { return window.isNull(); }));

    // The console's request for unit 4's editor, as the memory API makes it.
    IClientServices* services = hostApi->MAPI_cs();
    ASSERT_NE(services, nullptr);
    const QUuid effectUnitEditor(0xBDCCE7BE, 0x08B7, 0x4E95, 0xA5, 0xB7, 0xA2, 0x96, 0x5B, 0xC8, 0xF3, 0xDD);
    QWidget* opened = nullptr;
    // Sub-id 0x4005 opens the same window as the "Unit 5" menu entry. 0x4002 asks for unit 2's
    // editor, but that unit runs a built-in effect.
    ASSERT_EQ(services->CS_startWidget(&effectUnitEditor, 0x4005, &opened, 0, 1), kOk);
    window = opened;
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->objectName(), QStringLiteral("DYN31S"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Dyn31s [Unit 5] [Locked]"));
    // A unit running a built-in effect opens nothing; nor does a unit
    // number out of range.
    for (int subId : {0x4002, 0x4000, 0x4009}) {
        opened = nullptr;
        EXPECT_NE(services->CS_startWidget(&effectUnitEditor, subId, &opened, 0, 1), kOk) << subId;
        EXPECT_EQ(opened, nullptr) << subId;
    }
}

} // namespace
