// The fader-mode assign window compiled into the test and bound to the real
// memory API with the test console attached (or to a stand-in one where a
// second binding is checked): the cell display, the shaping of the channel
// list, the pair mode, the bank and stereo colours, the clear flows with the
// question answered without a modal box, and rebinding.

#include "tests/plugins/fadermode/fadertestsupport.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/popup/cpopup.h"
#include "mixwidgets/popup/cpopupitem.h"
#include "parambind/csimplenotifier.h"
#include "parambind/tnameobserver.h"
#include "plugins/fadermode/fadermodeassignextensions.h"
#include "tests/plugins/common/fakememapi.h"

#include <QLabel>
#include <QPalette>

#include <memory>
#include <numeric>

namespace {

using namespace FaderTest;

// The window, counting the cell displays and list shapings it runs.
class CountingWindow : public FaderModeAssignExtensions {
public:
    CountingWindow()
        : FaderModeAssignExtensions(nullptr)
    {
    }
    // Counts each display a cell runs, then hands over to the window's own code, so the counting
    // leaves the display's behaviour unchanged.
    void selectChannel(int v, CPopup* popup) override
    {
        ++displays;
        FaderModeAssignExtensions::selectChannel(v, popup);
    }
    // Counts each shaping of a cell's channel list before the base class shapes it. Tests reset
    // the counter to zero just before the step they measure.
    void slotDynamicListCreated(CPopup* popup) override
    {
        ++shapings;
        FaderModeAssignExtensions::slotDynamicListCreated(popup);
    }
    int displays = 0;
    int shapings = 0;
};

class FaderModeFormTest : public ::testing::Test {
protected:
    // The question hook is installed before the window is built, so every confirmation the window
    // asks reaches this lambda instead of a modal box. The lambda records the title and text and
    // returns whatever the test put in answer.
    void SetUp() override
    {
        m_before = NS_Utilities::setQuestionFunction([this](QWidget*, const QString& title, const QString& text) {
            askedTitle = title;
            asked.append(text);
            return answer;
        });
        window = std::make_unique<CountingWindow>();
    }
    // The window is destroyed before the earlier question function is put back, so nothing the
    // window does while closing can reach a hook whose fixture is gone.
    void TearDown() override
    {
        window.reset();
        NS_Utilities::setQuestionFunction(m_before);
    }
    // Clearing the fader memory before binding means every test starts from the same values: each
    // cell on 0, bank and stereo choices on 0, and inputs unpaired. Without it, values written by
    // earlier tests in the shared session would leak into this one.
    void bind()
    {
        ASSERT_NE(programSession().api(), nullptr);
        clearFaderMemory();
        ASSERT_EQ(window->EX_postInitialize(&api()), kOk);
    }
    // QList::value gives a null pointer for an index outside the 48 cells instead of failing.
    CPopup* cell(int i) { return window->cellPopups().value(i); }
    QLabel* label(int i) { return window->cellLabels().value(i); }
    // The label's text colour is read from the WindowText role of its palette, which the cases
    // below compare against.
    static QColor textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

