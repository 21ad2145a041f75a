#pragma once
// CListWidge: the list in which the library pages show the entries of one
// library, one row per entry, in columns that may be split into sub-columns,
// with up to five operation buttons beside it (Store, Recall, Clear, Undo,
// Protect), drag and drop of rows, in-place editing of cells and a centred
// selection mode. The list knows nothing of libraries: everything about an
// entry goes through the row interface of CListWidgeItem, and the pages
// install rules (predicates) that allow or refuse operations.
//
// It keeps the old list-view behaviour the pages rely on: a row constructed
// on the list stands in front of the rows before it; selection changes,
// clicks and scrolling are announced by the old signals (selectionChanged(),
// clicked(item, point, column), contentsMoving(x, y), ...); rows select
// themselves silently, and the list announces the change where it says so.

#include "mixwidgets/list/clistwidgeitem.h"
#include "mixwidgets/list/listuserdialogs.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTreeWidget>

#include <memory>
#include <vector>

class CCorvoStyle;
class CListWidgeDelegate;
class CNameEditor;
class COnOffButton;
class CPopup;
class IMemAPI;
class QMimeData;
class QProgressDialog;
class QTimer;

class CListWidge : public QTreeWidget {
    Q_OBJECT
    Q_PROPERTY(QColor colTitle READ colTitle WRITE setColTitle)
    Q_PROPERTY(QColor colTitleBorder READ colTitleBorder WRITE setcolTitleBorder)
    Q_PROPERTY(QColor colNormText READ colNormText WRITE setColNormText)
    Q_PROPERTY(QColor colSelectBack READ colSelectBack WRITE setColSelectBack)
    Q_PROPERTY(QColor colSelectText READ colSelectText WRITE setColSelectText)
    Q_PROPERTY(QColor colVertLines READ colVertLines WRITE setVertLines)
    Q_PROPERTY(QColor colHoriLines READ colHoriLines WRITE setHoriLines)
    Q_PROPERTY(QString strColTitles READ strColTitles WRITE setColTitles)
    Q_PROPERTY(QColor colourTitleTxt READ colourTitleTxt WRITE setColourTitleTxt)
    Q_PROPERTY(QString strColSizes READ strColSizes WRITE setColSizes)
    Q_PROPERTY(int iLineThick READ iLineThick WRITE setLineThick)
    Q_PROPERTY(int iRowHeight READ iRowHeight WRITE setRowHeight)
    Q_PROPERTY(bool bDoCentreSel READ bDoCentreSel WRITE setDoCentreSel)

public:
    // ---- Rules the pages install; an absent rule counts as "allowed" ----
    // Drag copy and drag move drops.
    class OperationAllowPred {
    public:
        virtual ~OperationAllowPred() {}
        virtual bool isAllowed() const = 0;
    };
    // Store, with the rows to be stored.
    class StoreAllowPred {
    public:
        virtual ~StoreAllowPred() {}
        virtual bool isAllowed(const QList<QTreeWidgetItem*>& selection) const = 0;
    };
    class ClearAllowPred {
    public:
        virtual ~ClearAllowPred() {}
        virtual bool isAllowed() const = 0;
    };
    class UndoAllowPred {
    public:
        virtual ~UndoAllowPred() {}
        virtual bool isAllowed() const = 0;
    };
    // Enabling of the Store and the Recall button, over the selected rows.
    // (Deleted through this base, so its destructor is virtual.)
    class ButtonEnablePred {
    public:
        virtual ~ButtonEnablePred() {}
        virtual bool operator()(const std::vector<CListWidgeItem*>& selection) const = 0;
    };
    // Called with the pop-up of an in-place choice before it opens.
    class PreparePopup {
    public:
        virtual ~PreparePopup() {}
        virtual void prepare(CPopup* popup) = 0;
    };

    explicit CListWidge(QWidget* parent = nullptr, const char* name = nullptr);
    ~CListWidge() override;

    // The Recall button may be enabled (the console-side lists set 1, the
    // file-side list 0).
    int recallEnabled = 1;
    // The other-side list whose undo goes with this one and to which Tab
    // moves the focus; not owned.
    QPointer<CListWidge> linkedList;

