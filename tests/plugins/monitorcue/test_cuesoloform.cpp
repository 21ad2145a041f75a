// The cue/solo window compiled into the test: the SOLO question answered
// through the replaceable question function, the set-all and clear-all
// writes as a recording memory API sees them, the pairing-mode labels, the
// cue meters following the cue point, the cue sources as radio groups and
// typed numbers, against the real memory API and the test console.

#include "tests/plugins/monitorcue/cuesolotestsupport.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "mixwidgets/meters/cmeter.h"
#include "parambind/csimplenotifier.h"
#include "plugins/monitorcue/cuesoloieditorextensions.h"
#include "tests/plugins/common/fakememapi.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTest>

#include <deque>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using namespace CueTest;

// A memory API that records every parameter write.
class RecordingMemAPI : public FakeMemAPI {
public:
    // One recorded call of MAPI_setIndParam, its arguments kept as they were passed.
    struct Write {
        short element, parameter, channel;
        int value;
        unsigned int flags;
        EPostAction post;
    };
    // Appended in call order; each case clears it before acting, so an index into it is the
    // position of a write within that one action.
    std::vector<Write> writes;

    // Only the write is replaced: it stores nothing and always answers kOk, so a test can bind the
    // window to this recorder and read back exactly which writes a button makes.
    HResult MAPI_setIndParam(short element, short parameter, short channel, int value, unsigned int flags,
                             EPostAction post) override
    {
        writes.push_back({element, parameter, channel, value, flags, post});
        return kOk;
    }
};

// Each test gets a fresh, unbound window and the program's question function swapped for one that
// records and answers from a queue; bind() joins the window to the real memory API and the test
// console.
class CueSoloFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<CueSoloIEditorExtensions>(nullptr);
        // The replaced function is kept so TearDown can put it back; the lambda captures this
        // fixture, so leaving it installed would leave other tests calling into a destroyed
        // object.
        m_previous = NS_Utilities::setQuestionFunction(
            [this](QWidget* parent, const QString& title, const QString& text) {
                // Recorded as "title|text", the form kSoloQuestion is written in.
                asked << title + QLatin1Char('|') + text;
                parents << parent;
                // With no queued answer the question is answered false, as a cancel.
                if (answers.empty())
                    return false;
                // Answers are taken from the front, one per question, so a test queues them in the
                // order the questions come.
                const bool answer = answers.front();
                answers.pop_front();
                return answer;
            });
    }
    void TearDown() override
    {
        // The window is destroyed first, while this test's question function is still the
        // installed one.
        window.reset();
        NS_Utilities::setQuestionFunction(std::move(m_previous));
    }
    // Every test that binds starts from the same memory: the session must have its API, the cue
    // parameters are set back to their start values, then the window is bound and shown.
    void bind()
    {
        ASSERT_NE(session().api(), nullptr);
        resetCueMemory();
        ASSERT_EQ(window->EX_postInitialize(&api()), kOk);
        window->show();
    }
    // QTest clicks the left button at the widget's centre when no position is given.
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    // Declared before the window, which it outlives.
    RecordingMemAPI recorder;
    std::unique_ptr<CueSoloIEditorExtensions> window;
    QStringList asked;
    QList<QWidget*> parents;
    std::deque<bool> answers;

private:
    NS_Utilities::QuestionFunction m_previous;
};

// The title and text joined as the recording lambda joins them.
const QString kSoloQuestion = QStringLiteral("Confirmation|Turn SOLO on?");

