#pragma once
// TRecallOrder: where a recall made in the editor falls among the console's
// own parameter changes.
//
// The console takes a recall of the editor ("LibRcl__", or "LibRclUd" for its
// undo) when the message arrives, and sends no reply. The changes it made
// before are then still on their way and reach the editor after the editor's
// own recall; the console recalled over them, so stored in the editor they
// would leave it holding what the console no longer holds. The changes it
// makes after the recall have to be stored, and nothing in a change tells
// which of the two it is.
//
// So the recall is followed by a request that the console answers in order,
// after everything it sent before it took the recall (the read-only maximum
// request of the scene memory). From the editor's recall until that answer
// is in, or its wait has ended without one, a console change is not stored
// but its address remembered; then every remembered address is read back
// from the console (a parameter request), and the answers, later than the
// recall, are stored as any console change is. While several recalls await
// their answer, the read-back follows the last one.
//
// A new session (New, Open) ends the recalls of the session before, but
// not what the console sends on their account: the changes it made before
// it took them are still on their way, and so are its own changes of the
// recall. The new session takes none of them either: every console change
// is let go until the answers to the requests that had left are in (the
// console answers in order), or the reply limit has passed. Nothing is read
// back for it.
//
// Thread-safe; open() is called under the API lock right after the editor's
// recall, so that no console change is stored between the two.

#include <chrono>
#include <compare>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class TRecallOrder {
public:
    struct Address {
        short element = 0;
        short parameter = 0;
        short channel = 0;
        auto operator<=>(const Address&) const = default;
    };

    using Clock = std::chrono::steady_clock;

    // A recall of the editor is on its way to the console.
    void open();
    // While a recall awaits its answer: the addresses (channels first to
    // first + count - 1) are remembered and the change is not to be stored
    // (true). While a new session lets go of what the console sends for the
    // session before: true, and nothing is remembered. Otherwise false.
    bool holdBack(short element, short parameter, int first, int count = 1);
    // One recall's answer is in (or will not come). When no other recall
    // awaits its answer, the addresses to read back, each once; else none.
    std::vector<Address> close();
    // The request behind a recall is about to be written; the ticket names
    // the session it belongs to.
    unsigned requestLeaving();
    // That request did not leave, or its answer will not come (its wait
    // gave up).
    void requestDropped(unsigned ticket);
    // An answer of the console to such a request (the scene memory's
    // read-only maximum) has arrived.
    void answerArrived();
    // No recall awaits its answer any more, and nothing held is read back.
    // With sessionReplaced, the console's changes are let go until the
    // answers to the requests that left are in, or for `limit` at most.
    void end(bool sessionReplaced = false, std::chrono::milliseconds limit = {});

private:
    // The requests of an ended session whose answers are still to come.
    struct Draining {
        int answers = 0;
        Clock::time_point until;
    };
    // Under m_lock: forgets what is answered or past its time.
    bool draining();

    std::mutex m_lock;
    int m_awaited = 0;
    std::set<Address> m_held;
    // The session's requests that left and whose answers are to come, and
    // the ticket of the session.
    int m_unanswered = 0;
    unsigned m_ticket = 0;
    // By ticket, oldest first.
    std::map<unsigned, Draining> m_draining;
};
