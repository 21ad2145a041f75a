/*
 * Decides, for a paste, whether an element/parameter/channel is copied, by reading switch channels
 * of a setup paste-filter element. The In and Out filters answer a few elements from their own
 * switches and send the rest to the common filter. The common filter first drops the pair-link
 * elements. Channel 0 of the switch element then passes everything else. Otherwise the element
 * must lie in 32-108, be outside kNeverPasted, and pass either a per-element rule or its switch
 * group's channel.
 */
#include "mixcore/memory/pastefilters.h"

#include "mixcore/memory/element.h"

#include <mixcore/memory/data/elementids.h>

#include <algorithm>
#include <array>

namespace {

using namespace ElementId;

constexpr std::uint32_t kFixedMixPan = 1; // of kInputToMix
constexpr std::uint32_t kFollowPan = 2;   // of kInputToMix

// A switch channel beyond the element's channel count reads as off.
bool switchOn(CElement** elements, unsigned long switchElement, unsigned long n)
{
    CElement* e = elements[switchElement];
    return n < e->GetChannels() && e->GetIndParamCore(static_cast<std::uint32_t>(n), 0, kPreviewStateAuto) != 0;
}

std::int32_t read(CElement** elements, std::uint32_t element, unsigned long channel, std::uint32_t parameter)
{
    return elements[element]->GetIndParamCore(static_cast<std::uint32_t>(channel), parameter, kPreviewStateAuto);
}

template <std::size_t N>
bool among(const std::array<unsigned, N>& list, unsigned long element)
{
    return std::find(list.begin(), list.end(), element) != list.end();
}

// Refused by every filter except mem_PasteFilterNone.
constexpr std::array<unsigned, 12> kPairLinks{28, 30, 44, 46, 64, 66, 76, 83, 85, 90, 97, 99};
// Within 32-108 these are refused whenever channel 0 of the switch element is off.
constexpr std::array<unsigned, 21> kNeverPasted{33, 35, 36, 44, 46, 50, 53, 56, 58, 64, 66,
                                                73, 76, 77, 83, 85, 90, 91, 97, 99, 106};

// The switch of the elements that one switch lets through; 0 for none.
unsigned switchOf(unsigned long element)
{
    struct Group {
        unsigned sw;
        std::array<unsigned, 8> elements;
    };
    // Each entry gives a switch channel and the elements it lets through. Unused slots are 0 and
    // skipped below, so element 0 never matches.
    static constexpr Group groups[] = {
        {1, {40}},
        {2, {47, 48, 67, 86, 100}},
        {3, {41, 42}},
        {4, {43, 45, 63, 65, 82, 84, 96, 98}},
        {5, {49, 68, 87, 101}},
        {6, {39, 62, 81, 95}},
        {7, {37, 60, 79, 93}},
        {8, {38, 61, 80, 94}},
        {9, {34, 59, 78, 92}},
        {10, {69, 70, 102, 103}},
        {11, {52, 75, 89, 108}},
        {12, {51, 74, 88, 107}},
        {13, {32, 57}},
    };
    for (const Group& g : groups)
        for (unsigned e : g.elements)
            if (e != 0 && e == element)
                return g.sw;
    return 0;
}

} // namespace

bool mem_PasteFilterNone(CElement**, unsigned long, unsigned long, unsigned long, unsigned long)
{
    return true;
}

bool mem_PasteFilterMinimal(CElement**, unsigned long element, unsigned long, unsigned long, unsigned long)
{
    return !among(kPairLinks, element);
}

bool mem_PasteFilterCommon(CElement** elements, unsigned long element, unsigned long parameter,
                           unsigned long switchElement, unsigned long channel)
{
    if (!mem_PasteFilterMinimal(elements, element, parameter, channel, 0))
        return false;
    // Channel 0 of the switch element passes everything the minimal filter allows.
    if (switchOn(elements, switchElement, 0))
        return true;
    if (element < 32 || element > 108 || among(kNeverPasted, element))
        return false;
    auto sw = [&](unsigned long n) { return switchOn(elements, switchElement, n); };
    switch (element) {
    case 54:
        // Parameters from 3 on come in threes, each three on its own switch: 3-5 need switch 24
        // and 6-8 need switch 25. Parameters 0-2 never pass.
        return parameter >= 3 && sw(10) && sw(24 + (parameter - 3) / 3);
    case 71:
    case 104:
        // Parameter p needs switch 24 + p as well as switch 10.
        return sw(10) && sw(24 + parameter);
    case 72:
    case 105:
        // Each parameter has a pair of switches: parameter 1 passes with switch 26 or 27.
        return sw(10) && (sw(24 + 2 * parameter) || sw(25 + 2 * parameter));
    case 55: {
        if (!sw(8)) {
            // With switch 8 off, kMixType parameter 0 at channel 2 × parameter decides which of
            // the channel's kInputToMix settings refuses the paste when set: kFixedMixPan if
            // nonzero, kFollowPan if zero.
            const bool fixedBus = read(elements, kMixType, 2 * parameter, 0) != 0;
            if (!fixedBus && read(elements, kInputToMix, channel, kFollowPan) != 0)
                return false;
            if (fixedBus && read(elements, kInputToMix, channel, kFixedMixPan) != 0)
                return false;
        }
        return sw(10) && (sw(24 + 2 * parameter) || sw(25 + 2 * parameter));
    }
    default:
        break;
    }
    const unsigned needed = switchOf(element);
    // Elements under switch 12 pass only parameter 0.
    if (needed == 12 && parameter != 0)
        return false;
    // Elements in no switch group are refused.
    return needed != 0 && sw(needed);
}

bool mem_PasteFilterIn(CElement** elements, unsigned long element, unsigned long parameter, unsigned long channel,
                       unsigned long)
{
    switch (element) {
    // These elements have switch channels of their own and skip the common rules entirely.
    case kNameInputChannel: return switchOn(elements, kSetupPasteFilterIn, 14);
    case kPatchInInput: return switchOn(elements, kSetupPasteFilterIn, 17);
    case kKA316: return switchOn(elements, kSetupPasteFilterIn, 16);
    default: return mem_PasteFilterCommon(elements, element, parameter, kSetupPasteFilterIn, channel);
    }
}

bool mem_PasteFilterOut(CElement** elements, unsigned long element, unsigned long parameter, unsigned long channel,
                        unsigned long)
{
    // Both elements follow switch 15 alone.
    if (element == kInputToMix || element == kInputToMixPan)
        return switchOn(elements, kSetupPasteFilterOut, 15);
    return mem_PasteFilterCommon(elements, element, parameter, kSetupPasteFilterOut, channel);
}
