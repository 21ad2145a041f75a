/*
 * Registers the output-port plug-in: one editor entry with its menu path, group and order, and a
 * factory that makes the window for editor 1 only; the macro at the end exports the add-on.
 */
#include "plugins/portatt/outputportattaddon.h"

#include "plugins/portatt/outputportattieditorextensions.h"

namespace {

const EditorDescription kEditors[] = {
    {.title = "OutputPortAtt",
     .menuPath = "&Windows[/]System[/]Output Port Att",
     .menuGroup = 300,
     .menuOrder = 1400},
};

} // namespace

const Vx_GUID OutputPortAttAddOn::guid {0x25E8C3A7, 0xE0A2, 0x4DBD, 0x94, 0x9E, 0xEA, 0x4D, 0xD8, 0x21, 0xE4, 0x61};

OutputPortAttAddOn::OutputPortAttAddOn()
    : CPagelessEditorAddOn("OutputPortAttAddOn", guid, kEditors)
{
}

QWidget* OutputPortAttAddOn::createWindow(int editor)
{
    // Any other editor number gets no window.
    if (editor != 1)
        return nullptr;
    return new OutputPortAttIEditorExtensions(this);
}

RX8C_EDITOR_PLUGIN(OutputPortAttAddOn);
