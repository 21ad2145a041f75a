/*
 * Registers the plug-in's two editors, a main view and an additional view, with the host under one
 * identifier, and builds a window when the host asks for one. createWindow makes a
 * selectedChannelIEditorExtensions and locks it for editor 2. It ties four library buttons to
 * library helpers and keeps the channel and EQ helpers on the window. It then connects the channel
 * pair button and the numbered send pair buttons to the window's pairing-dialog slots.
 */
#include "plugins/chanedit/selectedchanneladdon.h"

#include "plugins/chanedit/selectedchannelieditorextensions.h"
#include "plugins/common/libhelper.h"
#include "platform/host/editorids.h"

namespace {

// The main view carries the default flag bit and 0x0080; the additional
// view has the default bit cleared.
const EditorDescription kEditors[] = {
    {.title = "Selected Channel",
     .shortcut = "Ctrl+3",
     .menuPath = "&Windows[/]Selected Channel[/]Main View",
     .menuGroup = 300,
     .menuOrder = 300,
     .flags = 0x8080,
     .winCtrlName = "SEL_CH__"},
    {.title = "Selected Channel",
     .menuPath = "&Windows[/]Selected Channel[/]Additional View",
     .menuGroup = 300,
     .menuOrder = 301,
     .flags = 0x4000},
};

} // namespace

const Vx_GUID selectedChannelAddOn::guid {0x95304B36, 0x33F5, 0x4803, 0xB8, 0xD7, 0x8D, 0xFF, 0xC9, 0xE2, 0xC2, 0x2B};

selectedChannelAddOn::selectedChannelAddOn()
    : CEditorAddOn("selectedChannelAddOn", guid, kEditors)
{
}

QWidget* selectedChannelAddOn::createWindow(int editor)
{
    if (editor != 1 && editor != 2)
        return nullptr;
    auto* window = new selectedChannelIEditorExtensions(editor == 2, this, nullptr, nullptr);
    using NSLibraryCommon::libHelper;
    IClientServices* services = clientServices();
    // Only the channel and EQ helpers are handed to the window, because showLib switches their
    // page with the channel kind; the gate and compressor pages stay fixed.
    window->setChLibHelper(libHelper::createAndConnect(window, services, window->csLibraryButton,
                                                       static_cast<unsigned char>(LibraryPage::InputChannel)));
    libHelper::createAndConnect(window, services, window->gateLibraryButton,
                                static_cast<unsigned char>(LibraryPage::Gate));
    libHelper::createAndConnect(window, services, window->compLibraryButton,
                                static_cast<unsigned char>(LibraryPage::Compressor));
    window->setEqLibHelper(libHelper::createAndConnect(window, services, window->eqLibraryButton,
                                                       static_cast<unsigned char>(LibraryPage::InputEQ)));
    QObject::connect(window->pair_button, SIGNAL(clicked()), window, SLOT(invokePairingDialog()));
    // Odd sends 1, 3, … 23 give twelve look-ups; a send without a pair button returns null and is
    // skipped.
    for (int send = 1; send <= 23; send += 2)
        if (COnOffButton* button = window->channel2pairButton(send))
            QObject::connect(button, SIGNAL(clicked()), window, SLOT(invokeNumberedPairingDialog()));
    return window;
}
