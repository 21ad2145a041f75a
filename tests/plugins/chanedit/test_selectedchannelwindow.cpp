// The selected-channel window with its editor protocol: binding, the locked
// view and its session state, the insert pop-ups' filter by the number of
// effects in use, the library pages by channel kind and the pairing
// dialogs. The channel server is the behaviour's; where a test needs a
// channel, it gives the window a server of its own.

#include "plugins/chanedit/selectedchanneladdon.h"
#include "plugins/chanedit/selectedchannelieditorextensions.h"
#include "tests/plugins/chanedit/chanedittestsupport.h"
#include "tests/plugins/common/fakememapi.h"

#include "parambind/csimplenotifier.h"
#include "plugins/common/libhelper.h"

#include "tests/common/questionanswer.h"
#include "tests/common/waituntil.h"

#include <QTest>

#include <map>
#include <vector>

namespace {

using ChaneditTest::child;
using ChaneditTest::PairingDialog;
using ChaneditTest::RecordingServices;
using NSLibraryCommon::libHelper;

// A memory API whose number of effects in use a test sets.
class EffectsMemAPI : public FakeMemAPI {
public:
    int activeEffects = 0;
    int MAPI_getIndParam(short element, short parameter, short channel, bool, long*) const override
    {
        return element == 117 && parameter == 0 && channel == 0 ? activeEffects : 0;
    }
};

// Records the window's postInitialize calls.
class RecordingWindow : public selectedChannelIEditorExtensions {
public:
    using selectedChannelIEditorExtensions::selectedChannelIEditorExtensions;
    int postInitializeCalls = 0;
    void postInitialize(int) override { ++postInitializeCalls; }
};

// A channel server of the test's own, holding the channel it is given.
CValueRangeProxy* giveChannelServer(selectedChannel& window, int channel)
{
    auto* server = new CValueRangeProxy(&window, "channelServer");
    server->disableActiveMode();
    server->setValue(channel);
    window.channelServer = server;
    return server;
}

TEST(SelectedChannelWindow, ALockedWindowSaysSoInItsCaption)
{
    selectedChannelIEditorExtensions main(false, nullptr);
    selectedChannelIEditorExtensions locked(true, nullptr);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Selected Channel"));
    EXPECT_EQ(locked.windowTitle(), QStringLiteral("Selected Channel [Locked]"));
    EXPECT_FALSE(main.isLocked());
    EXPECT_TRUE(locked.isLocked());
    EXPECT_EQ(main.EX_execute(), kNotImplemented);
}

TEST(SelectedChannelWindow, BindsOnceForChannelZeroAndThenRunsPostInitialize)
{
    FakeMemAPI api;
    RecordingWindow window(false, nullptr);
    EXPECT_EQ(window.memapi(), nullptr);
    ASSERT_EQ(window.EX_postInitialize(&api), kOk);
    EXPECT_EQ(window.memapi(), &api);
    EXPECT_EQ(api.assignServerCalls, 1);
    EXPECT_EQ(api.lastAssigned, &window);
    EXPECT_EQ(window.postInitializeCalls, 1);
    // The same memory API again binds nothing again.
    ASSERT_EQ(window.EX_postInitialize(&api), kOk);
    EXPECT_EQ(api.assignServerCalls, 1);
    EXPECT_EQ(window.postInitializeCalls, 1);
}

TEST(SelectedChannelWindow, WithoutAChannelServerNothingIsStoredOrChosen)
{
    for (bool locked : {false, true}) {
        selectedChannelIEditorExtensions window(locked, nullptr);
        QVariant state(QStringLiteral("untouched"));
        EXPECT_EQ(window.ppd_save(&state), kOk);
        EXPECT_EQ(state, QVariant(QStringLiteral("untouched")));
        const QVariant stored(70);
        EXPECT_EQ(window.ppd_load(&stored), kOk);
        window.setchannel(12);
        EXPECT_EQ(window.channel(), 0);
        EXPECT_EQ(window.property("channel"), QVariant(0));
        EXPECT_TRUE(window.setProperty("channel", 5));
        EXPECT_EQ(window.channel(), 0);
    }
}

TEST(SelectedChannelWindow, ALockedWindowKeepsItsChannelInTheSession)
{
    selectedChannelIEditorExtensions locked(true, nullptr);
    CValueRangeProxy* server = giveChannelServer(locked, 70);
    QVariant state;
    EXPECT_EQ(locked.ppd_save(&state), kOk);
    EXPECT_EQ(state, QVariant(70));

    selectedChannelIEditorExtensions restored(true, nullptr);
    CValueRangeProxy* other = giveChannelServer(restored, 3);
    EXPECT_EQ(restored.ppd_load(&state), kOk);
    EXPECT_EQ(restored.channel(), 70);
    const QVariant negative(-1);
    EXPECT_EQ(restored.ppd_load(&negative), kOk);
    EXPECT_EQ(other->getValue(), 70);
    const QVariant text(QStringLiteral("no number"));
    EXPECT_EQ(restored.ppd_load(&text), kOk);
    EXPECT_EQ(restored.channel(), 0);

    // The main view keeps nothing.
    selectedChannelIEditorExtensions main(false, nullptr);
    giveChannelServer(main, 12);
    QVariant mainState;
    EXPECT_EQ(main.ppd_save(&mainState), kOk);
    EXPECT_FALSE(mainState.isValid());
    main.setchannel(40);
    EXPECT_EQ(main.channel(), 40);
    EXPECT_EQ(server->getValue(), 70);
}

class InsertFilter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(window.EX_postInitialize(&api), kOk); }

    // The items from first to last that are enabled.
    QList<int> enabled(CPopup* popup, int first, int last)
    {
        QList<int> items;
        for (int item = first; item <= last; ++item)
            if (popup->isItemEnabled(item))
                items << item;
        return items;
    }
    static QList<int> range(int first, int last)
    {
        QList<int> items;
        for (int item = first; item <= last; ++item)
            items << item;
        return items;
    }
    void aboutToShow(CPopup* popup) { ASSERT_TRUE(QMetaObject::invokeMethod(popup, "aboutToShow")); }

    EffectsMemAPI api;
    selectedChannelIEditorExtensions window {false, nullptr};
};

