/*
 * Default implementation of the memory API that concrete memory APIs build on. A recursive API
 * lock is created by initialize and deleted by terminate; Locker guards take it for a scope and do
 * nothing when it is absent. An observer registry maps keys to TObserverProxy objects that forward
 * triggers to registered receivers. A companion QObject carries signal connections, the blink
 * timer and the session document. Many slots answer kNotImplemented, kOk or kFailure as neutral
 * defaults.
 */
#include "parambind/stdimemapi.h"

#include "parambind/tmemproxybasic.h"
#include "parambind/tobserverproxy.h"
#include "parambind/vx_guard.h"
#include "platform/deskutil/tdocusaveload.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMdiArea>
#include <QObject>
#include <QRecursiveMutex>
#include <QTimer>
#include <QVariant>

namespace {

// The document kind of a session inside the host's own document.
constexpr int kSessionInHostDocument = 2;

QString associationKey(short element, short parameter, short channel, int value)
{
    return QStringLiteral("%1;%2;%3;%4").arg(element).arg(parameter).arg(channel).arg(value);
}

// Connects (or disconnects) a signal and a slot given in the toolkit's
// SIGNAL()/SLOT() form.
HResult connectOrDisconnect(QObject* sender, const char* signal, QObject* receiver, const char* slot, bool connect)
{
    const bool ok = connect ? static_cast<bool>(QObject::connect(sender, signal, receiver, slot))
                            : QObject::disconnect(sender, signal, receiver, slot);
    return ok ? kOk : kFailure;
}

} // namespace

// Takes the API lock for the guard's lifetime. When initialize has not run, or terminate has
// deleted the lock, the guard does nothing and the guarded code runs without the lock.
StdIMemAPI::Locker::Locker(const StdIMemAPI& api)
    : m_lock(api.m_apiLock)
{
    if (m_lock)
        m_lock->lock();
}

StdIMemAPI::Locker::~Locker()
{
    if (m_lock)
        m_lock->unlock();
}

StdIMemAPI::StdIMemAPI() = default;

// The lock is deleted last, because the steps before it run while it may still be needed.
StdIMemAPI::~StdIMemAPI()
{
    m_editorAssociations.clear();
    m_workspace.clear();
    // Queued refreshes of bound values no longer reach this memory API.
    Vx_Guard::forgetMemAPI(this);
    // data() is null for a proxy that has already been destroyed elsewhere, and deleting null does
    // nothing.
    for (const QPointer<TObserverProxy>& observer : std::as_const(m_observers))
        delete observer.data();
    m_observers.clear();
    // Normally terminate() has run; whatever it left is released here.
    deleteOrphanBlinkTimer();
    delete m_qself;
    m_qself = nullptr;
    delete m_apiLock;
    m_apiLock = nullptr;
}

HResult StdIMemAPI::MAPI_stringList(int, QStringList*) const
{
    return kNotImplemented;
}

// For example, code 255 gives "error code:0xff", with lowercase hexadecimal digits.
HResult StdIMemAPI::MAPI_translateErrorCode(long code, QString* text)
{
    if (!text)
        return kFailure;
    // Signed hexadecimal: a negative code reads "0x-..."
    *text = QStringLiteral("error code:0x%1").arg(static_cast<qlonglong>(code), 0, 16);
    return kOk;
}

HResult StdIMemAPI::MAPI_forceRecursiveUpdate(QWidget*)
{
    return kNotImplemented;
}

// The key joins the four numbers with semicolons: element 3, parameter 7, channel 0 and value 2
// give "3;7;0;2".
HResult StdIMemAPI::MAPI_associateEditor(short element, short parameter, short channel, int value,
                                         const QUuid& editor, int subId)
{
    const QString key = associationKey(element, parameter, channel, value);
    Locker locker(*this);
    m_editorAssociations.insert(key, TEditorAssociation {editor, subId});
    return kOk;
}

HResult StdIMemAPI::MAPI_getAssociatedEditor(short element, short parameter, short channel, int value,
                                             QUuid& editor, int& subId)
{
    const QString key = associationKey(element, parameter, channel, value);
    Locker locker(*this);
    const auto it = m_editorAssociations.constFind(key);
    // An unknown key still answers kOk; the caller recognises "no editor" by a null QUuid and a
    // subId of 0.
    if (it == m_editorAssociations.constEnd()) {
        editor = QUuid();
        subId = 0;
    } else {
        editor = it->editor;
        subId = it->subId;
    }
    return kOk;
}

HResult StdIMemAPI::MAPI_registerWindowControl(const char*, const QUuid&, int)
{
    return kNotImplemented;
}

HResult StdIMemAPI::MAPI_sendWindowControl(const char*, unsigned short)
{
    return kNotImplemented;
}

