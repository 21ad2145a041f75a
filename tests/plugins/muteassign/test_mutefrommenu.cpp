// The running host, offline: it loads the plug-ins built next to it, lists
// the mute-group assign editor under Windows > All Editors (it has no menu
// path of its own), opens it from there, a click on the window edits the
// editor's own copy of the console memory, and a clear button shows its on
// look after a click.

#include "host/memapihost.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/imemapi.h"
#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/muteassign/mutetestsupport.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr short kInputMute = 51;
constexpr short kMuteAssign = 0;

TEST(MuteFromMenu, OfflineTheWindowOpensFromAllEditorsAndEdits)
{
    PluginTest::OfflineHost host;
    HostSession& session = host.session();
    ASSERT_NE(session.memApiHost(), nullptr);
    IMemAPI* api = session.memApiHost()->memApi();
    ASSERT_NE(api, nullptr);
    ASSERT_NE(session.editorPlugins(), nullptr);

    QAction* entry = PluginTest::allEditorsEntry(*session.mainWindow(), QStringLiteral("Mute Assign"));
    ASSERT_NE(entry, nullptr) << "no Mute Assign under Windows > All Editors";
    entry->trigger();
    QWidget* window = PluginTest::visibleWidget(QStringLiteral("MuteGroupAssign"));
    ASSERT_NE(window, nullptr);
    // A second choice raises the same window.
    entry->trigger();
    int count = 0;
    for (QWidget* w : QApplication::allWidgets())
        count += w->objectName() == QLatin1String("MuteGroupAssign");
    EXPECT_EQ(count, 1);

    auto* grid = window->findChild<CGrid*>(QStringLiteral("mutg_in_cGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const int before = api->MAPI_getIndParam(kInputMute, kMuteAssign, 5, false, nullptr);
    const QPoint centre((grid->cellLeft(5) + grid->cellRight(5)) / 2, (grid->cellTop(2) + grid->cellBottom(2)) / 2);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(api->MAPI_getIndParam(kInputMute, kMuteAssign, 5, false, nullptr), before ^ 0x4);

    // A clear button asks, and stays in its on look after the click.
    auto* clear = window->findChild<COnOffButton*>(QStringLiteral("mutg_in_clear4"));
    ASSERT_NE(clear, nullptr);
    MuteTest::QuestionAnswer no;
    no.answerNext(QMessageBox::No);
    QTest::mouseClick(clear, Qt::LeftButton);
    ASSERT_TRUE(no.asked);
    EXPECT_EQ(no.text, QStringLiteral("Clear MUTE MASTER 4 Assigns?"));
    EXPECT_TRUE(clear->isChecked());
    ASSERT_TRUE(MuteTest::trackingLookEnded(*clear));
    EXPECT_TRUE(MuteTest::showsItsOnLook(*clear));
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/muteassign_clear_on.png")));
    session.shutdown();
}

} // namespace
