#pragma once
// The names of the entries of a selective recall, for the host's selective
// bulk reception dialog: one line for every entry of a request set, in the
// order of the kinds and indexes, named as the recall's progress names them
// ("Scene 3", "Gate Library (current)", "Plug-in SLOT #2 17").

#include <QBitArray>
#include <QMap>
#include <QStringList>

namespace RecallEntryNames {

// A request set: library kind (0 to 11 the libraries, negative the other
// memories, 1965 the slot-card data) to the bits of its entry indexes
// (slot-card data: slot x 512 + entry; current data from 512 on, as the
// library-kind table numbers it).
QStringList describe(const QMap<int, QBitArray>& selection);

} // namespace RecallEntryNames