TEST_F(InsertFilter, ThreeEffectsLeaveTheirPairsAndTheFirstFiveSingles)
{
    api.activeEffects = 3;
    aboutToShow(window.insertInPopup);
    EXPECT_EQ(enabled(window.insertInPopup, 121, 156), range(121, 126) + range(137, 153));
    // The send pop-ups of both kinds use the insert-out items.
    for (CPopup* popup : {window.insertOutInPopup, window.insertOutOutPopup}) {
        aboutToShow(popup);
        EXPECT_EQ(enabled(popup, 89, 124), range(89, 94) + range(105, 121)) << popup->objectName().toStdString();
    }
}

TEST_F(InsertFilter, ACountOutsideZeroToEightChangesNothing)
{
    api.activeEffects = 3;
    aboutToShow(window.insertInPopup);
    const QList<int> before = enabled(window.insertInPopup, 100, 170);
    for (int count : {9, 12, -1}) {
        api.activeEffects = count;
        window.slotAboutToShowInsertInPopup();
        EXPECT_EQ(enabled(window.insertInPopup, 100, 170), before) << count;
    }
}

TEST_F(InsertFilter, ItemsComeBackWhenEffectsAreAdded)
{
    api.activeEffects = 0;
    window.slotAboutToShowInsertInPopup();
    EXPECT_EQ(enabled(window.insertInPopup, 121, 156), range(137, 156));
    api.activeEffects = 3;
    window.slotAboutToShowInsertInPopup();
    EXPECT_EQ(enabled(window.insertInPopup, 121, 156), range(121, 126) + range(137, 153));
    api.activeEffects = 8;
    window.slotAboutToShowInsertInPopup();
    EXPECT_EQ(enabled(window.insertInPopup, 121, 156), range(121, 148));
}

TEST(InsertFilterUnbound, DoesNothingWithoutAMemoryAPI)
{
    selectedChannelIEditorExtensions window(false, nullptr);
    window.insertInPopup->setItemEnabled(130, false, 1, false);
    window.slotAboutToShowInsertInPopup();
    EXPECT_FALSE(window.insertInPopup->isItemEnabled(130));
    EXPECT_TRUE(window.insertInPopup->isItemEnabled(121));
    EXPECT_TRUE(window.insertInPopup->isItemEnabled(156));
}

