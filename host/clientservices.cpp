#include "host/clientservices.h"

#include "host/closequery.h"

#include "host/framegeometry.h"
#include "host/librarywindow.h"
#include "host/linkstate.h"
#include "host/mainwindow.h"
#include "host/sessionstream.h"
#include "host/synccontext.h"
#include "platform/deskutil/nsutilities.h"
#include "platform/host/editorplugin.h"
#include "platform/synccompressor/zlibsynccompressor.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDialog>
#include <QIODevice>
#include <QMdiArea>
#include <QMdiSubWindow>


namespace {
// The section: version and window count (quint32 each), then for each
// window its editor identifier as text ("{...}"), sub-identifier, x, y,
// width and height (qint32 each) and, from version 2 on, the window's own
// state: a byte array holding one variant written in the stream's own
// version, empty for none.
// Version 2 adds each window's own state; version 1 sections still load.
constexpr quint32 kSectionVersion = 2;
// More editor windows than this are not a session's layout.
constexpr quint32 kMaxWindows = 256;
constexpr qint32 kMaxCoordinate = 100000;
// An editor identifier as text: "{...}" of 38 characters, and no text of
// more than 64 is taken for one.
constexpr qsizetype kMaxEditorText = 64;
// A window's own state: a small value (a channel, a unit, a page, a mask or
// a short text), kept as a blob so that reading it cannot ask for more than
// the blob holds.
constexpr qsizetype kMaxStateBytes = 64 * 1024;

bool isWindowStateType(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

// The type that a variant's type code names in a stream of the version,
// for the types a window state may have; QMetaType::UnknownType for any
// other. Streams of the Qt 3 format carry Qt 3's own codes; later formats
// carry these types' identifiers.
int stateTypeOfCode(quint32 code, int version)
{
    if (version < QDataStream::Qt_4_0) {
        switch (code) {
        case 3:
            return QMetaType::QString;
        case 16:
            return QMetaType::Int;
        case 17:
            return QMetaType::UInt;
        case 18:
            return QMetaType::Bool;
        case 19:
            return QMetaType::Double;
        case 20: // a C string, read as bytes
        case 29:
            return QMetaType::QByteArray;
        case 33:
            return QMetaType::LongLong;
        case 34:
            return QMetaType::ULongLong;
        default:
            return QMetaType::UnknownType;
        }
    }
    return isWindowStateType(int(code)) ? int(code) : QMetaType::UnknownType;
}

// The blob of a state; empty for no state or one of another type.
QByteArray stateBlob(const QVariant& state, int version)
{
    QByteArray blob;
    if (!state.isValid() || !isWindowStateType(state.metaType().id()))
        return blob;
    QDataStream out(&blob, QIODevice::WriteOnly);
    out.setVersion(version);
    out << state;
    return blob.size() <= kMaxStateBytes ? blob : QByteArray();
}

// The state a blob holds; false for a blob no window wrote.
bool stateFromBlob(const QByteArray& blob, int version, QVariant& state)
{
    state = QVariant();
    if (blob.isEmpty())
        return true;
    if (blob.size() > kMaxStateBytes || blob.size() < 4)
        return false;
    // The type is checked before the value is read, so that no other kind
    // of value is ever built from a file.
    QDataStream in(blob);
    in.setVersion(version);
    quint32 code = 0;
    in >> code;
    const int type = stateTypeOfCode(code, version);
    if (type == QMetaType::UnknownType)
        return false;
    QDataStream value(blob);
    value.setVersion(version);
    value >> state;
    if (value.status() != QDataStream::Ok || !value.atEnd() || state.metaType().id() != type) {
        state = QVariant();
        return false;
    }
    return true;
}
} // namespace

HostClientServices::HostClientServices(MainWindow* window)
    : m_window(window)
    , m_syncContext(new SyncContext)
{
}

HostClientServices::~HostClientServices()
{
    m_syncContext->Release();
}

bool HostClientServices::onGuiThread() const
{
    return m_window && NS_Utilities::mainThreadRunning();
}

QWidget* HostClientServices::frameOf(QWidget* window)
{
    if (!window)
        return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub;
    return window;
}

HResult HostClientServices::CS_mainWindow(QWidget** holder)
{
    if (!holder)
        return kNullPointer;
    *holder = m_window.data();
    return m_window ? kOk : kFailure;
}

HResult HostClientServices::CS_activeWidget(QWidget** window)
{
    if (!window)
        return kNullPointer;
    *window = nullptr;
    if (!onGuiThread())
        return kFailure;
    QMdiSubWindow* active = m_window->workspace()->activeSubWindow();
    if (!active || !active->widget())
        return kFailure;
    *window = active->widget();
    return kOk;
}

HResult HostClientServices::CS_preparePorts()
{
    return m_preparePorts ? m_preparePorts() : kFailure;
}

HResult HostClientServices::CS_showHelp(const QString&)
{
    // This host has no help viewer.
    return kNotImplemented;
}

HResult HostClientServices::CS_findWidget(const QUuid* editor, int subId, QWidget** window)
{
    if (window)
        *window = nullptr;
    if (!editor || !window)
        return kNullPointer;
    if (!onGuiThread())
        return kFailure;
    for (const QPointer<QWidget>& w : std::as_const(m_windows)) {
        // A closed frame leaves the workspace at once but is deleted only
        // later: its window is no longer open, and is never raised again.
        auto* sub = qobject_cast<QMdiSubWindow*>(frameOf(w));
        if (sub && !m_window->workspace()->subWindowList().contains(sub))
            continue;
        if (w && w->property(kEditorProperty).value<QUuid>() == *editor
            && (w->property(kSubIdProperty).toInt() == subId || LibraryWindow::isOneWindowEditor(*editor))) {
            *window = w;
            return kOk;
        }
    }
    return kFailure;
}

void HostClientServices::place(QWidget* window, const QUuid& editor, int subId, bool show)
{
    window->setProperty(kEditorProperty, QVariant::fromValue(editor));
    window->setProperty(kSubIdProperty, subId);
    m_windows.removeAll(QPointer<QWidget>());
    if (!m_windows.contains(window))
        m_windows.append(window);
    // A dialog that has given its answer is done, though its deletion may
    // still be pending: it loses its identity, so that it is never handed
    // out (and run) again.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
            dialog->setProperty(kEditorProperty, QVariant());
            dialog->setProperty(kSubIdProperty, QVariant());
        });
    // Editor windows come without a parent and go into the workspace;
    // dialogs keep their own parent.
    if (!window->parentWidget() && window->windowType() != Qt::Dialog) {
        // The workspace would size the frame to the window's size hint: a
        // window that sized itself keeps its own size inside the frame.
        const bool sized = window->testAttribute(Qt::WA_Resized);
        const QSize own = window->size();
        QMdiArea* workspace = m_window->workspace();
        QMdiSubWindow* frame = workspace->addSubWindow(window);
        if (frame && sized)
            frame->resize(own.grownBy(frame->contentsMargins()));
        // The workspace placed the frame at the size it gave it; grown to
        // the window's own size it may reach out of the workspace.
        if (frame && workspace->isVisible())
            keepInside(frame);
        // A window that deletes itself (an effect editor whose unit stopped
        // running its effect) takes its frame with it.
        if (frame)
            QObject::connect(window, &QObject::destroyed, frame, &QWidget::close);
        // A window with unsaved work is asked before its frame closes.
        NS_CloseQuery::FrameWatcher::watch(frame);
        FrameGeometry::track(frame);
    }
    if (show) {
        QWidget* frame = frameOf(window);
        frame->show();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
            m_window->workspace()->setActiveSubWindow(sub);
        else
            frame->raise();
    }
}

