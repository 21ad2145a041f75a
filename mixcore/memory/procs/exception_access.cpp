/*
 * Implements the exception helpers that do not run inline. The mixer switches and library state
 * are reached through element 0's mixer, so a null array or a missing element 0 reads false or
 * nullptr. StepRecord leaves the record untouched in that case. StepFrom also rounds requests to
 * whole steps for stepped parameters.
 */
#include "mixcore/memory/procs/exception_access.h"

#include "mixcore/memory/chcopy.h"
#include "mixcore/memory/element.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/mixermemory.h"

namespace exc {

bool PairGroupOn(CElement** elements)
{
    return elements && elements[0] && elements[0]->GetGroupPairEnable();
}

bool Recalling(CElement** elements)
{
    return elements && elements[0] && elements[0]->GetRecalling();
}

bool InPreview(CElement** elements)
{
    return elements && elements[0] && elements[0]->IsPreviewState();
}

bool ChannelMoving(CElement** elements)
{
    CMixerMemory* mixer = Mixer(elements);
    const CChCopy* copy = mixer ? mixer->GetChCopy(0) : nullptr;
    return copy && copy->GetIsMoving();
}

CLibraryBase* Library(CElement** elements, unsigned kind)
{
    CMixerMemory* mixer = Mixer(elements);
    return mixer ? mixer->GetLibrary(kind) : nullptr;
}

// Zeroes the number first, so it reads 0 whenever no library answers.
bool LibRecalling(CElement** elements, unsigned kind, std::uint16_t* number)
{
    if (number)
        *number = 0;
    const CLibraryBase* library = Library(elements, kind);
    return library && library->GetLibRecalling(number) != 0;
}

bool LibSettingCurrentData(CElement** elements, unsigned kind)
{
    const CLibraryBase* library = Library(elements, kind);
    return library && library->SettingCurrentData() != 0;
}

std::int32_t StepFrom(std::int32_t cur, std::int32_t request, std::int32_t step, std::int32_t minimum,
                      std::int32_t maximum)
{
    // The work is done in 64 bits so the distance and the rounding cannot overflow, and step must
    // be above zero. Example with cur 10 and step 5: request 13 gives 15, request 7 gives 5, and
    // request 10 stays 10.
    const std::int64_t c = cur;
    const std::int64_t v = request;
    std::int64_t result = v;
    if (v > c)
        result = c + (v - c + step - 1) / step * step;
    else if (v < c)
        result = c - (c - v + step - 1) / step * step;
    // A stepped value past a limit would be stored outside the limits and
    // read back as the default: keep it inside them.
    if (minimum <= maximum) {
        // This clamp is reached only when the limits are ordered; reversed limits leave the
        // stepped value as it is.
        if (result > maximum)
            result = maximum;
        if (result < minimum)
            result = minimum;
    }
    return static_cast<std::int32_t>(result);
}

void StepRecord(CElement** elements, ElemParamRec* rec, std::int32_t step)
{
    const CElement* e = Element(elements, rec->element);
    if (!e)
        return;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    e->GetIndParamMinMax(&minimum, &maximum, rec->parameter, rec->channel);
    // The record's value is replaced, stepped from the value stored at the record's own channel
    // and parameter, within that parameter's limits.
    const std::int32_t cur = e->GetIndParamCore(rec->channel, rec->parameter, kPreviewStateAuto);
    rec->value = StepFrom(cur, rec->value, step, minimum, maximum);
}

} // namespace exc
