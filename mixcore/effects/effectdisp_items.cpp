// The special items of the effect display (positions 64 to 91): mix
// balance, bypass, tempo, freeze buttons, surround panner, band solos,
// gain-reduction meters and the equaliser add-on's switches and curve.
#include "mixcore/effects/effectdisp.h"

#include "mixcore/effects/fxaccess.h"
#include "mixcore/effects/fxformat.h"
#include "mixcore/effects/fxids.h"

#include <cstdio>
#include <cstring>

using namespace fxid;

namespace {

// Both GetDynSoloData and SetDynSoloData add the sub index 0 to 2 to this base, so LOW, MID and
// HIGH land on parameters 40, 41 and 42, and changing it moves reads and writes together.
constexpr std::uint32_t kEffectSoloLow = 40;   // kEffect parameters 40 to 42: band solos of the dynamics types
// Items 87 and 88 both address this one parameter, so CLEAN and DRIVE read and write the same
// value and differ only in the name they show.
constexpr std::uint32_t kEqualiserAlgorithm = 37; // kEffect parameter 37: CLEAN or DRIVE of type 56
// The panner items 73 to 78 of type 43 show the main parameters at these positions.
constexpr int kPannerPositions[] = {9, 10, 12, 13, 16, 17};

// Gates both the band solos (positions 81 to 83) and the GR meter at 84; types 52 to 55 get their
// meters from items 90 and 91 instead.
bool isDynamicsWithSolo(int type)
{
    return type == 49 || type == 50 || type == 51 || type == 61;
}

// What an item shows as text.
enum class ItemText { None, Percent, OnOff, Number, GRSelect };

// One item bound to a single element parameter, which fill reads on the unit's channel; the member
// defaults let most items be written as a brace list of just the first five fields.
struct Addressed {
    std::uint32_t element;
    std::uint32_t parameter;
    const char* name;
    int widget;
    ItemText text;
    int max = -1;            // -1: the element's maximum
    // Reported minimum; fill never asks the element for a minimum, so an item with a lower bound
    // other than 0 sets it here, as the BPM item does with 25.
    int min = 0;
    // When true, fill takes the default from the effect type's main-parameter preset via
    // GetMainParamDefault instead of the element's own default.
    bool presetDefault = false;
};

// At most 8 characters plus the terminator are written, so 'PROGRESS' and 'TAPTEMPO' (8 each) just
// fit and longer names are cut; the destination must have room for 9 bytes.
void copyName(char* out, const char* name)
{
    std::snprintf(out, 9, "%s", name);
}

// Fills an item that has no stored parameter: value, maximum and minimum are 0, text is empty and
// the item is marked available; element, channel, parameter and default stay untouched even when
// their flags are set.
void unaddressed(FX_PRMINFO* info, unsigned flags, const char* name, int widget)
{
    if (flags & FxInfo::kValue)
        info->value = 0;
    if (flags & FxInfo::kMax)
        info->max = 0;
    if (flags & FxInfo::kMin)
        info->min = 0;
    if (flags & FxInfo::kName)
        copyName(info->name, name);
    if (flags & FxInfo::kText)
        info->text[0] = '\0';
    if (flags & FxInfo::kAvailable)
        info->available = 1;
    if (flags & FxInfo::kWidgetKind)
        info->widgetKind = widget;
}

} // namespace

