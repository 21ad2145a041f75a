// The scene's pre-recall procedure and the deliver masks: recall-safe
// channels and parameters are masked before the delivery, pairs are kept
// consistent when only one channel of a pair is safe, and every mask is
// cleared again by the post-recall.
#include "mixcore/memory/procs/libprocs.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/memory/procs/deliverfilters.h"
#include "mixcore/memory/procs/exception_procs.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"

#include <initializer_list>
#include <vector>

using namespace relid;
using namespace relaccess;

namespace {

inline constexpr std::uint32_t kRecallSafeOn = 0;   // of the recall-safe elements
inline constexpr std::uint32_t kRecallSafeMode = 1; // of the two-parameter ones
inline constexpr std::uint32_t kAllParams = 0xFFFF; // a rule over every parameter
inline constexpr std::uint32_t kNone = 0xFFFF;      // no condition element
inline constexpr std::uint32_t kMixSendsSafe = 0x40; // mix recall-safe mode: the inputs' sends too
inline constexpr std::uint32_t kParameterLock = 4;  // of kBackupOperationLock
inline constexpr std::uint32_t kLockSysConfig = 5;
inline constexpr std::uint32_t kRecallLock = 17;
inline constexpr std::uint32_t kOutputIsolate = 0; // of kSetupOutputIsolate
inline constexpr std::uint32_t kCascadeLinkDCA1 = 12; // of kSetupDIOCascadeLink
inline constexpr std::uint32_t kCascadeLinkMute1 = 20;
inline constexpr std::int32_t kPairExceptionRefused = -18;

// One recall-safe group and the elements it guards.
struct SafeGroup {
    // setup and scene are the two recall-safe elements read for this group. A guarded channel is
    // clamped into lowest..highest to pick the recall-safe channel. invert flips the on state.
    std::uint32_t setup;
    std::uint32_t scene;
    std::uint32_t lowest;
    std::uint32_t highest;
    bool invert;
    bool mix; // the mix group: mode bit 0x40 also guards the inputs' sends
    std::vector<std::uint32_t> elements;
};

const std::vector<SafeGroup>& safeGroups()
{
    // kSetupRecallSafeMuteMaster appears twice. Channel 1, inverted, guards kDCAName, and every
    // DCA-name channel clamps to channel 1. Channel 0, not inverted, guards kSceneMuteMaster.
    static const std::vector<SafeGroup> groups{
        {kSetupRecallSafeIn, kSceneRecallSafeIn, 0, 63, false, false,
         {kInputAttenuator, kInputEQLink, kInputHPF, kInputEQ, kInputGate, kInputCompLink, kInputComp, kInputDelay,
          kInputFadeTime, kInputFader, kInputToMix, kInputPair, kInputMS, kInputGatePair, kInputCompPair, kInputPan,
          kInputSurround, kInputLCR, kInputInsert, kInputDirectOut, kInputOn, kInputMute, kInputDCA, kInputToStereo,
          kInputPhase, kInputToMixPan}},
        {kSetupRecallSafeMix, kSceneRecallSafeMix, 0, 23, false, true,
         {kMixEQLink, kMixEQ, kMixCompLink, kMixComp, kMixFadeTime, kMixFader, kMixDelay, kMixToMatrixOn,
          kMixToMatrixPre, kMixToMatrixLevel, kMixPair, kMixCompPair, kMixType, kMixPostToStereo, kMixLCR, kMixInsert,
          kMixOn, kMixBalance, kMixToStereo, kMixGroup, kMixDCA, kMixToMatrixPan}},
        {kSetupRecallSafeMatrix, kSceneRecallSafeMatrix, 0, 7, false, false,
         {kMatrixEQLink, kMatrixEQ, kMatrixCompLink, kMatrixComp, kMatrixFadeTime, kMatrixFader, kMatrixDelay,
          kMatrixPair, kMatrixCompPair, kMatrixInsert, kMatrixOn, kMatrixBalance, kMatrixGroup, kMatrixDCA}},
        {kSetupRecallSafeStereo, kSceneRecallSafeStereo, 0, 3, false, false,
         {kStereoEQLink, kStereoEQ, kStereoCompLink, kStereoComp, kStereoFadeTime, kStereoFader, kStereoDelay,
          kStereoToMatrixOn, kStereoToMatrixPre, kStereoToMatrixLevel, kStereoPair, kStereoCompPair, kStereoMono,
          kStereoInsert, kStereoOn, kStereoBalance, kStereoGroup, kStereoDCA, kStereoToMatrixPan,
          kSceneCenterBusControl}},
        {kSetupRecallSafeEffect, kSceneRecallSafeEffect, 0, 7, false, false, {kEffect}},
        {kSetupRecallSafeGEQ, kSceneRecallSafeGEQ, 0, 19, false, false, {kGeqPeq, kGEQ, kPEQ}},
        {kSetupRecallSafeDCA, kSceneRecallSafeDCA, 0, 7, false, false, {kDCAFader, kDCAMute, kDCAFadeTime, kDCAAssignNum}},
        {kSetupRecallSafeMuteMaster, kSceneRecallSafeMuteMaster, 1, 1, true, false, {kDCAName}},
        {kSetupRecallSafeMIDIRemote, kSceneRecallSafeMIDIRemote, 0, 7, false, false,
         {kRemoteOn, kRemoteFader, kRemoteEncoderOn, kRemoteEncoder}},
        {kSetupRecallSafeMuteMaster, kSceneRecallSafeMuteMaster, 0, 0, false, false, {kSceneMuteMaster}},
    };
    return groups;
}

// A pair rule: parameters first..last of the element (kAllParams: every
// one) kept equal on both channels of a pair, when the condition element
// (kNone: none) has parameter 0 on at the first channel.
struct PairRule {
    std::uint32_t element;
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t condition;
};

// In each rule table, kAllParams stands for every parameter and kNone for an unconditional rule.
constexpr PairRule kInputRules[] = {
    {kInputEQLink, 0, kAllParams, kInputPair},  {kInputHPF, 0, kAllParams, kInputPair},
    {kInputEQ, 0, kAllParams, kInputPair},      {kInputFadeTime, 0, kAllParams, kInputPair},
    {kInputFader, 0, 0, kInputPair},            {kInputToMix, 0, kAllParams, kInputPair},
    {kInputLCR, 0, kAllParams, kInputPair},     {kInputInsert, 0, kAllParams, kInputPair},
    {kInputDirectOut, 0, kAllParams, kInputPair}, {kInputOn, 0, 0, kInputPair},
    {kInputMute, 0, 0, kInputPair},             {kInputDCA, 0, 0, kInputPair},
    {kInputToStereo, 0, 0, kInputPair},         {kInputPair, 0, 0, kNone},
    {kInputMS, 0, 1, kNone},                    {kInputSurround, kSurroundLink, kSurroundPattLink, kNone},
};

constexpr PairRule kMixRules[] = {
    {kMixEQLink, 0, 0, kMixPair},        {kMixEQ, 0, kAllParams, kMixPair},      {kMixFadeTime, 0, kAllParams, kMixPair},
    {kMixFader, 0, 0, kMixPair},         {kMixToMatrixOn, 0, 0, kMixPair},       {kMixToMatrixPre, 0, 0, kMixPair},
    {kMixPostToStereo, 0, 0, kMixPair},  {kMixLCR, 0, 1, kMixPair},              {kMixInsert, 0, 1, kMixPair},
    {kMixOn, 0, 0, kMixPair},            {kMixBalance, 0, 0, kMixPair},          {kMixToStereo, 0, 2, kMixPair},
    {kMixGroup, 0, 0, kMixPair},         {kMixDCA, 0, 0, kMixPair},              {kMixPair, 0, 1, kNone},
    {kMixType, 0, 0, kNone},
};

constexpr PairRule kMatrixRules[] = {
    {kMatrixEQLink, 0, 0, kMatrixPair}, {kMatrixEQ, 0, kAllParams, kMatrixPair}, {kMatrixFadeTime, 0, kAllParams, kMatrixPair},
    {kMatrixFader, 0, 0, kMatrixPair},  {kMatrixInsert, 0, 1, kMatrixPair},      {kMatrixOn, 0, 0, kMatrixPair},
    {kMatrixBalance, 0, 0, kMatrixPair}, {kMatrixGroup, 0, 0, kMatrixPair},     {kMatrixDCA, 0, 0, kMatrixPair},
    {kMatrixPair, 0, 0, kNone},
};

constexpr PairRule kStereoRules[] = {
    {kStereoEQLink, 0, 0, kStereoPair},   {kStereoEQ, 0, kAllParams, kStereoPair}, {kStereoFadeTime, 0, kAllParams, kStereoPair},
    {kStereoFader, 0, 0, kStereoPair},    {kStereoToMatrixOn, 0, 0, kStereoPair},  {kStereoToMatrixPre, 0, 0, kStereoPair},
    {kStereoInsert, 0, 1, kStereoPair},   {kStereoOn, 0, 0, kStereoPair},          {kStereoBalance, 0, 0, kStereoPair},
    {kStereoGroup, 0, 0, kStereoPair},    {kStereoDCA, 0, 0, kStereoPair},         {kStereoPair, 0, 0, kNone},
    {kStereoMono, 0, 0, kNone},
};

// Reads false for a missing element or for an out-of-range channel or parameter.
bool mask(CElement** elements, std::uint32_t e, std::uint32_t c, std::uint32_t p)
{
    const CElement* x = element(elements, e);
    return x && c < x->GetChannels() && p < x->GetNumParams() && x->GetIndDeliverMask(c, p);
}

// Out-of-range writes are ignored. on = false clears a mask bit.
void setMask(CElement** elements, std::uint32_t e, std::uint32_t c, std::uint32_t p, bool on = true)
{
    CElement* x = element(elements, e);
    if (x && c < x->GetChannels() && p < x->GetNumParams())
        x->SetIndDeliverMask(c, p, on);
}

void setMaskAllParams(CElement** elements, std::uint32_t e, std::uint32_t c)
{
    const CElement* x = element(elements, e);
    for (std::uint32_t p = 0; x && p < x->GetNumParams(); ++p)
        setMask(elements, e, c, p);
}

std::uint32_t params(CElement** elements, std::uint32_t e)
{
    const CElement* x = element(elements, e);
    return x ? x->GetNumParams() : 0;
}

// Reads values of the scene being recalled: the scene memory is pointed
// at the entry (or at the delivered image of a current-data set) for each
// read and pointed back at the scene base before anything is written.
class RecalledScene {
public:
    // Only the pointers are stored, so elements and rec must outlive the object.
    RecalledScene(CElement** elements, const LibParamRec* rec)
        : m_elements(elements), m_rec(rec)
    {
    }
    std::int32_t value(std::uint32_t e, std::uint32_t c, std::uint32_t p) const
    {
        // Element 0 holds the force-current flag and the scene addresses used for the redirect.
        CElement* element0 = m_elements[0];
        CElement* x = element(m_elements, e);
        if (!x || c >= x->GetChannels() || p >= x->GetNumParams())
            return 0;
        // The caller's force-current setting is saved, forced on for the read, and restored
        // afterwards.
        const bool savedForce = element0->GetForceCurrent();
        element0->SetForceCurrent(true);
        bool redirected = false;
        if (static_cast<std::uint16_t>(m_rec->entry) == kLibCurrentEntry) {
            if (m_rec->data) {
                // For a current-data set the read starts past the image's 20-byte header. Without
                // a data buffer there is no redirect.
                element0->SetSceneAlternativeAddress(static_cast<std::uint8_t*>(m_rec->data) + kEntryHeaderSize);
                redirected = true;
            }
        } else {
            // A stored entry counts as redirected only when SetSceneAlternativeAddressForScene
            // returns 0.
            redirected = element0->SetSceneAlternativeAddressForScene(static_cast<std::uint16_t>(m_rec->entry)) == 0;
        }
        const std::int32_t v = x->GetIndParamCore(c, p, kPreviewStateCurrent);
        // The scene memory is pointed back at its base before returning, so later writes go to the
        // scene itself.
        element0->SetSceneAlternativeAddress(element0->GetSceneBaseAddress());
        element0->SetForceCurrent(savedForce);
        // If the redirect failed, the value read from the entry is dropped. The element is read
        // again from the scene base with kPreviewStateAuto.
        return redirected ? v : x->GetIndParamCore(c, p, kPreviewStateAuto);
    }

private:
    // The header holds the title, version, attribute and variant.
    static constexpr std::uint32_t kEntryHeaderSize = 20; // title, version, attribute, variant
    CElement** m_elements;
    const LibParamRec* m_rec;
};

void SetDeliverMask(CElement** elements, const SafeGroup& group)
{
    // The master on state and the override come from channel 0 of the scene's recall-safe master.
    const bool master = stored(elements, kSceneRecallSafeMaster, 0, kRecallSafeOn) != 0;
    const bool override = stored(elements, kSceneRecallSafeMaster, 0, kRecallSafeMode) != 0;
    // The mode words below are read only when the scene element has a second parameter.
    const bool twoParams = params(elements, group.scene) >= 2;
    // For the mix group, bit 0x40 is left out of the channel test. A mode of 0x40 alone counts as
    // off, while 0x41 still counts as on.
    const std::uint32_t modeBits = group.mix ? ~kMixSendsSafe : ~0u;
    for (const std::uint32_t e : group.elements) {
        for (std::uint32_t c = 0; c < channels(elements, e); ++c) {
            // For example, input channel 70 with highest = 63 uses recall-safe channel 63.
            const std::uint32_t g = c < group.lowest ? group.lowest : (c > group.highest ? group.highest : c);
            // s is the setup's on state, flipped for an inverted group. In the inverted group a
            // stored 0 reads as recall-safe.
            const bool s = (stored(elements, group.setup, g, kRecallSafeOn) != 0) != group.invert;
            if (!master && !s)
                continue;
            const bool t = (stored(elements, group.scene, g, kRecallSafeOn) != 0) != group.invert;
            bool sm = true;
            bool tm = true;
            if (twoParams) {
                sm = (static_cast<std::uint32_t>(stored(elements, group.setup, g, kRecallSafeMode)) & modeBits) != 0;
                tm = (static_cast<std::uint32_t>(stored(elements, group.scene, g, kRecallSafeMode)) & modeBits) != 0;
            }
            // A channel is a candidate when the setup is on with its mode, or when the master is
            // on and either the override is set or the scene is on with its mode. For example:
            // master on, override off, setup off, scene on with mode 2 makes a candidate.
            const bool candidate = (s && sm) || (master && (override || (t && tm)));
            // A true result from SceneDeliverFilterForElement exempts the channel. Otherwise every
            // parameter of the channel is masked.
            if (candidate && !SceneDeliverFilterForElement(elements, e, c, 0))
                setMaskAllParams(elements, e, c);
        }
    }
    if (!group.mix)
        return;
    for (std::uint32_t m = 0; m < channels(elements, kSetupRecallSafeMix); ++m) {
        const auto sendsSafe = [&](std::uint32_t el) {
            return stored(elements, el, m, kRecallSafeOn) != 0
                   && (static_cast<std::uint32_t>(stored(elements, el, m, kRecallSafeMode)) & kMixSendsSafe) != 0;
        };
        // a comes from the setup. b comes from the scene with the master on and no override. cc
        // comes from the scene with the master on and the override set.
        const bool a = sendsSafe(kSetupRecallSafeMix);
        const bool b = master && !override && sendsSafe(kSceneRecallSafeMix);
        const bool cc = master && override && sendsSafe(kSceneRecallSafeMix);
        if (!a && !b && !cc)
            continue;
        for (std::uint32_t i = 0; i < channels(elements, kInputToMix); ++i) {
            // When only cc holds, inputs whose own setup recall-safe is on with mode bit 0x01 or
            // 0x80 keep their masks as they are.
            if (!a && !b) {
                const std::uint32_t inputMode = static_cast<std::uint32_t>(stored(elements, kSetupRecallSafeIn, i, kRecallSafeMode));
                if (stored(elements, kSetupRecallSafeIn, i, kRecallSafeOn) != 0 && (inputMode & 0x81) != 0)
                    continue;
            }
            // With a or b the send masks are set. With cc alone they are cleared.
            const bool on = a || b;
            // Mix m's send parameters run from 3*m + kMixSendOn to 3*m + kMixSendLevel. The pan
            // parameter is m / 2, so mixes 4 and 5 share pan parameter 2.
            for (std::uint32_t p = 3 * m + kMixSendOn; p <= 3 * m + kMixSendLevel; ++p)
                setMask(elements, kInputToMix, i, p, on);
            setMask(elements, kInputToMixPan, i, m / 2, on);
        }
    }
}

void SetPairedDeliverMask(CElement** elements, std::uint32_t c, const PairRule& rule)
{
    // The condition is read at parameter 0 of the pair's first channel. A zero value leaves the
    // pair's masks alone.
    if (rule.condition != kNone && stored(elements, rule.condition, c, 0) == 0)
        return;
    // kAllParams becomes the last parameter index. The loop also stops at the element's parameter
    // count.
    const std::uint32_t last = rule.last == kAllParams ? params(elements, rule.element) - 1 : rule.last;
    for (std::uint32_t p = rule.first; p <= last && p < params(elements, rule.element); ++p)
        if (mask(elements, rule.element, c, p) != mask(elements, rule.element, c + 1, p)) {
            setMask(elements, rule.element, c, p);
            setMask(elements, rule.element, c + 1, p);
        }
}

// The sends of every input to a mix pair (m, m + 1) follow each other.
void SetInMixPairedDeliverMask(CElement** elements, std::uint32_t m)
{
    // A zero pair flag on mix m leaves its sends alone. p + 3 is the same send to mix m + 1.
    if (stored(elements, kMixPair, m, kPair) == 0)
        return;
    for (std::uint32_t i = 0; i < channels(elements, kInputToMix); ++i)
        for (std::uint32_t p = 3 * m + kMixSendOn; p <= 3 * m + kMixSendLevel; ++p)
            if (mask(elements, kInputToMix, i, p) != mask(elements, kInputToMix, i, p + 3)) {
                setMask(elements, kInputToMix, i, p);
                setMask(elements, kInputToMix, i, p + 3);
            }
}

// A link or pair between a safe and a recalled channel is broken.
void SetCompGateGEQDeliverMask(CElement** elements, std::uint32_t e, std::uint32_t p, std::uint32_t c,
                               unsigned long flags)
{
    // Equal masks leave the channels alone. Otherwise both channels are masked and both values are
    // set to 0.
    if (mask(elements, e, c, p) == mask(elements, e, c + 1, p))
        return;
    setMask(elements, e, c, p);
    setMask(elements, e, c + 1, p);
    relatedStore(elements, e, c, p, 0, flags);
    relatedStore(elements, e, c + 1, p, 0, flags);
}

// A gang flag stays equal on both channels: the masked one takes the
// recalled value of the other.
void SetDelayAttDeliverMask(CElement** elements, std::uint32_t e, std::uint32_t p, std::uint32_t c,
                            unsigned long flags, const RecalledScene& scene)
{
    // The masked channel t takes the recalled value of the unmasked one, and the masks themselves
    // stay as they are. For example, c masked and c + 1 not writes scene channel c + 1's value
    // into c.
    const bool first = mask(elements, e, c, p);
    if (first == mask(elements, e, c + 1, p))
        return;
    const std::uint32_t t = first ? c : c + 1;
    const std::uint32_t other = first ? c + 1 : c;
    relatedStore(elements, e, t, p, scene.value(e, other, p), flags);
}

void adjustInputPair(CElement** elements, std::uint32_t c, unsigned long flags, const RecalledScene& scene)
{
    // 1. Pan mode.
    bool bothMode3 = false;
    const bool m0 = mask(elements, kInputPan, c, kPanMode);
    const bool m1 = mask(elements, kInputPan, c + 1, kPanMode);
    if (m0 != m1) {
        // u is the masked channel and t the unmasked one. r is t's recalled mode and v its current
        // mode.
        const std::uint32_t u = m0 ? c : c + 1;
        const std::uint32_t t = m0 ? c + 1 : c;
        const std::int32_t r = scene.value(kInputPan, t, kPanMode);
        const std::int32_t v = stored(elements, kInputPan, t, kPanMode);
        // Cases: equal modes other than 3 copy r into u. Both equal to 3 masks the mode and pan on
        // both channels. A 3 on one side masks t too. Any other pair of values clears u's mode
        // mask, so the recall also writes u.
        if (r == v && r != 3) {
            relatedStore(elements, kInputPan, u, kPanMode, r, flags);
        } else if (r == v) {
            for (const std::uint32_t ch : {c, c + 1}) {
                setMask(elements, kInputPan, ch, kPanMode);
                setMask(elements, kInputPan, ch, kChannelPan);
            }
            bothMode3 = true;
        } else if (r == 3 || v == 3) {
            setMask(elements, kInputPan, t, kPanMode);
            setMask(elements, kInputPan, t, kChannelPan);
        } else {
            setMask(elements, kInputPan, u, kPanMode, false);
        }
    }
    // 2. Follow pan: the mix pans take the channel pan's mask.
    const auto follows = [&](std::uint32_t ch) {
        // A masked follow-pan is read from the current value; an unmasked one is read from the
        // recalled scene.
        const std::int32_t v = mask(elements, kInputToMix, ch, kFollowPan) ? stored(elements, kInputToMix, ch, kFollowPan)
                                                                          : scene.value(kInputToMix, ch, kFollowPan);
        return v == 1;
    };
    for (const std::uint32_t ch : {c, c + 1}) {
        const std::uint32_t other = ch ^ 1u;
        // A channel that follows pan, or whose partner follows while both modes are 3, has every
        // kInputToMixPan mask set or cleared to match its channel-pan mask.
        if (follows(ch) || (bothMode3 && follows(other))) {
            const bool m = mask(elements, kInputPan, ch, kChannelPan);
            for (std::uint32_t p = 0; p < params(elements, kInputToMixPan); ++p)
                setMask(elements, kInputToMixPan, ch, p, m);
        }
    }
    // 3, 4. Pair rules, dynamics pairs, gangs.
    for (const PairRule& rule : kInputRules)
        SetPairedDeliverMask(elements, c, rule);
    SetCompGateGEQDeliverMask(elements, kInputGatePair, kPair, c, flags);
    SetCompGateGEQDeliverMask(elements, kInputCompPair, kPair, c, flags);
    SetDelayAttDeliverMask(elements, kInputDelay, kDelayGang, c, flags, scene);
    SetDelayAttDeliverMask(elements, kInputAttenuator, kAttGang, c, flags, scene);
}

} // namespace

