#pragma once
// TTotalRecallTask: one total recall on a thread of its own. It makes the
// editor's memory and the console's memory equal in one direction (receive:
// console into editor; send: editor into console): the console's state, the
// codec of Fast Sync, the prologue of setup parameters, the current data and
// the stored entries of every library in bulk blocks, the current scene,
// patches and setup, and the epilogue. Given a selection (library kind to
// entry bits) it moves only the chosen entries and their current data.
//
// The task does all the talking on its own thread and never waits for a
// reply with the API lock held. Progress reaches the host's progress handler
// on the GUI thread, at most one report pending at a time. terminate()
// (any thread) makes the task stop at its next step, address or block; the
// memory API's cancel also ends a reply wait that is in progress.

#include "mixcore/link/bulktransfer.h"
#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/onlinestate.h"
#include "mixcore/link/totalrecallsetup.h"

#include <QBitArray>
#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <vector>

class CorvoIMemAPI;
class IMPClientProgressHandler;
class ISyncCompressor;
class IUnknown;
struct TCAT_ID_Plus_LibKind;

// How the recall reads and writes the editor's library entries.
class TRecallLibraryAccess {
public:
    virtual ~TRecallLibraryAccess() = default;
    // The limits of a library (its table row's record kind tells the
    // plug-in slots apart); 0 or the failure.
    virtual long limits(int kind, int recordKind, IMemAPI::TLibData& info) = 0;
    // The data of a stored entry or of current data (index 512 and up);
    // empty when it cannot be read.
    virtual QByteArray read(int kind, int index) = 0;
    // Whether a stored entry holds valid data: only such an entry is sent,
    // the others are cleared on the console. By default, whether it reads.
    virtual bool hasValidData(int kind, int index) { return !read(kind, index).isEmpty(); }
    // Stores a received entry; empty data clears it. 0 or the failure.
    virtual long store(int kind, int index, const QByteArray& data) = 0;
};

// The memory API's own library calls (MAPI_getLibInfo, MAPI_setLibData, and
// the reads of MAPI_getLibData as copies taken under the API lock). A
// received block is stored under the user's later edits (TEditorValuesKept),
// and the editor no longer follows the console's recall undo of its library.
class TMemAPIRecallLibraryAccess : public TRecallLibraryAccess {
public:
    explicit TMemAPIRecallLibraryAccess(CorvoIMemAPI& api) : m_api(api) {}
    long limits(int kind, int recordKind, IMemAPI::TLibData& info) override;
    QByteArray read(int kind, int index) override;
    // The library's own word (a slot-card entry: its scene's); a library
    // hands out the bytes of an empty entry as well.
    bool hasValidData(int kind, int index) override;
    long store(int kind, int index, const QByteArray& data) override;

private:
    CorvoIMemAPI& m_api;
};

class TTotalRecallTask : public QThread {
    Q_OBJECT
public:
    // Flags word.
    static constexpr unsigned int kCurrentDataOnly = 0x1;
    static constexpr unsigned int kLeaveOutSlot1 = 0x2; // 0x4, 0x8, 0x10: slots 2 to 4
    static constexpr unsigned int kFastSyncWanted = 0x1000;

    // Failures of the recall besides the transfer's and the console's.
    static constexpr long kStartupSync = -666;
    static constexpr long kLoading = -665;
    // The link went to another console (other ports, another device
    // number) while the recall ran.
    static constexpr long kConsoleChanged = -667;
    static constexpr long kLoadLocked = TBulkTransfer::kLoadLocked;
    static constexpr long kCancelled = TBulkTransfer::kCancelled;
    static constexpr long kUserCancelled = TBulkTransfer::kUserCancelled;

    using TSelection = CorvoIMemAPI::TSelection;

    using Setup = TTotalRecallSetup;

    // selection: null for a full recall, else copied. The context gets a
    // reference, released at the end of run. The compressor is asked from
    // the host's client services.
    TTotalRecallTask(const TSelection* selection, CorvoIMemAPI* api, bool toConsole, unsigned int flags,
                     IMPClientProgressHandler* progress, int device, IUnknown* context, const Setup& setup);
    ~TTotalRecallTask() override;

    // Stops the recall at its next step with the code (the first code stays).
    void terminate(long code);
    // The link has gone to another console: the recall stops at its next
    // step and fails with kConsoleChanged, unless it was terminated before.
    void consoleChanged();
    // What the recall's messages are, as the port's gate checks them: a
    // transfer of the generation it was started in, for the console the
    // link reached then.
    const TConsoleSend& sendAs() const { return m_send; }
    bool terminated() const { return m_terminated.load(); }
    // The error word (0, or the first failure) and the result word (the
    // last failure of a current-data reception; what the recall answers).
    long error() const;
    long result() const { return m_result.load(); }

