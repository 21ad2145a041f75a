// The running host, offline: it loads the plug-ins built next to it, lists
// the recall-safe editor under Windows > All Editors (its description has
// no menu path), opens it from there, and a click on the window edits the
// editor's own copy of the console memory.

#include "host/memapihost.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/imemapi.h"
#include "tests/plugins/common/pluginhosttest.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr short kSceneRecallSafeMaster = 5;
constexpr short kSetupRecallSafeMix = 252;
constexpr short kRecallSafeMode = 1;

TEST(SafetyFromMenu, OfflineTheWindowOpensFromAllEditorsAndEdits)
{
    PluginTest::OfflineHost host;
    HostSession& session = host.session();
    ASSERT_NE(session.memApiHost(), nullptr);
    IMemAPI* api = session.memApiHost()->memApi();
    ASSERT_NE(api, nullptr);

    QStringList titles;
    QAction* entry = PluginTest::allEditorsEntry(*session.mainWindow(), QStringLiteral("RecallSafe Editor"), &titles);
    ASSERT_NE(entry, nullptr) << titles.join(QLatin1String(", ")).toStdString();
    // The isolation dialog opens from the window only.
    EXPECT_FALSE(titles.contains(QStringLiteral("Output Isolation Setup"))) << titles.join(QLatin1String(", ")).toStdString();
    entry->trigger();
    QWidget* window = PluginTest::visibleWidget(QStringLiteral("RecallSafe"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // A fresh session starts in the selection mode SAFE, where "paste" works.
    EXPECT_EQ(api->MAPI_getIndParam(kSceneRecallSafeMaster, kRecallSafeMode, 0, false, nullptr), 0);
    auto* paste = window->findChild<COnOffButton*>(QStringLiteral("paste"));
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->isEnabled());

    // Mix 2's EQ: the whole channel gives way to the group.
    auto* grid = window->findChild<CGrid*>(QStringLiteral("output_safe_cGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(api->MAPI_getIndParam(kSetupRecallSafeMix, kRecallSafeMode, 1, false, nullptr), 1);
    QRect cell;
    grid->index2PixelRect(QPoint(1, 1), cell);
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(api->MAPI_getIndParam(kSetupRecallSafeMix, kRecallSafeMode, 1, false, nullptr), 2);
    session.shutdown();
}

} // namespace