    // Declared before the window, which it outlives.
    FakeMemAPI otherApi;
    std::unique_ptr<CountingWindow> window;
    QString askedTitle;
    QStringList asked;
    // Starts as false, so a question is answered "no" unless a test sets it to true first.
    bool answer = false;

private:
    NS_Utilities::QuestionFunction m_before;
};

// Expected colours, compared both with a label's text colour and with a pop-up's button text
// colour.
const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kInputBlue(167, 207, 211);
const QColor kOutputPink(255, 165, 165);
const QColor kOrange(255, 150, 0);
const QColor kYellow(255, 255, 0);

TEST_F(FaderModeFormTest, EachCellValueShowsItsChannelsNameAndColours)
{
    bind();
    write(kNameInputChannel, 0, 0, packedName("KICK"));
    write(kNameInputChannel, 0, 1, packedName("SNRE"));
    write(kNameMixModule, 0, 0, packedName("MONA"));
    write(kNameMatrixModule, 0, 0, packedName("ZONE"));
    write(kDCAName, 0, 5, packedName("KEYS"));
    write(kDCAName, 0, 7, packedName("VOCS"));

    // Each case gives a value written into cell 5, the name its label should show, both colours,
    // and whether the cell's name observer should be connected. For example, 2 shows input channel
    // 0's "KICK", while 3, 109 and 321 all show channel 1's "SNRE".
    const struct {
        int value;
        const char* label;
        QColor labelColour;
        QColor popupColour;
        bool named;
    } cases[] = {
        {2, "KICK", kGreen, kInputBlue, true},     {66, "MONA", kOutputPink, kOrange, true},
        {90, "ZONE", kOutputPink, kOrange, true},  {103, "KEYS", kYellow, kWhite, true},
        {105, "VOCS", kYellow, kWhite, true},
        {109, "SNRE", kGreen, kInputBlue, true},   {321, "SNRE", kGreen, kInputBlue, true},
        {3, "SNRE", kGreen, kInputBlue, true},     {106, "MONI", kWhite, kWhite, false},
        {107, "CUE", kWhite, kWhite, false},       {0, "", kWhite, kGreen, false},
        {1, "", kWhite, kWhite, false},            {319, "CUE", kWhite, kWhite, false},
    };
    // This observer belongs to cell 5. It is connected only while the cell's value refers to a
    // named channel, which the named column checks.
    TNameObserver* observer = window->cellObservers().value(5);
    ASSERT_NE(observer, nullptr);
    for (const auto& c : cases) {
        // Cell 5 is bank A, fader 6, so the write goes to parameter 5 on channel 0.
        writeCell(5, c.value);
        EXPECT_EQ(cell(5)->currentRawSelection(), c.value);
        EXPECT_TRUE(TestWait::waitUntil([&] { return label(5)->text() == QLatin1String(c.label); }))
            << c.value << " shows " << label(5)->text().toStdString();
        EXPECT_EQ(textColour(label(5)), c.labelColour) << c.value;
        EXPECT_EQ(cell(5)->buttonTextColor(), c.popupColour) << c.value;
        EXPECT_EQ(observer->isConnected(), c.named) << c.value;
        // This console's own names only: machines #1 to #3 hide theirs.
        EXPECT_EQ(label(5)->isHidden(), c.value >= 108) << c.value;
    }
    // The list's own texts agree: 103 is DCA group 6, 105 group 8.
    EXPECT_EQ(cell(5)->labelList().value(103), QStringLiteral("DCA6"));
    EXPECT_EQ(cell(5)->labelList().value(105), QStringLiteral("DCA8"));
    // A name changed on the console follows into the label.
    writeCell(5, 66);
    // The name is changed from the console side, not through the memory API. The label still
    // updates, which shows that the observer follows console changes.
    ASSERT_TRUE(session().console().changeOnConsole(kNameMixModule, 0, 0, packedName("MONB")));
    EXPECT_TRUE(TestWait::waitUntil([&] { return label(5)->text() == QLatin1String("MONB"); }));
}

TEST_F(FaderModeFormTest, ValuesTheMenuDoesNotOfferShowAsMonitorOrAsUnassigned)
{
    bind();
    write(kNameInputChannel, 0, 0, packedName("KICK"));
    // Machine #1's monitor, set on the console although the menu leaves it
    // out.
    ASSERT_TRUE(session().console().changeOnConsole(kSetupDCAAssign, kDCAAssign1 + 1, 0, 212));
    ASSERT_TRUE(TestWait::waitUntil([&] { return cellValue(1) == 212; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return label(1)->text() == QLatin1String("MONI"); }));
    EXPECT_EQ(cell(1)->currentRawSelection(), 212);
    EXPECT_EQ(cell(1)->buttonTextColor(), kWhite);

    // A value beyond the list shows like "----", not as a channel.
    writeCell(2, 2);
    ASSERT_TRUE(TestWait::waitUntil([&] { return label(2)->text() == QLatin1String("KICK"); }));
    // Setting the raw selection directly changes only what the pop-up shows. The check that
    // cellValue(2) is still 2 confirms that nothing is written to memory.
    cell(2)->setRawSelection(500);
    EXPECT_EQ(label(2)->text(), QString());
    EXPECT_EQ(textColour(label(2)), kWhite);
    EXPECT_EQ(cell(2)->buttonTextColor(), kWhite);
    EXPECT_FALSE(window->cellObservers().value(2)->isConnected());
    EXPECT_FALSE(label(2)->isHidden());
    EXPECT_EQ(cellValue(2), 2);
}

TEST_F(FaderModeFormTest, CellMenusOfferOwnMonitorAndCueButNoneOfTheMachines)
{
    bind();
    // 48 cells, from 6 banks of 8 faders, each with one pop-up, one label and one name observer.
    ASSERT_EQ(window->cellPopups().size(), 48);
    ASSERT_EQ(window->cellLabels().size(), 48);
    ASSERT_EQ(window->cellObservers().size(), 48);
    CPopup* popup = cell(10);
    // Building the pop-up runs the list shaping. Cancelling closes it, leaving the shaped list in
    // place for the checks below.
    popup->dynamicPopup();
    ASSERT_NE(popup->PopupItem(), nullptr);
    EXPECT_EQ(popup->PopupItem()->cellCount(), 417);
    popup->cancel();

    const QStringList& labels = popup->labelList();
    ASSERT_EQ(labels.size(), 417);
    EXPECT_EQ(labels.mid(0, 2), (QStringList {"STAY", "----"}));
    EXPECT_EQ(labels.mid(104, 4), (QStringList {"DCA7", "DCA8", "MONITOR", "CUE"}));
    for (const char* gone : {"#1 DCA8", "#1 MONITOR", "#1 CUE", "#2 DCA8", "#2 MONITOR", "#2 CUE", "#3 DCA8",
                             "#3 MONITOR", "#3 CUE"})
        EXPECT_FALSE(labels.contains(QLatin1String(gone))) << gone;
    EXPECT_TRUE(labels.contains(QLatin1String("#3 DCA7")));
    // The 21 group sizes add up to all 417 entries. The first group holds only "STAY" and "----".
    const std::vector<quint16>& groups = popup->getGroupOverride();
    EXPECT_EQ(groups.size(), 21u);
    EXPECT_EQ(std::accumulate(groups.begin(), groups.end(), 0), 417);
    EXPECT_EQ(groups.front(), 2);
    EXPECT_EQ(groups.at(5), 10);
    EXPECT_EQ(groups.at(10), 7);
    // The entries after a removed range keep their values.
    ASSERT_NE(popup->valueList(), nullptr);
    // The value runs 3 ahead of the index because the three removed "#1" entries come before "#2
    // CH 1". At index 416 the gap has grown to 6.
    EXPECT_EQ(popup->calculateValueFromIndex(211), 214);
    EXPECT_EQ(labels.at(211), QStringLiteral("#2 CH 1"));
    EXPECT_EQ(popup->calculateValueFromIndex(416), 422);

    // Choosing "#2 CH 1" writes its own value.
    popup->setSelection(211);
    // Cell 10 is bank B, fader 3, so the chosen value lands in parameter 2 on channel 1.
    EXPECT_EQ(cellValue(10), 214);
}

// Every entry of a cell's menu is a value the memory takes for the cell.
TEST_F(FaderModeFormTest, EveryEntryACellOffersIsOneTheMemoryTakes)
{
    bind();
    CPopup* popup = cell(9);
    popup->dynamicPopup();
    popup->cancel();
    const int count = int(popup->labelList().size());
    ASSERT_EQ(count, 417);
    // For cell 9, 9 % 8 gives parameter 1, and the writes below use bank B, channel 1, to match.
    const short fader = short(kDCAAssign1 + 9 % kFaders);
    for (int position = 0; position < count; ++position) {
        const int v = popup->calculateValueFromIndex(position);
        EXPECT_EQ(api().MAPI_setIndParam(kSetupDCAAssign, fader, 1, v, api().MAPI_dirtyAllFlags(nullptr),
                                         IMemAPI::ePostToConsole),
                  kOk)
            << popup->labelList().at(position).toStdString() << " (" << v << ")";
    }
}

TEST_F(FaderModeFormTest, APairModeChangeRebuildsEveryCellListKeepingItsEntry)
{
    bind();
    // Each cell gets a different value, from 2 for cell 0 up to 190 for cell 47. This way a
    // rebuilt list that kept the wrong entry would show up.
    for (int i = 0; i < 48; ++i)
        writeCell(i, 2 + 4 * i);
    window->shapings = 0;
    // A pair-mode change reshapes all 48 lists at once. Switching back adds another 48, which
    // makes 96.
    write(kSetupPairMode, 0, 0, 1);
    EXPECT_EQ(window->shapings, 48);
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(cell(i)->labelList().size(), 417) << i;
        EXPECT_EQ(cell(i)->getGroupOverride().size(), 21u) << i;
        EXPECT_EQ(cell(i)->currentRawSelection(), 2 + 4 * i) << i;
        EXPECT_EQ(cellValue(i), 2 + 4 * i) << i;
    }
    write(kSetupPairMode, 0, 0, 0);
    EXPECT_EQ(window->shapings, 96);
}

