// The whole road: the host program runs with its test console, loads the
// graphic-EQ plug-in from its plug-in folder and lists its views; Windows >
// GEQ Editor > Active Unit opens the window, its unit buttons select the
// editor's GEQ, a fader edit reaches the console and undoes, a console
// change shows, a locked view comes back on its unit from a saved session,
// and the window is kept as a picture beside the test build.

#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/windowpicture.h"

#include "host/clientservices.h"
#include "host/editorpluginhost.h"
#include "host/mainwindow.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "tests/common/waituntil.h"

#include <QAction>
#include <QDataStream>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

const QUuid kGEQEditor(0x0C7E9F91, 0x94A8, 0x4EE9, 0xA1, 0xF8, 0x93, 0x45, 0x24, 0xDF, 0x27, 0xD8);
constexpr short kGEQ = 115;
constexpr short kGEQGain1 = 4;
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectGEQ = 36;

template <class Widget>
Widget* child(QWidget* window, const char* name)
{
    return window->findChild<Widget*>(QString::fromLatin1(name));
}

int shownUnit(QWidget* window)
{
    auto* on = child<COnOffButton>(window, "geq_on_off_switch");
    return on ? on->ownAddress().channel : -1;
}

class GEQEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(host.start());
        ASSERT_TRUE(host.session()->editorPlugins()->hasEditor(kGEQEditor))
            << host.session()->editorPlugins()->messages().join('\n').toStdString();
        host.session()->mainWindow()->resize(900, 600);
        host.session()->mainWindow()->show();
    }
    void TearDown() override { host.stop(); }

    QAction* menuEntry(const QStringList& path)
    {
        QList<QAction*> actions = host.session()->mainWindow()->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& level : path) {
            found = nullptr;
            for (QAction* a : actions)
                if (a->text().remove(QLatin1Char('&')) == level)
                    found = a;
            if (!found)
                return nullptr;
            actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
        }
        return found;
    }
    QWidget* openWindow(const QString& title)
    {
        for (QMdiSubWindow* sub : host.session()->mainWindow()->workspace()->subWindowList())
            if (sub->widget() && sub->widget()->windowTitle() == title && !sub->isHidden())
                return sub->widget();
        return nullptr;
    }

    TestConsoleHost host;
};

TEST_F(GEQEndToEnd, TheViewsSitInTheWindowsMenus)
{
    QAction* active = menuEntry({QStringLiteral("Windows"), QStringLiteral("GEQ Editor"), QStringLiteral("Active Unit")});
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    EXPECT_NE(menuEntry({QStringLiteral("Windows"), QStringLiteral("GEQ Editor"), QStringLiteral("Additional View")}),
              nullptr);
    QStringList titles;
    PluginTest::allEditorsEntry(*host.session()->mainWindow(), QString(), &titles);
    for (const char* title : {"GEQ Editor (Active Unit)", "GEQ Editor (Additional View)", "GEQ Editor (1)",
                              "GEQ Editor (7)", "GEQ Editor (20)"})
        EXPECT_TRUE(titles.contains(QLatin1String(title))) << title << titles.join('|').toStdString();
    EXPECT_FALSE(titles.contains(QStringLiteral("GEQ LINKING")));
}

