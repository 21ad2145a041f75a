#pragma once
// Which entries of a library, or of one card slot's plug-in data, a console
// file carries: the user entries, from the first after the factory presets
// up to the highest. The console image of the memory API and the library
// files of the library pages file and take exactly these: a record under
// any other entry number has no place in the file.

struct FiledEntries {
    int first = 1;
    int last = 0;

    bool holds(int number) const { return number >= first && number <= last; }
};

// kind: a library kind (0 to 11) or the plug-in data kind; lowest, highest
// and readOnlyMax as the library (or the slot) describes itself. A library
// numbered from 0 keeps its entry 0 as a preset too; a slot counts its
// entry 0 among its read-only entries already.
FiledEntries filedEntries(int kind, int lowest, int highest, int readOnlyMax);
