// CElement: the 13 dirty-flag sets, their summaries and index sets.
#include "mixcore/memory/element.h"

#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/valuecodec.h"

#include <bit>
#include <cstring>

namespace {

// Returns true at the first nonzero byte and false when the span is all zero or `bytes` is 0;
// ClearDirtyBit uses it to see whether a whole set has just become empty.
bool anyBit(const std::uint8_t* bits, std::uint32_t bytes)
{
    for (std::uint32_t i = 0; i < bytes; ++i)
        if (bits[i])
            return true;
    return false;
}

// Sets exactly the first `count` bits and leaves the spare high bits of the last byte clear. For
// example, with count 10, bytes is 2 and both become 0xFF, then the second becomes (1<<2)-1 =
// 0x03. With a count that is a multiple of 8 the memset alone is exact.
void fillBits(std::uint8_t* bits, std::uint32_t count)
{
    const std::uint32_t bytes = (count + 7) / 8;
    std::memset(bits, 0xFF, bytes);
    if (count % 8)
        bits[bytes - 1] = static_cast<std::uint8_t>((1u << (count % 8)) - 1);
}

} // namespace

// Picks the preview sets when the state resolves to the preview image and the main sets otherwise,
// so callers read and write the image that is currently in effect.
std::uint8_t* const* CElement::GetCurrentDirtyPtr(EPreviewState state) const
{
    return Resolve(state) == kPreviewStatePreview ? m_previewDirty : m_dirty;
}

// Sets one cell's dirty bits without the argument checks of SetIndParamDirty. Set 0 is kept per
// parameter group and every other set per parameter, and each set n has a summary bit in
// m_dirtySummary plus an optional index set recording which columns are dirty on any channel.
std::int32_t CElement::SetIndParamDirtyCore(std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags,
                                            EPreviewState state)
{
    const EPreviewState image = ResolveValue(parameter, state);
    // In the preview image only the sets allowed by the machine's preview mask can be marked.
    if (image == kPreviewStatePreview)
        flags &= m_mixer->Machine().previewDirtyMask;
    // Having nothing to mark is not an error: with no kept sets, no current data or an image that
    // is not an edit buffer, the call succeeds without effect.
    if ((m_flagRequire & DirtyFlag::kAll) == 0 || !m_current || !IsEditBuffer(image))
        return MemResult::kOk;
    // Unlike the public entry, an out-of-range cell is ignored and reported as kOk.
    if (!InRange(channel, parameter))
        return MemResult::kOk;
    std::uint8_t* const* sets = image == kPreviewStatePreview ? m_previewDirty : m_dirty;
    // Bit 0 is not filtered by m_flagRequire, only by whether set 0 has storage. Its bit is
    // channel * m_groups + group; for example, channel 2 with 4 groups and group 1 gives bit 9.
    if ((flags & 1) && sets[0]) {
        const std::uint32_t group = ElementRow::paramGroup(m_row, parameter);
        // A parameter whose group falls outside m_groups marks nothing in set 0.
        if (group < m_groups) {
            valuecodec::setBit(sets[0], channel * m_groups + group);
            m_dirtySummary |= 1;
            if (m_indexDirty && m_indexDirty[0])
                valuecodec::setBit(m_indexDirty[0], group);
        }
    }
    // Only the sets both asked and kept (the others have no storage).
    const std::uint32_t bit = channel * m_params + parameter;
    // Walks the remaining requested bits lowest first: `rest &= rest - 1` drops the lowest bit and
    // countr_zero names it. For example, rest 0b1010 gives n = 1 and then n = 3.
    for (std::uint32_t rest = flags & m_flagRequire & DirtyFlag::kAll & ~1u; rest != 0; rest &= rest - 1) {
        const auto n = static_cast<unsigned>(std::countr_zero(rest));
        if (!sets[n])
            continue;
        valuecodec::setBit(sets[n], bit);
        // A summary bit is only raised here; it is lowered by the reset paths once its set is
        // empty.
        m_dirtySummary |= 1u << n;
        if (m_indexDirty && m_indexDirty[n])
            valuecodec::setBit(m_indexDirty[n], parameter);
    }
    // Listeners get the requested flags, and in the payload the flags limited to the kept sets.
    if (m_mixer->CanAnnounce())
        m_mixer->Announce(CallbackKind::kDirty, flags, {flags & m_flagRequire, m_index, parameter, channel});
    return MemResult::kOk;
}

