#pragma once
// The entries of a selective recall, as the memory API collects them: library
// kind (0 to 11 the libraries, negative the other memories, 1965 the plug-in
// slot data) to a bit array of entry indexes (plug-in data: slot x 512 +
// entry; current data from 512 on, as the library-kind table numbers it).

#include <QBitArray>
#include <QMap>
#include <QStringList>

using RecallSelection = QMap<int, QBitArray>;

// One line for every entry of the selection, in the order of the kinds and
// indexes, named as the recall's progress names them ("Scene 3", "Gate
// Library (current)", "Plug-in SLOT #2 17").
QStringList describeSelection(const RecallSelection& selection);