    // ---- Rows ----
    // Gives the row the list's colours, lines and height, then puts it into
    // the list (in front); a row already in the list stays where it is.
    void insertItem(CListWidgeItem* row);
    // The rows in list order; visible ones only when visibleOnly.
    QList<CListWidgeItem*> rows(bool visibleOnly = false) const;
    QList<CListWidgeItem*> selectedRows() const;
    // The visible row below / above a row; null at the end.
    CListWidgeItem* rowBelow(const CListWidgeItem* row) const;
    CListWidgeItem* rowAbove(const CListWidgeItem* row) const;
    CListWidgeItem* rowAt(const QPoint& viewportPosition) const;
    CListWidgeItem* rowFromIndex(const QModelIndex& index) const;
    // A list item as a row (null for an item of another kind).
    static CListWidgeItem* asRow(QTreeWidgetItem* item);
    // The first visible row with that entry number that is not a dummy row.
    CListWidgeItem* rowOfNumber(int number) const;
    // Selects or deselects a row quietly (as a row selects itself): no
    // selection change is announced.
    void setRowSelected(CListWidgeItem* row, bool selected);
    // Announces a selection change (the old selectionChanged() signal).
    void announceSelectionChange();
    // The rectangle of a sub-column's cell of a row, in list coordinates
    // (where the in-place editors are placed).
    QRect cellRect(const CListWidgeItem* row, int column, int sub) const;

    // ---- Buttons and rules ----
    void setStore(COnOffButton* button);
    void setRecall(COnOffButton* button);
    void setClear(COnOffButton* button);
    void setUndo(COnOffButton* button);
    void setProtect(COnOffButton* button);
    void disableAllButtons();
    void setDragCopyAllowPred(OperationAllowPred* pred);
    void setDragMoveAllowPred(OperationAllowPred* pred);
    void setStoreAllowPred(StoreAllowPred* pred);
    void setClearAllowPred(ClearAllowPred* pred);
    void setUndoAllowPred(UndoAllowPred* pred);
    void setRecallButtonEnablePred(ButtonEnablePred* pred);
    void setStoreButtonEnablePred(ButtonEnablePred* pred);
    void setDragMoveAllowed(bool allowed) { m_dragMoveAllowed = allowed; }
    bool isDragMoveAllowed() const { return m_dragMoveAllowed; }
    // The installed rules; null where none is.
    const OperationAllowPred* dragCopyAllowPred() const { return m_dragCopyPred.get(); }
    const OperationAllowPred* dragMoveAllowPred() const { return m_dragMovePred.get(); }
    const StoreAllowPred* storeAllowPred() const { return m_storePred.get(); }
    const ClearAllowPred* clearAllowPred() const { return m_clearPred.get(); }
    const UndoAllowPred* undoAllowPred() const { return m_undoPred.get(); }

    // The questions and error boxes the list shows.
    void setUserDialogs(const CListUserDialogs& dialogs) { m_dialogs = dialogs; }
    const CListUserDialogs& userDialogs() const { return m_dialogs; }

    // ---- Column layout ----
    // The size text of a column (empty when it has none).
    QString getSubWidths(unsigned column) const;
    // The width of the column's first sub-column.
    int getTitleWidth(unsigned column) const;
    bool TitleCentred(int column, int sub) const;
    bool ColumnDivide(int column) const;

    // ---- Operations ----
    void Store();
    void Recall();
    void Clear();
    void ClearAll();
    void Undo(bool withLinked);
    void Protect();
    void goClearAllUndo(bool withLinked);
    bool isUndoAvailable(bool withLinked) const;
    virtual void repaintItem_Polymorphic(QTreeWidgetItem* row) const;
    virtual void setEditing(bool editing);
    bool isEditing() const { return m_editing; }

