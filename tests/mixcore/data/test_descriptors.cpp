// The built-in descriptor tables: totals, the rows the console states, the
// consistency of every record and the fill of the memory areas.

#include "mixcore/memory/data/descriptorcounts.h"
#include "mixcore/memory/data/procedureindex.h"
#include "mixcore/memory/data/tablestats.h"
#include "mixcore/memory/tableglobal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rows differ in length, so they can't be indexed directly. Word 0 holds the element count,
// the first row starts at word 1, and each following row is reached through ElementRow::next. This
// makes rows()[e] the row of element e.
std::vector<const ElementDesc*> rows()
{
    std::vector<const ElementDesc*> out;
    const ElementDesc* row = gElementDesc + 1;
    for (unsigned e = 0; e < gElementDesc[0]; ++e, row = ElementRow::next(row))
        out.push_back(row);
    return out;
}

// A row stores an index into gParamDesc for each of its parameters, so parameter p of the row is
// looked up through that index.
const ParamDesc& record(const ElementDesc* row, unsigned p) { return gParamDesc[ElementRow::paramRecord(row, p)]; }

// The four bytes are taken high byte first. For example, 0x41424344 gives "ABCD", and a char
// conversion keeps only the low byte of each shift.
std::string fourChars(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    return {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
}

} // namespace

// Each row takes three header words plus one word per parameter: 1 + 3 × 402 + 2,073 = 3,280. That
// matches both the computed word total and gElementDescWords.
TEST(DescriptorTables, TotalsCountEveryParameterOfThe402Elements)
{
    // 2,073 parameters: the named ones plus the unnamed parameters of
    // elements 315 and 360; 1 + 3 x 402 + 2,073 words.
    const TableStats stats = builtInTableStats();
    EXPECT_EQ(stats.elements, 402u);
    EXPECT_EQ(rows().size(), 402u);
    EXPECT_EQ(stats.parameters, 2073u);
    EXPECT_EQ(stats.words, 3280u);
    EXPECT_EQ(gElementDescWords, 3280u);
    EXPECT_EQ(stats.previewElements, 207u);
    // These three rows are spot checks, including the two elements whose unnamed parameters count
    // in the total.
    EXPECT_EQ(ElementRow::params(rows()[196]), 28u);
    EXPECT_EQ(ElementRow::params(rows()[315]), 10u);
    EXPECT_EQ(ElementRow::params(rows()[360]), 29u);
}

TEST(DescriptorTables, NumModulesFixesTheConsoleConfiguration)
{
    const ElementDesc* row = rows()[0];
    EXPECT_EQ(ElementRow::area(row), 0u);
    EXPECT_TRUE(ElementRow::hasPreview(row));
    EXPECT_EQ(ElementRow::dirtySets(row), 0u);
    EXPECT_EQ(ElementRow::channels(row), 1u);
    EXPECT_EQ(ElementRow::groups(row), 13u);
    // Every parameter of row 0 is fixed, because its minimum, maximum and default are all equal.
    // This pins the thirteen configuration values.
    const int expected[13] = {64, 0, 0, 24, 8, 4, 20, 8, 4, 4, 16, 8, 20};
    ASSERT_EQ(ElementRow::params(row), 13u);
    for (unsigned p = 0; p < 13; ++p) {
        const ParamDesc& r = record(row, p);
        EXPECT_EQ(r.minimum, expected[p]) << p;
        EXPECT_EQ(r.maximum, expected[p]) << p;
        EXPECT_EQ(r.defaultValue, expected[p]) << p;
        EXPECT_EQ(r.kind, ValueKind::U16) << p;
        EXPECT_EQ(r.initialFill, 3) << p;
    }
}

// The comment is eight U32 parameters holding four characters each. The bounds 0x20202020 and
// 0x7E7E7E7E keep every byte between space and tilde, and the defaults spell 20 characters padded
// with 12 spaces to 32.
TEST(DescriptorTables, SceneCommentDefaultsToInitialSettingData)
{
    const ElementDesc* row = rows()[1];
    EXPECT_EQ(ElementRow::dirtySets(row), (1u << 1) | (1u << 5));
    EXPECT_EQ(ElementRow::relatedProc(row), 11u);
    std::string text;
    for (unsigned p = 0; p < 8; ++p) {
        const ParamDesc& r = record(row, p);
        EXPECT_EQ(r.kind, ValueKind::U32);
        EXPECT_EQ(static_cast<std::uint32_t>(r.minimum), 0x20202020u);
        EXPECT_EQ(static_cast<std::uint32_t>(r.maximum), 0x7E7E7E7Eu);
        text += fourChars(r.defaultValue);
    }
    EXPECT_EQ(text, "Initial Setting Data" + std::string(12, ' '));
}

