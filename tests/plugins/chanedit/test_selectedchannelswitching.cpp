// The selected-channel window following its channel on the real memory API
// with the test console: the channel server and the one rebuild per burst,
// what each channel kind shows, the key-in source lists, and the send area
// with its pairs, surround and fixed buses.

#include "tests/plugins/chanedit/boundwindowtest.h"

#include "parambind/csimplenotifier.h"
#include "plugins/common/formbuilder.h"

#include <QTest>

namespace {

using ChaneditTest::child;

// Elements of the parameters the tests touch.
enum Element : short {
    kSurroundMode = 23,
    kMixPair = 28,
    kMixType = 29,
    kInputPan = 38,
    kMatrixPair = 76,
    kSetupPairMode = 148,
    kSurrBusGroup = 246,
    kBackupKeySelect = 287,
};
// The parameter of kBackupKeySelect that holds the console's selected channel: after show(99) it
// reads 99, and after the wrap to channel 0 the console holds 0.
constexpr short kKeySelectSelCh = 15;

using ChaneditTest::CountingWindow;

// The helpers look up the send area's widgets by object name with the send number appended. Sends
// are numbered 1 to 24.
class SelectedChannelSwitching : public ChaneditTest::BoundWindowTest {
protected:
    CDial* sendDial(int n) { return window->findChild<CDial*>(QStringLiteral("mixDial_%1").arg(n)); }
    // Whether send n's knob is shown and its PRE button usable.
    bool sendUsable(int n)
    {
        auto* background = window->findChild<StateDisplayWidget*>(QStringLiteral("mixDialBG_%1").arg(n));
        auto* pre = window->findChild<COnOffButton*>(QStringLiteral("preButton_%1").arg(n));
        // isVisibleTo measures visibility against the window, not the screen. A send counts as
        // shown whenever its ancestors up to the window are visible.
        return background->isVisibleTo(window.get()) && pre->isEnabled();
    }
    // The result is ascending, because n counts upward. The surround cases compare it against
    // QList literals written in ascending order.
    QList<int> unusableSends()
    {
        QList<int> sends;
        for (int n = 1; n <= 24; ++n)
            if (!sendUsable(n))
                sends << n;
        return sends;
    }
    // QPixmap has no equality of its own, so both sides are turned into QImage, which compares
    // size, format and pixels.
    static bool samePicture(const QPixmap& shown, const char* name)
    {
        return shown.toImage() == NS_Form::picture(name).toImage();
    }

};

TEST_F(SelectedChannelSwitching, PrevAndNextWrapAroundAndSelectTheChannelOnTheConsole)
{
    // Channel 99 is the last one, so the next button must wrap forward to 0 and the previous
    // button back to 99.
    ASSERT_NO_FATAL_FAILURE(show(99));
    EXPECT_EQ(memory(kBackupKeySelect, kKeySelectSelCh, 0), 99);
    QTest::mouseClick(window->ChannelNext, Qt::LeftButton, {}, QPoint(3, 3));
    // The switch is posted, so the test waits until the channel has moved and no announced rebuild
    // is still pending.
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->channel() == 0 && window->pendingChannelChanges == 0; }));
    // The window writes its new channel back to the console's key-select parameter, so the console
    // must come to hold 0 as well.
    EXPECT_TRUE(consoleHolds(kBackupKeySelect, kKeySelectSelCh, 0, 0));
    QTest::mouseClick(window->ChannelPrev, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->channel() == 99; }));
    EXPECT_EQ(memory(kBackupKeySelect, kKeySelectSelCh, 0), 99);
    // The channel pop-up follows the server as well as the label.
    EXPECT_EQ(window->channelSelectPopup->currentSelection(), 99);
    // The console's key moves the window.
    ASSERT_TRUE(changeOnConsole(kBackupKeySelect, kKeySelectSelCh, 0, 12));
    // A change made on the console reaches the window through the channel server. The window then
    // switches and rebuilds just as it does for a click.
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->channel() == 12 && window->pendingChannelChanges == 0; }));
    // Labels are one-based: channel 12 is shown as CH13.
    EXPECT_EQ(window->ch_label->text(), QStringLiteral("CH13"));
}

