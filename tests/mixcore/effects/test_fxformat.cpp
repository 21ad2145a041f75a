// Effect parameter texts and the mapping between display positions and
// memory addresses.
#include "effectmemory.h"

#include "mixcore/effects/fxformat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace fxtest;
using fxtables::kRecordTable;

namespace {

// Copies a right-aligned field into a zeroed 16-byte buffer, and vtl_decimal then inserts the
// point within `width`. The cases show that it pads with zeros after a sign: "    -5" with two
// decimals gives " -0.05". With zero decimals the field is unchanged.
std::string decimal(const char* field, int decimals, int width = 6)
{
    char text[16] = {};
    std::memcpy(text, field, std::strlen(field));
    vtl_decimal(width, decimals, text);
    return text;
}

// The value text of offset `offset` holding `value` in a unit of `type`.
std::string valueText(const EffectMemory& m, int type, unsigned offset, long value, int* result = nullptr)
{
    // Builds a parameter buffer of the given type for formatting. Room size prm[5] is set to 30,
    // which leaves the Lum-Q time at its base: 26 gives 2.90 s. The value is placed through
    // storeAt, which handles two-offset values. The result is formatted into eight characters plus
    // a terminator.
    FX_PRM copy{};
    copy.type = static_cast<std::uint8_t>(type);
    copy.prm[5] = 30;
    fxdisp::storeAt(&copy, offset, value);
    char text[9] = {};
    // The return code can carry image-set flags ORed onto kSuccess, so it is passed back whole.
    const int r = m.display->GetDispPrmData(static_cast<int>(offset), &copy, text);
    if (result)
        *result = r;
    return text;
}

} // namespace

TEST(EffectFormat, DecimalPoint)
{
    EXPECT_EQ(decimal("   123", 1), "  12.3");
    EXPECT_EQ(decimal("     5", 1), "   0.5");
    EXPECT_EQ(decimal("    -5", 1), "  -0.5");
    EXPECT_EQ(decimal("     5", 2), "  0.05");
    EXPECT_EQ(decimal("    -5", 2), " -0.05");
    EXPECT_EQ(decimal("    22", 3), " 0.022");
    EXPECT_EQ(decimal("  +120", 1), " +12.0");
    EXPECT_EQ(decimal("     0", 1), "   0.0");
    EXPECT_EQ(decimal("   123", 0), "   123");
}

// Each case gives a type, an offset, a raw value and the expected eight-character text. A failure
// prints all three.
TEST(EffectFormat, ValueTextsByKind)
{
    EffectMemory m;
    struct Case {
        int type;
        unsigned offset;
        long value;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, 0, "   0.3s "},    // REV TIME: value table 0, one decimal
        {0, 1, 83, "  99.0s "},
        {0, 10, 0, "   OFF  "},   // GATE LVL
        {0, 10, 61, "     0dB"},
        {0, 10, 1, "   -60dB"},
        {0, 6, 0, "  Thru  "},    // HPF: Thru, then 21.2 Hz
        {0, 6, 1, " 21.2 Hz"},
        {0, 7, 101, "  Thru  "},  // LPF: the top value
        {0, 7, 100, " 16.0kHz"},
        {0, 0, 5000, " 500.0ms"},
        {12, 8, 24, "   0.0dB"},  // EQ G: no sign for 0
        {12, 8, 48, " +12.0dB"},
        {12, 8, 0, " -12.0dB"},
        {12, 0, 799, " 40.00Hz"}, // FREQ.
        {12, 0, 0, "  0.05Hz"},
        {12, 4, 2, "Square  "},   // WAVE: a list
        {15, 4, 32, "180.00dg"},  // PHASE
        {41, 4, 1, "CONTI.  "},
        {56, 1, 72, " 1.00kHz"},  // the equaliser's frequencies
        {56, 1, 136, " 40.0kHz"},
        {56, 4, 12, "  1.00  "},
        {56, 2, 180, "   0.0dB"},
        {53, 0, 0, "-180.0dB"},   // the single compressor's levels
        {53, 0, 200, "     0dB"},
        {53, 0, 199, " -0.13dB"},
        {53, 2, 0, " 0.022ms"},
        {53, 2, 200, " 50.40ms"},
        {53, 3, 200, "544.20ms"},
        {53, 1, 4, "  20:1  "},
        {55, 0, 300, "   0.0dB"}, // the VCA compressor
        {55, 0, 0, " -60.0dB"},
        {55, 2, 0, " 0.010ms"},
        {55, 2, 283, " 80.00ms"},
        {55, 3, 0, "   6.2ms"},
        {55, 4, 0, "  1.00  "},
        {55, 4, 100, "  12.5  "},
        {55, 4, 120, "    \x10\x11  "},
        {55, 5, 0, " -20.0dB"},
        {55, 1, 1, "MEDIUM  "},
        {58, 8, 0, "  Thru  "},   // Lum-Q filters
        {58, 9, 26, "  Thru  "},
        {58, 9, 0, " 1.00kHz"},
        {58, 7, 0, " 22.0 Hz"},
        {62, 1, 44, " 20.0kHz"},  // the de-esser's 1.60 to 20.0 kHz
        {62, 1, 0, " 1.60kHz"},
        {62, 0, 540, "   0.0dB"},
        {49, 4, 61, "   OFF  "},  // CEILING
        {49, 4, 60, "   0.0dB"},
        {49, 4, 0, "  -6.0dB"},
        {57, 2, 40, " +10.0% "},  // REC BIAS
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueText(m, c.type, c.offset, c.value), std::string(c.text))
            << "type " << c.type << " offset " << c.offset << " value " << c.value;
}

