// How the choice grid groups its names and spreads them over rows.

#include "mixwidgets/popup/popupgridlayout.h"

#include <gtest/gtest.h>

namespace {

// Makes the names N0 to N(count - 1), so each name's position is its number.
QStringList names(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("N%1").arg(i);
    return list;
}

// Names per row.
std::vector<int> rowLengths(const NS_PopupGrid::Grid& grid)
{
    // Counts only cells holding a name; a negative cell is an empty slot.
    std::vector<int> lengths;
    for (const auto& row : grid) {
        int n = 0;
        for (int cell : row)
            n += cell >= 0 ? 1 : 0;
        lengths.push_back(n);
    }
    return lengths;
}

} // namespace

// Table-driven check of both steps, first grouping the names and then spreading the groups over
// rows. In the prefix case, names that share their first two characters (matchCount 2) form a
// group.
TEST(PopupGridLayout, GroupsAndRows)
{
    const struct {
        const char* what;
        QStringList labels;
        bool grouping;
        int matchCount;
        std::vector<quint16> sizes;
        int columns;
        std::vector<int> groups;
        std::vector<int> rows;
    } cases[] = {
        {"13 names in 12 columns", names(13), false, 1, {}, 12, {13}, {7, 6}},
        {"5 names in 2 columns", names(5), false, 1, {}, 2, {5}, {2, 2, 1}},
        {"5 names in 12 columns", names(5), false, 1, {}, 12, {5}, {5}},
        {"prefix groups of 2 and 1", {"AB1", "AB2", "CD1"}, true, 2, {}, 12, {2, 1}, {2, 1}},
        {"sizes 1 and 24 for 60 names", names(60), true, 1, {1, 24}, 24, {1, 24, 24, 11}, {1, 24, 24, 11}},
        {"a last size of 0 goes on by prefix", {"A1", "B1", "B2", "C1"}, true, 1, {1, 0}, 12, {1, 2, 1}, {1, 2, 1}},
        {"sizes past the names stop at the last name", names(5), true, 1, {4, 8}, 12, {4, 1}, {4, 1}},
        {"no columns counts as one", names(3), false, 1, {}, 0, {3}, {1, 1, 1}},
        {"no names", {}, true, 1, {}, 12, {}, {}},
    };
    for (const auto& c : cases) {
        // groupSizes splits the labels into consecutive groups. The given sizes are used first: a
        // last size of 0 continues by prefix, and sizes that run past the names are cut at the
        // last name.
        const std::vector<int> groups = NS_PopupGrid::groupSizes(c.labels, c.grouping, c.matchCount, c.sizes);
        EXPECT_EQ(groups, c.groups) << c.what;
        // layoutRows spreads the groups over rows of at most the given number of columns, for
        // example 13 names in 12 columns as rows of 7 and 6, and 5 names in 2 columns as 2, 2 and
        // 1.
        const NS_PopupGrid::Grid grid = NS_PopupGrid::layoutRows(groups, c.columns);
        EXPECT_EQ(rowLengths(grid), c.rows) << c.what;
        // Every name is placed once, in order, from column 0 of its row.
        int next = 0;
        for (const auto& row : grid)
            for (int cell : row)
                if (cell >= 0)
                    EXPECT_EQ(cell, next++) << c.what;
        EXPECT_EQ(next, c.labels.size()) << c.what;
    }
}
