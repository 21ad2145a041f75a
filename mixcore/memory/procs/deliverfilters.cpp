// The deliver-filter procedures, by table index: whether a recall may write a
// value. Deliveries pass mode 0.
#include "mixcore/memory/procs/deliverfilters.h"

#include "mixcore/memory/element.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/exception_access.h"
#include "mixcore/memory/procs/proctables.h"

#include <cstdint>

namespace {

// Elements the rules read.
constexpr std::uint32_t kSceneRecallSafeMaster = 5;
// Scene recall-safe elements 6 to 14 and setup elements 251 to 259 run in the same class order,
// and each class pairs one of each.
constexpr std::uint32_t kSceneRecallSafeIn = 6;
constexpr std::uint32_t kSceneRecallSafeMix = 7;
constexpr std::uint32_t kSceneRecallSafeMatrix = 8;
constexpr std::uint32_t kSceneRecallSafeStereo = 9;
constexpr std::uint32_t kSceneRecallSafeEffect = 10;
constexpr std::uint32_t kSceneRecallSafeGEQ = 11;
constexpr std::uint32_t kSceneRecallSafeDCA = 12;
constexpr std::uint32_t kSceneRecallSafeMuteMaster = 13;
constexpr std::uint32_t kSceneRecallSafeMIDIRemote = 14;
constexpr std::uint32_t kSceneMuteMaster = 27;
constexpr std::uint32_t kMixPair = 28;
constexpr std::uint32_t kInputPair = 30;
constexpr std::uint32_t kInputToMix = 54;
constexpr std::uint32_t kInputToMixPan = 55;
constexpr std::uint32_t kMatrixPair = 76;
constexpr std::uint32_t kStereoPair = 90;
constexpr std::uint32_t kDCAMute = 109;
constexpr std::uint32_t kDCAFader = 111;
constexpr std::uint32_t kDCAAssignNum = 112;
constexpr std::uint32_t kDCAName = 113;
constexpr std::uint32_t kKA316 = 145;
constexpr std::uint32_t kSetupDIOCascadeLink = 196;
constexpr std::uint32_t kSetupDIOCascade = 197;
constexpr std::uint32_t kSetupRecallSafeHA = 250;
constexpr std::uint32_t kSetupRecallSafeIn = 251;
constexpr std::uint32_t kSetupRecallSafeMix = 252;
constexpr std::uint32_t kSetupRecallSafeMatrix = 253;
constexpr std::uint32_t kSetupRecallSafeStereo = 254;
constexpr std::uint32_t kSetupRecallSafeEffect = 255;
constexpr std::uint32_t kSetupRecallSafeGEQ = 256;
constexpr std::uint32_t kSetupRecallSafeDCA = 257;
constexpr std::uint32_t kSetupRecallSafeMuteMaster = 258;
constexpr std::uint32_t kSetupRecallSafeMIDIRemote = 259;

// Parameters.
constexpr std::uint32_t kRecallSafeOn = 0;
// Per channel, a recall-safe element holds an on switch in parameter 0 and a mode word of class
// bits in parameter 1.
constexpr std::uint32_t kRecallSafeMode = 1;
// These are the cascade switches of element 197, and the first DCA and mute-master link switches
// of element 196. The link for a given DCA or mute master is found by adding the channel.
constexpr std::uint32_t kDIOCascadeOn = 6;
constexpr std::uint32_t kDIOCascadeType = 7;
constexpr std::uint32_t kCascadeLinkDCA1 = 12;
constexpr std::uint32_t kCascadeLinkMute1 = 20;

// This mode bit covers the whole channel; the other bits name the parameter classes that classOf
// assigns.
constexpr std::uint32_t kWholeChannel = 0x01;

// Takes the parameter before the channel, the reverse of exc::Value's order; an absent element
// reads 0.
std::int32_t read(CElement** elements, std::uint32_t element, std::uint32_t parameter, std::uint32_t channel)
{
    const CElement* e = exc::Element(elements, element);
    return e ? e->GetIndParam(channel, parameter) : 0;
}

// The scene library is delivering a recalled entry.
bool sceneLibraryRecalling(CElement** elements)
{
    // This is the recall state of library 0, the scene library; the number is fetched only because
    // the call needs somewhere to write it.
    const CMixerMemory* mixer = elements && elements[0] ? elements[0]->GetMixer() : nullptr;
    const CLibraryBase* scenes = mixer ? mixer->GetLibrary(0) : nullptr;
    std::uint16_t number = 0;
    return scenes && scenes->GetLibRecalling(&number) != 0;
}

// A DCA or mute master whose cascade link is on: the cascaded console recalls it.
bool cascadeLinked(CElement** elements, std::uint32_t linkParameter)
{
    // All five must hold: no preview image, a scene recall running, cascade on, cascade type 0 or
    // 1, and this link switch set.
    const CElement* e0 = exc::Element(elements, 0);
    return e0 && !e0->IsPreviewState() && sceneLibraryRecalling(elements)
           && read(elements, kSetupDIOCascade, kDIOCascadeOn, 0) == 1
           && read(elements, kSetupDIOCascade, kDIOCascadeType, 0) <= 1
           && read(elements, kSetupDIOCascadeLink, linkParameter, 0) == 1;
}

// The recall-safe class of a scene element: its group's elements and its mode bit.
struct SafeClass {
    // The setup recall-safe element of the class.
    std::uint32_t setup;
    // The scene recall-safe element of the class.
    std::uint32_t scene;
    // Whether the class has a mode word whose bits select parts of a channel.
    bool modes;
    // The element's class bit, which is 0 when the class has no modes.
    std::uint32_t mask;
};

// Maps a scene element to its recall-safe class. It returns false for elements outside every
// class, and those pass unfiltered.
bool classOf(std::uint32_t element, SafeClass* cls)
{
    // Forces the mask to 0 for classes without modes, so only their on switches count.
    auto group = [cls](std::uint32_t setup, std::uint32_t scene, bool modes, std::uint32_t mask) {
        *cls = {setup, scene, modes, modes ? mask : 0};
        return true;
    };
    const std::uint32_t e = element;
    // These are the input channel elements. Any element not listed keeps the whole-channel bit;
    // for example, element 38 gets 0x01 while element 40 gets 0x02.
    if (e >= 30 && e <= 55) {
        std::uint32_t bit = kWholeChannel;
        if (e == 33 || e == 39)
            bit = 0x20;
        else if (e == 37)
            bit = 0x200;
        else if (e == 40)
            bit = 0x02;
        else if (e == 41 || e == 42)
            bit = 0x08;
        else if (e >= 43 && e <= 45)
            bit = 0x10;
        else if (e >= 46 && e <= 48)
            bit = 0x04;
        else if (e == 49)
            bit = 0x40;
        else if (e == 54 || e == 55)
            bit = 0x80;
        return group(kSetupRecallSafeIn, kSceneRecallSafeIn, true, bit);
    }
    // These are the mix elements, including 28 and 29 ahead of the main range.
    if (e == 28 || e == 29 || (e >= 56 && e <= 75)) {
        std::uint32_t bit = kWholeChannel;
        if (e == 58 || e == 62)
            bit = 0x08;
        else if (e == 60)
            bit = 0x80;
        else if (e >= 63 && e <= 65)
            bit = 0x04;
        else if (e == 66 || e == 67)
            bit = 0x02;
        else if (e == 68)
            bit = 0x10;
        else if (e >= 69 && e <= 71)
            bit = 0x20;
        return group(kSetupRecallSafeMix, kSceneRecallSafeMix, true, bit);
    }
    if (e >= 76 && e <= 89) {
        std::uint32_t bit = kWholeChannel;
        if (e == 77 || e == 81)
            bit = 0x08;
        else if (e == 79)
            bit = 0x80;
        else if (e >= 82 && e <= 84)
            bit = 0x04;
        else if (e == 85 || e == 86)
            bit = 0x02;
        else if (e == 87)
            bit = 0x10;
        return group(kSetupRecallSafeMatrix, kSceneRecallSafeMatrix, true, bit);
    }
    if (e >= 90 && e <= 108) {
        std::uint32_t bit = kWholeChannel;
        if (e == 91 || e == 95)
            bit = 0x08;
        else if (e == 93)
            bit = 0x80;
        else if (e >= 96 && e <= 98)
            bit = 0x04;
        else if (e == 99 || e == 100)
            bit = 0x02;
        else if (e == 101)
            bit = 0x10;
        else if (e >= 102 && e <= 104)
            bit = 0x20;
        return group(kSetupRecallSafeStereo, kSceneRecallSafeStereo, true, bit);
    }
    // The DCA, GEQ, effect and MIDI remote classes have no mode word, so each channel is kept or
    // recalled whole.
    if (e == 110)
        return group(kSetupRecallSafeDCA, kSceneRecallSafeDCA, false, 0);
    if (e >= 114 && e <= 116)
        return group(kSetupRecallSafeGEQ, kSceneRecallSafeGEQ, false, 0);
    if (e == 118)
        return group(kSetupRecallSafeEffect, kSceneRecallSafeEffect, false, 0);
    if (e >= 120 && e <= 123)
        return group(kSetupRecallSafeMIDIRemote, kSceneRecallSafeMIDIRemote, false, 0);
    return false;
}

// Table slot 0 lets every value through.
bool DummyDeliverFilter(CElement**, unsigned long, unsigned long, unsigned long, unsigned long)
{
    return true;
}

// Each of the four channel filters blocks only its own pair element.
bool InChannelDeliverFilter(CElement**, unsigned long element, unsigned long, unsigned long, unsigned long)
{
    return element != kInputPair;
}

bool MixChannelDeliverFilter(CElement**, unsigned long element, unsigned long, unsigned long, unsigned long)
{
    return element != kMixPair;
}

bool MatrixChannelDeliverFilter(CElement**, unsigned long element, unsigned long, unsigned long, unsigned long)
{
    return element != kMatrixPair;
}

bool StereoChannelDeliverFilter(CElement**, unsigned long element, unsigned long, unsigned long, unsigned long)
{
    return element != kStereoPair;
}

// The head-amp settings of the external A/D units keep the ports that are recall safe.
bool HADeliverFilter(CElement** elements, unsigned long element, unsigned long parameter, unsigned long channel,
                     unsigned long)
{
    // Other elements pass, while element 145 is judged port by port.
    if (element != kKA316)
        return true;
    // The setup head-amp switches hold 8 ports per channel, so channel 1, port 1 reads index 9.
    auto safe = [&](unsigned long port) {
        return read(elements, kSetupRecallSafeHA, kRecallSafeOn, static_cast<std::uint32_t>(channel * 8 + port)) != 0;
    };
    // Parameters 1 to 4 each cover two ports and are written unless both ports are kept; parameter
    // 2, for example, checks ports 2 and 3. Each of the four 8-parameter blocks after them maps
    // one parameter to one port.
    if (parameter >= 1 && parameter <= 4)
        return !(safe(2 * (parameter - 1)) && safe(2 * (parameter - 1) + 1));
    if (parameter >= 5 && parameter <= 12)
        return !safe(parameter - 5);
    if (parameter >= 13 && parameter <= 20)
        return !safe(parameter - 13);
    if (parameter >= 21 && parameter <= 28)
        return !safe(parameter - 21);
    if (parameter >= 29 && parameter <= 36)
        return !safe(parameter - 29);
    return true;
}

} // namespace