TEST_F(GEQEndToEnd, TheActiveUnitViewEditsTheSelectedGEQOnTheConsole)
{
    ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectGEQ, 0, 0));
    ASSERT_TRUE(TestWait::waitUntil([&] { return host.memory(kBackupKeySelect, kKeySelectGEQ, 0) == 0; }));
    QAction* active = menuEntry({QStringLiteral("Windows"), QStringLiteral("GEQ Editor"), QStringLiteral("Active Unit")});
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(host.console->waitUntilDelivered(2000));
    const int receivedBefore = host.console->receivedCount();
    active->trigger();
    QWidget* window = nullptr;
    ASSERT_TRUE(TestWait::waitUntil([&] { return (window = openWindow(QStringLiteral("GEQ Editor"))) != nullptr; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(TestWait::waitUntil([&] { return shownUnit(window) == 0; }));
    // Looking writes nothing.
    QTest::qWait(300);
    EXPECT_EQ(host.console->receivedCount(), receivedBefore);

    // A unit button selects the editor's GEQ; the window follows it.
    QTest::mouseClick(child<COnOffButton>(window, "module_5"), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(host.memory(kBackupKeySelect, kKeySelectGEQ, 0), 4);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kBackupKeySelect, kKeySelectGEQ, 0) == 4; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(window) == 4; }));

    // Fader 1 edits band 1 of GEQ 5 on the console; undo takes it back.
    QList<CFader*> faders = child<QWidget>(window, "fader_scale_bgnd")->findChildren<CFader*>();
    ASSERT_EQ(faders.size(), 31);
    CFader* first = faders.first();
    const int before = host.memory(kGEQ, kGEQGain1, 4);
    first->setFocus();
    QTest::keyClick(first, before >= 100 ? Qt::Key_Down : Qt::Key_Up);
    const int after = host.memory(kGEQ, kGEQGain1, 4);
    EXPECT_NE(after, before);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kGEQ, kGEQGain1, 4) == after; }));
    ASSERT_EQ(host.session()->memApiHost()->undo(), kOk);
    EXPECT_EQ(host.memory(kGEQ, kGEQGain1, 4), before);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kGEQ, kGEQGain1, 4) == before; }));

    // The console moves band 16: the window's fader follows.
    ASSERT_TRUE(host.console->changeOnConsole(kGEQ, kGEQGain1 + 15, 4, -75));
    EXPECT_TRUE(TestWait::waitUntil([&] { return faders[15]->value() == -75; }));

    // A console change of the selected GEQ moves the window.
    ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectGEQ, 0, 2));
    EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(window) == 2; }));

    // A lived-in unit for the picture.
    for (int band = 0; band < 31; ++band)
        ASSERT_TRUE(host.console->changeOnConsole(kGEQ, static_cast<short>(kGEQGain1 + band), 2,
                                                  (band % 7 - 3) * 25));
    EXPECT_TRUE(TestWait::waitUntil([&] { return faders[30]->value() == (30 % 7 - 3) * 25; }));
    QTest::qWait(200);
    PluginTest::saveWindowPicture(*window, QStringLiteral(RX8C_ARTEFACT_DIR), QStringLiteral("graphiceq-window"));
}

TEST_F(GEQEndToEnd, ALockedViewComesBackOnItsUnitFromASession)
{
    HostClientServices* services = host.session()->clientServices();
    QWidget* locked = nullptr;
    ASSERT_EQ(services->CS_startWidget(&kGEQEditor, 22, &locked, 0, 1), kOk);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->windowTitle(), QStringLiteral("GEQ Editor [Locked]"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(locked));
    QTest::mouseClick(child<COnOffButton>(locked, "module_12"), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(TestWait::waitUntil([&] { return shownUnit(locked) == 11; }));
    const int selected = host.memory(kBackupKeySelect, kKeySelectGEQ, 0);

    QByteArray saved;
    {
        QDataStream out(&saved, QIODevice::WriteOnly);
        ASSERT_EQ(services->CS_saveViaStream(out), kOk);
    }
    ASSERT_EQ(services->CS_closeWidget(locked), kOk);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QDataStream in(saved);
    ASSERT_EQ(services->CS_loadViaStream(in), kOk);
    QWidget* restored = nullptr;
    ASSERT_EQ(services->CS_findWidget(&kGEQEditor, 22, &restored), kOk);
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(restored) == 11; }));
    EXPECT_TRUE(child<COnOffButton>(restored, "module_12")->isChecked());
    EXPECT_EQ(host.memory(kBackupKeySelect, kKeySelectGEQ, 0), selected);
}

} // namespace
