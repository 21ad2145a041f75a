#include "guiserver/cappserver.h"

#include "guiserver/capplication.h"
#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "platform/deskutil/nsutilities.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QRecursiveMutex>

namespace {

QRecursiveMutex* serverLock()
{
    // Created before any caller can reach the server and never deleted: the
    // console link may still take it while the process winds down.
    static auto* lock = new QRecursiveMutex;
    return lock;
}

// The deferred quit: 0 nothing pending, 1 requested by the destruction of the
// server, 2 performed.
enum QuitState { kNoQuit = 0, kQuitRequested = 1, kQuitPerformed = 2 };
std::atomic<int> s_quitCounter {kNoQuit};

// How deeply TimerAction is nested (a delivered call that spins the event
// loop runs it again). Main thread only.
int s_timerActivated = 0;

// The argument count of a created application; the toolkit keeps a reference.
int s_argc = 0;

std::atomic<IHostTimer*> s_hostTimer {nullptr};

// The stock toolkit has no call that fires its due timers once; processing
// the pending events does so, together with window-system events. Objects
// whose deletion was deferred outside any event delivery go here too, as
// they would on a return to an event loop.
void activateDueTimers()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void performRequestedQuit()
{
    QMutexLocker locker(CAppServer::s_lock);
    if (s_quitCounter.load() != kQuitRequested)
        return;
    s_quitCounter = kQuitPerformed;
    QApplication* app = CAppServer::s_application;
    CAppServer::s_application = nullptr;
    if (!app)
        return;
    QCoreApplication::exit(0);
    // Runs the post routines (the dispatcher goes) and removes the timer.
    delete app;
}

void restoreBusyCursor(QObject*)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

CAppServer* CAppServer::s_singleton = nullptr;
QRecursiveMutex* CAppServer::s_lock = serverLock();
QApplication* CAppServer::s_application = nullptr;
CMarshallDispatcher* CAppServer::s_marshallDispatcher = nullptr;

CAppServer::CAppServer()
{
    QMutexLocker locker(s_lock);
    // A new server cancels a quit that the previous one requested and the
    // pump has not yet performed. The application that the previous server
    // created stays this one's to quit, so it is not left running for ever.
    s_quitCounter = kNoQuit;
    if (s_application && s_application != QCoreApplication::instance())
        s_application = nullptr;

    if (!QCoreApplication::instance()) {
        // The host keeps its own menu bar and look.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, true);
        QGuiApplication::setDesktopSettingsAware(false);
        s_application = new CApplication(s_argc, nullptr);
    }
    CMarshallDispatcher::ensureInstance();
}

CAppServer::~CAppServer()
{
    QMutexLocker locker(s_lock);
    QCoreApplication* app = QCoreApplication::instance();
    if (s_application && app) {
        // The quit itself happens at the next tick of the pump, on the main
        // thread, outside whatever called the last release.
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
            dispatcher->wakeUp();
        s_quitCounter = kQuitRequested;
    }
}

CAppServer* CAppServer::Instance()
{
    QMutexLocker locker(s_lock);
    if (s_singleton)
        s_singleton->use();
    else
        s_singleton = new CAppServer;
    return s_singleton;
}

void CAppServer::release()
{
    QMutexLocker locker(s_lock);
    long before = m_usage.load();
    // A release without a usage would take the count below zero and keep the
    // instance from ever being destroyed.
    if (before <= 0)
        return;
    before = m_usage.fetch_sub(1);
    if (before == 1 && NS_Utilities::mainThreadRunning()) {
        if (s_singleton == this)
            s_singleton = nullptr;
        delete this;
    }
}

void CAppServer::use()
{
    m_usage.fetch_add(1);
}

long CAppServer::usageCount() const
{
    return m_usage.load();
}

QApplication* CAppServer::app() const
{
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

void CAppServer::PrepareForBusyAction()
{
    if (!NS_Utilities::mainThreadRunning() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        || QCoreApplication::closingDown() || !s_marshallDispatcher)
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Posted even here on the GUI thread, so that the restore waits for the
    // next delivery of posted events.
    CMarshallDispatcher::post(new TMarshallEvent(nullptr, &restoreBusyCursor));
}

void CAppServer::setHostTimer(IHostTimer* timer)
{
    s_hostTimer = timer;
}

IHostTimer* CAppServer::hostTimer()
{
    return s_hostTimer.load();
}

void TimerAction(void*, void*)
{
    // Posted events are delivered, and the application deleted, only on the
    // thread that the application belongs to.
    if (!NS_Utilities::mainThreadRunning())
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (QAbstractEventDispatcher::instance(app->thread())) {
        ++s_timerActivated;
        QCoreApplication::sendPostedEvents();
        if (s_timerActivated == 1)
            activateDueTimers();
        --s_timerActivated;
    }
    // Deleting the application inside a delivered call would pull it from
    // under that call: a nested tick leaves the quit to the outermost one.
    if (s_timerActivated == 0)
        performRequestedQuit();
}

void milisecondDelay(long milliseconds)
{
    NS_Utilities::milisecondDelay(milliseconds);
}
