// CElement: stereo pairs, and pointing the scene images at a stored scene.
#include "mixcore/memory/element.h"

#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_services.h"

#include <cstdint>

using namespace relid;

namespace {

// The pair-copy kinds (main, set-to-one, toggle) of a pair element and the
// first of its six pair-reset kinds (minimum, maximum, default, spread, one,
// toggle) less one.
struct PairKinds {
    std::uint32_t main;
    std::uint32_t setToOne;
    std::uint32_t toggle;
    // Reset kind k of this pair is stored as resetBase + k; for example, the mix pair's resetBase
    // is 6, so its default-reset kind is 9.
    std::uint32_t resetBase;
};

// Offsets from PairKinds::resetBase, decoded by the `relative` lambda in PairCopy.
enum ResetKind : std::uint32_t {
    kResetMinimum = 1,
    kResetMaximum = 2,
    kResetDefault = 3,
    kResetSpread = 4,
    kResetOne = 5,
    kResetToggle = 6,
};

// Only the four pair elements have kinds; for anything else PairCopy and PairBreak return
// kOutOfRange.
bool pairKindsOf(std::uint32_t pairElement, PairKinds* kinds)
{
    switch (pairElement) {
    case kInputPair: *kinds = {1, 5, 6, 0}; return true;
    case kMixPair: *kinds = {2, 7, 8, 6}; return true;
    case kMatrixPair: *kinds = {3, 9, 10, 12}; return true;
    case kStereoPair: *kinds = {4, 11, 12, 18}; return true;
    default: return false;
    }
}

// Both tests rely on the element ids of each family being contiguous, with inclusive ends.
bool isCueElement(std::uint32_t e) { return e >= kSetupCueInput && e <= kSetupCueStereo; }
bool isTrackingElement(std::uint32_t e) { return e >= kSetupTrackingRecallIn && e <= kSetupTrackingRecallStereo; }

// The writes of a pair operation: a set is the checked write of the element
// that holds the value (procedures run, refusals are counted and skipped), a
// force is the related store (no procedures).
class PairWriter {
public:
    PairWriter(CElement* self, CMixerMemory* mixer) : m_self(self), m_mixer(mixer) {}

    void set(CElement* e, std::uint32_t channel, std::uint32_t parameter, std::int32_t value, std::uint32_t flags)
    {
        // kOk and kSameParam both count as success; every other code is counted once in m_refused
        // and the operation goes on.
        const std::int32_t code = e->SetIndParamAndDirty(channel, parameter, value, flags, kPreviewStateAuto);
        if (code != MemResult::kOk && code != MemResult::kSameParam)
            ++m_refused;
    }
    void force(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
               std::uint32_t flags)
    {
        // Goes through this element's SetRelatedParam by element id, so the element need not be
        // looked up first.
        m_self->SetRelatedParam(element, channel, parameter, value, flags);
    }
    std::int32_t stored(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter) const
    {
        // A missing element reads as 0.
        CElement* e = m_mixer->GetElement(element);
        return e ? e->GetIndParamCore(channel, parameter, kPreviewStateAuto) : 0;
    }
    std::uint32_t refused() const { return m_refused; }

private:
    CElement* m_self;
    CMixerMemory* m_mixer;
    std::uint32_t m_refused = 0;
};

// Calls fn(element, parameter, kind) for every parameter of the elements in
// [first, last] (only elements with pair parameters when pairOnly), with the
// parameter's pair-copy kind or pair-reset kind.
template <typename Fn>
void forEachParameter(CMixerMemory* mixer, std::uint32_t first, std::uint32_t last, bool pairOnly, bool resetKind,
                      Fn&& fn)
{
    // The range is inclusive and clamped to the element count, so a `last` past the end is
    // harmless.
    const std::uint32_t count = mixer->GetElementCount();
    for (std::uint32_t i = first; i <= last && i < count; ++i) {
        CElement* e = mixer->GetElement(i);
        if (!e || (pairOnly && !e->GetHasPairParam()))
            continue;
        for (std::uint32_t p = 0; p < e->GetNumParams(); ++p)
            fn(e, p, resetKind ? e->GetIndPairResetParamKind(p) : e->GetIndPairCopyParamKind(p));
    }
}

} // namespace

// Making a pair.

