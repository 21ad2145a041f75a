// The output isolation dialog compiled into the test and bound to the real
// memory API with the test console: what a grid click and a set-all keep in
// the dialog's private copy, paired outputs, the indicators, and what OK and
// Cancel leave in the memory and its undo history.

#include "tests/plugins/safety/safetytestsupport.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/cpixmapswitcher.h"
#include "plugins/safety/outputisolationsetupieditorextensions.h"
#include "plugins/safety/safeonoffbuttonsignalbridge.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {

using namespace SafetyTest;

class OutputIsolationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(session().api(), nullptr);
        clearIsolationMemory();
    }
    void TearDown() override
    {
        dialog.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        clearIsolationMemory();
    }
    // Opens the dialog over the memory as it is now.
    void open()
    {
        dialog = std::make_unique<OutputIsolationSetupIEditorExtensions>();
        ASSERT_EQ(dialog->EX_postInitialize(&api()), kOk);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    CGrid& grid() { return *dialog->output_safe_cGrid; }
    COnOffButton* button(const char* name)
    {
        auto* found = dialog->findChild<COnOffButton*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The mask of a row as the dialog's copy holds it.
    int shownMask(int row)
    {
        const OutputRow r = outputRow(row);
        return grid().getBitParam(r.isolate, kIsolateMode, r.channel);
    }
    int storedMask(int row)
    {
        const OutputRow r = outputRow(row);
        return value(r.isolate, kIsolateMode, r.channel);
    }
    void setMask(int row, int mask)
    {
        const OutputRow r = outputRow(row);
        write(r.isolate, kIsolateMode, r.channel, mask);
    }
    bool undoOnce() { return api().MAPI_performUndoRedo(true) == kOk; }

    std::unique_ptr<OutputIsolationSetupIEditorExtensions> dialog;
};

TEST_F(OutputIsolationTest, AllExcludesEveryOtherGroupInTheDialogsCopy)
{
    // A click on the "all" column or another column of one row.
    const struct {
        int before;
        int column;
        int after;
    } clicks[] = {
        {0x26, 0, 1},     // all over eq, comp and to matrix
        {1, 1, 2},        // eq over all
        {1, 0, 0},        // all again clears it
        {0, 8, 0x200},    // insert on an empty mask
        {0x200, 9, 0x300} // patch beside insert
    };
    for (std::size_t i = 0; i < std::size(clicks); ++i)
        setMask(int(i), clicks[i].before);
    open();
    for (std::size_t i = 0; i < std::size(clicks); ++i) {
        PluginTest::clickCell(grid(), clicks[i].column, int(i));
        EXPECT_EQ(shownMask(int(i)), clicks[i].after) << i;
        // Nothing reaches the memory before OK.
        EXPECT_EQ(storedMask(int(i)), clicks[i].before) << i;
    }
}

TEST_F(OutputIsolationTest, SetAllSkipsTheDisabledCellsAndOkWritesOnlyTheChangedRows)
{
    const struct {
        const char* button;
        int bit;
        int firstSkipped;
        int lastSkipped;
    } columns[] = {
        {"output_set_all_tomatrix", 0x20, 24, 31},
        {"output_set_all_chtomix", 0x40, 24, 35},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(c.button);
        clearIsolationMemory();
        open();
        click(c.button);
        click("okButton");
        for (int row = 0; row < 36; ++row) {
            const bool skipped = row >= c.firstSkipped && row <= c.lastSkipped;
            // Setting a group clears "all".
            EXPECT_EQ(storedMask(row), skipped ? 1 : c.bit) << row;
        }
        dialog.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Setting "all" everywhere and clearing it again.
    clearIsolationMemory();
    setMask(3, 0x200);
    setMask(4, 0);
    open();
    click("output_set_all_all");
    EXPECT_EQ(shownMask(3), 1);
    EXPECT_EQ(shownMask(4), 1);
    click("output_clr_all_all");
    EXPECT_EQ(shownMask(0), 0);
}

TEST_F(OutputIsolationTest, PairedOutputsAreKeptAlike)
{
    write(kMixPair, 0, 0, 1);
    write(kMatrixPair, 0, 0, 1);
    setMask(0, 1);
    setMask(1, 1);
    open();

    // "fader" in row 0 gives row 1 the same mask; row 2 is not paired.
    PluginTest::clickCell(grid(), 4, 0);
    EXPECT_EQ(shownMask(0), 0x08);
    EXPECT_EQ(shownMask(1), 0x08);
    PluginTest::clickCell(grid(), 1, 2);
    EXPECT_EQ(shownMask(3), 1);
    // The partner of row 24 is row 25.
    PluginTest::clickCell(grid(), 2, 24);
    EXPECT_EQ(shownMask(25), 0x04);

    // Row 1's safe button switches row 0's alike, both ways.
    const QList<COnOffButton*>& buttons = dialog->safeButtons();
    ASSERT_EQ(buttons.size(), 36);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_TRUE(buttons[1]->isChecked());
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_FALSE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[2]->isChecked());
}

TEST_F(OutputIsolationTest, EachRowsButtonReachesTheDialogOnceWithItsRow)
{
    open();
    const QList<SafeOnOffButtonSignalBridge*> bridges = dialog->findChildren<SafeOnOffButtonSignalBridge*>();
    ASSERT_EQ(bridges.size(), 36);
    QList<std::pair<int, bool>> toggles;
    for (SafeOnOffButtonSignalBridge* bridge : bridges) {
        QObject::connect(bridge, &SafeOnOffButtonSignalBridge::toggled, dialog.get(),
                         [&toggles](int row, bool on) { toggles.append({row, on}); });
    }
    QTest::mouseClick(dialog->safeButtons()[17], Qt::LeftButton);
    ASSERT_EQ(toggles.size(), 1);
    EXPECT_EQ(toggles[0], std::pair(17, true));
}

TEST_F(OutputIsolationTest, CancelWritesNothingAndLeavesTheHistoryAlone)
{
    write(kNameMixModule, kNameShort, 0, 0x4B69636B); // "Kick"
    api().MAPI_flushUndoBuffers();
    open();
    PluginTest::clickCell(grid(), 1, 0);
    click("output_set_all_comp");
    click("output_set_all_ch_safe_onoff");
    dialog->nameEditors()[0]->setText(QStringLiteral("AB"));

    QTimer::singleShot(0, dialog.get(), [this] { click("cancelButton"); });
    EXPECT_EQ(dialog->EX_execute(), kOk);
    for (int row = 0; row < 36; ++row) {
        const OutputRow r = outputRow(row);
        EXPECT_EQ(value(r.isolate, kIsolateOn, r.channel), 0) << row;
        EXPECT_EQ(value(r.isolate, kIsolateMode, r.channel), 1) << row;
        EXPECT_EQ(value(r.name, kNameShort, r.channel), row == 0 ? 0x4B69636B : 0x20202020) << row;
    }
    // No undo step, not even of the set-alls.
    EXPECT_FALSE(undoOnce());
}

TEST_F(OutputIsolationTest, OkWritesTheEditsAsOneUndoStepAndKeepsConsoleChangesElsewhere)
{
    write(kNameMixModule, kNameShort, 0, 0x4B69636B); // "Kick"
    write(kNameMixModule, kNameShort, 1, 0x4D6F6E31); // "Mon1"
    write(kNameMixModule, kNameShort, 2, 0x4D780000); // "Mx" and two zero bytes
    api().MAPI_flushUndoBuffers();
    open();
    EXPECT_EQ(dialog->nameEditors()[0]->text(), QStringLiteral("Kick"));
    EXPECT_EQ(dialog->nameEditors()[2]->text(), QStringLiteral("Mx"));
    grid().repaint(); // every row read into the dialog's copy

    // The console changes row 5 while the dialog is open.
    ASSERT_TRUE(session().console().changeOnConsole(kSetupOutputIsolateMix, kIsolateMode, 5, 0x10));
    ASSERT_TRUE(session().console().changeOnConsole(kNameMixModule, kNameShort, 5, 0x4C656164)); // "Lead"
    ASSERT_TRUE(TestWait::waitUntil([] { return value(kNameMixModule, kNameShort, 5) == 0x4C656164; }));
    ASSERT_EQ(value(kSetupOutputIsolateMix, kIsolateMode, 5), 0x10);

    PluginTest::clickCell(grid(), 1, 0); // eq
    QTest::mouseClick(dialog->safeButtons()[0], Qt::LeftButton);
    dialog->nameEditors()[0]->setText(QStringLiteral("AB"));
    dialog->nameEditors()[1]->setText(QString());
    click("okButton");

    EXPECT_EQ(value(kSetupOutputIsolateMix, kIsolateMode, 0), 2);
    EXPECT_EQ(value(kSetupOutputIsolateMix, kIsolateOn, 0), 1);
    EXPECT_EQ(value(kNameMixModule, kNameShort, 0), 0x41422020);
    EXPECT_EQ(value(kNameMixModule, kNameShort, 1), 0x20202020);
    // Untouched rows keep what they hold, the console's change included.
    EXPECT_EQ(value(kNameMixModule, kNameShort, 2), 0x4D780000);
    EXPECT_EQ(value(kSetupOutputIsolateMix, kIsolateMode, 5), 0x10);
    EXPECT_EQ(value(kNameMixModule, kNameShort, 5), 0x4C656164);
    EXPECT_TRUE(consoleHolds(kNameMixModule, kNameShort, 0, 0x41422020));

    // One undo takes the whole OK back.
    ASSERT_TRUE(undoOnce());
    EXPECT_EQ(value(kSetupOutputIsolateMix, kIsolateMode, 0), 1);
    EXPECT_EQ(value(kSetupOutputIsolateMix, kIsolateOn, 0), 0);
    EXPECT_EQ(value(kNameMixModule, kNameShort, 0), 0x4B69636B);
    EXPECT_EQ(value(kNameMixModule, kNameShort, 1), 0x4D6F6E31);
    EXPECT_EQ(value(kSetupOutputIsolateMix, kIsolateMode, 5), 0x10);
}

TEST_F(OutputIsolationTest, ShortNamesHoldPrintableAsciiOnly)
{
    const struct {
        QString text;
        int packed;
    } names[] = {
        {QStringLiteral("AB"), 0x41422020},
        {QString(), 0x20202020},
        {QStringLiteral("Mx~1"), 0x4D787E31},
        {QStringLiteral("A\u00E9\u4E2D"), 0x41202020},
        {QStringLiteral("\tX"), 0x20582020},
    };
    for (const auto& n : names)
        EXPECT_EQ(OutputIsolationSetup::packShortName(n.text), n.packed) << n.text.toStdString();
    EXPECT_EQ(OutputIsolationSetup::shortNameText(0x4D780000), QStringLiteral("Mx"));
    EXPECT_EQ(OutputIsolationSetup::shortNameText(0x00414243), QString());

    // The editor refuses what the name cannot hold.
    open();
    CNameEditor* editor = dialog->nameEditors()[3];
    editor->setFocus();
    editor->clear();
    for (const QChar c : QStringLiteral("A\u00E9\u3000b")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(editor, &press);
    }
    EXPECT_EQ(editor->text(), QStringLiteral("Ab"));
}

TEST_F(OutputIsolationTest, IndicatorsLightForUnitsFedFromIsolatedOutputs)
{
    write(kPatchOutGEQSrc, 0, 0, 57);    // GEQ 1 from row 0
    write(kPatchOutGEQSrc, 0, 5, 40);    // GEQ 6 from no output row
    write(kPatchOutEffectSrc, 0, 0, 81); // effect 1, input 1 from row 0
    write(kPatchOutEffectSrc, 1, 0, 90); // and input 2 from row 9
    setMask(0, 0x200);                   // insert
    write(kSetupOutputIsolateMix, kIsolateOn, 0, 1);
    open();
    CPixmapSwitcher* geq = dialog->geqIndicator(0);
    CPixmapSwitcher* effect = dialog->effectIndicator(0);
    ASSERT_NE(geq, nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(geq->getCurrentImageID(), 0);
    EXPECT_EQ(effect->getCurrentImageID(), 0);
    EXPECT_EQ(dialog->geqIndicator(5)->getCurrentImageID(), 1);

    // Row 0's button off: neither unit is isolated.
    QTest::mouseClick(dialog->safeButtons()[0], Qt::LeftButton);
    EXPECT_EQ(geq->getCurrentImageID(), 1);
    EXPECT_EQ(effect->getCurrentImageID(), 1);

    // Row 0 isolated with "all": effect 1 lights, and a click in row 9,
    // which feeds its other input and is not isolated, leaves it lit.
    dialog->safeButtons()[0]->click(); // a second mouse click would be a double click
    ASSERT_TRUE(dialog->safeButtons()[0]->isChecked());
    PluginTest::clickCell(grid(), 0, 0);
    EXPECT_EQ(shownMask(0), 1);
    EXPECT_EQ(effect->getCurrentImageID(), 0);
    PluginTest::clickCell(grid(), 1, 9);
    EXPECT_EQ(effect->getCurrentImageID(), 0);
    EXPECT_EQ(geq->getCurrentImageID(), 0);

    EXPECT_EQ(dialog->geqIndicator(20), nullptr);
    EXPECT_EQ(dialog->geqIndicator(-1), nullptr);
    EXPECT_EQ(dialog->effectIndicator(8), nullptr);
    // Nothing drives the indicators by the active effect units: all 28 stay.
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(dialog->geqIndicator(i)->isHidden()) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(dialog->effectIndicator(i)->isHidden()) << i;
}

TEST_F(OutputIsolationTest, RowsLieOnTheRowPitchWithTheirLabels)
{
    open();
    const QList<QLabel*>& labels = dialog->outputLabels();
    ASSERT_EQ(labels.size(), 36);
    const struct {
        int row;
        const char* label;
        int y;
    } rows[] = {{0, "MIX 1", 1}, {4, "MIX 5", 63}, {23, "MIX24", 356}, {31, "MTRX8", 480}, {32, "ST AL", 497}, {35, "ST BR", 542}};
    for (const auto& r : rows) {
        EXPECT_EQ(labels[r.row]->text(), QLatin1String(r.label)) << r.row;
        EXPECT_EQ(labels[r.row]->geometry(), QRect(2, r.y, 45, 13)) << r.row;
        EXPECT_EQ(dialog->safeButtons()[r.row]->geometry(), QRect(89, r.y, 20, 13)) << r.row;
        EXPECT_EQ(dialog->nameEditors()[r.row]->geometry(), QRect(50, r.y, 35, 12)) << r.row;
    }
    // 22 set and clear buttons, OK and Cancel; 28 indicators.
    EXPECT_EQ(dialog->findChildren<COnOffButton*>(Qt::FindDirectChildrenOnly).size(), 24);
    EXPECT_EQ(dialog->findChildren<CPixmapSwitcher*>(Qt::FindDirectChildrenOnly).size(), 28);
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("geq_4"))->geometry(), QRect(385, 89, 37, 11));
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("eff_8"))->geometry(), QRect(424, 179, 51, 11));
}

} // namespace
