#pragma once
// CorvoIMemAPI: the console's memory API. It owns the mixer memory, its
// companion object and the console link's state, and implements the memory
// API over them. The host obtains it from the factory (MemAPI_Factory).

#include "mixcore/link/consolesend.h"
#include "mixcore/link/totalrecallsetup.h"
#include "mixcore/link/undostack.h"
#include "parambind/imemapixtnd.h"
#include "parambind/namecsvfile.h"

#include <QBitArray>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMultiHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <atomic>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

class CCollectionBase;
class CChCopy;
class CEffectDisp;
struct FX_PRMINFO;
class CElement;
class CElementValues;
class CLibraryBase;
class CorvoCMixerMemory;
class CMixerMemory;
class CorvoIMemAPIQObject;
class QEvent;
class QRecursiveMutex;
class QThread;
class TMeterObserverProxy;
class TTotalRecallTask;
class WarningStatus;
struct TableGlobal;
namespace NS_SyncUtil {
struct TMessageView;
struct TFunctionMsg;
struct TParamChange;
}
struct CallbackParams;
struct TPrePostParams;
class TFunctionLibrary;
class TFunctionLink;
namespace ConsoleFunctions {
struct TFunctionRequest;
}

class CorvoIMemAPI : public IMemAPIxtnd, public NameCSVFile::IRefusalReport {
public:
    // One threshold table of the meter widgets.
    struct TMeterTableInformationEntry {
        std::int32_t count = 0;
        const unsigned short* values = nullptr;
    };

    // Creates a memory API with use count 1, owned by the caller; null when
    // it could not be built.
    static CorvoIMemAPI* Create();

    // Slots 0 to 2.
    HResult QueryInterface(CFUUIDBytes iid, void** out) override;
    long AddRef() override;
    long Release() override;

    // Value lists, result-code texts and the forced refresh of every bound
    // value (corvoimemapi_display.cpp, corvoimemapi_binding.cpp).
    HResult MAPI_stringList(int tableId, QStringList* list) const override;                               // 3
    HResult MAPI_translateErrorCode(long code, QString* text) override;                                    // 4
    HResult MAPI_forceRecursiveUpdate(QWidget* widget) override;                                           // 5

    // Undo and redo (corvoimemapi_undo.cpp).
    HResult MAPI_performUndoRedo(bool undo) override;                                                      // 10
    HResult MAPI_save4undo(TMemProxy* value) override;                                                     // 11
    HResult MAPI_pushUndoObject(QBuffer* record) override;                                                 // 12
    HResult MAPI_flushUndoBuffers() override;                                                              // 13
    // The companion's business (corvoimemapi_companion.cpp).
    HResult MAPI_serviceFrequentTasks() override;                                                          // 77
    CSimpleNotifier* MAPI_fsNotifier(long* result) const override;                                        // 91
    HResult MAPI_uiEvent(unsigned int event) override;                                                     // 92

