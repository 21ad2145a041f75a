// The procedures of the channel, EQ, compressor and effect libraries: a
// recall onto one channel never drags its pair partner along, keeps the
// pair and gang settings of the channel and leaves the entry's stored
// links as they were.
#include "mixcore/memory/procs/libprocs_other.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/memory/procs/libprocs.h"
#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"

#include <cstring>

using namespace relid;
using namespace relaccess;

namespace {

// Parameter 0 holds the link value in every link element.
inline constexpr std::uint32_t kLink = 0;         // of the link elements
inline constexpr std::uint32_t kExtra = 0;        // of kBackupLibraryExtra
inline constexpr std::uint32_t kOutChExtra = 4;   // its channels: output channel, output EQ, compressor
inline constexpr std::uint32_t kOutEQExtra = 6;
inline constexpr std::uint32_t kCompExtra = 8;
inline constexpr std::uint32_t kEffectTitleChannel = 10; // of kBackupLibraryTitle
inline constexpr std::uint32_t kMixToStereoPan = 2;
inline constexpr std::uint32_t kEQ5Type = 23;
inline constexpr std::uint32_t kEQ8Last = 42;

// One value of the entry being recalled or stored (channel 0 of its
// record), or of the delivered image of a current-data set.
std::int32_t entryValue(CLibraryBase* lib, const LibParamRec* rec, std::uint32_t e, std::uint32_t p)
{
    // v starts at 0, so a null library, or a current-data set without a data buffer, reads as 0.
    std::int32_t v = 0;
    if (!lib)
        return 0;
    // The entry number is compared in 16 bits. kLibCurrentEntry reads from the delivered image in
    // rec->data through ExtractIndParamCore; any other number reads that stored entry. Only
    // channel 0 of the record is read.
    if (static_cast<std::uint16_t>(rec->entry) == kLibCurrentEntry) {
        if (rec->data)
            lib->ExtractIndParamCore(e, p, 0, &v, rec->data);
    } else {
        lib->ExtractIndParam(static_cast<std::uint16_t>(rec->entry), e, p, 0, &v);
    }
    return v;
}

// Mirrors entryValue: it writes into rec->data for the current-data set, or replaces the value in
// the stored entry. A null library, or a missing data buffer, writes nothing.
void setEntryValue(CLibraryBase* lib, const LibParamRec* rec, std::uint32_t e, std::uint32_t p, std::int32_t v)
{
    if (!lib)
        return;
    if (static_cast<std::uint16_t>(rec->entry) == kLibCurrentEntry) {
        if (rec->data)
            lib->InsertIndParamToBuf(e, p, 0, v, rec->data);
    } else {
        lib->ReplaceIndParam(static_cast<std::uint16_t>(rec->entry), e, p, 0, v);
    }
}

// The snapshot words in a library's extra buffer.
std::int32_t* snapshot(CLibraryBase* lib, std::uint32_t words)
{
    // The buffer must hold `words` 32-bit values; for example, 5 words need 20 bytes. A missing
    // library or a smaller buffer gives nullptr, and the pre- and post-recall procedures then
    // return without doing anything.
    if (!lib || lib->GetExtraBufferSize() < words * sizeof(std::int32_t))
        return nullptr;
    return static_cast<std::int32_t*>(lib->GetExtraBufferAddr());
}

// A link whose current value is off or differs from the entry's is broken
// before the delivery; the entry's value is kept in the snapshot.
void breakLink(CElement** elements, CLibraryBase* lib, const LibParamRec* rec, std::uint32_t linkElement,
               std::uint32_t c, unsigned long flags, std::int32_t& keep)
{
    // keep always receives the entry's value, even when the link is left alone, so restoreLink can
    // put it back. For example, current 2 and entry 2 leave the link as it is. Current 2 and entry
    // 3 zero both the element and the entry, with keep = 3.
    keep = entryValue(lib, rec, linkElement, kLink);
    const std::int32_t current = stored(elements, linkElement, c, kLink);
    if (current == 0 || current != keep) {
        relatedStore(elements, linkElement, c, kLink, 0, flags);
        setEntryValue(lib, rec, linkElement, kLink, 0);
    }
}

void restoreLink(CElement** elements, CLibraryBase* lib, const LibParamRec* rec, std::uint32_t linkElement,
                 std::uint32_t c, unsigned long flags, std::int32_t stored)
{
    // The kept value goes back into the entry first, then into the element through relatedStore.
    setEntryValue(lib, rec, linkElement, kLink, stored);
    relatedStore(elements, linkElement, c, kLink, stored, flags);
}

void copyElement(CElement** elements, std::uint32_t from, std::uint32_t to, unsigned long flags)
{
    // Only the overlap is copied. A source of 8 channels and a target of 4 fills channels 0 to 3.
    // Stored values are written with SetIndParam and the given flags. If either element is
    // missing, nothing is copied.
    CElement* target = element(elements, to);
    const CElement* source = element(elements, from);
    if (!target || !source)
        return;
    for (std::uint32_t c = 0; c < source->GetChannels() && c < target->GetChannels(); ++c)
        for (std::uint32_t p = 0; p < source->GetNumParams() && p < target->GetNumParams(); ++p)
            target->SetIndParam(c, p, stored(elements, from, c, p), static_cast<std::uint32_t>(flags));
}

// The elements of an output channel variant.
struct OutputElements {
    std::uint32_t delay;
    std::uint32_t compLink;
    std::uint32_t eqLink;
};

// Variant 0 gives the mix elements, 1 the matrix elements and 2 the stereo elements. Any other
// variant gives nullptr, and the output-channel procedures then return at once.
const OutputElements* outputElements(std::uint16_t variant)
{
    static constexpr OutputElements kVariants[3] = {
        {kMixDelay, kMixCompLink, kMixEQLink},
        {kMatrixDelay, kMatrixCompLink, kMatrixEQLink},
        {kStereoDelay, kStereoCompLink, kStereoEQLink},
    };
    return variant < 3 ? &kVariants[variant] : nullptr;
}

// Copies the four title words kTitle1 to kTitle1+3 from channel 10 of kBackupLibraryTitle into the
// effect unit's channel. `dirty` selects SetIndParamAndDirty. A unit beyond the effect's channel
// count is ignored.
void copyEffectTitle(CElement** elements, std::uint32_t unit, unsigned long flags, bool dirty)
{
    CElement* effect = element(elements, kEffect);
    if (!effect || unit >= effect->GetChannels())
        return;
    for (std::uint32_t p = kTitle1; p <= kTitle1 + 3; ++p) {
        const std::int32_t v = stored(elements, kBackupLibraryTitle, kEffectTitleChannel, p);
        if (dirty)
            effect->SetIndParamAndDirty(unit, p, v, static_cast<std::uint32_t>(flags));
        else
            effect->SetIndParam(unit, p, v, static_cast<std::uint32_t>(flags));
    }
}

} // namespace

