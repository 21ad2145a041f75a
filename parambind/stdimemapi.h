#pragma once
// StdIMemAPI: the base implementation of the memory API. It owns the API
// lock, the observer registry, the online word, the editor associations, the
// blink timer, the notification-suspend counter and the pointers to the
// host's objects, and gives the other operations their default bodies.

#include "parambind/imemapi.h"
#include "parambind/observerkey.h"
#include "parambind/tobserverproxy.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <atomic>
#include <cstdint>

class QRecursiveMutex;
class QVariant;

class StdIMemAPI : public IMemAPI {
public:
    // The editor associated with a parameter value.
    struct TEditorAssociation {
        QUuid editor;
        int subId = 0;
    };

    // The reserved observer key of the meter data; its proxy is the only one
    // that leaves the registry again.
    static constexpr unsigned int kMeterObserverKey = ::kMeterObserverKey;
    // The reserved observer key of the time-code counter.
    static constexpr unsigned int kTimeCodeObserverKey = ::kTimeCodeObserverKey;
    // The period of the blink timer.
    static constexpr int kBlinkPeriodMs = 512;

    StdIMemAPI();
    ~StdIMemAPI() override;                                                                          // 95, 96

    StdIMemAPI(const StdIMemAPI&) = delete;
    StdIMemAPI& operator=(const StdIMemAPI&) = delete;

    HResult MAPI_stringList(int tableId, QStringList* list) const override;                          // 3
    HResult MAPI_translateErrorCode(long code, QString* text) override;                            // 4
    HResult MAPI_forceRecursiveUpdate(QWidget* widget) override;                                   // 5
    HResult MAPI_associateEditor(short element, short parameter, short channel, int value,
                                 const QUuid& editor, int subId) override;                         // 6
    HResult MAPI_getAssociatedEditor(short element, short parameter, short channel, int value,
                                     QUuid& editor, int& subId) override;                          // 7
    HResult MAPI_registerWindowControl(const char* code, const QUuid& editor, int subId) override; // 8
    HResult MAPI_sendWindowControl(const char* code, unsigned short state) override;               // 9
    HResult MAPI_performUndoRedo(bool undo) override;                                              // 10
    HResult MAPI_save4undo(TMemProxy* proxy) override;                                             // 11
    HResult MAPI_pushUndoObject(QBuffer* buffer) override;                                         // 12
    HResult MAPI_flushUndoBuffers() override;                                                      // 13
    QBuffer* MAPI_createUndoObject() override;                                                     // 14
    HResult MAPI_totalRecall(void* context, bool toConsole, unsigned int what,
                             IMPClientProgressHandler* progress, long* result) override;           // 15
    HResult MAPI_recallFeatureSet(unsigned long* a, unsigned short** b, unsigned long* c, bool* d,
                                  unsigned long* e) override;                                      // 16
    void MAPI_cancelRecall() override;                                                             // 17
    HResult MAPI_ignoreIntermediateChanges() const override;                                       // 18
    HResult MAPI_setIgnoreIntermediateChanges(bool ignore) const override;                         // 19
    HResult MAPI_closingDown(bool closing) const override;                                         // 20
    QObject* MAPI_qself() const override;                                                          // 21
    unsigned int MAPI_online() const override;                                                     // 22
    HResult MAPI_setOnline(unsigned int online) override;                                          // 23
    HResult MAPI_registerObserver(TMemProxyBasic* proxy, unsigned int key,
                                  TObserverProxy* observer) override;                              // 32
    HResult MAPI_unregisterObserver(TMemProxyBasic* proxy, unsigned int key) override;             // 33
    TObserverProxy* MAPI_findObserver(unsigned int key, long* result) const override;              // 34
    HResult MAPI_lock(bool lock) const override;                                                   // 46
    HResult MAPI_tryLock() const override;                                                         // 47
    HResult MAPI_suspendNotifications(bool suspend) const override;                                // 48
    HResult MAPI_blocked() const override;                                                         // 51
    HResult MAPI_associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, int reserved,
                           IClientServices* services) override;                                    // 54
    HResult MAPI_setWorkspace(QMdiArea* workspace) override;                                       // 55
    QMdiArea* MAPI_workspace(long* result) const override;                                         // 56
    TMIDIProxyInOut* MAPI_ioProxy(int which) const override;                                       // 57
    int MAPI_proxiesNeeded() const override;                                                       // 58
    IClientServices* MAPI_cs() const override;                                                     // 59
    IPrefsQuery* MAPI_prefs() const override;                                                      // 60
    QTimer* MAPI_blinkingTimer(bool* phase, long* result) const override;                          // 72
    HResult MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot,
                            bool connect) const override;                                          // 75
    HResult MAPI_slotSignal(const char* slot, QObject* sender, const char* signal,
                            bool connect) const override;                                          // 76
    HResult MAPI_serviceFrequentTasks() override;                                                  // 77
    int MAPI_MPNotify(const tagMPMSG& message) override;                                           // 78
    HResult MAPI_saveViaStream(QDataStream& stream) override;                                      // 79
    HResult MAPI_loadViaStream(QDataStream& stream) override;                                      // 80
    HResult MAPI_getIndParamEditState(short element, short parameter, short channel, bool& editable,
                                      bool& visible) override;                                     // 81
    HResult MAPI_saveIStream(IStream* stream) override;                                            // 82
    HResult MAPI_loadIStream(IStream* stream) override;                                            // 83
    HResult MAPI_readMIDIFromPort(int port, const void* bytes, int length, bool a, bool b) override; // 84
    HResult MAPI_setPortsFromPreferences() override;                                               // 85
    int MAPI_getKA316FromInpatch(short element, short parameter, short channel, bool* notFound,
                                 TSingleBaseAddress* out, long* result) override;                  // 86
    HResult MAPI_setKA316FromInpatch(short element, short parameter, short channel, int value) override; // 87
    HResult MAPI_reqMeterData(bool on, TMemProxyBasic* proxy, short element, short parameter,
                              short channel) const override;                                       // 88
    const unsigned short* MAPI_meterTable(int key, int& count, long* result) const override;       // 89
    HResult MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) const override;                // 90
    CSimpleNotifier* MAPI_fsNotifier(long* result) const override;                                 // 91
    HResult MAPI_uiEvent(unsigned int event) override;                                             // 92
    HResult MAPI_suspended() const override;                                                       // 97
    HResult initialize() override;                                                                 // 98
    HResult terminate() override;                                                                  // 99

    // Not part of the interface.

    // The API lock (null before initialize and after terminate).
    QRecursiveMutex* apiLock() const { return m_apiLock; }
    // The console's MIDI device number, 0 to 7.
    std::uint8_t deviceNumber() const { return m_deviceNumber.load(); }
    // The blink word; bit 0 is the current blink phase.
    unsigned int blinkWord() const { return m_blinkWord.load(); }
    // Inverts the blink phase (the companion's blink tick).
    void toggleBlinkPhase() { m_blinkWord.fetch_xor(1u); }
    // The observer key of a parameter.
    static constexpr unsigned int observerKey(unsigned int element, unsigned int parameter, unsigned int channel)
    {
        return ::observerKey(element, parameter, channel);
    }
    // The device number that a stored preference 0 stands for: its low byte,
    // 0 when that is above 7.
    static std::uint8_t deviceNumberFromPreference(const QVariant& value);

