/*
 * Deliver filters a global paste sets on the scene library: for each parameter of the delivered
 * snapshot they answer whether it may be written into the stored scene, going by the switches and
 * selections of setup elements 152 to 156. While they run, the scene images point at the stored
 * scene, so value() and setInTarget act on the target, and current() briefly points back at the
 * base to read the current scene. Some filters also write into the target themselves, breaking a
 * stereo pair when only one channel is pasted or copying a linked pan to the partner.
 * ForceGroupPairEnableOnForSend may switch on group pairing on element 0 for send and pan writes.
 */
#include "mixcore/memory/globalpaste.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/pastefilters.h"

#include <initializer_list>

namespace {

constexpr std::uint32_t kInputPair = 30, kInputMS = 31, kInputPan = 38, kInputAttenuator = 40;
constexpr std::uint32_t kInputGatePair = 41, kInputGate = 42, kInputCompPair = 43, kInputComp = 45;
constexpr std::uint32_t kInputDelay = 49, kInputSurround = 50, kInputToMix = 54, kInputToMixPan = 55;
constexpr std::uint32_t kPatchInInput = 125, kNameInputChannel = 132, kKA316 = 145;
constexpr std::uint32_t kSwitchesIn = 152, kSwitchesOut = 153;
constexpr std::uint32_t kSelectIn = 154, kSelectOut = 155, kSelectOthers = 156;
constexpr std::uint32_t kPanMode = 0, kChannelPan = 1, kFollowPan = 2, kPair = 0;
constexpr std::int32_t kLinkedPan = 3;
constexpr std::uint32_t kAll = 0x1FFF;

// Out-of-range channels and parameters read as 0, so a selection channel past the element's count
// counts as not selected.
std::int32_t value(CElement** elements, unsigned long element, unsigned long channel, unsigned long parameter)
{
    const CElement* e = elements[element];
    if (channel >= e->GetChannels() || parameter >= e->GetNumParams())
        return 0;
    return e->GetIndParamCore(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(parameter),
                              kPreviewStateAuto);
}
bool on(CElement** elements, unsigned long element, unsigned long channel)
{
    return value(elements, element, channel, 0) != 0;
}
void setInTarget(CElement** elements, std::uint32_t element, unsigned long channel, std::uint32_t parameter,
                 std::int32_t v)
{
    elements[element]->SetIndParamAndDirty(static_cast<std::uint32_t>(channel), parameter, v, kAll,
                                           kPreviewStateAuto);
}

// A value of the current scene while the scene images point at a stored one.
std::int32_t current(CElement** elements, std::uint32_t element, unsigned long channel, std::uint32_t parameter)
{
    // The saved address must be restored, or the rest of the delivery would read and write the
    // current scene instead of the stored one.
    CElement* element0 = elements[0];
    void* saved = element0->GetSceneAlternativeAddress();
    element0->SetSceneAlternativeAddress(element0->GetSceneBaseAddress());
    const std::int32_t v = value(elements, element, channel, parameter);
    element0->SetSceneAlternativeAddress(saved);
    return v;
}

// Parameters shared by a stereo pair, pasted only when both channels of the pair are selected.
bool inputPairLink(unsigned long element, unsigned long parameter)
{
    switch (element) {
    case kInputPair:
    case kInputMS:
    case kInputGatePair:
    case kInputCompPair: return true;
    case kInputPan: return parameter == kPanMode;
    case kInputAttenuator: return parameter == 0;
    case kInputDelay: return parameter == 1;
    case kInputSurround: return parameter == 1 || parameter == 2;
    default: return false;
    }
}

// Exactly one of two pan modes linked: the pan cannot be pasted.
bool panModesDiffer(std::int32_t a, std::int32_t b)
{
    // Modes 3 and 0 differ; 3 and 3, or 0 and 1, do not.
    return (a == kLinkedPan) != (b == kLinkedPan);
}

bool sendStep(CElement** elements, unsigned long element, unsigned long parameter, unsigned long channel)
{
    ForceGroupPairEnableOnForSend(elements, element, parameter, true);
    return mem_PasteFilterCommon(elements, element, parameter, kSwitchesIn, channel);
}

} // namespace

