/*
 * Registers the preference plug-in's single editor as a menu entry, and answers each window
 * request with a new PreferenceExtensions whose owner is this add-on.
 */
#include "plugins/prefs/preferenceaddon.h"

#include "plugins/prefs/preferenceextensions.h"

namespace {

const EditorDescription kEditors[] = {
    {.title = "Preference",
     .menuPath = "&Windows[/]Utility[/]Preference",
     .menuGroup = 300,
     .menuOrder = 1300,
     .flags = kEditorFlagsDefault | 0x4000},
};

} // namespace

const Vx_GUID PreferenceAddOn::guid {0x32FED999, 0x12EF, 0x4F8B, 0xB5, 0x11, 0x0E, 0x59, 0x68, 0x94, 0x52, 0xB8};

PreferenceAddOn::PreferenceAddOn()
    : CEditorAddOn("PreferenceAddOn", guid, kEditors)
{
}

// The editor number is ignored, so every request makes the same kind of window.
QWidget* PreferenceAddOn::createWindow(int)
{
    return new PreferenceExtensions(this);
}

RX8C_EDITOR_PLUGIN(PreferenceAddOn);
