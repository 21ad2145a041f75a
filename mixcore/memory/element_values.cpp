// CElement: images, checked reads and writes, text parameters and blocks.
#include "mixcore/memory/element.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/memids.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/valuecodec.h"

#include <cstdint>
#include <cstring>

namespace {

bool beyond(std::uint8_t kind, std::int32_t value, std::int32_t limit, bool above, bool signedCompare)
{
    if (!signedCompare && (kind & 0x7F) == 4 && !(kind & 0x80)) {
        const auto v = static_cast<std::uint32_t>(value);
        const auto l = static_cast<std::uint32_t>(limit);
        return above ? v > l : v < l;
    }
    return above ? value > limit : value < limit;
}

// The flags of a write under way, which the library edit flag its stores
// raise is marked with; at its end the flags of the write around it (0x1FFF
// outside any) are under way again.
class WriteUnderWay {
public:
    WriteUnderWay(CElement& element, std::uint32_t flags)
        : m_element(element)
        , m_outer(element.GetRelatedDirtyFlag())
    {
        element.SetRelatedDirtyFlag(flags);
    }
    ~WriteUnderWay() { m_element.SetRelatedDirtyFlag(m_outer); }
    WriteUnderWay(const WriteUnderWay&) = delete;
    WriteUnderWay& operator=(const WriteUnderWay&) = delete;

private:
    CElement& m_element;
    const std::uint32_t m_outer;
};

} // namespace

// Images.

std::uint8_t* CElement::GetCurrentParamPtr(std::uint32_t parameter, EPreviewState state) const
{
    // The same resolved state goes to both StoredRun and Redirect, so the run that is chosen and
    // the redirect applied to it always refer to one image.
    const EPreviewState resolved = Resolve(state);
    return Redirect(StoredRun(parameter, resolved), resolved);
}

// Reading.

std::int32_t CElement::GetIndParamCore(std::uint32_t channel, std::uint32_t parameter, EPreviewState state) const
{
    // ResolveValue takes the parameter as well as the state, so the image a value is read from can
    // depend on which parameter is read. GetCurrentParamPtr uses plain Resolve instead.
    return ReadPlain(channel, parameter, ResolveValue(parameter, state));
}

// Checks run in a fixed order. With no current image the result is 0. Outside a check pass, an
// out-of-range parameter gives 0 and an out-of-range channel gives the parameter's default. A raw
// read returns the stored value untouched, and so does a parameter with no descriptor. A get
// procedure can then replace the value. Limits are applied last.
std::int32_t CElement::CheckedRead(std::uint32_t channel, std::uint32_t parameter, bool raw, EPreviewState image,
                                   bool useProc, bool signedLimits, bool limited) const
{
    if (!m_current)
        return 0;
    if (!m_checkPass) {
        if (parameter >= m_params)
            return 0;
        if (channel >= m_channels)
            return GetIndParamDefault(parameter);
    }
    std::int32_t value = GetIndParamCore(channel, parameter, image);
    if (raw)
        return value;
    const ParamDesc* d = Desc(parameter);
    if (!d)
        return value;
    const TableGlobal& t = m_mixer->GetTables();
    // The procedure index must be nonzero, below the table size, and point at a present table
    // entry. If any of these fails, the code falls through to the limit check.
    if (useProc && d->getProc != 0 && d->getProc < ProcTableSize::kGet && t.getProcTable
        && t.getProcTable[d->getProc]) {
        ElemParamRec rec{m_index, channel, parameter, value};
        // A procedure result of 0 means it filled rec.value. Any other result keeps the stored
        // value. Either way, no limit check follows.
        return t.getProcTable[d->getProc](Elements(), &rec) == 0 ? rec.value : value;
    }
    // While the mixer is initializing, stored values are returned even if they lie outside the
    // limits.
    if (!limited || m_mixer->GetInitializing())
        return value;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    GetIndParamMinMax(&minimum, &maximum, parameter, channel);
    // Out-of-range values are replaced by the channel-specific default, not clamped. For a
    // four-byte kind read with signedLimits false, a stored -1 compares as 0xFFFFFFFF and so
    // counts as above any smaller maximum.
    if (beyond(d->kind, value, minimum, false, signedLimits) || beyond(d->kind, value, maximum, true, signedLimits))
        return GetIndParamDefault(channel, parameter);
    return value;
}

