#pragma once
// A mark in the order in which Qt fires its timers, for tests that have to
// let a delay pass instead of sleeping for it. Due timers fire in the order
// of their deadlines, a timer's deadline being the moment it was started
// plus its delay. So once a mark of some delay has fired, every precise
// timer started before it with no longer a delay has fired too (a deferred
// action has had its turn, however busy the machine), and a precise timer
// started after it with no shorter a delay fires after it (an action that
// runs while the mark has not fired came early). Timers of less than 2 s are
// precise unless their owner chose otherwise.

#include "tests/common/waituntil.h"

#include <QTimer>

namespace TestWait {

class TimerMark {
public:
    explicit TimerMark(int delayMs)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { m_passed = true; });
        m_timer.start(delayMs);
    }
    TimerMark(const TimerMark&) = delete;
    TimerMark& operator=(const TimerMark&) = delete;

    bool passed() const { return m_passed; }

private:
    QTimer m_timer;
    bool m_passed = false;
};

// Runs events until a mark of the delay started now has fired: every precise
// timer started before this call with no longer a delay has fired by then.
inline bool waitPast(int delayMs)
{
    const TimerMark mark(delayMs);
    return waitUntil([&] { return mark.passed(); });
}

} // namespace TestWait
