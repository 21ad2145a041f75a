// The preference plug-in as the host loads it: the built module's editor
// description and window; the battery levels; the version labels online and
// offline; edits that reach the console without an undo step and console
// changes that show; and the whole road in the running host: Windows >
// Utility > Preference opens it, online it shows the test console's battery
// and versions, looking sends nothing, offline the battery reads OFFLINE.
// The window is kept as a picture (at scale 1 and, in a second run, at 2).

#include "tests/parambind/stubmemapixtnd.h"
#include "tests/plugins/common/meterhosttest.h"
#include "tests/plugins/common/plugintestsupport.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapixtnd.h"

#include <QStackedWidget>

namespace {

using namespace PluginTest;
using namespace MeterHostTest;

// The editor id that the add-on's single editor description must carry.
const QUuid kPreferenceEditor(QStringLiteral("{32FED999-12EF-4F8B-B511-0E59689452B8}"));
constexpr short kSetupPreference = 146;
constexpr short kPreference = 0;
constexpr short kBackupBattery = 329;
constexpr short kBattery = 0;

const char* const kUnitLabels[] = {
    "lcd_versionLabel",       "main_LD_versionLabel",    "main_PR_versionLabel",    "panel_L_versionLabel",
    "panel_R_versionLabel",   "adIn_1_8_versionLabel",   "adIn_9_16_versionLabel",  "adIn_17_24_versionLabel",
    "adIn_25_32_versionLabel", "adIn_33_40_versionLabel", "adIn_41_48_versionLabel", "stin_versionLabel"};

// The preference controls and their channels of kSetupPreference.
struct Control {
    // The object name the window's child is looked up by.
    const char* name;
    // A decimal channel; the window's named address spells it as two upper-case hex digits.
    int channel;
};
// digitalIoErrorBtn and digitalIoErrorBtn2 share channel 17, so resetMemory writes that channel
// twice and the edits test expects one click to check both buttons.
const Control kControls[] = {
    {"linkLibProtectBtn", 14}, {"storeConfBtn", 9},       {"recallConfBtn", 10},      {"patchConfBtn", 11},
    {"stealPatchConfBtn", 12}, {"GRMeterLinkBtn", 23},    {"dcaMuteTargetPopup", 41}, {"timeCodeDropBtn", 16},
    {"digitalIoErrorBtn", 17}, {"midiIoErrotBtn", 18},    {"digitalIoErrorBtn2", 17},
};

// A memory API whose online word and unit versions the test chooses.
class VersionMemAPI : public StubMemAPIxtnd {
public:
    // Defaults to 3; the tests set it to 1 to get the state where the link is enabled but the
    // console is silent, which makes the window write "----".
    unsigned int MAPI_online() const override { return online; }
    // Fails for any unit without an entry and then leaves text untouched; a null text is allowed,
    // and the call still succeeds for a known unit.
    HResult MAPI_getSoftwareVersion(unsigned int unit, QString* text) override
    {
        if (!versions.contains(unit))
            return kFailure;
        if (text)
            *text = versions.value(unit);
        return kOk;
    }
    // A test changes this field after binding, then makes the window re-read it through a slot.
    unsigned int online = 3;
    // Unit number to version text, untrimmed so the test can check that the window trims it.
    QMap<unsigned int, QString> versions;
};

class PreferencePlugin : public AddOnTest {
protected:
    PreferencePlugin() : AddOnTest(QStringLiteral(RX8C_PREFS_PLUGIN)) {}
    // Zeroes every control's channel in the session memory, so each test starts from the same off
    // state.
    void resetMemory() override
    {
        for (const Control& c : kControls)
            sessionWrite(kSetupPreference, kPreference, short(c.channel), 0);
    }
    QString labelText(const char* name)
    {
        auto* label = child<CLabelDisplay>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // invokeMethod returns false when no slot of that name and argument type exists, so a renamed
    // slot fails here instead of doing nothing; callers wrap this in ASSERT_NO_FATAL_FAILURE
    // because the assertion only leaves this helper.
    void showOnline(bool online)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "slotOnlineChanged", Q_ARG(bool, online)));
    }
};