TEST_F(CueSoloFormTest, SoloAsksOnlyBeforeItSwitchesOn)
{
    bind();
    COnOffButton* solo = window->soloOnOff;
    TestConsole& console = session().console();

    // Cancel: nothing changes and nothing reaches the console (a marker
    // written afterwards arrives alone).
    answers = {false};
    // Taken before the cancelled click; after the marker write the console must have stored
    // exactly one more change, so the click itself sent none.
    const int stored = console.storedChanges();
    click(solo);
    EXPECT_EQ(asked, QStringList {kSoloQuestion});
    EXPECT_EQ(parents.value(0), window.get());
    EXPECT_FALSE(solo->isChecked());
    EXPECT_EQ(value(kSetupCue, kSoloOn), 0);
    // The marker: a write of another cue parameter, which must arrive by itself.
    write(kSetupCue, kCueLast, 0, 1);
    ASSERT_TRUE(consoleHolds(kSetupCue, kCueLast, 0, 1));
    EXPECT_EQ(console.storedChanges(), stored + 1);
    EXPECT_EQ(console.consoleValue(kSetupCue, kSoloOn, 0), 0);

    // OK: on, and on the console.
    answers = {true};
    click(solo);
    // A second question, answered true, so the button switches on.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(solo->isChecked());
    EXPECT_EQ(value(kSetupCue, kSoloOn), 1);
    EXPECT_TRUE(consoleHolds(kSetupCue, kSoloOn, 0, 1));

    // Off again without a question.
    click(solo);
    // Switching off asks nothing: the count stays at two.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(solo->isChecked());
    EXPECT_EQ(value(kSetupCue, kSoloOn), 0);

    // The keyboard asks as the mouse does.
    answers = {false};
    // The button needs focus for the space key to reach it.
    solo->setFocus();
    QTest::keyClick(solo, Qt::Key_Space);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_FALSE(solo->isChecked());
    EXPECT_EQ(value(kSetupCue, kSoloOn), 0);

    // A change from the console is shown without a question.
    ASSERT_TRUE(console.changeOnConsole(kSetupCue, kSoloOn, 0, 1));
    // Console changes reach the button through the binding and must not go through the question.
    EXPECT_TRUE(TestWait::waitUntil([&] { return solo->isChecked(); }));
    ASSERT_TRUE(console.changeOnConsole(kSetupCue, kSoloOn, 0, 0));
    EXPECT_TRUE(TestWait::waitUntil([&] { return !solo->isChecked(); }));
    // Still three, so neither console change asked.
    EXPECT_EQ(asked.size(), 3);
}

