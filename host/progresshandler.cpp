/*
 * Hands recall progress from whichever thread reports to signals queued on the handler's own
 * thread. Each report's text is copied before posting, and a failure is also stored for
 * lastError().
 */
#include "host/progresshandler.h"

#include <QMetaObject>

HostProgressHandler::HostProgressHandler(QObject* parent)
    : QObject(parent)
{
}

void HostProgressHandler::progress(void*, int done, int total, const char16_t* text)
{
    QString message;
    if (text) {
        int length = 0;
        // Stops at the terminator or at kMaxText units, whichever comes first.
        while (length < kMaxText && text[length] != 0)
            ++length;
        message = QString::fromUtf16(text, length);
    }
    // Emitted on the GUI thread, whichever thread reports.
    QMetaObject::invokeMethod(
        this, [this, done, total, message] { emit progressed(done, total, message); }, Qt::QueuedConnection);
}

void HostProgressHandler::progressError(void*, HResult code)
{
    m_lastError.store(code);
    QMetaObject::invokeMethod(this, [this, code] { emit failed(int(code)); }, Qt::QueuedConnection);
}
