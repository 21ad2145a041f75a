#pragma once
// inputMeterAddOn: the add-on of the input meter plug-in. One editor, the
// modeless input meter window, listed under Windows > All Editors as "Input
// Meter"; every editor number is that editor. The add-on keeps neither the
// memory API nor the client services.

#include "plugins/common/ceditoraddon.h"

class inputMeterAddOn : public CEditorAddOn {
public:
    // 42D0D534-3D24-44F1-B668-B559CBFC18D5
    static const Vx_GUID guid;

    inputMeterAddOn();

    // The one description, whatever the number.
    TGP_Information* GP_inforamtion(int editor, long* error) override;

protected:
    // An inputMeterIEditorExtensions named "InputMeter", for any number.
    QWidget* createWindow(int editor) override;
};
