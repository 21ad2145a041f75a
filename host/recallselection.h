#pragma once
// The entries of a selective recall, as the memory API collects them: library
// kind (0 to 11 the libraries, negative the other memories, 1965 the plug-in
// slot data) to a bit array of entry indexes (plug-in data: slot x 512 +
// entry; current data from 512 on).

#include <QBitArray>
#include <QMap>
#include <QStringList>

using RecallSelection = QMap<int, QBitArray>;

// One line for every entry of the selection, in the order of the kinds and
// indexes, by number only ("Kind 7 entry 12"): what the host shows when the
// memory API hands over a selection without the names of its entries.
QStringList describeSelection(const RecallSelection& selection);

// Whether the names fit the selection: one line for every entry.
bool namesFit(const RecallSelection& selection, const QStringList& names);
