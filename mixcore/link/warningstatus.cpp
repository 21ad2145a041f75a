/*
 * Keeps a keyed queue of warning messages, each with a deadline, and shows them on the main
 * window. Levels below the dialog level go to the status bar until their deadline, the dialog
 * level becomes a warning box, and higher levels are dropped. pushMessage may run on any thread:
 * updateMessage runs showMessage directly when NS_Utilities::mainThreadRunning() holds and
 * otherwise posts it through CMarshallDispatcher. The single-shot timer ends a status message, and
 * timeOutMessage then shows the queue's last key. One recursive mutex guards the map and
 * m_currentKey, and the API pointer is atomic so that detach can cut the link from any thread.
 */
#include "mixcore/link/warningstatus.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixcore/link/corvoimemapi.h"
#include "platform/deskutil/nsutilities.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPalette>
#include <QRecursiveMutex>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

namespace {

// Status text colours: red from kRedLevel up, white below, always on black.
const QColor kWhite(255, 255, 255);
const QColor kRed(247, 8, 33);
const QColor kBlack(0, 0, 0);

// Null for a target that is no WarningStatus, so the bridges then do nothing.
WarningStatus* warningsOf(QObject* target)
{
    return qobject_cast<WarningStatus*>(target);
}

} // namespace

bool WarningStatus::MessageElement::isDue() const
{
    // A deadline in the past or one that never ends is not due; the
    // deadline runs on the monotonic clock, so midnight means nothing to it.
    if (expiry.isForever())
        return false;
    // Due means between 1 ms and kLongestDueMs left. An expired deadline (0 left) and one beyond
    // the limit both count as not due, and the queue drops them.
    const qint64 remaining = expiry.remainingTime();
    return remaining >= 1 && remaining <= kLongestDueMs;
}

WarningStatus::WarningStatus(CorvoIMemAPI* api)
    : QObject(nullptr)
    , m_api(api)
    , m_lock(new QRecursiveMutex)
{
    // The object and its timer move to the application's thread so that the timeout slot runs
    // where the widgets are touched.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && thread() != app->thread())
        moveToThread(app->thread());
    m_timer = new QTimer;
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    if (app && m_timer->thread() != app->thread())
        m_timer->moveToThread(app->thread());
    connect(m_timer, SIGNAL(timeout()), this, SLOT(timeOutMessage()));
}

WarningStatus::~WarningStatus()
{
    if (m_timer) {
        // A QTimer can only be stopped from its own thread; from any other thread it is only
        // deleted.
        if (m_timer->thread() == QThread::currentThread())
            m_timer->stop();
        delete m_timer;
        m_timer = nullptr;
    }
    delete m_lock;
    m_lock = nullptr;
}

void WarningStatus::detach()
{
    // From here on showMessage, mainWindow and showDialog find no API and do nothing.
    m_api.store(nullptr);
}

// ---------------------------------------------------------------------------
// The queue

void WarningStatus::pushMessage(const QString& text, unsigned short number, unsigned char level, int displayMs)
{
    const unsigned int key = keyOf(level, number);
    MessageElement element;
    // A displayMs of 0 or less gives a deadline already passed, so the message is never due:
    // showMessage drops a status-level one unseen.
    element.expiry = QDeadlineTimer(displayMs > 0 ? displayMs : 0, Qt::PreciseTimer);
    element.text = text;
    bool show = false;
    {
        QMutexLocker<QRecursiveMutex> locker(m_lock);
        // A message under an existing key replaces the queued one.
        m_messages.insert(key, element);
        // Only a key at or above the one on display is shown at once; a lower key waits in the map
        // until the timer runs out.
        show = key >= m_currentKey;
    }
    if (show)
        updateMessage(key);
}

void WarningStatus::updateMessage(unsigned int key)
{
    // Off the main thread the call comes back through updateMessage_bridge from the dispatcher's
    // queue.
    if (NS_Utilities::mainThreadRunning())
        showMessage(key);
    else
        CMarshallDispatcher::post(new TMarshallEvent(this, &updateMessage_bridge, key));
}

void WarningStatus::updateMessage_bridge(QObject* target, unsigned int key)
{
    if (WarningStatus* warnings = warningsOf(target))
        warnings->updateMessage(key);
}

void WarningStatus::cleanUpMessageMap()
{
    QMutexLocker<QRecursiveMutex> locker(m_lock);
    // Erasing through the returned iterator keeps the walk valid; afterwards only due messages
    // remain.
    for (auto it = m_messages.begin(); it != m_messages.end();) {
        if (it->isDue())
            ++it;
        else
            it = m_messages.erase(it);
    }
}

