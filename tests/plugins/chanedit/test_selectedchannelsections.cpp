// The selected-channel window's sections on the real memory API with the
// test console: the EQ row's bands 1 to 4 or 5 to 8 and the outer bands'
// types, the DCA and mute rows with undo, and the fader meter's metering
// point.

#include "tests/plugins/chanedit/boundwindowtest.h"

#include <QTest>

namespace {

using ChaneditTest::child;

enum Element : short {
    kInputEQ = 48,
    kMixEQ = 67,
    kMatrixEQ = 86,
    kInputMute = 51,
    kInputDCA = 52,
    kMixGroup = 74,
    kMixDCA = 75,
    kMatrixGroup = 88,
    kMatrixDCA = 89,
    kStereoGroup = 107,
    kStereoDCA = 108,
    kMeterSetup = 174,
    kBackupKeySelect = 287,
};
// Parameters of the EQ elements.
enum EQParameter : short {
    kEQ1Type = 3,
    kEQ4Type = 4,
    kEQ1G = 10,
    kEQ4G = 22,
    kEQ5Type = 23,
    kEQ8Type = 24,
    kEQ5G = 30,
    kEQ8G = 42,
};
constexpr short kKeySelectEQUpper = 47;

class SelectedChannelBehaviour : public ChaneditTest::BoundWindowTest {
protected:
    // The parameter a control is bound to now: element, parameter, channel.
    static std::tuple<int, int, int> boundTo(const TMemProxy& proxy)
    {
        if (!proxy.memAPIReady())
            return {-1, -1, -1};
        return {proxy.element, proxy.parameter, proxy.channel};
    }
    static std::tuple<int, int, int> boundTo(QWidget* control) { return boundTo(*dynamic_cast<TMemProxy*>(control)); }
    // The console's EQ upper key, set on the console.
    void setUpperKey(int value)
    {
        ASSERT_TRUE(changeOnConsole(kBackupKeySelect, kKeySelectEQUpper, 0, value));
        QCoreApplication::processEvents();
    }
    // Whether the Q dial and display of the band are usable, and the gain
    // dial switches the pass filter.
    struct OuterBand {
        bool qUsable;
        bool filterSwitch;
        std::tuple<int, int, int> gain;
        bool operator==(const OuterBand&) const = default;
    };
    OuterBand upperBand() const
    {
        return {window->eqQ_4->isEnabled() && window->eqQ_4Display->isEnabled(), window->eqG_4->altDisplayMode(),
                boundTo(*window->eqG_4)};
    }
    OuterBand lowerBand() const
    {
        return {window->eqQ_1->isEnabled() && window->eqQ_1Display->isEnabled(), window->eqG_1->altDisplayMode(),
                boundTo(*window->eqG_1)};
    }
    std::vector<COnOffButton*> buttons(const char* pattern)
    {
        std::vector<COnOffButton*> found;
        for (int k = 1; k <= 8; ++k)
            found.push_back(window->findChild<COnOffButton*>(QString::fromLatin1(pattern).arg(k)));
        return found;
    }
    // A click on a button, once the tracking look of its last click is
    // over (a press during it is not taken).
    static void click(COnOffButton* button)
    {
        ASSERT_TRUE(TestWait::waitUntil([button] { return !button->isClicked(); }));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
    }
    int shownMask(const char* pattern)
    {
        int mask = 0;
        int bit = 0;
        for (COnOffButton* button : buttons(pattern))
            mask |= (button->isChecked() ? 1 : 0) << bit++;
        return mask;
    }
};

// The band type of band 4 (and band 1) decides what its controls do: a
// shelf has no Q, a pass filter's gain dial becomes its on switch, and
// peaking brings the Q and the gain back.
TEST_F(SelectedChannelBehaviour, TheOuterBandsFollowTheirType)
{
    ASSERT_NO_FATAL_FAILURE(show(3));
    struct Case {
        int type;
        OuterBand upper;
        OuterBand lower;
    };
    const Case cases[] = {
        {2, {false, true, {kInputEQ, 6, 3}}, {false, true, {kInputEQ, 5, 3}}}, // kEQ4LPFOn, kEQ1HPFOn
        {0, {true, false, {kInputEQ, kEQ4G, 3}}, {true, false, {kInputEQ, kEQ1G, 3}}},
        {1, {false, false, {kInputEQ, kEQ4G, 3}}, {false, false, {kInputEQ, kEQ1G, 3}}},
        {0, {true, false, {kInputEQ, kEQ4G, 3}}, {true, false, {kInputEQ, kEQ1G, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        set(kInputEQ, kEQ4Type, 3, c.type);
        set(kInputEQ, kEQ1Type, 3, c.type);
        EXPECT_TRUE(TestWait::waitUntil([&] { return upperBand() == c.upper && lowerBand() == c.lower; }));
    }
    // The filter's switch writes the filter's on flag.
    set(kInputEQ, kEQ4Type, 3, 2);
    ASSERT_TRUE(TestWait::waitUntil([&] { return window->eqG_4->altDisplayMode(); }));
    window->eqG_4->setValue(window->eqG_4->maximum());
    EXPECT_EQ(memory(kInputEQ, 6, 3), 1);
    EXPECT_TRUE(consoleHolds(kInputEQ, 6, 3, 1));
}

// MIX and STEREO channels show bands 5 to 8 while the console's upper key
// is on; the other kinds always show bands 1 to 4.
TEST_F(SelectedChannelBehaviour, TheUpperKeyChoosesTheBandsOfMixAndStereoChannels)
{
    ASSERT_NO_FATAL_FAILURE(show(64));
    EXPECT_FALSE(shown(window->eqBandHigh));
    EXPECT_EQ(boundTo(window->eqG_1), std::make_tuple(int(kMixEQ), int(kEQ1G), 0));
    ASSERT_NO_FATAL_FAILURE(setUpperKey(1));
    EXPECT_TRUE(TestWait::waitUntil([&] { return shown(window->eqBandHigh); }));
    EXPECT_EQ(boundTo(window->eqG_1), std::make_tuple(int(kMixEQ), int(kEQ5G), 0));
    EXPECT_EQ(boundTo(window->eqG_4), std::make_tuple(int(kMixEQ), int(kEQ8G), 0));
    EXPECT_EQ(boundTo(window->eqQ_2), std::make_tuple(int(kMixEQ), 32, 0)); // kEQ6Q
    EXPECT_EQ(boundTo(window->eqHPF), std::make_tuple(int(kMixEQ), int(kEQ5Type), 0));
    // Turning band 5's gain reaches the console.
    window->eqG_1->setValue(window->eqG_1->value() + 10);
    EXPECT_TRUE(consoleHolds(kMixEQ, kEQ5G, 0, memory(kMixEQ, kEQ5G, 0)));
    EXPECT_NE(memory(kMixEQ, kEQ5G, 0), 0);
    EXPECT_EQ(memory(kMixEQ, kEQ1G, 0), 0);

    // The rebuild keeps the mode for the kind: STEREO B right keeps bands 5
    // to 8, a MATRIX channel and an input show bands 1 to 4.
    struct Case {
        int channel;
        bool upper;
        std::tuple<int, int, int> gain1;
    };
    const Case cases[] = {
        {99, true, {100, kEQ5G, 3}},
        {90, false, {kMatrixEQ, kEQ1G, 2}},
        {10, false, {kInputEQ, kEQ1G, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        ASSERT_NO_FATAL_FAILURE(show(c.channel));
        EXPECT_EQ(shown(window->eqBandHigh), c.upper);
        EXPECT_EQ(boundTo(window->eqG_1), c.gain1);
    }
    // On an input channel the key switches nothing.
    ASSERT_NO_FATAL_FAILURE(setUpperKey(0));
    ASSERT_NO_FATAL_FAILURE(setUpperKey(1));
    EXPECT_FALSE(shown(window->eqBandHigh));
    EXPECT_FALSE(shown(window->eqHPF));
    EXPECT_EQ(boundTo(window->eqG_1), std::make_tuple(int(kInputEQ), int(kEQ1G), 10));
}

// Each band type notifier reports to the slot of its outer band; only the
// band the row shows counts, so band 8's filter does not take band 4's gain
// dial while bands 1 to 4 are shown, nor the reverse.
TEST_F(SelectedChannelBehaviour, OnlyTheShownBandsTypeCounts)
{
    write(kMixEQ, kEQ4Type, 1, 0);
    write(kMixEQ, kEQ8Type, 1, 2);
    write(kMixEQ, kEQ1Type, 1, 2);
    write(kMixEQ, kEQ5Type, 1, 1);
    ASSERT_NO_FATAL_FAILURE(show(65));
    EXPECT_EQ(upperBand(), (OuterBand {true, false, {kMixEQ, kEQ4G, 1}}));
    EXPECT_EQ(lowerBand(), (OuterBand {false, true, {kMixEQ, 5, 1}})); // kEQ1HPFOn
    ASSERT_NO_FATAL_FAILURE(setUpperKey(1));
    EXPECT_TRUE(TestWait::waitUntil([&] { return shown(window->eqBandHigh); }));
    EXPECT_EQ(upperBand(), (OuterBand {false, true, {kMixEQ, 26, 1}})); // kEQ8LPFOn
    EXPECT_EQ(lowerBand(), (OuterBand {false, false, {kMixEQ, kEQ5G, 1}}));
    // A change of band 4 while band 8 is shown leaves the row alone.
    set(kMixEQ, kEQ4Type, 1, 2);
    EXPECT_EQ(upperBand(), (OuterBand {false, true, {kMixEQ, 26, 1}}));
    set(kMixEQ, kEQ8Type, 1, 0);
    EXPECT_TRUE(TestWait::waitUntil([&] { return upperBand() == OuterBand {true, false, {kMixEQ, kEQ8G, 1}}; }));
}

// A control whose address names no parameter for the channel's kind
// resolves to nothing: the high-pass switch of an input channel, in either
// band mode, and the upper bands of a MATRIX channel (whose rebuild never
// shows them; here the row is switched by hand). Turning such a control
// writes nothing, on the editor's side or the console's; the same controls
// where the kind has the parameter write it.
TEST_F(SelectedChannelBehaviour, ControlsWithoutAParameterForTheKindWriteNothing)
{
    constexpr std::tuple<int, int, int> kNothing {-1, -1, -1};
    struct Case {
        int channel;
        bool eightBand;
        const char* control;
        std::tuple<int, int, int> bound;
    };
    const Case cases[] = {
        {3, false, "eqHPF", kNothing},
        {3, true, "eqHPF", kNothing},
        {90, true, "eqHPF", kNothing},
        {90, true, "eqQ_1", kNothing},
        {90, true, "eqF_2", kNothing},
        {90, true, "eqG_3", kNothing},
        {90, false, "eqQ_1", {kMatrixEQ, 8, 2}}, // kEQ1Q
        {65, true, "eqHPF", {kMixEQ, kEQ5Type, 1}},
        {65, true, "eqG_3", {kMixEQ, 38, 1}}, // kEQ7G
    };
    // Every EQ parameter of the channel's kind, in the editor and at the
    // console.
    const auto eqOf = [this](int channel) {
        const short element = channel < 64 ? kInputEQ : channel < 88 ? kMixEQ : kMatrixEQ;
        const short number = short(channel < 64 ? channel : channel < 88 ? channel - 64 : channel - 88);
        const int count = api().MAPI_getNumParams(element, nullptr);
        std::vector<int> values;
        for (short p = 0; p < count; ++p) {
            values.push_back(memory(element, p, number));
            values.push_back(session.console().consoleValue(element, p, number));
        }
        return values;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << (c.eightBand ? " bands 5-8 " : " bands 1-4 ") << c.control);
        if (window->channel() != c.channel)
            ASSERT_NO_FATAL_FAILURE(show(c.channel));
        window->setEightBand(c.eightBand);
        QWidget* control = child<QWidget>(window.get(), c.control);
        EXPECT_EQ(boundTo(control), c.bound);

        const std::vector<int> before = eqOf(c.channel);
        if (auto* button = qobject_cast<COnOffButton*>(control)) {
            const bool was = button->isChecked();
            button->click();
            EXPECT_NE(button->isChecked(), was);
        } else {
            auto* dial = qobject_cast<CDial*>(control);
            ASSERT_NE(dial, nullptr);
            const int was = dial->value();
            dial->setValue(was < dial->maximum() ? was + 1 : was - 1);
            EXPECT_NE(dial->value(), was);
        }
        if (c.bound == kNothing) {
            EXPECT_EQ(eqOf(c.channel), before);
            // Nothing is on its way to the console either.
            EXPECT_FALSE(TestWait::waitUntil([&] { return eqOf(c.channel) != before; }, 300));
        } else {
            const auto [element, parameter, number] = c.bound;
            const int value = memory(short(element), short(parameter), short(number));
            EXPECT_NE(eqOf(c.channel), before);
            EXPECT_TRUE(consoleHolds(short(element), short(parameter), short(number), value));
        }
    }
}

// A click on a group button writes the channel's whole mask into its kind's
// element; the rows show the stored mask, and undo takes a click back.
// Output channels join only DCA groups 7 and 8.
TEST_F(SelectedChannelBehaviour, GroupButtonsEditTheChannelsMask)
{
    struct Row {
        const char* pattern;
        short element;
        int stored;
        int clicked; // 1 to 8
        int written;
    };
    struct Case {
        int channel;
        short number;
        Row dca;
        Row mute;
    };
    const Case cases[] = {
        {2, 2, {"dca_%1", kInputDCA, 0x05, 3, 0x01}, {"mute_%1", kInputMute, 0x05, 3, 0x01}},
        {64, 0, {"dca_%1", kMixDCA, 0xC0, 8, 0x40}, {"mute_%1", kMixGroup, 0x05, 3, 0x01}},
        {89, 1, {"dca_%1", kMatrixDCA, 0x40, 7, 0x00}, {"mute_%1", kMatrixGroup, 0x00, 8, 0x80}},
        {99, 3, {"dca_%1", kStereoDCA, 0x80, 7, 0xC0}, {"mute_%1", kStereoGroup, 0xFF, 1, 0xFE}},
    };
    for (const Case& c : cases) {
        for (const Row& row : {c.dca, c.mute})
            write(row.element, 0, c.number, row.stored);
        ASSERT_NO_FATAL_FAILURE(show(c.channel));
        for (const Row& row : {c.dca, c.mute}) {
            SCOPED_TRACE(testing::Message() << c.channel << " " << row.pattern);
            EXPECT_EQ(shownMask(row.pattern), row.stored);
            ASSERT_NO_FATAL_FAILURE(click(buttons(row.pattern)[row.clicked - 1]));
            EXPECT_EQ(memory(row.element, 0, c.number), row.written);
            EXPECT_TRUE(consoleHolds(row.element, 0, c.number, row.written));
            EXPECT_EQ(shownMask(row.pattern), row.written);
            ASSERT_EQ(api().MAPI_performUndoRedo(true), kOk);
            EXPECT_EQ(memory(row.element, 0, c.number), row.stored);
            EXPECT_TRUE(TestWait::waitUntil([&] { return shownMask(row.pattern) == row.stored; }));
        }
    }
}

// The fader meter reads at the console's metering point: the input point
// for input channels, the output point for the others; a point outside 0 to
// 4 leaves it as it was.
TEST_F(SelectedChannelBehaviour, TheFaderMeterFollowsTheMeteringPoint)
{
    const auto meterAddress = [this] { return window->faderMeter->namedAddress(); };
    write(kMeterSetup, 0, 0, 2);
    write(kMeterSetup, 1, 0, 4);
    ASSERT_NO_FATAL_FAILURE(show(5));
    EXPECT_TRUE(meterAddress().contains(QStringLiteral("FEkMeterInputRaw/kMeterInPreFader;")));
    ASSERT_NO_FATAL_FAILURE(show(68));
    EXPECT_TRUE(meterAddress().contains(QStringLiteral("18FEkMeterMixRaw/kMeterOutPostDelay;")));
    EXPECT_EQ(std::get<2>(boundTo(window->faderMeter)), 4);

    // A change of the input point leaves an output channel's meter alone;
    // a change of the output point moves it.
    set(kMeterSetup, 0, 0, 0);
    EXPECT_TRUE(meterAddress().contains(QStringLiteral("kMeterOutPostDelay")));
    set(kMeterSetup, 1, 0, 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return meterAddress().contains(QStringLiteral("kMeterOutPreFader")); }));
    for (int point : {5, -1, 100}) {
        window->outputMeterModeChange(point);
        EXPECT_TRUE(meterAddress().contains(QStringLiteral("kMeterOutPreFader"))) << point;
    }
}

} // namespace
