/*
 * Declares the abstract memory-API interface as pure virtual methods whose places in the virtual
 * table are fixed and recorded in the trailing numbers, together with the address, library and
 * query records that those methods exchange. Callers hold an IMemAPI pointer or reference and
 * reach an implementation built in another deliverable only through these slots, so a method's
 * position, not its name, is what ties the two sides together. IMemAPIxtndSlots stacks slots 100
 * to 135 on whatever base it is given, continuing the same table. Parameter values travel as plain
 * ints, and many queries return their value directly while also taking a long pointer named
 * result.
 */
#pragma once
// IMemAPI: the one virtual interface through which the host, every editor
// window, every bound control and the background threads reach the console
// memory. The order of the operations below is the interface between the
// deliverables and must not change. Element, parameter and channel lead
// every call that addresses a parameter, in that order.

#include "platform/host/com.h"
#include "platform/host/hostinterfaces.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <cstdint>

// Toolkit classes are declared only by name because every use below is a pointer or a reference; a
// caller that dereferences one must include that class's own header.
class QBuffer;
class QDataStream;
class QMdiArea;
class QObject;
class QPixmap;
class QProgressDialog;
class QTimer;
class QWidget;

// Project types are likewise named only through pointers, so this header needs none of their
// definitions.
class IMemAPIxtnd;
class MemAPITask;
class TMemProxy;
class TMemProxyBasic;
class TObserverProxy;
class TResponseHandler;
// The type returned by MAPI_fsNotifier (slot 91); a caller follows that notifier through its
// valueChanged signals instead of reading the memory.
class CSimpleNotifier;
struct tagMPMSG;
struct IStream;

// 276D36C7-A738-442A-A2E4-A54D6C41E304
inline const QUuid IID_IMemAPI {0x276D36C7, 0xA738, 0x442A, 0xA2, 0xE4, 0xA5, 0x4D, 0x6C, 0x41, 0xE3, 0x04};

// The IUnknown base takes slots 0 to 2, so the first method here is slot 3. Adding, removing or
// moving a virtual shifts the slot of every method after it, and a binary built against the old
// order then calls the wrong method.
class IMemAPI : public IUnknown {
public:
    // One parameter: stored element, channel, parameter.
    struct TSingleBaseAddress {
        // The fields are stored as element, channel, parameter, while every call takes element,
        // parameter, channel, so passing a record's fields to a call means swapping the last two.
        // Each field is 16 bits wide, matching the short arguments of the calls.
        std::int16_t element = 0;
        std::int16_t channel = 0;
        std::int16_t parameter = 0;
    };
    // One range of a named address: its first channel's index within the
    // whole address and its channel count.
    struct TSingleAddress : TSingleBaseAddress {
        // For example, a named address made of a range of 8 channels followed by one of 4 gives
        // start 0, count 8 for the first record and start 8, count 4 for the second.
        std::int16_t start = 0;
        std::int16_t count = 0;
    };
    // A parsed named address; the array is allocated with new[] by the
    // parser and freed with delete[] by whoever holds it.
    struct TCompleteAddress {
        // count is the number of entries in addresses. The defaults describe an empty address, and
        // delete[] on a null pointer does nothing, so an unfilled record can be freed the same way
        // as a filled one.
        std::int32_t count = 0;
        // Copying the struct copies only the pointer, so only one of the copies may free the
        // array.
        TSingleAddress* addresses = nullptr;
    };
    // What a write does after storing: 1 marks the parameter for the console.
    enum EPostAction { ePostNone = 0, ePostToConsole = 1 };
    // The description of a library filled by MAPI_getLibInfo.
    struct TLibData {
        // Each limit is an unsigned short, within 0 to 65535. dataSize is unsigned long, whose
        // width differs between platforms (32 bits on Windows, 64 on most 64-bit Unix systems);
        // this matters because the record is filled on the other side of the interface.
        unsigned short lowest = 0;
        unsigned short highest = 0;
        unsigned short readOnlyMax = 0;
        unsigned long dataSize = 0;
        unsigned short userReadOnlyMax = 0;
    };
    // A symbolic-name query record; a query ends at the first record whose
    // text is null or whose element is not -1.
    struct TSymbolQuery {
        // A default-constructed record already ends a query, so an array can be closed with one. A
        // record that is given only its text keeps element -1 and is therefore taken into the
        // query.
        const char* text = nullptr;
        std::int16_t element = -1;
        std::int16_t parameter = -1;
    };
    // Variant of a value table: the sampling frequency.
    enum EFreqSelector { eFs44k1 = 0, eFs48k = 1, eFs88k2 = 2, eFs96k = 3 };

