#pragma once
// Totals of a descriptor table set and the fill of the memory areas that
// its elements take when the memory is built (element order, the
// allocator's alignment, bits packed per parameter over the channels).

#include "mixcore/memory/tableglobal.h"

#include <array>
#include <string>

struct AreaFill {
    unsigned used = 0;     // bytes, or pointer entries for pointer areas
    unsigned capacity = 0; // in the same unit
    bool pointers = false; // the area holds pointers: counted in entries
    bool overflow = false; // an allocation did not fit (fits only when it ends before the area's end)
};

struct TableStats {
    unsigned elements = 0;
    unsigned parameters = 0;
    unsigned words = 0;   // of the element table, the count word included
    unsigned records = 0; // parameter descriptor records
    unsigned previewElements = 0;
    unsigned storedElements = 0; // elements with data (area other than 31)
    std::array<AreaFill, 18> areas{};
    bool anyOverflow = false;
};

inline constexpr unsigned kAreaCount = 18;
// Sizes of the memory areas in bytes (pointer areas for 4-byte pointers).
inline constexpr std::array<unsigned, kAreaCount> kAreaSizes = {
    15808, 640, 640, 384, 40960, 7584, 1024, 1024, 7904000, 311296, 56000, 20160, 32, 1664, 128, 128, 123840, 47488};

// Walks the element table as the memory builds its elements. The parameter
// records are taken from `params`, which must hold `records` entries.
TableStats computeTableStats(const ElementDesc* elements, const ParamDesc* params, unsigned records);
TableStats builtInTableStats();
std::string formatTableStats(const TableStats& stats);
