/*
 * Checks the text slider, both on its own and bound to a parameter through ControlsTestAPI. The
 * fixture shows a 40×40 slider in a window. bind stores a value and a range into the API before it
 * assigns the server and forces an update, then clears the write log. drag presses, sends one move
 * with the left button held, and releases. The tests cover drag steps scaled to the range,
 * tracking, click stepping, value text, writes and refreshes, keys, page steps in samples, typed
 * numbers, and properties and slots reached by name.
 */
#include "mixwidgets/controls/ctextslider.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "tests/mixwidgets/controls/controlstestapi.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class TextSliderTest : public ::testing::Test {
protected:
    ControlsTestAPI api;
    QWidget window;
    CTextSlider* slider = new CTextSlider(&window, "t");

    void SetUp() override
    {
        slider->setGeometry(0, 0, 40, 40);
        window.resize(60, 60);
        window.show();
    }
    // Bound to a parameter with the range and the stored value.
    void bind(int minimum, int maximum, int stored)
    {
        api.store(61, 0, 0, stored);
        // The minimum and maximum are keyed by element, parameter and channel, and the slider
        // takes them as its range when it is bound.
        api.minimums.insert({61, 0, 0}, minimum);
        api.maximums.insert({61, 0, 0}, maximum);
        slider->setNamedAddress(QStringLiteral("00kTestFader/kFader"));
        api.MAPI_assignServer(&window, 0);
        slider->forceUpdate();
        api.writes.clear();
    }
    void drag(int fromY, int toY, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(slider, Qt::LeftButton, modifiers, QPoint(20, fromY));
        // The move is built by hand, with Qt::NoButton as the event's button and LeftButton as the
        // held buttons, as for a real drag move.
        QMouseEvent move(QEvent::MouseMove, QPointF(20, toY), slider->mapToGlobal(QPointF(20, toY)),
                         Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(slider, &move);
        QTest::mouseRelease(slider, Qt::LeftButton, modifiers, QPoint(20, toY));
    }
};

} // namespace

TEST_F(TextSliderTest, DragUpStepsByTheRange)
{
    struct Case {
        int minimum, maximum, start;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    // Every case drags 10 pixels up, from y 30 to 20. Range 2000 from 1000 gives +500; with Shift
    // it gives +5. Range 100 from 50 gives +5, and range 200 from 50 gives +50. From 1900 in range
    // 2000 the value stops at the maximum, 2000.
    const Case cases[] = {
        {0, 2000, 1000, Qt::NoModifier, 1500},
        {0, 2000, 1000, Qt::ShiftModifier, 1005},
        {0, 100, 50, Qt::NoModifier, 55},
        {0, 200, 50, Qt::NoModifier, 100},
        {0, 2000, 1900, Qt::NoModifier, 2000},
    };
    for (const Case& c : cases) {
        slider->setRange(c.minimum, c.maximum);
        slider->setValue(c.start);
        // The spies are made in each pass, so each case must show exactly one press and one
        // release.
        QSignalSpy pressed(slider, &CTextSlider::dialPressed);
        QSignalSpy released(slider, &CTextSlider::dialReleased);
        drag(30, 20, c.modifiers);
        EXPECT_EQ(slider->value(), c.expected) << c.maximum << " " << c.start;
        EXPECT_EQ(pressed.count(), 1);
        EXPECT_EQ(released.count(), 1);
    }
}

TEST_F(TextSliderTest, DragWithoutTrackingChangesOnlyOnRelease)
{
    slider->setRange(0, 100);
    slider->setValue(50);
    slider->setTracking(false);
    // With tracking off, the 20-pixel upward move leaves 50 in place, and only the release sets
    // 60.
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), slider->mapToGlobal(QPointF(20, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    EXPECT_EQ(slider->value(), 50);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(slider->value(), 60);
}

TEST_F(TextSliderTest, ClickSteppingStepsOneLineByHalf)
{
    slider->setRange(0, 100);
    slider->setValue(50);
    // Click stepping turns on mouse tracking. A click in the upper half, y 5, adds one line; a
    // click in the lower half, y 35, takes one away.
    slider->setClickStepping(true);
    EXPECT_TRUE(slider->hasMouseTracking());
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    EXPECT_EQ(slider->value(), 51);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 35));
    EXPECT_EQ(slider->value(), 50);
}

