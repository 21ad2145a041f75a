// The DCA master plug-in as the host loads it: its editor description (index
// 1 only), the window it makes for any index and the window's editor
// interface.

#include "tests/plugins/common/plugintestsupport.h"

#include <QScrollArea>

namespace {

using namespace PluginTest;

const QUuid kDcaEditor(QStringLiteral("{BA017FF8-2A53-42CA-B39C-E56EA927E017}"));

class DcaMasterPluginTest : public AddOnTest {
protected:
    DcaMasterPluginTest() : AddOnTest(QStringLiteral(RX8C_DCAMASTER_PLUGIN)) {}
};

TEST_F(DcaMasterPluginTest, DescribesTheDcaWindowForIndexOneOnly)
{
    expectOneEditor(addOn, {.editor = kDcaEditor,
                            .title = QStringLiteral("DCA"),
                            .menuPath = QStringLiteral("&Windows[/]DCA"),
                            .menuGroup = 300,
                            .menuOrder = 209,
                            .flags = 0x8000,
                            .winCtrlName = "DCA_____"});

    // The window is made whatever the index.
    long error = -1;
    QWidget* other = addOn->GP_create(2, &error);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(other->windowTitle(), QStringLiteral("DCA"));
    delete other;
}

TEST_F(DcaMasterPluginTest, MakesAWindowOfEightStrips)
{
    QWidget* made = open(false);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(qobject_cast<QScrollArea*>(made), nullptr);
    EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(made->objectName().isEmpty());
    EXPECT_EQ(made->size(), QSize(314, 265));
    for (int s = 1; s <= 8; ++s)
        EXPECT_NE(made->findChild<QWidget*>(QStringLiteral("ChannelStrip%1").arg(s)), nullptr) << s;
    IEditorExtensions* ext = extensions();
    ASSERT_NE(ext, nullptr);
    QVariant state;
    EXPECT_EQ(ext->ppd_save(&state), kOk);
    EXPECT_EQ(state.toUInt(), 0xFFFFFFFFu);
    EXPECT_EQ(ext->EX_execute(), kNotImplemented);
}

} // namespace
