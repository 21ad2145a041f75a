// The graphic-EQ window's top row against the real memory API and the test
// console: its places, unit selection and locking with the saved unit, the
// coalesced unit changes, the effects' units, the insert assignment with
// its question, and the GEQ/PEQ page question.

#include "tests/plugins/graphiceq/geqwindowtest.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/graphs/cgeqcurve.h"
#include "mixwidgets/popup/cpopup.h"
#include "platform/host/hostinterfaces.h"
#include "plugins/graphiceq/geqconfirmations.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

using namespace GEQTest;

// Exercises the graphic-EQ window bound to the real memory API and the test console through the
// GEQWindowTest fixture. write() sets a memory value, memory() and consoleHolds() read back what
// the window wrote, showUnit() moves a window to a unit, and open() makes further windows, locked
// or from a saved state. Unit changes are applied after GEQ::kUnitChangeDelay, so tests poll with
// waitUntil or waitPast. Questions records each confirmation text and answers from its list in
// order; its whileOpen runs while a question is up. Some tests put patches and preferences back at
// their end.
TEST_F(GEQWindowTest, TheTopRowSitsWhereTheFormPutsIt)
{
    EXPECT_EQ(window->objectName(), QStringLiteral("GEQ"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("GEQ Editor"));
    EXPECT_EQ(window->size(), QSize(701, 389));
    const struct {
        int n;
        QRect place;
        int subImages;
    } buttons[] = {
        {1, {82, 9, 16, 16}, 3},   {10, {253, 9, 16, 16}, 3},  {11, {82, 29, 16, 16}, 3},
        {12, {101, 29, 16, 16}, 3}, {13, {120, 29, 16, 16}, 4}, {20, {253, 29, 16, 16}, 4},
    };
    for (const auto& b : buttons) {
        // moduleButton takes a zero-based index, so button n is index n - 1; -1 and 20 fall
        // outside and give null.
        COnOffButton* button = window->moduleButton(b.n - 1);
        ASSERT_NE(button, nullptr) << b.n;
        EXPECT_EQ(button->objectName(), QStringLiteral("module_%1").arg(b.n));
        EXPECT_EQ(button->geometry(), b.place) << b.n;
        EXPECT_EQ(button->nSubImages(), b.subImages) << b.n;
        // Only the four-image buttons, 13 and 20 in this sample, carry a disabled image.
        EXPECT_EQ(button->hasDisableImage(), b.subImages == 4) << b.n;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(window->moduleButton(-1), nullptr);
    EXPECT_EQ(window->moduleButton(20), nullptr);
    EXPECT_EQ(window->insert->geometry(), QRect(381, 19, 83, 15));
    // A negative table id holds its value bitwise inverted: -19 reads as ~(-19) = 18, while a
    // plain 18 passes unchanged.
    EXPECT_EQ(window->insert->tableId() < 0 ? ~window->insert->tableId() : window->insert->tableId(), 18);
    EXPECT_EQ(window->insertName->maxLength(), 4);
    EXPECT_EQ(window->pages->geometry(), QRect(12, 52, 680, 319));
    EXPECT_FALSE(window->library->isCheckable());
    EXPECT_TRUE(window->library->isEnabled());
}

TEST_F(GEQWindowTest, TenQuickUnitChangesCauseOneRebuild)
{
    showUnit(window, 0);
    const int before = window->unitChanges;
    // The rebuild waits its delay after the first change, so it comes after
    // a mark of that delay started before the changes; any other rebuild they
    // started has come once a mark of that delay started after the first one
    // has fired.
    const TestWait::TimerMark beforeTheChanges(GEQ::kUnitChangeDelay);
    // The window checks its rebuild against this mark and reports through lastChangeAfterMark
    // whether it fired after it.
    window->mark = &beforeTheChanges;
    // Ten back-to-back writes select units 1 to 10; only the last, 10, should end up shown.
    for (int u = 1; u <= 10; ++u)
        write(kBackupKeySelect, kKeySelectGEQ, 0, u);
    // No rebuild may run inside the writes themselves.
    EXPECT_EQ(window->unitChanges, before);
    ASSERT_TRUE(TestWait::waitUntil([&] { return window->unitChanges > before; }));
    // One more full delay gives any second rebuild time to fire, so the exact count below proves
    // there was only one.
    ASSERT_TRUE(TestWait::waitPast(GEQ::kUnitChangeDelay));
    window->mark = nullptr;
    EXPECT_EQ(window->unitChanges, before + 1);
    EXPECT_TRUE(window->lastChangeAfterMark);
    EXPECT_EQ(window->unit(), 10);
    EXPECT_EQ(boundUnit(window), 10);
    // Index 10 is unit 10's button; unit 0's button has been released.
    EXPECT_TRUE(window->moduleButton(10)->isChecked());
    EXPECT_FALSE(window->moduleButton(0)->isChecked());
}

TEST_F(GEQWindowTest, AUnitButtonSelectsTheEditorsGEQ)
{
    showUnit(window, 0);
    // The click at (8, 8) lands inside the 16 by 16 button; memory and console change at once, the
    // binding only after the delay.
    QTest::mouseClick(window->moduleButton(4), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(memory(kBackupKeySelect, kKeySelectGEQ, 0), 4);
    EXPECT_TRUE(consoleHolds(kBackupKeySelect, kKeySelectGEQ, 0, 4));
    EXPECT_TRUE(TestWait::waitUntil([&] { return boundUnit(window) == 4; }));
}

TEST_F(GEQWindowTest, ALockedWindowKeepsItsOwnUnit)
{
    // Selected before the locked window opens, so it starts on unit 2.
    write(kBackupKeySelect, kKeySelectGEQ, 0, 2);
    CountingWindow* locked = open(true);
    EXPECT_EQ(locked->windowTitle(), QStringLiteral("GEQ Editor [Locked]"));
    EXPECT_FALSE(locked->library->isEnabled());
    // It starts on the selected unit and then keeps its own.
    EXPECT_EQ(locked->unit(), 2);
    showUnit(locked, 11);
    // Moving a locked window leaves the selection at 2.
    EXPECT_EQ(memory(kBackupKeySelect, kKeySelectGEQ, 0), 2);
    write(kBackupKeySelect, kKeySelectGEQ, 0, 6);
    // After a full delay, the selection change to 6 would have reached a following window; the
    // locked one stays on 11.
    ASSERT_TRUE(TestWait::waitPast(GEQ::kUnitChangeDelay));
    EXPECT_EQ(locked->unit(), 11);
    EXPECT_EQ(boundUnit(locked), 11);
    // Its unit buttons move it alone.
    QTest::mouseClick(locked->moduleButton(8), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(TestWait::waitUntil([&] { return boundUnit(locked) == 8; }));
    // The locked window's own click leaves the selection at 6.
    EXPECT_EQ(memory(kBackupKeySelect, kKeySelectGEQ, 0), 6);
}

TEST_F(GEQWindowTest, ALockedWindowSavesAndRestoresItsUnit)
{
    CountingWindow* locked = open(true);
    showUnit(locked, 11);
    QVariant saved;
    EXPECT_EQ(locked->ppd_save(&saved), kOk);
    // A locked window saves its unit as a plain integer.
    EXPECT_EQ(saved, QVariant(11));

    // The window that follows the selection saves nothing.
    QVariant untouched(42);
    EXPECT_EQ(window->ppd_save(&untouched), kOk);
    // 42 is preset so the check proves a following window leaves the variant untouched.
    EXPECT_EQ(untouched, QVariant(42));

    // Loaded before binding, the unit waits for the binding, and an unbound
    // window saves the unit it waits for.
    write(kBackupKeySelect, kKeySelectGEQ, 0, 3);
    {
        // An extension with no API: loading only holds the unit, and saving returns the held 11
        // rather than the selected 3.
        GEQIEditorExtensions unbound(true, nullptr);
        EXPECT_EQ(unbound.ppd_load(&saved), kOk);
        QVariant waiting;
        EXPECT_EQ(unbound.ppd_save(&waiting), kOk);
        EXPECT_EQ(waiting, QVariant(11));
    }
    CountingWindow* restored = open(true, &saved);
    // Waits for the binding and for the delayed change to finish, so the checks below see a
    // settled window.
    EXPECT_TRUE(TestWait::waitUntil([&] { return boundUnit(restored) == 11 && restored->pendingUnitChange == 0; }));
    EXPECT_EQ(restored->unit(), 11);
    EXPECT_TRUE(restored->moduleButton(11)->isChecked());
    // Restoring a locked window does not touch the selection.
    EXPECT_EQ(memory(kBackupKeySelect, kKeySelectGEQ, 0), 3);

    // Loaded after binding as well; numbers that are no unit change nothing.
    const QVariant five(5);
    EXPECT_EQ(restored->ppd_load(&five), kOk);
    EXPECT_TRUE(TestWait::waitUntil([&] { return boundUnit(restored) == 5; }));
    // -1 and 20 lie outside units 0 to 19, and a string is no number; each load still returns kOk
    // but leaves unit 5.
    for (const QVariant& bad : {QVariant(-1), QVariant(20), QVariant(QStringLiteral("x"))}) {
        EXPECT_EQ(restored->ppd_load(&bad), kOk);
        EXPECT_EQ(restored->unit(), 5) << bad.toString().toStdString();
    }
}

TEST_F(GEQWindowTest, UnitsTakenByTheEffectsSayTheyAreNotAvailable)
{
    // With three active effects, unit 17 is taken but 16 is not.
    write(kNumActiveFx, 0, 0, 3);
    showUnit(window, 17);
    EXPECT_TRUE(window->labelNotAvailable->isVisibleTo(window));
    EXPECT_EQ(window->labelNotAvailable->text(), QStringLiteral("This GEQ is not available.\nBecause Effect is used."));
    // The notice sits on the curve widget.
    EXPECT_EQ(window->labelNotAvailable->parentWidget(), static_cast<QWidget*>(window->the_curve));
    showUnit(window, 16);
    EXPECT_FALSE(window->labelNotAvailable->isVisibleTo(window));
    // Fewer effects give the unit back.
    showUnit(window, 17);
    EXPECT_TRUE(window->labelNotAvailable->isVisibleTo(window));
    write(kNumActiveFx, 0, 0, 2);
    // The notice goes as soon as the write is made, with no delay.
    EXPECT_FALSE(window->labelNotAvailable->isVisibleTo(window));
}

TEST_F(GEQWindowTest, TheInsertShowsTheOutputSideFirst)
{
    const struct {
        int in;
        int out;
        int shown;
        QColor colour;
        const char* name;
    } cases[] = {
        {5, 60, 60, QColor(255, 150, 0), "output side wins"},
        {5, 0, 5, QColor(165, 207, 211), "input side alone"},
        {0, 93, 93, QColor(255, 255, 255), "monitor insert"},
    };
    showUnit(window, 2);
    for (const auto& c : cases) {
        // The output side is cleared first so the input write is not shown against the previous
        // case's output.
        write(kPatchOutGEQSrc, 0, 2, 0);
        write(kPatchInGEQSrc, 0, 2, c.in);
        write(kPatchOutGEQSrc, 0, 2, c.out);
        QCoreApplication::processEvents();
        // Both notifiers as the window reads them.
        window->setInsertSelection(c.in);
        EXPECT_TRUE(TestWait::waitUntil([&] {
            return window->insert->currentSelection() == c.shown && window->pendingInsertSelection == 0;
        })) << c.name;
        window->setInsertSelection(c.shown);
        // Orange for the output side, grey-blue for the input side alone, white for the monitor
        // insert, as the case names say.
        EXPECT_EQ(window->insert->buttonTextColor(), c.colour) << c.name;
    }
    // Both sides of unit 2 go back to none for later tests.
    write(kPatchOutGEQSrc, 0, 2, 0);
    write(kPatchInGEQSrc, 0, 2, 0);
}

TEST_F(GEQWindowTest, ChoosingAnInsertWritesItsSideAndClearsTheOther)
{
    showUnit(window, 1);
    write(kPatchInGEQSrc, 0, 1, 0);
    write(kPatchOutGEQSrc, 0, 1, 60);
    ASSERT_TRUE(TestWait::waitUntil([&] { return window->insert->currentSelection() == 60; }));
    // An input-side choice replaces the output side's 60 with 0, so the unit is patched on one
    // side only.
    ASSERT_NO_FATAL_FAILURE(PatchTest::choose(window->insert, 5));
    EXPECT_EQ(memory(kPatchInGEQSrc, 0, 1), 5);
    EXPECT_EQ(memory(kPatchOutGEQSrc, 0, 1), 0);
    EXPECT_TRUE(consoleHolds(kPatchInGEQSrc, 0, 1, 5));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->insert->currentSelection() == 5; }));
    // The name field shows only while an insert is chosen.
    EXPECT_TRUE(window->insertName->isVisibleTo(window));

    // Choosing 0 clears both sides and hides the name field.
    ASSERT_NO_FATAL_FAILURE(PatchTest::choose(window->insert, 0));
    EXPECT_EQ(memory(kPatchInGEQSrc, 0, 1), 0);
    EXPECT_EQ(memory(kPatchOutGEQSrc, 0, 1), 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return !window->insertName->isVisibleTo(window); }));
}

