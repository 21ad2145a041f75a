// CCollectionBase: delivering images into the memory and marking them dirty.
#include "mixcore/memory/collectionbase.h"

#include "mixcore/memory/collections/imagecodec.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/mixermemory.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace imagecodec;

namespace {

// Program data (the work area and the factory images) is sized by its layout.
constexpr std::size_t kTrustedSize = std::numeric_limits<std::size_t>::max();

// These element numbers have their kind 0x82 values delivered to the paired channel when the mixer
// reports flipped balance channels.
constexpr std::uint32_t kMatrixBalance = 80;
constexpr std::uint32_t kStereoBalance = 94;

// The offset of channel 0, parameter 0 of a scene element in the scene memory.
bool sceneOffset(const CElement* element, std::uint32_t* offset)
{
    std::uint32_t size = 0;
    std::uint32_t bit = 0;
    // The result is true only for a scene element with at least one channel and one parameter
    // whose address lookup succeeds. Size and bit are discarded.
    return element && element->IsSceneParam() && element->GetChannels() > 0 && element->GetNumParams() > 0
           && element->GetIndSceneParamAddressOffset(0, 0, offset, &size, &bit) == MemResult::kOk;
}

// The end of a scene element's last run in the scene memory.
std::uint32_t sceneEnd(const CElement* element)
{
    // The end is the largest offset plus data size over all parameters. Parameters whose lookup
    // fails are ignored, and the result is 0 if every lookup fails.
    std::uint32_t end = 0;
    for (std::uint32_t p = 0; p < element->GetNumParams(); ++p) {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        std::uint32_t bit = 0;
        if (element->GetIndSceneParamAddressOffset(0, p, &offset, &size, &bit) == MemResult::kOk)
            end = std::max(end, offset + element->GetIndDataSize(p));
    }
    return end;
}

// Switches element 0's group-pair switch off for its lifetime and puts the
// remembered state back.
class GroupPairOff {
public:
    // A null element makes the guard do nothing on both construction and destruction.
    GroupPairOff(CElement* element0, bool restore) : m_element0(element0), m_restore(restore)
    {
        if (m_element0)
            m_element0->SetGroupPairEnable(false);
    }
    // This puts back the state passed in, not whatever the element holds at destruction.
    ~GroupPairOff()
    {
        if (m_element0)
            m_element0->SetGroupPairEnable(m_restore);
    }
    // Copying is deleted so one switch-off is never restored twice.
    GroupPairOff(const GroupPairOff&) = delete;
    GroupPairOff& operator=(const GroupPairOff&) = delete;

private:
    CElement* m_element0;
    bool m_restore;
};

} // namespace

std::int32_t CCollectionBase::DeliverParams(std::uint16_t, std::uint16_t bank, std::uint16_t, std::uint32_t flags)
{
    // Delivery always comes from the work area with enable set.
    return DeliverParamsWithEnable(bank, 0, flags, true);
}

std::int32_t CCollectionBase::DeliverParamsWithEnable(std::uint16_t bank, std::uint16_t, std::uint32_t flags,
                                                      bool enable)
{
    return DeliverParamsWithEnableCore(bank, flags, enable, m_workArea);
}

std::int32_t CCollectionBase::DeliverParamsWithEnableCore(std::uint16_t bank, std::uint32_t flags, bool enable,
                                                          const void* buffer)
{
    // Without enable, nothing is read from the buffer; the layout's deliver entries are only
    // marked dirty, with the factory bank treated as bank 0.
    if (!enable)
        return SetDirtyForElementTable(bank == kFactoryBank ? 0 : bank, flags);
    // Factory images and the work area skip every length check. Any other buffer is bounded by
    // GetDataSize().
    const std::size_t size = bank == kFactoryBank || buffer == m_workArea ? kTrustedSize : GetDataSize();
    return DeliverImage(bank, flags, static_cast<const std::uint8_t*>(buffer), size);
}

std::int32_t CCollectionBase::DeliverParamsFromBuffer(std::uint16_t variant, std::uint16_t bank,
                                                      std::uint32_t flags, const void* buffer, bool b)
{
    // The work area is bounded by its own size m_workSize, other buffers by GetDataSize().
    return DeliverParamsFromImage(variant, bank, flags, buffer, buffer == m_workArea ? m_workSize : GetDataSize(), b);
}

