// The effect display: the main parameters (positions 0 to 31), their values,
// names, texts, limits and defaults, and the routing of every call to the
// main parameters or the special items.
#include "mixcore/effects/effectdisp.h"

#include "mixcore/effects/fxaccess.h"
#include "mixcore/effects/fxformat.h"
#include "mixcore/effects/fxids.h"
#include "mixcore/library/librarybase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace fxid;
using fxtables::kSlots;

namespace fxdisp {

namespace {

// Finds the parameter type of a type's offset through the type's algorithm. An algorithm or offset
// outside the table yields kSecondHalf, so callers treat such an offset like a second half.
unsigned slot(int type, unsigned offset)
{
    const unsigned alg = fxtypes::algorithm(type);
    if (alg >= fxtables::kAlgorithms || offset >= kSlots)
        return fxtables::kSecondHalf;
    return fxtables::kParamType[alg][offset];
}

// True when the record allows values above 16383. Such a value cannot fit in the 14 bits one
// offset holds (every read masks with 0x3FFF), so it takes this offset and the next. A parameter
// type with no record never spans two.
bool spansTwo(unsigned parameterType)
{
    const fxtables::Record* rec = fxformat::record(parameterType);
    return rec && rec->max >= 16384;
}

// A second half: parameter type 65535, or a sample counter behind a two-offset value.
bool secondHalf(int type, unsigned offset)
{
    const unsigned t = slot(type, offset);
    if (t == fxtables::kSecondHalf)
        return offset > 0;
    constexpr unsigned kSampleCounter = 142;
    // A sample counter is a second half only when the offset before it is not also a counter and
    // holds a two-offset value. Offset 0 is never a second half.
    return t == kSampleCounter && offset > 0 && slot(type, offset - 1) != kSampleCounter
        && spansTwo(slot(type, offset - 1));
}

} // namespace

unsigned paramType(int type, unsigned offset)
{
    return slot(type, offset);
}

unsigned valueOffset(int type, unsigned offset)
{
    // A second half maps back to the offset before it, so a read or write of either half reaches
    // the same value. For example, offset 8 as the second half of offset 7 gives 7.
    return secondHalf(type, offset) ? offset - 1 : offset;
}

bool twoOffsets(int type, unsigned offset)
{
    // The value must start here and have a next offset inside the copy. The last offset, kSlots -
    // 1, therefore always holds a one-offset value.
    return !secondHalf(type, offset) && spansTwo(slot(type, offset)) && offset + 1 < kSlots;
}

const fxtables::Record* recordAt(int type, unsigned offset)
{
    const unsigned t = slot(type, offset);
    // A second half borrows its first half's record. At offset 0 there is no first half, so the
    // result is null.
    if (t == fxtables::kSecondHalf)
        return offset > 0 ? fxformat::record(slot(type, offset - 1)) : nullptr;
    return fxformat::record(t);
}

long valueAt(const FX_PRM* copy, unsigned offset)
{
    // A null copy, or an offset past the copy, reads as 0.
    if (!copy || offset >= kSlots)
        return 0;
    const unsigned k = valueOffset(copy->type, offset);
    // Two offsets hold 14 bits each, high part first. For example, prm[k] = 2 and prm[k + 1] = 5
    // give (2 << 14) + 5 = 32773.
    if (twoOffsets(copy->type, k))
        return (static_cast<long>(copy->prm[k]) << 14) + (copy->prm[k + 1] & 0x3FFF);
    return copy->prm[k] & 0x3FFF;
}

void storeAt(FX_PRM* copy, unsigned offset, long value)
{
    if (!copy || offset >= kSlots)
        return;
    const unsigned k = valueOffset(copy->type, offset);
    // Reverses valueAt: 32773 stores 32773 >> 14 = 2 at k and 32773 & 0x3FFF = 5 at k + 1. Only
    // the low 28 bits of the value survive.
    if (twoOffsets(copy->type, k)) {
        copy->prm[k] = static_cast<std::uint16_t>((value >> 14) & 0x3FFF);
        copy->prm[k + 1] = static_cast<std::uint16_t>(value & 0x3FFF);
    } else {
        copy->prm[k] = static_cast<std::uint16_t>(value & 0x3FFF);
    }
}

} // namespace fxdisp

