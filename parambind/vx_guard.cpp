#include "parambind/vx_guard.h"

#include "parambind/imemapi.h"
#include "parambind/tmemproxybasic.h"

#include <QMutex>
#include <QSet>

namespace {

// Every guard alive, so that a memory API that goes away can cut its queued
// refreshes loose. Nothing else is locked while it is held.
QMutex s_guardsLock;
QSet<Vx_Guard*> s_guards;

} // namespace

Vx_Guard::Vx_Guard(QObject* value, IMemAPI* api)
    : m_value(value)
    , m_api(api)
{
    QMutexLocker locker(&s_guardsLock);
    s_guards.insert(this);
}

Vx_Guard::~Vx_Guard()
{
    QMutexLocker locker(&s_guardsLock);
    s_guards.remove(this);
}

void Vx_Guard::refresh_bridge(QObject* target)
{
    auto* guard = qobject_cast<Vx_Guard*>(target);
    if (!guard)
        return;
    guard->refresh();
    delete guard;
}

void Vx_Guard::forgetMemAPI(const IMemAPI* api)
{
    if (!api)
        return;
    QMutexLocker locker(&s_guardsLock);
    for (Vx_Guard* guard : std::as_const(s_guards)) {
        if (guard->m_api == api)
            guard->m_api = nullptr;
    }
}

int Vx_Guard::pendingCount()
{
    QMutexLocker locker(&s_guardsLock);
    return static_cast<int>(s_guards.size());
}

void Vx_Guard::refresh()
{
    IMemAPI* api = nullptr;
    {
        QMutexLocker locker(&s_guardsLock);
        api = m_api;
    }
    // Posting and this refresh both run under the API lock, and the counter
    // drops only after the refresh: a change that comes before the lock is
    // taken here is shown by this refresh, one that comes while it runs waits
    // for the lock and then queues the next one.
    const bool locked = api && api->MAPI_lock(true) == kOk;
    if (auto* value = dynamic_cast<TMemProxyBasic*>(m_value.data())) {
        // Nothing is shown once the memory API closes down or has gone (the
        // value could only read through a dead pointer then).
        if (api && api->MAPI_closingDown(false) != kOk)
            value->process(nullptr, 0, 0);
        value->addPendingRefresh(-1);
    }
    if (locked)
        api->MAPI_lock(false);
    if (api)
        api->MAPI_serviceFrequentTasks();
}
