#include "plugins/outpatch/outputpatchaddon.h"

#include "platform/host/editorids.h"
#include "plugins/common/libhelper.h"
#include "plugins/outpatch/outputpatchieditorextensions.h"

namespace {

// No menu entry of its own (the host lists it under All Editors) and no
// flag set.
const EditorDescription kEditors[] = {
    {.title = "OutputPatch Editor", .flags = 0},
};

} // namespace

const Vx_GUID OutputPatchAddOn::guid {0x5BDE2640, 0x6FD6, 0x45AB, 0xB5, 0x01, 0x6A, 0x53, 0x2D, 0x93, 0x24, 0xFF};

OutputPatchAddOn::OutputPatchAddOn()
    : CPatchAddOn("OutputPatchAddOn", guid, kEditors)
{
}

QWidget* OutputPatchAddOn::createWindow(int editor)
{
    if (editor != 1)
        return nullptr;
    auto* window = new OutputPatchIEditorExtensions(this);
    NSLibraryCommon::libHelper::createAndConnect(window, clientServices(), window->libraryButton,
                                                 static_cast<unsigned char>(LibraryPage::OutputPatch));
    return window;
}

RX8C_EDITOR_PLUGIN(OutputPatchAddOn);
