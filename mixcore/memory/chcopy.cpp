/*
 * Copies and pastes one channel, or a channel pair, of a console channel kind through two buffers,
 * one for each side of the pair, and moves input channels by chaining such copies and pastes. Copy
 * collects the channel's library parameters into slot channel & 1, and its partner into the other
 * slot. It also keeps extra state: input patch, KA316 head amp settings, names, mix sends and
 * pans, and the pair links. Paste delivers the buffers back through the library's deliver filter
 * and sets the pair links and gangs before and after that delivery. ChMove keeps the moving
 * channel in this object and shifts the channels in between through a second CChCopy taken from
 * the memory. Initialize must run first, because every other method reads through m_mixer.
 */
#include "mixcore/memory/chcopy.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/names/ka316lookup.h"
#include "mixcore/memory/pastefilters.h"
#include "mixcore/memory/procs/related_patch.h"
#include "mixcore/memory/stackedcallback.h"

#include <mixcore/memory/data/elementids.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace ElementId;

// One row of the channel kinds.
struct CChCopy::KindRow {
    // Number of channels of the kind; Copy and Paste answer kOutOfRange for any channel at or past
    // it.
    std::uint32_t channels;
    // Library number passed to GetLibrary; the input kind uses 3 and the three output kinds share
    // 4.
    std::uint32_t library;
    // Library variant switched on for the collect or deliver and then restored; the output kinds
    // use 0 to 2 in library 4.
    std::uint16_t column;
    // Read at parameter 0: non-zero means the channel is paired with channel ^ 1.
    std::uint32_t pairElement;
    std::uint32_t nameElement;
    bool input;
    // Used both as the library's deliver filter during Paste and as a gate for single writes of
    // pair data, sends and move extras.
    DeliverFilter filter;
    std::uint32_t onElement;
    // After a paste, receives the active state of onElement for each pasted channel.
    std::uint32_t heardOnElement;
    std::uint32_t compPairElement;
    std::uint32_t delayElement;
};

namespace {

// Parameters of the pair state.
constexpr std::uint32_t kPair = 0;
// Parameter numbers, grouped by the element named at the end of each line; Read and SetRelated
// take them as their third argument.
constexpr std::uint32_t kPanMode = 0, kChannelPan = 1;   // kInputPan
constexpr std::uint32_t kAttGang = 0, kAtt = 1;          // kInputAttenuator
constexpr std::uint32_t kDelayGang = 1, kDelayTime = 2;  // the delay elements
constexpr std::uint32_t kMSDecodeOn = 0, kSGain = 1;     // kInputMS
constexpr std::uint32_t kSurroundLink = 1, kSurroundPattLink = 2; // kInputSurround
constexpr std::uint32_t kMixTypeFix = 0;                 // kMixType
constexpr std::uint32_t kFixedMixPan = 1, kFollowPan = 2; // kInputToMix

// The values a move carries, by element and parameter.
struct ValueAddress {
    std::uint32_t element, parameter;
};
// Read by CopyMoveExtras and written back by PasteMoveExtras, index by index in this order.
constexpr ValueAddress kMoveValueAddresses[] = {
    {kSceneRecallSafeIn, 0}, {kSceneRecallSafeIn, 1}, {kSetupRecallSafeIn, 0}, {kSetupRecallSafeIn, 1},
    {kSetupTrackingRecallIn, 0}, {kSetupTrackingRecallIn, 1}, {kSetupSoloSafeInput, 0}, {kMuteSafeInput, 0},
    {kInputGate, 2}, {kInputComp, 2}, {kPatchInInsertInput, 0},
};
// Indexes 8 and 9 of the table, kInputGate and kInputComp parameter 2. On paste, a stored value
// above 5 there is written as 0, so 7 becomes 0 and 5 stays 5.
constexpr unsigned kFirstKeyIn = 8, kLastKeyIn = 9;
constexpr std::int32_t kLargestKeyIn = 5;

// An output patch point that names an input channel as base + channel.
struct SourcePoint {
    std::uint32_t element, channel, parameter;
    std::int32_t base;
};

// Insert outs (93 + channel) and direct outs (37 + channel) of the output
// sources, and the insert outs as effect (25 + channel) and graphic EQ
// (1 + channel) inputs.
const std::vector<SourcePoint>& sourcePoints(CMixerMemory* mixer)
{
    // Built once, from the mixer of the first call. There is one entry for each parameter of each
    // channel of each family element, so a point whose value equals base + channel routes from
    // that input channel.
    static const std::vector<SourcePoint> points = [mixer] {
        struct Family {
            std::uint32_t element;
            std::int32_t base;
        };
        const Family families[] = {{kPatchInOMNIOutSrc, 93}, {kPatchInOMNIOutSrc, 37}, {kPatchInSlotOutSrc, 93},
                                   {kPatchInSlotOutSrc, 37}, {kPatchInD2trSrc, 93},    {kPatchInD2trSrc, 37},
                                   {kPatchInEffectSrc, 25},  {kPatchInGEQSrc, 1}};
        std::vector<SourcePoint> out;
        for (const Family& f : families) {
            const CElement* e = mixer->GetElement(f.element);
            for (std::uint32_t c = 0; c < e->GetChannels(); ++c)
                for (std::uint32_t p = 0; p < e->GetNumParams(); ++p)
                    out.push_back({f.element, c, p, f.base});
        }
        return out;
    }();
    return points;
}

// Flags of the pair state's second byte.
constexpr std::uint8_t kWasPaired = 0x80, kAttGangFlag = 0x40, kGatePairFlag = 0x20, kCompPairFlag = 0x10,
                       kSurroundLinkFlag = 0x08, kMixTypeFixFlag = 0x04, kDelayGangFlag = 0x02,
                       kMSDecodeFlag = 0x01;

} // namespace