// Only the first six characters are compared: the four blanks and the two glyph bytes, which pass
// through the formatter unchanged.
TEST(EffectFormat, RatioInfinityKeepsTheGlyphBytes)
{
    EffectMemory m;
    const std::string text = valueText(m, 55, 4, 120);
    EXPECT_EQ(text.substr(0, 6), std::string("    \x10\x11"));
}

// Note values are flagged as pictures. Delay notes take image set 0 and modulation notes image set
// 100; the text of note 0 is dashes.
TEST(EffectFormat, NotesAreShownAsPictures)
{
    EffectMemory m;
    int result = 0;
    // A delay note (up to 14): image set 0; a modulation note (up to 12): image set 100.
    EXPECT_EQ(valueText(m, 7, 7, 0, &result), " ----   ");
    EXPECT_EQ(result, FxResult::kSuccess | FxResult::kImageSet0);
    valueText(m, 12, 13, 5, &result);
    EXPECT_EQ(result, FxResult::kSuccess | FxResult::kImageSet100);
    // A value above its maximum shows as the maximum.
    EXPECT_EQ(valueText(m, 0, 10, 70), "     0dB");
}

// The same raw maxima show as shorter times at higher sampling-rate indices. The freeze start at
// index 2 (2970.5 ms) is exactly half of index 0 (5941.0 ms), and index 3 (2729.2) is half of
// index 1 (5458.3).
TEST(EffectFormat, TimesFollowTheSamplingRate)
{
    struct Case {
        int fs;
        const char* holdMax;
        const char* decayMax;
        const char* freezeMax;
    };
    const Case cases[] = {
        {0, "  2.13s ", "  46.0s ", "5941.0ms"},
        {1, "  1.96s ", "  42.3s ", "5458.3ms"},
        {2, "  1.06s ", "  23.0s ", "2970.5ms"},
        {3, "  981ms ", "  21.1s ", "2729.2ms"},
    };
    for (const Case& c : cases) {
        EffectMemory m;
        m.samplingRate(c.fs);
        EXPECT_EQ(valueText(m, 0, 12, 215), c.holdMax) << c.fs;
        EXPECT_EQ(valueText(m, 0, 13, 159), c.decayMax) << c.fs;
        EXPECT_EQ(valueText(m, 41, 5, 262000), c.freezeMax) << c.fs;
    }
    // The minima at rate index 0: HOLD 0 shows 0.02 ms and DECAY 0 shows 6 ms, while DECAY 100
    // already shows 1.67 s.
    EffectMemory m;
    m.samplingRate(0);
    EXPECT_EQ(valueText(m, 0, 12, 0), " 0.02ms ");
    EXPECT_EQ(valueText(m, 0, 13, 0), "    6ms ");
    EXPECT_EQ(valueText(m, 0, 13, 100), "  1.67s ");
    // The sample counter of the freeze time shows the samples.
    EXPECT_EQ(valueText(m, 41, 6, 262000), "262000  ");
}

