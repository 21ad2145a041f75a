#pragma once
// TRecallCrossing: the console's library operations that cross a recall made
// in the editor.
//
// A library function of the console that reaches the editor between the
// editor's recall and the answer to the request behind it (TRecallOrder)
// may have been taken by the console before that recall or after it, and
// nothing in the message tells which. Some operations come to the same on
// both orders (a title, a clear, a paste: the recall reads no entry they
// write, unless it is the one recalled), others do not:
// - a store takes what the console's current memory holds when the console
//   takes it: its own data, or the data the editor recalled;
// - of two recalls, the one the console took last holds;
// - an entry changed before the console took the editor's recall of it is
//   recalled as changed, one changed after it is not.
// The editor applies the operation when it arrives, as at any other time
// (its undo, clipboard and status follow the console's operation), and
// notes what may have come out otherwise on the console: the entry a store
// wrote, the current data a recall wrote, and the current data of an editor
// recall whose entry the console changed meanwhile. When the answer is in
// (the console took the recall before it), the noted entries and current
// data are asked for by selective reception, and with them the status of
// their libraries: the console answers with what it holds once both
// operations are done.
//
// Of a library's recall undo the editor can then not know the console's:
// the two sides took the recalls in different orders, and what the editor
// receives replaces the current data its own undo was taken from (the
// status numbers come from the console, the undo buffer cannot). A later
// recall undo of the console is then not followed by the editor's own but
// received, as after any reception of the library's data.
//
// Thread-safe. open() is called under the API lock right after the editor's
// recall, the notes under the API lock while the operation is applied; the
// notes say whether the operation crosses a recall.

#include <compare>
#include <mutex>
#include <set>
#include <vector>

class TRecallCrossing {
public:
    // Library data as selective reception names it: a library kind and a
    // stored entry's number, or current data (512 and up).
    struct Block {
        int kind = 0;
        int index = 0;
        auto operator<=>(const Block&) const = default;
    };
    // What an editor recall read and wrote: a stored entry (-1: none, as for
    // the undo of a recall) and the current data it went into; for a scene
    // also the current data of the libraries a scene may link, which its
    // recall recalls with it.
    struct Recalled {
        int kind = 0;
        int entry = -1;
        Block current;
        std::vector<Block> linkable;
    };

    // Entry numbers run up to this: "from n on" is n to kLastEntry.
    static constexpr int kLastEntry = 0xFFFF;

    // A recall of the editor is on its way to the console.
    void open(std::vector<Recalled> recalled);
    // Whether a recall of the editor awaits its answer.
    bool crossing();
    // While a recall of the editor awaits its answer, the console's
    // operation is noted and the answer is true; otherwise false.
    // A store into an entry.
    bool noteStored(int kind, int entry);
    // Current data written (a recall, the undo of one).
    bool noteCurrentWritten(int kind, int index);
    // Entries first to last changed, or moved: the current data of an
    // editor recall of one of them, and with links (a change that may change
    // what the entry links) that of the libraries it may link.
    bool noteEntriesChanged(int kind, int first, int last, bool links);
    // One recall's answer is in (or will not come). When no other recall
    // awaits its answer, what is to be read from the console, each once;
    // else nothing.
    std::vector<Block> close();
    // No recall awaits its answer any more, and nothing noted is read.
    void end();

    // Whether the editor follows a recall undo of the console in a library
    // by undoing there itself: not once its recall undo may differ from the
    // console's.
    bool followsRecallUndo(int kind);
    // The editor's recall undo of a library may differ from the console's
    // from now on.
    void recallUndoNotFollowed(int kind);

private:
    bool awaited() const { return m_awaited > 0; }
    void entriesChanged(int kind, int first, int last, bool links);

    std::mutex m_lock;
    int m_awaited = 0;
    std::vector<Recalled> m_recalled;
    std::set<Block> m_blocks;
    // Libraries whose recall undo the editor no longer follows.
    std::set<int> m_recallUndoNotFollowed;
};
