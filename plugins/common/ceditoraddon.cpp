/*
 * Implements the shared add-on protocol. Reference counting uses interlocked adds and traces each
 * change. Interface queries answer the add-on itself, and editor lookups run over the description
 * table held as a span. GP_create leaves window making to the derived createWindow and reports
 * through the optional error pointer.
 */
#include "plugins/common/ceditoraddon.h"

#include "mixcore/link/comprintf.h"
#include "platform/deskutil/interlocked.h"

#include <QWidget>

CEditorAddOn::CEditorAddOn(const char* className, const Vx_GUID& guid, std::span<const EditorDescription> editors)
    : m_className(className ? className : "CEditorAddOn")
    , m_guid(guid)
    , m_editors(editors)
{
}

CEditorAddOn::~CEditorAddOn() = default;

void CEditorAddOn::traceConstructed() const
{
    COMPRINTF("%s::%s() Constructor called - useCount: %ld", m_className, m_className, m_useCount);
}

long CEditorAddOn::useCount() const
{
    // Adding zero reads the count through the same interlocked call that changes it.
    return InterlockedExchangeAdd(const_cast<long*>(&m_useCount), 0);
}

HResult CEditorAddOn::NonDelegatingQueryInterface(CEditorAddOn* addOn, CFUUIDBytes iid, void** out)
{
    if (!out)
        return kNullPointer;
    const QUuid id = iid.toUuid();
    // Both accepted identifiers answer the same object as the plug-in interface; the added
    // reference belongs to the caller, who must Release it.
    if (addOn && (id == IID_IUnknown || id == IID_IGenericEditorPluginInterface)) {
        IGenericEditorPluginInterface* self = addOn;
        self->AddRef();
        *out = self;
        return kOk;
    }
    *out = nullptr;
    return kNoInterface;
}

HResult CEditorAddOn::QueryInterface(CFUUIDBytes iid, void** out)
{
    return NonDelegatingQueryInterface(this, iid, out);
}

long CEditorAddOn::AddRef()
{
    const long count = InterlockedExchangeAdd(&m_useCount, 1) + 1;
    COMPRINTF("%s:: AddRef() yields:%ld", m_className, count);
    return count;
}

long CEditorAddOn::Release()
{
    // The new count comes from the atomic add's return rather than a reread, so only the call that
    // reaches 0 deletes, and the trace and return never read the freed object.
    const long count = InterlockedExchangeAdd(&m_useCount, -1) - 1;
    COMPRINTF("%s::Release() yields:%ld", m_className, count);
    if (count == 0)
        delete this;
    return count;
}

HResult CEditorAddOn::GP_initialize(IMemAPI*, IClientServices* services)
{
    m_clientServices = services;
    return kOk;
}

HResult CEditorAddOn::GP_terminate()
{
    return kOk;
}

HResult CEditorAddOn::GP_uiEvent(unsigned int)
{
    return kOk;
}

long CEditorAddOn::GP_editorCount(long* error)
{
    setResult(error, kOk);
    return long(m_editors.size());
}

TGP_Information* CEditorAddOn::GP_inforamtion(int editor, long* error)
{
    // Editors are numbered from 1: with three descriptions, 1..3 map to entries 0..2, while 0 and
    // 4 fail.
    if (editor < 1 || std::size_t(editor) > m_editors.size()) {
        setResult(error, kFailure);
        return nullptr;
    }
    setResult(error, kOk);
    return newEditorInformation(m_guid, m_editors[std::size_t(editor) - 1]);
}

TGP_Information* CEditorAddOn::GP_rawInformation(int editor, long* error)
{
    IGenericEditorPluginInterface* self = this;
    return self->GP_inforamtion(editor, error);
}

HResult CEditorAddOn::GP_releaseInformation(TGP_Information* info)
{
    return deleteEditorInformation(info);
}

QWidget* CEditorAddOn::GP_create(int editor, long* error)
{
    QWidget* window = createWindow(editor);
    if (!window) {
        // An unknown editor is a failure, not a success without a window.
        setResult(error, kFailure);
        return nullptr;
    }
    // A window that has a parent is left to that parent to delete.
    if (!window->parentWidget())
        window->setAttribute(Qt::WA_DeleteOnClose);
    setResult(error, kOk);
    return window;
}

IEditorExtensions* CEditorAddOn::GP_extension(QWidget* window, long* error)
{
    IEditorExtensions* extensions = dynamic_cast<IEditorExtensions*>(window);
    setResult(error, extensions ? kOk : kFailure);
    return extensions;
}

HResult CEditorAddOn::GP_selectSubId(QWidget*, int)
{
    return kNotImplemented;
}

HResult CPagelessEditorAddOn::GP_selectSubId(QWidget*, int)
{
    return kOk;
}

void* CEditorAddOn::GP_queryInterface(const QUuid&)
{
    return nullptr;
}
