/*
 * Registers one editor, "DCA", under the Windows menu with its group, order, default flags and
 * control name. createWindow ignores the editor number and always returns a new
 * MasterDCAIEditorExtensions bound to this add-on.
 */
#include "plugins/dcamaster/masterdcaaddon.h"

#include "plugins/dcamaster/masterdcaieditorextensions.h"

namespace {

const EditorDescription kEditors[] = {
    {.title = "DCA",
     .menuPath = "&Windows[/]DCA",
     .menuGroup = 300,
     .menuOrder = 209,
     .flags = kEditorFlagsDefault,
     .winCtrlName = "DCA_____"},
};

} // namespace

const Vx_GUID MasterDCAAddOn::guid {0xBA017FF8, 0x2A53, 0x42CA, 0xB3, 0x9C, 0xE5, 0x6E, 0xA9, 0x27, 0xE0, 0x17};

MasterDCAAddOn::MasterDCAAddOn()
    : CEditorAddOn("MasterDCAAddOn", guid, kEditors)
{
}

QWidget* MasterDCAAddOn::createWindow(int)
{
    return new MasterDCAIEditorExtensions(this);
}

RX8C_EDITOR_PLUGIN(MasterDCAAddOn);
