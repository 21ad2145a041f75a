#pragma once
// The memory API's toolkit companion. The memory API is no toolkit object;
// everything that needs signals, slots, timers or the document framework
// lives here: the signals through which the windows learn of the link state,
// library attributes, software versions, synchronisation, edit-menu changes
// and the host's service tick (always emitted on the GUI thread), the console
// watchdog, the software-version texts of the console's units, the session
// document, and the slots of the blink timer, the sampling-frequency notifier
// and the selective-recall timer.
//
// Windows connect to the signals by name through MAPI_signalSlot.

#include "platform/deskutil/tdocusaveload.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>

class ConsoleImageLibraries;
class CorvoIMemAPI;
class QTimer;

class CorvoIMemAPIQObject : public QObject, public NS_Utilities::TDocuSaveLoad {
    Q_OBJECT
public:
    // Without a console message for this long the console counts as not
    // responding; the watch then repeats at the same interval.
    static constexpr int kWatchdogMs = 5000;
    // The console's units with a software version: 0 to 11.
    static constexpr unsigned int kSoftwareUnits = 12;
    // The version text of a unit the console has not reported.
    static inline const QString kUnknownVersion = QStringLiteral("--------");

    // Made by the memory API while it is constructed. Runs the console-message
    // handler once (which starts the watchdog and marks the console as
    // answering), registers the two document kinds and fills the version
    // texts of units 0 to 11 with "--------".
    explicit CorvoIMemAPIQObject(CorvoIMemAPI* api);
    ~CorvoIMemAPIQObject() override;

    // The owning memory API; null after terminate.
    CorvoIMemAPI* api() const { return m_api.load(); }

    // Detaches the companion from its memory API and deletes the watchdog.
    // Acts once and only on the GUI thread; afterwards every slot and every
    // emit_ function does nothing.
    void terminate();

    // A console message was read; any thread. On the GUI thread it restarts
    // the watchdog and emits onlineChanged with the current online state;
    // from another thread that is posted to the GUI thread (at most one such
    // call is queued at a time).
    void incomingMidiData();

    // Each emits its signal, from any thread: directly on the GUI thread,
    // otherwise through a call posted to the GUI thread. Nothing without a
    // memory API. emit_mixerOnline emits onlineChanged(true) exactly when
    // bits 0 and 1 of the online word are both set. emit_mixerOnline and
    // emit_frequentServiceEvent hold the API lock while they emit, so that
    // receivers may call the memory API at once.
    void emit_mixerOnline();
    void emit_frequentServiceEvent();
    void emit_synchronized();
    void emit_softVersionChanged();
    void emit_editMenuChanged();
    // libAttrChanged(kind, entry, attribute): directly on the GUI thread,
    // else through a posted call.
    void emit_libAttrChanged(int kind, int entry, int attribute);

    // Stores the version text of a unit (0 to 11) and has softVersionChanged
    // emitted on the GUI thread by a posted call (also when the caller is the
    // GUI thread). False, and nothing stored, for a unit above 11.
    bool setSoftwareVersion(unsigned int unit, const QString& text);
    // The version text of a unit (looked up by the unit's low byte): false
    // when there is none; else true, with the text copied when asked for.
    bool getSoftwareVersion(unsigned int unit, QString* text = nullptr) const;

    // (Re)starts the memory API's selective-recall timer as a single shot of
    // 1500 ms. Nothing without a memory API or off the GUI thread.
    void restart_selRecallTimer();
    static constexpr int kSelectiveRecallMs = 1500;

    // Installed on every bound widget: the memory API's event filter decides
    // (undo snapshots on presses, Control-click resets). False without a
    // memory API.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The watchdog's interval (5000 ms unless changed); a change takes effect
    // at the next restart. Intervals below 1 ms are ignored.
    void setWatchdogInterval(int milliseconds);
    int watchdogInterval() const { return m_watchdogMs; }
    // Whether the watchdog is running (false after terminate).
    bool watchdogActive() const;

    // The posted forms of the functions above (target: the companion).
    static void incomingMidiData_bridge(QObject* target);
    static void emit_mixerOnline_bridge(QObject* target);
    static void emit_frequentServiceEvent_bridge(QObject* target);
    static void emit_synchronized_bridge(QObject* target);
    static void emit_softVersionChanged_bridge(QObject* target);
    static void emit_editMenuChanged_bridge(QObject* target);
    static void emit_libAttrChanged_bridge(QObject* target, int kind, int entry, int attribute);

