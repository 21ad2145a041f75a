// The matrix plug-in as the host loads it: its editor description (for any
// index: the add-on does not look at it), the window it makes and the
// window's editor interface.

#include "tests/plugins/common/plugintestsupport.h"

namespace {

using namespace PluginTest;

const QUuid kMatrixEditor(QStringLiteral("{A10B8F09-8960-4E7F-998D-EC4BE8E35FC5}"));

class MatrixPluginTest : public AddOnTest {
protected:
    MatrixPluginTest() : AddOnTest(QStringLiteral(RX8C_MATRIX_PLUGIN)) {}
};

TEST_F(MatrixPluginTest, DescribesTheMatrixWindowForEveryIndex)
{
    expectOneEditor(addOn, {.editor = kMatrixEditor,
                            .title = QStringLiteral("MATRIX"),
                            .menuPath = QStringLiteral("&Windows[/]MATRIX"),
                            .menuGroup = 300,
                            .menuOrder = 207,
                            .flags = 0x8080,
                            .winCtrlName = "MATRIX__",
                            .anyIndex = true});

    expectWindowForOtherIndex(addOn, 2, QStringLiteral("MATRIX"));
}

TEST_F(MatrixPluginTest, MakesAWindowOfEightStripsThatKeepsItsMask)
{
    QWidget* made = open(false);
    ASSERT_NO_FATAL_FAILURE(expectStripWindow(QSize(314, 649), 8));

    // The layer mask it is given is the one it keeps, and the window shrinks
    // by the collapsed layer.
    IEditorExtensions* ext = extensions();
    QVariant state;
    const QVariant stereoCollapsed(0xFFFFFFFFu & ~(1u << 6));
    EXPECT_EQ(ext->ppd_load(&stereoCollapsed), kOk);
    ASSERT_EQ(ext->ppd_save(&state), kOk);
    EXPECT_EQ(state.toUInt(), 0xFFFFFFBFu);
    EXPECT_EQ(made->height(), 649 - 43);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(ext->EX_module(&module), kOk);
    EXPECT_EQ(module, addOn);
}

} // namespace
