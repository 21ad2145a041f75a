#pragma once
// Reaching the elements of the memory from the element array that every
// procedure receives. The array carries no count: elements are looked up
// through the memory, so that a number past the table gives no element.
// The look-ups are the exception procedures' own (exception_access.h).

#include "mixcore/memory/element.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/exception_access.h"

#include <cstdint>

namespace relaccess {

inline CMixerMemory* mixer(CElement** elements) { return exc::Mixer(elements); }

inline CElement* element(CElement** elements, std::uint32_t index) { return exc::Element(elements, index); }

// The stored value of the automatic image; 0 for an element that does not exist.
inline std::int32_t stored(CElement** elements, std::uint32_t index, std::uint32_t channel, std::uint32_t parameter)
{
    return exc::Value(elements, index, channel, parameter);
}

// The checked read of the automatic image; 0 for an element that does not exist.
inline std::int32_t value(CElement** elements, std::uint32_t index, std::uint32_t channel, std::uint32_t parameter)
{
    CElement* e = element(elements, index);
    return e ? e->GetIndParam(channel, parameter, false, kPreviewStateAuto) : 0;
}

// The related store: no procedures run, marked with the flags when the value changed.
inline std::int32_t relatedStore(CElement** elements, std::uint32_t index, std::uint32_t channel,
                                 std::uint32_t parameter, std::int32_t v, unsigned long flags)
{
    if (!elements || !elements[0])
        return MemResult::kOutOfRange;
    return elements[0]->SetRelatedParam(index, channel, parameter, v, static_cast<std::uint32_t>(flags));
}

// True while library `kind` is delivering a recall into the memory.
inline bool libraryRecalling(CElement** elements, std::uint32_t kind) { return exc::LibRecalling(elements, kind); }

// The full write: the target's own exception and related procedures run
// (automatic image); the element's code, -1 for an element that does not exist.
inline std::int32_t fullWrite(CElement** elements, std::uint32_t index, std::uint32_t channel,
                              std::uint32_t parameter, std::int32_t v, unsigned long flags)
{
    CElement* e = element(elements, index);
    return e ? e->SetIndParamAndDirty(channel, parameter, v, static_cast<std::uint32_t>(flags), kPreviewStateAuto)
             : MemResult::kOutOfRange;
}

// Runs the related procedure of element `index` on a made-up change (nothing
// is stored by this call) and answers the record's value afterwards.
inline std::int32_t runRelated(CElement** elements, std::uint32_t index, std::uint32_t channel,
                               std::uint32_t parameter, std::int32_t v, unsigned long flags)
{
    CElement* e = element(elements, index);
    return e ? e->DoRelatedProc(index, channel, parameter, v, static_cast<std::uint32_t>(flags)) : v;
}

// The mark: dirty flags only.
inline void mark(CElement** elements, std::uint32_t index, std::uint32_t channel, std::uint32_t parameter,
                 unsigned long flags)
{
    if (CElement* e = element(elements, index))
        e->SetIndParamDirty(channel, parameter, static_cast<std::uint32_t>(flags));
}

// The number of channels of an element; 0 for one that does not exist.
inline std::uint32_t channels(CElement** elements, std::uint32_t index)
{
    const CElement* e = element(elements, index);
    return e ? e->GetChannels() : 0;
}

// True when channel c is paired in pairElement (parameter 0 set) and its
// partner c XOR 1 exists.
inline bool paired(CElement** elements, std::uint32_t pairElement, std::uint32_t c)
{
    return (c ^ 1u) < channels(elements, pairElement) && stored(elements, pairElement, c, 0) != 0;
}

// Sets a memory-wide switch of element 0 for the life of the scope and puts
// the previous state back.
class SwitchScope {
public:
    using Getter = bool (CElement::*)() const;
    using Setter = void (CElement::*)(bool);
    SwitchScope(CElement** elements, Getter get, Setter set, bool on)
        : m_memory(elements ? elements[0] : nullptr), m_set(set)
    {
        if (m_memory) {
            m_previous = (m_memory->*get)();
            (m_memory->*set)(on);
        }
    }
    ~SwitchScope()
    {
        if (m_memory)
            (m_memory->*m_set)(m_previous);
    }
    SwitchScope(const SwitchScope&) = delete;
    SwitchScope& operator=(const SwitchScope&) = delete;

private:
    CElement* m_memory;
    Setter m_set;
    bool m_previous = false;
};

// The recalling switch (no announcements while on) and the force-current switch
// (automatic accesses use the current image while on).
inline SwitchScope recallingScope(CElement** elements, bool on)
{
    return SwitchScope(elements, &CElement::GetRecalling, &CElement::SetRecalling, on);
}
inline SwitchScope forceCurrentScope(CElement** elements)
{
    return SwitchScope(elements, &CElement::GetForceCurrent, &CElement::SetForceCurrent, true);
}

} // namespace relaccess
