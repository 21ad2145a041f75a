#pragma once
// Reads and writes of the effect code on the element array; every access
// checks that the element exists.

#include "mixcore/memory/element.h"
#include "mixcore/memory/mixermemory.h"

#include <cstdint>

namespace fxaccess {

inline CElement* element(CElement** elements, std::uint32_t number)
{
    if (!elements || !elements[0])
        return nullptr;
    const CMixerMemory* mixer = elements[0]->GetMixer();
    if (mixer && number >= mixer->GetElementCount())
        return nullptr;
    return elements[number];
}

// The value as the memory shows it (computed reads included); 0 for a missing element.
inline std::int32_t get(CElement** elements, std::uint32_t number, std::uint32_t channel, std::uint32_t parameter)
{
    const CElement* e = element(elements, number);
    return e ? e->GetIndParam(channel, parameter) : 0;
}

// The stored value.
inline std::int32_t core(CElement** elements, std::uint32_t number, std::uint32_t channel, std::uint32_t parameter)
{
    const CElement* e = element(elements, number);
    return e ? e->GetIndParamCore(channel, parameter, kPreviewStateAuto) : 0;
}

// A write with its procedures and dirty marking; the memory's code, -1 for a missing element.
inline std::int32_t set(CElement** elements, std::uint32_t number, std::uint32_t channel, std::uint32_t parameter,
                        std::int32_t value, std::uint32_t flags)
{
    CElement* e = element(elements, number);
    return e ? e->SetIndParamAndDirty(channel, parameter, value, flags) : MemResult::kOutOfRange;
}

// A write result that counts as success: stored, the same value, or an edit flag set.
inline bool written(std::int32_t code)
{
    return code == MemResult::kOk || code == MemResult::kSameParam || code == MemResult::kEditFlagIsSet;
}

// Element 0 set to recalling for the life of the guard; the previous state is put back.
class RecallingGuard {
public:
    explicit RecallingGuard(CElement** elements)
        : m_first(element(elements, 0))
    {
        if (m_first) {
            m_previous = m_first->GetRecalling();
            m_first->SetRecalling(true);
        }
    }
    ~RecallingGuard()
    {
        if (m_first)
            m_first->SetRecalling(m_previous);
    }
    RecallingGuard(const RecallingGuard&) = delete;
    RecallingGuard& operator=(const RecallingGuard&) = delete;

private:
    CElement* m_first;
    bool m_previous = false;
};

} // namespace fxaccess