void HostClientServices::keepInside(QMdiSubWindow* frame)
{
    // Moved up and left as far as it reaches out; a frame larger than the
    // workspace keeps its title bar and left edge inside.
    const QRect room = frame->mdiArea()->viewport()->rect();
    frame->move(NS_Utilities::keptInside(frame->geometry(), room).topLeft());
}

void HostClientServices::raise(QWidget* window)
{
    QWidget* frame = frameOf(window);
    frame->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) {
        m_window->workspace()->setActiveSubWindow(sub);
    } else {
        frame->raise();
        frame->activateWindow();
    }
}

QVariant HostClientServices::stateOf(QWidget* window) const
{
    QVariant state;
    if (IEditorExtensions* extensions = m_extensions ? m_extensions(window) : nullptr)
        extensions->ppd_save(&state);
    return state;
}

HResult HostClientServices::CS_startWidget(const QUuid* editor, int subId, QWidget** window, int reserved,
                                           int flag)
{
    if (window)
        *window = nullptr;
    if (!editor)
        return kNullPointer;
    if (reserved != 0)
        return kInvalidArg;
    if (!onGuiThread())
        return kFailure;
    const bool hostedPage = LibraryWindow::isHostedPageRequest(*editor, flag);
    QWidget* found = nullptr;
    if (!hostedPage && CS_findWidget(editor, subId, &found) == kOk) {
        // The one Library window turns to another tab and is raised; no
        // window is handed back, so that the console's window control does
        // not take the request for a repeat and close it.
        if (LibraryWindow::isOneWindowEditor(*editor) && LibraryWindow::shownSubId(stateOf(found)) != subId) {
            if (m_selectPage)
                m_selectPage(found, subId);
            raise(found);
            return kOk;
        }
        // An open window is raised, never made twice.
        if (flag == 1)
            raise(found);
        if (window)
            *window = found;
        return kOk;
    }
    if (!m_opener)
        return kFailure;
    QWidget* made = nullptr;
    const HResult result = m_opener(*editor, subId, &made);
    if (result != kOk || !made)
        return result != kOk ? result : kFailure;
    // A page for the window that asked for it: that window places and owns it.
    if (hostedPage) {
        if (window)
            *window = made;
        else
            delete made;
        return kOk;
    }
    if (flag == 1 && m_executor) {
        place(made, *editor, subId, false);
        // A modal dialog runs here and may be gone when it returns.
        QPointer<QWidget> guard(made);
        if (m_executor(made) == kNotImplemented && guard)
            place(made, *editor, subId, true);
        if (window)
            *window = guard.data();
        return kOk;
    }
    place(made, *editor, subId, flag == 1);
    if (window)
        *window = made;
    return kOk;
}

