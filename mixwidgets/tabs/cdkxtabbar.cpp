/*
 * Draws the tab row itself on top of a QTabBar. The toolkit tabs only carry placeholder text, and
 * the bar keeps labels and identifiers in two lists indexed like the tabs. Identifiers keep
 * counting up across clearTabs, so an old identifier never names a new tab. Mouse and arrow keys
 * go through choose, which sets the current index with signals blocked and emits selected with the
 * identifier. The owning CDKXTabWidget maps that identifier back to an index. Painting builds the
 * whole bar in an off-screen pixmap, with colours taken from the owner when the parent is a
 * CDKXTabWidget.
 */
#include "mixwidgets/tabs/cdkxtabbar.h"

#include "mixwidgets/tabs/cdkxtabwidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace {
// The text every toolkit tab carries; the drawn label comes from the list.
const QString kToolkitText = QStringLiteral("_");
} // namespace

CDKXTabBar::CDKXTabBar(QWidget* parent, const char* name)
    : QTabBar(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Never erased before a repaint: every paint covers the whole bar.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The bar takes no focus from clicks or Tab.
    setFocusPolicy(Qt::NoFocus);
    // Scrolling, the base line, expansion and eliding are all turned off because every tab is
    // drawn at one fixed width from x = 0.
    setUsesScrollButtons(false);
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
}

CDKXTabWidget* CDKXTabBar::owner() const
{
    // Null when the parent is not a CDKXTabWidget; paintEvent then uses the default colours.
    return qobject_cast<CDKXTabWidget*>(parentWidget());
}

void CDKXTabBar::clearTabs()
{
    // m_nextIdentifier is not reset here, so identifiers from before the clear never match the new
    // tabs.
    m_labels.clear();
    m_identifiers.clear();
    // Removing tabs moves the toolkit's current tab; that is no choice of
    // the user's.
    const QSignalBlocker blocker(this);
    while (count() > 0)
        removeTab(0);
    update();
}

int CDKXTabBar::addDKXTab(const QString& label)
{
    // For example, three tabs get 0, 1 and 2; after clearTabs the next two get 3 and 4.
    const int identifier = m_nextIdentifier++;
    m_labels.append(label);
    m_identifiers.append(identifier);
    // Adding the first tab to an empty bar makes it current, which would otherwise emit
    // currentChanged.
    const QSignalBlocker blocker(this);
    addTab(kToolkitText);
    update();
    return identifier;
}

void CDKXTabBar::setTabWidth(int width)
{
    m_tabWidth = width;
    // The toolkit lays its tabs out again from the new size hints.
    setIconSize(iconSize());
    update();
}

int CDKXTabBar::identifierAt(int index) const
{
    // Out-of-range indexes, negative ones included, give -1 rather than reading past the list.
    return index >= 0 && index < m_identifiers.size() ? m_identifiers.at(index) : -1;
}

int CDKXTabBar::indexOf(int identifier) const
{
    // QList::indexOf answers -1 for an identifier that is not in the list.
    return static_cast<int>(m_identifiers.indexOf(identifier));
}

QRect CDKXTabBar::tabArea(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // For example, with width 130, index 2 covers (260, 0) to (389, 19). Indexes outside the
    // toolkit tabs give an empty rectangle.
    return QRect(QPoint(index * m_tabWidth, 0), QPoint(index * m_tabWidth + m_tabWidth - 1, kBarHeight - 1));
}

int CDKXTabBar::tabIndexAt(const QPoint& pos) const
{
    // Points below row 19, past the last tab or at negative coordinates match no tab.
    for (int i = 0; i < count(); ++i) {
        if (tabArea(i).contains(pos))
            return i;
    }
    return -1;
}

// Every tab gets the same size, whatever its index or text.
QSize CDKXTabBar::tabSizeHint(int) const
{
    return {m_tabWidth, kBarHeight};
}

QSize CDKXTabBar::minimumTabSizeHint(int index) const
{
    // A minimum equal to the hint keeps the toolkit from shrinking tabs below the fixed width.
    return tabSizeHint(index);
}

void CDKXTabBar::choose(int index)
{
    if (index < 0 || index >= count())
        return;
    // Blocking keeps QTabBar's currentChanged quiet, so selected is the only report of the choice.
    if (index != currentIndex()) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
        update();
    }
    // Reported on every choice: the owner ignores the tab it already shows,
    // and a click always brings owner and bar back together.
    emit selected(identifierAt(index));
}

