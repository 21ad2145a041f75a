/*
 * Registers the selective-recall plug-in under its identifier with one editor description. It
 * creates that editor's window when the host asks for it.
 */
#include "plugins/selrecall/selectiverecalladdon.h"

#include "plugins/selrecall/selectiverecallieditorextensions.h"

namespace {

// No menu path and the record's default flags.
const EditorDescription kEditors[] = {
    {.title = "SelectiveRecall Editor"},
};

} // namespace

const Vx_GUID SelectiveRecallAddOn::guid {0x1083A0FA, 0xFFEB, 0x4388, 0x84, 0xC3, 0xF1, 0xAF, 0x1A, 0x1B, 0xB9, 0x6D};

SelectiveRecallAddOn::SelectiveRecallAddOn()
    : CSafeGridAddOn("SelectiveRecallAddOn", guid, kEditors)
{
}

QWidget* SelectiveRecallAddOn::createWindow(int editor)
{
    // Any editor number other than 1 yields no window.
    return editor == 1 ? new SelectiveRecallIEditorExtensions(this) : nullptr;
}

RX8C_EDITOR_PLUGIN(SelectiveRecallAddOn);
