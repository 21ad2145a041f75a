// The selected-channel window bound to the real memory API with the test
// console: which parameter each control stands for on an input channel and a
// matrix, numbers typed into displays, the link and type rows' writes, and
// which changes are kept for undo.

#include "plugins/chanedit/selectedchannelieditorextensions.h"
#include "tests/plugins/chanedit/chanedittestsupport.h"
#include "tests/plugins/common/patchtestsupport.h"
#include "tests/common/waituntil.h"

#include "parambind/tmemproxy.h"

#include <QTest>

namespace {

using ChaneditTest::child;

// Elements of the parameters the tests touch.
enum Element : short {
    kInputFader = 39,
    kInputEQLink = 46,
    kInputEQ = 48,
    kMixFader = 62,
    kMatrixFader = 81,
    kMatrixEQ = 86,
    kStereoFader = 95,
    kBackupKeySelect = 287,
};
constexpr short kKeySelectSelCh = 15;
// Parameters of the EQ elements.
enum EqParameter : short { kEQType = 1, kEQOn = 2, kEQ2G = 14 };

class SelectedChannelBinding : public PatchTest::SessionTest {
protected:
    void SetUp() override
    {
        PatchTest::SessionTest::SetUp();
        window = std::make_unique<selectedChannelIEditorExtensions>(false, nullptr);
        ASSERT_EQ(window->EX_postInitialize(&api()), kOk);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { window.reset(); }

    TMemProxy* proxy(const char* name)
    {
        auto* found = dynamic_cast<TMemProxy*>(child<QWidget>(window.get(), name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Whether the control stands for (element, parameter, channel).
    ::testing::AssertionResult boundTo(const char* name, short element, short parameter, short channel)
    {
        TMemProxy* p = proxy(name);
        if (!p)
            return ::testing::AssertionFailure() << name << " is no bound control";
        if (!p->isConnected())
            return ::testing::AssertionFailure() << name << " is not connected";
        if (p->element != element || p->parameter != parameter || p->channel != channel)
            return ::testing::AssertionFailure() << name << " stands for " << p->element << "/" << p->parameter << "/"
                                                 << p->channel;
        return ::testing::AssertionSuccess();
    }

    // A click, and the end of the button's pressed look (it takes no
    // press before).
    static void click(COnOffButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(TestWait::waitUntil([button] { return !button->isClicked(); }));
    }

    std::unique_ptr<selectedChannelIEditorExtensions> window;
};

TEST_F(SelectedChannelBinding, ForServerIndexZeroTheControlsShowInputChannelOne)
{
    EXPECT_TRUE(boundTo("eqOn", kInputEQ, kEQOn, 0));
    EXPECT_TRUE(boundTo("eqG_2", kInputEQ, kEQ2G, 0));
    EXPECT_TRUE(boundTo("stereoFader", kInputFader, 0, 0));
    EXPECT_TRUE(boundTo("elink_3", kInputEQLink, 0, 0));
    EXPECT_TRUE(boundTo("eqType2", kInputEQ, kEQType, 0));
    EXPECT_TRUE(boundTo("gateFIlterQ", 42, 6, 0));
    // The head amp follows the input patch, not its own address.
    EXPECT_FALSE(proxy("HADial")->namedAddress().isEmpty());
}

TEST_F(SelectedChannelBinding, AMatrixHasNoToStereoPanOrLcr)
{
    ASSERT_EQ(api().MAPI_assignServer(window.get(), 88), kOk);
    for (const char* name : {"faderPre", "faderToStereo", "faderStereoPan", "faderLCR"})
        EXPECT_FALSE(proxy(name)->isConnected()) << name;
    EXPECT_TRUE(boundTo("eqOn", kMatrixEQ, kEQOn, 0));
    // The input-only controls have nothing to show either.
    for (const char* name : {"gateOn", "phaseOnOff", "eqAtt", "HPFDial", "msdecodeOn", "elink_1"})
        EXPECT_FALSE(proxy(name)->isConnected()) << name;
    ASSERT_EQ(api().MAPI_assignServer(window.get(), 0), kOk);
    EXPECT_TRUE(proxy("faderStereoPan")->isConnected());
}

TEST_F(SelectedChannelBinding, ANumberTypedIntoAGainDisplayReachesItsDial)
{
    auto* dial = child<CDial>(window.get(), "eqG_2");
    auto* display = child<CLabelDisplay>(window.get(), "eqG_2Display");
    const int before = memory(kInputEQ, kEQ2G, 0);
    // The display hands the number on as its number entry would.
    emit display->valueChanged(before == 120 ? 6.0 : 12.0);
    const int after = memory(kInputEQ, kEQ2G, 0);
    EXPECT_NE(after, before);
    EXPECT_EQ(dial->value(), after);
    EXPECT_FALSE(display->text().isEmpty());
}

// The head-amp dial's value reaches its display through the window, in
// the memory API's head-amp gain texts.
TEST_F(SelectedChannelBinding, TheHeadAmpDisplayShowsTheDialsGain)
{
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "+10dB"}, {9, "+1dB"}, {10, "0dB"}, {72, "-62dB"}};
    // Bound, it shows the channel's gain before the dial ever moves.
    EXPECT_TRUE(window->HADisplay->text().endsWith(QStringLiteral("dB")))
        << window->HADisplay->text().toStdString();
    for (const auto& c : cases) {
        emit window->HADial->valueChanged(c.value);
        EXPECT_EQ(window->HADisplay->text(), QString::fromLatin1(c.text)) << c.value;
    }
}

TEST_F(SelectedChannelBinding, TheLinkRowWritesItsGroupOrNoneAndTheTypeRowNothingWhenTurnedOff)
{
    write(kInputEQLink, 0, 0, 0);
    auto* third = child<COnOffButton>(window.get(), "elink_3");
    click(third);
    EXPECT_EQ(memory(kInputEQLink, 0, 0), 3);
    EXPECT_TRUE(third->isChecked());
    EXPECT_TRUE(consoleHolds(kInputEQLink, 0, 0, 3));
    // The lit button turned off: no link at all, no button lit.
    click(third);
    EXPECT_EQ(memory(kInputEQLink, 0, 0), 0);
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(child<COnOffButton>(window.get(), QStringLiteral("elink_%1").arg(n).toLatin1().constData())
                         ->isChecked());

    write(kInputEQ, kEQType, 0, 0);
    auto* type1 = child<COnOffButton>(window.get(), "eqType1");
    ASSERT_TRUE(type1->isChecked());
    click(type1);
    EXPECT_EQ(memory(kInputEQ, kEQType, 0), 0);
    auto* type2 = child<COnOffButton>(window.get(), "eqType2");
    click(type2);
    EXPECT_EQ(memory(kInputEQ, kEQType, 0), 1);
    EXPECT_TRUE(type2->isChecked());
    EXPECT_FALSE(type1->isChecked());
}

TEST_F(SelectedChannelBinding, LinkChangesAreNotKeptForUndo)
{
    write(kInputEQLink, 0, 0, 0);
    const int eqOn = memory(kInputEQ, kEQOn, 0);
    click(window->eqOn);
    ASSERT_EQ(memory(kInputEQ, kEQOn, 0), eqOn ? 0 : 1);
    click(window->elink_5);
    ASSERT_EQ(memory(kInputEQLink, 0, 0), 5);
    // The latest undo step is the EQ switch, not the link.
    ASSERT_EQ(api().MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(memory(kInputEQ, kEQOn, 0), eqOn);
    EXPECT_EQ(memory(kInputEQLink, 0, 0), 5);
    EXPECT_EQ(window->eqOn->isChecked(), eqOn != 0);
}

// A channel whose fader is at the bottom shows "-\u221EdB" under the fader
// from the moment the window shows it, whatever kind of channel it is.
class SelectedChannelLevelText : public PatchTest::SessionTest {};

TEST_F(SelectedChannelLevelText, ShowsMinusInfinityForAChannelOfEveryKindAtTheBottom)
{
    const QString minusInfinity = QStringLiteral("-") + QChar(0x221E) + QStringLiteral("dB");
    const struct {
        int channel;
        short fader;
        short faderChannel;
    } cases[] = {
        {5, kInputFader, 5},   {49, kInputFader, 49}, {58, kInputFader, 58},
        {66, kMixFader, 2},    {90, kMatrixFader, 2}, {97, kStereoFader, 1},
    };
    for (const auto& c : cases) {
        write(c.fader, 0, c.faderChannel, 0);
        write(kBackupKeySelect, kKeySelectSelCh, 0, c.channel);
        auto window = std::make_unique<selectedChannelIEditorExtensions>(false, nullptr);
        ASSERT_EQ(window->EX_postInitialize(&api()), kOk);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(TestWait::waitUntil([&] {
            return window->channel() == c.channel && window->pendingChannelChanges == 0;
        })) << c.channel;
        EXPECT_EQ(window->stereoFader->value(), 0) << c.channel;
        EXPECT_EQ(window->faderFaderDisplay->text(), minusInfinity) << c.channel;
    }
}

} // namespace