void CDKXTabBar::mousePressEvent(QMouseEvent* event)
{
    // An ignored event goes on to the parent widget.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int index = tabIndexAt(event->position().toPoint());
    if (index < 0) {
        event->ignore();
        return;
    }
    event->accept();
    choose(index);
}

void CDKXTabBar::keyPressEvent(QKeyEvent* event)
{
    const int current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Left:
        // At the first or last tab the key is still accepted, but nothing changes.
        if (current > 0)
            choose(current - 1);
        event->accept();
        return;
    case Qt::Key_Right:
        if (current + 1 < count())
            choose(current + 1);
        event->accept();
        return;
    default:
        event->ignore();
        return;
    }
}

void CDKXTabBar::wheelEvent(QWheelEvent* event)
{
    // The wheel does not change tabs.
    event->ignore();
}

// A label wider than its tab is narrowed to fit rather than cut at both
// ends (the console's own dot font is narrower than the fallback font).
void CDKXTabBar::drawLabel(QPainter& painter, const QRect& room, const QString& label)
{
    // For example, a label 150 pixels wide in a 128-pixel room has 126 pixels to fit. It is drawn
    // at its full width with a horizontal scale of 126/150 = 0.84, starting one pixel in. A room
    // of 2 pixels or less draws the label unscaled.
    const int wide = painter.fontMetrics().horizontalAdvance(label);
    const int fits = room.width() - 2;
    if (wide <= fits || fits <= 0) {
        painter.drawText(room, Qt::AlignHCenter | Qt::AlignTop, label);
        return;
    }
    painter.save();
    painter.translate(room.left() + 1, room.top());
    painter.scale(qreal(fits) / wide, 1.0);
    painter.drawText(QRect(0, 0, wide, room.height()), Qt::AlignHCenter | Qt::AlignTop, label);
    painter.restore();
}

void CDKXTabBar::paintEvent(QPaintEvent*)
{
    const CDKXTabWidget* tabs = owner();
    // Without an owner, the current tab's text uses the palette's text colour and other tabs use
    // its window colour.
    const QColor background = tabs ? tabs->tabBGColour() : defaultBackground();
    const QColor currentText = tabs ? tabs->enblFontColor() : palette().color(QPalette::WindowText);
    const QColor otherText = tabs ? tabs->disablFontColor() : palette().color(QPalette::Window);
    const QColor page = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                       : palette().color(QPalette::Window);

    // The pixmap matches the screen's pixel ratio so the drawing stays sharp, and it is copied to
    // the bar in one step.
    const qreal ratio = devicePixelRatioF();
    QPixmap image(size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(background);
    {
        QPainter painter(&image);
        QFont font = this->font();
        font.setPixelSize(11);
        painter.setFont(font);
        const int w = width();
        painter.setPen(palette().color(QPalette::WindowText));
        // A two-row base line across the bar.
        painter.drawLine(0, 18, w - 1, 18);
        painter.drawLine(0, 19, w - 1, 19);

        const QPen outline(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
        const int W = m_tabWidth;
        for (int i = 0; i < count(); ++i) {
            const int X = i * W;
            const bool current = i == currentIndex();
            // The current tab starts 4 rows higher (u = 0). Its fill runs from row 2 down to row
            // 19 and covers both base-line rows, so the line breaks under it and the tab joins the
            // page. Other tabs fill rows 6 to 18.
            const int u = current ? 0 : 4;
            const int t = current ? 18 : 13;
            const QRect fill(QPoint(X + 4, u + 2), QPoint(X + W - 3, u + t + 1));
            painter.fillRect(fill, current ? page : otherTabFill());
            QRect text = fill;
            text.setTop(u + 4);
            painter.setPen(current ? currentText : otherText);
            // value() gives an empty label for a tab without one.
            drawLabel(painter, text, m_labels.value(i));
            // For example, with W = 130, a non-current tab at X = 0 runs up from (3, 19) to (3,
            // 8), slants to (6, 5), crosses to (125, 5), slants to (128, 8) and drops to (128,
            // 19). The bottom is left open.
            const QPoint edge[] = {{X + 3, 19},         {X + 3, u + 4},     {X + 6, u + 1},
                                   {X + W - 5, u + 1}, {X + W - 2, u + 4}, {X + W - 2, 19}};
            painter.setPen(outline);
            painter.drawPolyline(edge, 6);
        }
    }
    QPainter(this).drawPixmap(0, 0, image);
}
