// The whole road: the host program runs with its test console, loads the
// selected-channel plug-in from its plug-in folder, lists both views under
// Windows > Selected Channel and opens the main view through its client
// services; the window edits input channel 1 on the console and follows the
// console's changes, undo takes an edit back, the console's window key opens
// the view, a MIX bus's output port shows whatever channel was shown before,
// and the window is kept as a picture beside the test build.

#include "tests/host/testconsolehost.h"
#include "tests/plugins/chanedit/chanedittestsupport.h"
#include "tests/plugins/common/patchtestsupport.h"

#include "host/clientservices.h"
#include "host/editorpluginhost.h"
#include "host/mainwindow.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "testconsole/consolestreams.h"
#include "tests/common/waituntil.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QCheckBox>
#include <QDataStream>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QApplication>

#include <vector>

#include "host/pairingdialog.h"
#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/statedisplaywidget.h"

namespace {

using ChaneditTest::child;

const QUuid kSelectedChannel(QStringLiteral("{95304B36-33F5-4803-B8D7-8DFFC9E2C22B}"));

constexpr short kMatrixPair = 76;
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectSelCh = 15;
constexpr short kInputFader = 39;
constexpr short kInputEQ = 48;
constexpr short kEQOn = 2;

class ChaneditEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The console may open windows.
        ASSERT_NO_FATAL_FAILURE(host.start("[preferences]\n10=1\n"));
        ASSERT_TRUE(plugins()->hasEditor(kSelectedChannel)) << plugins()->messages().join('\n').toStdString();
        host.session()->mainWindow()->resize(1100, 800);
        host.session()->mainWindow()->show();
    }
    void TearDown() override { host.stop(); }

    EditorPluginHost* plugins() { return host.session()->editorPlugins(); }
    // The open editor windows of the host, by object name and caption.
    QStringList openWindows() const
    {
        QStringList open;
        for (QMdiSubWindow* sub : host.session()->mainWindow()->workspace()->subWindowList())
            if (sub->widget() && !sub->isHidden())
                open << sub->widget()->objectName() + QLatin1Char('|') + sub->widget()->windowTitle();
        return open;
    }
    // The entry of a menu path below the main window's menu bar.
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

    TestConsoleHost host;
};