    // ---- Drag and drop ----
    virtual void setDragStartItem(CListWidgeItem* row);
    CListWidgeItem* dragStartItem() const { return m_dragStart; }
    int contentType() const { return m_contentType; }
    // The drop marks: 0 the row the drop goes to, 1 the neighbour on the
    // other side of an insertion line.
    CListWidgeItem* dropMark(int which) const { return which == 0 || which == 1 ? m_marks[which] : nullptr; }
    // Starts a drag of the selected rows (mouse move with the left button).
    virtual void startDrag();
    // The drag data of the selected rows as startDrag makes it, and whether
    // the drag is a move; null when the selection cannot be dragged.
    QMimeData* makeDragData(bool* move = nullptr);
    // The bodies of the drag events: a hover at a viewport position and a
    // drop. The source is the widget the drag came from (null when unknown).
    bool handleDragMove(const QPoint& viewportPosition, const QMimeData* data, const QObject* source, bool copyAction);
    void handleDragLeave();
    virtual void handleDrop(const QMimeData* data, const QObject* source);
    // The references of a drag decoded into rows of this list; empty when a
    // reference names no row here.
    QList<CListWidgeItem*> resolveDragRows(const QByteArray& references) const;
    bool isAutoScrolling() const;

    // ---- In-place editing ----
    void doEditBox(CListWidgeItem* row, int column, QString& text, QRect& rectangle, int maximumLength);
    void doNumEditBox(CListWidgeItem* row, QObject* receiver, const QString& text, const QString& format,
                      QRect& rectangle);
    void doPopup(CListWidgeItem* row, int column, int currentValue, QRect& rectangle, int tableId, IMemAPI* memApi,
                 int extra, QSize labelSize, const QString& groupText, PreparePopup* hook);
    CNameEditor* nameEditor() const { return m_nameEditor; }
    QWidget* numberEntryFrame() const { return m_numFrame; }
    CPopup* popup() const { return m_popup; }

    // ---- Centred selection ----
    // Moves the selection n rows, up for n > 0 and down for n < 0; nothing
    // when the walk would reach a dummy row or the end first.
    void scrollByItems(int n);
    // Scrolls the contents so that the row stands in the middle.
    void scrollToMiddle(const CListWidgeItem* row);
    // Moves the contents; in centred mode a request from outside moves the
    // selection one row instead.
    void setContentsPos(int x, int y);
    int contentsY() const;
    int visibleHeight() const;

    // ---- Property readers ----
    QColor colTitle() const { return m_colTitle; }
    QColor colTitleBorder() const { return m_colTitleBorder; }
    QColor colNormText() const { return m_colNormText; }
    QColor colSelectBack() const { return m_colSelectBack; }
    QColor colSelectText() const { return m_colSelectText; }
    QColor colVertLines() const { return m_colVertLines; }
    QColor colHoriLines() const { return m_colHoriLines; }
    QString strColTitles() const { return m_colTitles; }
    QColor colourTitleTxt() const { return m_colTitleTxt; }
    QString strColSizes() const { return m_colSizes; }
    int iLineThick() const { return m_lineThick; }
    int iRowHeight() const { return m_rowHeight; }
    bool bDoCentreSel() const { return m_centreSel; }

    CCorvoStyle* corvoStyle() const { return m_style; }

    // Called by a row that goes away, so that no reference to it is kept.
    virtual void forgetRow(CListWidgeItem* row);