// The public single-cell setter. When m_checkPass is set it skips validation and forwards even
// zero or out-of-range requests to the core, which then ignores them.
std::int32_t CElement::SetIndParamDirty(std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags)
{
    if ((m_flagRequire & DirtyFlag::kAll) == 0 || !m_current)
        return MemResult::kOk;
    if (!m_checkPass) {
        // With checks on, an empty request or an out-of-range cell is an error, while a request
        // for sets this element does not keep is quietly accepted.
        if (flags == 0 || !InRange(channel, parameter))
            return MemResult::kOutOfRange;
        if ((flags & m_flagRequire) == 0)
            return MemResult::kOk;
    }
    // Outside a recall, a cell whose edit flag is 1 never gets bit 0x04.
    if (!GetRecalling() && m_editFlags && GetIndEditFlag(channel, parameter) == 1)
        flags &= ~0x04u;
    return SetIndParamDirtyCore(channel, parameter, flags, kPreviewStateAuto);
}

// Marks every cell of each requested set in the current image. Sets that are not kept are skipped
// only through their null pointers, since flags are not matched against m_flagRequire here.
void CElement::SetElementDirty(std::uint32_t flags)
{
    if (!m_current)
        return;
    std::uint8_t* const* sets = GetCurrentDirtyPtr(kPreviewStateAuto);
    for (unsigned n = 0; n < DirtyFlag::kSetCount; ++n) {
        if (!(flags & (1u << n)) || !sets[n])
            continue;
        // Set 0 has one column per group, the others one per parameter, so the set spans channels
        // * columns bits.
        const std::uint32_t perChannel = n == 0 ? m_groups : m_params;
        // With zero channels or columns nothing is filled, yet the summary bit below is still
        // raised.
        if (m_channels * perChannel != 0)
            fillBits(sets[n], m_channels * perChannel);
        m_dirtySummary |= 1u << n;
        if (m_indexDirty && m_indexDirty[n] && perChannel)
            fillBits(m_indexDirty[n], perChannel);
    }
}

// Order of outcomes: kOk with nothing kept or no current data, then kOutOfRange for empty flags,
// then kOk when none of the requested sets is kept.
std::int32_t CElement::SetAllParamDirty(std::uint32_t flags)
{
    if ((m_flagRequire & DirtyFlag::kAll) == 0 || !m_current)
        return MemResult::kOk;
    if (flags == 0)
        return MemResult::kOutOfRange;
    if ((flags & m_flagRequire) == 0)
        return MemResult::kOk;
    SetElementDirty(flags);
    return MemResult::kOk;
}

// Clears whole requested sets, their summary bits and their index sets in the current image, with
// the same outcome order as SetAllParamDirty.
std::int32_t CElement::ResetAllParamDirty(std::uint32_t flags)
{
    if ((m_flagRequire & DirtyFlag::kAll) == 0 || !m_current)
        return MemResult::kOk;
    if (flags == 0)
        return MemResult::kOutOfRange;
    if ((flags & m_flagRequire) == 0)
        return MemResult::kOk;
    std::uint8_t* const* sets = GetCurrentDirtyPtr(kPreviewStateAuto);
    for (unsigned n = 0; n < DirtyFlag::kSetCount; ++n) {
        if (!(flags & (1u << n)) || !sets[n])
            continue;
        std::memset(sets[n], 0, SetBytes(n));
        m_dirtySummary &= ~(1u << n);
        if (m_indexDirty && m_indexDirty[n])
            std::memset(m_indexDirty[n], 0, n == 0 ? (m_groups + 7) / 8 : (m_params + 7) / 8);
    }
    return MemResult::kOk;
}

// Clears one cell in set n and keeps the summary and index consistent. For set 0 the column is the
// parameter's group, so clearing one parameter clears its whole group on that channel.
void CElement::ClearDirtyBit(std::uint8_t* const* sets, unsigned n, std::uint32_t channel, std::uint32_t parameter)
{
    std::uint8_t* set = sets[n];
    const std::uint32_t perChannel = n == 0 ? m_groups : m_params;
    const std::uint32_t column = n == 0 ? ElementRow::paramGroup(m_row, parameter) : parameter;
    if (column >= perChannel)
        return;
    valuecodec::clearBit(set, channel * perChannel + column);
    std::uint8_t* index = m_indexDirty ? m_indexDirty[n] : nullptr;
    // Once the whole set is empty, its summary bit and entire index set are cleared in one step.
    if (!anyBit(set, SetBytes(n))) {
        m_dirtySummary &= ~(1u << n);
        if (index)
            std::memset(index, 0, (perChannel + 7) / 8);
        return;
    }
    if (!index)
        return;
    // Otherwise the index bit for this column is cleared only when no channel still has it; this
    // costs one test per channel.
    for (std::uint32_t c = 0; c < m_channels; ++c)
        if (valuecodec::testBit(set, c * perChannel + column))
            return;
    valuecodec::clearBit(index, column);
}

