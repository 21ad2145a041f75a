#pragma once
// CueSoloAddOn: the add-on of the cue/solo plug-in. One editor, the modeless
// "Cue/Solo" window under Windows > Monitor; the add-on keeps neither the
// memory API nor the client services. The protocol's GP_initialize is
// enough: the form's pictures load by name from the picture kit, which the
// widget library registers when it is loaded. The window has no pages to
// select.

#include "plugins/common/ceditoraddon.h"

class CueSoloAddOn : public CPagelessEditorAddOn {
public:
    // 6744A940-1A3E-43BC-A6E9-438292A61B02
    static const Vx_GUID guid;

    CueSoloAddOn();

protected:
    // Editor 1: a CueSoloIEditorExtensions named "CueSolo".
    QWidget* createWindow(int editor) override;
};