TEST(DescriptorTables, StatedRowsHoldTheirValues)
{
    // A field set to kNotStated is skipped. sets is 64-bit so that -1 and every 32-bit mask fit in
    // the same field.
    constexpr int kNotStated = -1;
    struct Case {
        unsigned element, area, channels;
        int related;
        unsigned params;
        std::int64_t sets;
        bool preview;
    };
    const Case cases[] = {
        {28, 0, 24, 92, 2, 0x3B, true},
        {125, 1, 64, kNotStated, 1, kNotStated, true},
        {302, 5, 19, 5, 14, 0x1C7E, true},
    };
    for (const Case& c : cases) {
        const ElementDesc* row = rows()[c.element];
        SCOPED_TRACE(c.element);
        EXPECT_EQ(ElementRow::area(row), c.area);
        EXPECT_EQ(ElementRow::channels(row), c.channels);
        if (c.related != kNotStated)
            EXPECT_EQ(ElementRow::relatedProc(row), static_cast<unsigned>(c.related));
        EXPECT_EQ(ElementRow::params(row), c.params);
        if (c.sets != kNotStated)
            EXPECT_EQ(ElementRow::dirtySets(row), static_cast<std::uint32_t>(c.sets));
        EXPECT_EQ(ElementRow::hasPreview(row), c.preview);
    }
    // Both bit parameters of row 28 share the same exception procedure and pair reset kind.
    for (unsigned p : {0u, 1u}) {
        const ParamDesc& pair = record(rows()[28], p);
        EXPECT_EQ(pair.kind, ValueKind::Bit);
        EXPECT_EQ(pair.exceptionProc, 74);
        EXPECT_EQ(pair.pairResetKind, 11);
    }
    const ParamDesc& patch = record(rows()[125], 0);
    EXPECT_EQ(patch.kind, ValueKind::U8);
    EXPECT_EQ(patch.minimum, 0);
    EXPECT_EQ(patch.maximum, 158);
    EXPECT_EQ(patch.exceptionProc, 39);
    const ParamDesc& libNow = record(rows()[302], 0);
    EXPECT_EQ(libNow.kind, ValueKind::U16);
    EXPECT_EQ(libNow.maximum, 500);
    EXPECT_EQ(libNow.limitProc, 26);
    EXPECT_EQ(libNow.getProc, 6);
    const ParamDesc& undo = record(rows()[302], 4);
    EXPECT_EQ(undo.kind, ValueKind::U8);
    EXPECT_EQ(undo.maximum, 7);
    EXPECT_EQ(undo.getProc, 14);
}

TEST(DescriptorTables, RelatedProceduresKeepTheirConsoleIndexes)
{
    EXPECT_EQ(RelatedProcIndex::KA316Proc, 1u);
    // Row 145 uses the related procedure whose index is KA316Proc.
    EXPECT_EQ(ElementRow::relatedProc(rows()[145]), 1u);
    EXPECT_EQ(ElementRow::relatedProc(rows()[50]), 50u);
    EXPECT_EQ(ElementRow::relatedProc(rows()[55]), 51u);
    EXPECT_EQ(ElementRow::relatedProc(rows()[54]), 52u);
    EXPECT_EQ(ElementRow::relatedProc(rows()[180]), 11u); // shares the comment procedure
}