TEST_F(GEQWindowTest, TheInsertQuestionFollowsThePreferences)
{
    showUnit(window, 0);
    write(kPatchInGEQSrc, 0, 0, 0);
    write(kPatchOutGEQSrc, 0, 0, 0);
    write(kPatchInInsertInput, 0, 4, 0);
    Questions questions;
    // Three yes answers in reserve, so any question that is asked goes through.
    questions.answers = {true, true, true};

    // Both off: nothing is asked.
    session.prefs().values[Pref::ConfirmPatchChange] = false;
    session.prefs().values[Pref::ConfirmPatchTakeover] = false;
    // Waits for the insert update from the writes above, so it cannot overtake the first choice.
    ASSERT_TRUE(TestWait::waitUntil([&] { return window->pendingInsertSelection == 0; }));
    ASSERT_NO_FATAL_FAILURE(PatchTest::choose(window->insert, 3));
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_EQ(memory(kPatchInGEQSrc, 0, 0), 3);
    ASSERT_NO_FATAL_FAILURE(PatchTest::choose(window->insert, 0));

    // Only 13: a unit that is not inserted asks only where the channel's
    // insert input already carries something.
    session.prefs().values[Pref::ConfirmPatchTakeover] = true;
    // With only the takeover preference on, no question comes while index 4 of the insert input
    // holds 0.
    ASSERT_NO_FATAL_FAILURE(PatchTest::choose(window->insert, 3));
    EXPECT_TRUE(questions.asked.isEmpty());
    EXPECT_EQ(memory(kPatchInGEQSrc, 0, 0), 3);
    ASSERT_NO_FATAL_FAILURE(PatchTest::choose(window->insert, 0));
    EXPECT_TRUE(questions.asked.isEmpty());
    write(kPatchInInsertInput, 0, 4, 2);
    // Index 4 now holds 2, so choosing 5 asks, and the yes answer writes 5.
    ASSERT_NO_FATAL_FAILURE(PatchTest::choose(window->insert, 5));
    ASSERT_EQ(questions.asked.size(), 1);
    // The caption comes before the bar, and unit 0 appears as GEQ1.
    EXPECT_TRUE(questions.asked[0].startsWith(QStringLiteral("Confirmation|Change Patch?\n[GEQ1] : ")));
    EXPECT_TRUE(questions.asked[0].contains(QStringLiteral(" Already Patched to ")));
    EXPECT_EQ(memory(kPatchInGEQSrc, 0, 0), 5);

    // 13 again, the unit inserted: moving it asks; No keeps it.
    ASSERT_NO_FATAL_FAILURE(PatchTest::choose(window->insert, 7));
    // The second question has no takeover paragraph.
    ASSERT_EQ(questions.asked.size(), 2);
    EXPECT_FALSE(questions.asked[1].contains(QStringLiteral("Already Patched")));
    EXPECT_EQ(memory(kPatchInGEQSrc, 0, 0), 7);
    questions.answers = {false};
    // A No answer still counts as a question but leaves the input side at 7.
    ASSERT_NO_FATAL_FAILURE(PatchTest::choose(window->insert, 9));
    EXPECT_EQ(questions.asked.size(), 3);
    EXPECT_EQ(memory(kPatchInGEQSrc, 0, 0), 7);

    // A question open while the editor's selected GEQ changes is declined.
    session.prefs().values[Pref::ConfirmPatchChange] = true;
    questions.answers = {true};
    // The selection moves to unit 6 while the question is up; the yes answer then writes neither
    // unit 0 nor unit 6.
    questions.whileOpen = [&] { write(kBackupKeySelect, kKeySelectGEQ, 0, 6); };
    ASSERT_NO_FATAL_FAILURE(PatchTest::choose(window->insert, 11));
    EXPECT_EQ(questions.asked.size(), 4);
    EXPECT_EQ(memory(kPatchInGEQSrc, 0, 0), 7);
    EXPECT_EQ(memory(kPatchInGEQSrc, 0, 6), 0);

    // Everything this test changed goes back to off or zero.
    questions.whileOpen = nullptr;
    session.prefs().values[Pref::ConfirmPatchChange] = false;
    session.prefs().values[Pref::ConfirmPatchTakeover] = false;
    write(kPatchInInsertInput, 0, 4, 0);
    write(kPatchInGEQSrc, 0, 0, 0);
}

