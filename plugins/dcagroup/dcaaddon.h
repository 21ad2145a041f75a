#pragma once
// DCAAddOn: the add-on of the DCA-group assign plug-in. One editor, the
// modeless "DCA Assign" window; the add-on keeps neither the memory API nor
// the client services. The protocol's GP_initialize is enough: the form's
// pictures load by name from the picture kit, which the widget library
// registers when it is loaded.

#include "plugins/common/ceditoraddon.h"

class DCAAddOn : public CEditorAddOn {
public:
    // A0C5F605-06AE-42A5-BC95-36F4EFB7D563
    static const Vx_GUID guid;

    DCAAddOn();

protected:
    // Editor 1: a DCAIEditorExtensions named "DCAMuteGroupAssign".
    QWidget* createWindow(int editor) override;
};
