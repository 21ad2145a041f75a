/*
 * Gives the host the window's IEditorExtensions side by a dynamic cast.
 */
#include "plugins/common/csafegridaddon.h"

#include <QWidget>

IEditorExtensions* CSafeGridAddOn::GP_extension(QWidget* window, long* error)
{
    if (error)
        *error = kOk;
    return dynamic_cast<IEditorExtensions*>(window);
}
