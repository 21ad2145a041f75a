/*
 * Joins the form with the stateless window extensions: memapi() answers the bound memory API, and
 * the post-initialize callback runs the form's cell binding.
 */
#include "plugins/fadermode/fadermodeassignextensions.h"

FaderModeAssignExtensions::FaderModeAssignExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                     const char* name, Qt::WindowFlags fl)
    : FaderModeAssign(parent, name, fl)
    , CStatelessWindowExtensions(this, addOn)
{
}

FaderModeAssignExtensions::~FaderModeAssignExtensions() = default;

IMemAPI* FaderModeAssignExtensions::memapi() const
{
    return boundMemApi();
}

void FaderModeAssignExtensions::onPostInitialize(IMemAPI&)
{
    postInitialize();
}
