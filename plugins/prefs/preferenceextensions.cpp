/*
 * Joins the preference form to the stateless editor-window protocol: memapi answers with the
 * protocol's bound API, and binding runs postInitialize before the protocol's own binding.
 */
#include "plugins/prefs/preferenceextensions.h"

PreferenceExtensions::PreferenceExtensions(IGenericEditorPluginInterface* owner, QWidget* parent, const char* name,
                                           Qt::WindowFlags fl)
    : Preference(parent, name, fl)
    , CStatelessWindowExtensions(this, owner, kNotImplemented)
{
}

PreferenceExtensions::~PreferenceExtensions() = default;

IMemAPI* PreferenceExtensions::memapi() const
{
    return boundMemApi();
}

HResult PreferenceExtensions::bindWindow(IMemAPI& api)
{
    postInitialize();
    return CStatelessWindowExtensions::bindWindow(api);
}
