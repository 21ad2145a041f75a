#pragma once
// PreferenceAddOn: the add-on of the preference plug-in. One editor, the
// modeless preference window under Windows > Utility > Preference; every
// editor number makes that window. The add-on keeps neither the memory API
// nor the client services.

#include "plugins/common/ceditoraddon.h"

class PreferenceAddOn : public CEditorAddOn {
public:
    // 32FED999-12EF-4F8B-B511-0E59689452B8
    static const Vx_GUID guid;

    PreferenceAddOn();

protected:
    QWidget* createWindow(int editor) override;
};