class WindowFromAddOn : public ::testing::Test {
protected:
    void SetUp() override
    {
        addOn = new selectedChannelAddOn;
        ASSERT_EQ(addOn->GP_initialize(nullptr, &services), kOk);
        long error = -1;
        QWidget* made = addOn->GP_create(1, &error);
        EXPECT_EQ(error, kOk);
        window.reset(dynamic_cast<selectedChannelIEditorExtensions*>(made));
        ASSERT_NE(window, nullptr);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        EXPECT_EQ(addOn->Release(), 0);
    }

    // A click, and the end of the button's pressed look (it takes no press
    // before).
    static void click(COnOffButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(TestWait::waitUntil([button] { return !button->isClicked(); }));
    }

    libHelper* helperOf(COnOffButton* button)
    {
        for (libHelper* helper : window->findChildren<libHelper*>())
            if (helper->button == button)
                return helper;
        return nullptr;
    }

    RecordingServices services;
    selectedChannelAddOn* addOn = nullptr;
    std::unique_ptr<selectedChannelIEditorExtensions> window;
};

TEST_F(WindowFromAddOn, TheLibraryButtonsOpenTheirPages)
{
    const QList<QPair<const char*, int>> buttons {
        {"csLibraryButton", 1}, {"gateLibraryButton", 3}, {"compLibraryButton", 4}, {"eqLibraryButton", 5}};
    ASSERT_EQ(window->findChildren<libHelper*>().size(), 4);
    for (const auto& [name, kind] : buttons) {
        auto* button = child<COnOffButton>(window.get(), name);
        libHelper* helper = helperOf(button);
        ASSERT_NE(helper, nullptr) << name;
        EXPECT_EQ(helper->kind, kind) << name;
        EXPECT_EQ(helper->services, &services);
        services.starts.clear();
        click(button);
        ASSERT_EQ(services.starts.size(), 1u) << name;
        EXPECT_EQ(services.starts[0].editor, libraryManagerEditorGuid);
        EXPECT_EQ(services.starts[0].subId, kind) << name;
    }
    EXPECT_EQ(window->chLibHelper, helperOf(window->csLibraryButton));
    EXPECT_EQ(window->eqLibHelper, helperOf(window->eqLibraryButton));
}

TEST_F(WindowFromAddOn, TheChannelAndEqLibraryPagesFollowTheChannelKind)
{
    // Before there is a channel server the kinds stay.
    window->showLib(window->chLibHelper);
    EXPECT_EQ(window->chLibHelper->kind, 1);
    CValueRangeProxy* server = giveChannelServer(*window, 64);
    window->showLib(window->chLibHelper);
    EXPECT_EQ(window->chLibHelper->kind, 2);
    server->setValue(47);
    window->showLib(window->chLibHelper);
    EXPECT_EQ(window->chLibHelper->kind, 1);
    server->setValue(88);
    window->showLib(window->eqLibHelper);
    EXPECT_EQ(window->eqLibHelper->kind, 6);
    server->setValue(63);
    window->showLib(window->eqLibHelper);
    EXPECT_EQ(window->eqLibHelper->kind, 5);
    // Anything else is not a helper of the window.
    window->showLib(window.get());
    window->showLib(helperOf(window->gateLibraryButton));
    EXPECT_EQ(helperOf(window->gateLibraryButton)->kind, 3);
    // A click asks for the page the channel has then.
    server->setValue(70);
    services.starts.clear();
    click(window->csLibraryButton);
    ASSERT_EQ(services.starts.size(), 1u);
    EXPECT_EQ(services.starts[0].subId, 2);
}

TEST_F(WindowFromAddOn, ThePairButtonOpensThePairingDialogForPairableChannels)
{
    PairingDialog dialog;
    services.pairingDialog = &dialog;
    CValueRangeProxy* server = giveChannelServer(*window, 50);
    // A stereo input: the button only goes back to showing the pair state.
    const bool before = window->pair_button->isChecked();
    click(window->pair_button);
    EXPECT_EQ(window->pair_button->isChecked(), before);
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_TRUE(services.starts.empty());

    server->setValue(66);
    click(window->pair_button);
    EXPECT_EQ(window->pair_button->isChecked(), before);
    ASSERT_EQ(services.starts.size(), 1u);
    EXPECT_EQ(services.starts[0].editor, QUuid(QStringLiteral("{86188FFD-1AD8-4BC1-92B0-B39A689EBFC7}")));
    EXPECT_EQ(services.starts[0].subId, 2);
    EXPECT_EQ(services.starts[0].flag, 0);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.propertiesAtRun,
              QStringList({"pairAddress=FEkInputPair/kPair;18FEkMixPair/kPair;08FEkMatrixPair/kPair;"
                           "04FEkStereoPair/kPair",
                           "channel=66"}));
}

