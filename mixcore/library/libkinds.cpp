/*
 * Builds one constant table of library kinds from an included row list and finds rows by kind
 * number, by eight-byte kind name or by current-data index. Each lookup scans from the first row,
 * stops at the end row and returns the first match, so a duplicate row later in the table is never
 * returned.
 */
#include "mixcore/library/libkinds.h"

#include <cstring>
#include <iterator>

namespace {

constexpr TCAT_ID_Plus_LibKind kLibMappings[] = {
#include "mixcore/library/libkinds.inc"
};
// The table must hold exactly kRows rows followed by the end row. The scan in firstRow relies on
// that end row to stop before it runs past the array.
static_assert(std::size(kLibMappings) == LibKindTable::kRows + 1);
static_assert(kLibMappings[LibKindTable::kRows].recordKind == LibKindTable::kEndRecordKind);

constexpr std::size_t kNameWidth = 8;

template <typename Match>
const TCAT_ID_Plus_LibKind* firstRow(Match match)
{
    for (const TCAT_ID_Plus_LibKind* row = kLibMappings; row->recordKind != LibKindTable::kEndRecordKind; ++row)
        if (match(*row))
            return row;
    return nullptr;
}

} // namespace

const TCAT_ID_Plus_LibKind* libMappings() { return kLibMappings; }

const TCAT_ID_Plus_LibKind* findLibInfo(unsigned short kind)
{
    // The cast lets an unsigned argument reach the negative memory kinds: a kind number of -1
    // compares equal to 65535.
    return firstRow([kind](const TCAT_ID_Plus_LibKind& row) { return static_cast<unsigned short>(row.kindNumber) == kind; });
}

const TCAT_ID_Plus_LibKind* findLibInfo(const char* name)
{
    if (!name)
        return nullptr;
    return firstRow(
        [name](const TCAT_ID_Plus_LibKind& row) { return std::memcmp(row.consoleKindName, name, kNameWidth) == 0; });
}

const TCAT_ID_Plus_LibKind* findLibInfoForCurrentData(unsigned short kind, unsigned short index)
{
    return firstRow([kind, index](const TCAT_ID_Plus_LibKind& row) {
        return row.kindNumber >= 0 && row.kindNumber == static_cast<short>(kind) && row.currentDataIndex <= index
               && index < row.currentDataIndex + row.currentDataCount;
    });
}
