#pragma once
// The library-list add-on made in the test program, released when the
// holder goes.

#include "plugins/liblist/libtemplateaddon.h"

#include <memory>

struct AddOnRelease {
    void operator()(LibTemplateAddOn* addOn) const { addOn->Release(); }
};
using AddOnHolder = std::unique_ptr<LibTemplateAddOn, AddOnRelease>;

inline AddOnHolder makeAddOn()
{
    IUnknown* made = CEditorAddOn::construct<LibTemplateAddOn>();
    return AddOnHolder(static_cast<LibTemplateAddOn*>(
        static_cast<CEditorAddOn*>(static_cast<IGenericEditorPluginInterface*>(made))));
}
