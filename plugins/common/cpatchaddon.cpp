#include "plugins/common/cpatchaddon.h"

HResult CPatchAddOn::GP_initialize(IMemAPI* api, IClientServices* services)
{
    m_services = services;
    return CEditorAddOn::GP_initialize(api, services);
}

IClientServices* CPatchAddOn::servicesOf(IGenericEditorPluginInterface* addOn)
{
    auto* patchAddOn = dynamic_cast<CPatchAddOn*>(addOn);
    return patchAddOn ? patchAddOn->clientServices() : nullptr;
}
