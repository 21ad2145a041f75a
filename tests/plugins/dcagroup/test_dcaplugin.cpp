// The DCA-group assign plug-in as the host sees it: the built module is
// loaded and driven through its exported factory, its add-on and its
// window's editor interface; windows are bound to the real memory API with
// the test console attached.

#include "tests/plugins/dcagroup/dcatestsupport.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "parambind/csimplenotifier.h"
#include "parambind/tnameobserver.h"
#include "platform/host/editorplugin.h"

#include <QMessageBox>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace {

using namespace DcaTest;

// Tests the built DCA-group assign module through AssignWindowTest, which is given the plug-in
// path and clearDcaMemory. Tests open the window with open(false), which leaves it unbound as the
// binding test shows with zero notifiers, or with open(true). They find widgets by object name
// with child and check the descriptor, the layout and the binding counts. They also check what
// clicks, typed names and console changes do to memory and to the test console. Input cells use
// bit 1 << row. Output rows are DCA 7 and 8 (bits 0x40 and 0x80), and output columns 0–23 are mix,
// 24–31 matrix, 32 stereo 0 and 33 stereo 2.
const QUuid kDcaEditor(0xA0C5F605, 0x06AE, 0x42A5, 0xBC, 0x95, 0x36, 0xF4, 0xEF, 0xB7, 0xD5, 0x63);

class DcaPluginTest : public PluginTest::AssignWindowTest {
protected:
    DcaPluginTest()
        : AssignWindowTest(QStringLiteral(RX8C_DCAGROUP_PLUGIN), clearDcaMemory)
    {
    }

    CGrid* inputGrid() { return child<CGrid>("dcag_in_cGrid"); }
    CGrid* outputGrid() { return child<CGrid>("dcag_out_cGrid"); }
    // Counts name observers at any depth, including those owned by the name fields.
    int nameObservers() { return int(window->findChildren<TNameObserver*>().size()); }
};

TEST_F(DcaPluginTest, DescribesOneModelessEditorAndMakesOnlyIt)
{
    // One editor, kDcaEditor, named DCA Assign. Creating index 2 fails with kFailure and a null
    // result.
    PluginTest::expectOneEditor(addOn, {kDcaEditor, QStringLiteral("DCA Assign"), std::nullopt, 2900, 2900, 0x8000});

    long error = kOk;
    EXPECT_EQ(addOn->GP_create(2, &error), nullptr);
    EXPECT_EQ(error, kFailure);

    ASSERT_NE(open(false), nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("DCAMuteGroupAssign"));
    // The window is top-level and deletes itself on close; its width can vary from 530 to 1117
    // while its height stays at 550.
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("DCA Group"));
    EXPECT_EQ(window->minimumSize(), QSize(530, 550));
    EXPECT_EQ(window->maximumSize(), QSize(1117, 550));
    EXPECT_EQ(window->size(), QSize(682, 550));
    PluginTest::expectModelessWindow(extensions(), addOn, kNotImplemented);
}