std::int32_t CElement::PairCopy(std::uint32_t pairElement, std::uint32_t a, std::uint32_t b, bool reset,
                                std::uint32_t flags, std::uint32_t* refused)
{
    // Pairs channel a with b in a pair element. It validates, clears the pair switch, does
    // element-specific copying, then either copies a's values to b by pair-copy kind or resets
    // both channels by pair-reset kind. After that it copies the paste filters, sets the switch,
    // updates active state and announces. `refused` counts only the refused checked writes.
    if (refused)
        *refused = 0;
    if (a == b)
        return MemResult::kOk;
    PairKinds kinds{};
    // For example, a = 4 with b = 5 and a = 5 with b = 4 pass, while a = 3 with b = 4 fails
    // because 3^1 is 2.
    CElement* pair = m_mixer->GetElement(pairElement);
    // Only a channel and its stereo partner pair, and only in a pair element:
    // anything else answers -1 before a value is touched.
    if (!pair || !pairKindsOf(pairElement, &kinds) || (a ^ 1) != b || a >= pair->GetChannels()
        || b >= pair->GetChannels())
        return MemResult::kOutOfRange;

    PairWriter w(this, m_mixer);
    // Clear the pair switch first, so that setting it at the end is a change.
    if (pair->GetIndParamCore(a, kPair, kPreviewStateAuto) != 0)
        w.force(pairElement, a, kPair, 0, 0);

    // For a mix pair the input sends are copied or reset first. On copy, each matrix pair whose
    // switch is exactly 1 gets mix b's sends set to mix a's on both of its channels.
    if (pairElement == kMixPair) {
        PairCopyChMix(a, b, reset, flags);
        if (!reset) {
            // A paired matrix takes the sends of mix a on mix b as they are.
            if (CElement* matrices = m_mixer->GetElement(kMatrixPair)) {
                // Steps over even channels only, and `m + 1 < channels` keeps an odd last channel
                // out.
                for (std::uint32_t m = 0; m + 1 < matrices->GetChannels(); m += 2) {
                    if (matrices->GetIndParamCore(m, kPair, kPreviewStateAuto) != 1)
                        continue;
                    w.force(kMixToMatrixLevel, b, m, w.stored(kMixToMatrixLevel, a, m), flags);
                    w.force(kMixToMatrixLevel, b, m + 1, w.stored(kMixToMatrixLevel, a, m + 1), flags);
                }
            }
        }
    } else if (pairElement == kMatrixPair) {
        // The paste output channel selection is kept on channels shifted by kPasteOutputOffset.
        PairCopyToMatrix(a, b, reset, flags);
        const std::uint32_t ca = a + kPasteOutputOffset;
        const std::uint32_t cb = b + kPasteOutputOffset;
        if (reset) {
            w.force(kSetupGlobalPasteChSelOut, ca, 0, 0, flags);
            w.force(kSetupGlobalPasteChSelOut, cb, 0, 0, flags);
        } else {
            w.force(kSetupGlobalPasteChSelOut, cb, 0, w.stored(kSetupGlobalPasteChSelOut, ca, 0), flags);
        }
    }

    // Copying runs in three passes over the elements in the mixer's range for the main kind:
    // toggle parameters go to 0 on both channels, then the main and set-to-one parameters are
    // written, then toggles go to 1, so the closing write of 1 follows a 0.
    if (!reset) {
        const CMixerMemory::PairKindRange range = m_mixer->GetPairKindRange(kinds.main);
        forEachParameter(m_mixer, range.first, range.last, true, false,
                         [&](CElement* e, std::uint32_t p, std::uint32_t kind) {
                             if (kind == kinds.toggle) {
                                 w.set(e, a, p, 0, 0);
                                 w.set(e, b, p, 0, 0);
                             }
                         });
        forEachParameter(m_mixer, range.first, range.last, true, false,
                         [&](CElement* e, std::uint32_t p, std::uint32_t kind) {
                             const std::uint32_t index = e->GetIndex();
                             // b takes a's value for main-kind parameters. With the cue-last
                             // setting at 1, a cue value of 1 is forced without procedures and any
                             // other value becomes a checked write of 0. Tracking elements are
                             // always forced.
                             if (kind == kinds.main) {
                                 const std::int32_t v = e->GetIndParamCore(a, p, kPreviewStateAuto);
                                 if (isCueElement(index) && w.stored(kSetupCue, 0, kCueLast) == 1) {
                                     if (v == 1)
                                         w.force(index, b, p, 1, flags);
                                     else
                                         w.set(e, b, p, 0, flags);
                                 } else if (isTrackingElement(index)) {
                                     w.force(index, b, p, v, flags);
                                 } else {
                                     w.set(e, b, p, v, flags);
                                 }
                             } else if (kind == kinds.setToOne) {
                                 w.set(e, a, p, 1, flags);
                                 w.set(e, b, p, 1, flags);
                             }
                         });
        forEachParameter(m_mixer, range.first, range.last, true, false,
                         [&](CElement* e, std::uint32_t p, std::uint32_t kind) {
                             if (kind == kinds.toggle) {
                                 w.set(e, a, p, 1, flags);
                                 w.set(e, b, p, 1, flags);
                             }
                         });
    } else {
        // A reset walks every element, not only those with pair parameters, using reset kinds.
        // With no elements, `last` is 0 and forEachParameter still finds nothing because it also
        // bounds by the count.
        const std::uint32_t all = m_mixer->GetElementCount();
        const std::uint32_t last = all ? all - 1 : 0;
        // Maps a kind to 1 through 6 when it lies in (resetBase, resetBase + 6] and to 0
        // otherwise. For example, with the stereo pair's base 18, kind 22 gives 4 (spread), while
        // 18 and 25 give 0 and are skipped.
        const auto relative = [&](std::uint32_t kind) -> std::uint32_t {
            return kind > kinds.resetBase && kind <= kinds.resetBase + kResetToggle ? kind - kinds.resetBase : 0;
        };
        forEachParameter(m_mixer, 0, last, false, true, [&](CElement* e, std::uint32_t p, std::uint32_t kind) {
            if (relative(kind) == kResetToggle) {
                w.set(e, a, p, 0, 0);
                w.set(e, b, p, 0, 0);
            }
        });
        forEachParameter(m_mixer, 0, last, false, true, [&](CElement* e, std::uint32_t p, std::uint32_t kind) {
            // The range of channel 0 is used for both channels of the pair.
            const std::int32_t minimum = e->GetIndParamMin(p, 0);
            const std::int32_t maximum = e->GetIndParamMax(p, 0);
            switch (relative(kind)) {
            case kResetMinimum:
                w.set(e, a, p, minimum, flags);
                w.set(e, b, p, minimum, flags);
                break;
            case kResetMaximum:
                w.set(e, a, p, maximum, flags);
                w.set(e, b, p, maximum, flags);
                break;
            case kResetDefault: {
                const std::int32_t def = e->GetIndParamDefault(p);
                // Tracking elements take the default by a forced write; other elements by a
                // checked write.
                if (isTrackingElement(e->GetIndex())) {
                    w.force(e->GetIndex(), a, p, def, flags);
                    w.force(e->GetIndex(), b, p, def, flags);
                } else {
                    w.set(e, a, p, def, flags);
                    w.set(e, b, p, def, flags);
                }
                break;
            }
            case kResetSpread: {
                // The even channel always gets the minimum. For example, with a = 3 and b = 2, a
                // gets the maximum and b the minimum.
                const bool even = (a & 1) == 0;
                w.set(e, a, p, even ? minimum : maximum, flags);
                w.set(e, b, p, even ? maximum : minimum, flags);
                break;
            }
            case kResetOne:
                w.set(e, a, p, 1, flags);
                w.set(e, b, p, 1, flags);
                break;
            default:
                break;
            }
        });
        // This final toggle pass mirrors the copy branch, with 0 written first and then 1.
        forEachParameter(m_mixer, 0, last, false, true, [&](CElement* e, std::uint32_t p, std::uint32_t kind) {
            if (relative(kind) == kResetToggle) {
                w.set(e, a, p, 1, flags);
                w.set(e, b, p, 1, flags);
            }
        });
        // A fixed mix takes no sends from a freshly reset pair.
        CElement* sends = m_mixer->GetElement(kInputToMix);
        // Send parameters come three per mix, so kMixSendOn + 3 * k is the on switch of the send
        // to mix k.
        CElement* types = m_mixer->GetElement(kMixType);
        if (sends && types) {
            // For an input pair, the sends of inputs a and b to every fixed mix are switched off.
            if (pairElement == kInputPair) {
                for (std::uint32_t k = 0; k < types->GetChannels(); ++k) {
                    if (types->GetIndParamCore(k, kMixTypeFix, kPreviewStateAuto) == 0)
                        continue;
                    w.set(sends, a, kMixSendOn + 3 * k, 0, flags);
                    w.set(sends, b, kMixSendOn + 3 * k, 0, flags);
                }
            } else if (pairElement == kMixPair && types->GetIndParamCore(a, kMixTypeFix, kPreviewStateAuto) != 0) {
                for (std::uint32_t i = 0; i < sends->GetChannels(); ++i) {
                    w.set(sends, i, kMixSendOn + 3 * a, 0, flags);
                    w.set(sends, i, kMixSendOn + 3 * b, 0, flags);
                }
            }
        }
    }

    // The paste filters of the pair follow channel a.
    const auto pasteFilters = [&](std::uint32_t first, std::uint32_t second) {
        // On reset both channels' filters become 0; on copy, b takes a's value. Both channels are
        // shifted by kPasteOutputOffset.
        const std::uint32_t ca = a + kPasteOutputOffset;
        const std::uint32_t cb = b + kPasteOutputOffset;
        for (std::uint32_t filter : {first, second}) {
            if (reset) {
                w.force(filter, ca, 0, 0, flags);
                w.force(filter, cb, 0, 0, flags);
            } else {
                w.force(filter, cb, 0, w.stored(filter, ca, 0), flags);
            }
        }
    };
    if (pairElement == kMixPair)
        pasteFilters(kSetupPasteFilterIn, kSetupGlobalPasteFilterIn);
    else if (pairElement == kMatrixPair)
        pasteFilters(kSetupPasteFilterOut, kSetupGlobalPasteFilterOut);

    // Only channel a's switch is set, by a checked write, so a refusal here is counted like any
    // other.
    w.set(pair, a, kPair, 1, flags);
    relatedServices().setActiveOn(m_mixer->GetElements(), flags);
    // The payload carries the pair element, both channels and 1 for a reset or 0 for a copy.
    if (m_mixer->CanAnnounce())
        m_mixer->Announce(CallbackKind::kPair, flags, {pairElement, a, b, reset ? 1u : 0u});
    if (refused)
        *refused = w.refused();
    return MemResult::kOk;
}

