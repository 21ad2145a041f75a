#pragma once
// CPatchAddOn: the add-on of a patch window plug-in. It keeps the client
// services given to GP_initialize, which the windows' library buttons and
// their focus handling use.

#include "plugins/common/ceditoraddon.h"

class CPatchAddOn : public CEditorAddOn {
public:
    // Keeps the client services; 0.
    HResult GP_initialize(IMemAPI* api, IClientServices* services) override;
    IClientServices* clientServices() const { return m_services; }
    // The services kept by the add-on when it is a CPatchAddOn; else null.
    static IClientServices* servicesOf(IGenericEditorPluginInterface* addOn);

protected:
    using CEditorAddOn::CEditorAddOn;

private:
    IClientServices* m_services = nullptr;
};
