/*
 * A QTreeWidget used as a flat list of CListWidgeItem rows, with no tree decoration and with drags
 * handled by the list itself. Columns come from a size text and a title text; NSListLayout splits
 * each column into sub-columns whose widths, expansion and flags set the column width. CCorvoStyle
 * paints the header from these through getColumnText, TitleCentred and ColumnDivide. Colour and
 * height setters push their values to every row and repaint, and rows inserted later get the same
 * values. Selection signals are wired one of two ways by makeSelectionConnections, depending on
 * centred mode. forgetRow clears every pointer the list keeps to a row.
 */
#include "mixwidgets/list/clistwidge.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/list/ccorvostyle.h"
#include "mixwidgets/list/clistwidgedelegate.h"
#include "mixwidgets/list/listcolumnlayout.h"
#include "mixwidgets/list/listwidgeviewporteventfilter.h"
#include "mixwidgets/popup/cpopup.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

bool CListWidge::s_centreGuard = false;

// The name is optional and becomes the object name.
CListWidge::CListWidge(QWidget* parent, const char* name)
    : QTreeWidget(parent), m_dialogs(CListUserDialogs::defaults())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_StaticContents);

    // A flat list of rows: no tree decoration, rows of their own height,
    // scrolled by pixels (the old contents position), no sorting.
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setUniformRowHeights(false);
    setAllColumnsShowFocus(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list runs its own drags, drops and drag auto-scroll.
    QAbstractItemView::setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);

    m_delegate = new CListWidgeDelegate(this);
    setItemDelegate(m_delegate);

    // The style is created with the current title colours; the colour setters below keep it in
    // step.
    m_style = new CCorvoStyle(this, m_colTitle, m_colTitleBorder, m_colTitleTxt);
    QHeaderView* head = header();
    head->setStyle(m_style);
    head->setSectionsMovable(false);
    head->setSectionsClickable(false);
    head->setSectionResizeMode(QHeaderView::Fixed);
    head->setStretchLastSection(false);
    head->setMinimumSectionSize(0);
    head->setSortIndicatorShown(false);
    // Room for an upper and a lower title line, fixed from now on.
    head->setFixedHeight(2 * head->fontMetrics().height() + 4);
    // A fresh list has one placeholder column until rebuildColumns runs.
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("New Column")});

    connect(this, &QTreeWidget::itemSelectionChanged, this, &CListWidge::itemSelectionDone);
    makeSelectionConnections();
    viewport()->installEventFilter(new ListWidgeViewportEventFilter(this));
    // A drag held over the header scrolls the list up.
    head->setAcceptDrops(true);
    head->viewport()->setAcceptDrops(true);
    // The list filters the header viewport's events itself, so it can see drags held over the
    // header.
    head->viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int) {
        // In centred mode the user's scrolling moves the selection instead.
        if (!m_centreSel || m_internalScroll)
            return;
        // When actionTriggered arrives, the slider position is the requested one and the value is
        // still the old one. Resetting the position keeps the bar still, and the requested
        // position is passed on to setContentsPos. m_internalScroll keeps the list's own scrolling
        // out of this path.
        QScrollBar* bar = verticalScrollBar();
        const int requested = bar->sliderPosition();
        const int current = bar->value();
        bar->setSliderPosition(current);
        if (requested != current)
            setContentsPos(horizontalScrollBar()->value(), requested);
    });
}

// The order matters here: open editors are cut off first, and rows are cleared while the marks are
// already null, before the timer stops and the style is detached.
CListWidge::~CListWidge()
{
    // An edit still open when the list goes ends without reaching it.
    if (m_nameEditor)
        m_nameEditor->disconnect(this);
    if (m_popup)
        m_popup->disconnect(this);
    // The marks are nulled before the rows go, so nothing reads them during clear().
    m_marks[0] = m_marks[1] = nullptr;
    // The rows go while the list is whole (they tell it they go).
    clear();
    if (m_scrollTimer)
        m_scrollTimer->stop();
    // The header is taken off the style before the style is deleted, so it never holds a deleted
    // style.
    header()->setStyle(nullptr);
    delete m_style;
}

