// The small switches of the setup pages that depend on each other: learn
// modes of the remote layers, talkback dimmers, the joystick grab of user
// keys, time-code event times that must fit the frame rate, preferences that
// mirror meter and layer settings, and momentary keys that reset a table.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_shared.h"

#include <array>

using namespace relaccess;
using namespace relid;

namespace {

constexpr std::uint32_t kLearnFirst = kSetupRemoteOnLearn;
constexpr std::uint32_t kLearnLast = kSetupRemoteEncLearn;
constexpr std::int32_t kCascadeWithTalkback = 1; // cascade types above this share the talkback dimmer
constexpr std::int32_t kGrabJoystick = 19;       // kUdefFunc: the key grabs a joystick
constexpr std::int32_t kGrabbed = 2;
constexpr std::int32_t kGrabReleased = 1;
constexpr std::uint32_t kFirstListEvent = 1000; // events from here on are not in the valid list
constexpr std::uint32_t kFirstLinkedPhantom = 9;
// Frames per second of each kTCEventFrameRate.
constexpr std::array<std::int32_t, 6> kFrameCount = {30, 30, 29, 29, 25, 24};

// The joystick a grab key targets by its kUdefParam2.
std::int32_t grabTarget(CElement** elements, std::int32_t param2)
{
    switch (param2) {
    case 1: return 0;
    case 2: return 1;
    case 0: return stored(elements, kBackupKeySelect, 0, kKeySelectIn) & 1;
    default: return 0;
    }
}

// True when another grab key than `key` targets the joystick.
bool otherKeyTargets(CElement** elements, std::uint32_t key, std::int32_t joystick)
{
    const std::uint32_t keys = channels(elements, kSetupUserDefine);
    for (std::uint32_t k = 0; k < keys; ++k)
        if (k != key && stored(elements, kSetupUserDefine, k, kUdefFunc) == kGrabJoystick
            && grabTarget(elements, stored(elements, kSetupUserDefine, k, kUdefParam2)) == joystick)
            return true;
    return false;
}

void releaseGrab(CElement** elements, std::int32_t joystick, unsigned long flags)
{
    const auto j = static_cast<std::uint32_t>(joystick);
    if (stored(elements, kBackupSurrParam, j, kGrab) == kGrabbed)
        relatedStore(elements, kBackupSurrParam, j, kGrab, kGrabReleased, flags);
}

void SetupMeterProcSub(CElement** elements, const ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter == kMeterSetupPeakHold)
        relatedStore(elements, kBackupKeySelect, 0, kKeySelectPeakHold, rec->value, flags);
    else if (rec->parameter == kMeterSetupFastFall)
        relatedStore(elements, kSetupPreference, kPrefFastFall, kPreference, rec->value, flags);
}

std::int32_t keySelect(CElement** elements, std::uint32_t p) { return stored(elements, kBackupKeySelect, 0, p); }
void setKeySelect(CElement** elements, std::uint32_t p, std::int32_t v, unsigned long flags)
{
    relatedStore(elements, kBackupKeySelect, 0, p, v, flags);
}

} // namespace

std::int32_t SetupRemoteProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // One learn mode at a time on all remote layers.
    if (rec->parameter < kLearnFirst || rec->parameter > kLearnLast || rec->value != 1)
        return 1;
    const std::uint32_t layers = channels(elements, rec->element);
    for (std::uint32_t layer = 0; layer < layers; ++layer)
        for (std::uint32_t p = kLearnFirst; p <= kLearnLast; ++p)
            relatedStore(elements, rec->element, layer, p, 0, flags);
    return 1;
}

std::int32_t RemoteFuncProc(CElement** elements, ElemParamRec*, unsigned long flags)
{
    const CElement* locate = element(elements, kSetupLocTime422);
    if (!locate)
        return 1;
    for (std::uint32_t c = 0; c < locate->GetChannels(); ++c)
        for (std::uint32_t p = 0; p < locate->GetNumParams(); ++p)
            relatedStore(elements, kSetupLocTime422, c, p, locate->GetIndParamDefault(c, p), flags);
    return 1;
}

std::int32_t SetupTalkbackProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter == kTalkbackNeverLatch) {
        relatedStore(elements, rec->element, 0, kTalkbackOn, 0, flags);
        relatedStore(elements, kSetupTalkbackDimmer, 0, kTalkbackDimmerOn, 0, flags);
    } else if (rec->parameter == kTalkbackOn
               && stored(elements, kSetupDIOCascade, 0, kDIOCascadeType) > kCascadeWithTalkback) {
        relatedStore(elements, kSetupTalkbackDimmer, 0, kTalkbackDimmerOn, rec->value, flags);
    }
    return 1;
}

// Channel 0 is on while any of dimmers 1 to 4 is on.
std::int32_t TalkbackDimmerProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->channel == 0)
        return 1;
    bool any = rec->value != 0;
    const std::uint32_t dimmers = channels(elements, rec->element);
    for (std::uint32_t c = 1; c < dimmers && !any; ++c)
        any = c != rec->channel && stored(elements, rec->element, c, kTalkbackDimmerOn) != 0;
    relatedStore(elements, rec->element, 0, kTalkbackDimmerOn, any ? 1 : 0, flags);
    return 1;
}