void ForceGroupPairEnableOnForSend(CElement** elements, unsigned long element, unsigned long parameter, bool input)
{
    // Nothing is forced when input switch 0 is on (input) or output switch 15 is off (output).
    if (input ? on(elements, kSwitchesIn, 0) : !on(elements, kSwitchesOut, 15))
        return;
    const CElement* e = elements[element];
    const auto p = static_cast<std::uint32_t>(parameter);
    bool force = false;
    // A parameter whose range matches that of parameter 5 (sends) or of the channel pan (pan)
    // turns on group pairing.
    if (element == kInputToMix || element == kInputToMixPan || element == 71 || element == 104)
        force = e->GetIndParamMax(p, 0) == e->GetIndParamMax(5, 0);
    else if (element == kInputPan)
        force = e->GetIndParamMax(p, 0) == e->GetIndParamMax(kChannelPan, 0) &&
                e->GetIndParamMin(p, 0) == e->GetIndParamMin(kChannelPan, 0);
    if (force)
        elements[0]->SetGroupPairEnable(true);
}

bool mem_GlobalPasteFilterIn(CElement** elements, unsigned long element, unsigned long parameter,
                             unsigned long channel, unsigned long)
{
    const auto sw = [elements](unsigned long n) { return on(elements, kSwitchesIn, n); };
    // Name, patch and converter unit go by input switches 14, 17 and 16 alone, with no channel
    // selection.
    if (element == kNameInputChannel)
        return sw(14);
    if (element == kPatchInInput)
        return sw(17);
    if (element == kKA316)
        return sw(16);
    if (element < 30 || element > 55 || !on(elements, kSelectIn, channel))
        return false;
    // The other channel of the pair: 4 pairs with 5, 7 with 6.
    const unsigned long partner = channel ^ 1;
    const bool partnerSelected = on(elements, kSelectIn, partner);
    // A pair-linked parameter needs both channels selected; the pair switch itself goes by switch
    // 0, the rest through the common filter.
    if (inputPairLink(element, parameter)) {
        if (!partnerSelected)
            return false;
        if (element == kInputPair)
            return sw(0);
        return sendStep(elements, element, parameter, channel);
    }
    // A selection of exactly 1 with the partner unselected pastes this channel alone, so its
    // pairing has to be settled first.
    if (value(elements, kSelectIn, channel, 0) == 1 && !partnerSelected) {
        if (element == kInputComp || element == kInputGate) {
            // When the dynamics are pasted (switch 0, or 4 for the compressor and 3 for the gate),
            // the pair flag of both channels is cleared in the target.
            const bool pasted = sw(0) || sw(element == kInputComp ? 4 : 3);
            const std::uint32_t pair = element == kInputComp ? kInputCompPair : kInputGatePair;
            if (pasted) {
                setInTarget(elements, pair, channel, kPair, 0);
                setInTarget(elements, pair, partner, kPair, 0);
            }
        } else if (element == kInputPan && parameter == kChannelPan) {
            const std::int32_t pan = current(elements, kInputPan, channel, kChannelPan);
            const std::int32_t mode = current(elements, kInputPan, channel, kPanMode);
            const std::int32_t target = value(elements, kInputPan, channel, kPanMode);
            // Pasting between a linked and an unlinked pan mode is refused; when the current mode
            // is linked and the pan passes, the partner gets the same pan so the pair stays
            // consistent.
            if (panModesDiffer(mode, target))
                return false;
            const bool pass = mem_PasteFilterCommon(elements, element, parameter, kSwitchesIn, channel);
            if (mode == kLinkedPan && pass)
                setInTarget(elements, kInputPan, partner, kChannelPan, pan);
            return pass;
        } else if (element == kInputToMixPan) {
            const std::int32_t pan = current(elements, kInputPan, channel, kChannelPan);
            const std::int32_t mode = current(elements, kInputPan, channel, kPanMode);
            // Only when either channel's mix sends follow the channel pan is the send pan tied to
            // it; the channel pan value is then written as the partner's send pan.
            const bool follows = value(elements, kInputToMix, channel, kFollowPan) == 1 ||
                                 value(elements, kInputToMix, partner, kFollowPan) == 1;
            if (follows) {
                const std::int32_t target = value(elements, kInputPan, channel, kPanMode);
                if (panModesDiffer(mode, target))
                    return false;
                if (mode == kLinkedPan &&
                    mem_PasteFilterCommon(elements, element, parameter, kSwitchesIn, channel))
                    setInTarget(elements, kInputToMixPan, partner, static_cast<std::uint32_t>(parameter), pan);
            }
        }
    }
    // Every other input parameter goes through the common filter after any forced group pairing.
    return sendStep(elements, element, parameter, channel);
}

