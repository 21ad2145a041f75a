#pragma once
// The toolkit application server: runs the toolkit inside the host.

#include "guiserver/guiserverglobal.h"

#include <atomic>

class CMarshallDispatcher;
class IHostTimer;
class QApplication;
class QRecursiveMutex;

// A process-wide, usage-counted singleton. The first Instance() in a process
// without a toolkit application creates one (CApplication) that the host's
// 1 ms timer pumps (TimerAction); with the host's own toolkit application it
// creates nothing but the dispatcher of marshalled calls. The application is
// quit only by the server that created it, at the pump's next tick after the
// last release on the main thread.
class GUISERVER_EXPORT CAppServer {
public:
    // Adds one usage to the instance, creating it when there is none.
    static CAppServer* Instance();
    // Removes one usage. The last release on the main thread destroys the
    // instance; released on another thread, the instance stays with no usage
    // and the next Instance() takes it up again.
    void release();
    // Adds one usage.
    void use();
    long usageCount() const;

    // The process's toolkit application, whoever created it.
    QApplication* app() const;

    // On the main thread: shows the wait cursor until the event loop next
    // delivers posted events, that is until the busy work that follows has
    // returned to it. Elsewhere, without an application, while it closes down
    // or without a dispatcher: nothing.
    static void PrepareForBusyAction();

    // The host's main-loop timer on which a created application installs its
    // pump; to be set before the first Instance(). Null: the host calls
    // TimerAction itself.
    static void setHostTimer(IHostTimer* timer);
    static IHostTimer* hostTimer();

    // The one instance, null when none exists.
    static CAppServer* s_singleton;
    // Recursive; never deleted. Serialises the server and also guards the
    // console link's table of function-message handlers.
    static QRecursiveMutex* s_lock;
    // The application that this server created; null when the host's own is
    // in use or after the deferred quit.
    static QApplication* s_application;
    // The receiver of marshalled calls; deleted with the toolkit application.
    // Post through CMarshallDispatcher::post.
    static CMarshallDispatcher* s_marshallDispatcher;

private:
    CAppServer();
    ~CAppServer();
    CAppServer(const CAppServer&) = delete;
    CAppServer& operator=(const CAppServer&) = delete;

    std::atomic<long> m_usage {1};
};

// The pump, called by the host's 1 ms timer on the main thread: delivers
// posted events (marshalled calls among them), fires due toolkit timers when
// not nested in another tick, and performs a requested quit.
GUISERVER_EXPORT void TimerAction(void* timer, void* userData);

// Sleeps the calling thread for the given milliseconds.
GUISERVER_EXPORT void milisecondDelay(long milliseconds);