// Setup safety is checked first and blocks the write regardless of the scene when the channel, or
// its class bit, is kept. After that, the scene master's parameter 0 lets everything through
// unless it is 1. Its parameter 1 then picks whether the scene entries list what is kept (0) or
// what is recalled.
bool CheckRecallSafe(CElement** elements, std::uint32_t channel, std::uint32_t setupSafe, std::uint32_t sceneSafe,
                     bool hasModes, std::uint32_t mask)
{
    // The mix sends' own safe bit leaves the whole-channel bit aside.
    const bool wholeIgnored = sceneSafe == kSceneRecallSafeMix && mask == 0x40;
    // When the bit is ignored, a mix bus kept whole does not hold back the input sends into it
    // unless its 0x40 bit is set.
    auto wholeChannel = [wholeIgnored](std::int32_t mode) { return !wholeIgnored && (mode & kWholeChannel) != 0; };

    if (read(elements, setupSafe, kRecallSafeOn, channel) != 0) {
        if (!hasModes)
            return false;
        const std::int32_t mode = read(elements, setupSafe, kRecallSafeMode, channel);
        if (wholeChannel(mode) || (mode & static_cast<std::int32_t>(mask)) != 0)
            return false;
    }
    if (read(elements, kSceneRecallSafeMaster, 0, 0) != 1)
        return true;
    const bool keptListed = read(elements, kSceneRecallSafeMaster, 1, 0) == 0;
    const bool sceneOn = read(elements, sceneSafe, kRecallSafeOn, channel) != 0;
    // Example: with the master on and parameter 1 at 0, element 40 (mask 0x02) with scene mode
    // 0x02 gives false, so the value is kept.
    if (keptListed) {
        // The scene lists what it keeps.
        if (!sceneOn)
            return true;
        if (!hasModes)
            return false;
        const std::int32_t mode = read(elements, sceneSafe, kRecallSafeMode, channel);
        return !(wholeChannel(mode) || (mode & static_cast<std::int32_t>(mask)) != 0);
    }
    // The scene lists what it recalls.
    if (!sceneOn)
        return false;
    // In a recall list, a set switch recalls the whole channel for a class without modes; for a
    // class with modes, the whole-channel bit or the class bit must be set.
    if (!hasModes)
        return true;
    const std::int32_t mode = read(elements, sceneSafe, kRecallSafeMode, channel);
    if (wholeChannel(mode))
        return true;
    return (mode & static_cast<std::int32_t>(mask)) != 0;
}

