/*
 * Registers the time-code counter as a plug-in with a single editor. kEditors supplies that
 * editor's title, shortcut, menu place, flags and window code, and guid gives the add-on its
 * identity. When the host asks for editor 1, createWindow builds the counter window bound to this
 * add-on.
 */
#include "plugins/timecode/timedisplayaddon.h"

#include "plugins/timecode/timedisplayieditorextensions.h"

namespace {

const EditorDescription kEditors[] = {
    {.title = "Timecode Counter",
     .shortcut = "Ctrl+7",
     .menuPath = "&Windows[/]Timecode Counter",
     .menuGroup = 300,
     .menuOrder = 701,
     .flags = kEditorFlagsDefault | 0x0100,
     .winCtrlName = "TCCOUNT_"},
};

} // namespace

const Vx_GUID TimeDisplayAddOn::guid {0x7CD35050, 0xAFA6, 0x4723, 0xB3, 0xB2, 0x13, 0x5B, 0xA1, 0x34, 0x85, 0xBA};

TimeDisplayAddOn::TimeDisplayAddOn()
    : CEditorAddOn("TimeDisplayAddOn", guid, kEditors)
{
}

QWidget* TimeDisplayAddOn::createWindow(int editor)
{
    return editor == 1 ? new TimeDisplayIEditorExtensions(this) : nullptr;
}

RX8C_EDITOR_PLUGIN(TimeDisplayAddOn);