using namespace fxdisp;

void CEffectDisp::Initialize(CElement** elements)
{
    m_elements = elements;
}

bool CEffectDisp::validUnit(int unit) const
{
    // Units run from 0 to kUnits - 1.
    return unit >= 0 && unit < static_cast<int>(kUnits);
}

int CEffectDisp::unitType(int unit) const
{
    // Gives -1 for an invalid unit; otherwise the stored effect type of the unit's channel in the
    // effect element.
    return validUnit(unit) ? fxaccess::core(m_elements, kEffect, static_cast<unsigned>(unit), kEffectType) : -1;
}

int CEffectDisp::mainOffset(int type, int position) const
{
    // Positions 0 to kSlots - 1 map through fx_DispToAdrOfs to an offset of the copy. Any other
    // position has no offset and gives kNone.
    if (position < 0 || position >= static_cast<int>(kSlots))
        return fxtables::kNone;
    return fx_DispToAdrOfs(static_cast<unsigned char>(type), static_cast<unsigned char>(position));
}

std::int32_t CEffectDisp::read(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter) const
{
    return fxaccess::get(m_elements, element, channel, parameter);
}

int CEffectDisp::write(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                       unsigned flags)
{
    // Only a return code that fxaccess::written accepts counts as written; any other code gives
    // kWriteFailed.
    return fxaccess::written(fxaccess::set(m_elements, element, channel, parameter, value, flags))
        ? FxResult::kSuccess
        : FxResult::kWriteFailed;
}

std::int32_t CEffectDisp::readItem(const FX_MEMAPI_ADR& address, int unit) const
{
    // The key-select element has one channel; the others have one per unit.
    const std::uint32_t channel = address.element == static_cast<std::int32_t>(kBackupKeySelect)
        ? 0u
        : static_cast<std::uint32_t>(unit);
    return read(static_cast<std::uint32_t>(address.element), channel, static_cast<std::uint32_t>(address.parameter));
}

CLibraryBase* CEffectDisp::effectLibrary() const
{
    constexpr unsigned kEffectLibrary = 10;
    // The mixer is reached through element 0. A missing element, a missing mixer or too few
    // libraries gives null.
    const CElement* first = fxaccess::element(m_elements, 0);
    const CMixerMemory* mixer = first ? first->GetMixer() : nullptr;
    if (!mixer || mixer->GetLibraryCount() <= kEffectLibrary)
        return nullptr;
    return mixer->GetLibrary(kEffectLibrary);
}

// ---------------------------------------------------------------------------
// Routing

int CEffectDisp::GetParam(int unit, int position, FX_PRMINFO* info, unsigned flags)
{
    // Positions above 63 are special items. Every position up to 63, negatives included, goes to
    // the main parameters, where positions outside 0 to kSlots - 1 have no offset.
    const int result = position > 63 ? GetSubParam(unit, position, info, flags)
                                     : GetMainParam(unit, position, info, flags);
    // The result is copied into the record only when kResult asks for it. It is returned either
    // way.
    if (info && (flags & FxInfo::kResult))
        info->result = result;
    return result;
}

int CEffectDisp::SetParam(int unit, int position, int value, unsigned flags)
{
    return position > 63 ? SetSubParam(unit, position, value, flags) : SetMainParam(unit, position, value, flags);
}

int CEffectDisp::GetParamDirty(int unit, int position, unsigned flags, bool clear)
{
    return position > 63 ? GetSubParamDirty(unit, position, flags, clear)
                         : GetMainParamDirty(unit, position, flags, clear);
}

int CEffectDisp::SetParamDirty(int unit, int position, unsigned flags)
{
    return position > 63 ? SetSubParamDirty(unit, position, flags) : SetMainParamDirty(unit, position, flags);
}