protected:
    // Holds the API lock for a scope; does nothing while there is no lock.
    class Locker {
    public:
        explicit Locker(const StdIMemAPI& api);
        ~Locker();
        Locker(const Locker&) = delete;
        Locker& operator=(const Locker&) = delete;

    private:
        QRecursiveMutex* m_lock;
    };

    // The console memory API hands over its companion after initialize.
    void setQself(QObject* companion) { m_qself = companion; }
    void setDeviceNumber(std::uint8_t device) { m_deviceNumber.store(device <= 7 ? device : 0); }

    // The background worker, created by the console memory API on demand.
    MemAPITask* m_task = nullptr;

private:
    void deleteOrphanBlinkTimer();

    QRecursiveMutex* m_apiLock = nullptr;
    QObject* m_qself = nullptr;
    mutable QPointer<QTimer> m_blinkTimer;
    TMIDIProxyInOut* m_midiProxy = nullptr;
    IPrefsQuery* m_prefs = nullptr;
    IClientServices* m_cs = nullptr;
    // Observer key to proxy; the registry owns the proxies and deletes them
    // with itself. Guarded, so that a proxy that its owner deleted while it
    // was still entered reads as missing instead of dangling. Under the API
    // lock.
    QHash<quint32, QPointer<TObserverProxy>> m_observers;
    QPointer<QMdiArea> m_workspace;
    QMap<QString, TEditorAssociation> m_editorAssociations;
    std::atomic<std::uint8_t> m_deviceNumber {0};
    // Set once under the lock, never cleared: read without it.
    mutable std::atomic<int> m_closingDown {0};
    mutable std::atomic<int> m_ignoreIntermediateChanges {0};
    std::atomic<unsigned int> m_online {0};
    std::atomic<unsigned int> m_blinkWord {0};
    // Changed under the API lock, read without it.
    mutable std::atomic<int> m_suspendCounter {0};
};
