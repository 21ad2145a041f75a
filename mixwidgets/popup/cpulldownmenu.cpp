/*
 * Shows and edits a bound integer parameter through a checkable menu of entries from a
 * ';'-separated list. A chosen menu id is mapped to the entry's place in the list, and the
 * parameter minimum plus that place is written; values read back from memory take the reverse map
 * to an id. changedTheMenu is the shared path for menu choices and refreshes: it records the
 * selection, sets the check marks and then writes through setCurrentImage. In image mode the id
 * picks a horizontal band of a vertical strip instead of text.
 */
#include "mixwidgets/popup/cpulldownmenu.h"

#include "mixwidgets/controls/boundcontrol.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "mixwidgets/popup/cmenuobject.h"
#include "parambind/tmemsilenthelper.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

CPullDownMenu::CPullDownMenu(QWidget* parent, const char*)
    : QLabel(parent)
{
    setNumDefaultKind(0);
    setUndoEnable(false);
    m_menu = new CMenuObject(this, "popup");
    m_menu->hide();
    // The action's data is its id: its rank in sorted mode, its place in the list otherwise.
    connect(m_menu, &QMenu::triggered, this, [this](QAction* item) { changedTheMenu(item->data().toInt()); });
}

CPullDownMenu::~CPullDownMenu()
{
    leaveOwnKey();
}

void CPullDownMenu::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api || !isConnected() || !memAPIReady())
        return;
    // The counter is raised only for the duration of the registration and lowered again
    // afterwards.
    ++silentCounter();
    api->MAPI_registerObserver(this, proxyKey(), nullptr);
    --silentCounter();
}

// ---------------------------------------------------------------- maps

int CPullDownMenu::menuToMemapi(int n) const
{
    if (m_menuToValue.isEmpty() || n == -1)
        return n;
    return m_menuToValue.value(n, n);
}

int CPullDownMenu::memapiToMenu(int n) const
{
    if (m_valueToMenu.isEmpty() || n == -1)
        return n;
    return m_valueToMenu.value(n, n);
}

QString CPullDownMenu::padWithZeros(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() >= 10)
        return trimmed;
    // " 42 " becomes "0000000042"; text of 10 or more characters only loses its surrounding white
    // space.
    return QString(10 - trimmed.size(), QLatin1Char('0')) + trimmed;
}

int CPullDownMenu::minimumOfParameter()
{
    double value = 0;
    double minimum = 0;
    double maximum = 0;
    bool valid = false;
    // When the information is not available, the last known minimum (0 at first) is kept.
    if (getInformation(value, minimum, maximum, valid))
        m_parameterMinimum = static_cast<int>(minimum);
    return m_parameterMinimum;
}

// ---------------------------------------------------------------- entries

void CPullDownMenu::setMenuItemList(const QString& text)
{
    if (text == menuItemList())
        return;
    // Empty pieces are dropped, so "a;;b" gives two entries.
    m_entries = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (m_entries.isEmpty())
        return;
    m_menu->clear();
    m_menuToValue.clear();
    m_valueToMenu.clear();
    m_sortedEntries.clear();
    if (m_sorted) {
        std::vector<int> numbers;
        for (const QString& entry : std::as_const(m_entries))
            numbers.push_back(entry.toInt());
        std::sort(numbers.begin(), numbers.end());
        for (int number : numbers)
            m_sortedEntries.append(QString::number(number));
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString& entry = m_entries.at(i);
        // Entries "30;10;20" sort to 10, 20, 30, so "30" at place 0 gets id 2, "10" gets 0 and
        // "20" gets 1.
        const int id = m_sorted ? static_cast<int>(m_sortedEntries.indexOf(entry)) : i;
        QString shown = entry;
        // An ampersand shows as itself, not as a shortcut mark.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* item = new QAction(shown, m_menu);
        item->setCheckable(true);
        item->setData(id);
        const QList<QAction*> present = m_menu->actions();
        // Inserting before the action now at the id's index builds the ascending order: 30, then
        // 10 before it, then 20 before 30.
        if (id >= 0 && id < present.size())
            m_menu->insertAction(present.at(id), item);
        else
            m_menu->addAction(item);
        m_menuToValue.insert(id, i);
        m_valueToMenu.insert(i, id);
    }
    // An unbound menu selects its first entry.
    if (!isConnected()) {
        changedTheMenu(0);
        return;
    }
    const int minimum = minimumOfParameter();
    // The stored value is relative to the minimum: with minimum 5 and value 7 the entry at place 2
    // is shown.
    const int value = NS_Controls::readBack(*this, minimum) - minimum;
    if (value >= 0 && value < m_entries.size()) {
        const int id = memapiToMenu(value);
        if (id >= 0 && id < m_entries.size())
            changedTheMenu(id);
    }
}

void CPullDownMenu::setSorted(bool on) { m_sorted = on; }

void CPullDownMenu::setWantCheck(bool on)
{
    m_wantCheck = on;
    updateCheck(m_currentImage);
}

void CPullDownMenu::updateCheck(int n)
{
    for (int id = 0; id < m_entries.size(); ++id) {
        if (QAction* item = m_menu->itemOf(id))
            item->setChecked(false);
    }
    if (m_wantCheck) {
        if (QAction* item = m_menu->itemOf(n))
            item->setChecked(true);
    }
}

// ---------------------------------------------------------------- choosing

void CPullDownMenu::changedTheMenu(int id)
{
    m_selected = id;
    updateCheck(id);
    // A negative id is recorded as the selection without writing anything.
    if (id >= 0)
        setCurrentImage(id);
    update();
}

