#pragma once
// The developer harness of the library-list rows: a CListWidge filled with
// the rows of one library of a memory API (the console side or the file
// side), each row with the number, title and protect columns that every
// library list has; scene rows also get the scene list's picture columns
// (recall safe, the three patch links, MIDI transmit, MIDI delay mode and the
// twelve GPI outputs) and the text columns of the scene list (patch-link
// numbers, comment, time stamp, MIDI event, MIDI delay, remote and
// transport). A double click goes to the column element under the pointer,
// which edits its cell in place; a change marks the row's library file
// modified.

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
    // safe, 4 to 9 the input, output and HA patch links (number, then link
    // picture), 10 comment, 11 time stamp, 12 MIDI event, 13 MIDI transmit,
    // 14 MIDI delay mode, 15 MIDI delay, 16 to 27 the GPI outputs 1 to 12,
    // 28 remote and 29 transport.
    void Init(int number) override;
    // The element of the double-clicked list column (one element per list
    // column here), in its cell's rectangle.
    bool doubleClicked(int column, const QPoint& globalPos) override;
};

// A stand-in row of the time-code event list: number, trigger and scene
// columns of one event (element columns 0 to 2), the event columns out of
// use until the event is. It takes the scene the scene column reports as
// its scene.
class EventRow : public CBaseListItem {
public:
    using CBaseListItem::CBaseListItem;
    inline static const QString kTitles = QStringLiteral("No.;TIME;SCENE");
    inline static const QString kSizes = QStringLiteral("35.3;160.6;50.6");

    void Init(int number) override;
    // The event slot goes in or out of use.
    void setEventInUse(bool inUse);
    // The recalled scene (-1 for none): the scene column is in use only
    // while there is one and the event is.
    void dataUpdate(int scene) override;
    bool doubleClicked(int, const QPoint&) override { return false; }

    int scene() const { return m_scene; }
    int sceneReports() const { return m_sceneReports; }

private:
    int m_scene = -1;
    int m_sceneReports = 0;
    bool m_eventInUse = false;
};

// A list with the look of a console-side library list; not filled.
CListWidge* makeList(QWidget* parent, int kind);
// Fills the list with a row per entry of the kind, from the highest number
// down (each row goes in front); answers the number of rows.
int fill(CListWidge& list, IMemAPI* memApi, int kind, int side = CBaseListItem::kConsoleSide);
// The row of an entry number; null when the list has none.
HarnessRow* rowOf(const CListWidge& list, int number);

} // namespace LibListHarness