TEST_F(PreferencePlugin, DescribesThePreferenceUnderWindowsUtility)
{
    expectOneEditor(addOn, {.editor = kPreferenceEditor,
                            .title = QStringLiteral("Preference"),
                            .menuPath = QStringLiteral("&Windows[/]Utility[/]Preference"),
                            .menuGroup = 300,
                            .menuOrder = 1300,
                            .flags = 0xC000});
    expectWindowForOtherIndex(addOn, 5, QStringLiteral("Preference"));
}

TEST_F(PreferencePlugin, TheWindowHoldsItsControlsAtAFixedSizeWithTheBatteryHidden)
{
    QWidget* made = open(false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), QStringLiteral("Preference"));
    EXPECT_EQ(made->windowTitle(), QStringLiteral("Preference"));
    EXPECT_EQ(made->size(), QSize(374, 380));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(made->minimumSize(), made->maximumSize());
    EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
    ASSERT_NO_FATAL_FAILURE(expectModelessWindow(extensions(), addOn, kNotImplemented));

    for (const Control& c : kControls) {
        auto* control = child<COnOffButton>(c.name);
        ASSERT_NE(control, nullptr);
        // For example, channel 41 becomes "29" and channel 9 becomes "09".
        const QString channel = QString::number(c.channel, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        EXPECT_EQ(control->namedAddress(), channel + QStringLiteral("kSetupPreference/kPreference")) << c.name;
        // With undo disabled, a click leaves no undo step; the edits test checks this through
        // performUndoRedo.
        EXPECT_FALSE(control->isUndoEnable()) << c.name;
    }
    auto* popup = child<CPopup>("dcaMuteTargetPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->labels(), QStringLiteral("POST ONLY;PRE & POST"));

    auto* stack = child<QStackedWidget>("pageStack");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("warningDispPage1"));
    // The twelve unit labels plus system_versionLabel.
    EXPECT_EQ(made->findChildren<CLabelDisplay*>().size(), 13);
    auto* battery = child<StateDisplayWidget>("batteryDisplay");
    ASSERT_NE(battery, nullptr);
    // isVisibleTo is measured against the window, so this works while the window itself is not
    // shown.
    EXPECT_FALSE(battery->isVisibleTo(made));
}

TEST_F(PreferencePlugin, BatteryReadingsShowTheirLevels)
{
    ASSERT_NE(open(false), nullptr);
    auto* battery = child<StateDisplayWidget>("batteryDisplay");
    ASSERT_NE(battery, nullptr);
    const struct {
        int raw;
        int level;
    } cases[] = {{249, 0}, {250, 1}, {269, 1}, {270, 2}, {289, 2}, {290, 3}, {1024, 3}, {-5, 0}, {270, 2}, {2, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "slotUpdateBattery", Q_ARG(int, c.raw),
                                              Q_ARG(CSimpleNotifier*, nullptr)));
        EXPECT_EQ(battery->value(), c.level) << c.raw;
    }
}

TEST_F(PreferencePlugin, VersionsShowWhileTheConsoleIsPresentAndDashesOtherwise)
{
    VersionMemAPI api;
    api.versions = {{0, QStringLiteral(" V2.51  ")}, {1, QStringLiteral("V1.08   ")}};
    ASSERT_NE(open(false), nullptr);
    // Binding the window to the API fills the labels at once from MAPI_getSoftwareVersion.
    ASSERT_EQ(extensions()->EX_postInitialize(&api), kOk);

    // Blanks trimmed; the units without a version empty.
    EXPECT_EQ(labelText("system_versionLabel"), QStringLiteral("V2.51"));
    EXPECT_EQ(labelText("lcd_versionLabel"), QStringLiteral("V2.51"));
    EXPECT_EQ(labelText("main_LD_versionLabel"), QStringLiteral("V1.08"));
    // Units 2 to 11 have no entry, so the call fails and each of their labels stays empty. This
    // relies on kUnitLabels being ordered by unit number.
    for (std::size_t unit = 2; unit < std::size(kUnitLabels); ++unit)
        EXPECT_EQ(labelText(kUnitLabels[unit]), QString()) << kUnitLabels[unit];

    // The link enabled but the console silent: every label reads "----".
    api.online = 1;
    // The slot re-reads the online word, which is now 1, and every label then reads "----".
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "slotSoftVersionChanged"));
    EXPECT_EQ(labelText("system_versionLabel"), QStringLiteral("----"));
    for (const char* name : kUnitLabels)
        EXPECT_EQ(labelText(name), QStringLiteral("----")) << name;
    // api is local to this test body, so the window bound to it is deleted before api goes out of
    // scope.
    delete window.data();
}