TEST_F(WindowFromAddOn, ANumberedPairButtonOpensTheDialogForItsBuses)
{
    PairingDialog dialog;
    services.pairingDialog = &dialog;
    // The send grid's buttons, connected by the add-on.
    QList<COnOffButton*> buttons;
    for (int send : {1, 3, 5})
        buttons << window->channel2pairButton(send);
    ASSERT_FALSE(buttons.contains(nullptr));
    CValueRangeProxy* server = giveChannelServer(*window, 66);
    click(buttons[2]);
    EXPECT_FALSE(buttons[2]->isChecked());
    ASSERT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.propertiesAtRun,
              QStringList({"pairAddress=FEkMatrixPair/kPair", "chNameTableOffs=88", "channel=5"}));

    server->setValue(12);
    dialog.forget();
    click(buttons[0]);
    EXPECT_EQ(dialog.propertiesAtRun, QStringList({"pairAddress=FEkMixPair/kPair", "chNameTableOffs=64", "channel=1"}));

    // A matrix sends nowhere: only the channel is passed.
    server->setValue(90);
    dialog.forget();
    click(buttons[1]);
    EXPECT_EQ(dialog.propertiesAtRun, QStringList({"channel=3"}));
}

TEST(SelectedChannelPairing, NoDialogWhenTheHostHasNone)
{
    RecordingServices services;
    auto* addOn = new selectedChannelAddOn;
    addOn->GP_initialize(nullptr, &services);
    {
        std::unique_ptr<QWidget> window(addOn->GP_create(2, nullptr));
        auto* channelWindow = dynamic_cast<selectedChannelIEditorExtensions*>(window.get());
        ASSERT_NE(channelWindow, nullptr);
        giveChannelServer(*channelWindow, 3);
        channelWindow->invokePairingDialog();
        // The host has no such dialog: asked once, nothing set.
        EXPECT_EQ(services.starts.size(), 1u);
    }
    EXPECT_EQ(addOn->Release(), 0);
}

// The reactions of the sections that need no channel: the gate key
// filter's Q, the EQ shelves, the gain-reduction meters, the head-amp
// panels and the compressor's tables.
TEST(SelectedChannelSections, FollowTheirSwitches)
{
    selectedChannel window;

    // "HPF", "LPF", "BPF": only the band pass shows its Q, with its caption.
    for (int type : {2, 0, 1, 2}) {
        window.gateFilterTypePopup->setSelection(type);
        window.filterModeChanged(window.gateFilterTypePopup->currentSelection());
        EXPECT_EQ(window.gateFIlterQ->isHidden(), type != 2) << type;
        EXPECT_EQ(window.gateFilterQDisplay->isHidden(), type != 2) << type;
        EXPECT_EQ(window.gateFilterQText->isHidden(), type != 2) << type;
    }

    // A shelf band has neither Q nor a frequency to type.
    window.eqShelfLowEnabled(1);
    window.eqShelfHighEnabled(0);
    for (QWidget* w : std::initializer_list<QWidget*> {window.eqQ_1, window.eqQ_1Display, window.eqF_1Display})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*> {window.eqQ_4, window.eqQ_4Display, window.eqF_4Display})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    window.eqShelfLowEnabled(0);
    EXPECT_TRUE(window.eqQ_1->isEnabled());

    window.handleGateMeterOnOff(0);
    window.handleCompMeterOnOff(3);
    EXPECT_FALSE(window.gateGRMeter->isEnabled());
    EXPECT_TRUE(window.compGRMeter->isEnabled());

    // A channel without a head amp: the display is off and the dial sits on
    // the disabled panel; the insert's head amp is apart.
    const QImage usable = window.haDialBackground[0].toImage();
    const QImage none = window.haDialBackground[1].toImage();
    ASSERT_NE(usable, none);
    window.HADial->setEnabled(false);
    EXPECT_FALSE(window.HADisplay->isEnabled());
    EXPECT_EQ(window.HADialBG->palette().brush(QPalette::Window).texture().toImage(), none);
    EXPECT_TRUE(window.insertHADisplay->isEnabled());
    window.insertHADial->setEnabled(false);
    window.HADial->setEnabled(true);
    EXPECT_TRUE(window.HADisplay->isEnabled());
    EXPECT_EQ(window.HADialBG->palette().brush(QPalette::Window).texture().toImage(), usable);
    EXPECT_FALSE(window.insertHADisplay->isEnabled());
    EXPECT_EQ(window.insertHADialBG->palette().brush(QPalette::Window).texture().toImage(), none);

    // Compressor types 2 and 3 read gain and knee through their own tables
    // and call the knee a width.
    struct Case {
        int type;
        int gainTable;
        int kneeTable;
        int kneeLabel;
    };
    for (const Case& c : {Case {2, 7, 1001, 1}, Case {0, 1000, 8, 0}, Case {3, 7, 1001, 1}, Case {1, 1000, 8, 0}}) {
        window.compModeChanged(c.type);
        EXPECT_EQ(window.compGain->tableId(), c.gainTable) << c.type;
        EXPECT_EQ(window.compKnee->tableId(), c.kneeTable) << c.type;
        EXPECT_EQ(window.kneeWidthDisplay->value(), c.kneeLabel) << c.type;
    }

    // Without a memory API the head-amp display keeps its text.
    window.HADisplay->setText(QStringLiteral("kept"));
    window.slotHaDisplay(0);
    EXPECT_EQ(window.HADisplay->text(), QStringLiteral("kept"));
}

