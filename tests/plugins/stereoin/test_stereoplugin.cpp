// The stereo-input plug-in as the host loads it: its editor description, the
// window it makes and the window's editor interface.

#include "tests/plugins/common/plugintestsupport.h"

namespace {

using namespace PluginTest;

// Checks the stereo-input add-on as the host loads it. The fixture loads the named module, and
// each test reads the single editor it describes, refuses an editor number it does not make, and
// opens a window with four strips at a fixed size. The window's extension interface answers for
// its module.
const QUuid kStereoEditor(QStringLiteral("{957F37B6-DC40-499B-8D9F-069D930BF602}"));

class StereoPluginTest : public AddOnTest {
protected:
    StereoPluginTest() : AddOnTest(QStringLiteral(RX8C_STEREOIN_PLUGIN)) {}
};

TEST_F(StereoPluginTest, DescribesTheStInWindow)
{
    expectOneEditor(addOn, {.editor = kStereoEditor,
                            .title = QStringLiteral("ST IN"),
                            .menuPath = QStringLiteral("&Windows[/]ST IN"),
                            .menuGroup = 300,
                            .menuOrder = 204,
                            .flags = 0x8080,
                            .winCtrlName = "STIN____"});
    long error = kOk;
    // Editor number 2 must give no widget and must overwrite the kOk placed in error with
    // kFailure, so the add-on is seen to write the error itself.
    EXPECT_EQ(addOn->GP_create(2, &error), nullptr);
    EXPECT_EQ(error, kFailure);
}

TEST_F(StereoPluginTest, MakesAWindowOfFourStripsThatKeepsItsMask)
{
    QWidget* made = open(false);
    ASSERT_NO_FATAL_FAILURE(expectStripWindow(QSize(314, 817), 4));
    EXPECT_EQ(made->windowTitle(), QStringLiteral("ST IN"));
    EXPECT_EQ(made->maximumSize(), QSize(314, 817));

    IEditorExtensions* ext = extensions();
    // Loading from a null state is refused, while post-initialising with no memory API is
    // accepted. EX_module hands back the add-on itself and refuses a null out-pointer.
    EXPECT_EQ(ext->ppd_load(nullptr), kFailure);
    EXPECT_EQ(ext->EX_postInitialize(nullptr), kOk);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(ext->EX_module(&module), kOk);
    EXPECT_EQ(module, addOn);
    EXPECT_EQ(ext->EX_module(nullptr), kFailure);
}

} // namespace
