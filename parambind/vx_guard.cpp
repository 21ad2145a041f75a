#include "parambind/vx_guard.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "parambind/imemapi.h"
#include "parambind/tmemproxybasic.h"

#include <QMutex>
#include <QList>
#include <QSet>

namespace {

// Every guard alive, so that a memory API that goes away can cut its queued
// refreshes loose, and the queue of refreshes with its marshalled call's
// state. Nothing else is locked while it is held.
QMutex s_guardsLock;
QSet<Vx_Guard*> s_guards;
QList<Vx_Guard*> s_queue;

// The queue's marshalled call. While one is on its way no other is posted;
// one that is freed unrun (its dispatcher went away) lets the next refresh
// post anew, which then also runs the refreshes it left queued.
class QueuedRefreshCall : public TMarshallEvent {
public:
    QueuedRefreshCall()
        : TMarshallEvent(nullptr, &Vx_Guard::refreshQueued_bridge)
    {
    }
    ~QueuedRefreshCall() override;
};
const QueuedRefreshCall* s_postedCall = nullptr;

QueuedRefreshCall::~QueuedRefreshCall()
{
    QMutexLocker locker(&s_guardsLock);
    if (s_postedCall == this)
        s_postedCall = nullptr;
}

} // namespace

Vx_Guard::Vx_Guard(QObject* value, IMemAPI* api, TMemProxyBasic* proxy)
    : m_value(value)
    , m_proxy(proxy ? proxy : dynamic_cast<TMemProxyBasic*>(value))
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

void Vx_Guard::queue(Vx_Guard* guard)
{
    if (!guard)
        return;
    QueuedRefreshCall* call = nullptr;
    {
        QMutexLocker locker(&s_guardsLock);
        s_queue.append(guard);
        if (!s_postedCall)
            s_postedCall = call = new QueuedRefreshCall;
    }
    if (call)
        CMarshallDispatcher::post(call);
}

void Vx_Guard::refreshQueued_bridge(QObject*)
{
    QList<Vx_Guard*> queued;
    {
        QMutexLocker locker(&s_guardsLock);
        queued.swap(s_queue);
        // Refreshes queued from now on come with a call of their own.
        s_postedCall = nullptr;
    }
    for (Vx_Guard* guard : std::as_const(queued)) {
        guard->refresh();
        delete guard;
    }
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
    // The guarded pointer tells whether the value still exists.
    if (TMemProxyBasic* value = m_value ? m_proxy : nullptr) {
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
