// The panel selection (kBackupKeySelect): the selected channel and the last
// selected channel of each module follow one another, the layers and meter
// layers follow their keys, a selection ends the to-mix and to-matrix
// shortcuts, and the scene preview switch changes the edited image. Also the
// mix-minus operation on the selected input and mix.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/element.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_patch.h"
#include "mixcore/memory/procs/related_services.h"

using namespace relaccess;
using namespace relid;

namespace {

// Selected-channel numbering: inputs 0-63 (stereo inputs 48-55, effect
// returns 56-63), mixes from 64, matrices from 88, stereo from 96.
constexpr std::int32_t kFirstStereoInput = 48;
constexpr std::int32_t kFirstEffectReturn = 56;
constexpr std::int32_t kInputs = 64;
constexpr std::int32_t kFirstMix = 64;
constexpr std::int32_t kFirstMatrix = 88;
constexpr std::int32_t kFirstStereo = 96;
constexpr std::int32_t kLastSelectable = 99;
// Flat output index used by kKeySelectOut: 0-23 mixes, 24-31 matrices, 32 and up stereo. Adding
// kFirstMix gives the selected channel, because 64 + 24 = 88 and 88 + 8 = 96. For example, out 27
// is matrix 3 and selected channel 91.
constexpr std::int32_t kMixOuts = 24, kMatrixOuts = 8; // kKeySelectOut: mixes, matrices, then stereo
constexpr std::uint32_t kModuleInput = 0, kModuleMix = 1, kModuleMatrix = 2, kModuleStereo = 3;
constexpr std::uint32_t kKeyInInputChannels = 64; // key-in cues of the inputs; the rest belong to machines
constexpr std::uint32_t kMachineKindStInput = 2;  // SetSelectedMachineID kinds: 0 selection, 1 DCA bank, 2 ST IN
constexpr std::int32_t kEqualPans = 3;
constexpr std::uint32_t kPreviewChanged = 41;     // callback kind

// The fader and pan copies that take the current values when a preview begins.
struct BackupCopy {
    // Element that holds the current value; it is read on the same channel as the backup.
    std::uint32_t source;
    // Element that takes the copy when a preview begins; its channel count bounds the copy.
    std::uint32_t backup;
    // Parameter read from the source and written to the backup.
    std::uint32_t parameter;
};
constexpr BackupCopy kPreviewBackups[] = {
    {kInputFader, kBackupInputFader, kFader},   {kInputPan, kBackupInputPan, kChannelPan},
    {kMixFader, kBackupMixFader, kFader},       {kMatrixFader, kBackupMatrixFader, kFader},
    {kStereoFader, kBackupStereoFader, kFader}, {kDCAFader, kBackupDCAFader, kFader},
};

// The scene library's state that a preview leaves behind (kBackupLibrary channel 0).
constexpr std::uint32_t kLibraryStateFromPreview[] = {kLibStoreUndoNum, kLibClearUndoNum, kLibEditCopyStatus,
                                                      kLibEditUndoNum, kLibRecallUndoNum};
// Bit cleared from the library undo status when a scene was stored during the preview.
constexpr std::int32_t kUndoStoreBit = 0x01;

// Wraps the element array and the flags of one procedure call. get and set address channel 0 of
// kBackupKeySelect; store and read reach any element.
class KeySelect {
public:
    KeySelect(CElement** elements, unsigned long flags) : m_elements(elements), m_flags(flags) {}

    std::int32_t get(std::uint32_t p) const { return stored(m_elements, kBackupKeySelect, 0, p); }
    void set(std::uint32_t p, std::int32_t v) const { relatedStore(m_elements, kBackupKeySelect, 0, p, v, m_flags); }
    void store(std::uint32_t e, std::uint32_t p, std::int32_t v) const
    {
        relatedStore(m_elements, e, 0, p, v, m_flags);
    }
    std::int32_t read(std::uint32_t e, std::uint32_t c, std::uint32_t p) const { return stored(m_elements, e, c, p); }

    // Any value below 64 counts as an input here, negative values included.
    bool selectedIsInput() const { return get(kKeySelectSelCh) < kInputs; }
    bool selectedIsOutput() const
    {
        const std::int32_t s = get(kKeySelectSelCh);
        // Outputs are 64-99: mixes, matrices and stereo.
        return s >= kFirstMix && s <= kLastSelectable;
    }
    // 0 linked meters, 1 meters follow the fader layers, 2 meters show the other layer.
    std::int32_t meterLayerMode() const { return read(kSetupPreferenceByte, kPrefByteMeterLayerMode, kPreference); }

