// Prints the totals of the built-in descriptor tables and the fill of the
// memory areas that their elements take.

#include "mixcore/memory/data/tablestats.h"

#include <cstdio>

int main()
{
    const TableStats stats = builtInTableStats();
    std::fputs(formatTableStats(stats).c_str(), stdout);
    return stats.anyOverflow ? 1 : 0;
}
