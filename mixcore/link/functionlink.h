#pragma once
// TFunctionLink: the memory API's state for the console's function messages
// and the online word.
//
// - The ordered sender: messages that the element-change callback hands over
//   (it runs under the API lock and must never wait for the console there)
//   and the parameter changes the worker takes for the console leave in the
//   order they were handed over and taken, which is the order of the
//   user's operations: both happen under the API lock. A function message
//   that waits for a reply holds back the function messages behind it until
//   its reply came or its limit passed, not the parameter changes: they
//   leave as soon as everything before them has left. The waits run on the
//   sender's own thread, which holds no lock; a reply that says the console
//   did not do it, or none, goes to the memory API (functionNotDone). A
//   function message without a reply leaves at once, in the caller's
//   thread, when nothing waits to leave before it; a parameter change
//   likewise, in the worker's thread once it has let go of the API lock. A
//   store makes the console store its current memory: the changes marked
//   before it are taken ahead of it when it is handed over, and the ones made
//   after it follow it. Each message is written as what it is (a change
//   or a function of its generation, TConsoleSend): the port's gate
//   (CorvoIMemAPI::writePaced) hands what it or the port refuses (anything
//   handed over for a generation that ended, for another console, or
//   refused by the port) to the memory API's one decision
//   (CorvoIMemAPI::notDelivered): marked for the console again, or noted
//   for the user's question to synchronise.
// - The reply limit of the library functions (5000 ms; tests shorten it).
// - The library operations the link uses: the mixer memory's libraries,
//   or a library that a test puts in their place.
// - Call points of what the link hands to neighbouring parts: told after the
//   memory API acted itself (selective reception, effect-unit windows,
//   window control); tests observe them.
// - The lock that makes every change of the online word one step.
// - Where the editor's recalls fall among the console's changes
//   (TRecallOrder), the answers their read-back awaits
//   (TReadBackAnswers), and the console's library operations that cross
//   them (TRecallCrossing).
// - One end of everything the link awaits from the console (endAwaited):
//   where an answer can no longer come (the link went offline or to
//   another console, the session was replaced, the memory reset). What was
//   awaited, and every message handed over to leave, belongs to a
//   generation; an answer or a wait that ends after its generation did
//   changes nothing, and a message of an ended generation never leaves.

#include "mixcore/link/consolesend.h"
#include "mixcore/link/functionsend.h"
#include "mixcore/link/readbackanswers.h"
#include "mixcore/link/recallcrossing.h"
#include "mixcore/link/recallorder.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class CorvoIMemAPI;
class QThread;
class TFunctionLibrary;

class TFunctionLink {
public:
    static constexpr int kReplyLimitMs = 5000;

    explicit TFunctionLink(CorvoIMemAPI& api);
    // Stops the sender.
    ~TFunctionLink();

    TFunctionLink(const TFunctionLink&) = delete;
    TFunctionLink& operator=(const TFunctionLink&) = delete;

    int replyLimitMs() const;
    // Limits below 1 ms are ignored.
    void setReplyLimitMs(int milliseconds);

    // Hands a message to the ordered sender. 0 when accepted (or sent at
    // once: then the send's result); 0x80000008 after stop. Under the API
    // lock.
    std::int32_t post(ConsoleFunctions::TFunctionRequest request);
    // A parameter change the worker has taken for the console (the
    // parameters `marked` of one element and channel) in `generation`, under
    // the API lock in the hold that took it: true when nothing waits to
    // leave before it, and the caller writes it itself once it has let go of
    // the lock, then calls turnDone; else it waits in the sender and leaves
    // in its turn.
    bool takeTurn(const QByteArray& message, short element, short channel, const QList<short>& marked,
                  unsigned generation);
    // Ends the turn takeTurn gave, and writes the parameter changes that
    // waited for it (the calling thread, without any lock).
    void turnDone();
    // Writes the parameter changes whose turn has come (the worker's thread,
    // without any lock): those taken ahead of a store while the sender
    // awaits a reply.
    void writeWaitingChanges();
    // The sender's message that awaits a reply has left: what waits behind
    // it that is not a function message leaves now (the sender's thread,
    // without any lock).
    void messageLeft();
    // Drops what is queued, ends a reply wait of the sender at once and
    // joins its thread; later posts are refused. Call without the API lock.
    void stop();
    // Waits until nothing is queued or being sent (tests).
    bool waitUntilIdle(int timeoutMs) const;

    // The library operations of a library kind in place of the mixer
    // memory's (tests); an empty provider restores the memory's libraries.
    using LibraryProvider = std::function<TFunctionLibrary*(int kind)>;
    void setLibraryProvider(LibraryProvider provider);
    // The provided library of the kind; null without a provider or when it
    // has none for the kind.
    TFunctionLibrary* providedLibrary(int kind) const;