int CEffectDisp::ResetParamDirty(int unit, int position, unsigned flags)
{
    return position > 63 ? ResetSubParamDirty(unit, position, flags) : ResetMainParamDirty(unit, position, flags);
}

int CEffectDisp::InitTempoPrmBase(int unit)
{
    fx_InitTempoPrmBase(m_elements, unit);
    // Always reports success, since fx_InitTempoPrmBase returns no code.
    return FxResult::kSuccess;
}

// ---------------------------------------------------------------------------
// The working copy and its offsets

int CEffectDisp::SetPrmBuf(int unit, FX_PRM* copy)
{
    // Every field is read from the stored state on each call, so the copy reflects the unit as it
    // is now. Stored values are narrowed to the field widths.
    if (!copy || !validUnit(unit))
        return FxResult::kOutOfRange;
    const auto u = static_cast<unsigned>(unit);
    auto stored = [this, u](std::uint32_t parameter) { return fxaccess::core(m_elements, kEffect, u, parameter); };
    copy->type = static_cast<std::uint8_t>(stored(kEffectType));
    copy->bypass = static_cast<std::uint8_t>(stored(kEffectBypass));
    copy->bpm = static_cast<std::uint16_t>(stored(kEffectBPM));
    copy->mix = static_cast<std::uint8_t>(stored(kEffectMix));
    copy->utility = static_cast<std::uint8_t>(stored(kEffectUtility));
    // All kSlots offsets are filled, including those past the type's parameter count.
    for (unsigned k = 0; k < kSlots; ++k)
        copy->prm[k] = static_cast<std::uint16_t>(stored(kEffectParam1 + k));
    return FxResult::kSuccess;
}

int CEffectDisp::GetDispPrmName(int type, int offset, char* out)
{
    // A negative offset has no record. A null out or a missing record gives kOutOfRange.
    const fxtables::Record* rec = offset >= 0 ? recordAt(type, static_cast<unsigned>(offset)) : nullptr;
    if (!out || !rec)
        return FxResult::kOutOfRange;
    // Names are 8 characters with no terminator in the record, so out needs 9 bytes.
    std::memcpy(out, rec->name, 8);
    out[8] = '\0';
    return FxResult::kSuccess;
}

int CEffectDisp::GetDispPrmMax(int type, int offset, long* out)
{
    const fxtables::Record* rec = offset >= 0 ? recordAt(type, static_cast<unsigned>(offset)) : nullptr;
    if (!out || !rec)
        return FxResult::kOutOfRange;
    *out = rec->max;
    return FxResult::kSuccess;
}

int CEffectDisp::GetDispPrmValue(int offset, FX_PRM* copy, long* out)
{
    if (!copy || !out || offset < 0 || offset >= static_cast<int>(kSlots))
        return FxResult::kOutOfRange;
    *out = valueAt(copy, static_cast<unsigned>(offset));
    return FxResult::kSuccess;
}

