/*
 * Small desktop helpers: a main-thread test cached per application, pop-up closing, abort-code
 * matching, named pixmap lookup, strip-cell drawing and rectangle clamping. loadPixmap calls the
 * provider while holding the provider mutex, so a provider that calls loadPixmap or
 * setPixmapProvider itself blocks forever.
 */
#include "platform/deskutil/nsutilities.h"

#include "platform/host/com.h"

#include <QApplication>
#include <QMutex>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <utility>

namespace NS_Utilities {

namespace {

QMutex& providerLock()
{
    static QMutex lock;
    return lock;
}

PixmapProvider& provider()
{
    static PixmapProvider p;
    return p;
}

} // namespace

namespace {
// The application whose main thread was seen last, and that thread's id: the
// question is asked on every refresh and console message, and comparing two
// ids costs less than finding the current thread's object.
std::atomic<const QCoreApplication*> s_seenApp {nullptr};
std::atomic<Qt::HANDLE> s_seenMainThread {nullptr};
} // namespace

bool mainThreadRunning()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Fast path once the main thread has recorded this application: any thread just compares ids.
    // The acquire load pairs with the release store below, so the id stored first is seen with the
    // application.
    if (s_seenApp.load(std::memory_order_acquire) == app)
        return QThread::currentThreadId() == s_seenMainThread.load(std::memory_order_relaxed);
    // Only the main thread fills the cache; until it has, every thread takes this slower check,
    // and a new application instance is learned again.
    const bool main = QThread::currentThread() == app->thread();
    if (main) {
        s_seenMainThread.store(QThread::currentThreadId(), std::memory_order_relaxed);
        s_seenApp.store(app, std::memory_order_release);
    }
    return main;
}

void milisecondDelay(long milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

bool cancelPopupWidgets()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !mainThreadRunning())
        return false;
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        // Nested pop-ups close one at a time; a pop-up still active after close() would make the
        // loop spin for ever, so the attempt ends.
        if (QApplication::activePopupWidget() == popup)
            return false; // it refused to close
    }
    return true;
}

bool aborted(long code)
{
    // A cancelled code may arrive sign-extended (as a 32-bit result) or as
    // the plain unsigned number.
    return code == kCancelled || code == static_cast<long>(static_cast<std::uint32_t>(kCancelled))
        || code == kUserCancelled;
}

QPixmap loadPixmap(const QString& name)
{
    if (name.isEmpty())
        return QPixmap();
    {
        QMutexLocker locker(&providerLock());
        if (provider()) {
            QPixmap p = provider()(name);
            if (!p.isNull())
                return p;
        }
    }
    // For "open" the tries are ":/open", ":/open.png", ":/images/open", ":/images/open.png"; a
    // name beginning with ':' is tried as given first.
    const QString candidates[] = {
        name.startsWith(QLatin1Char(':')) ? name : QStringLiteral(":/") + name,
        QStringLiteral(":/images/") + name,
    };
    for (const QString& base : candidates) {
        for (const QString& path : {base, base + QStringLiteral(".png")}) {
            QPixmap p;
            if (p.load(path))
                return p;
        }
    }
    return QPixmap();
}

PixmapProvider setPixmapProvider(PixmapProvider newProvider)
{
    QMutexLocker locker(&providerLock());
    // The old provider is handed back, so it is destroyed by the caller after the lock is
    // released.
    return std::exchange(provider(), std::move(newProvider));
}

void drawPartialPixmap(QPainter& painter, const QPoint& cell, const QPixmap& strip, const QSize& grid,
                       const QPoint* at)
{
    if (strip.isNull() || grid.width() <= 0 || grid.height() <= 0)
        return;
    if (cell.x() < 0 || cell.y() < 0 || cell.x() >= grid.width() || cell.y() >= grid.height())
        return;
    // Source rectangles are in the pixmap's own pixels.
    const int w = strip.width() / grid.width();
    const int h = strip.height() / grid.height();
    if (w <= 0 || h <= 0)
        return;
    const QRect source(cell.x() * w, cell.y() * h, w, h);
    painter.drawPixmap(at ? *at : QPoint(0, 0), strip, source);
}

int wideStrLen(const char16_t* text)
{
    if (!text)
        return 0;
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

QRect keptInside(const QRect& placed, const QRect& area)
{
    QRect kept = placed;
    // Right before left and bottom before top, so a rectangle larger than the area ends with its
    // left or top edge on the area's. Area 0–99, x 90 width 20: right 109 moves to 99, left to 80.
    if (kept.right() > area.right())
        kept.moveRight(area.right());
    if (kept.left() < area.left())
        kept.moveLeft(area.left());
    if (kept.bottom() > area.bottom())
        kept.moveBottom(area.bottom());
    if (kept.top() < area.top())
        kept.moveTop(area.top());
    return kept;
}

} // namespace NS_Utilities