std::int32_t CElement::GetIndParam(std::uint32_t channel, std::uint32_t parameter, bool raw, EPreviewState state) const
{
    // The limited read: a stored value outside the minimum and maximum comes back as the default.
    return AutoRead(channel, parameter, raw, state, true);
}

std::int32_t CElement::GetIndParamAsHeld(std::uint32_t channel, std::uint32_t parameter, EPreviewState state) const
{
    // The same path without the limit step, so an out-of-range stored value is returned as held.
    return AutoRead(channel, parameter, false, state, false);
}

std::int32_t CElement::AutoRead(std::uint32_t channel, std::uint32_t parameter, bool raw, EPreviewState state,
                                bool limited) const
{
    if (!m_current)
        return 0;
    if (!m_checkPass && (channel >= m_channels || parameter >= m_params))
        return parameter >= m_params ? 0 : GetIndParamDefault(parameter);
    if (m_hasPreview) {
        // The key-select preview parameter of the backup key-select element is always read
        // straight from the current image. This skips the get procedure, the descriptor and the
        // limits, and ignores raw and state.
        if (m_index == memid::kBackupKeySelect && parameter == memid::kKeySelectPreview)
            return GetIndParamCore(channel, parameter, kPreviewStateCurrent);
        // When the element is forced to current, the current image is read with signed limits and
        // no get procedure.
        if (GetForceCurrent())
            return CheckedRead(channel, parameter, raw, kPreviewStateCurrent, false, true, limited);
    }
    // The normal path reads the requested state and runs the get procedure. For a four-byte kind
    // without bit 0x80, the limits compare unsigned.
    return CheckedRead(channel, parameter, raw, state, true, false, limited);
}

std::int32_t CElement::GetIndCurrentParam(std::uint32_t channel, std::uint32_t parameter, bool raw) const
{
    // Fixed-image reads never run the get procedure and always compare limits signed.
    return CheckedRead(channel, parameter, raw, kPreviewStateCurrent, false, true);
}

std::int32_t CElement::GetIndPreviewParam(std::uint32_t channel, std::uint32_t parameter, bool raw) const
{
    return CheckedRead(channel, parameter, raw, kPreviewStatePreview, false, true);
}

std::uint32_t CElement::GetIndDataSize(std::uint32_t parameter) const
{
    const ParamDesc* d = Desc(parameter);
    // The size covers the whole run for every channel, not one value. A parameter without a
    // descriptor reports 0.
    return d ? valuecodec::runSize(d->kind, m_channels) : 0;
}

std::int32_t CElement::GetIndData(std::uint32_t parameter, void* buffer, std::uint32_t size, EPreviewState state) const
{
    // The range is checked before the size, so an unknown parameter reports kOutOfRange even with
    // a short buffer.
    if (parameter >= m_params)
        return MemResult::kOutOfRange;
    const std::uint32_t need = GetIndDataSize(parameter);
    if (size < need)
        return MemResult::kBufferTooSmall;
    const std::uint8_t* run = StoredRun(parameter, Resolve(state));
    // A missing run still returns kOk and leaves the buffer untouched, so callers cannot tell it
    // apart from a copied run by the code alone.
    if (run && need)
        std::memcpy(buffer, run, need);
    return MemResult::kOk;
}

std::int32_t CElement::GetIndParamBlock(std::uint32_t parameter, std::uint32_t size, void* buffer) const
{
    if (parameter >= m_params)
        return MemResult::kOutOfRange;
    const std::uint32_t need = GetIndDataSize(parameter);
    if (size < need)
        return MemResult::kBufferTooSmall;
    // Unlike GetIndData, this goes through GetCurrentParamPtr, so the redirect is applied before
    // copying.
    const std::uint8_t* run = GetCurrentParamPtr(parameter, kPreviewStateAuto);
    if (run && need)
        std::memcpy(buffer, run, need);
    return MemResult::kOk;
}