TEST_F(TextSliderTest, TextOfAValue)
{
    bind(-1000, 1000, 0);
    struct Case {
        QString format, unit, match;
        int rangeDiv, value;
        bool useTable;
        QString expected;
    };
    // The value is divided by rangeDiv and printed with the format and the unit: -35 / 10 gives
    // -3.5 dB. At 0 the match label replaces the number, even with the table on. The table without
    // a match shows T5:7, built from the default table id 5 and the raw value. With rangeDiv 0, 48
    // gives 0.001. "%%" prints one "%". "%s" is not a number format, so 15 / 10 prints with the
    // default, 1.5.
    const Case cases[] = {
        {"%0.1f", " dB", {}, 10, -35, false, "-3.5 dB"},
        {"%0.1f", " dB", "OFF", 10, 0, false, "OFF"},
        {"%0.1f", " dB", "OFF", 10, 0, true, "OFF"},
        {"%0.1f", {}, {}, 10, 7, true, "T5:7"},
        {"%0.3f", {}, {}, 0, 48, false, "0.001"},
        {"%0.0f", " %%", {}, 1, 12, false, "12 %"},
        {"%s", {}, {}, 10, 15, false, "1.5"}, // not a number format: the default
    };
    for (const Case& c : cases) {
        slider->setFormatLabel(c.format);
        slider->setValueLabel(c.unit);
        slider->setMatchLabel(c.match);
        slider->setRangeDiv(c.rangeDiv);
        slider->setUseTableId(c.useTable);
        slider->setValue(c.value);
        slider->forceUpdate();
        // Both the formatting call and the text shown after the update must agree.
        EXPECT_EQ(slider->stringForValue(c.value), c.expected);
        EXPECT_EQ(slider->text(), c.expected);
    }
}

// Shown before it is bound, over a parameter that holds the value the
// slider starts with: the binding's refresh still gives it its text.
TEST_F(TextSliderTest, ABindingAfterShowingShowsTheValuesText)
{
    // Events are processed so that the shown, unbound slider has settled; its text is still empty.
    QCoreApplication::processEvents();
    ASSERT_TRUE(slider->text().isEmpty());
    slider->setFormatLabel(QStringLiteral("%0.0f"));
    slider->setRangeDiv(1);
    // The stored 0 equals the slider's starting value, so binding changes no value, yet the text
    // must still become "0", with nothing written.
    api.store(61, 0, 0, 0);
    api.minimums.insert({61, 0, 0}, -9);
    api.maximums.insert({61, 0, 0}, 0);
    slider->setNamedAddress(QStringLiteral("00kTestFader/kFader"));
    api.MAPI_assignServer(&window, 0);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(slider->text(), QStringLiteral("0"));
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(TextSliderTest, ValueChangeWritesAndAnnouncesTheStoredValue)
{
    bind(0, 100, 20);
    QSignalSpy spy(slider, &CTextSlider::valueChanged);
    // Up adds one line: 20 becomes 21, which is written once and carried by valueChanged.
    QTest::keyClick(slider, Qt::Key_Up);
    ASSERT_EQ(api.writes.size(), 1u);
    EXPECT_EQ(api.writes[0].value, 21);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 21);
    // A refresh from the memory writes nothing back.
    api.store(61, 0, 0, 30);
    slider->forceUpdate();
    EXPECT_EQ(slider->value(), 30);
    EXPECT_EQ(api.writes.size(), 1u);
}