// ---------------------------------------------------------------- input channel

std::int32_t InChPreStoreProc(CElement** elements, LibParamRec*, unsigned long flags)
{
    // Each pair of elements is copied channel by channel. copyElement skips any pair in which
    // either element is missing from the table.
    copyElement(elements, kSceneSurroundMode, kBackupSurroundMode, flags);
    copyElement(elements, kMixPair, kBackupMixPair, flags);
    copyElement(elements, kMixType, kBackupMixType, flags);
    copyElement(elements, kSetupSurrBusGroup, kBackupSurrBusGroup, flags);
    copyElement(elements, kSetupSurrBusAssign, kBackupSurrBusAssign, flags);
    return 0;
}

std::int32_t InChPreRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool)
{
    CLibraryBase* lib = ProcLibrary(elements, LibKind::kInputChannel);
    // Snapshot layout: s[0] pan mode, s[1] attenuator gang, s[2] delay gang, s[3] compressor link,
    // s[4] EQ link. rec->bank is the channel. InChPostRecallProc makes the same buffer and range
    // checks, so it restores only what was saved here.
    std::int32_t* s = snapshot(lib, 5);
    const std::uint32_t c = rec->bank;
    if (!s || c >= channels(elements, kInputPan))
        return 0;
    s[0] = stored(elements, kInputPan, c, kPanMode);
    s[1] = stored(elements, kInputAttenuator, c, kAttGang);
    s[2] = stored(elements, kInputDelay, c, kDelayGang);
    // These three stay 0 during the delivery. InChPostRecallProc writes s[0] to s[2] back.
    relatedStore(elements, kInputPan, c, kPanMode, 0, flags);
    relatedStore(elements, kInputAttenuator, c, kAttGang, 0, flags);
    relatedStore(elements, kInputDelay, c, kDelayGang, 0, flags);
    breakLink(elements, lib, rec, kInputCompLink, c, flags, s[3]);
    breakLink(elements, lib, rec, kInputEQLink, c, flags, s[4]);
    return 0;
}

