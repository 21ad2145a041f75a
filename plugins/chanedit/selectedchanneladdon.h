#pragma once
// selectedChannelAddOn: the add-on of the selected-channel plug-in. Two
// editors share its identifier: the main view (editor 1), which follows the
// console's selected channel, and the additional view (editor 2), locked to
// a channel of its own and kept in the host's session.

#include "plugins/common/ceditoraddon.h"

class IClientServices;

class selectedChannelAddOn : public CEditorAddOn {
public:
    // 95304B36-33F5-4803-B8D7-8DFFC9E2C22B
    static const Vx_GUID guid;

    selectedChannelAddOn();


protected:
    // Editor 1 or 2: a window locked for editor 2, with the library buttons
    // tied to the library manager and the pair buttons to the pairing
    // dialog. Any other editor: none.
    QWidget* createWindow(int editor) override;
};
