#include "guiserver/cmarshalldispatcher.h"

#include "guiserver/cappserver.h"
#include "guiserver/tmarshallevent.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

namespace {

// Guards CAppServer::s_marshallDispatcher between posters on any thread and
// its creation and deletion on the GUI thread. Nothing else is locked while
// it is held.
QMutex s_dispatcherLock;

} // namespace

CMarshallDispatcher::CMarshallDispatcher() = default;

CMarshallDispatcher::~CMarshallDispatcher() = default;

bool CMarshallDispatcher::event(QEvent* event)
{
    if (TMarshallEvent::isMarshallType(event->type())) {
        // Only a real marshalled call is run; a foreign event that happens to
        // use one of its types is consumed like any other user event.
        if (auto* call = dynamic_cast<TMarshallEvent*>(event))
            call->process();
        return true;
    }
    if (event->type() >= QEvent::User)
        return true;
    return QObject::event(event);
}

void CMarshallDispatcher::post(TMarshallEvent* event)
{
    if (!event)
        return;
    QMutexLocker locker(&s_dispatcherLock);
    if (!CAppServer::s_marshallDispatcher || !QCoreApplication::instance()) {
        locker.unlock();
        delete event;
        return;
    }
    QCoreApplication::postEvent(CAppServer::s_marshallDispatcher, event);
}

void CMarshallDispatcher::ensureInstance()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMutexLocker locker(&s_dispatcherLock);
    if (CAppServer::s_marshallDispatcher)
        return;
    auto* dispatcher = new CMarshallDispatcher;
    // Marshalled calls run on the GUI thread also when the first usage of the
    // server is taken on another thread.
    if (dispatcher->thread() != app->thread())
        dispatcher->moveToThread(app->thread());
    CAppServer::s_marshallDispatcher = dispatcher;
    qAddPostRoutine(release_marshalling_object);
}

void release_marshalling_object()
{
    CMarshallDispatcher* dispatcher = nullptr;
    {
        QMutexLocker locker(&s_dispatcherLock);
        dispatcher = CAppServer::s_marshallDispatcher;
        CAppServer::s_marshallDispatcher = nullptr;
    }
    qRemovePostRoutine(release_marshalling_object);
    // Calls still queued for it are freed with it.
    delete dispatcher;
}