    // Slots 3 to 99.
    virtual HResult MAPI_stringList(int tableId, QStringList* list) const = 0;                          // 3
    virtual HResult MAPI_translateErrorCode(long code, QString* text) = 0;                            // 4
    virtual HResult MAPI_forceRecursiveUpdate(QWidget* widget) = 0;                                   // 5
    // An editor is keyed by element, parameter, channel and a value. MAPI_getAssociatedEditor
    // takes the same key and returns the editor and its subId through its references.
    virtual HResult MAPI_associateEditor(short element, short parameter, short channel, int value,
                                         const QUuid& editor, int subId) = 0;                         // 6
    virtual HResult MAPI_getAssociatedEditor(short element, short parameter, short channel, int value,
                                             QUuid& editor, int& subId) = 0;                          // 7
    virtual HResult MAPI_registerWindowControl(const char* code, const QUuid& editor, int subId) = 0; // 8
    virtual HResult MAPI_sendWindowControl(const char* code, unsigned short state) = 0;               // 9
    virtual HResult MAPI_performUndoRedo(bool undo) = 0;                                              // 10
    virtual HResult MAPI_save4undo(TMemProxy* proxy) = 0;                                             // 11
    virtual HResult MAPI_pushUndoObject(QBuffer* buffer) = 0;                                         // 12
    virtual HResult MAPI_flushUndoBuffers() = 0;                                                      // 13
    virtual QBuffer* MAPI_createUndoObject() = 0;                                                     // 14
    virtual HResult MAPI_totalRecall(void* context, bool toConsole, unsigned int what,
                                     IMPClientProgressHandler* progress, long* result) = 0;           // 15
    virtual HResult MAPI_recallFeatureSet(unsigned long* a, unsigned short** b, unsigned long* c,
                                          bool* d, unsigned long* e) = 0;                             // 16
    virtual void MAPI_cancelRecall() = 0;                                                             // 17
    // This method and the setter, MAPI_closingDown, MAPI_lock and MAPI_suspendNotifications are
    // declared const, so they can be called through a const interface. Any state they change must
    // therefore be mutable or held outside the object.
    virtual HResult MAPI_ignoreIntermediateChanges() const = 0;                                       // 18
    virtual HResult MAPI_setIgnoreIntermediateChanges(bool ignore) const = 0;                         // 19
    virtual HResult MAPI_closingDown(bool closing) const = 0;                                         // 20
    virtual QObject* MAPI_qself() const = 0;                                                          // 21
    virtual unsigned int MAPI_online() const = 0;                                                     // 22
    virtual HResult MAPI_setOnline(unsigned int online) = 0;                                          // 23
    // Unlike the parameter calls, these take an element and an int channel with no parameter,
    // followed by a direction.
    virtual HResult MAPI_pairCopy(short element, int channel, int direction, bool copy) = 0;          // 24
    virtual HResult MAPI_pairBreak(short element, int channel, int direction) = 0;                    // 25
    // The count is the return value; result is a separate out-parameter. The same split is used by
    // the other int-returning queries that take a long pointer.
    virtual int MAPI_getNumElements(long* result) const = 0;                                          // 26
    virtual int MAPI_getNumParams(short element, long* result) const = 0;                             // 27
    virtual int MAPI_getNumChannels(short element, long* result) const = 0;                           // 28
    // The side flag comes first here but last in MAPI_setLibData and fifth in MAPI_getLibInfo. A
    // bool parameter silently accepts an int, so swapped arguments still compile.
    virtual HResult MAPI_getLibData(bool fileSide, int kind, short index, short part,
                                    unsigned char* buffer, int length, int* written) const = 0;       // 29
    virtual HResult MAPI_setLibData(int kind, short index, short part, const unsigned char* data,
                                    int length, bool fileSide) = 0;                                   // 30
    virtual HResult MAPI_getLibInfo(int kind, short index, QObject** entry, TLibData* info,
                                    bool fileSide, unsigned char recordKind) const = 0;               // 31
    // Each registration is keyed by proxy and key, and MAPI_unregisterObserver undoes it with the
    // same pair. CSimpleNotifierRange keeps the keys it registered so that its disconnect removes
    // exactly those. MAPI_findObserver looks up by key alone.
    virtual HResult MAPI_registerObserver(TMemProxyBasic* proxy, unsigned int key,
                                          TObserverProxy* observer) = 0;                              // 32
    virtual HResult MAPI_unregisterObserver(TMemProxyBasic* proxy, unsigned int key) = 0;             // 33
    virtual TObserverProxy* MAPI_findObserver(unsigned int key, long* result) const = 0;              // 34
    virtual int MAPI_getIndParamDefault(short element, short parameter, short channel, bool alternative,
                                        long* result) const = 0;                                      // 35
    virtual int MAPI_getIndParamMin(short element, short parameter, short channel, long* result) const = 0; // 36
    virtual int MAPI_getIndParamMax(short element, short parameter, short channel, long* result) const = 0; // 37
    // Returns the value directly, whereas MAPI_getIndParamDirectMemAPI (slot 61) puts the value in
    // a leading int reference and returns an HResult.
    virtual int MAPI_getIndParam(short element, short parameter, short channel, bool direct,
                                 long* result) const = 0;                                             // 38
    // The only write here that takes a post action; MAPI_setIndParamAndDirty (slot 104) takes the
    // value and dirty flags without one.
    virtual HResult MAPI_setIndParam(short element, short parameter, short channel, int value,
                                     unsigned int dirty, EPostAction post) = 0;                       // 39
    virtual unsigned int MAPI_dirtyAllFlags(long* result) const = 0;                                  // 40
    virtual unsigned int MAPI_lcdFlags(long* result) const = 0;                                       // 41
    virtual unsigned int MAPI_dkxFlags(long* result) const = 0;                                       // 42
    // Fills out with an array allocated with new[], which the caller then owns and must free with
    // delete[]. The text is passed by pointer, not by reference.
    virtual HResult MAPI_parse(TCompleteAddress& out, const QString* text) const = 0;                 // 43
    virtual HResult MAPI_assignServerChannel(TMemProxy* proxy, int channel) const = 0;                // 44
    // CSimpleNotifier::Create calls this with the position it was given, and the read that follows
    // calls the receiver's slot once with the current value. MAPI_assignServerChannel takes a
    // single proxy instead of a window.
    virtual HResult MAPI_assignServer(QObject* window, int channel) const = 0;                        // 45
    virtual HResult MAPI_lock(bool lock) const = 0;                                                   // 46
    virtual HResult MAPI_tryLock() const = 0;                                                         // 47
    virtual HResult MAPI_suspendNotifications(bool suspend) const = 0;                                // 48
    virtual HResult MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler* handler) const = 0;    // 49
    virtual MemAPITask* MAPI_memApiTaskObject(long* result) const = 0;                                // 50
    virtual HResult MAPI_blocked() const = 0;                                                         // 51
    virtual HResult MAPI_writeMIDI(const void* bytes, int length) const = 0;                          // 52
    virtual HResult MAPI_readMIDI(const void* bytes, int length, bool a, bool b) = 0;                 // 53
    virtual HResult MAPI_associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, int reserved,
                                   IClientServices* services) = 0;                                    // 54
    virtual HResult MAPI_setWorkspace(QMdiArea* workspace) = 0;                                       // 55
    virtual QMdiArea* MAPI_workspace(long* result) const = 0;                                         // 56
    virtual TMIDIProxyInOut* MAPI_ioProxy(int which) const = 0;                                       // 57
    virtual int MAPI_proxiesNeeded() const = 0;                                                       // 58
    virtual IClientServices* MAPI_cs() const = 0;                                                     // 59
    virtual IPrefsQuery* MAPI_prefs() const = 0;                                                      // 60
    // The value comes first, as a reference, ahead of the element, parameter and channel that
    // every other parameter call leads with.
    virtual HResult MAPI_getIndParamDirectMemAPI(int& value, short element, short parameter,
                                                 short channel) const = 0;                            // 61
    virtual HResult MAPI_getElementDirty(short element, unsigned int flags) = 0;                      // 62
    // Unlike MAPI_getElementDirty, this one addresses a single parameter and takes a clear flag.
    virtual HResult MAPI_getIndParamDirty(short element, short parameter, short channel,
                                          unsigned int flags, bool clear) = 0;                        // 63
    virtual int MAPI_getIndFloatParam(int tableId, float value, int variant) = 0;                     // 64
    virtual HResult MAPI_getDisplayStringForValue(short tableId, int value, QString* text, QPixmap* picture,
                                                  int a, int b, short c, short d) const = 0;          // 65
    virtual int MAPI_frequency(long* result) const = 0;                                               // 66
    // Converts in place: the int reference both carries the value in and receives the result.
    virtual HResult MAPI_faderConvertLinearToNonLinear(int& value, short element, short parameter, int tableId) = 0; // 67
    virtual HResult MAPI_faderConvertNonLinearToLinear(int& value, short element, short parameter, int tableId) = 0; // 68
    // Returns the object as IMemAPIxtnd, the type that declares slots 100 onward.
    virtual IMemAPIxtnd* MAPI_xtndInterface(long* result) = 0;                                        // 69
    // Reads the array of records up to the terminating record described at TSymbolQuery.
    virtual HResult MAPI_translateSymbolicNames(TSymbolQuery* query) const = 0;                       // 70
    virtual int MAPI_maxAllChannels(long* result) const = 0;                                          // 71
    virtual QTimer* MAPI_blinkingTimer(bool* phase, long* result) const = 0;                          // 72
    virtual HResult MAPI_postParamChangeMIDImsg(short element, short parameter, short channel, int value) const = 0; // 73
    virtual bool MAPI_identicalElements(short element, short a, short b, long* result) const = 0;     // 74
    // The argument orders mirror each other: MAPI_signalSlot names a signal and then a receiver's
    // slot, while MAPI_slotSignal names a slot and then a sender's signal. Both take the same
    // connect flag last.
    virtual HResult MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot, bool connect) const = 0; // 75
    virtual HResult MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, bool connect) const = 0;   // 76
    virtual HResult MAPI_serviceFrequentTasks() = 0;                                                  // 77
    virtual int MAPI_MPNotify(const tagMPMSG& message) = 0;                                           // 78
    virtual HResult MAPI_saveViaStream(QDataStream& stream) = 0;                                      // 79
    virtual HResult MAPI_loadViaStream(QDataStream& stream) = 0;                                      // 80
    // Reports through two bool references. CSimpleNotifier::visibilityChanged compares the answer
    // with the edit state it last asked for.
    virtual HResult MAPI_getIndParamEditState(short element, short parameter, short channel,
                                              bool& editable, bool& visible) = 0;                     // 81
    virtual HResult MAPI_saveIStream(IStream* stream) = 0;                                            // 82
    virtual HResult MAPI_loadIStream(IStream* stream) = 0;                                            // 83
    virtual HResult MAPI_readMIDIFromPort(int port, const void* bytes, int length, bool a, bool b) = 0; // 84
    virtual HResult MAPI_setPortsFromPreferences() = 0;                                               // 85
    virtual int MAPI_getKA316FromInpatch(short element, short parameter, short channel, bool* notFound,
                                         TSingleBaseAddress* out, long* result) = 0;                  // 86
    virtual HResult MAPI_setKA316FromInpatch(short element, short parameter, short channel, int value) = 0; // 87
    virtual HResult MAPI_reqMeterData(bool on, TMemProxyBasic* proxy, short element, short parameter,
                                      short channel) const = 0;                                       // 88
    // Returns a pointer to a table and puts its length in count.
    virtual const unsigned short* MAPI_meterTable(int key, int& count, long* result) const = 0;       // 89
    virtual HResult MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) const = 0;                // 90
    virtual CSimpleNotifier* MAPI_fsNotifier(long* result) const = 0;                                 // 91
    virtual HResult MAPI_uiEvent(unsigned int event) = 0;                                             // 92
    virtual HResult MAPI_isPostAllIndexParam(short element) const = 0;                                // 93
    virtual HResult MAPI_postCurrentParamChangeMIDImsg(short element, short parameter, short channel) const = 0; // 94
    // The virtual destructor takes two slots, 95 and 96, so MAPI_suspended is slot 97. Moving the
    // destructor would renumber every slot after it.
    virtual ~IMemAPI() = default;                                                                     // 95, 96
    virtual HResult MAPI_suspended() const = 0;                                                       // 97
    virtual HResult initialize() = 0;                                                                 // 98
    virtual HResult terminate() = 0;                                                                  // 99
};

