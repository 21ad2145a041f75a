/*
 * Joins the output-port form to the stateless editor-window protocol: memapi reports the bound
 * memory API, and the protocol's post-initialize step runs the form's postInitialize.
 */
#include "plugins/portatt/outputportattieditorextensions.h"

OutputPortAttIEditorExtensions::OutputPortAttIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                               const char* name, Qt::WindowFlags fl)
    : OutputPortAtt(parent, name, fl)
    , CStatelessWindowExtensions(this, addOn, kFailure)
{
}

OutputPortAttIEditorExtensions::~OutputPortAttIEditorExtensions() = default;

IMemAPI* OutputPortAttIEditorExtensions::memapi() const
{
    return boundMemApi();
}

HResult OutputPortAttIEditorExtensions::bindWindow(IMemAPI& api)
{
    // Rebinding first drops the pages, notifiers and observers made with the old memory API.
    releasePostInitialize();
    return CStatelessWindowExtensions::bindWindow(api);
}

void OutputPortAttIEditorExtensions::onPostInitialize(IMemAPI&)
{
    postInitialize();
}