namespace {

// Stores the type; for a type without the item: available 0 and 1 when
// availability was asked, else 2. Returns 0 when the item exists.
int itemStart(FX_PRMINFO* info, unsigned flags, int type, bool has)
{
    // A null info fails before anything is written; GetSubParam passes a scratch record instead of
    // null, so only a direct call can reach this.
    if (!info)
        return FxResult::kOutOfRange;
    if (flags & FxInfo::kType)
        info->type = static_cast<std::uint8_t>(type);
    // A result of 0 lets the caller's if-with-initialiser fall through to filling the item; any
    // nonzero result ends that call early.
    if (has)
        return 0;
    // An availability query on a type without the item is answered rather than failed: available
    // is 0 and the result is success, and SetSubParam then refuses the write because available is
    // not 1.
    if (flags & FxInfo::kAvailable) {
        info->available = 0;
        return FxResult::kSuccess;
    }
    return FxResult::kInvalidType;
}

// The value is read once and every requested field is derived from it, so the text always agrees
// with the reported value.
int fill(CEffectDisp& display, const Addressed& a, int unit, int type, FX_PRMINFO* info, unsigned flags)
{
    CElement** elements = display.elements();
    // A missing element fails the whole call before any field is set, unlike the unaddressed
    // items, which never touch an element.
    CElement* e = fxaccess::element(elements, a.element);
    if (!e)
        return FxResult::kOutOfRange;
    // The key-select element is read on channel 0 whatever the unit, every other element on the
    // unit's number; SetSubParam and itemAddress apply the same rule, so reads, writes and dirty
    // flags meet the same slot.
    const std::uint32_t channel = a.element == kBackupKeySelect ? 0u : static_cast<std::uint32_t>(unit);
    const std::int32_t value = e->GetIndParam(channel, a.parameter);
    if (flags & FxInfo::kValue)
        info->value = value;
    if (flags & FxInfo::kMax)
        info->max = a.max >= 0 ? a.max : e->GetIndParamMax(a.parameter, channel);
    if (flags & FxInfo::kMin)
        info->min = a.min;
    if (flags & FxInfo::kName)
        copyName(info->name, a.name);
    if (flags & FxInfo::kText) {
        switch (a.text) {
        case ItemText::Percent:
            // The width of 3 pads the number, so 50 shows as ' 50%' and 100 as '100%'.
            std::snprintf(info->text, sizeof info->text, "%3d%%", value);
            break;
        case ItemText::OnOff:
            // Only exactly 1 reads as ON; 0 and every other value read as OFF.
            std::snprintf(info->text, sizeof info->text, "%s", value == 1 ? "ON" : "OFF");
            break;
        case ItemText::Number:
            std::snprintf(info->text, sizeof info->text, "%3d", value);
            break;
        case ItemText::GRSelect: {
            static constexpr const char* kTexts[] = {"L + R", "LS+RS", "  C  ", " LFE "};
            // A value outside 0 to 3 ends the call as out of range even though value, max, min and
            // name may already have been filled; value 2, for example, shows '  C  '.
            if (value < 0 || value > 3)
                return FxResult::kOutOfRange;
            std::snprintf(info->text, sizeof info->text, "%s", kTexts[value]);
            break;
        }
        case ItemText::None:
            info->text[0] = '\0';
            break;
        }
    }
    if (flags & FxInfo::kElement)
        info->element = static_cast<std::int32_t>(a.element);
    if (flags & FxInfo::kChannel)
        info->channel = static_cast<std::int32_t>(channel);
    if (flags & FxInfo::kParameter)
        info->parameter = static_cast<std::int32_t>(a.parameter);
    if (flags & FxInfo::kAvailable)
        info->available = 1;
    if (flags & FxInfo::kWidgetKind)
        info->widgetKind = a.widget;
    if (flags & FxInfo::kDefault) {
        long preset = 0;
        if (a.presetDefault)
            display.GetMainParamDefault(static_cast<unsigned char>(type), static_cast<long>(a.parameter), &preset);
        // Solo and equaliser-algorithm items report the type's preset default; all others report
        // the element's stored default for this channel and parameter.
        info->defaultValue = a.presetDefault ? static_cast<std::int32_t>(preset)
                                             : e->GetIndParamDefault(channel, a.parameter);
    }
    return FxResult::kSuccess;
}

} // namespace

// Every type has the mix balance, so itemStart gets true and only a null info or a missing element
// stops the call; the third argument is ignored.
int CEffectDisp::GetMixBalData(int unit, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, true))
        return early;
    return fill(*this, {kEffect, kEffectMix, "MIX BAL.", 0, ItemText::Percent}, unit, type, info, flags);
}

int CEffectDisp::GetBypassData(int unit, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, true))
        return early;
    return fill(*this, {kEffect, kEffectBypass, "BYPASS", 0, ItemText::OnOff}, unit, type, info, flags);
}