// Sends from each input to mixes a and b are reset to their defaults or given a's values, and each
// input's send pan to the pair is then set.
void CElement::PairCopyChMix(std::uint32_t a, std::uint32_t b, bool reset, std::uint32_t flags)
{
    CElement* sends = m_mixer->GetElement(kInputToMix);
    if (!sends)
        return;
    PairWriter w(this, m_mixer);
    const std::uint32_t inputs = sends->GetChannels();
    if (reset) {
        // A reset uses the defaults of the on and position parameters, and of the level unless mix
        // a is fixed.
        const std::int32_t on = sends->GetIndParamDefault(kMixSendOn);
        const std::int32_t position = sends->GetIndParamDefault(kMixSendPos);
        // A fixed mix sends at 0 dB.
        const std::int32_t level =
            w.stored(kMixType, a, kMixTypeFix) == 1 ? 823 : sends->GetIndParamDefault(kMixSendLevel);
        for (std::uint32_t i = 0; i < inputs; ++i) {
            for (std::uint32_t m : {a, b}) {
                w.force(kInputToMix, i, kMixSendOn + 3 * m, on, flags);
                w.force(kInputToMix, i, kMixSendPos + 3 * m, position, flags);
                w.force(kInputToMix, i, kMixSendLevel + 3 * m, level, flags);
            }
        }
    } else {
        // On copy, each of the three send parameters of mix b takes the value of the same
        // parameter of mix a.
        for (std::uint32_t i = 0; i < inputs; ++i) {
            for (std::uint32_t offset : {kMixSendOn, kMixSendPos, kMixSendLevel})
                w.force(kInputToMix, i, offset + 3 * b, w.stored(kInputToMix, i, offset + 3 * a), flags);
        }
    }

    // The send pan to the mix pair follows each input's pan mode.
    CElement* pans = m_mixer->GetElement(kInputToMixPan);
    if (!pans)
        return;
    // Since b is a^1, a + b is 4j + 1 for the pair (2j, 2j + 1), so this picks pan parameter j;
    // for example, mixes 4 and 5 use parameter 2.
    const std::uint32_t panParameter = (a + b) / 4;
    for (std::uint32_t i = 0; i < inputs; ++i) {
        const std::int32_t mode = w.stored(kInputPan, i, kPanMode);
        const bool follows = w.stored(kInputToMix, i, kFollowPan) == 1;
        // `(i ^ 1) < inputs` keeps an odd last input from reading a partner that does not exist.
        const bool partnerFollows = (i ^ 1) < inputs && w.stored(kInputToMix, i ^ 1, kFollowPan) == 1;
        std::int32_t pan = 0;
        // If the input or, in pan mode 3, its partner follows pan, it takes its own channel pan.
        // Otherwise mode 3 gives 0, a paired input is panned to the range end by parity (even to
        // minimum, odd to maximum), and anything else gives 0.
        if (follows || (mode == 3 && partnerFollows))
            pan = w.stored(kInputPan, i, kChannelPan);
        else if (mode == 3)
            pan = 0;
        else if (w.stored(kInputPair, i, kPair) != 0)
            pan = (i & 1) == 0 ? pans->GetIndParamMin(panParameter, i) : pans->GetIndParamMax(panParameter, i);
        w.force(kInputToMixPan, i, panParameter, pan, flags);
    }
}

