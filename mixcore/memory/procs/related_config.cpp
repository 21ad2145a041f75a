// The console's configuration: the cascade link between consoles and its
// memory synchronisation, the external converter units, the model name that
// decides whether the console's own inputs are external units, the plug-in
// slots, the paste filter switches and the virtual sound-check conversion.
#include "mixcore/memory/procs/related_config.h"

#include "mixcore/memory/elementvsc.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"
#include "mixcore/memory/procs/related_ka316.h"
#include "mixcore/memory/procs/related_patch.h"
#include "mixcore/memory/procs/related_procs.h"
#include "mixcore/memory/procs/related_services.h"
#include "mixcore/memory/procs/related_shared.h"

#include <algorithm>
#include <array>

using namespace relaccess;
using namespace relid;

namespace {

constexpr std::uint32_t kLibraries = 12;
// Also used by SetupDIOCascadeIOProc: the on switches of these channels are mirrored to c XOR 1.
constexpr std::uint32_t kCascadeChannelsLinked = 24; // cascade channels 24 to 31 switch in pairs

// Which cascade channels lose their input source when a channel takes it.
struct Exclusion {
    // The number of entries of channel that are used; rows with 0 clear nothing.
    std::uint8_t count;
    std::uint8_t channel[2];
};
// Indexed by the channel taking a source. Row 8 clears channels 20 and 26, and row 26 clears 8 and
// 20. Channels 24, 25, 28 and 29 clear none.
constexpr std::array<Exclusion, 32> kInputSourceExclusion = {{
    {1, {12, 0}},  {1, {13, 0}},  {1, {14, 0}},  {1, {15, 0}},  {1, {16, 0}},  {1, {17, 0}},  {1, {18, 0}},
    {1, {19, 0}},  {2, {20, 26}}, {2, {21, 27}}, {2, {22, 30}}, {2, {23, 31}}, {1, {0, 0}},   {1, {1, 0}},
    {1, {2, 0}},   {1, {3, 0}},   {1, {4, 0}},   {1, {5, 0}},   {1, {6, 0}},   {1, {7, 0}},   {2, {8, 26}},
    {2, {9, 27}},  {2, {10, 30}}, {2, {11, 31}}, {0, {0, 0}},   {0, {0, 0}},   {2, {8, 20}},  {2, {9, 21}},
    {0, {0, 0}},   {0, {0, 0}},   {2, {10, 22}}, {2, {11, 23}},
}};

// The model names under which the console's own input converters are external units.
constexpr const char* kExternalUnitModels[] = {"RX8C-KQ ", "DPU7E   "};

// A plug-in target of 1 needs the plug-in card of this identifier in the slot.
constexpr std::int32_t kTargetCard = 9;
// Forced when the plug-in card is in the slot; otherwise a write of this value is refused.
constexpr std::int32_t kCardTarget = 1;

// Paste filter switches: 0 the whole channel, 1 to 13 single groups, from 24 on the paired outputs.
constexpr std::uint32_t kWholeChannelSwitch = 0;
constexpr std::uint32_t kFirstGroupSwitch = 1;
constexpr std::uint32_t kLastGroupSwitch = 13;
// Switch s from here maps to pair channel s - 24 of the pair element.
constexpr std::uint32_t kFirstOutputSwitch = 24;
constexpr std::uint32_t kLastInputSideSwitch = 47;  // mixes 1 to 24
constexpr std::uint32_t kLastOutputSideSwitch = 31; // matrices 1 to 8

// The patch elements that the sound-check conversion shows through its table.
constexpr std::uint32_t kConvertedPatches[] = {kPatchInInput, kPatchInInsertInput, kPatchOutInsertInput,
                                               kPatchMonitorInsertInput};

// Clamps parameter p of the cascade element (channel 0) into its range and writes only when that
// changes the value. The upper bound is max(min, max), so an empty range gives the minimum: with
// min 2 and max 1 a value of 5 becomes 2, and with min 0 and max 3 it becomes 3. fullWriteIt picks
// a full write, which runs the target's own procedures, over a plain related store.
void bring(CElement** elements, std::uint32_t p, bool fullWriteIt, unsigned long flags)
{
    const CElement* cascade = element(elements, kSetupDIOCascade);
    if (!cascade)
        return;
    const std::int32_t v = stored(elements, kSetupDIOCascade, 0, p);
    const std::int32_t bounded =
        std::clamp(v, cascade->GetIndParamMin(p, 0), std::max(cascade->GetIndParamMin(p, 0),
                                                               cascade->GetIndParamMax(p, 0)));
    if (bounded == v)
        return;
    if (fullWriteIt)
        fullWrite(elements, kSetupDIOCascade, 0, p, bounded, flags);
    else
        relatedStore(elements, kSetupDIOCascade, 0, p, bounded, flags);
}

// Switching the whole-channel switch on clears group switches 1 to 13, and switching a group on
// clears the whole-channel switch. Switching either off changes nothing. A paired-output switch
// copies its value to its partner c XOR 1. For example, c = 25 checks channel 1 of pairElement and
// then writes switch 24.
void pasteFilterRule(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement,
                     std::uint32_t lastPairedSwitch)
{
    const std::uint32_t c = rec->channel;
    if (c == kWholeChannelSwitch && rec->value == 1) {
        for (std::uint32_t s = kFirstGroupSwitch; s <= kLastGroupSwitch; ++s)
            relatedStore(elements, rec->element, s, rec->parameter, 0, flags);
    } else if (c >= kFirstGroupSwitch && c <= kLastGroupSwitch && rec->value == 1) {
        relatedStore(elements, rec->element, kWholeChannelSwitch, rec->parameter, 0, flags);
    } else if (c >= kFirstOutputSwitch && c <= lastPairedSwitch
               && paired(elements, pairElement, c - kFirstOutputSwitch)) {
        relatedStore(elements, rec->element, c ^ 1, rec->parameter, rec->value, flags);
    }
}

} // namespace

