// The DCA master plug-in as the host loads it: its editor description (index
// 1 only), the window it makes for any index and the window's editor
// interface.

#include "tests/plugins/common/plugintestsupport.h"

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
    expectWindowForOtherIndex(addOn, 2, QStringLiteral("DCA"));
}

TEST_F(DcaMasterPluginTest, MakesAWindowOfEightStrips)
{
    ASSERT_NE(open(false), nullptr);
    expectStripWindow(QSize(314, 265), 8);
}

} // namespace
