#include "plugins/common/gridscrollview.h"

#include "mixwidgets/grid/cgrid.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPalette>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>

namespace NS_Form {

QScrollArea* insertScrollView(QBoxLayout* rowLayout, int width, int height, QWidget* content,
                              const QList<QWidget*>& following)
{
    if (!rowLayout || !content)
        return nullptr;
    auto* view = new QScrollArea(content->parentWidget());
    view->setObjectName(content->objectName() + QStringLiteral("_view"));
    view->setFrameShape(QFrame::NoFrame);
    view->setLineWidth(0);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    copyProperty("palette", content, view);
    view->viewport()->setBackgroundRole(QPalette::Window);

    for (QWidget* widget : following)
        rowLayout->removeWidget(widget);
    // The view lies at the top of its row, so that its content lines up with
    // the columns beside it.
    rowLayout->addWidget(view, 0, Qt::AlignTop);
    for (QWidget* widget : following)
        rowLayout->addWidget(widget);

    // Moving the content into the view takes it out of the row layout.
    content->setFixedSize(width, height);
    view->setWidget(content);
    // The scroll bar lies directly under the content, and the view is never
    // wider than its content.
    view->setFixedHeight(height + view->horizontalScrollBar()->sizeHint().height());
    view->setMaximumWidth(width);
    return view;
}

void showGridCursor(const QObject* sender, std::initializer_list<std::pair<CGrid*, QScrollArea*>> views, int x,
                    int y)
{
    const CGrid* grid = nullptr;
    QScrollArea* view = nullptr;
    for (const auto& [g, v] : views) {
        if (g && sender == g) {
            grid = g;
            view = v;
        }
    }
    if (!grid || !view || !view->widget())
        return;
    QRect cell;
    grid->index2PixelRect(QPoint(x, y), cell);
    // The centre halved toward zero, as the cell's own pixels give it.
    const QPoint centre((cell.left() + cell.right()) / 2, (cell.top() + cell.bottom()) / 2);
    const QPoint inContent = grid->mapTo(view->widget(), centre);
    view->ensureVisible(inContent.x(), inContent.y(), 2 * cell.width(), 2 * cell.height());
}

} // namespace NS_Form

void copyProperty(const char* name, const QObject* source, QObject* target)
{
    if (!name || !source || !target)
        return;
    target->setProperty(name, source->property(name));
}