TEST_F(ChaneditEndToEnd, TheMainViewEditsInputChannelOneOnTheConsole)
{
    // Opened as another window opens it: through the host's client services.
    QWidget* window = nullptr;
    ASSERT_NE(host.session()->clientServices(), nullptr);
    ASSERT_EQ(host.session()->clientServices()->CS_startWidget(&kSelectedChannel, 1, &window, 0, 1), kOk);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("selectedChannel"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Selected Channel"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->size(), QSize(825, 670));

    // A click on EQ on reaches the memory and the console.
    auto* eqOn = child<COnOffButton>(window, "eqOn");
    ASSERT_NE(eqOn, nullptr);
    const int before = host.memory(kInputEQ, kEQOn, 0);
    const int received = host.console->receivedCount();
    QTest::mouseClick(eqOn, Qt::LeftButton, {}, QPoint(5, 5));
    const int switched = before ? 0 : 1;
    EXPECT_EQ(host.memory(kInputEQ, kEQOn, 0), switched);
    EXPECT_EQ(eqOn->isChecked(), switched == 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kInputEQ, kEQOn, 0) == switched; }));
    EXPECT_GT(host.console->receivedCount(), received);

    // The console moves input channel 1's fader: the window's fader follows.
    auto* fader = child<CFader>(window, "stereoFader");
    ASSERT_NE(fader, nullptr);
    const int level = host.memory(kInputFader, 0, 0) == 823 ? 600 : 823;
    ASSERT_TRUE(host.console->changeOnConsole(kInputFader, 0, 0, level));
    EXPECT_TRUE(TestWait::waitUntil([&] { return fader->value() == level; }));

    // Undo takes the EQ switch back, in the window too.
    ASSERT_EQ(host.session()->memApiHost()->undo(), kOk);
    EXPECT_EQ(host.memory(kInputEQ, kEQOn, 0), before);
    EXPECT_TRUE(TestWait::waitUntil([&] { return eqOn->isChecked() == (before == 1); }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kInputEQ, kEQOn, 0) == before; }));

    // A lived-in state for the picture.
    if (!eqOn->isChecked())
        QTest::mouseClick(eqOn, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(child<COnOffButton>(window, "faderOn"), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    ChaneditTest::savePictures(window, QStringLiteral("chanedit-window"));
}

TEST_F(ChaneditEndToEnd, TheWindowsMenuAndTheConsolesWindowKeyOpenTheViews)
{
    QAction* main = menuEntry({QStringLiteral("Windows"), QStringLiteral("Selected Channel"), QStringLiteral("Main View")});
    QAction* additional =
        menuEntry({QStringLiteral("Windows"), QStringLiteral("Selected Channel"), QStringLiteral("Additional View")});
    ASSERT_NE(main, nullptr);
    ASSERT_NE(additional, nullptr);
    EXPECT_EQ(main->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_3));

    additional->trigger();
    EXPECT_EQ(openWindows(), QStringList {QStringLiteral("selectedChannel|Selected Channel [Locked]")});
    // The console's window key opens the main view beside it.
    ASSERT_TRUE(host.console->streams().sendWindowControl("SEL_CH__", 0));
    EXPECT_TRUE(TestWait::waitUntil([&] {
        return openWindows().contains(QStringLiteral("selectedChannel|Selected Channel"));
    })) << openWindows().join(QLatin1Char(',')).toStdString();
    // The menu entry raises the same main view.
    main->trigger();
    EXPECT_EQ(openWindows().count(QStringLiteral("selectedChannel|Selected Channel")), 1);
}

// The main view follows the console's selected-channel key and selects on
// the console in turn; the window is kept as a picture on an input, a MIX
// and a MATRIX channel.
TEST_F(ChaneditEndToEnd, TheMainViewFollowsTheConsolesSelectedChannel)
{
    QWidget* window = nullptr;
    ASSERT_EQ(host.session()->clientServices()->CS_startWidget(&kSelectedChannel, 1, &window, 0, 1), kOk);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* label = child<QLabel>(window, "ch_label");
    const auto sends = [&](int first) { return window->findChild<QWidget*>(QStringLiteral("mixDialFrame_%1").arg(first)); };
    const auto showsChannel = [&](int c, const char* name) {
        return window->property("channel").toInt() == c && label->text() == QLatin1String(name);
    };

    ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectSelCh, 0, 2));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->property("channel").toInt() == 2; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return sends(9)->isVisibleTo(window); }));
    QCoreApplication::processEvents();
    ChaneditTest::savePictures(window, QStringLiteral("chanedit-input"));

    ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectSelCh, 0, 70));
    EXPECT_TRUE(TestWait::waitUntil([&] { return showsChannel(70, "MIX7"); })) << label->text().toStdString();
    // Its sends are the eight matrix sends.
    EXPECT_TRUE(sends(1)->isVisibleTo(window));
    EXPECT_FALSE(sends(9)->isVisibleTo(window));
    EXPECT_EQ(child<StateDisplayWidget>(window, "matrixLabel")->value(), 1);
    EXPECT_TRUE(window->findChild<CDial*>(QStringLiteral("mixDial_1"))->isConnected());
    QCoreApplication::processEvents();
    ChaneditTest::savePictures(window, QStringLiteral("chanedit-mix"));

    QTest::mouseClick(child<COnOffButton>(window, "ChannelNext"), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kBackupKeySelect, kKeySelectSelCh, 0) == 71; }));
    EXPECT_EQ(window->property("channel").toInt(), 71);

    ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectSelCh, 0, 90));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->property("channel").toInt() == 90; }))
        << window->property("channel").toInt();
    EXPECT_TRUE(TestWait::waitUntil([&] { return !sends(1)->isVisibleTo(window); }));
    QCoreApplication::processEvents();
    ChaneditTest::savePictures(window, QStringLiteral("chanedit-matrix"));
}

