// The pictures of the selected-channel window: every picture the plug-in
// names is drawn at its size and grid, the window's children get them, and
// the unbound window is kept as a picture at both scales.

#include "mixwidgets/picturekit/cpicturekit.h"
#include "plugins/chanedit/selectedchannel.h"
#include "tests/plugins/chanedit/chanedittestsupport.h"

#include <QFile>

namespace {

using ChaneditTest::child;

// The catalogue rows of the plug-in's pictures.
QStringList pluginPictures()
{
    // The catalogue comes from the Qt resource system. If it fails to open, EXPECT_TRUE records a
    // failure but the function goes on: readAll gives no data and the list comes back empty, so
    // the count check below fails too.
    QFile file(QStringLiteral(":/picturekit/pictures.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList names;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A row counts only if it has at least 11 tab-separated fields and the eleventh begins
        // with "chanedit_plugin". Its first field is the picture name. Shorter rows are skipped,
        // including the empty one after a trailing newline.
        if (fields.size() > 10 && fields[10].startsWith(QLatin1String("chanedit_plugin")))
            names << fields[0];
    }
    return names;
}

TEST(SelectedChannelPictures, EveryPictureOfThePluginIsDrawnAtItsSizeAndGrid)
{
    const QStringList names = pluginPictures();
    // The count pins how many pictures the catalogue gives the plug-in, so adding or removing one
    // means changing this number.
    EXPECT_EQ(names.size(), 159);
    for (const QString& name : names) {
        const PictureInfo info = CPictureKit::info(name);
        ASSERT_TRUE(info.isValid()) << name.toStdString();
        // Both sides must divide evenly by the grid so each cell has a whole-pixel size. For
        // example, a 62-row strip of 31-pixel cells is 1922 high, and 1922 % 62 is 0.
        EXPECT_EQ(info.size.width() % info.columns, 0) << name.toStdString();
        EXPECT_EQ(info.size.height() % info.rows, 0) << name.toStdString();
        // At scale 2.0 the pixmap has twice the pixels but a device pixel ratio of 2, so
        // deviceIndependentSize must still equal the catalogue size at both scales.
        for (qreal scale : {1.0, 2.0}) {
            const QPixmap picture = CPictureKit::picture(name, scale);
            ASSERT_FALSE(picture.isNull()) << name.toStdString();
            EXPECT_EQ(picture.deviceIndependentSize().toSize(), info.size) << name.toStdString();
        }
    }
    // The streamed message runs only when the check fails, and then lists every problem on its own
    // line.
    EXPECT_TRUE(CPictureKit::catalogueProblems().isEmpty())
        << CPictureKit::catalogueProblems().join(QLatin1Char('\n')).toStdString();
}

TEST(SelectedChannelPictures, TheShapesTheControlsCutThemInto)
{
    // Each entry pins one picture's cell size and row count. Columns are not checked here.
    const struct {
        const char* name;
        QSize cell;
        int rows;
    } shapes[] = {
        {"rx8c_slch_knb_type_left.png", {33, 31}, 62},     {"tarso_slch__knb_center_61.png", {42, 40}, 62},
        {"rx8c_slch_knb_ss_long.png", {23, 21}, 62},       {"rx8c_slch_nsw_on_green.png", {41, 11}, 4},
        {"rx8c_slch_nsw_recall.png", {41, 11}, 3},         {"rx8c_slch_nsw_vari.png", {25, 11}, 4},
        {"rx8c_slch_nsw_shelfhigh.png", {15, 14}, 3},      {"rx8c_slch_nsw_prefader_green.png", {50, 11}, 3},
        {"rx8c_slch_nsw_h_green.png", {11, 16}, 4},        {"rx8c_slch_nsw_pair_l.png", {25, 37}, 2},
        {"rx8c_slch_nsw_select_arrow_left.png", {17, 29}, 3}, {"rx8c_slch_nsw_select.png", {105, 13}, 2},
        {"rx8c_slch_lmt_input.png", {4, 202}, 1},          {"rx8c_slch_lmt_comp_gr_bak.png", {3, 69}, 1},
        {"rx8c_slch_lmt_comp.png", {3, 82}, 1},            {"rx8c_slch_bak_gate.png", {290, 196}, 1},
        {"rx8c_slch_bak_compgraph.png", {146, 113}, 2},    {"rx8c_slch_btn_eq_graph.png", {7, 7}, 9},
        {"rx8c_slch_txt_compexpand.png", {90, 9}, 4},      {"rx8c_slch_txt_matrix_labels.png", {209, 11}, 3},
        {"tarso_slch_bak.png", {825, 670}, 1},
    };
    for (const auto& shape : shapes) {
        const PictureInfo info = CPictureKit::info(QString::fromLatin1(shape.name));
        EXPECT_EQ(info.cellSize(), shape.cell) << shape.name;
        EXPECT_EQ(info.rows, shape.rows) << shape.name;
    }
}

TEST(SelectedChannelPictures, TheControlsTakeTheirPictures)
{
    selectedChannel window;
    window.show();
    // Buttons take the size of one cell of their strip.
    EXPECT_EQ(child<COnOffButton>(&window, "eqOn")->size(), QSize(41, 11));
    EXPECT_EQ(child<COnOffButton>(&window, "elink_4")->size(), QSize(11, 16));
    // The dial holds the whole strip rather than one cell: 62 cells of 33 by 31 stacked give 33 by
    // 1922.
    EXPECT_EQ(child<CDial>(&window, "eqG_1")->combinedImage().deviceIndependentSize().toSize(), QSize(33, 31 * 62));
    EXPECT_EQ(child<CMeter>(&window, "faderMeter")->meterImage().deviceIndependentSize().toSize(), QSize(4, 202));
    EXPECT_FALSE(child<CEqCurve>(&window, "Equalizer")->handleImage().isNull());
    EXPECT_FALSE(child<CFader>(&window, "stereoFader")->thumbImage().isNull());
    // The window's ground and the panels' are pictures of their own size.
    const QBrush ground = window.palette().brush(QPalette::Window);
    // 825 by 670 is the size of tarso_slch_bak.png in the table above. The window draws the
    // texture only because autoFillBackground is on.
    EXPECT_EQ(ground.texture().deviceIndependentSize().toSize(), QSize(825, 670));
    EXPECT_TRUE(window.autoFillBackground());
    auto* gate = child<QFrame>(&window, "gateGroup");
    // The gate panel gets its own 290 by 196 ground, the size listed for rx8c_slch_bak_gate.png.
    EXPECT_EQ(gate->palette().brush(QPalette::Window).texture().deviceIndependentSize().toSize(), QSize(290, 196));
    // Containers without a panel show the window's ground through.
    EXPECT_FALSE(child<QFrame>(&window, "insertGroup")->autoFillBackground());
    EXPECT_FALSE(child<QFrame>(&window, "eqLinkGroup")->autoFillBackground());
}

TEST(SelectedChannelPictures, TheUnboundWindow)
{
    selectedChannel window;
    window.show();
    // The test has no checks of its own, so any failure comes from showing the window or from
    // savePictures.
    ChaneditTest::savePictures(&window, QStringLiteral("chanedit-form"));
}

} // namespace
