#include "mixcore/memory/stackedcallback.h"

#include "mixcore/memory/mixermemory.h"

#include <algorithm>

CStackedCallback::CStackedCallback(CMixerMemory* mixer)
    : m_mixer(mixer)
{
}

CStackedCallback::~CStackedCallback() = default;

void CStackedCallback::RemoveAllCallbacks()
{
    if (m_depth == 0) {
        m_nodes.clear();
        return;
    }
    // A walk is under way: the nodes stay until it ends, but none is called again.
    for (Node& node : m_nodes)
        node.removed = true;
    m_pendingRemoval = true;
}

std::int32_t CStackedCallback::SetCallback(std::uint32_t mask, MemCallback callback)
{
    if (!callback)
        return 0;
    m_nodes.push_back(Node{mask, callback, false});
    return 1;
}

void CStackedCallback::CallCallbacks(std::uint32_t mask, CallbackParams params)
{
    if (m_nodes.empty())
        return;
    if (m_depth >= kMaxNesting) {
        ++m_dropped;
        return;
    }
    params.mask = mask;
    // 0 in the editor's own memory; non-zero in a secondary memory, whose
    // announcements the effect and recall handlers leave alone.
    params.mode = m_mixer && m_mixer->IsSecondaryInstance() ? 1 : 0;
    ++m_depth;
    // Index-based walk: callbacks may add or remove callbacks meanwhile.
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const Node node = m_nodes[i];
        if (node.removed || (node.mask & mask) == 0)
            continue;
        node.callback(params);
    }
    --m_depth;
    if (m_depth == 0 && m_pendingRemoval)
        Compact();
}

std::uint32_t CStackedCallback::GetNumCallbacks() const
{
    return static_cast<std::uint32_t>(
        std::count_if(m_nodes.begin(), m_nodes.end(), [](const Node& n) { return !n.removed; }));
}

void CStackedCallback::Compact()
{
    m_nodes.erase(std::remove_if(m_nodes.begin(), m_nodes.end(), [](const Node& n) { return n.removed; }),
                  m_nodes.end());
    m_pendingRemoval = false;
}
