#include "plugins/dcagroup/dcaaddon.h"

#include "plugins/dcagroup/dcaieditorextensions.h"

namespace {

// No menu entry of its own (the host lists it under Windows > All Editors);
// otherwise the record's defaults: menu group and order 2900 and the default
// flag bit.
const EditorDescription kEditors[] = {
    {.title = "DCA Assign"},
};

} // namespace

const Vx_GUID DCAAddOn::guid {0xA0C5F605, 0x06AE, 0x42A5, 0xBC, 0x95, 0x36, 0xF4, 0xEF, 0xB7, 0xD5, 0x63};

DCAAddOn::DCAAddOn()
    : CEditorAddOn("DCAAddOn", guid, kEditors)
{
}

QWidget* DCAAddOn::createWindow(int editor)
{
    if (editor != 1)
        return nullptr;
    return new DCAIEditorExtensions(this, nullptr, "DCAMuteGroupAssign");
}

RX8C_EDITOR_PLUGIN(DCAAddOn);
