// The GEQ linking dialog against the real memory API and the test console:
// the pair a unit belongs to, the copy direction of each way of linking,
// the break question of a linked pair, units outside the GEQ units, a
// dialog deleted during its run, and the window's link button.

#include "tests/plugins/graphiceq/geqwindowtest.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/imemapixtnd.h"
#include "plugins/graphiceq/linkingieditorextensions.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace GEQTest;

// Parameter of kGEQ that holds a unit's link: 0 when the unit is unlinked, otherwise the pair's
// number, as the tests write and read it.
constexpr short kGEQLink = 0;
// Element of the PEQ, whose parameters a reset of both units returns to their defaults.
constexpr short kPEQ = 116;
constexpr short kEQ2G = 14;
// The scene's link-enable mask of the ten GEQ link groups: linked units
// repeat each other's edits only while their group's bit is set.
constexpr short kSceneOutputLink = 26;
// Parameter of kSceneOutputLink that holds the GEQ link-enable mask.
constexpr short kLinkEnableGEQ = 2;

// Answers the dialog once it runs modally: keeps its button texts and runs
// the answer on it.
class DialogAnswer {
public:
    // Polls every 10 ms for the active modal widget. The first poll that finds a linking dialog
    // stops the timer, so the answer runs only once, and the button texts are copied before the
    // answer can close or delete the dialog.
    explicit DialogAnswer(std::function<void(LinkingIEditorExtensions&)> answer)
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this, answer] {
            auto* dialog = qobject_cast<LinkingIEditorExtensions*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_poll.stop();
            shown = true;
            texts = {dialog->left2right_button->text(), dialog->right2left_button->text(),
                     dialog->groupBox1->title(), dialog->windowTitle()};
            answer(*dialog);
        });
        m_poll.start(10);
    }
    // Set once the dialog has been found; tests that expect no dialog check that it stays false.
    bool shown = false;
    QStringList texts;

private:
    // The timer is a member, so polling ends when the DialogAnswer goes out of scope.
    QTimer m_poll;
};

class GEQLinkingTest : public GEQWindowTest {
protected:
    void SetUp() override
    {
        GEQWindowTest::SetUp();
        // Sets all ten group bits so that linked pairs repeat edits during the tests; TearDown
        // clears the mask again.
        write(kSceneOutputLink, kLinkEnableGEQ, 0, 0x3FF);
    }
    void TearDown() override
    {
        write(kSceneOutputLink, kLinkEnableGEQ, 0, 0);
        GEQWindowTest::TearDown();
    }
    // Runs a new dialog for the unit; it is gone afterwards.
    void run(int unit)
    {
        // The QPointer notices the deletion that the dialog carries out after its run.
        QPointer<LinkingIEditorExtensions> dialog(new LinkingIEditorExtensions);
        EXPECT_EQ(dialog->EX_postInitialize(&api()), kOk);
        dialog->setProperty("channel", unit);
        EXPECT_EQ(dialog->EX_execute(), kOk);
        // Flushes pending deferred deletes, so the deletion has happened before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
    }
    // Clears the link of the pair given by its first unit and of the unit after it.
    void unlink(int first)
    {
        write(kGEQ, kGEQLink, static_cast<short>(first), 0);
        write(kGEQ, kGEQLink, static_cast<short>(first + 1), 0);
    }
    // True only when the extended memory interface exists and holds undo data.
    bool hasUndo()
    {
        IMemAPIxtnd* extended = api().MAPI_xtndInterface(nullptr);
        return extended && extended->MAPI_hasUndoData();
    }
    // Something to undo.
    void makeUndoable()
    {
        // Always a real change: a fader at 10 (1.0) goes to 20, and any other value goes to 10, so
        // an undo step is recorded.
        window->gainFader[0]->acceptNum(window->gainFader[0]->value() == 10 ? 2.0 : 1.0);
        ASSERT_TRUE(hasUndo());
    }
};

