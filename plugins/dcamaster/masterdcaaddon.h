#pragma once
// MasterDCAAddOn: the add-on of the DCA master plug-in. One editor, the
// modeless "DCA" window; it keeps neither the memory API nor the client
// services. Its window is made for any index.

#include "plugins/common/ceditoraddon.h"

class MasterDCAAddOn : public CEditorAddOn {
public:
    // BA017FF8-2A53-42CA-B39C-E56EA927E017
    static const Vx_GUID guid;

    MasterDCAAddOn();

protected:
    // A MasterDCAIEditorExtensions without a name, deleted when closed, for
    // any index.
    QWidget* createWindow(int editor) override;
};
