// CGrid's visible side: cell geometry and its texts, painting, and the
// mouse and keys that end in a cell toggle.
#include "mixwidgets/grid/cgrid.h"

#include "mixwidgets/grid/cgrid_pd.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Keeps an index within 0..count-1; for example, a value of 7 with a count of 5 gives 4 and -2
// gives 0. With a count of 0 the upper limit is -1, so std::max makes the result 0.
int clampIndex(int value, int count)
{
    return std::max(0, std::min(value, count - 1));
}

} // namespace

// ---------------------------------------------------------------------------
// Geometry

int CGrid::rows() const { return static_cast<int>(d->rows.size()); }
int CGrid::cols() const { return static_cast<int>(d->columns.size()); }

// Each of these index lookups returns 0 for an index outside the table, and each setter in this
// group silently ignores such an index.
int CGrid::cellWidth(int index) const
{
    return index >= 0 && index < cols() ? d->columns[static_cast<std::size_t>(index)].size : 0;
}
int CGrid::cellHeight(int index) const
{
    return index >= 0 && index < rows() ? d->rows[static_cast<std::size_t>(index)].size : 0;
}
int CGrid::gridWidth(int index) const
{
    return index >= 0 && index < cols() ? d->columns[static_cast<std::size_t>(index)].line : 0;
}
int CGrid::gridHeight(int index) const
{
    return index >= 0 && index < rows() ? d->rows[static_cast<std::size_t>(index)].line : 0;
}
void CGrid::setCellWidth(int index, int value)
{
    if (index >= 0 && index < cols())
        d->columns[static_cast<std::size_t>(index)].size = value;
}
void CGrid::setCellHeight(int index, int value)
{
    if (index >= 0 && index < rows())
        d->rows[static_cast<std::size_t>(index)].size = value;
}
void CGrid::setGridWidth(int index, int value)
{
    if (index >= 0 && index < cols())
        d->columns[static_cast<std::size_t>(index)].line = value;
}
void CGrid::setGridHeight(int index, int value)
{
    if (index >= 0 && index < rows())
        d->rows[static_cast<std::size_t>(index)].line = value;
}

// The right edge of the last cell, so the width leaves out the last column's line. With columns
// {13,1} and {13,2} this is cellRight(1) = 14 + 13 = 27.
int CGrid::gridWidth() const { return cols() > 0 ? cellRight(cols() - 1) : 0; }
int CGrid::gridHeight() const { return rows() > 0 ? cellBottom(rows() - 1) : 0; }

namespace {

// The sum of size + line over the entries before index (all entries when the
// index is past the table).
int leadingEdge(const std::vector<CCellProp>& table, int index)
{
    // Example with columns {13,1} and {13,2}: leadingEdge(1) = 14 and leadingEdge(2) = 29. A
    // negative index makes n negative, so the loop never runs and the result is 0.
    int edge = 0;
    const int n = std::min<int>(index, static_cast<int>(table.size()));
    for (int i = 0; i < n; ++i)
        edge += table[static_cast<std::size_t>(i)].size + table[static_cast<std::size_t>(i)].line;
    return edge;
}

int sizeAt(const std::vector<CCellProp>& table, int index)
{
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)].size : 0;
}

} // namespace

// Left and top are the sums before the cell; right and bottom add the cell's own size but not its
// line. So a cell's line lies from cellRight(c) up to cellLeft(c + 1).
int CGrid::cellLeft(int col) const { return leadingEdge(d->columns, col); }
int CGrid::cellRight(int col) const { return cellLeft(col) + sizeAt(d->columns, col); }
int CGrid::cellTop(int row) const { return leadingEdge(d->rows, row); }
int CGrid::cellBottom(int row) const { return cellTop(row) + sizeAt(d->rows, row); }

// The pixel column belongs to the first cell whose end lies beyond x. A pixel on a line after a
// cell therefore maps to the next cell: with sizes {13,1}, x = 12 gives 0 and x = 13 gives 1. A
// negative x gives 0, and x past every cell gives cols(), which is one past the last index.
int CGrid::pixelToIndexX(int x) const
{
    int edge = 0;
    for (int c = 0; c < cols(); ++c) {
        const CCellProp& cell = d->columns[static_cast<std::size_t>(c)];
        if (edge + cell.size > x)
            return c;
        edge += cell.size + cell.line;
    }
    return cols();
}

int CGrid::pixelToIndexY(int y) const
{
    int edge = 0;
    for (int r = 0; r < rows(); ++r) {
        const CCellProp& cell = d->rows[static_cast<std::size_t>(r)];
        if (edge + cell.size > y)
            return r;
        edge += cell.size + cell.line;
    }
    return rows();
}

