#pragma once
// TResponseHandler: one exchange with the console that needs its answer. The
// sending thread builds the handler, sends and waits with a time limit; the
// thread that delivers the console's messages offers each of them to the
// registered handler (match), and a subclass that recognises its reply hands
// the reply's code over (msgReceived).
//
// The memory API has a single slot for the handler of incoming messages.
// Handlers of one memory API therefore take turns: a second handler built
// while another one's exchange is in progress waits until that exchange has
// ended (at most queueLimitMs; when it gets no turn in that time its wait
// answers kNoReply without sending anything). No handler ever replaces or
// unregisters another one.
//
// The reply lock is held by the constructing thread from construction until
// the wait begins, so a reply that arrives while the message is still being
// sent waits for the waiter and is not lost.
//
// Rules for users:
// - The waiter must not hold the API lock: the delivering thread takes it
//   before it offers a message, so a reply could not arrive.
// - Build the handler immediately before its wait and do nothing in between
//   that needs the API lock; call wait at most once. The owner deletes the
//   handler (it is meant to live on the stack); the destructor cleans up
//   after a handler whose wait never ran.

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <chrono>
#include <functional>
#include <optional>

class IMemAPI;

class TResponseHandler : public QObject {
    Q_OBJECT
public:
    // The result when no reply came in time.
    static constexpr long kNoReply = 1460;
    // How long a handler waits at most for its turn behind another exchange
    // (the longest single wait of the console link).
    static constexpr int kQueueLimitMs = 30000;

    // Takes its turn in the memory API's exchanges, locks the reply lock and
    // registers the handler (MAPI_setIncomingMidiMsgParamChangeHandle).
    explicit TResponseHandler(IMemAPI& api, int queueLimitMs = kQueueLimitMs);
    ~TResponseHandler() override;

    TResponseHandler(const TResponseHandler&) = delete;
    TResponseHandler& operator=(const TResponseHandler&) = delete;

    // Sends the message (when length >= 1) and waits up to limitMs for the
    // reply (for each step's reply, see continueWith). Gives the reply's code when it is not 0; else 0 after a
    // successful send and a reply; kNoReply when no reply came in time, when
    // the send failed, when the handler got no turn, or on a second call.
    // Unregisters the handler before it returns.
    virtual long wait(const void* message, int length, int limitMs);
    // The same; once the message has been sent, left runs without the reply
    // lock (a reply that arrives meanwhile is kept), so that what is to follow
    // the message may leave while its reply is awaited.
    long wait(const void* message, int length, int limitMs, const std::function<void()>& left);
    // Offered every incoming message by the delivering thread; a subclass
    // that recognises its reply calls msgReceived. Nothing here. The bytes
    // begin at the message's type byte.
    virtual void match(const unsigned char* bytes, int length);
    virtual void match(short element, short parameter, short channel);

    // Stores the reply's code and wakes the waiter; any thread. A code that
    // arrives after the wait has ended changes nothing.
    void msgReceived(long code);
    // The same; keep runs first, under the reply lock and only while the wait
    // is still open, to store what else the reply carries.
    void msgReceived(long code, const std::function<void()>& keep);

    // Whether the handler is registered and may be waited on.
    bool armed() const { return m_armed; }
    // The handlers of the memory API that exist now: the one whose exchange
    // is in progress and those waiting for their turn (for tests).
    static int handlerCount(const IMemAPI& api);

protected:
    IMemAPI& memApi() const { return *m_api; }

    // An exchange of several steps, each a request and its reply, under one
    // handler: the thread that delivers a reply runs the next step at once
    // (typically the next request's send) instead of waking the waiter for
    // it. step runs under the reply lock, only while the wait is still open;
    // it answers nothing to go on, and the wait's time limit starts afresh
    // for the new step, or a code that ends the wait as msgReceived does.
    // False when the wait had already ended (step did not run).
    bool continueWith(const std::function<std::optional<long>()>& step);

private:
    void finish();

    IMemAPI* m_api;
    long m_result = kNoReply;
    QWaitCondition m_wake;
    QMutex m_replyLock;
    bool m_answered = false; // under m_replyLock
    // Under m_replyLock: when the wait's time limit started (the last step's).
    std::chrono::steady_clock::time_point m_limitFrom;
    bool m_armed = false;    // registered, reply lock held by the constructing thread
    bool m_finished = false; // the wait has run (or the handler never got its turn)
    void* m_exchange = nullptr;
};
