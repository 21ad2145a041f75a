/*
 * Serves the host one shared, reference-counted factory that makes a new memory API for each
 * request. instance() creates the factory under the singleton lock with a use count of 1, or gives
 * the existing one another reference; Release drops one and, at zero, clears the singleton pointer
 * before deleting the factory. existing() reads the pointer without adding a reference, so its
 * caller must not release it.
 */
#include "mixcore/link/corvomemapifactory.h"

#include "mixcore/link/comprintf.h"
#include "mixcore/link/corvoimemapi.h"
#include "platform/deskutil/interlocked.h"

#include <QMutex>

#include <new>

namespace {

// Guards the singleton pointer: its creation and its last release.
QMutex& singletonLock()
{
    static QMutex lock;
    return lock;
}

CorvoMemAPIFactory* s_factory = nullptr;

} // namespace

CorvoMemAPIFactory::~CorvoMemAPIFactory()
{
    COMPRINTF("CorvoMemAPIFactory::~CorvoMemAPIFactory()");
}

HResult CorvoMemAPIFactory::QueryInterface(CFUUIDBytes iid, void** out)
{
    if (!out)
        return kNoInterface;
    *out = nullptr;
    // Only the memory-API interface is answered; any other id returns kNoInterface with *out
    // already null.
    if (!(iid == CFUUIDBytes::fromUuid(IID_IMemAPI)))
        return kNoInterface;
    // Each request makes a further memory API, owned by the caller; the
    // factory keeps no pointer to it.
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    if (!api)
        return kFailure;
    *out = static_cast<IMemAPI*>(api);
    return kOk;
}

long CorvoMemAPIFactory::AddRef()
{
    // InterlockedExchangeAdd returns the count before the addition, so a factory at 1 returns 2.
    return InterlockedExchangeAdd(&m_useCount, 1) + 1;
}

long CorvoMemAPIFactory::Release()
{
    QMutexLocker locker(&singletonLock());
    const long count = InterlockedExchangeAdd(&m_useCount, -1) - 1;
    // The pointer is cleared while the lock is still held, so instance() cannot hand out a factory
    // that is about to be deleted; the delete runs after unlocking.
    if (count == 0) {
        if (s_factory == this)
            s_factory = nullptr;
        locker.unlock();
        delete this;
    }
    return count;
}

CorvoMemAPIFactory* CorvoMemAPIFactory::instance()
{
    QMutexLocker locker(&singletonLock());
    if (!s_factory)
        s_factory = new (std::nothrow) CorvoMemAPIFactory;
    else
        s_factory->AddRef();
    return s_factory;
}

CorvoMemAPIFactory* CorvoMemAPIFactory::existing()
{
    QMutexLocker locker(&singletonLock());
    return s_factory;
}

extern "C" IUnknown* MemAPI_Factory()
{
    return CorvoMemAPIFactory::instance();
}
