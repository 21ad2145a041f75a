#include "mixcore/link/recallorder.h"

void TRecallOrder::open()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_awaited;
}

bool TRecallOrder::holdBack(short element, short parameter, int first, int count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_awaited == 0)
        return false;
    for (int c = first; c < first + count; ++c)
        m_held.insert({element, parameter, static_cast<short>(c)});
    return true;
}

std::vector<TRecallOrder::Address> TRecallOrder::close()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_awaited > 0)
        --m_awaited;
    if (m_awaited > 0)
        return {};
    const std::vector<Address> held(m_held.cbegin(), m_held.cend());
    m_held.clear();
    return held;
}

void TRecallOrder::end()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_awaited = 0;
    m_held.clear();
}