std::int32_t CCollectionBase::DeliverParamsFromImage(std::uint16_t variant, std::uint16_t bank, std::uint32_t flags,
                                                     const void* image, std::size_t size, bool)
{
    if (!m_initialized)
        return MemResult::kNotAvailable;
    SetVariant(variant);
    // The mixer is marked as recalling during delivery and then set back to its earlier value, so
    // a nested call keeps the outer state.
    const bool recalling = m_mixer->GetRecalling();
    m_mixer->SetRecalling(true);
    const std::int32_t result = DeliverImage(bank, flags, static_cast<const std::uint8_t*>(image), size);
    m_mixer->SetRecalling(recalling);
    return result;
}

std::int32_t CCollectionBase::DeliverFactoryData(std::uint32_t flags)
{
    const std::uint8_t* image = GetDefaultRecord(0);
    if (!image)
        return MemResult::kNotAvailable;
    return DeliverParamsWithEnableCore(kFactoryBank, flags, true, image);
}

std::int32_t CCollectionBase::DeliverImage(std::uint16_t bank, std::uint32_t flags, const std::uint8_t* image,
                                           std::size_t size)
{
    // The factory bank reads channels as bank 0, but the factory flag still goes to windowOf and
    // LayoutDataSize.
    const bool factory = bank == kFactoryBank;
    if (factory)
        bank = 0;
    if (!image || size < kHeaderSize)
        return MemResult::kWrongDataSize;
    // The version in bytes 16 to 17 chooses the layout, so an image is read with the layout of its
    // own version.
    const unsigned version = readU16(image + 16);
    const std::uint32_t* layout = LayoutOf(version);
    if (!layout)
        return MemResult::kWrongVersion;
    const std::uint32_t need = LayoutDataSize(layout, factory);
    if (size != kTrustedSize && size < need)
        return MemResult::kWrongDataSize;

    mem_LcdPopupCancel();
    CElement* element0 = ElementAt(0);
    // The switch is remembered before any guard turns it off, and every guard restores this value.
    const bool groupPair = element0 && element0->GetGroupPairEnable();
    const bool sceneLayout = (ColumnRecord::flags(m_columnRecord) & ColumnFlag::kSceneLayout) != 0;
    // The scene buffer that element 0 edits now: scene or preview, base or alternative.
    const std::uint8_t* editedScene = nullptr;
    // Element 0's parameter 0 pointer minus its scene offset gives the base of the buffer it edits
    // now. For example, an offset of 12 puts the base 12 bytes before that pointer, so other
    // elements' offsets index the same buffer.
    if (sceneLayout && element0 && element0->IsSceneParam()) {
        std::uint32_t offset0 = 0;
        if (sceneOffset(element0, &offset0))
            editedScene = element0->GetCurrentParamPtr(0, AccessState(element0)) - offset0;
    }

    CElement** elements = Elements();
    const unsigned banks = ColumnRecord::banks(m_columnRecord);
    const unsigned status = ColumnRecord::statusChannel(m_columnRecord);
    const bool flip = m_mixer->GetFlipBalanceCh();
    std::int32_t result = MemResult::kOk;
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < layout[0]; ++i) {
        const std::uint32_t* e = layout + 1 + LayoutEntry::kWords * i;
        const std::uint32_t number = LayoutEntry::element(e);
        CElement* element = ElementAt(number);
        // A missing element uses no bytes of the image.
        if (!element)
            continue;
        const bool deliver = (LayoutEntry::flags(e) & LayoutEntry::kDeliver) != 0;
        const EntryWindow w = windowOf(e, element, bank, status, banks, factory);
        const std::uint32_t elementChannels = element->GetChannels();
        // A scene-layout image is delivered with element 0's group-pair switch off, entry by entry.
        const GroupPairOff groupPairOff(sceneLayout ? element0 : nullptr, groupPair);

        // For memory kind 0 in a scene layout, the image position comes from the element's scene
        // address instead of the running offset.
        if (sceneLayout && element->GetMemoryKind() == 0) {
            // A copy of the scene memory behind the header: an element whose
            // range equals the edited scene is skipped as a whole.
            std::uint32_t start = 0;
            std::uint32_t end = 0;
            if (sceneOffset(element, &start)) {
                end = sceneEnd(element);
                // The element's range ends where the next entry with channels begins in the scene.
                // If that entry has no scene offset, the element's own sceneEnd is kept.
                for (std::uint32_t j = i + 1; j < layout[0]; ++j) {
                    const CElement* next = ElementAt(LayoutEntry::element(layout + 1 + LayoutEntry::kWords * j));
                    if (next && next->GetChannels() > 0) {
                        std::uint32_t nextStart = 0;
                        if (sceneOffset(next, &nextStart))
                            end = nextStart;
                        break;
                    }
                }
                // A bad range marks the result kWrongDataSize, but the remaining entries are still
                // delivered.
                if (end < start || (size != kTrustedSize && kHeaderSize + end > size)) {
                    result = MemResult::kWrongDataSize;
                    continue;
                }
                // If the image bytes equal the scene being edited, nothing in the element changes,
                // and the offset jumps past its range.
                if (editedScene && std::memcmp(image + kHeaderSize + start, editedScene + start, end - start) == 0) {
                    offset = static_cast<std::uint32_t>(kHeaderSize) + end;
                    continue;
                }
                offset = static_cast<std::uint32_t>(kHeaderSize) + start;
            }
        }

        element->SetCheckPass(true);
        const EPreviewState state = AccessState(element);
        for (unsigned p = LayoutEntry::firstParam(e); p <= LayoutEntry::lastParam(e); ++p) {
            const std::uint32_t kind = kindOf(element, p);
            const int bytes = valueBytes(kind);
            if (bytes < 0)
                continue;
            offset = alignTo(offset, bytes);
            // An overrun stops this element's parameters only, and its check pass is still cleared
            // below.
            const std::uint32_t length = blockBytes(kind, w.count);
            if (size != kTrustedSize && offset + length > size) {
                result = MemResult::kWrongDataSize;
                break;
            }
            const std::uint8_t* block = image + offset;
            offset += length;
            // Without a delivery filter every channel passes. A filter can veto single channels.
            auto pass = [&](std::uint32_t channel) {
                return !m_deliverFilter || m_deliverFilter(elements, number, p, channel, 0);
            };
            if (bytes == 0) {
                // The whole block is a window from channel 0 covering all channels the layout
                // entry names.
                const bool wholeBlock = w.first == 0 && w.count == LayoutEntry::channels(e);
                if (wholeBlock) {
                    const std::uint8_t* current = element->GetCurrentParamPtr(p, state);
                    // A non-deliver entry or one without a current pointer is skipped after its
                    // offset has already advanced.
                    if (!deliver || !current)
                        continue;
                    bool equal = true;
                    // Only bits for channels the element has are compared. If all are equal,
                    // nothing is set or dirtied.
                    for (std::uint32_t c = 0; c < std::min(w.count, elementChannels) && equal; ++c)
                        equal = readBit(block, c) == readBit(current, c);
                    if (equal)
                        continue;
                    for (std::uint32_t c = 0; c < std::min(w.count, elementChannels); ++c) {
                        const bool bit = readBit(block, c);
                        if (bit != readBit(current, c) && pass(c))
                            element->SetIndParamAndDirty(c, p, bit ? 1 : 0, flags, state);
                    }
                } else if (deliver) {
                    // A partial window indexes the block by channel minus w.start and writes with
                    // kPreviewStateAuto rather than the element's state.
                    for (std::uint32_t k = 0; k < w.count; ++k) {
                        const std::uint32_t c = w.first + k;
                        if (c < elementChannels && pass(c))
                            element->SetIndParamAndDirty(c, p, readBit(block, c - w.start) ? 1 : 0, flags,
                                                         kPreviewStateAuto);
                    }
                }
                continue;
            }
            if (!deliver)
                continue;
            // The window is compared first so an unchanged block dirties nothing.
            bool equal = true;
            for (std::uint32_t k = 0; k < w.count && equal; ++k)
                equal = readValue(block + k * bytes, kind) == element->GetIndParamCore(w.first + k, p, state);
            if (equal)
                continue;
            // Channel flipping applies only to kind 0x82 values of the two balance elements.
            const bool flipped = flip && kind == 0x82 && (number == kMatrixBalance || number == kStereoBalance);
            for (std::uint32_t k = 0; k < w.count; ++k) {
                const std::uint32_t c = w.first + k;
                if (c >= elementChannels)
                    continue;
                const std::int32_t value = readValue(block + k * bytes, kind);
                // The comparison is made against channel c, even when the value is written to the
                // flipped channel.
                if (value == element->GetIndParamCore(c, p, state))
                    continue;
                // XOR with 1 swaps channel pairs, so channel 4 goes to 5 and 5 goes to 4.
                const std::uint32_t target = flipped ? c ^ 1u : c;
                if (target < elementChannels && pass(target))
                    element->SetIndParamAndDirty(target, p, value, flags, state);
            }
        }
        element->SetCheckPass(false);
    }
    // The result holds the last size error, while all other entries have still been delivered.
    return result;
}

