/*
 * Registers the gain-reduction meter add-on under a fixed GUID with a single editor description.
 * Every window request gets a new meter window.
 */
#include "plugins/grmeter/inputgrmeteraddon.h"

#include "plugins/grmeter/inputgrmeterieditorextensions.h"

namespace {

// Only the title: the other fields keep the record's defaults.
const EditorDescription kEditors[] = {
    {.title = "Input GR Meter"},
};

} // namespace

const Vx_GUID inputGRMeterAddOn::guid {0xDCDD1F33, 0x10BB, 0x4173, 0xA4, 0x65, 0xC6, 0xBC, 0xCB, 0x93, 0x5A, 0x7A};

inputGRMeterAddOn::inputGRMeterAddOn()
    : CEditorAddOn("inputGRMeterAddOn", guid, kEditors)
{
}

TGP_Information* inputGRMeterAddOn::GP_inforamtion(int, long* error)
{
    // The requested number is ignored and description 1 is always returned.
    return CEditorAddOn::GP_inforamtion(1, error);
}

QWidget* inputGRMeterAddOn::createWindow(int)
{
    return new inputGRMeterIEditorExtensions(this, nullptr, "InputGRMeter");
}

RX8C_EDITOR_PLUGIN(inputGRMeterAddOn);