std::int32_t InChPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool)
{
    CLibraryBase* lib = ProcLibrary(elements, LibKind::kInputChannel);
    const std::int32_t* s = snapshot(lib, 5);
    const std::uint32_t c = rec->bank;
    if (!s || c >= channels(elements, kInputPan))
        return 0;
    relatedStore(elements, kInputPan, c, kPanMode, s[0], flags);
    relatedStore(elements, kInputAttenuator, c, kAttGang, s[1], flags);
    relatedStore(elements, kInputDelay, c, kDelayGang, s[2], flags);
    // The following adjustments are made only when the entry number is 0.
    if (rec->entry == 0) {
        // Channel 20 of kSetupPreference set to 1 puts the recalled channel's fader at
        // kNominalLevel.
        if (stored(elements, kSetupPreference, 20, kPreference) == 1)
            relatedStore(elements, kInputFader, c, kFader, kNominalLevel, flags);
        // For a paired channel, even = c & ~1 and the partner is c ^ 1; for c = 5 both give
        // channel 4. Both pan modes are zeroed before the pans are written. The even channel is
        // then set to its pan minimum and the odd one to its maximum. Finally both modes take
        // s[0].
        if (stored(elements, kInputPair, c, kPair) == 1) {
            const std::uint32_t even = c & ~1u;
            relatedStore(elements, kInputPan, c, kPanMode, 0, flags);
            relatedStore(elements, kInputPan, c ^ 1u, kPanMode, 0, flags);
            if (const CElement* pan = element(elements, kInputPan)) {
                relatedStore(elements, kInputPan, even, kChannelPan, pan->GetIndParamMin(kChannelPan, even), flags);
                relatedStore(elements, kInputPan, even + 1, kChannelPan, pan->GetIndParamMax(kChannelPan, even + 1),
                             flags);
            }
            relatedStore(elements, kInputPan, c, kPanMode, s[0], flags);
            relatedStore(elements, kInputPan, c ^ 1u, kPanMode, s[0], flags);
        }
        // For every mix whose kMixTypeFix is 1, this channel's send-on to that mix is turned off.
        // For mix j = 2, that is parameter kMixSendOn + 2 * kMixSendStride.
        for (std::uint32_t j = 0; j < channels(elements, kMixType); ++j)
            if (stored(elements, kMixType, j, kMixTypeFix) == 1)
                relatedStore(elements, kInputToMix, c, kMixSendOn + kMixSendStride * j, 0, flags);
    }
    // The links are restored last, after the entry-0 changes above.
    restoreLink(elements, lib, rec, kInputCompLink, c, flags, s[3]);
    restoreLink(elements, lib, rec, kInputEQLink, c, flags, s[4]);
    return 0;
}

// ---------------------------------------------------------------- output channel

std::int32_t OutChPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags)
{
    // The recalled variant (0 mix, 1 matrix, 2 stereo, as in outputElements) is recorded in
    // channel 4 of kBackupLibraryExtra.
    if (CElement* extra = element(elements, kBackupLibraryExtra))
        extra->SetIndParam(kOutChExtra, kExtra, rec->variant, static_cast<std::uint32_t>(flags));
    copyElement(elements, kMatrixPair, kBackupMatrixPair, flags);
    return 0;
}

std::int32_t OutChPreRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool)
{
    // Snapshot layout: s[0] delay gang, s[1] compressor link, s[2] EQ link. The channel is checked
    // against the variant's delay element.
    const OutputElements* out = outputElements(rec->variant);
    CLibraryBase* lib = ProcLibrary(elements, LibKind::kOutputChannel);
    std::int32_t* s = snapshot(lib, 3);
    const std::uint32_t c = rec->bank;
    if (!out || !s || c >= channels(elements, out->delay))
        return 0;
    s[0] = stored(elements, out->delay, c, kDelayGang);
    relatedStore(elements, out->delay, c, kDelayGang, 0, flags);
    breakLink(elements, lib, rec, out->compLink, c, flags, s[1]);
    breakLink(elements, lib, rec, out->eqLink, c, flags, s[2]);
    return 0;
}