// The masks are set group by group, in the order of safeGroups.
void SetDeliverMaskAll(CElement** elements)
{
    for (const SafeGroup& group : safeGroups())
        SetDeliverMask(elements, group);
}

// Each guarded element's whole deliver mask is cleared, including masks set by the cascade step of
// ScenePreRecallProc.
void ClearDeliverMaskAll(CElement** elements)
{
    for (const SafeGroup& group : safeGroups())
        for (const std::uint32_t e : group.elements)
            if (CElement* x = element(elements, e))
                x->ClearDeliverMask();
}

void AdjustDeliverMask(CElement** elements, unsigned long flags, LibParamRec* rec)
{
    const RecalledScene scene(elements, rec);
    // Pairs are (0,1), (2,3) and so on. With an odd channel count, the last channel is left out.
    for (std::uint32_t c = 0; c + 1 < channels(elements, kInputPair); c += 2)
        adjustInputPair(elements, c, flags, scene);

    for (std::uint32_t m = 0; m + 1 < channels(elements, kMixPair); m += 2) {
        for (const PairRule& rule : kMixRules)
            SetPairedDeliverMask(elements, m, rule);
        SetInMixPairedDeliverMask(elements, m);
        SetCompGateGEQDeliverMask(elements, kMixCompPair, kPair, m, flags);
        SetDelayAttDeliverMask(elements, kMixDelay, kDelayGang, m, flags, scene);
    }
    // Surround buses of the recalled mode are recalled with their type.
    const std::int32_t mode = scene.value(kSceneSurroundMode, 0, kSurroundMode);
    const std::uint32_t buses = mode == 1 ? 4 : mode == 2 ? 6 : mode == 3 ? 8 : 0;
    const std::uint32_t firstBus = stored(elements, kSetupSurrBusGroup, 0, 0) != 0 ? 8 : 0;
    for (std::uint32_t m = firstBus; m < firstBus + buses; ++m)
        setMask(elements, kMixType, m, 0, false);

    for (std::uint32_t m = 0; m + 1 < channels(elements, kMatrixPair); m += 2) {
        for (const PairRule& rule : kMatrixRules)
            SetPairedDeliverMask(elements, m, rule);
        SetCompGateGEQDeliverMask(elements, kMatrixCompPair, kPair, m, flags);
        SetDelayAttDeliverMask(elements, kMatrixDelay, kDelayGang, m, flags, scene);
    }
    // The stereo channels are treated as the single pair (0,1).
    for (const PairRule& rule : kStereoRules)
        SetPairedDeliverMask(elements, 0, rule);
    SetCompGateGEQDeliverMask(elements, kStereoCompPair, kPair, 0, flags);
    SetDelayAttDeliverMask(elements, kStereoDelay, kDelayGang, 0, flags, scene);
    // GEQ units are paired two by two through kGEQLink.
    for (std::uint32_t g = 0; g + 1 < channels(elements, kGEQ); g += 2)
        SetCompGateGEQDeliverMask(elements, kGEQ, kGEQLink, g, flags);
}

