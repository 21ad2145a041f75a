/*
 * Starts after the read-only presets, and also after entry 0 of a library numbered from 0.
 */
#include "mixcore/library/filedentries.h"

#include "mixcore/library/libkinds.h"

FiledEntries filedEntries(int kind, int lowest, int highest, int readOnlyMax)
{
    const bool library = kind != LibKindTable::kPluginKindNumber;
    return {lowest + readOnlyMax + (library && lowest == 0 ? 1 : 0), highest};
}