bool WarningStatus::hasNextMessage(unsigned int* key)
{
    QMutexLocker<QRecursiveMutex> locker(m_lock);
    // The mutex is recursive, so cleanUpMessageMap can take it again here.
    cleanUpMessageMap();
    if (m_messages.isEmpty())
        return false;
    // The last key in the map's order, which is the highest.
    if (key)
        *key = m_messages.lastKey();
    return true;
}

unsigned int WarningStatus::currentKey() const
{
    QMutexLocker<QRecursiveMutex> locker(m_lock);
    return m_currentKey;
}

QList<unsigned int> WarningStatus::queuedKeys() const
{
    QMutexLocker<QRecursiveMutex> locker(m_lock);
    return m_messages.keys();
}

QString WarningStatus::queuedText(unsigned int key) const
{
    QMutexLocker<QRecursiveMutex> locker(m_lock);
    return m_messages.value(key).text;
}

// ---------------------------------------------------------------------------
// The display (GUI thread)

QMainWindow* WarningStatus::mainWindow() const
{
    CorvoIMemAPI* api = m_api.load();
    QMdiArea* workspace = api ? api->MAPI_workspace(nullptr) : nullptr;
    // The main window is the workspace's parent; null when any link in that chain is missing.
    return workspace ? qobject_cast<QMainWindow*>(workspace->parentWidget()) : nullptr;
}

void WarningStatus::showMessage(unsigned int key)
{
    if (!m_api.load() || !NS_Utilities::mainThreadRunning())
        return;
    // The window is found before the queue's lock is taken: the queue's lock
    // is never held while waiting for another.
    QMainWindow* window = mainWindow();
    if (!window)
        return;

    QString dialogText;
    bool dialog = false;
    {
        QMutexLocker<QRecursiveMutex> locker(m_lock);
        const MessageElement element = m_messages.value(key);
        const unsigned int level = levelOf(key);
        if (level < kDialogLevel) {
            if (element.isDue()) {
                hideStatusMessage();
                // statusBar() creates a bar when the window has none yet.
                QStatusBar* bar = window->statusBar();
                QFont font = bar->font();
                font.setPointSize(kStatusPointSize);
                bar->setFont(font);
                QPalette palette = bar->palette();
                palette.setColor(QPalette::WindowText, level >= kRedLevel ? kRed : kWhite);
                palette.setColor(QPalette::Window, kBlack);
                bar->setPalette(palette);
                bar->setAutoFillBackground(true);
                bar->showMessage(element.text);
                bar->show();
                const qint64 remaining = element.expiry.remainingTime();
                // The timer runs for the time left, at least 1 ms; when it fires, this message is
                // hidden and the queue moves on.
                m_timer->start(int(remaining > 0 ? remaining : 1));
                // Recorded as on display, so pushMessage shows at once only keys equal to or above
                // it.
                m_currentKey = key;
            } else {
                // A status message past its deadline is dropped unseen.
                m_messages.remove(key);
            }
        } else if (level == kDialogLevel) {
            // Dialog messages leave the queue at once, so each is shown a single time.
            m_messages.remove(key);
            dialogText = element.text;
            dialog = true;
        } else {
            // Levels above the dialog level are dropped without display.
            m_messages.remove(key);
        }
    }
    // Later, from the event loop: the caller may hold the API lock.
    if (dialog)
        CMarshallDispatcher::post(new TMarshallEvent(this, &showDialog_bridge, new QString(dialogText)));
}

void WarningStatus::hideStatusMessage()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    QMainWindow* window = mainWindow();
    // Looked up only among direct children, so hiding never creates a bar the way statusBar()
    // would.
    QStatusBar* bar = window ? window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar)
        return;
    bar->clearMessage();
    bar->hide();
}

void WarningStatus::timeOutMessage()
{
    hideStatusMessage();
    unsigned int next = 0;
    {
        QMutexLocker<QRecursiveMutex> locker(m_lock);
        // With nothing on display, any queued key may show next.
        m_currentKey = 0;
    }
    // The highest remaining due message follows, if there is one.
    if (hasNextMessage(&next))
        updateMessage(next);
}

void WarningStatus::showDialog(const QString& text)
{
    CorvoIMemAPI* api = m_api.load();
    // cancelPopupWidgets must succeed before the modal box opens.
    if (!api || !NS_Utilities::mainThreadRunning() || !NS_Utilities::cancelPopupWidgets())
        return;
    // An open modal widget becomes the parent so the box stacks over it; otherwise the workspace.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = api->MAPI_workspace(nullptr);
    if (!parent)
        return;
    // The caption template takes the console name as its first placeholder.
    QMessageBox::warning(parent, QString::fromLatin1(kDialogCaption).arg(QLatin1String(kConsoleName)), text);
}

void WarningStatus::showDialog_bridge(QObject* target, QString* text)
{
    if (WarningStatus* warnings = warningsOf(target); warnings && text)
        warnings->showDialog(*text);
}