TEST_F(FaderModeFormTest, BankChoicesAreGreenOnStayAndStereoChoicesOrangeOnTheirStereo)
{
    bind();
    // Each case writes one bank or stereo choice straight into memory. It then checks that the
    // pop-up follows and takes the colour its value calls for: green on 0 for bank choices, orange
    // on 0 for the stereo pair.
    const struct {
        CPopup* popup;
        short element;
        short parameter;
        short channel;
        int value;
        QColor colour;
    } cases[] = {
        {window->popupMachineId1, kSetupDCAAssign, kMachineAssign, 0, 2, kWhite},
        {window->popupMachineId1, kSetupDCAAssign, kMachineAssign, 0, 0, kGreen},
        {window->popupInput4, kSetupDCAAssign, kInputChAssign, 3, 1, kWhite},
        {window->popupStinFxrtn6, kSetupDCAAssign, kStinFxrtnAssign, 5, 8, kWhite},
        {window->popupStinFxrtn6, kSetupDCAAssign, kStinFxrtnAssign, 5, 0, kGreen},
        {window->popupStereoA, kSetupMonitor, kSTAAssign, 0, 0, kOrange},
        {window->popupStereoA, kSetupMonitor, kSTAAssign, 0, 1, kWhite},
        {window->popupStereoB, kSetupMonitor, kSTBAssign, 0, 2, kWhite},
        {window->popupStereoB, kSetupMonitor, kSTBAssign, 0, 0, kOrange},
    };
    for (const auto& c : cases) {
        write(c.element, c.parameter, c.channel, c.value);
        EXPECT_EQ(c.popup->currentSelection(), c.value) << c.popup->objectName().toStdString();
        EXPECT_EQ(c.popup->buttonTextColor(), c.colour)
            << c.popup->objectName().toStdString() << " at " << c.value;
    }
}

