// The console's warnings: read from the console's messages into the warning
// queue, and asked for when the console comes online and on the host's
// user-interface event.

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/functionsend.h"
#include "mixcore/link/warningstatus.h"
#include "platform/deskutil/nsutilities.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>

#include <utility>

using namespace NS_SyncUtil;

namespace {
// The console's texts are 8-bit; longer ones are cut.
constexpr int kLongestWarningText = 255;
} // namespace

int CorvoIMemAPI::processWarningMsg(const TMessageView& view)
{
    TConsoleWarning warning;
    // The text's length is checked against the message before a byte of it
    // is read: F7 must follow the text directly.
    if (decodeWarning(view, warning) != kLinkOk)
        return 0;
    QString text = QString::fromLatin1(warning.text.left(kLongestWarningText));
    if (text.isEmpty())
        text = QStringLiteral("?");
    if (m_warnings)
        m_warnings->pushMessage(text, warning.number, warning.level, int(warning.seconds) * 1000);
    return 1;
}

HResult CorvoIMemAPI::requestWarningMessage()
{
    QMdiArea* workspace = MAPI_workspace(nullptr);
    if (!workspace || !qobject_cast<QMainWindow*>(workspace->parentWidget()))
        return kOk;
    return ConsoleFunctions::sendWarningMessageRequest(this);
}

void CorvoIMemAPI::createWarningStatus()
{
    m_warnings = new WarningStatus(this);
}

void CorvoIMemAPI::deleteWarningStatus()
{
    WarningStatus* warnings = nullptr;
    {
        // Incoming warnings are read under the API lock.
        Locker locker(*this);
        warnings = std::exchange(m_warnings, nullptr);
    }
    if (!warnings)
        return;
    // Nothing more is shown, also not by a call already posted to it.
    warnings->detach();
    if (NS_Utilities::mainThreadRunning() || !QCoreApplication::instance())
        delete warnings;
    else
        warnings->deleteLater();
}
