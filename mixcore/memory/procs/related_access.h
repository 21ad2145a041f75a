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

} // namespace relaccess
