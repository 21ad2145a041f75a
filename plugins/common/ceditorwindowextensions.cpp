/*
 * Holds the editor window through a QPointer, so a deleted window reads as null. EX_postInitialize
 * binds it to the memory API once for each distinct API it is given, then hands over to the
 * derived onPostInitialize hook.
 */
#include "plugins/common/ceditorwindowextensions.h"

#include "parambind/imemapi.h"

#include <QDialog>
#include <QWidget>

CEditorWindowExtensions::CEditorWindowExtensions(QWidget* window, IGenericEditorPluginInterface* addOn)
    : m_window(window)
    , m_addOn(addOn)
{
}

CEditorWindowExtensions::~CEditorWindowExtensions() = default;

QWidget* CEditorWindowExtensions::editorWindow() const
{
    return m_window.data();
}

HResult CEditorWindowExtensions::ppd_save(QVariant*)
{
    return kOk;
}

HResult CEditorWindowExtensions::ppd_load(const QVariant*)
{
    return kOk;
}

HResult CEditorWindowExtensions::EX_postInitialize(IMemAPI* api)
{
    // A repeated call with the API already held returns at once, so the window's controls are not
    // bound a second time.
    if (api == m_api)
        return kOk;
    if (!api)
        return kFailure;
    m_api = api;
    // Binding runs before the hook, so anything the hook creates afterwards is not caught by this
    // whole-window binding; EX_postInitialize answers 0 whatever bindWindow returns.
    bindWindow(*api);
    onPostInitialize(*api);
    return kOk;
}

HResult CEditorWindowExtensions::bindWindow(IMemAPI& api)
{
    if (!m_window)
        return kFailure;
    return api.MAPI_assignServer(m_window.data(), 0);
}

void CEditorWindowExtensions::onPostInitialize(IMemAPI&)
{
}

HResult CEditorWindowExtensions::EX_execute()
{
    // The dialog's exec result is returned as the HResult, so an accepted dialog answers 1 and a
    // rejected one 0.
    if (auto* dialog = qobject_cast<QDialog*>(m_window.data()))
        return dialog->exec();
    return kNotImplemented;
}

HResult CEditorWindowExtensions::EX_module(IGenericEditorPluginInterface** out)
{
    if (!out)
        return kFailure;
    *out = m_addOn;
    return m_addOn ? kOk : kFailure;
}

CStatelessWindowExtensions::CStatelessWindowExtensions(QWidget* window, IGenericEditorPluginInterface* addOn,
                                                       HResult answer)
    : CEditorWindowExtensions(window, addOn)
    , m_answer(answer)
{
}

HResult CStatelessWindowExtensions::ppd_save(QVariant*)
{
    return m_answer;
}

HResult CStatelessWindowExtensions::ppd_load(const QVariant*)
{
    return m_answer;
}
