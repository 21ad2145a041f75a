/*
 * Registers the setup plug-in's one editor with the host and builds the System Setup dialog when
 * the host asks for editor 1. createWindow looks up the host's main window through the client
 * services and passes both the window and the services to the dialog, so the dialog sits over that
 * window and can use the services later.
 */
#include "plugins/setup/systemsetupaddon.h"

#include "plugins/setup/systemsetupieditorextensions.h"

namespace {

// The flag word 0xD0000000: the default bit with 0x50000000 added.
const EditorDescription kEditors[] = {
    {.title = "System Setup",
     .menuPath = "&File[/]System Setup...",
     .menuGroup = kEditorMenuGroupFile,
     .menuOrder = 500,
     .flags = 0xD000},
};

// A dialog with border, title bar and system menu.
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

const Vx_GUID SystemSetupAddOn::guid {0x04C8E12A, 0x0FF5, 0x4A81, 0xA6, 0x48, 0x10, 0xE8, 0xAA, 0x1B, 0x82, 0x6D};

SystemSetupAddOn::SystemSetupAddOn()
    : CEditorAddOn("SystemSetupAddOn", guid, kEditors)
{
}

QWidget* SystemSetupAddOn::createWindow(int editor)
{
    // Any other editor number gets no window.
    if (editor != 1)
        return nullptr;
    QWidget* parent = nullptr;
    IClientServices* services = clientServices();
    // A failed lookup discards whatever parent holds, so the dialog opens without a parent but
    // still receives the services, which may be null.
    if (!services || services->CS_mainWindow(&parent) != kOk)
        parent = nullptr;
    return new SystemSetupIEditorExtensions(services, parent, nullptr, kDialogFlags);
}

RX8C_EDITOR_PLUGIN(SystemSetupAddOn);