// ---------------------------------------------------------------- rows

CListWidgeItem* CListWidge::asRow(QTreeWidgetItem* item)
{
    // Only items of type UserType count as rows; any other item gives null.
    return item && item->type() == QTreeWidgetItem::UserType ? static_cast<CListWidgeItem*>(item) : nullptr;
}

CListWidgeItem* CListWidge::rowFromIndex(const QModelIndex& index) const
{
    return asRow(itemFromIndex(index));
}

// The row takes the list's current colours, height and background. A row not yet in this list goes
// in at the top.
void CListWidge::insertItem(CListWidgeItem* row)
{
    if (!row)
        return;
    row->setVertLines(m_colVertLines);
    row->setHoriLines(m_colHoriLines);
    row->setHeight(m_rowHeight);
    row->setNorm(m_colNormText, viewport()->palette().color(viewport()->backgroundRole()));
    row->setSelectedCol(m_colSelectText, m_colSelectBack);
    if (row->treeWidget() != this)
        insertTopLevelItem(0, row);
}

QList<CListWidgeItem*> CListWidge::rows(bool visibleOnly) const
{
    QList<CListWidgeItem*> out;
    const int n = topLevelItemCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        CListWidgeItem* row = asRow(topLevelItem(i));
        // With visibleOnly, hidden rows are left out.
        if (row && (!visibleOnly || !row->isHidden()))
            out << row;
    }
    return out;
}

QList<CListWidgeItem*> CListWidge::selectedRows() const
{
    QList<CListWidgeItem*> out;
    for (CListWidgeItem* row : rows())
        if (row->isSelected())
            out << row;
    return out;
}

CListWidgeItem* CListWidge::rowBelow(const CListWidgeItem* row) const
{
    if (!row)
        return nullptr;
    const int n = topLevelItemCount();
    // A row not in the list has index -1, so i starts at 0, fails i > 0, and the result is null.
    // Hidden rows are stepped over.
    for (int i = indexOfTopLevelItem(const_cast<CListWidgeItem*>(row)) + 1; i > 0 && i < n; ++i) {
        CListWidgeItem* next = asRow(topLevelItem(i));
        if (next && !next->isHidden())
            return next;
    }
    return nullptr;
}

CListWidgeItem* CListWidge::rowAbove(const CListWidgeItem* row) const
{
    if (!row)
        return nullptr;
    // A row not in the list gives -2 as the start, so the loop never runs.
    for (int i = indexOfTopLevelItem(const_cast<CListWidgeItem*>(row)) - 1; i >= 0; --i) {
        CListWidgeItem* previous = asRow(topLevelItem(i));
        if (previous && !previous->isHidden())
            return previous;
    }
    return nullptr;
}

CListWidgeItem* CListWidge::rowAt(const QPoint& viewportPosition) const
{
    return asRow(itemAt(viewportPosition));
}

CListWidgeItem* CListWidge::rowOfNumber(int number) const
{
    // The first visible, non-dummy row with that number wins; null if there is none.
    for (CListWidgeItem* row : rows(true))
        if (!row->dummy && row->getItemNo() == number)
            return row;
    return nullptr;
}

void CListWidge::setRowSelected(CListWidgeItem* row, bool selected)
{
    // Rows of another list, and rows already in the wanted state, are left alone.
    if (!row || row->treeWidget() != this || row->isSelected() == selected)
        return;
    // The counter silences itemSelectionDone for this change. Being a count, it also holds when
    // such calls nest.
    ++m_quietSelection;
    row->setSelected(selected);
    --m_quietSelection;
}

void CListWidge::announceSelectionChange()
{
    emit selectionChanged();
}