// QRect's right and bottom are inclusive, so the rectangle spans size + 1 pixels in each
// direction.
void CGrid::index2PixelRect(const QPoint& cell, QRect& out) const
{
    out.setLeft(cellLeft(cell.x()));
    out.setRight(cellRight(cell.x()));
    out.setTop(cellTop(cell.y()));
    out.setBottom(cellBottom(cell.y()));
}

// Every cell is 13 pixels. Column lines alternate 1 and 2, starting at 1 for column 0, and every
// row line is 2.
void CGrid::initDefaultStyle()
{
    for (std::size_t i = 0; i < d->columns.size(); ++i)
        d->columns[i] = {13, (i % 2 == 0) ? 1 : 2};
    for (CCellProp& row : d->rows)
        row = {13, 2};
}

// A disabled cell rectangle covers the cells and their trailing lines: its far edge is one pixel
// before the next cell's start. For the single cell at column 1 with columns {13,1} and {13,2},
// that is x = 14 to 28. Sizes have to be final before this runs.
void CGrid::applySize()
{
    // The pixel rectangles of the disabled cells follow the sizes.
    d->disabledPixels.clear();
    for (const QRect& r : d->disabledCells)
        d->disabledPixels.append(QRect(QPoint(cellLeft(r.x()), cellTop(r.y())),
                                       QPoint(cellLeft(r.x() + r.width()) - 1, cellTop(r.y() + r.height()) - 1)));
    resize(gridWidth(), gridHeight());
    update();
}

void CGrid::setHorCount(int n)
{
    // Added rows start as {13,1}. Unless a sizes text has been set, initDefaultStyle then
    // overwrites every row and column, old and new.
    d->rows.resize(static_cast<std::size_t>(std::max(0, n)), CCellProp {13, 1});
    if (!d->explicitSizes)
        initDefaultStyle();
    // Rows are the y axis, so the cursor's y is clamped; after a count of 0 it becomes 0.
    d->cursorCell.setY(clampIndex(d->cursorCell.y(), rows()));
    applySize();
}

void CGrid::setVerCount(int n)
{
    d->columns.resize(static_cast<std::size_t>(std::max(0, n)), CCellProp {13, 1});
    if (!d->explicitSizes)
        initDefaultStyle();
    d->cursorCell.setX(clampIndex(d->cursorCell.x(), cols()));
    applySize();
}

void CGrid::setGroupIndexStart(int start)
{
    d->groupIndexStart = start;
    update();
}

namespace {

// Assigns the numbers of a size text to one field of a table: a part outside
// lo..hi, an empty part and entries past the text get the fallback.
void assignSizes(const QString& text, std::vector<CCellProp>& table, int CCellProp::*field, int lo, int hi,
                 int fallback)
{
    // Example with lo 2, hi 50, fallback 13 over five entries and parts 20, empty, 60, 5: the
    // result is 20, 13, 13, 5, 13. The last entry gets 13 because the text has no part for it.
    const QStringList parts = text.split(CGrid_PD::s_regexCommaDelim);
    for (std::size_t i = 0; i < table.size(); ++i) {
        int value = fallback;
        if (i < static_cast<std::size_t>(parts.size()) && !parts[static_cast<qsizetype>(i)].isEmpty()) {
            const int number = NS_Grid::leadingNumber(parts[static_cast<qsizetype>(i)]);
            if (number >= lo && number <= hi)
                value = number;
        }
        table[i].*field = value;
    }
}

} // namespace

void CGrid::setCellWidths(const QString& text)
{
    d->cellWidthsText = text;
    // Once any sizes text has been set, later count changes keep the sizes instead of resetting
    // them. New entries still start as {13,1}.
    d->explicitSizes = true;
    // Cell sizes are accepted from 2 to 50 with a fallback of 13; line widths, set below, are
    // accepted from 1 to 14 with a fallback of 1.
    assignSizes(text, d->columns, &CCellProp::size, 2, 50, 13);
    applySize();
}

void CGrid::setCellHeights(const QString& text)
{
    d->cellHeightsText = text;
    d->explicitSizes = true;
    assignSizes(text, d->rows, &CCellProp::size, 2, 50, 13);
    applySize();
}

void CGrid::setGridWidths(const QString& text)
{
    d->gridWidthsText = text;
    d->explicitSizes = true;
    assignSizes(text, d->columns, &CCellProp::line, 1, 14, 1);
    applySize();
}

void CGrid::setGridHeights(const QString& text)
{
    d->gridHeightsText = text;
    d->explicitSizes = true;
    assignSizes(text, d->rows, &CCellProp::line, 1, 14, 1);
    applySize();
}

void CGrid::setBitOrder(const QString& text)
{
    d->bitOrderText = text;
    NS_Grid::parseBitOrder(text, d->bitOrderBlocks);
    update();
}