TEST_F(GEQWindowTest, ThePEQButtonAsksBeforeItSwitchesThePage)
{
    showUnit(window, 3);
    // kGeqPeq 0 shows the GEQ page and 1 the PEQ page.
    write(kGeqPeq, 0, 3, 0);
    ASSERT_TRUE(TestWait::waitUntil([&] { return window->pages->currentWidget() == window->page_geq; }));
    Questions questions;

    questions.answers = {false};
    QTest::mouseClick(window->peq, Qt::LeftButton, {}, QPoint(5, 5));
    // A No answer writes nothing and keeps the GEQ page.
    EXPECT_EQ(questions.asked, QStringList {QStringLiteral("Confirmation|Change to PEQ?")});
    EXPECT_EQ(memory(kGeqPeq, 0, 3), 0);
    EXPECT_EQ(window->pages->currentWidget(), window->page_geq);

    questions.answers = {true};
    QTest::mouseClick(window->peq, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(memory(kGeqPeq, 0, 3), 1);
    EXPECT_TRUE(consoleHolds(kGeqPeq, 0, 3, 1));
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->pages->currentWidget() == window->page_peq; }));
    // On the PEQ page the on/off switch is rebound to the PEQ address.
    EXPECT_EQ(window->geq_on_off_switch->namedAddress(), QStringLiteral("FEkPEQ/kEQOn"));

    // Shown already: no question.
    QTest::mouseClick(window->peq, Qt::LeftButton, {}, QPoint(5, 5));
    // Still two questions: the third click found the PEQ page already shown.
    EXPECT_EQ(questions.asked.size(), 2);

    // Back to GEQ, asked the other way.
    questions.answers = {true};
    QTest::mouseClick(window->geq, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(questions.asked.last(), QStringLiteral("Confirmation|Change to GEQ?"));
    EXPECT_EQ(memory(kGeqPeq, 0, 3), 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->pages->currentWidget() == window->page_geq; }));
}

