/*
 * Turns effect parameter values into the console's eight-character display text, and maps display
 * positions to memory addresses and back. fxPrmFunc picks a path by the record's formatter number.
 * A helper (number, listText, freqText, decayText or fx_setHold) writes the six-character value
 * field, vtl_decimal may insert a decimal point, and setUnit then adds the record's two unit
 * characters and the terminator. Hold and decay texts depend on the sampling-rate index read from
 * the elements, which rateClass turns into a table row. The address functions use per-type tables
 * for positions 0 to 31 and fixed per-type rules for the special positions 64 to 91.
 */
#include "mixcore/effects/fxformat.h"

#include "mixcore/effects/fxaccess.h"
#include "mixcore/effects/fxids.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

using namespace fxid;
using fxtables::ListKind;

namespace fxformat {

// True only for a type that fxtypes accepts and whose tempo class is not kNone; the address
// functions use it to offer or hide the tempo items.
bool hasTempo(int type)
{
    return fxtypes::validType(type) && fxtypes::tempoClass(type) != fxtables::kNone;
}

int samplingRate(CElement** elements)
{
    // Reads kCurrentFs from the kBackupCurrentFs element through fxaccess; callers treat any index
    // outside 0 to 3 as the 48 kHz row or rate.
    return fxaccess::core(elements, kBackupCurrentFs, 0, kCurrentFs);
}

const FX_PRMCTL* record(unsigned parameterType)
{
    // This is only a bounds check: any parameterType below kRecords returns its row, and larger
    // ones return null.
    return parameterType < fxtables::kRecords ? &fxtables::kRecordTable[parameterType] : nullptr;
}

void setUnit(char* text, const FX_PRMCTL* record)
{
    // Only text[6] to text[8] are overwritten, so the value field must be written first; a null
    // record gives two blanks as the unit.
    text[6] = record ? record->unit[0] : ' ';
    text[7] = record ? record->unit[1] : ' ';
    text[8] = '\0';
}

} // namespace fxformat