int CEffectDisp::GetDispPrmData(int offset, FX_PRM* copy, char* out)
{
    if (!copy || !out || offset < 0 || offset >= static_cast<int>(kSlots))
        return FxResult::kOutOfRange;
    const int type = copy->type;
    const fxtables::Record* rec = recordAt(type, static_cast<unsigned>(offset));
    if (!rec)
        return FxResult::kOutOfRange;
    // Starts from a blank, terminated 8-character field, so a formatter that writes fewer
    // characters leaves spaces.
    std::memset(out, ' ', 8);
    out[8] = '\0';
    long v = valueAt(copy, static_cast<unsigned>(offset));
    // A stored value above the record's max is shown as the max. rec->offset then shifts the
    // stored value to the shown number n.
    if (v > rec->max)
        v = rec->max;
    const int n = static_cast<int>(v) + rec->offset;
    int result = FxResult::kSuccess;
    switch (rec->kind()) {
    case 0: {
        int shown = n;
        if (rec->valueTable()) {
            const auto& list = fxtables::kFormatterTable[rec->formatter];
            // With a value table, n indexes the formatter's list, clamped to its first and last
            // entries. An empty list shows 0.
            shown = list.count ? list.values[n < 0 ? 0 : n >= list.count ? list.count - 1 : n] : 0;
        }
        char field[16];
        std::snprintf(field, sizeof field, "%6d", shown);
        // Only the rightmost 6 characters are kept, so 1234567 becomes "234567".
        std::memcpy(out, field + (std::strlen(field) > 6 ? std::strlen(field) - 6 : 0), 6);
        vtl_decimal(static_cast<int>(rec->width()), static_cast<int>(rec->decimals()), out);
        fxformat::setUnit(out, rec);
        break;
    }
    case 1: {
        char field[16];
        // Signed kinds always print a sign. For n = 0, "    +0" has its plus blanked below, giving
        // "     0".
        std::snprintf(field, sizeof field, "%+6d", n);
        std::memcpy(out, field + (std::strlen(field) > 6 ? std::strlen(field) - 6 : 0), 6);
        vtl_decimal(static_cast<int>(rec->width()), static_cast<int>(rec->decimals()), out);
        if (n == 0) {
            for (int i = 0; i < 6; ++i) {
                if (out[i] == '+')
                    out[i] = ' ';
            }
        }
        fxformat::setUnit(out, rec);
        break;
    }
    // Kinds 2, 3, 4 and 6 format through fxPrmFunc or fxPrmFunc2. Kind 2 adds the unit text
    // afterwards; kind 3 does not.
    case 2:
        result = fxPrmFunc(n, out, rec, m_elements);
        fxformat::setUnit(out, rec);
        break;
    case 3:
        result = fxPrmFunc(n, out, rec, m_elements);
        break;
    case 4:
        result = fxPrmFunc(n, out, rec, m_elements);
        // Picture bits are added only when the formatter succeeded, and are chosen by a record max
        // of 12, or of 13 or 14.
        if (result & FxResult::kSuccess) {
            if (rec->max == 12)
                result |= FxResult::kImageSet100 | FxResult::kSuccess;
            else if (rec->max == 13 || rec->max == 14)
                result |= FxResult::kImageSet0;
        }
        break;
    case 5:
        // Kind 5 writes no text, so the field stays blank.
        result = FxResult::kImageSet200 | FxResult::kSuccess;
        break;
    case 6:
        // Kind 6 also receives the copy, so its text may depend on other offsets.
        result = fxPrmFunc2(n, out, rec, copy, m_elements);
        break;
    default:
        // An unknown kind leaves the field blank and reports kOutOfRange.
        result = FxResult::kOutOfRange;
        break;
    }
    // Terminates the 9-byte field again after whatever the formatter wrote.
    out[8] = '\0';
    return result;
}

// ---------------------------------------------------------------------------
// Main parameters

namespace {

// Parameter types whose limit texts follow the sampling rate.
bool rateLimited(unsigned parameterType)
{
    // Types in this list get their limit texts from fx_GetPrmMaxMinStr with the current sampling
    // rate.
    switch (parameterType) {
    case 12: case 13: case 139: case 140: case 141: case 173: case 174: case 175: case 296:
    case 246: case 250: case 254: case 258: case 262: case 266:
        return true;
    default:
        return false;
    }
}

} // namespace

