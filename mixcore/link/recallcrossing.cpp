/*
 * One count of outstanding editor recalls gates every note: while it is above zero, stores,
 * current-data writes and entry changes add Blocks to a sorted set. An entry change adds the
 * current data (and, with links, the linkable current data) of every recorded recall whose kind
 * and entry fall in its range. Each close() lowers the count, and only the one that brings it to
 * zero hands out the set and clears the recalls. The libraries whose recall undo is no longer
 * followed are kept through close() and end().
 */
#include "mixcore/link/recallcrossing.h"

void TRecallCrossing::open(std::vector<Recalled> recalled)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_awaited;
    // Recalls of overlapping opens pile up until the last close.
    m_recalled.insert(m_recalled.end(), recalled.begin(), recalled.end());
}

bool TRecallCrossing::crossing()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return awaited();
}

bool TRecallCrossing::noteStored(int kind, int entry)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!awaited())
        return false;
    m_blocks.insert({kind, entry});
    // A store also counts as a linking change of its single entry, so a recalled scene's linkable
    // current data is noted too.
    entriesChanged(kind, entry, entry, true);
    return true;
}

bool TRecallCrossing::noteCurrentWritten(int kind, int index)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!awaited())
        return false;
    m_blocks.insert({kind, index});
    return true;
}

bool TRecallCrossing::noteEntriesChanged(int kind, int first, int last, bool links)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!awaited())
        return false;
    entriesChanged(kind, first, last, links);
    return true;
}

void TRecallCrossing::entriesChanged(int kind, int first, int last, bool links)
{
    for (const Recalled& r : m_recalled) {
        // A recall with entry -1 never falls in a range that starts at 0 or above.
        if (r.kind != kind || r.entry < first || r.entry > last)
            continue;
        m_blocks.insert(r.current);
        if (links)
            m_blocks.insert(r.linkable.cbegin(), r.linkable.cend());
    }
}

std::vector<TRecallCrossing::Block> TRecallCrossing::close()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // An extra close leaves the count at zero.
    if (m_awaited > 0)
        --m_awaited;
    if (m_awaited > 0)
        return {};
    std::vector<Block> blocks(m_blocks.cbegin(), m_blocks.cend());
    // The recall undo of every library received, and of those a scene
    // recall received recalled with it, went its own way on each side.
    for (const Block& block : blocks)
        m_recallUndoNotFollowed.insert(block.kind);
    for (const Recalled& r : m_recalled) {
        // Linkable libraries count only when that recall's own current data was noted.
        if (m_blocks.count(r.current) != 0) {
            for (const Block& linkable : r.linkable)
                m_recallUndoNotFollowed.insert(linkable.kind);
        }
    }
    m_recalled.clear();
    m_blocks.clear();
    return blocks;
}

bool TRecallCrossing::followsRecallUndo(int kind)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_recallUndoNotFollowed.count(kind) == 0;
}

void TRecallCrossing::recallUndoNotFollowed(int kind)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_recallUndoNotFollowed.insert(kind);
}

void TRecallCrossing::end()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The set of libraries whose recall undo is not followed is kept.
    m_awaited = 0;
    m_recalled.clear();
    m_blocks.clear();
}
