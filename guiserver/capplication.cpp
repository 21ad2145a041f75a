/*
 * Keeps the timer's host only when installTimer answers a handle, so destruction removes only a
 * timer that was actually installed.
 */
#include "guiserver/capplication.h"

#include "guiserver/cappserver.h"
#include "guiserver/ihosttimer.h"

CApplication::CApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    if (IHostTimer* host = CAppServer::hostTimer()) {
        m_timer = host->installTimer(0.0, 0.001, &TimerAction, nullptr);
        if (m_timer)
            m_timerHost = host;
    }
}

CApplication::~CApplication()
{
    if (m_timer && m_timerHost)
        m_timerHost->removeTimer(m_timer);
    m_timer = nullptr;
    m_timerHost = nullptr;
}
