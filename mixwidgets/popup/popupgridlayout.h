#pragma once
// How the choice grid of a pop-up places its names: the groups the names
// fall into, and the cells of each row.

#include <QStringList>

#include <vector>

namespace NS_PopupGrid {

// One vector per row, one entry per column: the position shown in that cell,
// or -1 for an empty cell.
using Grid = std::vector<std::vector<int>>;

// The sizes of the groups, in order, covering every name exactly once.
// Without grouping one group holds all names. With grouping, groups are
// formed from position 0 on; for group g below the number of given sizes
// the size becomes sizes[g], and a size above 0 carries over to the groups
// that follow; with a size of 0 the group is the run of names that begin
// with the first max(matchCount, 1) characters of its first name. A group
// never reaches past the last name.
std::vector<int> groupSizes(const QStringList& labels, bool grouping, int matchCount,
                            const std::vector<quint16>& sizes);

// The length of the run of names from position first on that begin with
// the first prefix characters of the name at first (at least 1).
int countLabels(const QStringList& labels, int first, int prefix);

// Lays the groups out over columns (at least 1): each group of s names takes
// ceil(s / columns) rows, and a row with r rows of its group left and n
// names left takes ceil(n / r) names from column 0 on.
Grid layoutRows(const std::vector<int>& groups, int columns);

// Column and row of a position in the grid; false (and 0, 0) when it is not
// shown.
bool findGridPos(const Grid& grid, int position, int& column, int& row);

} // namespace NS_PopupGrid
