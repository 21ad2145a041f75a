#include "plugins/monitorcue/cuesoloaddon.h"

#include "plugins/monitorcue/cuesoloieditorextensions.h"

namespace {

// Under Windows > Monitor; the record's default flag bit 0x8000 (the flag
// mask 0x80000000 of the 32-bit word, as the 16-bit field holds it).
const EditorDescription kEditors[] = {
    {.title = "CueSolo", .menuPath = "&Windows[/]Monitor[/]Cue/Solo", .menuGroup = 300, .menuOrder = 1501},
};

} // namespace

const Vx_GUID CueSoloAddOn::guid {0x6744A940, 0x1A3E, 0x43BC, 0xA6, 0xE9, 0x43, 0x82, 0x92, 0xA6, 0x1B, 0x02};

CueSoloAddOn::CueSoloAddOn()
    : CPagelessEditorAddOn("CueSoloAddOn", guid, kEditors)
{
}

QWidget* CueSoloAddOn::createWindow(int editor)
{
    if (editor != 1)
        return nullptr;
    return new CueSoloIEditorExtensions(this);
}

RX8C_EDITOR_PLUGIN(CueSoloAddOn);