CChCopy::CChCopy() = default;

CChCopy::~CChCopy()
{
    // An object that was never initialized has no mixer and frees nothing.
    if (!m_mixer)
        return;
    // Returns the buffer, send and pan blocks of both slots to the memory that allocated them.
    for (unsigned i = 0; i < 2; ++i) {
        m_mixer->DeallocateMemory(m_buffers[i]);
        m_mixer->DeallocateMemory(m_sends[i]);
        m_mixer->DeallocateMemory(m_pans[i]);
    }
}

void CChCopy::Initialize(CMixerMemory* mixer, bool allocate)
{
    m_mixer = mixer;
    const CLibraryBase* inputs = mixer->GetLibrary(3);
    const CLibraryBase* outputs = mixer->GetLibrary(4);
    // One buffer must hold a channel of either library, so the larger data size is taken; a
    // missing library counts as 0.
    m_bufferSize = std::max(inputs ? inputs->GetDataSize() : 0u, outputs ? outputs->GetDataSize() : 0u);
    if (!allocate || mixer->GetLayoutMode() == 0) {
        const std::uint32_t kind16 = MemoryLayout::kindOf(16);
        for (unsigned i = 0; i < 2; ++i) {
            // The size is given in 4-byte words, rounded up: a 10-byte buffer asks for 3 words, a
            // 12-byte one also for 3.
            m_buffers[i] = static_cast<std::uint8_t*>(mixer->AllocateMemory((m_bufferSize + 3) / 4, 4, kind16));
            void* sends = mixer->AllocateMemory(kInputs * sizeof(SendRecord) / 4, 4, kind16);
            m_sends[i] = static_cast<SendRecord*>(sends);
            // Value construction zeroes every send record and pan in the new block.
            std::uninitialized_value_construct_n(m_sends[i], kInputs);
            void* pans = mixer->AllocateMemory(kInputs, 2, kind16);
            m_pans[i] = static_cast<std::int16_t*>(pans);
            std::uninitialized_value_construct_n(m_pans[i], kInputs);
        }
    }
    // A fresh object is not in a move, so Announce is not held back.
    m_isMoving = 0;
}

std::int32_t CChCopy::SetPasteCallbackProc(std::uint32_t mask, MemCallback callback)
{
    return m_mixer ? m_mixer->SetCallbackProc(mask, callback) : 0;
}

const CChCopy::KindRow* CChCopy::Row(std::uint16_t kind)
{
    // Row index is the kind: 0 input channels, 1 mix buses, 2 matrices, 3 stereo outs.
    static const KindRow rows[4] = {
        {64, 3, 0, kInputPair, kNameInputChannel, true, mem_PasteFilterIn, kInputOn, kBackupActiveInputOn,
         kInputCompPair, kInputDelay},
        {24, 4, 0, kMixPair, kNameMixModule, false, mem_PasteFilterOut, kMixOn, kBackupActiveMixOn, kMixCompPair,
         kMixDelay},
        {8, 4, 1, kMatrixPair, kNameMatrixModule, false, mem_PasteFilterOut, kMatrixOn, kBackupActiveMatrixOn,
         kMatrixCompPair, kMatrixDelay},
        {4, 4, 2, kStereoPair, kNameStereoOutModule, false, mem_PasteFilterOut, kStereoOn, kBackupActiveStereoOn,
         kStereoCompPair, kStereoDelay},
    };
    // Any other kind gives null, which Copy and Paste answer with kOutOfRange.
    return kind < 4 ? &rows[kind] : nullptr;
}

std::int32_t CChCopy::Read(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter) const
{
    // Every read in this file goes through here, with the automatic preview state.
    return m_mixer->GetElement(element)->GetIndParamCore(channel, parameter, kPreviewStateAuto);
}

void CChCopy::SetRelated(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                         std::uint32_t flags) const
{
    m_mixer->GetElement(element)->SetRelatedParam(element, channel, parameter, value, flags);
}

