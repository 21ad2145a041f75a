/*
 * Checks the on/off button and the radio button while they are bound to a parameter through
 * ControlsTestAPI, which records each write and lets a test change the stored value as the memory
 * would. In the fixture, bind stores a starting value, sets the named address, shows the window,
 * assigns the server and then clears the write log, so each test counts only the writes its own
 * clicks cause. The tests cover clip values, inverted logic, the push trigger, valueChanged, the
 * confirmation hook, properties reached by name and the sub-image strip. consoleChange stands for
 * a change that comes from the memory, which must update the look and never write back.
 */
#include "mixwidgets/controls/conoffbutton.h"
#include "tests/mixwidgets/controls/controlstestapi.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {
constexpr int kElement = 61; // kTestFader
constexpr int kParameter = 2; // kOn

class OnOffButtonTest : public ::testing::Test {
protected:
    ControlsTestAPI api;
    QWidget window;
    COnOffButton* button = new COnOffButton(&window, "b");

    // The value is stored before the server is assigned, so the first refresh reads it. Writes are
    // cleared afterwards, so the binding's own traffic is not counted.
    void bind(int stored)
    {
        api.store(kElement, kParameter, 0, stored);
        button->setNamedAddress(QStringLiteral("00kTestFader/kOn"));
        button->resize(40, 20);
        window.resize(100, 100);
        window.show();
        api.MAPI_assignServer(&window, 0);
        api.writes.clear();
    }
    // (10, 10) lies inside the button's 40×20 area.
    void click() { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10)); }
    int stored() const { return api.stored(kElement, kParameter, 0); }
};

// Each 10-pixel row gets its own hue, r*70, so rows 0 and 1 give two images that differ.
QPixmap rowsStrip(int rows)
{
    QPixmap pixmap(10, 10 * rows);
    QPainter painter(&pixmap);
    for (int r = 0; r < rows; ++r)
        painter.fillRect(0, r * 10, 10, 10, QColor::fromHsv(r * 70, 255, 255));
    return pixmap;
}
} // namespace

// In both cases in this file, the on value is the clip value minus one: 3 gives 2 here, and 5
// gives 4 further down.
TEST_F(OnOffButtonTest, ClipValueWithoutOffStateOnlySwitchesOn)
{
    button->setBoolClipValue(3);
    bind(0);
    EXPECT_FALSE(button->isChecked());
    click();
    EXPECT_TRUE(button->isChecked());
    ASSERT_EQ(api.writes.size(), 1u);
    EXPECT_EQ(api.writes[0].value, 2);
    // The flags and post arguments are checked against the fixed values the button passes with
    // each write.
    EXPECT_EQ(api.writes[0].flags, 0x1FFFu);
    EXPECT_EQ(api.writes[0].post, 1);
    // While the parameter holds 2 the button cannot be clicked off.
    click();
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(api.writes.size(), 1u);
    // Switched off in another way, it writes nothing.
    button->setChecked(false);
    EXPECT_EQ(api.writes.size(), 1u);
    EXPECT_EQ(stored(), 2);
}

TEST_F(OnOffButtonTest, InvertedLogicWritesZeroForOnAndOneForOff)
{
    button->setInvertedLogic(true);
    // With inverted logic the stored 1 means off, and clicks write 0 for on and 1 for off.
    bind(1);
    EXPECT_FALSE(button->isChecked()); // 1 shows off
    click();
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(stored(), 0);
    click();
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(stored(), 1);
}

TEST_F(OnOffButtonTest, PushTriggerChangesOnPressAndRefreshNeverWrites)
{
    // With the push trigger the state flips on press rather than on release, and the release does
    // not flip it back.
    button->setOnStateTrigger(COnOffButton::buttonPush);
    bind(0);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(stored(), 1);
    EXPECT_FALSE(button->isClicked()); // the tracking look ended at once
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button->isChecked());

    api.writes.clear();
    // A memory change to 0 turns the button off without writing anything.
    api.consoleChange(kElement, kParameter, 0, 0);
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(api.writes.empty());
}

