// The patchable ports of the output-port window and its slot pages against
// the real memory API and the test console: which side a choice is written
// to, what a change of either side shows, the source's name and its single
// observer, the refusals, the confirmations, and that the window binds each
// value once and sends nothing back for a console change.

#include "tests/plugins/portatt/portatttestsupport.h"

#include "plugins/common/prmtable17info.h"
#include "plugins/portatt/patchconfirm.h"

#include <QSet>

namespace {

using namespace PortAttTest;

// The kinds of patchable port the tests drive: one port of each.
enum class Port { k2tr, kOmni, kSlot };

struct PortUnderTest {
    const char* what;
    Port kind;
    short inElement;
    short outElement;
    short parameter;
    short channel;
};

// 2TR D2R; OMNI output 4; slot 2, port 6.
constexpr PortUnderTest k2trPort {"2TR D2R", Port::k2tr, kPatchInD2trSrc, kPatchOutD2trSrc, 0, 3};
constexpr PortUnderTest kOmniPort {"OMNI 4", Port::kOmni, kPatchInOMNIOutSrc, kPatchOutOMNIOutSrc, 0, 3};
constexpr PortUnderTest kSlotPort {"S2-6", Port::kSlot, kPatchInSlotOutSrc, kPatchOutSlotOutSrc, 5, 1};

class PortAttSources : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPortMemory();
        session().prefs().values.clear();
    }
    void TearDown() override { session().prefs().values.clear(); }

    void open()
    {
        window = openWindow();
        window->show();
        QCoreApplication::processEvents();
    }
    CPopup* popup(const PortUnderTest& port) const
    {
        switch (port.kind) {
        case Port::k2tr:
            return window->d2TrOutPatchPopup(port.channel);
        case Port::kOmni:
            return window->mixPatchPopup(port.channel);
        case Port::kSlot:
            return slotPage(*window, port.channel)->patchPopup(port.parameter);
        }
        return nullptr;
    }
    QLabel* label(const PortUnderTest& port) const
    {
        switch (port.kind) {
        case Port::k2tr:
            return window->d2TrOutChNameLabel(port.channel);
        case Port::kOmni:
            return window->mixChNameLabel(port.channel);
        case Port::kSlot:
            return slotPage(*window, port.channel)->chNameLabel(port.parameter);
        }
        return nullptr;
    }
    int inSide(const PortUnderTest& port) { return memory(port.inElement, port.parameter, port.channel); }
    int outSide(const PortUnderTest& port) { return memory(port.outElement, port.parameter, port.channel); }
    // The user chooses the value in the port's pop-up.
    void chooseValue(const PortUnderTest& port, int value)
    {
        CPopup* p = popup(port);
        const int position = p->valueList() ? int(p->valueList()->indexOf(value)) : value;
        ASSERT_GE(position, 0) << value;
        choose(p, position);
    }
    // Sets the port's sides in the memory, the input side last.
    void setSides(const PortUnderTest& port, int in, int out)
    {
        if (out != 0)
            ASSERT_EQ(write(port.outElement, port.parameter, port.channel, out), kOk);
        if (in != 0)
            ASSERT_EQ(write(port.inElement, port.parameter, port.channel, in), kOk);
        ASSERT_EQ(inSide(port), in);
        ASSERT_EQ(outSide(port), out);
    }
    // A fresh memory with the port's sides, and the window open on it.
    void openWith(const PortUnderTest& port, int in, int out)
    {
        clearPortMemory();
        ASSERT_NO_FATAL_FAILURE(setSides(port, in, out));
        open();
    }
    int observers(const QLabel* l) const
    {
        return int(l->findChildren<TNameObserver*>(Qt::FindDirectChildrenOnly).size());
    }

    std::unique_ptr<OutputPortAttIEditorExtensions> window;
};

// A source's text as the pop-ups show it.
QString sourceText(int value)
{
    QStringList texts;
    api().MAPI_stringList(17, &texts);
    return texts.value(value);
}