// Writes one value to the channel and to its partner channel ^ 1 (4 pairs with 5, 5 with 4).
// Nothing is written when the kind's filter refuses that element and parameter for the channel,
// unless noFilter skips the check.
void CChCopy::SetPairData(const KindRow& row, std::uint32_t element, std::uint32_t parameter, std::uint32_t channel,
                          std::int32_t value, std::uint32_t flags, bool noFilter) const
{
    if (!noFilter && !row.filter(m_mixer->GetElements(), element, parameter, channel, 0))
        return;
    SetRelated(element, channel, parameter, value, flags);
    SetRelated(element, channel ^ 1u, parameter, value, flags);
}

void CChCopy::Announce(std::uint32_t kind, std::uint32_t mask, std::uint32_t a, std::uint32_t b) const
{
    // Held back while m_isMoving is set, so a move's steps raise no copy or paste announcements;
    // ChMove announces kChannelMove once at the end.
    if (m_mixer->GetCallbackEnable() && !m_isMoving)
        m_mixer->Announce(kind, mask, {a, b, 0, 0});
}

void CChCopy::ReadPairState(const KindRow& row, std::uint32_t channel)
{
    // Keeps only the kWasPaired bit already in byte 1. Byte 0 then holds the pan mode, byte 1 the
    // link flags, byte 2 the S gain and byte 3 the surround pattern link.
    std::uint8_t flags = m_pairState[1] & kWasPaired;
    if (row.input) {
        m_pairState[0] = static_cast<std::uint8_t>(Read(kInputPan, channel, kPanMode));
        if (Read(kInputAttenuator, channel, kAttGang))
            flags |= kAttGangFlag;
        if (Read(kInputGatePair, channel, kPair))
            flags |= kGatePairFlag;
        if (Read(kInputSurround, channel, kSurroundLink))
            flags |= kSurroundLinkFlag;
        if (Read(kInputMS, channel, kMSDecodeOn))
            flags |= kMSDecodeFlag;
        m_pairState[2] = static_cast<std::uint8_t>(Read(kInputMS, channel, kSGain));
        m_pairState[3] = static_cast<std::uint8_t>(Read(kInputSurround, channel, kSurroundPattLink));
    } else {
        // Output kinds have no pan, M/S or surround state; of their flags, only mix buses have the
        // fix-type one.
        m_pairState[0] = m_pairState[2] = m_pairState[3] = 0;
        if (row.pairElement == kMixPair && Read(kMixType, channel, kMixTypeFix))
            flags |= kMixTypeFixFlag;
    }
    if (Read(row.compPairElement, channel, kPair))
        flags |= kCompPairFlag;
    if (Read(row.delayElement, channel, kDelayGang))
        flags |= kDelayGangFlag;
    m_pairState[1] = flags;
}