void CListWidge::itemSelectionDone()
{
    // The rows' own selected flags are up to date by now.
    if (m_quietSelection > 0)
        return;
    emit selectionChanged();
    // In single selection the chosen row is also sent, or null when nothing is selected.
    if (selectionMode() == QAbstractItemView::SingleSelection) {
        const QList<CListWidgeItem*> chosen = selectedRows();
        emit selectionChanged(chosen.isEmpty() ? nullptr : chosen.first());
    }
}

// The rectangle is in widget coordinates, not viewport ones. An empty rectangle comes back for a
// row of another list.
QRect CListWidge::cellRect(const CListWidgeItem* row, int column, int sub) const
{
    if (!row || row->treeWidget() != this)
        return QRect();
    const QRect rowRect = visualItemRect(row);
    int left = columnViewportPosition(column);
    int width = columnWidth(column);
    const QStringList subs = NSListLayout::entries(getSubWidths(static_cast<unsigned>(column)), QLatin1Char(':'));
    // A sub index outside the sub-columns gives the whole column. Otherwise the widths of the
    // sub-columns before it are added: sub 1 starts at the column position plus sub 0's width.
    if (sub >= 0 && sub < subs.size()) {
        for (int s = 0; s < sub; ++s)
            left += NSListLayout::subColumnWidth(subs[s], m_expanded.value({column, s}, false));
        width = NSListLayout::subColumnWidth(subs[sub], m_expanded.value({column, sub}, false));
    }
    return QRect(viewport()->mapTo(this, QPoint(left, rowRect.top())), QSize(width, rowRect.height()));
}

void CListWidge::forgetRow(CListWidgeItem* row)
{
    m_savedSelection.removeAll(row);
    // Entries in the active lists are set to null rather than removed, so those lists keep their
    // length.
    for (QList<CListWidgeItem*>* active : m_activeRowLists)
        for (CListWidgeItem*& entry : *active)
            if (entry == row)
                entry = nullptr;
    for (CListWidgeItem*& mark : m_marks)
        if (mark == row)
            mark = nullptr;
    if (m_dragStart == row)
        m_dragStart = nullptr;
    if (m_editRow == row)
        m_editRow = nullptr;
    if (m_pressRow == row)
        m_pressRow = nullptr;
}

// Only the row's own rectangle of the viewport is repainted.
void CListWidge::repaintItem_Polymorphic(QTreeWidgetItem* row) const
{
    if (!row || row->treeWidget() != this)
        return;
    viewport()->update(visualItemRect(row));
}

// ---------------------------------------------------------------- columns

QString CListWidge::getSubWidths(unsigned column) const
{
    // An unknown column gives an empty string.
    return m_subWidths.value(static_cast<int>(column));
}

int CListWidge::getTitleWidth(unsigned column) const
{
    return NSListLayout::integerPart(getSubWidths(column));
}

// The offsets are built from the size text on first use and rebuilt only after setColSizes clears
// the flag. A column without an offset returns column + sub unchanged.
int CListWidge::getRealColumn(const int column, const int sub)
{
    if (!m_realOffsetsBuilt) {
        m_realOffsets = NSListLayout::realColumnOffsets(m_colSizes);
        m_realOffsetsBuilt = true;
    }
    if (column < 0 || column >= m_realOffsets.size())
        return column + sub;
    return column + sub + m_realOffsets[column];
}

QString CListWidge::getColumnText(const int column, const int sub, const bool lower)
{
    // Column titles are separated by semicolons. A column past the titles has empty text.
    const QStringList columns = NSListLayout::entries(m_colTitles, QLatin1Char(';'));
    if (column < 0 || column >= columns.size())
        return QString();
    return NSListLayout::titleLine(columns[column], sub, lower, getExpanded(column, sub));
}