// Only tempo types carry the item; the minimum of 25 is fixed here, while the maximum comes from
// the element.
int CEffectDisp::GetBPMData(int unit, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, fxformat::hasTempo(type)))
        return early;
    Addressed a{kEffect, kEffectBPM, "BPM", 0, ItemText::Number};
    a.min = 25;
    return fill(*this, a, unit, type, info, flags);
}

// The MIDI clock flag is read from the backup effect element, not the effect element, but still on
// the unit's channel.
int CEffectDisp::GetMIDIClkData(int unit, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, fxformat::hasTempo(type)))
        return early;
    return fill(*this, {kBackupEffect, kEffectMidiClkFlag, "MIDI CLK", 0, ItemText::OnOff}, unit, type, info, flags);
}

// The tap item has no stored value, so it is filled without reading any element, with widget kind
// 1.
int CEffectDisp::GetTapData(int, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, fxformat::hasTempo(type)))
        return early;
    unaddressed(info, flags, "TAPTEMPO", 1);
    return FxResult::kSuccess;
}

// Type 41 only; sub 0 to 2 comes from positions 69 to 71 and selects PLAY, REC or PROGRESS at
// consecutive backup-effect parameters starting at kEffectPlayFlag.
int CEffectDisp::GetFreezeData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, type == 41))
        return early;
    static constexpr const char* kNames[] = {"PLAY", "REC", "PROGRESS"};
    static constexpr int kWidgets[] = {2, 3, 0};
    // The range check follows itemStart, so for a type without the item an out-of-range sub still
    // gets the itemStart result.
    if (sub < 0 || sub > 2)
        return FxResult::kOutOfRange;
    // PROGRESS (sub 2) shows no text and widget 0, while PLAY and REC show ON or OFF with widgets
    // 2 and 3.
    return fill(*this, {kBackupEffect, kEffectPlayFlag + static_cast<std::uint32_t>(sub), kNames[sub], kWidgets[sub],
                        sub == 2 ? ItemText::None : ItemText::OnOff},
                unit, type, info, flags);
}

// Type 43 reads a key-select parameter, which fill reads on channel 0 for every unit.
int CEffectDisp::GetRevCtrlData(int unit, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, type == 43))
        return early;
    return fill(*this, {kBackupKeySelect, kKeySelectEffLink, "JOY CTRL", 0, ItemText::OnOff}, unit, type, info, flags);
}

// Here sub is the position itself, 73 to 78, and the item relabels a main parameter: position 75
// gives i 2, reads main parameter 12 and is shown as ER with widget 5.
int CEffectDisp::GetRevPanData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, type == 43))
        return early;
    static constexpr const char* kNames[] = {"POS", "POS", "ER", "ER", "REV", "REV"};
    static constexpr int kWidgets[] = {4, 4, 5, 5, 6, 6};
    const int i = sub - 73;
    if (i < 0 || i > 5)
        return FxResult::kOutOfRange;
    // The kResult bit is removed from the flags passed on; the name and widget GetMainParam wrote
    // are then overwritten when asked, and GetMainParam's result is returned as it is.
    const int result = GetMainParam(unit, kPannerPositions[i], info, flags & ~FxInfo::kResult);
    if (flags & FxInfo::kName)
        copyName(info->name, kNames[i]);
    if (flags & FxInfo::kWidgetKind)
        info->widgetKind = kWidgets[i];
    return result;
}

// Only type 45 has the pan trigger, a backup-effect flag shown as ON or OFF.
int CEffectDisp::GetPanTrgData(int unit, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, type == 45))
        return early;
    return fill(*this, {kBackupEffect, kEffectPanTrig, "TRIGGER", 0, ItemText::OnOff}, unit, type, info, flags);
}

int CEffectDisp::GetPanResetData(int, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, type == 45))
        return early;
    unaddressed(info, flags, "RESET", 7);
    return FxResult::kSuccess;
}

// The solo items are capped at 1 and report the preset default rather than the element's default.
int CEffectDisp::GetDynSoloData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, isDynamicsWithSolo(type)))
        return early;
    static constexpr const char* kNames[] = {"LOW", "MID", "HIGH"};
    if (sub < 0 || sub > 2)
        return FxResult::kOutOfRange;
    Addressed a{kEffect, kEffectSoloLow + static_cast<std::uint32_t>(sub), kNames[sub], 0, ItemText::OnOff};
    a.max = 1;
    a.presetDefault = true;
    return fill(*this, a, unit, type, info, flags);
}