std::int32_t CChCopy::Copy(std::uint16_t kind, std::uint16_t channel, bool both)
{
    const KindRow* row = Row(kind);
    // Both buffers must exist; Initialize leaves them unallocated when allocate is set and the
    // layout mode is non-zero.
    if (!row || channel >= row->channels || !m_buffers[0] || !m_buffers[1])
        return MemResult::kOutOfRange;
    CLibraryBase* library = m_mixer->GetLibrary(row->library);
    if (!library)
        return MemResult::kNotAvailable;
    const bool paired = Read(row->pairElement, channel, 0) != 0;
    const bool withPartner = paired || both;
    // The slot is the channel's side of the pair: copying channel 5 puts it into buffer 1 and its
    // partner 4 into buffer 0.
    const std::uint32_t slot = channel & 1u;
    const std::uint32_t partner = channel ^ 1u;
    // Invalid until the whole copy has succeeded, so a failed copy leaves nothing to paste.
    m_valid = 0;
    std::memset(m_buffers[0], 0, m_bufferSize);
    std::memset(m_buffers[1], 0, m_bufferSize);

    const std::uint16_t variant = library->GetVariant();
    library->SetVariant(row->column);
    std::int32_t result = library->CollectParamsToBuffer(row->column, channel, m_buffers[slot], false);
    if (result == MemResult::kOk) {
        // Without a pair or the both flag, the channel's own data fills both buffers, so a later
        // pair paste gives both halves the same settings.
        if (withPartner)
            result = library->CollectParamsToBuffer(row->column, static_cast<std::uint16_t>(partner),
                                                    m_buffers[slot ^ 1u], false);
        else
            std::memcpy(m_buffers[slot ^ 1u], m_buffers[slot], m_bufferSize);
    }
    // The previous variant is restored whatever the collect returned.
    library->SetVariant(variant);

    // The partner counts only when it was collected; otherwise every extra of the second slot also
    // comes from the channel itself.
    const std::uint32_t other = withPartner ? partner : channel;
    CElement** elements = m_mixer->GetElements();
    if (row->input) {
        for (std::uint32_t s = 0; s < 2; ++s) {
            const std::uint32_t from = s == slot ? channel : other;
            m_patches[s] = static_cast<std::uint16_t>(Read(kPatchInInput, from, 0));
            bool found = false;
            mem_FindKA316FromInpatch(elements, m_patches[s], &m_ka316[s], &found);
            m_ka316Found[s] = found ? 1 : 0;
        }
    }
    // Mix bus sends: bus b's on, position and level for each input sit at kInputToMix parameters
    // 3b+3 to 3b+5, so bus 2 uses 9, 10 and 11. The pan is one per bus pair, at b / 2.
    if (kind == 1) {
        for (std::uint32_t s = 0; s < 2; ++s) {
            const std::uint32_t bus = s == slot ? channel : other;
            for (std::uint32_t i = 0; i < kInputs; ++i) {
                m_sends[s][i].on = Read(kInputToMix, i, 3 * bus + 3) ? 1 : 0;
                m_sends[s][i].position = static_cast<std::uint8_t>(Read(kInputToMix, i, 3 * bus + 4));
                m_sends[s][i].level = static_cast<std::uint16_t>(Read(kInputToMix, i, 3 * bus + 5));
                m_pans[s][i] = static_cast<std::int16_t>(Read(kInputToMixPan, i, bus / 2));
            }
        }
    }
    for (std::uint32_t s = 0; s < 2; ++s)
        m_names[s] = static_cast<std::uint32_t>(Read(row->nameElement, s == slot ? channel : other, 0));
    // Only a move keeps these extras, because only PasteMoveExtras writes them back.
    if (row->input && m_isMoving)
        for (std::uint32_t s = 0; s < 2; ++s)
            CopyMoveExtras(s, s == slot ? channel : other);

    // Cleared first, so ReadPairState carries over no kWasPaired bit from an earlier copy.
    m_pairState[1] = 0;
    if (withPartner)
        ReadPairState(*row, channel);
    else
        m_pairState[0] = m_pairState[1] = m_pairState[2] = m_pairState[3] = 0;

    if (result == MemResult::kOk) {
        m_valid = 1;
        // kWasPaired means the source itself was paired, not only copied with both set.
        if (paired)
            m_pairState[1] |= kWasPaired;
        m_pairChannels[slot] = channel;
        m_pairChannels[slot ^ 1u] = static_cast<std::uint16_t>(partner);
        m_kind = kind;
        m_channel = channel;
        m_modeWord = static_cast<std::uint16_t>(m_mixer->GetLayoutMode());
        Announce(CallbackKind::kChannelCopy, 0x1FFF, kind, channel);
    }
    return result;
}