HResult StdIMemAPI::MAPI_performUndoRedo(bool)
{
    return kNotImplemented;
}

HResult StdIMemAPI::MAPI_save4undo(TMemProxy*)
{
    return kNotImplemented;
}

HResult StdIMemAPI::MAPI_pushUndoObject(QBuffer*)
{
    return kNotImplemented;
}

HResult StdIMemAPI::MAPI_flushUndoBuffers()
{
    return kNotImplemented;
}

QBuffer* StdIMemAPI::MAPI_createUndoObject()
{
    // Nothing here keeps the buffer, so the caller owns it.
    return new QBuffer;
}

HResult StdIMemAPI::MAPI_totalRecall(void*, bool, unsigned int, IMPClientProgressHandler*, long* result)
{
    // Failure is reported both through *result and through the return value.
    setResult(result, kFailure);
    return kFailure;
}

HResult StdIMemAPI::MAPI_recallFeatureSet(unsigned long*, unsigned short**, unsigned long*, bool*, unsigned long*)
{
    return kNotImplemented;
}

void StdIMemAPI::MAPI_cancelRecall() {}

HResult StdIMemAPI::MAPI_ignoreIntermediateChanges() const
{
    return m_ignoreIntermediateChanges.load() ? kOk : kFailure;
}

HResult StdIMemAPI::MAPI_setIgnoreIntermediateChanges(bool ignore) const
{
    m_ignoreIntermediateChanges.store(ignore ? 1 : 0);
    return kOk;
}

HResult StdIMemAPI::MAPI_closingDown(bool closing) const
{
    // Only a true argument changes state. A false one just asks, and once the flag is set every
    // call answers kOk.
    if (closing) {
        Locker locker(*this);
        m_closingDown.store(1); // never cleared
    }
    return m_closingDown.load() ? kOk : kFailure;
}

QObject* StdIMemAPI::MAPI_qself() const
{
    return m_qself;
}

unsigned int StdIMemAPI::MAPI_online() const
{
    return m_online.load();
}

HResult StdIMemAPI::MAPI_setOnline(unsigned int online)
{
    m_online.store(online);
    return kOk;
}

HResult StdIMemAPI::MAPI_registerObserver(TMemProxyBasic* proxy, unsigned int key, TObserverProxy* observer)
{
    Locker locker(*this);
    // Registration is skipped while closing down, yet kOk is answered, so callers cannot tell the
    // difference.
    if (MAPI_closingDown(false) == kOk)
        return kOk; // nothing registers while closing down
    // Each key gets exactly one proxy: the first registration enters it, and every later
    // registration only connects another receiver.
    TObserverProxy* entered = m_observers.value(key).data();
    if (!entered) {
        if (observer) {
            entered = observer; // the meter owner brings its own proxy
        } else {
            entered = new TObserverProxy;
            // Data events posted to the proxy are delivered on the GUI thread
            // also when the first registration came from another thread.
            QCoreApplication* app = QCoreApplication::instance();
            if (app && entered->thread() != app->thread())
                entered->moveToThread(app->thread());
        }
        m_observers.insert(key, entered);
    }
    // A proxy that is not a QObject gets no connection, but the key's proxy is still entered.
    if (QObject* receiver = proxy ? dynamic_cast<QObject*>(proxy) : nullptr) {
        // Delivered in the activating thread; a value registered twice is
        // still called once per change.
        QObject::connect(entered, SIGNAL(trigger(const quint8*,int,quint32)), receiver,
                         SLOT(process(const quint8*,int,quint32)),
                         Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
    }
    return kOk;
}

HResult StdIMemAPI::MAPI_unregisterObserver(TMemProxyBasic* proxy, unsigned int key)
{
    Locker locker(*this);
    TObserverProxy* entered = m_observers.value(key).data();
    // An unknown key answers kOk; only this receiver's connection is removed, and other receivers
    // stay connected.
    if (!entered)
        return kOk;
    if (QObject* receiver = proxy ? dynamic_cast<QObject*>(proxy) : nullptr)
        QObject::disconnect(entered, SIGNAL(trigger(const quint8*,int,quint32)), receiver,
                            SLOT(process(const quint8*,int,quint32)));
    // Only the meter proxy leaves the registry, and its owner keeps it; every
    // other proxy stays, also without receivers, until the registry goes.
    if (key == kMeterObserverKey)
        m_observers.remove(key);
    return kOk;
}

TObserverProxy* StdIMemAPI::MAPI_findObserver(unsigned int key, long* result) const
{
    // *result is kOk even when no proxy is found; a miss shows only as a null return.
    setResult(result, kOk);
    Locker locker(*this);
    // Looked up in place: a copy of the guarded pointer costs two atomic
    // reference counts on every refresh.
    const auto found = m_observers.constFind(key);
    return found == m_observers.cend() ? nullptr : found->data();
}

HResult StdIMemAPI::MAPI_lock(bool lock) const
{
    // With no lock (before initialize or after terminate) this answers kFailure. Because the mutex
    // is recursive, every lock(true) needs a matching lock(false) on the same thread.
    if (!m_apiLock)
        return kFailure;
    if (lock)
        m_apiLock->lock();
    else
        m_apiLock->unlock();
    return kOk;
}

HResult StdIMemAPI::MAPI_tryLock() const
{
    // Never blocks; MemAPITask's lockApi retries this call instead of waiting inside it.
    return m_apiLock && m_apiLock->tryLock() ? kOk : kFailure;
}

HResult StdIMemAPI::MAPI_suspendNotifications(bool suspend) const
{
    Locker locker(*this);
    // Suspensions nest. For example, suspend, suspend, resume leaves the counter at 1, so
    // MAPI_suspended still answers kOk.
    if (suspend)
        m_suspendCounter.fetch_add(1);
    else if (m_suspendCounter.load() > 0)
        m_suspendCounter.fetch_sub(1); // an unbalanced resume must not cancel a later suspend
    return kOk;
}

HResult StdIMemAPI::MAPI_blocked() const
{
    return MAPI_suspended();
}

HResult StdIMemAPI::MAPI_associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, int reserved,
                                   IClientServices* services)
{
    // Anything other than reserved 0 is refused before any state changes.
    if (reserved != 0)
        return kInvalidArg;
    Locker locker(*this);
    m_midiProxy = proxy;
    m_cs = services;
    m_prefs = prefs;
    // Stored once: a reader never sees a number in between.
    m_deviceNumber.store(prefs ? deviceNumberFromPreference(prefs->PQ_value(Pref::DeviceNumber)) : 0);
    return kOk;
}

