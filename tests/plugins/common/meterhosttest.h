#pragma once
// What the meter windows' end-to-end tests share: the host with its test
// console, the values the console sends (the editor's changes it received)
// and a window kept as a picture beside the test build.

#include "tests/host/testconsolehost.h"
#include "tests/plugins/common/pluginhosttest.h"
#include "tests/plugins/common/windowpicture.h"

#include "mixcore/link/coding/messageview.h"
#include "mixcore/link/coding/nssyncutil.h"
#include "mixwidgets/meters/cmeter.h"

#include <QTest>

namespace MeterHostTest {

// The parameter changes (class 1n) the console received from the editor,
// in hexadecimal, from message from on.
inline QStringList changesReceived(TestConsole& console, int from = 0)
{
    QStringList changes;
    const QList<QByteArray> received = console.received();
    for (int i = from; i < received.size(); ++i) {
        NS_SyncUtil::TMessageView view;
        if (NS_SyncUtil::parseMessage(received[i], NS_SyncUtil::kAnyDevice, view) == 0
            && view.msgClass == NS_SyncUtil::kClassSend)
            changes << QString::fromLatin1(received[i].toHex(' '));
    }
    return changes;
}

// Opens the editor of the class identifier through the host's client
// services, as a window of the console or the menu does; shown and exposed.
inline QWidget* startEditor(IMemAPI& api, const QUuid& editor)
{
    IClientServices* services = api.MAPI_cs();
    QWidget* window = nullptr;
    if (!services || services->CS_startWidget(&editor, 1, &window, 0, 1) != kOk || !window)
        return nullptr;
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

// The meter rests: no bar (value 0 or 1) after a moment.
inline bool rests(const CMeter* meter)
{
    return meter && TestWait::waitUntil([&] { return meter->value() <= 1; });
}

inline void keep(QWidget* window, const QString& name)
{
    QCoreApplication::processEvents();
    PluginTest::saveWindowPicture(*window, QStringLiteral(RX8C_ARTEFACT_DIR), name);
}

} // namespace MeterHostTest
