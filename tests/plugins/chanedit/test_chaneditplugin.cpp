// The selected-channel plug-in as the host sees it: the built module is
// loaded and driven through its exported factory, its add-on and its
// windows' editor interface.

#include "tests/plugins/chanedit/chanedittestsupport.h"
#include "tests/plugins/common/pluginmodule.h"

#include "mixwidgets/controls/conoffbutton.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>

namespace {

// The editor identifier both views report; each description's editorId() is compared against it.
const QUuid kSelectedChannel(QStringLiteral("{95304B36-33F5-4803-B8D7-8DFFC9E2C22B}"));

// Looks up the factory exported by the built module named by RX8C_CHANEDIT_PLUGIN; every fixture's
// SetUp asks PluginModule for its add-on through it.
Rx8c2FactoryFunction factory()
{
    return PluginModule::factory(RX8C_CHANEDIT_PLUGIN);
}

class ChaneditPlugin : public ::testing::Test {
protected:
    // The ASSERTs stop a test before any call goes through a null or uninitialized add-on. The
    // recording services are handed in here, so later checks can read the host requests, such as
    // the library-manager start.
    void SetUp() override
    {
        addOn = PluginModule::newAddOn(factory());
        ASSERT_NE(addOn, nullptr);
        ASSERT_EQ(addOn->GP_initialize(nullptr, &services), kOk);
    }
    // Windows are deleted before the add-on is terminated and released, so none outlives the
    // module that made it. A window that already deleted itself leaves a null QPointer, and
    // deleting null does nothing.
    void TearDown() override
    {
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
        // SetUp can stop at its first ASSERT with addOn still null; this guard keeps TearDown from
        // calling through it.
        if (addOn) {
            EXPECT_EQ(addOn->GP_terminate(), kOk);
            EXPECT_EQ(addOn->Release(), 0);
        }
    }

    // Every result is recorded, including the null one for a bad editor number, so TearDown
    // deletes each window once.
    QWidget* create(int editor, long* error)
    {
        QWidget* window = addOn->GP_create(editor, error);
        windows << window;
        return window;
    }

    ChaneditTest::RecordingServices services;
    IGenericEditorPluginInterface* addOn = nullptr;
    // QPointer instead of raw pointers, because a window closed during a test deletes itself and
    // must not be deleted again.
    QList<QPointer<QWidget>> windows;
};

TEST_F(ChaneditPlugin, DescribesTheMainAndTheAdditionalView)
{
    long error = -1;
    EXPECT_EQ(addOn->GP_editorCount(&error), 2);
    EXPECT_EQ(error, kOk);

    TGP_Information* main = addOn->GP_inforamtion(1, &error);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(main->editorId(), kSelectedChannel);
    ASSERT_NE(main->title, nullptr);
    EXPECT_EQ(*main->title, QStringLiteral("Selected Channel"));
    ASSERT_NE(main->shortcut, nullptr);
    EXPECT_EQ(*main->shortcut, QKeySequence(Qt::CTRL | Qt::Key_3));
    ASSERT_NE(main->menuPath, nullptr);
    EXPECT_EQ(*main->menuPath, QStringLiteral("&Windows[/]Selected Channel[/]Main View"));
    EXPECT_EQ(main->menuGroup, 300);
    EXPECT_EQ(main->menuOrder, 300);
    EXPECT_EQ(main->flags, 0x8080);
    EXPECT_STREQ(main->winCtrlName, "SEL_CH__");
    EXPECT_EQ(addOn->GP_releaseInformation(main), kOk);

    // Unlike the main view, this description comes from GP_rawInformation; it is handed back
    // through GP_releaseInformation in the same way.
    TGP_Information* additional = addOn->GP_rawInformation(2, &error);
    ASSERT_NE(additional, nullptr);
    EXPECT_EQ(additional->editorId(), kSelectedChannel);
    EXPECT_EQ(*additional->title, QStringLiteral("Selected Channel"));
    EXPECT_EQ(additional->shortcut, nullptr);
    EXPECT_EQ(*additional->menuPath, QStringLiteral("&Windows[/]Selected Channel[/]Additional View"));
    EXPECT_EQ(additional->menuGroup, 300);
    EXPECT_EQ(additional->menuOrder, 301);
    EXPECT_EQ(additional->flags, 0x4000);
    EXPECT_STREQ(additional->winCtrlName, "");
    EXPECT_EQ(addOn->GP_releaseInformation(additional), kOk);

    // Editor numbers 0 and 3 lie on each side of the valid range 1 to 2. error is reset to kOk
    // first, so a kFailure can only come from the call.
    for (int editor : {0, 3}) {
        error = kOk;
        EXPECT_EQ(addOn->GP_inforamtion(editor, &error), nullptr);
        EXPECT_EQ(error, kFailure) << editor;
    }
}

TEST_F(ChaneditPlugin, MakesTheWindowOfEachView)
{
    long error = -1;
    QWidget* main = create(1, &error);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(main->objectName(), QStringLiteral("selectedChannel"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Selected Channel"));
    EXPECT_EQ(main->parentWidget(), nullptr);
    EXPECT_TRUE(main->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(main->minimumSize(), QSize(825, 670));
    EXPECT_EQ(main->maximumSize(), QSize(825, 670));

    QWidget* locked = create(2, &error);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->windowTitle(), QStringLiteral("Selected Channel [Locked]"));

    // Any other number is a failure.
    error = kOk;
    EXPECT_EQ(create(3, &error), nullptr);
    EXPECT_EQ(error, kFailure);

    // GP_extension answers only for a window this add-on made; the plain QWidget below gets null
    // and kFailure.
    IEditorExtensions* extensions = addOn->GP_extension(main, &error);
    ASSERT_NE(extensions, nullptr);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(extensions->EX_execute(), kNotImplemented);
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(extensions->EX_module(&module), kOk);
    EXPECT_EQ(module, addOn);
    QWidget foreign;
    EXPECT_EQ(addOn->GP_extension(&foreign, &error), nullptr);
    EXPECT_EQ(error, kFailure);
    EXPECT_EQ(addOn->GP_selectSubId(main, 1), kNotImplemented);

    // The window's channel property answers 0 while it has no channel.
    EXPECT_EQ(main->property("channel"), QVariant(0));
    // Its library button asks the host for the library manager.
    main->show();
    auto* library = ChaneditTest::child<COnOffButton>(main, "eqLibraryButton");
    ASSERT_NE(library, nullptr);
    library->click();
    // Exactly one start request must reach the recording services, for the library manager's
    // editor with sub-id 5.
    ASSERT_EQ(services.starts.size(), 1u);
    EXPECT_EQ(services.starts[0].editor, libraryManagerEditorGuid);
    EXPECT_EQ(services.starts[0].subId, 5);
}

TEST_F(ChaneditPlugin, AClosedWindowDeletesItself)
{
    // A null error pointer is accepted by GP_create.
    QPointer<QWidget> window = create(1, nullptr);
    ASSERT_NE(window, nullptr);
    window->show();
    window->close();
    // With WA_DeleteOnClose, close() only posts a deferred delete; flushing DeferredDelete events
    // runs it now, which turns the QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
