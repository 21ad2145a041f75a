#pragma once
// inputGRMeterAddOn: the add-on of the gain-reduction meter plug-in. One
// editor, the modeless gain-reduction meter window, listed under Windows >
// All Editors as "Input GR Meter"; every editor number is that editor. The
// add-on keeps neither the memory API nor the client services.

#include "plugins/common/ceditoraddon.h"

class inputGRMeterAddOn : public CEditorAddOn {
public:
    // DCDD1F33-10BB-4173-A465-C6BCCB935A7A
    static const Vx_GUID guid;

    inputGRMeterAddOn();

    // The one description, whatever the number.
    TGP_Information* GP_inforamtion(int editor, long* error) override;

protected:
    // An inputGRMeterIEditorExtensions named "InputGRMeter", for any number.
    QWidget* createWindow(int editor) override;
};
