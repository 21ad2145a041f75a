// The recall-safe window compiled into the test and bound to the real memory
// API with the test console: its rows, labels and addresses, what a click
// writes and what the memory keeps of it, the head-amplifier switches that
// follow the patches (through a memory API whose converter look-up the test
// chooses), the pair mode, the row highlight, the grid focus and the
// keyboard cursor, and a second binding.

#include "tests/plugins/safety/safegridtest.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/csimplenotifier.h"
#include "plugins/common/recallsafecommon.h"
#include "plugins/safety/recallsafeaddon.h"
#include "plugins/safety/recallsafeieditorextensions.h"
#include "tests/parambind/fakehost.h"
#include "tests/plugins/common/fakememapi.h"
#include "tests/plugins/common/forwardingmemapi.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <memory>

namespace {

using namespace SafetyTest;

// The memory API over the session's memory whose converter look-up answers
// the unit and port the test gives for a patch source (element, unit as the
// channel, parameter plus port), as the console's memory API does.
class LookupMemAPI : public ForwardingMemAPI {
public:
    using ForwardingMemAPI::ForwardingMemAPI;

    struct Port {
        short unit;
        short port;
    };
    QMap<int, Port> ports;

    int MAPI_getKA316FromInpatch(short element, short parameter, short channel, bool* notFound,
                                 TSingleBaseAddress* out, long* result) override
    {
        setResult(result, kOk);
        const int source = base().MAPI_getIndParam(kPatchInInput, 0, channel, false, nullptr);
        const auto it = ports.constFind(source);
        if (notFound)
            *notFound = it == ports.constEnd();
        TSingleBaseAddress address;
        address.element = address.channel = address.parameter = -1;
        if (it != ports.constEnd()) {
            address.element = element;
            address.channel = it->unit;
            address.parameter = short(parameter + it->port);
        }
        if (out)
            *out = address;
        return it == ports.constEnd() ? 0 : base().MAPI_getIndParam(address.element, address.parameter, address.channel, false, nullptr);
    }
};

// Client services whose active editor window the test chooses.
class ActiveWindowServices : public NullClientServices {
public:
    QWidget* active = nullptr;
    HResult CS_activeWidget(QWidget** window) override
    {
        if (!window)
            return kNullPointer;
        *window = active;
        return active ? kOk : kFailure;
    }
};

class RecallSafeFormTest
    : public SafeGridWindowTest<RecallSafeIEditorExtensions, RecallSafeAddOn, ActiveWindowServices> {
protected:
    void resetMemory() override { clearSafeMemory(); }
};

TEST_F(RecallSafeFormTest, RowWidgetsLieOnTheRowPitchWithTheirNamesAndAddresses)
{
    const struct {
        int row;
        int top;
    } tops[] = {{0, 1}, {3, 46}, {4, 63}, {63, 976}, {64, 993}, {183, 2836}};
    for (const auto& t : tops) {
        EXPECT_EQ(RecallSafe::getButtonPos(t.row), t.top) << t.row;
        EXPECT_EQ(inputSwitch("ha_safe_onoff_", t.row)->y(), t.top) << t.row;
        // The grid's cells stand beside their row widgets.
        EXPECT_EQ(window->input_safe_cGrid->y() + window->input_safe_cGrid->cellTop(t.row), t.top) << t.row;
    }
    EXPECT_EQ(outputSwitch(35)->y(), RecallSafe::getButtonPos(35));
    EXPECT_EQ(window->input_safe_cGrid->size(), QSize(148, 2848));
    EXPECT_EQ(window->output_safe_cGrid->size(), QSize(140, 554));

    // Port rows carry their head-amplifier channel from the start; channel
    // rows get theirs when the window is bound.
    const struct {
        int row;
        const char* address;
    } ports[] = {{64, "48"}, {119, "7F"}, {120, "00"}, {139, "13"}, {183, "3F"}};
    for (const auto& p : ports)
        EXPECT_EQ(inputSwitch("ha_safe_onoff_", p.row)->namedAddress(),
                  QLatin1String(p.address) + QStringLiteral("kSetupRecallSafeHA/kRecallSafeOn"))
            << p.row;
    EXPECT_TRUE(inputSwitch("ha_safe_onoff_", 0)->namedAddress().isEmpty());
    EXPECT_EQ(window->haSafeButtonsCh().size(), 48);
    EXPECT_EQ(window->haSafeButtonsStFx().size(), 16);
    EXPECT_EQ(window->haSafeButtonsPort().size(), 120);
    EXPECT_EQ(inputSwitch("chsafe_onoff_", 10)->namedAddress(), QStringLiteral("0AkSetupRecallSafeIn/kRecallSafeOn"));
    EXPECT_EQ(outputSwitch(23)->namedAddress(), QStringLiteral("17kSetupRecallSafeMix/kRecallSafeOn"));
    EXPECT_EQ(outputSwitch(31)->namedAddress(), QStringLiteral("07kSetupRecallSafeMatrix/kRecallSafeOn"));
    EXPECT_EQ(outputSwitch(34)->namedAddress(), QStringLiteral("02kSetupRecallSafeStereo/kRecallSafeOn"));

    // The 46 other safe switches, in their list order.
    const QList<COnOffButton*>& others = window->otherSafeButtons();
    ASSERT_EQ(others.size(), 46);
    const struct {
        int index;
        const char* name;
        const char* address;
        QRect geometry;
    } switches[] = {
        {0, "dca_1", "00kSetupRecallSafeDCA/kRecallSafeOn", {619, 118, 37, 11}},
        {8, "dca_name", "01kSetupRecallSafeMuteMaster/kRecallSafeOn", {619, 244, 37, 20}},
        {16, "eff_8", "07kSetupRecallSafeEffect/kRecallSafeOn", {736, 223, 51, 11}},
        {27, "geq_11", "0AkSetupRecallSafeGEQ/kRecallSafeOn", {658, 193, 37, 11}},
        {36, "geq_20", "13kSetupRecallSafeGEQ/kRecallSafeOn", {697, 253, 37, 11}},
        {37, "midiremote_a", "00kSetupRecallSafeMIDIRemote/kRecallSafeOn", {0, 18, 16, 16}},
        {44, "plugin_4", "07kSetupRecallSafeMIDIRemote/kRecallSafeOn", {66, 67, 16, 16}},
        {45, "mutemaster", "00kSetupRecallSafeMuteMaster/kRecallSafeOn", {662, 342, 82, 16}},
    };
    for (const auto& s : switches) {
        EXPECT_EQ(others[s.index]->objectName(), QLatin1String(s.name)) << s.index;
        EXPECT_EQ(others[s.index]->namedAddress(), QLatin1String(s.address)) << s.name;
        EXPECT_EQ(others[s.index]->geometry(), s.geometry) << s.name;
    }
    EXPECT_EQ(others[37]->parentWidget(), window->midiremote_and_plugin_frame);
    EXPECT_TRUE(others[8]->invertedLogic());

    // The frame is fixed at its picture's size.
    EXPECT_EQ(window->background->minimumSize(), QSize(800, 555));
    EXPECT_EQ(window->background->maximumSize(), QSize(800, 555));
    EXPECT_EQ(window->size(), QSize(802, 558));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Recall Safe Editor"));
    EXPECT_EQ(window->setClearButtons().size(), 42);
    EXPECT_EQ(child<COnOffButton>(window.get(), QStringLiteral("other_clr_all"))->geometry(), QRect(754, 534, 35, 11));
    EXPECT_FALSE(child<COnOffButton>(window.get(), QStringLiteral("input_set_all_mixsend"))->isCheckable());
}

TEST_F(RecallSafeFormTest, RowLabelsNameChannelsPortsAndOutputs)
{
    EXPECT_EQ(inputLabelCount(), 0) << "the input labels come with the binding";
    bind(api());
    ASSERT_EQ(window->inputLabels().size(), 184);
    const struct {
        int row;
        const char* text;
    } inputs[] = {{0, "CH 1"},   {47, "CH48"},     {48, "STIN1L"},   {63, "FXRTN4R"},  {64, "AD 1"},
                  {111, "AD48"}, {112, "AD1L"},    {113, "AD1R"},    {119, "AD4R"},    {120, "ExtHA1-1"},
                  {127, "ExtHA1-8"}, {139, "ExtHA3-4"}, {183, "ExtHA8-8"}};
    for (const auto& i : inputs)
        EXPECT_EQ(window->inputLabels()[i.row]->text(), QLatin1String(i.text)) << i.row;
    EXPECT_EQ(window->getInputChannelNumberString(184), QString());
    EXPECT_EQ(window->inputLabels()[70]->objectName(), QStringLiteral("input_ch_71"));

    const struct {
        int row;
        const char* text;
    } outputs[] = {{0, "MIX 1"}, {9, "MIX10"}, {23, "MIX24"}, {24, "MTRX1"}, {31, "MTRX8"}, {32, "ST AL"}, {35, "ST BR"}};
    for (const auto& o : outputs)
        EXPECT_EQ(window->outputLabels()[o.row]->text(), QLatin1String(o.text)) << o.row;
    EXPECT_EQ(RecallSafe::getOutputChannelNumberString(36), QString());

    // The vertical pair mode renames the channel rows only; the rows stay
    // bound to their channels.
    write(kSetupPairMode, 0, 0, 1);
    ASSERT_TRUE(TestWait::waitUntil([&] { return window->inputLabels()[1]->text() == QLatin1String("CH25"); }));
    const char* paired[] = {"CH 1", "CH25", "CH 2", "CH26"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(window->inputLabels()[row]->text(), QLatin1String(paired[row])) << row;
    EXPECT_EQ(window->inputLabels()[64]->text(), QStringLiteral("AD 1"));
    EXPECT_EQ(window->inputLabels()[183]->text(), QStringLiteral("ExtHA8-8"));
    EXPECT_EQ(inputSwitch("chsafe_onoff_", 1)->ownAddress().channel, 1);
    write(kSetupPairMode, 0, 0, 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->inputLabels()[1]->text() == QLatin1String("CH 2"); }));
}