TEST_F(FaderModeFormTest, GoingOnlineOrOfflineKeepsEveryControlUsable)
{
    bind();
    // The window starts online only when both low bits of MAPI_online are set.
    EXPECT_EQ(window->isOnline(), (api().MAPI_online() & 3u) == 3u);
    writeCell(0, 2);
    writeCell(1, 150);
    // Switching online and offline, and back again, must leave every child enabled. It must also
    // keep cell 0's label showing for value 2 and cell 1's label hidden for 150, which is at or
    // above 108.
    for (bool online : {false, true, false}) {
        window->slotOnlineChanged(online);
        EXPECT_EQ(window->isOnline(), online);
        for (QWidget* w : window->findChildren<QWidget*>())
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(label(0)->isHidden());
        EXPECT_TRUE(label(1)->isHidden());
    }
}

TEST_F(FaderModeFormTest, EachClearButtonAsksForItsOwnBankAndNoChangesNothing)
{
    bind();
    COnOffButton* const buttons[] = {window->clearBankABtn, window->clearBankBBtn, window->clearBankCBtn,
                                     window->clearBankDBtn, window->clearBankEBtn, window->clearBankFBtn};
    // Fader 4 of every bank is set to 66, so a clear that ran by mistake would show up as a
    // changed cell.
    for (int bank = 0; bank < kBanks; ++bank)
        writeCell(bank * kFaders + 3, 66);
    // With "no" as the answer, all seven questions are asked in button order, and no cell changes.
    answer = false;
    for (COnOffButton* button : buttons)
        QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(window->clearAllBtn, Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList {"Clear Bank-A Assigns?", "Clear Bank-B Assigns?", "Clear Bank-C Assigns?",
                                   "Clear Bank-D Assigns?", "Clear Bank-E Assigns?", "Clear Bank-F Assigns?",
                                   "Clear All Assignments?"}));
    EXPECT_EQ(askedTitle, QStringLiteral("Confirmation"));
    for (int bank = 0; bank < kBanks; ++bank)
        EXPECT_EQ(cellValue(bank * kFaders + 3), 66) << bank;
    // Clear buttons push: none stays in its on look.
    for (COnOffButton* button : buttons)
        EXPECT_FALSE(button->isChecked());

    // Yes on clear all empties every bank; the stereo choices stay.
    write(kSetupMonitor, kSTBAssign, 0, 1);
    write(kSetupDCAAssign, kInputChAssign, 4, 2);
    answer = true;
    // A click of the button's own (a second mouse click here would make a
    // double click).
    window->clearAllBtn->click();
    // A yes on clear all sets every cell to 1, which is "----" and shows an empty label. It resets
    // the input choice to 0 but leaves stereo B on 1.
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(cellValue(i), 1) << i;
    EXPECT_EQ(value(kSetupDCAAssign, kInputChAssign, 4), 0);
    EXPECT_EQ(value(kSetupMonitor, kSTBAssign, 0), 1);
    EXPECT_EQ(label(3)->text(), QString());

    // Banks beyond F are ignored without a question.
    asked.clear();
    // Bank numbers outside 0 to 5, whether through the slot or through clearBank directly, return
    // without asking and without writing.
    window->slotClearBank(6);
    window->slotClearBank(-1);
    window->clearBank(6);
    EXPECT_TRUE(asked.isEmpty());
}

