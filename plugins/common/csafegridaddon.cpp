#include "plugins/common/csafegridaddon.h"

#include <QWidget>

HResult CSafeGridAddOn::GP_initialize(IMemAPI*, IClientServices* services)
{
    m_services = services;
    return kOk;
}

IEditorExtensions* CSafeGridAddOn::GP_extension(QWidget* window, long* error)
{
    if (error)
        *error = kOk;
    return dynamic_cast<IEditorExtensions*>(window);
}