std::int32_t CChCopy::Paste(std::uint16_t kind, std::uint16_t channel, std::uint32_t flags, bool noFilter,
                            bool pairMode)
{
    // Needs a valid copy of the same kind; the destination channel may differ from the copied one.
    if (!m_valid)
        return MemResult::kNotAvailable;
    if (kind != m_kind)
        return MemResult::kDifferentKind;
    const KindRow* row = Row(kind);
    if (!row || channel >= row->channels)
        return MemResult::kOutOfRange;
    CLibraryBase* library = m_mixer->GetLibrary(row->library);
    if (!library)
        return MemResult::kNotAvailable;
    CElement** elements = m_mixer->GetElements();
    const bool paired = Read(row->pairElement, channel, 0) != 0;
    const std::uint32_t partner = channel ^ 1u;
    const std::uint32_t slot = channel & 1u;
    const bool copyPaired = (m_pairState[1] & kWasPaired) != 0;
    // pairCase copies the pair links: the source and destination are both paired, or pairMode asks
    // for it. Otherwise only the destination's own links are kept.
    const bool pairCase = (copyPaired && paired) || pairMode;
    const std::uint8_t state = m_pairState[1];

    // Pair links before the delivery: the copied links on a paired
    // destination, else the destination's gangs opened for the delivery.
    std::int32_t panMode = 0, attGang = 0, delayGang = 0, partnerAtt = 0, partnerDelay = 0;
    if (pairCase) {
        if (row->input) {
            // Pan mode, attenuator gang and delay gang are set to 0 on both channels here and get
            // their copied values only after the delivery. The backup pan records the mode read at
            // each of the two points.
            SetPairData(*row, kInputPan, kPanMode, channel, 0, flags, noFilter);
            SetRelated(kBackupInputPan, channel, 0, Read(kInputPan, channel, kPanMode), flags);
            SetRelated(kBackupInputPan, partner, 0, Read(kInputPan, partner, kPanMode), flags);
            SetPairData(*row, kInputAttenuator, kAttGang, channel, 0, flags, noFilter);
            SetPairData(*row, kInputDelay, kDelayGang, channel, 0, flags, noFilter);
            SetPairData(*row, kInputSurround, kSurroundLink, channel, (state & kSurroundLinkFlag) ? 1 : 0, flags,
                        noFilter);
            SetPairData(*row, kInputGatePair, kPair, channel, (state & kGatePairFlag) ? 1 : 0, flags, noFilter);
            SetPairData(*row, kInputCompPair, kPair, channel, (state & kCompPairFlag) ? 1 : 0, flags, noFilter);
            SetPairData(*row, kInputMS, kMSDecodeOn, channel, (state & kMSDecodeFlag) ? 1 : 0, flags, noFilter);
            SetPairData(*row, kInputMS, kSGain, channel, m_pairState[2], flags, noFilter);
            SetPairData(*row, kInputSurround, kSurroundPattLink, channel, m_pairState[3], flags, noFilter);
        } else {
            SetPairData(*row, row->delayElement, kDelayGang, channel, 0, flags, noFilter);
            SetPairData(*row, row->compPairElement, kPair, channel, (state & kCompPairFlag) ? 1 : 0, flags,
                        noFilter);
            if (kind == 1)
                SetPairData(*row, kMixType, kMixTypeFix, channel, (state & kMixTypeFixFlag) ? 1 : 0, flags,
                            noFilter);
        }
    } else if (row->input) {
        // Outside a pair paste, the destination's pan mode and gangs are saved and set to 0 around
        // the delivery, then written back with the partner's attenuator and delay time read here.
        panMode = Read(kInputPan, channel, kPanMode);
        attGang = Read(kInputAttenuator, channel, kAttGang);
        delayGang = Read(kInputDelay, channel, kDelayGang);
        // A pan mode of 3 is left untouched; after the delivery, the channel's pan is copied onto
        // the partner.
        if (panMode != 3)
            for (std::uint32_t c : {std::uint32_t(channel), partner})
                SetRelated(kInputPan, c, kPanMode, 0, flags);
        for (std::uint32_t c : {std::uint32_t(channel), partner}) {
            if (attGang)
                SetRelated(kInputAttenuator, c, kAttGang, 0, flags);
            if (delayGang)
                SetRelated(kInputDelay, c, kDelayGang, 0, flags);
        }
        partnerAtt = Read(kInputAttenuator, partner, kAtt);
        partnerDelay = Read(kInputDelay, partner, kDelayTime);
    } else {
        delayGang = Read(row->delayElement, channel, kDelayGang);
        for (std::uint32_t c : {std::uint32_t(channel), partner})
            SetRelated(row->delayElement, c, kDelayGang, 0, flags);
        partnerDelay = Read(row->delayElement, partner, kDelayTime);
    }

    // Delivery through the paste filter.
    const std::uint16_t variant = library->GetVariant();
    library->SetVariant(row->column);
    DeliverFilter saved = nullptr;
    library->GetDeliverFilter(&saved);
    // With the filter on, the kind's own filter is used; with noFilter, none during a move and the
    // minimal filter otherwise.
    library->SetDeliverFilter(!noFilter ? row->filter : m_isMoving ? mem_PasteFilterNone : mem_PasteFilterMinimal);
    std::int32_t result = library->DeliverParamsFromBuffer(row->column, channel, flags, m_buffers[slot], false);
    // The partner half, from the other buffer, is delivered only to a paired destination or in
    // pair mode.
    if (result == MemResult::kOk && (paired || pairMode))
        result = library->DeliverParamsFromBuffer(row->column, static_cast<std::uint16_t>(partner), flags,
                                                  m_buffers[slot ^ 1u], false);
    // The library's earlier filter and variant are restored whatever the delivery returned.
    library->SetDeliverFilter(saved);
    library->SetVariant(variant);

    // Pair links after the delivery.
    if (pairCase) {
        if (row->input) {
            SetPairData(*row, kInputPan, kPanMode, channel, m_pairState[0], flags, noFilter);
            SetRelated(kBackupInputPan, channel, 0, Read(kInputPan, channel, kPanMode), flags);
            SetRelated(kBackupInputPan, partner, 0, Read(kInputPan, partner, kPanMode), flags);
            SetPairData(*row, kInputAttenuator, kAttGang, channel, (state & kAttGangFlag) ? 1 : 0, flags, noFilter);
        }
        SetPairData(*row, row->delayElement, kDelayGang, channel, (state & kDelayGangFlag) ? 1 : 0, flags,
                    noFilter);
    } else if (row->input) {
        // Done before the pan mode goes back to 3, while the two channels are still unlinked.
        if (panMode == 3)
            SetRelated(kInputPan, partner, kChannelPan, Read(kInputPan, channel, kChannelPan), flags);
        for (std::uint32_t c : {std::uint32_t(channel), partner})
            SetRelated(kInputPan, c, kPanMode, panMode, flags);
        SetRelated(kInputAttenuator, partner, kAtt, partnerAtt, flags);
        for (std::uint32_t c : {std::uint32_t(channel), partner})
            SetRelated(kInputAttenuator, c, kAttGang, attGang, flags);
        SetRelated(kInputDelay, partner, kDelayTime, partnerDelay, flags);
        for (std::uint32_t c : {std::uint32_t(channel), partner})
            SetRelated(kInputDelay, c, kDelayGang, delayGang, flags);
    } else {
        SetRelated(row->delayElement, partner, kDelayTime, partnerDelay, flags);
        for (std::uint32_t c : {std::uint32_t(channel), partner})
            SetRelated(row->delayElement, c, kDelayGang, delayGang, flags);
    }

    // A move takes the channel's own settings along.
    if (row->input && m_isMoving) {
        PasteMoveExtras(slot, channel, flags, noFilter);
        if (paired || pairMode)
            PasteMoveExtras(slot ^ 1u, partner, flags, noFilter);
    }

    // The sends of every input to a pasted mix bus.
    if (kind == 1 && (noFilter || row->filter(elements, kInputToMix, 3, channel, 0))) {
        const bool fixedBus = Read(kMixType, channel, kMixTypeFix) != 0;
        const std::uint32_t buses = pairCase || paired ? 2 : 1;
        for (std::uint32_t n = 0; n < buses; ++n) {
            const std::uint32_t bus = n == 0 ? channel : partner;
            const std::uint32_t s = bus & 1u;
            for (std::uint32_t i = 0; i < kInputs; ++i) {
                CElement* sends = m_mixer->GetElement(kInputToMix);
                sends->SetIndParamAndDirty(i, 3 * bus + 3, static_cast<std::int32_t>(m_sends[s][i].on), flags, kPreviewStateAuto);
                sends->SetIndParamAndDirty(i, 3 * bus + 4, m_sends[s][i].position, flags, kPreviewStateAuto);
                sends->SetIndParamAndDirty(i, 3 * bus + 5, m_sends[s][i].level, flags, kPreviewStateAuto);
                auto panFollows = [&](std::uint32_t input) {
                    return fixedBus ? Read(kInputToMix, input, kFixedMixPan) != 0
                                    : Read(kInputToMix, input, kFollowPan) != 0;
                };
                // An input's pan to the bus stays when that input follows its pan: fixed-pan or
                // follow-pan, chosen by the bus's fix type. An input in pan mode 3 also keeps it
                // when its partner follows. Otherwise the copied pan is written.
                bool keepPan = panFollows(i);
                if (!keepPan && Read(kInputPan, i, kPanMode) == 3)
                    keepPan = panFollows(i ^ 1u);
                if (!keepPan)
                    m_mixer->GetElement(kInputToMixPan)
                        ->SetIndParamAndDirty(i, bus / 2, m_pans[s][i], flags, kPreviewStateAuto);
            }
        }
    }

    // The heard on state of the pasted channels.
    if (result == MemResult::kOk) {
        for (std::uint32_t c : {std::uint32_t(channel), partner}) {
            // The partner is refreshed only when it was delivered too.
            if (c != channel && !paired && !pairMode)
                continue;
            SetRelated(row->heardOnElement, c, 0, mem_GetActiveOn(elements, row->onElement, c) ? 1 : 0, flags);
        }
    }
    Announce(CallbackKind::kChannelPaste, flags, kind, channel);

    // A paired destination takes the partner's half too, once.
    if (result == MemResult::kOk && paired && !m_pastingPartner) {
        m_pastingPartner = 1;
        result = Paste(kind, static_cast<std::uint16_t>(partner), flags, noFilter, pairMode);
        m_pastingPartner = 0;
    }
    return result;
}

