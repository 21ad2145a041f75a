/*
 * Asks editor windows, through an invokable readyForClose(bool) looked up by its signature,
 * whether they may close, and closes nothing itself. A dynamic property set by shuttingDown on a
 * workspace makes every frame of that workspace answer true without asking. FrameWatcher is an
 * event filter parented to its frame, installed at most once per frame, that swallows a Close
 * event the window refuses. allReadyForClose asks the frames in workspace order and stops at the
 * first refusal.
 */
#include "host/closequery.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>

namespace NS_CloseQuery {

namespace {

constexpr const char* kQuery = "readyForClose(bool)";
// The flag is kept on the workspace itself, so each frame finds it through its own mdiArea with no
// other shared state.
constexpr const char* kShuttingDown = "rx8cShuttingDown";

QWidget* contentOf(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window))
        return frame->widget();
    return window;
}

} // namespace

void shuttingDown(QMdiArea* workspace)
{
    if (workspace)
        workspace->setProperty(kShuttingDown, true);
}

bool readyForClose(QWidget* window)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window);
    if (frame && frame->mdiArea() && frame->mdiArea()->property(kShuttingDown).toBool())
        return true;
    QWidget* content = contentOf(window);
    // The signature text must match exactly, parameter type included; a window without the method,
    // or a frame with no window, counts as ready.
    if (!content || content->metaObject()->indexOfMethod(kQuery) < 0)
        return true;
    bool ready = true;
    // A call that cannot be made also counts as ready, so a window is never held open by a
    // question that was not asked.
    if (!QMetaObject::invokeMethod(content, "readyForClose", Qt::DirectConnection, Q_RETURN_ARG(bool, ready),
                                   Q_ARG(bool, true)))
        return true;
    return ready;
}

bool allReadyForClose(QMdiArea* workspace)
{
    if (!workspace)
        return true;
    // A question runs the event loop, which may close other frames meanwhile.
    QList<QPointer<QMdiSubWindow>> frames;
    for (QMdiSubWindow* frame : workspace->subWindowList())
        frames.append(frame);
    for (const QPointer<QMdiSubWindow>& frame : frames)
        if (frame && !readyForClose(frame))
            return false;
    return true;
}

void FrameWatcher::watch(QWidget* frame)
{
    if (frame && !frame->findChild<FrameWatcher*>(QString(), Qt::FindDirectChildrenOnly))
        frame->installEventFilter(new FrameWatcher(frame));
}

bool FrameWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // Only a close of the frame it is parented to is filtered; ignoring the event and returning
    // true keeps the frame open.
    if (event->type() == QEvent::Close && watched == parent() && !readyForClose(static_cast<QWidget*>(watched))) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace NS_CloseQuery
