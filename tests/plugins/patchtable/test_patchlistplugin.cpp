// The patch list plug-in as the host sees it: the built module is loaded and
// driven through its exported factory, its add-on and its window's editor
// interface; the form and its rows of an unbound window.

#include "tests/plugins/patchtable/patchlisttestsupport.h"

#include "platform/host/editorplugin.h"

#include <QVariant>

#include <gtest/gtest.h>

namespace {

using namespace PatchListTest;

// Fixture that only passes the module path from the build definition RX8C_PATCHTABLE_PLUGIN to
// PatchPluginTest; the tests then reach the add-on, open() and the child lookups through the base
// class.
class PatchListPluginTest : public PatchPluginTest {
protected:
    PatchListPluginTest()
        : PatchPluginTest(QStringLiteral(RX8C_PATCHTABLE_PLUGIN))
    {
    }
};

TEST_F(PatchListPluginTest, DescribesOneModelessEditorThatKeepsNothing)
{
    PluginTest::expectOneEditor(addOn, {kPatchListEditor, QStringLiteral("PatchList Editor"), std::nullopt, 2900, 2900, 0});
    // Editor numbers other than the one described must each give no window and report kFailure;
    // error starts as kOk, so a call that leaves it untouched fails the check.
    for (int editor : {2, 0, -1}) {
        long error = kOk;
        EXPECT_EQ(addOn->GP_create(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
    }
    // Asserted so that the extension query below never runs on a null window.
    ASSERT_NE(open(), nullptr);
    // ppd_save and ppd_load store and read nothing and answer 0.
    PluginTest::expectModelessWindow(addOn->GP_extension(window, nullptr), addOn, kOk);
}

TEST_F(PatchListPluginTest, TheFormHoldsItsWholeFrame)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("PatchList"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("PatchList"));
    // The smallest window shows the whole 730 x 508 frame.
    EXPECT_GE(window->minimumWidth(), 732);
    EXPECT_GE(window->minimumHeight(), 508);
    const struct {
        const char* name;
        QSize size;
        QColor colour;
    } frames[] = {
        {"Base", {730, 508}, {67, 68, 78}},
        {"inputFrame", {410, 432}, {31, 32, 42}},
        {"outputFrame", {286, 432}, {31, 32, 42}},
    };
    // Only each frame's size is checked here.
    for (const auto& f : frames) {
        auto* frame = child<QFrame>(f.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->size(), f.size) << f.name;
    }
    auto* input = child<QFrame>("inputFrame");
    auto* output = child<QFrame>("outputFrame");
    ASSERT_TRUE(input && output);
    // Strict: x + width is the first pixel past the input panel, so the two panels may neither
    // touch nor overlap.
    EXPECT_LT(input->x() + input->width(), output->x()) << "input panel left of the output panel";
    // Both buttons are checked alike.
    for (const char* name : {"importButton", "exportButton"}) {
        auto* button = child<COnOffButton>(name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
        EXPECT_EQ(button->property("nSubImages").toInt(), 3) << name;
    }
}

// Rows fill columns of 24 downwards from (1, 1) of their panel, 12 pixels
// between columns and 2 between cells: 24/24/16 input cells of 128 x 16,
// 24/19 output cells of 136 x 16, all inside their panel.
TEST_F(PatchListPluginTest, RowsStandInColumnsInsideTheirPanels)
{
    ASSERT_NE(open(), nullptr);
    const struct {
        const char* cell;
        const char* panel;
        int count;
        QSize size;
    } kinds[] = {{"baseFrameIn", "inputFrame", 64, {128, 16}}, {"baseFrameOut", "outputFrame", 43, {136, 16}}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.cell);
        auto* panel = child<QFrame>(k.panel);
        ASSERT_NE(panel, nullptr);
        // The position formula below depends on cells() returning the rows in row order.
        const QList<QFrame*> rows = cells(*window, k.cell);
        ASSERT_EQ(rows.size(), k.count);
        for (int i = 0; i < k.count; ++i) {
            EXPECT_EQ(rows[i]->size(), k.size) << i;
            const QPoint at = rows[i]->mapTo(panel, QPoint());
            // Column i / 24 steps right by the cell width plus 12, and row i % 24 steps down by 16
            // + 2; input row 63 gives column 2 at x = 1 + 2 * 140 = 281 and y = 1 + 15 * 18 = 271,
            // whose cell ends at 409, inside the 410-wide panel.
            EXPECT_EQ(at, QPoint(1 + (i / 24) * (k.size.width() + 12), 1 + (i % 24) * 18)) << i;
            // Containment of the whole rect also checks the right and bottom edges, which the
            // position check alone does not.
            EXPECT_TRUE(panel->rect().contains(QRect(at, k.size))) << i;
        }
    }
}

TEST_F(PatchListPluginTest, InputRowsBindTheirPatchAndWaitForThePairMode)
{
    ASSERT_NE(open(), nullptr);
    const struct {
        int row;
        const char* address;
    } rows[] = {{0, "00kPatchInInput/kPatchIn"}, {15, "0fkPatchInInput/kPatchIn"}, {63, "3fkPatchInInput/kPatchIn"}};
    for (const auto& r : rows) {
        QFrame* cell = inputCell(*window, r.row);
        ASSERT_NE(cell, nullptr);
        auto* popup = cell->findChild<CPopup*>(QStringLiteral("busPopup"));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->namedAddress(), QLatin1String(r.address));
        EXPECT_EQ(popup->tableId(), 15);
        auto* label = cell->findChild<CLabelDisplay*>(QStringLiteral("chDisplay"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->text().isEmpty()) << "labelled before the pair mode is known";
        auto* name = cell->findChild<CNameEditor*>(QStringLiteral("nameEditor"));
        ASSERT_NE(name, nullptr);
        // The name editor takes at most four characters.
        EXPECT_EQ(name->maxLength(), 4);
        EXPECT_EQ(name->focusPolicy(), Qt::ClickFocus);
        EXPECT_FALSE(name->dragEnabled());
    }
}

TEST_F(PatchListPluginTest, OutputRowsAreLabelledAndColouredByBus)
{
    ASSERT_NE(open(), nullptr);
    const struct {
        int row;
        const char* label;
        QColor colour;
    } rows[] = {
        {64, "MIX 1", {255, 150, 0}},    {72, "MIX 9", {255, 150, 0}},   {73, "MIX10", {255, 150, 0}},
        {87, "MIX24", {255, 150, 0}},    {88, "MTRX 1", {255, 150, 0}},  {99, "ST BR", {255, 150, 0}},
        {100, "MONITOR L", Qt::white},   {102, "MONITOR C", Qt::white},  {103, "TALKBACK", Qt::white},
        {104, "OSC", Qt::white},         {106, "CUE R", Qt::white},
    };
    // Output rows 64 to 87 carry MIX 1 to MIX24 (row minus 63), with a space before single digits
    // only. Rows 100 and above switch from orange to white.
    for (const auto& r : rows) {
        QFrame* cell = outputCell(*window, r.row);
        ASSERT_NE(cell, nullptr) << r.row;
        EXPECT_NE(cell->findChild<CPopup*>(QStringLiteral("busPopupOut")), nullptr) << r.row;
        auto* label = cell->findChild<CLabelDisplay*>(QStringLiteral("chDisplayOut"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QLatin1String(r.label)) << r.row;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), r.colour) << r.row;
        // The unnamed lookup takes the first popup in the cell. It must have an empty address
        // because this window is not bound.
        auto* popup = cell->findChild<CPopup*>();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->namedAddress().isEmpty());
        EXPECT_EQ(popup->tableId(), 25);
    }
}

} // namespace