// Every kind of channel, selected on the console: one control of each
// section the window shows is edited and its message reaches the console;
// the window is kept as a picture of each kind.
TEST_F(ChaneditEndToEnd, EveryChannelKindEditsItsSectionsOnTheConsole)
{
    QWidget* window = nullptr;
    ASSERT_EQ(host.session()->clientServices()->CS_startWidget(&kSelectedChannel, 1, &window, 0, 1), kOk);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto proxyOf = [&](const char* name) { return dynamic_cast<TMemProxy*>(child<QWidget>(window, name)); };
    const auto usable = [&](QWidget* control) { return control->isVisibleTo(window) && control->isEnabled(); };
    // A press during a button's tracking look is not taken: each click waits
    // for the last one's look to end.
    const auto click = [](COnOffButton* button) {
        EXPECT_TRUE(TestWait::waitUntil([button] { return !button->isClicked(); }));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
    };
    // The control's parameter changed in the memory and on the console.
    const auto reachesConsole = [&](const TMemProxy& proxy, int before) {
        const int now = host.memory(proxy.element, proxy.parameter, proxy.channel);
        EXPECT_NE(now, before);
        return TestWait::waitUntil(
            [&] { return host.console->consoleValue(proxy.element, proxy.parameter, proxy.channel) == now; });
    };
    // One switch of each section that has one.
    const char* const switches[] = {"phaseOnOff", "HPFOnOff", "insertOn", "eqOn",      "gateOn",
                                    "compOn",     "delayOn",  "msdecodeOn", "faderOn", "delayRecall"};
    struct Case {
        int channel;
        const char* picture;
        short eqElement;
        short dcaElement;
        short muteElement;
        int number;
    };
    const Case cases[] = {
        {0, "chanedit-kind-input", kInputEQ, 52, 51, 0},      {48, "chanedit-kind-stereoin", kInputEQ, 52, 51, 48},
        {56, "chanedit-kind-return", kInputEQ, 52, 51, 56},   {64, "chanedit-kind-mix", 67, 75, 74, 0},
        {88, "chanedit-kind-matrix", 86, 89, 88, 0},          {96, "chanedit-kind-stereo", 100, 108, 107, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectSelCh, 0, c.channel));
        // The rebuild for the channel is done once the EQ switch is bound
        // to the channel's EQ.
        TMemProxy* eqOn = proxyOf("eqOn");
        ASSERT_TRUE(TestWait::waitUntil([&] {
            return window->property("channel").toInt() == c.channel && eqOn->element == c.eqElement
                && eqOn->channel == c.number;
        }));
        QStringList edited;
        for (const char* name : switches) {
            auto* button = child<COnOffButton>(window, name);
            if (!usable(button) || !button->isConnected())
                continue;
            SCOPED_TRACE(name);
            const int before = host.memory(button->element, button->parameter, button->channel);
            click(button);
            EXPECT_TRUE(reachesConsole(*button, before));
            edited << QLatin1String(name);
        }
        // A send.
        for (int n = 1; n <= 24; ++n) {
            auto* dial = window->findChild<CDial*>(QStringLiteral("mixDial_%1").arg(n));
            if (!usable(dial) || !dial->isConnected())
                continue;
            const int before = dial->value();
            dial->setValue(before == dial->maximum() ? before - 1 : before + 1);
            EXPECT_TRUE(reachesConsole(*dial, before)) << n;
            edited << QStringLiteral("send %1").arg(n);
            break;
        }
        // The group rows: DCA 8 and mute group 1 (no structured binding:
        // clang 14 lets no lambda capture one).
        for (const auto& group : {std::pair {"dca_8", c.dcaElement}, std::pair {"mute_1", c.muteElement}}) {
            const char* const name = group.first;
            const auto element = group.second;
            SCOPED_TRACE(name);
            const int before = host.memory(element, 0, short(c.number));
            click(child<COnOffButton>(window, name));
            const int now = host.memory(element, 0, short(c.number));
            EXPECT_EQ(now, before ^ (QByteArray(name) == "dca_8" ? 0x80 : 0x01));
            EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(element, 0, short(c.number)) == now; }));
            edited << QLatin1String(name);
        }
        // The EQ, the fader and the groups are there for every kind.
        for (const char* always : {"eqOn", "faderOn", "dca_8", "mute_1"})
            EXPECT_TRUE(edited.contains(QLatin1String(always))) << always << " " << edited.join(',').toStdString();
        QCoreApplication::processEvents();
        ChaneditTest::savePictures(window, QString::fromLatin1(c.picture));
    }
}