TEST_F(RecallSafeFormTest, GridClicksWriteTheFieldsBitAndTheMemoryKeepsTheWholeChannelRule)
{
    bind(api());
    CGrid& input = *window->input_safe_cGrid;
    CGrid& output = *window->output_safe_cGrid;
    QList<int> written;
    QObject::connect(&input, &CGrid::aboutToChangeValue, [&](CGrid*, int, int, int v) { written.append(v); });
    QObject::connect(&output, &CGrid::aboutToChangeValue, [&](CGrid*, int, int, int v) { written.append(v); });

    // Row, column, the mode before, what the window writes, what the memory
    // keeps: choosing a group leaves the whole channel, choosing the whole
    // channel clears the groups, and an output keeps CH TO MIX beside it.
    const struct {
        CGrid* grid;
        short element;
        int row;
        int column;
        int before;
        int written;
        int kept;
    } cases[] = {
        {&input, kSetupRecallSafeIn, 2, 1, 1, 0x3, 0x2},       // ATT
        {&input, kSetupRecallSafeIn, 2, 5, 0x2, 0x42, 0x42},   // DELAY is bit 6
        {&input, kSetupRecallSafeIn, 2, 0, 0x42, 0x43, 0x1},   // ALL
        {&input, kSetupRecallSafeIn, 5, 7, 1, 0x201, 0x200},   // ON is bit 9
        {&input, kSetupRecallSafeIn, 9, 8, 0, 0x80, 0x80},     // MIX SEND is bit 7
        {&output, kSetupRecallSafeMix, 0, 1, 1, 0x3, 0x2},     // EQ
        {&output, kSetupRecallSafeMix, 4, 7, 1, 0x41, 0x41},   // CH TO MIX beside ALL
        {&output, kSetupRecallSafeMix, 6, 4, 0, 0x8, 0x8},     // FADER is bit 3
        {&output, kSetupRecallSafeStereo, 33, 6, 0, 0x20, 0x20}, // stereo 1 TO MATRIX
    };
    for (const auto& c : cases) {
        const short channel = short(c.element == kSetupRecallSafeIn ? c.row : NSRecallSafeCommon::outputChIndex(c.row));
        write(c.element, kRecallSafeMode, channel, c.before);
        written.clear();
        clickCell(*c.grid, c.column, c.row);
        EXPECT_EQ(written, QList<int> {c.written}) << c.row << " " << c.column;
        EXPECT_EQ(value(c.element, kRecallSafeMode, channel), c.kept) << c.row << " " << c.column;
        EXPECT_TRUE(consoleHolds(c.element, kRecallSafeMode, channel, c.kept)) << c.row << " " << c.column;
        // The grid shows what the memory keeps.
        EXPECT_EQ(c.grid->valueAt(c.row, 0), c.kept & 1) << c.row;
    }

    // Disabled cells take no click: the effect returns' GATE, the ports, the
    // matrices' TO MATRIX and the stereo outputs' CH TO MIX.
    const struct {
        CGrid* grid;
        int row;
        int column;
    } disabled[] = {{&input, 56, 3}, {&input, 63, 5}, {&input, 64, 0}, {&input, 183, 8}, {&output, 24, 6},
                    {&output, 35, 7}};
    for (const auto& d : disabled) {
        written.clear();
        clickCell(*d.grid, d.column, d.row);
        EXPECT_TRUE(written.isEmpty()) << d.row << " " << d.column;
    }
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeMode, 56), 1);
    EXPECT_EQ(value(kSetupRecallSafeMatrix, kRecallSafeMode, 0), 1);

    // A change on the console shows in the grid.
    ASSERT_TRUE(session().console().changeOnConsole(kSetupRecallSafeIn, kRecallSafeMode, 3, 0x10));
    EXPECT_TRUE(TestWait::waitUntil([&] { return input.valueAt(3, 4) == 1 && input.valueAt(3, 0) == 0; }));
}