// With no memory API bound, both clears still ask their question, but even a yes writes nothing,
// so the values set here survive.
TEST_F(FaderModeFormTest, ClearsBeforeBindingWriteNothing)
{
    clearFaderMemory();
    writeCell(16, 66);
    write(kSetupDCAAssign, kMachineAssign, 2, 3);
    answer = true;
    window->slotClearBank(2);
    window->slotClearAll();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(cellValue(16), 66);
    EXPECT_EQ(value(kSetupDCAAssign, kMachineAssign, 2), 3);
}

TEST_F(FaderModeFormTest, RebindingToAnotherMemoryApiDropsTheEarlierCellBindings)
{
    bind();
    writeCell(0, 2);
    // Each cell's pop-up carries one CSimpleNotifier as a direct child. A total of 48 after each
    // rebinding shows that binding again adds no second set.
    auto pairNotifiers = [this] {
        int count = 0;
        for (CPopup* popup : window->cellPopups())
            count += int(popup->findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly).size());
        return count;
    };
    EXPECT_EQ(pairNotifiers(), 48);
    ASSERT_TRUE(window->cellObservers().value(0)->isConnected());

    // The same memory API again changes nothing.
    EXPECT_EQ(window->EX_postInitialize(&api()), kOk);
    EXPECT_EQ(pairNotifiers(), 48);

    // Binding to the other memory API moves the window over to it and disconnects every cell's
    // name observer. The notifiers stay at one per cell.
    ASSERT_EQ(window->EX_postInitialize(&otherApi), kOk);
    EXPECT_EQ(window->memapi(), &otherApi);
    EXPECT_EQ(pairNotifiers(), 48);
    for (TNameObserver* observer : window->cellObservers())
        EXPECT_FALSE(observer->isConnected());
    // One display for one change: the earlier connections are gone.
    window->displays = 0;
    // After rebinding, the signals are raised by hand. A count of exactly 1 for each shows that
    // only one connection per signal remains.
    emit cell(7)->rawSelectionChanged(66, cell(7));
    EXPECT_EQ(window->displays, 1);
    window->shapings = 0;
    emit cell(7)->dynamicListCreated(cell(7));
    EXPECT_EQ(window->shapings, 1);
}

} // namespace