std::uint32_t CChCopy::HasValidData(ChCopyInfo* info) const
{
    if (info) {
        const bool paired = (m_pairState[1] & kWasPaired) != 0;
        info->kind = m_kind;
        // A paired copy reports the even channel of the pair, so 5 gives 4; odd is always channel
        // | 1, so 4 gives 5.
        info->channel = paired ? static_cast<std::uint16_t>(m_channel & ~1u) : m_channel;
        info->odd = static_cast<std::uint16_t>(m_channel | 1u);
        info->modeWord = m_modeWord;
        info->paired = paired ? 1 : 0;
    }
    return m_valid;
}

void CChCopy::GetChNameOnBuffer(char* even, char* odd) const
{
    char* out[2] = {even, odd};
    for (unsigned s = 0; s < 2; ++s) {
        if (!out[s])
            continue;
        // Without a valid copy, a fixed filler word is written in place of a name.
        const std::uint32_t name = m_valid ? m_names[s] : 0x20202020u;
        // The highest byte comes first; each non-null output receives four characters and a
        // terminator, so it needs room for 5.
        for (int i = 0; i < 4; ++i)
            out[s][i] = static_cast<char>(name >> (24 - 8 * i));
        out[s][4] = 0;
    }
}

// Copies the held copy state but neither the buffers, sends and pans nor the move extras, which
// stay this object's own.
void CChCopy::CopyMemberVariables(const CChCopy* source)
{
    if (!source || source == this)
        return;
    std::memcpy(m_pairChannels, source->m_pairChannels, sizeof m_pairChannels);
    std::memcpy(m_patches, source->m_patches, sizeof m_patches);
    std::memcpy(m_ka316, source->m_ka316, sizeof m_ka316);
    std::memcpy(m_ka316Found, source->m_ka316Found, sizeof m_ka316Found);
    std::memcpy(m_names, source->m_names, sizeof m_names);
    std::memcpy(m_pairState, source->m_pairState, sizeof m_pairState);
    m_valid = source->m_valid;
    m_kind = source->m_kind;
    m_channel = source->m_channel;
    m_modeWord = source->m_modeWord;
}

