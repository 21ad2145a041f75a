#pragma once
// A repeating timer on the host's main event loop.

#include "guiserver/guiserverglobal.h"

// A host that runs no toolkit event loop of its own hands the application
// server one of these (CAppServer::setHostTimer) before the first
// CAppServer::Instance(). When the server then has to create the toolkit
// application, that application installs TimerAction on it with a first
// delay of 0 s and an interval of 0.001 s, and removes it again when it is
// destroyed.
//
// The procedure must be called on the host's main thread. The application is
// destroyed from inside the procedure when its deferred quit is performed, so
// removeTimer may be called from within a call of the timer's own procedure.
//
// A host without such a timer may instead call TimerAction(nullptr, nullptr)
// itself every millisecond on its main thread.
class GUISERVER_EXPORT IHostTimer {
public:
    using Procedure = void (*)(void* timer, void* userData);

    // Installs a repeating timer and answers its handle (null on failure).
    virtual void* installTimer(double firstDelaySeconds, double intervalSeconds,
                               Procedure procedure, void* userData) = 0;
    // Removes a timer that installTimer answered.
    virtual void removeTimer(void* timer) = 0;

protected:
    ~IHostTimer() = default;
};