std::int32_t OutChPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool)
{
    const OutputElements* out = outputElements(rec->variant);
    CLibraryBase* lib = ProcLibrary(elements, LibKind::kOutputChannel);
    const std::int32_t* s = snapshot(lib, 3);
    const std::uint32_t c = rec->bank;
    if (!out || !s || c >= channels(elements, out->delay))
        return 0;
    relatedStore(elements, out->delay, c, kDelayGang, s[0], flags);
    // The entry's link values are restored first. The mix pans come next, and the element links
    // are written last.
    setEntryValue(lib, rec, out->compLink, kLink, s[1]);
    setEntryValue(lib, rec, out->eqLink, kLink, s[2]);
    // Only for a paired mix recalled from entry 0. The even channel's stereo pan goes to -63 and
    // the odd one's to 63; for example, c = 3 sets channel 2 to -63 and channel 3 to 63.
    if (rec->variant == 0 && rec->entry == 0 && stored(elements, kMixPair, c, kPair) != 0) {
        const std::uint32_t even = c & ~1u;
        relatedStore(elements, kMixToStereo, even, kMixToStereoPan, -63, flags);
        relatedStore(elements, kMixToStereo, even + 1, kMixToStereoPan, 63, flags);
    }
    relatedStore(elements, out->compLink, c, kLink, s[1], flags);
    relatedStore(elements, out->eqLink, c, kLink, s[2], flags);
    return 0;
}

// ---------------------------------------------------------------- output EQ, compressor

std::int32_t OutEQPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags)
{
    // Channel 6 of kBackupLibraryExtra records the output EQ's variant.
    if (CElement* extra = element(elements, kBackupLibraryExtra))
        extra->SetIndParam(kOutEQExtra, kExtra, rec->variant, static_cast<std::uint32_t>(flags));
    return 0;
}

std::int32_t CompPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags)
{
    // Channel 8 of kBackupLibraryExtra records the compressor's variant.
    if (CElement* extra = element(elements, kBackupLibraryExtra))
        extra->SetIndParam(kCompExtra, kExtra, rec->variant, static_cast<std::uint32_t>(flags));
    return 0;
}

// A four-band record recalled into an eight-band EQ: bands 5 to 8 take their defaults.
std::int32_t OutEQPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool undo, bool recall)
{
    // The procedure returns for a current-data set, for undo, when the target variant is 1, and
    // when the stored variant is not 1. It therefore acts only when a variant-1 entry is recalled
    // into variant 0, 2 or 3.
    if (isCurrentDataSet(rec, recall) || undo || rec->variant == 1 || rec->storedVariant != 1)
        return 0;
    // Variant 0 selects kMixEQ, 2 selects kStereoEQ and 3 selects kPEQ. Any other variant gives 0,
    // and nothing is written.
    const std::uint32_t eq = rec->variant == 0 ? kMixEQ : rec->variant == 2 ? kStereoEQ : rec->variant == 3 ? kPEQ : 0;
    CElement* x = eq ? element(elements, eq) : nullptr;
    if (!x || rec->bank >= x->GetChannels())
        return 0;
    // Parameters 23 to 42 are clipped to the element's parameter count. Each is set to its default
    // on the bank's channel and marked dirty.
    for (std::uint32_t p = kEQ5Type; p <= kEQ8Last && p < x->GetNumParams(); ++p)
        x->SetIndParamAndDirty(rec->bank, p, x->GetIndParamDefault(rec->bank, p), static_cast<std::uint32_t>(flags));
    return 0;
}

// ---------------------------------------------------------------- effect

std::int32_t EffectPreStoreProc(CElement** elements, LibParamRec* rec, unsigned long flags)
{
    // When a stored entry is written, the effect unit's title is set from the backup title without
    // marking it dirty. The current-data set is skipped.
    if (static_cast<std::uint16_t>(rec->entry) != kLibCurrentEntry)
        copyEffectTitle(elements, rec->bank, flags, false);
    return 0;
}

std::int32_t EffectPostRecallProc(CElement** elements, LibParamRec* rec, unsigned long flags, bool, bool recall)
{
    // After every recall except a current-data set, the title is copied the same way but marked
    // dirty.
    if (!isCurrentDataSet(rec, recall))
        copyEffectTitle(elements, rec->bank, flags, true);
    return 0;
}
