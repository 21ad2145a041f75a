#include "mixcore/link/corvoimemapiqobject.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixcore/link/corvoimemapi.h"
#include "platform/deskutil/nsutilities.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QThread>
#include <QTimer>

namespace {

constexpr unsigned int kLinkEnabled = 1u;
constexpr unsigned int kConsoleAnswers = 2u;

// Holds the memory API's lock for a scope, when there is one.
class ApiLock {
public:
    // A locker of no mutex does nothing.
    explicit ApiLock(const CorvoIMemAPI* api)
        : m_locker(api ? api->apiLock() : nullptr)
    {
    }

private:
    QMutexLocker<QRecursiveMutex> m_locker;
};

CorvoIMemAPIQObject* companionOf(QObject* target)
{
    return qobject_cast<CorvoIMemAPIQObject*>(target);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and termination

CorvoIMemAPIQObject::CorvoIMemAPIQObject(CorvoIMemAPI* api)
    : QObject(nullptr)
    , m_api(api)
{
    // The companion and its timer belong to the GUI thread, whichever
    // thread builds the memory API.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && thread() != app->thread())
        moveToThread(app->thread());

    m_watchdog = new QTimer;
    if (app && m_watchdog->thread() != app->thread())
        m_watchdog->moveToThread(app->thread());
    connect(m_watchdog, SIGNAL(timeout()), this, SLOT(consoleNotResponding()));

    // The first sign of life. No mixer memory exists yet, so the console
    // cannot be reporting a busy state: it counts as answering until the
    // watchdog says otherwise.
    if (api)
        api->consoleAnswered();
    incomingMidiData();

    DSL_registerExtension(QStringLiteral(".VTE"), QStringLiteral("Editor File"));
    DSL_registerExtension(QStringLiteral(".RQ8"), QStringLiteral("Console File"));

    for (unsigned int unit = 0; unit < kSoftwareUnits; ++unit)
        m_softwareVersions.insert(static_cast<unsigned char>(unit), kUnknownVersion);
}

// The watchdog was deleted by terminate; a companion that was never
// terminated leaves its timer to the toolkit's clean-up of the thread.
CorvoIMemAPIQObject::~CorvoIMemAPIQObject()
{
    if (m_watchdog && onGuiThread()) {
        delete m_watchdog;
        m_watchdog = nullptr;
    }
}

void CorvoIMemAPIQObject::terminate()
{
    if (m_terminated.load() || !NS_Utilities::mainThreadRunning())
        return;
    m_terminated.store(1);
    m_api.store(nullptr);
    if (m_watchdog) {
        m_watchdog->stop();
        QTimer* timer = m_watchdog;
        m_watchdog = nullptr;
        delete timer;
    }
}

bool CorvoIMemAPIQObject::onGuiThread() const
{
    return NS_Utilities::mainThreadRunning();
}

void CorvoIMemAPIQObject::post(void (*bridge)(QObject*))
{
    CMarshallDispatcher::post(new TMarshallEvent(this, bridge));
}

// ---------------------------------------------------------------------------
// Console watchdog

void CorvoIMemAPIQObject::incomingMidiData()
{
    if (m_terminated.load())
        return;
    CorvoIMemAPI* api = m_api.load();
    if (!api)
        return;
    m_messageSerial.fetch_add(1);
    if (!onGuiThread()) {
        // One restart queued is enough; later messages find it pending.
        if (!m_restartPending.exchange(true))
            post(&incomingMidiData_bridge);
        return;
    }
    m_restartPending.store(false);
    ApiLock lock(api);
    restartWatchdog();
    emit_mixerOnline();
}

void CorvoIMemAPIQObject::incomingMidiData_bridge(QObject* target)
{
    if (CorvoIMemAPIQObject* companion = companionOf(target)) {
        companion->m_restartPending.store(false);
        companion->incomingMidiData();
    }
}

void CorvoIMemAPIQObject::restartWatchdog()
{
    if (!m_watchdog)
        return;
    m_serialAtRestart = m_messageSerial.load();
    // Re-arming the timer unregisters and registers it with the event
    // dispatcher. A stream of messages re-arms it at most once a millisecond:
    // the time-out then falls less than a millisecond before the full
    // interval of silence, and the serial taken above keeps the messages of
    // that millisecond from counting as silence.
    if (m_watchdog->isActive() && m_armedAt.isValid() && m_armedAt.elapsed() < 1)
        return;
    m_watchdog->setSingleShot(false);
    m_watchdog->start(m_watchdogMs);
    m_armedAt.start();
}

void CorvoIMemAPIQObject::setWatchdogInterval(int milliseconds)
{
    if (milliseconds >= 1)
        m_watchdogMs = milliseconds;
    // The next message arms the timer with the new interval.
    m_armedAt.invalidate();
}

bool CorvoIMemAPIQObject::watchdogActive() const
{
    return m_watchdog && m_watchdog->isActive();
}

void CorvoIMemAPIQObject::consoleNotResponding()
{
    CorvoIMemAPI* api = m_api.load();
    if (!api)
        return;
    // A message read on another thread whose restart has not reached this
    // thread yet: the console did answer in time.
    const unsigned int serial = m_messageSerial.load();
    if (serial != m_serialAtRestart) {
        m_serialAtRestart = serial;
        m_restartPending.store(false);
        return;
    }
    ApiLock lock(api);
    api->consoleFellSilent();
    // The console's busy states end with its answers.
    api->resetForceOffline();
    emit_mixerOnline();
}

// ---------------------------------------------------------------------------
// Signals from any thread

void CorvoIMemAPIQObject::emit_mixerOnline()
{
    CorvoIMemAPI* api = m_api.load();
    if (!api)
        return;
    ApiLock lock(api);
    if (!onGuiThread()) {
        post(&emit_mixerOnline_bridge);
        return;
    }
    const unsigned int word = api->MAPI_online();
    emit onlineChanged((word & (kLinkEnabled | kConsoleAnswers)) == (kLinkEnabled | kConsoleAnswers));
}

void CorvoIMemAPIQObject::emit_frequentServiceEvent()
{
    CorvoIMemAPI* api = m_api.load();
    if (!api)
        return;
    ApiLock lock(api);
    if (!onGuiThread()) {
        post(&emit_frequentServiceEvent_bridge);
        return;
    }
    emit frequentServiceEvent();
}

void CorvoIMemAPIQObject::emit_synchronized()
{
    if (!m_api.load())
        return;
    if (!onGuiThread()) {
        post(&emit_synchronized_bridge);
        return;
    }
    emit synchronized();
}

void CorvoIMemAPIQObject::emit_softVersionChanged()
{
    if (!m_api.load())
        return;
    if (!onGuiThread()) {
        post(&emit_softVersionChanged_bridge);
        return;
    }
    emit softVersionChanged();
}

void CorvoIMemAPIQObject::emit_editMenuChanged()
{
    if (!m_api.load())
        return;
    if (!onGuiThread()) {
        post(&emit_editMenuChanged_bridge);
        return;
    }
    emit editMenuChanged();
}

void CorvoIMemAPIQObject::emit_libAttrChanged(int kind, int entry, int attribute)
{
    if (!m_api.load())
        return;
    if (!onGuiThread()) {
        CMarshallDispatcher::post(new TMarshallEvent(this, &emit_libAttrChanged_bridge, kind, entry, attribute));
        return;
    }
    emit libAttrChanged(kind, entry, attribute);
}

void CorvoIMemAPIQObject::emit_mixerOnline_bridge(QObject* target)
{
    if (CorvoIMemAPIQObject* companion = companionOf(target))
        companion->emit_mixerOnline();
}

void CorvoIMemAPIQObject::emit_frequentServiceEvent_bridge(QObject* target)
{
    if (CorvoIMemAPIQObject* companion = companionOf(target))
        companion->emit_frequentServiceEvent();
}

void CorvoIMemAPIQObject::emit_synchronized_bridge(QObject* target)
{
    if (CorvoIMemAPIQObject* companion = companionOf(target))
        companion->emit_synchronized();
}

void CorvoIMemAPIQObject::emit_softVersionChanged_bridge(QObject* target)
{
    if (CorvoIMemAPIQObject* companion = companionOf(target))
        companion->emit_softVersionChanged();
}

void CorvoIMemAPIQObject::emit_editMenuChanged_bridge(QObject* target)
{
    if (CorvoIMemAPIQObject* companion = companionOf(target))
        companion->emit_editMenuChanged();
}

void CorvoIMemAPIQObject::emit_libAttrChanged_bridge(QObject* target, int kind, int entry, int attribute)
{
    if (CorvoIMemAPIQObject* companion = companionOf(target))
        companion->emit_libAttrChanged(kind, entry, attribute);
}

// ---------------------------------------------------------------------------
// Software versions

bool CorvoIMemAPIQObject::setSoftwareVersion(unsigned int unit, const QString& text)
{
    if (unit >= kSoftwareUnits)
        return false;
    {
        ApiLock lock(m_api.load());
        m_softwareVersions.insert(static_cast<unsigned char>(unit), text);
    }
    // Always later, from the event loop, also on the GUI thread: the
    // message handler that stored the text holds the API lock.
    post(&emit_softVersionChanged_bridge);
    return true;
}

bool CorvoIMemAPIQObject::getSoftwareVersion(unsigned int unit, QString* text) const
{
    ApiLock lock(m_api.load());
    const auto it = m_softwareVersions.constFind(static_cast<unsigned char>(unit & 0xFFu));
    if (it == m_softwareVersions.constEnd())
        return false;
    if (text)
        *text = *it;
    return true;
}

// ---------------------------------------------------------------------------
// Event filter and timers

bool CorvoIMemAPIQObject::eventFilter(QObject* watched, QEvent* event)
{
    CorvoIMemAPI* api = m_api.load();
    if (!api)
        return false;
    return api->eventFilter(watched, event);
}

void CorvoIMemAPIQObject::restart_selRecallTimer()
{
    CorvoIMemAPI* api = m_api.load();
    if (!api || !onGuiThread())
        return;
    QTimer& timer = api->selectiveRecallTimer();
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(kSelectiveRecallMs);
}

// ---------------------------------------------------------------------------
// Slots

void CorvoIMemAPIQObject::toggleBlinkOnOffState()
{
    if (CorvoIMemAPI* api = m_api.load())
        api->toggleBlinkPhase();
}

void CorvoIMemAPIQObject::doKillUndo(int)
{
    if (CorvoIMemAPI* api = m_api.load())
        api->MAPI_flushUndoBuffers();
}

void CorvoIMemAPIQObject::doFrequencyChangedNotifications(int)
{
    if (CorvoIMemAPI* api = m_api.load())
        api->MAPI_forceRecursiveUpdate(nullptr);
}

void CorvoIMemAPIQObject::doReleaseSelf()
{
    if (CorvoIMemAPI* api = m_api.load())
        api->Release();
}

void CorvoIMemAPIQObject::confirmSync()
{
    if (CorvoIMemAPI* api = m_api.load())
        api->confirmSync();
}