TEST_F(RecallSafeFormTest, SwitchesWriteTheirParametersAndTheSafeKeyButtonThatIsOnStaysOn)
{
    bind(api());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    QTest::mouseClick(inputSwitch("chsafe_onoff_", 0), Qt::LeftButton);
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeOn, 0), 1);
    QTest::mouseClick(outputSwitch(25), Qt::LeftButton);
    EXPECT_EQ(value(kSetupRecallSafeMatrix, kRecallSafeOn, 1), 1);
    QTest::mouseClick(window->outputIsolateOnOff, Qt::LeftButton);
    EXPECT_EQ(value(kSetupOutputIsolate, 0, 0), 1);
    QTest::mouseClick(window->otherSafeButtons()[45], Qt::LeftButton);
    EXPECT_EQ(value(kSetupRecallSafeMuteMaster, kRecallSafeOn, 0), 1);

    // DCA names: on while channel 1 of the mute masters is 0.
    COnOffButton* dcaName = window->otherSafeButtons()[8];
    EXPECT_TRUE(dcaName->isChecked());
    write(kSetupRecallSafeMuteMaster, kRecallSafeOn, 1, 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return !dcaName->isChecked(); }));
    QTest::mouseClick(dcaName, Qt::LeftButton);
    EXPECT_EQ(value(kSetupRecallSafeMuteMaster, kRecallSafeOn, 1), 0);
    EXPECT_TRUE(dcaName->isChecked());

    // The safe-key mode: one of the two buttons is on, never both.
    COnOffButton* haCh = window->safeKeyModeHaCh;
    COnOffButton* ch = window->safeKeyModeCh;
    EXPECT_TRUE(ch->isChecked());
    EXPECT_FALSE(haCh->isChecked());
    QTest::mouseClick(haCh, Qt::LeftButton);
    EXPECT_EQ(value(kSetupPreferenceByte, 0, kSafeKeyModeChannel), 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return haCh->isChecked() && !ch->isChecked(); }));
    // A click on the one that is on writes nothing and leaves it on.
    QSignalSpy clicks(haCh, &QAbstractButton::clicked);
    QTest::mouseClick(haCh, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(haCh->isChecked());
    EXPECT_FALSE(ch->isChecked());
    EXPECT_EQ(value(kSetupPreferenceByte, 0, kSafeKeyModeChannel), 1);
    QTest::mouseClick(ch, Qt::LeftButton);
    EXPECT_EQ(value(kSetupPreferenceByte, 0, kSafeKeyModeChannel), 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return ch->isChecked() && !haCh->isChecked(); }));

    // Short names: an input and a matrix.
    auto* inputName = child<CNameEditor>(window->input_labels_frame, QStringLiteral("name_edit_3"));
    auto* matrixName = child<CNameEditor>(window->output_labels_frame, QStringLiteral("name_edit_26"));
    for (CNameEditor* editor : {inputName, matrixName}) {
        editor->setText(QStringLiteral("Vx"));
        emit editor->returnPressed();
    }
    // The name's four characters, the first in the top byte, blanks after.
    constexpr int kVx = ('V' << 24) | ('x' << 16) | (' ' << 8) | ' ';
    EXPECT_EQ(value(132, 0, 2), kVx);
    EXPECT_EQ(value(141, 0, 1), kVx);
    EXPECT_EQ(inputName->maxLength(), 4);

    // "paste" is enabled while the selective recall's selection mode is 0.
    EXPECT_TRUE(window->paste->isEnabled());
    write(kSceneRecallSafeMaster, kRecallSafeMode, 0, 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return !window->paste->isEnabled(); }));
    write(kSceneRecallSafeMaster, kRecallSafeMode, 0, 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->paste->isEnabled(); }));
}

