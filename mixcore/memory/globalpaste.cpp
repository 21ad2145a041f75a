/*
 * Copies the current scene of library 0 into a buffer sized to one scene entry, together with the
 * patch, name and converter-unit record of each of the 64 inputs, and later pastes that snapshot
 * into a stored scene. Initialize must run first and allocates only in layout mode 0; Copy sets
 * m_valid, which Paste requires. Paste writes the scene through one of three deliver filters
 * (WriteScene), then for kind 0 writes the selected inputs into the input-patch and head-amp
 * entries the scene links to, and announces each change through the mixer's callbacks.
 */
#include "mixcore/memory/globalpaste.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/names/ka316lookup.h"
#include "mixcore/memory/tableglobal.h"

#include <algorithm>
#include <memory>
#include <utility>

CGlobalPaste::CGlobalPaste() = default;

// Both blocks go back to the mixer that allocated them; before Initialize m_mixer is null and
// nothing is released.
CGlobalPaste::~CGlobalPaste()
{
    if (m_mixer) {
        m_mixer->DeallocateMemory(m_buffer);
        m_mixer->DeallocateMemory(m_channelRecords);
    }
}

void CGlobalPaste::Initialize(CMixerMemory* mixer)
{
    m_mixer = mixer;
    // In any other layout mode both pointers stay null, so Copy returns kNotAvailable and m_valid
    // never becomes 1.
    if (mixer->GetLayoutMode() != 0)
        return;
    const CLibraryBase* scenes = mixer->GetLibrary(0);
    m_bufferSize = scenes ? scenes->GetDataSize() : 0;
    const std::uint32_t kind16 = MemoryLayout::kindOf(16);
    // The size is given in 4-byte words, rounded up: a 1030-byte scene takes (1030 + 3) / 4 = 258
    // words.
    m_buffer = static_cast<std::uint8_t*>(mixer->AllocateMemory((m_bufferSize + 3) / 4, 4, kind16));
    // 64 records of 28 bytes are 1792 bytes, exactly 448 words.
    void* records = mixer->AllocateMemory(kInputs * sizeof(ChannelRecord) / 4, 4, kind16);
    m_channelRecords = static_cast<ChannelRecord*>(records);
    // Value-initializes the raw storage so found, patch and the converter fields start at zero;
    // the name then starts as four space characters.
    std::uninitialized_value_construct_n(m_channelRecords, kInputs);
    for (unsigned c = 0; c < kInputs; ++c)
        m_channelRecords[c].name = 0x20202020;
}

std::int32_t CGlobalPaste::SetPasteCallbackProc(std::uint32_t mask, MemCallback callback)
{
    // Returns 0 without registering anything before Initialize.
    return m_mixer ? m_mixer->SetCallbackProc(mask, callback) : 0;
}

namespace {

constexpr std::uint32_t kPatchInInput = 125;
constexpr std::uint32_t kNameInputChannel = 132;
constexpr std::uint32_t kKA316 = 145;
constexpr std::uint32_t kSetupPreference = 146;
constexpr std::uint32_t kProtectionChannel = 14;
constexpr std::uint32_t kSetupGlobalPasteChSelIn = 154;
constexpr std::uint32_t kKA316Phantom = 29; // port + 29; also the parameter the input filter is asked for
constexpr std::uint16_t kInputPatchLibrary = 1;
constexpr std::uint16_t kHALibrary = 11;
constexpr std::uint32_t kAll = 0x1FFF;
constexpr std::uint32_t kCopied = 24, kPasted = 25;

// Indexed by the paste kind; Paste refuses kind 3 and above before WriteScene indexes this array.
const DeliverFilter kFilters[] = {mem_GlobalPasteFilterIn, mem_GlobalPasteFilterOut, mem_GlobalPasteFilterOthers};

std::int32_t readAuto(CElement** elements, std::uint32_t element, std::uint32_t channel, std::uint32_t parameter)
{
    return elements[element]->GetIndParamCore(channel, parameter, kPreviewStateAuto);
}

} // namespace