std::int32_t ScenePreRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool recall)
{
    // Returns 0 without changes for a null table, a null element 0, a null record or a
    // current-data set.
    if (!elements || !elements[0] || !rec || isCurrentDataSet(rec, recall))
        return 0;
    CLibraryBase* scenes = ProcLibrary(elements, LibKind::kScene);
    // The send and send-pan elements have their dirty flags reset, except the library's exception
    // bits (0 when there is no scene library).
    const std::uint32_t exception = scenes ? scenes->GetRecallDirtyFlagException() : 0;
    for (const std::uint32_t e : {kInputToMix, kInputToMixPan})
        if (CElement* x = element(elements, e))
            x->ResetAllParamDirty(exception);
    // Group and pair enable is turned off before any of the writes below.
    elements[0]->SetGroupPairEnable(false);

    // Tracking snapshot.
    if (stored(elements, kSetupTrackingRecallMaster, 0, kTrackingOn) != 0 && scenes) {
        std::uint16_t k = 0;
        for (const ProcChannelType& t : kProcChannelTypes)
            for (std::uint32_t c = 0; c < channels(elements, t.tracking); ++c, ++k) {
                scenes->SetIndTrackingRef(k, static_cast<std::uint16_t>(stored(elements, t.reference, c, kFader)));
                if (stored(elements, t.tracking, c, kTrackingOn) == 1)
                    relatedStore(elements, t.reference, c, kFader, stored(elements, t.fader, c, kFader), 0);
            }
    }

    const RecalledScene scene(elements, rec);
    // The scene's own recall-safe settings.
    for (std::uint32_t e = kSceneRecallSafeMaster; e <= kSceneRecallSafeMIDIRemote; ++e)
        for (std::uint32_t c = 0; c < channels(elements, e); ++c)
            for (std::uint32_t p = 0; p < params(elements, e) && p < 2; ++p) {
                const std::int32_t r = scene.value(e, c, p);
                if (r != stored(elements, e, c, p))
                    relatedStore(elements, e, c, p, r, flags);
            }

    // Surround mode, unless the configuration is locked.
    const bool locked = stored(elements, kBackupOperationLock, 0, kRecallLock) == 1
                        && stored(elements, kBackupOperationLock, 0, kParameterLock) == 1
                        && stored(elements, kBackupOperationLock, 0, kLockSysConfig) == 1;
    if (!locked)
        relatedStore(elements, kSceneSurroundMode, 0, kSurroundMode, scene.value(kSceneSurroundMode, 0, kSurroundMode),
                     flags);

    // Pair flags of the pairs recalled whole.
    struct PairRow {
        std::uint32_t pair, setup, scene;
        bool output;
    };
    const PairRow rows[4] = {
        {kInputPair, kSetupRecallSafeIn, kSceneRecallSafeIn, false},
        {kMixPair, kSetupRecallSafeMix, kSceneRecallSafeMix, true},
        {kMatrixPair, kSetupRecallSafeMatrix, kSceneRecallSafeMatrix, true},
        {kStereoPair, kSetupRecallSafeStereo, kSceneRecallSafeStereo, true},
    };
    for (const PairRow& row : rows)
        for (std::uint32_t c = 0; c + 1 < channels(elements, row.pair); c += 2) {
            // Pairs that CheckRecallSafePair rejects keep their current pair flags.
            if (!CheckRecallSafePair(elements, c, row.setup, row.scene, true, 1))
                continue;
            // For output pairs with output isolate on, a probe record for channel c is passed to
            // OutPairExceptionProc. A result of -18 leaves the pair unchanged.
            if (row.output && stored(elements, kSetupOutputIsolate, 0, kOutputIsolate) == 1) {
                ElemParamRec probe{row.pair, c, 0, 0};
                if (OutPairExceptionProc(elements, &probe, 0) == kPairExceptionRefused)
                    continue;
            }
            // Both pair flags are written from the recalled scene before the masks are computed,
            // so the pair rules below see them.
            relatedStore(elements, row.pair, c, kPair, scene.value(row.pair, c, kPair), flags);
            relatedStore(elements, row.pair, c + 1, kPair, scene.value(row.pair, c + 1, kPair), flags);
        }

    // The masks are set first and then adjusted, because the adjustment compares the masks already
    // set.
    SetDeliverMaskAll(elements);
    AdjustDeliverMask(elements, flags, rec);

    // Cascade links keep the DCAs and mute masters of the linked console.
    if (!elements[0]->IsPreviewState() && stored(elements, kSetupDIOCascade, 0, kDIOCascadeOn) == 1) {
        const std::int32_t type = stored(elements, kSetupDIOCascade, 0, kDIOCascadeType);
        if (type == 0 || type == 1)
            for (std::uint32_t k = 0; k < 8; ++k) {
                if (stored(elements, kSetupDIOCascadeLink, 0, kCascadeLinkDCA1 + k) == 1)
                    for (const std::uint32_t e : {kDCAFader, kDCAMute, kDCAName})
                        setMask(elements, e, k, 0);
                if (stored(elements, kSetupDIOCascadeLink, 0, kCascadeLinkMute1 + k) == 1)
                    setMask(elements, kSceneMuteMaster, k, 0);
            }
    }
    // Always returns 0; the masks are cleared again by the post-recall.
    return 0;
}
