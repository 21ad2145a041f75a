// The patch-change confirmations against the real memory API: when they ask
// (the two preferences and each kind's takeover rule), the exact questions
// with the console's own names, and the answers of the question box.

#include "plugins/common/patchconfirmations.h"
#include "tests/plugins/common/fakememapi.h"
#include "tests/plugins/common/patchtestsupport.h"

#include "plugins/common/csearchablepopup.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

using namespace PatchTest;
using namespace NSPatchCommon;

// Fixture with a window, an input-patch popup and a searchable popup as the confirmations'
// sources. everyKind builds the confirmations on them, and ask runs one and reads back the
// question that ScriptedQuestions recorded, if there was one.
class PatchConfirmationTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // Addresses the input-patch popup at parameter 0 of kPatchInInput.
        // InputPatchAsksWhenAPatchedChannelIsPatchedAgain relies on this: a value written at
        // parameter 1 does not count for this channel.
        inPatchPopup->setNamedAddress(QStringLiteral("00kPatchInInput/kPatchIn"));
        // Asserted inside SetUp, so a failed assignment stops each test before its body runs.
        ASSERT_EQ(api().MAPI_assignServer(&window, 0), kOk);
    }
    // The first flag (ConfirmPatchChange) makes every change ask. The second
    // (ConfirmPatchTakeover) asks only under each kind's takeover rule. With both off, every call
    // returns kOk and asks nothing.
    void preferences(bool always, bool takeover)
    {
        session.prefs().values[Pref::ConfirmPatchChange] = always;
        session.prefs().values[Pref::ConfirmPatchTakeover] = takeover;
    }
    // One confirmation of each kind, for the channel.
    std::vector<std::unique_ptr<CPatchConfirmation>> everyKind(int channel)
    {
        // The channel must be set before the four searchable-based confirmations are built. The
        // input-patch confirmation takes the other popup, so it ignores this channel.
        searchable->setChannel(channel);
        std::vector<std::unique_ptr<CPatchConfirmation>> all;
        // Five kinds in a fixed order. Each is asked twice in
        // AskingAlwaysAsksEveryChangeAndOnlyYesGoesAhead, which gives the 10 recorded questions
        // there.
        all.emplace_back(new OutPatchIConfirmUserAction(&api(), &window, searchable));
        all.emplace_back(new DirectOutIConfirmUserAction(&api(), &window, searchable));
        all.emplace_back(new InsertOutIConfirmUserAction(&api(), &window, searchable));
        all.emplace_back(new InsertInIConfirmUserAction(&api(), &window, searchable));
        all.emplace_back(new InPatchIConfirmUserAction(&api(), &window, inPatchPopup));
        return all;
    }
    // Asks one confirmation of a change; the question (empty when none was
    // asked) and the answer.
    QString ask(CPatchConfirmation& confirmation, int current, int requested, int* result = nullptr)
    {
        // Counting before the call is what tells "nothing asked" apart from "asked". Without it,
        // the last question of an earlier call would be returned again.
        const qsizetype before = questions.asked.size();
        // current and requested are port numbers. As the expected texts show, port 0 is NONE.
        const int answer = confirmation.CUA_accept(nullptr, current, requested);
        if (result)
            *result = answer;
        if (questions.asked.size() == before)
            return QString();
        // Entries are recorded as caption|text. Field 1 onward drops the caption, so
        // "Confirmation|Change patch?..." yields "Change patch?...".
        return questions.asked.last().section(QLatin1Char('|'), 1);
    }

    QWidget window;
    CPopup* inPatchPopup = new CPopup(&window);
    CSearchablePopup* searchable = new CSearchablePopup(&window);
    ScriptedQuestions questions;
};

TEST_F(PatchConfirmationTest, WithBothPreferencesOffNothingIsAsked)
{
    preferences(false, false);
    // Occupied ports on both the output and input sides still ask nothing while both preferences
    // are off.
    write(kPatchInOMNIOutSrc, 0, 0, 3);
    write(kPatchInInput, 0, 0, 1);
    for (const auto& confirmation : everyKind(0)) {
        // The pairs include 0 to 137, a port beyond the named ones, and it too returns kOk
        // silently.
        for (const auto& [current, requested] : {std::pair {0, 1}, {1, 2}, {2, 0}, {0, 137}}) {
            int result = -1;
            EXPECT_TRUE(ask(*confirmation, current, requested, &result).isEmpty());
            EXPECT_EQ(result, kOk);
        }
    }
    EXPECT_TRUE(questions.asked.isEmpty());
}