// The outputs are cleared first, so on failure callers see a null address and zero size and bit.
std::int32_t CElement::GetIndParamAddess(std::uint32_t channel, std::uint32_t parameter, std::uint8_t** address,
                                         std::uint32_t* size, std::uint32_t* bit) const
{
    *address = nullptr;
    *size = 0;
    *bit = 0;
    if (!m_current || !InRange(channel, parameter))
        return MemResult::kOutOfRange;
    // The address always points into the current image, whatever the preview state. The size is
    // the kind's low seven bits.
    const std::uint8_t kind = Desc(parameter)->kind;
    *address = m_current[parameter] + valuecodec::byteOffset(kind, channel);
    *size = kind & 0x7F;
    *bit = kind == 0 ? (channel & 7) : 0;
    return MemResult::kOk;
}

std::int32_t CElement::GetIndSceneParamAddressOffset(std::uint32_t channel, std::uint32_t parameter,
                                                     std::uint32_t* offset, std::uint32_t* size,
                                                     std::uint32_t* bit) const
{
    *offset = 0;
    *size = 0;
    *bit = 0;
    // Only area-0 elements have an offset from the mixer's scene base. Other areas report
    // kOutOfRange.
    if (m_area != 0 || !m_current || !InRange(channel, parameter))
        return MemResult::kOutOfRange;
    const std::uint8_t kind = Desc(parameter)->kind;
    // The offset is the byte distance from GetSceneBase, cut to 32 bits.
    const auto address = reinterpret_cast<std::uintptr_t>(m_current[parameter]) + valuecodec::byteOffset(kind, channel);
    *offset = static_cast<std::uint32_t>(address - reinterpret_cast<std::uintptr_t>(m_mixer->GetSceneBase()));
    *size = kind & 0x7F;
    *bit = kind == 0 ? (channel & 7) : 0;
    return MemResult::kOk;
}

// Writing.

std::int32_t CElement::SetIndParamCore(std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                                       EPreviewState state)
{
    if (!m_current)
        return MemResult::kNotAvailable;
    if (!InRange(channel, parameter))
        return MemResult::kOutOfRange;
    const EPreviewState resolved = ResolveValue(parameter, state);
    WritePlain(channel, parameter, value, resolved);
    // No library edit flag is raised while initializing. Otherwise the two-argument form marks it
    // with the flags of the write under way.
    if (!m_mixer->GetInitializing())
        SetLibEditFlag(channel, parameter);
    if (m_mixer->CanAnnounce())
        AnnounceValue(channel, parameter, ReadPlain(channel, parameter, resolved));
    return MemResult::kOk;
}

std::int32_t CElement::SetIndParamCoreComp(std::uint32_t channel, std::uint32_t parameter, std::int32_t value)
{
    if (!m_current)
        return MemResult::kNotAvailable;
    if (!InRange(channel, parameter))
        return MemResult::kOutOfRange;
    const std::uint8_t kind = Desc(parameter)->kind;
    // The incoming value is truncated by the kind before the comparison. A value that would store
    // as the current one returns kSameParam with no announcement or edit flag.
    if (GetIndParamCore(channel, parameter, kPreviewStateAuto) == valuecodec::truncate(kind, value))
        return MemResult::kSameParam;
    return SetIndParamCore(channel, parameter, value, kPreviewStateAuto);
}

