#pragma once
// CLibraryAddOn: the add-on of the library manager. It offers one window
// type under eleven editors, one per library tab (editor i opens tab i - 1):
// all titled "Library" under Windows > Library, menu group 300, orders 401
// to 411, the console's window code "LIBRARY_", and the host field at
// offset 60 set to 1; the first also carries "Ctrl+4". It keeps only the
// client services (through which its windows ask for their pages) and
// registers no pictures.

#include "plugins/common/ceditoraddon.h"

class CLibraryAddOn : public CEditorAddOn {
public:
    // 2180E9EA-0D61-4604-BE33-6FCC71E6F521
    static const Vx_GUID guid;

    CLibraryAddOn();

    // 0x80000001: no user-interface events are taken.
    HResult GP_uiEvent(unsigned int event) override;
    // Turns a library manager window to tab subId - 1 (posted; a number
    // outside the tabs turns it to the first tab); 0. A null or foreign
    // window: 0x80000008.
    HResult GP_selectSubId(QWidget* window, int subId) override;

protected:
    // The library manager window "Library Window" for editors 1 to 11,
    // without a tab until one is selected; null otherwise.
    QWidget* createWindow(int editor) override;
};
