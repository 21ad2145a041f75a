#pragma once
// The receiver of marshalled calls on the GUI thread.

#include "guiserver/guiserverglobal.h"

#include <QObject>

class TMarshallEvent;

// One instance per process, created by the application server and reachable
// as CAppServer::s_marshallDispatcher. It lives on the toolkit application's
// thread and is deleted when that application is destroyed.
class GUISERVER_EXPORT CMarshallDispatcher : public QObject {
    Q_OBJECT

public:
    CMarshallDispatcher();
    ~CMarshallDispatcher() override;

    // Runs marshalled calls; every other user event type is consumed without
    // effect.
    bool event(QEvent* event) override;

    // Posts a marshalled call to the process's dispatcher, from any thread.
    // The toolkit owns the event from here on; without a dispatcher the call
    // is dropped and the event freed. The call runs at the next delivery of
    // posted events on the GUI thread, never inside this function.
    static void post(TMarshallEvent* event);

    // Creates the dispatcher when there is none. Needs a toolkit application.
    static void ensureInstance();
};

// Deletes the dispatcher; registered as a post routine of the toolkit
// application, so it runs when that application is destroyed. GUI thread only.
GUISERVER_EXPORT void release_marshalling_object();