TEST_F(SelectedChannelSwitching, TenChangesBeforeTheEventLoopRunsGiveOneRebuildOfTheLast)
{
    const int before = window->rebuilds;
    for (int c = 1; c <= 10; ++c)
        window->channelServer->setValue(c);
    EXPECT_EQ(window->pendingChannelChanges, 10);
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->rebuilds > before; }));
    // An extra pass of the event loop flushes any second posted rebuild. Without it, a duplicate
    // could arrive after the count has already been checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->rebuilds, before + 1);
    EXPECT_EQ(window->pendingChannelChanges, 0);
    // Only the last value, 10, is built, and it shows as CH11.
    EXPECT_EQ(window->ch_label->text(), QStringLiteral("CH11"));
}

TEST_F(SelectedChannelSwitching, ARebuildPostedForAWindowDeletedMeanwhileDoesNothing)
{
    // The window is bound to the fixture's API but never shown.
    auto other = std::make_unique<selectedChannelIEditorExtensions>(false, nullptr);
    ASSERT_EQ(other->EX_postInitialize(&api()), kOk);
    // Binding reads the selected channel and announces the first rebuild.
    EXPECT_GT(other->pendingChannelChanges, 0);
    // The window is destroyed before the event loop delivers the rebuild it posted.
    other.reset();
    // The posted call finds no window (the sanitizers watch).
    QCoreApplication::processEvents();
    // Showing the fixture's own window afterwards confirms the stale call left the shared state
    // usable.
    ASSERT_NO_FATAL_FAILURE(show(4));
}

TEST_F(SelectedChannelSwitching, EachKindShowsItsOwnControls)
{
    // Only input channels have a direct out; an output channel shows none
    // of it, not even an empty port box.
    const char* const directOut[] = {"faderDirect", "faderDirectPopup", "directOutPointPopup"};
    // Channel 5 is an input, so every input section is expected here.
    ASSERT_NO_FATAL_FAILURE(show(5));
    for (const char* name : {"gateGroup", "HAGroup", "csInPatchPopup", "matrixLabel", "hpfGroup"})
        EXPECT_TRUE(shown(name)) << name;
    for (const char* name : directOut)
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_TRUE(shown(window->lowerSendGroup));
    EXPECT_TRUE(shown(window->upperSendGroup));
    // The matrix label reads 0 on an input and 1 on a MIX bus.
    EXPECT_EQ(window->matrixLabel->value(), 0);

    // Channel 90 is a matrix. It loses the input sections and both send groups, and uses the
    // second output-patch pop-up.
    ASSERT_NO_FATAL_FAILURE(show(90));
    for (const char* name : {"gateGroup", "HAGroup", "matrixLabel", "csInPatchPopup", "csOutPatchPopup", "hpfGroup",
                             "monoOnGroup"})
        EXPECT_FALSE(shown(name)) << name;
    EXPECT_FALSE(shown(window->lowerSendGroup));
    EXPECT_FALSE(shown(window->upperSendGroup));
    EXPECT_TRUE(shown("csOutPatch2Popup"));
    // The output-port list of a matrix offers no effect inputs.
    window->csOutPatch2Popup->createDynamicStringList();
    const QList<int>* values = window->csOutPatch2Popup->valueList();
    ASSERT_NE(values, nullptr);
    // Only the edges of the removed span are probed: 88 and 105 remain, while 89 and 104 are gone.
    EXPECT_TRUE(values->contains(88));
    EXPECT_FALSE(values->contains(89));
    EXPECT_FALSE(values->contains(104));
    EXPECT_TRUE(values->contains(105));

    // MIX: its matrix sends, the output patch, the pre-fader point.
    ASSERT_NO_FATAL_FAILURE(show(70));
    EXPECT_TRUE(shown(window->lowerSendGroup));
    EXPECT_FALSE(shown(window->upperSendGroup));
    EXPECT_EQ(window->matrixLabel->value(), 1);
    EXPECT_TRUE(shown("csOutPatchPopup"));
    EXPECT_FALSE(shown("csOutPatch2Popup"));
    EXPECT_TRUE(window->faderPre->isEnabled());
    EXPECT_EQ(window->insertPosPopup->labels(), QStringLiteral("PRE EQ;POST EQ;PRE FADER;POST ON"));

    // An effect return has no insert, delay or compressor.
    ASSERT_NO_FATAL_FAILURE(show(60));
    EXPECT_FALSE(window->insertGroup->isEnabled());
    EXPECT_FALSE(shown("compGroup"));
    EXPECT_FALSE(shown("gateGroup"));
    EXPECT_EQ(window->insertPosPopup->labels(), QStringLiteral("PRE EQ;POST EQ;PRE DELAY;POST FADER"));

    // Channels 70, 90 and 97 cover three output kinds, and none of them shows the direct-out
    // controls.
    for (int output : {70, 90, 97}) {
        ASSERT_NO_FATAL_FAILURE(show(output));
        for (const char* name : directOut)
            EXPECT_FALSE(shown(name)) << output << " " << name;
    }
}