HResult HostClientServices::CS_closeWidget(QWidget* window)
{
    if (!onGuiThread())
        return kFailure;
    if (!window) {
        // A window that keeps its unsaved work stays open, and so do the
        // rest: nobody is asked twice.
        for (const QPointer<QWidget>& w : std::as_const(m_windows))
            if (w && !frameOf(w)->close()) {
                m_windows.removeAll(QPointer<QWidget>());
                return kCancelled;
            }
        m_window->closeAllEditors();
        m_windows.removeAll(QPointer<QWidget>());
        return kOk;
    }
    return frameOf(window)->close() ? kOk : kCancelled;
}

HResult HostClientServices::CS_resetWidgets(int reserved)
{
    // Open windows stay: they are bound to the memory and show it as it is
    // after the new session.
    return reserved == 0 ? kOk : kInvalidArg;
}

HResult HostClientServices::CS_showLinkState(int state)
{
    if (!LinkStates::isValid(state))
        return kInvalidArg;
    if (!m_window)
        return kFailure;
    if (onGuiThread())
        m_window->setLinkState(state);
    else
        QMetaObject::invokeMethod(m_window.data(), "setLinkState", Qt::QueuedConnection, Q_ARG(int, state));
    return kOk;
}

HResult HostClientServices::CS_showStatus(const QString& text)
{
    if (!m_window)
        return kFailure;
    if (onGuiThread())
        m_window->showStatus(text);
    else
        QMetaObject::invokeMethod(m_window.data(), "showStatus", Qt::QueuedConnection, Q_ARG(QString, text));
    return kOk;
}