namespace {

using fxformat::setUnit;

// The hold and decay tables' class of a sampling-rate index.
constexpr unsigned kRateClass[4] = {1, 2, 4, 5};
constexpr int kSampleRates[4] = {44100, 48000, 88200, 96000};

// Maps the memory's index 0 to 3 onto the table rows of 44.1, 48, 88.2 and 96 kHz, skipping the 32
// and 64 kHz rows; any other index falls back to the 48 kHz row (class 2).
unsigned rateClass(int fs)
{
    return fs >= 0 && fs <= 3 ? kRateClass[fs] : kRateClass[1];
}

// Six characters of a number, right-aligned.
void number(char* text, int n, bool sign = false)
{
    char buffer[16];
    // "%+6d" forces a sign even for zero, which noSignForZero removes afterwards; 42 with sign
    // gives "   +42".
    std::snprintf(buffer, sizeof buffer, sign ? "%+6d" : "%6d", n);
    const std::size_t length = std::strlen(buffer);
    // A number wider than the field keeps its last six characters.
    std::memcpy(text, buffer + (length > 6 ? length - 6 : 0), 6);
}

void noSignForZero(char* text, int n)
{
    // Only a zero value is touched. The whole field is scanned because vtl_decimal may have moved
    // the sign: 0 with sign and two decimals becomes " +0.00", then "  0.00".
    if (n != 0)
        return;
    for (int i = 0; i < 6; ++i) {
        if (text[i] == '+')
            text[i] = ' ';
    }
}

const fxtables::FormatterList& list(int formatter)
{
    // There is no bounds check here; callers pass formatter numbers below kFormatters.
    return fxtables::kFormatterTable[formatter];
}

// Text i of a list, or blanks for an index outside it.
void listText(char* text, int formatter, int i)
{
    // Only a Texts list is read; an index outside the list, or a list of another kind, gives six
    // blanks rather than an error.
    const auto& l = list(formatter);
    if (l.kind == ListKind::Texts && i >= 0 && i < l.count)
        std::memcpy(text, l.texts[i], 6);
    else
        std::memset(text, ' ', 6);
}

void freqText(char* text, int formatter, int i)
{
    // Frequency texts are five characters and follow a leading blank; as in listText, any mismatch
    // gives blanks.
    const auto& l = list(formatter);
    text[0] = ' ';
    if (l.kind == ListKind::Freqs && i >= 0 && i < l.count)
        std::memcpy(text + 1, l.texts[i], 5);
    else
        std::memset(text + 1, ' ', 5);
}

std::uint16_t tableValue(int formatter, int i)
{
    // A list that is not a Values list, or is empty, gives 0. Otherwise the index is clamped to
    // the first or last entry, so index 500 on a 200-entry list reads entry 199.
    const auto& l = list(formatter);
    if (l.kind != ListKind::Values || l.count == 0)
        return 0;
    if (i < 0)
        i = 0;
    if (i >= l.count)
        i = l.count - 1;
    return l.values[i];
}

void thru(char* text)
{
    // Writes all eight characters itself, so callers return before the unit step.
    std::memcpy(text, "  Thru  ", 8);
    text[8] = '\0';
}

// The four characters of a decay time in milliseconds.
void decayText(char* out, int n)
{
    char buffer[16];
    // There are three ranges. Up to 999 the text is whole milliseconds with 'm' ("250m"). Below
    // 10000 it is seconds rounded to hundredths (1234 gives c 123 and "1.23"), switching to tenths
    // once rounding reaches 10 (9996 gives c 1000 and "10.0"). From 10000 it is tenths (12345
    // gives t 124 and "12.4").
    if (n <= 999) {
        std::snprintf(buffer, sizeof buffer, "%3dm", n);
    } else if (n < 10000) {
        const int c = (n + 5) / 10;
        if (c < 1000)
            std::snprintf(buffer, sizeof buffer, "%d.%02d", c / 100, c % 100);
        else
            std::snprintf(buffer, sizeof buffer, "%2d.%d", c / 100, c / 10 % 10);
    } else {
        const int t = (n + 50) / 100;
        std::snprintf(buffer, sizeof buffer, "%2d.%d", t / 10 % 100, t % 10);
    }
    // Only four characters are copied; the terminator written by snprintf stays in the buffer.
    std::memcpy(out, buffer, 4);
}

// Formatters that write their own unit (kind 3 records use them).
bool placesUnit(int formatter)
{
    // fxPrmFunc calls setUnit for these formatters; for all others it only writes the terminator
    // at text[8].
    switch (formatter) {
    case 1: case 2: case 3: case 4: case 5: case 8: case 10: case 11: case 12: case 13: case 14: case 15: case 27:
    case 28: case 39: case 41: case 42: case 43: case 44: case 46: case 48: case 51: case 56: case 58: case 60:
    case 62: case 63: case 67:
        return true;
    default:
        return false;
    }
}

} // namespace

// Shifts the characters before the point one place left, dropping text[0], and writes '.'. Blanks
// between there and the last digit become zeros, and a sign found there moves to point - 2. With
// width 6 and 2 decimals, "   125" becomes "  1.25" and "    -5" becomes " -0.05". The text is
// unchanged for non-positive decimals, for a width leaving no digit before the point, or for null
// text.
void vtl_decimal(int width, int decimals, char* text)
{
    if (decimals <= 0 || width <= decimals + 1 || !text)
        return;
    const int point = width - decimals - 1;
    for (int i = 0; i < point; ++i)
        text[i] = text[i + 1];
    text[point] = '.';
    // Replaces the sign with a zero and puts the sign at point - 2, just left of the zero before
    // the point; when point is below 2 the sign is dropped.
    auto moveSign = [text, point](int from) {
        const char sign = text[from];
        text[from] = '0';
        if (point >= 2)
            text[point - 2] = sign;
    };
    if (point >= 1) {
        if (text[point - 1] == ' ')
            text[point - 1] = '0';
        else if (text[point - 1] == '+' || text[point - 1] == '-')
            moveSign(point - 1);
    }
    // The loop stops before width - 1 because the last character is always the number's last
    // digit.
    for (int i = point + 1; i < width - 1; ++i) {
        if (text[i] == ' ')
            text[i] = '0';
        else if (text[i] == '+' || text[i] == '-')
            moveSign(i);
    }
}