TEST_F(PreferencePlugin, OnlineSignalsShowTheBatteryOnceAndOfflineHidesItWithDashes)
{
    VersionMemAPI api;
    ASSERT_NE(open(false), nullptr);
    ASSERT_EQ(extensions()->EX_postInitialize(&api), kOk);
    auto* battery = child<StateDisplayWidget>("batteryDisplay");
    auto* lcd = child<CLabelDisplay>("lcd_versionLabel");
    ASSERT_TRUE(battery && lcd);
    // The mark shows whether a later signal rewrites the label.
    lcd->setText(QStringLiteral("mark"));

    // Offline while hidden: nothing happens.
    ASSERT_NO_FATAL_FAILURE(showOnline(false));
    EXPECT_FALSE(battery->isVisibleTo(window));
    EXPECT_EQ(lcd->text(), QStringLiteral("mark"));
    // Online again and again: shown, the labels left alone.
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(showOnline(true));
    EXPECT_TRUE(battery->isVisibleTo(window));
    EXPECT_EQ(lcd->text(), QStringLiteral("mark"));
    // Lost: hidden, and the versions read "----".
    api.online = 1;
    // Offline only writes the dashes after the window has been online, and this time it does so
    // because online is 1.
    ASSERT_NO_FATAL_FAILURE(showOnline(false));
    EXPECT_FALSE(battery->isVisibleTo(window));
    EXPECT_EQ(lcd->text(), QStringLiteral("----"));
    delete window.data();
}

TEST_F(PreferencePlugin, EditsReachTheConsoleWithoutUndoAndConsoleChangesShow)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    IMemAPI& api = *programSession().api();
    // With the buffers emptied, a failing performUndoRedo below proves the click recorded no undo
    // step.
    api.MAPI_flushUndoBuffers();

    auto* recall = child<COnOffButton>("recallConfBtn");
    ASSERT_NE(recall, nullptr);
    QTest::mouseClick(recall, Qt::LeftButton);
    EXPECT_EQ(sessionMemory(kSetupPreference, kPreference, 10), 1);
    // The click reached both the session memory and the console.
    EXPECT_TRUE(sessionConsoleHolds(kSetupPreference, kPreference, 10, 1));
    EXPECT_NE(api.MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(sessionMemory(kSetupPreference, kPreference, 10), 1);

    // The two DIGITAL I/O ERROR buttons are one preference.
    auto* digital = child<COnOffButton>("digitalIoErrorBtn");
    auto* digital2 = child<COnOffButton>("digitalIoErrorBtn2");
    ASSERT_TRUE(digital && digital2);
    QTest::mouseClick(digital, Qt::LeftButton);
    EXPECT_TRUE(sessionConsoleHolds(kSetupPreference, kPreference, 17, 1));
    EXPECT_TRUE(digital->isChecked());
    EXPECT_TRUE(digital2->isChecked());
    // A change made on the console unchecks both buttons; waitUntil is needed because the change
    // arrives asynchronously.
    ASSERT_TRUE(sessionChangeOnConsole(kSetupPreference, kPreference, 17, 0));
    EXPECT_TRUE(TestWait::waitUntil([&] { return !digital->isChecked() && !digital2->isChecked(); }));

    auto* popup = child<CPopup>("dcaMuteTargetPopup");
    ASSERT_NE(popup, nullptr);
    // Value 1 selects the second entry of "POST ONLY;PRE & POST".
    ASSERT_TRUE(sessionChangeOnConsole(kSetupPreference, kPreference, 41, 1));
    EXPECT_TRUE(TestWait::waitUntil([&] { return popup->text() == QStringLiteral("PRE & POST"); }))
        << popup->text().toStdString();
    // Puts the shared session memory back to zero so that later tests start with every control
    // off.
    resetMemory();
}