    // The side key of a stereo input or effect return.
    void inputSide(std::int32_t input) const
    {
        // Each stereo input or effect return has one key per pair, and the parity of the number
        // gives the side. For example, input 51 sets kKeySelectStereoIn1 + 1 to 1, and input 56
        // sets kKeySelectFxRtn1 to 0.
        if (input >= kFirstStereoInput && input < kFirstEffectReturn)
            set(kKeySelectStereoIn1 + static_cast<std::uint32_t>(input - kFirstStereoInput) / 2, input & 1);
        else if (input >= kFirstEffectReturn && input < kInputs)
            set(kKeySelectFxRtn1 + static_cast<std::uint32_t>(input - kFirstEffectReturn) / 2, input & 1);
    }
    // The side key of a stereo output (A left, A right, B left, B right).
    void stereoSide(std::int32_t stereo) const
    {
        set(kKeySelectStereoA + static_cast<std::uint32_t>(stereo) / 2, stereo & 1);
    }

    // The key-in cue follows the selected input while a key-in cue is in use.
    void keyInFollows(std::int32_t input) const
    {
        // Count of key-in channels past the 64 input cues, passed on as the range for the machine
        // check below.
        const std::uint32_t machineChannels = channels(m_elements, kSetupCueKeyIn) - kKeyInInputChannels;
        // Nothing changes unless the key-in indicator reads 1 and the cue-on check over the
        // machine channels passes.
        if (read(kBackupIndicator, kIndicatorKeyIn, 0) != 1
            || !IsSomeChHasTheData(m_elements, kSetupCueKeyIn, kCueOn, machineChannels, 1))
            return;
        // Mono and stereo inputs (0-55) get their own key-in cue turned on.
        if (input >= 0 && input < kFirstEffectReturn) {
            fullWrite(m_elements, kSetupCueKeyIn, static_cast<std::uint32_t>(input), kCueOn, 1, m_flags);
            return;
        }
        // An effect return or an out-of-range value clears the cue on every input channel that has
        // it on. Machine channels past 64 are left alone.
        for (std::uint32_t c = 0; c < kKeyInInputChannels; ++c)
            if (read(kSetupCueKeyIn, c, kCueOn) == 1)
                fullWrite(m_elements, kSetupCueKeyIn, c, kCueOn, 0, m_flags);
    }

    // Selecting a channel ends a to-matrix or to-mix shortcut and restores the
    // fader layer that the shortcut had switched.
    void shortcutTail() const
    {
        // Matrix first, then mix: if both shortcuts had switched the layer, the mix layer ends at
        // 1.
        if (read(kBackupToMatrix, 0, kShortCut) == 1) {
            relatedStore(m_elements, kBackupToMatrix, 0, kShortCut, 0, m_flags);
            if (read(kBackupToMatrix, 0, kLayerChanged) == 1) {
                set(kKeySelectMixLayer, 0);
                relatedStore(m_elements, kBackupToMatrix, 0, kLayerChanged, 0, m_flags);
            }
        }
        if (read(kBackupToMix, 0, kShortCut) == 1) {
            relatedStore(m_elements, kBackupToMix, 0, kShortCut, 0, m_flags);
            if (read(kBackupToMix, 0, kLayerChanged) == 1) {
                set(kKeySelectMixLayer, 1);
                relatedStore(m_elements, kBackupToMix, 0, kLayerChanged, 0, m_flags);
            }
        }
    }

    void selectChannel(const ElemParamRec* rec) const;
    void selectIn(std::int32_t v) const;
    void selectOut(std::int32_t v) const;
    void selectModule(std::uint32_t p, std::int32_t v) const;
    void sideKey(std::uint32_t p, std::int32_t v) const;
    void layers(std::uint32_t p, std::int32_t v) const;
    void dcaBank(std::int32_t v) const;
    void preview(std::int32_t v) const;