// Answers 0 to refuse, 1 to move single channels and 2 to move by pairs. Any link on a channel
// from the lower to the higher end forces pairs, which are allowed only when from and to lie in
// different pairs. With channel 4 linked, 2 to 6 gives 2 and 4 to 5 gives 0.
std::int32_t CChCopy::ChMoveChannels(std::uint32_t from, std::uint32_t to) const
{
    if (from > 63 || to > 63 || from == to || !m_mixer)
        return 0;
    const std::uint32_t low = std::min(from, to);
    const std::uint32_t high = std::max(from, to);
    for (std::uint32_t c = low; c <= high; ++c) {
        const bool linked = Read(kInputPair, c, kPair) == 1 || Read(kInputGatePair, c, kPair) == 1
                            || Read(kInputCompPair, c, kPair) == 1 || Read(kInputPan, c, kPanMode) != 0
                            || Read(kInputAttenuator, c, kAttGang) == 1 || Read(kInputDelay, c, kDelayGang) == 1
                            || Read(kInputMS, c, kMSDecodeOn) == 1 || Read(kInputSurround, c, kSurroundLink) == 1;
        if (linked)
            return (from >> 1) != (to >> 1) ? 2 : 0;
    }
    return 1;
}

void CChCopy::CopyMoveExtras(std::uint32_t slot, std::uint32_t channel)
{
    MoveExtras& x = m_moveExtras[slot];
    for (unsigned i = 0; i < kMoveValues; ++i)
        x.values[i] = Read(kMoveValueAddresses[i].element, channel, kMoveValueAddresses[i].parameter);
    const std::vector<SourcePoint>& points = sourcePoints(m_mixer);
    // Records, for each source point, whether it names this channel as base + channel, so a paste
    // can route it to the new number.
    x.sources.assign(points.size(), false);
    for (std::size_t i = 0; i < points.size(); ++i)
        x.sources[i] = Read(points[i].element, points[i].channel, points[i].parameter)
                       == points[i].base + static_cast<std::int32_t>(channel);
}

// Writes back the patch, the head amp settings, the name and the move values of one slot onto the
// channel the move brought it to.
void CChCopy::PasteMoveExtras(std::uint32_t slot, std::uint32_t channel, std::uint32_t flags, bool noFilter) const
{
    CElement** elements = m_mixer->GetElements();
    const KindRow& row = *Row(0);
    auto write = [&](std::uint32_t element, std::uint32_t ch, std::uint32_t parameter, std::int32_t value) {
        m_mixer->GetElement(element)->SetIndParamAndDirty(ch, parameter, value, flags, kPreviewStateAuto);
    };
    if (noFilter || row.filter(elements, kPatchInInput, 0, channel, 0))
        write(kPatchInInput, channel, 0, m_patches[slot]);
    // The target head amp is found from the input patch now set on the destination, not from the
    // one copied.
    if (m_ka316Found[slot] && (noFilter || row.filter(elements, kKA316, 5, channel, 0))) {
        KA316Params target {};
        bool found = false;
        mem_FindKA316FromInpatch(elements, static_cast<std::uint16_t>(Read(kPatchInInput, channel, 0)), &target,
                                 &found);
        if (found) {
            const KA316Params& from = m_ka316[slot];
            // The gang parameter is 1 + port / 2 (port 5 uses 3). It is cleared around the gain,
            // HPF and phantom writes at 5, 13, 21 and 29 + port, then set back to its earlier
            // value.
            const std::uint32_t gang = 1 + target.port / 2u;
            const std::int32_t ganged = Read(kKA316, target.unit, gang);
            write(kKA316, target.unit, gang, 0);
            write(kKA316, target.unit, 5 + target.port, from.gain);
            write(kKA316, target.unit, 13 + target.port, static_cast<std::int32_t>(from.hpfOn));
            write(kKA316, target.unit, 21 + target.port, from.hpf);
            write(kKA316, target.unit, 29 + target.port, static_cast<std::int32_t>(from.phantom));
            write(kKA316, target.unit, gang, ganged);
        }
    }
    if (noFilter || row.filter(elements, kNameInputChannel, 0, channel, 0))
        write(kNameInputChannel, channel, 0, static_cast<std::int32_t>(m_names[slot]));
    const MoveExtras& x = m_moveExtras[slot];
    for (unsigned i = 0; i < kMoveValues; ++i) {
        std::int32_t value = x.values[i];
        if (i >= kFirstKeyIn && i <= kLastKeyIn && value > kLargestKeyIn)
            value = 0;
        write(kMoveValueAddresses[i].element, channel, kMoveValueAddresses[i].parameter, value);
    }
    const std::vector<SourcePoint>& points = sourcePoints(m_mixer);
    // Each recorded point is routed to the new channel: an insert out holding 93 + 3 becomes 93 +
    // 10 when channel 3 lands on 10.
    for (std::size_t i = 0; i < points.size() && i < x.sources.size(); ++i)
        if (x.sources[i])
            write(points[i].element, points[i].channel, points[i].parameter,
                  points[i].base + static_cast<std::int32_t>(channel));
}