// The value selects one of three tables (0-51, 52-179, and 180 up). Values past 215 read the last
// long entry, which is stored in tens and multiplied by 10; negative values count as 0. The result
// n becomes five characters: 123456 gives " 1.23", 25000 gives " 250m", 1234 gives "12.3m" and 567
// gives "5.67m".
int fx_setHold(char* text, int value, CElement** elements)
{
    const int fs = fxformat::samplingRate(elements);
    const unsigned c = rateClass(fs);
    if (value < 0)
        value = 0;
    int n;
    if (value <= 51)
        n = fxtables::kHoldShort[c][value];
    else if (value <= 179)
        n = fxtables::kHoldMid[c][value - 52];
    else
        n = fxtables::kHoldLong[c][value - 180 < 36 ? value - 180 : 35] * 10;
    char buffer[16];
    if (n >= 100000)
        std::snprintf(buffer, sizeof buffer, " %d.%02d", n / 100000 % 10, n / 1000 % 100);
    else if (n >= 10000)
        std::snprintf(buffer, sizeof buffer, " %3dm", n / 100);
    else if (n / 100 > 9)
        std::snprintf(buffer, sizeof buffer, "%2d.%dm", n / 100, n / 10 % 10);
    else
        std::snprintf(buffer, sizeof buffer, "%d.%02dm", n / 100, n % 100);
    // Only five characters are copied, so text[5] onward of this pointer stays as the caller left
    // it.
    std::memcpy(text, buffer, 5);
    // Returns the raw index, not the clamped rate class.
    return fs;
}