class PreferenceEndToEnd : public ::testing::Test {
protected:
    // Stops the host even when a test ends early on a fatal assertion.
    void TearDown() override { host.stop(); }
    TestConsoleHost host;
};

TEST_F(PreferenceEndToEnd, TheMenuOpensTheWindowWhichEditsAndShowsTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    TestConsole& console = *host.console;
    MainWindow* main = host.session()->mainWindow();
    QAction* entry = menuEntry(main->windowsMenu(), {QStringLiteral("Utility"), QStringLiteral("Preference")});
    ASSERT_NE(entry, nullptr);
    // This count is the baseline for changesReceived, which proves that opening and looking sent
    // no change.
    const int before = console.receivedCount();
    entry->trigger();
    QWidget* window = visibleWidget(QStringLiteral("Preference"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    auto* battery = window->findChild<StateDisplayWidget*>(QStringLiteral("batteryDisplay"));
    auto* lcd = window->findChild<CLabelDisplay*>(QStringLiteral("lcd_versionLabel"));
    ASSERT_TRUE(battery && lcd);
    // A raw reading of 280 lies in the 270 to 289 band, so the battery shows level 2.
    ASSERT_TRUE(console.changeOnConsole(kBackupBattery, kBattery, 0, 280));
    EXPECT_TRUE(TestWait::waitUntil([&] { return battery->isVisibleTo(window) && battery->value() == 2; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return lcd->text() == QStringLiteral("V2.51"); }))
        << lcd->text().toStdString();
    // Keeps a picture of the window under the name "prefs".
    keep(window, QStringLiteral("prefs"));
    // Looking changed nothing on the console.
    EXPECT_EQ(changesReceived(console, before), QStringList {});

    auto* store = window->findChild<COnOffButton*>(QStringLiteral("storeConfBtn"));
    ASSERT_NE(store, nullptr);
    // The console's own change shows; then a click switches it on.
    ASSERT_TRUE(console.changeOnConsole(kSetupPreference, kPreference, 9, 0));
    EXPECT_TRUE(TestWait::waitUntil([&] { return !store->isChecked(); }));
    QTest::mouseClick(store, Qt::LeftButton);
    EXPECT_TRUE(TestWait::waitUntil([&] { return console.consoleValue(kSetupPreference, kPreference, 9) == 1; }));
    // The value is checked both on the console and in the host's own memory.
    EXPECT_EQ(host.memory(kSetupPreference, kPreference, 9), 1);
}

TEST(PreferenceOffline, TheWindowOpensAndTheBatteryReadsOffline)
{
    // No console is connected, so the window opens offline.
    OfflineHost host;
    QAction* entry = menuEntry(host.session().mainWindow()->windowsMenu(),
                               {QStringLiteral("Utility"), QStringLiteral("Preference")});
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QWidget* window = visibleWidget(QStringLiteral("Preference"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* battery = window->findChild<StateDisplayWidget*>(QStringLiteral("batteryDisplay"));
    ASSERT_NE(battery, nullptr);
    EXPECT_FALSE(battery->isVisibleTo(window));
    auto* lcd = window->findChild<CLabelDisplay*>(QStringLiteral("lcd_versionLabel"));
    ASSERT_NE(lcd, nullptr);
    // Offline, the version labels read "----" rather than staying empty.
    EXPECT_EQ(lcd->text(), QStringLiteral("----"));
    keep(window, QStringLiteral("prefs-offline"));
}

} // namespace