HResult StdIMemAPI::MAPI_setWorkspace(QMdiArea* workspace)
{
    m_workspace = workspace;
    return kOk;
}

QMdiArea* StdIMemAPI::MAPI_workspace(long* result) const
{
    QMdiArea* workspace = m_workspace.data();
    setResult(result, workspace ? kOk : kFailure);
    return workspace;
}

TMIDIProxyInOut* StdIMemAPI::MAPI_ioProxy(int which) const
{
    // Only index 0 has a proxy, which matches the single proxy reported by MAPI_proxiesNeeded.
    return which == 0 ? m_midiProxy : nullptr;
}

int StdIMemAPI::MAPI_proxiesNeeded() const
{
    return 1;
}

IClientServices* StdIMemAPI::MAPI_cs() const
{
    return m_cs;
}

IPrefsQuery* StdIMemAPI::MAPI_prefs() const
{
    return m_prefs;
}

QTimer* StdIMemAPI::MAPI_blinkingTimer(bool* phase, long* result) const
{
    setResult(result, kOk);
    {
        Locker locker(*this);
        // The timer is created on the first call and then reused. Without a companion it has no
        // parent and no timeout connection, which is the case deleteOrphanBlinkTimer handles.
        if (!m_blinkTimer) {
            // A child of the companion: it goes when the companion goes.
            auto* timer = new QTimer(m_qself);
            timer->setInterval(kBlinkPeriodMs);
            timer->setSingleShot(false);
            if (m_qself)
                QObject::connect(timer, SIGNAL(timeout()), m_qself, SLOT(toggleBlinkOnOffState()));
            timer->start();
            m_blinkTimer = timer;
        }
    }
    if (phase)
        *phase = (m_blinkWord.load() & 1u) != 0;
    return m_blinkTimer.data();
}

HResult StdIMemAPI::MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect) const
{
    // Signal and slot strings use the SIGNAL()/SLOT() form; a null argument or a missing companion
    // gives kFailure.
    if (!signal || !receiver || !slot)
        return kFailure;
    Locker locker(*this);
    return m_qself ? connectOrDisconnect(m_qself, signal, receiver, slot, connect) : kFailure;
}

HResult StdIMemAPI::MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, bool connect) const
{
    if (!slot || !sender || !signal)
        return kFailure;
    Locker locker(*this);
    return m_qself ? connectOrDisconnect(sender, signal, m_qself, slot, connect) : kFailure;
}

HResult StdIMemAPI::MAPI_serviceFrequentTasks()
{
    return kOk;
}

int StdIMemAPI::MAPI_MPNotify(const tagMPMSG&)
{
    return 1;
}