// A matrix pair is fed from both mixes and stereo outputs, each handled by the same helper.
void CElement::PairCopyToMatrix(std::uint32_t a, std::uint32_t b, bool reset, std::uint32_t flags)
{
    PairCopyToMatrixSub(kMixToMatrixLevel, kMixToMatrixPan, kMixPair, a, b, reset, flags);
    PairCopyToMatrixSub(kStereoToMatrixLevel, kStereoToMatrixPan, kStereoPair, a, b, reset, flags);
}

// In the level element, channels are sources and parameters are matrix channels; the pan element
// has one parameter per matrix pair, hence b / 2.
void CElement::PairCopyToMatrixSub(std::uint32_t levelElement, std::uint32_t panElement,
                                   std::uint32_t sourcePairElement, std::uint32_t a, std::uint32_t b, bool reset,
                                   std::uint32_t flags)
{
    CElement* levels = m_mixer->GetElement(levelElement);
    CElement* pans = m_mixer->GetElement(panElement);
    if (!levels)
        return;
    PairWriter w(this, m_mixer);
    const std::uint32_t sources = levels->GetChannels();
    if (reset) {
        const std::int32_t level = levels->GetIndParamDefault(0);
        // Without a pan element the reset pan is taken as 0.
        const std::int32_t pan = pans ? pans->GetIndParamDefault(0) : 0;
        for (std::uint32_t m = 0; m < sources; ++m) {
            w.force(levelElement, m, a, level, flags);
            w.force(levelElement, m, b, level, flags);
            w.force(panElement, m, b / 2, pan, flags);
        }
        return;
    }
    // On copy, matrix b takes each source's level into matrix a, and the pan to the pair is set to
    // 0.
    for (std::uint32_t m = 0; m < sources; ++m) {
        w.force(levelElement, m, b, w.stored(levelElement, m, a), flags);
        w.force(panElement, m, b / 2, 0, flags);
    }
    // Both sources of a stereo pair take the larger level.
    for (std::uint32_t m = 0; m + 1 < sources; m += 2) {
        // For each paired source pair, both sources are raised to the larger level on matrix a and
        // b. For example, levels 500 and 620 leave both at 620; equal levels stay untouched.
        if (w.stored(sourcePairElement, m, kPair) == 0)
            continue;
        const std::int32_t x = w.stored(levelElement, m, a);
        const std::int32_t y = w.stored(levelElement, m + 1, a);
        if (x > y) {
            w.force(levelElement, m + 1, a, x, flags);
            w.force(levelElement, m + 1, b, x, flags);
        } else if (y > x) {
            w.force(levelElement, m, a, y, flags);
            w.force(levelElement, m, b, y, flags);
        }
    }
}