TEST_F(TextSliderTest, Keys)
{
    slider->setRange(0, 100);
    slider->setValue(50);
    struct Case {
        Qt::Key key;
        int expected;
    };
    // The keys apply in sequence from 50: Up +1, Down -1, PageUp +10 and PageDown -10. Left leaves
    // 50 unchanged, Home goes to the minimum and End to the maximum.
    const Case cases[] = {{Qt::Key_Up, 51}, {Qt::Key_Down, 50}, {Qt::Key_PageUp, 60}, {Qt::Key_PageDown, 50},
                          {Qt::Key_Left, 50}, {Qt::Key_Home, 0}, {Qt::Key_End, 100}};
    for (const Case& c : cases) {
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->value(), c.expected) << c.key;
    }
}

TEST_F(TextSliderTest, PageStepsInSamplesWithoutOverflow)
{
    bind(0, 2000000, 0);
    slider->setPageStep(1);
    struct Case {
        int value, sign, expected;
    };
    // 48 kHz: 4800 samples = 100 ms; one page = 0.1 ms more.
    const Case cases[] = {{4800, 1, 4804}, {4800, -1, 4795}, {480000, 1, 480004}, {1000000, 1, 1000003}};
    // The expected steps are +4 and -5 at 4800, +4 at 480000 and +3 at 1000000. The large values
    // check, as the test's name says, that the page computation does not overflow.
    for (const Case& c : cases) {
        slider->setValue(c.value);
        EXPECT_EQ(slider->pagedValue(c.sign), c.expected) << c.value;
    }
}

TEST_F(TextSliderTest, TypedNumbers)
{
    bind(0, 100000, 0);
    slider->setRangeDiv(0);
    // With rangeDiv 0, a typed 1.0 becomes 48, matching the 48-to-0.001 text case. With rangeDiv
    // 10, 2.5 becomes 25. With the table on, 3.0 still becomes 30.
    slider->acceptNum(1.0);
    EXPECT_EQ(slider->value(), 48);
    slider->setRangeDiv(10);
    slider->acceptNum(2.5);
    EXPECT_EQ(slider->value(), 25);
    slider->setUseTableId(true);
    slider->acceptNum(3.0);
    EXPECT_EQ(slider->value(), 30);
    // Without a memory API a typed number is ignored.
    CTextSlider unbound(&window);
    // A slider with no memory API ignores a typed number and keeps 0.
    unbound.acceptNum(5.0);
    EXPECT_EQ(unbound.value(), 0);
}

TEST_F(TextSliderTest, PropertiesAndSlotsReachableByName)
{
    for (const char* name :
         {"tracking", "minValue", "maxValue", "lineStep", "pageStep", "value", "valueLabel", "formatLabel",
          "matchLabel", "rangeDiv", "tableId", "useTableId", "editable", "editFormat", "clickStepping", "matchValue",
          "enableFocusRect", "greyOnDisable", "namedAddress", "undoEnable", "numDefaultKind"})
        EXPECT_GE(slider->metaObject()->indexOfProperty(name), 0) << name;
    // Each signature is normalized before lookup, so spellings such as "const quint8*" match the
    // declared slot.
    for (const char* slot :
         {"setTracking(bool)", "setValue(int)", "addLine()", "subtractLine()", "addPage()", "subtractPage()",
          "setValueText(QString)", "acceptNum(double)", "setValueLabel(QString)", "setFormatLabel(QString)",
          "setMatchLabel(QString)", "setRangeDiv(int)", "setTableId(int)", "setUseTableId(bool)",
          "setEditable(bool)", "setEditFormat(QString)", "setMatchValue(int)", "setEnableFocusRect(bool)",
          "setGreyOnDisable(bool)", "process(const quint8*,int,quint32)", "setNamedAddress(QString)"})
        EXPECT_GE(slider->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(slot)), 0) << slot;
    // These are the defaults of an unbound slider: format %0.1f, rangeDiv 10, table id 5, a 33×14
    // size hint, and no object name when none is given.
    EXPECT_EQ(slider->formatLabel(), QStringLiteral("%0.1f"));
    EXPECT_EQ(slider->rangeDiv(), 10);
    EXPECT_EQ(slider->tableId(), 5);
    EXPECT_EQ(slider->sizeHint(), QSize(33, 14));
    EXPECT_TRUE(slider->objectName().isEmpty());
}