    // The console's bodies of the base's abstract slots.
    HResult MAPI_pairCopy(short element, int channel, int direction, bool copy) override;                  // 24
    HResult MAPI_pairBreak(short element, int channel, int direction) override;                            // 25
    int MAPI_getNumElements(long* result) const override;                                                  // 26
    int MAPI_getNumParams(short element, long* result) const override;                                     // 27
    int MAPI_getNumChannels(short element, long* result) const override;                                   // 28
    HResult MAPI_getLibData(bool current, int kind, short index, short part, unsigned char* buffer, int length,
                            int* written) const override;                                                  // 29
    HResult MAPI_setLibData(int kind, short index, short part, const unsigned char* data, int length,
                            bool fromFile) override;                                                       // 30
    HResult MAPI_getLibInfo(int kind, short index, QObject** entry, TLibData* info, bool fileSide,
                            unsigned char recordKind) const override;                                      // 31
    // The description MAPI_getLibInfo gives of a library kind, of any mixer
    // memory (the plug-in data need none).
    static HResult describeLibrary(const CMixerMemory* memory, int kind, unsigned char recordKind, TLibData* info);
    int MAPI_getIndParamDefault(short element, short parameter, short channel, bool alternative,
                                long* result) const override;                                              // 35
    int MAPI_getIndParamMin(short element, short parameter, short channel, long* result) const override;   // 36
    int MAPI_getIndParamMax(short element, short parameter, short channel, long* result) const override;   // 37
    int MAPI_getIndParam(short element, short parameter, short channel, bool direct, long* result) const override; // 38
    HResult MAPI_setIndParam(short element, short parameter, short channel, int value, unsigned int dirty,
                             EPostAction post) override;                                                   // 39
    unsigned int MAPI_dirtyAllFlags(long* result) const override;                                          // 40
    unsigned int MAPI_lcdFlags(long* result) const override;                                               // 41
    unsigned int MAPI_dkxFlags(long* result) const override;                                               // 42
    HResult MAPI_parse(TCompleteAddress& out, const QString* text) const override;                         // 43
    HResult MAPI_assignServerChannel(TMemProxy* proxy, int channel) const override;                        // 44
    HResult MAPI_assignServer(QObject* window, int channel) const override;                                // 45
    HResult MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler* handler) const override;            // 49
    MemAPITask* MAPI_memApiTaskObject(long* result) const override;                                        // 50
    HResult MAPI_writeMIDI(const void* bytes, int length) const override;                                  // 52
    HResult MAPI_readMIDI(const void* bytes, int length, bool a, bool b) override;                         // 53
    HResult MAPI_getIndParamDirectMemAPI(int& value, short element, short parameter, short channel) const override; // 61
    HResult MAPI_getElementDirty(short element, unsigned int flags) override;                              // 62
    HResult MAPI_getIndParamDirty(short element, short parameter, short channel, unsigned int flags,
                                  bool clear) override;                                                    // 63
    int MAPI_getIndFloatParam(int tableId, float value, int variant) override;                             // 64
    HResult MAPI_getDisplayStringForValue(short channel, int tableId, QString* text, QPixmap* picture, int value,
                                          int unused, short element, short parameter) const override;      // 65
    int MAPI_frequency(long* result) const override;                                                       // 66
    HResult MAPI_faderConvertLinearToNonLinear(int& value, short element, short parameter, int offset) override; // 67
    HResult MAPI_faderConvertNonLinearToLinear(int& value, short element, short parameter, int position) override; // 68
    IMemAPIxtnd* MAPI_xtndInterface(long* result) override;                                                // 69
    HResult MAPI_translateSymbolicNames(TSymbolQuery* query) const override;                               // 70
    int MAPI_maxAllChannels(long* result) const override;                                                  // 71
    HResult MAPI_postParamChangeMIDImsg(short element, short parameter, short channel, int value) const override; // 73
    bool MAPI_identicalElements(short element, short a, short b, long* result) const override;             // 74
    int MAPI_getKA316FromInpatch(short element, short parameter, short channel, bool* notFound,
                                 TSingleBaseAddress* out, long* result) override;                          // 86
    HResult MAPI_setKA316FromInpatch(short element, short parameter, short channel, int value) override;   // 87
    const unsigned short* MAPI_meterTable(int key, int& count, long* result) const override;               // 89
    HResult MAPI_isPostAllIndexParam(short element) const override;                                       // 93
    HResult MAPI_postCurrentParamChangeMIDImsg(short element, short parameter, short channel) const override; // 94

    // Slots 100 to 135.
    int MAPI_fxTypeName2Index(const char* name, int* type, long* result) const override;                   // 100
    HResult MAPI_effectTypeName(int unit, QString* name) const override;                                   // 101
    HResult MAPI_effectTypeName(QString* name, int type) const override;                                   // 102
    HResult MAPI_effectIOtype(QString* text, int type) const override;                                     // 103
    HResult MAPI_setIndParamAndDirty(short element, short parameter, short channel, int value,
                                     unsigned int dirty) override;                                         // 104
    int MAPI_selectedEffectUnit(long* result) const override;                                              // 105
    HResult MAPI_setCurrentEffectUnit(int unit, EPostAction post) override;                                // 106
    HResult MAPI_recallEffect(int unit, int entry) override;                                               // 107
    HResult MAPI_getParamName(int& direction, int& position, QString& name, short& element, short& parameter,
                              int unit, bool* shown) const override;                                       // 108
    int MAPI_getKA316FromPatch(int source, short element, short parameter, short channel, bool* notFound,
                               TSingleBaseAddress* out, long* result) override;                            // 109
    HResult MAPI_setKA316FromPatch(int source, short element, short parameter, short channel, int value) override; // 110
    HResult MAPI_setLevelMeter(bool on) override;                                                          // 111
    HResult MAPI_setLibFileDirty(int kind, bool dirty) override;                                           // 112
    bool MAPI_libFileDirty(int kind, long* result) const override;                                         // 113
    HResult MAPI_setLibFileName(int kind, const QString& name) override;                                   // 114
    QString MAPI_libFileName(int kind, long* result) const override;                                       // 115
    // Total recall (totalrecall.cpp). selection: a TSelection* (library kind
    // to entry bits) or null for everything; cancelWord: may be null; a
    // non-zero value there cancels the recall with that value. what: 0x1
    // current data only (a receive then keeps the library undo).
    //
    // On the GUI thread the recall starts and the call answers 0 at once:
    // the GUI thread goes on drawing and is never re-entered. The cancel
    // word is read once, at the call (the recall owns its cancel state
    // afterwards; MAPI_cancelRecall cancels it). The end comes as the
    // companion's recallFinished(result) and synchronized(), after the last
    // progress report. Another thread waits for the end and gets the
    // result; its cancel word is read while it waits. The result is the
    // recall's failure (the first failure, or the last failed reception of
    // current data; 0x80000007 when cancelled, 1223 when cancelled at the
    // progress dialog). A second recall while one runs is refused with
    // 0x80000008.
    //
    // dialog (GUI thread only): shown application-modal while the recall
    // runs; its Cancel reports 1223 to the progress handler and cancels.
    HResult MAPI_totalRecall(void* selection, bool toConsole, unsigned int what, IMPClientProgressHandler* progress,
                             long* cancelWord) override;                                                   // 15
    // Cancels a running recall: a reply wait in progress ends at once with
    // 0x80000007; waits up to 10000 ms for the recall's thread.
    void MAPI_cancelRecall() override;                                                                     // 17
    HResult MAPI_totalRecallEx(void* selection, bool toConsole, unsigned int what, IMPClientProgressHandler* progress,
                               long* cancelWord, QProgressDialog* dialog) override;                        // 116
    int MAPI_getLibUserReadOnlyMax() const override;                                                       // 117
    bool MAPI_hasLibUserReadOnlyData() const override;                                                     // 118
    HResult MAPI_setUpdateLibUserReadOnlyData(bool update) override;                                       // 119
    bool MAPI_isOutEQLibPEQ() const override;                                                              // 120
    HResult MAPI_setOutEQLibPEQ(bool peq) override;                                                        // 121
    HResult MAPI_sysSetupChanged() override;                                                               // 122
    bool MAPI_canPasteCh(unsigned int kind) override;                                                      // 123
    HResult MAPI_copyCh(unsigned int channel) override;                                                    // 124
    HResult MAPI_pasteCh(unsigned int channel) override;                                                   // 125
    HResult MAPI_moveCh(unsigned int from, unsigned int to) override;                                      // 126
    int MAPI_getNumMoveChannels(unsigned int from, unsigned int to) override;                              // 127
    HResult MAPI_getSoftwareVersion(unsigned int which, QString* text) override;                           // 128
    bool MAPI_hasUndoData() override;                                                                      // 129
    bool MAPI_hasRedoData() override;                                                                      // 130
    HResult MAPI_getCSVFileSize(unsigned short kind, unsigned int* size) override;                         // 131
    HResult MAPI_writeNameCSV(unsigned short kind, unsigned char* buffer, unsigned int* length) override;   // 132
    HResult MAPI_readNameCSV(unsigned short kind, unsigned char* buffer, unsigned int length) override;     // 133
    bool MAPI_isLoadLock() const override;                                                                 // 134
    bool MAPI_canMoveCh(unsigned int channel) const override;                                              // 135
    HResult MAPI_markIndParamDirty(short element, short parameter, short channel, unsigned int flags) override;

    // Not part of the interface.

    // Ends a running recall (endRecallTask), then tears the mixer memory
    // down and, when build is true, builds it anew from the standard table
    // set, holding the API lock throughout. Never called with the API lock
    // held: the recall needs that lock to end (lock order: the recall-task
    // lock, then the API lock).
    void reset2defaults(bool build);
    // Everything the console link awaits ends (TFunctionLink::endAwaited):
    // the session it was awaited for is replaced, or the link goes to
    // another console. With sessionReplaced, the console's entries still
    // to be handed over for selective reception go as well. Takes the API
    // lock; returns once a write that passed the port's gate before has
    // finished, so that nothing of the generation before leaves afterwards.
    void endConsoleWaits(bool sessionReplaced);
    // As the base, and when the proxy, its ports or the device number differ
    // from the last association, the link has gone to another console:
    // when a console answered since the association before, it no longer
    // counts as answering (bit 1 of the online word is cleared), what the
    // link awaited ends (endConsoleWaits), the new console counts as
    // answering only once it has answered, and a running total recall
    // fails (endRecallForAnotherConsole).
    HResult MAPI_associate(TMIDIProxyInOut* proxy, IPrefsQuery* prefs, int reserved,
                           IClientServices* services) override;
    // Cancels and joins a running recall, then concludes it (notify) or
    // only deletes its task. A recall whose starter waits for it in
    // MAPI_totalRecallEx is left to that starter to conclude (notify).
    // Takes the recall-task lock; called before the API lock is taken
    // (reset, erase and destruction).
    void endRecallTask(bool notify);
    // The link went to another console: a running recall stops and fails
    // with TTotalRecallTask::kConsoleChanged, its reply wait ended at once.
    // Tries the recall-task lock, and leaves the recall to the port's gate
    // when another holds it.
    void endRecallForAnotherConsole();

    // The mixer memory's parts; null while there is no mixer memory.
    CElement** elements() const;
    CLibraryBase** library() const;
    CCollectionBase** collection() const;
    CEffectDisp* effects() const;
    CChCopy* chcopy() const;
    CorvoCMixerMemory* mixerMemory() const { return m_memory; }
    // Whether the console's operation lock keeps input channels in place.
    bool isChMoveLocked() const;
    HResult finishChannelWork(std::int32_t result);
    // Why the last name text was refused (empty after a read that succeeded).
    QString nameCSVMessage() const override;

    // The recall-task lock, taken before the API lock.
    QRecursiveMutex* recallTaskLock() const { return m_recallTaskLock; }
    // The companion (null before it is made and after termination).
    CorvoIMemAPIQObject* companion() const;
    // The selective-recall timer.
    QTimer& selectiveRecallTimer() { return m_selRecallTimer; }
    long useCount() const { return m_useCount; }

    // Named addresses and window binding (corvoimemapi_binding.cpp).

    // The memory API's half of the companion's event filter, installed on
    // the widget of every bound value at its first assignment: a left-button
    // press takes an undo snapshot of the value (when its undo is enabled);
    // a Control-press on a value with a default kind resets it to its
    // default (with Shift: its alternative default) and is consumed (true).
    // Wheel steps and key presses and releases take one snapshot for a run
    // of them on one value (corvoimemapi_stepundo.cpp); they pass on.
    bool eventFilter(QObject* watched, QEvent* event);
    // A run of wheel steps and keys on one value ends after this long
    // without one.
    static constexpr int kStepRunGapMs = 1000;
    // The marshalled half of MAPI_forceRecursiveUpdate (target: the companion).
    static void forceRecursiveUpdate_bridge(QObject* target, QObject* widget);

    // Parameter access and the console link's parameter messages
    // (paramaccess.cpp, paramwrite.cpp, paramlink.cpp).

    // Wakes the worker (creating it when needed) and refreshes the observers
    // of the parameter at once. Nothing while closing down.
    void trigerMemAPITask(short element, short parameter, short channel);
    // Wakes the worker with a plain alert. Without a worker: with direct, the
    // worker is created and woken at once; else that is posted to the GUI
    // thread. Nothing while closing down.
    void notifyTaskObject(short element, bool direct);
    // The marshalled forms of the two above (target: the companion).
    static void triggerMemAPITask_bridge(QObject* target, int element, int parameter, int channel);
    static void notifyTaskObject_bridge(QObject* target, int element);
    // The worker if it exists; never creates it.
    MemAPITask* existingWorker() const { return m_task; }
    // Has every parameter change marked for the console so far sent before
    // it returns (MemAPITask::sendPending); nothing without a worker. Called
    // before a message that makes the console read its current memory, on
    // a thread that holds no API lock.
    void sendPendingChanges();
    // Writes one parameter request (class 3n); the results of MAPI_writeMIDI,
    // 0 without sending for an element without a message type.
    HResult postParamRequestMIDImsg(short element, short parameter, short channel) const;
    // The worker's change for the console (parameter 127: the whole
    // channel), under the API lock in the hold that took its marks: the
    // message with the values the memory holds now takes its place among the
    // messages to the console (TFunctionLink::takeTurn). message is what the
    // caller writes once it has let go of the lock (writeTakenChange), empty
    // when the change waits in the function link or there is nothing to send;
    // generation is the link's generation it was taken in.
    void takeChangeForConsole(short element, short parameter, short channel, const QList<short>& marked,
                              QByteArray& message, unsigned& generation) const;
    // Writes the worker's change as `as` (a Change of the generation it was
    // taken in); the gate's result.
    HResult writeTakenChange(const QByteArray& message, const TConsoleSend& as) const;
    // The one decision on what the link took for the console and does not
    // deliver: whatever the port's gate or the port refused, a function
    // whose confirmation can no longer come, what left since the console
    // last answered when it is found silent.
    // - A request or a message of a whole transfer: nothing (the transfer
    //   fails by its own rules).
    // - Taken for a session that has been replaced since (New, Open):
    //   nothing. The memory it was for is gone, and nothing of it may be
    //   sent for the new one.
    // - A change, while the link still reaches the console of its
    //   generation (reaches): its parameters are marked for the console
    //   again and the worker alerted. The API lock is taken by trying, and
    //   given up when the generation ends or the calling worker is asked to
    //   end.
    // - Anything else: the editor may hold what the console does not. Noted
    //   (noteUnsentChanges), so that the user is asked to synchronise once
    //   the link is fully online again; a change of an element that is no
    //   part of the mix (isMixElement) is let go.
    // Any thread, with the API lock or without; it never waits for the lock.
    void notDelivered(const TConsoleSend& what);
    // Whether a message of the generation goes to the console now: the link
    // is fully online in that generation, and the proxy, its ports and the
    // device number are those of the console the link reached (the ports a
    // host switches count at once, before it associates again).
    bool reaches(unsigned generation) const;
    // A message written now outside any scope: a request of the generation
    // of now.
    TConsoleSend requestNow() const;
    // What a message the calling thread writes now is: as its innermost
    // scope says, or requestNow().
    TConsoleSend sendNow() const;
    // The count of the consoles the memory API has been associated with
    // (MAPI_associate), and whether the console of a count is the one the
    // link reaches now (the same association, and the proxy still on its
    // ports).
    unsigned association() const { return m_associations.load(); }
    bool consoleIs(unsigned association) const;
    // The companion's watch found the console silent: what the link wrote
    // since the console last answered counts as not delivered, and the
    // console no longer counts as answering.
    void consoleFellSilent();
    // Takes every change marked for the console now (MemAPITask::takeMarked),
    // in the calling thread and under the API lock, and wakes the worker,
    // which writes those whose turn has come while the function link's
    // sender awaits a reply.
    void takeMarkedChanges();
    // Queues an entry for selective reception (download) or sending
    // (upload); the hand-over follows 1500 ms after the last request. A
    // negative index only makes the direction's set exist.
    void pushSelectiveRecall(int kind, int index, bool upload = false);
    // The clock (monotonic milliseconds) and the pause of the send pacing of
    // MAPI_writeMIDI. Empty members stand for the steady clock and a real
    // pause; tests put in their own to see where the pauses fall.
    struct SendPacing {
        std::function<qint64()> now;
        std::function<void(unsigned long milliseconds)> pause;
    };
    void setSendPacing(SendPacing pacing);
    // MAPI_writeMIDI of a message made as `as`, for a thread that must not
    // sleep (the one delivering the console's messages): when the pacing
    // wants its pause before this message, nothing is sent and paused is
    // set; the pacing's count stays as it was, so a MAPI_writeMIDI of the
    // same message pauses and sends.
    HResult writeMIDIUnlessPaused(const void* bytes, int length, bool& paused, const TConsoleSend& as) const;

    // Function messages, reply waits, the element-change callback and the
    // online state (function*.cpp, elementcallback.cpp, onlinestate.cpp).

    // Stores the online word in one step and runs its transitions: becoming
    // fully online (bits 0 and 1) runs the initial synchronisation and the
    // confirmation check; leaving it resets the scene memory's user
    // read-only maximum and the loading lock; clearing bit 0 also clears the
    // console's busy states in the memory.
    HResult MAPI_setOnline(unsigned int online) override;                                                  // 23
    // Sets and clears bits of the online word in one step, with the same transitions.
    void changeOnlineBits(unsigned int set, unsigned int clear);
    // An accepted console message: bit 1 is set, or cleared while the console
    // reports a hard state (isOfflineByHardState).
    void consoleAnswered();
    // Asks the console for the status parameters, the scene memory's
    // read-only maximum, the software versions and the pending warnings;
    // stops at the first request that was not written. 0x80000008 without a memory.
    HResult initialSync();
    static void doInitialSync_bridge(QObject* target);
    // Requests every parameter the list names (127: every parameter or
    // channel); the first failure, 0 when all were sent.
    HResult query_params(const TPrePostParams* list);
    // True, and the hard-busy flag set, while the console reports a cascade
    // memory synchronisation or a file access.
    bool isOfflineByHardState();
    bool hardWasBusy() const;
    void clearHardWasBusyFlag();
    // Queues one confirmation for the GUI thread unless one is queued.
    void checkConfirmSync();
    // GUI thread: after a hard state, or once fully online after changes for
    // the console that never reached it (changeForConsole), asks the user
    // once to synchronise again.
    void confirmSync();
    static void confirmSync_bridge(QObject* target);
    // The memory took a change for the console: a library operation, or a
    // parameter the worker takes to send (the key selections, the console
    // information and the codec are not the mix and do not count). Made
    // while the link is not fully online, it never reaches the console
    // (nothing is queued), so the memory holds what the console does not:
    // noted until the user has been asked or a whole recall has brought both
    // sides together.
    void changeForConsole();
    void changeForConsole(short element);
    // Whether the changes of an element are part of the mix the question
    // to synchronise is about (changeForConsole).
    static bool isMixElement(short element);
    void clearUnsentChanges();
    // Notes that the editor may hold what the console does not, for what the
    // user did in the link's generation `generation` (any thread, without
    // the API lock). The user is asked when the link next becomes fully
    // online, or at once when it is fully online (a message the port refused
    // while the console answers, or given up after the link came back);
    // nothing is noted when the user has been asked after that generation
    // ended: that question covers it.
    void noteUnsentChanges(unsigned generation);
    // Clears kAccess and kDIOMemSyncStatus in the memory (not sent).
    void resetForceOffline();

    // An incoming function message, with the API lock held: offered to the
    // registered reply handler, then applied to the libraries.
    void handleFunctionMessage(const NS_SyncUtil::TMessageView& view);
    // Offers an incoming parameter change to the registered reply handler
    // (API lock held).
    void offerToResponseHandler(short element, short parameter, short channel);
    // Ends a registered reply handler's wait with 0x80000007 and clears the slot.
    void abortResponseHandler() const;
    // The same, only for a handler made on the given thread (the function
    // sender's).
    void abortReplyWaitOf(const QThread* thread) const;
    // Looks the function up in the function-name table and applies it;
    // always 0x80000008.
    static HResult process_otherdata(CorvoIMemAPI* api, const NS_SyncUtil::TMessageView& view);
    // Applies a function from the console (its fields already checked) with
    // the API lock held; what the console changed is shown, not sent back.
    static void fn_lib(const NS_SyncUtil::TFunctionMsg& message, CorvoIMemAPI* api, int code);
    // The function-message state (null after destruction).
    TFunctionLink* functionLink() const { return m_functionLink; }
    // The console refused a library store, clear or protection the editor
    // made, or did not answer it (result): the entry is made the console's
    // again (a refused protection is put back, anything else read back from
    // the console by selective reception) and the warning line tells the
    // user. On the function sender's thread, without the API lock.
    void functionNotDone(const ConsoleFunctions::TFunctionRequest& request, std::int32_t result);
    // Runs an operation on the library of a kind; -3 when there is none.
    std::int32_t libraryOperation(int kind, const std::function<std::int32_t(TFunctionLibrary&)>& operation);
    // The element-change callback's work for this memory API.
    void elementChanged(const CallbackParams& params);
    // Has the companion emit libAttrChanged(kind, entry, attribute) on the GUI thread.
    void libraryAttributeChanged(int kind, int entry, int attribute);
    // Whether the console's window-control messages are obeyed (preference 10).
    bool windowControlFromConsole() const;
    // Sets a library's user read-only maximum (kinds 0 to 11); unless quiet,
    // reports the attribute change (kind, 0, 0).
    HResult setLibUserReadOnlyMax(int kind, int maximum, bool quiet);
    bool ignoreLibUserReadOnlyMaxMsg() const;

    // Library access (corvoimemapi_libraries.cpp).
    // Whether the entry of a library holds data; a slot-card entry (1965)
    // holds data exactly when the scene of the same number does. The static
    // form answers for any mixer memory.
    bool hasValidData(int kind, int index);
    static bool hasValidData(const CMixerMemory* memory, int kind, int index);
    // A copy of one block of library data, read as MAPI_getLibData reads it
    // (current: its current-data flag) but under the API lock, so that the
    // copy is one state of the memory while console changes arrive on the
    // MIDI thread; empty when it cannot be read. The lock is released when
    // this returns: the caller sends the copy without it.
    QByteArray copyLibData(bool current, int kind, int index) const;
    // Takes only the title of a block of a library's current data (index as
    // MAPI_setLibData takes it) as the library's current title, for the
    // editor alone (the console is not told); the answer of
    // LibraryEntryData::writeCurrentTitle.
    HResult setLibCurrentTitle(int kind, int index, const unsigned char* data, int length);
    // Drops the undo data of every cached entry object.
    void clearAllLibUndo();
    // A file replaces the session: the memory takes every value a new
    // session's memory holds (among them what no console image carries: the
    // library status with every library's store, recall and clear undo, the
    // header words, the backup copies), all but the console's own state that
    // the link asks the console for again. Marked for the editors, not for
    // the console.
    void takeNewSessionState(const CElementValues& values);
    // After a file's records: the list-edit undo that the load's own writes
    // recorded (an empty scene record clears its entry as a list edit
    // does) ends in every library, and so does every entry object's undo.
    void endLibraryUndo();
    // True when no library file is marked modified, or when the user agrees
    // to close the session anyway (the marks are then cleared).
    bool canResetLibFile(QWidget* parent);
    // Unprotects and clears a library entry; the first failure, -108 without
    // such a library.
    HResult clear(int kind, int index, unsigned int flags);
    // A library's user read-only maximum; 0 for a kind above 11.
    int getLibUserReadOnlyMax(int kind) const;
    // 1 when a library's user read-only maximum exceeds its read-only
    // maximum, else 0 (also for a kind above 11).
    int hasLibUserReadOnlyData(int kind) const;
    // Saves the scene memory's user read-only maximum and sets it to 0;
    // restoreLibUserReadOnly sets every saved maximum back.
    void cancelLibUserReadOnly(bool quiet);
    void restoreLibUserReadOnly(bool quiet);
    // While set, the console's read-only maximum messages are not applied.
    void setIgnoreLibUserReadOnlyMaxMsg(bool ignore);
    bool isUpdateLibUserReadOnlyData() const;

    // Undo and redo (corvoimemapi_undo.cpp): the two lists, the most recent
    // record first.
    const UndoStack& undoData() const { return m_undo; }
    const UndoStack& redoData() const { return m_redo; }
    // An undo record of the values (up to the count or the first null
    // entry): each writes its copy/paste records. Empty and unopened for no
    // values. The caller owns it.
    static QBuffer* buildUndoRecord(TMemProxy* const* values, int count);

    // A console message was read: the companion restarts its watchdog
    // (corvoimemapi_companion.cpp). Any thread.
    void companionIncomingMidiData();
    // A software version from the console: the companion keeps the text of
    // units 0 to 11; false for another unit (corvoimemapi_companion.cpp).
    bool storeSoftwareVersion(unsigned int unit, const QString& text);

    // Console warnings (corvoimemapi_warnings.cpp).

    // An incoming warning (type 30), with the API lock held: its text (at
    // most 255 bytes; "?" when empty) goes to the warning queue. 1 when the
    // message was well formed, also without a queue; 0 otherwise.
    int processWarningMsg(const NS_SyncUtil::TMessageView& view);
    // Asks the console for its pending warnings when the workspace lies in a
    // main window that can show them: the send's result; 0 without sending.
    HResult requestWarningMessage();
    // The warning queue (null before construction and after destruction).
    WarningStatus* warningStatus() const { return m_warnings; }

    // Window control and editor opening (windowcontrol.cpp).

    // The editor and base sub-identifier registered for a window code.
    struct TWinCtrlInfo {
        QUuid editor;
        int subId = 0;
    };
    // The effect-unit editor, which the host provides.
    static const QUuid kEffectUnitEditor;
    // Refuses (0x80000008) a null code or one that is not exactly eight
    // characters; otherwise stores or replaces the registration.
    HResult MAPI_registerWindowControl(const char* code, const QUuid& editor, int subId) override;     // 8
    // The console's window-control message (window code, number), with the
    // API lock held: the registered editor's window with the sub-identifier
    // number + base + 1 (for "SCENE___" the numbers 2, 3, 4 become 3, 4, 2)
    // is opened on the GUI thread, or closed when it is the active one.
    // Nothing for a code that was never registered. Never touches a window.
    void windowCtrlMsg(const QByteArray& code, int number);
    // GUI thread: opens (or, when the host answers with the active window,
    // closes) the window of an editor. Nothing while a modal window is open,
    // off the GUI thread, without client services or workspace, or for a
    // sub-identifier of 0 or below. A sub-identifier above 16383 marks a
    // window that the editor shows itself; it is shown here.
    void doOpenAnEditor(const QUuid& editor, int subId);
    // The effect-unit editor of a unit (negative: the current unit), clamped
    // to 0 to 7, with the sub-identifier (unit + 1) | 0x4000. From any
    // thread; the window opens on the GUI thread.
    void activateEffectUnitEditor(int unit);
    static void openEditor_bridge(QObject* target, QString* text);
    static void activateEffectUnitEditor_bridge(QObject* target, int unit);

    // Meters and time code (corvoimemapi_meters.cpp).

    HResult MAPI_reqMeterData(bool on, TMemProxyBasic* proxy, short element, short parameter,
                              short channel) const override;                                        // 88
    HResult MAPI_reqTimeCodeCounter(bool on, TMemProxyBasic* proxy) const override;                // 90
    // The meter observer (null until the first meter request).
    TMeterObserverProxy* meterObserver() const { return m_meterObserver; }
    // The number of active meter subscriptions.
    int meterUsers() const;
    // Raises (true) or lowers the meter observer's suspend count; metering
    // pauses while it is raised (a total recall). Nothing without an observer.
    void suspendMetering(bool suspend);
    // Changes the count of meter subscriptions (API lock); the new count.
    int changeMeterUsers(int delta);
    // The request key of the meter with this index; 0 for none.
    static quint32 meterKeyOfIndex(int index);

    // Selective recall (selectiverecall.cpp).

    // The host's dialog editor; sub-identifier 5 is its selective bulk
    // reception dialog.
    static const QUuid kDialogEditor;
    static constexpr int kSelectiveDialogSubId = 5;
    // The dialog's properties: the address of the request set (a pointer,
    // as quintptr), 1 for upload, 0 for download, and the names of the
    // set's entries (a QStringList, one line each, in the set's order), so
    // that the host shows what moves without the library-kind table.
    static constexpr const char* kRecallSelectiveProperty = "recall_selective";
    static constexpr const char* kRecallUploadProperty = "recall_upload";
    static constexpr const char* kRecallEntriesProperty = "recall_entries";
    // The request set of one direction: library kind to entry bits.
    using TSelection = QMap<int, QBitArray>;
    // Under the API lock: the pending set of a direction (null when none);
    // with take, the caller owns it and the memory API forgets it.
    TSelection* selectiveBulkRequests(bool take, bool upload);
    // GUI thread, 1500 ms after the last request: hands one set (downloads
    // first) to the host's dialog and deletes it afterwards.
    void startSelectiveBulkReception();
    // Whether a total recall is in progress (its task exists).
    bool totalRecallInProgress() const;
    // The same, after concluding a recall whose thread has ended.
    bool settleFinishedRecall();

    // Total recall (totalrecall.cpp).

    // The reply waits and library access of the recalls started from now on.
    void setRecallSetup(const TTotalRecallSetup& setup);
    // The result of the last recall that ended (0 before the first).
    long lastRecallResult() const;