// The names the tests look for.
void setNames()
{
    ASSERT_EQ(write(kNameInputChannel, 0, 3, nameWord("Kick")), kOk);
    ASSERT_EQ(write(kNameInputChannel, 0, 7, nameWord("Snar")), kOk);
    ASSERT_EQ(write(kNameMixModule, 0, 4, nameWord("Mon5")), kOk);
    ASSERT_EQ(write(kNameMixModule, 0, 5, nameWord("Mon6")), kOk);
}

TEST_F(PortAttSources, APortShowsItsSourceAndTheSourcesNameInItsColour)
{
    setNames();
    // Input channel 4's direct out on the input side: green; mix 5 on the
    // output side: (255, 165, 165).
    const struct {
        PortUnderTest port;
        int in;
        int out;
        const char* name;
        QColor colour;
    } cases[] = {
        {k2trPort, 40, 0, "Kick", QColor(0, 255, 0)},       {kOmniPort, 0, 5, "Mon5", QColor(255, 165, 165)},
        {kSlotPort, 40, 0, "Kick", QColor(0, 255, 0)},      {kSlotPort, 0, 5, "Mon5", QColor(255, 165, 165)},
        {k2trPort, 100, 0, "Snar", QColor(0, 255, 0)},      {kOmniPort, 0, 0, "", QColor(255, 165, 165)},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(openWith(c.port, c.in, c.out));
        EXPECT_EQ(popup(c.port)->currentRawSelection(), c.in != 0 ? c.in : c.out) << c.port.what;
        EXPECT_TRUE(labelShows(label(c.port), QString::fromLatin1(c.name))) << c.port.what << " " << c.in;
        EXPECT_EQ(textColour(label(c.port)), c.colour) << c.port.what;
        // Showing the source wrote nothing new.
        EXPECT_EQ(inSide(c.port), c.in) << c.port.what;
        EXPECT_EQ(outSide(c.port), c.out) << c.port.what;
        window.reset();
    }
}

TEST_F(PortAttSources, AChoiceIsWrittenToTheSideOfItsSource)
{
    // Input-channel outputs go to the input side, every other source to the
    // output side; no source clears the side the port clears first when it
    // holds one (2TR and slot: the input side, OMNI: the output side), else
    // the other side.
    const struct {
        PortUnderTest port;
        int in;
        int out;
        int chosen;
        short written;
    } cases[] = {
        {k2trPort, 0, 0, 5, kPatchOutD2trSrc},       {k2trPort, 0, 0, 100, kPatchInD2trSrc},
        {k2trPort, 40, 0, 0, kPatchInD2trSrc},       {k2trPort, 0, 5, 0, kPatchOutD2trSrc},
        {k2trPort, 0, 0, 0, kPatchOutD2trSrc},       {k2trPort, 0, 0, 190, kPatchOutD2trSrc},
        {kOmniPort, 0, 0, 5, kPatchOutOMNIOutSrc},   {kOmniPort, 0, 0, 100, kPatchInOMNIOutSrc},
        {kOmniPort, 0, 5, 0, kPatchOutOMNIOutSrc},   {kOmniPort, 100, 0, 0, kPatchInOMNIOutSrc},
        {kOmniPort, 0, 0, 0, kPatchInOMNIOutSrc},    {kOmniPort, 0, 0, 160, kPatchOutOMNIOutSrc},
        {kSlotPort, 0, 0, 40, kPatchInSlotOutSrc},   {kSlotPort, 0, 0, 148, kPatchInSlotOutSrc},
        {kSlotPort, 0, 0, 37, kPatchInSlotOutSrc},   {kSlotPort, 0, 0, 5, kPatchOutSlotOutSrc},
        {kSlotPort, 0, 0, 36, kPatchOutSlotOutSrc},  {kSlotPort, 0, 0, 149, kPatchOutSlotOutSrc},
        {kSlotPort, 40, 0, 0, kPatchInSlotOutSrc},   {kSlotPort, 0, 5, 0, kPatchOutSlotOutSrc},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(openWith(c.port, c.in, c.out));
        const std::string what = std::string(c.port.what) + " " + std::to_string(c.in) + "/"
            + std::to_string(c.out) + " -> " + std::to_string(c.chosen);
        chooseValue(c.port, c.chosen);
        EXPECT_EQ(popup(c.port)->ownAddress().element, c.written) << what;
        EXPECT_EQ(memory(c.written, c.port.parameter, c.port.channel), c.chosen) << what;
        EXPECT_EQ(popup(c.port)->currentRawSelection(), c.chosen) << what;
        EXPECT_TRUE(consoleHolds(c.written, c.port.parameter, c.port.channel, c.chosen)) << what;
        if (c.chosen != 0) {
            const short other = c.written == c.port.inElement ? c.port.outElement : c.port.inElement;
            EXPECT_EQ(memory(other, c.port.parameter, c.port.channel), 0) << what;
        }
        window.reset();
    }
}