TEST_F(RecallSafeFormTest, ChannelHeadAmpSwitchesFollowThePortBehindThePatch)
{
    LookupMemAPI lookup(api());
    // Source 10 is fed by port 3 of external unit 2, source 11 has none.
    constexpr int kFedSource = 10;
    constexpr int kUnfedSource = 11;
    lookup.ports.insert(kFedSource, {2, 3});
    const int patches[] = {value(kPatchInInput, 0, 4), value(kPatchInInput, 0, 5)};
    write(kPatchInInput, 0, 4, kFedSource);
    ASSERT_EQ(value(kPatchInInput, 0, 4), kFedSource);
    write(kPatchInInput, 0, 5, kUnfedSource);
    ASSERT_EQ(value(kPatchInInput, 0, 5), kUnfedSource);
    bind(lookup);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    COnOffButton* channelSwitch = inputSwitch("ha_safe_onoff_", 4);
    COnOffButton* portSwitch = inputSwitch("ha_safe_onoff_", 139);
    EXPECT_EQ(window->inputLabels()[139]->text(), QStringLiteral("ExtHA3-4"));
    EXPECT_FALSE(channelSwitch->isHidden());
    EXPECT_TRUE(inputSwitch("ha_safe_onoff_", 5)->isHidden());
    EXPECT_EQ(channelSwitch->ownAddress().element, kSetupRecallSafeHA);
    EXPECT_EQ(channelSwitch->ownAddress().channel, 19);
    EXPECT_EQ(portSwitch->ownAddress().channel, 19);

    // Switching either switches both.
    QTest::mouseClick(portSwitch, Qt::LeftButton);
    EXPECT_EQ(value(kSetupRecallSafeHA, 0, 19), 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return channelSwitch->isChecked(); }));
    QTest::mouseClick(channelSwitch, Qt::LeftButton);
    EXPECT_EQ(value(kSetupRecallSafeHA, 0, 19), 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return !portSwitch->isChecked(); }));
    EXPECT_TRUE(consoleHolds(kSetupRecallSafeHA, 0, 19, 0));

    // Repatched to a source without head amplifier, the switch goes at once;
    // back on a fed source it returns, bound.
    write(kPatchInInput, 0, 4, kUnfedSource);
    EXPECT_TRUE(channelSwitch->isHidden());
    lookup.ports.insert(kUnfedSource, {0, 6});
    write(kPatchInInput, 0, 4, kFedSource);
    write(kPatchInInput, 0, 4, kUnfedSource);
    EXPECT_FALSE(channelSwitch->isHidden());
    EXPECT_EQ(channelSwitch->ownAddress().channel, 6);
    EXPECT_FALSE(inputSwitch("ha_safe_onoff_", 5)->isHidden()) << "every change re-evaluates every channel";

    // A change of a converter unit's port or of the converter host moves the
    // ports behind the patches: the switches follow them too.
    constexpr short kKA316Host = 143;
    constexpr short kSetupKA316 = 167;
    const int host = value(kKA316Host, 0, 0);
    const struct {
        short element;
        short channel;
        int v;
        short port;
    } moves[] = {{kSetupKA316, 2, 1, 1}, {kKA316Host, 0, 1 - host, 5}};
    for (const auto& m : moves) {
        lookup.ports.insert(kUnfedSource, {0, m.port});
        write(m.element, 0, m.channel, m.v);
        ASSERT_EQ(value(m.element, 0, m.channel), m.v) << m.element;
        EXPECT_EQ(channelSwitch->ownAddress().channel, m.port) << m.element;
    }
    write(kKA316Host, 0, 0, host);
    write(kSetupKA316, 0, 2, 0);
    window.reset();
    write(kPatchInInput, 0, 4, patches[0]);
    write(kPatchInInput, 0, 5, patches[1]);
}

