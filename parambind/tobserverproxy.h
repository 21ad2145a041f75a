#pragma once
// TObserverProxy: the observer of one parameter key, and the calls through
// which a change of the memory reaches the bound values that show it.
//
// Whoever changes a parameter (the console memory API for writes and console
// messages, the worker for dirty flags, the name observer for name writes)
// calls TObserverProxy::activateParameter (or activateKey) in its own thread.
// The proxy's trigger signal then calls process(bytes, 0, 0) of every bound
// value registered under the key, directly, in that same thread. A value on
// the GUI thread refreshes itself at once; on any other thread it calls
// MAPI_postObserverEvent, which queues at most one refresh per value onto the
// GUI thread.

#include "parambind/observerkey.h"
#include "platform/host/com.h"

#include <QEvent>
#include <QObject>

class IMemAPI;
class TMemProxyBasic;

class TObserverProxy : public QObject {
    Q_OBJECT

public:
    // The user event that the proxy turns into a two-byte message.
    static constexpr int kDataEventType = QEvent::User; // 1000

    // A user event of type 1000 carrying one data word.
    class DataEvent : public QEvent {
    public:
        explicit DataEvent(quintptr data) : QEvent(static_cast<QEvent::Type>(kDataEventType)), m_data(data) {}
        quintptr data() const { return m_data; }

    private:
        quintptr m_data;
    };

    // No parent and no name; the registry that enters it owns it.
    TObserverProxy();
    ~TObserverProxy() override;

    // Emits trigger(bytes, 0, 0). bytes may be null. Subclasses (the meter
    // observer) override it. Callers hold the API lock (activateKey takes
    // it), so that registration and unregistration never overlap a delivery.
    virtual void activate(const quint8* bytes);

    // A DataEvent (type 1000) emits trigger with the low 16 bits of its data
    // word as two big-endian bytes, operation 0 and extra word 0, and is
    // accepted; every other event goes to QObject.
    bool event(QEvent* event) override;

    // Finds the proxy of the key in the memory API's registry and activates
    // it with the given bytes, all under the API lock (taken recursively, so
    // callers may already hold it). Answers whether a proxy was activated;
    // false for a null memory API or a key without a proxy. Any thread.
    static bool activateKey(const IMemAPI* api, quint32 key, const quint8* bytes = nullptr);
    // The same for a resolved parameter address (element, parameter, channel,
    // in that order, all 0 or more). A negative part (a console-marked or
    // unresolved channel) or one beyond the key's bits activates nothing and
    // answers false: callers pass the real channel c, not -(c + 1).
    static bool activateParameter(const IMemAPI* api, int element, int parameter, int channel);

signals:
    // Raw message bytes (may be null), an operation code and an extra word.
    // MAPI_registerObserver connects it directly (delivered in the emitting
    // thread) and at most once to the value's slot
    // process(const quint8*,int,quint32); the bound value's toolkit class
    // declares that slot with exactly these type names.
    void trigger(const quint8* bytes, int operation, quint32 extra);
};

// Queues one refresh of the value onto the GUI thread: nothing when either
// pointer is null, while the memory API is closing down, or while a refresh of
// the value is already pending. The refresh calls the value's process with no
// bytes, operation 0 and extra word 0 under the API lock, then the memory
// API's MAPI_serviceFrequentTasks. Answers 0. Any thread.
HResult MAPI_postObserverEvent(IMemAPI* api, TMemProxyBasic* value);