// Clearing a port that has one source: whichever side holds it, both sides
// end empty.
TEST_F(PortAttSources, ClearingAPortLeavesBothSidesEmpty)
{
    const struct {
        PortUnderTest port;
        int in;
        int out;
    } cases[] = {
        {k2trPort, 40, 0}, {k2trPort, 0, 5}, {kOmniPort, 100, 0}, {kOmniPort, 0, 5}, {kSlotPort, 40, 0},
        {kSlotPort, 0, 5},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(openWith(c.port, c.in, c.out));
        chooseValue(c.port, 0);
        EXPECT_EQ(inSide(c.port), 0) << c.port.what;
        EXPECT_EQ(outSide(c.port), 0) << c.port.what;
        EXPECT_EQ(popup(c.port)->currentRawSelection(), 0) << c.port.what;
        EXPECT_TRUE(labelShows(label(c.port), QString())) << c.port.what;
        EXPECT_EQ(observers(label(c.port)), 0) << c.port.what;
        window.reset();
    }
}

// The 2TR and slot outputs clear their input side first, the OMNI outputs
// their output side; the memory keeps one source per port (a source written
// to one side clears the other), so both sides end empty either way.
TEST_F(PortAttSources, APortKeepsOneSourceAndClearingEmptiesBothSides)
{
    for (const PortUnderTest& port : {k2trPort, kOmniPort, kSlotPort}) {
        for (bool inputLast : {true, false}) {
            clearPortMemory();
            const short first = inputLast ? port.outElement : port.inElement;
            const short last = inputLast ? port.inElement : port.outElement;
            const int lastSource = inputLast ? 100 : 5;
            ASSERT_EQ(write(first, port.parameter, port.channel, inputLast ? 5 : 100), kOk);
            ASSERT_EQ(write(last, port.parameter, port.channel, lastSource), kOk);
            const std::string what = std::string(port.what) + (inputLast ? " input last" : " output last");
            EXPECT_EQ(memory(first, port.parameter, port.channel), 0) << what;
            open();
            EXPECT_EQ(popup(port)->currentRawSelection(), lastSource) << what;
            chooseValue(port, 0);
            EXPECT_EQ(popup(port)->ownAddress().element, last) << what;
            EXPECT_EQ(inSide(port), 0) << what;
            EXPECT_EQ(outSide(port), 0) << what;
            EXPECT_EQ(popup(port)->currentRawSelection(), 0) << what;
            window.reset();
        }
    }
}

TEST_F(PortAttSources, ClearingOneSideKeepsTheNameWhileTheOtherSideHoldsASource)
{
    setNames();
    // Mix 5 on the output side; a zero reported for the input side leaves
    // the name and shows the output side.
    for (const PortUnderTest& port : {k2trPort, kOmniPort, kSlotPort}) {
        ASSERT_NO_FATAL_FAILURE(openWith(port, 0, 5));
        ASSERT_TRUE(labelShows(label(port), QStringLiteral("Mon5"))) << port.what;
        TNameObserver* observer = window->nameLabels().observer(label(port));
        if (port.kind == Port::kSlot) {
            observer = slotPage(*window, port.channel)->nameLabels().observer(label(port));
            slotPage(*window, port.channel)->patchOutSlotOutSrcChanged(port.inElement, port.parameter, port.channel, 0);
        } else if (port.kind == Port::k2tr) {
            window->patchOutD2trSrcChanged(port.inElement, port.channel, 0);
        } else {
            window->patchOutOMNIOutSrcChanged(port.inElement, port.channel, 0);
        }
        ASSERT_NE(observer, nullptr) << port.what;
        QCoreApplication::processEvents();
        EXPECT_EQ(label(port)->text(), QStringLiteral("Mon5")) << port.what;
        EXPECT_EQ(popup(port)->currentRawSelection(), 5) << port.what;
        EXPECT_EQ(observers(label(port)), 1) << port.what;
        window.reset();
    }
}

