#pragma once
// WarningStatus: the queue of the console's warnings. Each warning (a
// numbered text with a level and a display time) is shown for as long as the
// console asked in the status bar of the host's main window (the parent of
// the memory API's workspace); when it ends, the most important warning that
// is still due follows. Warnings of level 10 are shown as a message box
// instead; higher levels are dropped.
//
// Warnings are pushed on the thread that delivers the console's bytes, under
// the API lock; everything that touches a window runs on the GUI thread
// (posted there from elsewhere). The queue's own lock is recursive and is
// always taken after the API lock, never before it.

#include <QDeadlineTimer>
#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>

class CorvoIMemAPI;
class QMainWindow;
class QRecursiveMutex;
class QTimer;

class WarningStatus : public QObject {
    Q_OBJECT
public:
    // One warning: when its display time ends, and its text.
    struct MessageElement {
        QDeadlineTimer expiry {QDeadlineTimer::ForeverConstant::Forever};
        QString text;
        bool isDue() const;
    };

    // Levels: below kDialogLevel in the status bar, kDialogLevel as a
    // message box, above it not shown.
    static constexpr unsigned int kDialogLevel = 10;
    // Levels from this on show red, below it white.
    static constexpr unsigned int kRedLevel = 3;
    // A warning is due while its end lies between 1 ms and this far ahead.
    static constexpr qint64 kLongestDueMs = 3600000;
    static constexpr int kStatusPointSize = 18;
    // The message box's caption, filled with the console's name.
    static constexpr const char* kDialogCaption = "message from %1";
    static constexpr const char* kConsoleName = "RX8CV2";

    // The editor's own warnings: numbers past the console's 14-bit ones, so
    // that no console warning replaces them. A library operation the console
    // refused or did not answer is shown in red for 10 s.
    static constexpr unsigned short kLibraryNotDoneNumber = 0x4000;
    static constexpr unsigned char kLibraryNotDoneLevel = kRedLevel;
    static constexpr int kLibraryNotDoneMs = 10000;

    // The key of a warning: level in bits 16 to 23, number in bits 0 to 15;
    // a greater key is the more important warning.
    static constexpr unsigned int keyOf(unsigned int level, unsigned int number)
    {
        return (level & 0xFFu) << 16 | (number & 0xFFFFu);
    }
    static constexpr unsigned int levelOf(unsigned int key) { return (key >> 16) & 0xFFu; }

    // Empty, for the memory API that owns it. It belongs to the GUI thread
    // whichever thread makes it.
    explicit WarningStatus(CorvoIMemAPI* api);
    ~WarningStatus() override;

    // The memory API goes: from now on nothing is shown any more. Any thread.
    void detach();

    // GUI thread only; nothing without the memory API or when its workspace
    // is not inside a main window. A due warning below level 10 is shown in
    // the status bar (and stays queued until its time is up), a stale one is
    // dropped; level 10 is dropped from the queue and shown as a message box
    // (later, from the event loop); higher levels are dropped.
    void showMessage(unsigned int key);
    // Clears and hides the main window's status bar (GUI thread only).
    void hideStatusMessage();
    // Drops every warning that is no longer due.
    void cleanUpMessageMap();
    // After dropping the stale warnings: whether any is queued; the greatest
    // key (the most important) when asked for.
    bool hasNextMessage(unsigned int* key = nullptr);

    // The key of the warning in the status bar; 0 when none.
    unsigned int currentKey() const;
    // The queued warnings' keys, the most important last.
    QList<unsigned int> queuedKeys() const;
    // The text of a queued warning; empty when it is not queued.
    QString queuedText(unsigned int key) const;

    // The marshalled forms (target: this object).
    static void updateMessage_bridge(QObject* target, unsigned int key);
    static void showDialog_bridge(QObject* target, QString* text);

public slots:
    // Queues a warning (replacing one of the same level and number) that is
    // due for displayMs from now, and shows it when it is at least as
    // important as the one shown. Any thread.
    void pushMessage(const QString& text, unsigned short number, unsigned char level, int displayMs);
    // Shows the warning of the key: at once on the GUI thread, else posted there.
    void updateMessage(unsigned int key);
    // The message box of a level-10 warning over the active modal window, or
    // else over the workspace; nothing without either, or while pop-ups
    // cannot be closed. GUI thread only.
    void showDialog(const QString& text);
    // The shown warning's time is up: the bar is cleared and the most
    // important warning still due follows.
    void timeOutMessage();

private:
    QMainWindow* mainWindow() const;

    QMap<unsigned int, MessageElement> m_messages;
    QTimer* m_timer = nullptr;
    std::atomic<CorvoIMemAPI*> m_api;
    unsigned int m_currentKey = 0;
    QRecursiveMutex* m_lock = nullptr;
};