    QString get_msg() const;
    void set_msg(const QString& text);
    int progressTotal() const;
    int progressDone() const;
    bool toConsole() const { return m_toConsole; }
    bool hasSelection() const { return m_hasSelection; }
    unsigned int flags() const { return m_flags; }

    // Whether the selection leaves the entry out (no selection: never).
    bool exclude(int kind, int entry) const;

    // The (parameter, channel) addresses a list names.
    int count_jobs(const TPrePostParams* list, bool oneChannel) const;

    // Set by the memory API's owner once the end of the recall was handled.
    std::atomic<bool> concluded {false};
    // The progress dialog shown while the recall runs (GUI thread).
    QPointer<QObject> dialog;
    // Set before the start when the starting thread waits for the end and
    // concludes the recall itself: nobody else concludes (deletes) it then.
    bool callerWaits = false;

protected:
    void run() override;

private:
    long errorWord() const;
    void setError(long code);
    // The same for a failure of a library's transfer, which is named in
    // the failure text.
    void setLibraryError(long code, const char* displayName);
    QString failedLibrary() const;
    // Remembers the failure of a current-data reception that the transfer
    // goes on after (the result word) and the library it came from.
    void setReceptionResult(long code, const char* displayName);
    // At the end of a recall without a failure of its own: the result word
    // becomes the recall's failure, its library named as the failing one.
    void adoptReceptionResult();
    bool stopped() const;

    void bumpProgress(int count, const QString* text, bool post);
    void finishProgress(const QString* text, bool post);
    void postProgress(bool post);
    void update_progress();
    bool hasPostedEvent() const { return m_pending.load() > 0; }

    // A selective receive: the status of every library it receives data of
    // (RecallLists::libraryStatus); else the end record alone.
    std::vector<TPrePostParams> receivedLibraryStatus() const;
    // Queries or sends every address of a list; the job count.
    int query_params(int timeoutMs, const QString& format, const TPrePostParams* list, bool countOnly);
    int send_params(const QString& format, const TPrePostParams* list, bool countOnly);
    template <typename Address>
    int forEachAddress(const TPrePostParams* list, bool countOnly, Address address);

    void setSyncStatus(bool on);
    void writeAndSend(short element, short parameter, short channel, int value);

    // The library transfer: two passes over the library-kind table; the job count.
    int send_receive_libs(bool countOnly);
    int currentDataPass(bool countOnly);
    int storedEntriesPass(bool countOnly);
    // Whether the stored-entries pass moves the entries of a row.
    bool takesEntriesOf(const TCAT_ID_Plus_LibKind& row) const;
    // The console's unused entries of a library from the first entry on.
    QBitArray usage(const TCAT_ID_Plus_LibKind& row, int highest);
    long request_current_library(int kind);
    long sendOrClearEntry(const TCAT_ID_Plus_LibKind& row, int n, bool unused);
    TBulkTransfer transfer();
    static TBulkTransfer::Row rowOf(const TCAT_ID_Plus_LibKind& row);

    CorvoIMemAPI* m_api;
    const TConsoleSend m_send;
    const unsigned m_association;
    const bool m_toConsole;
    const unsigned int m_flags;
    IMPClientProgressHandler* m_progress;
    const int m_device;
    IUnknown* m_context;
    TSelection m_selection;
    const bool m_hasSelection;
    Setup m_setup;
    TMemAPIRecallLibraryAccess m_ownAccess;
    TRecallLibraryAccess* m_access;
    ISyncCompressor* m_compressor = nullptr;

    mutable QRecursiveMutex m_taskLock;
    long m_error = 0;                    // under m_taskLock
    std::atomic<long> m_result {0};
    std::atomic<bool> m_terminated {false};
    // Set once the link went to another console: the error word stays
    // kConsoleChanged.
    std::atomic<bool> m_consoleChanged {false};
    int m_total = 1;                     // under m_taskLock
    int m_done = 0;                      // under m_taskLock
    QString m_message;                   // under m_taskLock
    QString m_shown;                     // under m_taskLock
    QString m_failedLibrary;             // under m_taskLock
    const char* m_resultLibrary = nullptr; // under m_taskLock: the library of m_result
    bool m_shownFast = false;            // under m_taskLock
    std::atomic<int> m_pending {0};
    bool m_fast = false;
    bool m_codecActive = false;
    QElapsedTimer m_clock;
};
