// CElement: edit flags, deliver masks, the preview image and the play buffer.
#include "mixcore/memory/element.h"

#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/valuecodec.h"

#include <cstring>

// Edit flags.

std::int32_t CElement::SetIndEditFlag(std::uint32_t channel, std::uint32_t parameter, bool on)
{
    // Range is checked before storage, so a bad cell is kOutOfRange even without edit flags, while
    // missing storage makes a valid call a successful no-op. The bit layout is channel * m_params
    // + parameter, as in the dirty sets.
    if (!InRange(channel, parameter))
        return MemResult::kOutOfRange;
    if (!m_editFlags)
        return MemResult::kOk;
    const std::uint32_t bit = channel * m_params + parameter;
    if (on)
        valuecodec::setBit(m_editFlags, bit);
    else
        valuecodec::clearBit(m_editFlags, bit);
    return MemResult::kOk;
}

// An out-of-range cell answers 1 and an element without edit flags answers 0, so only the caller
// can tell these from real flag values.
std::int32_t CElement::GetIndEditFlag(std::uint32_t channel, std::uint32_t parameter) const
{
    if (!InRange(channel, parameter))
        return 1;
    if (!m_editFlags)
        return 0;
    return valuecodec::testBit(m_editFlags, channel * m_params + parameter) ? 1 : 0;
}

// Deliver masks.

bool CElement::GetIndDeliverMask(std::uint32_t channel, std::uint32_t parameter) const
{
    // Without a mask or for a bad cell the answer is false, the same as a clear bit.
    if (!m_deliverMask || !InRange(channel, parameter))
        return false;
    return valuecodec::testBit(m_deliverMask, channel * m_params + parameter);
}

void CElement::SetIndDeliverMask(std::uint32_t channel, std::uint32_t parameter, bool on)
{
    if (!m_deliverMask || !InRange(channel, parameter))
        return;
    if (on)
        valuecodec::setBit(m_deliverMask, channel * m_params + parameter);
    else
        valuecodec::clearBit(m_deliverMask, channel * m_params + parameter);
}

// Clears m_setBytes bytes, one set's worth.
void CElement::ClearDeliverMask()
{
    if (m_deliverMask)
        std::memset(m_deliverMask, 0, m_setBytes);
}

// Preview image.

std::int32_t CElement::CopyParamsToPreview()
{
    // Copies each parameter's full data, GetIndDataSize bytes and all channels, from the current
    // image into the preview image.
    if (!m_preview)
        return MemResult::kNotAvailable;
    for (std::uint32_t p = 0; p < m_params; ++p)
        std::memcpy(m_preview[p], m_current[p], GetIndDataSize(p));
    return MemResult::kOk;
}

// Marks every cell whose current and preview values differ, limited to the sets in the machine's
// preview mask. The recalling state is forced on for the loop and restored afterward, so the
// caller's state is kept.
std::int32_t CElement::SetDirtyFromPreview(std::uint32_t flags)
{
    if (!m_preview)
        return MemResult::kNotAvailable;
    const bool recalling = GetRecalling();
    SetRecalling(true);
    const std::uint32_t mask = flags & m_mixer->Machine().previewDirtyMask;
    for (std::uint32_t p = 0; p < m_params; ++p) {
        const std::uint8_t kind = Desc(p)->kind;
        const std::uint8_t* current = m_current[p];
        const std::uint8_t* preview = m_preview[p];
        for (std::uint32_t c = 0; c < m_channels; ++c) {
            // Values are decoded through the parameter's kind before comparing, rather than
            // compared as raw bytes.
            if (valuecodec::read(current, kind, c) != valuecodec::read(preview, kind, c))
                SetIndParamDirtyCore(c, p, mask, kPreviewStateAuto);
        }
    }
    SetRecalling(recalling);
    return MemResult::kOk;
}

// Play buffer.

std::int32_t CElement::SetIndPlayBuffer(std::uint32_t channel, std::uint32_t parameter, std::int32_t value)
{
    // The play buffer is optional; its absence is also reported as kOutOfRange.
    if (!m_playBuffer || !InRange(channel, parameter))
        return MemResult::kOutOfRange;
    const std::uint8_t kind = Desc(parameter)->kind;
    // For kinds whose low seven bits are 4, the value is written as given, with no clamping or
    // same-value check.
    if ((kind & 0x7F) != 4) {
        const std::int32_t minimum = GetIndParamMin(parameter, channel);
        const std::int32_t maximum = GetIndParamMax(parameter, channel);
        // The value is clamped to the per-channel range. For example, with range 0..100 a value of
        // 130 becomes 100, and if the buffer already holds 100 the result is kSameParam and
        // nothing is written.
        if (value > maximum)
            value = maximum;
        else if (value < minimum)
            value = minimum;
        if (valuecodec::read(m_playBuffer[parameter], kind, channel) == valuecodec::truncate(kind, value))
            return MemResult::kSameParam;
    }
    valuecodec::write(m_playBuffer[parameter], kind, channel, value);
    return MemResult::kOk;
}

std::int32_t CElement::GetIndPlayBuffer(std::uint32_t channel, std::uint32_t parameter) const
{
    // An unavailable buffer or a bad cell reads as 0, which cannot be told apart from a stored 0.
    if (!m_playBuffer || !InRange(channel, parameter))
        return 0;
    return valuecodec::read(m_playBuffer[parameter], Desc(parameter)->kind, channel);
}

std::int32_t CElement::SyncPlayBufferWithScene()
{
    // Only area 0 can be synced, and it must have at least one channel and parameter.
    if (!m_playBuffer || m_area != 0 || m_channels == 0 || m_params == 0)
        return MemResult::kOutOfRange;
    for (std::uint32_t p = 0; p < m_params; ++p)
        std::memcpy(m_playBuffer[p], m_current[p], GetIndDataSize(p));
    return MemResult::kOk;
}

// Outputs are zeroed first so a failing call leaves them at 0. The offset is measured from the
// mixer's play-buffer base, the size is the kind's low seven bits, and for kind 0 the bit is the
// channel's position within its byte; for example, channel 11 gives bit 3.
std::int32_t CElement::GetIndPlayBufferAddressOffset(std::uint32_t channel, std::uint32_t parameter,
                                                     std::uint32_t* offset, std::uint32_t* size,
                                                     std::uint32_t* bit) const
{
    *offset = 0;
    *size = 0;
    *bit = 0;
    if (!m_playBuffer || !InRange(channel, parameter))
        return MemResult::kOutOfRange;
    const std::uint8_t kind = Desc(parameter)->kind;
    const auto address =
        reinterpret_cast<std::uintptr_t>(m_playBuffer[parameter]) + valuecodec::byteOffset(kind, channel);
    *offset = static_cast<std::uint32_t>(address - reinterpret_cast<std::uintptr_t>(m_mixer->GetPlayBufferBase()));
    *size = kind & 0x7F;
    *bit = kind == 0 ? (channel & 7) : 0;
    return MemResult::kOk;
}
