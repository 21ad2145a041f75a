#pragma once
// The developer harness of the library-list rows: a CListWidge filled with
// the rows of one library of a memory API (the console side or the file
// side), each row with the number, title and protect columns that every
// library list has; scene rows also get the scene list's picture columns
// (recall safe, the three patch links, MIDI transmit, MIDI delay mode and the
// twelve GPI outputs). A double click goes to the column element under the
// pointer, which edits its cell in place.

#include "plugins/liblist/cbaselistitem.h"

#include <QString>
#include <QStringList>

class CListWidge;
class IMemAPI;
class QWidget;

namespace LibListHarness {

// The list columns of a library list and of the harness's scene list.
inline const QString kLibraryTitles = QStringLiteral("No.;TITLE; ; ");
inline const QString kLibrarySizes = QStringLiteral("35.3;115.0;36.0;110.0");
QString sceneTitles();
QString sceneSizes();

// The picture names of the columns, in state order.
QStringList protectPictures();

class HarnessRow : public CBaseListItem {
public:
    using CBaseListItem::CBaseListItem;

    // Without an entry object the row gets no column. Element columns: 0
    // number ("%03d"), 1 title, 2 protect; a scene row goes on with 3 recall
    // safe, 4 to 6 the input, output and HA patch links, 7 MIDI transmit, 8
    // MIDI delay mode and 9 to 20 the GPI outputs 1 to 12.
    void Init(int number) override;
    // The element of the double-clicked list column (one element per list
    // column here), in its cell's rectangle.
    bool doubleClicked(int column, const QPoint& globalPos) override;
};

// A list with the look of a console-side library list; not filled.
CListWidge* makeList(QWidget* parent, int kind);
// Fills the list with a row per entry of the kind, from the highest number
// down (each row goes in front); answers the number of rows.
int fill(CListWidge& list, IMemAPI* memApi, int kind, int side = CBaseListItem::kConsoleSide);
// The row of an entry number; null when the list has none.
HarnessRow* rowOf(const CListWidge& list, int number);

} // namespace LibListHarness