TEST_F(DcaPluginTest, GridsNamesAndClearButtonsSitWhereTheFormPutsThem)
{
    ASSERT_NE(open(false), nullptr);
    auto* inView = child<QScrollArea>("dcag_in_grid_view");
    auto* outView = child<QScrollArea>("dcag_out_grid_view");
    ASSERT_TRUE(inView && outView);
    EXPECT_EQ(inView->widget(), child<QWidget>("dcag_in_grid"));
    EXPECT_EQ(outView->widget(), child<QWidget>("dcag_out_grid"));
    EXPECT_EQ(inView->widget()->size(), QSize(928, 154));
    EXPECT_EQ(outView->widget()->size(), QSize(494, 64));
    EXPECT_EQ(child<QWidget>("page")->maximumSize(), QSize(1095, 530));

    // Geometries are relative to each widget's parent, which is why name1 has the same rectangle
    // in the input and the output group.
    const struct {
        const char* name;
        QRect geometry;
    } widgets[] = {
        {"dcag_in_name1", {39, 35, 37, 9}},      {"dcag_in_name8", {39, 140, 37, 9}},
        {"dcag_out_name1", {39, 35, 37, 9}},     {"dcag_out_name2", {39, 50, 37, 9}},
        {"dcag_in_label", {0, 0, 928, 33}},      {"dcag_out_label", {0, 0, 493, 33}},
        {"dcag_in_cGrid", {0, 33, 926, 118}},    {"dcag_out_cGrid", {0, 33, 491, 28}},
        {"textLabel4", {926, 34, 2, 118}},       {"textLabel1_2", {491, 33, 2, 28}},
        {"textLabel3", {0, 151, 928, 3}},        {"textLabel1", {0, 61, 493, 3}},
        {"dcag_in_buttonGroup", {0, 30, 42, 124}}, {"dcag_out_buttonGroup", {0, 30, 42, 34}},
        {"dcag_in_clear1", {1, 2, 40, 15}},      {"dcag_in_clear8", {1, 107, 40, 15}},
        {"dcag_out_clear2", {1, 17, 40, 15}},    {"dcag_in_group", {0, 0, 81, 170}},
        {"dcag_out_group", {0, 0, 81, 80}},
    };
    for (const auto& w : widgets) {
        auto* widget = child<QWidget>(w.name);
        ASSERT_NE(widget, nullptr);
        // Group boxes are checked by size only; every other widget by its full geometry.
        if (QByteArray(w.name).endsWith("_group"))
            EXPECT_EQ(widget->size(), w.geometry.size()) << w.name;
        else
            EXPECT_EQ(widget->geometry(), w.geometry) << w.name;
    }
    // The output grid's group index starts at 7, which matches the output clear buttons asking
    // about DCA 7 and 8.
    EXPECT_EQ(inputGrid()->horCount(), 8);
    EXPECT_EQ(inputGrid()->verCount(), 64);
    EXPECT_EQ(inputGrid()->groupIndexStart(), 1);
    EXPECT_EQ(outputGrid()->horCount(), 2);
    EXPECT_EQ(outputGrid()->verCount(), 34);
    EXPECT_EQ(outputGrid()->groupIndexStart(), 7);

    auto* name = child<CNameEditor>("dcag_out_name2");
    // Name fields take yellow text on a dark blue base, have no frame, refuse drops and take focus
    // only on click.
    EXPECT_EQ(name->palette().color(QPalette::Text), QColor(254, 254, 0));
    EXPECT_EQ(name->palette().color(QPalette::Base), QColor(48, 48, 112));
    EXPECT_EQ(name->focusPolicy(), Qt::ClickFocus);
    EXPECT_FALSE(name->hasFrame());
    EXPECT_FALSE(name->acceptDrops());

    // Names and clear buttons share the rows of the grid beside them.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const struct {
        const char* grid;
        int row;
        const char* name;
        const char* clear;
    } rows[] = {
        {"dcag_in_cGrid", 0, "dcag_in_name1", "dcag_in_clear1"},
        {"dcag_in_cGrid", 5, "dcag_in_name6", "dcag_in_clear6"},
        {"dcag_out_cGrid", 1, "dcag_out_name2", "dcag_out_clear2"},
    };
    for (const auto& r : rows) {
        auto* grid = child<CGrid>(r.grid);
        // Row centres are compared in window coordinates, within 2 pixels, so each name field and
        // clear button sits on its grid row.
        const int cellY = grid->mapTo(window, cellCentre(*grid, 0, r.row)).y();
        for (const char* name : {r.name, r.clear}) {
            auto* widget = child<QWidget>(name);
            EXPECT_NEAR(widget->mapTo(window, widget->rect().center()).y(), cellY, 2) << name;
        }
    }
}

TEST_F(DcaPluginTest, BindingTwiceWithTheSameMemoryApiMakesNotifiersAndObserversOnce)
{
    ASSERT_NE(open(false), nullptr);
    // An unbound window has neither notifiers nor name observers until EX_postInitialize.
    EXPECT_EQ(notifiers(), 0);
    EXPECT_EQ(nameObservers(), 0);
    clearDcaMemory();
    ASSERT_EQ(extensions()->EX_postInitialize(&api()), kOk);
    EXPECT_EQ(notifiers(), 100);
    EXPECT_EQ(nameObservers(), 10);
    // A second bind with the same API succeeds and creates nothing more.
    EXPECT_EQ(extensions()->EX_postInitialize(&api()), kOk);
    EXPECT_EQ(notifiers(), 100);
    EXPECT_EQ(nameObservers(), 10);
    for (const char* name : {"dcag_in_name1", "dcag_out_name2"})
        EXPECT_EQ(child<CNameEditor>(name)->maxLength(), 4) << name;
}