HResult HostClientServices::CS_saveViaStream(QDataStream& stream)
{
    if (!onGuiThread())
        return kFailure;
    QList<WindowRecord> records;
    for (const QPointer<QWidget>& w : std::as_const(m_windows)) {
        if (!w)
            continue;
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!sub || sub->isHidden())
            continue;
        const QVariant state = stateOf(w.data());
        const QUuid editor = w->property(kEditorProperty).value<QUuid>();
        int subId = w->property(kSubIdProperty).toInt();
        // The Library window reopens at the tab it shows, which its state
        // names as well.
        if (const int shown = LibraryWindow::shownSubId(state); shown > 0 && LibraryWindow::isOneWindowEditor(editor))
            subId = shown;
        records.append({editor, subId, FrameGeometry::kept(sub), state});
    }
    stream << kSectionVersion << quint32(records.size());
    for (const WindowRecord& r : std::as_const(records)) {
        stream << r.editor.toString() << qint32(r.subId) << qint32(r.geometry.x()) << qint32(r.geometry.y())
               << qint32(r.geometry.width()) << qint32(r.geometry.height()) << stateBlob(r.state, stream.version());
    }
    return stream.status() == QDataStream::Ok ? kOk : kFailure;
}

bool HostClientServices::readSection(QDataStream& stream, QList<WindowRecord>* records)
{
    quint32 version = 0;
    quint32 count = 0;
    stream >> version >> count;
    if (stream.status() != QDataStream::Ok || version < 1 || version > kSectionVersion || count > kMaxWindows)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QString editor;
        qint32 subId = 0, x = 0, y = 0, w = 0, h = 0;
        QByteArray blob;
        if (!SessionStream::lengthFits(stream, 2 * kMaxEditorText))
            return false;
        stream >> editor >> subId >> x >> y >> w >> h;
        if (version >= 2) {
            if (!SessionStream::lengthFits(stream, kMaxStateBytes))
                return false;
            stream >> blob;
        }
        QVariant state;
        if (stream.status() != QDataStream::Ok || editor.size() > kMaxEditorText
            || !stateFromBlob(blob, stream.version(), state))
            return false;
        const QUuid id = QUuid::fromString(editor);
        const auto within = [](qint32 v, qint32 low) { return v >= low && v <= kMaxCoordinate; };
        if (id.isNull() || !within(x, -kMaxCoordinate) || !within(y, -kMaxCoordinate) || !within(w, 0)
            || !within(h, 0))
            return false;
        records->append({id, subId, QRect(x, y, w, h), state});
    }
    return true;
}

bool HostClientServices::checkSessionSection(QDataStream& stream, int)
{
    QList<WindowRecord> ignored;
    return readSection(stream, &ignored);
}

HResult HostClientServices::CS_loadViaStream(QDataStream& stream)
{
    QList<WindowRecord> records;
    if (!readSection(stream, &records))
        return kFailure;
    // The section is good; windows whose editor is not available are left out.
    if (!onGuiThread())
        return kOk;
    for (const WindowRecord& r : std::as_const(records)) {
        QWidget* window = nullptr;
        const int flag = r.subId <= kSelfShowingSubId ? 1 : 0;
        if (CS_startWidget(&r.editor, r.subId, &window, 0, flag) != kOk || !window)
            continue;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && r.geometry.isValid())
            FrameGeometry::putAt(sub, r.geometry);
        // The window is bound by now; it takes what it can use of its state.
        if (IEditorExtensions* extensions = r.state.isValid() && m_extensions ? m_extensions(window) : nullptr)
            extensions->ppd_load(&r.state);
    }
    return kOk;
}

IUnknown* HostClientServices::CS_syncContext()
{
    return m_syncContext;
}

IUnknown* HostClientServices::CS_queryComponent(const QUuid& id)
{
    // The one component this host offers is the Fast Sync compressor; the
    // caller owns the reference it is given.
    if (id == syncCompressorGuid)
        return new ZlibSyncCompressor;
    return nullptr;
}