    CElement** m_elements;
    unsigned long m_flags;
};

// Takes the whole record because the value must go through mem_GetModuleCh to get the module and
// the channel within it.
void KeySelect::selectChannel(const ElemParamRec* rec) const
{
    const std::int32_t v = rec->value;
    std::uint16_t module = 0;
    std::uint16_t m = 0;
    // Values outside 0-99, or ones the module lookup refuses, leave every key unchanged.
    if (v < 0 || v > kLastSelectable || mem_GetModuleCh(static_cast<unsigned short>(v), &module, &m) < 0)
        return;
    switch (module) {
    case kModuleInput:
        set(kKeySelectIn, m);
        // Remembers the input for MixMinusProc, which reads kMixMinusInput.
        store(kBackupMixMinus, kMixMinusInput, m);
        inputSide(m);
        keyInFollows(m);
        break;
    case kModuleMix:
        set(kKeySelectMix, m);
        store(kBackupMixMinus, kMixMinusMix, m);
        if (read(kSetupPreference, kPrefEncoderFollowsMix, kPreference) == 1)
            set(kKeySelectEncMix, m);
        break;
    case kModuleMatrix:
        set(kKeySelectMatrix, m);
        break;
    case kModuleStereo:
        set(kKeySelectStereo, m);
        stereoSide(m);
        break;
    default:
        break;
    }
    // For outputs the flat index is v - 64. For example, v = 90 gives matrix 2 and out 26.
    if (module != kModuleInput)
        set(kKeySelectOut, v - kFirstMix);
    set(kKeySelectSelCh, v);
    // Kind 0: a channel selection replaces any DCA-bank or ST IN machine choice.
    if (CMixerMemory* memory = mixer(m_elements))
        memory->SetSelectedMachineID(0, 0, static_cast<std::uint32_t>(m_flags));
    // Runs last, so a selection always ends pending shortcuts, even one made while a shortcut was
    // active.
    shortcutTail();
}

// The selected channel follows only while an input is selected, so an output selection is kept.
// kMixMinusInput is not written on this path.
void KeySelect::selectIn(std::int32_t v) const
{
    if (selectedIsInput())
        set(kKeySelectSelCh, v);
    inputSide(v);
    keyInFollows(v);
    shortcutTail();
}

// Splits the flat index into its module. For example, v = 33 is stereo 1: kKeySelectStereoA gets
// side 1, and the selected channel becomes 97.
void KeySelect::selectOut(std::int32_t v) const
{
    if (v < kMixOuts) {
        set(kKeySelectMix, v);
    } else if (v < kMixOuts + kMatrixOuts) {
        set(kKeySelectMatrix, v - kMixOuts);
    } else {
        set(kKeySelectStereo, v - kMixOuts - kMatrixOuts);
        stereoSide(v - kMixOuts - kMatrixOuts);
    }
    if (selectedIsOutput())
        set(kKeySelectSelCh, v + kFirstMix);
    shortcutTail();
}

// Maps a per-module number to the flat index and the selected channel. A mix keeps v and adds 64.
// Matrix 3 gives out 27 and channel 91. Stereo 2 gives out 34 and channel 98.
void KeySelect::selectModule(std::uint32_t p, std::int32_t v) const
{
    std::int32_t out = v;
    std::int32_t selected = v + kFirstMix;
    if (p == kKeySelectMatrix) {
        out = v + kMixOuts;
        selected = v + kFirstMatrix;
    } else if (p == kKeySelectStereo) {
        out = v + kMixOuts + kMatrixOuts;
        selected = v + kFirstStereo;
        stereoSide(v);
    }
    set(kKeySelectOut, out);
    if (selectedIsOutput())
        set(kKeySelectSelCh, selected);
    shortcutTail();
}

// Relies on the key order StereoIn1 < FxRtn1 < StereoA. Stereo B with v = 0 gives channel 96 + 2 =
// 98, stereo 2. Input side keys also move the mix-minus input; stereo side keys leave
// kKeySelectOut untouched.
void KeySelect::sideKey(std::uint32_t p, std::int32_t v) const
{
    if (p >= kKeySelectStereoA) {
        const std::int32_t c = kFirstStereo + 2 * static_cast<std::int32_t>(p - kKeySelectStereoA) + v;
        set(kKeySelectSelCh, c);
        set(kKeySelectStereo, c - kFirstStereo);
        return;
    }
    const std::int32_t c = p >= kKeySelectFxRtn1
                               ? kFirstEffectReturn + 2 * static_cast<std::int32_t>(p - kKeySelectFxRtn1) + v
                               : kFirstStereoInput + 2 * static_cast<std::int32_t>(p - kKeySelectStereoIn1) + v;
    set(kKeySelectSelCh, c);
    set(kKeySelectIn, c);
    store(kBackupMixMinus, kMixMinusInput, c);
}

void KeySelect::layers(std::uint32_t p, std::int32_t v) const
{
    const std::int32_t mode = meterLayerMode();
    // Fader layers drive the meter layer on their side: mode 1 copies it, mode 2 inverts it, and
    // mode 0 leaves it alone.
    if (p == kKeySelectInLayer || p == kKeySelectStLayer) {
        const std::uint32_t meter = p == kKeySelectInLayer ? kKeySelectLeftMeterLayer : kKeySelectRightMeterLayer;
        if (mode == 1)
            set(meter, v);
        else if (mode == 2)
            set(meter, 1 - v);
    } else if (p == kKeySelectLeftMeterLayer || p == kKeySelectRightMeterLayer) {
        // In linked mode (0, or any value above 2), writing one meter layer copies it to the
        // other.
        if (mode == 0 || mode > 2)
            set(p == kKeySelectLeftMeterLayer ? kKeySelectRightMeterLayer : kKeySelectLeftMeterLayer, v);
    } else if (p == kKeySelectMixLayer) {
        if (read(kSetupPreference, kPrefMeterFollowsMixLayer, kPreference) == 1)
            set(kKeySelectMeterLayer, v);
        // A layer key ends the shortcut that would switch the layer back.
        const std::uint32_t shortcut = v == 1 ? kBackupToMix : kBackupToMatrix;
        // Only the shortcut matching the chosen layer is ended, and its layer-changed flag is
        // cleared without switching the layer back.
        if (read(shortcut, 0, kShortCut) == 1) {
            relatedStore(m_elements, shortcut, 0, kShortCut, 0, m_flags);
            relatedStore(m_elements, shortcut, 0, kLayerChanged, 0, m_flags);
        }
    }
}

// Bank keys 1-6 select rows 0-5 of kSetupDCAAssign; any other value does nothing.
void KeySelect::dcaBank(std::int32_t v) const
{
    if (v < 1 || v > 6)
        return;
    const auto bank = static_cast<std::uint32_t>(v - 1);
    // Each DCA takes the bank's stored assignment into kSetupDCAAssignCurrent.
    for (std::uint32_t d = 0; d < kDCACount; ++d) {
        const std::int32_t assign = read(kSetupDCAAssign, bank, kDCAAssign1 + d);
        if (assign != -1) // -1 keeps the current assignment of that DCA
            store(kSetupDCAAssignCurrent, kDCAAssign1 + d, assign);
    }
    CMixerMemory* memory = mixer(m_elements);
    const auto flags = static_cast<std::uint32_t>(m_flags);
    // 0 means no machine; n selects machine n - 1 with kind 1.
    if (const std::int32_t machine = read(kSetupDCAAssign, bank, kMachineAssign); machine != 0 && memory)
        memory->SetSelectedMachineID(1, static_cast<std::uint32_t>(machine - 1), flags);
    const std::int32_t mode = meterLayerMode();
    // Stored as layer + 1, so 0 leaves the input layer and its meter alone.
    if (const std::int32_t input = read(kSetupDCAAssign, bank, kInputChAssign); input != 0) {
        set(kKeySelectInLayer, input - 1);
        if (mode == 1)
            set(kKeySelectLeftMeterLayer, input - 1);
        else if (mode == 2)
            set(kKeySelectLeftMeterLayer, 1 - (input - 1));
    }
    // 1 and 2 select ST IN machine 0 with layer 0 or 1. From 3 upward, each pair of values selects
    // the next machine number from 0. For example, s = 6 gives machine (6 - 3) / 2 = 1 and layer
    // 1.
    const std::int32_t s = read(kSetupDCAAssign, bank, kStinFxrtnAssign);
    if (s == 0)
        return;
    std::int32_t layer = 0;
    if (s <= 2) {
        if (memory)
            memory->SetSelectedMachineID(kMachineKindStInput, 0, flags);
        layer = (s - 1) & 1;
    } else {
        if (memory)
            memory->SetSelectedMachineID(kMachineKindStInput, static_cast<std::uint32_t>((s - 3) / 2), flags);
        layer = (s - 3) & 1;
    }
    set(kKeySelectStLayer, layer);
    if (mode == 1)
        set(kKeySelectRightMeterLayer, layer);
    else if (mode == 2)
        set(kKeySelectRightMeterLayer, 1 - layer);
}

void KeySelect::preview(std::int32_t v) const
{
    CMixerMemory* memory = mixer(m_elements);
    // Without mixer memory not even the preview key is stored.
    if (!memory)
        return;
    // Stored first: the images below are chosen by it.
    set(kKeySelectPreview, v);
    const RelatedServices& services = relatedServices();
    const std::uint32_t count = memory->GetElementCount();
    // Entering the preview clears the scene markers, copies every element's parameters into its
    // preview image and resets its dirty flags. The fader and pan backups then take the current
    // values.
    if (v == 1) {
        services.clearScenePreviewMarkers(m_elements);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (CElement* e = memory->GetElement(i)) {
                e->CopyParamsToPreview();
                e->ResetAllParamDirty(DirtyFlag::kAll);
            }
        }
        // Each backup channel takes the source value on the same channel, up to the backup
        // element's channel count.
        for (const BackupCopy& copy : kPreviewBackups) {
            const std::uint32_t n = channels(m_elements, copy.backup);
            for (std::uint32_t c = 0; c < n; ++c)
                relatedStore(m_elements, copy.backup, c, copy.parameter, read(copy.source, c, copy.parameter),
                             m_flags);
        }
    } else {
        // Leaving the preview sets every element dirty from its preview image. The library then
        // takes back its state from that image.
        for (std::uint32_t i = 0; i < count; ++i)
            if (CElement* e = memory->GetElement(i))
                e->SetDirtyFromPreview(DirtyFlag::kAll);
        const CElement* library = element(m_elements, kBackupLibrary);
        const CElement* titles = element(m_elements, kBackupLibraryTitle);
        if (library) {
            const auto previewed = [library](std::uint32_t p) {
                return library->GetIndParamCore(0, p, kPreviewStatePreview);
            };
            // The current scene number becomes the last one held in the preview image.
            relatedStore(m_elements, kBackupLibrary, 0, kLibNow, previewed(kLibLast), m_flags);
            if (titles)
                for (std::uint32_t c = 0; c < titles->GetChannels(); ++c)
                    for (std::uint32_t p = 0; p < titles->GetNumParams(); ++p)
                        relatedStore(m_elements, kBackupLibraryTitle, c, p,
                                     titles->GetIndParamCore(c, p, kPreviewStatePreview), m_flags);
            for (std::uint32_t p : kLibraryStateFromPreview)
                relatedStore(m_elements, kBackupLibrary, 0, p, previewed(p), m_flags);
            // The undo status comes from the preview image. Its store bit is cleared if a scene
            // was stored during the preview.
            std::int32_t undo = previewed(kLibUndoStatus);
            if (services.sceneStoredWhilePreview(m_elements))
                undo &= ~kUndoStoreBit;
            relatedStore(m_elements, kBackupLibrary, 0, kLibUndoStatus, undo, m_flags);
            relatedStore(m_elements, kBackupLibrary, 0, kLibEditUndoStatus, previewed(kLibEditUndoStatus), m_flags);
        }
    }
    // Marked in both directions, even when the library element is absent.
    mark(m_elements, kBackupLibrary, 0, kLibUndoStatus, m_flags);
    // The change is announced only while callbacks are enabled and no recall runs. The
    // announcement carries the new value and the key's element and parameter.
    if (memory->GetCallbackEnable() && !memory->GetRecalling())
        memory->Announce(kPreviewChanged, DirtyFlag::kAll,
                         {static_cast<std::uint32_t>(v), kBackupKeySelect, kKeySelectPreview, 0});
}

} // namespace

