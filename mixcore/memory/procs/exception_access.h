#pragma once
// How an exception procedure reads the memory around the write it checks:
// the memory behind the element array, stored values, the mixer-wide
// switches and the libraries' recall state. Every read tolerates a table set
// without the element or library asked for (it reads 0 / not recalling).

#include "mixcore/memory/element.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/mixermemory.h"

#include <cstdint>

class CLibraryBase;

namespace exc {

// Result of the effect-type rule for an add-on effect that is not installed.
inline constexpr std::int32_t kEffectNotInstalled = -13;

// These four run several times in every write: kept inline.
inline CMixerMemory* Mixer(CElement** elements)
{
    return (elements && elements[0]) ? elements[0]->GetMixer() : nullptr;
}

// The element with that number, nullptr past the element count.
inline CElement* Element(CElement** elements, std::uint32_t element)
{
    CMixerMemory* mixer = Mixer(elements);
    return mixer ? mixer->GetElement(element) : nullptr;
}

// The stored value (automatic image, the memory's preview state decides); 0 when absent.
inline std::int32_t Value(CElement** elements, std::uint32_t element, std::uint32_t channel, std::uint32_t parameter)
{
    const CElement* e = Element(elements, element);
    return e ? e->GetIndParamCore(channel, parameter, kPreviewStateAuto) : 0;
}

// The stored value of the current (non-preview) image; 0 when absent.
inline std::int32_t CurrentValue(CElement** elements, std::uint32_t element, std::uint32_t channel,
                                 std::uint32_t parameter)
{
    const CElement* e = Element(elements, element);
    return e ? e->GetIndParamCore(channel, parameter, kPreviewStateCurrent) : 0;
}

// The pair-and-group switch: off while bulk loads, recalls and pastes run.
bool PairGroupOn(CElement** elements);
// The memory's recalling switch.
bool Recalling(CElement** elements);
// True while the memory shows the preview image (key-select preview).
bool InPreview(CElement** elements);
// True while a channel move runs.
bool ChannelMoving(CElement** elements);

// Libraries by kind (0 scene, 1 input patch, 2 output patch, 11 head amp); nullptr when absent.
CLibraryBase* Library(CElement** elements, unsigned kind);
bool LibRecalling(CElement** elements, unsigned kind, std::uint16_t* number = nullptr);
bool LibSettingCurrentData(CElement** elements, unsigned kind);

// A stepped parameter moves from cur towards the request in whole steps;
// the result may lie one step beyond the request, never past the limits.
std::int32_t StepFrom(std::int32_t cur, std::int32_t request, std::int32_t step, std::int32_t minimum,
                      std::int32_t maximum);
// Steps the record's value from the value stored at the record's target
// (the limits of that parameter at the record channel).
void StepRecord(CElement** elements, ElemParamRec* rec, std::int32_t step);

} // namespace exc