TEST_F(DcaPluginTest, OutputClearOfDcaSevenAsksAndYesTurnsOffOnlyItsBitInOneUndoStep)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    // Clearing DCA 7 removes bit 0x40: 0xC0 becomes 0x80, 0x40 becomes 0x00 and 0x80 stays. This
    // holds for mix, matrix and stereo channels 0 and 2.
    const ClearedWord words[] = {
        // Outputs hold DCA groups 7 and 8 only.
        {kMixDCA, 0, 0xC0, 0x80},    {kMixDCA, 23, 0x40, 0x00},    {kMixDCA, 9, 0x80, 0x80},
        {kMatrixDCA, 7, 0xC0, 0x80}, {kStereoDCA, 0, 0xC0, 0x80}, {kStereoDCA, 2, 0x40, 0x00},
        // Not shown in this grid: never changed from this window.
        {kStereoDCA, 1, 0x40, 0x40}, {kStereoDCA, 3, 0x40, 0x40}, {kInputDCA, 7, 0x40, 0x40},
    };
    auto* clear = child<COnOffButton>("dcag_out_clear1");
    ASSERT_NE(clear, nullptr);
    // The extra check also requires the matrix word's cleared value on the test console.
    expectConfirmedClear(*clear, words, QStringLiteral("Clear DCA 7 Assigns?"), {},
                         [] { EXPECT_TRUE(consoleHolds(kMatrixDCA, 7, 0x80)); });
}

TEST_F(DcaPluginTest, OutputRowsAreDcaSevenAndEightAndTheLastColumnIsStereoChannelTwo)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    const struct {
        int column;
        int row;
        short element;
        short channel;
        int bit;
    } cells[] = {
        {33, 1, kStereoDCA, 2, 0x80}, {32, 0, kStereoDCA, 0, 0x40}, {31, 1, kMatrixDCA, 7, 0x80},
        {24, 0, kMatrixDCA, 0, 0x40}, {23, 1, kMixDCA, 23, 0x80},   {0, 0, kMixDCA, 0, 0x40},
    };
    // Memory starts cleared, so each click leaves exactly the clicked bit; valueAt takes the row
    // first and then the column.
    for (const auto& c : cells) {
        clickCell(*outputGrid(), c.column, c.row);
        EXPECT_EQ(value(c.element, c.channel), c.bit) << c.column << "," << c.row;
        EXPECT_EQ(outputGrid()->valueAt(c.row, c.column), 1);
    }
    EXPECT_TRUE(consoleHolds(kStereoDCA, 2, 0x80));
    // A second click on column 33 turns stereo 2 off again; stereo 1 and 3 have no column and stay
    // 0.
    clickCell(*outputGrid(), 33, 1);
    EXPECT_EQ(value(kStereoDCA, 2), 0);
    EXPECT_EQ(value(kStereoDCA, 1), 0);
    EXPECT_EQ(value(kStereoDCA, 3), 0);
}

TEST_F(DcaPluginTest, NameFieldsEditTheShortNameOfTheirGroup)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* field = child<CNameEditor>("dcag_out_name1");
    auto* observer = field->findChild<TNameObserver*>();
    ASSERT_NE(observer, nullptr);
    // "06kDCAName/kNameShort": DCA group 7's short name.
    EXPECT_EQ(observer->element, kDCAName);
    EXPECT_EQ(observer->channel, 6);
    EXPECT_EQ(observer->parameter, 0);
    EXPECT_TRUE(observer->isShortNameObserver());

    // The stored name shows, whoever wrote it.
    write(kDCAName, 6, packedName("KEYS"));
    EXPECT_TRUE(TestWait::waitUntil([&] { return field->text() == QLatin1String("KEYS"); }));

    // A fifth character is refused; Return writes the name.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("VOXES"));
    // The field holds at most four characters, so the fifth typed character is dropped.
    EXPECT_EQ(field->text(), QStringLiteral("VOXE"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(value(kDCAName, 6), packedName("VOXE"));
    EXPECT_TRUE(consoleHolds(kDCAName, 6, packedName("VOXE")));
    // Only group 7's word changes; group 8's name stays blank.
    EXPECT_EQ(value(kDCAName, 7), kBlankName);

    // Escape shows the stored name again and writes nothing.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("DRUM"));
    QTest::keyClick(field, Qt::Key_Escape);
    // The text goes back to the stored name only after a wait, and memory keeps VOXE.
    EXPECT_TRUE(TestWait::waitUntil([&] { return field->text() == QLatin1String("VOXE"); }));
    EXPECT_EQ(value(kDCAName, 6), packedName("VOXE"));

    // The input field of the same group shows the new name too.
    EXPECT_TRUE(TestWait::waitUntil(
        [this] { return child<CNameEditor>("dcag_in_name7")->text() == QLatin1String("VOXE"); }));
}

// Counts a grid's paints that happen while a condition on what it shows
// holds: only a repaint after the change can.
struct PaintCounter : QObject {
    // Condition checked at each paint; it is set before the filter is installed.
    std::function<bool()> shows;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A paint is counted only while shows() holds; returning false lets the grid still handle
        // the event.
        paints += e->type() == QEvent::Paint && shows() ? 1 : 0;
        return false;
    }
};