TEST_F(PortAttSources, ASourceMovingBetweenSidesEndsWithTheNewSourcesName)
{
    setNames();
    // From input channel 4 (input side) to mix 5 (output side) and back, the
    // console reporting the two sides in either order.
    const struct {
        int fromIn;
        int fromOut;
        int toIn;
        int toOut;
        bool clearFirst;
        const char* name;
    } moves[] = {
        {40, 0, 0, 5, true, "Mon5"},
        {40, 0, 0, 5, false, "Mon5"},
        {0, 5, 40, 0, true, "Kick"},
        {0, 5, 40, 0, false, "Kick"},
    };
    for (const PortUnderTest& port : {k2trPort, kOmniPort, kSlotPort}) {
        for (const auto& m : moves) {
            if (port.kind == Port::kOmni && (m.fromIn == 40 || m.toIn == 40))
                continue; // the OMNI outputs take no direct outputs
            ASSERT_NO_FATAL_FAILURE(openWith(port, m.fromIn, m.fromOut));
            const auto setInput = [&] { return changeOnConsole(port.inElement, port.parameter, port.channel, m.toIn); };
            const auto setOutput = [&] {
                return changeOnConsole(port.outElement, port.parameter, port.channel, m.toOut);
            };
            // The side that loses its source, first or second.
            const bool inputLoses = m.fromIn != 0;
            if (m.clearFirst == inputLoses) {
                ASSERT_TRUE(setInput());
                ASSERT_TRUE(setOutput());
            } else {
                ASSERT_TRUE(setOutput());
                ASSERT_TRUE(setInput());
            }
            const std::string what = std::string(port.what) + (m.clearFirst ? " clear first" : " set first");
            EXPECT_TRUE(labelShows(label(port), QString::fromLatin1(m.name))) << what << " " << m.name;
            EXPECT_EQ(popup(port)->currentRawSelection(), m.toIn != 0 ? m.toIn : m.toOut) << what;
            EXPECT_EQ(observers(label(port)), 1) << what;
            window.reset();
        }
    }
}

TEST_F(PortAttSources, SourcesWithoutANameEmptyTheLabelAndCuesShowTheirText)
{
    setNames();
    for (const PortUnderTest& port : {k2trPort, kOmniPort, kSlotPort}) {
        ASSERT_NO_FATAL_FAILURE(openWith(port, 0, 5));
        ASSERT_TRUE(labelShows(label(port), QStringLiteral("Mon5"))) << port.what;
        // Monitor outputs, oscillator and talkback have no name.
        for (int value : {188, 191, 192}) {
            chooseValue(port, value);
            EXPECT_EQ(outSide(port), value) << port.what;
            EXPECT_EQ(popup(port)->currentRawSelection(), value) << port.what;
            EXPECT_EQ(popup(port)->text(), sourceText(value)) << port.what;
            EXPECT_TRUE(label(port)->text().isEmpty()) << port.what << " " << value;
            EXPECT_EQ(observers(label(port)), 0) << port.what;
        }
        // A cue output set on the console shows its text, although no pop-up
        // offers it.
        ASSERT_TRUE(changeOnConsole(port.outElement, port.parameter, port.channel, 193));
        EXPECT_TRUE(TestWait::waitUntil([&] { return popup(port)->text() == QStringLiteral("CUE L"); }))
            << port.what << " " << popup(port)->text().toStdString();
        EXPECT_EQ(popup(port)->currentRawSelection(), 193) << port.what;
        EXPECT_TRUE(label(port)->text().isEmpty()) << port.what;
        window.reset();
    }
}