bool CGlobalPaste::ProtectionPreference() const
{
    // Only the value 1 in channel 14, parameter 0 of the preference element counts as on.
    return m_mixer->GetElement(kSetupPreference)->GetIndParamCore(kProtectionChannel, 0, kPreviewStateAuto) == 1;
}

std::int32_t CGlobalPaste::Copy()
{
    CLibraryBase* scenes = m_mixer ? m_mixer->GetLibrary(0) : nullptr;
    if (!scenes || !m_buffer || !m_channelRecords)
        return MemResult::kNotAvailable;
    // A nonzero code returns before the channel records or m_valid change.
    if (const std::int32_t code = scenes->GetCurrentData(0, 0, m_buffer, m_bufferSize, false); code != 0)
        return code;
    CElement** elements = m_mixer->GetElements();
    for (unsigned c = 0; c < kInputs; ++c) {
        ChannelRecord& r = m_channelRecords[c];
        r.patch = static_cast<std::uint16_t>(readAuto(elements, kPatchInInput, c, 0));
        r.name = static_cast<std::uint32_t>(readAuto(elements, kNameInputChannel, c, 0));
        bool found = false;
        // PasteHAEntry later skips inputs whose converter unit was not found here.
        mem_FindKA316FromInpatch(elements, r.patch, &r.ka316, &found);
        r.found = found ? 1 : 0;
    }
    m_valid = 1;
    if (m_mixer->GetCallbackEnable())
        m_mixer->Announce(kCopied, kAll, {0, 0, 1, 0});
    return MemResult::kOk;
}

std::int32_t CGlobalPaste::Paste(std::uint16_t kind, std::uint16_t scene, std::uint32_t flags)
{
    if (!m_valid)
        return MemResult::kNotAvailable;
    // Kind 3 names no filter: refused here too, where a protected scene would skip the check.
    if (kind >= 3)
        return MemResult::kOutOfRange;
    CLibraryBase* scenes = m_mixer->GetLibrary(0);
    if (!scenes)
        return MemResult::kNotAvailable;
    // Entries up to the read-only maximum are refused; if it is 0, scene 1 is the first that can
    // be pasted into.
    if (scene <= scenes->GetReadOnlyMax())
        return MemResult::kReadOnly;
    if (scene >= scenes->GetNumLibrary())
        return MemResult::kOutOfRange;
    std::int32_t result = MemResult::kOk;
    // A protected scene is not written. With the protection preference on the paste fails with
    // kProtected; with it off, only the scene data is skipped, the linked entries are still pasted
    // for kind 0 and the result stays kOk.
    const bool written = !scenes->GetProtect(scene);
    if (!written) {
        if (ProtectionPreference())
            return MemResult::kProtected;
    } else {
        if (!scenes->HasValidData(scene, false))
            return MemResult::kNotAvailable;
        if (scenes->IsReadOnly(scene))
            return MemResult::kReadOnly;
        result = WriteScene(*scenes, kind, scene, flags);
        if (result != MemResult::kOk)
            return result;
    }
    std::uint16_t patchEntry = 0, haEntry = 0;
    bool on = false;
    // Each runs whether or not the scene was written and is true only when at least one
    // ReplaceIndParam succeeded.
    const bool patchChanged = kind == 0 && PastePatchEntry(*scenes, scene);
    const bool haChanged = kind == 0 && PasteHAEntry(*scenes, scene);
    // Links hold entry + 1, so the announcements below subtract 1; a link of 5 is announced as
    // entry 4.
    scenes->GetInPatch(scene, &patchEntry, &on);
    scenes->GetHALink(scene, &haEntry, &on);
    // Code 25 carries 1 for the scene, 2 for the input-patch entry and 3 for the head-amp entry in
    // its third field.
    if (m_mixer->GetCallbackEnable()) {
        if (written)
            m_mixer->Announce(kPasted, flags, {kind, 0, 1, scene});
        if (patchChanged)
            m_mixer->Announce(kPasted, flags, {kind, 0, 2, patchEntry - 1u});
        if (haChanged)
            m_mixer->Announce(kPasted, flags, {kind, 0, 3, haEntry - 1u});
    }
    return result;
}