std::int32_t CCollectionBase::SetDirtyForElementTable(std::uint16_t bank, std::uint32_t flags)
{
    // Zero flags mark nothing, so the layout is not even looked up.
    if (flags == 0)
        return MemResult::kOk;
    const std::uint32_t* layout = CurrentLayout();
    if (!layout)
        return MemResult::kOutOfRange;
    const unsigned status = ColumnRecord::statusChannel(m_columnRecord);
    for (std::uint32_t i = 0; i < layout[0]; ++i) {
        const std::uint32_t* e = layout + 1 + LayoutEntry::kWords * i;
        CElement* element = ElementAt(LayoutEntry::element(e));
        if (!element || !(LayoutEntry::flags(e) & LayoutEntry::kDeliver))
            continue;
        std::uint32_t start = 0;
        // Channels start at the bank or the status channel, depending on the entry's mode, and
        // otherwise at 0.
        if (LayoutEntry::channelMode(e) == LayoutEntry::kChannelFromBank)
            start = bank;
        else if (LayoutEntry::channelMode(e) == LayoutEntry::kChannelFromStatus)
            start = status;
        const EPreviewState state = AccessState(element);
        // Parameters are clamped to those the element has, and channels to the entry's count and
        // the element's channels.
        const std::uint32_t last = std::min(LayoutEntry::lastParam(e) + 1, element->GetNumParams());
        for (std::uint32_t p = LayoutEntry::firstParam(e); p < last; ++p)
            for (std::uint32_t c = start; c < start + LayoutEntry::channels(e) && c < element->GetChannels(); ++c)
                element->SetIndParamDirtyCore(c, p, flags, state);
    }
    return MemResult::kOk;
}