TEST_F(GEQWindowTest, APageQuestionOpenWhileTheUnitChangesWritesNothing)
{
    showUnit(window, 3);
    write(kGeqPeq, 0, 3, 0);
    // Both units start on the GEQ page, so a stray write to either would show.
    write(kGeqPeq, 0, 7, 0);
    Questions questions;
    questions.answers = {true};
    questions.whileOpen = [&] { write(kBackupKeySelect, kKeySelectGEQ, 0, 7); };
    QTest::mouseClick(window->peq, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(questions.asked.size(), 1);
    ASSERT_TRUE(TestWait::waitPast(GEQ::kUnitChangeDelay));
    EXPECT_EQ(memory(kGeqPeq, 0, 3), 0);
    EXPECT_EQ(memory(kGeqPeq, 0, 7), 0);
    // Nothing was written, so the PEQ button is not left on.
    EXPECT_FALSE(window->peq->isChecked());
}

} // namespace

namespace {

using namespace GEQTest;

// The insert question's text, built from names that hold "%" numbers.
class MessageOnly : public GEQPatchIConfirmUserAction {
public:
    using GEQPatchIConfirmUserAction::GEQPatchIConfirmUserAction;
    using GEQPatchIConfirmUserAction::TNames;
    using GEQPatchIConfirmUserAction::TPartner;
    // Exposes the protected message() with a fixed third argument of 5.
    QString text(const TNames& names, const TPartner& partner) const { return message(names, partner, 5); }
};

TEST_F(GEQWindowTest, NamesInTheInsertQuestionStayText)
{
    // Only the text is built here; nothing is asked.
    MessageOnly confirmation(window, nullptr, &api());
    const MessageOnly::TNames names {QStringLiteral("GEQ1"), QStringLiteral("%2 A"), QStringLiteral("CH%1")};
    // "%2" and "%1" survive in the result, so names are never fed through placeholder
    // substitution; an empty partner gives a single paragraph.
    EXPECT_EQ(confirmation.text(names, {}), QStringLiteral("Change Patch?\n[GEQ1] : %2 A -> CH%1"));
    EXPECT_EQ(confirmation.text(names, {4, QStringLiteral("%3%4")}),
              QStringLiteral("Change Patch?\n[GEQ1] : %2 A -> CH%1\n\n%3%4 Already Patched to CH%1IN "));
    // "IN " goes before the fifth character of the insert point's name.
    const MessageOnly::TNames longer {QStringLiteral("GEQ2"), QStringLiteral("NONE"), QStringLiteral("MIX 10")};
    // "MIX 10" has "1" as its fifth character, giving "MIX " + "IN " + "10"; the four-character
    // "CH%1" above gets "IN " at its end.
    EXPECT_EQ(confirmation.text(longer, {7, QStringLiteral("AD 3")}),
              QStringLiteral("Change Patch?\n[GEQ2] : NONE -> MIX 10\n\nAD 3 Already Patched to MIX IN 10"));
}

} // namespace