// MIX 1 feeds FX8R and nothing else. Its output-port pop-up shows FX8R
// however often a MATRIX or STEREO channel, whose port list lacks the
// effect inputs, was shown in between, whether the console's key or the
// window's channel list chose the channel; and the patch question starts
// from FX8R.
TEST_F(ChaneditEndToEnd, TheMixOutputPortShowsAfterAMatrixOrStereoChannel)
{
    using namespace PatchTest;
    constexpr int kMix1 = 1; // MIX 1's source number in the output patch
    // The patch is made on the console before the window opens, so that
    // none of its reports is still on its way to the window when the
    // channels are switched.
    const auto patchOnConsole = [&](short element, short parameter, short channel, int source) {
        return host.console->changeOnConsole(element, parameter, channel, source)
            && TestWait::waitUntil([&] { return host.memory(element, parameter, channel) == source; });
    };
    const struct {
        short element;
        short parameters;
        short channels;
    } destinations[] = {{kPatchOutOMNIOutSrc, 1, 24}, {kPatchOutSlotOutSrc, 16, 4}, {kPatchOutEffectSrc, 2, 8},
                        {kPatchOutD2trSrc, 1, 6}};
    for (const auto& d : destinations)
        for (short channel = 0; channel < d.channels; ++channel)
            for (short parameter = 0; parameter < d.parameters; ++parameter)
                if (host.memory(d.element, parameter, channel) == kMix1)
                    ASSERT_TRUE(patchOnConsole(d.element, parameter, channel, 0));
    // FX8R: effect unit 8's second input.
    ASSERT_TRUE(patchOnConsole(kPatchOutEffectSrc, 1, 7, kMix1));

    QWidget* window = nullptr;
    ASSERT_EQ(host.session()->clientServices()->CS_startWidget(&kSelectedChannel, 1, &window, 0, 1), kOk);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* mixPort = child<CPopup>(window, "csOutPatchPopup");
    auto* outputPort = child<CPopup>(window, "csOutPatch2Popup");
    ASSERT_TRUE(mixPort && outputPort);
    // The window has rebuilt for channel c: the output-port pop-up of its
    // kind shows and the other does not. Every step below changes the kind,
    // so this tells the rebuild for c from the one before.
    const auto rebuiltFor = [&](int c) {
        const bool mix = c >= 64 && c < 88;
        return TestWait::waitUntil([&] {
            return window->property("channel").toInt() == c && mixPort->isVisibleTo(window) == mix
                && outputPort->isVisibleTo(window) == !mix;
        });
    };
    // First the window's own rebuild for input channel 1: neither shows.
    ASSERT_TRUE(TestWait::waitUntil([&] {
        return window->property("channel").toInt() == 0 && !mixPort->isVisibleTo(window)
            && !outputPort->isVisibleTo(window);
    }));
    std::vector<int> shown;
    for (int c : {64, 96, 64, 88, 64}) {
        ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectSelCh, 0, c));
        ASSERT_TRUE(rebuiltFor(c)) << c;
        shown.push_back(c);
        if (c == 64)
            EXPECT_EQ(mixPort->text().toStdString(), "FX8R") << ::testing::PrintToString(shown);
    }
    auto* channels = child<CPopup>(window, "channelSelectPopup");
    for (int c : {97, 64}) {
        // A press during the list button's look of the last click is not taken.
        ASSERT_TRUE(TestWait::waitUntil([&] { return !channels->isClicked(); }));
        choose(channels, c);
        ASSERT_TRUE(rebuiltFor(c)) << c;
        EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kBackupKeySelect, kKeySelectSelCh, 0) == c; }));
    }
    EXPECT_EQ(mixPort->text().toStdString(), "FX8R") << "after the channel list";

    // Another port asks about leaving FX8R; No keeps it.
    ASSERT_EQ(host.api->MAPI_prefs()->PQ_setValue(Pref::ConfirmPatchChange, 1), kOk);
    ScriptedQuestions questions;
    questions.answers = {false};
    ASSERT_TRUE(TestWait::waitUntil([&] { return !mixPort->isClicked(); }));
    choose(mixPort, 1);
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_TRUE(questions.asked[0].contains(QStringLiteral("[MIX1] : FX8R -> "))) << questions.asked[0].toStdString();
    EXPECT_EQ(host.memory(kPatchOutEffectSrc, 1, 7), kMix1);
    EXPECT_EQ(mixPort->text().toStdString(), "FX8R");
}

