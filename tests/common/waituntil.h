#pragma once
// How every test waits: events are processed (on the application's thread,
// when there is an application) until a condition holds or a generous
// deadline passes. Tests wait for the condition that shows the work is done,
// never for a time to pass.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>

namespace TestWait {

// Far longer than any step takes on a loaded machine under the sanitizers:
// a test that waits this long has failed.
inline constexpr int kDeadlineMs = 30000;

namespace Detail {
template <class Predicate>
bool wait(Predicate& done, int timeoutMs, bool runEvents)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication* app = QCoreApplication::instance();
        if (runEvents && app && QThread::currentThread() == app->thread()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QThread::msleep(1);
    }
    return true;
}
} // namespace Detail

// Processes events until done() holds; false when the deadline passed first.
template <class Predicate>
bool waitUntil(Predicate&& done, int timeoutMs = kDeadlineMs)
{
    return Detail::wait(done, timeoutMs, true);
}

// The same without running any event, for a wait inside an event handler
// (where running events would nest them) or on another thread.
template <class Predicate>
bool waitWithoutEvents(Predicate&& done, int timeoutMs = kDeadlineMs)
{
    return Detail::wait(done, timeoutMs, false);
}

} // namespace TestWait