int fxPrmFunc(int value, char* text, const FX_PRMCTL* record, CElement** elements)
{
    if (!record || !text)
        return FxResult::kOutOfRange;
    const int f = record->formatter;
    const int decimals = static_cast<int>(record->decimals());
    // Every formatter in this function writes a six-character field; only fxPrmFunc2 takes the
    // width from the record.
    const int width = 6;
    switch (f) {
    // Value 0 is OFF; other values are shown relative to 61, so 61 gives 0 and 73 gives 12.
    case 1:
        if (value == 0) {
            std::memcpy(text, "   OFF  ", 8);
            text[8] = '\0';
            return FxResult::kSuccess;
        }
        number(text, value - 61);
        break;
    case 2:
        if (value == record->max + record->offset) {
            thru(text);
            return FxResult::kSuccess;
        }
        freqText(text, f, value);
        break;
    case 3:
    case 42:
        if (value == 0) {
            thru(text);
            return FxResult::kSuccess;
        }
        freqText(text, f, value);
        break;
    case 43:
        if (value == 60) {
            thru(text);
            return FxResult::kSuccess;
        }
        freqText(text, f, value);
        break;
    case 4:
        // text[0] is a blank and fx_setHold fills text[1] to text[5].
        text[0] = ' ';
        fx_setHold(text + 1, value, elements);
        break;
    case 5: {
        const int fs = fxformat::samplingRate(elements);
        // The index is clamped to the 160 entries of a decay row; the four-character text follows
        // two blanks.
        const int i = value < 0 ? 0 : value > 159 ? 159 : value;
        std::memcpy(text, "  ", 2);
        decayText(text + 2, fxtables::kDecay[rateClass(fs)][i]);
        break;
    }
    case 8:
        // Steps of 5 in the last digit; value 3 with one decimal gives "   1.5".
        number(text, value * 5);
        vtl_decimal(width, decimals, text);
        break;
    case 10: case 13: case 14: case 27: case 39: case 44: case 56: case 67:
        freqText(text, f, value);
        break;
    case 11:
    case 51:
        // Signed steps of 5; noSignForZero then blanks the '+' left on a zero.
        number(text, value * 5, true);
        vtl_decimal(width, decimals, text);
        noSignForZero(text, value * 5);
        break;
    case 15:
        // value × 562.5 rounded half up: value 3 gives (16875 + 5) / 10 = 1688.
        number(text, (value * 5625 + 5) / 10);
        vtl_decimal(width, decimals, text);
        break;
    case 28: {
        const int fs = fxformat::samplingRate(elements);
        // An index outside 0 to 3 counts as 48000; value 480 at index 1 gives 480 × 10000 / 48000
        // = 100.
        const int rate = fs >= 0 && fs <= 3 ? kSampleRates[fs] : 48000;
        number(text, static_cast<int>(value * 10000.0 / rate + 0.5));
        vtl_decimal(width, decimals, text);
        break;
    }
    case 41:
        // Here 1, not 0, is OFF; every other value, including 0, is signed.
        if (value == 1) {
            std::memcpy(text, "   OFF  ", 8);
            text[8] = '\0';
            return FxResult::kSuccess;
        }
        number(text, value, true);
        vtl_decimal(width, decimals, text);
        noSignForZero(text, value);
        break;
    case 46:
        // The table value is negated. The point depends on the value index: one decimal below 5,
        // two up to 199, and none from 200.
        number(text, -static_cast<int>(tableValue(f, value)));
        if (value < 200)
            vtl_decimal(width, value < 5 ? 1 : 2, text);
        break;
    case 48:
        // The u16 entry is read as int16_t, so entries above 0x7FFF show as negative; three
        // decimals below index 105, then two.
        number(text, static_cast<std::int16_t>(tableValue(f, value)));
        vtl_decimal(width, value < 105 ? 3 : 2, text);
        break;
    case 58:
        // 2 × value − 600: value 300 shows 0 and 310 shows 20.
        number(text, 2 * value - 600);
        vtl_decimal(width, decimals, text);
        break;
    case 60:
        number(text, static_cast<std::int16_t>(tableValue(f, value)));
        vtl_decimal(width, value < 214 ? 3 : 2, text);
        break;
    case 62: {
        const int n = tableValue(f, value);
        // A table value of 3000 writes a fixed six-byte text instead of a number; otherwise two
        // decimals up to index 85, one up to 114, and none above.
        if (n == 3000) {
            std::memcpy(text, "    \x10\x11", 6);
        } else {
            number(text, n);
            vtl_decimal(width, value <= 85 ? 2 : value <= 114 ? 1 : 0, text);
        }
        break;
    }
    case 63:
        // 2 × value − 200, so value 100 shows 0.
        number(text, 2 * value - 200);
        vtl_decimal(width, decimals, text);
        break;
    case 0: case 45: case 49: case 61:
        // These formatters have no text path here; formatter 45 is handled by fxPrmFunc2.
        return FxResult::kOutOfRange;
    default:
        // Other formatters must name a Texts list; the bounds check comes first, so an
        // out-of-range formatter is never looked up.
        if (f < 0 || f >= static_cast<int>(fxtables::kFormatters) || list(f).kind != ListKind::Texts)
            return FxResult::kOutOfRange;
        listText(text, f, value);
        break;
    }
    // Formatters in placesUnit get the record's unit; the rest only get the terminator, which
    // leaves text[6] and text[7] as they were.
    if (placesUnit(f))
        setUnit(text, record);
    else
        text[8] = '\0';
    return FxResult::kSuccess;
}

int fxPrmFunc2(int value, char* text, const FX_PRMCTL* record, const FX_PRM* copy, CElement**)
{
    constexpr int kLumQFormatter = 45;
    constexpr unsigned kRoomSizeOffset = 5;
    if (!record || !text || !copy || record->formatter != kLumQFormatter)
        return FxResult::kOutOfRange;
    // Each Lum-Q type has a reference room size at which the scale factor is 1.
    int reference = 0;
    switch (copy->type) {
    case 58: reference = 30; break;
    case 59: reference = 19; break;
    case 60: reference = 15; break;
    default: return FxResult::kOutOfRange;
    }
    // The time scales by the room size, which the type keeps at offset 5.
    const int d = reference - (copy->prm[kRoomSizeOffset] & 0x3FFF);
    const double base = tableValue(kLumQFormatter, value);
    // A room size at or above the reference scales by 1.035 per step, and a smaller one by 0.965
    // per step. Type 58 with room size 28 gives d 2 and a factor of about 0.9312, so a table value
    // of 25 yields 233.
    const double factor = d < 1 ? std::pow(1.035, -d) : std::pow(0.965, d);
    number(text, static_cast<int>(base * factor * 10 + 0.5));
    // Unlike fxPrmFunc, the width and decimals come from the record's format bits.
    vtl_decimal(static_cast<int>(record->width()), static_cast<int>(record->decimals()), text);
    setUnit(text, record);
    return FxResult::kSuccess;
}

