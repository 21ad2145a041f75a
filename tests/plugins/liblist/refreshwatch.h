#pragma once
// What a scene or library page did about its delayed repaint, seen on the
// page itself rather than on a clock. The page gathers a burst of library
// changes into one repaint made by its single-shot timer "refreshTimer",
// which the first change of the burst starts (the page makes the timer at
// its first change). The watch tells the repaints the page announces
// (listRepainted()) that the timer made from the others, counts the timer's
// firings and, once a call of timer() has found it, its starts (a restart is
// a start too).

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QPropertyNotifier>
#include <QTimer>
#include <QWidget>

#include <optional>

class RefreshWatch : public QObject {
    Q_OBJECT

public:
    explicit RefreshWatch(QWidget* page)
        : m_page(page)
    {
        connect(page, SIGNAL(listRepainted()), this, SLOT(repainted()));
        // A timer the page makes later is followed from its making on.
        page->installEventFilter(this);
        if (QTimer* existing = page->findChild<QTimer*>(kName))
            existing->installEventFilter(this);
    }

    // The page's refresh timer; null before the page made it.
    QTimer* timer()
    {
        QTimer* found = m_page ? m_page->findChild<QTimer*>(kName) : nullptr;
        if (found && !m_activeNotifier) {
            m_activeNotifier.emplace(found->bindableActive().addNotifier([this, found] {
                if (found->isActive())
                    ++m_starts;
            }));
        }
        return found;
    }
    // Since timer() first found the timer.
    int starts() const { return m_starts; }
    int firings() const { return m_firings; }
    int repaints() const { return m_byTheTimer + m_elsewhere; }
    int repaintsByTheTimer() const { return m_byTheTimer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_page) {
            if (event->type() == QEvent::ChildAdded) {
                QObject* child = static_cast<QChildEvent*>(event)->child();
                if (!child->isWidgetType())
                    child->installEventFilter(this);
            }
            return false;
        }
        if (event->type() != QEvent::Timer || watched->objectName() != kName)
            return false;
        // The timer's own handling of its event emits timeout(), which
        // makes the repaint; it runs here, inside the firing.
        ++m_firings;
        m_firing = true;
        watched->event(event);
        m_firing = false;
        return true;
    }

private slots:
    void repainted() { ++(m_firing ? m_byTheTimer : m_elsewhere); }

private:
    static inline const QString kName = QStringLiteral("refreshTimer");

    QPointer<QWidget> m_page;
    std::optional<QPropertyNotifier> m_activeNotifier;
    bool m_firing = false;
    int m_starts = 0;
    int m_firings = 0;
    int m_byTheTimer = 0;
    int m_elsewhere = 0;
};
