/*
 * Owns one memory API object made by a library loaded at run time, and passes the host's input,
 * service ticks, undo requests and shutdown to it. create() loads the library through the loader,
 * calls its factory, asks the factory for the memory API and connects two of its signals;
 * associate() then gives it the host's services. Console messages can arrive on any thread and use
 * a second pointer, m_inputApi, under a mutex, while every other call uses m_api on the GUI
 * thread. release() clears that input pointer first, drops the library's objects, flushes posted
 * events, and only then unloads the library.
 */
#include "host/memapihost.h"

#include "guiserver/cmarshalldispatcher.h"
#include "parambind/imemapixtnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>

MemApiHost::MemApiHost(QObject* parent)
    : QObject(parent)
{
}

MemApiHost::~MemApiHost()
{
    // Tells the memory API that shutdown has begun before its objects are released, so the
    // shutdown order holds even when closingDown() was not called first.
    if (m_api)
        closingDown();
    release();
}

bool MemApiHost::create(const QString& libraryPath)
{
    // A second create() fails and leaves the existing objects untouched.
    if (m_api || m_factory) {
        m_error = QStringLiteral("a memory API exists already");
        return false;
    }
    if (!m_loader.load(libraryPath)) {
        m_error = m_loader.errorString();
        return false;
    }
    // The factory's one reference now belongs to the host and is given back with Release() in
    // release() or on a failed query.
    m_factory = m_loader.factory()();
    if (!m_factory) {
        m_error = QStringLiteral("the console-model library's factory gave no object");
        m_loader.unload();
        return false;
    }
    void* out = nullptr;
    // On success, out carries a reference to the memory API that m_api takes over.
    const HResult result = m_factory->QueryInterface(CFUUIDBytes::fromUuid(IID_IMemAPI), &out);
    if (result != kOk || !out) {
        m_error = QStringLiteral("the console-model library made no memory API (code 0x%1)")
                      .arg(quint32(result), 8, 16, QLatin1Char('0'));
        // The factory reference is dropped before the library is unloaded, because the object's
        // code lives in that library.
        m_factory->Release();
        m_factory = nullptr;
        m_loader.unload();
        return false;
    }
    m_api = static_cast<IMemAPI*>(out);
    m_error.clear();
    // Seeds the cached word so that the first refresh signals only a real change.
    m_onlineWord = m_api->MAPI_online();
    // The memory API reaches the GUI thread through the application server's
    // dispatcher: its signals, refreshes and menus depend on it.
    CMarshallDispatcher::ensureInstance();
    // editMenuChanged is passed straight on as this object's own signal; onlineChanged goes to a
    // slot that reads the word again.
    m_api->MAPI_signalSlot(SIGNAL(editMenuChanged()), this, SIGNAL(editMenuChanged()), true);
    m_api->MAPI_signalSlot(SIGNAL(onlineChanged(bool)), this, SLOT(onlineSignal(bool)), true);
    // The input pointer is set last and under the lock, so deliverMIDI sees either null or a
    // memory API that is fully set up.
    QMutexLocker guard(&m_inputLock);
    m_inputApi = m_api;
    return true;
}

HResult MemApiHost::associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, IClientServices* services,
                              QMdiArea* workspace)
{
    if (!m_api)
        return kFailure;
    // The workspace is set only after association succeeded; a failing association's code is
    // returned unchanged.
    const HResult result = m_api->MAPI_associate(proxy, prefs, 0, services);
    if (result != kOk)
        return result;
    return m_api->MAPI_setWorkspace(workspace);
}

void MemApiHost::deliverMIDI(const QByteArray& message)
{
    // Empty messages are dropped before the lock is taken.
    if (message.isEmpty())
        return;
    // The lock is held for the whole read, so release() cannot free the memory API while a message
    // is inside it.
    QMutexLocker guard(&m_inputLock);
    if (m_inputApi)
        m_inputApi->MAPI_readMIDI(message.constData(), int(message.size()), false, false);
}

void MemApiHost::service()
{
    if (!m_api)
        return;
    m_api->MAPI_serviceFrequentTasks();
    // Polled as well: a change of the link-enabled bit comes without a signal.
    refreshOnlineWord();
}

void MemApiHost::onlineSignal(bool)
{
    refreshOnlineWord();
}

void MemApiHost::refreshOnlineWord()
{
    if (!m_api)
        return;
    // onlineWordChanged is emitted only when the word differs from the cached one.
    const unsigned int word = m_api->MAPI_online();
    if (word != m_onlineWord) {
        m_onlineWord = word;
        emit onlineWordChanged(word);
    }
}

IMemAPIxtnd* MemApiHost::extended() const
{
    return m_api ? m_api->MAPI_xtndInterface(nullptr) : nullptr;
}

bool MemApiHost::canUndo() const
{
    IMemAPIxtnd* api = extended();
    return api && api->MAPI_hasUndoData();
}

bool MemApiHost::canRedo() const
{
    IMemAPIxtnd* api = extended();
    return api && api->MAPI_hasRedoData();
}

HResult MemApiHost::undo()
{
    // The flag picks the direction: true undoes and false redoes.
    return m_api ? m_api->MAPI_performUndoRedo(true) : kFailure;
}

HResult MemApiHost::redo()
{
    return m_api ? m_api->MAPI_performUndoRedo(false) : kFailure;
}

void MemApiHost::userActivity()
{
    if (!m_api)
        return;
    // The timer is invalid until the first call, so that call always passes. Calls at 0, 400 and
    // 1200 ms are forwarded at 0 and 1200 only, because each forwarded call restarts the timer.
    if (m_lastUiEvent.isValid() && m_lastUiEvent.elapsed() < 1000)
        return;
    m_lastUiEvent.start();
    m_api->MAPI_uiEvent(0);
}

void MemApiHost::closingDown()
{
    if (m_api)
        m_api->MAPI_closingDown(true);
}

void MemApiHost::release()
{
    {
        // Waits for a message being delivered; none is delivered afterwards.
        QMutexLocker guard(&m_inputLock);
        m_inputApi = nullptr;
    }
    // Taken before the pointers are cleared, to decide below whether the library's pending events
    // need flushing.
    const bool hadLibraryObjects = m_api || m_factory;
    if (m_api) {
        m_api->Release();
        m_api = nullptr;
    }
    if (m_factory) {
        m_factory->Release();
        m_factory = nullptr;
    }
    // Listeners see the link drop to 0 once the memory API is gone.
    if (m_onlineWord != 0) {
        m_onlineWord = 0;
        emit onlineWordChanged(0);
    }
    if (hadLibraryObjects && QCoreApplication::instance()) {
        // Calls posted by the library and objects it deleted later must be
        // done with before its code goes away.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Unloading comes last, after every object and event from the library has been dealt with.
    m_loader.unload();
}