TEST_F(SelectedChannelSwitching, BalanceAndMonoFollowThePairOfTheChannel)
{
    // Channels 66 and 67 form one pair, so both bind the balance knob to the same address.
    for (int c : {66, 67}) {
        ASSERT_NO_FATAL_FAILURE(show(c));
        EXPECT_EQ(window->faderBalance->namedAddress(), QStringLiteral("03kMixBalance/kBalance")) << c;
    }
    set(kMixPair, 0, 2, 0);
    // With the pair off, the balance group is already hidden when checked, so no wait is needed.
    EXPECT_FALSE(shown("balanceGroup"));
    set(kMixPair, 0, 2, 1);
    // Turning the pair on is a console change, so the group appears only after the window reacts.
    EXPECT_TRUE(TestWait::waitUntil([&] { return shown("balanceGroup"); }));
    EXPECT_TRUE(window->pair_button->isChecked());
    set(kMixPair, 0, 2, 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return !shown("balanceGroup"); }));

    const struct {
        int channel;
        const char* mono;
    } stereo[] = {{98, "02kStereoMono/kMonoOn"}, {99, "03kStereoMono/kMonoOn"}};
    for (const auto& s : stereo) {
        ASSERT_NO_FATAL_FAILURE(show(s.channel));
        EXPECT_EQ(window->monoOn->namedAddress(), QString::fromLatin1(s.mono));
        EXPECT_TRUE(shown("monoOnGroup"));
        EXPECT_TRUE(shown("balanceGroup"));
    }
    // Channel 96 has no mono switch, and its balance uses the stereo balance element.
    ASSERT_NO_FATAL_FAILURE(show(96));
    EXPECT_FALSE(shown("monoOnGroup"));
    EXPECT_EQ(window->faderBalance->namedAddress(), QStringLiteral("01kStereoBalance/kBalance"));
}

TEST_F(SelectedChannelSwitching, TheInputPatchListLosesItsTwoRangesOnce)
{
    // Ten rebuilds run before the list is read. If each rebuild stripped the two ranges again, the
    // count would fall below 147.
    for (int c = 1; c <= 10; ++c)
        ASSERT_NO_FATAL_FAILURE(show(c));
    window->csInPatchPopup->createDynamicStringList();
    EXPECT_EQ(window->csInPatchPopup->labelList().size(), 147);
}

TEST_F(SelectedChannelSwitching, TheKeyInListsFollowThePairMode)
{
    set(kSetupPairMode, 0, 0, 0);
    ASSERT_NO_FATAL_FAILURE(show(13));
    // In mode 0, channel 13 (CH14) takes its key-in sources from its block of eight, which ends
    // with CH15 and CH16.
    EXPECT_TRUE(window->gateSourcePopup->labels().endsWith(QStringLiteral("CH15 POST EQ;CH16 POST EQ")));
    set(kSetupPairMode, 0, 0, 1);
    // In pair mode the same block interleaves each channel with the one 24 higher, so it ends with
    // CH8 and CH32.
    EXPECT_TRUE(TestWait::waitUntil([&] {
        return window->compKeyInPopup->labels().endsWith(QStringLiteral("CH8 POST EQ;CH32 POST EQ"));
    })) << window->compKeyInPopup->labels().toStdString();
    set(kSetupPairMode, 0, 0, 0);
}

