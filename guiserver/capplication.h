#pragma once
// The toolkit application that the server creates when the host has none.

#include "guiserver/guiserverglobal.h"

#include <QApplication>

class IHostTimer;

// Driven by the host's main event loop instead of its own: on construction it
// installs TimerAction as a 1 ms timer on the host timer that the host handed
// to the server (CAppServer::setHostTimer), and removes it on destruction.
// Without a host timer the host calls TimerAction itself.
class GUISERVER_EXPORT CApplication : public QApplication {
public:
    // argc must outlive the application.
    CApplication(int& argc, char** argv);
    ~CApplication() override;

    // The installed timer, null when none.
    void* hostTimerHandle() const { return m_timer; }

private:
    IHostTimer* m_timerHost = nullptr;
    void* m_timer = nullptr;
};