bool mem_GlobalPasteFilterOut(CElement** elements, unsigned long element, unsigned long parameter,
                              unsigned long channel, unsigned long)
{
    const auto sw = [elements](unsigned long n) { return on(elements, kSwitchesOut, n); };
    const auto selected = [elements](unsigned long n) { return on(elements, kSelectOut, n); };
    if (element == kInputToMix) {
        // Send levels start at parameter 3, three per output selection: parameters 3 to 5 use
        // selection 0, 6 to 8 selection 1.
        if (!sw(15) || parameter <= 2 || !selected((parameter - 3) / 3))
            return false;
        ForceGroupPairEnableOnForSend(elements, kInputToMix, parameter, false);
        return true;
    }
    // A send pan is pasted only when it does not follow the channel pan and both outputs of its
    // pair are selected; parameter 1 needs selections 2 and 3.
    if (element == kInputToMixPan)
        return value(elements, kInputToMix, channel, kFollowPan) == 0 && sw(15) && selected(2 * parameter) &&
               selected(2 * parameter + 1);
    // Element ranges map to selection positions: 28, 29 and 56 to 75 from 0, 76 to 89 from 24, 90
    // to 108 from 32; element 24 uses selection 34 only and all others are refused.
    unsigned long offset = 0;
    if (element == 28 || element == 29 || (element >= 56 && element <= 75))
        offset = 0;
    else if (element >= 76 && element <= 89)
        offset = 24;
    else if (element >= 90 && element <= 108)
        offset = 32;
    else if (element == 24)
        return selected(34) && mem_PasteFilterCommon(elements, element, parameter, kSwitchesOut, channel);
    else
        return false;
    const unsigned long own = channel + offset, partner = (channel ^ 1) + offset;
    // The balance elements 61, 80 and 94 still paste when only the partner is selected.
    if (!selected(own)) {
        const bool balance = element == 61 || element == 80 || element == 94;
        if (!balance || !selected(partner))
            return false;
    }
    const bool pairLink = element == 28 || element == 29 || element == 63 || element == 76 || element == 82 ||
                          element == 90 || element == 96 ||
                          ((element == 68 || element == 87 || element == 101) && parameter == 1);
    // Pair-linked parameters need both channels selected; 29 then goes by switch 15, 28, 76 and 90
    // by switch 0, the rest through the common filter.
    if (pairLink) {
        if (!selected(own) || !selected((channel + offset) ^ 1))
            return false;
        if (element == 29)
            return sw(15);
        if (element == 28 || element == 76 || element == 90)
            return sw(0);
    } else if ((element == 65 || element == 84 || element == 98) && value(elements, kSelectOut, own, 0) == 1 &&
               !selected((channel + offset) ^ 1) && (sw(0) || sw(4))) {
        // Pasting one channel's dynamics alone (selection 1, partner off, switch 0 or 4) clears
        // the pair flag of both channels in the matching pair element.
        const std::uint32_t pair = element == 65 ? 63 : element == 84 ? 82 : 96;
        setInTarget(elements, pair, channel, kPair, 0);
        setInTarget(elements, pair, channel ^ 1, kPair, 0);
    }
    ForceGroupPairEnableOnForSend(elements, element, parameter, false);
    return mem_PasteFilterCommon(elements, element, parameter, kSwitchesOut, channel);
}

bool mem_GlobalPasteFilterOthers(CElement** elements, unsigned long element, unsigned long parameter,
                                 unsigned long channel, unsigned long)
{
    const auto selected = [elements](unsigned long n) { return on(elements, kSelectOthers, n); };
    // Maps a graphic EQ unit to its selection channel: unit 3 gives 11, unit 12 gives 28.
    const auto geqChannel = [](unsigned long unit) { return unit <= 11 ? unit + 8 : unit + 16; };
    if (element >= 109 && element <= 113)
        return selected(channel);
    // Parameter 0 of element 115 is shared by both units of a pair, so both must be selected.
    if (element == 115 && parameter == 0)
        return selected(geqChannel(channel)) && selected(geqChannel(channel ^ 1));
    if (element == 114 || ((element == 115 || element == 116) && parameter >= 1)) {
        // Other EQ parameters need a selection of exactly 1; with the partner unselected,
        // parameter 0 of element 115 is cleared for both units in the target.
        if (value(elements, kSelectOthers, geqChannel(channel), 0) != 1)
            return false;
        if (!selected(geqChannel(channel ^ 1))) {
            setInTarget(elements, 115, channel, 0, 0);
            setInTarget(elements, 115, channel ^ 1, 0, 0);
        }
        return true;
    }
    // Element 118 is pasted by selection channel + 20, except parameters 5, 7 and 8.
    if (element == 118)
        return parameter != 5 && parameter != 7 && parameter != 8 && selected(channel + 20);
    return false;
}
