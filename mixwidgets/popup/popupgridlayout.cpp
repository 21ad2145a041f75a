/*
 * Splits a pop-up's names into groups, lays the groups out as grid rows of positions, and finds a
 * position's cell again. Call groupSizes first: it takes the given sizes or measures runs of names
 * with a shared prefix through countLabels. Pass its result to layoutRows, which numbers the names
 * 0, 1, 2, … across all groups in order. findGridPos then searches the Grid that layoutRows
 * returned.
 */
#include "mixwidgets/popup/popupgridlayout.h"

#include <algorithm>

namespace NS_PopupGrid {

int countLabels(const QStringList& labels, int first, int prefix)
{
    if (first < 0 || first >= labels.size())
        return 0;
    // A prefix of 0 or less still compares the first character; a first name shorter than the
    // prefix compares whole. For example, with "CH1", "CH2", "FX1", first 0 and prefix 2, head is
    // "CH" and the count is 2.
    const QString head = labels.at(first).left(std::max(prefix, 1));
    // The name at first always counts, so a valid position gives at least 1.
    int count = 1;
    for (int i = first + 1; i < labels.size() && labels.at(i).startsWith(head); ++i)
        ++count;
    return count;
}

std::vector<int> groupSizes(const QStringList& labels, bool grouping, int matchCount,
                            const std::vector<quint16>& sizes)
{
    const int total = static_cast<int>(labels.size());
    std::vector<int> groups;
    if (total == 0)
        return groups;
    if (!grouping) {
        groups.push_back(total);
        return groups;
    }
    int placed = 0;
    int size = 0;
    for (std::size_t g = 0; placed < total; ++g) {
        if (g < sizes.size())
            size = sizes[g];
        // With a size of 0 in effect, this group's prefix run starts at the first name not yet
        // placed.
        int count = size > 0 ? size : countLabels(labels, placed, matchCount);
        // Sizes that add up to more than there are names stop at the last
        // name.
        count = std::clamp(count, 1, total - placed);
        groups.push_back(count);
        placed += count;
    }
    return groups;
}

Grid layoutRows(const std::vector<int>& groups, int columns)
{
    // A count of 0 or less would divide by zero: one column then.
    columns = std::max(columns, 1);
    Grid grid;
    int position = 0;
    for (int size : groups) {
        // For example, 7 names over 3 columns give 3 rows: the first takes ceil(7/3) = 3, then
        // ceil(4/2) = 2, then 2. The rows come out 3, 2, 2, not 3, 3, 1.
        int rowsLeft = (size + columns - 1) / columns;
        int namesLeft = size;
        while (rowsLeft > 0) {
            const int take = (namesLeft + rowsLeft - 1) / rowsLeft;
            // Columns past take stay -1, so a short row ends in empty cells; every group starts on
            // a new row.
            std::vector<int> row(static_cast<std::size_t>(columns), -1);
            for (int c = 0; c < take; ++c)
                row[static_cast<std::size_t>(c)] = position++;
            grid.push_back(std::move(row));
            namesLeft -= take;
            --rowsLeft;
        }
    }
    return grid;
}

bool findGridPos(const Grid& grid, int position, int& column, int& row)
{
    column = 0;
    row = 0;
    if (position < 0)
        return false;
    for (std::size_t r = 0; r < grid.size(); ++r) {
        const auto& cells = grid[r];
        // The search is linear over every cell of every row until the first match.
        const auto it = std::find(cells.begin(), cells.end(), position);
        if (it != cells.end()) {
            row = static_cast<int>(r);
            column = static_cast<int>(it - cells.begin());
            return true;
        }
    }
    return false;
}

} // namespace NS_PopupGrid