private:
    CorvoIMemAPI();
    ~CorvoIMemAPI() override;

    void Init_CorvoIMemAPI();
    void Destroy_CorvoIMemAPI();
    void fillMeterTables();

    // One pass of the window binding over an object tree, children first:
    // mode 0 blocks each bound value's signals, 1 unblocks and refreshes
    // them, 2 assigns the position, 3 only refreshes. Each value is silent
    // for its action. Nothing while closing down.
    void assignServerChannel(int mode, QObject* object, int position) const;
    // The forced refresh on the GUI thread: every window of the workspace
    // without a widget, else the widget's children and then its tree.
    void perform_forceRecursiveUpdate(QWidget* widget);
    // The variant of a value table for the memory's pairing mode or sampling
    // frequency (corvoimemapi_display.cpp).
    int tableVariantFor(int tableId) const;

    // Parameter access (paramaccess.cpp, paramwrite.cpp, paramlink.cpp).
    // The element of a valid element number (1 to the element count less 1),
    // null otherwise or without a memory.
    CElement* paramElement(int element) const;
    bool validAddress(int element, int parameter, int channel) const;
    // Marks the session document as modified.
    void markSessionModified() const;
    // Takes the API lock with try-lock and 1 ms retries; gives up (false)
    // only when the calling thread is the worker and it is asked to end.
    bool lockForWorker() const;
    // The same; gives up also when the link's generation is no longer
    // `generation` (notDelivered).
    bool lockWhileCurrent(unsigned generation) const;
    // A parameter change of the values the memory holds now (read under the
    // lock, taken with lockForWorker); parameter 127: the whole channel. The
    // encoder's answer; kLinkNothingToSend for an element without a group.
    std::int32_t encodeCurrentChange(QByteArray& bytes, short element, short parameter, short channel) const;
    // The observer refresh of one parameter, in the calling thread.
    void refreshParameter(int element, int parameter, int channel) const;
    // One incoming message of the send class with the API lock held.
    void dispatchSendClass(const NS_SyncUtil::TMessageView& view);
    // An incoming parameter change: 1 when stored or skipped by rule, 0 when refused.
    int processParamChngMsg(const NS_SyncUtil::TMessageView& view);
    // Whether an incoming change is held back while a recall of the editor
    // awaits its place among the console's changes (TRecallOrder).
    bool heldBackByRecall(const NS_SyncUtil::TParamChange& change);
    // Whether a console value of one channel is older than the editor's
    // value of the address, which overtook the answer a read-back awaits
    // (TReadBackAnswers); oneChannel: a change of that channel alone, which
    // may be the answer.
    bool olderThanEditor(CElement& element, short e, short p, short c, bool oneChannel);
    // An incoming software version: the result of storing it, 0 when refused.
    int processSoftwareVersionMsg(const NS_SyncUtil::TMessageView& view);
    // Every accepted console message ends here: the console is answering.
    void incomingMidiData();
    // Asks the worker to end, waits for it and deletes it (nothing without one).
    void stopWorker();

    // Effect parameters (effectaccess.cpp): parameters 11 to 42 of the
    // effect element (and the items the effect display maps) are read and
    // written through the unit's display positions. All with the API lock.
    // The display position of an effect address for the unit's type: the
    // second position when it exists and the first maps back to another
    // parameter, else the first; false when the address has no position.
    bool fxPosition(int element, int parameter, int unit, int& position, bool& hasSecond) const;
    // The effect display and the position of a valid effect address; null when it has none.
    CEffectDisp* fxDisplayFor(int element, int parameter, int channel, int& position) const;
    // The effect read: the fields of the position the selector asks for;
    // false when the address has no position.
    bool getFxParam(FX_PRMINFO& info, int element, int parameter, int channel, unsigned selector) const;
    // The effect write through the display position; false when the address has no position.
    bool setFxParam(int element, int parameter, int channel, int value, unsigned flags);
    // Whether a display position is hidden for the unit's effect type.
    bool isHiddenFxParam(int unit, int position) const;

    // After the mixer memory is built: registers the change callback and a
    // reference to the function-name table; before it is disposed: drops
    // the reference (functionlink.cpp).
    void attachConsoleLink();
    void detachConsoleLink();
    void createWarningStatus();
    void deleteWarningStatus();
    // A bound value leaves one meter, or all of its meters.
    void leaveMeter(QObject* receiver, int index, quint32 key);
    void leaveAllMeters(QObject* receiver);
    void deleteMeterObserver();

    // Undo and redo (corvoimemapi_undo.cpp).
    // Puts a record at the front of the undo list (toUndo) or the redo list,
    // after emptying the redo list when clearRedo; false when the record
    // replaced an equal latest undo record.
    bool pushUndoObject(QBuffer* record, bool toUndo, bool clearRedo, bool unused);
    // A snapshot from a window; takes the record over.
    HResult pushUserSnapshot(QBuffer* record);
    // A wheel step or a key on a bound value (corvoimemapi_stepundo.cpp):
    // the first of a run notes the value's state and has it settled once
    // the event has done its work; the rest of the run only keeps it going.
    void noteStep(QObject* control, TMemProxy* value);
    // Pushes the state noted at the start of the run as an undo snapshot
    // when the value has changed since; else the run ends unrecorded.
    void settleStepRun();
    // Empties the redo list when a value of the pending snapshot has changed.
    void resolvePendingEdit();
    // Has the companion emit editMenuChanged() (nothing while closing down).
    void postEditMenuChanged();
    // Deletes the sampling-frequency notifier (corvoimemapi_companion.cpp).
    void deleteFsNotifier();
    // The end of a recall, once: the library undo data after a full
    // receive, synchronized(), the meters, the result; the task is deleted.
    // With notify false (destruction) only the task goes. Recall-task lock.
    void concludeRecall(TTotalRecallTask* task, bool notify);

    long m_useCount = 1;
    // Whether this memory API counts as a user of the symbolic-name lookup.
    bool m_lookupUser = false;
    CorvoCMixerMemory* m_memory = nullptr;
    TableGlobal* m_tables = nullptr;
    QMap<int, QBitArray>* m_selection[2] = {nullptr, nullptr};
    QTimer m_selRecallTimer;
    CSimpleNotifier* m_fsNotifier = nullptr;
    TMeterObserverProxy* m_meterObserver = nullptr;
    int m_meterUsers = 0;
    TResponseHandler* m_incomingHandler = nullptr;
    TObserverProxy* m_meterDataObserver = nullptr;
    TObserverProxy* m_timeCodeObserver = nullptr;
    QMap<int, bool> m_libFileDirty;
    QMap<int, QString> m_libFileName;
    QMap<int, int> m_userReadOnlyMax;
    // Written under the API lock (the output-EQ flag without), read without it.
    std::atomic<int> m_ignoreReadOnlyMaxMessage {0};
    std::atomic<int> m_updateLibUserReadOnlyData {0};
    std::atomic<int> m_outEQLibPEQ {0};
    QString m_nameCSVMessage;
    QMap<int, TMeterTableInformationEntry> m_meterTables;
    // The entry objects by kind, entry number and side (MAPI_getLibInfo).
    mutable QMap<unsigned int, QObject*> m_libEntries;
    TTotalRecallTask* m_recallTask = nullptr;
    TTotalRecallSetup m_recallSetup;       // under m_recallTaskLock
    long m_lastRecallResult = 0;           // under m_recallTaskLock
    QRecursiveMutex* m_recallTaskLock = nullptr;
    UndoStack m_undo;
    UndoStack m_redo;
    // The latest snapshot from a window, until it is known whether an edit
    // followed it.
    QByteArray m_pendingSnapshot;
    // Counts the changes of the undo history (pushes and flushes), so that
    // a run of steps ends when another snapshot, an undo or a redo came
    // between two of its events.
    std::atomic<quint64> m_undoChanges {0};
    // The run of wheel steps and keys on one value (GUI thread only).
    struct StepRun {
        QPointer<QObject> control;
        TMemProxy* value = nullptr;
        QByteArray before;    // the value's state at the start of the run
        bool settling = false; // the first event's work is not yet known
        quint64 undoChanges = 0;
        QElapsedTimer last;   // since the run's latest event
    } m_stepRun;
    // The port's gate: every message for the console leaves through it, one
    // at a time under m_sendLock. After the pacing's pause it checks the
    // message against the console the link reaches now (reaches) and hands
    // what it or the port refuses to notDelivered, after the lock. `as`:
    // what the message was made as; null for the calling thread's scope, or
    // a request made now.
    HResult writePaced(const void* bytes, int length, const TConsoleSend* as, bool mayPause, bool* paused) const;
    // Pacing of the gate, guarded by m_sendLock (senders run on several
    // threads).
    mutable std::mutex m_sendLock;
    SendPacing m_pacing;
    // The clock reading of the last send; below 0 before the first.
    mutable qint64 m_lastSendMs = -1;
    mutable int m_quickSends = 0;
    // What the gate wrote of the user's since the console last answered:
    // 0 for nothing, else the latest one's generation + 1. Written by the
    // gate under m_sendLock, cleared by every console message.
    mutable std::atomic<std::uint64_t> m_unconfirmed {0};
    // Held while the worker is made or deleted and while another thread
    // waits in its sendPending: the worker outlives that wait.
    mutable std::mutex m_workerUse;
    QMap<long, QByteArray>* m_errorTexts = nullptr;
    int m_updateDepth = 0;
    WarningStatus* m_warnings = nullptr;
    // Window code to registration, under the API lock.
    QMap<QString, TWinCtrlInfo> m_windowControls;
    // The bound values that follow the time code, under the API lock.
    QList<const void*> m_timeCodeUsers;
    // Bound value to the indices of the meters it follows, under the API lock.
    QMultiHash<QObject*, int> m_meterSubscriptions;
    // The console reported a cascade synchronisation or a file access since
    // the user was last asked (under the API lock).
    int m_hardBusy = 0;
    // A confirmation is posted to the GUI thread and has not begun.
    std::atomic<bool> m_confirmPending {false};
    // GUI thread: a question to synchronise is open, and another was asked
    // for meanwhile.
    bool m_confirmOpen = false;
    bool m_confirmAgain = false;
    // Under m_unsentLock (taken under the API lock or without, never the
    // other way round): what the user did for the console may not have
    // reached it, and the link's generation when the user was last asked
    // about that. A new session keeps the note: the console still differs.
    std::mutex m_unsentLock;
    bool m_unsentChanges = false;
    unsigned m_askedGeneration = 0;
    // Counts the associations with another console: a console message read
    // under one association is not taken under the next (MAPI_readMIDI).
    std::atomic<unsigned> m_associations {0};
    // Taken by whoever changes the link's identity (under the API lock as
    // well): m_identities and m_consoleHeard. Readers take no lock.
    mutable std::mutex m_identityLock;
    // A console message was taken since the last association with another
    // console; the first one takes the proxy's ports of then as the
    // console's (identity).
    std::atomic<bool> m_consoleHeard {false};
    TFunctionLink* m_functionLink = nullptr;
    // The console the link reached at the last association (MAPI_associate),
    // or heard first since.
    struct LinkIdentity {
        TMIDIProxyInOut* proxy = nullptr;
        QUuid input;
        QUuid output;
        int device = 0;
        bool operator==(const LinkIdentity&) const = default;
    };
    // The proxy, its ports and the device number now.
    LinkIdentity linkIdentity() const;
    // The identity: every one the link has had is kept, never changed once
    // made, so that the port's gate and the reader of every console message
    // read the current one without a lock (m_identities grows by one a
    // change of console).
    const LinkIdentity& identity() const { return *m_identity.load(std::memory_order_acquire); }
    // Under m_identityLock.
    void setIdentity(const LinkIdentity& identity);
    std::deque<LinkIdentity> m_identities {LinkIdentity()};
    std::atomic<const LinkIdentity*> m_identity {&m_identities.front()};
    // Whether the proxy's ports are still those of the identity, once a
    // console has answered on them.
    bool onConsolePorts() const;
    // reaches, and the identity of the console it reaches.
    bool reaches(unsigned generation, const LinkIdentity*& identity) const;
    // Drops the selective reception requests not yet handed over and stops
    // their timer (API lock held).
    void dropSelectiveRequests();
};
