#pragma once
// CBaseListItemElem: one cell of a library-list row. An element knows the
// name of one property of the row's library entry object (or a list of
// names, for the picture columns) and reads and writes it by name through
// the toolkit's property mechanism, never through the entry object's own
// functions. It answers the row's requests to paint its cell (text or
// picture), to react to a double click and to store what the list's
// in-place editors produced.
//
// The row owns its elements; an element keeps a reference to its row and
// no other object. Every paint and every double click reads the entry
// again, so a cell always shows the entry's current value.

#include <QPixmap>
#include <QString>
#include <QVariant>

class CBaseListItem;
class CListWidge;
class CListWidgeItem;
class IMemAPI;
class QObject;
class QPoint;
class QRect;

class CBaseListItemElem {
public:
    // Column: the element column that the element fills (its key in the
    // row's column map); propertyName: the entry property the cell shows, a
    // null text for none.
    CBaseListItemElem(int column, CBaseListItem& row, QString propertyName);
    virtual ~CBaseListItemElem();
    CBaseListItemElem(const CBaseListItemElem&) = delete;
    CBaseListItemElem& operator=(const CBaseListItemElem&) = delete;

    // The property as an integer; false, leaving value unchanged, when there
    // is no entry object or the property has no value.
    virtual bool getMemVal(int& value);
    // The property as text; false, leaving text unchanged, when the element
    // has no property, there is no entry object or the property has no value.
    virtual bool getMemVal(QString& text);
    // Writes the property; the answer is the property write's (false
    // without an entry object or a property).
    virtual bool setMemVal(const int& value);
    virtual bool setMemVal(const QString& text);
    // Whether the cell is drawn as text (true) or as a picture.
    virtual bool isText(int sub) const = 0;
    // The cell text as getMemVal(QString&) fills it; the argument is not used.
    virtual QString getText(int sub);
    // The cell picture for the normal or the selected look: the element's
    // own picture, empty unless a column sets one.
    virtual QPixmap getPixmap(bool selected);
    // A double click on the cell, with the row, the list, the cell's
    // rectangle, the row's memory API and the global pointer position. True
    // when the element changed a value or opened an editor.
    virtual bool doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                               const QPoint& globalPos) = 0;
    // The end of an in-place text edit: writes the text.
    virtual void setVal(const QString& text);
    // The end of a pop-up choice: writes the value; the position is not used.
    virtual void setVal(int value, int position);
    // Nothing; the event columns give it a meaning.
    virtual void dataUpdate(int value);
    virtual void setInUse(bool inUse);

    int column() const { return m_column; }
    const QString& propertyName() const { return m_propertyName; }
    CBaseListItem& row() const { return m_row; }
    int tableId() const { return m_tableId; }
    void setTableId(int tableId) { m_tableId = tableId; }
    bool inUse() const { return m_inUse; }

protected:
    // The row's entry object (null when it has none).
    QObject* entry() const;
    // A property of the entry read by name: an invalid variant when there
    // is no entry object, no name or no such property.
    QVariant readProperty(const QString& name) const;
    // A property written by name: the write's answer, false without an
    // entry object or a name.
    bool writeProperty(const QString& name, const QVariant& value) const;
    // A property read as yes or no: a property without value is no.
    bool readFlag(const QString& name) const;

    int m_column;
    QString m_propertyName;
    CBaseListItem& m_row;
    // A cell text that only the event columns write and show.
    QString m_cellText;
    // The number column keeps its number here; the row's getItemNo reads it.
    int m_itemNo = -1;
    // The memory-API string table that a pop-up column offers.
    int m_tableId = 0;
    QPixmap m_emptyPixmap;
    // Whether the row's entry is in use; text columns show nothing while not.
    bool m_inUse = true;
};