// Dispatches on the written key; unknown keys do nothing. Always returns 1.
std::int32_t KeySelectProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const KeySelect keys(elements, flags);
    const std::uint32_t p = rec->parameter;
    const std::int32_t v = rec->value;
    if (p == kKeySelectSelCh) {
        keys.selectChannel(rec);
    } else if (p == kKeySelectIn) {
        keys.selectIn(v);
    } else if (p == kKeySelectOut) {
        keys.selectOut(v);
    } else if (p == kKeySelectMix || p == kKeySelectMatrix || p == kKeySelectStereo) {
        keys.selectModule(p, v);
    } else if (p >= kKeySelectStereoIn1 && p <= kKeySelectStereoB) {
        keys.sideKey(p, v);
    } else if (p == kKeySelectInLayer || p == kKeySelectStLayer || p == kKeySelectMixLayer
               || p == kKeySelectLeftMeterLayer || p == kKeySelectRightMeterLayer) {
        keys.layers(p, v);
    } else if (p == kKeySelectPeakHold) {
        // The peak-hold key is mirrored into the meter setup.
        relatedStore(elements, kSetupMeterSetup, 0, kMeterSetupPeakHold, v, flags);
    } else if (p >= kKeySelectSelRmt1 && p <= kKeySelectSelRmt4) {
        // Selecting remote n clears every learn parameter of remote channel n - 1.
        for (std::uint32_t learn = kSetupRemoteOnLearn; learn <= kSetupRemoteEncLearn; ++learn)
            relatedStore(elements, kSetupRemote, p - kKeySelectSelRmt1, learn, 0, flags);
    } else if (p == kKeySelectMuteDCAGroup) {
        // A new use-cue mode clears the assigned group number and every use-cue parameter.
        relatedStore(elements, kBackupMuteDCAAssignNum, 0, 0, 0, flags);
        const CElement* useCue = element(elements, kBackupUseCue);
        for (std::uint32_t u = 0; useCue && u < useCue->GetNumParams(); ++u)
            relatedStore(elements, kBackupUseCue, 0, u, 0, flags);
    } else if (p == kKeySelectDCA) {
        keys.dcaBank(v);
    } else if (p == kKeySelectPreview) {
        keys.preview(v);
    }
    return 1;
}

