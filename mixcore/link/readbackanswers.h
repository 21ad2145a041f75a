#pragma once
// TReadBackAnswers: the console's answers that a read-back (TRecallOrder)
// awaits, and the editor's values that overtake them.
//
// The console answers a parameter request in order, with a change of the one
// channel asked for: after everything it sent before it took the request,
// and before it takes what the editor sent after the request. So when the
// editor's own value of an address leaves for the console after the address
// was asked for, or has still to leave when the answer arrives, the answer
// is older than that value, and so is any console change of the address
// that arrives before the answer: none of them is stored, and both sides end
// on the editor's value, which the console takes after answering.
//
// The first change of one channel of an awaited address that arrives is
// taken as its answer; a change of every channel never is one.
//
// The blocks of library data a reception asks for are answers of the same
// kind: from the moment they are asked for until the reception ends, every
// editor value that leaves is noted, and a block stored meanwhile does not
// overwrite such a value, nor one still marked for the console.
//
// An answer may never come (the console lost the request): once no awaited
// answer has come for the reply limit, every answer still awaited is given
// up, and the console's changes of those addresses are stored again. The
// link also gives them up at once where they cannot come any more (end).
//
// Thread-safe. The editor's values are reported when the worker takes their
// mark for the console, under the API lock, and the console's changes are
// looked at under the same lock, so that a value is either still marked or
// reported when a change arrives.

#include "mixcore/link/recallorder.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class TReadBackAnswers {
public:
    using Address = TRecallOrder::Address;
    using Clock = std::chrono::steady_clock;

    // How long the answers are awaited when none comes (the link's reply
    // limit); a change applies to the answers awaited now.
    void setLimit(std::chrono::milliseconds limit);
    // The addresses are about to be asked for, before what the editor has
    // marked for the console is sent ahead of the requests.
    void asking(const std::vector<Address>& addresses);
    // The editor's value of an address leaves for the console; with
    // wholeChannel, the values of every parameter of the channel.
    void editorValueLeaves(short element, short parameter, short channel, bool wholeChannel);
    // A console change of the address arrives (oneChannel: a change of that
    // channel alone, which ends the wait for one answer). Whether it is older
    // than the editor's value, and so not to be stored: an answer is awaited
    // for the address, and the editor's value has left since it was asked
    // for, or is still marked for the console (editorMarked).
    bool olderThanEditor(const Address& address, bool oneChannel, bool editorMarked);
    // Whether any answer is awaited: a look without the lock, before the
    // others.
    bool awaiting() const
    {
        return (m_entries.load(std::memory_order_acquire) > 0 && !due())
            || m_blockReceptions.load(std::memory_order_acquire) > 0;
    }
    // Every answer awaited is given up. Blocks a reception asks for are its
    // own: it ends them itself (blocksReceived).
    void end();

    // Blocks of library data are about to be asked for; until the matching
    // blocksReceived() the editor's values that leave are noted.
    void askingBlocks();
    void blocksReceived();
    // The addresses whose editor value left since blocks were asked for;
    // a channel that left whole has the parameter -1.
    std::vector<Address> leftSinceBlocksAsked();

private:
    // Whether the limit has passed since the last request or answer.
    bool due() const;
    // Under m_lock: the answers awaited past the limit are given up.
    void giveUpWhenDue();
    void madeProgress();
    void clear();

    struct Awaited {
        int answers = 0;
        // The editor's value left after the address was last asked for.
        bool overtaken = false;
    };

    std::mutex m_lock;
    std::map<Address, Awaited> m_awaited;
    std::atomic<std::size_t> m_entries {0};
    std::atomic<int> m_blockReceptions {0};
    std::set<Address> m_leftDuringBlocks;
    // The limit, and the last request or answer (the clock's counts).
    std::atomic<Clock::rep> m_limit {0};
    std::atomic<Clock::rep> m_lastProgress {0};
};