TEST_F(PortAttSources, AfterARepatchTheLabelFollowsOnlyTheNewSource)
{
    setNames();
    for (const PortUnderTest& port : {k2trPort, kOmniPort, kSlotPort}) {
        ASSERT_NO_FATAL_FAILURE(openWith(port, 0, 5));
        QLabel* l = label(port);
        ASSERT_TRUE(labelShows(l, QStringLiteral("Mon5"))) << port.what;
        // A rename of the source shows.
        ASSERT_EQ(write(kNameMixModule, 0, 4, nameWord("Wdg5")), kOk);
        EXPECT_TRUE(labelShows(l, QStringLiteral("Wdg5"))) << port.what;

        chooseValue(port, 6);
        EXPECT_TRUE(labelShows(l, QStringLiteral("Mon6"))) << port.what;
        EXPECT_EQ(observers(l), 1) << port.what;
        // The former source's rename no longer reaches the label; the new
        // one's does.
        ASSERT_EQ(write(kNameMixModule, 0, 4, nameWord("Old5")), kOk);
        QCoreApplication::processEvents();
        EXPECT_FALSE(TestWait::waitUntil([&] { return l->text() == QStringLiteral("Old5"); }, 300)) << port.what;
        EXPECT_EQ(l->text(), QStringLiteral("Mon6")) << port.what;
        ASSERT_EQ(write(kNameMixModule, 0, 5, nameWord("New6")), kOk);
        EXPECT_TRUE(labelShows(l, QStringLiteral("New6"))) << port.what;
        ASSERT_EQ(write(kNameMixModule, 0, 4, nameWord("Mon5")), kOk);
        ASSERT_EQ(write(kNameMixModule, 0, 5, nameWord("Mon6")), kOk);
        window.reset();
    }
}