std::int32_t CGlobalPaste::WriteScene(CLibraryBase& scenes, std::uint16_t kind, std::uint16_t scene,
                                      std::uint32_t flags)
{
    // Points element 0's scene (or preview) image at the stored scene so the delivery and the
    // filters' reads and writes land there; a failure returns before anything needs restoring.
    CElement* element0 = m_mixer->GetElement(0);
    const std::int32_t redirected = element0->IsPreviewState() ? element0->SetPreviewAlternativeAddressForScene(scene)
                                                               : element0->SetSceneAlternativeAddressForScene(scene);
    if (redirected != MemResult::kOk)
        return redirected;
    DeliverFilter saved = nullptr;
    scenes.GetDeliverFilter(&saved);
    scenes.SetDeliverFilter(kFilters[kind]);
    const std::int32_t delivered = scenes.DeliverParamsFromBuffer(0, 0, flags, m_buffer, false);
    // The previous filter is restored at once, so later deliveries of this library are not
    // filtered for this paste.
    scenes.SetDeliverFilter(saved);
    // Undo validation and the checksum run even when the delivery returned an error, which is
    // still passed to the caller.
    scenes.ValidateStoreUndo(scene);
    scenes.ValidateEditUndo(scene);
    scenes.SetCheckSum(scene);
    // The image points back at its base, which the filters' current() also uses for the current
    // scene.
    if (element0->IsPreviewState())
        element0->SetPreviewAlternativeAddress(element0->GetPreviewBaseAddress());
    else
        element0->SetSceneAlternativeAddress(element0->GetSceneBaseAddress());
    return delivered;
}

// The entry a scene links to in a library (input patch or head amp), when it
// may be written: it exists, holds data, is not read-only and no protected
// scene holds it.
struct CGlobalPaste::LinkedEntry {
    CLibraryBase* library = nullptr;
    std::uint16_t entry = 0;
    std::uint16_t channels = 0; // the inputs to paste
};

// Returns an empty record, with a null library, for no link, a protected holder, missing data or a
// read-only entry, so the callers' loops do not run.
CGlobalPaste::LinkedEntry CGlobalPaste::WritableLinked(CLibraryBase& scenes, std::uint16_t scene,
                                                       std::uint16_t kind)
{
    std::uint16_t number = 0;
    bool on = false;
    const std::int32_t found = kind == kInputPatchLibrary ? scenes.GetInPatch(scene, &number, &on)
                                                          : scenes.GetHALink(scene, &number, &on);
    CLibraryBase* library = m_mixer->GetLibrary(kind);
    CElement** elements = m_mixer->GetElements();
    // number is still in stored form (entry + 1), the form CheckLinked compares against.
    if (found != MemResult::kOk || number == 0 || !library || CheckLinkedLibraryProtection(elements, kind, number))
        return {};
    const auto entry = static_cast<std::uint16_t>(number - 1);
    if (!library->HasValidData(entry, false) || library->IsReadOnly(entry))
        return {};
    // Capped at kInputs so the record array is never read past its end; both libraries use the
    // input patch element's channel count.
    const auto channels = static_cast<std::uint16_t>(std::min<std::uint32_t>(elements[kPatchInInput]->GetChannels(), kInputs));
    return {library, entry, channels};
}

