/*
 * Implements IUnknown counting; the only interface offered is IID_IUnknown, with a reference added
 * for the caller.
 */
#include "host/synccontext.h"

HResult SyncContext::QueryInterface(CFUUIDBytes iid, void** out)
{
    if (!out)
        return kNullPointer;
    if (iid == CFUUIDBytes::fromUuid(IID_IUnknown)) {
        AddRef();
        *out = static_cast<IUnknown*>(this);
        return kOk;
    }
    *out = nullptr;
    return kNoInterface;
}

long SyncContext::AddRef()
{
    return m_count.fetch_add(1) + 1;
}

long SyncContext::Release()
{
    const long count = m_count.fetch_sub(1) - 1;
    // The last Release deletes the object, so it must not be used after that.
    if (count == 0)
        delete this;
    return count;
}
