// Window control from the console and editor opening: the console names a
// window by an eight-character window code and a number; the editor
// registered for the code is opened through the host's client services, or
// closed when its window is the active one. The effect-unit editor opens the
// same way when the current effect unit changes.

#include "mixcore/link/corvoimemapi.h"

#include "guiserver/cappserver.h"
#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/link/paramrules.h"
#include "platform/deskutil/nsutilities.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kWindowCodeLength = 8;
// Sub-identifiers above this mark a window that the editor shows itself.
constexpr int kSelfShowingSubId = 16383;
constexpr int kSelfShowingFlag = 0x4000;
constexpr int kLastEffectUnit = 7;

CorvoIMemAPI* apiOf(QObject* target)
{
    auto* qself = qobject_cast<CorvoIMemAPIQObject*>(target);
    return qself ? qself->api() : nullptr;
}

// The console's GEQ keys count the GEQ units from 0. The editors that
// follow the GEQ units' views under the same identifier are the other views
// and the linking dialog, which no GEQ key names.
constexpr char kGEQWindowCode[] = "GEQ_EDIT";

// The console's scene window counts its pages in another order.
int remapWindowNumber(const QByteArray& code, int number)
{
    if (code != "SCENE___")
        return number;
    switch (number) {
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 2;
    default:
        return number;
    }
}

} // namespace

// BDCCE7BE-08B7-4E95-A5B7-A2965BC8F3DD
const QUuid CorvoIMemAPI::kEffectUnitEditor {0xBDCCE7BE, 0x08B7, 0x4E95, 0xA5, 0xB7, 0xA2, 0x96, 0x5B, 0xC8, 0xF3, 0xDD};

HResult CorvoIMemAPI::MAPI_registerWindowControl(const char* code, const QUuid& editor, int subId)
{
    if (!code || ::strnlen(code, kWindowCodeLength + 1) != kWindowCodeLength)
        return kFailure;
    Locker locker(*this);
    m_windowControls.insert(QString::fromLatin1(code, kWindowCodeLength), TWinCtrlInfo {editor, subId});
    return kOk;
}

void CorvoIMemAPI::windowCtrlMsg(const QByteArray& code, int number)
{
    Locker locker(*this);
    // An unknown code is not entered into the table: the console's messages
    // never make it grow.
    const TWinCtrlInfo info = m_windowControls.value(QString::fromLatin1(code));
    const int n = remapWindowNumber(code, number);
    if (info.editor.isNull())
        return;
    if (code == kGEQWindowCode && (n < 0 || n >= MAPI_getNumChannels(paramrules::kGEQ, nullptr)))
        return;
    const qint64 subId = qint64(n) + info.subId + 1;
    if (subId <= 0 || subId > std::numeric_limits<int>::max())
        return;
    QObject* qself = MAPI_qself();
    if (!qself)
        return;
    auto* text = new QString(info.editor.toString(QUuid::WithBraces) + QLatin1Char(';') + QString::number(subId));
    CMarshallDispatcher::post(new TMarshallEvent(qself, &openEditor_bridge, text));
}

void CorvoIMemAPI::openEditor_bridge(QObject* target, QString* text)
{
    CorvoIMemAPI* api = apiOf(target);
    if (!api || !text)
        return;
    const qsizetype split = text->indexOf(QLatin1Char(';'));
    if (split < 0)
        return;
    const QUuid editor = QUuid::fromString(QStringView(*text).left(split));
    bool ok = false;
    const int subId = QStringView(*text).mid(split + 1).toInt(&ok);
    if (ok && !editor.isNull())
        api->doOpenAnEditor(editor, subId);
}

void CorvoIMemAPI::doOpenAnEditor(const QUuid& editor, int subId)
{
    if (QApplication::activeModalWidget() || !NS_Utilities::mainThreadRunning())
        return;
    IClientServices* services = MAPI_cs();
    QMdiArea* workspace = MAPI_workspace(nullptr);
    if (!services || subId <= 0 || !workspace)
        return;

    CAppServer::PrepareForBusyAction();
    // The window in front of the workspace (also while another application
    // has the focus, as when the user works on the console); a hidden one
    // counts as none.
    QWidget* active = nullptr;
    if (QMdiSubWindow* current = workspace->currentSubWindow(); current && !current->isHidden())
        active = current->widget();

    QWidget* window = nullptr;
    services->CS_startWidget(&editor, subId, &window, 0, subId <= kSelfShowingSubId ? 1 : 0);
    if (window && window == active) {
        // The second request for the window in front closes it.
        if (NS_Utilities::cancelPopupWidgets() && !QApplication::activeModalWidget())
            services->CS_closeWidget(window);
        return;
    }
    NS_Utilities::cancelPopupWidgets();
    if (subId > kSelfShowingSubId && window) {
        // With the frame the workspace put around it.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame->show();
        window->show();
    }
}

void CorvoIMemAPI::activateEffectUnitEditor(int unit)
{
    if (TFunctionLink* link = functionLink()) {
        if (const auto observe = link->neighbours().activateEffectUnitEditor)
            observe(unit);
    }
    // Always from the event loop, also on the GUI thread: the callers are
    // inside a change of the memory, under the API lock, where no window
    // may be built.
    Locker locker(*this);
    if (QObject* qself = MAPI_qself())
        CMarshallDispatcher::post(new TMarshallEvent(qself, &activateEffectUnitEditor_bridge, unit));
}

void CorvoIMemAPI::activateEffectUnitEditor_bridge(QObject* target, int unit)
{
    CorvoIMemAPI* api = apiOf(target);
    if (!api)
        return;
    int chosen = 0;
    {
        Locker locker(*api);
        if (!api->MAPI_cs())
            return;
        chosen = unit < 0 ? api->MAPI_selectedEffectUnit(nullptr) : unit;
        chosen = std::clamp(chosen, 0, kLastEffectUnit);
    }
    api->doOpenAnEditor(kEffectUnitEditor, (chosen + 1) | kSelfShowingFlag);
}