bool CListWidge::TitleCentred(int column, int sub) const
{
    const QString sizes = getSubWidths(static_cast<unsigned>(column));
    QString text = sizes;
    // Sub 0, or any sub that does not exist, reads the flag from the column's whole size entry.
    if (sub != 0) {
        const QStringList subs = NSListLayout::entries(sizes, QLatin1Char(':'));
        if (sub > 0 && sub < subs.size())
            text = subs[sub];
    }
    return NSListLayout::flagDigit(text) & NSListLayout::kCentred;
}

bool CListWidge::ColumnDivide(int column) const
{
    return NSListLayout::flagDigit(getSubWidths(static_cast<unsigned>(column))) & NSListLayout::kDivider;
}

bool CListWidge::getExpanded(int column, int sub)
{
    return m_expanded.value({column, sub}, false);
}

// The width is recomputed before the rows are told, and both the list and the header are
// repainted.
void CListWidge::setExpanded(int column, int sub, bool expanded)
{
    m_expanded.insert({column, sub}, expanded);
    applyColumnWidth(column);
    for (CListWidgeItem* row : rows())
        row->setExpanded(column, sub, expanded);
    viewport()->update();
    header()->viewport()->update();
}

void CListWidge::applyColumnWidth(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    // Columns without a size entry keep the width they have.
    if (!m_subWidths.contains(column))
        return;
    const int width = NSListLayout::columnWidth(m_subWidths.value(column),
                                                [this, column](int sub) { return getExpanded(column, sub); });
    setColumnWidth(column, width);
}

void CListWidge::rebuildColumns()
{
    const QStringList sizes = NSListLayout::entries(m_colSizes, QLatin1Char(';'));
    const QStringList titles = NSListLayout::entries(m_colTitles, QLatin1Char(';'));
    // There is always at least one column. Sizes "a;b;c" with title "X" give three columns titled
    // X, New Column and New Column.
    const int count = static_cast<int>(qMax(qMax(sizes.size(), titles.size()), qsizetype(1)));
    setColumnCount(count);
    QStringList labels;
    for (int i = 0; i < count; ++i)
        labels << (i < titles.size() ? titles[i] : QStringLiteral("New Column"));
    setHeaderLabels(labels);
    m_subWidths.clear();
    // Columns past the size entries get the header's default width and no sub-widths.
    for (int i = 0; i < count; ++i) {
        if (i < sizes.size()) {
            m_subWidths.insert(i, sizes[i]);
            applyColumnWidth(i);
        } else {
            setColumnWidth(i, header()->defaultSectionSize());
        }
    }
    viewport()->update();
    header()->viewport()->update();
}

// ---------------------------------------------------------------- properties

void CListWidge::setColTitle(const QColor& colour)
{
    m_colTitle = colour;
    // The style keeps its own copy of the colour, so it is updated here.
    m_style->setBackground(colour);
    header()->viewport()->update();
    update();
}

void CListWidge::setcolTitleBorder(const QColor& colour)
{
    m_colTitleBorder = colour;
    m_style->setBorder(colour);
    header()->viewport()->update();
    update();
}

// Only the header shows the title text colour, so the list itself is not repainted.
void CListWidge::setColourTitleTxt(const QColor& colour)
{
    m_colTitleTxt = colour;
    m_style->setText(colour);
    header()->viewport()->update();
}

void CListWidge::setColNormText(const QColor& colour)
{
    m_colNormText = colour;
    // The rows take the viewport's background at this moment together with the new text colour.
    const QColor background = viewport()->palette().color(viewport()->backgroundRole());
    for (CListWidgeItem* row : rows())
        row->setNorm(colour, background);
    viewport()->update();
}

void CListWidge::setColSelectBack(const QColor& colour)
{
    m_colSelectBack = colour;
    for (CListWidgeItem* row : rows())
        row->setSelectedCol(m_colSelectText, m_colSelectBack);
    viewport()->update();
}

void CListWidge::setColSelectText(const QColor& colour)
{
    m_colSelectText = colour;
    for (CListWidgeItem* row : rows())
        row->setSelectedCol(m_colSelectText, m_colSelectBack);
    viewport()->update();
}