TEST_F(DcaPluginTest, ConsoleChangesOfAnyChannelRepaintTheirGrid)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CGrid* in = inputGrid();
    PaintCounter inPaints;
    inPaints.shows = [in] { return in->valueAt(2, 63) == 1; };
    in->installEventFilter(&inPaints);
    // The last column, far from the channel the grid's own address names.
    ASSERT_TRUE(programSession().console().changeOnConsole(kInputDCA, 0, 63, 0x84));
    EXPECT_TRUE(TestWait::waitUntil([] { return value(kInputDCA, 63) == 0x84; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return inPaints.paints > 0; }));
    EXPECT_EQ(in->valueAt(7, 63), 1);
    EXPECT_EQ(in->valueAt(0, 63), 0);
    in->removeEventFilter(&inPaints);

    // Stereo channels 1 and 3 have no column: the grid repaints, showing
    // nothing set.
    CGrid* out = outputGrid();
    PaintCounter outPaints;
    // The condition holds once both stereo values are in memory, so any paint it counts comes
    // after them.
    outPaints.shows = [] { return value(kStereoDCA, 1) == 0xC0 && value(kStereoDCA, 3) == 0x80; };
    out->installEventFilter(&outPaints);
    ASSERT_TRUE(programSession().console().changeOnConsole(kStereoDCA, 0, 1, 0xC0));
    ASSERT_TRUE(programSession().console().changeOnConsole(kStereoDCA, 0, 3, 0x80));
    EXPECT_TRUE(TestWait::waitUntil([&] { return outPaints.paints > 0; }));
    // Every output cell stays 0, since stereo 1 and 3 map to no column.
    for (int column = 0; column < 34; ++column)
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(out->valueAt(row, column), 0) << column << "," << row;
    out->removeEventFilter(&outPaints);
}

TEST_F(DcaPluginTest, TheCursorAtTheLastInputColumnScrollsOnlyTheChannels)
{
    ASSERT_NE(open(true), nullptr);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* inBar = child<QScrollArea>("dcag_in_grid_view")->horizontalScrollBar();
    auto* outBar = child<QScrollArea>("dcag_out_grid_view")->horizontalScrollBar();
    ASSERT_GT(inBar->maximum(), 0);
    ASSERT_EQ(inBar->value(), 0);
    auto* name = child<QWidget>("dcag_in_name3");
    auto* clear = child<QWidget>("dcag_in_clear3");
    const QPoint namePlace = name->mapTo(window, QPoint());
    const QPoint clearPlace = clear->mapTo(window, QPoint());

    CGrid* grid = inputGrid();
    grid->setFocus();
    // 63 Right presses from column 0 reach the last column, 63.
    for (int i = 0; i < 63; ++i)
        QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->cursorCell(), QPoint(63, 0));
    // Only the input view scrolls to its end. The output view stays at 0, and the name and clear
    // widgets keep their window positions.
    EXPECT_EQ(inBar->value(), inBar->maximum());
    EXPECT_EQ(outBar->value(), 0);
    EXPECT_EQ(name->mapTo(window, QPoint()), namePlace);
    EXPECT_EQ(clear->mapTo(window, QPoint()), clearPlace);
    // The header scrolls with the grid.
    auto* header = child<QWidget>("dcag_in_label");
    // The header is 928 wide and the grid 926, both at x 0 in their parent, so the header's right
    // edge lies two pixels further right.
    EXPECT_EQ(header->mapTo(window, QPoint()).x() + header->width(),
              grid->mapTo(window, QPoint()).x() + grid->width() + 2);
}

TEST_F(DcaPluginTest, TheInputHeaderFollowsThePairMode)
{
    ASSERT_NE(open(true), nullptr);
    auto* header = child<StateDisplayWidget>("dcag_in_label");
    // The header value follows kSetupPairMode on channel 0 right after each write, without
    // waiting.
    EXPECT_EQ(header->value(), 0);
    write(kSetupPairMode, 0, 1);
    EXPECT_EQ(header->value(), 1);
    write(kSetupPairMode, 0, 0);
    EXPECT_EQ(header->value(), 0);
}

} // namespace
