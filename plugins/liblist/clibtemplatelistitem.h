#pragma once
// CLibTemplateListItem: the row of a library page's lists, one numbered
// entry of one library kind on the console side or in a library file. The
// row builds the column elements of its kind (number, title and protect
// mark for every library; the scene memory's recall, patch-link, comment,
// time stamp, MIDI, GPI, remote and transport columns as well), sends a
// double click to the element under the pointer with the rectangle of its
// cell, and marks its library file modified when its data changes.
//
// Order of creation: construct with number n, set side and kind, Init(n),
// give a file row its document (setDocument), insert the row into the list.

#include "plugins/liblist/cbaselistitem.h"

#include <QRect>
#include <QString>

class CLibTemplateListItem : public CBaseListItem {
public:
    // The element columns of a library row (kinds 1 to 11) and of a scene row.
    static constexpr int kLibraryColumns = 3;
    static constexpr int kSceneColumns = 30;

    // Entry number, owning list (the row goes in front), memory API, whether
    // the row may be dragged.
    CLibTemplateListItem(int number, CListWidge* list, IMemAPI* memApi, bool dragEnabled = false);
    ~CLibTemplateListItem() override;

    // A row of a list filler: made on the list (dragged unless the list
    // centres its selection), given its side and kind, its columns built
    // and put in front of the rows already there.
    static CLibTemplateListItem* create(int number, CListWidge& list, IMemAPI* memApi, int side, int kind);

    // Builds the column elements of the row's kind; none without an entry
    // object for the number. The output-channel library's entry 0 is never
    // dragged.
    void Init(int number) override;

    // The list's double click on a list column, the pointer in global
    // coordinates: a read-only or protected entry with data is refused with
    // a message; a divided list column acts on the sub-column under the
    // pointer (the first when the pointer is right of them all). True when
    // the element changed a value or opened an editor.
    bool doubleClicked(int column, const QPoint& globalPos) override;

    // The cell rectangle of a list column, in the coordinates of the list
    // (those of its in-place editors); the empty rectangle for list column 0
    // while the list is not scrolled sideways, for a column of no width and
    // outside a list.
    QRect getMyItemRect(int column) const;
    // The rectangle of one sub-column: its left edge and width count the
    // normal widths of the sub-columns, even of expanded ones.
    QRect getMyItemRect(int column, int sub) const;

    // The base's writes; a file row then marks its file modified.
    void setBuffer(const QByteArray& data) override;
    void setBufferAll(const QByteArray& data) override;

    // The texts of the refusal of a double click.
    static QString refusalTitle() { return QStringLiteral("Error"); }
    static QString refusalText() { return QStringLiteral("Read only or Protected"); }

private:
    void addCommonColumns(int number);
    void addSceneColumns();
    // The sub-column under the global x coordinate, 0 when none is.
    int subColumnAt(int column, const QStringList& subs, int globalX) const;
};