TEST_F(PortAttSources, ARefusedWritePutsTheStoredSourceBack)
{
    setNames();
    ASSERT_NO_FATAL_FAILURE(openWith(kOmniPort, 0, 5));
    CPopup* omni = popup(kOmniPort);
    ASSERT_TRUE(labelShows(label(kOmniPort), QStringLiteral("Mon5")));
    // The memory refuses a direct output on an OMNI output (no pop-up offers
    // one; the handler gets it as the pop-up would hand it over).
    window->mixPatchPopupRawSelectionChanged(40, omni);
    EXPECT_EQ(inSide(kOmniPort), 0);
    EXPECT_EQ(outSide(kOmniPort), 5);
    EXPECT_EQ(omni->currentRawSelection(), 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(label(kOmniPort)->text(), QStringLiteral("Mon5"));
    EXPECT_EQ(textColour(label(kOmniPort)), QColor(255, 165, 165));
}

TEST_F(PortAttSources, TheConfirmationAsksAsThePreferencesSay)
{
    open();
    ScriptedQuestions questions;
    CPopup* omni1 = window->mixPatchPopup(0);
    // The confirmation of OMNI output 1's pop-up.
    OutputPortAttHelpers::PatchConfirm* omniConfirm = nullptr;
    for (auto* c : window->findChildren<OutputPortAttHelpers::PatchConfirm*>())
        if (c->index() == 0 && c->portName(omni1) == QStringLiteral("MIXOUT1"))
            omniConfirm = c;
    ASSERT_NE(omniConfirm, nullptr);

    const struct {
        bool always;
        bool takeover;
        int current;
        int requested;
        bool asks;
    } cases[] = {
        {false, true, 0, 5, false}, {false, true, 5, 0, false}, {false, true, 5, 6, true},
        {false, false, 5, 6, false}, {false, false, 0, 5, false}, {false, false, 5, 0, false},
        {true, false, 0, 5, true},  {true, false, 5, 0, true},  {true, false, 5, 6, true},
        {true, true, 0, 5, true},
    };
    for (const auto& c : cases) {
        session().prefs().values[5] = c.always;
        session().prefs().values[13] = c.takeover;
        questions.asked.clear();
        questions.answers = {true};
        EXPECT_EQ(omniConfirm->CUA_accept(omni1, c.current, c.requested), kOk);
        EXPECT_EQ(questions.asked.size(), c.asks ? 1 : 0) << c.always << c.takeover << c.current << c.requested;
    }
    // The question names the port and both sources; No keeps the source.
    session().prefs().values[5] = true;
    questions.asked.clear();
    questions.answers = {false};
    EXPECT_EQ(omniConfirm->CUA_accept(omni1, 5, 6), int(kFailure));
    EXPECT_EQ(questions.asked, QStringList {QStringLiteral("Confirmation|Change Patch?\n[MIXOUT1] : MIX5 -> MIX6")});
    EXPECT_EQ(questions.parents.value(0), window.get());
    // Not a pop-up: accepted without a question.
    questions.asked.clear();
    EXPECT_EQ(omniConfirm->CUA_accept(window.get(), 5, 6), kOk);
    EXPECT_TRUE(questions.asked.isEmpty());
}

TEST_F(PortAttSources, EachPopupNamesItsPortInTheQuestion)
{
    open();
    session().prefs().values[5] = true;
    ScriptedQuestions questions;
    const struct {
        CPopup* popup;
        const char* question;
        PortUnderTest port; // whose output side would take mix 5
    } cases[] = {
        {window->mixPatchPopup(0), "Change Patch?\n[MIXOUT1] : NONE -> MIX5",
         {"OMNI 1", Port::kOmni, kPatchInOMNIOutSrc, kPatchOutOMNIOutSrc, 0, 0}},
        {window->mixPatchPopup(23), "Change Patch?\n[MIXOUT24] : NONE -> MIX5",
         {"OMNI 24", Port::kOmni, kPatchInOMNIOutSrc, kPatchOutOMNIOutSrc, 0, 23}},
        {window->d2TrOutPatchPopup(0), "Change Patch?\n[2TR D1L] : NONE -> MIX5",
         {"2TR D1L", Port::k2tr, kPatchInD2trSrc, kPatchOutD2trSrc, 0, 0}},
        {window->d2TrOutPatchPopup(3), "Change Patch?\n[2TR D2R] : NONE -> MIX5", k2trPort},
        {slotPage(*window, 1)->patchPopup(15), "Change Patch?\n[S2-16] : NONE -> MIX5",
         {"S2-16", Port::kSlot, kPatchInSlotOutSrc, kPatchOutSlotOutSrc, 15, 1}},
        {slotPage(*window, 2)->patchPopup(15), "Change Patch?\n[S3-16] : NONE -> MIX5",
         {"S3-16", Port::kSlot, kPatchInSlotOutSrc, kPatchOutSlotOutSrc, 15, 2}},
        {slotPage(*window, 0)->patchPopup(0), "Change Patch?\n[S1-1] : NONE -> MIX5",
         {"S1-1", Port::kSlot, kPatchInSlotOutSrc, kPatchOutSlotOutSrc, 0, 0}},
    };
    for (const auto& c : cases) {
        questions.asked.clear();
        questions.answers = {false};
        choose(c.popup, 5);
        ASSERT_EQ(questions.asked.size(), 1) << c.port.what;
        EXPECT_EQ(questions.asked.first(), QStringLiteral("Confirmation|") + QString::fromLatin1(c.question));
        // Refused: the pop-up and the parameter stay.
        EXPECT_EQ(c.popup->currentRawSelection(), 0) << c.port.what;
        EXPECT_EQ(outSide(c.port), 0) << c.port.what;
    }
    // Slot pages' questions name the input side too, after an input source.
    questions.asked.clear();
    questions.answers = {true, false};
    CPopup* s2 = slotPage(*window, 1)->patchPopup(15);
    choose(s2, 40);
    EXPECT_EQ(memory(kPatchInSlotOutSrc, 15, 1), 40);
    choose(s2, 5);
    EXPECT_EQ(questions.asked.value(1), QStringLiteral("Confirmation|Change Patch?\n[S2-16] : DIR CH4 -> MIX5"));
    EXPECT_EQ(memory(kPatchInSlotOutSrc, 15, 1), 40);
    EXPECT_EQ(s2->currentRawSelection(), 40);
}

} // namespace