// The Lum-Q reverb time is drawn from the value, the type and the room size in prm[5]. For type
// 58, value 26 at room 30 gives the base 2.90 s. Room 0 gives 10.30 s at value 69 and 0.10 s at
// value 0, while room 31 gives 31.05 s at value 69.
TEST(EffectFormat, LumQReverbTimeFollowsTheRoomSize)
{
    EffectMemory m;
    FX_PRM copy{};
    copy.type = 58;
    copy.prm[0] = 26; // 2.9 s
    char text[9];
    struct Case {
        int type;
        int room;
        int value;
        const char* text;
    };
    for (const Case& c : {Case{58, 30, 26, "  2.90s "}, Case{58, 0, 69, " 10.30s "}, Case{58, 0, 0, "  0.10s "},
                          Case{59, 19, 2, "  0.50s "}, Case{60, 15, 69, " 30.00s "}, Case{58, 31, 69, " 31.05s "}}) {
        copy.type = static_cast<std::uint8_t>(c.type);
        copy.prm[0] = static_cast<std::uint16_t>(c.value);
        copy.prm[5] = static_cast<std::uint16_t>(c.room);
        ASSERT_EQ(m.display->GetDispPrmData(0, &copy, text), FxResult::kSuccess);
        EXPECT_STREQ(text, c.text) << c.type << "/" << c.room;
    }
    // fxPrmFunc2 refuses record 0.
    EXPECT_EQ(fxPrmFunc2(0, text, &kRecordTable[0], &copy, nullptr), FxResult::kOutOfRange);
}

// fxPrmFunc refuses the value-table records and the Lum-Q reverb-time record. It also refuses a
// copy of record 39 whose formatter is changed to 68, and a null record.
TEST(EffectFormat, FormatterRefusals)
{
    char text[9];
    for (unsigned record : {0u, 206u, 202u, 224u}) // value tables and the Lum-Q reverb time
        EXPECT_EQ(fxPrmFunc(0, text, &kRecordTable[record], nullptr), FxResult::kOutOfRange) << record;
    FX_PRMCTL odd = kRecordTable[39];
    odd.formatter = 68;
    EXPECT_EQ(fxPrmFunc(0, text, &odd, nullptr), FxResult::kOutOfRange);
    EXPECT_EQ(fxPrmFunc(0, text, nullptr, nullptr), FxResult::kOutOfRange);
}

// fx_GetPrmMaxMinStr takes a record, a type, an index and a selector (1 for the maximum, 0 for the
// minimum). The index is the sampling rate for rate texts and the room size for Lum-Q texts. It
// returns 1 and points `out` at the text.
TEST(EffectFormat, LimitTextLists)
{
    const unsigned char* out = nullptr;
    auto text = [&out] { return std::string(reinterpret_cast<const char*>(out)); };
    EXPECT_EQ(fx_GetPrmMaxMinStr(12, 0, 3, &out, 1), 1);
    EXPECT_EQ(text(), "981m");
    EXPECT_EQ(fx_GetPrmMaxMinStr(12, 0, 0, &out, 0), 1);
    EXPECT_EQ(text(), "0.02m");
    EXPECT_EQ(fx_GetPrmMaxMinStr(296, 61, 1, &out, 1), 1);
    EXPECT_EQ(text(), "42.3");
    EXPECT_EQ(fx_GetPrmMaxMinStr(140, 41, 2, &out, 1), 1);
    EXPECT_EQ(text(), "2970m");
    out = nullptr;
    // Record 140 has no minimum list. The call still returns 1 but leaves `out` untouched, which
    // is why `out` was reset first.
    EXPECT_EQ(fx_GetPrmMaxMinStr(140, 41, 2, &out, 0), 1); // no minimum list
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(fx_GetPrmMaxMinStr(266, 56, 2, &out, 0), 1);
    EXPECT_EQ(text(), "1.0k");
    EXPECT_EQ(fx_GetPrmMaxMinStr(250, 56, 1, &out, 1), 1);
    EXPECT_EQ(text(), "20.0k");
    EXPECT_EQ(fx_GetPrmMaxMinStr(206, 59, 0, &out, 1), 1);
    EXPECT_EQ(text(), "15.25");
    EXPECT_EQ(fx_GetPrmMaxMinStr(206, 60, 0, &out, 0), 1);
    EXPECT_EQ(text(), "0.18");
    // The return is 4 for a type outside the Lum-Q row, for room 32, for a record without such a
    // list, and for rate index 4.
    EXPECT_EQ(fx_GetPrmMaxMinStr(206, 0, 0, &out, 1), 4);
    EXPECT_EQ(fx_GetPrmMaxMinStr(206, 58, 32, &out, 1), 4);
    EXPECT_EQ(fx_GetPrmMaxMinStr(48, 12, 0, &out, 1), 4);
    EXPECT_EQ(fx_GetPrmMaxMinStr(12, 0, 4, &out, 1), 4);
}

