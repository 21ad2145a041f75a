// The running host, offline: it loads the plug-ins built next to it, lists
// the selective-recall editor under Windows > All Editors (its description
// has no menu path), opens it from there, and a click on the window edits
// the editor's own copy of the console memory.

#include "host/memapihost.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/imemapi.h"
#include "tests/plugins/common/pluginhosttest.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr short kSceneRecallSafeIn = 6;
constexpr short kRecallSafeOn = 0;

TEST(SelectiveRecallFromMenu, OfflineTheWindowOpensFromAllEditorsAndEdits)
{
    PluginTest::OfflineHost host;
    HostSession& session = host.session();
    ASSERT_NE(session.memApiHost(), nullptr);
    IMemAPI* api = session.memApiHost()->memApi();
    ASSERT_NE(api, nullptr);

    QStringList titles;
    QAction* entry =
        PluginTest::allEditorsEntry(*session.mainWindow(), QStringLiteral("SelectiveRecall Editor"), &titles);
    ASSERT_NE(entry, nullptr) << titles.join(QLatin1String(", ")).toStdString();
    entry->trigger();
    QWidget* window = PluginTest::visibleWidget(QStringLiteral("SelectiveRecall"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Selective Recall Safe Editor"));

    auto* labels = window->findChild<QWidget*>(QStringLiteral("input_labels_frame"));
    ASSERT_NE(labels, nullptr);
    auto* third = labels->findChild<COnOffButton*>(QStringLiteral("chsafe_onoff_3"));
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->isVisible());
    ASSERT_EQ(api->MAPI_getIndParam(kSceneRecallSafeIn, kRecallSafeOn, 2, false, nullptr), 0);
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(api->MAPI_getIndParam(kSceneRecallSafeIn, kRecallSafeOn, 2, false, nullptr), 1);
    session.shutdown();
}

} // namespace
