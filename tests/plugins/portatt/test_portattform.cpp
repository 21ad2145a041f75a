// The output-port window's form and its slot-card page before and after
// binding: sizes, the bound port controls and their addresses, the
// accessors by index, the pop-up lists and the display mode.

#include "tests/plugins/portatt/portatttestsupport.h"

#include <QStackedWidget>

#include <functional>

namespace {

using namespace PortAttTest;

// Each test reopens the window on the one program-wide session, so SetUp first zeroes every patch
// source, phase, level and slot card; values left by an earlier test would otherwise show in the
// next one.
class PortAttForm : public ::testing::Test {
protected:
    void SetUp() override { clearPortMemory(); }
};

TEST_F(PortAttForm, TheWindowIsFixedAndHoldsFortySevenBoundPorts)
{
    // Built without postInitialize, so nothing is bound yet and the form still reports no memory
    // API.
    OutputPortAtt form;
    EXPECT_EQ(form.objectName(), QStringLiteral("OutputPortAtt"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Output Port Att"));
    EXPECT_EQ(form.minimumSize(), QSize(941, 436));
    EXPECT_EQ(form.maximumSize(), QSize(941, 436));
    EXPECT_EQ(form.size(), QSize(941, 436));
    EXPECT_EQ(form.font().family(), QStringLiteral("Tolvane Dot Font 1"));
    EXPECT_EQ(form.memapi(), nullptr);

    // Controls are counted by object-name suffix, so only widgets named after a port phase or
    // level count, and any other button or slider is skipped.
    int phases = 0;
    int levels = 0;
    for (COnOffButton* button : form.findChildren<COnOffButton*>())
        phases += button->objectName().endsWith(QLatin1String("Phase")) ? 1 : 0;
    for (CTextSlider* level : form.findChildren<CTextSlider*>()) {
        levels += level->objectName().endsWith(QLatin1String("AttLevel")) ? 1 : 0;
        EXPECT_EQ(level->minValue(), -9);
        EXPECT_EQ(level->maxValue(), 0);
        EXPECT_EQ(level->value(), 0);
        EXPECT_EQ(level->rangeDiv(), 1);
        EXPECT_TRUE(level->useTableId());
        EXPECT_EQ(level->tableId(), -1);
        EXPECT_TRUE(level->editable());
        EXPECT_EQ(level->formatLabel(), QStringLiteral("%0.0f"));
        EXPECT_EQ(level->editFormat(), QStringLiteral("%0.0f"));
    }
    // 47 = the 9 fixed ports 00-08 + 24 OMNI (09-20) + 8 matrix (21-28) + 6 2TR (69-6E), all of
    // which appear in the address table below.
    EXPECT_EQ(phases, 47);
    EXPECT_EQ(levels, 47);
    // Pop-ups on the 2TR and OMNI outputs, names on those and the matrix and
    // stereo outputs.
    EXPECT_EQ(form.findChildren<CPopup*>().size(), 30);
    // The 42 name labels are 6 2TR + 24 OMNI + 8 matrix + 4 stereo, so the five fixed ports that
    // are not stereo outputs carry a phase and a level but no name.
    int names = 0;
    for (QLabel* label : form.findChildren<QLabel*>())
        names += label->objectName().endsWith(QLatin1String("ChName")) ? 1 : 0;
    EXPECT_EQ(names, 42);

    // Upper-case hexadecimal port numbers.
    const struct {
        const char* name;
        const char* address;
    } addresses[] = {
        {"stereoOutALPhase", "00kSetupOutPortPhase/kPhase"},
        {"monitorCAttLevel", "06kSetupOutPortAttLevel/kOutPortLevel"},
        {"cueRPhase", "08kSetupOutPortPhase/kPhase"},
        {"mix1Phase", "09kSetupOutPortPhase/kPhase"},
        {"mix18Phase", "1AkSetupOutPortPhase/kPhase"},
        {"mix24AttLevel", "20kSetupOutPortAttLevel/kOutPortLevel"},
        {"matrix8AttLevel", "28kSetupOutPortAttLevel/kOutPortLevel"},
        {"d2TrOut1LPhase", "69kSetupOutPortPhase/kPhase"},
        {"d2TrOut3RAttLevel", "6EkSetupOutPortAttLevel/kOutPortLevel"},
    };
    // A null result means either that no widget has that name or that the widget is not a
    // TMemProxy; the ASSERT stops before namedAddress is called on it.
    for (const auto& a : addresses) {
        auto* proxy = dynamic_cast<TMemProxy*>(form.findChild<QWidget*>(QString::fromLatin1(a.name)));
        ASSERT_NE(proxy, nullptr) << a.name;
        EXPECT_EQ(proxy->namedAddress(), QString::fromLatin1(a.address)) << a.name;
    }

    // Two pages on each stack; four white placeholders for the slot pages.
    EXPECT_EQ(form.pageStackL->count(), 2);
    EXPECT_EQ(form.pageStackR->count(), 2);
    EXPECT_EQ(form.pageStackL->widget(0), form.outputPageL);
    EXPECT_EQ(form.pageStackR->widget(1), form.slotPageR);
    for (QWidget* host : {form.slotAttPlaceholder1, form.slotAttPlaceholder2, form.slotAttPlaceholder3,
                          form.slotAttPlaceholder4}) {
        EXPECT_EQ(host->size(), QSize(223, 327)) << host->objectName().toStdString();
        EXPECT_EQ(host->palette().color(QPalette::Window), QColor(Qt::white));
    }
    EXPECT_EQ(form.mixOutLabel->text(), QStringLiteral("MIX OUT"));
}

// Every indexed accessor must reject both -1 and its own count, so an off-by-one on either edge
// shows up as a non-null widget.
TEST_F(PortAttForm, AccessorsAnswerTheirPortsAndNullOutsideTheirRange)
{
    OutputPortAtt form;
    using Accessor = std::function<QWidget*(int)>;
    const struct {
        const char* what;
        Accessor get;
        int count;
        const char* first;
        const char* last;
    } accessors[] = {
        {"2TR pop-up", [&](int i) { return form.d2TrOutPatchPopup(i); }, 6, "d2TrOut1LPatch", "d2TrOut3RPatch"},
        {"2TR name", [&](int i) { return form.d2TrOutChNameLabel(i); }, 6, "d2TrOut1LChName", "d2TrOut3RChName"},
        {"2TR phase", [&](int i) { return form.d2TrOutPhaseButton(i); }, 6, "d2TrOut1LPhase", "d2TrOut3RPhase"},
        {"2TR level", [&](int i) { return form.d2TrOutAttLevelSlider(i); }, 6, "d2TrOut1LAttLevel",
         "d2TrOut3RAttLevel"},
        {"OMNI pop-up", [&](int i) { return form.mixPatchPopup(i); }, 24, "mix1Patch", "mix24Patch"},
        {"OMNI name", [&](int i) { return form.mixChNameLabel(i); }, 24, "mix1ChName", "mix24ChName"},
        {"OMNI phase", [&](int i) { return form.mixPhaseButton(i); }, 24, "mix1Phase", "mix24Phase"},
        {"OMNI level", [&](int i) { return form.mixAttLevelSlider(i); }, 24, "mix1AttLevel", "mix24AttLevel"},
        {"matrix name", [&](int i) { return form.matrixChNameLabel(i); }, 8, "matrix1ChName", "matrix8ChName"},
        {"matrix phase", [&](int i) { return form.matrixPhaseButton(i); }, 8, "matrix1Phase", "matrix8Phase"},
        {"matrix level", [&](int i) { return form.matrixAttLevelSlider(i); }, 8, "matrix1AttLevel",
         "matrix8AttLevel"},
        {"stereo name", [&](int i) { return form.stereoOutChNameLabel(i); }, 4, "stereoOutALChName",
         "stereoOutBRChName"},
        {"stereo phase", [&](int i) { return form.stereoOutPhaseButton(i); }, 4, "stereoOutALPhase",
         "stereoOutBRPhase"},
        {"stereo level", [&](int i) { return form.stereoOutAttLevelSlider(i); }, 4, "stereoOutALAttLevel",
         "stereoOutBRAttLevel"},
    };
    for (const auto& a : accessors) {
        EXPECT_EQ(a.get(-1), nullptr) << a.what;
        EXPECT_EQ(a.get(a.count), nullptr) << a.what;
        for (int i = 0; i < a.count; ++i)
            EXPECT_NE(a.get(i), nullptr) << a.what << " " << i;
        // Repeated as an ASSERT so that a null first element stops the case before objectName is
        // dereferenced.
        ASSERT_NE(a.get(0), nullptr);
        EXPECT_EQ(a.get(0)->objectName(), QString::fromLatin1(a.first)) << a.what;
        EXPECT_EQ(a.get(a.count - 1)->objectName(), QString::fromLatin1(a.last)) << a.what;
    }
}

// openWindow binds through EX_postInitialize, after which every control has a resolved element,
// parameter and channel.
TEST_F(PortAttForm, BoundControlsShowTheirPortsParameters)
{
    auto window = openWindow();
    // OMNI output 18's phase is port 26 (1A), matrix 8's level port 40 (28).
    COnOffButton* phase = window->mixPhaseButton(17);
    CTextSlider* level = window->matrixAttLevelSlider(7);
    EXPECT_EQ(phase->ownAddress().element, kSetupOutPortPhase);
    EXPECT_EQ(phase->ownAddress().parameter, 0);
    EXPECT_EQ(phase->ownAddress().channel, 26);
    EXPECT_EQ(level->ownAddress().element, kSetupOutPortAttLevel);
    EXPECT_EQ(level->ownAddress().channel, 40);

    ASSERT_TRUE(changeOnConsole(kSetupOutPortPhase, 0, 26, 1));
    EXPECT_TRUE(TestWait::waitUntil([&] { return phase->isChecked(); }));
    // The neighbouring OMNI 17 (port 25) stays off, which shows that the console change reached
    // only the button bound to port 26.
    EXPECT_FALSE(window->mixPhaseButton(16)->isChecked());
    ASSERT_TRUE(changeOnConsole(kSetupOutPortAttLevel, 0, 40, -3));
    // Whole decibels.
    EXPECT_TRUE(TestWait::waitUntil([&] { return level->text() == QStringLiteral("-3dB"); }))
        << level->text().toStdString();
    EXPECT_EQ(level->minValue(), -9);
    EXPECT_EQ(level->maxValue(), 0);

    // The user's click reaches the memory and the console.
    window->show();
    QTest::mouseClick(window->d2TrOutPhaseButton(5), Qt::LeftButton);
    EXPECT_EQ(memory(kSetupOutPortPhase, 0, 110), 1);
    EXPECT_TRUE(consoleHolds(kSetupOutPortPhase, 0, 110, 1));
}

// Mode 0 shows the output pages on both stacks and mode 1 the slot pages; the two buttons act like
// exclusive radio buttons.
TEST_F(PortAttForm, TheWindowOpensInOutputModeAndTheButtonsSwitchTheStacks)
{
    auto window = openWindow();
    window->show();
    EXPECT_EQ(window->displayMode(), 0);
    EXPECT_TRUE(window->displayModeOutput->isChecked());
    EXPECT_FALSE(window->displayModeSlot->isChecked());
    EXPECT_EQ(window->pageStackL->currentWidget(), window->outputPageL);
    EXPECT_EQ(window->pageStackR->currentWidget(), window->outputPageR);

    QTest::mouseClick(window->displayModeSlot, Qt::LeftButton);
    EXPECT_EQ(window->displayMode(), 1);
    EXPECT_FALSE(window->displayModeOutput->isChecked());
    EXPECT_TRUE(window->displayModeSlot->isChecked());
    EXPECT_EQ(window->pageStackL->currentWidget(), window->slotPageL);
    EXPECT_EQ(window->pageStackR->currentWidget(), window->slotPageR);
    // The current mode's button stays on.
    QTest::mouseClick(window->displayModeSlot, Qt::LeftButton);
    EXPECT_TRUE(window->displayModeSlot->isChecked());
    EXPECT_EQ(window->displayMode(), 1);
    // Other modes change nothing.
    window->setDisplayMode(2);
    window->setDisplayMode(-1);
    EXPECT_EQ(window->displayMode(), 1);
    EXPECT_EQ(window->pageStackL->currentIndex(), 1);
    QTest::mouseClick(window->displayModeOutput, Qt::LeftButton);
    EXPECT_EQ(window->displayMode(), 0);
    EXPECT_TRUE(window->displayModeOutput->isChecked());
    EXPECT_EQ(window->pageStackR->currentIndex(), 0);
}

// Both the 2TR outputs and the slot ports offer 193 sources. OMNI outputs offer 56 fewer, which
// matches the range 37 to 92 whose ends and middle are checked as direct outs.
TEST_F(PortAttForm, PopupsOfferTheSourcesTheirPortsTake)
{
    auto window = openWindow();
    struct Case {
        const char* what;
        CPopup* popup;
        int entries;
        bool directOuts;
    };
    const Case cases[] = {
        {"2TR D1L", window->d2TrOutPatchPopup(0), 193, true},
        {"OMNI 24", window->mixPatchPopup(23), 137, false},
        {"slot 4 port 16", slotPage(*window, 3)->patchPopup(15), 193, true},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.popup, nullptr) << c.what;
        EXPECT_EQ(c.popup->labelList().size(), c.entries) << c.what;
        ASSERT_NE(c.popup->valueList(), nullptr) << c.what;
        const QList<int>& values = *c.popup->valueList();
        // Values 193 and 194 lie past the last offered source, 192, in every list.
        EXPECT_FALSE(values.contains(193)) << c.what;
        EXPECT_FALSE(values.contains(194)) << c.what;
        EXPECT_TRUE(values.contains(192)) << c.what;
        EXPECT_TRUE(values.contains(93)) << c.what;
        for (int direct : {37, 60, 92})
            EXPECT_EQ(values.contains(direct), c.directOuts) << c.what << " " << direct;
        EXPECT_EQ(c.popup->tableId(), ~17) << c.what;
        EXPECT_EQ(c.popup->labelSize(), QSize(48, 16)) << c.what;
        EXPECT_EQ(c.popup->buttonTextColor(), QColor(Qt::white)) << c.what;
        // The groups follow the source blocks and add up to the entries.
        int grouped = 0;
        for (quint16 size : c.popup->getGroupOverride())
            grouped += size;
        EXPECT_EQ(grouped, c.entries) << c.what;
    }
    // The pop-ups never write by themselves: one part of their address is
    // unset.
    EXPECT_EQ(window->d2TrOutPatchPopup(2)->ownAddress().element, kPatchOutD2trSrc);
    EXPECT_EQ(window->d2TrOutPatchPopup(2)->ownAddress().channel, 2);
    EXPECT_EQ(window->d2TrOutPatchPopup(2)->ownAddress().parameter, -1);
    // Showing no source wrote 0 to the side an OMNI output clears when
    // neither side holds a source: the input side.
    EXPECT_EQ(window->mixPatchPopup(5)->ownAddress().element, kPatchInOMNIOutSrc);
    EXPECT_EQ(window->mixPatchPopup(5)->ownAddress().channel, 5);
    // Slot ports are addressed like the console writes: the port goes in the parameter and the
    // slot in the channel, and here the channel is the part left unset.
    CPopup* slotPopup = slotPage(*window, 1)->patchPopup(9);
    EXPECT_EQ(slotPopup->ownAddress().element, kPatchOutSlotOutSrc);
    EXPECT_EQ(slotPopup->ownAddress().parameter, 9);
    EXPECT_EQ(slotPopup->ownAddress().channel, -1);
}

// A page that has not been bound keeps its placeholder texts and reports slot number -1.
TEST_F(PortAttForm, TheSlotPageShowsItsTextsAndRowsUntilBound)
{
    SlotAtt page;
    EXPECT_EQ(page.objectName(), QStringLiteral("SlotAtt"));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("SlotAtt"));
    EXPECT_EQ(page.size(), QSize(223, 327));
    EXPECT_EQ(page.slotNameLabel()->text(), QStringLiteral("SLOT n"));
    EXPECT_EQ(page.cardNameLabel()->text(), QStringLiteral("----"));
    EXPECT_EQ(page.slotNameLabel()->font().family(), QStringLiteral("Tolvane Big Font"));
    EXPECT_EQ(page.cardNameLabel()->font().family(), QStringLiteral("Tolvane Dot Font 3"));
    EXPECT_EQ(page.font().family(), QStringLiteral("Tolvane Dot Font 1"));
    EXPECT_EQ(textColour(page.slotNameLabel()), QColor(204, 204, 204));
    EXPECT_EQ(textColour(page.cardNameLabel()), QColor(Qt::white));
    EXPECT_EQ(page.memapi(), nullptr);
    EXPECT_EQ(page.no(), -1);

    // 16 rows of 15 pixels, 5 more between ports 8 and 9.
    for (int port = 0; port < SlotAtt::kPorts; ++port) {
        ASSERT_NE(page.patchPopup(port), nullptr);
        ASSERT_NE(page.chNameLabel(port), nullptr);
        ASSERT_NE(page.phaseButton(port), nullptr);
        ASSERT_NE(page.outPortAttLevelSlider(port), nullptr);
        const QString number = QString::number(port + 1);
        EXPECT_EQ(page.patchPopup(port)->objectName(), QStringLiteral("patch") + number);
        EXPECT_EQ(page.chNameLabel(port)->objectName(), QStringLiteral("chName") + number);
        EXPECT_EQ(page.phaseButton(port)->objectName(), QStringLiteral("phase") + number);
        EXPECT_EQ(page.outPortAttLevelSlider(port)->objectName(), QStringLiteral("outPortAttLevel") + number);
        EXPECT_TRUE(page.chNameLabel(port)->text().isEmpty());
        if (port > 0) {
            const int step = page.phaseButton(port)->y() - page.phaseButton(port - 1)->y();
            EXPECT_EQ(step, port == 8 ? 20 : 15) << port;
            EXPECT_EQ(page.patchPopup(port)->y() - page.patchPopup(port - 1)->y(), step) << port;
        }
        // The form shows slot 1's levels.
        EXPECT_EQ(page.outPortAttLevelSlider(port)->namedAddress(),
                  QString::asprintf("%02xkSetupOutPortAttLevel/kOutPortLevel", 41 + port));
    }
    EXPECT_EQ(page.outPortAttLevelSlider(15)->namedAddress(), QStringLiteral("38kSetupOutPortAttLevel/kOutPortLevel"));
    for (int outside : {-1, SlotAtt::kPorts}) {
        EXPECT_EQ(page.patchPopup(outside), nullptr);
        EXPECT_EQ(page.chNameLabel(outside), nullptr);
        EXPECT_EQ(page.phaseButton(outside), nullptr);
        EXPECT_EQ(page.outPortAttLevelSlider(outside), nullptr);
    }
    // A slot outside 0 to 3 binds nothing.
    page.postInitialize(&api(), 4);
    EXPECT_EQ(page.memapi(), nullptr);
    EXPECT_EQ(page.slotNameLabel()->text(), QStringLiteral("SLOT n"));
}

TEST_F(PortAttForm, EachSlotPageBindsItsSlotsPortsAndShowsItsCard)
{
    // The card ID is written before the window opens, so slot 1's card name must come from the
    // initial read rather than from a change notification.
    ASSERT_EQ(write(kBackupDIOSlot, kSlotCardID, 0, 12), kOk);
    auto window = openWindow();
    for (int slot = 0; slot < 4; ++slot) {
        SlotAtt* page = slotPage(*window, slot);
        ASSERT_NE(page, nullptr) << slot;
        EXPECT_EQ(page->no(), slot);
        EXPECT_EQ(page->memapi(), &api());
        // A page only has to be visible when the window itself is shown; openWindow does not show
        // it.
        EXPECT_TRUE(page->isVisible() || !window->isVisible());
        EXPECT_EQ(page->slotNameLabel()->text(), QStringLiteral("SLOT %1").arg(slot + 1));
    }
    EXPECT_EQ(slotPage(*window, 0)->cardNameLabel()->text(), QStringLiteral("ZK8-AE96S"));
    EXPECT_EQ(slotPage(*window, 1)->cardNameLabel()->text(), QStringLiteral("----"));

    // Slot 3, port 16: port 88 (58).
    SlotAtt* third = slotPage(*window, 2);
    EXPECT_EQ(third->phaseButton(15)->ownAddress().element, kSetupOutPortPhase);
    // Each slot spans 16 ports from 0x29, so slot s, port p is 0x29 + 16s + p. Slot 4, port 16 is
    // therefore 41 + 48 + 15 = 104, or 0x68.
    EXPECT_EQ(third->phaseButton(15)->ownAddress().channel, 0x58);
    EXPECT_EQ(third->outPortAttLevelSlider(15)->ownAddress().element, kSetupOutPortAttLevel);
    EXPECT_EQ(third->outPortAttLevelSlider(15)->ownAddress().channel, 0x58);
    EXPECT_EQ(slotPage(*window, 0)->phaseButton(0)->ownAddress().channel, 0x29);
    EXPECT_EQ(slotPage(*window, 3)->outPortAttLevelSlider(15)->ownAddress().channel, 0x68);
    // -9 is the slider's minimum, so this also checks that the lower end of the range is
    // displayed.
    ASSERT_TRUE(changeOnConsole(kSetupOutPortAttLevel, 0, 0x58, -9));
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return third->outPortAttLevelSlider(15)->text() == QStringLiteral("-9dB"); }));

    // The card follows the console.
    ASSERT_TRUE(changeOnConsole(kBackupDIOSlot, kSlotCardID, 3, 18));
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return slotPage(*window, 3)->cardNameLabel()->text() == QStringLiteral("ZK16-NETL"); }));
    // Card ID 0 returns the label to the same "----" text that an unbound page shows.
    ASSERT_TRUE(changeOnConsole(kBackupDIOSlot, kSlotCardID, 0, 0));
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return slotPage(*window, 0)->cardNameLabel()->text() == QStringLiteral("----"); }));
}

} // namespace
