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

// Processes events until done() holds; false when the deadline passed first.
template <class Predicate>
bool waitUntil(Predicate&& done, int timeoutMs = kDeadlineMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QThread::msleep(1);
    }
    return true;
}

// Runs the events that are already queued, and the deletions they leave,
// without waiting for anything new.
inline void processPendingEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace TestWait