TEST_F(GEQLinkingTest, EitherWayCopiesOneUnitOfThePairToTheOther)
{
    const struct {
        int unit;
        int first;
        int pair;
        const char* button;
        QStringList texts;
        bool leftToRight;
    } cases[] = {
        {5, 4, 3, "left2right_button", {"GEQ5 -> GEQ6", "GEQ6 -> GEQ5", "Make Link?", "GEQ LINKING"}, true},
        {19, 18, 10, "right2left_button", {"GEQ19 -> GEQ20", "GEQ20 -> GEQ19", "Make Link?", "GEQ LINKING"}, false},
        {4, 4, 3, "right2left_button", {"GEQ5 -> GEQ6", "GEQ6 -> GEQ5", "Make Link?", "GEQ LINKING"}, false},
    };
    // A unit maps to the even first unit of its pair and to pair number first / 2 + 1; unit 19
    // gives 18 and 10, and unit 4 gives 4 and 3. Unit 4 shows the same texts as unit 5, and those
    // texts number units one higher than their index.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const int second = c.first + 1;
        unlink(c.first);
        // The two units start with different kGeqPeq values and gains, so the copy direction shows
        // in each of them.
        write(kGeqPeq, 0, static_cast<short>(c.first), 1);
        write(kGeqPeq, 0, static_cast<short>(second), 0);
        write(kGEQ, kGEQGain1, static_cast<short>(c.first), 30);
        write(kGEQ, kGEQGain1, static_cast<short>(second), -30);
        ASSERT_NO_FATAL_FAILURE(makeUndoable());

        // Clicks the button named by the case once the dialog runs modally.
        DialogAnswer answer([&](LinkingIEditorExtensions& d) { d.findChild<QPushButton*>(c.button)->click(); });
        run(c.unit);
        EXPECT_TRUE(answer.shown);
        EXPECT_EQ(answer.texts, c.texts);
        EXPECT_EQ(memory(kGEQ, kGEQLink, static_cast<short>(c.first)), c.pair);
        EXPECT_EQ(memory(kGEQ, kGEQLink, static_cast<short>(second)), c.pair);
        // The unit linked second took the settings of the unit linked first.
        const int source = c.leftToRight ? c.first : second;
        // Left to right copies the first unit onto the second, and right to left copies the second
        // onto the first, so both units end with the source's values.
        EXPECT_EQ(memory(kGeqPeq, 0, static_cast<short>(c.first)), c.leftToRight ? 1 : 0);
        EXPECT_EQ(memory(kGeqPeq, 0, static_cast<short>(second)), c.leftToRight ? 1 : 0);
        EXPECT_EQ(gain(c.first, 0), source == c.first ? 30 : -30);
        EXPECT_EQ(gain(second, 0), source == c.first ? 30 : -30);
        // Making a link leaves the undo history empty.
        EXPECT_FALSE(hasUndo());
        EXPECT_TRUE(consoleHolds(kGEQ, kGEQLink, static_cast<short>(second), c.pair));

        // Linked units repeat each other's edits.
        write(kGEQ, kGEQGain1 + 4, static_cast<short>(c.first), 55);
        // With the pair linked and its group bit set, a gain written to the first unit also
        // reaches the second.
        EXPECT_EQ(gain(second, 4), 55);
        // Clears the link and the touched gains, so the next case starts from zero.
        unlink(c.first);
        write(kGEQ, kGEQGain1, static_cast<short>(c.first), 0);
        write(kGEQ, kGEQGain1, static_cast<short>(second), 0);
        write(kGEQ, kGEQGain1 + 4, static_cast<short>(c.first), 0);
        write(kGEQ, kGEQGain1 + 4, static_cast<short>(second), 0);
    }
}

TEST_F(GEQLinkingTest, ResetBothLinksThePairAndResetsBothUnits)
{
    // Units 4 and 5 start unlinked, with different kGeqPeq values and with the on switch, limit
    // type, one gain and one PEQ parameter away from zero.
    unlink(4);
    write(kGeqPeq, 0, 5, 1);
    write(kGeqPeq, 0, 4, 0);
    for (int unit : {4, 5}) {
        write(kGEQ, kGEQOn, static_cast<short>(unit), 1);
        write(kGEQ, kGEQLimitType, static_cast<short>(unit), 2);
        write(kGEQ, kGEQGain1 + 7, static_cast<short>(unit), 40);
        write(kPEQ, kEQ2G, static_cast<short>(unit), 90);
    }
    // Reset both is expected to link the pair as 3 and to give both units kGeqPeq 1, the GEQ off,
    // limit type 0 and a zero gain.
    DialogAnswer answer([](LinkingIEditorExtensions& d) { d.resetBoth_button->click(); });
    run(5);
    EXPECT_TRUE(answer.shown);
    EXPECT_EQ(memory(kGEQ, kGEQLink, 4), 3);
    EXPECT_EQ(memory(kGEQ, kGEQLink, 5), 3);
    for (int unit : {4, 5}) {
        SCOPED_TRACE(unit);
        const auto u = static_cast<short>(unit);
        EXPECT_EQ(memory(kGeqPeq, 0, u), 1);
        EXPECT_EQ(memory(kGEQ, kGEQOn, u), 0);
        EXPECT_EQ(memory(kGEQ, kGEQLimitType, u), 0);
        EXPECT_EQ(gain(unit, 7), 0);
        // Every PEQ parameter from 1 to 42 of both units must equal the default that the memory
        // API reports.
        for (short p = 1; p <= 42; ++p)
            EXPECT_EQ(memory(kPEQ, p, u), api().MAPI_getIndParamDefault(kPEQ, p, u, false, nullptr)) << p;
    }
    unlink(4);
    write(kGeqPeq, 0, 4, 0);
    write(kGeqPeq, 0, 5, 0);
}

