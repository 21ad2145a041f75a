#pragma once
// Simple notifiers: bound integer values without a widget. A window or the
// memory API uses one to follow a parameter (the selected channel, the
// selected effect unit, the sampling frequency, a pairing state) and react in
// a slot of its own, or to write a parameter from code.
//
// CSimpleNotifier is the plain one; CValueRangeProxy adds a range with
// stepping and an active mode; CSimpleNotifierRange follows one parameter
// over several consecutive channels. All are made through
// CSimpleNotifier::Create. All work runs on the GUI thread; a change reported
// on another thread is posted there first.

#include "parambind/tmemproxy.h"
#include "parambind/tobserverkeys.h"

#include <QObject>
#include <QString>

class CSimpleNotifier : public QObject, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(bool alwaysUpdate READ alwaysUpdate WRITE setAlwaysUpdate)

public:
    // The stored value of a notifier that has seen no value yet; no
    // parameter holds it, so the first real value always differs.
    static constexpr int kNoValue = int(0xDEADBEEFu);

    explicit CSimpleNotifier(QObject* parent = nullptr, const char* name = nullptr);
    // Leaves the observer registrations.
    ~CSimpleNotifier() override;

    // Makes (or takes) a notifier, connects its signal to the receiver's slot
    // and binds it to a named address. Without a notifier a new one is made
    // as a child of the receiver; without a receiver the notifier's parent is
    // the receiver. The slot (in the toolkit's SLOT() form) gets
    // valueChangedObj(int,CSimpleNotifier*) when its text contains
    // "CSimpleNotifier", else valueChanged(int). Only with a receiver is the
    // named address set and, for a position of 0 or more, the notifier bound
    // to the memory API at that position (MAPI_assignServer), which reads the
    // parameter and so calls the slot once with its current value. Null only
    // when there is neither a notifier nor a receiver.
    static CSimpleNotifier* Create(IMemAPI& api, QObject* receiver, const QString& namedAddress, int position,
                                   const char* slot, CSimpleNotifier* notifier = nullptr, void* userData = nullptr);
    // The same with a fixed parameter address instead of a named one: the
    // address (element, parameter, channel of the record) is set in every
    // case, the binding as above.
    static CSimpleNotifier* Create(IMemAPI& api, QObject* receiver, const IMemAPI::TSingleAddress* address,
                                   int position, const char* slot, CSimpleNotifier* notifier = nullptr,
                                   void* userData = nullptr);

    // Registers the notifier under its key, silently; the value is not read.
    void connectMemAPI() override;
    QString namedAddress() const override;
    bool isUndoEnable() const override;
    int numDefaultKind() const override;
    // The value of the parameter when active and bound, else the stored one.
    // A read keeps the value but reports nothing: the refresh that follows
    // still reports it.
    virtual int getValue() const;
    // Emits valueChanged(value), then valueChangedObj(value, this), with
    // the stored value, which becomes the value last reported.
    virtual void triggerValueChanged();
    // The value as the notifier keeps it from the memory; unchanged here.
    virtual int clipWithinRange(int value) const;
    // Whether the notifier reads and writes the memory; true here.
    virtual bool inActiveMode() const;

    // Keeps a hand-set address bound: a notifier whose address was set
    // directly (no named address) is connected as soon as it has a memory
    // API, at every binding, since the binding finds no ranges for it.
    void applyConnection(int position) override;

    bool alwaysUpdate() const { return m_alwaysUpdate != 0; }
    // Write and emit again also when setValue gets the stored value.
    void setForceSetValue(bool force) { m_forceSetValue = force ? 1 : 0; }
    bool forceSetValue() const { return m_forceSetValue != 0; }
    // Whether the memory API's edit state of the parameter changed since it
    // was last asked (never with this system's memory API, which has none).
    bool visibilityChanged();

    // The data that Create stored for the receiver.
    void* userData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;
    void setAlwaysUpdate(bool always) { m_alwaysUpdate = always ? 1 : 0; }
    // Stores the value; when it changed (or force-set-value is on), writes it
    // to the parameter (active, bound, not silent) and emits. Otherwise emits
    // only when it differs from the value last reported, or with
    // always-update on. Nothing off the GUI thread.
    virtual void setValue(int value);

signals:
    void valueChanged(int value);
    void valueChangedObj(int value, CSimpleNotifier* notifier);

protected:
    // The stored value, for the range proxy's stepping.
    int storedValue() const { return m_value; }

private:
    qint32 m_lastEnabled = 1;
    qint32 m_lastShown = 1;
    // The value last read or set, and the value last reported; they differ
    // after a read that the parameter's refresh has not reported yet.
    mutable int m_value = kNoValue;
    int m_reported = kNoValue;
    void* m_userData = nullptr;
    qint32 m_alwaysUpdate = 0;
    qint32 m_forceSetValue = 0;
};

// A notifier with a range, stepping and an active mode. Inactive, it keeps
// its value itself: it neither reads nor writes the memory and ignores
// refreshes, while setValue still stores and emits.
class CValueRangeProxy : public CSimpleNotifier {
    Q_OBJECT

public:
    explicit CValueRangeProxy(QObject* parent = nullptr, const char* name = nullptr);
    ~CValueRangeProxy() override;

    // The notifier's connect; then, without a hand-set range, minimum and
    // maximum from channel 0 of the parameter.
    void connectMemAPI() override;
    // The value raised to the minimum, then lowered to the maximum. Applied
    // to values coming from the memory only.
    int clipWithinRange(int value) const override;
    bool inActiveMode() const override;

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    bool rangeSet() const { return m_rangeSet != 0; }
    bool loop() const { return m_loop != 0; }

public slots:
    void enableActiveMode() { m_activeMode = 1; }
    void disableActiveMode() { m_activeMode = 0; }
    // One step up; at the maximum it stays, or goes to the minimum with loop.
    void incValue();
    // One step down; at the minimum it stays, or goes to the maximum with
    // loop.
    void decValue();
    // Minimum l, maximum r - 1 (the right bound is exclusive).
    void setRange(int l, int r);
    void setLoop(bool loop) { m_loop = loop ? 1 : 0; }

private:
    int m_minimum = 0;
    int m_maximum = 0;
    qint32 m_activeMode = 1;
    qint32 m_rangeSet = 0;
    qint32 m_loop = 0;
};

// A notifier that follows one parameter over consecutive channels: it is
// refreshed by a change on any channel from its own channel up to its channel
// plus the count less 1. Its value is always the one of its own channel.
class CSimpleNotifierRange : public CSimpleNotifier {
    Q_OBJECT

public:
    CSimpleNotifierRange(QObject* parent = nullptr, const char* name = nullptr, int channelCount = 1);
    ~CSimpleNotifierRange() override;

    // Registers every channel of the range, silently, from the last one down.
    void connectMemAPI() override;
    // Unregisters exactly the channels that were registered.
    void disconnectMemAPI() override;

    int channelCount() const { return m_channelCount; }

public slots:
    // Takes effect at the next connection.
    void setChannelCount(int count) { m_channelCount = count; }

private:
    int m_channelCount = 1;
    // The keys registered by the last connection.
    TObserverKeys m_registeredKeys;
};

// A range notifier by another name; nothing in the system makes one.
class CProxyNotifier : public CSimpleNotifierRange {
    Q_OBJECT

public:
    using CSimpleNotifierRange::CSimpleNotifierRange;
};