int fx_GetPrmMaxMinStr(unsigned short parameterType, unsigned char effectType, unsigned short index,
                       const unsigned char** out, unsigned char wantMax)
{
    // An index at or past count is out of range; out may be null, in which case only the result
    // code is returned.
    auto give = [out](const char* const* texts, unsigned count, unsigned i) {
        if (i >= count)
            return FxResult::kOutOfRange;
        if (out)
            *out = reinterpret_cast<const unsigned char*>(texts[i]);
        return FxResult::kSuccess;
    };
    switch (parameterType) {
    case 12:
        // Hold and decay limits are chosen by the sampling-rate index passed as index.
        return give(wantMax ? fxtables::kHoldMaxText : fxtables::kHoldMinText, 4, index);
    case 13: case 173: case 174: case 175: case 296:
        return give(wantMax ? fxtables::kDecayMaxText : fxtables::kDecayMinText, 4, index);
    case 139: case 140: case 141:
        // These types have only a rate-dependent maximum; asking for the minimum succeeds without
        // setting *out.
        return wantMax ? give(fxtables::kFreezeMaxText, 4, index) : FxResult::kSuccess;
    case 246: case 250: case 254: case 258: case 262:
        return wantMax ? give(fxtables::kSwtEqFreqMaxText, 4, index) : FxResult::kSuccess;
    case 266:
        return give(wantMax ? fxtables::kSwtEqFreqMaxText : fxtables::kSwtEqHiFreqMinText, 4, index);
    case 206:
        // Only the Lum-Q types 58 to 60 have limits that depend on room size; index is the room
        // size, 0 to 31.
        if (effectType < 58 || effectType > 60)
            return FxResult::kOutOfRange;
        return give(wantMax ? fxtables::kLumQMaxText[effectType - 58] : fxtables::kLumQMinText[effectType - 58], 32,
                    index);
    default:
        return FxResult::kOutOfRange;
    }
}

int fx_DispToAdrOfs(unsigned char type, unsigned char position)
{
    // Returns kNone for a type or position outside the tables; a table entry of kNone means the
    // position has no main offset.
    if (type >= kFxTypeCount || position >= fxtables::kSlots)
        return fxtables::kNone;
    return fxtables::kDispToOffset[type][position];
}

FX_ADR2POS fx_AdrToDispPos(unsigned char type, unsigned char offset)
{
    FX_ADR2POS result{fxtables::kNone, -1};
    if (offset >= fxtables::kSlots || type >= kFxTypeCount)
        return result;
    result.position = fxtables::kOffsetToDisp[type][offset];
    // For type 41, offsets shown at positions 5 to 7 also appear at positions 13 to 15.
    if (type == 41 && result.position >= 5 && result.position <= 7)
        result.secondPosition = static_cast<std::int8_t>(result.position + 8);
    return result;
}

namespace {

bool typeIn(unsigned type, std::initializer_list<unsigned> types)
{
    for (unsigned t : types) {
        if (t == type)
            return true;
    }
    return false;
}

} // namespace

