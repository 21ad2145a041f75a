// Limits of the library status parameters (kBackupLibrary, whose channel is
// the library number) and of the library and collection extras.
#include "mixcore/memory/procs/computed_limits.h"

#include "mixcore/memory/element.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"

namespace limits {

using namespace procid;

namespace {

// Undo kinds of the library support mask.
constexpr std::uint16_t kStoreUndo = 1;
constexpr std::uint16_t kRecallUndo = 2;
constexpr std::uint16_t kClearUndo = 4;
constexpr std::uint16_t kEditUndo = 8;

// Entry number ranges, by library: {lowest, highest}.
struct NumberRange {
    std::int32_t lowest;
    std::int32_t highest;
};
constexpr NumberRange kLibraryNumbers[kLibraryCount] = {
    {0, 500}, // 0 scene memory
    {0, 99},  // 1 input patch
    {0, 99},  // 2 output patch
    {0, 199}, // 3 input channel
    {0, 199}, // 4 output channel
    {1, 199}, // 5 input EQ
    {1, 199}, // 6 output EQ
    {1, 199}, // 7 gate
    {1, 199}, // 8 compressor
    {0, 199}, // 9 GEQ
    {1, 199}, // 10 effect
    {0, 199}, // 11 head amp
};

bool supportsRecallUndo(CElement** elements, std::uint32_t channel)
{
    return channel < kLibraryCount
           && (procaccess::undoSupport(procaccess::library(elements, channel)) & kRecallUndo) != 0;
}

} // namespace

std::int32_t UndoMinMaxProc(CElement** elements, std::uint16_t kind, std::uint32_t channel, bool maximum)
{
    if (channel >= kLibraryCount)
        return 0;
    const CLibraryBase* library = procaccess::library(elements, channel);
    if (!library)
        return 0;
    const auto lowest = static_cast<std::int32_t>(library->GetLibNumMin());
    if (!maximum || (procaccess::undoSupport(library) & kind) == 0)
        return lowest;
    return static_cast<std::int32_t>(library->GetLibNumMax());
}

std::int32_t ClearUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    return UndoMinMaxProc(elements, kClearUndo, rec->channel, maximum);
}

std::int32_t EditUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    return UndoMinMaxProc(elements, kEditUndo, rec->channel, maximum);
}

std::int32_t RecallUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    return UndoMinMaxProc(elements, kRecallUndo, rec->channel, maximum);
}

std::int32_t StoreUndoMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    return UndoMinMaxProc(elements, kStoreUndo, rec->channel, maximum);
}

// The channel of a recall undo counts the channels of the element whose data the library holds.
std::int32_t RecallUndoChMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum || !supportsRecallUndo(elements, rec->channel))
        return 0;
    const std::int32_t variant = procaccess::get(elements, kBackupLibrary, rec->channel, kLibRecallUndoVariant);
    std::uint32_t strip = 0;
    switch (rec->channel) {
    case 3: // input channel
    case 5: // input EQ
        strip = kInputFader;
        break;
    case 4: // output channel
    case 6: // output EQ
        strip = variant == 0 ? kMixFader : variant == 1 ? kMatrixFader : variant == 2 ? kStereoFader : 0;
        break;
    case 8: // compressor
        strip = variant == 0   ? kInputFader
                : variant == 1 ? kMixFader
                : variant == 2 ? kMatrixFader
                : variant == 3 ? kStereoFader
                               : 0;
        break;
    case 9: strip = kGEQ; break;
    case 10: strip = kEffect; break;
    default: break;
    }
    return strip ? static_cast<std::int32_t>(procaccess::channelsOf(elements, strip)) : 0;
}

// Variants: output channel and output EQ 0-2 (mix, matrix, stereo), compressor 0-3.
std::int32_t RecallUndoVariantMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    if (!maximum || !supportsRecallUndo(elements, rec->channel))
        return 0;
    switch (rec->channel) {
    case 4:
    case 6: return 2;
    case 8: return 3;
    default: return 0;
    }
}

std::int32_t LibNumMinMaxProc(CElement**, ElemParamRec* rec, bool maximum)
{
    if (rec->channel >= kLibraryCount)
        return 0;
    const NumberRange& range = kLibraryNumbers[rec->channel];
    return maximum ? range.highest : range.lowest;
}

// Up to the version the library or collection of the channel is at now.
std::int32_t LibVersionMinMaxProc(CElement** elements, ElemParamRec* rec, bool maximum)
{
    const CElement* first = procaccess::element(elements, 0);
    if (!maximum || !first)
        return 0;
    return static_cast<std::int32_t>(first->GetLibColVersion(rec->channel));
}

std::int32_t LibExtraMinMaxProc(CElement**, ElemParamRec* rec, bool maximum)
{
    if (!maximum)
        return 0;
    switch (rec->channel) {
    case 4: return 2;
    case 6:
    case 8: return 3;
    default: return 0;
    }
}

} // namespace limits