bool CGlobalPaste::PastePatchEntry(CLibraryBase& scenes, std::uint16_t scene)
{
    const LinkedEntry linked = WritableLinked(scenes, scene, kInputPatchLibrary);
    CElement** elements = m_mixer->GetElements();
    bool changed = false;
    for (std::uint16_t c = 0; linked.library && c < linked.channels; ++c) {
        // Only inputs switched on in the global paste input selection are written.
        if (readAuto(elements, kSetupGlobalPasteChSelIn, c, 0) == 0)
            continue;
        const ChannelRecord& r = m_channelRecords[c];
        // The input filter gates patch and name by its own switches, without any channel
        // selection.
        if (mem_GlobalPasteFilterIn(elements, kPatchInInput, 0, c, 0))
            changed |= linked.library->ReplaceIndParam(linked.entry, kPatchInInput, 0, c, r.patch) == MemResult::kOk;
        if (mem_GlobalPasteFilterIn(elements, kNameInputChannel, 0, c, 0))
            changed |= linked.library->ReplaceIndParam(linked.entry, kNameInputChannel, 0, c,
                                                       static_cast<std::int32_t>(r.name)) == MemResult::kOk;
    }
    return changed;
}

bool CGlobalPaste::PasteHAEntry(CLibraryBase& scenes, std::uint16_t scene)
{
    const LinkedEntry linked = WritableLinked(scenes, scene, kHALibrary);
    CElement** elements = m_mixer->GetElements();
    bool changed = false;
    for (std::uint16_t c = 0; linked.library && c < linked.channels; ++c) {
        const ChannelRecord& r = m_channelRecords[c];
        // The input filter with the converter element answers only its switch, so the selection
        // and found checks here do the per-channel gating.
        if (readAuto(elements, kSetupGlobalPasteChSelIn, c, 0) == 0 || r.found != 1 ||
            !mem_GlobalPasteFilterIn(elements, kKA316, kKA316Phantom, c, 0))
            continue;
        // The unit type is not pasted.
        const std::uint32_t port = r.ka316.port;
        // Parameters sit at fixed offsets from the unit's port, with the unit as channel: port 2
        // gives gain 7, high-pass switch 15, high-pass 23 and phantom 31.
        const std::pair<std::uint32_t, std::int32_t> values[] = {
            {port + 5, r.ka316.gain},
            {port + 13, static_cast<std::int32_t>(r.ka316.hpfOn)},
            {port + 21, r.ka316.hpf},
            {port + kKA316Phantom, static_cast<std::int32_t>(r.ka316.phantom)},
        };
        for (const auto& [parameter, value] : values)
            changed |= linked.library->ReplaceIndParam(linked.entry, kKA316, parameter, r.ka316.unit, value) ==
                       MemResult::kOk;
    }
    return changed;
}

bool CGlobalPaste::CheckLinked(CElement** elements, std::uint16_t libraryKind, std::uint16_t number,
                               bool userReadOnly)
{
    // Only library kinds 1, 2 and 11 are checked, and only while the protection preference is on;
    // otherwise nothing counts as held.
    if (!ProtectionPreference() || (libraryKind != 1 && libraryKind != 2 && libraryKind != 11))
        return false;
    CLibraryBase* scenes = elements && elements[0] && elements[0]->GetMixer()
                               ? elements[0]->GetMixer()->GetLibrary(0)
                               : nullptr;
    if (!scenes)
        return false;
    // Scene 0 is skipped; the scan answers true at the first linking scene that is protected (or
    // user read-only).
    for (std::uint32_t s = 1; s < scenes->GetNumLibrary(); ++s) {
        std::uint16_t linked = 0;
        bool on = false;
        const auto entry = static_cast<std::uint16_t>(s);
        // Links are compared in stored form, entry + 1.
        if (scenes->GetLinkedLibrary(libraryKind, entry, &linked, &on) != MemResult::kOk || linked != number)
            continue;
        if (userReadOnly ? scenes->IsUserReadOnly(entry) : scenes->GetProtect(entry) != 0)
            return true;
    }
    return false;
}

bool CGlobalPaste::CheckLinkedLibraryProtection(CElement** elements, std::uint16_t libraryKind, std::uint16_t number)
{
    return CheckLinked(elements, libraryKind, number, false);
}

bool CGlobalPaste::CheckLinkedLibraryUserReadOnly(CElement** elements, std::uint16_t libraryKind,
                                                  std::uint16_t number)
{
    return CheckLinked(elements, libraryKind, number, true);
}
