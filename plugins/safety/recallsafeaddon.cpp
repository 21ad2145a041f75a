#include "plugins/safety/recallsafeaddon.h"

#include "plugins/safety/outputisolationsetupieditorextensions.h"
#include "plugins/safety/recallsafeieditorextensions.h"

namespace {

// No menu entries of their own. The isolation dialog adds the flag bits
// 0x1400 (0x94000000 in the 32-bit word) to the default: a dialog that the
// recall-safe window opens, which the host leaves out of All Editors.
const EditorDescription kEditors[] = {
    {.title = "RecallSafe Editor"},
    {.title = "Output Isolation Setup", .flags = 0x9400},
};

} // namespace

const Vx_GUID RecallSafeAddOn::guid {0x6DB05177, 0x93B1, 0x4D19, 0xB4, 0xB0, 0x8D, 0x8B, 0x12, 0x60, 0xAC, 0x5E};

RecallSafeAddOn::RecallSafeAddOn()
    : CSafeGridAddOn("RecallSafeAddOn", guid, kEditors)
{
}

QWidget* RecallSafeAddOn::createWindow(int editor)
{
    switch (editor) {
    case 1:
        return new RecallSafeIEditorExtensions(this);
    case 2:
        return new OutputIsolationSetupIEditorExtensions;
    default:
        return nullptr;
    }
}

RX8C_EDITOR_PLUGIN(RecallSafeAddOn);