TEST(EffectFormat, DisplayPositionsAndAddresses)
{
    // fx_DispToAdrOfs gives the memory offset plus 1 (position 0 of type 0 is offset 0), and 255
    // when the position is unused or the type is unknown.
    EXPECT_EQ(fx_DispToAdrOfs(0, 0), 1);
    EXPECT_EQ(fx_DispToAdrOfs(0, 32), 255);
    EXPECT_EQ(fx_DispToAdrOfs(71, 0), 255);
    // A freeze start appears twice: at its own position 5 and at position 13, the sample counter.
    // The counter itself, offset 6, has only position 13.
    FX_ADR2POS pos = fx_AdrToDispPos(41, 5);
    EXPECT_EQ(pos.position, 5);
    EXPECT_EQ(pos.secondPosition, 13);
    pos = fx_AdrToDispPos(41, 6);
    EXPECT_EQ(pos.position, 13);
    EXPECT_EQ(pos.secondPosition, -1);
    pos = fx_AdrToDispPos(0, 1);
    EXPECT_EQ(pos.position, 0);
    EXPECT_EQ(pos.secondPosition, -1);
    pos = fx_AdrToDispPos(0, 32);
    EXPECT_EQ(pos.position, 255);

    struct Case {
        unsigned char type, position;
        int result, element, parameter;
    };
    // Results are 1 where the type has the item, 0 where it lacks it, and 256 for some items. In
    // the cases with 0 and 256 the address left behind is 118/8.
    const Case toAddress[] = {
        {0, 0, 1, 118, 12},  {0, 68, 0, 118, 8},  {7, 68, 256, 118, 8}, {7, 66, 1, 118, 4},  {7, 67, 1, 318, 0},
        {0, 66, 0, 118, 8},  {0, 64, 1, 118, 9},  {0, 65, 1, 118, 6},   {43, 72, 1, 287, 45}, {45, 79, 1, 318, 5},
        {49, 82, 1, 118, 41}, {51, 85, 1, 318, 6}, {56, 88, 1, 118, 37}, {56, 89, 256, 118, 8}, {53, 90, 256, 118, 8},
        {52, 91, 256, 118, 8}, {43, 75, 256, 118, 8}, {0, 40, 0, 118, 8},  {0, 20, 0, 118, 8},
    };
    for (const Case& c : toAddress) {
        FX_MEMAPI_ADR a{};
        EXPECT_EQ(fx_cnvDispToAdrOfs(c.type, c.position, &a), c.result) << int(c.type) << "/" << int(c.position);
        EXPECT_EQ(a.element, c.element) << int(c.type) << "/" << int(c.position);
        EXPECT_EQ(a.parameter, c.parameter) << int(c.type) << "/" << int(c.position);
    }
    FX_MEMAPI_ADR a{};
    EXPECT_EQ(fx_cnvDispToAdrOfs(71, 0, &a), 2);

    // Going the other way, an address the type does not show returns 0 with position 255. Address
    // 118/17 of type 41 is offset 6, shown at 13.
    const Case toPosition[] = {
        {45, 79, 1, 318, 5}, {0, 255, 0, 318, 5}, {0, 0, 1, 118, 12}, {0, 255, 0, 118, 30}, {0, 64, 1, 118, 9},
        {7, 66, 1, 118, 4},  {0, 255, 0, 118, 4}, {51, 85, 1, 318, 6}, {43, 72, 1, 287, 45}, {41, 13, 1, 118, 17},
    };
    for (const Case& c : toPosition) {
        const FX_MEMAPI_ADR address{c.element, c.parameter};
        FX_ADR2POS out{};
        EXPECT_EQ(fx_cnvAdrToDispPos(c.type, &address, &out), c.result) << c.element << "/" << c.parameter;
        EXPECT_EQ(out.position, c.position) << c.element << "/" << c.parameter;
    }
    // Address 118/16 is the freeze start at offset 5, so both of its positions come back. An
    // unknown type returns 2.
    const FX_MEMAPI_ADR start{118, 16};
    FX_ADR2POS out{};
    EXPECT_EQ(fx_cnvAdrToDispPos(41, &start, &out), 1);
    EXPECT_EQ(out.position, 5);
    EXPECT_EQ(out.secondPosition, 13);
    EXPECT_EQ(fx_cnvAdrToDispPos(71, &start, &out), 2);
}