// Acts only when kDoMixMinus is written as 1. It uses the input and mix last stored by the
// selection.
std::int32_t MixMinusProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    if (rec->parameter != kDoMixMinus || rec->value != 1)
        return 1;
    const auto input = static_cast<std::uint32_t>(stored(elements, kBackupMixMinus, 0, kMixMinusInput));
    const auto mix = static_cast<std::uint32_t>(stored(elements, kBackupMixMinus, 0, kMixMinusMix));
    // A paired channel works on both members of its pair: c ^ 1 is the partner, so mix 5 also
    // covers mix 4.
    const bool pairedInput = paired(elements, kInputPair, input);
    const bool pairedMix = paired(elements, kMixPair, mix);
    const bool fixed = stored(elements, kMixType, mix, kMixTypeFix) == 1;

    relatedStore(elements, kMixPostToStereo, mix, kPostToStereo, 1, flags);
    if (pairedMix)
        relatedStore(elements, kMixPostToStereo, mix ^ 1, kPostToStereo, 1, flags);
    {
        // The scope stays open for the send and pan writes and ends at the closing brace.
        auto recalling = recallingScope(elements, true);
        const std::uint32_t inputs = channels(elements, kInputToMix);
        for (std::uint32_t c = 0; c < inputs; ++c) {
            const bool selected = c == input || (pairedInput && c == (input ^ 1));
            for (std::uint32_t m : {mix, mix ^ 1}) {
                if (m != mix && !pairedMix)
                    continue;
                std::int32_t level = 0;
                std::int32_t on = 1;
                // A selected input is sent at nominal level and on. On a fixed mix the others get
                // nominal level and off. On a variable mix the others get level 0 and on.
                if (selected || fixed) {
                    level = kNominalLevel;
                    on = selected ? 1 : 0;
                }
                // Send parameters are laid out per mix, kMixSendStride apart.
                relatedStore(elements, kInputToMix, c, kMixSendLevel + kMixSendStride * m, level, flags);
                relatedStore(elements, kInputToMix, c, kMixSendOn + kMixSendStride * m, on, flags);
            }
            // Copies the channel pan to the mix pair's pan slot (mix / 2). This is skipped when
            // the send follows the pan, or when equal pans apply and the partner channel follows
            // it.
            if (stored(elements, kInputToMix, c, kFollowPan) == 0
                && !(stored(elements, kInputPan, c, kPanMode) == kEqualPans
                     && stored(elements, kInputToMix, c ^ 1, kFollowPan) == 1))
                relatedStore(elements, kInputToMixPan, c, mix / 2, stored(elements, kInputPan, c, kChannelPan),
                             flags);
        }
    }
    // Resets the do key to 0, so the operation runs once per press.
    rec->value = 0;
    return 1;
}
