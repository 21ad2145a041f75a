/*
 * Wraps another memory API and hands every call to it unchanged: each override passes its
 * arguments straight to the wrapped object and returns that object's result. Memory, undo history,
 * observers, lock state and reference count therefore all stay the wrapped object's. A test
 * derives from this class, overrides only the operation whose answer it wants to choose, and
 * leaves the rest forwarding; inside that override, base() reaches the original behaviour. The
 * wrapped object is held by reference only, so it must exist before and outlive the forwarder, and
 * two forwarders over one base share all of its state.
 */
#pragma once
// A memory API that passes every operation to another one, for tests that
// need a second memory API object over the same memory, or one whose answer
// to a single operation they choose: derive and override that operation.

#include "parambind/imemapi.h"

// Every virtual of IMemAPI is overridden here with a one-line delegation, so a derived test class
// has nothing left to implement and chooses freely which single operation to replace.
class ForwardingMemAPI : public IMemAPI {
public:
    // Keeps only a reference. The explicit constructor stops an IMemAPI from silently turning into
    // a forwarder where a ForwardingMemAPI is expected. The reference member also makes copy
    // assignment deleted, while a copy made by construction aliases the same base.
    explicit ForwardingMemAPI(IMemAPI& base)
        : m_base(base)
    {
    }

    // Returns the wrapped object itself, and non-const even from a const forwarder, so a derived
    // override of a const operation can call the original and adjust its answer, for example
    // returning the base's value plus one.
    IMemAPI& base() const { return m_base; }

