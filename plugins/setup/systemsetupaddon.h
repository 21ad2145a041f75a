#pragma once
// SystemSetupAddOn: the add-on of the setup plug-in, with one editor, the
// modal System Setup dialog under File. It keeps the host's client services
// (the dialog's parent is the host's main window, and the dialog prepares
// the host's ports and shows its help through them); the memory API handed
// to GP_initialize is not kept.

#include "plugins/common/ceditoraddon.h"

class SystemSetupAddOn : public CEditorAddOn {
public:
    // 04C8E12A-0FF5-4A81-A648-10E8AA1B826D
    static const Vx_GUID guid;

    SystemSetupAddOn();

protected:
    // Editor 1: a new dialog over the host's main window (no parent without
    // client services or a main window).
    QWidget* createWindow(int editor) override;
};