// Breaking a pair.

std::int32_t CElement::PairBreak(std::uint32_t pairElement, std::uint32_t a, std::uint32_t b, std::uint32_t flags,
                                 std::uint32_t* refused)
{
    // Breaks the pair with the same validation as PairCopy. Both switches are cleared by forced
    // writes, and set-to-one and toggle parameters go to 0 by checked writes, while main-kind
    // values stay as they are.
    if (refused)
        *refused = 0;
    if (a == b)
        return MemResult::kOk;
    PairKinds kinds{};
    CElement* pair = m_mixer->GetElement(pairElement);
    if (!pair || !pairKindsOf(pairElement, &kinds) || (a ^ 1) != b || a >= pair->GetChannels()
        || b >= pair->GetChannels())
        return MemResult::kOutOfRange;

    PairWriter w(this, m_mixer);
    w.force(pairElement, a, kPair, 0, flags);
    w.force(pairElement, b, kPair, 0, flags);
    const CMixerMemory::PairKindRange range = m_mixer->GetPairKindRange(kinds.main);
    forEachParameter(m_mixer, range.first, range.last, true, false,
                     [&](CElement* e, std::uint32_t p, std::uint32_t kind) {
                         if (kind == kinds.setToOne || kind == kinds.toggle) {
                             w.set(e, a, p, 0, flags);
                             w.set(e, b, p, 0, flags);
                         }
                     });
    if (pairElement == kInputPair) {
        // Of a key-in cue that was on for both channels of the selected pair, only the selected one stays.
        CElement* keyIn = m_mixer->GetElement(kSetupCueKeyIn);
        CElement* keySelect = m_mixer->GetElement(kBackupKeySelect);
        if (keyIn && keySelect) {
            // A negative selection cast to unsigned becomes very large and fails the channel check
            // below.
            const auto s =
                static_cast<std::uint32_t>(keySelect->GetIndParam(0, kKeySelectIn, false, kPreviewStateAuto));
            // Only when both the selected input and its partner have key-in cue at 1 is the
            // partner forced to 0.
            if ((s ^ 1) < keyIn->GetChannels() && w.stored(kSetupCueKeyIn, s, 0) == 1
                && w.stored(kSetupCueKeyIn, s ^ 1, 0) == 1)
                w.force(kSetupCueKeyIn, s ^ 1, 0, 0, flags);
        }
    }
    if (m_mixer->CanAnnounce())
        m_mixer->Announce(CallbackKind::kPairBreak, flags, {pairElement, a, b, 0});
    if (refused)
        *refused = w.refused();
    return MemResult::kOk;
}