// Both halves of the pair must pass: channel 4 also checks 5, and channel 5 also checks 4.
bool CheckRecallSafePair(CElement** elements, std::uint32_t channel, std::uint32_t setupSafe,
                         std::uint32_t sceneSafe, bool hasModes, std::uint32_t mask)
{
    return CheckRecallSafe(elements, channel, setupSafe, sceneSafe, hasModes, mask)
           && CheckRecallSafe(elements, channel ^ 1u, setupSafe, sceneSafe, hasModes, mask);
}

// When the setup DCA switch is on, the name goes on to the scene rules only if setup mute master
// channel 1 is on as well.
bool SceneDeliverFilterForDCAName(CElement** elements, std::uint32_t channel)
{
    if (read(elements, kSetupRecallSafeDCA, kRecallSafeOn, channel) == 1
        && read(elements, kSetupRecallSafeMuteMaster, kRecallSafeOn, 1) != 1)
        return false;
    if (read(elements, kSceneRecallSafeMaster, 0, 0) != 1)
        return true;
    const bool keptListed = read(elements, kSceneRecallSafeMaster, 1, 0) == 0;
    // For a listed DCA, scene mute master channel 1 decides. In a keep list, a set mute master
    // lets the name through, and in a recall list it blocks it.
    if (read(elements, kSceneRecallSafeDCA, kRecallSafeOn, channel) == 1) {
        const bool muteMasterSafe = read(elements, kSceneRecallSafeMuteMaster, kRecallSafeOn, 1) == 1;
        return keptListed ? muteMasterSafe : !muteMasterSafe;
    }
    // An unlisted DCA name is recalled in a keep list and kept in a recall list.
    return keptListed;
}