// The key-in source lists, by channel and pair mode.
TEST(SelectedChannelKeyIn, TheSourceListsOfEachChannel)
{
    // The window is used without a memory API; setSourcePopup is driven directly with a channel
    // and a pair mode.
    selectedChannel window;
    // This head leads every channel's list; the case table gives only what follows it.
    const QString head = QStringLiteral("SELF PRE EQ;SELF POST EQ;MIX21;MIX22;MIX23;MIX24");
    // For example, numbered("CH%1 POST EQ", 9, 11) yields CH9, CH10 and CH11 POST EQ.
    const auto numbered = [](const char* format, int first, int last) {
        QStringList entries;
        for (int n = first; n <= last; ++n)
            entries << QString::fromLatin1(format).arg(n);
        return entries;
    };
    // Each case lists the channel's sources after the head. For example, channel 13 unpaired gives
    // CH9 to CH16, and channel 100 has nothing after the head.
    const struct {
        unsigned int channel;
        bool pairMode;
        QStringList tail;
    } cases[] = {
        {13, false, numbered("CH%1 POST EQ", 9, 16)},
        {13, true,
         {"CH5 POST EQ", "CH29 POST EQ", "CH6 POST EQ", "CH30 POST EQ", "CH7 POST EQ", "CH31 POST EQ", "CH8 POST EQ",
          "CH32 POST EQ"}},
        {0, false, numbered("CH%1 POST EQ", 1, 8)},
        {47, true,
         {"CH21 POST EQ", "CH45 POST EQ", "CH22 POST EQ", "CH46 POST EQ", "CH23 POST EQ", "CH47 POST EQ",
          "CH24 POST EQ", "CH48 POST EQ"}},
        {50, false,
         {"STIN1L POST EQ", "STIN1R POST EQ", "STIN2L POST EQ", "STIN2R POST EQ", "STIN3L POST EQ", "STIN3R POST EQ",
          "STIN4L POST EQ", "STIN4R POST EQ"}},
        {70, false, numbered("MIX%1 POST EQ", 1, 12)},
        {76, false, numbered("MIX%1 POST EQ", 13, 24)},
        {97, false,
         numbered("MTRX%1 POST EQ", 1, 8)
             + QStringList {"ST AL POST EQ", "ST AR POST EQ", "ST BL POST EQ", "ST BR POST EQ"}},
        {100, false, {}},
    };
    for (const auto& c : cases) {
        window.setSourcePopup(window.gateSourcePopup, c.channel, c.pairMode);
        // The head is split and the tail appended, then everything is joined with ';' to match the
        // pop-up's label string.
        QStringList expected = head.split(QLatin1Char(';')) + c.tail;
        EXPECT_EQ(window.gateSourcePopup->labels(), expected.join(QLatin1Char(';'))) << c.channel << c.pairMode;
    }
}

TEST_F(SelectedChannelSwitching, SurroundAndFixedBusesDisableTheirSends)
{
    set(kSurroundMode, 0, 0, 0);
    // Every bus is made variable first, so no fixed bus disables a send before the surround cases
    // run.
    for (short bus = 0; bus < 24; ++bus)
        set(kMixType, 0, bus, 0);
    ASSERT_NO_FATAL_FAILURE(show(3));
    // With surround off and no fixed buses, all 24 sends on input 3 are usable.
    EXPECT_TRUE(unusableSends().isEmpty());

    // Each case gives the sends a surround mode disables for a bus group. For example, mode 2 with
    // group 1 takes sends 9 to 14.
    const struct {
        int mode;
        int group;
        QList<int> unusable;
    } surround[] = {
        {2, 0, {1, 2, 3, 4, 5, 6}},
        {2, 1, {9, 10, 11, 12, 13, 14}},
        // Seven buses from 9: the pair 15/16 is judged by send 15.
        {3, 1, {9, 10, 11, 12, 13, 14, 15, 16}},
        {1, 0, {1, 2, 3, 4}},
    };
    for (const auto& s : surround) {
        set(kSurrBusGroup, 0, 0, s.group);
        set(kSurroundMode, 0, 0, s.mode);
        // On failure, the message prints the sends found at that moment, so a mismatch shows the
        // actual list.
        EXPECT_TRUE(TestWait::waitUntil([&] { return unusableSends() == s.unusable; }))
            << s.mode << "/" << s.group << ": " << [&] { const QList<int> l = unusableSends(); return ::testing::PrintToString(std::vector<int>(l.begin(), l.end())); }();
    }
    set(kSurroundMode, 0, 0, 0);
    // Surround off frees every send again before the fixed-bus check.
    EXPECT_TRUE(TestWait::waitUntil([&] { return unusableSends().isEmpty(); }));

    // A fixed MIX 3 takes its pair from the inputs, not from a bus's matrix
    // sends.
    set(kMixType, 0, 2, 1);
    // On input 3, a fixed MIX 3 disables both sends of its pair, 3 and 4.
    EXPECT_TRUE(TestWait::waitUntil([&] { return unusableSends() == QList<int>({3, 4}); }));
    ASSERT_NO_FATAL_FAILURE(show(70));
    // On bus 70, the same sends stay usable.
    EXPECT_TRUE(sendUsable(3));
    EXPECT_TRUE(sendUsable(4));
    set(kMixType, 0, 2, 0);
}

