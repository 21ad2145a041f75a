// The whole road: the host runs offscreen with its test console ("--console
// test"), lists the output-port window under Windows > System and opens it
// through its client services; a source chosen in a pop-up reaches the test
// console, a source set on the console shows on a slot page, and the window
// is kept as a picture in both display modes.

#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/patchtestsupport.h"

#include "host/mainwindow.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/popup/cpopup.h"
#include "platform/host/hostinterfaces.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

using PatchTest::choose;

const QUuid kPortAttEditor(0x25E8C3A7, 0xE0A2, 0x4DBD, 0x94, 0x9E, 0xEA, 0x4D, 0xD8, 0x21, 0xE4, 0x61);
constexpr short kPatchInSlotOutSrc = 128;
constexpr short kNameInputChannel = 132;
constexpr short kPatchOutD2trSrc = 139;
constexpr short kNameMixModule = 140;
constexpr short kSetupOutPortPhase = 249;
constexpr short kBackupDIOSlot = 307;

int nameWord(const char (&name)[5])
{
    return (uchar(name[0]) << 24) | (uchar(name[1]) << 16) | (uchar(name[2]) << 8) | uchar(name[3]);
}

// The action of the menu path under the main window's menu bar.
QAction* menuEntry(MainWindow* main, const QStringList& path)
{
    QList<QAction*> actions = main->menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& level : path) {
        found = nullptr;
        for (QAction* action : actions)
            if (action->text().remove(QLatin1Char('&')) == level)
                found = action;
        if (!found)
            return nullptr;
        actions = found->menu() ? found->menu()->actions() : QList<QAction*> {};
    }
    return found;
}

// Keeps the window as a picture, named with its scale (run at 1 and at 2).
void keepPicture(QWidget* window, const QString& name)
{
    QCoreApplication::processEvents();
    const QImage picture = window->grab().toImage();
    EXPECT_EQ(picture.size(), window->size() * picture.devicePixelRatio());
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/%1@%2.png").arg(name).arg(qRound(picture.devicePixelRatio()))));
}

class PortAttEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(run.start()); }
    void TearDown() override { run.stop(); }
    int memory(short element, short parameter, short channel) { return run.memory(element, parameter, channel); }
    bool consoleHolds(short element, short parameter, short channel, int value)
    {
        return TestWait::waitUntil(
            [&] { return run.console->consoleValue(element, parameter, channel) == value; });
    }
    void write(short element, short parameter, short channel, int value)
    {
        ASSERT_EQ(run.api->MAPI_setIndParam(element, parameter, channel, value, run.api->MAPI_dirtyAllFlags(nullptr),
                                            IMemAPI::ePostToConsole),
                  kOk);
    }

    TestConsoleHost run;
};

