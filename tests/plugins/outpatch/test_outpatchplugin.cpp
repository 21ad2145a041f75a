// The output patch plug-in as the host sees it: the built module is loaded
// and driven through its exported factory, its add-on and its window's
// editor interface; the form and the patch grid of an unbound window; the
// library button's request to the host.

#include "tests/plugins/outpatch/outpatchtestsupport.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "platform/host/editorplugin.h"

#include <QFrame>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

using namespace OutPatchTest;

// Runs every test against the built module named by RX8C_OUTPATCH_PLUGIN.
class OutPatchPluginTest : public PatchPluginTest {
protected:
    OutPatchPluginTest()
        : PatchPluginTest(QStringLiteral(RX8C_OUTPATCH_PLUGIN))
    {
    }
};

TEST_F(OutPatchPluginTest, DescribesOneEditorWithoutMenuPathOrFlags)
{
    // The add-on lists exactly one editor, named "OutputPatch Editor", with no menu path.
    PluginTest::expectOneEditor(addOn, {kOutputPatchEditor, QStringLiteral("OutputPatch Editor"), std::nullopt, 2900, 2900, 0});
    // GP_create rejects each of these editor numbers by returning null and setting kFailure; since
    // the error starts at kOk, the check shows the call wrote it.
    for (int editor : {2, 0, -1}) {
        long error = kOk;
        EXPECT_EQ(addOn->GP_create(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
    }
    EXPECT_EQ(addOn->GP_uiEvent(0), kOk);
}

TEST_F(OutPatchPluginTest, TheWindowKeepsNoStateAndIsNotModal)
{
    ASSERT_NE(open(), nullptr);
    expectStatelessModelessWindow();
}

TEST_F(OutPatchPluginTest, TheFormAndItsPatchGrid)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("O_Patch"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Output Patch"));
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    // The form may grow but must never be smaller than 685 by 521.
    EXPECT_GE(window->width(), 685);
    EXPECT_GE(window->height(), 521);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(67, 68, 78));

    auto* setup = window->findChild<QFrame*>(QStringLiteral("setupGroup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->size(), QSize(73, 31));
    auto* library = setup->findChild<COnOffButton*>(QStringLiteral("libraryButton"));
    ASSERT_NE(library, nullptr);
    // The 52 by 15 button sits inside the 73 by 31 setup frame, reaching 63 across and 23 down.
    EXPECT_EQ(library->geometry(), QRect(11, 8, 52, 15));
    EXPECT_EQ(library->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(library->isCheckable());
    // Three sub-images match the library picture below: 45 pixels high in 3 rows gives 15 per
    // image, the button's height.
    EXPECT_EQ(library->property("nSubImages").toInt(), 3);
    EXPECT_TRUE(library->text().isEmpty());
    auto* site = window->findChild<QFrame*>(QStringLiteral("patchSite"));
    ASSERT_NE(site, nullptr);

    auto* grid = site->findChild<CGrid*>();
    ASSERT_NE(grid, nullptr);
    // The grid takes the focus for the whole window.
    EXPECT_EQ(grid->rows(), 43);
    EXPECT_EQ(grid->cols(), 110);
    EXPECT_EQ(window->focusProxy(), grid);
    // Effect inputs take only the mixes.
    for (int row : {24, 30, 42})
        for (int column : {88, 95, 103})
            EXPECT_TRUE(grid->isCellDisabled(row, column)) << row << "," << column;
    // Only the 16 effect-input columns 88 to 103 of the non-mix rows are disabled: row 23, the
    // last mix row, and the neighbouring columns 87 and 104 stay enabled.
    EXPECT_FALSE(grid->isCellDisabled(23, 88));
    EXPECT_FALSE(grid->isCellDisabled(24, 87));
    EXPECT_FALSE(grid->isCellDisabled(42, 104));
}

TEST_F(OutPatchPluginTest, TheLibraryButtonAsksForTheOutputPatchLibrary)
{
    ASSERT_NE(open(), nullptr);
    expectLibraryPage(8);
}

TEST(OutPatchPictures, TheHeadersFitTheGrid)
{
    // Each header picture's expected size and row count, with rows as the number of sub-images
    // stacked in it.
    const struct {
        const char* name;
        QSize size;
        int rows;
    } pictures[] = {
        {"rx8c_ptch_bak_output_corner.png", QSize(120, 48), 1},
        {"rx8c2_optch_upperframe.png", QSize(1593, 48), 1},
        {"rx8c_ptch_bak_output_row_headings.png", QSize(120, 663), 1},
        {"rx8c_ptch_bak_output_setup.png", QSize(73, 31), 1},
        {"rx8c_ptch_nsw_library.png", QSize(52, 45), 3},
    };
    for (const auto& p : pictures) {
        const PictureInfo info = CPictureKit::info(QLatin1String(p.name));
        EXPECT_EQ(info.size, p.size) << p.name;
        EXPECT_EQ(info.rows, p.rows) << p.name;
        EXPECT_FALSE(CPictureKit::picture(QLatin1String(p.name)).isNull()) << p.name;
    }
    // The ball has to fit inside a 13-pixel cell.
    const PictureInfo ball = CPictureKit::info(QStringLiteral("rx8c_ptch_bal_blue.png"));
    EXPECT_LE(ball.size.width(), 13);
    EXPECT_LE(ball.size.height(), 13);

    // The grid's own columns: 13 pixels with lines of 1 and 2 pixels.
    QWidget parent;
    // A bare grid with the window's 110 columns and 43 rows must come out exactly as wide as the
    // upper frame and as tall as the row headings.
    CGrid grid(&parent);
    grid.setVerCount(110);
    grid.setHorCount(43);
    grid.setGridHeights(QStringLiteral("2,2,2,4,").repeated(11));
    EXPECT_EQ(QSize(grid.gridWidth(), grid.gridHeight()), QSize(1593, 663));
    // The column labels drawn in the upper frame must line up with the grid's 110 columns.
    EXPECT_EQ(misplacedColumnLabels(QStringLiteral("rx8c2_optch_upperframe.png"), 110), QStringList());
}

} // namespace
