#include "plugins/portatt/outputportattieditorextensions.h"

OutputPortAttIEditorExtensions::OutputPortAttIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                               const char* name, Qt::WindowFlags fl)
    : OutputPortAtt(parent, name, fl)
    , CEditorWindowExtensions(this, addOn)
{
}

OutputPortAttIEditorExtensions::~OutputPortAttIEditorExtensions() = default;

IMemAPI* OutputPortAttIEditorExtensions::memapi() const
{
    return boundMemApi();
}

HResult OutputPortAttIEditorExtensions::ppd_save(QVariant*)
{
    return kFailure;
}

HResult OutputPortAttIEditorExtensions::ppd_load(const QVariant*)
{
    return kFailure;
}

HResult OutputPortAttIEditorExtensions::bindWindow(IMemAPI& api)
{
    releasePostInitialize();
    return CEditorWindowExtensions::bindWindow(api);
}

void OutputPortAttIEditorExtensions::onPostInitialize(IMemAPI&)
{
    postInitialize();
}
