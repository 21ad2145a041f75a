#pragma once
// CBaseListItem: one entry of a library shown as one row of a library list.
// The row knows its library kind, its entry number and its side (the
// console's library, or a library file the editor holds); from these it
// finds the library entry object through the memory API at every call and
// reads and writes the entry only through the object's properties, by
// name. It keeps no copy of entry data.
//
// The row owns one column element per element column (the sub-columns of
// all list columns counted in order); they paint and edit its cells. The
// concrete rows build them in Init. The row shows no message and asks
// nothing: the list asks its questions and shows what Store and Recall
// answer.

#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/list/clistwidgeitem.h"
#include "parambind/imemapi.h"

#include <QPointer>

#include <map>

class CBaseListItemElem;
class QObject;

// The status of a library file that the editor holds: a row of the file
// calls it after it changed the file's data, which marks the file modified.
class CLibFileStatus {
public:
    virtual ~CLibFileStatus() = default;
    virtual void updateStatus() = 0;
};

class CBaseListItem : public CListWidgeItem {
public:
    // The sides of a library.
    enum { kConsoleSide = 0, kFileSide = 1 };

    // Number, list (the row goes into it, in front), memory API (not owned).
    // The creator then sets side and kind and calls Init.
    CBaseListItem(int number, CListWidge* list, IMemAPI* memApi);
    ~CBaseListItem() override;

    // ---- Construction and lookup ----
    // Stores the element under the column; the row owns it from then on. A
    // column holds one element: one already there is deleted.
    void addColumn(int column, CBaseListItemElem* element);
    // The element of a column, null when it has none.
    CBaseListItemElem* column(int column) const;
    int columnCount() const { return int(m_columns.size()); }

    void setSide(int side) { m_side = side; }
    int side() const { return m_side; }
    void setKind(int kind) { m_kind = kind; }
    int kind() const { return m_kind; }
    int entryNumber() const { return m_entryNumber; }
    // The number the row was constructed with (an event row's event).
    int rowNumber() const { return m_rowNumber; }

    // The library file the row belongs to (not owned), null for a row of
    // the console's library.
    void setDocument(CLibFileStatus* document) { m_document = document; }
    CLibFileStatus* document() const { return m_document; }
    // Marks the row's library file modified; nothing for a console row.
    void updateDocumentStatus();

    // A value that a column watches outside the entry object changed (the
    // recalled scene of a time-code event, -1 for none); nothing here.
    virtual void dataUpdate(int value);
    const IMemAPI::TLibData& libData() const { return m_libData; }

    // The entry object of the row's kind, number and side, looked up again;
    // null when the memory API gives none. With no number or no kind, the
    // object of the last successful lookup.
    QObject* getLibInfo() const;
    // Sets the entry number first (-1 also forgets the object), then looks up.
    QObject* getLibInfo(int number) const;
    // The library's highest entry number, lowest entry number and highest
    // read-only number, looked up with entry n (the library's limits also
    // when it has no entry n); 0 when the memory API has no such library.
    // They change the row's entry number (the list fillers use a scratch row).
    virtual int getMaxNo(int n);
    virtual int getMinNo(int n);
    int getMaxReadOnly(int n);

    // Builds the row's column elements for the entry number.
    virtual void Init(int number) = 0;

    // ---- The row interface of the list ----
    int compare(QTreeWidgetItem* other, int column, bool ascending) const override;
    // Sorting orders rows by entry number, whatever the column.
    bool operator<(const QTreeWidgetItem& other) const override;
    // A placeholder row: the number given at construction; otherwise the
    // number of the number column (element column 0), -1 without one.
    int getItemNo() const override;
    // Shows and addresses another entry: the number column and the entry
    // number take the number.
    void setItemNo(int number) override;
    QString getText(int column, int extra) const override;
    QPixmap getPixmap(int column, bool selected) const override;
    bool isText(int column, int extra) const override;
    void setVal(int column, int value, int position) override;
    void setVal(int column, const QString& text) override;

    // Entry data: a getter answers false, leaving its output untouched, when
    // there is no entry object or the entry holds no such data; a setter
    // does nothing without an entry object.
    bool getBuffer(QByteArray& data) const override;
    void setBuffer(const QByteArray& data) override;
    // Whether setBuffer would take the data (the entry object's own check,
    // which changes nothing); false without an entry object or one that
    // cannot check.
    bool acceptsBuffer(const QByteArray& data) const;
    bool getBufferAll(QByteArray& data) const override;
    void setBufferAll(const QByteArray& data) override;
    // Slots 0 to 3: "lib_buffer_plugin1" to "lib_buffer_plugin4".
    bool getBufferPlugin(int slot, QByteArray& data) const override;
    void setBufferPlugin(int slot, const QByteArray& data) override;

    // Entry operations. Store and Recall answer the memory API's message, an
    // empty text on success, "Not available." without an entry object.
    QString Store() override;
    QString Recall() override;
    QString Clear() override;
    void Undo() override;
    // Turns the protection over; an empty text.
    QString Protect() override;
    void goClearUndo() override;

    // The read-only and protected states of the protect column (element
    // column 2), worked out from the entry again; false without one.
    bool isReadOnly() const override;
    bool isProtect() const override;
    bool isValid() const override;
    bool hasUndo() const override;
    IMemAPI* getMemApi() const override;
    // "Comp Library" for kind 8 and so on; empty for a kind without library.
    QString getMyLibName() const override;
    static QString libName(int kind);

    // Repaints every row of the row's list.
    void updateScreen();

private:
    // A property of the entry object by name; an invalid variant without
    // entry object or property.
    QVariant entryProperty(const char* name) const;
    void setEntryProperty(const char* name, const QVariant& value) const;
    bool readBytes(const char* name, QByteArray& data) const;
    bool readFlag(const char* name) const;
    // Writes 1 to an action property and answers "lib_recallstoreerr".
    QString runWithMessage(const char* name);
    // Looks entry n up; without such an entry, the library's limits alone.
    bool lookUpLimits(int n) const;

    IMemAPI* m_memApi;
    const int m_rowNumber;
    CLibFileStatus* m_document = nullptr;
    mutable int m_entryNumber = -1;
    std::map<int, CBaseListItemElem*> m_columns;
    int m_side = kConsoleSide;
    int m_kind = -1;
    mutable QPointer<QObject> m_entry;
    mutable IMemAPI::TLibData m_libData;
    QPixmap m_emptyPixmap;
    QString m_nullText;
};