TEST_F(PatchConfirmationTest, AskingAlwaysAsksEveryChangeAndOnlyYesGoesAhead)
{
    preferences(true, false);
    for (const auto& confirmation : everyKind(0)) {
        // From no port to a free one, too.
        questions.answers = {true, false};
        int result = -1;
        EXPECT_FALSE(ask(*confirmation, 0, 1, &result).isEmpty());
        EXPECT_EQ(result, kOk);
        EXPECT_FALSE(ask(*confirmation, 0, 1, &result).isEmpty());
        EXPECT_EQ(result, kFailure);
    }
    // Five kinds times two questions each gives 10.
    ASSERT_EQ(questions.asked.size(), 10);
    // The caption, and the window as the question's parent.
    EXPECT_TRUE(questions.asked.first().startsWith(QStringLiteral("Confirmation|")));
    for (QWidget* parent : std::as_const(questions.parents))
        EXPECT_EQ(parent, &window);
}

TEST_F(PatchConfirmationTest, OutputPatchAsksForATakeoverOnly)
{
    preferences(false, true);
    // In the expected questions, channel 64 is named MIX1.
    searchable->setChannel(64); // MIX1
    OutPatchIConfirmUserAction out(&api(), &window, searchable);
    // Each OMNI output is fed by its MIX bus as the console starts; MIX3
    // feeds OMNI output 1 now.
    write(kPatchInOMNIOutSrc, 0, 0, 3);

    // From no port to a free one: nothing to ask.
    int result = -1;
    // From NONE to a port nobody feeds, the takeover rule has nothing to ask, and the result is
    // kOk.
    EXPECT_EQ(ask(out, 0, 26, &result), QString());
    EXPECT_EQ(result, kOk);
    // To a port another source feeds.
    EXPECT_EQ(ask(out, 0, 1),
              QStringLiteral("Change patch?\n[MIX1] : NONE -> MIXOUT1\n\nMIX3 is already patched to MIXOUT1.\n\n"
                             "Yes to cancel the current MIX1 output patches."));
    // A channel that feeds a port already always asks.
    EXPECT_EQ(ask(out, 2, 27),
              QStringLiteral("Change patch?\n[MIX1] : MIXOUT2 -> S1-3\n\n"
                             "Yes to cancel the current MIX1 output patches."));
    // A channel that already feeds a port asks even when the request is NONE. No takeover line
    // appears, because nothing is taken over.
    EXPECT_EQ(ask(out, 2, 0),
              QStringLiteral("Change patch?\n[MIX1] : MIXOUT2 -> NONE\n\nYes to cancel the current MIX1 output patches."));

    // A source found on the output side when the input side holds none,
    // and effect inputs named by their own table.
    write(kPatchOutOMNIOutSrc, 0, 5, 4);
    EXPECT_TRUE(ask(out, 0, 6).contains(QStringLiteral("\n\nMIX4 is already patched to MIXOUT6.")));
    write(kPatchInEffectSrc, 1, 0, 2);
    // An effect input (port 90) is named FX1R from the effect table, with MIX2 as its source.
    EXPECT_TRUE(ask(out, 0, 90).contains(QStringLiteral("\n\nMIX2 is already patched to FX1R.")));
    // Past the two-track outputs no port is taken over.
    EXPECT_EQ(ask(out, 0, 111), QString());
}

// The outputs without a name-table entry, and those past them.
TEST_F(PatchConfirmationTest, OutputPatchNamesTheMonitorOscillatorAndCueOutputs)
{
    preferences(true, false);
    OutPatchIConfirmUserAction out(&api(), &window, searchable);
    const struct {
        int channel;
        const char* name;
    } outputs[] = {{99, "ST BR"}, {100, "MONITOR L"}, {103, "OSC"}, {104, "TALKBACK"}, {106, "CUE R"}, {107, ""}};
    for (const auto& o : outputs) {
        searchable->setChannel(o.channel);
        const QString name = QLatin1String(o.name);
        EXPECT_EQ(ask(out, 0, 26),
                  QStringLiteral("Change patch?\n[%1] : NONE -> S1-2\n\nYes to cancel the current %1 output patches.")
                      .arg(name))
            << o.channel;
    }
}

