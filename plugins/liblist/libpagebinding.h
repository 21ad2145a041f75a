#pragma once
// LibPageBinding: what a library page window keeps of its binding to a
// memory API: the connection of the companion's library-attribute signal to
// the window's handle_libAttrChanged(int,int,int), the notifier of the
// console's protect-mark preference (preference 14) that calls the window's
// handle_updateProtectMark(int), and the coalescing of library changes into
// one repaint: the first change of a burst starts a single-shot 750 ms timer
// owned by the window, which then calls its post_triggerUpdate(); later
// changes within that time only count. A page destroyed while the timer is
// pending takes the timer with it.
//
// Bound to another memory API, the window first releases the old binding:
// the signal of the old companion is disconnected and the old notifier goes,
// so that nothing is bound twice.

#include <QPointer>

class CSimpleNotifier;
class IMemAPI;
class QObject;
class QTimer;

class LibPageBinding {
public:
    // The delay between the first change of a burst and its repaint.
    static constexpr int kRefreshDelayMs = 750;

    // window: the page window, whose slots the binding calls.
    explicit LibPageBinding(QObject* window);
    LibPageBinding(const LibPageBinding&) = delete;
    LibPageBinding& operator=(const LibPageBinding&) = delete;

    // Connects the companion's libAttrChanged(int,int,int) of the memory API.
    void connectAttributes(IMemAPI& api);
    // The notifier of the protect-mark preference, bound at once.
    void watchProtectMarks(IMemAPI& api);
    // Undoes both; nothing when there is no binding.
    void release();

    // A library change: counts it, and starts the timer for the first one.
    void countChange();
    // The timer fired: the count goes back to 0.
    void refreshed() { m_pending = 0; }
    int pending() const { return m_pending; }

private:
    QObject* m_window;
    QTimer* m_timer = nullptr;
    IMemAPI* m_connected = nullptr;
    QPointer<CSimpleNotifier> m_protectMarks;
    int m_pending = 0;
};