// Scene redirection.

namespace {

// Bytes of a stored library entry's header: title, version, attribute and
// extra byte, each counted for one entry; 0 when the elements are missing.
std::uint32_t entryHeaderSize(CMixerMemory* mixer)
{
    // The sum per entry of each element's data size divided by the title's channel count, for
    // every element id from title through extra inclusive; any missing element gives 0.
    CElement* title = mixer->GetElement(kBackupLibraryTitle);
    if (!title || title->GetChannels() == 0)
        return 0;
    std::uint32_t size = 0;
    for (std::uint32_t e = kBackupLibraryTitle; e <= kBackupLibraryExtra; ++e) {
        CElement* part = mixer->GetElement(e);
        if (!part)
            return 0;
        size += part->GetDataSize() / title->GetChannels();
    }
    return size;
}

// A scene number must fit in 16 bits. Codes from the library lookup pass through unchanged, a null
// entry or zero header gives kNotAvailable, and on any failure `*address` stays null.
std::int32_t storedSceneAddress(CMixerMemory* mixer, std::uint32_t scene, std::uint8_t** address)
{
    *address = nullptr;
    if (scene > 0xFFFF)
        return MemResult::kOutOfRange;
    std::uint8_t* entry = nullptr;
    const std::int32_t code = relatedServices().libraryEntryAddress(mixer->GetElements(), kSceneLibrary,
                                                                    static_cast<std::uint16_t>(scene), &entry);
    if (code != MemResult::kOk)
        return code;
    const std::uint32_t header = entryHeaderSize(mixer);
    if (!entry || header == 0)
        return MemResult::kNotAvailable;
    *address = entry + header;
    return MemResult::kOk;
}

} // namespace

// The alternative address changes only on success; a failure leaves it as it was and returns the
// code.
std::int32_t CElement::SetSceneAlternativeAddressForScene(std::uint32_t scene)
{
    std::uint8_t* address = nullptr;
    const std::int32_t code = storedSceneAddress(m_mixer, scene, &address);
    if (code == MemResult::kOk)
        SetSceneAlternativeAddress(address);
    return code;
}

// Same as the scene variant, except the found address becomes the preview alternative.
std::int32_t CElement::SetPreviewAlternativeAddressForScene(std::uint32_t scene)
{
    std::uint8_t* address = nullptr;
    const std::int32_t code = storedSceneAddress(m_mixer, scene, &address);
    if (code == MemResult::kOk)
        SetPreviewAlternativeAddress(address);
    return code;
}
