#pragma once
// The developer harness of the library-list rows: a CListWidge filled with
// the rows of one library of a memory API by the console list's filler, or
// by a library file document for the file side. The rows are the pages'
// library rows: number, title and protect columns for every library, the
// scene list's thirty columns for the scene memory. A double click goes to
// the column element under the pointer, which edits its cell in place; a
// change marks the row's library file modified.

#include "plugins/liblist/clibtemplatelistitem.h"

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

// The rows of the harness lists are the library pages' rows.
using HarnessRow = CLibTemplateListItem;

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
// Fills the list with a row per entry of the kind in the console's library
// (CLibTemplateMemApi); answers the number of rows.
int fill(CListWidge& list, IMemAPI* memApi, int kind);
// The row of an entry number; null when the list has none.
HarnessRow* rowOf(const CListWidge& list, int number);

} // namespace LibListHarness
