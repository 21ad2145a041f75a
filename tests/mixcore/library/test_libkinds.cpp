// The library-kind table and its three lookups.
#include "mixcore/library/libkinds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Index of a found row within the table, or -1 when the lookup returned null.
std::ptrdiff_t rowOf(const TCAT_ID_Plus_LibKind* row) { return row ? row - libMappings() : -1; }

TEST(LibKinds, TheTableHoldsItsRowsAndEndRow)
{
    const TCAT_ID_Plus_LibKind* rows = libMappings();
    // Row 31 is the end row: kind 0x7FFF (32767) and bulk type '?'.
    EXPECT_EQ(rows[31].recordKind, 0x7FFF);
    EXPECT_EQ(rows[31].kindNumber, 32767);
    EXPECT_EQ(rows[31].bulkType, '?');
    EXPECT_STREQ(rows[0].displayName, "Setup Memory");
    EXPECT_EQ(std::memcmp(rows[27].consoleKindName, "OUTEQ___", 8), 0);
    EXPECT_EQ(rows[27].column, 3u);
    // Row 27 covers current-data indices 1536 to 1555, which are 20 indices.
    EXPECT_EQ(rows[27].currentDataIndex, 1536);
    EXPECT_EQ(rows[27].currentDataCount, 20);
    EXPECT_EQ(rows[8].indexBase, 1536u);
    EXPECT_EQ(rows[8].recordKind, 0xF4);
    EXPECT_EQ(rows[15].transferMask, 0x33u);
    EXPECT_EQ(setDataFromInternalFileSizeBitMask(), 0x2000u);
}

TEST(LibKinds, Lookups)
{
    // Names match on their first eight characters only, so "SCENE___xyz" finds the scene row; kind
    // 65535 finds the setup, which never matches current data; 1555 = 1536 + 19 is the last index
    // of row 27; 1284 lies past the comp rows' range.
    const struct {
        const char* what;
        const TCAT_ID_Plus_LibKind* found;
        std::ptrdiff_t row;
    } cases[] = {
        {"kind 0 is the scene, not the setup", findLibInfo(static_cast<unsigned short>(0)), 4},
        {"kind 1965", findLibInfo(static_cast<unsigned short>(1965)), 5},
        {"name PLUGIN__", findLibInfo("PLUGIN__"), 5},
        {"name COMP____", findLibInfo("COMP____"), 17},
        {"name without terminator", findLibInfo("SCENE___xyz"), 4},
        {"kind 65535 is the setup's -1", findLibInfo(static_cast<unsigned short>(65535)), 0},
        {"the end row is never found", findLibInfo(static_cast<unsigned short>(32767)), -1},
        {"no name", findLibInfo(static_cast<const char*>(nullptr)), -1},
        {"unknown name", findLibInfo("NOTHING_"), -1},
        {"comp, index 1026", findLibInfoForCurrentData(8, 1026), 19},
        {"comp, index 1284 past the stereo range", findLibInfoForCurrentData(8, 1284), -1},
        {"the setup's -1 never matches current data", findLibInfoForCurrentData(65535, 512), -1},
        {"output EQ, PEQ channel 19", findLibInfoForCurrentData(6, 1555), 27},
        {"input channel 63", findLibInfoForCurrentData(3, 575), 22},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowOf(c.found), c.row) << c.what;
}

} // namespace