// On MIX 1 the console's upper key brings bands 5 to 8: turning the first
// band's gain dial edits band 5's gain on the console.
TEST_F(ChaneditEndToEnd, TheUpperKeyGivesTheMixBusItsUpperBands)
{
    constexpr short kMixEQ = 67;
    constexpr short kEQ5G = 30;
    constexpr short kKeySelectEQUpper = 47;
    QWidget* window = nullptr;
    ASSERT_EQ(host.session()->clientServices()->CS_startWidget(&kSelectedChannel, 1, &window, 0, 1), kOk);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectSelCh, 0, 64));
    ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectEQUpper, 0, 1));
    auto* gain = child<CDial>(window, "eqG_1");
    ASSERT_TRUE(TestWait::waitUntil([&] {
        return window->property("channel").toInt() == 64 && gain->element == kMixEQ && gain->parameter == kEQ5G;
    }));
    EXPECT_EQ(gain->channel, 0);
    EXPECT_TRUE(child<QWidget>(window, "eqBandHigh")->isVisibleTo(window));
    const int level = gain->value() + 20;
    gain->setValue(level);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kMixEQ, kEQ5G, 0) == level; }));
    QCoreApplication::processEvents();
    ChaneditTest::savePictures(window, QStringLiteral("chanedit-kind-mix-upper"));
}

// The additional view keeps its own channel: it leaves the console's
// selection alone and comes back on it from the host's saved windows.
TEST_F(ChaneditEndToEnd, TheLockedViewComesBackOnItsChannel)
{
    HostClientServices* services = host.session()->clientServices();
    ASSERT_TRUE(host.console->changeOnConsole(kBackupKeySelect, kKeySelectSelCh, 0, 4));
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.memory(kBackupKeySelect, kKeySelectSelCh, 0) == 4; }));
    QWidget* locked = nullptr;
    ASSERT_EQ(services->CS_startWidget(&kSelectedChannel, 2, &locked, 0, 1), kOk);
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->setProperty("channel", 70));
    auto* label = child<QLabel>(locked, "ch_label");
    EXPECT_TRUE(TestWait::waitUntil([&] { return label->text() == QLatin1String("MIX7"); }));
    EXPECT_EQ(host.memory(kBackupKeySelect, kKeySelectSelCh, 0), 4);

    QByteArray saved;
    {
        QDataStream out(&saved, QIODevice::WriteOnly);
        ASSERT_EQ(services->CS_saveViaStream(out), kOk);
    }
    ASSERT_EQ(services->CS_closeWidget(locked), kOk);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openWindows().isEmpty());

    QDataStream in(saved);
    ASSERT_EQ(services->CS_loadViaStream(in), kOk);
    QWidget* restored = nullptr;
    ASSERT_EQ(services->CS_findWidget(&kSelectedChannel, 2, &restored), kOk);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->windowTitle(), QStringLiteral("Selected Channel [Locked]"));
    EXPECT_EQ(restored->property("channel").toInt(), 70);
    EXPECT_TRUE(TestWait::waitUntil([&] { return child<QLabel>(restored, "ch_label")->text() == QLatin1String("MIX7"); }));
    EXPECT_EQ(host.memory(kBackupKeySelect, kKeySelectSelCh, 0), 4);
    EXPECT_FALSE(child<COnOffButton>(restored, "csLibraryButton")->isEnabled());
}