    // Home, End, Up, Down, Page Up, Page Down and Left and Right (sideways
    // scrolling) are the list's own; Space goes to the parent.
    void keyPressEvent(QKeyEvent* event) override;
    // A drop onto rows (copy) or between rows (move), after the checks, the
    // confirmation and the page's rule; a refusal changes nothing.
    void dropEvent(QDropEvent* event) override;

public slots:
    // Clears the selection and the saved selection.
    virtual void clearSelection();
    void scrollTimerDone();
    void editDoneUpd();
    void editDoneCan();
    void popupDoneUpd(bool chosen);
    void setColTitle(const QColor& colour);
    void setcolTitleBorder(const QColor& colour);
    void setColNormText(const QColor& colour);
    void setColSelectBack(const QColor& colour);
    void setColSelectText(const QColor& colour);
    void setVertLines(const QColor& colour);
    void setHoriLines(const QColor& colour);
    void setColSizes(const QString& sizes);
    void setColTitles(const QString& titles);
    void setColourTitleTxt(const QColor& colour);
    void setLineThick(const int thickness);
    void setRowHeight(const int height);
    void slotSelectionChanged();
    void slotSelectionChanged(QTreeWidgetItem* row);
    void slotContentsMoving(int x, int y);
    void setDoCentreSel(const bool centred);
    void doubleClickedSlot(QTreeWidgetItem* row, const QPoint& point, int column);
    void clickedSlot(QTreeWidgetItem* row, const QPoint& point, int column);
    void clickedSlot(QTreeWidgetItem* row);
    QString getColumnText(const int column, const int sub, const bool lower);
    bool getExpanded(int column, int sub);
    void setExpanded(int column, int sub, bool expanded);
    int getRealColumn(const int column, const int sub);
    void setContentType(const int type);
    virtual void numEditDone();

signals:
    void stored(CListWidgeItem* row);
    void storing(CListWidgeItem* row);
    // The old list-view signals.
    void selectionChanged();
    void selectionChanged(QTreeWidgetItem* row);
    void clicked(QTreeWidgetItem* row);
    void clicked(QTreeWidgetItem* row, const QPoint& point, int column);
    void doubleClicked(QTreeWidgetItem* row, const QPoint& point, int column);
    void contentsMoving(int x, int y);

protected:
    // The view's own selection hook stays reachable beside the signals of that name.
    using QTreeWidget::selectionChanged;
    // Event handlers.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;

    // The base focus handling: remember and hide, restore and show.
    void hideSelectionOnFocusOut();
    void rememberSelection();
    void hideRememberedSelection();
    void restoreSelectionOnFocusIn(Qt::FocusReason reason);

    // ---- Drag and drop steps ----
    virtual bool isAllowInsert(const QObject* source, bool copyAction, CListWidgeItem* target) const;
    // Whether a drop at the target may go on: a drag from another widget
    // passes; one from this list needs entry numbers 0 or more, and an
    // insertion may not land inside the dragged block.
    virtual bool checkDropLocation(const QObject* source, CListWidgeItem* target,
                                   const QList<CListWidgeItem*>& dragged, bool replace) const;
    // Whether the source widget is this list (or its partner).
    virtual bool isOwnDragSource(const QObject* source) const;
    bool getDropConfirmatin(const QObject* source, CListWidgeItem* target, const QList<CListWidgeItem*>& dragged,
                            int count, bool replace);
    bool checkNoProtected(CListWidgeItem* target, int count);
    bool checkInsertValid(const QList<CListWidgeItem*>& dragged);
    // Whether every slot an insertion rewrites may take new data (none is
    // read-only or protected); tells the first that may not.
    bool checkShiftRange(CListWidgeItem* above, CListWidgeItem* below, const QList<CListWidgeItem*>& dragged);
    void fillWithItems(CListWidgeItem* target, const QList<QByteArray>& buffers);
    void makeSpace(CListWidgeItem* above, CListWidgeItem* below, const QList<CListWidgeItem*>& dragged,
                   const QList<QByteArray>& buffers);
    virtual void moveItemsUp(CListWidgeItem* first, CListWidgeItem* last, int n);
    virtual void moveItemsDown(CListWidgeItem* last, CListWidgeItem* upTo, int n);
    // Extra stop rows of a shift (the paired list stops at partner rows).
    virtual bool isShiftStop(const CListWidgeItem* source, const CListWidgeItem* stop) const;
    void copyElemToElem(CListWidgeItem* source, CListWidgeItem* destination);
    void doMyAutoScroll(const QPoint& position);
    void stopAutoScroll();
    // Moves a drop mark to a row with a value (null clears the mark).
    virtual void UpdatePointers(int which, CListWidgeItem* row, CListWidgeItem::enum_DragInsertReplace value);
    void clearMarks();

    // Shows a row's error text as the Store operation does.
    void showRowError(const QString& title, const QString& text);
    // Asks a question in the "Confirmation" box; true only for Yes.
    bool ask(const QString& text);
    // Whether preference id (6 store, 7 recall) asks for confirmation.
    static bool confirmationWanted(const CListWidgeItem* row, int id);

