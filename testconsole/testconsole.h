#pragma once
// An in-process console behind the MIDI proxy interface, for tests and for
// using the editor online without hardware. It receives whole system-
// exclusive messages from the editor (MP_send), keeps a log of them and
// answers through a sink, on a delivery thread of its own, as a real port
// delivers on its MIDI thread.
//
// What the console makes of a message is handleMessage(); this class only
// carries bytes. Hooks for tests: inject a message, go silent, corrupt the
// checksum of the next reply, lose the next messages from the editor.

#include "platform/host/hostinterfaces.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TestConsole : public TMIDIProxyInOut {
public:
    using Sink = std::function<void(const QByteArray&)>;

    // The port the test console appears as, for input and output alike.
    static QString portName();
    static QUuid portUuid();

    TestConsole();
    ~TestConsole() override;
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

    // Where the console's messages go (the editor's MIDI input). Replacing
    // or clearing the sink waits for a delivery in progress to end.
    void setSink(Sink sink);

    // TMIDIProxyInOut
    QUuid MP_port(int direction) const override;
    // Accepts the test console's own port or none.
    HResult MP_setPorts(const QUuid& input, const QUuid& output, int reserved) override;
    QString MP_portName(int direction) const override;
    // Takes one whole message (F0 ... F7). Anything else is counted as
    // malformed and not handled; the port still accepts it, as a real port
    // would.
    bool MP_send(int length, const void* bytes) override;

    // What the console has received, in order (lost and malformed messages
    // are not in it).
    QList<QByteArray> received() const;
    int receivedCount() const;
    void clearReceived();
    // Waits until at least count messages are in the log.
    bool waitForReceived(int count, int timeoutMs) const;
    int malformedCount() const;
    int droppedCount() const;

    // Console to editor: delivered even while the console is silent.
    void inject(const QByteArray& message);
    // A silent console receives and logs, but neither answers nor handles.
    void setSilent(bool silent);
    bool isSilent() const;
    // The next reply leaves with a wrong checksum.
    void corruptNextReplyChecksum();
    // The next n messages from the editor are lost on the way.
    void dropNext(int n);

    // Waits until everything queued for the editor has left the queue
    // (without a sink, messages are thrown away).
    bool waitUntilDelivered(int timeoutMs) const;
    // Messages handed to a sink so far.
    int deliveredCount() const;

protected:
    // One whole message from the editor, on the sender's thread, with the
    // console lock held. The protocol lives here; the base does nothing.
    virtual void handleMessage(const QByteArray& message);
    // Answers the editor: nothing while silent; the checksum is spoiled when
    // asked for. Callable from handleMessage.
    void reply(const QByteArray& message);
    // The message with a wrong checksum: by default the byte before F7
    // changes (it stays a data byte).
    virtual QByteArray spoilChecksum(const QByteArray& message) const;

    // Held around handleMessage; subclasses guard their console state with it.
    std::recursive_mutex& consoleLock() { return m_consoleLock; }

private:
    void enqueue(const QByteArray& message);
    void deliveryLoop();

    std::recursive_mutex m_consoleLock;

    mutable std::mutex m_logLock;
    mutable std::condition_variable m_logChanged;
    QList<QByteArray> m_log;
    int m_malformed = 0;
    int m_dropped = 0;
    int m_dropNext = 0;
    bool m_silent = false;
    bool m_corruptNext = false;

    mutable std::mutex m_queueLock;
    mutable std::condition_variable m_queueChanged;
    std::deque<QByteArray> m_queue;
    bool m_delivering = false;
    bool m_stop = false;
    int m_delivered = 0;

    std::mutex m_sinkLock; // held while a message is delivered
    Sink m_sink;

    std::thread m_thread;
};
