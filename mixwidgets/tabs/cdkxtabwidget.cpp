/*
 * Owns a CDKXTabBar and draws the rounded page outline beneath it. setTitleString splits the title
 * on ';' and rebuilds the tabs. Tab choices from the bar arrive as identifiers in
 * changeTabWithInternalId, which passes the index to changeTab. changeTab emits aboutToShow,
 * updates m_current and the bar, and then emits tabChanged. The colour setters store the colour
 * and repaint the bar. The anchor setters resize the widget to its parent, and the stack setters
 * lay the bar and stack out again.
 */
#include "mixwidgets/tabs/cdkxtabwidget.h"

#include "mixwidgets/tabs/cdkxtabbar.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStackedWidget>

CDKXTabWidget::CDKXTabWidget(QWidget* parent, const char* name)
    : QWidget(parent)
    , m_bar(new CDKXTabBar(this, "tabBar"))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Never erased before a repaint: every paint covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_enblFontColor = palette().color(QPalette::WindowText);
    m_disablFontColor = palette().color(QPalette::Window);
    // The bar sits at x = 5 and is 10 pixels narrower than the widget; qMax keeps a narrow widget
    // from giving a negative width.
    m_bar->setGeometry(kBarX, 0, qMax(0, width() - kBarWidthMargin), CDKXTabBar::kBarHeight);
    // The default titles make five tabs.
    setTitleString(QString::fromLatin1(kDefaultTitles));
    // The string-based connection is checked only at run time.
    connect(m_bar, SIGNAL(selected(int)), this, SLOT(changeTabWithInternalId(int)));
}

CDKXTabWidget::~CDKXTabWidget() = default;

int CDKXTabWidget::tabWidth() const
{
    return m_bar->tabWidth();
}

QStackedWidget* CDKXTabWidget::widgetStack() const
{
    // findChild searches all descendants, not just direct children.
    return findChild<QStackedWidget*>();
}

void CDKXTabWidget::repaintBar()
{
    m_bar->update();
}

void CDKXTabWidget::setTitleString(const QString& titles)
{
    m_titleString = titles;
    m_bar->clearTabs();
    // For example, "A;;B;" gives two tabs, A and B. clearTabs first drops the old tabs and their
    // identifiers.
    for (const QString& part : titles.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_bar->addDKXTab(part);
    // The bar shows the tab the widget holds as current while it exists.
    if (m_current >= 0 && m_current < m_bar->count()) {
        const QSignalBlocker blocker(m_bar);
        m_bar->setCurrentIndex(m_current);
    }
    repaintBar();
}

void CDKXTabWidget::setTabWidth(int width)
{
    m_bar->setTabWidth(width);
    repaintBar();
}

void CDKXTabWidget::setEnblFontColor(const QColor& colour)
{
    m_enblFontColor = colour;
    repaintBar();
}

void CDKXTabWidget::setDisablFontColor(const QColor& colour)
{
    m_disablFontColor = colour;
    repaintBar();
}

void CDKXTabWidget::setTabBGColour(const QColor& colour)
{
    m_tabBGColour = colour;
    repaintBar();
}

void CDKXTabWidget::setAnchor(bool on)
{
    m_anchor = on;
    resizeToAncher();
}

void CDKXTabWidget::setAnchorMarginRight(int margin)
{
    m_anchorMarginRight = margin;
    resizeToAncher();
}

void CDKXTabWidget::setAnchorMarginBottom(int margin)
{
    m_anchorMarginBottom = margin;
    resizeToAncher();
}

void CDKXTabWidget::setWidgetStackAnchor(bool on)
{
    m_widgetStackAnchor = on;
    layoutChildren();
}

void CDKXTabWidget::setWidgetStackMarginRight(int margin)
{
    m_widgetStackMarginRight = margin;
    layoutChildren();
}

void CDKXTabWidget::setWidgetStackMarginBottom(int margin)
{
    m_widgetStackMarginBottom = margin;
    layoutChildren();
}

void CDKXTabWidget::resizeToAncher()
{
    // Runs whenever an anchor setting is made, whatever the anchor flag; a
    // later change of the parent's size is not followed.
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    // For example, a parent of 800×600 with the widget at (20, 30) and margins of 10 gives
    // 770×560.
    resize(parent->width() - x() - m_anchorMarginRight, parent->height() - y() - m_anchorMarginBottom);
}

void CDKXTabWidget::layoutChildren()
{
    // Only the bar's size changes here; its position stays at (5, 0).
    m_bar->resize(qMax(0, width() - kBarWidthMargin), CDKXTabBar::kBarHeight);
    repaintBar();
    // The stack is sized whatever the widget-stack anchor flag.
    if (QStackedWidget* stack = widgetStack())
        stack->resize(width() - stack->x() - m_widgetStackMarginRight,
                      height() - stack->y() - m_widgetStackMarginBottom);
}

void CDKXTabWidget::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void CDKXTabWidget::changeTab(int index)
{
    if (index == m_current || index < 0 || index >= m_bar->count())
        return;
    // Emitted before m_current changes, so tabId() still answers the old tab during aboutToShow.
    emit aboutToShow(index);
    m_current = index;
    {
        // Blocked so the bar does not report this change back as a choice.
        const QSignalBlocker blocker(m_bar);
        m_bar->setCurrentIndex(index);
    }
    repaintBar();
    update();
    emit tabChanged(index);
}

void CDKXTabWidget::changeTabWithInternalId(int identifier)
{
    // An identifier from before the last rebuild is not found and changes nothing.
    const int index = m_bar->indexOf(identifier);
    if (index >= 0)
        changeTab(index);
}

void CDKXTabWidget::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const qreal ratio = devicePixelRatioF();
    QPixmap image(size() * ratio);
    image.setDevicePixelRatio(ratio);
    // Pixels outside the outline keep the tab background colour.
    image.fill(m_tabBGColour);
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.setBrush(palette().color(QPalette::Window));
        // A rectangle with corners cut by 2 pixels, whose top edge is row 19 under the bar. For
        // example, w = 400 and h = 300 give corners (3, 19), (396, 19), (398, 21) and (398, 296),
        // and so on round.
        const QPoint outline[] = {{3, 19},         {w - 4, 19},    {w - 2, 21}, {w - 2, h - 4},
                                  {w - 4, h - 2}, {3, h - 2},     {1, h - 4},  {1, 21}};
        painter.drawPolygon(outline, 8);
    }
    QPainter(this).drawPixmap(0, 0, image);
}