TEST_F(RecallSafeFormTest, AMemoryApiWithoutConverterLookUpLeavesTheChannelHeadAmpSwitches)
{
    FakeMemAPI other;
    bind(other);
    for (int row = 0; row < 64; ++row) {
        EXPECT_FALSE(inputSwitch("ha_safe_onoff_", row)->isHidden()) << row;
        EXPECT_TRUE(inputSwitch("ha_safe_onoff_", row)->namedAddress().isEmpty()) << row;
    }
}

TEST_F(RecallSafeFormTest, TheHighlightFollowsTheGridCursorAndLeavingClearsIt)
{
    bind(api());
    CGrid& grid = *window->input_safe_cGrid;
    const auto move = [&](int row) {
        const QPointF at = cellCentre(grid, 2, row);
        QMouseEvent event(QEvent::MouseMove, at, grid.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&grid, &event);
    };
    const auto colours = [&](int row) {
        const QPalette p = window->inputLabels()[row]->palette();
        return std::pair {p.color(QPalette::Window), p.color(QPalette::WindowText)};
    };
    const QColor normal(31, 32, 42);
    const QColor selected(204, 204, 204);

    move(5);
    EXPECT_EQ(window->inputCursorRow(), 5);
    EXPECT_EQ(colours(5), std::pair(selected, QColor(51, 102, 214)));
    move(70);
    EXPECT_EQ(colours(70), std::pair(selected, QColor(0, 0, 0)));
    EXPECT_EQ(colours(5), std::pair(normal, QColor(165, 207, 211)));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&grid, &leave);
    EXPECT_EQ(colours(70), std::pair(normal, QColor(255, 255, 255)));
    // Entering again shows the cursor row.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), grid.mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(&grid, &enter);
    EXPECT_EQ(colours(70), std::pair(selected, QColor(0, 0, 0)));

    // A row outside the labels keeps the cursor row.
    window->inputCursorMoved(0, -1);
    window->inputCursorMoved(0, 184);
    EXPECT_EQ(window->inputCursorRow(), 70);

    // The output side in its own colours.
    window->outputCursorMoved(0, 30);
    const QPalette out = window->outputLabels()[30]->palette();
    EXPECT_EQ(out.color(QPalette::Window), selected);
    EXPECT_EQ(out.color(QPalette::WindowText), QColor(128, 75, 0));
}