int CEffectDisp::GetMainParam(int unit, int position, FX_PRMINFO* info, unsigned flags)
{
    // Checks run in order: unit, then stored type (kInvalidType), then position.
    if (!validUnit(unit))
        return FxResult::kOutOfRange;
    const int type = unitType(unit);
    if (!fxtypes::validType(type))
        return FxResult::kInvalidType;
    if (info && (flags & FxInfo::kType))
        info->type = static_cast<std::uint8_t>(type);
    const int offset = mainOffset(type, position);
    // When kAvailable is asked, a position with no offset is reported as unavailable with success,
    // not as an error.
    if (offset == fxtables::kNone && (flags & FxInfo::kAvailable)) {
        if (info)
            info->available = 0;
        return FxResult::kSuccess;
    }
    // Offsets beyond the type's parameter count are rejected.
    if (offset >= static_cast<int>(fxtypes::paramCount(type)))
        return FxResult::kOutOfRange;
    // A null info still validates the position and succeeds.
    if (!info)
        return FxResult::kSuccess;
    FX_PRM copy{};
    // The copy is taken once and shared by the value, text, limit and default steps below.
    SetPrmBuf(unit, &copy);
    int result = FxResult::kSuccess;
    // Accumulates results: a sub-call without the kSuccess bit replaces the result and ends the
    // call, leaving the fields filled so far. Successes OR their bits, such as picture bits from
    // the text, into result.
    auto step = [&result](int r) {
        if (!(r & FxResult::kSuccess)) {
            result = r;
            return false;
        }
        result |= r;
        return true;
    };
    if (flags & FxInfo::kValue) {
        long value = 0;
        if (!step(GetDispPrmValue(offset, &copy, &value)))
            return result;
        info->value = static_cast<std::int32_t>(value);
    }
    if (flags & FxInfo::kMax) {
        long max = 0;
        if (!step(GetDispPrmMax(type, offset, &max)))
            return result;
        info->max = static_cast<std::int32_t>(max);
    }
    // The lowest value is always 0, matching the clamp in UpdateDispPrmData.
    if (flags & FxInfo::kMin)
        info->min = 0;
    if ((flags & FxInfo::kName) && !step(GetDispPrmName(type, offset, info->name)))
        return result;
    if ((flags & FxInfo::kText) && !step(GetDispPrmData(offset, &copy, info->text)))
        return result;
    if (flags & FxInfo::kElement)
        info->element = static_cast<std::int32_t>(kEffect);
    if (flags & FxInfo::kChannel)
        info->channel = unit;
    if (flags & FxInfo::kParameter)
        info->parameter = offset + static_cast<int>(kEffectParam1);
    if (flags & FxInfo::kAvailable)
        info->available = 1;
    if (flags & FxInfo::kWidgetKind)
        info->widgetKind = 0;
    // Indexed by display position, not by offset.
    if (flags & FxInfo::kCategory)
        info->category = fxtables::kCategory[type][position];
    if (flags & (FxInfo::kMaxText | FxInfo::kMinText)) {
        const fxtables::Record* rec = recordAt(type, static_cast<unsigned>(offset));
        unsigned pt = paramType(type, static_cast<unsigned>(offset));
        // A second half takes its limit texts from its first half's parameter type.
        if (pt == fxtables::kSecondHalf)
            pt = paramType(type, static_cast<unsigned>(offset) - 1);
        auto limit = [&](bool wantMax) -> const char* {
            const unsigned char* text = nullptr;
            if (rateLimited(pt)) {
                const int fs = fxformat::samplingRate(m_elements);
                // A negative sampling rate is passed as 0xFFFF.
                fx_GetPrmMaxMinStr(static_cast<unsigned short>(pt), static_cast<unsigned char>(type),
                                   static_cast<unsigned short>(fs < 0 ? 0xFFFF : fs), &text, wantMax);
            } else if (pt == 206) {
                // The room size is read from offset 5 of the copy, masked to 14 bits.
                constexpr unsigned kRoomSizeOffset = 5;
                fx_GetPrmMaxMinStr(206, static_cast<unsigned char>(type),
                                   static_cast<unsigned short>(copy.prm[kRoomSizeOffset] & 0x3FFF), &text, wantMax);
            }
            if (text)
                return reinterpret_cast<const char*>(text);
            // Without a special text, the record's own limit texts are used; an offset without a
            // record gives "".
            return rec ? (wantMax ? rec->maxText : rec->minText) : "";
        };
        if (flags & FxInfo::kMaxText)
            info->maxText = limit(true);
        if (flags & FxInfo::kMinText)
            info->minText = limit(false);
    }
    if (flags & FxInfo::kDefault) {
        // The current copy has only the value's one or two offsets replaced by preset values, then
        // is decoded like any value so two-offset defaults combine. A failed lookup leaves 0 for
        // that offset because GetMainParamDefault zeroes out first; its code is not checked.
        FX_PRM defaults = copy;
        const unsigned first = valueOffset(type, static_cast<unsigned>(offset));
        const unsigned count = twoOffsets(type, first) ? 2 : 1;
        for (unsigned k = first; k < first + count; ++k) {
            long value = 0;
            GetMainParamDefault(static_cast<unsigned char>(type), static_cast<long>(kEffectParam1 + k), &value);
            defaults.prm[k] = static_cast<std::uint16_t>(value);
        }
        long value = 0;
        GetDispPrmValue(offset, &defaults, &value);
        info->defaultValue = static_cast<std::int32_t>(value);
    }
    return result;
}

