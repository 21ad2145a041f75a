/*
 * Gives the free procedures bounded access to the mixer memory through the element table alone.
 * mixerOf reaches the memory through element 0, and element checks an index against the memory's
 * element count. The reads, writes and dirty markers all start from element, so an absent table or
 * element yields 0 or kOutOfRange. read, get, store and rawStore work on the automatic image.
 * undoSupport turns a library's column flags into a mask of undo kinds.
 */
#include "mixcore/memory/procs/computed_access.h"

#include "mixcore/memory/collectiondesc.h"
#include "mixcore/memory/element.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/mixermemory.h"

namespace procaccess {

CMixerMemory* mixerOf(CElement** elements)
{
    if (!elements || !elements[0])
        return nullptr;
    return elements[0]->GetMixer();
}

CElement* element(CElement** elements, std::uint32_t n)
{
    const CMixerMemory* mixer = mixerOf(elements);
    // The bound is the memory's element count, not the table's own length. A table without element
    // 0 has no mixer, so every index gives null.
    if (!mixer || n >= mixer->GetElementCount())
        return nullptr;
    return elements[n];
}

std::uint32_t channelsOf(CElement** elements, std::uint32_t n)
{
    const CElement* e = element(elements, n);
    return e ? e->GetChannels() : 0;
}

CLibraryBase* library(CElement** elements, std::uint32_t n)
{
    const CMixerMemory* mixer = mixerOf(elements);
    return mixer ? mixer->GetLibrary(n) : nullptr;
}

std::int32_t read(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter)
{
    const CElement* e = element(elements, n);
    // Channel and parameter are range-checked here, so a bad index answers 0 without reaching the
    // element. store and mark pass channel and parameter through unchecked.
    if (!e || channel >= e->GetChannels() || parameter >= e->GetNumParams())
        return 0;
    return e->GetIndParamCore(channel, parameter, kPreviewStateAuto);
}

std::int32_t get(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter)
{
    const CElement* e = element(elements, n);
    if (!e || channel >= e->GetChannels() || parameter >= e->GetNumParams())
        return 0;
    return e->GetIndParam(channel, parameter, false, kPreviewStateAuto);
}

std::int32_t store(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter,
                   std::int32_t value, std::uint32_t flags)
{
    CElement* e = element(elements, n);
    if (!e)
        return MemResult::kOutOfRange;
    // The write marks with the given flags whatever the Dirty switch says.
    return e->SetIndParamAndDirty(channel, parameter, value, flags, kPreviewStateAuto);
}

std::int32_t rawStore(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter,
                      std::int32_t value)
{
    CElement* e = element(elements, n);
    if (!e || channel >= e->GetChannels() || parameter >= e->GetNumParams())
        return MemResult::kOutOfRange;
    return e->SetIndParamCore(channel, parameter, value, kPreviewStateAuto);
}

std::int32_t relatedStore(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter,
                          std::int32_t value, std::uint32_t flags)
{
    // Only the existence of element n is checked here. The write itself goes through element 0,
    // which receives n as its first argument.
    if (!element(elements, n))
        return MemResult::kOutOfRange;
    return elements[0]->SetRelatedParam(n, channel, parameter, value, flags);
}

std::int32_t mark(CElement** elements, std::uint32_t n, std::uint32_t channel, std::uint32_t parameter,
                  std::uint32_t flags)
{
    CElement* e = element(elements, n);
    if (!e)
        return MemResult::kOutOfRange;
    return e->SetIndParamDirty(channel, parameter, flags);
}

bool inPreview(CElement** elements)
{
    // The preview state is taken from element 0 alone.
    const CElement* e = element(elements, 0);
    return e && e->IsPreviewState();
}

std::uint32_t undoSupport(const CLibraryBase* library)
{
    if (!library || !library->GetColumnRecord())
        return 0;
    // Column bits 0x08, 0x10, 0x20 and 0x40 map in order to mask bits 1, 2, 4 and 8. For example,
    // flags 0x18 give 3 (store and recall undo). A missing library or record gives 0.
    const unsigned flags = ColumnRecord::flags(library->GetColumnRecord());
    std::uint32_t support = 0;
    if (flags & 0x08)
        support |= 1; // store undo
    if (flags & 0x10)
        support |= 2; // recall undo
    if (flags & 0x20)
        support |= 4; // clear undo
    if (flags & 0x40)
        support |= 8; // edit undo
    return support;
}

} // namespace procaccess