// Returns true only when the value was moved. The limits may come in either order: limitA 10,
// limitB 2 and value 12 give 10. A null knob gives false.
bool LimitPlugInKnobData(PlugInKnobRec* knob)
{
    if (!knob)
        return false;
    const std::int32_t bounded =
        std::clamp(knob->value, std::min(knob->limitA, knob->limitB), std::max(knob->limitA, knob->limitB));
    if (bounded == knob->value)
        return false;
    knob->value = bounded;
    return true;
}

// Several cases store the value themselves first and then fall to the switch-off at the end.
// kDIOCascadeType and unknown parameters reach it without storing. The on switch, the sync key and
// the sync status return early.
std::int32_t SetupDIOCascadeProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Always channel 0, whatever channel the record names.
    const auto storeNow = [&] { relatedStore(elements, rec->element, 0, rec->parameter, rec->value, flags); };
    switch (rec->parameter) {
    case kDIOCascadeFrom:
        storeNow();
        // Stored before bring, so that the in-port selection is clamped after the change.
        bring(elements, kDIOCascadeInPortSel, true, flags);
        break;
    case kDIOCascadeInPortSel:
        storeNow();
        // The full write runs the bridge setup's own procedures so its port is worked out again;
        // the monitor port is only stored.
        fullWrite(elements, kNXBSetup, 0, kNXBInPort, 0, flags);
        relatedStore(elements, kNXBSetup, 0, kNXBMonitorPort, 0, flags);
        break;
    case kDIOCascadeOutSrcSel: {
        storeNow();
        bring(elements, kDIOCascadeTo, false, flags);
        const CElement* bridge = element(elements, kNXBSetup);
        if (bridge && stored(elements, kNXBSetup, 0, kNXBOutPort) > bridge->GetIndParamMax(kNXBOutPort, 0))
            fullWrite(elements, kNXBSetup, 0, kNXBOutPort, 0, flags);
        break;
    }
    // Returns at once, since the closing switch-off would undo this very switch.
    case kDIOCascadeOn: ClearCueAll(elements, flags); return 1;
    case kDIOCascadeType: {
        fullWrite(elements, kNXBSetup, 0, kNXBInPort, 0, flags);
        fullWrite(elements, kNXBSetup, 0, kNXBOutPort, 0, flags);
        ClearCueAll(elements, flags);
        if (CMixerMemory* memory = mixer(elements)) {
            // Library kinds 0 to 11; a kind with no library is skipped.
            for (std::uint32_t kind = 0; kind < kLibraries; ++kind)
                if (CLibraryBase* library = memory->GetLibrary(kind))
                    library->SetLibEditFlagAll(static_cast<std::uint32_t>(flags));
        }
        break;
    }
    case kDIOMemSyncStart:
        // A key: it ends the scene preview and is never stored. The preview
        // switch refuses every write while procedures run, so the leave runs
        // the key-select procedure itself and stores what it leaves.
        if (stored(elements, kBackupKeySelect, 0, kKeySelectPreview) != 0) {
            const std::int32_t preview = runRelated(elements, kBackupKeySelect, 0, kKeySelectPreview, 0, flags);
            relatedStore(elements, kBackupKeySelect, 0, kKeySelectPreview, preview, flags);
        }
        // Zeroing the value and answering 0 keeps the key unstored.
        rec->value = 0;
        return 0;
    case kDIOMemSyncStatus:
        // Only the status 0 runs the clean-up: scene undo cleared and both patch assignment counts
        // redone.
        if (rec->value == 0) {
            const RelatedServices& services = relatedServices();
            services.clearSceneUndo(elements);
            services.patchAssignOutCount(elements);
            services.patchAssignInCount(elements);
        }
        return 1;
    default: break;
    }
    // Any change of the cascade's configuration switches the cascade off.
    relatedStore(elements, rec->element, 0, kDIOCascadeOn, 0, flags);
    return 1;
}

std::int32_t SetupDIOCascadeIOProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    const std::uint32_t c = rec->channel;
    if ((rec->parameter == kDIOCascadeInOn || rec->parameter == kDIOCascadeOutOn) && c >= kCascadeChannelsLinked) {
        relatedStore(elements, rec->element, c ^ 1, rec->parameter, rec->value, flags);
    } else if (rec->parameter == kDIOCascadeInSource && rec->value != 0 && c < kInputSourceExclusion.size()) {
        const Exclusion& row = kInputSourceExclusion[c];
        for (std::uint8_t i = 0; i < row.count; ++i)
            relatedStore(elements, rec->element, row.channel[i], kDIOCascadeInSource, 0, flags);
    }
    return 1;
}

std::int32_t SetupDIOCascadeParamLinkProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Every parameter of every channel is copied to the partner c XOR 1, without a pairing check.
    relatedStore(elements, rec->element, rec->channel ^ 1, rec->parameter, rec->value, flags);
    return 1;
}

std::int32_t SetupDIOParamProc(CElement**, ElemParamRec*, unsigned long)
{
    return 1;
}

std::int32_t SetupKA316Proc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The same channel and parameter are copied into the converter setup element.
    relatedStore(elements, kKA316Setup, rec->channel, rec->parameter, rec->value, flags);
    return 1;
}

std::int32_t SetupKA316TypeProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    relatedStore(elements, kKA316, rec->channel, kKA316Type, rec->value, flags);
    // The type is stored first, then the converter's own type procedure runs on the same record.
    KA316TypeProc(elements, rec, flags);
    return 1;
}

std::int32_t ModelNameProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // The written word comes from the record; the other is read as stored.
    std::array<std::uint32_t, 2> words{};
    for (std::uint32_t p = kModelName1; p <= kModelName2; ++p)
        words[p] = static_cast<std::uint32_t>(p == rec->parameter ? rec->value
                                                                  : stored(elements, rec->element, 0, p));
    char name[9] = {};
    for (std::size_t i = 0; i < 8; ++i)
        name[i] = static_cast<char>((words[i / 4] >> (24 - 8 * (i % 4))) & 0xFF);
    bool external = false;
    for (const char* model : kExternalUnitModels)
        external = external || std::equal(name, name + 8, model);
    relatedStore(elements, kKA316Host, 0, kKA316HostID, external ? 1 : 0, flags);
    return 1;
}

std::int32_t PluginProc(CElement** elements, ElemParamRec* rec, unsigned long)
{
    if (rec->parameter != kPluginTarget)
        return 1;
    // The record's channel serves as the slot number.
    if (stored(elements, kBackupDIOSlot, rec->channel, kSlotCardID) == kTargetCard) {
        rec->value = kCardTarget;
        return 1;
    }
    // Without the card, a write of the card target is refused; any other target passes.
    return rec->value == kCardTarget ? 0 : 1;
}

std::int32_t PasteFilterInProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Input side: switches 24 to 47 follow the mix pairs.
    pasteFilterRule(elements, rec, flags, kMixPair, kLastInputSideSwitch);
    return 1;
}

std::int32_t PasteFilterOutProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Output side: switches 24 to 31 follow the matrix pairs.
    pasteFilterRule(elements, rec, flags, kMatrixPair, kLastOutputSideSwitch);
    return 1;
}

std::int32_t VSCOnProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Stored first, so that the conversion sees the new switch state.
    relatedStore(elements, rec->element, rec->channel, rec->parameter, rec->value, flags);
    for (std::uint32_t e : kConvertedPatches)
        if (auto* patch = dynamic_cast<CElementVSC*>(element(elements, e)))
            patch->DataCopyAndConvert(static_cast<std::uint32_t>(flags));
    UpdatePatchAssignNumber(elements);
    return 1;
}

// Each nonzero table value stands in one channel at most.
std::int32_t VSCTableProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    // Zero is free to repeat in any number of channels.
    if (rec->value == 0)
        return 1;
    const std::uint32_t count = channels(elements, rec->element);
    for (std::uint32_t c = 0; c < count; ++c) {
        if (stored(elements, rec->element, c, rec->parameter) == rec->value) {
            // A full write, so that the cleared channel's own procedures run; the loop stops at
            // the first holder, as the rule allows only one.
            fullWrite(elements, rec->element, c, rec->parameter, 0, flags);
            break;
        }
    }
    return 1;
}