// A memory API that records the writes made to it.
class WriteRecordingMemAPI : public FakeMemAPI {
public:
    struct Write {
        short element, parameter, channel;
        int value;
        bool operator==(const Write&) const = default;
    };
    std::vector<Write> writes;
    HResult MAPI_setIndParam(short element, short parameter, short channel, int value, unsigned int,
                             EPostAction) override
    {
        writes.push_back({element, parameter, channel, value});
        return kOk;
    }
};

// FLAT asks first, then writes the flat trigger of the shown channel's EQ.
TEST(SelectedChannelResetEQ, AsksAndWritesTheFlatTriggerOfTheChannelsEQ)
{
    struct Case {
        int channel;
        WriteRecordingMemAPI::Write write;
    };
    const Case cases[] = {
        {5, {48, 0, 5, 1}},   // input channel 6
        {60, {48, 0, 60, 1}}, // effect return
        {70, {67, 0, 6, 1}},  // MIX 7
        {89, {86, 0, 1, 1}},  // MATRIX 2
        {99, {100, 0, 3, 1}}, // STEREO
    };
    for (const Case& c : cases) {
        WriteRecordingMemAPI api;
        selectedChannelIEditorExtensions window(true, nullptr);
        ASSERT_EQ(window.EX_postInitialize(&api), kOk);
        giveChannelServer(window, c.channel);

        TestDialogs::QuestionAnswer no;
        no.answerNext(QMessageBox::No);
        window.eqFlat->click();
        EXPECT_TRUE(no.asked);
        EXPECT_EQ(no.caption, QStringLiteral("Confirmation"));
        EXPECT_EQ(no.text, QStringLiteral("Reset EQ Gains?"));
        EXPECT_EQ(no.defaultButton, QMessageBox::No);
        EXPECT_EQ(no.escapeButton, QMessageBox::No);
        EXPECT_TRUE(api.writes.empty()) << c.channel;

        TestDialogs::QuestionAnswer yes;
        yes.answerNext(QMessageBox::Yes);
        window.eqFlat->click();
        ASSERT_EQ(api.writes.size(), 1u) << c.channel;
        EXPECT_EQ(api.writes[0], c.write) << c.channel;
    }
}

TEST(SelectedChannelResetEQ, NothingIsAskedBeforeTheWindowHasAChannel)
{
    WriteRecordingMemAPI api;
    selectedChannelIEditorExtensions window(false, nullptr);
    TestDialogs::QuestionAnswer yes;
    yes.answerNext(QMessageBox::Yes);
    window.resetEQ();
    ASSERT_EQ(window.EX_postInitialize(&api), kOk);
    window.resetEQ();
    EXPECT_FALSE(yes.asked);
    EXPECT_TRUE(api.writes.empty());
}