    // Call points of the neighbouring parts.
    struct Neighbours {
        // An entry to be fetched from the console by selective reception.
        std::function<void(int kind, int index)> pushSelectiveRecall;
        // The effect-unit window of a unit to be shown.
        std::function<void(int unit)> activateEffectUnitEditor;
        // The console's window-control message (code in the kind field, number).
        std::function<void(const QByteArray& code, int number)> windowControl;
    };
    Neighbours neighbours() const;
    void setNeighbours(Neighbours neighbours);

    // Serialises the changes of the online word.
    std::mutex& onlineLock() { return m_onlineLock; }

    // The console changes held back while a recall awaits its answer.
    TRecallOrder& recallOrder() { return m_recallOrder; }
    // The answers the read-back of those changes awaits.
    TReadBackAnswers& readBackAnswers() { return m_readBackAnswers; }
    // The console's library operations that cross the editor's recalls.
    TRecallCrossing& recallCrossing() { return m_recallCrossing; }

    // The generation of what the link awaits now.
    unsigned generation() const { return m_generation.load(std::memory_order_acquire); }
    // Whether the session that was current in a generation has been
    // replaced since (New, Open, a memory reset).
    bool sessionEndedSince(unsigned generation) const
    {
        return generation < m_sessionFrom.load(std::memory_order_acquire);
    }
    // A recall of the editor is on its way to the console: its order and
    // crossing are open, in the generation this gives.
    unsigned openRecall(std::vector<TRecallCrossing::Recalled> recalled);
    // What a recall's answer (or its end without one) releases, once no
    // other recall awaits its answer: the console's library data that
    // crossed it, and the addresses held back, which are then awaited as
    // read-back answers (given up after the reply limit).
    struct Released {
        std::vector<TRecallCrossing::Block> crossed;
        std::vector<TRecallOrder::Address> held;
    };
    // Nothing when the recall's generation has ended.
    Released closeRecall(unsigned generation);
    // Everything awaited from the console ends: the sender's reply wait
    // under way, the recalls' order and crossing and the read-back answers;
    // a new generation begins (with sessionReplaced, a new session too).
    // What waits to leave for the generation that ended never leaves: not
    // to the console the link reaches from now on, nor for the session that
    // follows. The port's gate refuses it in its turn and hands it to the
    // memory API's decision (notDelivered); the sender does so with a
    // message of it that is under way and cannot be confirmed any more. A
    // new session lets go of what the console still sends for the recalls
    // of the session before (TRecallOrder). Any thread, with or without the
    // API lock; it never waits for the sender.
    void endAwaited(bool sessionReplaced);

    // Whether this memory API's mixer memory holds a reference to the
    // function-name table (under the API lock).
    bool namesRegistered = false;

private:
    // A message waiting to leave: a function message, or a parameter change
    // the worker took (the parameters whose marks it took, marked again
    // when the port refuses it). Its generation is request.generation.
    struct Outgoing {
        ConsoleFunctions::TFunctionRequest request;
        bool change = false;
        short element = 0;
        short channel = 0;
        QList<short> marked;
    };

    void run();
    // While on, the changes taken wait in the queue.
    void setTakingAhead(bool on);
    // Writes a parameter change whose turn has come (without any lock); the
    // port's gate refuses one of an ended generation.
    void writeChange(const Outgoing& change);
    // What a message is, as the port's gate checks it.
    static TConsoleSend sendOf(const ConsoleFunctions::TFunctionRequest& request);
    static TConsoleSend sendOf(const Outgoing& item);
    // Under m_lock (held by `lock`): writes the parameter changes at the head
    // of the queue while nobody else writes.
    void writeChangesAtHead(std::unique_lock<std::mutex>& lock);

    CorvoIMemAPI& m_api;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::deque<Outgoing> m_queue;
    // Someone has taken the turn to write the next message and has not yet
    // written it.
    bool m_turnTaken = false;
    // The sender's thread has a message in hand.
    bool m_senderBusy = false;
    // Its message has left, and the sender awaits the reply or follows it up.
    bool m_awaitingReply = false;
    // The changes taken now wait in the queue (the ones marked before a store).
    bool m_takingAhead = false;
    // Threads in waitUntilIdle.
    mutable int m_idleWaiters = 0;
    // The sender's message in hand has a reply, which it waits for on its
    // thread (m_senderThread).
    bool m_replyWait = false;
    QThread* m_senderThread = nullptr;
    bool m_stopped = false;
    std::thread m_thread;
    int m_replyLimitMs = kReplyLimitMs;
    LibraryProvider m_provider;
    Neighbours m_neighbours;

    std::mutex m_onlineLock;
    // Opening, closing and ending what is awaited, one at a time.
    std::mutex m_awaitLock;
    std::atomic<unsigned> m_generation {0};
    // The first generation of the session now.
    std::atomic<unsigned> m_sessionFrom {0};
    TRecallOrder m_recallOrder;
    TReadBackAnswers m_readBackAnswers;
    TRecallCrossing m_recallCrossing;
};