std::int32_t CElement::SetIndParam(std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                                   std::uint32_t flags, EPreviewState state)
{
    const EPreviewState image = ResolveValue(parameter, state);
    const ParamDesc* d = Desc(parameter);
    // Outside a check pass, a write is refused when the channel's edit flag is set, unless the
    // element is recalling.
    if (!m_checkPass) {
        if (!InRange(channel, parameter))
            return MemResult::kOutOfRange;
        if (m_editFlags && !GetRecalling() && GetIndEditFlag(channel, parameter) == 1)
            return MemResult::kEditFlagIsSet;
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
        GetIndParamMinMax(&minimum, &maximum, parameter, channel);
        const std::uint8_t kind = d->kind;
        // Out-of-range values are clamped here, while reads replace them with the default. With a
        // maximum of 100, writing 150 stores 100. If 100 is already held, the write ends as
        // kSameParam.
        if (beyond(kind, value, maximum, true, false))
            value = maximum;
        else if (beyond(kind, value, minimum, false, false))
            value = minimum;
    }
    const std::int32_t old = GetIndParamCore(channel, parameter, image);
    // An unchanged value returns before any exception procedure runs.
    if (value == old)
        return MemResult::kSameParam;

    ElemParamRec rec{m_index, channel, parameter, value};
    const TableGlobal& t = m_mixer->GetTables();
    if (d && d->exceptionProc != 0 && d->exceptionProc < ProcTableSize::kException && t.exceptionProcTable
        && t.exceptionProcTable[d->exceptionProc]) {
        // The exception procedure may rewrite rec, including its element, channel and value. The
        // write below uses rec, so it can land on a different element.
        const std::int32_t answer = t.exceptionProcTable[d->exceptionProc](Elements(), &rec, flags);
        // A lock is announced with the element, parameter, channel and the record's value, then
        // returned unchanged to the caller.
        if (answer == MemResult::kLocked) {
            if (m_mixer->CanAnnounce())
                m_mixer->Announce(CallbackKind::kLocked, DirtyFlag::kAll,
                                  {static_cast<std::uint32_t>(rec.value), rec.element, rec.parameter, rec.channel});
            return answer;
        }
        // The procedure stored the value itself, so nothing more is written or marked dirty.
        if (answer == MemResult::kStoredByProc)
            return MemResult::kOk;
        if (answer != 0)
            return answer;
    }

    // Keeps flags in place for every store below, so the library edit flag each store raises is
    // marked with them. The outer flags come back on every return path.
    const WriteUnderWay underWay(*this, flags);
    CElement* target = m_mixer->GetElement(rec.element);
    std::int32_t code;
    if (!target) {
        code = MemResult::kOutOfRange;
    } else {
        const ElementDesc* row = target->GetDescriptor();
        // The related procedure comes from the target element's descriptor row. It runs only while
        // group pairing is enabled.
        const unsigned related = row ? ElementRow::relatedProc(row) : 0;
        const bool runRelated = related != 0 && related < ProcTableSize::kRelated && t.relatedProcTable
                                && t.relatedProcTable[related] && GetGroupPairEnable();
        if (runRelated) {
            if (t.relatedProcTable[related](Elements(), &rec, flags) == 0) {
                // A related procedure result of 0 means nothing is to be stored, and the write
                // reports kSameParam.
                code = MemResult::kSameParam;
            } else {
                code = target->SetIndParamCore(rec.channel, rec.parameter, rec.value, image);
                // The value is marked dirty only when the store succeeded and this element is in
                // dirty mode.
                if (code == MemResult::kOk && GetDirty())
                    target->SetIndParamDirtyCore(rec.channel, rec.parameter, flags, kPreviewStateAuto);
            }
        } else {
            code = target->SetIndParamCore(rec.channel, rec.parameter, rec.value, image);
            if (code == MemResult::kOk && GetDirty())
                target->SetIndParamDirtyCore(rec.channel, rec.parameter, flags, image);
        }
    }
    return code;
}

std::int32_t CElement::SetIndParamAndDirty(std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                                           std::uint32_t flags, EPreviewState state)
{
    // The range is checked here even during a check pass, before the dirty mode is touched.
    if (!InRange(channel, parameter))
        return MemResult::kOutOfRange;
    const bool dirty = GetDirty();
    SetDirty(true);
    const std::int32_t code = SetIndParam(channel, parameter, value, flags, state);
    // The previous dirty mode comes back whatever SetIndParam returned.
    SetDirty(dirty);
    return code;
}

std::int32_t CElement::SetIndParamAndForceDirty(std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                                                std::uint32_t flags)
{
    const std::int32_t code = SetIndParamAndDirty(channel, parameter, value, flags, kPreviewStateAuto);
    // When the value was already held, the parameter is still marked dirty with the given flags,
    // so the result is always a dirty parameter.
    if (code == MemResult::kSameParam)
        SetIndParamDirtyCore(channel, parameter, flags, kPreviewStateAuto);
    return code;
}

