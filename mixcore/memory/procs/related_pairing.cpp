// Pair switches of the inputs and outputs, and the mix type (fixed or
// variable) that rewrites every input's sends to a pair of mixes.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_shared.h"

using namespace relaccess;
using namespace relid;

namespace {

// The kPanMode value for which the partner's follow-pan switch and the fixed-mix pan switches are
// taken into account.
constexpr std::int32_t kEqualPans = 3;

// The balance and dynamics-pair elements that end with a pair, by pair element.
struct PairRule {
    std::uint32_t pair;
    std::uint32_t balance;          // 0: none
    std::uint32_t dynamicsPairs[2]; // 0: none
};

// A linear search of four rows. Elements not in the table, such as kInputMS, get nullptr, and
// PairProc then only mirrors the value.
const PairRule* ruleOf(std::uint32_t pairElement)
{
    static constexpr PairRule kRules[] = {
        {kInputPair, 0, {kInputGatePair, kInputCompPair}},
        {kMixPair, kMixBalance, {kMixCompPair, 0}},
        {kMatrixPair, kMatrixBalance, {kMatrixCompPair, 0}},
        {kStereoPair, kStereoBalance, {kStereoCompPair, 0}},
    };
    for (const PairRule& rule : kRules)
        if (rule.pair == pairElement)
            return &rule;
    return nullptr; // kInputMS: no further rule
}

// The send pan of input i to a mix pair after the pair's type changed.
std::int32_t sendPanAfterTypeChange(CElement** elements, std::uint32_t i, std::uint32_t panParameter, bool fixed)
{
    const std::uint32_t partner = i ^ 1;
    const std::int32_t mode = stored(elements, kInputPan, i, kPanMode);
    const std::int32_t pan = stored(elements, kInputPan, i, kChannelPan);
    // A fixed mix pair copies the channel pan only when both inputs of the pair have kFixedMixPan
    // on and the pan mode is kEqualPans; every other case gives 0.
    if (fixed) {
        const bool follows = stored(elements, kInputToMix, i, kFixedMixPan) == 1
                             && stored(elements, kInputToMix, partner, kFixedMixPan) == 1 && mode == kEqualPans;
        return follows ? pan : 0;
    }
    // A variable mix pair copies the channel pan when the input follows pan, or when its partner
    // follows pan and the mode is kEqualPans.
    if (stored(elements, kInputToMix, i, kFollowPan) == 1
        || (stored(elements, kInputToMix, partner, kFollowPan) == 1 && mode == kEqualPans))
        return pan;
    // Otherwise a paired input is sent to an end of the pan range: an even input takes the minimum
    // and an odd one the maximum. Example: input 4 takes the minimum and input 5 the maximum.
    if (mode == kEqualPans || !paired(elements, kInputPair, i))
        return 0;
    const CElement* pans = element(elements, kInputToMixPan);
    if (!pans)
        return 0;
    return (i & 1) == 0 ? pans->GetIndParamMin(panParameter, i) : pans->GetIndParamMax(panParameter, i);
}

} // namespace

void MixTypeProcSub(CElement** elements, ElemParamRec* rec, unsigned long flags, bool /*withoutPropagation*/)
{
    const std::uint32_t m = rec->channel;
    const std::int32_t v = rec->value;
    // Only value 1 is handled as fixed; for any other value, mix m's own type is left to the
    // caller's store.
    const bool fixed = v == 1;
    if (fixed)
        relatedStore(elements, kMixType, m, kMixTypeFix, v, flags);
    const std::uint32_t inputs = channels(elements, kInputToMix);
    for (std::uint32_t mix : {m, m ^ 1}) {
        const std::uint32_t on = kMixSendOn + kMixSendStride * mix;
        // The two mixes of a pair share one send-pan parameter. Example: mixes 6 and 7 both use
        // parameter 3.
        const std::uint32_t panParameter = mix / 2;
        for (std::uint32_t i = 0; i < inputs; ++i) {
            // Each mix's send parameters are spaced kMixSendStride apart. Every input's send is
            // reset: position 0, off with nominal level for fixed, on with level 0 for variable.
            relatedStore(elements, kInputToMix, i, kMixSendPos + kMixSendStride * mix, 0, flags);
            relatedStore(elements, kInputToMix, i, on, fixed ? 0 : 1, flags);
            relatedStore(elements, kInputToMix, i, kMixSendLevel + kMixSendStride * mix, fixed ? kNominalLevel : 0,
                         flags);
            relatedStore(elements, kInputToMixPan, i, panParameter,
                         sendPanAfterTypeChange(elements, i, panParameter, fixed), flags);
        }
    }
    // Mix types are set for both mixes of a pair together.
    relatedStore(elements, kMixType, m ^ 1, kMixTypeFix, v, flags);
}

std::int32_t MixTypeProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    MixTypeProcSub(elements, rec, flags, false);
    return 1;
}

std::int32_t PairProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    const std::uint32_t partner = c ^ 1;
    // The last channel of an odd channel count has no partner, so nothing is done for it.
    if (partner >= channels(elements, rec->element))
        return 1;
    const PairRule* rule = ruleOf(rec->element);
    const bool unpairing = rec->value == 0;

    // Balance and mix pans are cleared only when the pair switch itself is turned off. The input
    // pans cleared at 368 use parameter c / 2, the pan of this mix pair.
    if (unpairing && rec->parameter == kPair && rule) {
        if (rule->pair == kMixPair) {
            const std::uint32_t inputs = channels(elements, kInputToMixPan);
            for (std::uint32_t i = 0; i < inputs; ++i)
                relatedStore(elements, kInputToMixPan, i, c / 2, 0, flags);
        }
        if (rule->balance != 0) {
            relatedStore(elements, rule->balance, c, 0, 0, flags);
            relatedStore(elements, rule->balance, partner, 0, 0, flags);
        }
    }
    // Every parameter of a pair element is mirrored onto the partner.
    relatedStore(elements, rec->element, partner, rec->parameter, rec->value, flags);
    // Unpairing also unpairs the dynamics of both channels, such as the gate and compressor pairs
    // of the inputs.
    if (unpairing && rule) {
        for (std::uint32_t dynamics : rule->dynamicsPairs) {
            if (dynamics == 0)
                continue;
            relatedStore(elements, dynamics, c, kPair, 0, flags);
            relatedStore(elements, dynamics, partner, kPair, 0, flags);
        }
    }
    return 1;
}
