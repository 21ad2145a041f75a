// The input insert patch plug-in as the host sees it: the built module is
// loaded and driven through its exported factory, its add-on and its
// window's editor interface; the form and the two patch grids of an unbound
// window; the library button's request to the host; the pictures the
// window is drawn with.

#include "tests/plugins/inpatch/inpatchtestsupport.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "platform/host/editorplugin.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

using namespace InPatchTest;

class InPatchPluginTest : public PatchPluginTest {
protected:
    // Loads the plug-in module built at RX8C_INPATCH_PLUGIN, and the tests reach it through the
    // base fixture's addOn and window.
    InPatchPluginTest()
        : PatchPluginTest(QStringLiteral(RX8C_INPATCH_PLUGIN))
    {
    }
};

TEST_F(InPatchPluginTest, DescribesOneEditorWithoutMenuPathOrFlags)
{
    PluginTest::expectOneEditor(addOn,
                                {kInputInsertEditor, QStringLiteral("InputInsert Editor"), std::nullopt, 2900, 2900, 0});
    for (int editor : {2, 0, -1}) {
        long error = kOk;
        // error is preset to kOk, so each kFailure shows that GP_create itself reported the
        // refused editor numbers 2, 0 and -1.
        EXPECT_EQ(addOn->GP_create(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
    }
    EXPECT_EQ(addOn->GP_uiEvent(0), kOk);
}

TEST_F(InPatchPluginTest, TheWindowKeepsNoStateAndIsNotModal)
{
    ASSERT_NE(open(), nullptr);
    expectStatelessModelessWindow();
}

TEST_F(InPatchPluginTest, TheFormItsLampAndBothGrids)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("II_Patch"));
    EXPECT_TRUE(window->inherits("II_Patch"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Input Insert Patch"));
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    // Only lower bounds are checked, because the grid layout may make the window larger than its
    // design size.
    EXPECT_GE(window->width(), 685);
    EXPECT_GE(window->height(), 521);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(67, 68, 78));

    auto* layout = window->findChild<QGridLayout*>(QStringLiteral("II_PatchLayout"));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->spacing(), 6);
    EXPECT_EQ(layout->contentsMargins(), QMargins(11, 11, 11, 11));
    // The spacers by their places in the layout: (row, column) and size.
    const struct {
        int row;
        int column;
        QSize size;
    } spacers[] = {{0, 1, {20, 12}}, {1, 0, {190, 20}}, {1, 2, {260, 20}}, {1, 4, {12, 20}}, {2, 1, {20, 10}}};
    for (const auto& s : spacers) {
        // itemAtPosition gives null for an empty cell, and the ASSERT then ends the test instead
        // of dereferencing it.
        QLayoutItem* item = layout->itemAtPosition(s.row, s.column);
        ASSERT_NE(item, nullptr) << s.row << "," << s.column;
        ASSERT_NE(item->spacerItem(), nullptr) << s.row << "," << s.column;
        EXPECT_EQ(item->sizeHint(), s.size) << s.row << "," << s.column;
    }

    auto* vsc = window->findChild<QFrame*>(QStringLiteral("vscGroup"));
    ASSERT_NE(vsc, nullptr);
    EXPECT_EQ(vsc->size(), QSize(99, 31));
    EXPECT_EQ(layout->itemAtPosition(1, 1)->widget(), vsc);
    auto* lamp = vsc->findChild<StateDisplayWidget*>(QStringLiteral("dispVsc"));
    ASSERT_NE(lamp, nullptr);
    // The lamp is the lower 15 of the group's 31 pixels, and its two sub-images match the two
    // 15-pixel rows of the 99 by 30 tarso_iiptch_vsc.png.
    EXPECT_EQ(lamp->geometry(), QRect(0, 15, 99, 15));
    EXPECT_EQ(lamp->nSubImages(), 2);
    EXPECT_EQ(lamp->namedAddress(), QStringLiteral("00kSetupVSCOn/kVSCOn"));

    auto* setup = window->findChild<QFrame*>(QStringLiteral("setupGroup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->size(), QSize(73, 31));
    EXPECT_EQ(layout->itemAtPosition(1, 3)->widget(), setup);
    auto* library = setup->findChild<COnOffButton*>(QStringLiteral("libraryButton"));
    ASSERT_NE(library, nullptr);
    // 52 by 15 is one of the three rows of the 52 by 45 rx8c_ptch_nsw_library.png.
    EXPECT_EQ(library->geometry(), QRect(11, 8, 52, 15));
    EXPECT_EQ(library->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(library->isCheckable());

    auto* site = window->findChild<QFrame*>(QStringLiteral("patchSite"));
    ASSERT_NE(site, nullptr);
    auto* siteLayout = qobject_cast<QHBoxLayout*>(site->layout());
    ASSERT_NE(siteLayout, nullptr);
    EXPECT_EQ(siteLayout->spacing(), 10);
    const QList<CGrid*> grids = site->findChildren<CGrid*>();
    ASSERT_EQ(grids.size(), 2);
    // findChildren gives no fixed order, so the grids are told apart by column count: 130 for
    // insert-out and 166 for insert-in.
    CGrid* out = grids.at(0)->cols() == 130 ? grids.at(0) : grids.at(1);
    CGrid* in = out == grids.at(0) ? grids.at(1) : grids.at(0);
    EXPECT_EQ(out->rows(), 56);
    EXPECT_EQ(out->cols(), 130);
    EXPECT_EQ(out->namedAddress(), QStringLiteral("FEkPatchInInput/kPatchIn"));
    EXPECT_EQ(in->rows(), 56);
    EXPECT_EQ(in->cols(), 166);
    EXPECT_EQ(in->namedAddress(), QStringLiteral("FEkPatchInInsertInput/kPatchIn"));
    EXPECT_EQ(window->focusProxy(), out);
    // The insert-in grid stands right of the insert-out grid; only it shows
    // a vertical scroll bar.
    ASSERT_EQ(siteLayout->count(), 2);
    EXPECT_TRUE(siteLayout->itemAt(0)->widget()->isAncestorOf(out));
    EXPECT_TRUE(siteLayout->itemAt(1)->widget()->isAncestorOf(in));
    // A QScrollArea puts its content widget inside its viewport, so the grid's grandparent is the
    // scroll area.
    auto* outView = qobject_cast<QScrollArea*>(out->parentWidget()->parentWidget());
    ASSERT_NE(outView, nullptr);
    EXPECT_EQ(outView->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

}

TEST_F(InPatchPluginTest, TheLibraryButtonAsksForTheInputPatchLibrary)
{
    ASSERT_NE(open(), nullptr);
    expectLibraryPage(7);
}

TEST(InPatchPictures, TheHeadersFitTheGrids)
{
    // Each entry gives a picture's full size and its number of sub-image rows, which the picture
    // kit must report and be able to load.
    const struct {
        const char* name;
        QSize size;
        int rows;
    } pictures[] = {
        {"rx8c_ptch_bak_direct_corner.png", QSize(120, 48), 1},
        {"rx8c2_iiptch_l_upperframe.png", QSize(1883, 48), 1},
        {"rx8c2_iiptch_r_upperframe.png", QSize(2405, 48), 1},
        {"rx8c_ptch_bak_direct_row_headings.png", QSize(120, 864), 1},
        {"tarso_iiptch_vsc.png", QSize(99, 30), 2},
        {"rx8c_ptch_bak_output_setup.png", QSize(73, 31), 1},
        {"rx8c_ptch_nsw_library.png", QSize(52, 45), 3},
    };
    for (const auto& p : pictures) {
        const PictureInfo info = CPictureKit::info(QLatin1String(p.name));
        EXPECT_EQ(info.size, p.size) << p.name;
        EXPECT_EQ(info.rows, p.rows) << p.name;
        EXPECT_FALSE(CPictureKit::picture(QLatin1String(p.name)).isNull()) << p.name;
    }
    // The row heading is as high as 56 grid rows with lines of 2, 2, 2, 4.
    QWidget parent;
    // Repeating the four line heights 14 times gives one line per row for all 56 rows, and the
    // total must equal the 864-pixel height of the row heading picture.
    CGrid grid(&parent);
    grid.setVerCount(1);
    grid.setHorCount(56);
    grid.setGridHeights(QStringLiteral("2,2,2,4,").repeated(14));
    EXPECT_EQ(grid.gridHeight(), 864);
    // An empty list means every column label in the left and right upper frames lines up with the
    // 130 and 166 grid columns.
    EXPECT_EQ(misplacedColumnLabels(QStringLiteral("rx8c2_iiptch_l_upperframe.png"), 130), QStringList());
    EXPECT_EQ(misplacedColumnLabels(QStringLiteral("rx8c2_iiptch_r_upperframe.png"), 166), QStringList());
}

// The insert-out grid runs as the output patch grid does, sources down the
// rows and destinations across: its corner reads the same.
TEST(InPatchPictures, TheCornerReadsLikeTheOutputPatchCorner)
{
    const QImage insertOut = CPictureKit::picture(QStringLiteral("rx8c_ptch_bak_direct_corner.png")).toImage();
    const QImage output = CPictureKit::picture(QStringLiteral("rx8c_ptch_bak_output_corner.png")).toImage();
    ASSERT_FALSE(insertOut.isNull());
    // The images must match pixel for pixel, not just in size.
    EXPECT_EQ(insertOut, output);
}

} // namespace