int CEffectDisp::GetGRMetData(int, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, isDynamicsWithSolo(type)))
        return early;
    unaddressed(info, flags, "GR METER", 8);
    return FxResult::kSuccess;
}

int CEffectDisp::GetStGRMetData(int, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, type == 53 || type == 55))
        return early;
    unaddressed(info, flags, "GR METER", 9);
    return FxResult::kSuccess;
}

int CEffectDisp::GetDualGRMetData(int, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, type == 52 || type == 54))
        return early;
    unaddressed(info, flags, "GR METER", 10);
    return FxResult::kSuccess;
}

// Only types 50 and 51, a subset of the solo types, have the GR select; its text comes from the
// four-entry table in fill.
int CEffectDisp::GetGRSelData(int unit, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, type == 50 || type == 51))
        return early;
    return fill(*this, {kBackupEffect, kEffectGRSelect, "GR SEL", 0, ItemText::GRSelect}, unit, type, info, flags);
}

int CEffectDisp::GetSwtEQFlatData(int, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, type == 56))
        return early;
    unaddressed(info, flags, "FLAT", 11);
    return FxResult::kSuccess;
}

// Here sub is the position; the wrong-position check follows the type check, so another type never
// reaches it.
int CEffectDisp::GetSwtEQAlgoTypeData(int unit, int type, int sub, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, type == 56))
        return early;
    if (sub != 87 && sub != 88)
        return FxResult::kWrongPosition;
    Addressed a{kEffect, kEqualiserAlgorithm, sub == 87 ? "CLEAN" : "DRIVE", 0, ItemText::None};
    a.max = 1;
    a.presetDefault = true;
    return fill(*this, a, unit, type, info, flags);
}

int CEffectDisp::GetSwtEQCurveData(int, int type, int, FX_PRMINFO* info, unsigned flags)
{
    if (const int early = itemStart(info, flags, type, type == 56))
        return early;
    // The curve item is the only one with an empty name; widget kind is 12.
    unaddressed(info, flags, "", 12);
    return FxResult::kSuccess;
}

// Unit, type and position range are checked before dispatch; a position within range but not
// listed falls to the default. Freeze and solo handlers get the position minus their first
// position, panner and algorithm handlers the position itself.
int CEffectDisp::GetSubParam(int unit, int position, FX_PRMINFO* info, unsigned flags)
{
    if (!validUnit(unit))
        return FxResult::kOutOfRange;
    const int type = unitType(unit);
    if (!fxtypes::validType(type))
        return FxResult::kInvalidType;
    if (position < static_cast<int>(fxformat::kFirstSpecial) || position > static_cast<int>(fxformat::kLastSpecial))
        return FxResult::kOutOfRange;
    // A null info is replaced by a local record, so a caller can ask for the result code alone
    // without supplying storage.
    FX_PRMINFO scratch{};
    if (!info)
        info = &scratch;
    switch (position) {
    case 64: return GetMixBalData(unit, type, 0, info, flags);
    case 65: return GetBypassData(unit, type, 0, info, flags);
    case 66: return GetBPMData(unit, type, 0, info, flags);
    case 67: return GetMIDIClkData(unit, type, 0, info, flags);
    case 68: return GetTapData(unit, type, 0, info, flags);
    case 69: case 70: case 71: return GetFreezeData(unit, type, position - 69, info, flags);
    case 72: return GetRevCtrlData(unit, type, 0, info, flags);
    case 73: case 74: case 75: case 76: case 77: case 78: return GetRevPanData(unit, type, position, info, flags);
    case 79: return GetPanTrgData(unit, type, 0, info, flags);
    case 80: return GetPanResetData(unit, type, 0, info, flags);
    case 81: case 82: case 83: return GetDynSoloData(unit, type, position - 81, info, flags);
    case 84: return GetGRMetData(unit, type, 0, info, flags);
    case 85: return GetGRSelData(unit, type, 0, info, flags);
    case 86: return GetSwtEQFlatData(unit, type, 0, info, flags);
    case 87: case 88: return GetSwtEQAlgoTypeData(unit, type, position, info, flags);
    case 89: return GetSwtEQCurveData(unit, type, 0, info, flags);
    case 90: return GetStGRMetData(unit, type, 0, info, flags);
    case 91: return GetDualGRMetData(unit, type, 0, info, flags);
    default: return FxResult::kOutOfRange;
    }
}

