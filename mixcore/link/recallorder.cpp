/*
 * Tracks which console changes to hold back around editor recalls, with every public method
 * working under m_lock. open() and close() count the recalls awaiting an answer, and while any
 * await, holdBack() collects addresses in m_held. requestLeaving(), answerArrived() and
 * requestDropped() count the current ticket's unanswered requests. end() moves any outstanding
 * count into m_draining under the old ticket and then starts a new ticket.
 */
#include "mixcore/link/recallorder.h"

void TRecallOrder::open()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_awaited;
}

bool TRecallOrder::draining()
{
    // Entries are removed only from the front while the oldest is answered or past its time. A
    // later entry counts only once the ones before it are gone.
    if (m_draining.empty())
        return false;
    const Clock::time_point now = Clock::now();
    while (!m_draining.empty()
           && (m_draining.begin()->second.answers <= 0 || now >= m_draining.begin()->second.until))
        m_draining.erase(m_draining.begin());
    return !m_draining.empty();
}

bool TRecallOrder::holdBack(short element, short parameter, int first, int count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (draining())
        return true;
    if (m_awaited == 0)
        return false;
    // A count of 0 or less remembers nothing but still holds the change back.
    for (int c = first; c < first + count; ++c)
        m_held.insert({element, parameter, static_cast<short>(c)});
    return true;
}

std::vector<TRecallOrder::Address> TRecallOrder::close()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A close without a matching open leaves the count at 0.
    if (m_awaited > 0)
        --m_awaited;
    if (m_awaited > 0)
        return {};
    const std::vector<Address> held(m_held.cbegin(), m_held.cend());
    m_held.clear();
    return held;
}

unsigned TRecallOrder::requestLeaving()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_unanswered;
    return m_ticket;
}

void TRecallOrder::requestDropped(unsigned ticket)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (ticket == m_ticket) {
        if (m_unanswered > 0)
            --m_unanswered;
    } else if (const auto it = m_draining.find(ticket); it != m_draining.end()) {
        --it->second.answers;
    }
}

void TRecallOrder::answerArrived()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The console answers in order: the session before's requests first.
    if (draining())
        --m_draining.begin()->second.answers;
    else if (m_unanswered > 0)
        --m_unanswered;
}

void TRecallOrder::end(bool sessionReplaced, std::chrono::milliseconds limit)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_awaited = 0;
    m_held.clear();
    if (!sessionReplaced) {
        // Another console, or none: the answers of the one before do not come.
        m_draining.clear();
    } else if (m_unanswered > 0) {
        // Tickets only grow, so the map's first entry is always the oldest session.
        m_draining[m_ticket] = Draining {m_unanswered, Clock::now() + limit};
    }
    m_unanswered = 0;
    ++m_ticket;
}