    // The pointer filled in is the one the base chooses; the forwarder never puts itself there, so
    // calls made later through that pointer reach a derived override only if the base happens to
    // return this object.
    HResult QueryInterface(CFUUIDBytes iid, void** out) override { return m_base.QueryInterface(iid, out); }
    // The count is the base's: an AddRef here and a Release made directly on the base balance each
    // other, and the number returned describes the base, not the forwarder, whose own lifetime the
    // count does not govern.
    long AddRef() override { return m_base.AddRef(); }
    long Release() override { return m_base.Release(); }
    HResult MAPI_stringList(int tableId, QStringList* list) const override
    {
        return m_base.MAPI_stringList(tableId, list);
    }
    HResult MAPI_translateErrorCode(long code, QString* text) override
    {
        return m_base.MAPI_translateErrorCode(code, text);
    }
    HResult MAPI_forceRecursiveUpdate(QWidget* widget) override { return m_base.MAPI_forceRecursiveUpdate(widget); }
    // Associations are stored in the base, so one made here is found by MAPI_getAssociatedEditor
    // whether that is called on this forwarder, on another forwarder or on the base.
    HResult MAPI_associateEditor(
        short element, short parameter, short channel, int value, const QUuid& editor, int subId) override
    {
        return m_base.MAPI_associateEditor(element, parameter, channel, value, editor, subId);
    }
    HResult MAPI_getAssociatedEditor(
        short element, short parameter, short channel, int value, QUuid& editor, int& subId) override
    {
        return m_base.MAPI_getAssociatedEditor(element, parameter, channel, value, editor, subId);
    }
    // Registration and sending both go to the same base object, so a control registered through a
    // forwarder and sent through the base directly meet there.
    HResult MAPI_registerWindowControl(const char* code, const QUuid& editor, int subId) override
    {
        return m_base.MAPI_registerWindowControl(code, editor, subId);
    }
    HResult MAPI_sendWindowControl(const char* code, unsigned short state) override
    {
        return m_base.MAPI_sendWindowControl(code, state);
    }
    // Undo history lives in the base: an undo through the forwarder also takes back a change
    // written through the base, and flushing here empties the history for every holder of that
    // base.
    HResult MAPI_performUndoRedo(bool undo) override { return m_base.MAPI_performUndoRedo(undo); }
    HResult MAPI_save4undo(TMemProxy* proxy) override { return m_base.MAPI_save4undo(proxy); }
    HResult MAPI_pushUndoObject(QBuffer* buffer) override { return m_base.MAPI_pushUndoObject(buffer); }
    HResult MAPI_flushUndoBuffers() override { return m_base.MAPI_flushUndoBuffers(); }
    // The buffer comes from the base unchanged; who frees it follows the base's rules, not
    // anything done here.
    QBuffer* MAPI_createUndoObject() override { return m_base.MAPI_createUndoObject(); }
    // Progress is reported to the handler the caller passed, straight from the base; the forwarder
    // adds no step of its own before or after the recall.
    HResult MAPI_totalRecall(
        void* context, bool toConsole, unsigned int what, IMPClientProgressHandler* progress, long* result) override
    {
        return m_base.MAPI_totalRecall(context, toConsole, what, progress, result);
    }
    HResult MAPI_recallFeatureSet(
        unsigned long* a, unsigned short** b, unsigned long* c, bool* d, unsigned long* e) override
    {
        return m_base.MAPI_recallFeatureSet(a, b, c, d, e);
    }
    // Cancels whichever recall the base is running, including one started through another
    // forwarder over the same base.
    void MAPI_cancelRecall() override { m_base.MAPI_cancelRecall(); }
    HResult MAPI_ignoreIntermediateChanges() const override { return m_base.MAPI_ignoreIntermediateChanges(); }
    // The flag is the base's, so setting it here changes what MAPI_ignoreIntermediateChanges
    // reports through the base and through every other forwarder.
    HResult MAPI_setIgnoreIntermediateChanges(bool ignore) const override
    {
        return m_base.MAPI_setIgnoreIntermediateChanges(ignore);
    }
    HResult MAPI_closingDown(bool closing) const override { return m_base.MAPI_closingDown(closing); }
    // Gives the base's QObject, so signal connections made through it attach to the base and are
    // not seen by any override in a derived forwarder.
    QObject* MAPI_qself() const override { return m_base.MAPI_qself(); }
    unsigned int MAPI_online() const override { return m_base.MAPI_online(); }
    HResult MAPI_setOnline(unsigned int online) override { return m_base.MAPI_setOnline(online); }
    HResult MAPI_pairCopy(short element, int channel, int direction, bool copy) override
    {
        return m_base.MAPI_pairCopy(element, channel, direction, copy);
    }
    HResult MAPI_pairBreak(short element, int channel, int direction) override
    {
        return m_base.MAPI_pairBreak(element, channel, direction);
    }
    // Element, parameter and channel counts come straight from the base, so a forwarder always
    // describes the same memory layout as the object it wraps.
    int MAPI_getNumElements(long* result) const override { return m_base.MAPI_getNumElements(result); }
    int MAPI_getNumParams(short element, long* result) const override
    {
        return m_base.MAPI_getNumParams(element, result);
    }
    int MAPI_getNumChannels(short element, long* result) const override
    {
        return m_base.MAPI_getNumChannels(element, result);
    }
    HResult MAPI_getLibData(bool fileSide, int kind, short index, short part, unsigned char* buffer, int length,
        int* written) const override
    {
        return m_base.MAPI_getLibData(fileSide, kind, index, part, buffer, length, written);
    }
    HResult MAPI_setLibData(
        int kind, short index, short part, const unsigned char* data, int length, bool fileSide) override
    {
        return m_base.MAPI_setLibData(kind, index, part, data, length, fileSide);
    }
    HResult MAPI_getLibInfo(
        int kind, short index, QObject** entry, TLibData* info, bool fileSide, unsigned char recordKind) const override
    {
        return m_base.MAPI_getLibInfo(kind, index, entry, info, fileSide, recordKind);
    }
    // Observers are kept by the base under their key; MAPI_findObserver and
    // MAPI_unregisterObserver with that key act on the same table whichever object they are called
    // on.
    HResult MAPI_registerObserver(TMemProxyBasic* proxy, unsigned int key, TObserverProxy* observer) override
    {
        return m_base.MAPI_registerObserver(proxy, key, observer);
    }
    HResult MAPI_unregisterObserver(TMemProxyBasic* proxy, unsigned int key) override
    {
        return m_base.MAPI_unregisterObserver(proxy, key);
    }
    TObserverProxy* MAPI_findObserver(unsigned int key, long* result) const override
    {
        return m_base.MAPI_findObserver(key, result);
    }
    // Defaults, minimums and maximums are those of the base, which is why a test can read a
    // parameter's default through a forwarder and write it back through the base.
    int MAPI_getIndParamDefault(
        short element, short parameter, short channel, bool alternative, long* result) const override
    {
        return m_base.MAPI_getIndParamDefault(element, parameter, channel, alternative, result);
    }
    int MAPI_getIndParamMin(short element, short parameter, short channel, long* result) const override
    {
        return m_base.MAPI_getIndParamMin(element, parameter, channel, result);
    }
    int MAPI_getIndParamMax(short element, short parameter, short channel, long* result) const override
    {
        return m_base.MAPI_getIndParamMax(element, parameter, channel, result);
    }
    // Reads and writes reach the same memory: a value set through this forwarder is read back
    // through the base. A derived class that overrides MAPI_setIndParam to watch writes must still
    // call base() for the memory to change.
    int MAPI_getIndParam(short element, short parameter, short channel, bool direct, long* result) const override
    {
        return m_base.MAPI_getIndParam(element, parameter, channel, direct, result);
    }
    HResult MAPI_setIndParam(
        short element, short parameter, short channel, int value, unsigned int dirty, EPostAction post) override
    {
        return m_base.MAPI_setIndParam(element, parameter, channel, value, dirty, post);
    }
    unsigned int MAPI_dirtyAllFlags(long* result) const override { return m_base.MAPI_dirtyAllFlags(result); }
    unsigned int MAPI_lcdFlags(long* result) const override { return m_base.MAPI_lcdFlags(result); }
    unsigned int MAPI_dkxFlags(long* result) const override { return m_base.MAPI_dkxFlags(result); }
    HResult MAPI_parse(TCompleteAddress& out, const QString* text) const override
    {
        return m_base.MAPI_parse(out, text);
    }
    HResult MAPI_assignServerChannel(TMemProxy* proxy, int channel) const override
    {
        return m_base.MAPI_assignServerChannel(proxy, channel);
    }
    // A window assigned through the forwarder is assigned on the base, so a fake base that counts
    // or records assignments sees it.
    HResult MAPI_assignServer(QObject* window, int channel) const override
    {
        return m_base.MAPI_assignServer(window, channel);
    }
    // Lock state is shared: a lock taken through one forwarder is seen by MAPI_tryLock called
    // through the base or another forwarder.
    HResult MAPI_lock(bool lock) const override { return m_base.MAPI_lock(lock); }
    HResult MAPI_tryLock() const override { return m_base.MAPI_tryLock(); }
    HResult MAPI_suspendNotifications(bool suspend) const override { return m_base.MAPI_suspendNotifications(suspend); }
    HResult MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler* handler) const override
    {
        return m_base.MAPI_setIncomingMidiMsgParamChangeHandle(handler);
    }
    MemAPITask* MAPI_memApiTaskObject(long* result) const override { return m_base.MAPI_memApiTaskObject(result); }
    HResult MAPI_blocked() const override { return m_base.MAPI_blocked(); }
    // MIDI traffic goes out and comes in through the base's ports and handlers only.
    HResult MAPI_writeMIDI(const void* bytes, int length) const override
    {
        return m_base.MAPI_writeMIDI(bytes, length);
    }
    HResult MAPI_readMIDI(const void* bytes, int length, bool a, bool b) override
    {
        return m_base.MAPI_readMIDI(bytes, length, a, b);
    }
    HResult MAPI_associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, int reserved, IClientServices* services) override
    {
        return m_base.MAPI_associate(proxy, prefs, reserved, services);
    }
    // The workspace set here is the one MAPI_workspace returns through the base.
    HResult MAPI_setWorkspace(QMdiArea* workspace) override { return m_base.MAPI_setWorkspace(workspace); }
    QMdiArea* MAPI_workspace(long* result) const override { return m_base.MAPI_workspace(result); }
    TMIDIProxyInOut* MAPI_ioProxy(int which) const override { return m_base.MAPI_ioProxy(which); }
    int MAPI_proxiesNeeded() const override { return m_base.MAPI_proxiesNeeded(); }
    IClientServices* MAPI_cs() const override { return m_base.MAPI_cs(); }
    IPrefsQuery* MAPI_prefs() const override { return m_base.MAPI_prefs(); }
    HResult MAPI_getIndParamDirectMemAPI(int& value, short element, short parameter, short channel) const override
    {
        return m_base.MAPI_getIndParamDirectMemAPI(value, element, parameter, channel);
    }
    HResult MAPI_getElementDirty(short element, unsigned int flags) override
    {
        return m_base.MAPI_getElementDirty(element, flags);
    }
    HResult MAPI_getIndParamDirty(
        short element, short parameter, short channel, unsigned int flags, bool clear) override
    {
        return m_base.MAPI_getIndParamDirty(element, parameter, channel, flags, clear);
    }
    int MAPI_getIndFloatParam(int tableId, float value, int variant) override
    {
        return m_base.MAPI_getIndFloatParam(tableId, value, variant);
    }
    HResult MAPI_getDisplayStringForValue(
        short tableId, int value, QString* text, QPixmap* picture, int a, int b, short c, short d) const override
    {
        return m_base.MAPI_getDisplayStringForValue(tableId, value, text, picture, a, b, c, d);
    }
    int MAPI_frequency(long* result) const override { return m_base.MAPI_frequency(result); }
    HResult MAPI_faderConvertLinearToNonLinear(int& value, short element, short parameter, int tableId) override
    {
        return m_base.MAPI_faderConvertLinearToNonLinear(value, element, parameter, tableId);
    }
    HResult MAPI_faderConvertNonLinearToLinear(int& value, short element, short parameter, int tableId) override
    {
        return m_base.MAPI_faderConvertNonLinearToLinear(value, element, parameter, tableId);
    }
    // The extension interface handed out is the base's, so calls made on it never pass through
    // this forwarder or its overrides.
    IMemAPIxtnd* MAPI_xtndInterface(long* result) override { return m_base.MAPI_xtndInterface(result); }
    HResult MAPI_translateSymbolicNames(TSymbolQuery* query) const override
    {
        return m_base.MAPI_translateSymbolicNames(query);
    }
    int MAPI_maxAllChannels(long* result) const override { return m_base.MAPI_maxAllChannels(result); }
    QTimer* MAPI_blinkingTimer(bool* phase, long* result) const override
    {
        return m_base.MAPI_blinkingTimer(phase, result);
    }
    HResult MAPI_postParamChangeMIDImsg(short element, short parameter, short channel, int value) const override
    {
        return m_base.MAPI_postParamChangeMIDImsg(element, parameter, channel, value);
    }
    bool MAPI_identicalElements(short element, short a, short b, long* result) const override
    {
        return m_base.MAPI_identicalElements(element, a, b, result);
    }
    // Connections are made on the base's signals and slots; disconnecting through any wrapper of
    // the same base undoes them.
    HResult MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect) const override
    {
        return m_base.MAPI_signalSlot(signal, receiver, slot, connect);
    }
    HResult MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, bool connect) const override
    {
        return m_base.MAPI_slotSignal(slot, sender, signal, connect);
    }
    HResult MAPI_serviceFrequentTasks() override { return m_base.MAPI_serviceFrequentTasks(); }
    // Messages are delivered to the base, and its return value comes back unchanged.
    int MAPI_MPNotify(const tagMPMSG& message) override { return m_base.MAPI_MPNotify(message); }
    HResult MAPI_saveViaStream(QDataStream& stream) override { return m_base.MAPI_saveViaStream(stream); }
    HResult MAPI_loadViaStream(QDataStream& stream) override { return m_base.MAPI_loadViaStream(stream); }
    HResult MAPI_getIndParamEditState(
        short element, short parameter, short channel, bool& editable, bool& visible) override
    {
        return m_base.MAPI_getIndParamEditState(element, parameter, channel, editable, visible);
    }
    HResult MAPI_saveIStream(IStream* stream) override { return m_base.MAPI_saveIStream(stream); }
    HResult MAPI_loadIStream(IStream* stream) override { return m_base.MAPI_loadIStream(stream); }
    HResult MAPI_readMIDIFromPort(int port, const void* bytes, int length, bool a, bool b) override
    {
        return m_base.MAPI_readMIDIFromPort(port, bytes, length, a, b);
    }
    HResult MAPI_setPortsFromPreferences() override { return m_base.MAPI_setPortsFromPreferences(); }
    // The out-parameters are filled by the base; the forwarder neither sets nor checks them.
    int MAPI_getKA316FromInpatch(
        short element, short parameter, short channel, bool* notFound, TSingleBaseAddress* out, long* result) override
    {
        return m_base.MAPI_getKA316FromInpatch(element, parameter, channel, notFound, out, result);
    }
    HResult MAPI_setKA316FromInpatch(short element, short parameter, short channel, int value) override
    {
        return m_base.MAPI_setKA316FromInpatch(element, parameter, channel, value);
    }
    // Meter requests are registered with the proxy on the base, so switching one off must reach
    // the same base.
    HResult MAPI_reqMeterData(
        bool on, TMemProxyBasic* proxy, short element, short parameter, short channel) const override
    {
        return m_base.MAPI_reqMeterData(on, proxy, element, parameter, channel);
    }
    const unsigned short* MAPI_meterTable(int key, int& count, long* result) const override
    {
        return m_base.MAPI_meterTable(key, count, result);
    }
    HResult MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) const override
    {
        return m_base.MAPI_reqTimeCodeCounter(on, proxy);
    }
    CSimpleNotifier* MAPI_fsNotifier(long* result) const override { return m_base.MAPI_fsNotifier(result); }
    HResult MAPI_uiEvent(unsigned int event) override { return m_base.MAPI_uiEvent(event); }
    HResult MAPI_isPostAllIndexParam(short element) const override { return m_base.MAPI_isPostAllIndexParam(element); }
    HResult MAPI_postCurrentParamChangeMIDImsg(short element, short parameter, short channel) const override
    {
        return m_base.MAPI_postCurrentParamChangeMIDImsg(element, parameter, channel);
    }
    HResult MAPI_suspended() const override { return m_base.MAPI_suspended(); }
    // Initializing or terminating through any forwarder acts on the shared base, so terminating
    // here ends it for the base's other holders too.
    HResult initialize() override { return m_base.initialize(); }
    HResult terminate() override { return m_base.terminate(); }

private:
    // Bound once in the constructor and never reseated; the forwarder does not own it and never
    // deletes it.
    IMemAPI& m_base;
};