TEST_F(GEQLinkingTest, ALinkedPairIsOnlyAskedWhetherToBreakTheLink)
{
    unlink(4);
    // Units 4 and 5 are already linked as pair 3, so running the dialog for them asks only the
    // break question.
    write(kGEQ, kGEQLink, 4, 3);
    write(kGEQ, kGEQLink, 5, 3);
    ASSERT_NO_FATAL_FAILURE(makeUndoable());
    Questions questions;
    // Records whether the linking dialog ever turns modal; it must not here, and it would be
    // rejected if it did.
    DialogAnswer never([](LinkingIEditorExtensions& d) { d.reject(); });

    questions.answers = {false};
    // A no keeps both links.
    run(5);
    EXPECT_EQ(questions.asked, QStringList {QStringLiteral("CONFIRMATION|Break Link? (GEQ5-GEQ6)")});
    EXPECT_EQ(memory(kGEQ, kGEQLink, 4), 3);
    EXPECT_EQ(memory(kGEQ, kGEQLink, 5), 3);

    questions.answers = {true};
    // A yes given from the other unit of the pair clears both links.
    run(4);
    EXPECT_EQ(memory(kGEQ, kGEQLink, 4), 0);
    EXPECT_EQ(memory(kGEQ, kGEQLink, 5), 0);
    EXPECT_TRUE(consoleHolds(kGEQ, kGEQLink, 4, 0));
    // Breaking keeps the undo history.
    EXPECT_TRUE(hasUndo());
    // The break question replaces the dialog itself.
    EXPECT_FALSE(never.shown);
}

TEST_F(GEQLinkingTest, AUnitOutsideTheGEQUnitsShowsAndWritesNothing)
{
    DialogAnswer never([](LinkingIEditorExtensions& d) { d.reject(); });
    ASSERT_NO_FATAL_FAILURE(makeUndoable());
    // Channels -1, 20 and 0x10000 + 20 each run and delete the dialog without showing it.
    for (int unit : {-1, 20, 0x10000 + 20})
        run(unit);
    // Without a memory API neither.
    QPointer<LinkingIEditorExtensions> unbound(new LinkingIEditorExtensions);
    // Without EX_postInitialize, the run still returns kOk and the dialog still deletes itself.
    EXPECT_EQ(unbound->EX_execute(), kOk);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(unbound.isNull());
    EXPECT_FALSE(never.shown);
    // The undo step made at the start survives, so nothing was written.
    EXPECT_TRUE(hasUndo());
}

TEST_F(GEQLinkingTest, ADialogDeletedDuringItsRunWritesNothing)
{
    unlink(6);
    ASSERT_NO_FATAL_FAILURE(makeUndoable());
    QPointer<LinkingIEditorExtensions> dialog(new LinkingIEditorExtensions);
    ASSERT_EQ(dialog->EX_postInitialize(&api()), kOk);
    dialog->setProperty("channel", 6);
    // The answer picks left to right and then deletes the dialog inside its own modal run;
    // EX_execute must still return kOk and leave both links at 0.
    DialogAnswer answer([](LinkingIEditorExtensions& d) {
        d.setLeft2Right();
        delete &d;
    });
    EXPECT_EQ(dialog->EX_execute(), kOk);
    EXPECT_TRUE(answer.shown);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(memory(kGEQ, kGEQLink, 6), 0);
    EXPECT_EQ(memory(kGEQ, kGEQLink, 7), 0);
    EXPECT_TRUE(hasUndo());
}

TEST_F(GEQLinkingTest, TheLinkButtonShowsTheLinkTheMemoryHolds)
{
    showUnit(window, 2);
    unlink(2);
    EXPECT_FALSE(window->link_button->isChecked());
    // The click toggles the button; without a dialog to open it shows the
    // memory's link again.
    // As the add-on connects it.
    QObject::connect(window->link_button, SIGNAL(clicked()), window, SLOT(invokePairingDialog()));
    // With unit 2 unlinked, the click doesn't leave the button checked.
    QTest::mouseClick(window->link_button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(window->link_button->isChecked());
    // Linking units 2 and 3 as pair 2 checks the button once the change reaches the window, which
    // is why the check waits.
    write(kGEQ, kGEQLink, 2, 2);
    write(kGEQ, kGEQLink, 3, 2);
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->link_button->isChecked(); }));
    unlink(2);
    EXPECT_TRUE(TestWait::waitUntil([&] { return !window->link_button->isChecked(); }));
}

TEST_F(GEQLinkingTest, TheDialogKeepsNoStateAndNamesNoModule)
{
    // A dialog that has never been run: modal, on channel 0, with a fixed address and no name
    // table offset.
    LinkingIEditorExtensions dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Linking"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.channel(), 0);
    EXPECT_EQ(dialog.address(), QStringLiteral("FEkGEQ/kGEQLink"));
    EXPECT_EQ(dialog.chNameTableOffs(), 0);
    QVariant state(42);
    // Saving and loading both fail and leave the variant at 42.
    EXPECT_EQ(dialog.ppd_save(&state), kFailure);
    EXPECT_EQ(dialog.ppd_load(&state), kFailure);
    EXPECT_EQ(state, QVariant(42));
    // The pointer is seeded non-null so that the check can see EX_module set it to null while
    // failing.
    IGenericEditorPluginInterface* module = reinterpret_cast<IGenericEditorPluginInterface*>(&dialog);
    EXPECT_EQ(dialog.EX_module(&module), kFailure);
    EXPECT_EQ(module, nullptr);
}

} // namespace
