#pragma once
// AboutAddOn: the add-on of the about box. One editor, the modal about box
// under Help > Info for RX8CV2 Editor, made over the host's main window. The
// add-on keeps the host's client services to find that window.

#include "plugins/common/ceditoraddon.h"

class AboutAddOn : public CEditorAddOn {
public:
    // 918AE6B7-0813-40F8-A182-1B9DA8F14BD8
    static const Vx_GUID guid;

    AboutAddOn();

protected:
    // The about box for editor 1, filled in with the editor's name, version
    // and notice (with the build when bit 0x100 of the modifier state is held
    // as it is made); null for any other number.
    QWidget* createWindow(int editor) override;
};