// Only items that GetSubParam reports as available are written; positions not listed in the
// switch, such as the meters, tap, reset and freeze buttons, are refused as out of range.
int CEffectDisp::SetSubParam(int unit, int position, int value, unsigned flags)
{
    if (!validUnit(unit))
        return FxResult::kOutOfRange;
    const int type = unitType(unit);
    if (!fxtypes::validType(type))
        return FxResult::kInvalidType;
    FX_PRMINFO info{};
    // The result is tested as a bit mask against kSuccess, not for equality.
    if (!(GetSubParam(unit, position, &info, FxInfo::kAvailable) & FxResult::kSuccess) || info.available != 1)
        return FxResult::kOutOfRange;
    switch (position) {
    case 66:
        // The BPM goes through SetBPMData so that the delays and modulations are recomputed before
        // the BPM is stored.
        return SetBPMData(unit, position, value, flags);
    case 81: case 82: case 83:
        return SetDynSoloData(unit, position - 81, value, flags);
    case 87: case 88:
        return SetSwtEQAlgoTypeData(unit, position, value, flags);
    // Each of these items maps to one parameter, found by fx_cnvDispToAdrOfs for the type and
    // position; the channel follows the same key-select rule as fill.
    case 64: case 65: case 67: case 72: case 79: case 85: {
        FX_MEMAPI_ADR address{};
        fx_cnvDispToAdrOfs(static_cast<unsigned char>(type), static_cast<unsigned char>(position), &address);
        const std::uint32_t channel = address.element == static_cast<std::int32_t>(kBackupKeySelect)
            ? 0u
            : static_cast<std::uint32_t>(unit);
        return write(static_cast<std::uint32_t>(address.element), channel,
                     static_cast<std::uint32_t>(address.parameter), value, flags);
    }
    default:
        return FxResult::kOutOfRange;
    }
}

// The type and availability are not checked here; SetSubParam checks them before calling. Values
// of 2 or more are written as 1, so 5 becomes 1.
int CEffectDisp::SetDynSoloData(int unit, int sub, int value, unsigned flags)
{
    if (!validUnit(unit) || sub < 0 || sub > 2)
        return FxResult::kOutOfRange;
    return write(kEffect, static_cast<std::uint32_t>(unit), kEffectSoloLow + static_cast<std::uint32_t>(sub),
                 value >= 2 ? 1 : value, flags);
}

// Both positions write the same parameter, so setting either 87 or 88 changes what both items
// show.
int CEffectDisp::SetSwtEQAlgoTypeData(int unit, int position, int value, unsigned flags)
{
    if (!validUnit(unit))
        return FxResult::kOutOfRange;
    if (position != 87 && position != 88)
        return FxResult::kWrongPosition;
    return write(kEffect, static_cast<std::uint32_t>(unit), kEqualiserAlgorithm, value >= 2 ? 1 : value, flags);
}

// ---------------------------------------------------------------------------
// Dirty state of the special items