TEST_F(PatchConfirmationTest, DirectOutAndInsertOutNameTheSourceOfTheRequestedPort)
{
    preferences(false, true);
    searchable->setChannel(5);
    DirectOutIConfirmUserAction direct(&api(), &window, searchable);
    InsertOutIConfirmUserAction insert(&api(), &window, searchable);
    // Port 2 is unfed, so a direct out from NONE asks nothing.
    EXPECT_EQ(ask(direct, 0, 2), QString());
    write(kPatchInSlotOutSrc, 0, 0, 3);
    EXPECT_EQ(ask(direct, 0, 1),
              QStringLiteral("Change patch?\n[DIR CH 6] : NONE -> S1-1\n\nMIX3 is already patched to S1-1.\n\n"
                             "Yes to cancel the current DIR CH 6 patches."));
    // Source value 25 is named MATRIX1, while value 3 in the slot table above is named MIX3.
    write(kPatchInD2trSrc, 0, 1, 25);
    EXPECT_EQ(ask(direct, 2, 66),
              QStringLiteral("Change patch?\n[DIR CH 6] : S1-2 -> 2TD1R\n\nMATRIX1 is already patched to 2TD1R.\n\n"
                             "Yes to cancel the current DIR CH 6 patches."));
    // Leaving 2TD1R for the free S1-3 still asks, because the current port is not NONE.
    EXPECT_EQ(ask(direct, 66, 3),
              QStringLiteral("Change patch?\n[DIR CH 6] : 2TD1R -> S1-3\n\nYes to cancel the current DIR CH 6 patches."));

    EXPECT_EQ(ask(insert, 0, 26), QString());
    write(kPatchInGEQSrc, 0, 0, 2);
    // In the GEQ source table, value 2 is named INS CH2, not MIX2.
    EXPECT_EQ(ask(insert, 0, 105),
              QStringLiteral("Change patch?\n[INS CH 6] : NONE -> GEQIN1\n\nINS CH2 is already patched to GEQIN1.\n\n"
                             "Yes to cancel the current INS CH 6 patches."));
    // Port 25 (S1-1) is fed through the slot-out entry written earlier, so the insert out reports
    // the same MIX3 takeover as the direct out.
    EXPECT_TRUE(ask(insert, 0, 25).contains(QStringLiteral("\n\nMIX3 is already patched to S1-1.")));
    EXPECT_EQ(ask(insert, 1, 27),
              QStringLiteral("Change patch?\n[INS CH 6] : MIXOUT1 -> S1-3\n\n"
                             "Yes to cancel the current INS CH 6 patches."));
}

TEST_F(PatchConfirmationTest, InsertInAsksWhenASourceIsReplacedOrAGraphicEQIsTakenOver)
{
    preferences(false, true);
    searchable->setChannel(0);
    InsertInIConfirmUserAction insertIn(&api(), &window, searchable);
    EXPECT_EQ(ask(insertIn, 0, 1), QString());
    EXPECT_EQ(ask(insertIn, 1, 0), QString());
    // Insert-in questions start with "Change Patch?" and carry no cancel line. Only replacing one
    // source with another (1 to 2) asks; 0 to 1 and 1 to 0 do not.
    EXPECT_EQ(ask(insertIn, 1, 2), QStringLiteral("Change Patch?\n[INS CH 1] : AD1 -> AD2"));
    write(kPatchOutGEQSrc, 0, 3, 2);
    // GEQ output entry 3 is port 140, GEQOUT4, owned by INS CH2. Port 139 next to it is free and
    // asks nothing.
    EXPECT_EQ(ask(insertIn, 0, 140),
              QStringLiteral("Change Patch?\n[INS CH 1] : NONE -> GEQOUT4\n\nGEQOUT4 Already Patched to INS CH2"));
    EXPECT_EQ(ask(insertIn, 0, 139), QString());
}