// One step of a move: the channel (or pair) at from goes to to through the scratch object.
std::int32_t CChCopy::MoveStep(CChCopy& scratch, std::uint32_t from, std::uint32_t to, bool pairs,
                               std::uint32_t flags)
{
    // In pair mode the scratch copy always takes the partner as well, whatever the source's pair
    // state.
    std::int32_t result = scratch.Copy(0, static_cast<std::uint16_t>(from), pairs);
    if (result != MemResult::kOk)
        return result;
    const bool sourcePaired = Read(kInputPair, from, kPair) != 0;
    // An existing pair at the destination is broken before the paste and made again after it only
    // when the source was paired.
    if (pairs && Read(kInputPair, to, kPair) != 0)
        for (std::uint32_t c : {to, to + 1})
            SetRelated(kInputPair, c, kPair, 0, flags);
    result = scratch.Paste(0, static_cast<std::uint16_t>(to), flags, true, pairs);
    if (pairs && sourcePaired)
        for (std::uint32_t c : {to, to + 1})
            SetRelated(kInputPair, c, kPair, 1, flags);
    return result;
}

std::int32_t CChCopy::ChMove(std::uint32_t from, std::uint32_t to, std::uint32_t flags)
{
    const std::int32_t n = ChMoveChannels(from, to);
    if (n == 0)
        return MemResult::kOutOfRange;
    // The scratch object is the memory's second CChCopy; a move run on that object itself is
    // refused.
    CChCopy* scratch = m_mixer->GetChCopy(1);
    if (scratch == this || !scratch)
        return MemResult::kNotAvailable;
    const bool recalling = m_mixer->GetRecalling();
    // Recalling stays set for the whole move and is restored to its earlier value at the end.
    m_mixer->SetRecalling(true);
    SetIsMoving(true);
    scratch->SetIsMoving(true);

    // Each step's result is looked at: a step that fails stops the move and
    // its code is answered, never 0 for a half-made move.
    const bool pairs = n == 2;
    const std::uint32_t step = pairs ? 2 : 1;
    // In pair mode both ends are rounded down to the even channel, so 5 becomes 4.
    const std::uint32_t f = pairs ? from & ~1u : from;
    const std::uint32_t t = pairs ? to & ~1u : to;
    const bool movedPaired = Read(kInputPair, f, kPair) != 0;
    // This object keeps the moving channel while every channel in between shifts one step towards
    // from. From 2 to 5 singly: copy 2, then 3 to 2, 4 to 3, 5 to 4, then paste the held channel
    // at 5.
    std::int32_t result = Copy(0, static_cast<std::uint16_t>(f), pairs);
    if (result == MemResult::kOk) {
        if (f < t) {
            for (std::uint32_t p = f; p + step <= t && result == MemResult::kOk; p += step)
                result = MoveStep(*scratch, p + step, p, pairs, flags);
        } else {
            for (std::uint32_t p = f; p >= t + step && result == MemResult::kOk; p -= step)
                result = MoveStep(*scratch, p - step, p, pairs, flags);
        }
    }
    if (result == MemResult::kOk) {
        if (pairs && Read(kInputPair, t, kPair) != 0)
            for (std::uint32_t c : {t, t + 1})
                SetRelated(kInputPair, c, kPair, 0, flags);
        result = Paste(0, static_cast<std::uint16_t>(t), flags, true, pairs);
        if (pairs && movedPaired)
            for (std::uint32_t c : {t, t + 1})
                SetRelated(kInputPair, c, kPair, 1, flags);
    }

    // The held move data is marked invalid, so it can never be pasted afterwards.
    m_valid = 0;
    SetIsMoving(false);
    scratch->SetIsMoving(false);
    // Run after every step so the patch assign numbers match the new channel order.
    UpdatePatchAssignNumber(m_mixer->GetElements());
    m_mixer->SetRecalling(recalling);
    if (m_mixer->GetCallbackEnable())
        m_mixer->Announce(CallbackKind::kChannelMove, flags, {from, to});
    return result;
}