namespace {

// The parameters an item stands for: element, first parameter, count and channel; false for none.
bool itemAddress(int type, int position, int unit, std::uint32_t& element, std::uint32_t& parameter,
                 std::uint32_t& count, std::uint32_t& channel)
{
    // These defaults of one parameter on the unit's channel hold in every case not changed below.
    count = 1;
    channel = static_cast<std::uint32_t>(unit);
    // Freeze items are resolved here rather than by fx_cnvDispToAdrOfs, giving the same parameters
    // GetFreezeData reads.
    if (position >= 69 && position <= 71 && type == 41) {
        element = kBackupEffect;
        parameter = kEffectPlayFlag + static_cast<std::uint32_t>(position - 69);
        return true;
    }
    // The curve stands for 24 consecutive effect parameters from kEffectParam1, so marking it sets
    // or clears all 24.
    if (position == 89 && type == 56) {
        element = kEffect;
        parameter = kEffectParam1;
        count = 24;
        return true;
    }
    FX_MEMAPI_ADR address{};
    // For all other items the type-and-position table decides; a failed lookup means the item has
    // no parameters, and callers treat it as clean or as out of range.
    if (fx_cnvDispToAdrOfs(static_cast<unsigned char>(type), static_cast<unsigned char>(position), &address)
        != FxResult::kSuccess)
        return false;
    element = static_cast<std::uint32_t>(address.element);
    parameter = static_cast<std::uint32_t>(address.parameter);
    if (element == kBackupKeySelect)
        channel = 0;
    return true;
}

} // namespace

// Returns kInvalidType unless the element exists, the unit is type 56 and the position is 89;
// otherwise 1 when any of the 24 curve parameters is dirty, else 0.
int CEffectDisp::GetSwtEQParamDirty(int unit, int position, unsigned flags, bool clear)
{
    CElement* effect = fxaccess::element(m_elements, kEffect);
    if (!effect || unitType(unit) != 56 || position != 89)
        return FxResult::kInvalidType;
    bool dirty = false;
    for (std::uint32_t p = kEffectParam1; p < kEffectParam1 + 24; ++p)
        dirty = effect->GetIndParamDirty(static_cast<unsigned>(unit), p, flags, clear) || dirty;
    return dirty ? 1 : 0;
}

// Returns only 1 or 0: an invalid type or an item without parameters counts as clean.
int CEffectDisp::GetSubParamDirty(int unit, int position, unsigned flags, bool clear)
{
    const int type = unitType(unit);
    if (!fxtypes::validType(type))
        return 0;
    // The panner items carry no flags of their own and report the dirty state of the main
    // parameter they show.
    if (position >= 73 && position <= 78 && type == 43) {
        return GetMainParamDirty(unit, kPannerPositions[position - 73], flags, clear);
    }
    // The curve is checked before itemAddress so all 24 parameters are scanned and cleared; only a
    // result of exactly 1 counts as dirty.
    if (position == 89)
        return GetSwtEQParamDirty(unit, position, flags, clear) == 1 ? 1 : 0;
    std::uint32_t element = 0, parameter = 0, count = 0, channel = 0;
    if (!itemAddress(type, position, unit, element, parameter, count, channel))
        return 0;
    CElement* e = fxaccess::element(m_elements, element);
    return e && e->GetIndParamDirty(channel, parameter, flags, clear) ? 1 : 0;
}

// Sets or clears the dirty flags an item stands for: panner items go to their main parameter,
// others to the count parameters from itemAddress.
int CEffectDisp::markItem(int unit, int position, unsigned flags, bool set)
{
    const int type = unitType(unit);
    if (!fxtypes::validType(type))
        return FxResult::kInvalidType;
    if (position >= 73 && position <= 78 && type == 43) {
        const int main = kPannerPositions[position - 73];
        return set ? SetMainParamDirty(unit, main, flags) : ResetMainParamDirty(unit, main, flags);
    }
    std::uint32_t element = 0, parameter = 0, count = 0, channel = 0;
    if (!itemAddress(type, position, unit, element, parameter, count, channel))
        return FxResult::kOutOfRange;
    CElement* e = fxaccess::element(m_elements, element);
    if (!e)
        return FxResult::kOutOfRange;
    // With a redirect on the element, setting is skipped yet reports success; clearing always goes
    // ahead.
    if (set && e->GetRedirect())
        return FxResult::kSuccess;
    for (std::uint32_t k = 0; k < count; ++k) {
        if (set)
            e->SetIndParamDirty(channel, parameter + k, flags);
        else
            e->ResetIndParamDirty(channel, parameter + k, flags);
    }
    return FxResult::kSuccess;
}

int CEffectDisp::SetSubParamDirty(int unit, int position, unsigned flags)
{
    return markItem(unit, position, flags, true);
}

int CEffectDisp::ResetSubParamDirty(int unit, int position, unsigned flags)
{
    return markItem(unit, position, flags, false);
}
