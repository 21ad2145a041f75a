#include "plugins/monitorcue/cuesoloieditorextensions.h"

CueSoloIEditorExtensions::CueSoloIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                   const char* name, Qt::WindowFlags fl)
    : CueSolo(parent, name, fl)
    , CStatelessWindowExtensions(this, addOn, kFailure)
{
}

CueSoloIEditorExtensions::~CueSoloIEditorExtensions() = default;

IMemAPI* CueSoloIEditorExtensions::memapi() const
{
    return boundMemApi();
}

HResult CueSoloIEditorExtensions::bindWindow(IMemAPI& api)
{
    // The notifiers of an earlier binding would otherwise be bound to this
    // memory API with the rest of the window, and then made a second time.
    dropNotifiers();
    return CStatelessWindowExtensions::bindWindow(api);
}

void CueSoloIEditorExtensions::onPostInitialize(IMemAPI&)
{
    postInitialize();
}