// Tests a single set: set 0 when requested and kept, otherwise the lowest requested set that has
// storage. For example, flags 0b0110 with set 1 kept tests only set 1. With `clear`, a found bit
// is removed through ClearDirtyBit.
bool CElement::GetIndParamDirty(std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags, bool clear)
{
    if ((m_flagRequire & DirtyFlag::kAll) == 0 || !m_current || flags == 0 || !InRange(channel, parameter)
        || (flags & m_flagRequire) == 0)
        return false;
    std::uint8_t* const* sets = GetCurrentDirtyPtr(kPreviewStateAuto);
    // kSetCount stands for no set found, which answers false.
    unsigned n = DirtyFlag::kSetCount;
    if ((flags & 1) && sets[0]) {
        n = 0;
    } else {
        for (unsigned k = 1; k < DirtyFlag::kSetCount; ++k) {
            if ((flags & (1u << k)) && sets[k]) {
                n = k;
                break;
            }
        }
    }
    if (n == DirtyFlag::kSetCount)
        return false;
    const std::uint32_t perChannel = n == 0 ? m_groups : m_params;
    const std::uint32_t column = n == 0 ? ElementRow::paramGroup(m_row, parameter) : parameter;
    // A parameter whose group lies beyond m_groups is reported clean in set 0.
    if (column >= perChannel || !valuecodec::testBit(sets[n], channel * perChannel + column))
        return false;
    if (clear)
        ClearDirtyBit(sets, n, channel, parameter);
    return true;
}

// Clears the cell in every requested set that has storage, so one parameter can be cleaned in
// several sets at once.
std::int32_t CElement::ResetIndParamDirty(std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags)
{
    if ((m_flagRequire & DirtyFlag::kAll) == 0 || !m_current)
        return MemResult::kOk;
    if (flags == 0 || !InRange(channel, parameter))
        return MemResult::kOutOfRange;
    if ((flags & m_flagRequire) == 0)
        return MemResult::kOk;
    std::uint8_t* const* sets = GetCurrentDirtyPtr(kPreviewStateAuto);
    for (unsigned n = 0; n < DirtyFlag::kSetCount; ++n)
        if ((flags & (1u << n)) && sets[n])
            ClearDirtyBit(sets, n, channel, parameter);
    return MemResult::kOk;
}

// Reads only the main sets, never the preview ones. The summary bit of the first requested set
// with storage is the answer, and any later requested sets are not consulted.
bool CElement::GetElementDirty(std::uint32_t flags) const
{
    for (unsigned n = 0; n < DirtyFlag::kSetCount; ++n)
        if ((flags & (1u << n)) && m_dirty[n])
            return (m_dirtySummary >> n) & 1;
    return false;
}

// Asks whether a parameter is dirty on any channel. A single-channel element answers from its one
// cell; otherwise the index sets answer.
bool CElement::GetIndexDirty(std::uint32_t parameter, std::uint32_t flags)
{
    if (m_channels == 1)
        return GetIndParamDirty(0, parameter, flags, false);
    if ((m_flagRequire & DirtyFlag::kAll) == 0 || !m_current || flags == 0 || parameter >= m_params
        || (flags & m_flagRequire) == 0)
        return false;
    // Set 0 is looked up by group in index set 0.
    if ((flags & 1) && m_dirty[0]) {
        const std::uint32_t group = ElementRow::paramGroup(m_row, parameter);
        return m_indexDirty && m_indexDirty[0] && group < m_groups && valuecodec::testBit(m_indexDirty[0], group);
    }
    // The first requested set numbered 1 or higher decides; when its index set is absent the
    // answer is false, with no fallback to later sets.
    for (unsigned n = 1; n < DirtyFlag::kSetCount; ++n) {
        if (!(flags & (1u << n)))
            continue;
        return m_indexDirty && m_indexDirty[n] && valuecodec::testBit(m_indexDirty[n], parameter);
    }
    return false;
}

// Marks nothing; under the same conditions as a real mark it only announces kDirtyForAnother with
// the same payload shape, and it always returns kOk.
std::int32_t CElement::SetIndParamDirtyForAnother(std::uint32_t channel, std::uint32_t parameter,
                                                  std::uint32_t flags)
{
    if ((m_flagRequire & DirtyFlag::kAll) != 0 && m_current && IsEditBuffer(kPreviewStateAuto)
        && m_mixer->CanAnnounce())
        m_mixer->Announce(CallbackKind::kDirtyForAnother, flags, {flags & m_flagRequire, m_index, parameter, channel});
    return MemResult::kOk;
}