// The session inside the host's document: the companion's session
// document (kind 2) under the API lock; 0x80000008 without a companion.
HResult StdIMemAPI::MAPI_saveViaStream(QDataStream& stream)
{
    // The companion must also be a TDocuSaveLoad; otherwise nothing is written and kFailure is
    // returned.
    auto* document = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(MAPI_qself());
    if (!document)
        return kFailure;
    Locker locker(*this);
    return document->DSL_saveViaStream(stream, kSessionInHostDocument);
}

HResult StdIMemAPI::MAPI_loadViaStream(QDataStream& stream)
{
    auto* document = dynamic_cast<NS_Utilities::TDocuSaveLoad*>(MAPI_qself());
    if (!document)
        return kFailure;
    Locker locker(*this);
    return document->DSL_loadViaStream(stream, kSessionInHostDocument);
}

HResult StdIMemAPI::MAPI_getIndParamEditState(short, short, short, bool& editable, bool& visible)
{
    // Reports the parameter as editable and visible while still answering kFailure.
    editable = true;
    visible = true;
    return kFailure;
}

HResult StdIMemAPI::MAPI_saveIStream(IStream*)
{
    return kNotImplemented;
}

HResult StdIMemAPI::MAPI_loadIStream(IStream*)
{
    return kNotImplemented;
}

HResult StdIMemAPI::MAPI_readMIDIFromPort(int, const void* bytes, int length, bool a, bool b)
{
    // The port number is not used.
    return MAPI_readMIDI(bytes, length, a, b);
}

HResult StdIMemAPI::MAPI_setPortsFromPreferences()
{
    return kOk;
}

int StdIMemAPI::MAPI_getKA316FromInpatch(short, short, short, bool*, TSingleBaseAddress*, long* result)
{
    // Answers 0, with kNotImplemented only through *result.
    setResult(result, kNotImplemented);
    return 0;
}

HResult StdIMemAPI::MAPI_setKA316FromInpatch(short, short, short, int)
{
    return kNotImplemented;
}

HResult StdIMemAPI::MAPI_reqMeterData(bool, TMemProxyBasic*, short, short, short) const
{
    return kNotImplemented;
}

const unsigned short* StdIMemAPI::MAPI_meterTable(int, int& count, long* result) const
{
    count = 0;
    setResult(result, kNotImplemented);
    return nullptr;
}

HResult StdIMemAPI::MAPI_reqTimeCodeCounter(bool, TMemProxyBasic*) const
{
    return kNotImplemented;
}

CSimpleNotifier* StdIMemAPI::MAPI_fsNotifier(long* result) const
{
    setResult(result, kNotImplemented);
    return nullptr;
}

HResult StdIMemAPI::MAPI_uiEvent(unsigned int)
{
    return kOk;
}

HResult StdIMemAPI::MAPI_suspended() const
{
    // kOk means suspended, that is, at least one suspension without its resume.
    return m_suspendCounter.load() >= 1 ? kOk : kFailure;
}

HResult StdIMemAPI::initialize()
{
    // The lock is created only once and survives a second initialize; the remaining fields go back
    // to their starting values, with online at 1.
    if (!m_apiLock)
        m_apiLock = new QRecursiveMutex;
    m_online.store(1);
    m_suspendCounter.store(0);
    m_qself = nullptr;
    m_blinkTimer.clear();
    m_task = nullptr;
    m_midiProxy = nullptr;
    m_prefs = nullptr;
    m_cs = nullptr;
    m_deviceNumber.store(0);
    m_closingDown = 0;
    m_ignoreIntermediateChanges.store(0);
    m_blinkWord.store(0);
    m_workspace.clear();
    return kOk;
}

HResult StdIMemAPI::terminate()
{
    // Once the lock is deleted, MAPI_lock and MAPI_tryLock answer kFailure and Locker guards do
    // nothing.
    delete m_apiLock;
    m_apiLock = nullptr;
    // The blink timer is a child of the companion and goes with it.
    deleteOrphanBlinkTimer();
    // Deleting the companion also deletes a blink timer parented to it; the QPointer then reads
    // null.
    delete m_qself;
    m_qself = nullptr;
    return kOk;
}

void StdIMemAPI::deleteOrphanBlinkTimer()
{
    // Made while there was no companion: nobody else owns it.
    if (m_blinkTimer && !m_blinkTimer->parent())
        delete m_blinkTimer.data();
    // Cleared in every case, so the next MAPI_blinkingTimer call creates a fresh timer.
    m_blinkTimer.clear();
}

std::uint8_t StdIMemAPI::deviceNumberFromPreference(const QVariant& value)
{
    // Only the low byte counts, and values above 7 become 0: for example, 0x105 gives 5 and 9
    // gives 0.
    const auto low = static_cast<std::uint8_t>(value.toInt() & 0xFF);
    return low > 7 ? 0 : low;
}
