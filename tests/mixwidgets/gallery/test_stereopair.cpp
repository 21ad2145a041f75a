// The gallery's stereo-pair page bound to the real memory API with the test
// console attached: what a pan dial and the pair switch change reaches the
// editor's memory through the memory's rules and arrives in the console's
// memory.

#include "tools/gallery/consolesession.h"
#include "tools/gallery/page_pair.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/cradiobutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Element and parameter numbers given to the memory calls; the backup pan element is checked to
// follow the pan.
constexpr short kInputPair = 30, kInputPan = 38, kInputFader = 39, kBackupInputPan = 338;
constexpr short kPair = 0, kPanMode = 0, kChannelPan = 1, kFader = 0;
constexpr short kInput3 = 2, kInput4 = 3; // channel numbers count from 0

// Each test gets a new console session and a shown gallery pair page assigned to the memory API.
// SetUp fails the test if any of the five named controls did not resolve an address.
class StereoPairPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.open(QCoreApplication::applicationDirPath())) << session.errorString().toStdString();
        page = makePairGalleryPage(&window);
        window.resize(page->size());
        window.show();
        ASSERT_EQ(session.api()->MAPI_assignServer(&window, 0), kOk);
        for (const char* name : {"pairPan0", "pairPan1", "pairSwitch", "partnerPair", "panMode1"}) {
            // A child that is missing or is not a TMemProxy becomes null and fails the same
            // assertion as one that did not resolve.
            auto* proxy = dynamic_cast<TMemProxy*>(window.findChild<QWidget*>(QLatin1String(name)));
            ASSERT_TRUE(proxy && proxy->memAPIReady()) << name << " did not resolve";
        }
    }
    template <typename T>
    T* child(const char* name)
    {
        return window.findChild<T*>(QLatin1String(name));
    }
    int editor(short element, short parameter, short channel)
    {
        // Reads the editor's own memory at once, without waiting.
        return session.api()->MAPI_getIndParam(element, parameter, channel, false, nullptr);
    }
    // The console's memory holds the value (it went out over the link).
    bool consoleHas(short element, short parameter, short channel, int value)
    {
        // Values reach the console asynchronously, so this polls until the waitUntil deadline
        // instead of reading once.
        return TestWait::waitUntil(
            [&] { return session.console().consoleValue(element, parameter, channel) == value; });
    }
    bool shows(const std::function<bool()>& condition) { return TestWait::waitUntil(condition); }

    ConsoleSession session;
    QWidget window;
    QWidget* page = nullptr;
};

TEST_F(StereoPairPage, APanDialStoresThePanAndTheConsoleReceivesIt)
{
    CDial* pan3 = child<CDial>("pairPan0");
    ASSERT_EQ(editor(kInputPan, kPanMode, kInput3), 0);
    pan3->setFocus();
    // PageUp then Up turns the dial from its stored 0 in pan mode 0; the test needs only a
    // positive result.
    QTest::keyClick(pan3, Qt::Key_PageUp);
    QTest::keyClick(pan3, Qt::Key_Up);
    const int turned = pan3->value();
    ASSERT_GT(turned, 0);

    EXPECT_EQ(editor(kInputPan, kChannelPan, kInput3), turned) << "stored by the pan's own rules";
    EXPECT_EQ(editor(kBackupInputPan, kChannelPan, kInput3), turned) << "the backup pan follows";
    EXPECT_EQ(editor(kInputPan, kChannelPan, kInput4), 0) << "pan mode 0: the partner stays";
    EXPECT_TRUE(consoleHas(kInputPan, kChannelPan, kInput3, turned));
}

