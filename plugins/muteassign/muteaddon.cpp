#include "plugins/muteassign/muteaddon.h"

#include "plugins/muteassign/muteieditorextensions.h"

namespace {

// No menu entry of its own; otherwise the record's defaults: menu group and
// order 2900 and the default flag bit 0x8000 (the flag mask 0x80000000 of the
// 32-bit word, as the 16-bit field holds it).
const EditorDescription kEditors[] = {
    {.title = "Mute Assign"},
};

} // namespace

const Vx_GUID MuteAddOn::guid {0xECBC421C, 0xA96B, 0x47A8, 0x86, 0x0F, 0xC6, 0xDB, 0x13, 0x31, 0x31, 0x40};

MuteAddOn::MuteAddOn()
    : CEditorAddOn("MuteAddOn", guid, kEditors)
{
}

QWidget* MuteAddOn::createWindow(int editor)
{
    if (editor != 1)
        return nullptr;
    return new MuteIEditorExtensions(this, nullptr, "MuteGroupAssign");
}

RX8C_EDITOR_PLUGIN(MuteAddOn);