TEST_F(PatchConfirmationTest, InputPatchAsksWhenAPatchedChannelIsPatchedAgain)
{
    preferences(false, true);
    InPatchIConfirmUserAction in(&api(), &window, inPatchPopup);
    // The confirmation's first symbol matches the popup address set in SetUp.
    EXPECT_EQ(InPatchIConfirmUserAction::patch_symbols[0].element, kPatchInInput);
    EXPECT_EQ(InPatchIConfirmUserAction::patch_symbols[0].parameter, 0);
    EXPECT_EQ(ask(in, 0, 2), QString());
    write(kPatchInInput, 0, 0, 1);
    EXPECT_EQ(ask(in, 1, 2), QStringLiteral("Change Patch?\n[CH 1] : AD1 -> AD2"));
    // Unpatching (1 to 0) asks nothing even though the channel is patched.
    EXPECT_EQ(ask(in, 1, 0), QString());
    // Another channel's patch is not this one's.
    write(kPatchInInput, 0, 0, 0);
    write(kPatchInInput, 0, 1, 4);
    // The value now sits at parameter 1 and channel 0's own value is back to 0, so this channel
    // has no patch to protect.
    EXPECT_EQ(ask(in, 0, 2), QString());
}

TEST(PatchConfirmationAlone, WithoutAMemoryAPIOrPreferenceStoreNothingIsAsked)
{
    ScriptedQuestions questions;
    QWidget window;
    CSearchablePopup searchable(&window);
    FakeMemAPI noPreferences;
    ASSERT_EQ(noPreferences.MAPI_prefs(), nullptr);
    // Both a null API and an API without a preference store let the change through with kOk and no
    // question.
    for (IMemAPI* api : {static_cast<IMemAPI*>(nullptr), static_cast<IMemAPI*>(&noPreferences)}) {
        OutPatchIConfirmUserAction out(api, &window, &searchable);
        InPatchIConfirmUserAction in(api, &window, nullptr);
        EXPECT_EQ(out.CUA_accept(nullptr, 1, 2), kOk);
        EXPECT_EQ(in.CUA_accept(nullptr, 1, 2), kOk);
    }
    EXPECT_TRUE(questions.asked.isEmpty());
}

// The toolkit's question box as the confirmations show it: only Yes goes
// ahead; No, Escape and closing the box refuse.
class PatchQuestionBoxTest : public SessionTest {
protected:
    // Answers the question box once it is open, then checks the result.
    int answerWith(const std::function<void(QMessageBox&)>& answer)
    {
        session.prefs().values[Pref::ConfirmPatchChange] = true;
        searchable->setChannel(64);
        OutPatchIConfirmUserAction out(&api(), &window, searchable);
        bool seen = false;
        // The zero-delay timer fires once CUA_accept's modal box runs the event loop. If no modal
        // box is active, seen stays false and the test fails.
        QTimer::singleShot(0, &window, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirmation"));
            EXPECT_EQ(box->parentWidget(), &window);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            // No is both the default and the escape button, which is why Return and Escape refuse,
            // just like clicking No.
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
            EXPECT_EQ(box->text(),
                      QStringLiteral("Change patch?\n[MIX1] : NONE -> S1-1\n\n"
                                     "Yes to cancel the current MIX1 output patches."));
            answer(*box);
        });
        // Port 25 appears as S1-1 in the expected text. Nothing occupies it, so the question comes
        // only from the ConfirmPatchChange preference.
        const int result = out.CUA_accept(nullptr, 0, 25);
        EXPECT_TRUE(seen);
        return result;
    }

    QWidget window;
    CSearchablePopup* searchable = new CSearchablePopup(&window);
};

TEST_F(PatchQuestionBoxTest, YesGoesAhead)
{
    EXPECT_EQ(answerWith([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }), kOk);
}

TEST_F(PatchQuestionBoxTest, NoEscapeAndClosingRefuse)
{
    const std::function<void(QMessageBox&)> refusals[] = {
        [](QMessageBox& box) { box.button(QMessageBox::No)->click(); },
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
        [](QMessageBox& box) { box.close(); },
        // Return takes the default button.
        [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); },
    };
    // Each refusal opens a fresh box through answerWith and must give kFailure.
    for (const auto& refuse : refusals)
        EXPECT_EQ(answerWith(refuse), kFailure);
}

} // namespace