void CListWidge::setVertLines(const QColor& colour)
{
    m_colVertLines = colour;
    for (CListWidgeItem* row : rows())
        row->setVertLines(colour);
    viewport()->update();
}

void CListWidge::setHoriLines(const QColor& colour)
{
    m_colHoriLines = colour;
    for (CListWidgeItem* row : rows())
        row->setHoriLines(colour);
    viewport()->update();
}

void CListWidge::setLineThick(const int thickness)
{
    m_lineThick = thickness;
    for (CListWidgeItem* row : rows())
        row->setLineThick(thickness);
    viewport()->update();
}

void CListWidge::setRowHeight(const int height)
{
    m_rowHeight = height;
    for (CListWidgeItem* row : rows())
        row->setHeight(height);
    viewport()->update();
}

void CListWidge::setColSizes(const QString& sizes)
{
    m_colSizes = sizes;
    // The real columns follow the new sizes.
    m_realOffsetsBuilt = false;
    rebuildColumns();
}

void CListWidge::setColTitles(const QString& titles)
{
    // Titles do not affect the real column offsets, so they stay as built.
    m_colTitles = titles;
    rebuildColumns();
}

void CListWidge::setContentType(const int type)
{
    m_contentType = type;
}

QString CListWidge::dragFormat() const
{
    // For content type 3 this gives "rx8c_type:3".
    return QStringLiteral("rx8c_type:%1").arg(m_contentType);
}

void CListWidge::setDoCentreSel(const bool centred)
{
    m_centreSel = centred;
    makeSelectionConnections();
}

// Every possible connection is cut first, so repeated calls never connect a slot twice.
void CListWidge::makeSelectionConnections()
{
    // Both sets are dropped first, then the mode's own set is made.
    disconnect(this, SIGNAL(selectionChanged(QTreeWidgetItem*)), this, SLOT(slotSelectionChanged(QTreeWidgetItem*)));
    disconnect(this, SIGNAL(clicked(QTreeWidgetItem*)), this, SLOT(clickedSlot(QTreeWidgetItem*)));
    disconnect(this, SIGNAL(doubleClicked(QTreeWidgetItem*,QPoint,int)), this,
               SLOT(doubleClickedSlot(QTreeWidgetItem*,QPoint,int)));
    disconnect(this, SIGNAL(clicked(QTreeWidgetItem*,QPoint,int)), this,
               SLOT(clickedSlot(QTreeWidgetItem*,QPoint,int)));
    disconnect(this, qOverload<>(&CListWidge::selectionChanged), this,
               qOverload<>(&CListWidge::slotSelectionChanged));
    if (m_centreSel) {
        // One row at a time, kept in the middle.
        if (!m_centreModeSet) {
            m_modeBeforeCentre = selectionMode();
            m_centreModeSet = true;
        }
        setSelectionMode(QAbstractItemView::SingleSelection);
        connect(this, SIGNAL(selectionChanged(QTreeWidgetItem*)), this, SLOT(slotSelectionChanged(QTreeWidgetItem*)));
        connect(this, SIGNAL(clicked(QTreeWidgetItem*)), this, SLOT(clickedSlot(QTreeWidgetItem*)));
    } else {
        // The saved mode comes back only if centred mode had stored one.
        if (m_centreModeSet) {
            setSelectionMode(m_modeBeforeCentre);
            m_centreModeSet = false;
        }
        connect(this, SIGNAL(doubleClicked(QTreeWidgetItem*,QPoint,int)), this,
                SLOT(doubleClickedSlot(QTreeWidgetItem*,QPoint,int)));
        connect(this, SIGNAL(clicked(QTreeWidgetItem*,QPoint,int)), this,
                SLOT(clickedSlot(QTreeWidgetItem*,QPoint,int)));
        // The list's own button update, whatever a subclass adds.
        connect(this, qOverload<>(&CListWidge::selectionChanged), this,
                qOverload<>(&CListWidge::slotSelectionChanged));
    }
}
