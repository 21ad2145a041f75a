/*
 * Checks select buttons: three of them share one selection parameter, each owning the channel
 * value 48 + i from its base offset. bind stores the selected value, gives every button its
 * offset, strip and address, then shows the window, assigns the server and resets both the write
 * log and the write-attempt counter. A click selects the button's own channel, and selection only
 * ever moves to another button; clicks never clear it. In pair mode an unselected button blinks
 * while its pair partner is selected. The blink face follows the API's blink phase when doBlink
 * runs.
 */
#include "mixwidgets/controls/cselectbutton.h"
#include "tests/mixwidgets/controls/controlstestapi.h"

#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
constexpr int kElement = 287; // kTestSelect
constexpr int kParameter = 15; // kSelCh

// Three solid rows, red, green and blue, so every sub-image can be told apart by colour.
QPixmap threeRowStrip()
{
    QPixmap pixmap(10, 30);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, 10, 10, Qt::red);
    painter.fillRect(0, 10, 10, 10, Qt::green);
    painter.fillRect(0, 20, 10, 10, Qt::blue);
    return pixmap;
}

// Three select buttons for the channels 48, 49 and 50 of one selection.
class SelectButtonTest : public ::testing::Test {
protected:
    ControlsTestAPI api;
    QWidget window;
    CSelectButton* buttons[3] = {new CSelectButton(&window, "s48"), new CSelectButton(&window, "s49"),
                                 new CSelectButton(&window, "s50")};

    void bind(int selected)
    {
        api.store(kElement, kParameter, 0, selected);
        for (int i = 0; i < 3; ++i) {
            buttons[i]->setselBaseOffset(48 + i);
            buttons[i]->setCombinedImage(threeRowStrip());
            buttons[i]->setnSubImages(3);
            buttons[i]->setNamedAddress(QStringLiteral("00kTestSelect/kSelCh"));
            buttons[i]->move(i * 20, 0);
        }
        window.resize(100, 100);
        window.show();
        api.MAPI_assignServer(&window, 0);
        api.writes.clear();
        // Attempts are reset as well as writes, so a test can prove that no write was even tried.
        api.writeAttempts = 0;
    }
    void click(int i) { QTest::mouseClick(buttons[i], Qt::LeftButton, {}, QPoint(5, 5)); }
    void select(int value) { api.consoleChange(kElement, kParameter, 0, value); }
    int selected() const { return api.stored(kElement, kParameter, 0); }
};
} // namespace

TEST_F(SelectButtonTest, OwnChannelValuesAndPropertyByName)
{
    bind(48);
    // Each button's own channel value equals its base offset.
    EXPECT_EQ(buttons[0]->ownChannelValue(), 48);
    EXPECT_EQ(buttons[1]->ownChannelValue(), 49);
    EXPECT_EQ(buttons[0]->property("selBaseOffset").toUInt(), 48u);
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());
    for (const char* slot : {"pairModeChanged(int)", "checkBlinkState()", "doBlink()", "stopBlinking()",
                             "setselBaseOffset(uint)", "handleStateChanged(int)",
                             "process(const quint8*,int,quint32)"})
        EXPECT_GE(buttons[0]->metaObject()->indexOfSlot(slot), 0) << slot;
}

TEST_F(SelectButtonTest, ClickSelectsAndNeverDeselects)
{
    bind(48);
    click(1);
    EXPECT_EQ(selected(), 49);
    ASSERT_EQ(api.writes.size(), 1u);
    // The selection is written on channel 0, with the same flags and post values as the other
    // buttons.
    EXPECT_EQ(api.writes[0].channel, 0);
    EXPECT_EQ(api.writes[0].flags, 0x1FFFu);
    EXPECT_EQ(api.writes[0].post, 1);
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[0]->isChecked());

    // A click on the selected button leaves it on and writes nothing.
    const int attempts = api.writeAttempts;
    click(1);
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_EQ(api.writeAttempts, attempts);
    EXPECT_EQ(selected(), 49);
}

TEST_F(SelectButtonTest, PairHalvesBlinkUntilAnotherChannelIsSelected)
{
    bind(48);
    for (auto* b : buttons)
        b->pairModeChanged(1);
    // In pair mode, button 0 does not blink while its own channel, 48, is selected.
    EXPECT_FALSE(buttons[0]->blinkingMode());

    // With 49 selected, button 0 goes off and blinks. Button 1 is on and steady, and button 2 does
    // not blink.
    select(49);
    EXPECT_FALSE(buttons[0]->isChecked());
    EXPECT_TRUE(buttons[0]->blinkingMode());
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[1]->blinkingMode());
    EXPECT_FALSE(buttons[2]->blinkingMode());

    // The face follows the blink phase: the on and off pictures alternate.
    const QImage first = buttons[0]->backgroundPixmap().toImage();
    // Flipping the API's phase and calling doBlink repaints the face. The two faces differ, and
    // one of them is the on image.
    api.toggleBlinkPhase();
    buttons[0]->doBlink();
    const QImage second = buttons[0]->backgroundPixmap().toImage();
    EXPECT_NE(first, second);
    EXPECT_EQ(buttons[0]->privateRecord()->onImage.toImage() == first
                  || buttons[0]->privateRecord()->onImage.toImage() == second,
              true);

    select(50);
    EXPECT_FALSE(buttons[0]->blinkingMode());
    EXPECT_FALSE(buttons[1]->blinkingMode());
    EXPECT_TRUE(buttons[2]->isChecked());
    // Once 50 is selected, neither 48 nor 49 blinks, and button 0 shows its off image.
    EXPECT_EQ(buttons[0]->backgroundPixmap().toImage(), buttons[0]->privateRecord()->offImage.toImage());

    // Leaving pair mode stops the blinking at once; outside pair mode the
    // partner never blinks.
    select(49);
    EXPECT_TRUE(buttons[0]->blinkingMode());
    // Leaving pair mode stops the blinking at once, and selecting 49 again afterwards does not
    // start it.
    buttons[0]->pairModeChanged(0);
    EXPECT_FALSE(buttons[0]->blinkingMode());
    select(48);
    select(49);
    EXPECT_FALSE(buttons[0]->blinkingMode());
}

TEST(SelectButtonUnbound, StaysOffWithoutConnection)
{
    CSelectButton button;
    // An unbound button has no channel and stays off. It accepts process with null data and zero
    // length, and a blink check, without any change.
    EXPECT_EQ(button.ownChannelValue(), CSelectButton::kNoChannel);
    button.process(nullptr, 0, 0);
    button.checkBlinkState();
    EXPECT_FALSE(button.isChecked());
    EXPECT_FALSE(button.blinkingMode());
}