// valueChanged(int), connected by name as the forms do, carries each value
// a click writes, to the parameter or to a selection object, and never a
// value that only came from the memory.
TEST_F(OnOffButtonTest, ValueChangedCarriesTheValuesAClickWritesAndNoRefresh)
{
    button->setBoolClipValue(3);
    // With an off state, the second click writes 0 back, so the spy sees 2 and then 0.
    button->setHasOffState(true);
    auto* unitButton = new COnOffButton(&window, "unit");
    // This button writes to a selection object instead of the parameter: a click sets the
    // selection to 4, the clip value minus one.
    unitButton->setBoolClipValue(5);
    unitButton->setGeometry(50, 0, 40, 20);
    CValueRangeProxy selection;
    selection.disableActiveMode();
    unitButton->setSelectionObject(&selection);
    bind(0);
    QSignalSpy written(button, SIGNAL(valueChanged(int)));
    QSignalSpy given(unitButton, SIGNAL(valueChanged(int)));

    click();
    click();
    EXPECT_EQ(stored(), 0);
    // The memory setting 2 checks the button but adds no valueChanged emission; the count stays at
    // 2.
    api.consoleChange(kElement, kParameter, 0, 2);
    EXPECT_TRUE(button->isChecked());
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written[0].at(0).toInt(), 2);
    EXPECT_EQ(written[1].at(0).toInt(), 0);

    QTest::mouseClick(unitButton, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(selection.getValue(), 4);
    ASSERT_EQ(given.size(), 1);
    EXPECT_EQ(given[0].at(0).toInt(), 4);
    // The selection moving elsewhere only changes the look.
    unitButton->setNonBoolValue(7);
    EXPECT_FALSE(unitButton->isChecked());
    EXPECT_EQ(given.size(), 1);
}

// Answers the button's question from a script and counts the questions.
struct ScriptedConfirm : COnOffButton::COnOffConfirm {
    // Both are pointers to the test's locals, so the test can change the answer after handing the
    // object to the button.
    int* asked;
    const bool* answer;
    ScriptedConfirm(int* a, const bool* b) : asked(a), answer(b) {}
    bool confirm(COnOffButton*) override
    {
        ++*asked;
        return *answer;
    }
};

TEST_F(OnOffButtonTest, TheConfirmationIsAskedBeforeAClickOfTheMouseOrTheKeyboardChangesTheState)
{
    int asked = 0;
    bool answer = false;
    button->setOnOffConfirm(new ScriptedConfirm(&asked, &answer));
    bind(0);
    const struct {
        const char* how;
        std::function<void()> press;
    } clicks[] = {
        {"mouse", [this] { click(); }},
        {"space", [this] {
             button->setFocus();
             QTest::keyClick(button, Qt::Key_Space);
         }},
    };
    // Each way of pressing runs the same script. A refused press leaves the button unchecked, not
    // down, and unwritten. An accepted press checks it and writes 1. A further press, still
    // answered yes, unchecks it and writes 0.
    for (const auto& c : clicks) {
        asked = 0;
        answer = false;
        c.press();
        EXPECT_EQ(asked, 1) << c.how;
        EXPECT_FALSE(button->isChecked()) << c.how;
        EXPECT_FALSE(button->isDown()) << c.how;
        EXPECT_EQ(stored(), 0) << c.how;
        EXPECT_TRUE(api.writes.empty()) << c.how;

        answer = true;
        c.press();
        EXPECT_EQ(asked, 2) << c.how;
        EXPECT_TRUE(button->isChecked()) << c.how;
        EXPECT_EQ(stored(), 1) << c.how;
        c.press();
        EXPECT_FALSE(button->isChecked()) << c.how;
        EXPECT_EQ(stored(), 0) << c.how;
        api.writes.clear();
    }
    // A change from the memory is shown without a question.
    asked = 0;
    // A value from the memory is shown without asking.
    api.consoleChange(kElement, kParameter, 0, 1);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(asked, 0);
}

