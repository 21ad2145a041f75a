/*
 * Registers the input meter add-on under a fixed GUID with a single editor description. Every
 * request creates a new input meter window.
 */
#include "plugins/inmeter/inputmeteraddon.h"

#include "plugins/inmeter/inputmeterieditorextensions.h"

namespace {

// Only the title: the other fields keep the record's defaults.
const EditorDescription kEditors[] = {
    {.title = "Input Meter"},
};

} // namespace

const Vx_GUID inputMeterAddOn::guid {0x42D0D534, 0x3D24, 0x44F1, 0xB6, 0x68, 0xB5, 0x59, 0xCB, 0xFC, 0x18, 0xD5};

inputMeterAddOn::inputMeterAddOn()
    : CEditorAddOn("inputMeterAddOn", guid, kEditors)
{
}

TGP_Information* inputMeterAddOn::GP_inforamtion(int, long* error)
{
    // The requested number is ignored and description 1 is always returned.
    return CEditorAddOn::GP_inforamtion(1, error);
}

QWidget* inputMeterAddOn::createWindow(int)
{
    return new inputMeterIEditorExtensions(this, nullptr, "InputMeter");
}

RX8C_EDITOR_PLUGIN(inputMeterAddOn);
