#pragma once
// MuteAddOn: the add-on of the mute-group assign plug-in. One editor, the
// modeless "Mute Assign" window; the add-on keeps neither the memory API nor
// the client services. The protocol's GP_initialize is enough: the form's
// pictures load by name from the picture kit, which the widget library
// registers when it is loaded.

#include "plugins/common/ceditoraddon.h"

class MuteAddOn : public CEditorAddOn {
public:
    // ECBC421C-A96B-47A8-860F-C6DB13313140
    static const Vx_GUID guid;

    MuteAddOn();

protected:
    // Editor 1: a MuteIEditorExtensions named "MuteGroupAssign".
    QWidget* createWindow(int editor) override;
};
