// The effect data: what the console states of it, and that its tables agree
// with each other (positions, offsets, records, lists, ranges, presets and
// limit texts).
#include "mixcore/effects/effectdisp.h"
#include "mixcore/effects/fxformat.h"
#include "mixcore/effects/fxtables.h"
#include "mixcore/memory/procs/effectranges.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace fxtables;

namespace {

// Type names are fixed 16-byte fields without a terminator, so exactly 16 bytes are taken.
std::string name16(int type)
{
    return std::string(kTypeTable[type].name, 16);
}

// Strips leading and trailing blanks. An empty or all-blank string gives an empty result.
std::string trimmed(std::string s)
{
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// The short limit text of a formatted value: without blanks and unit, cut to five characters at a decimal place.
std::string shortForm(const char* text)
{
    std::string t = trimmed(std::string(text, 6));
    // Only texts with a decimal point are cut: " -0.13dB" stays "-0.13", while "-180.0" loses its
    // last digit and then its point to become "-180". A six-digit count such as "262000" is left
    // alone.
    while (t.size() > 5 && t.find('.') != std::string::npos)
        t.pop_back();
    if (!t.empty() && t.back() == '.')
        t.pop_back();
    return t;
}

// An index outside the list gives "?", so a bad index fails the comparison instead of reading past
// the list.
std::string listText(int formatter, int i)
{
    const FormatterList& l = kFormatterTable[formatter];
    return i >= 0 && i < l.count ? std::string(l.texts[i]) : std::string("?");
}

// The main offsets of a type that a value starts at (not second halves).
std::vector<unsigned> valueOffsets(int type)
{
    // An offset whose valueOffset is another offset is a second half and is skipped.
    std::vector<unsigned> out;
    for (unsigned k = 0; k < kTypeTable[type].params; ++k) {
        if (fxdisp::valueOffset(type, k) == k)
            out.push_back(k);
    }
    return out;
}

} // namespace

TEST(EffectTables, StatedTypes)
{
    // Type names are compared with their blank padding.
    EXPECT_EQ(name16(0), "REVERB HALL     ");
    EXPECT_EQ(name16(12), "CHORUS          ");
    EXPECT_EQ(name16(62), "DE-ESSER        ");
    EXPECT_EQ(name16(70), "8BAND PEQ       ");
    // Types 63 to 67 have blank names and algorithm 255.
    for (int t = 63; t <= 67; ++t) {
        EXPECT_EQ(name16(t), std::string(16, ' '));
        EXPECT_EQ(kTypeTable[t].algorithm, 255);
    }
    EXPECT_EQ(kTypeTable[56].algorithm, 52);
    EXPECT_EQ(kTypeTable[56].params, 27);
    EXPECT_EQ(kTypeTable[43].out, 6);
    EXPECT_EQ(kTypeTable[44].in, 24);
    EXPECT_EQ(kTypeTable[10].tempo, 3);
}

TEST(EffectTables, StatedRecords)
{
    struct Case {
        unsigned index;
        const char* name;
        const char* unit;
        std::int32_t max;
        int offset;
        unsigned kind;
        int formatter;
    };
    // Each case gives a record's 8-character name, 2-character unit, maximum, offset, kind and
    // formatter. EQ G's offset of -24 makes raw 0, 24 and 48 show -12.0, 0.0 and +12.0 dB.
    const Case cases[] = {
        {0, "REV TIME", "s ", 83, 0, 0, 0},   {48, "FREQ.   ", "Hz", 799, 1, 3, 8},
        {63, "EQ G    ", "dB", 48, -24, 3, 11}, {139, "START   ", "ms", 262000, 0, 3, 28},
        {142, "[SAMPLE]", "  ", 262000, 0, 0, 255}, {39, "SYNC    ", "  ", 1, 0, 2, 7},
    };
    for (const Case& c : cases) {
        const Record& r = kRecordTable[c.index];
        EXPECT_EQ(std::string(r.name, 8), c.name) << c.index;
        EXPECT_EQ(std::string(r.unit, 2), c.unit) << c.index;
        EXPECT_EQ(r.max, c.max) << c.index;
        EXPECT_EQ(r.offset, c.offset) << c.index;
        EXPECT_EQ(r.kind(), c.kind) << c.index;
        EXPECT_EQ(r.formatter, c.formatter) << c.index;
        EXPECT_EQ(r.width(), 6u) << c.index;
    }
    EXPECT_TRUE(kRecordTable[0].valueTable());
    EXPECT_EQ(kRecordTable[0].decimals(), 1u);
    EXPECT_STREQ(kRecordTable[0].maxText, "99.0");
    EXPECT_STREQ(kRecordTable[0].minText, "0.3");
    EXPECT_STREQ(kRecordTable[48].maxText, "40.00");
    EXPECT_STREQ(kRecordTable[48].minText, "0.05");
    EXPECT_STREQ(kRecordTable[63].maxText, "+12.0");
    EXPECT_STREQ(kRecordTable[63].minText, "-12.0");
    // The six records from 246 to 266 in steps of 4 all use formatter 56, the 137-entry frequency
    // list.
    for (unsigned f : {246u, 250u, 254u, 258u, 262u, 266u})
        EXPECT_EQ(kRecordTable[f].formatter, 56) << f;
}

TEST(EffectTables, StatedDisplayRows)
{
    // Type 0 shows offset 1 first, so position 0 is REV TIME. Positions past 14 are kNone.
    const int type0[] = {1, 0, 2, 3, 4, 5, 8, 9, 6, 7, 10, 11, 12, 13};
    for (unsigned p = 0; p < kSlots; ++p)
        EXPECT_EQ(kDispToOffset[0][p], p < 14 ? type0[p] : kNone) << p;
    // Type 56 lays out four offsets per band in rows of eight positions. Offsets 24 and 25 fill
    // positions 6 and 7, and the other unused positions hold 255.
    const int type56[] = {0, 4, 8, 12, 16, 20, 24, 25, 1, 5, 9, 13, 17, 21, 255, 255,
                          2, 6, 10, 14, 18, 22, 255, 255, 3, 7, 11, 15, 19, 23, 255, 255};
    for (unsigned p = 0; p < kSlots; ++p)
        EXPECT_EQ(kDispToOffset[56][p], type56[p]) << p;
    const int type40[] = {0, 3, 6, 9, 255, 255, 255, 255, 1, 4, 7, 10, 255, 255, 255, 255, 2, 5, 8, 11};
    for (unsigned p = 0; p < kSlots; ++p)
        EXPECT_EQ(kDispToOffset[40][p], p < 20 ? type40[p] : kNone) << p;
    // These types show their offsets in order, one per position, up to the parameter count.
    for (int t : {23, 43, 48, 55}) {
        for (unsigned p = 0; p < kSlots; ++p)
            EXPECT_EQ(kDispToOffset[t][p], p < kTypeTable[t].params ? p : kNone) << t << "/" << p;
    }
    for (int t = 63; t < static_cast<int>(kTypes); ++t) {
        for (unsigned p = 0; p < kSlots; ++p)
            EXPECT_EQ(kDispToOffset[t][p], kNone) << t;
    }
}

// Every type a unit can hold has a complete position table: every shown
// position maps to an offset below the parameter count, every value has a
// position, and the inverse table agrees.
TEST(EffectTables, PositionsAndOffsetsAgree)
{
    // For every unit type, each shown position must map to an offset below the parameter count,
    // and no offset may be shown twice. The inverse table must agree in both directions. A
    // category is set exactly where a position is shown, and every value offset has a position.
    for (int t = 0; t < static_cast<int>(kUnitTypes); ++t) {
        const unsigned count = kTypeTable[t].params;
        std::set<unsigned> shown;
        for (unsigned p = 0; p < kSlots; ++p) {
            const unsigned o = kDispToOffset[t][p];
            if (o == kNone) {
                EXPECT_EQ(kCategory[t][p], kNone) << t << "/" << p;
                continue;
            }
            // ASSERT ends the test here, so an out-of-range offset is never used as an index
            // below.
            ASSERT_LT(o, count) << "type " << t << " position " << p;
            EXPECT_TRUE(shown.insert(o).second) << "type " << t << " shows offset " << o << " twice";
            EXPECT_EQ(kOffsetToDisp[t][o], p) << t << "/" << o;
            EXPECT_NE(kCategory[t][p], kNone) << t << "/" << p;
        }
        for (unsigned o = 0; o < kSlots; ++o) {
            const unsigned p = kOffsetToDisp[t][o];
            if (p != kNone)
                EXPECT_EQ(kDispToOffset[t][p], o) << t << "/" << o;
        }
        for (unsigned o : valueOffsets(t)) {
            // The skip applies to offset 26 of type 56 alone.
            if (t == 56 && o == 26)
                continue; // the equaliser's algorithm switch is shown by the items 87 and 88
            EXPECT_TRUE(shown.count(o)) << "type " << t << " offset " << o << " has no position";
        }
    }
}

TEST(EffectTables, CategoriesAreTheStatedValues)
{
    // Only these category values may appear. 32 and 33 mark the tempo roles of a delay and its
    // note.
    const std::set<unsigned> allowed{0, 1, 2, 3, 4, 5, 6, 32, 33, 255};
    for (unsigned t = 0; t < kTypes; ++t)
        for (unsigned p = 0; p < kSlots; ++p)
            EXPECT_TRUE(allowed.count(kCategory[t][p])) << t << "/" << p;
    // Tempo roles: the delay of the mono delay and its note.
    EXPECT_EQ(kCategory[7][0], 32u);
    // The note is offset 7 of type 7, looked up through the inverse table.
    EXPECT_EQ(kCategory[7][kOffsetToDisp[7][7]], 33u);
}

// Two-offset values: a record of 16384 or more is followed by its second
// half; the freeze type's second halves are its sample counters.
TEST(EffectTables, TwoOffsetValues)
{
    // In every algorithm, a record with a maximum of 16384 or more, which does not fit one 14-bit
    // half, must be followed by kSecondHalf or record 142. The bound o + 1 < kSlots keeps the
    // following entry inside the row.
    for (unsigned a = 0; a < kAlgorithms; ++a) {
        for (unsigned o = 0; o + 1 < kSlots; ++o) {
            const unsigned t = kParamType[a][o];
            if (t == kSecondHalf || t == 142 || kRecordTable[t].max < 16384)
                continue;
            EXPECT_TRUE(kParamType[a][o + 1] == kSecondHalf || kParamType[a][o + 1] == 142) << a << "/" << o;
        }
    }
    // The memory's companion pairs of two-offset values.
    for (auto [type, offset] : {std::pair{7, 0}, {9, 0}, {10, 0}, {10, 2}, {10, 4}, {10, 6}, {21, 1}, {39, 5},
                                {41, 5}, {41, 7}, {41, 9}})
        EXPECT_TRUE(fxdisp::twoOffsets(type, static_cast<unsigned>(offset))) << type << "/" << offset;
    // Algorithm 37 pairs START (record 139) with the [SAMPLE] record 142.
    EXPECT_EQ(kParamType[37][5], 139);
    EXPECT_EQ(kParamType[37][6], 142);
}

TEST(EffectTables, StatedTempoClasses)
{
    // Each entry packs a role kind in the high byte and a partner offset in the low byte: 0x0207
    // is kind 2 with partner 7.
    auto role = [](unsigned c, unsigned o) { return kTempoTable[c][o]; };
    EXPECT_EQ(role(0, 0), 0x0207);
    EXPECT_EQ(role(0, 1), 0x0307);
    EXPECT_EQ(role(0, 7), 0x0500);
    EXPECT_EQ(role(1, 0), 0x0108);
    EXPECT_EQ(role(1, 9), 0x0401);
    EXPECT_EQ(role(5, 0), 0x060D);
    EXPECT_EQ(role(5, 13), 0x0900);
    // In class 3, offsets 0 to 7 alternate kinds 2 and 3, with partner 16 + o/2; offset 5 gives
    // 0x0312. Offsets 16 to 19 have kind 5 with partner (o − 16) × 2, so offset 17 gives 0x0502.
    for (unsigned o = 0; o < 8; ++o)
        EXPECT_EQ(role(3, o), ((o % 2 ? 3u : 2u) << 8) | (16 + o / 2)) << o;
    for (unsigned o = 16; o < 20; ++o)
        EXPECT_EQ(role(3, o), 0x0500u | ((o - 16) * 2)) << o;
    EXPECT_EQ(role(0, 2), kNoTempoRole);
}

// A type's tempo roles name delay, modulation and note records of that type.
TEST(EffectTables, TempoRolesNameTheirRecords)
{
    // This checks every unit type with a tempo class. Each partner lies below the parameter count.
    // Note kinds 4, 5, 9 and 10 sit on records of kind 4, and their partners hold kinds 1, 2, 6
    // and 7 respectively. A type has at most one SYNC (record 39).
    for (int t = 0; t < static_cast<int>(kUnitTypes); ++t) {
        const unsigned c = kTypeTable[t].tempo;
        if (c == kNone)
            continue;
        unsigned syncs = 0;
        for (unsigned o = 0; o < kTypeTable[t].params; ++o) {
            const unsigned rec = kParamType[kTypeTable[t].algorithm][o];
            // SYNC is counted before roleless offsets are skipped, so every SYNC record is seen.
            syncs += rec == 39;
            const unsigned kind = kTempoTable[c][o] >> 8;
            const unsigned partner = kTempoTable[c][o] & 0xFF;
            if (kTempoTable[c][o] == kNoTempoRole)
                continue;
            ASSERT_LT(partner, kTypeTable[t].params) << t << "/" << o;
            if (kind == 4 || kind == 5 || kind == 9 || kind == 10) {
                EXPECT_EQ(kRecordTable[rec].kind(), 4u) << "type " << t << " offset " << o << " holds a note";
                const unsigned valueKind = kTempoTable[c][partner] >> 8;
                EXPECT_EQ(valueKind, kind == 4 ? 1u : kind == 5 ? 2u : kind == 9 ? 6u : 7u) << t << "/" << o;
            }
        }
        EXPECT_LE(syncs, 1u) << t;
    }
}

// The range table of the memory is built from the records: the stated rows,
// the effect windows' maxima, and every value's maximum.
TEST(EffectTables, RangeTableFollowsTheRecords)
{
    // Row 0 of the range table is the hall's 14 maxima, followed by zeros. Type 63 has no row.
    const std::uint16_t hall[] = {5000, 83, 9, 23, 10, 100, 104, 101, 1000, 100, 61, 120, 215, 159};
    const std::uint16_t* row0 = effectranges::row(0);
    for (unsigned o = 0; o < kSlots; ++o)
        EXPECT_EQ(row0[o], o < 14 ? hall[o] : 0) << o;
    const std::uint16_t deEsser[] = {540, 44, 540, 44};
    for (unsigned o = 0; o < kSlots; ++o)
        EXPECT_EQ(effectranges::row(62)[o], o < 4 ? deEsser[o] : 0) << o;
    EXPECT_EQ(effectranges::row(63), nullptr);

    // The windows of the Lum-Q reverbs, the equaliser, the single and VCA compressors.
    const std::uint16_t lumq[] = {69, 1250, 9, 13, 10, 31, 63, 58, 52, 26};
    // Types 58, 59 and 60 share the same first ten maxima.
    for (int t : {58, 59, 60})
        for (unsigned o = 0; o < 10; ++o)
            EXPECT_EQ(kRanges[t][o], lumq[o]) << t << "/" << o;
    const std::uint16_t single[] = {200, 4, 200, 200, 200, 1, 1};
    const std::uint16_t vca[] = {300, 2, 283, 300, 120, 300};
    for (unsigned o = 0; o < 7; ++o)
        EXPECT_EQ(kRanges[53][o], single[o]) << o;
    for (unsigned o = 0; o < 6; ++o)
        EXPECT_EQ(kRanges[55][o], vca[o]) << o;
    EXPECT_EQ(kRanges[56][1], 136);
    EXPECT_EQ(kRanges[56][2], 360);
    EXPECT_EQ(kRanges[56][4], 60);
    EXPECT_EQ(kRanges[56][26], 1);

    // A single-offset value's range is its record maximum. A two-offset value holds max >> 14 in
    // its first offset and 0x3FFF in its second: the mono delay's 27300 gives 1 and 16383.
    for (int t = 0; t < static_cast<int>(kUnitTypes); ++t) {
        for (unsigned o : valueOffsets(t)) {
            const Record* r = fxdisp::recordAt(t, o);
            ASSERT_NE(r, nullptr);
            if (fxdisp::twoOffsets(t, o)) {
                EXPECT_EQ(kRanges[t][o], r->max >> 14) << t << "/" << o;
                EXPECT_EQ(kRanges[t][o + 1], 0x3FFF) << t << "/" << o;
            } else {
                EXPECT_EQ(kRanges[t][o], r->max) << t << "/" << o;
            }
        }
        // Offsets past the count hold 0 unless the type's rules keep them.
        for (unsigned o = kTypeTable[t].params; o < kSlots; ++o) {
            // Type 57 keeps offsets 11 and 12, where the tape levels' copy and sum live. The
            // multi-band types keep offsets from 29 on.
            const bool kept = (t == 57 && (o == 11 || o == 12))
                || ((t == 49 || t == 50 || t == 51 || t == 61) && o >= 29);
            if (!kept)
                EXPECT_EQ(kRanges[t][o], 0) << t << "/" << o;
        }
    }
    // The tape level sum can reach 1140.
    EXPECT_EQ(kRanges[57][12], 1140);
    EXPECT_EQ(kRanges[49][30], 1);
}

TEST(EffectTables, PresetsOfEverySelectableType)
{
    std::set<int> types;
    // This checks every preset. Presets are numbered from 1 in table order, and each type's
    // default entry points back to its preset. No type has two presets. Each tempo lies between 25
    // and 300, the BPM item's range, and each value lies within its type's ranges.
    for (unsigned i = 0; i < kPresetCount; ++i) {
        const Preset& p = kPresets[i];
        EXPECT_EQ(p.entry, i + 1);
        EXPECT_EQ(kDefaultPresetEntry[p.type], p.entry) << int(p.type);
        EXPECT_TRUE(types.insert(p.type).second);
        EXPECT_GE(p.bpm, 25);
        EXPECT_LE(p.bpm, 300);
        for (unsigned o = 0; o < kSlots; ++o)
            EXPECT_LE(p.values[o], kRanges[p.type][o]) << int(p.type) << "/" << o;
    }
    // The stated entries: 0 to 42 use 1 to 43, 49 uses 44, 61 45, 58 to 60 46 to 48, 52 to 57 49 to 54, 62 55.
    EXPECT_EQ(kDefaultPresetEntry[0], 1);
    EXPECT_EQ(kDefaultPresetEntry[42], 43);
    EXPECT_EQ(kDefaultPresetEntry[49], 44);
    EXPECT_EQ(kDefaultPresetEntry[61], 45);
    EXPECT_EQ(kDefaultPresetEntry[60], 48);
    EXPECT_EQ(kDefaultPresetEntry[52], 49);
    EXPECT_EQ(kDefaultPresetEntry[62], 55);
    // Entry 0 marks a type without a preset. For type 43 it matches GetMainParamDefault's
    // kNotAvailable.
    EXPECT_EQ(kDefaultPresetEntry[43], 0);
    // The reverb graph's "Large Hall" in console values (hi ratio, lo ratio and low frequency less 1, LPF less 34).
    const std::uint16_t largeHall[] = {26, 200, 7, 11, 10, 30, 51, 31, 0, 9};
    // kPresets[45] is entry 46, which the list above gives to type 58.
    for (unsigned o = 0; o < 10; ++o)
        EXPECT_EQ(kPresets[45].values[o], largeHall[o]) << o;
    // The equaliser window: 100 Hz low band, bands on, 0 dB gains, the low band a shelf.
    EXPECT_EQ(kPresets[52].type, 56);
    // values[1] = 32 is the index of " 100 " in list 56, and values[2] = 180 formats as 0.0 dB.
    EXPECT_EQ(kPresets[52].values[0], 2);
    EXPECT_EQ(kPresets[52].values[1], 32);
    EXPECT_EQ(kPresets[52].values[2], 180);
    EXPECT_EQ(kPresets[52].values[3], 1);
}

TEST(EffectTables, FormatterListsMeetTheirStatedPoints)
{
    // 137 frequencies from 16.0 Hz: 1/40-decade steps reach 1 kHz at 72, 20 kHz at 124 and 40 kHz at 136.
    ASSERT_EQ(kFormatterTable[56].count, 137);
    EXPECT_EQ(listText(56, 0), "16.0 ");
    EXPECT_EQ(listText(56, 32), " 100 ");
    EXPECT_EQ(listText(56, 72), "1.00k");
    EXPECT_EQ(listText(56, 124), "20.0k");
    EXPECT_EQ(listText(56, 136), "40.0k");
    EXPECT_EQ(listText(3, 0), "20.0 ");
    EXPECT_EQ(listText(3, 1), "21.2 ");
    EXPECT_EQ(listText(3, 104), "8.00k");
    EXPECT_EQ(listText(2, 0), "50.0 ");
    EXPECT_EQ(listText(2, 101), "17.0k");
    EXPECT_EQ(listText(10, 0), " 100 ");
    EXPECT_EQ(listText(27, 0), "28.0 ");
    EXPECT_EQ(listText(27, kFormatterTable[27].count - 1), "16.0k");
    ASSERT_EQ(kFormatterTable[57].count, 61);
    EXPECT_EQ(listText(57, 0), "  0.50");
    EXPECT_EQ(listText(57, 1), "  0.53");
    EXPECT_EQ(listText(57, 2), "  0.56");
    EXPECT_EQ(listText(57, 60), " 16.00");
    EXPECT_EQ(listText(12, 0), "  10.0");
    EXPECT_EQ(listText(12, 1), "   9.0");
    EXPECT_EQ(listText(12, kFormatterTable[12].count - 1), "  0.10");
    ASSERT_EQ(kFormatterTable[19].count, 127);
    EXPECT_EQ(listText(19, 0), "   L63");
    EXPECT_EQ(listText(19, 63), "CENTER");
    EXPECT_EQ(listText(19, 126), "   R63");
    ASSERT_EQ(kFormatterTable[31].count, 63);
    EXPECT_EQ(listText(31, 1), "   C 1");
    EXPECT_EQ(listText(31, 2), "   C#1");
    EXPECT_EQ(listText(31, 61), "   C 6");
    EXPECT_EQ(listText(31, 62), "   ALL");
    EXPECT_EQ(listText(36, 15), std::string("  \x10\x11:1"));

    // The value lists hold numbers for the formatters to scale. List 0's first and last values, 3
    // and 990, are shown for REV TIME as 0.3 s and 99.0 s at raw 0 and 83.
    const FormatterList& rev = kFormatterTable[0];
    ASSERT_EQ(rev.count, 84);
    EXPECT_EQ(rev.values[0], 3);
    EXPECT_EQ(rev.values[2], 5);
    EXPECT_EQ(rev.values[82], 950);
    EXPECT_EQ(rev.values[83], 990);
    const FormatterList& att = kFormatterTable[46];
    ASSERT_EQ(att.count, 201);
    EXPECT_EQ(att.values[0], 1800);
    EXPECT_EQ(att.values[1], 1380);
    EXPECT_EQ(att.values[2], 1200);
    EXPECT_EQ(att.values[199], 13);
    EXPECT_EQ(att.values[200], 0);
    const FormatterList& attack = kFormatterTable[48];
    EXPECT_EQ(attack.count, 201);
    EXPECT_EQ(attack.values[0], 22);
    EXPECT_EQ(attack.values[1], 23);
    EXPECT_EQ(attack.values[2], 24);
    const FormatterList& vcaAttack = kFormatterTable[60];
    ASSERT_EQ(vcaAttack.count, 284);
    EXPECT_EQ(vcaAttack.values[0], 10);
    EXPECT_EQ(vcaAttack.values[1], 11);
    EXPECT_EQ(vcaAttack.values[2], 12);
    EXPECT_EQ(vcaAttack.values[283], 8000);
    const FormatterList& ratio = kFormatterTable[62];
    ASSERT_EQ(ratio.count, 121);
    EXPECT_EQ(ratio.values[0], 100);
    EXPECT_EQ(ratio.values[1], 105);
    EXPECT_EQ(ratio.values[2], 110);
    EXPECT_EQ(ratio.values[119], 500);
    // Raw value 120 of the VCA ratio selects 3000, which formats as the glyph text.
    EXPECT_EQ(ratio.values[120], 3000);
    // The Lum-Q base times are the reverb graph's 70 times.
    ASSERT_EQ(kFormatterTable[45].count, 70);
    // values[26] = 29 is the 2.90 s that type 58 shows at room size 30.
    EXPECT_EQ(kFormatterTable[45].values[26], 29);
    EXPECT_EQ(kFormatterTable[45].values[69], 300);
}

// Every list reaches as far as the records that read it; every value a record
// can hold has a text.
TEST(EffectTables, ListsEndWhereTheirRecordsEnd)
{
    // For every record with a list, its offset is at least 0 and offset + max stays below the
    // list's count, so each raw value from 0 to max has an entry. For REV TIME, 0 + 83 < 84.
    for (unsigned i = 0; i < kRecords; ++i) {
        const Record& r = kRecordTable[i];
        if (r.formatter < 0 || r.formatter >= static_cast<int>(kFormatters))
            continue;
        const FormatterList& l = kFormatterTable[r.formatter];
        if (l.kind == ListKind::None)
            continue;
        EXPECT_GE(r.offset, 0) << i;
        EXPECT_LT(r.max + r.offset, l.count) << "record " << i << " formatter " << r.formatter;
    }
}

TEST(EffectTables, StatedLimitLists)
{
    const char* holdMax[] = {"2.13", "1.96", "1.06", "981m"};
    const char* holdMin[] = {"0.02m", "0.02m", "0.01m", "0.01m"};
    const char* decayMax[] = {"46.0", "42.3", "23.0", "21.1"};
    const char* freezeMax[] = {"5941m", "5458m", "2970m", "2729m"};
    const char* eqMax[] = {"20.0k", "20.0k", "40.0k", "40.0k"};
    const char* eqHiMin[] = {"16.0", "16.0", "1.0k", "1.0k"};
    // Each of these lists has one text per sampling-rate index.
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(kHoldMaxText[i], holdMax[i]);
        EXPECT_STREQ(kHoldMinText[i], holdMin[i]);
        EXPECT_STREQ(kDecayMaxText[i], decayMax[i]);
        EXPECT_STREQ(kFreezeMaxText[i], freezeMax[i]);
        EXPECT_STREQ(kSwtEqFreqMaxText[i], eqMax[i]);
        EXPECT_STREQ(kSwtEqHiFreqMinText[i], eqHiMin[i]);
    }
    // The Lum-Q texts are indexed first by the type's row (58, 59, 60) and then by the room size.
    EXPECT_STREQ(kLumQMaxText[0][0], "10.30");
    EXPECT_STREQ(kLumQMaxText[0][1], "10.68");
    EXPECT_STREQ(kLumQMinText[0][0], "0.10");
    EXPECT_STREQ(kLumQMinText[0][1], "0.11");
    EXPECT_STREQ(kLumQMaxText[1][0], "15.25");
    EXPECT_STREQ(kLumQMinText[1][0], "0.15");
    EXPECT_STREQ(kLumQMaxText[2][0], "17.58");
    EXPECT_STREQ(kLumQMinText[2][0], "0.18");
}