// Answers the next pairing dialog while a click runs: remembers the names it
// shows, sets its check box to pair and accepts or cancels it.
class PairingAnswer {
public:
    PairingAnswer(bool pair, bool accept)
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this, pair, accept] {
            auto* dialog = qobject_cast<PairingDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_poll.stop();
            answered = dialog;
            shown = dialog->channelsLabel()->text();
            dialog->pairBox()->setChecked(pair);
            accept ? dialog->accept() : dialog->reject();
        });
        m_poll.start(10);
    }
    QString shown;
    QPointer<PairingDialog> answered;

private:
    QTimer m_poll;
};

// The selected-channel window on MATRIX 7, whose sends 5 and 6 are not
// paired, and the pair button of those sends.
COnOffButton* matrixSendPairButton(TestConsoleHost& host, QWidget*& window)
{
    window = nullptr;
    if (host.session()->clientServices()->CS_startWidget(&kSelectedChannel, 1, &window, 0, 1) != kOk || !window)
        return nullptr;
    if (!host.console->changeOnConsole(kBackupKeySelect, kKeySelectSelCh, 0, 70)
        || !TestWait::waitUntil([&] { return window->property("channel").toInt() == 70; })
        || !host.console->changeOnConsole(kMatrixPair, 0, 4, 0))
        return nullptr;
    auto* button = child<COnOffButton>(window, "pair_button_6");
    if (!button || !TestWait::waitUntil([&] { return !button->isChecked(); }))
        return nullptr;
    return button;
}

// Matrix sends 5 and 6 are paired in the memory, on the console and in the
// window.
void expectMatrixSendsPaired(TestConsoleHost& host, COnOffButton* button)
{
    EXPECT_EQ(host.memory(kMatrixPair, 0, 4), 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kMatrixPair, 0, 4) == 1; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return button->isChecked(); }));
}

// A numbered pair button opens the host's pairing dialog, which writes the
// pair the user sets; the window shows it.
TEST_F(ChaneditEndToEnd, ThePairingDialogPairsTwoMatrixSends)
{
    QWidget* window = nullptr;
    COnOffButton* button = matrixSendPairButton(host, window);
    ASSERT_NE(button, nullptr);
    PairingAnswer confirm(true, true);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(confirm.shown.isEmpty());
    expectMatrixSendsPaired(host, button);
    EXPECT_TRUE(window->findChild<CDial*>(QStringLiteral("mixDial_5"))->namedAddress().contains(
        QStringLiteral("kToMatrixPan0506")));
}