int fx_cnvDispToAdrOfs(unsigned char type, unsigned char position, FX_MEMAPI_ADR* out)
{
    if (type >= kFxTypeCount)
        return FxResult::kInvalidType;
    // The address defaults to kEffect/kEffectReserved and the result to 0; both are written to out
    // even when nothing matches.
    FX_MEMAPI_ADR address{static_cast<std::int32_t>(kEffect), static_cast<std::int32_t>(kEffectReserved)};
    int result = 0;
    const bool tempo = fxformat::hasTempo(type);
    if (position < fxtables::kSlots) {
        const int offset = fx_DispToAdrOfs(type, position);
        // kNone marks a position without an offset; offset 3 gives parameter 14.
        if (offset < fxtables::kNone) {
            address.parameter = static_cast<std::int32_t>(kEffectParam1) + offset;
            result = FxResult::kSuccess;
        }
    } else {
        auto at = [&](std::uint32_t element, std::uint32_t parameter) {
            address = {static_cast<std::int32_t>(element), static_cast<std::int32_t>(parameter)};
            result = FxResult::kSuccess;
        };
        switch (position) {
        case 64: at(kEffect, kEffectMix); break;
        case 65: at(kEffect, kEffectBypass); break;
        case 66: if (tempo) at(kEffect, kEffectBPM); break;
        case 67: if (tempo) at(kBackupEffect, kEffectMidiClkFlag); break;
        case 72: if (type == 43) at(kBackupKeySelect, kKeySelectEffLink); break;
        case 79: if (type == 45) at(kBackupEffect, kEffectPanTrig); break;
        case 81: case 82: case 83:
            if (typeIn(type, {49, 50, 51, 61}))
                at(kEffect, 40u + (position - 81u));
            break;
        case 85: if (type == 50 || type == 51) at(kBackupEffect, kEffectGRSelect); break;
        // Both positions share parameter 37, which is main offset 26.
        case 87: case 88: if (type == 56) at(kEffect, 37); break;
        // The remaining items exist but have no memory address: they return 256 and keep the
        // default address.
        case 68: if (tempo) result = fxformat::kResultNoAddress; break;
        case 69: case 70: case 71: if (type == 41) result = fxformat::kResultNoAddress; break;
        case 73: case 74: case 75: case 76: case 77: case 78:
            if (type == 43)
                result = fxformat::kResultNoAddress;
            break;
        case 80: if (type == 45) result = fxformat::kResultNoAddress; break;
        case 84: if (typeIn(type, {49, 50, 51, 61})) result = fxformat::kResultNoAddress; break;
        case 86: case 89: if (type == 56) result = fxformat::kResultNoAddress; break;
        case 90: if (type == 53 || type == 55) result = fxformat::kResultNoAddress; break;
        case 91: if (type == 52 || type == 54) result = fxformat::kResultNoAddress; break;
        default: break;
        }
    }
    if (out)
        *out = address;
    return result;
}

int fx_cnvAdrToDispPos(unsigned char type, const FX_MEMAPI_ADR* address, FX_ADR2POS* out)
{
    if (type >= kFxTypeCount)
        return FxResult::kInvalidType;
    FX_ADR2POS result{fxtables::kNone, -1};
    int code = 0;
    if (address) {
        const std::int32_t e = address->element;
        const std::int32_t p = address->parameter;
        const bool tempo = fxformat::hasTempo(type);
        auto is = [e, p](std::uint32_t element, std::uint32_t parameter) {
            return e == static_cast<std::int32_t>(element) && p == static_cast<std::int32_t>(parameter);
        };
        auto at = [&](unsigned position) {
            result = {static_cast<std::uint8_t>(position), -1};
            code = FxResult::kSuccess;
        };
        // The main range is tested first, so parameters 37 and 40 to 42 resolve through
        // kOffsetToDisp and never reach positions 81 to 83, 87 or 88.
        if (e == static_cast<std::int32_t>(kEffect) && p >= static_cast<std::int32_t>(kEffectParam1)
            && p <= static_cast<std::int32_t>(kEffectParam32)) {
            result = fx_AdrToDispPos(type, static_cast<unsigned char>(p - static_cast<std::int32_t>(kEffectParam1)));
            // Success when the offset has a position or a second position; otherwise the code
            // stays 0 and result holds the lookup as returned.
            code = result.position < fxtables::kNone || result.secondPosition >= 0 ? FxResult::kSuccess : 0;
        } else if (is(kEffect, kEffectMix)) {
            at(64);
        } else if (is(kEffect, kEffectBypass)) {
            at(65);
        } else if (tempo && is(kEffect, kEffectBPM)) {
            at(66);
        } else if (tempo && is(kBackupEffect, kEffectMidiClkFlag)) {
            at(67);
        } else if (type == 45 && is(kBackupEffect, kEffectPanTrig)) {
            at(79);
        } else if ((type == 50 || type == 51) && is(kBackupEffect, kEffectGRSelect)) {
            at(85);
        } else if (type == 43 && is(kBackupKeySelect, kKeySelectEffLink)) {
            at(72);
        }
    }
    // A null address leaves result empty and the code 0.
    if (out)
        *out = result;
    return code;
}