// A record's limit texts are the short forms of its value texts at 0 and at
// its maximum ("-180.0" becomes the stated "-180"); the texts that follow
// the sampling rate or the room size come from their lists.
TEST(EffectTables, LimitTextsAreTheValueTextsAtTheEnds)
{
    const std::set<unsigned> rateTexts{12, 13, 139, 140, 141, 173, 174, 175, 206, 296};
    // Each value at 0 and at its maximum is formatted by a display without elements, shortened,
    // and compared with the record's stated limit texts. Texts that follow the rate or the room,
    // note kinds 4 and 5, and the sample record 142 are left out.
    for (int t = 0; t < static_cast<int>(kUnitTypes); ++t) {
        for (unsigned o : valueOffsets(t)) {
            const unsigned pt = fxdisp::paramType(t, o);
            const Record& r = kRecordTable[pt];
            if (rateTexts.count(pt) || r.kind() == 4 || r.kind() == 5 || pt == 142)
                continue;
            for (bool atMax : {false, true}) {
                FX_PRM copy{};
                copy.type = static_cast<std::uint8_t>(t);
                copy.prm[5] = 30;
                // Room size 30 in prm[5] keeps any room-dependent text at its base.
                fxdisp::storeAt(&copy, o, atMax ? r.max : 0);
                char text[9] = {};
                CEffectDisp display; // without elements: no formatter here reads the sampling rate
                display.GetDispPrmData(static_cast<int>(o), &copy, text);
                const std::string expected = shortForm(text);
                const std::string stated = atMax ? r.maxText : r.minText;
                EXPECT_EQ(stated, expected) << "record " << pt << (atMax ? " max" : " min") << " of type " << t;
                // The unit stands once, after the six-character value field (Thru and OFF take all eight).
                const std::string shown(text, 8);
                // The unit check skips Thru, OFF and records of kind 6.
                if (shown != "  Thru  " && shown != "   OFF  " && r.kind() != 6)
                    EXPECT_EQ(shown.substr(6), std::string(r.unit, 2)) << "record " << pt << " shows " << shown;
            }
        }
    }
}
