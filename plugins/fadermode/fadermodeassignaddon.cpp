#include "plugins/fadermode/fadermodeassignaddon.h"

#include "plugins/fadermode/fadermodeassignextensions.h"

namespace {

// Under Windows > Utility; the record's default flag bit 0x8000 (the flag
// mask 0x80000000 of the 32-bit word, as the 16-bit field holds it).
const EditorDescription kEditors[] = {
    {.title = "Fader Mode Assign",
     .menuPath = "&Windows[/]Utility[/]Fader Mode Assign",
     .menuGroup = 300,
     .menuOrder = 1302},
};

} // namespace

const Vx_GUID FaderModeAssignAddOn::guid {0xC82E581C, 0x517A, 0x41AC, 0xB2, 0x62, 0xE7, 0x00, 0x26, 0xAB, 0x38, 0x37};

FaderModeAssignAddOn::FaderModeAssignAddOn()
    : CEditorAddOn("FaderModeAssignAddOn", guid, kEditors)
{
}

QWidget* FaderModeAssignAddOn::createWindow(int)
{
    return new FaderModeAssignExtensions(this);
}

RX8C_EDITOR_PLUGIN(FaderModeAssignAddOn);
