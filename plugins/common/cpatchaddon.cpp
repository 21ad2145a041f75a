/*
 * Recovers the kept client services from a plain plug-in interface by downcast.
 */
#include "plugins/common/cpatchaddon.h"

IClientServices* CPatchAddOn::servicesOf(IGenericEditorPluginInterface* addOn)
{
    auto* patchAddOn = dynamic_cast<CPatchAddOn*>(addOn);
    return patchAddOn ? patchAddOn->clientServices() : nullptr;
}
