// The sends of the inputs to the mixes: fixed mixes hold their sends at a
// fixed position and level, the mixes of a mix pair receive the same send,
// stereo-paired inputs share their sends, and the send pans follow the
// channel pans where the follow switches are turned on.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_jobs.h"

using namespace relaccess;
using namespace relid;

namespace {

constexpr std::int32_t kEqualPans = 3;
constexpr std::uint32_t kLastMixSend = kMixSendOn + kMixSendStride * kMixCount - 1; // kMix24Level

bool fixedMix(CElement** elements, std::uint32_t mix) { return stored(elements, kMixType, mix, kMixTypeFix) == 1; }

// The send pan k of channel c := its channel pan when on, else 0.
void sendPanFromChannel(CElement** elements, std::uint32_t c, std::uint32_t k, bool on, unsigned long flags)
{
    relatedStore(elements, kInputToMixPan, c, k, on ? stored(elements, kInputPan, c, kChannelPan) : 0, flags);
}

} // namespace

std::int32_t InputToMixPanProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (stored(elements, kInputPan, rec->channel, kPanMode) == kEqualPans)
        relatedStore(elements, kInputToMixPan, rec->channel ^ 1, rec->parameter, rec->value, flags);
    return 1;
}

std::int32_t InputToMixProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    const std::uint32_t q = rec->parameter;
    const bool pairedInput = stored(elements, kInputPair, c, kPair) != 0;
    const bool partnerFollows = pairedInput || stored(elements, kInputPan, c, kPanMode) == kEqualPans;

    if (q == kFixedMixPan) {
        for (std::uint32_t k = 0; k < kMixPanCount; ++k) {
            if (!fixedMix(elements, 2 * k))
                continue;
            sendPanFromChannel(elements, c, k, rec->value == 1, flags);
            if (partnerFollows)
                sendPanFromChannel(elements, c ^ 1, k, rec->value == 1, flags);
        }
    } else if (q == kFollowPan) {
        if (rec->value == 1) {
            for (std::uint32_t k = 0; k < kMixPanCount; ++k) {
                if (fixedMix(elements, 2 * k))
                    continue;
                sendPanFromChannel(elements, c, k, true, flags);
                if (partnerFollows)
                    sendPanFromChannel(elements, c ^ 1, k, true, flags);
            }
        }
    } else if (q >= kMixSendOn && q <= kLastMixSend) {
        const std::uint32_t mix = (q - kMixSendOn) / kMixSendStride;
        const std::uint32_t kind = (q - kMixSendOn) % kMixSendStride;
        // A fixed mix is sent to post fader at 0 dB.
        if (fixedMix(elements, mix)) {
            if (kind == kMixSendPos - kMixSendOn)
                rec->value = 0;
            else if (kind == kMixSendLevel - kMixSendOn)
                rec->value = kNominalLevel;
        }
        // The other mix of a mix pair receives the same send.
        if (stored(elements, kMixPair, mix, kPair) != 0) {
            const std::uint32_t other = (mix & 1) == 0 ? q + kMixSendStride : q - kMixSendStride;
            relatedStore(elements, kInputToMix, c, other, rec->value, flags);
            if (pairedInput)
                relatedStore(elements, kInputToMix, c ^ 1, other, rec->value, flags);
        }
    }
    PairJob(elements, rec, flags, kInputPair, kPair);
    return 1;
}
