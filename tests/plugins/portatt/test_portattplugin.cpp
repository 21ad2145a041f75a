// The output-port plug-in as the host sees it: the built module driven
// through its exported factory, its add-on and its window's editor
// interface; windows bound to the real memory API with the test console.

#include "tests/plugins/common/plugintestsupport.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "platform/host/editorplugin.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVariant>

namespace {

const QUuid kPortAttEditor(0x25E8C3A7, 0xE0A2, 0x4DBD, 0x94, 0x9E, 0xEA, 0x4D, 0xD8, 0x21, 0xE4, 0x61);

class PortAttPlugin : public PluginTest::AddOnTest {
protected:
    PortAttPlugin()
        : AddOnTest(QStringLiteral(RX8C_PORTATT_PLUGIN))
    {
    }
};

TEST_F(PortAttPlugin, DescribesOneEditorUnderWindowsSystem)
{
    PluginTest::expectOneEditor(addOn, {kPortAttEditor, QStringLiteral("OutputPortAtt"),
                                        QStringLiteral("&Windows[/]System[/]Output Port Att"), 300, 1400, 0x8000});
    for (int editor : {0, 2, -1}) {
        long error = kOk;
        EXPECT_EQ(addOn->GP_create(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
    }
}

TEST_F(PortAttPlugin, CreatesTheFixedModelessWindowThatOpensInOutputMode)
{
    long error = -1;
    window = addOn->GP_create(1, &error);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(window->objectName(), QStringLiteral("OutputPortAtt"));
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->minimumSize(), QSize(941, 436));
    EXPECT_EQ(window->maximumSize(), QSize(941, 436));
    EXPECT_EQ(addOn->GP_selectSubId(window, 1), kOk);

    IEditorExtensions* ext = extensions();
    // No private data: 0x80000008, the state left alone.
    ASSERT_NO_FATAL_FAILURE(PluginTest::expectModelessWindow(ext, addOn, kFailure));

    ASSERT_EQ(ext->EX_postInitialize(PluginTest::programSession().api()), kOk);
    const int pages = int(window->findChildren<QWidget*>(QStringLiteral("SlotAtt")).size());
    EXPECT_EQ(pages, 4);
    EXPECT_TRUE(child<COnOffButton>("displayModeOutput")->isChecked());
    EXPECT_FALSE(child<COnOffButton>("displayModeSlot")->isChecked());
    EXPECT_EQ(child<QStackedWidget>("pageStackL")->currentIndex(), 0);
    // The same memory API again does nothing.
    EXPECT_EQ(ext->EX_postInitialize(PluginTest::programSession().api()), kOk);
    EXPECT_EQ(int(window->findChildren<QWidget*>(QStringLiteral("SlotAtt")).size()), pages);

    window->show();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