bool SceneDeliverFilterForElement(CElement** elements, std::uint32_t element, std::uint32_t channel,
                                  std::uint32_t mode)
{
    const CElement* e = exc::Element(elements, element);
    if (!e || !e->IsSceneParam())
        return true;
    // Mode bit 0 marks a whole recall. It skips the cascade check for DCA mute, fader and name,
    // but not for the mute master.
    const bool wholeRecall = (mode & 0x01) != 0;
    switch (element) {
    case 24: // the centre bus follows stereo channel 2
        return CheckRecallSafe(elements, 2, kSetupRecallSafeStereo, kSceneRecallSafeStereo, true, kWholeChannel);
    // These scene elements are never held back by recall-safe settings.
    case 25:
    case 26:
    case 117:
    case 119:
        return true;
    // The cascade link is chosen per channel, but safety is always read at mute master channel 0.
    case kSceneMuteMaster:
        if (cascadeLinked(elements, kCascadeLinkMute1 + channel))
            return false;
        return CheckRecallSafe(elements, 0, kSetupRecallSafeMuteMaster, kSceneRecallSafeMuteMaster, false, 0);
    case kDCAMute:
    case kDCAFader:
        if (!wholeRecall && cascadeLinked(elements, kCascadeLinkDCA1 + channel))
            return false;
        return CheckRecallSafe(elements, channel, kSetupRecallSafeDCA, kSceneRecallSafeDCA, false, 0);
    case kDCAName:
        if (!wholeRecall && cascadeLinked(elements, kCascadeLinkDCA1 + channel))
            return false;
        return SceneDeliverFilterForDCAName(elements, channel);
    // The cascade on and type switches are not checked here: only a running scene recall together
    // with the link switch blocks the assignment.
    case kDCAAssignNum:
        return !(sceneLibraryRecalling(elements)
                 && read(elements, kSetupDIOCascadeLink, kCascadeLinkDCA1 + channel, 0) == 1);
    default:
        break;
    }
    // Elements without a class pass.
    SafeClass cls{};
    if (!classOf(element, &cls))
        return true;
    return CheckRecallSafe(elements, channel, cls.setup, cls.scene, cls.modes, cls.mask);
}

