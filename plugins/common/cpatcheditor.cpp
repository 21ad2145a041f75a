/*
 * Builds a scrollable patch grid, with optional corner, column header and row header pictures,
 * inside a frameless frame added to the parent's layout. Initialise places each piece in creation
 * order through CellsInOrder and puts the CGrid in a QScrollArea. It connects both scroll bars to
 * followScrollBars, which shifts the header groups opposite to the scroll offsets so they stay
 * aligned with the grid. When a row header sits beside a possible horizontal bar, an event filter
 * on that bar shows or hides a spacer under the header. postInitialise passes the memory API on to
 * header layouts that are patch row headers.
 */
#include "plugins/common/cpatcheditor.h"

#include "mixwidgets/controls/widgetutilities.h"
#include "mixwidgets/grid/cgrid.h"
#include "platform/deskutil/nsutilities.h"
#include "platform/deskutil/cgridlayout.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/patchrowheader.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLayout>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace {

// The console's dot font, or where it is missing a narrow font like it, so
// that the longest source names fit their labels.
const char* const kEditorFontFamilies[] = {"Tolvane Dot Font 1", "DejaVu Sans Condensed", "DejaVu Sans"};
// Passed through adjustFontSizeForMac before it becomes the point size of the main frame, whose
// children inherit the font.
constexpr int kEditorFontPoints = 8;

// Places widgets in a grid layout in the order they are made, row by row
// over a fixed number of columns.
class CellsInOrder {
public:
    CellsInOrder(QGridLayout* layout, int columns)
        : m_layout(layout)
        , m_columns(columns)
    {
    }
    void add(QWidget* widget)
    {
        // Fills left to right, then down: with 2 columns the first three widgets land at (0,0),
        // (0,1) and (1,0).
        m_layout->addWidget(widget, m_count / m_columns, m_count % m_columns);
        ++m_count;
    }

private:
    QGridLayout* m_layout;
    int m_columns;
    int m_count = 0;
};

QSize pictureSize(const QPixmap& pixmap)
{
    // Uses the device-independent size, so a high-density picture sizes its frame in logical
    // pixels.
    return pixmap.deviceIndependentSize().toSize();
}

QFrame* plainFrame(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    return frame;
}

} // namespace

CPatchEditor::CPatchEditor(QWidget* parent, const char* name, const QString& namedAddress, unsigned short rows,
                           unsigned short columns, const QString& cornerImage, const QString& columnHeaderImage,
                           const QString& rowHeaderImage, const QString& ballImage, const QString& rowLines,
                           const QString& columnLines, NS_Utilities::CGridLayout* rowHeaderLayout,
                           NS_Utilities::CGridLayout* columnHeaderLayout, Qt::ScrollBarPolicy horizontalMode,
                           Qt::ScrollBarPolicy verticalMode)
    : QObject(parent)
    , m_parent(parent)
    , m_rowHeaderLayout(rowHeaderLayout)
    , m_columnHeaderLayout(columnHeaderLayout)
    , m_rows(rows)
    , m_columns(columns)
{
    Initialise(name, namedAddress, cornerImage, columnHeaderImage, rowHeaderImage, ballImage, rowLines, columnLines,
               horizontalMode, verticalMode);
}

CPatchEditor::~CPatchEditor() = default;

CGrid* CPatchEditor::grid() const { return m_grid; }
QScrollArea* CPatchEditor::scrollView() const { return m_scrollView; }
QWidget* CPatchEditor::mainFrame() const { return m_mainFrame; }
QWidget* CPatchEditor::columnHeaderGroup() const { return m_columnHeaderGroup; }
QWidget* CPatchEditor::rowHeaderGroup() const { return m_rowHeaderGroup; }
QFrame* CPatchEditor::spacer() const { return m_spacer; }
QScrollBar* CPatchEditor::watchedScrollBar() const { return m_watchedBar; }