int CEffectDisp::GetMainParamDefault(unsigned char type, long parameter, long* out)
{
    if (!out)
        return MemResult::kOutOfRange;
    *out = 0;
    // Out stays 0 on every failure.
    if (type >= kFxTypeCount)
        return MemResult::kOutOfRange;
    const std::uint16_t entry = fxtables::kDefaultPresetEntry[type];
    CLibraryBase* library = effectLibrary();
    // Entry 0 means the type has no preset.
    if (entry == 0 || !library)
        return MemResult::kNotAvailable;
    std::int32_t value = 0;
    const std::int32_t code =
        library->ExtractIndParam(entry, kEffect, static_cast<std::uint32_t>(parameter), 0, &value);
    // Only a kOk extraction is stored; the extraction's code is returned as it came.
    if (code == MemResult::kOk)
        *out = value;
    return code;
}

int CEffectDisp::SetMainParam(int unit, int position, int value, unsigned flags)
{
    if (!validUnit(unit))
        return FxResult::kOutOfRange;
    const int type = unitType(unit);
    if (!fxtypes::validType(type))
        return FxResult::kInvalidType;
    const int offset = mainOffset(type, position);
    if (offset >= static_cast<int>(fxtypes::paramCount(type)))
        return FxResult::kOutOfRange;
    FX_PRM copy{};
    // Takes a fresh copy, applies one edit, then writes the whole copy back, because the edit may
    // change other offsets. An edit result without kSuccess stops before anything is written.
    SetPrmBuf(unit, &copy);
    const int edited = UpdateDispPrmData(unit, offset, value, &copy);
    if (!(edited & FxResult::kSuccess))
        return edited;
    return UpdateMemory(unit, &copy, flags);
}

int CEffectDisp::currentValue(int unit, int position, std::initializer_list<int> items, long& current) const
{
    if (!validUnit(unit))
        return FxResult::kOutOfRange;
    const int type = unitType(unit);
    if (!fxtypes::validType(type))
        return FxResult::kInvalidType;
    // Main positions are read through a fresh copy. SetPrmBuf is not const, hence the const_cast.
    if (position <= 63) {
        const int offset = mainOffset(type, position);
        if (offset >= static_cast<int>(fxtypes::paramCount(type)))
            return FxResult::kOutOfRange;
        FX_PRM copy{};
        const_cast<CEffectDisp*>(this)->SetPrmBuf(unit, &copy);
        current = valueAt(&copy, static_cast<unsigned>(offset));
        return FxResult::kSuccess;
    }
    FX_MEMAPI_ADR address{};
    // A special item is accepted only if the caller lists it and fx_cnvDispToAdrOfs resolves it to
    // an address.
    if (std::find(items.begin(), items.end(), position) == items.end()
        || fx_cnvDispToAdrOfs(static_cast<unsigned char>(type), static_cast<unsigned char>(position), &address)
            != FxResult::kSuccess)
        return FxResult::kOutOfRange;
    current = readItem(address, unit);
    return FxResult::kSuccess;
}