// Mode 0 is a plain delivery and consults only the element's deliver mask; any other mode applies
// the recall-safe rules.
bool SceneDeliverFilter(CElement** elements, unsigned long element, unsigned long parameter, unsigned long channel,
                        unsigned long mode)
{
    const CElement* e = exc::Element(elements, static_cast<std::uint32_t>(element));
    if (!e)
        return true;
    const auto ch = static_cast<std::uint32_t>(channel);
    const auto p = static_cast<std::uint32_t>(parameter);
    if (mode == 0)
        return !e->GetIndDeliverMask(ch, p);
    if (!e->IsSceneParam())
        return true;
    // An input send is judged on two sides: by the input channel's send bit 0x80, and by the
    // target mix bus's bit 0x40.
    if (element == kInputToMix || element == kInputToMixPan) {
        const bool channelPasses = CheckRecallSafe(elements, ch, kSetupRecallSafeIn, kSceneRecallSafeIn, true, 0x80);
        if (element == kInputToMix && p <= 2)
            return channelPasses; // location and pan follow
        // The mix bus of the send, or the first bus of the panned pair.
        const std::uint32_t bus = element == kInputToMix ? (p - 3) / 3 : 2 * p;
        // Send parameters come three per bus starting at 3, so p = 7 is bus 1. Pan parameter p
        // covers buses 2p and 2p+1 and checks 2p. In a recall list either side passing lets the
        // value through, while in a keep list both must pass.
        const bool busPasses = CheckRecallSafe(elements, bus, kSetupRecallSafeMix, kSceneRecallSafeMix, true, 0x40);
        return read(elements, kSceneRecallSafeMaster, 1, 0) != 0 ? channelPasses || busPasses
                                                                 : channelPasses && busPasses;
    }
    return SceneDeliverFilterForElement(elements, static_cast<std::uint32_t>(element), ch,
                                        static_cast<std::uint32_t>(mode));
}

// Position is the deliver-filter index, so the entries must keep their order.
const DeliverFilter gDeliverFilterTable[ProcTableSize::kDeliverFilter] = {
    DummyDeliverFilter,         // 0
    SceneDeliverFilter,         // 1
    InChannelDeliverFilter,     // 2
    MixChannelDeliverFilter,    // 3
    MatrixChannelDeliverFilter, // 4
    StereoChannelDeliverFilter, // 5
    HADeliverFilter,            // 6
};
