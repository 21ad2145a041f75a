#pragma once
// One total or selective recall at a time, run on a thread of its own: the
// memory API's recall call returns only when the recall is over, so the GUI
// thread never makes it. Progress arrives as signals of the progress handler;
// cancelling and ending never block the GUI thread, except ending the host,
// which waits for the recall to stop.

#include "host/progresshandler.h"
#include "host/recallselection.h"
#include "platform/host/com.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class IMemAPI;

class RecallRunner : public QObject {
    Q_OBJECT
public:
    // How a recall ended.
    struct Outcome {
        bool toConsole = false;
        bool selective = false;
        bool cancelled = false; // the user (or the end of the host) stopped it
        HResult failure = kOk;  // the recall's failure; kOk when it succeeded
    };

    explicit RecallRunner(QObject* parent = nullptr);
    ~RecallRunner() override; // stops a recall that still runs and waits for it

    // GUI thread. The memory API the recalls run on; null takes it away
    // (stop() first).
    void setMemApi(IMemAPI* api) { m_api = api; }

    bool isRunning() const { return m_running; }
    // Starts a recall; false (and nothing starts) without a memory API or
    // while one runs. With a selection only its entries move; the runner
    // keeps its own copy for as long as the recall runs.
    bool start(bool toConsole, const std::optional<RecallSelection>& selection = std::nullopt);
    // Asks the running recall to stop and returns at once; finished() follows.
    void cancel();
    bool cancelRequested() const { return m_cancelRequested; }
    // Cancels a running recall and waits until it has stopped (the end of
    // the host): the memory API may be released afterwards. finished() is
    // not emitted for it.
    void stop();

    HostProgressHandler* progressHandler() { return &m_progress; }

signals:
    void runningChanged(bool running);
    void progressed(int done, int total, const QString& text);
    void finished(const RecallRunner::Outcome& outcome);

private:
    void recallEnded(quint64 generation, HResult call);
    void joinThreads();

    IMemAPI* m_api = nullptr;
    HostProgressHandler m_progress;
    bool m_running = false;
    bool m_cancelRequested = false;
    bool m_toConsole = false;
    quint64 m_generation = 0; // of the recall that runs or ran last
    std::unique_ptr<RecallSelection> m_selection;
    std::thread m_recall;
    std::thread m_canceller;
    // Set when the recall call has returned; wakes the canceller.
    std::mutex m_doneLock;
    std::condition_variable m_doneChanged;
    bool m_done = false;
};

Q_DECLARE_METATYPE(RecallRunner::Outcome)
