#include "host/framegeometry.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QObject>
#include <QWindowStateChangeEvent>

namespace {

// Seen before the frame handles its state change, while it still stands
// where it was.
class PlaceWatcher : public QObject {
    Q_OBJECT
public:
    explicit PlaceWatcher(QMdiSubWindow* frame) : QObject(frame) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched == parent()) {
            const auto* frame = static_cast<QMdiSubWindow*>(watched);
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if (frame->isMinimized() && !(change->oldState() & Qt::WindowMinimized))
                left = frame->geometry();
        }
        return QObject::eventFilter(watched, event);
    }
    QRect left;
};

PlaceWatcher* watcherOf(const QMdiSubWindow* frame)
{
    return frame ? frame->findChild<PlaceWatcher*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void FrameGeometry::track(QMdiSubWindow* frame)
{
    if (frame && !watcherOf(frame))
        frame->installEventFilter(new PlaceWatcher(frame));
}

QRect FrameGeometry::kept(const QMdiSubWindow* frame)
{
    const PlaceWatcher* watcher = watcherOf(frame);
    if (frame->isMinimized() && watcher && watcher->left.isValid())
        return watcher->left;
    return frame->geometry();
}

void FrameGeometry::putAt(QMdiSubWindow* frame, const QRect& place)
{
    // A minimised frame hides its window and a maximised one fills the
    // workspace: either given another geometry keeps its state, and a
    // minimised one then stands at full size with nothing in it.
    if (frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        frame->showNormal();
    frame->setGeometry(place);
}

#include "framegeometry.moc"
