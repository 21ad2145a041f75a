#pragma once
// SystemSetupIEditorExtensions: the one editor of the setup plug-in, the
// System Setup dialog as the host drives it. Binding keeps the memory API
// and hands the stored ports to the MIDI proxy (after the host has prepared
// its ports); EX_execute runs the dialog, which then deletes itself. "Set
// Default" saves the whole preference store as the user's defaults.

#include "platform/host/editorplugin.h"
#include "plugins/setup/systemsetup.h"

class SystemSetupIEditorExtensions : public SystemSetup, public IEditorExtensions {
    Q_OBJECT

public:
    // Modal, with the given parent, name and window flags; services may be
    // null.
    SystemSetupIEditorExtensions(IClientServices* services, QWidget* parent = nullptr, const char* name = nullptr,
                                 Qt::WindowFlags fl = {});
    ~SystemSetupIEditorExtensions() override;

    // Nothing to carry: 0.
    HResult ppd_save(QVariant* state) override;
    HResult ppd_load(const QVariant* state) override;
    // Binds the dialog (nothing for a null API); 0.
    HResult EX_postInitialize(IMemAPI* api) override;
    // Runs the dialog; 0 once it has closed.
    HResult EX_execute() override;
    // The dialog does not hand back its plug-in: null and 0x80000008.
    HResult EX_module(IGenericEditorPluginInterface** out) override;

    // The texts "Set Default" shows.
    static QString successText();
    static QString failureText();

public slots:
    // Shows the help of the editor, when the host has client services.
    void invokeHelp();
    // Stores the dialog's choices at once and saves the whole store as the
    // user's defaults, keeping the console-file folder as it was; tells the
    // user whether that worked.
    void performSetDefault();

private:
    IClientServices* m_services;
};