TEST(DescriptorTables, EveryRowAndRecordIsConsistent)
{
    const auto all = rows();
    for (unsigned e = 0; e < all.size(); ++e) {
        const ElementDesc* row = all[e];
        SCOPED_TRACE(e);
        const unsigned area = ElementRow::area(row);
        // Element index ranges fix the area: 0–124 is area 0, 125–132 area 1, 133–142 area 2,
        // 143–145 area 3, 146–278 area 4, 378–392 area 31, and 394–396 area 7. Every other
        // element, such as 300 or 393, is area 5.
        unsigned expectedArea = 5;
        if (e <= 124) expectedArea = 0;
        else if (e <= 132) expectedArea = 1;
        else if (e <= 142) expectedArea = 2;
        else if (e <= 145) expectedArea = 3;
        else if (e <= 278) expectedArea = 4;
        else if (e >= 378 && e <= 392) expectedArea = 31;
        else if (e >= 394 && e <= 396) expectedArea = 7;
        EXPECT_EQ(area, expectedArea);
        EXPECT_GE(ElementRow::channels(row), 1u);
        EXPECT_LE(ElementRow::relatedProc(row), 153u);
        // Only the low 13 bits may be set in dirtySets.
        EXPECT_EQ(ElementRow::dirtySets(row) & ~0x1FFFu, 0u);
        EXPECT_FALSE(ElementRow::hasPlayBuffer(row));
        EXPECT_FALSE(ElementRow::hasEditFlags(row));
        // Rows of area 31 carry neither dirty sets nor a preview.
        if (area == 31) {
            EXPECT_EQ(ElementRow::dirtySets(row), 0u);
            EXPECT_FALSE(ElementRow::hasPreview(row));
        }
        for (unsigned p = 0; p < ElementRow::params(row); ++p) {
            SCOPED_TRACE(p);
            ASSERT_LT(ElementRow::paramRecord(row, p), gParamDescCount);
            EXPECT_LT(ElementRow::paramGroup(row, p), ElementRow::groups(row));
            const ParamDesc& r = record(row, p);
            // The low seven bits of kind give the value size in bytes, with 0 for a bit, and bit 7
            // marks a signed value.
            const unsigned size = r.kind & 127;
            ASSERT_TRUE(size == 0 || size == 1 || size == 2 || size == 4);
            if (r.kind == ValueKind::U32) {
                // U32 bounds are compared as unsigned, because stored as int32 any value above
                // 0x7FFFFFFF would look negative and break the ordering.
                const auto lo = static_cast<std::uint32_t>(r.minimum), hi = static_cast<std::uint32_t>(r.maximum),
                           df = static_cast<std::uint32_t>(r.defaultValue);
                EXPECT_LE(lo, df);
                EXPECT_LE(df, hi);
            } else {
                EXPECT_LE(r.minimum, r.defaultValue);
                EXPECT_LE(r.defaultValue, r.maximum);
            }
            const bool isSigned = (r.kind & 128) != 0;
            // Four-byte values get no range check beyond the ordering, since the int32 fields
            // already hold their whole range.
            if (size == 0) {
                EXPECT_GE(r.minimum, 0);
                EXPECT_LE(r.maximum, 1);
            } else if (size == 1) {
                EXPECT_GE(r.minimum, isSigned ? -128 : 0);
                EXPECT_LE(r.maximum, isSigned ? 127 : 255);
            } else if (size == 2) {
                EXPECT_GE(r.minimum, isSigned ? -32768 : 0);
                EXPECT_LE(r.maximum, isSigned ? 32767 : 65535);
            }
            EXPECT_LE(r.exceptionProc, 95);
            EXPECT_LE(r.limitProc, 37);
            EXPECT_LE(r.defaultProc, 5);
            EXPECT_LE(r.getProc, 14);
            EXPECT_LE(r.pairCopyKind, 12);
            EXPECT_LE(r.pairResetKind, 24);
        }
    }
}

TEST(DescriptorTables, ElementsFillTheirAreasWithoutOverflow)
{
    const TableStats stats = builtInTableStats();
    EXPECT_EQ(stats.areas[0].used, 15751u);
    EXPECT_EQ(stats.areas[0].capacity, 15808u);
    // Area 13 holds pointers, one for each of the 402 elements.
    EXPECT_TRUE(stats.areas[13].pointers);
    EXPECT_EQ(stats.areas[13].used, 402u);
    for (unsigned a = 0; a < kAreaCount; ++a)
        EXPECT_FALSE(stats.areas[a].overflow) << "area " << a;
    EXPECT_FALSE(stats.anyOverflow);
    const std::string report = formatTableStats(stats);
    // The report is matched on its exact text, including the two-space padding of the area number.
    EXPECT_NE(report.find("area  0: 15751 of 15808 bytes"), std::string::npos) << report;
    EXPECT_NE(report.find("no area overflows"), std::string::npos) << report;
}

TEST(DescriptorTables, AnAllocationThatEndsAtTheAreaEndOverflows)
{
    // One element of area 3 with one byte parameter of 384 channels: it
    // would end exactly at the end of the 384-byte area, which does not fit.
    const ElementDesc elements[] = {1, (3u << 27), 384, (1u << 16) | 1, 0};
    const ParamDesc params[] = {{0, 255, 0, ValueKind::U8, 0, 0, 0, 0, 0, 0, 3}};
    const TableStats stats = computeTableStats(elements, params, 1);
    EXPECT_TRUE(stats.areas[3].overflow);
    EXPECT_TRUE(stats.anyOverflow);
    // One channel fewer ends one byte before the end and fits, which pins the overflow boundary to
    // the last byte.
    const ElementDesc smaller[] = {1, (3u << 27), 383, (1u << 16) | 1, 0};
    EXPECT_FALSE(computeTableStats(smaller, params, 1).areas[3].overflow);
}