void CPullDownMenu::setCurrentImage(int n)
{
    // A negative entry, or one beyond the list, names no value: writing it
    // would put a value outside the parameter's list into the memory.
    if (n < 0)
        return;
    if (imageMode()) {
        if (n >= m_subImages || n == m_currentImage)
            return;
        m_currentImage = n;
    } else {
        if (n >= m_entries.size())
            return;
        // In text mode changedTheMenu has already set m_selected, so choosing the entry that is
        // already current writes nothing.
        if (n == m_currentImage && m_selected >= 0)
            return;
        m_currentImage = n;
        m_selected = n;
    }
    // Writes minimum plus the entry's place, e.g. 5 + 2 for "20" in the sorted example.
    NS_Controls::writeValue(*this, m_parameterMinimum + menuToMemapi(n));
    updateDimensions();
    update();
    emit valueChanged(n);
}

void CPullDownMenu::toggleImage()
{
    const int next = m_currentImage + 1;
    // With 4 sub-images, image 3 wraps to 0.
    setCurrentImage(next >= m_subImages ? 0 : next);
}

void CPullDownMenu::incMenu()
{
    // Stops at the last sub-image instead of wrapping.
    const int n = std::min(m_currentImage + 1, m_subImages - 1);
    setCurrentImage(n);
    if (n >= 0 && n < m_subImages)
        updateCheck(n);
}

void CPullDownMenu::decMenu()
{
    // Stops at 0 instead of wrapping.
    const int n = std::max(m_currentImage - 1, 0);
    setCurrentImage(n);
    if (n < m_entries.size())
        updateCheck(n);
}

void CPullDownMenu::indexChanged(int n)
{
    setCurrentImage(n);
    if (n >= 0 && n < m_entries.size())
        updateCheck(n);
}

void CPullDownMenu::adjustParams()
{
    setCurrentImage(0);
}

// ---------------------------------------------------------------- refresh

void CPullDownMenu::process(const quint8* data, int op, quint32)
{
    // The alternative default shows the current value.
    int value = 0;
    if (!processValue(data, op == eResetAltDefault ? eRefresh : op, value))
        return;
    TMemSilentHelper silent(silentCounter(), op);
    // The minimum is taken again here: entries set before the binding would
    // otherwise keep the minimum of no parameter.
    const int minimum = minimumOfParameter();
    // Values outside the list are ignored and the shown entry stays as it is.
    const int relative = value - minimum;
    if (relative < 0 || relative >= m_entries.size())
        return;
    const int id = memapiToMenu(relative);
    if (id >= 0 && id < m_entries.size())
        changedTheMenu(id);
}

// ---------------------------------------------------------------- look

void CPullDownMenu::setCombinedImage(const QPixmap& image)
{
    m_image = image;
    NS_Utilities::geometry_change(this);
}

void CPullDownMenu::setnSubImages(int count)
{
    if (count == m_subImages)
        return;
    m_subImages = count;
    updateDimensions();
}

void CPullDownMenu::updateDimensions()
{
    if (!imageMode())
        return;
    setFixedWidth(m_image.width());
    // A 60-pixel strip with 3 sub-images gives a 20-pixel-high widget.
    setFixedHeight(m_subImages > 1 ? m_image.height() / m_subImages : m_image.height());
}

bool CPullDownMenu::event(QEvent* e)
{
    const bool result = QLabel::event(e);
    // The strip may have come before its sub-image count: fit it once the
    // widget is ready to show.
    if (e->type() == QEvent::Polish)
        updateDimensions();
    return result;
}

void CPullDownMenu::setEnableFocusRect(bool on)
{
    setFocusPolicy(Qt::StrongFocus);
    // UniqueConnection keeps repeated settings from connecting twice; focus comes back to the
    // widget when the menu hides.
    connect(m_menu, SIGNAL(aboutToHide()), this, SLOT(setFocus()), Qt::UniqueConnection);
    m_focusRect = on;
}

QString CPullDownMenu::shownText() const
{
    if (m_selected < 0 || m_selected >= m_entries.size())
        return QString();
    // In sorted mode the selection is a rank, so the text comes from the sorted list.
    if (m_sorted && m_selected < m_sortedEntries.size())
        return m_sortedEntries.at(m_selected);
    return m_entries.at(m_selected);
}

void CPullDownMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (imageMode()) {
        const int rows = std::max(m_subImages, 1);
        // The band of the current image: with a 60-pixel strip of 3, image 2 is drawn from y 40.
        const int cell = m_image.height() / rows;
        painter.drawPixmap(QPoint(0, 0), m_image, QRect(0, m_currentImage * cell, m_image.width(), cell));
    } else if (m_selected >= 0 && m_selected < m_entries.size()) {
        painter.setPen(isEnabled() ? palette().color(QPalette::WindowText) : QColor(128, 128, 128));
        painter.drawText(rect(), Qt::AlignCenter, shownText());
    }
    if (hasFocus() && m_focusRect) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        painter.setPen(palette().color(QPalette::WindowText));
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// ---------------------------------------------------------------- input

void CPullDownMenu::popup()
{
    m_menu->popup(this);
}

void CPullDownMenu::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        popup();
        return;
    }
    QLabel::mousePressEvent(event);
}

void CPullDownMenu::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The keys open the menu only while the focus frame is enabled and the widget has the focus.
    if ((key == Qt::Key_Space || key == Qt::Key_Return) && hasFocus() && m_focusRect) {
        popup();
        return;
    }
    QLabel::keyPressEvent(event);
}