TEST_F(CueSoloFormTest, SetAllAndClearAllWriteEveryChannelInOrderAsOrdinaryEdits)
{
    // Bound to the recorder and not to the real API, so what is checked is only the writes the
    // buttons make, not what the memory holds.
    ASSERT_EQ(window->EX_postInitialize(&recorder), kOk);
    using Channels = std::vector<std::tuple<short, short>>; // element, channel count
    const Channels outputs = {{kSetupSoloSafeMix, 24}, {kSetupSoloSafeMatrix, 8}, {kSetupSoloSafeStereo, 4}};
    const struct {
        // Member pointers let one table name a different button per case, taken from the window
        // with ->*.
        COnOffButton* CueSolo::*button;
        Channels channels;
        int value;
    } cases[] = {
        {&CueSolo::inputSoloSafeSetAll, {{kSetupSoloSafeInput, 64}}, 1},
        {&CueSolo::inputSoloSafeClearAll, {{kSetupSoloSafeInput, 64}}, 0},
        {&CueSolo::outputSoloSafeSetAll, outputs, 1},
        {&CueSolo::outputSoloSafeClearAll, outputs, 0},
    };
    for (const auto& c : cases) {
        COnOffButton* button = window.get()->*c.button;
        const std::string name = button->objectName().toStdString();
        // Cleared per case, so the writes of the last button are not counted again.
        recorder.writes.clear();
        button->click();
        // A push button: it never stays lit.
        EXPECT_FALSE(button->isChecked()) << name;
        // i counts on across groups: for the output buttons the mix writes are 0 to 23, the matrix
        // writes 24 to 31 and the stereo writes 32 to 35, 36 in all.
        std::size_t i = 0;
        for (const auto& [element, count] : c.channels) {
            for (short channel = 0; channel < count; ++channel, ++i) {
                // Stops the case before indexing past the end when the button wrote fewer channels
                // than expected.
                ASSERT_LT(i, recorder.writes.size()) << name;
                const RecordingMemAPI::Write& w = recorder.writes[i];
                EXPECT_EQ(w.element, element) << name << " write " << i;
                EXPECT_EQ(w.parameter, 0) << name << " write " << i;
                EXPECT_EQ(w.channel, channel) << name << " write " << i;
                EXPECT_EQ(w.value, c.value) << name << " write " << i;
                // The same flags and post action as the support header's write(), that is, as an
                // edit made by a control.
                EXPECT_EQ(w.flags, recorder.MAPI_dirtyAllFlags(nullptr)) << name;
                EXPECT_EQ(w.post, IMemAPI::ePostToConsole) << name;
            }
        }
        // Nor any write beyond the expected channels.
        EXPECT_EQ(recorder.writes.size(), i) << name;
    }
    // These buttons never ask the question.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(CueSoloFormTest, BeforeBindingSetAllAndClearAllDoNothing)
{
    ASSERT_NE(session().api(), nullptr);
    resetCueMemory();
    // One output channel set beforehand, so a clear-all that acted without a binding would show
    // here.
    write(kSetupSoloSafeMix, 0, 3, 1);
    window->setAllInputSoloSafe();
    window->clearAllOutputSoloSafe();
    // Even the direct helper call must leave input channels 0 and 63 at their reset value.
    window->setValueToAllChannels(kSetupSoloSafeInput, 0, 64, 1);
    EXPECT_EQ(value(kSetupSoloSafeInput, 0, 0), 0);
    EXPECT_EQ(value(kSetupSoloSafeInput, 0, 63), 0);
    EXPECT_EQ(value(kSetupSoloSafeMix, 0, 3), 1);
    // Nor do the other slots that need the memory.
    window->cuePointChanged(1);
    // Called without a memory API it must create no notifier.
    window->postInitialize();
    EXPECT_EQ(window->cuePointNotifier(), nullptr);
    EXPECT_EQ(window->pairModeNotifier(), nullptr);
}

TEST_F(CueSoloFormTest, SetAllLightsEveryInputButtonAndClearAllReachesTheConsole)
{
    bind();
    window->setAllInputSoloSafe();
    for (short channel = 0; channel < 64; ++channel)
        EXPECT_EQ(value(kSetupSoloSafeInput, 0, channel), 1) << channel;
    int lit = 0;
    for (COnOffButton* button : window->findChildren<COnOffButton*>())
        if (button->objectName().startsWith(QLatin1String("setupSoloSafe")) && button->isChecked())
            ++lit;
    // After resetCueMemory the outputs are all 0, so only input buttons can be lit; the count is
    // taken by object name prefix.
    EXPECT_EQ(lit, 56);
    EXPECT_TRUE(consoleHolds(kSetupSoloSafeInput, 0, 63, 1));

    // A few outputs set through the real API, so the clear-all has something to clear on each
    // output element.
    for (short channel : {0, 2, 5})
        write(kSetupSoloSafeMix, 0, channel, 1);
    write(kSetupSoloSafeMatrix, 0, 7, 1);
    write(kSetupSoloSafeStereo, 0, 1, 1);
    write(kSetupSoloSafeStereo, 0, 3, 1);
    window->outputSoloSafeClearAll->click();
    for (auto [element, count] : {std::pair<short, short>{kSetupSoloSafeMix, 24}, {kSetupSoloSafeMatrix, 8},
                                  {kSetupSoloSafeStereo, 4}})
        for (short channel = 0; channel < count; ++channel)
            EXPECT_EQ(value(element, 0, channel), 0) << element << "/" << channel;
    EXPECT_TRUE(consoleHolds(kSetupSoloSafeStereo, 0, 3, 0));
    EXPECT_FALSE(window->setupSoloSafeMix1->isChecked());
    // The inputs are not the outputs' to clear.
    EXPECT_EQ(value(kSetupSoloSafeInput, 0, 10), 1);
}

TEST_F(CueSoloFormTest, ThePairingModeRelabelsOnlyTheMonoInputButtons)
{
    bind();
    auto pictureOf = [](int number) { return QStringLiteral("tarso_cue_nsw_%1.png").arg(number); };
    // Pairs: input 2b + 1 shows b + 1, input 2b + 2 shows b + 25.
    const struct {
        COnOffButton* CueSolo::*button;
        // The number shown with pairing off, the input's own number.
        int unpaired;
        // From the formula above: input 24 is 2·11 + 2 and shows 11 + 25 = 36; input 25 is 2·12 +
        // 1 and shows 13; input 48 is 2·23 + 2 and shows 48.
        int paired;
        // Zero-based: the input's number minus one, whatever the label shows.
        short channel;
    } inputs[] = {
        {&CueSolo::setupSoloSafeInput1, 1, 1, 0},    {&CueSolo::setupSoloSafeInput2, 2, 25, 1},
        {&CueSolo::setupSoloSafeInput3, 3, 2, 2},    {&CueSolo::setupSoloSafeInput4, 4, 26, 3},
        {&CueSolo::setupSoloSafeInput24, 24, 36, 23}, {&CueSolo::setupSoloSafeInput25, 25, 13, 24},
        {&CueSolo::setupSoloSafeInput47, 47, 24, 46}, {&CueSolo::setupSoloSafeInput48, 48, 48, 47},
    };
    // Checks all eight inputs' pictures and channels for a mode, and that the mix, matrix and
    // stereo-in buttons keep their own pictures in every mode.
    const auto check = [&](bool paired, const char* when) {
        for (const auto& in : inputs) {
            COnOffButton* button = window.get()->*in.button;
            EXPECT_TRUE(shows(button, pictureOf(paired ? in.paired : in.unpaired)))
                << when << ": " << button->objectName().toStdString();
            EXPECT_EQ(button->ownAddress().channel, in.channel) << when;
        }
        EXPECT_TRUE(shows(window->setupSoloSafeMix2, pictureOf(2))) << when;
        EXPECT_TRUE(shows(window->setupSoloSafeMatrix3, pictureOf(3))) << when;
        EXPECT_TRUE(shows(window->setupSoloSafeStIn1, QStringLiteral("tarso_cue_nsw_stin1.png"))) << when;
    };
    check(false, "mode 0");
    // The mode is changed through the memory, so the window must follow it through its notifier.
    write(kSetupPairMode, 0, 0, 1);
    check(true, "mode 1");
    // The relabelled button keeps its state and its channel.
    write(kSetupSoloSafeInput, 0, 1, 1);
    EXPECT_TRUE(window->setupSoloSafeInput2->isChecked());
    EXPECT_FALSE(window->setupSoloSafeInput26->isChecked());
    // Mode 2 is called directly and must show the same paired labels as mode 1.
    window->pairModeChanged(2);
    check(true, "mode 2");
    write(kSetupPairMode, 0, 0, 0);
    check(false, "mode 0 again");

    // The index is zero-based, 0 to 47; anything outside gives no button.
    EXPECT_EQ(window->inputSoloSafeButton(0), window->setupSoloSafeInput1);
    EXPECT_EQ(window->inputSoloSafeButton(47), window->setupSoloSafeInput48);
    EXPECT_EQ(window->inputSoloSafeButton(48), nullptr);
    EXPECT_EQ(window->inputSoloSafeButton(-1), nullptr);
}

TEST_F(CueSoloFormTest, TheCueMetersFollowTheCuePoint)
{
    bind();
    // True only when the meter is connected and addressed at kMeterCueRaw with the given parameter
    // and channel.
    const auto meterAt = [](const CMeter* meter, short parameter, short channel) {
        return meter->isConnected() && meter->ownAddress().element == kMeterCueRaw
            && meter->ownAddress().parameter == parameter && meter->ownAddress().channel == channel;
    };
    // After the reset the cue point is 0, before the delay.
    EXPECT_TRUE(window->cuePointPreDelay->isChecked());
    EXPECT_FALSE(window->cuePointPostDelay->isChecked());
    EXPECT_TRUE(meterAt(window->levelMeterL, kMeterCuePreDelay, 0));
    EXPECT_TRUE(meterAt(window->levelMeterR, kMeterCuePreDelay, 1));

    click(window->cuePointPostDelay);
    EXPECT_EQ(value(kSetupMeterSetup, kMeterSetupCuePoint), 1);
    EXPECT_TRUE(window->cuePointPostDelay->isChecked());
    EXPECT_FALSE(window->cuePointPreDelay->isChecked());
    // The named address is the two-digit channel followed by element and parameter names.
    EXPECT_EQ(window->levelMeterL->namedAddress(), QStringLiteral("00kMeterCueRaw/kMeterCuePostDelay"));
    EXPECT_EQ(window->levelMeterR->namedAddress(), QStringLiteral("01kMeterCueRaw/kMeterCuePostDelay"));
    EXPECT_TRUE(meterAt(window->levelMeterL, kMeterCuePostDelay, 0));
    EXPECT_TRUE(meterAt(window->levelMeterR, kMeterCuePostDelay, 1));
    EXPECT_TRUE(consoleHolds(kSetupMeterSetup, kMeterSetupCuePoint, 0, 1));

    // From the console, back before the delay.
    ASSERT_TRUE(session().console().changeOnConsole(kSetupMeterSetup, kMeterSetupCuePoint, 0, 0));
    EXPECT_TRUE(TestWait::waitUntil([&] { return meterAt(window->levelMeterL, kMeterCuePreDelay, 0); }));
    EXPECT_TRUE(meterAt(window->levelMeterR, kMeterCuePreDelay, 1));
    EXPECT_TRUE(window->cuePointPreDelay->isChecked());

    // Another value keeps the addresses and binds the meters again.
    window->levelMeterL->setNamedAddress(QStringLiteral("00kMeterCueRaw/kMeterCuePreDelay"));
    // Setting an address by hand leaves the meter unconnected until it is bound again.
    EXPECT_FALSE(window->levelMeterL->isConnected());
    // 7 is neither 0 nor 1; the left meter, disconnected just before, must be connected again at
    // its kept address.
    window->cuePointChanged(7);
    EXPECT_TRUE(meterAt(window->levelMeterL, kMeterCuePreDelay, 0));
    EXPECT_TRUE(meterAt(window->levelMeterR, kMeterCuePreDelay, 1));
}

TEST_F(CueSoloFormTest, CueSourceButtonsActAsRadioGroups)
{
    bind();
    const struct {
        // In each group a button's index is the value it writes.
        short parameter;
        std::vector<COnOffButton*> buttons;
    } groups[] = {
        {kCueLocInput, {window->cueLocInputPFL, window->cueLocInputAFL, window->cueLocInputPostPan}},
        {kCueLocDCA, {window->cueLocDCAPrePan, window->cueLocDCAPostPan}},
        {kCueLocOutput, {window->cueLocOutputPFL, window->cueLocOutputPostOn}},
    };
    for (const auto& g : groups) {
        // Pressed from the last to the first, each writes its value and is
        // the only one lit.
        for (int v = int(g.buttons.size()) - 1; v >= 0; --v) {
            click(g.buttons[std::size_t(v)]);
            EXPECT_EQ(value(kSetupCue, g.parameter), v) << g.parameter;
            for (int b = 0; b < int(g.buttons.size()); ++b)
                EXPECT_EQ(g.buttons[std::size_t(b)]->isChecked(), b == v) << g.parameter << " value " << v;
        }
        // A lit button stays lit when pressed again.
        click(g.buttons[0]);
        // The parameter stays 0 and the button stays lit, so pressing a lit button does not toggle
        // it off.
        EXPECT_EQ(value(kSetupCue, g.parameter), 0);
        EXPECT_TRUE(g.buttons[0]->isChecked());
    }
    // And from the memory.
    write(kSetupCue, kCueLocInput, 0, 2);
    EXPECT_FALSE(window->cueLocInputPFL->isChecked());
    EXPECT_FALSE(window->cueLocInputAFL->isChecked());
    EXPECT_TRUE(window->cueLocInputPostPan->isChecked());
    EXPECT_TRUE(consoleHolds(kSetupCue, kCueLocInput, 0, 2));
}

TEST_F(CueSoloFormTest, DisplaysShowTheValuesAndTypedNumbersAreWritten)
{
    bind();
    // The shown pairs fit a raw value 20 above the dB: 14 shows -6dB, and typed -3 and 5 write 17
    // and 25.
    write(kSetupCue, kCueTrimInput, 0, 14);
    EXPECT_EQ(window->cueTrimInputDisplay->text(), QStringLiteral("-6dB"));
    EXPECT_EQ(window->cueTrimInput->value(), 14);
    // The delay is kept in hundredths of a millisecond: 2500 shows 25.00ms and typed 12.5 writes
    // 1250.
    write(kSetupCueDelay, kDelayTime, 0, 2500);
    EXPECT_EQ(window->cueDelayTimeDisplay->text(), QStringLiteral("25.00ms"));
    EXPECT_FALSE(window->cueLevelDisplay->text().isEmpty());

    // A double click opens the entry; the typed number goes to the control.
    const struct {
        CLabelDisplay* display;
        const char* typed;
        short element;
        short parameter;
        int written;
    } entries[] = {
        {window->cueTrimInputDisplay, "-3", kSetupCue, kCueTrimInput, 17},
        {window->cueTrimDCADisplay, "5", kSetupCue, 9, 25},
        {window->cueDelayTimeDisplay, "12.5", kSetupCueDelay, kDelayTime, 1250},
    };
    for (const auto& e : entries) {
        QTest::mouseDClick(e.display, Qt::LeftButton);
        // The entry exists only once the double click has opened it.
        ASSERT_NE(e.display->numEdit(), nullptr) << e.typed;
        ASSERT_TRUE(e.display->numEdit()->isVisible()) << e.typed;
        e.display->numEdit()->setText(QString::fromLatin1(e.typed));
        // Return commits the typed text to the control, which writes it to the memory and the
        // console.
        QTest::keyClick(e.display->numEdit(), Qt::Key_Return);
        EXPECT_EQ(value(e.element, e.parameter), e.written) << e.typed;
        EXPECT_TRUE(consoleHolds(e.element, e.parameter, 0, e.written)) << e.typed;
    }
    EXPECT_EQ(window->size(), QSize(671, 461));
}

TEST_F(CueSoloFormTest, BindingAgainToAnotherMemoryApiReplacesTheNotifiers)
{
    bind();
    // QPointer turns null when its notifier is deleted, which is how the rebinding is seen.
    QPointer<CSimpleNotifier> cuePoint = window->cuePointNotifier();
    QPointer<CSimpleNotifier> pairMode = window->pairModeNotifier();
    ASSERT_TRUE(cuePoint && pairMode);
    // Direct children only, so only the window's own notifiers are counted.
    const auto notifiers = [this] {
        return window->findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly).size();
    };
    EXPECT_EQ(notifiers(), 2);
    // The same memory API: nothing happens.
    EXPECT_EQ(window->EX_postInitialize(&api()), kOk);
    EXPECT_EQ(window->cuePointNotifier(), cuePoint.data());
    EXPECT_EQ(notifiers(), 2);

    // A different API deletes both old notifiers and makes two new ones, so the count stays two.
    ASSERT_EQ(window->EX_postInitialize(&recorder), kOk);
    EXPECT_EQ(window->memapi(), &recorder);
    EXPECT_TRUE(cuePoint.isNull());
    EXPECT_TRUE(pairMode.isNull());
    EXPECT_NE(window->cuePointNotifier(), nullptr);
    EXPECT_NE(window->pairModeNotifier(), nullptr);
    EXPECT_EQ(notifiers(), 2);
    // The window once, then each new notifier.
    EXPECT_EQ(recorder.assignServerCalls, 3);
    // The SOLO question still asks, once.
    answers = {false};
    // Unchecked first, so the click switches off to on, the one direction that asks.
    window->soloOnOff->setChecked(false);
    click(window->soloOnOff);
    EXPECT_EQ(asked.size(), 1);
}

} // namespace