// The extension of the interface: effects, converter patch, library files,
// channel copy and move, name CSV, software version. Its slots follow those
// of the memory-API base in the one virtual table, so they are declared over
// a base class: IMemAPIxtnd (parambind/imemapixtnd.h) is
// IMemAPIxtndSlots<StdIMemAPI>.
template <class Base>
class IMemAPIxtndSlots : public Base {
public:
    using EPostAction = IMemAPI::EPostAction;
    using TSingleBaseAddress = IMemAPI::TSingleBaseAddress;

    // The numbering continues at 100 because these virtuals follow Base's own in a
    // single-inheritance table. It therefore holds only for a Base whose last slot is 99, and any
    // virtual added to Base moves every slot below.
    virtual int MAPI_fxTypeName2Index(const char* name, int* type, long* result) const = 0;           // 100
    // The two overloads differ only in argument order, (unit, name) and (name, type). Swapping the
    // arguments selects the other overload without any error.
    virtual HResult MAPI_effectTypeName(int unit, QString* name) const = 0;                           // 101
    virtual HResult MAPI_effectTypeName(QString* name, int type) const = 0;                           // 102
    virtual HResult MAPI_effectIOtype(QString* text, int type) const = 0;                             // 103
    // Takes the value and dirty flags but no post action, unlike MAPI_setIndParam.
    virtual HResult MAPI_setIndParamAndDirty(short element, short parameter, short channel, int value,
                                             unsigned int dirty) = 0;                                 // 104
    virtual int MAPI_selectedEffectUnit(long* result) const = 0;                                      // 105
    // Uses the same post action as MAPI_setIndParam, so ePostToConsole also marks the change for
    // the console here.
    virtual HResult MAPI_setCurrentEffectUnit(int unit, EPostAction post) = 0;                        // 106
    virtual HResult MAPI_recallEffect(int unit, int entry) = 0;                                       // 107
    virtual HResult MAPI_getParamName(int& element, int& parameter, QString& name, short& a, short& b,
                                      int c, bool* d) const = 0;                                      // 108
    // Takes a leading source argument that MAPI_getKA316FromInpatch (slot 86) lacks; the two are
    // otherwise ordered alike.
    virtual int MAPI_getKA316FromPatch(int source, short element, short parameter, short channel,
                                       bool* notFound, TSingleBaseAddress* out, long* result) = 0;    // 109
    virtual HResult MAPI_setKA316FromPatch(int source, short element, short parameter, short channel,
                                           int value) = 0;                                            // 110
    virtual HResult MAPI_setLevelMeter(bool on) = 0;                                                  // 111
    virtual HResult MAPI_setLibFileDirty(int kind, bool dirty) = 0;                                   // 112
    virtual bool MAPI_libFileDirty(int kind, long* result) const = 0;                                 // 113
    virtual HResult MAPI_setLibFileName(int kind, const QString& name) = 0;                           // 114
    virtual QString MAPI_libFileName(int kind, long* result) const = 0;                               // 115
    // The same arguments as MAPI_totalRecall (slot 15) plus a trailing progress dialog.
    virtual HResult MAPI_totalRecallEx(void* context, bool toConsole, unsigned int what,
                                       IMPClientProgressHandler* progress, long* result,
                                       QProgressDialog* dialog) = 0;                                  // 116
    virtual int MAPI_getLibUserReadOnlyMax() const = 0;                                               // 117
    virtual bool MAPI_hasLibUserReadOnlyData() const = 0;                                             // 118
    virtual HResult MAPI_setUpdateLibUserReadOnlyData(bool update) = 0;                               // 119
    virtual bool MAPI_isOutEQLibPEQ() const = 0;                                                      // 120
    virtual HResult MAPI_setOutEQLibPEQ(bool peq) = 0;                                                // 121
    virtual HResult MAPI_sysSetupChanged() = 0;                                                       // 122
    virtual bool MAPI_canPasteCh(unsigned int kind) = 0;                                              // 123
    virtual HResult MAPI_copyCh(unsigned int channel) = 0;                                            // 124
    virtual HResult MAPI_pasteCh(unsigned int channel) = 0;                                           // 125
    virtual HResult MAPI_moveCh(unsigned int from, unsigned int to) = 0;                              // 126
    virtual int MAPI_getNumMoveChannels(unsigned int from, unsigned int to) = 0;                      // 127
    virtual HResult MAPI_getSoftwareVersion(unsigned int which, QString* text) = 0;                   // 128
    virtual bool MAPI_hasUndoData() = 0;                                                              // 129
    virtual bool MAPI_hasRedoData() = 0;                                                              // 130
    virtual HResult MAPI_getCSVFileSize(unsigned short kind, unsigned int* size) = 0;                 // 131
    // length is passed by pointer here but by value in MAPI_readNameCSV.
    virtual HResult MAPI_writeNameCSV(unsigned short kind, unsigned char* buffer, unsigned int* length) = 0; // 132
    virtual HResult MAPI_readNameCSV(unsigned short kind, unsigned char* buffer, unsigned int length) = 0;   // 133
    virtual bool MAPI_isLoadLock() const = 0;                                                         // 134
    // The last slot. MAPI_markIndParamDirty after it is not pure and returns kNotImplemented
    // unless an implementation overrides it, so a caller must handle that result.
    virtual bool MAPI_canMoveCh(unsigned int channel) const = 0;                                      // 135

    // Not a slot: marks (element, parameter, channel) dirty again with the
    // given flags without touching its value. The worker uses it for a change
    // whose message the port refused, so that a later round sends it.
    virtual HResult MAPI_markIndParamDirty(short, short, short, unsigned int) { return kNotImplemented; }

};