TEST_F(OnOffButtonTest, PropertiesAndSlotsAreReachableByName)
{
    // setProperty returns true only for a declared property whose value converts.
    EXPECT_TRUE(button->setProperty("boolClipValue", 3));
    EXPECT_TRUE(button->setProperty("onStateTrigger", int(COnOffButton::buttonPush)));
    EXPECT_EQ(button->onStateTrigger(), COnOffButton::buttonPush);
    EXPECT_TRUE(QMetaObject::invokeMethod(button, "setnSubImages", Q_ARG(int, 4)));
    EXPECT_EQ(button->nSubImages(), 4);
    EXPECT_TRUE(QMetaObject::invokeMethod(button, "setimagesSwapped", Q_ARG(bool, true)));
    EXPECT_FALSE(button->property("focusColor").value<QColor>().isValid());
    // The slot is looked up by its normalized signature.
    EXPECT_GE(button->metaObject()->indexOfSlot("process(const quint8*,int,quint32)"), 0);
}

TEST_F(OnOffButtonTest, TwoRowStripTracksWithTheOnImageOrTheOffImageWhenSwapped)
{
    for (bool swapped : {false, true}) {
        COnOffButton b;
        b.setnSubImages(2);
        b.setimagesSwapped(swapped);
        b.setCombinedImage(rowsStrip(2));
        b.ensurePolished();
        // privateRecord exposes the images the button split from its strip, so the test can
        // compare them.
        const auto* pd = b.privateRecord();
        EXPECT_EQ(pd->trackingImage.toImage(), (swapped ? pd->offImage : pd->onImage).toImage()) << swapped;
        // A two-row strip of 10×30... of 10×20 gives one 10×10 frame per row, and that frame sets
        // the button's size.
        EXPECT_EQ(b.size(), QSize(10, 10));
    }
}

TEST_F(OnOffButtonTest, DisabledButtonWithoutDisableImageShowsItsStateGreyed)
{
    COnOffButton b;
    b.setnSubImages(2);
    b.setCombinedImage(rowsStrip(2));
    b.ensurePolished();
    // Without a disable image, the disabled face shows the current state's picture in grey: red,
    // green and blue are equal at the centre pixel.
    b.setEnabled(false);
    const QImage shown = b.backgroundPixmap().toImage();
    const QRgb pixel = shown.pixel(5, 5);
    EXPECT_EQ(qRed(pixel), qGreen(pixel));
    EXPECT_EQ(qGreen(pixel), qBlue(pixel));
}

#include "mixwidgets/controls/cradiobutton.h"

#include <QButtonGroup>

// Three radio buttons share one address and one QButtonGroup, with on values 0, 1 and 2. The
// button whose value is stored is checked without any write; a click writes that button's value; a
// memory change moves the check.
TEST(RadioButton, TheButtonOfTheCurrentValueIsOnAndAClickWritesItsValue)
{
    ControlsTestAPI api;
    QWidget window;
    QButtonGroup group;
    CRadioButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new CRadioButton(&window, "r");
        buttons[i]->setOnValue(i);
        buttons[i]->setNamedAddress(QStringLiteral("00kTestFader/kPan"));
        buttons[i]->setGeometry(0, i * 20, 20, 20);
        group.addButton(buttons[i]);
    }
    // The name "r" given to the constructor does not become the object name.
    EXPECT_TRUE(buttons[0]->objectName().isEmpty());
    // Element 61, parameter 1 is the slot the test expects kTestFader/kPan to read.
    api.store(61, 1, 0, 1);
    window.show();
    api.MAPI_assignServer(&window, 0);
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[0]->isChecked());
    EXPECT_TRUE(api.writes.empty());
    QTest::mouseClick(buttons[2], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(api.stored(61, 1, 0), 2);
    EXPECT_TRUE(buttons[2]->isChecked());
    api.consoleChange(61, 1, 0, 0);
    EXPECT_TRUE(buttons[0]->isChecked());
}