    // The session document (corvoimemapi_session.cpp). Kinds: 0 the session
    // file, 1 the console image (a console file, or the image inside a
    // session), 2 the session inside the host's own document.
    QString DSL_moduleName() const override;
    const char* DSL_hostAppName() const override;
    // Asks whether library files may be dropped, offers to save a dirty
    // session and resets the memory to its defaults; then synchronises with
    // the console. Refused at either question, it changes nothing.
    void DSL_newSession() override;
    // Asks first whether library files with unsaved changes may be dropped
    // (a Yes drops their marks), then offers to save a dirty session. Every
    // caller that is about to let the session go asks through it: Open and
    // quitting alike. Refused, the marks stay.
    HResult DSL_discardCurrentDocument(QWidget* parent, int kind) override;
    // Also brings back the marks of the library files the discard let go.
    void DSL_keepCurrentDocument() override;
    HResult DSL_load(QWidget* parent, int kind) override;
    HResult DSL_saveViaStream(QDataStream& stream, int kind) override;
    // A session is checked whole (version record, every length, the console
    // image) before anything of it is applied; a broken one changes nothing.
    HResult DSL_loadViaStream(QDataStream& stream, int kind) override;
    HResult DSL_loadTest(QDataStream& stream, int kind) override;
    void DSL_eraseCurrentDocument(int resetHost) override;
    // The libraries the console image is written from and loaded into;
    // null: the memory API's. A test may set its own.
    void setConsoleImageLibraries(ConsoleImageLibraries* libraries) { m_imageLibraries = libraries; }

public slots:
    // The blink timer's tick: inverts the memory API's blink phase.
    void toggleBlinkOnOffState();
    // The watchdog's time-out: the console no longer answers. Clears bit 1
    // of the online word, clears the console's busy states in the memory and
    // emits onlineChanged(false). The watchdog keeps running, so this repeats
    // while the console stays silent.
    void consoleNotResponding();
    // The sampling frequency changed: the undo history cannot restore across
    // it and is flushed. The argument is not used.
    void doKillUndo(int);
    // The sampling frequency changed: every bound value is refreshed. The
    // argument is not used.
    void doFrequencyChangedNotifications(int);
    // Releases the memory API once.
    void doReleaseSelf();
    // The selective-recall timer's handler: the memory API's hand-over
    // (selectiverecall.cpp).
    void startSelectiveBulkReception();
    // The memory API's confirmation that the console asks to synchronise again.
    void confirmSync();

signals:
    void effectChanged();
    void onlineChanged(bool online);
    void frequentServiceEvent();
    void synchronized();
    // A total recall has ended with this result (0 on success).
    void recallFinished(long result);
    void libAttrChanged(int kind, int entry, int attribute);
    void softVersionChanged();
    void editMenuChanged();

private:
    bool onGuiThread() const;
    // Whether library files with unsaved changes may be dropped.
    bool canResetLibFile(QWidget* parent) const;
    QList<int> markedLibFiles() const;
    void restoreLibFileMarks(const QList<int>& kinds) const;
    QWidget* workspaceParent() const;
    HResult saveSession(QDataStream& stream, int kind);
    HResult loadSession(QDataStream& stream, int kind);
    // The console image of the whole memory (the libraries of the session).
    HResult writeImage(QByteArray* image);
    HResult saveImage(QDataStream& stream);
    HResult loadImage(QDataStream& stream);
    // A checked file begins to replace the session: from here on the file
    // is the document, and the undo history of the memory it replaces goes.
    void beginReplacing();
    void postInitialSync();
    // Posts a call of the bridge with the companion as target.
    void post(void (*bridge)(QObject*));
    void restartWatchdog();

    std::atomic<CorvoIMemAPI*> m_api;
    QTimer* m_watchdog = nullptr;
    std::atomic<int> m_terminated {0};
    // Software versions by unit, under the API lock.
    QMap<unsigned char, QString> m_softwareVersions;
    int m_watchdogMs = kWatchdogMs;
    // A watchdog restart posted from another thread and not yet run.
    std::atomic<bool> m_restartPending {false};
    // Counts the console messages seen; the count at the watchdog's last
    // (re)start tells a silent console from one whose restart is on its way.
    std::atomic<unsigned int> m_messageSerial {0};
    unsigned int m_serialAtRestart = 0;
    // When the watchdog's timer was last armed (GUI thread only).
    QElapsedTimer m_armedAt;
    ConsoleImageLibraries* m_imageLibraries = nullptr;
    // The library files whose marks the last discard let go.
    QList<int> m_libFilesLetGo;
};