// A cancelled pairing dialog writes nothing, whatever its check box says.
TEST_F(ChaneditEndToEnd, ACancelledPairingDialogWritesNothing)
{
    QWidget* window = nullptr;
    COnOffButton* button = matrixSendPairButton(host, window);
    ASSERT_NE(button, nullptr);
    PairingAnswer cancel(true, false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(cancel.shown.isEmpty());
    EXPECT_TRUE(TestWait::waitUntil([&] { return cancel.answered.isNull(); }));
    EXPECT_EQ(host.memory(kMatrixPair, 0, 4), 0);
    EXPECT_EQ(host.console->consoleValue(kMatrixPair, 0, 4), 0);
    EXPECT_FALSE(button->isChecked());
}

// A cancelled dialog leaves the button as it was: the next click on it, at
// once, before the cancelled dialog is deleted and within the button's
// tracking look, opens a new dialog, and confirming that one pairs the sends.
TEST_F(ChaneditEndToEnd, APairButtonOpensTheDialogAgainAfterACancel)
{
    QWidget* window = nullptr;
    COnOffButton* button = matrixSendPairButton(host, window);
    ASSERT_NE(button, nullptr);
    {
        PairingAnswer cancel(true, false);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_FALSE(cancel.shown.isEmpty());
    }
    EXPECT_FALSE(button->isChecked());
    PairingAnswer confirm(true, true);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(confirm.shown.isEmpty());
    expectMatrixSendsPaired(host, button);
}

// Without a pair address, or with a channel outside the console's range, the
// dialog does not open and answers failure.
TEST_F(ChaneditEndToEnd, ThePairingDialogRefusesWhatItCannotAddress)
{
    struct Case {
        const char* address;
        int channel;
    };
    const Case cases[] = {{"", 4}, {"FEkMatrixPair/kMatrixPair", 256}, {"FEkMatrixPair/kMatrixPair", -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.address << " " << c.channel);
        QPointer<PairingDialog> dialog = new PairingDialog(nullptr);
        dialog->setProperty("pairAddress", QString::fromLatin1(c.address));
        dialog->setProperty("channel", c.channel);
        ASSERT_EQ(dialog->EX_postInitialize(host.api), kOk);
        PairingAnswer never(true, true);
        EXPECT_NE(dialog->EX_execute(), kOk);
        EXPECT_TRUE(never.shown.isEmpty());
        EXPECT_TRUE(TestWait::waitUntil([&] { return dialog.isNull(); }));
    }
    EXPECT_EQ(host.memory(kMatrixPair, 0, 4), host.console->consoleValue(kMatrixPair, 0, 4));
}

// Preference 7 carries an input channel's recall safe over to the external
// head amp patched to it, when the user switches the channel's recall safe.
// A refresh of the switch is not such a toggle: selecting another channel,
// or a console change of the shown channel's recall safe, writes nothing.
TEST_F(ChaneditEndToEnd, LookingAtChannelsWritesNoHeadAmpRecallSafe)
{
    constexpr short kKA316Host = 143;
    constexpr short kPreferenceByte = 147;
    constexpr short kRecallSafeCarriesHeadAmp = 7;
    constexpr short kPatchInInput = 125;
    constexpr short kSetupRecallSafeHA = 250;
    constexpr short kSetupRecallSafeIn = 251;
    // On a hosting console, own inputs 1 and 2 are ports 0 and 1 of unit 9.
    constexpr short kPortOfInput1 = 9 * 8;
    constexpr short kPortOfInput2 = 9 * 8 + 1;
    const auto onConsole = [&](short element, short parameter, short channel, int value) {
        return host.console->changeOnConsole(element, parameter, channel, value)
            && TestWait::waitUntil([&] { return host.memory(element, parameter, channel) == value; });
    };
    ASSERT_TRUE(onConsole(kKA316Host, 0, 0, 1));
    ASSERT_TRUE(onConsole(kPreferenceByte, 0, kRecallSafeCarriesHeadAmp, 1));
    ASSERT_TRUE(onConsole(kPatchInInput, 0, 0, 1));
    ASSERT_TRUE(onConsole(kPatchInInput, 0, 1, 2));
    ASSERT_TRUE(onConsole(kSetupRecallSafeIn, 0, 0, 1));
    ASSERT_TRUE(onConsole(kSetupRecallSafeIn, 0, 1, 0));
    ASSERT_TRUE(onConsole(kSetupRecallSafeHA, 0, kPortOfInput1, 1));
    ASSERT_TRUE(onConsole(kSetupRecallSafeHA, 0, kPortOfInput2, 1));
    ASSERT_TRUE(onConsole(kBackupKeySelect, kKeySelectSelCh, 0, 0));

    QWidget* window = nullptr;
    ASSERT_EQ(host.session()->clientServices()->CS_startWidget(&kSelectedChannel, 1, &window, 0, 1), kOk);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* recallSafe = child<COnOffButton>(window, "delayRecall");
    ASSERT_TRUE(TestWait::waitUntil([&] { return recallSafe->isChecked(); }));
    ASSERT_TRUE(host.console->waitUntilDelivered(TestWait::kDeadlineMs));
    QTest::qWait(200);
    host.console->clearReceived();

    // Input 2, whose recall safe is off, selected on the console; then its
    // recall safe switched on, on the console.
    ASSERT_TRUE(onConsole(kBackupKeySelect, kKeySelectSelCh, 0, 1));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->property("channel").toInt() == 1 && !recallSafe->isChecked(); }));
    ASSERT_TRUE(onConsole(kSetupRecallSafeHA, 0, kPortOfInput2, 0));
    ASSERT_TRUE(onConsole(kSetupRecallSafeIn, 0, 1, 1));
    EXPECT_TRUE(TestWait::waitUntil([&] { return recallSafe->isChecked(); }));
    QTest::qWait(300);
    EXPECT_EQ(host.memory(kSetupRecallSafeHA, 0, kPortOfInput1), 1);
    EXPECT_EQ(host.memory(kSetupRecallSafeHA, 0, kPortOfInput2), 0);
    // The window asks for what it shows (its meter), but changes nothing.
    QStringList changes;
    for (const QByteArray& message : host.console->received())
        if (message.size() > 2 && (quint8(message.at(2)) & 0xF0) == 0x10)
            changes << QString::fromLatin1(message.toHex(' '));
    EXPECT_TRUE(changes.isEmpty()) << changes.join(QLatin1Char('\n')).toStdString();

    // The user's own switch still carries the head amp along: off, then on.
    for (bool on : {false, true}) {
        ASSERT_TRUE(TestWait::waitUntil([&] { return !recallSafe->isClicked(); }));
        QTest::mouseClick(recallSafe, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(host.memory(kSetupRecallSafeIn, 0, 1), on ? 1 : 0);
    }
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return host.console->consoleValue(kSetupRecallSafeHA, 0, kPortOfInput2) == 1; }));
}