TEST_F(StereoPairPage, InReverseModeThePartnerDialShowsTheMirroredMove)
{
    // Clicking the second mode button sets pan mode 2 on both inputs of the pair.
    QTest::mouseClick(child<CRadioButton>("panMode2"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(editor(kInputPan, kPanMode, kInput3), 2);
    EXPECT_EQ(editor(kInputPan, kPanMode, kInput4), 2) << "the mode is the pair's";
    EXPECT_TRUE(consoleHas(kInputPan, kPanMode, kInput3, 2));

    CDial* pan3 = child<CDial>("pairPan0");
    CDial* pan4 = child<CDial>("pairPan1");
    pan3->setFocus();
    QTest::keyClick(pan3, Qt::Key_PageUp);
    const int turned = pan3->value();
    ASSERT_GT(turned, 0);
    // In this mode the partner is stored as the negative of the turn: 10 on input 3 gives -10 on
    // input 4. The partner dial is waited for, as it may show the change later.
    EXPECT_EQ(editor(kInputPan, kChannelPan, kInput4), -turned);
    EXPECT_TRUE(shows([&] { return pan4->value() == -turned; })) << "the partner dial still shows " << pan4->value();
    EXPECT_TRUE(consoleHas(kInputPan, kChannelPan, kInput3, turned));
}

TEST_F(StereoPairPage, ThePairSwitchPairsTheInputsAndTheConsoleReceivesThePartnersChanges)
{
    // Input 3's settings that pairing copies to input 4, set on the console.
    ASSERT_TRUE(session.console().changeOnConsole(kInputFader, kFader, kInput3, 640));
    // Waiting for delivery and for the editor's memory to hold 640 means the pairing below copies
    // 640 from input 3 while input 4 still holds 0.
    ASSERT_TRUE(session.console().waitUntilDelivered(TestWait::kDeadlineMs));
    ASSERT_TRUE(shows([&] { return editor(kInputFader, kFader, kInput3) == 640; }));
    ASSERT_EQ(session.console().consoleValue(kInputFader, kFader, kInput4), 0);

    auto* pairSwitch = child<COnOffButton>("pairSwitch");
    auto* partner = child<StateDisplayWidget>("partnerPair");
    // A click at (10, 10) toggles the switch. The editor's memory is checked at once; the console
    // and the displays are waited for.
    QTest::mouseClick(pairSwitch, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(editor(kInputPair, kPair, kInput3), 1);
    EXPECT_EQ(editor(kInputPair, kPair, kInput4), 1);
    EXPECT_EQ(editor(kInputFader, kFader, kInput4), 640);
    EXPECT_TRUE(consoleHas(kInputPair, kPair, kInput3, 1));
    EXPECT_TRUE(consoleHas(kInputPair, kPair, kInput4, 1));
    EXPECT_TRUE(consoleHas(kInputFader, kFader, kInput4, 640)) << "the partner's copied fader";
    EXPECT_TRUE(shows([&] { return pairSwitch->isChecked() && partner->value() == 1; }));

    // A second click unpairs, returning both pair flags and the partner display to 0.
    QTest::mouseClick(pairSwitch, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(editor(kInputPair, kPair, kInput4), 0);
    EXPECT_TRUE(consoleHas(kInputPair, kPair, kInput3, 0));
    EXPECT_TRUE(consoleHas(kInputPair, kPair, kInput4, 0));
    EXPECT_TRUE(shows([&] { return !pairSwitch->isChecked() && partner->value() == 0; }));
}

TEST_F(StereoPairPage, AWrittenPairSwitchPairsThePartnerAndReachesTheConsole)
{
    // A pair switch written like any parameter: the editor's memory runs the
    // pairing rule for the partner; the switch itself goes to the console,
    // which runs the same rule.
    ASSERT_EQ(session.api()->MAPI_setIndParam(kInputPair, kPair, 4, 1, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    // Channel 5 is the partner of channel 4, as channel 3 (input 4) is of channel 2 (input 3), so
    // the write to 4 sets the pair flag of 5 to 1 as well.
    EXPECT_EQ(editor(kInputPair, kPair, 5), 1);
    EXPECT_TRUE(consoleHas(kInputPair, kPair, 4, 1));
}

} // namespace