TEST_F(SelectedChannelSwitching, APairedSendBecomesThePanOfItsPair)
{
    set(kMixPair, 0, 2, 0);
    set(kInputPan, 0, 3, 0);
    ASSERT_NO_FATAL_FAILURE(show(3));
    CDial* third = sendDial(3);
    auto* display = window->findChild<CLabelDisplay*>(QStringLiteral("mixDialDisplay_3"));
    auto* background = window->findChild<StateDisplayWidget*>(QStringLiteral("mixDialBG_3"));
    // Unpaired, send 3 drives the MIX 3 level.
    EXPECT_TRUE(third->namedAddress().contains(QStringLiteral("/kMix3Level;")));

    set(kMixPair, 0, 2, 1);
    // Pairing MIX 3/4 turns send 3 into the pair's pan. Its table, its picture, the read-only
    // display, the background state and the pair button all follow.
    EXPECT_TRUE(TestWait::waitUntil([&] { return third->namedAddress().contains(QStringLiteral("kMix0304Pan")); }));
    EXPECT_EQ(third->tableId(), 2);
    EXPECT_TRUE(samePicture(third->combinedImage(), "tarso_slch_knb_center_red.png"));
    EXPECT_FALSE(display->editable());
    EXPECT_EQ(background->value(), 1);
    EXPECT_TRUE(window->channel2pairButton(3)->isChecked());
    // The pan knob stands for channel 4's MIX 3/4 pan.
    EXPECT_TRUE(third->isConnected());
    // The knob reports channel index 3.
    EXPECT_EQ(third->channel, 3);

    // In BALANCE pan mode the paired send shows the disabled-look knob.
    set(kInputPan, 0, 3, 3);
    // Pan mode 3 (BALANCE) swaps in the disabled-look picture, while the stereo pan knob keeps its
    // large centre picture.
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return samePicture(third->combinedImage(), "rx8c_slch_knb_center_eq_71plusdisabled.png"); }));
    EXPECT_TRUE(samePicture(window->faderStereoPan->combinedImage(), "rx8c_slch_knb_lsize_center.png"));
    set(kInputPan, 0, 3, 0);

    set(kMixPair, 0, 2, 0);
    // Unpairing restores the level address, table 3, the mix picture and an editable display.
    EXPECT_TRUE(TestWait::waitUntil([&] { return third->namedAddress().contains(QStringLiteral("/kMix3Level;")); }));
    EXPECT_EQ(third->tableId(), 3);
    EXPECT_TRUE(samePicture(third->combinedImage(), "rx8c_slch_knb_mix_left.png"));
    EXPECT_TRUE(display->editable());
    EXPECT_EQ(background->value(), 0);
    EXPECT_FALSE(window->channel2pairButton(3)->isChecked());
}

TEST_F(SelectedChannelSwitching, ABusReadsOnlyItsFourMatrixPairs)
{
    set(kMatrixPair, 0, 6, 1);
    ASSERT_NO_FATAL_FAILURE(show(3));
    // The fifth pair button stands for MIX 9/10 on an input; a bus has no
    // fifth matrix pair and leaves it alone.
    COnOffButton* fifth = window->channel2pairButton(9);
    // The button is checked by hand on the input, so a switch to a bus can show whether the bus
    // rewrites it.
    fifth->setChecked(true);
    ASSERT_NO_FATAL_FAILURE(show(70));
    EXPECT_TRUE(fifth->isChecked());
    // Send 9 keeps its plain level address on bus 70.
    EXPECT_EQ(sendDial(9)->namedAddress(), QStringLiteral("FEkInputToMix/kMix9Level;18FE;08FE;04FE"));
    // With pair 6 of kMatrixPair on, send 7 on the bus becomes the matrix 7/8 pan, and its pair
    // button shows checked.
    EXPECT_TRUE(sendDial(7)->namedAddress().contains(QStringLiteral("kToMatrixPan0708")));
    EXPECT_TRUE(window->channel2pairButton(7)->isChecked());
    set(kMatrixPair, 0, 6, 0);
}

} // namespace