// Copies one parameter from a scene image at its scene offset into the element's current memory.
// Each changed channel that passes the filter is marked dirty.
std::int32_t CCollectionBase::DeliverIndParam(std::uint32_t element, std::uint32_t param, std::uint32_t channels,
                                              std::uint32_t flags, const std::uint8_t* sceneImage)
{
    CElement* target = ElementAt(element);
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint32_t bit = 0;
    if (!target || !sceneImage || param >= target->GetNumParams()
        || target->GetIndSceneParamAddressOffset(0, param, &offset, &size, &bit) != MemResult::kOk)
        return MemResult::kOutOfRange;
    const EPreviewState state = AccessState(target);
    std::uint8_t* memory = target->GetCurrentParamPtr(param, state);
    if (!memory)
        return MemResult::kNotAvailable;
    const std::uint32_t kind = target->GetIndParamKind(param);
    const std::uint8_t* image = sceneImage + offset;
    // At most the element's channels are read.
    channels = std::min(channels, target->GetChannels());
    std::uint32_t byteOffset = 0;
    std::uint32_t bitOffset = 0;
    for (std::uint32_t c = 0; c < channels; ++c) {
        const bool filtered = m_deliverFilter && !m_deliverFilter(Elements(), element, param, c, 0);
        // For bit kind, XOR with the mask flips the bit only when the image and memory differ.
        if (kind == 0) {
            const auto mask = static_cast<std::uint8_t>(1u << bitOffset);
            if (((image[byteOffset] ^ memory[byteOffset]) & mask) && !filtered) {
                memory[byteOffset] ^= mask;
                target->SetIndParamDirtyCore(c, param, flags, state);
            }
        } else if (valueBytes(kind) > 0) {
            if (readValue(image + byteOffset, kind) != readValue(memory + byteOffset, kind) && !filtered) {
                std::memcpy(memory + byteOffset, image + byteOffset, static_cast<std::size_t>(valueBytes(kind)));
                target->SetIndParamDirtyCore(c, param, flags, state);
            }
        }
        // Offsets are advanced for every channel, filtered or not, so later channels stay aligned.
        CountOffsetChannel(kind, &byteOffset, &bitOffset);
    }
    return MemResult::kOk;
}