// A turn of the wheel on an EQ gain dial is one step of Edit > Undo, which
// puts the gain back on the console.
TEST_F(ChaneditEndToEnd, EditUndoTakesBackATurnOfTheWheel)
{
    constexpr short kEQBand1Gain = 10; // kEQ1G
    QWidget* window = nullptr;
    ASSERT_EQ(host.session()->clientServices()->CS_startWidget(&kSelectedChannel, 1, &window, 0, 1), kOk);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* gain = child<CDial>(window, "eqG_1");
    ASSERT_TRUE(gain->isConnected());
    ASSERT_EQ(gain->element, kInputEQ);
    ASSERT_EQ(gain->parameter, kEQBand1Gain);
    QAction* undo = host.session()->mainWindow()->undoAction();
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    const int before = host.memory(kInputEQ, kEQBand1Gain, 0);

    const QPointF centre(gain->width() / 2.0, gain->height() / 2.0);
    for (int step = 0; step < 3; ++step) {
        QWheelEvent event(centre, gain->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(gain, &event);
    }
    const int turned = host.memory(kInputEQ, kEQBand1Gain, 0);
    EXPECT_GT(turned, before);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kInputEQ, kEQBand1Gain, 0) == turned; }));
    ASSERT_TRUE(TestWait::waitUntil([&] { return undo->isEnabled(); })) << "the wheel left nothing to undo";

    undo->trigger();
    EXPECT_EQ(host.memory(kInputEQ, kEQBand1Gain, 0), before);
    EXPECT_TRUE(TestWait::waitUntil([&] { return host.console->consoleValue(kInputEQ, kEQBand1Gain, 0) == before; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return gain->value() == before; }));
    // The three steps were one.
    EXPECT_TRUE(TestWait::waitUntil([&] { return !undo->isEnabled(); }));
}

} // namespace
