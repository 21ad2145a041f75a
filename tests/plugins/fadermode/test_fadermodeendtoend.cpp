// The whole road: the host runs with its test console as "--console test"
// runs it and loads the plug-ins built next to it; Windows > Utility > Fader
// Mode Assign opens the window through the host's client services, bound to
// the memory API online; choosing a mix in a cell reaches the test console
// and the cell shows the mix's name; the window is kept as a picture beside
// the test build (at 200 % too, as QT_SCALE_FACTOR=2 runs it). Offline, the
// window edits the editor's own copy of the memory.

#include "tests/host/testconsolehost.h"

#include "host/editorpluginhost.h"
#include "host/mainwindow.h"
#include "mixwidgets/popup/cpopup.h"
#include "mixwidgets/popup/cpopupitem.h"
#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/shortname.h"
#include "tests/plugins/common/windowpicture.h"

#include <QFrame>
#include <QLabel>
#include <QTest>

namespace {

constexpr short kNameInputChannel = 132;
constexpr short kNameMixModule = 140;
constexpr short kDCAName = 113;
constexpr short kSetupDCAAssign = 157;
constexpr short kSetupMonitor = 267;
constexpr short kMachineAssign = 8;
constexpr short kStinFxrtnAssign = 10;
constexpr short kSTBAssign = 15;

const QUuid kFaderModeEditor(0xC82E581C, 0x517A, 0x41AC, 0xB2, 0x62, 0xE7, 0x00, 0x26, 0xAB, 0x38, 0x37);
const QStringList kMenuPath {QStringLiteral("Utility"), QStringLiteral("Fader Mode Assign")};

// Cell i's pop-up and label.
struct Cell {
    CPopup* popup = nullptr;
    QLabel* label = nullptr;
};

Cell cellOf(QWidget& window, int i)
{
    const QList<QFrame*> frames = window.findChildren<QFrame*>(QStringLiteral("baseFrame"));
    if (i >= frames.size())
        return {};
    return {frames.at(i)->findChild<CPopup*>(), frames.at(i)->findChild<QLabel*>()};
}

class FaderModeEndToEnd : public ::testing::Test {
protected:
    void TearDown() override { host.stop(); }

    void write(short element, short parameter, short channel, int value)
    {
        ASSERT_EQ(host.api->MAPI_setIndParam(element, parameter, channel, value,
                                             host.api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole),
                  kOk);
    }

    QWidget* openFromMenu()
    {
        QAction* entry = PluginTest::menuEntry(host.session()->mainWindow()->windowsMenu(), kMenuPath);
        EXPECT_NE(entry, nullptr) << "no Windows > Utility > Fader Mode Assign";
        if (!entry)
            return nullptr;
        entry->trigger();
        QWidget* window = PluginTest::visibleWidget(QStringLiteral("FaderModeAssign"));
        EXPECT_NE(window, nullptr);
        if (window)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    TestConsoleHost host;
};

TEST_F(FaderModeEndToEnd, OpenedFromTheUtilityMenuOnlineAChosenMixReachesTheConsoleAndShowsItsName)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    ASSERT_TRUE(host.session()->editorPlugins()->hasEditor(kFaderModeEditor))
        << host.session()->editorPlugins()->messages().join('\n').toStdString();
    write(kNameMixModule, 0, 0, PluginTest::packedName("MONA"));
    QWidget* window = openFromMenu();
    ASSERT_NE(window, nullptr);

    // Cell 10: bank B, fader 3. "MIX1" is the console's first mix.
    const Cell cell = cellOf(*window, 10);
    ASSERT_TRUE(cell.popup && cell.label);
    const int received = host.console->receivedCount();
    QTest::mouseClick(cell.popup, Qt::LeftButton);
    CPopupItem* menu = cell.popup->PopupItem();
    ASSERT_NE(menu, nullptr);
    const int position = int(cell.popup->labelList().indexOf(QStringLiteral("MIX1")));
    ASSERT_EQ(position, 66);
    cell.popup->setSelection(position);
    cell.popup->cancel();
    EXPECT_EQ(host.memory(kSetupDCAAssign, 2, 1), 66);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kSetupDCAAssign, 2, 1) == 66; }));
    EXPECT_GT(host.console->receivedCount(), received);
    EXPECT_TRUE(TestWait::waitUntil([&] { return cell.label->text() == QLatin1String("MONA"); }));

    // A lived-in state for the picture: names, assignments of every kind,
    // bank and stereo choices.
    const char* const inputs[] = {"KICK", "SNRE", "HAT", "TOM1", "TOM2", "OH L", "OH R", "BASS"};
    for (short channel = 0; channel < 8; ++channel) {
        write(kNameInputChannel, 0, channel, PluginTest::packedName(inputs[channel]));
        write(kSetupDCAAssign, channel, 0, 2 + channel);
    }
    write(kNameMixModule, 0, 1, PluginTest::packedName("MONB"));
    write(kDCAName, 0, 0, PluginTest::packedName("DRUM"));
    write(kDCAName, 0, 1, PluginTest::packedName("VOX"));
    const int bankB[] = {66, 67, 90, 91, 98, 99, 106, 107};
    for (short fader = 0; fader < 8; ++fader)
        if (fader != 2)
            write(kSetupDCAAssign, fader, 1, bankB[fader]);
    for (short fader = 0; fader < 8; ++fader)
        write(kSetupDCAAssign, fader, 2, 108 + fader);
    write(kSetupDCAAssign, kMachineAssign, 2, 1);
    write(kSetupDCAAssign, kStinFxrtnAssign, 1, 2);
    write(kSetupMonitor, kSTBAssign, 0, 1);
    const Cell last = cellOf(*window, 7);
    EXPECT_TRUE(TestWait::waitUntil([&] { return last.label->text() == QLatin1String("BASS"); }));
    ASSERT_NO_FATAL_FAILURE(
        PluginTest::saveWindowPicture(*window, QStringLiteral(RX8C_ARTEFACT_DIR), QStringLiteral("fadermode")));
}

TEST_F(FaderModeEndToEnd, OfflineTheWindowEditsTheEditorsOwnMemory)
{
    ASSERT_NO_FATAL_FAILURE(host.startOffline());
    QWidget* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    const Cell cell = cellOf(*window, 47);
    ASSERT_TRUE(cell.popup && cell.label);
    ASSERT_EQ(cell.popup->labelList().size(), 417);
    cell.popup->setSelection(int(cell.popup->labelList().indexOf(QStringLiteral("DCA8"))));
    EXPECT_EQ(host.memory(kSetupDCAAssign, 7, 5), 105);
}

} // namespace
