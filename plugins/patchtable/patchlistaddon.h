#pragma once
// PatchListAddOn: the add-on of the patch list plug-in. One editor, the
// modeless "PatchList Editor" window; it keeps the client services, which
// the window does not use.

#include "plugins/common/cpatchaddon.h"

class PatchListAddOn : public CPatchAddOn {
public:
    // 79454F45-1FE1-41D1-9EF6-3684D7FB48CA
    static const Vx_GUID guid;

    PatchListAddOn();

protected:
    QWidget* createWindow(int editor) override;
};
