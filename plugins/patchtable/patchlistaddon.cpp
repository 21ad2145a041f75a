#include "plugins/patchtable/patchlistaddon.h"

#include "plugins/patchtable/patchlistieditorextensions.h"

namespace {

// No menu entry of its own (the host lists it under All Editors) and no
// flag set.
const EditorDescription kEditors[] = {
    {.title = "PatchList Editor", .flags = 0},
};

} // namespace

const Vx_GUID PatchListAddOn::guid {0x79454F45, 0x1FE1, 0x41D1, 0x9E, 0xF6, 0x36, 0x84, 0xD7, 0xFB, 0x48, 0xCA};

PatchListAddOn::PatchListAddOn()
    : CPatchAddOn("PatchListAddOn", guid, kEditors)
{
}

QWidget* PatchListAddOn::createWindow(int editor)
{
    return editor == 1 ? new PatchListIEditorExtensions(this) : nullptr;
}

RX8C_EDITOR_PLUGIN(PatchListAddOn);
