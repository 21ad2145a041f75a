#pragma once
// CForeignWindowWrapper: a toolkit main window that the host places inside
// one of its own windows. The host names its window by a native handle with
// a position and a size; the wrapper builds a toolkit window over that
// native window (the inner window) and moves itself into it. A handle that
// names a toolkit widget takes the wrapper straight into that widget; the
// handle 0 takes it out again.
//
// GUI thread only; the lock serialises building and re-hosting.

#include "guiserver/guiserverglobal.h"

#include <QMainWindow>
#include <QPointer>
#include <QRecursiveMutex>

class QKeyEvent;
class QWindow;

class GUISERVER_EXPORT CForeignWindowWrapper : public QMainWindow {
    Q_OBJECT
public:
    // Frameless, deleted on close, static contents, no background erase.
    static constexpr Qt::WindowFlags kWrapperFlags = Qt::Window | Qt::FramelessWindowHint;

    // Position and size may be null (then 0).
    CForeignWindowWrapper(int hostHandle, const QPoint* pos, const QSize* size);
    ~CForeignWindowWrapper() override;

    // Re-hosts the wrapper (the flag is not used):
    // - the current handle again: nothing, whatever position and size say;
    // - a handle that names a toolkit widget other than the wrapper: the
    //   wrapper goes into that widget at (0, 0), hidden, and the host handle
    //   becomes 0 (an inner window made earlier stays until the next
    //   re-hosting);
    // - another handle: an inner window is built over that native window
    //   (replacing the previous one), takes the size and keeps its place;
    //   the wrapper goes into it, shown, at the position and size;
    // - 0: the wrapper leaves the inner window, which is deleted.
    void mySetParent(int hostHandle, const QPoint* pos, const QSize* size, bool unused);

    // With an inner window, it takes the size too and keeps its place.
    void resize(int width, int height);
    void resize(const QSize& size);

    // The native handle of the host window; 0 when none.
    int hostHandle() const;
    // The toolkit window over the host window; null when none.
    QMainWindow* innerWindow() const;

    // Hiding (also through hide()) emits aboutToHide first.
    void setVisible(bool visible) override;

signals:
    void aboutToHide();

protected:
    // Key presses are not the wrapper's: they travel on to the host.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A toolkit main window over the native window of the handle: adopted by
    // it where the platform can adopt foreign windows, else a top-level
    // window of its own.
    QMainWindow* makeInnerWindow(int hostHandle);
    void deleteInnerWindow();

    QRecursiveMutex m_lock;
    int m_hostHandle = 0;
    QPointer<QMainWindow> m_inner;
    // The host's native window as the toolkit knows it (adopted windows only).
    QPointer<QWindow> m_hostWindow;
};
