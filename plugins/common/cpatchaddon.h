#pragma once
// CPatchAddOn: the add-on of a patch window plug-in, whose client services
// (kept by the base) the windows' library buttons and their focus handling
// use.

#include "plugins/common/ceditoraddon.h"

class CPatchAddOn : public CEditorAddOn {
public:
    // The services kept by the add-on when it is a CPatchAddOn; else null.
    static IClientServices* servicesOf(IGenericEditorPluginInterface* addOn);

protected:
    using CEditorAddOn::CEditorAddOn;
};
