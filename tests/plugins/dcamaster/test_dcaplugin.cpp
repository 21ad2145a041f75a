// The DCA master plug-in as the host loads it: its editor description (index
// 1 only), the window it makes for any index and the window's editor
// interface.

#include "tests/plugins/common/plugintestsupport.h"

#include <QScrollArea>

namespace {

using namespace PluginTest;

const QUuid kDcaEditor(QStringLiteral("{BA017FF8-2A53-42CA-B39C-E56EA927E017}"));

class DcaPluginTest : public AddOnTest {
protected:
    DcaPluginTest() : AddOnTest(QStringLiteral(RX8C_DCAMASTER_PLUGIN)) {}
};

TEST_F(DcaPluginTest, DescribesTheDcaWindowForIndexOneOnly)
{
    long error = -1;
    EXPECT_EQ(addOn->GP_editorCount(&error), 1);
    TGP_Information* info = addOn->GP_inforamtion(1, &error);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(info->editorId(), kDcaEditor);
    ASSERT_NE(info->title, nullptr);
    EXPECT_EQ(*info->title, QStringLiteral("DCA"));
    EXPECT_EQ(info->shortcut, nullptr);
    ASSERT_NE(info->menuPath, nullptr);
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]DCA"));
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 209);
    EXPECT_EQ(info->flags, 0x8000);
    EXPECT_STREQ(info->winCtrlName, "DCA_____");
    EXPECT_EQ(addOn->GP_releaseInformation(info), kOk);

    for (int index : {2, 0}) {
        error = kOk;
        EXPECT_EQ(addOn->GP_inforamtion(index, &error), nullptr) << index;
        EXPECT_EQ(error, kFailure) << index;
    }
    // The window is made whatever the index.
    error = -1;
    QWidget* other = addOn->GP_create(2, &error);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(other->windowTitle(), QStringLiteral("DCA"));
    delete other;
}

TEST_F(DcaPluginTest, MakesAWindowOfEightStrips)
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