void CPatchEditor::Initialise(const char* name, const QString& namedAddress, const QString& cornerImage,
                              const QString& columnHeaderImage, const QString& rowHeaderImage,
                              const QString& ballImage, const QString& rowLines, const QString& columnLines,
                              Qt::ScrollBarPolicy horizontalMode, Qt::ScrollBarPolicy verticalMode)
{
    // A null QPointer means the parent is already gone; then nothing is built.
    if (!m_parent)
        return;
    QWidget* parent = m_parent.data();
    const bool withRowHeader = !rowHeaderImage.isEmpty();

    QFrame* main = plainFrame(parent);
    m_mainFrame = main;
    auto* mainLayout = new QGridLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    // Two columns when there is a row header. With all pieces present, the corner goes to (0,0),
    // the column header to (0,1), the row header to (1,0) and the scroll view to (1,1), so the
    // grid sits under one header and beside the other.
    CellsInOrder cells(mainLayout, withRowHeader ? 2 : 1);
    // The editor takes its place in the parent's layout, as a child of a
    // laid-out widget would.
    if (QLayout* parentLayout = parent->layout())
        parentLayout->addWidget(main);

    // Starts from the parent's font, so its other attributes carry over; only the families and
    // size change.
    QFont font = parent->font();
    QStringList families;
    for (const char* family : kEditorFontFamilies)
        families << QString::fromLatin1(family);
    font.setFamilies(families);
    font.setPointSize(NS_Utilities::adjustFontSizeForMac(kEditorFontPoints));
    main->setFont(font);

    if (!cornerImage.isEmpty()) {
        const QPixmap corner = NS_Utilities::loadPixmap(cornerImage);
        QFrame* frame = plainFrame(main);
        frame->setObjectName(QStringLiteral("cornerFrame"));
        NS_Form::setBackgroundPicture(frame, corner);
        // A null picture leaves the frame's size to the layout.
        if (!corner.isNull())
            frame->setFixedSize(pictureSize(corner));
        cells.add(frame);
    }

    QWidget* rowHeaderInner = nullptr;
    if (!columnHeaderImage.isEmpty()) {
        QWidget* inner = nullptr;
        cells.add(buildHeader(main, true, columnHeaderImage, m_columnHeaderLayout, &inner));
    }
    if (withRowHeader) {
        QWidget* outer = buildHeader(main, false, rowHeaderImage, m_rowHeaderLayout, &rowHeaderInner);
        cells.add(outer);
        // The spacer is made only when the horizontal bar can appear at all, that is, for any
        // policy other than always off.
        if (horizontalMode != Qt::ScrollBarAlwaysOff) {
            // Beside the horizontal scroll bar, so that the header column
            // stays as tall as the grid's visible part.
            QFrame* spacer = plainFrame(outer);
            spacer->setObjectName(QStringLiteral("rowHeaderSpacer"));
            // Takes the colour shown behind the clip's background role, so the spacer blends with
            // the header.
            NS_Form::setBackgroundColour(spacer, rowHeaderInner->palette().color(rowHeaderInner->backgroundRole()));
            // Width follows the clip, which buildHeader fixed to the picture's width when it
            // loaded; height is the style's scroll bar thickness.
            spacer->setFixedSize(rowHeaderInner->width(), main->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
            outer->layout()->addWidget(spacer);
            m_spacer = spacer;
        }
    }

    auto* view = new QScrollArea(main);
    view->setObjectName(QStringLiteral("patchScrollView"));
    view->setFrameShape(QFrame::NoFrame);
    view->setLineWidth(0);
    // Not resizable: the grid keeps its fixed size and the view scrolls over it instead of
    // stretching it.
    view->setWidgetResizable(false);
    view->viewport()->setBackgroundRole(QPalette::Window);
    // A view whose vertical position another view sets shows no bar of its
    // own.
    if (verticalMode == Qt::ScrollBarAlwaysOff)
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView = view;
    m_grid = createGrid(view->viewport(), name, namedAddress, ballImage, m_columns, m_rows, rowLines, columnLines);
    view->setWidget(m_grid);
    cells.add(view);
    // Any value change of either bar repositions both header groups.
    connect(view->horizontalScrollBar(), SIGNAL(valueChanged(int)), this, SLOT(followScrollBars()));
    connect(view->verticalScrollBar(), SIGNAL(valueChanged(int)), this, SLOT(followScrollBars()));
    // m_spacer is set only in the row-header branch above, so the filter is installed only in that
    // case.
    if (m_spacer) {
        // The bar shows only once the view finds the grid wider than itself.
        m_spacer->hide();
        m_watchedBar = view->horizontalScrollBar();
        m_watchedBar->installEventFilter(this);
    }
}

QWidget* CPatchEditor::buildHeader(QWidget* main, bool column, const QString& image,
                                   NS_Utilities::CGridLayout* layout, QWidget** innerOut)
{
    QFrame* outer = plainFrame(main);
    outer->setObjectName(column ? QStringLiteral("columnHeaderFrame") : QStringLiteral("rowHeaderFrame"));
    // A column header lays out horizontally and a row header vertically, so the row header's
    // spacer stacks under its clip.
    QBoxLayout* outerLayout = column ? static_cast<QBoxLayout*>(new QHBoxLayout(outer))
                                     : static_cast<QBoxLayout*>(new QVBoxLayout(outer));
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->setSpacing(0);
    QFrame* inner = plainFrame(outer);
    inner->setObjectName(column ? QStringLiteral("columnHeaderClip") : QStringLiteral("rowHeaderClip"));
    outerLayout->addWidget(inner);

    // With a header layout, the group comes from createGroup on the clip; without one, it is an
    // empty frame that only carries the picture.
    QWidget* group = layout ? layout->createGroup(inner) : plainFrame(inner);
    group->setObjectName(column ? QStringLiteral("columnHeaderGroup") : QStringLiteral("rowHeaderGroup"));
    const QPixmap picture = NS_Utilities::loadPixmap(image);
    NS_Form::setBackgroundPicture(group, picture);
    if (!picture.isNull()) {
        const QSize size = pictureSize(picture);
        // The clip fixes only the size across the scroll direction: a column header clip is as
        // tall as its picture but free in width. The group keeps the whole picture size and the
        // clip cuts it.
        if (column)
            inner->setFixedHeight(size.height());
        else
            inner->setFixedWidth(size.width());
        group->setFixedSize(size);
    }
    // The editor owns the group's place: it follows the grid's contents
    // position, which starts at (0, 0).
    group->move(0, 0);
    if (column)
        m_columnHeaderGroup = group;
    else
        m_rowHeaderGroup = group;
    *innerOut = inner;
    return outer;
}

CGrid* CPatchEditor::createGrid(QWidget* parent, const char* name, const QString& namedAddress,
                                const QString& ballImage, int columns, int rows, const QString& rowLines,
                                const QString& columnLines)
{
    auto* grid = new CGrid(parent, name);
    // Fixed in both directions, keeping whatever height-for-width flag CGrid's own policy had.
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(grid->sizePolicy().hasHeightForWidth());
    grid->setSizePolicy(policy);
    grid->setHorCount(rows);
    grid->setVerCount(columns);
    grid->setOrientation(CGrid::ChannelsDown);
    grid->setValueAsBitMask(false);
    setGridLines(grid, rowLines, static_cast<unsigned short>(rows), false);
    setGridLines(grid, columnLines, static_cast<unsigned short>(columns), true);
    grid->setBallImg(NS_Utilities::loadPixmap(ballImage));
    grid->setNamedAddress(namedAddress);
    grid->setFocusPolicy(Qt::ClickFocus);
    return grid;
}

void CPatchEditor::setGridLines(CGrid* grid, const QString& pattern, unsigned short count, bool widths)
{
    // An empty pattern returns before the modulo below, which would otherwise divide by zero, and
    // leaves the grid's lines unchanged.
    if (!grid || pattern.isEmpty())
        return;
    QString text;
    for (int i = 0; i < count; ++i) {
        // Repeats the pattern one character per line, each followed by a comma: pattern "12" with
        // count 5 gives "1,2,1,2,1,".
        text += pattern.at(i % pattern.size());
        text += QLatin1Char(',');
    }
    if (widths)
        grid->setGridWidths(text);
    else
        grid->setGridHeights(text);
}

void CPatchEditor::postInitialise(IMemAPI* api, bool input)
{
    if (!api)
        return;
    // Both header layouts are tried; a null QPointer, whether the layout is gone or was never
    // given, is skipped.
    for (NS_Utilities::CGridLayout* layout : {m_rowHeaderLayout.data(), m_columnHeaderLayout.data()}) {
        if (!layout)
            continue;
        // The input flag chooses which header class is accepted; qobject_cast answers null for the
        // other kind, so that kind is ignored.
        if (input) {
            if (auto* header = qobject_cast<inputPatchRowHeader*>(layout))
                header->postInitialise(api);
        } else if (auto* header = qobject_cast<outputPatchRowHeader*>(layout)) {
            header->postInitialise(api);
        }
    }
}

void CPatchEditor::scroll(int x, int y)
{
    if (m_columnHeaderGroup)
        m_columnHeaderGroup->move(-x, m_columnHeaderGroup->y());
    if (m_rowHeaderGroup)
        m_rowHeaderGroup->move(m_rowHeaderGroup->x(), -y);
}

void CPatchEditor::followScrollBars()
{
    if (m_scrollView)
        scroll(m_scrollView->horizontalScrollBar()->value(), m_scrollView->verticalScrollBar()->value());
}

bool CPatchEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Only the watched horizontal bar is handled, and only while a spacer exists; the bar's show
    // and hide are mirrored onto the spacer and answered as handled.
    if (watched == m_watchedBar && m_spacer) {
        if (event->type() == QEvent::Show) {
            m_spacer->show();
            return true;
        }
        if (event->type() == QEvent::Hide) {
            m_spacer->hide();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