// A grab key that stops targeting a joystick releases its grab, unless
// another grab key still targets it.
std::int32_t SetupUserDefineProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t key = rec->channel;
    if (stored(elements, rec->element, key, kUdefFunc) != kGrabJoystick)
        return 1;
    const std::int32_t target = grabTarget(elements, stored(elements, rec->element, key, kUdefParam2));
    if (rec->parameter == kUdefFunc) {
        if (!otherKeyTargets(elements, key, target))
            releaseGrab(elements, target, flags);
    } else if (rec->parameter == kUdefParam2 && rec->value >= 0 && rec->value <= 2) {
        if (grabTarget(elements, rec->value) != target && !otherKeyTargets(elements, key, target))
            releaseGrab(elements, target, flags);
    }
    return 1;
}

std::int32_t UserDefineBankProc(CElement**, ElemParamRec*, unsigned long)
{
    return 1;
}

// A new frame rate brings the offset and start times inside its frame count.
std::int32_t SetupTCEventParamProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter != kTCEventFrameRate || rec->value < 0
        || rec->value >= static_cast<std::int32_t>(kFrameCount.size()))
        return 1;
    const std::int32_t frames = kFrameCount[static_cast<std::size_t>(rec->value)];
    for (std::uint32_t p : {kTCEventOffsetTime, kTCEventStartTime}) {
        const auto time = static_cast<std::uint32_t>(stored(elements, rec->element, rec->channel, p));
        if (static_cast<std::int32_t>(time & 0xFF) >= frames)
            relatedStore(elements, rec->element, rec->channel, p,
                         static_cast<std::int32_t>((time & ~0xFFu) | static_cast<std::uint32_t>(frames - 1)),
                         flags);
    }
    return 1;
}

std::int32_t SetupTCEventProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->channel < kFirstListEvent)
        mark(elements, kSetupTCEventValid, rec->channel, kTCEventValid, flags);
    return 1;
}

std::int32_t SetupMeterProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    SetupMeterProcSub(elements, rec, flags);
    return 1;
}

std::int32_t PreferenceProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t sw = rec->channel;
    if (sw == kPrefFastFall)
        relatedStore(elements, kSetupMeterSetup, 0, kMeterSetupFastFall, rec->value, flags);
    else if (sw == kPrefMeterFollowsMixLayer && rec->value == 1)
        setKeySelect(elements, kKeySelectMeterLayer, keySelect(elements, kKeySelectMixLayer), flags);
    else if (sw == kPrefEncoderFollowsMix && rec->value == 1)
        setKeySelect(elements, kKeySelectEncMix, keySelect(elements, kKeySelectMix), flags);
    return 1;
}

// Byte 0: how the two meter layers follow the input and stereo-input layers.
std::int32_t PreferenceByteProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->channel != kPrefByteMeterLayerMode)
        return 1;
    if (rec->value == 1 || rec->value == 2) {
        const std::int32_t invert = rec->value == 2 ? 1 : 0;
        setKeySelect(elements, kKeySelectLeftMeterLayer, keySelect(elements, kKeySelectInLayer) ^ invert, flags);
        setKeySelect(elements, kKeySelectRightMeterLayer, keySelect(elements, kKeySelectStLayer) ^ invert, flags);
    } else {
        setKeySelect(elements, kKeySelectRightMeterLayer, keySelect(elements, kKeySelectLeftMeterLayer), flags);
    }
    return 1;
}

std::int32_t SetupOscSettingProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter == kOscSettingForm)
        relatedStore(elements, rec->element, rec->channel, kOscSettingLevel2,
                     stored(elements, rec->element, rec->channel, kOscSettingLevel1), flags);
    return 1;
}

// The two halves of a password travel together.
std::int32_t OperationLockProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter <= kConsolePassword2)
        mark(elements, rec->element, rec->channel, rec->parameter ^ 1, flags);
    return 1;
}

// The trim reset key sets every output port's trim to 0 and is never stored as pressed.
std::int32_t OutPortTrimProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter != kOutPortTrimInit || rec->value != 1)
        return 1;
    {
        auto recalling = recallingScope(elements, false);
        const std::uint32_t ports = channels(elements, kBackupOutTrimLevel);
        for (std::uint32_t port = 0; port < ports; ++port)
            relatedStore(elements, kBackupOutTrimLevel, port, kOutPortLevel, 0, flags);
    }
    rec->value = 0;
    return 0;
}

// Phantom masters 9 to 15 switch together; 0 to 8 are independent.
std::int32_t PhantomMasterProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->channel < kFirstLinkedPhantom)
        return 1;
    const std::uint32_t masters = channels(elements, rec->element);
    for (std::uint32_t c = kFirstLinkedPhantom; c < masters; ++c)
        if (c != rec->channel)
            relatedStore(elements, rec->element, c, rec->parameter, rec->value, flags);
    return 1;
}

std::int32_t MuteMasterProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    relatedStore(elements, rec->element, rec->channel, rec->parameter, rec->value, flags);
    SetActiveOnAll(elements, flags);
    return 1;
}