    // Quiet selection changes in progress (see setRowSelected).
    int m_quietSelection = 0;
    QList<CListWidgeItem*> m_savedSelection;
    CListWidgeItem* m_dragStart = nullptr;
    // The row lists of running operations; a row that goes away is set to
    // null in each.
    std::vector<QList<CListWidgeItem*>*> m_activeRowLists;

private:
    // Keeps the rows of a running operation; rows that go away are set to
    // null in it.
    class ActiveRows;

    // A change of the view's selection: announced unless it is quiet.
    void itemSelectionDone();
    void rebuildColumns();
    void applyColumnWidth(int column);
    void makeSelectionConnections();
    void applyButtons();
    void updateDummyRows();
    void centreStep(CListWidgeItem* row);
    CListWidgeItem* selectedRow() const;
    CListWidgeItem* firstProperRow(bool fromTop) const;
    void makeOnlySelected(CListWidgeItem* row);
    // Brings the row into view up or down as the hint says; sideways the
    // list stays where the user scrolled it.
    void scrollRowIntoView(const QTreeWidgetItem* row, ScrollHint hint = EnsureVisible);
    bool navigationKey(QKeyEvent* event);
    QProgressDialog* makeProgress(int steps);
    QString dragFormat() const;

    CListUserDialogs m_dialogs;
    CCorvoStyle* m_style = nullptr;
    CListWidgeDelegate* m_delegate = nullptr;

    QColor m_colTitle = QColor(197, 198, 254);
    QColor m_colTitleBorder = Qt::black;
    QColor m_colNormText = QColor(184, 208, 254);
    QColor m_colSelectBack = QColor(184, 208, 254);
    QColor m_colSelectText = QColor(17, 22, 38);
    QColor m_colVertLines = QColor(0, 0, 0);
    QColor m_colHoriLines = QColor(35, 43, 102);
    QString m_colSizes;
    QString m_colTitles;
    QColor m_colTitleTxt = Qt::white;
    int m_lineThick = 1;
    int m_rowHeight = 24;
    bool m_centreSel = false;

    QMap<int, QString> m_subWidths;
    QList<int> m_realOffsets;
    bool m_realOffsetsBuilt = false;
    QMap<QPair<int, int>, bool> m_expanded;

    // In-place editors.
    CNameEditor* m_nameEditor = nullptr;
    QPointer<QWidget> m_numFrame;
    CPopup* m_popup = nullptr;
    CListWidgeItem* m_editRow = nullptr;
    int m_editColumn = 0;
    int m_editExtra = 0;
    bool m_editFinished = false;
    bool m_editing = false;

    QPointer<COnOffButton> m_store;
    QPointer<COnOffButton> m_recall;
    QPointer<COnOffButton> m_clear;
    QPointer<COnOffButton> m_undo;
    QPointer<COnOffButton> m_protect;

    std::unique_ptr<OperationAllowPred> m_dragCopyPred;
    std::unique_ptr<OperationAllowPred> m_dragMovePred;
    std::unique_ptr<StoreAllowPred> m_storePred;
    std::unique_ptr<ClearAllowPred> m_clearPred;
    std::unique_ptr<UndoAllowPred> m_undoPred;
    std::unique_ptr<ButtonEnablePred> m_recallButtonPred;
    std::unique_ptr<ButtonEnablePred> m_storeButtonPred;

    // Drag and drop.
    CListWidgeItem* m_marks[2] = {nullptr, nullptr};
    int m_contentType = -1;
    bool m_autoScrollUp = false;
    bool m_autoScrollDown = false;
    QTimer* m_scrollTimer = nullptr;
    bool m_dragMoveAllowed = true;
    QPoint m_pressPosition;
    bool m_pressed = false;
    CListWidgeItem* m_pressRow = nullptr;

    // Centred selection.
    bool m_internalScroll = false;
    bool m_centreModeSet = false;
    QAbstractItemView::SelectionMode m_modeBeforeCentre = QAbstractItemView::ExtendedSelection;
    static bool s_centreGuard;
};
