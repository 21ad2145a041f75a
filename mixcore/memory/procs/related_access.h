#pragma once
// Reaching the elements of the memory from the element array that every
// procedure receives. The array carries no count: elements are looked up
// through the memory, so that a number past the table gives no element.

#include "mixcore/memory/element.h"
#include "mixcore/memory/librarybase.h"
#include "mixcore/memory/mixermemory.h"

#include <cstdint>

namespace relaccess {

inline CMixerMemory* mixer(CElement** elements)
{
    return elements && elements[0] ? elements[0]->GetMixer() : nullptr;
}

inline CElement* element(CElement** elements, std::uint32_t index)
{
    CMixerMemory* m = mixer(elements);
    return m ? m->GetElement(index) : nullptr;
}

// The stored value of the automatic image; 0 for an element that does not exist.
inline std::int32_t stored(CElement** elements, std::uint32_t index, std::uint32_t channel, std::uint32_t parameter)
{
    CElement* e = element(elements, index);
    return e ? e->GetIndParamCore(channel, parameter, kPreviewStateAuto) : 0;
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
inline bool libraryRecalling(CElement** elements, std::uint32_t kind)
{
    CMixerMemory* m = mixer(elements);
    CLibraryBase* library = m ? m->GetLibrary(kind) : nullptr;
    return library && library->GetLibRecalling(nullptr) != 0;
}

} // namespace relaccess