TEST_F(RecallSafeFormTest, EnteringAGridTakesTheFocusOnlyInTheActiveEditorWindow)
{
    bind(api());
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* editor = child<CNameEditor>(window->input_labels_frame, QStringLiteral("name_edit_1"));
    CGrid& grid = *window->output_safe_cGrid;
    QWidget other;
    const auto enter = [&] {
        editor->setFocus();
        ASSERT_TRUE(editor->hasFocus());
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), grid.mapToGlobal(QPointF(1, 1)));
        QCoreApplication::sendEvent(&grid, &event);
    };

    services.active = &other;
    enter();
    EXPECT_TRUE(editor->hasFocus()) << "another window is the active one";
    services.active = nullptr;
    enter();
    EXPECT_TRUE(editor->hasFocus()) << "no active window";
    services.active = window.get();
    enter();
    EXPECT_TRUE(grid.hasFocus());
}

TEST_F(RecallSafeFormTest, TheScrollViewFollowsTheKeyboardCursor)
{
    bind(api());
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    CGrid& grid = *window->input_safe_cGrid;
    grid.setFocus();
    QScrollArea* view = window->inputScrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(view->widgetResizable());
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    for (int i = 0; i < 60; ++i)
        QTest::keyClick(&grid, Qt::Key_Down);
    const int row = grid.cursorCell().y();
    EXPECT_GE(row, 40);
    EXPECT_GT(view->verticalScrollBar()->value(), 0);
    // The cursor cell lies inside the view's window on the content.
    QRect cell;
    grid.index2PixelRect(grid.cursorCell(), cell);
    const QRect shown(grid.mapTo(view->viewport(), cell.topLeft()), cell.size());
    EXPECT_TRUE(view->viewport()->rect().contains(shown)) << shown.y();
}

