// Helpers the store and recall procedures share.
#include "mixcore/memory/procs/libprocs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"

using namespace ElementId;

// One row per channel type, indexed by the type number 0 to 4. Its columns follow
// ProcChannelType's field order.
const ProcChannelType kProcChannelTypes[5] = {
    {kSetupTrackingRecallIn, kInputFader, kBackupTrackingInputFader, kSetupCueInput, kInputFadeTime},
    {kSetupTrackingRecallMix, kMixFader, kBackupTrackingMixFader, kSetupCueMix, kMixFadeTime},
    {kSetupTrackingRecallMatrix, kMatrixFader, kBackupTrackingMatrixFader, kSetupCueMatrix, kMatrixFadeTime},
    {kSetupTrackingRecallStereo, kStereoFader, kBackupTrackingStereoFader, kSetupCueStereo, kStereoFadeTime},
    {kSetupTrackingRecallDCA, kDCAFader, kBackupTrackingDCAFader, kSetupCueDCA, kDCAFadeTime},
};

CLibraryBase* ProcLibrary(CElement** elements, unsigned kind)
{
    CMixerMemory* m = relaccess::mixer(elements);
    return m ? m->GetLibrary(kind) : nullptr;
}

// Bits of own outside kConsole are always kept, and kConsole bits are kept only where flags has
// them. For example, with own 0x1FFF and flags holding no kConsole bit, the result is 0x1FFF
// without the kConsole bits.
unsigned long DerivedFlags(unsigned long own, unsigned long flags)
{
    return own & (flags | ~static_cast<unsigned long>(DirtyFlag::kConsole));
}

unsigned long LinkNumberFlags(CElement** elements, unsigned long flags)
{
    // While the memory initialises, the caller's flags pass through unchanged.
    if (elements[0]->GetInitializing())
        return flags;
    const bool preview = relaccess::stored(elements, relid::kBackupKeySelect, 0, relid::kKeySelectPreview) != 0;
    // 0x1D97 is 0x1FFF with bits 0x0268 cleared, so a previewed scene derives fewer flags.
    return DerivedFlags(preview ? 0x1D97 : 0x1FFF, flags);
}
