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
// Thread-safe; open() is called under the API lock right after the editor's
// recall, so that no console change is stored between the two.

#include <compare>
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

    // A recall of the editor is on its way to the console.
    void open();
    // While a recall awaits its answer: the addresses (channels first to
    // first + count - 1) are remembered and the change is not to be stored
    // (true). Otherwise false.
    bool holdBack(short element, short parameter, int first, int count = 1);
    // One recall's answer is in (or will not come). When no other recall
    // awaits its answer, the addresses to read back, each once; else none.
    std::vector<Address> close();
    // No recall awaits its answer any more, and nothing held is read back.
    void end();

private:
    std::mutex m_lock;
    int m_awaited = 0;
    std::set<Address> m_held;
};