std::int32_t CElement::SetIndParamRelativeAndDirty(std::uint32_t channel, std::uint32_t parameter,
                                                   std::int32_t delta, std::uint32_t flags)
{
    // A zero delta returns kSameParam without checking the range.
    if (delta == 0)
        return MemResult::kSameParam;
    if (!InRange(channel, parameter))
        return MemResult::kOutOfRange;
    const ParamDesc* d = Desc(parameter);
    // For stepped exception procedures, the delta is applied one unit at a time, so the procedure
    // sees every step. A delta of -3 gives three writes of value-1.
    if (SteppedExceptionProc::contains(d->exceptionProc)) {
        const std::int32_t step = delta > 0 ? 1 : -1;
        // The count is 64-bit so that negating INT32_MIN does not overflow.
        const std::int64_t steps = delta > 0 ? std::int64_t(delta) : -std::int64_t(delta);
        std::int32_t code = MemResult::kOk;
        for (std::int64_t i = 0; i < steps; ++i) {
            const std::int32_t value = GetIndParam(channel, parameter, false, kPreviewStateAuto);
            code = SetIndParamAndDirty(channel, parameter, value + step, flags, kPreviewStateAuto);
            // The loop stops at the first result that is not kOk. This includes kSameParam, which
            // occurs when a clamp at a limit leaves the value unchanged.
            if (code != MemResult::kOk)
                return code;
        }
        return code;
    }
    // The current value is a limited read, so an out-of-range stored value is first replaced by
    // the default. The sum is saturated to the int32 range, then clamped by SetIndParam.
    const std::int64_t sum = std::int64_t(GetIndParam(channel, parameter, false, kPreviewStateAuto)) + delta;
    const std::int32_t value = sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : std::int32_t(sum));
    return SetIndParamAndDirty(channel, parameter, value, flags, kPreviewStateAuto);
}

std::int32_t CElement::SetRelatedParam(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter,
                                       std::int32_t value, std::uint32_t flags)
{
    CElement* target = m_mixer->GetElement(element);
    if (!target || !target->InRange(channel, parameter))
        return MemResult::kOutOfRange;
    // A related write is a write of its own flags, also where a library
    // procedure makes it outside any other write.
    const WriteUnderWay underWay(*this, flags);
    // Only the comparing core store runs here: no edit-flag refusal, min/max clamp, exception or
    // related procedure. An unchanged value returns kSameParam and is not marked dirty.
    const std::int32_t code = target->SetIndParamCoreComp(channel, parameter, value);
    if (code == MemResult::kOk)
        target->SetIndParamDirtyCore(channel, parameter, flags, kPreviewStateAuto);
    return code;
}

std::int32_t CElement::DoRelatedProc(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter,
                                     std::int32_t value, std::uint32_t flags)
{
    // This element's own row picks the procedure. Without a valid, present entry, the value passes
    // through unchanged.
    const unsigned related = m_row ? ElementRow::relatedProc(m_row) : 0;
    const TableGlobal& t = m_mixer->GetTables();
    if (related == 0 || related >= ProcTableSize::kRelated || !t.relatedProcTable || !t.relatedProcTable[related])
        return value;
    ElemParamRec rec{element, channel, parameter, value};
    // The procedure's result code is ignored. Only the value it leaves in the record counts.
    t.relatedProcTable[related](Elements(), &rec, flags);
    return rec.value;
}

std::int32_t CElement::SetBlockParamAndDirty(const BlockParamEntry* entries, std::uint32_t count, std::uint32_t flags)
{
    std::int32_t code = MemResult::kOk;
    // Writes stop at the first entry whose result is not kOk. An entry that already holds its
    // value yields kSameParam and also ends the first pass.
    for (std::uint32_t i = 0; i < count; ++i) {
        const BlockParamEntry& e = entries[i];
        code = SetRelatedParam(e.element, e.channel, e.parameter, e.value, flags);
        if (code != MemResult::kOk)
            break;
    }
    // The second pass runs the target's related procedure for every entry that has an element,
    // including entries the first pass never wrote. The adjusted values it returns are discarded.
    for (std::uint32_t i = 0; i < count; ++i) {
        const BlockParamEntry& e = entries[i];
        if (CElement* target = m_mixer->GetElement(e.element))
            target->DoRelatedProc(e.element, e.channel, e.parameter, e.value, flags);
    }
    // The result is the code of the last write attempted.
    return code;
}

// Text parameters.