TEST_F(RecallSafeFormTest, BindingAgainToAnotherMemoryApiMakesNoSecondSetOfNotifiersOrLabels)
{
    bind(api());
    const int notifiers = notifierCount();
    EXPECT_EQ(notifiers, 183);
    EXPECT_EQ(inputLabelCount(), 184);
    // The same memory API again binds nothing.
    bind(api());
    EXPECT_EQ(notifierCount(), notifiers);

    LookupMemAPI other(api());
    other.ports.insert(value(kPatchInInput, 0, 0), {1, 2});
    bind(other);
    EXPECT_EQ(window->memapi(), &other);
    EXPECT_EQ(notifierCount(), notifiers);
    EXPECT_EQ(inputLabelCount(), 184);
    EXPECT_EQ(window->inputLabels().size(), 184);
    // Bound through the other memory API: the look-up it answers binds the
    // first channel's head-amplifier switch, and the window still edits.
    EXPECT_FALSE(inputSwitch("ha_safe_onoff_", 0)->isHidden());
    EXPECT_EQ(inputSwitch("ha_safe_onoff_", 0)->ownAddress().channel, 10);
    QTest::mouseClick(inputSwitch("chsafe_onoff_", 7), Qt::LeftButton);
    EXPECT_EQ(value(kSetupRecallSafeIn, kRecallSafeOn, 7), 1);
    write(kSetupPairMode, 0, 0, 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return window->inputLabels()[1]->text() == QLatin1String("CH25"); }));
    write(kSetupPairMode, 0, 0, 0);
    window.reset();
}

} // namespace