void CGrid::setDisabledRects(const QString& text)
{
    d->disabledRectsText = text;
    // The parsed cells are added to those already held. applySize then rebuilds the pixel
    // rectangles of all of them.
    d->disabledCells.append(NS_Grid::parseCellRects(text));
    applySize();
}

bool CGrid::isCellDisabled(int row, int col) const
{
    // QRect's x is the column, so the point is built column first.
    const QPoint cell(col, row);
    return std::any_of(d->disabledCells.cbegin(), d->disabledCells.cend(),
                       [&](const QRect& r) { return r.contains(cell); });
}

void CGrid::setMaskedRects(const QString& text)
{
    // The pixel rectangles are fixed from the sizes at the time of this call. applySize does not
    // recompute them, so later size changes leave them where they are.
    for (const QRect& r : NS_Grid::parseCellRects(text))
        d->maskedPixels.append(QRect(QPoint(cellLeft(r.x()), cellTop(r.y())),
                                     QPoint(cellLeft(r.x() + r.width()) - 1, cellTop(r.y() + r.height()) - 1)));
    update();
}

void CGrid::clearMaskedRects(bool repaint)
{
    d->maskedPixels.clear();
    if (repaint)
        update();
}

void CGrid::setCursorThickness(const int thickness)
{
    // Thicknesses outside 2..13 are dropped without a repaint.
    if (thickness < 2 || thickness > 13)
        return;
    d->cursorThickness = thickness;
    update();
}

void CGrid::setOrientation(const GridOrientation orientation)
{
    d->orientation = orientation;
    update();
}

void CGrid::setCursorLineColor(const QColor& color)
{
    m_cursorLineColor = color;
    update();
}

void CGrid::setGridLineColor(const QColor& color)
{
    m_gridLineColor = color;
    update();
}

void CGrid::setBallImg(const QPixmap& image)
{
    d->ballImage = image;
    // A heuristic mask leaves the picture's background pixels out when it is drawn, so the cell
    // behind stays visible.
    if (!d->ballImage.isNull())
        d->ballImage.setMask(d->ballImage.createHeuristicMask(true));
    update();
}

void CGrid::clearBG() {}

QPoint CGrid::cursorCell() const { return d->cursorCell; }
bool CGrid::isCursorVisible() const { return d->cursorVisible; }
bool CGrid::keyboardCursor() const { return d->keyboardCursor; }

void CGrid::moveLineCursor(int dx, int dy)
{
    d->keyboardCursor = true;
    // The cursor moves by the step but stays inside the grid; a step at an edge leaves it where it
    // is.
    d->previousCursorCell = d->cursorCell;
    d->cursorCell = QPoint(clampIndex(d->cursorCell.x() + dx, cols()), clampIndex(d->cursorCell.y() + dy, rows()));
    // A slot on either signal may delete the widget. The guard is checked before d is touched
    // again.
    QPointer<CGrid> self(this);
    emit cursorMoved(d->cursorCell.x(), d->cursorCell.y());
    if (!self)
        return;
    emit kbCursorMoved(d->cursorCell.x(), d->cursorCell.y());
    if (self)
        update();
}

// ---------------------------------------------------------------------------
// Painting

void CGrid::drawLineCursor(QPainter& painter, bool cellSize)
{
    // A cursor outside the grid, such as cols() from a mouse past the last cell, draws nothing.
    const int col = d->cursorCell.x();
    const int row = d->cursorCell.y();
    if (col < 0 || col >= cols() || row < 0 || row >= rows())
        return;
    // With cellSize the bars are as thick as the cursor's cell, otherwise cursorThickness. Each
    // bar is centred in its cell: a row 13 high with thickness 3 starts 5 pixels below cellTop.
    const int hThickness = cellSize ? cellHeight(row) : d->cursorThickness;
    const int vThickness = cellSize ? cellWidth(col) : d->cursorThickness;
    // Both bars span the whole widget, so they cross at the cursor cell.
    painter.fillRect(QRect(0, cellTop(row) + (cellHeight(row) - hThickness) / 2, width(), hThickness),
                     m_cursorLineColor);
    painter.fillRect(QRect(cellLeft(col) + (cellWidth(col) - vThickness) / 2, 0, vThickness, height()),
                     m_cursorLineColor);
}

void CGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::SolidLine));
    // Paint order is: white ground, disabled and masked fills, cursor bars, grid lines, then
    // balls. Grid lines therefore show over the cursor.
    painter.fillRect(rect(), Qt::white);
    for (const QRect& r : d->disabledPixels)
        painter.fillRect(r, CGrid_PD::s_brushDisabled);
    for (const QRect& r : d->maskedPixels)
        painter.fillRect(r, CGrid_PD::s_brushMasked);
    if (d->cursorVisible)
        drawLineCursor(painter, false);
    // Each line starts at its cell's right or bottom edge and is as wide as that entry's line.
    for (int c = 0; c < cols(); ++c)
        painter.fillRect(QRect(cellRight(c), 0, gridWidth(c), height()), m_gridLineColor);
    for (int r = 0; r < rows(); ++r)
        painter.fillRect(QRect(0, cellBottom(r), width(), gridHeight(r)), m_gridLineColor);
    // Balls are drawn only when there is a picture and memAPI() is set.
    if (d->ballImage.isNull() || !memAPI())
        return;
    // The ball's logical size: a picture drawn for a denser screen holds
    // more pixels for the same size.
    const QSize ball = d->ballImage.deviceIndependentSize().toSize();
    const int w = ball.width();
    const int h = ball.height();
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < cols(); ++c) {
            // A ball marks a cell whose value is 1, unless the cell is disabled.
            if (isCellDisabled(r, c) || valueAt(r, c) != 1)
                continue;
            // Centres the ball on the cell: a cell from 0 to 13 has centre 6, so a ball 9 wide
            // starts at x = 2.
            painter.drawPixmap((cellLeft(c) + cellRight(c)) / 2 - w / 2, (cellTop(r) + cellBottom(r)) / 2 - h / 2,
                               d->ballImage);
        }
    }
}

void CGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

// ---------------------------------------------------------------------------
// Input

void CGrid::enterEvent(QEnterEvent* event)
{
    // The saved flag follows, so a later window activation brings the cursor back.
    d->cursorVisible = true;
    d->savedCursorVisible = true;
    update();
    QWidget::enterEvent(event);
}

void CGrid::leaveEvent(QEvent* event)
{
    d->cursorVisible = false;
    d->savedCursorVisible = false;
    // A slot on cursorOff may delete the widget, so nothing runs after the emit if it has gone.
    QPointer<CGrid> self(this);
    emit cursorOff();
    if (!self)
        return;
    update();
    QWidget::leaveEvent(event);
}

void CGrid::changeEvent(QEvent* event)
{
    // The widget's active state has already changed, so its opposite is passed as the old one.
    if (event->type() == QEvent::ActivationChange)
        windowActivationChange(!isActiveWindow());
    QWidget::changeEvent(event);
}

void CGrid::windowActivationChange(bool oldActive)
{
    Q_UNUSED(oldActive);
    // On activation the saved visibility comes back, but a cursor with no mouse over the widget is
    // hidden and announced off.
    if (isActiveWindow()) {
        d->cursorVisible = d->savedCursorVisible;
        if (d->cursorVisible && !underMouse()) {
            d->cursorVisible = false;
            QPointer<CGrid> self(this);
            emit cursorOff();
            if (!self)
                return;
        }
        d->savedCursorVisible = d->cursorVisible;
    } else {
        d->savedCursorVisible = d->cursorVisible;
        d->cursorVisible = false;
    }
    update();
}

void CGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint cell(pixelToIndexX(pos.x()), pixelToIndexY(pos.y()));
    // Only a change of cell emits cursorMoved and repaints, so moves inside one cell cost nothing.
    // The cell can be one past the last index when the mouse is past the grid.
    if (cell != d->cursorCell) {
        d->cursorCell = cell;
        // A mouse move hands the cursor back from the keys to the mouse.
        d->keyboardCursor = false;
        QPointer<CGrid> self(this);
        emit cursorMoved(cell.x(), cell.y());
        if (!self)
            return;
        update();
    }
}

void CGrid::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a toggle.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    d->pressedCell = QPoint(pixelToIndexX(pos.x()), pixelToIndexY(pos.y()));
}

void CGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const QPoint cell(pixelToIndexX(pos.x()), pixelToIndexY(pos.y()));
    const QPoint pressed = d->pressedCell;
    // A release belongs to one press only.
    d->pressedCell = QPoint(-1, -1);
    // A toggle needs press and release in the same cell; dragging to another cell drops it.
    if (cell == pressed)
        connectionChange(cell.y(), cell.x(), !d->useParamBuffer);
}

void CGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        connectionChange(d->cursorCell.y(), d->cursorCell.x(), !d->useParamBuffer);
        break;
    case Qt::Key_Left:
        moveLineCursor(-1, 0);
        break;
    case Qt::Key_Right:
        moveLineCursor(1, 0);
        break;
    case Qt::Key_Up:
        moveLineCursor(0, -1);
        break;
    case Qt::Key_Down:
        moveLineCursor(0, 1);
        break;
    default:
        // Unhandled keys are passed on to the parent.
        event->ignore();
        break;
    }
}
