// Faders, balances and delays of the inputs, the DCA groups and the outputs
// that share them.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"
#include "mixcore/memory/procs/related_shared.h"

using namespace relaccess;
using namespace relid;

std::int32_t InputFaderProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The input fader runs the shared fader handling and then the tracking-recall handling, both
    // with kInputPair as its pair element. Whatever these do, the procedure always answers 1.
    FaderProcCommon(elements, rec, flags, kInputPair, kSetupCueInput, kBackupInputFader);
    TrackingProcCommon(elements, rec, flags, kInputPair, kSetupTrackingRecallIn, kBackupTrackingInputFader);
    return 1;
}

std::int32_t DCAFaderProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // A DCA fader has no pair element, so kNoPairElement is passed where inputs pass kInputPair.
    // Only the cue and backup elements differ otherwise.
    FaderProcCommon(elements, rec, flags, kNoPairElement, kSetupCueDCA, kBackupDCAFader);
    TrackingProcCommon(elements, rec, flags, kNoPairElement, kSetupTrackingRecallDCA, kBackupTrackingDCAFader);
    return 1;
}

std::int32_t BalanceProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // `channel ^ 1` is the other channel of an even/odd pair: channel 4 gives 5 and 5 gives 4. The
    // same parameter and value go to relatedStore for that channel.
    relatedStore(elements, rec->element, rec->channel ^ 1, rec->parameter, rec->value, flags);
    return 1;
}

std::int32_t DelayProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    switch (rec->parameter) {
    case kDelayOn: {
        const CElement* delay = element(elements, rec->element);
        std::uint32_t pairElement = 0;
        // pairElement is read only when the delay reports an individual pair element for this
        // parameter; then PairJob handles the change through that element. Otherwise the on switch
        // is copied to the partner channel.
        if (delay && delay->GetIndPairElement(rec->parameter, &pairElement) == MemResult::kOk)
            PairJob(elements, rec, flags, pairElement, kPair);
        else
            relatedStore(elements, rec->element, rec->channel ^ 1, rec->parameter, rec->value, flags);
        break;
    }
    case kDelayGang:
        relatedStore(elements, rec->element, rec->channel ^ 1, kDelayGang, rec->value, flags);
        break;
    case kDelayTime:
        // A time change goes to GangJob keyed on the gang parameter; the gang switch is mirrored
        // to the partner channel above.
        GangJob(elements, rec, flags, kDelayGang);
        break;
    default:
        break;
    }
    return 1;
}
