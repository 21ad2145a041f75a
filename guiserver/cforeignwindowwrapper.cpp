/*
 * Places a toolkit main window inside a host window named by a native handle. Construction and
 * re-hosting both go through mySetParent, which moves the wrapper either into a toolkit widget
 * found for the handle or into an inner window built over the foreign native window.
 * deleteInnerWindow drops the inner window and the adopted host window together. The wrapper
 * leaves the inner window first, since a child goes with its parent.
 */
#include "guiserver/cforeignwindowwrapper.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QWindow>

namespace {

// Platforms without native windows to adopt.
bool canAdoptForeignWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

WId nativeId(int handle)
{
    // Through unsigned, a negative handle keeps its 32-bit pattern instead of being sign-extended:
    // -1 becomes 0xFFFFFFFF, not an all-ones 64-bit value.
    return WId(quintptr(unsigned(handle)));
}

} // namespace

CForeignWindowWrapper::CForeignWindowWrapper(int hostHandle, const QPoint* pos, const QSize* size)
    : QMainWindow(nullptr, kWrapperFlags)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_NoSystemBackground);
    QMutexLocker<QRecursiveMutex> locker(&m_lock);
    // No tool-bar and dock menu, no background of its own.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAutoFillBackground(false);
    // m_hostHandle is still 0, so a handle of 0 returns at once and leaves the wrapper a top-level
    // window.
    mySetParent(hostHandle, pos, size, true);
    setAcceptDrops(false);
    setAcceptDrops(true);
}

CForeignWindowWrapper::~CForeignWindowWrapper()
{
    // An inner window that still exists goes with the wrapper, which must
    // leave it first so as not to be deleted twice.
    if (m_inner) {
        if (parentWidget() == m_inner)
            setParent(nullptr, kWrapperFlags);
        deleteInnerWindow();
    }
}

int CForeignWindowWrapper::hostHandle() const
{
    return m_hostHandle;
}

QMainWindow* CForeignWindowWrapper::innerWindow() const
{
    return m_inner.data();
}

QMainWindow* CForeignWindowWrapper::makeInnerWindow(int hostHandle)
{
    auto* inner = new QMainWindow(nullptr, Qt::Window);
    inner->setObjectName(QStringLiteral("foreignWindowHost"));
    if (canAdoptForeignWindows()) {
        if (QWindow* host = QWindow::fromWinId(nativeId(hostHandle))) {
            inner->setAttribute(Qt::WA_NativeWindow);
            // Creating the native window first gives windowHandle() a window to re-parent.
            inner->winId();
            inner->windowHandle()->setParent(host);
            inner->move(0, 0);
            m_hostWindow = host;
        }
    }
    return inner;
}

void CForeignWindowWrapper::deleteInnerWindow()
{
    delete m_inner.data();
    m_inner.clear();
    delete m_hostWindow.data();
    m_hostWindow.clear();
}

void CForeignWindowWrapper::mySetParent(int hostHandle, const QPoint* pos, const QSize* size, bool)
{
    QMutexLocker<QRecursiveMutex> locker(&m_lock);
    const int x = pos ? pos->x() : 0;
    const int y = pos ? pos->y() : 0;
    const int w = size ? size->width() : 0;
    const int h = size ? size->height() : 0;

    // Example: the same handle again with a new size changes nothing here.
    if (hostHandle == m_hostHandle)
        return;

    if (hostHandle != 0) {
        QWidget* widget = QWidget::find(nativeId(hostHandle));
        if (widget && widget != this) {
            // With the handle reset to 0, a later call with this widget's handle is not taken for
            // the current one.
            m_hostHandle = 0;
            setParent(widget);
            move(0, 0);
            // In place, not shown: the widget's owner shows it.
            hide();
            return;
        }
    }

    m_hostHandle = hostHandle;
    if (m_hostHandle != 0) {
        // The wrapper leaves the old inner window before it goes.
        if (m_inner && parentWidget() == m_inner)
            setParent(nullptr, kWrapperFlags);
        deleteInnerWindow();
        m_inner = makeInnerWindow(m_hostHandle);
    }

    if (m_hostHandle != 0 && m_inner) {
        // The inner window keeps the place of its content and takes the size.
        m_inner->resize(w, h);
        setParent(m_inner);
        move(0, 0);
        show();
        m_inner->show();
    }

    if (m_hostHandle != 0) {
        // Example: pos (10, 20) and size (300, 200) give an inner window of 300×200 and the
        // wrapper at (10, 20) within it, also 300×200.
        setGeometry(x, y, w, h);
        raise();
    } else if (m_inner) {
        if (parentWidget() == m_inner)
            setParent(nullptr, kWrapperFlags);
        move(0, 0);
        deleteInnerWindow();
    }
}

void CForeignWindowWrapper::resize(int width, int height)
{
    if (m_inner)
        m_inner->resize(width, height);
    // These hide rather than override QWidget::resize, so a call through a QWidget pointer leaves
    // the inner window's size alone.
    QMainWindow::resize(width, height);
}

void CForeignWindowWrapper::resize(const QSize& size)
{
    resize(size.width(), size.height());
}

void CForeignWindowWrapper::setVisible(bool visible)
{
    if (!visible)
        emit aboutToHide();
    QMainWindow::setVisible(visible);
}

void CForeignWindowWrapper::keyPressEvent(QKeyEvent* event)
{
    // Ignored, the event is passed on to the parent widget.
    event->ignore();
}
