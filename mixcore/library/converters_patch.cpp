// The converters of input and output patch records of layout 0: the OMNI
// out sources came, and the GEQ sources grew from 12 to 20 units.
#include "mixcore/library/converters.h"

#include "mixcore/library/converterblocks.h"

#include <mixcore/memory/data/elementids.h>

using namespace converter;
using namespace ElementId;

namespace {

constexpr std::uint16_t kPatchOut = 0; // kPatchOutOMNIOutSrc

// The blocks both layouts hold, copied into the layout-1 record.
BlockRecord copyPatch(unsigned kind, const void* source, unsigned long sourceSize, void* destination,
                      unsigned long destinationSize)
{
    const BlockRecord from(layoutBlocksOf(kind, 0), static_cast<const std::uint8_t*>(source), sourceSize);
    BlockRecord to(layoutBlocksOf(kind, 1), static_cast<std::uint8_t*>(destination), destinationSize);
    copyCommonBlocks(from, to);
    return to;
}

} // namespace

std::int32_t InPatchElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                       unsigned long destinationSize)
{
    // The new OMNI out sources of the inputs stay 0.
    const BlockRecord to = copyPatch(1, source, sourceSize, destination, destinationSize);
    finishRecord(to.data(), to.size(), 1);
    return 0;
}

std::int32_t OutPatchElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                        unsigned long destinationSize)
{
    BlockRecord to = copyPatch(2, source, sourceSize, destination, destinationSize);
    // OMNI out c takes source c + 1.
    for (std::uint16_t c = 0; c < to.count(kPatchOutOMNIOutSrc, kPatchOut); ++c)
        to.set(kPatchOutOMNIOutSrc, kPatchOut, c, c + 1);
    finishRecord(to.data(), to.size(), 1);
    return 0;
}