TEST_F(PortAttEndToEnd, OpenedThroughTheHostTheWindowPatchesTheConsole)
{
    // Windows > System > Output Port Att.
    MainWindow* main = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MainWindow*>(w))
            main = m;
    ASSERT_NE(main, nullptr);
    EXPECT_NE(menuEntry(main, {QStringLiteral("Windows"), QStringLiteral("System"), QStringLiteral("Output Port Att")}),
              nullptr);

    IClientServices* services = run.api->MAPI_cs();
    ASSERT_NE(services, nullptr);
    QWidget* window = nullptr;
    ASSERT_EQ(services->CS_startWidget(&kPortAttEditor, 1, &window, 0, 1), kOk);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("OutputPortAtt"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->size(), QSize(941, 436));

    // Mix 5 chosen in D1L's pop-up reaches the console's output side (the
    // open choice grid is kept as a picture too).
    auto* d1l = window->findChild<CPopup*>(QStringLiteral("d2TrOut1LPatch"));
    ASSERT_NE(d1l, nullptr);
    QTest::mousePress(d1l, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(d1l->PopupItem(), nullptr);
    keepPicture(d1l->PopupItem(), QStringLiteral("portatt-sources"));
    QTest::mouseRelease(d1l, Qt::LeftButton, {}, QPoint(5, 5));
    d1l->cancel();
    choose(d1l, 5);
    EXPECT_EQ(memory(kPatchOutD2trSrc, 0, 0), 5);
    EXPECT_TRUE(consoleHolds(kPatchOutD2trSrc, 0, 0, 5));
    EXPECT_EQ(d1l->text(), QStringLiteral("MIX5"));

    // The console patches input channel 4's direct out to slot 1, port 1.
    ASSERT_TRUE(run.console->changeOnConsole(kPatchInSlotOutSrc, 0, 0, 40));
    auto* s1p1 = window->findChild<CPopup*>(QStringLiteral("patch1"));
    ASSERT_NE(s1p1, nullptr);
    EXPECT_TRUE(TestWait::waitUntil([&] { return s1p1->currentRawSelection() == 40; }));
    EXPECT_EQ(s1p1->text(), QStringLiteral("DIR CH4"));

    // A lived-in console for the pictures: names, sources, phases, levels
    // and cards.
    const struct {
        short element;
        short channel;
        const char (&name)[5];
    } names[] = {{kNameInputChannel, 3, "Kick"}, {kNameInputChannel, 0, "Vox1"}, {kNameMixModule, 4, "Mon5"},
                 {kNameMixModule, 0, "Wdg1"}};
    for (const auto& n : names)
        write(n.element, 0, n.channel, nameWord(n.name));
    write(kBackupDIOSlot, 0, 0, 12);
    write(kBackupDIOSlot, 0, 2, 18);
    write(135, 0, 0, 1);     // OMNI 1: mix 1
    write(127, 0, 1, 93);    // OMNI 2: CH1's insert out
    write(135, 0, 2, 188);   // OMNI 3: monitor L
    write(131, 0, 1, 37);    // D1R: CH1's direct out
    write(136, 1, 0, 5);     // slot 1 port 2: mix 5
    write(136, 0, 2, 33);    // slot 3 port 1: ST AL
    write(kSetupOutPortPhase, 0, 9, 1);
    write(kSetupOutPortPhase, 0, 42, 1);
    write(248, 0, 10, -3);
    write(248, 0, 105, -9);
    write(248, 0, 41, -6);
    ASSERT_TRUE(TestWait::waitUntil(
        [&] {
            auto* label = window->findChild<QLabel*>(QStringLiteral("d2TrOut1LChName"));
            return label && label->text() == QStringLiteral("Mon5");
        }));
    keepPicture(window, QStringLiteral("portatt-output"));

    auto* slotButton = window->findChild<COnOffButton*>(QStringLiteral("displayModeSlot"));
    ASSERT_NE(slotButton, nullptr);
    QTest::mouseClick(slotButton, Qt::LeftButton);
    ASSERT_TRUE(TestWait::waitUntil(
        [&] {
            auto* label = window->findChild<QLabel*>(QStringLiteral("chName1"));
            return label && label->text() == QStringLiteral("Kick");
        }));
    keepPicture(window, QStringLiteral("portatt-slot"));
}

// Offline: the host without a console opens the window from its menu entry,
// and a choice edits the editor's own copy of the console memory.
TEST(PortAttOffline, TheWindowOpensFromItsMenuAndPatchesTheEditorsMemory)
{
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    {
        HostSession host(HostOptions {});
        host.start();
        ASSERT_NE(host.memApiHost(), nullptr);
        IMemAPI* api = host.memApiHost()->memApi();
        ASSERT_NE(api, nullptr);
        QAction* entry = menuEntry(host.mainWindow(), {QStringLiteral("Windows"), QStringLiteral("System"),
                                                       QStringLiteral("Output Port Att")});
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("OutputPortAtt") && w->isVisible())
                window = w;
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        auto* d3r = window->findChild<CPopup*>(QStringLiteral("d2TrOut3RPatch"));
        ASSERT_NE(d3r, nullptr);
        choose(d3r, 100);
        EXPECT_EQ(api->MAPI_getIndParam(131, 0, 5, false, nullptr), 100);
        EXPECT_EQ(d3r->text(), QStringLiteral("INS CH8"));
        host.shutdown();
    }
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