std::int32_t CElement::GetString(std::uint32_t channel, std::uint32_t first, std::uint32_t last, char* buffer,
                                 std::size_t bufferSize) const
{
    // The range first..last is inclusive. All parameters in it are read for the one channel.
    if (channel >= m_channels || first > last || last >= m_params)
        return MemResult::kOutOfRange;
    // One byte is reserved for the terminator. Three parameters with four-byte values need 13
    // bytes.
    std::size_t need = 1;
    for (std::uint32_t p = first; p <= last; ++p)
        need += valuecodec::valueSize(Desc(p)->kind);
    if (!buffer || bufferSize < need)
        return MemResult::kBufferTooSmall;
    std::size_t at = 0;
    for (std::uint32_t p = first; p <= last; ++p) {
        const std::uint8_t kind = Desc(p)->kind;
        const unsigned size = valuecodec::valueSize(kind);
        const std::uint8_t* run = GetCurrentParamPtr(p, kPreviewStateAuto);
        // A parameter without a run contributes zero bytes of its size, so the offsets of later
        // parameters stay fixed.
        if (run)
            std::memcpy(buffer + at, run + valuecodec::byteOffset(kind, channel), size);
        else
            std::memset(buffer + at, 0, size);
        at += size;
    }
    buffer[at] = 0;
    return MemResult::kOk;
}

std::int32_t CElement::SetString(std::uint32_t channel, std::uint32_t first, std::uint32_t last, const char* text,
                                 std::size_t textSize, std::uint32_t flags)
{
    if (channel >= m_channels || first > last || last >= m_params)
        return MemResult::kOutOfRange;
    // No terminator is required. The text only has to cover the summed value sizes.
    std::size_t need = 0;
    for (std::uint32_t p = first; p <= last; ++p)
        need += valuecodec::valueSize(Desc(p)->kind);
    if (!text || textSize < need)
        return MemResult::kBufferTooSmall;
    const TableGlobal& t = m_mixer->GetTables();
    // Exception procedures are consulted with value 0 only while group pairing is enabled. Any
    // nonzero answer aborts before a single byte is written.
    if (GetGroupPairEnable()) {
        for (std::uint32_t p = first; p <= last; ++p) {
            const ParamDesc* d = Desc(p);
            if (d->exceptionProc == 0 || d->exceptionProc >= ProcTableSize::kException || !t.exceptionProcTable
                || !t.exceptionProcTable[d->exceptionProc])
                continue;
            ElemParamRec rec{m_index, channel, p, 0};
            const std::int32_t code = t.exceptionProcTable[d->exceptionProc](Elements(), &rec, flags);
            if (code != 0)
                return code;
        }
    }
    // This check comes after the procedures, so they run even when the element has no current
    // image.
    if (!m_current)
        return MemResult::kNotAvailable;
    const EPreviewState image = Resolve(kPreviewStateAuto);
    std::size_t at = 0;
    for (std::uint32_t p = first; p <= last; ++p) {
        const std::uint8_t kind = Desc(p)->kind;
        const unsigned size = valuecodec::valueSize(kind);
        std::uint8_t* run = Redirect(StoredRun(p, image), image);
        std::uint8_t* place = run + valuecodec::byteOffset(kind, channel);
        // Parameters whose bytes already match are skipped entirely: no announcement, dirty mark
        // or edit flag.
        if (size != 0 && std::memcmp(place, text + at, size) != 0) {
            std::memcpy(place, text + at, size);
            AnnounceValue(channel, p, GetIndParamCore(channel, p, kPreviewStateAuto));
            SetIndParamDirtyCore(channel, p, flags, image);
            // This passes flags directly and, unlike SetIndParamCore, does not skip the edit flag
            // during initialization.
            SetLibEditFlag(channel, p, flags);
        }
        at += size;
    }
    return MemResult::kOk;
}

void CElement::SetAllParamDefault()
{
    // Only the current image is reset. Nothing is announced or marked dirty.
    if (!m_current)
        return;
    for (std::uint32_t p = 0; p < m_params; ++p) {
        const ParamDesc* d = Desc(p);
        std::uint8_t* run = m_current[p];
        const std::uint32_t size = valuecodec::runSize(d->kind, m_channels);
        if (d->kind == 0) {
            // A bit-packed parameter with a nonzero default gets every channel bit set.
            std::memset(run, d->defaultValue != 0 ? 0xFF : 0x00, size);
            // Bits past the last channel are cleared. With 12 channels and a two-byte run, 12 % 8
            // = 4, so the last byte is masked with 0x0F.
            if (d->defaultValue != 0 && (m_channels % 8) != 0 && size > 0)
                run[size - 1] &= static_cast<std::uint8_t>((1u << (m_channels % 8)) - 1);
        } else {
            for (std::uint32_t c = 0; c < m_channels; ++c)
                valuecodec::write(run, d->kind, c, d->defaultValue);
        }
    }
}

