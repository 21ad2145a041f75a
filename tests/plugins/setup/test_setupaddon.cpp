// The setup plug-in's add-on as the host drives it: its one editor's
// description, the dialog it makes and over which window, and the answers
// of the dialog's editor protocol.

#include "tests/plugins/setup/setuptestsupport.h"

#include "plugins/setup/systemsetupaddon.h"

#include <QKeySequence>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace SetupTest;

// Holds one add-on for a test's scope: the constructor keeps what CEditorAddOn::construct returns
// and the destructor calls Release on it, so each AddOn pairs one construction with one release.
struct AddOn {
    AddOn() : addOn(static_cast<SystemSetupAddOn*>(CEditorAddOn::construct<SystemSetupAddOn>())) {}
    ~AddOn() { addOn->Release(); }
    SystemSetupAddOn* addOn;
};

TEST(SystemSetupAddOn, DescribesOneEditorUnderFile)
{
    AddOn a;
    long error = 0;
    EXPECT_EQ(a.addOn->GP_editorCount(&error), 1);
    // Editors are numbered from 1: index 1 is the only one described, and the loop below checks
    // that 0 and 2 on either side give null with kFailure.
    TGP_Information* info = a.addOn->GP_inforamtion(1, &error);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->editorId(), QUuid(QStringLiteral("{04C8E12A-0FF5-4A81-A648-10E8AA1B826D}")));
    EXPECT_EQ(*info->title, QStringLiteral("System Setup"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&File[/]System Setup..."));
    EXPECT_EQ(info->shortcut, nullptr);
    EXPECT_EQ(info->menuGroup, 100);
    EXPECT_EQ(info->menuOrder, 500);
    EXPECT_EQ(info->flags, 0xD000); // the flag word 0xD0000000
    EXPECT_EQ(info->winCtrlName[0], '\0');
    a.addOn->GP_releaseInformation(info);
    for (int editor : {0, 2}) {
        // The error is reset before each call, so each expectation sees only that call's code.
        error = 0;
        EXPECT_EQ(a.addOn->GP_inforamtion(editor, &error), nullptr);
        EXPECT_EQ(error, long(kFailure));
        error = 0;
        EXPECT_EQ(a.addOn->GP_create(editor, &error), nullptr);
        EXPECT_EQ(error, long(kFailure));
    }
}

TEST(SystemSetupAddOn, TheDialogIsModalOverTheHostsMainWindow)
{
    Services services;
    QWidget mainWindow;
    services.mainWindow = &mainWindow;
    // Each pass builds a fresh add-on: with services the dialog's parent is their main window,
    // without them it has none.
    for (const bool withServices : {true, false}) {
        AddOn a;
        EXPECT_EQ(a.addOn->GP_initialize(nullptr, withServices ? &services : nullptr), kOk);
        // The error starts at -1 so the check below shows that GP_create wrote 0.
        long error = -1;
        QWidget* window = a.addOn->GP_create(1, &error);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(error, 0);
        auto* dialog = dynamic_cast<SystemSetupIEditorExtensions*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->parentWidget(), withServices ? &mainWindow : nullptr);
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowTitleHint);
        EXPECT_EQ(a.addOn->GP_extension(window, &error), static_cast<IEditorExtensions*>(dialog));

        // EX_module is handed a pointer that holds the add-on; it fails and sets that pointer to
        // null.
        IGenericEditorPluginInterface* module = a.addOn;
        EXPECT_EQ(dialog->EX_module(&module), kFailure);
        EXPECT_EQ(module, nullptr);
        // The dialog keeps no state: save and load both succeed and leave the 7 untouched.
        QVariant state(7);
        EXPECT_EQ(dialog->ppd_save(&state), kOk);
        EXPECT_EQ(dialog->ppd_load(&state), kOk);
        EXPECT_EQ(state, QVariant(7));
        delete window;
    }
    // A host without a main window: no parent.
    services.mainWindow = nullptr;
    AddOn a;
    // Here the services' CS_mainWindow answers kFailure with a null window, and GP_create gets no
    // error pointer.
    a.addOn->GP_initialize(nullptr, &services);
    QWidget* window = a.addOn->GP_create(1, nullptr);
    EXPECT_EQ(window->parentWidget(), nullptr);
    delete window;
}

TEST(SystemSetupAddOn, BindingPreparesTheHostsPortsAndHandsThemTheStoredOnes)
{
    Fixture f;
    const QUuid stored = TMIDITransport::portUuid(QStringLiteral("Synth A"));
    f.store.PQ_setValue(Pref::InputPort, stored.toString());
    // The proxy starts on another port, so a call to MP_setPorts shows up as a change.
    f.proxy.input = f.proxy.output = TMIDITransport::portUuid(QStringLiteral("Other"));
    int setPortsWhenPrepared = -1;
    // Records how many MP_setPorts calls had been made when CS_preparePorts ran; 0 means the ports
    // were prepared before any were set.
    f.services.onPrepare = [&f, &setPortsWhenPrepared] { setPortsWhenPrepared = int(f.proxy.setPortsCalls.size()); };
    f.open();
    EXPECT_EQ(setPortsWhenPrepared, 0) << "prepared first";
    ASSERT_EQ(f.proxy.setPortsCalls.size(), 1);
    // Only the stored input reaches the proxy; with no output stored, the output id is null.
    EXPECT_EQ(f.proxy.setPortsCalls[0], qMakePair(stored, QUuid()));
    // A second binding binds nothing again.
    EXPECT_EQ(f.dialog->EX_postInitialize(&f.api), kOk);
    EXPECT_EQ(f.dialog->memApi(), &f.api);
    EXPECT_EQ(f.dialog->colorList()->count(), 8);

    // Without client services the ports are left alone.
    SystemSetupIEditorExtensions alone(nullptr);
    alone.EX_postInitialize(&f.api);
    EXPECT_EQ(f.proxy.setPortsCalls.size(), 2);
}

} // namespace
