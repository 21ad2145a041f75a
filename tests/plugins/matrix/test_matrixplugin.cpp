// The matrix plug-in as the host loads it: its editor description (for any
// index: the add-on does not look at it), the window it makes and the
// window's editor interface.

#include "tests/plugins/common/plugintestsupport.h"

#include <QScrollArea>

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

    long error = -1;
    QWidget* other = addOn->GP_create(2, &error);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(other->windowTitle(), QStringLiteral("MATRIX"));
    delete other;
}

TEST_F(MatrixPluginTest, MakesAWindowOfEightStripsThatKeepsItsMask)
{
    QWidget* made = open(false);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(qobject_cast<QScrollArea*>(made), nullptr);
    EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(made->objectName().isEmpty());
    EXPECT_EQ(made->size(), QSize(314, 649));
    for (int s = 1; s <= 8; ++s)
        EXPECT_NE(made->findChild<QWidget*>(QStringLiteral("ChannelStrip%1").arg(s)), nullptr) << s;

    IEditorExtensions* ext = extensions();
    ASSERT_NE(ext, nullptr);
    QVariant state;
    EXPECT_EQ(ext->ppd_save(&state), kOk);
    EXPECT_EQ(state.toUInt(), 0xFFFFFFFFu);
    const QVariant stereoCollapsed(0xFFFFFFFFu & ~(1u << 6));
    EXPECT_EQ(ext->ppd_load(&stereoCollapsed), kOk);
    ASSERT_EQ(ext->ppd_save(&state), kOk);
    EXPECT_EQ(state.toUInt(), 0xFFFFFFBFu);
    EXPECT_EQ(made->height(), 649 - 43);
    EXPECT_EQ(ext->EX_execute(), kNotImplemented);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(ext->EX_module(&module), kOk);
    EXPECT_EQ(module, addOn);
}

} // namespace
