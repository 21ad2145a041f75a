/*
 * Shows a frame that switches between a closed and an open picture, with a timer-driven slide
 * between them. startAnimation creates the timer once and sets the direction. Each tick, animProc
 * moves m_position by kStepRows until it leaves the range (0, height()]. It then settles on
 * AnimOpen or AnimClosed, and emits showMenu(true) only on reaching open. Closing hides the menu
 * at once: showMenu(false) goes out when closing starts. paintEvent draws from m_position while
 * the timer runs, and otherwise draws the open or closed picture.
 */
#include "mixwidgets/tabs/canimmenu.h"

#include <QPainter>
#include <QTimer>

CAnimMenu::CAnimMenu(QWidget* parent, const char*)
    : QFrame(parent)
{
    // No background of its own: the pictures cover the frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    emit showMenu(false);
}

bool CAnimMenu::isAnimating() const
{
    // The timer is null until the first startAnimation, so a frame that never animated reports
    // false.
    return m_timer && m_timer->isActive();
}

void CAnimMenu::setAnimStatus(AnimWindowStatus status)
{
    m_status = status;
    emit stateChanged(status);
}

void CAnimMenu::takeImage(QPixmap& slot, const QPixmap& image)
{
    slot = image;
    // A null or zero-width picture is stored but leaves the frame's size as it was.
    if (image.width() != 0)
        setFixedSize(image.size());
}

void CAnimMenu::setCloseImage(const QPixmap& image)
{
    takeImage(m_closeImage, image);
}

void CAnimMenu::setMoveImage(const QPixmap& image)
{
    takeImage(m_moveImage, image);
}

void CAnimMenu::setOpenImage(const QPixmap& image)
{
    takeImage(m_openImage, image);
}

void CAnimMenu::startAnimation()
{
    // Created only once and parented to the frame, so later calls reuse it and it goes with the
    // frame.
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, SIGNAL(timeout()), this, SLOT(animProc()));
    }
    m_timer->start(kStepInterval);
    // From AnimOpening or AnimClosing only the timer is restarted, and the state and position
    // stay.
    if (m_status == AnimOpen) {
        emit showMenu(false);
        setAnimStatus(AnimClosing);
    } else if (m_status == AnimClosed) {
        setAnimStatus(AnimOpening);
    }
}

void CAnimMenu::setOpen(bool open)
{
    // A running animation goes on, and nothing is repainted here.
    setAnimStatus(open ? AnimOpen : AnimClosed);
    // Open means the whole closed picture is covered, so the position is set to its height.
    m_position = open ? m_closeImage.height() : 0;
    emit showMenu(open);
}

void CAnimMenu::animProc()
{
    if (!isAnimating())
        return;
    // For example, opening a 40-row frame goes 2, 4, …, 40 and stops at 42. Closing from 40 goes
    // 38, …, 2 and stops at 0.
    m_position += m_status == AnimOpening ? kStepRows : -kStepRows;
    if (m_position > 0 && m_position <= height()) {
        update();
        return;
    }
    // The position ends at the first value past the limit.
    m_timer->stop();
    if (m_status == AnimOpening)
        setAnimStatus(AnimOpen);
    else if (m_status == AnimClosing)
        setAnimStatus(AnimClosed);
    update();
    // Only a finished opening shows the menu.
    if (m_status == AnimOpen)
        emit showMenu(true);
}

void CAnimMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isAnimating()) {
        // The lowest p rows of the move picture at the top, the closed
        // picture from its row p downward at row p.
        const int p = m_position;
        if (!m_moveImage.isNull() && p > 0) {
            painter.save();
            painter.setClipRect(0, 0, width(), p);
            painter.drawPixmap(0, p - m_moveImage.height(), m_moveImage);
            painter.restore();
        }
        if (!m_closeImage.isNull() && p < m_closeImage.height()) {
            painter.save();
            // qMax keeps the clip from starting above row 0.
            painter.setClipRect(0, qMax(0, p), width(), height());
            painter.drawPixmap(0, 0, m_closeImage);
            painter.restore();
        }
    } else {
        const QPixmap& image = m_status == AnimOpen ? m_openImage : m_closeImage;
        if (!image.isNull())
            painter.drawPixmap(0, 0, image);
    }
    drawFrame(&painter);
}
