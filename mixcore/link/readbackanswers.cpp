/*
 * Keeps, under m_lock, a map from each asked-for address to a count of outstanding answers and an
 * overtaken flag: asking() adds to it, editorValueLeaves() sets flags, and olderThanEditor() reads
 * a flag and, for a one-channel change, uses up one answer. Times are raw steady_clock counts in
 * atomics, so awaiting() and due() can be read without the lock. Every request or answer restarts
 * the limit, and the first locked call after it lapses clears the whole map. A count of open block
 * receptions and a set of addresses that left during them sit beside the map.
 */
#include "mixcore/link/readbackanswers.h"

void TReadBackAnswers::setLimit(std::chrono::milliseconds limit)
{
    // Stored in clock ticks, so that due() can compare it directly with a difference of two tick
    // counts.
    m_limit.store(std::chrono::duration_cast<Clock::duration>(limit).count(), std::memory_order_release);
}

void TReadBackAnswers::asking(const std::vector<Address>& addresses)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Stale entries from a lapsed wait are dropped first, so that they do not add to the counts of
    // this request.
    giveUpWhenDue();
    for (const Address& a : addresses) {
        // operator[] makes a missing entry at zero; asking the same address twice awaits two
        // answers.
        Awaited& awaited = m_awaited[a];
        ++awaited.answers;
        // What left before this request reaches the console ahead of it.
        awaited.overtaken = false;
    }
    madeProgress();
    // Mirrors the map size for the lock-free look in awaiting().
    m_entries.store(m_awaited.size(), std::memory_order_release);
}

void TReadBackAnswers::editorValueLeaves(short element, short parameter, short channel, bool wholeChannel)
{
    if (!awaiting())
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    // The set keeps each address once; a whole channel is recorded with parameter -1.
    if (m_blockReceptions.load() > 0)
        m_leftDuringBlocks.insert({element, wholeChannel ? short(-1) : parameter, channel});
    if (!wholeChannel) {
        if (const auto found = m_awaited.find({element, parameter, channel}); found != m_awaited.end())
            found->second.overtaken = true;
        return;
    }
    // A whole channel marks every awaited parameter of that element and channel.
    for (auto& [address, awaited] : m_awaited) {
        if (address.element == element && address.channel == channel)
            awaited.overtaken = true;
    }
}

bool TReadBackAnswers::olderThanEditor(const Address& address, bool oneChannel, bool editorMarked)
{
    std::lock_guard<std::mutex> guard(m_lock);
    giveUpWhenDue();
    const auto found = m_awaited.find(address);
    if (found == m_awaited.end())
        return false;
    const bool older = found->second.overtaken || editorMarked;
    // Only a one-channel change uses up an answer; a change of every channel is judged but
    // consumes nothing.
    if (oneChannel) {
        // An answer came: the others get the limit afresh.
        madeProgress();
        if (--found->second.answers == 0) {
            // With no answer left for the address, its later changes are stored again.
            m_awaited.erase(found);
            m_entries.store(m_awaited.size(), std::memory_order_release);
        }
    }
    return older;
}

void TReadBackAnswers::askingBlocks()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_blockReceptions.fetch_add(1, std::memory_order_release);
}

void TReadBackAnswers::blocksReceived()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Only the last open reception clears the set, so nested receptions share it; the positive
    // check keeps an unmatched call from driving the count below zero.
    if (m_blockReceptions.load() > 0 && m_blockReceptions.fetch_sub(1, std::memory_order_release) == 1)
        m_leftDuringBlocks.clear();
}

std::vector<TReadBackAnswers::Address> TReadBackAnswers::leftSinceBlocksAsked()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_leftDuringBlocks.cbegin(), m_leftDuringBlocks.cend()};
}

void TReadBackAnswers::end()
{
    std::lock_guard<std::mutex> guard(m_lock);
    clear();
}

bool TReadBackAnswers::due() const
{
    // While m_limit is still 0, the difference is never below it, so due() holds and nothing
    // counts as awaited until setLimit() stores a positive limit.
    return Clock::now().time_since_epoch().count() - m_lastProgress.load(std::memory_order_acquire)
        >= m_limit.load(std::memory_order_acquire);
}

void TReadBackAnswers::giveUpWhenDue()
{
    if (due())
        clear();
}

void TReadBackAnswers::madeProgress()
{
    m_lastProgress.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
}

void TReadBackAnswers::clear()
{
    // Block receptions and their noted addresses are left as they are.
    m_awaited.clear();
    m_entries.store(0, std::memory_order_release);
}
