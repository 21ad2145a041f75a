#pragma once
// The list of change callbacks of one mixer memory.

#include "mixcore/memory/callbackparams.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CStackedCallback {
public:
    explicit CStackedCallback(CMixerMemory* mixer);
    virtual ~CStackedCallback();

    CStackedCallback(const CStackedCallback&) = delete;
    CStackedCallback& operator=(const CStackedCallback&) = delete;

    virtual void RemoveAllCallbacks();
    // Appends a callback at the tail; the same callback may be added twice. 1 when added.
    virtual std::int32_t SetCallback(std::uint32_t mask, MemCallback callback);
    // Calls, in list order, every callback whose mask shares a bit with mask.
    virtual void CallCallbacks(std::uint32_t mask, CallbackParams params);
    virtual std::uint32_t GetNumCallbacks() const;

    // A callback that changes the memory announces again from inside the
    // walk. Such nested announcements are delivered at once up to this depth;
    // deeper ones are dropped and counted, so that a callback that keeps
    // writing cannot recurse without end.
    static constexpr unsigned kMaxNesting = 8;
    std::uint32_t GetDroppedAnnouncements() const { return m_dropped; }
    CMixerMemory* GetMixer() const { return m_mixer; }

private:
    struct Node {
        std::uint32_t mask;
        MemCallback callback;
        bool removed;
    };

    void Compact();

    CMixerMemory* m_mixer;
    std::vector<Node> m_nodes;
    unsigned m_depth = 0;
    bool m_pendingRemoval = false;
    std::uint32_t m_dropped = 0;
};
