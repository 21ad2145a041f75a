#pragma once
// CListWidgeItem: the base of every row of a library list. The library pages
// derive their rows from it and answer the row interface below (the list
// knows nothing of libraries); the base keeps what all rows share: colours,
// grid lines, the sub-column painting, the expanded state of sub-columns,
// the dummy flag and the drop mark of drag and drop.

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTreeWidgetItem>

class CListWidge;
class IMemAPI;
class QPainter;
class QPalette;
class QBrush;
class QRect;

class CListWidgeItem : public QTreeWidgetItem {
public:
    // How a row is marked while a drag hovers over the list.
    enum enum_DragInsertReplace {
        DragNone = 0,
        DragReplace = 1,     // the dragged rows replace this row and those below
        DragInsertAbove = 3, // the dragged rows go in above this row
        DragInsertBelow = 4  // the dragged rows go in below this row
    };

    // A row of the list, put in front of the rows already there (as rows
    // constructed on a list always were).
    CListWidgeItem(int number, CListWidge* list);
    // A row with the other row's list, colours, line settings, hideGrid and
    // dummy flag, under the other row's parent item (outside any list when
    // the other row is a top-level row); no expanded flags, no drop mark.
    explicit CListWidgeItem(const CListWidgeItem* other);
    ~CListWidgeItem() override;

    // Copies the colours, line settings, hideGrid and dummy flag.
    CListWidgeItem& operator=(CListWidgeItem& other);

    // ---- The row interface, answered by the library pages ----
    // Order of rows when sorting is asked for (the list never sorts).
    virtual int compare(QTreeWidgetItem* other, int column, bool ascending) const = 0;
    // The entry number shown to the user; -1 for a top dummy row and 10000
    // for a bottom dummy row of a centred list.
    virtual int getItemNo() const = 0;
    virtual void setItemNo(int number) = 0;
    // The text of a cell, by real column (the list passes 0 as second argument).
    virtual QString getText(int column, int extra) const = 0;
    // The picture of a cell that shows no text.
    virtual QPixmap getPixmap(int column, bool selected) const = 0;
    virtual bool getBuffer(QByteArray& data) const = 0;
    virtual void setBuffer(const QByteArray& data) = 0;
    // The entry's complete data (title, attributes and data); false when it
    // cannot be read. Used for dragging.
    virtual bool getBufferAll(QByteArray& data) const = 0;
    // Writes such data into the entry; used by drops and moves.
    virtual void setBufferAll(const QByteArray& data) = 0;
    virtual bool getBufferPlugin(int slot, QByteArray& data) const = 0;
    virtual void setBufferPlugin(int slot, const QByteArray& data) = 0;
    // Whether the cell shows text (else a picture).
    virtual bool isText(int column, int extra) const = 0;
    // A value chosen in a pop-up cell.
    virtual void setVal(int column, int value, int extra) = 0;
    // An edited name.
    virtual void setVal(int column, const QString& text) = 0;
    // The operations: an empty text is success, any other text the error.
    virtual QString Store() = 0;
    virtual QString Recall() = 0;
    virtual QString Clear() = 0;
    // Toggles the protection.
    virtual QString Protect() = 0;
    // Takes back the entry's last store or clear.
    virtual void Undo() = 0;
    virtual bool isReadOnly() const = 0;
    virtual bool isProtect() const = 0;
    virtual bool isValid() const = 0;
    virtual bool hasUndo() const = 0;
    // The memory API; used for the confirmation preferences.
    virtual IMemAPI* getMemApi() const = 0;
    virtual void goClearUndo() = 0;
    // The library's name for messages.
    virtual QString getMyLibName() const = 0;

    // A click and a double click on a column; true when the row must be
    // repainted. The base handles neither.
    virtual bool doubleClicked(int column, const QPoint& point);
    virtual bool clicked(int column, const QPoint& point);

    // ---- Shared look ----
    void setNorm(const QColor& text, const QColor& background);
    void setSelectedCol(const QColor& text, const QColor& background);
    void setHoriLines(const QColor& colour) { m_horiLines = colour; }
    void setVertLines(const QColor& colour) { m_vertLines = colour; }
    void setLineThick(int thickness) { m_lineThick = thickness; }
    QColor normText() const { return m_normText; }
    QColor normBackground() const { return m_normBack; }
    QColor selectedText() const { return m_selText; }
    QColor selectedBackground() const { return m_selBack; }
    QColor horiLines() const { return m_horiLines; }
    QColor vertLines() const { return m_vertLines; }
    int lineThick() const { return m_lineThick; }

    // The row height.
    void setHeight(int height);
    int height() const { return m_height; }

    // The drop mark (the caller repaints).
    void setDragLocation(enum_DragInsertReplace location) { m_dropMark = location; }
    enum_DragInsertReplace dragLocation() const { return m_dropMark; }

    // Whether the row may start a drag (off by default; the pages switch it
    // on for the rows that may be dragged).
    void setDragEnabled(bool enabled);
    bool dragEnabled() const;

    // The row's copy of the list's expanded flags; false when never set.
    void setExpanded(int column, int sub, bool expanded);
    bool getExpanded(int column, int sub) const;

    CListWidge* list() const { return m_list; }

    // How far in from its sub-column's left edge a left-aligned cell text
    // is drawn.
    static constexpr int kTextIndent = 4;
    // A cell text as drawn: the interval mark U+20AC of the event list's
    // trigger texts is drawn as U+0394.
    static QString displayText(const QString& text);

    // Paints one cell; the painter's origin is the cell's top left.
    virtual void paintCell(QPainter* painter, const QPalette& palette, int column, int width, int alignment);
    void drawMyBackground(QPainter& painter, const QBrush& brush, const QRect& rect);
    void drawMySurround(double unused, QPainter& painter, int left, int top, int right, int bottom);
    void AddReplaceGraphic(QPainter* painter, int left, int top, int right, int bottom);
    void AddInsertPrevGraphic(int column, QPainter* painter, int x, int y, int width, int height);
    void AddInsertPostGraphic(int column, QPainter* painter, int x, int y, int width, int height);
    // Rows show no focus rectangle.
    void paintFocus(QPainter*, const QPalette&, const QRect&) {}

    // When set, no grid lines are drawn.
    bool hideGrid = false;
    // A dummy row: no text or picture, navigation skips it, mouse events on
    // it are swallowed.
    bool dummy = false;

protected:
    // The number given at construction.
    int itemNumber = 0;

private:
    void copySettings(const CListWidgeItem& other);

    QPointer<CListWidge> m_list;
    QColor m_normText = Qt::white;
    QColor m_normBack = QColor(19, 21, 72);
    QColor m_selText = Qt::black;
    QColor m_selBack = Qt::white;
    QColor m_horiLines = Qt::black;
    QColor m_vertLines = Qt::black;
    int m_lineThick = 1;
    int m_height = 24;
    QMap<QPair<int, int>, bool> m_expanded;
    enum_DragInsertReplace m_dropMark = DragNone;
};