std::int32_t CElement::CopyIndParamBlock(std::uint32_t sourceElement, std::uint32_t sourceParameter,
                                         std::uint32_t targetElement, std::uint32_t targetParameter)
{
    CElement* source = m_mixer->GetElement(sourceElement);
    CElement* target = m_mixer->GetElement(targetElement);
    // Both elements need images and equal channel counts, and both parameters need the same kind,
    // so the run sizes match.
    if (!source || !target || source->m_channels == 0 || !source->m_current || !target->m_current
        || sourceParameter >= source->m_params || targetParameter >= target->m_params
        || source->m_channels != target->m_channels
        || source->Desc(sourceParameter)->kind != target->Desc(targetParameter)->kind)
        return MemResult::kNotAvailable;
    const std::uint32_t size = source->GetIndDataSize(sourceParameter);
    // memmove lets the source and target be the same run. The copy is silent: nothing is
    // announced, marked dirty or flagged as edited.
    std::memmove(target->m_current[targetParameter], source->m_current[sourceParameter], size);
    return MemResult::kOk;
}

// Library edit flag.

std::int32_t CElement::IgnoreEditFlag(std::uint32_t element, std::uint32_t parameter)
{
    // These elements never raise the library edit flag. Neither do effect parameters 0 to 3 or the
    // GEQ flat parameter.
    if (element == memid::kSceneDateTime || element == memid::kSceneInPatchLink
        || element == memid::kSceneOutPatchLink || element == memid::kSceneHALink
        || element == memid::kSceneReserved)
        return 1;
    if (element == memid::kEffect && parameter <= 3)
        return 1;
    if (element == memid::kGEQ && parameter == memid::kGEQFlat)
        return 1;
    return 0;
}

void CElement::SetLibEditFlag(std::uint32_t channel, std::uint32_t parameter)
{
    // Uses the flags of the write under way, which WriteUnderWay keeps.
    SetLibEditFlag(channel, parameter, GetRelatedDirtyFlag());
}

void CElement::SetLibEditFlag(std::uint32_t channel, std::uint32_t parameter, std::uint32_t flags)
{
    (void)channel;
    // A set edit-flag mask suppresses every library edit flag from this element.
    if (GetEditFlagMask())
        return;
    std::uint32_t library;
    // The element's area selects the channel of the backup library element to flag. Area 0 maps to
    // 0 and counts only while the edit buffer is shown. Areas 1 and 2 map to themselves, and area
    // 3 maps to 11. Any other area raises nothing.
    switch (m_area) {
    case 0:
        if (!IsEditBuffer(kPreviewStateAuto) || IgnoreEditFlag(m_index, parameter))
            return;
        library = 0;
        break;
    case 1:
        library = 1;
        break;
    case 2:
        library = 2;
        break;
    case 3:
        // These parameters of the listed area-3 elements never mark their library as edited.
        if ((m_index == memid::kKA316Host && parameter == 0) || (m_index == memid::kKA316 && parameter == 0)
            || (m_index == memid::kKA316Setup && parameter == 1))
            return;
        library = 11;
        break;
    default:
        return;
    }
    CElement* status = m_mixer->GetElement(memid::kBackupLibrary);
    // The status element does not flag itself, and its channel must exist.
    if (status && status != this && status->InRange(library, memid::kLibEditFlag)) {
        // The comparing store marks the flag dirty only on the change from unset to set. Later
        // edits return kSameParam.
        if (status->SetIndParamCoreComp(library, memid::kLibEditFlag, 1) == MemResult::kOk)
            status->SetIndParamDirtyCore(library, memid::kLibEditFlag, flags, kPreviewStateAuto);
    }
    // The library object is told on every edit, whether or not the status flag changed.
    if (CLibraryBase* lib = m_mixer->GetLibrary(library))
        lib->SetLibEditFlagAll(flags);
}
