/*
 * Registers the input insert patch add-on with the host through RX8C_EDITOR_PLUGIN, giving
 * CPatchAddOn its name, its fixed GUID and a one-entry editor table. createWindow builds the patch
 * window for editor 1 and ties its library button to the client services and the input patch
 * library page.
 */
#include "plugins/inpatch/inputinsertpatchaddon.h"

#include "platform/host/editorids.h"
#include "plugins/common/libhelper.h"
#include "plugins/inpatch/inputinsertpatchieditorextensions.h"

namespace {

// No menu entry of its own (the host lists it under All Editors) and no
// flag set.
const EditorDescription kEditors[] = {
    {.title = "InputInsert Editor", .flags = 0},
};

} // namespace

const Vx_GUID InputInsertPatchAddOn::guid {0xD7B66394, 0x322B, 0x490E, 0xA0, 0x63, 0xC8, 0x8A, 0xE1, 0xE4, 0xD3, 0x6F};

InputInsertPatchAddOn::InputInsertPatchAddOn()
    : CPatchAddOn("InputInsertPatchAddOn", guid, kEditors)
{
}

QWidget* InputInsertPatchAddOn::createWindow(int editor)
{
    // The table's single entry is editor 1; any other number gives null.
    if (editor != 1)
        return nullptr;
    auto* window = new InputInsertPatchIEditorExtensions(this);
    NSLibraryCommon::libHelper::createAndConnect(window, clientServices(), window->libraryButton,
                                                 static_cast<unsigned char>(LibraryPage::InputPatch));
    return window;
}

RX8C_EDITOR_PLUGIN(InputInsertPatchAddOn);
