// The whole road: the host loads the plug-in from its module, another window
// asks the client services for the mute-group assign editor, the window opens
// bound to the memory API, a click on a cell reaches the test console, and
// the window is kept as a picture beside the test build.

#include "tests/plugins/muteassign/mutetestsupport.h"

#include "host/clientservices.h"
#include "host/editorpluginhost.h"
#include "host/mainwindow.h"
#include "tests/plugins/common/windowpicture.h"


namespace {

using namespace MuteTest;

const QUuid kMuteEditor(0xECBC421C, 0xA96B, 0x47A8, 0x86, 0x0F, 0xC6, 0xDB, 0x13, 0x31, 0x31, 0x40);

TEST(MuteEndToEnd, OpenedThroughTheHostTheWindowEditsTheConsoleMemory)
{
    ASSERT_NE(session().api(), nullptr);
    clearMuteMemory();

    MainWindow main;
    HostClientServices services(&main);
    QStringList logged;
    EditorPluginHost plugins([&logged](const QString& line) { logged.append(line); });
    plugins.setContext(&api(), &services);
    plugins.attach(services);
    ASSERT_TRUE(plugins.loadPlugin(QStringLiteral(RX8C_MUTEGROUP_PLUGIN))) << logged.join('\n').toStdString();
    ASSERT_TRUE(plugins.hasEditor(kMuteEditor));
    main.resize(1200, 700);
    main.show();

    QWidget* window = nullptr;
    ASSERT_EQ(services.CS_startWidget(&kMuteEditor, 1, &window, 0, 1), kOk);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("MuteGroupAssign"));
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();

    auto* grid = window->findChild<CGrid*>(QStringLiteral("mutg_in_cGrid"));
    ASSERT_NE(grid, nullptr);
    const int received = session().console().receivedCount();
    clickCell(*grid, 12, 6);
    EXPECT_EQ(value(kInputMute, 12), 0x40);
    EXPECT_TRUE(consoleHolds(kInputMute, 12, 0x40));
    EXPECT_GT(session().console().receivedCount(), received);

    // A lived-in state for the picture: masters, assigns and mute-safe
    // switches on both sides.
    write(kSceneMuteMaster, 0, 1);
    write(kSceneMuteMaster, 2, 1);
    for (short channel = 0; channel < 12; ++channel)
        write(kInputMute, channel, (1 << (channel % 8)) | (channel < 6 ? 1 : 0));
    write(kInputMute, 13, 0x0C);
    write(kMuteSafeInput, 3, 1);
    write(kMuteSafeInput, 4, 1);
    for (short channel = 0; channel < 8; ++channel)
        write(kMixGroup, channel, 1 << (7 - channel));
    write(kMatrixGroup, 0, 0x03);
    write(kStereoGroup, 2, 0x80);
    write(kMuteSafeMix, 8, 1);
    ASSERT_NO_FATAL_FAILURE(PluginTest::keepWindowPicture(*window, QSize(682, 550), QStringLiteral(RX8C_ARTEFACT_DIR),
                                                           QStringLiteral("muteassign.png")));

    plugins.shutdown();
}

} // namespace