int CEffectDisp::SetParam2(int unit, int position, int delta, unsigned flags)
{
    long current = 0;
    const int result = currentValue(unit, position, {64, 65, 66, 67, 72, 79, 81, 82, 83, 85}, current);
    if (result != FxResult::kSuccess)
        return result;
    // For example, current 10 and delta -3 write 7. Range limits are left to SetParam; for main
    // positions, UpdateDispPrmData clamps to 0 through max.
    return SetParam(unit, position, static_cast<int>(current + delta), flags);
}

int CEffectDisp::SetParam3(int unit, int position, int value, unsigned flags)
{
    long current = 0;
    const int result = currentValue(unit, position, {65, 67, 72, 79, 81, 82, 83, 85}, current);
    if (result != FxResult::kSuccess)
        return result;
    // Current 0 and value 1 writes 1, while current 2 and value 1 rewrites 2, so a switch only
    // moves between 0 and 1.
    const bool toggles = (current == 0 && value == 1) || (current == 1 && value == 0);
    return SetParam(unit, position, toggles ? value : static_cast<int>(current), flags);
}

// ---------------------------------------------------------------------------
// Dirty state of the main parameters

bool CEffectDisp::mainParameters(int unit, int position, std::uint32_t& first, std::uint32_t& count,
                                 int& result) const
{
    const int type = unitType(unit);
    // A missing effect element is also reported as kInvalidType.
    if (!fxaccess::element(m_elements, kEffect) || !fxtypes::validType(type)) {
        result = FxResult::kInvalidType;
        return false;
    }
    const int offset = mainOffset(type, position);
    if (offset >= static_cast<int>(fxtypes::paramCount(type))) {
        result = FxResult::kOutOfRange;
        return false;
    }
    // A second half resolves to its first half, so both halves share one dirty state. Count is 2
    // when the value spans two parameters.
    const unsigned k = valueOffset(type, static_cast<unsigned>(offset));
    first = kEffectParam1 + k;
    count = twoOffsets(type, k) ? 2 : 1;
    result = FxResult::kSuccess;
    return true;
}

int CEffectDisp::GetMainParamDirty(int unit, int position, unsigned flags, bool clear)
{
    std::uint32_t first = 0, count = 0;
    int result = 0;
    // Any failure reads as not dirty (0), not as an error code.
    if (!mainParameters(unit, position, first, count, result))
        return 0;
    CElement* effect = fxaccess::element(m_elements, kEffect);
    const auto u = static_cast<unsigned>(unit);
    // The parameter type comes from the value's first offset.
    const unsigned pt = paramType(unitType(unit), first - kEffectParam1);
    // The freeze times share their parameters with the sample counters: read, never clear.
    if (pt >= 139 && pt <= 141)
        clear = false;
    bool dirty = false;
    for (std::uint32_t p = first; p < first + count; ++p)
        dirty = effect->GetIndParamDirty(u, p, flags, clear) || dirty;
    return dirty ? 1 : 0;
}

int CEffectDisp::SetMainParamDirty(int unit, int position, unsigned flags)
{
    std::uint32_t first = 0, count = 0;
    int result = 0;
    if (!mainParameters(unit, position, first, count, result))
        return result;
    CElement* effect = fxaccess::element(m_elements, kEffect);
    // With a redirect set, nothing is marked, yet success is returned.
    if (effect->GetRedirect())
        return FxResult::kSuccess;
    for (std::uint32_t p = first; p < first + count; ++p)
        effect->SetIndParamDirty(static_cast<unsigned>(unit), p, flags);
    return FxResult::kSuccess;
}

int CEffectDisp::ResetMainParamDirty(int unit, int position, unsigned flags)
{
    std::uint32_t first = 0, count = 0;
    int result = 0;
    if (!mainParameters(unit, position, first, count, result))
        return result;
    CElement* effect = fxaccess::element(m_elements, kEffect);
    // Clears the same one or two parameters that SetMainParamDirty marks, with no redirect check.
    for (std::uint32_t p = first; p < first + count; ++p)
        effect->ResetIndParamDirty(static_cast<unsigned>(unit), p, flags);
    return FxResult::kSuccess;
}