// A console whose preference 7, pair flags and external head amps a test
// sets: each input channel's patch leads to the head-amp port given, or to
// none, or the look-up fails.
class HeadAmpMemAPI : public WriteRecordingMemAPI {
public:
    enum class LookUp { Found, None, Error };
    struct Port {
        LookUp answer = LookUp::None;
        short unit = 0;
        short port = 0;
    };
    int preference7 = 0;
    std::map<int, int> pairFlags;
    std::map<int, Port> ports;
    mutable std::vector<int> lookedUp;

    int MAPI_getIndParam(short element, short parameter, short channel, bool, long*) const override
    {
        if (element == 147 && parameter == 0 && channel == 7)
            return preference7;
        if (element == 30 && parameter == 0)
            return pairFlags.count(channel) ? pairFlags.at(channel) : 0;
        return 0;
    }
    int MAPI_getKA316FromInpatch(short, short, short channel, bool* none, TSingleBaseAddress* out,
                                 long* result) override
    {
        lookedUp.push_back(channel);
        const Port port = ports.count(channel) ? ports.at(channel) : Port {};
        // A look-up that finds nothing leaves the address as it was, and a
        // failed one says nothing about it.
        if (none)
            *none = port.answer == LookUp::None;
        if (result)
            *result = port.answer == LookUp::Error ? kFailure : kOk;
        if (port.answer == LookUp::Found && out)
            *out = {0, port.unit, port.port};
        return 0;
    }
    std::vector<Write> headAmpWrites() const
    {
        std::vector<Write> found;
        for (const Write& w : writes)
            if (w.element == 250)
                found.push_back(w);
        return found;
    }
};

// Switching recall safe on an input channel switches the recall safe of the
// external head-amp port patched to it (and to its pair partner) when
// preference 7 is on, and only where a port was found.
TEST(SelectedChannelRecallSafe, CarriesTheExternalHeadAmpAlongWhenTheConsoleSaysSo)
{
    using LookUp = HeadAmpMemAPI::LookUp;
    using Write = WriteRecordingMemAPI::Write;
    struct Case {
        const char* what;
        int channel;
        int preference7;
        bool paired;
        HeadAmpMemAPI::Port port;
        HeadAmpMemAPI::Port partner;
        std::vector<int> lookedUp;
        std::vector<Write> written; // switched on
    };
    const Case cases[] = {
        {"preference off", 5, 0, false, {LookUp::Found, 1, 3}, {}, {}, {}},
        {"preference on", 5, 1, false, {LookUp::Found, 1, 3}, {}, {5}, {{250, 0, 11, 1}}},
        {"a pair", 12, 1, true, {LookUp::Found, 1, 3}, {LookUp::Found, 2, 0}, {12, 13},
         {{250, 0, 11, 1}, {250, 0, 16, 1}}},
        {"a pair whose partner has none", 13, 1, true, {LookUp::Found, 0, 7}, {LookUp::None}, {13, 12},
         {{250, 0, 7, 1}}},
        {"no head amp", 5, 1, false, {LookUp::None}, {}, {5}, {}},
        {"a failed look-up", 5, 1, false, {LookUp::Error, 1, 3}, {}, {5}, {}},
        {"a stereo input", 50, 1, false, {LookUp::Found, 1, 3}, {}, {}, {}},
        {"a mix bus", 70, 1, false, {LookUp::Found, 1, 3}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadAmpMemAPI api;
        api.preference7 = c.preference7;
        if (c.paired)
            api.pairFlags = {{c.channel, 1}};
        api.ports = {{c.channel, c.port}, {c.channel ^ 1, c.partner}};
        selectedChannelIEditorExtensions window(true, nullptr);
        ASSERT_EQ(window.EX_postInitialize(&api), kOk);
        giveChannelServer(window, c.channel);

        window.delayRecall->setChecked(true);
        EXPECT_EQ(api.lookedUp, c.lookedUp);
        EXPECT_EQ(api.headAmpWrites(), c.written);

        // Switched off, the same ports go off.
        api.writes.clear();
        window.delayRecall->setChecked(false);
        std::vector<Write> off = c.written;
        for (Write& w : off)
            w.value = 0;
        EXPECT_EQ(api.headAmpWrites(), off);
    }
}

} // namespace
