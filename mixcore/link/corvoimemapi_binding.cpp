// Named addresses and window binding: the parser of the named addresses,
// the binding of a window's bound values to a position, the forced refresh
// of every bound value, the symbolic-name queries and the memory API's half
// of the companion's event filter (undo snapshots and Control-click resets).

#include "mixcore/link/corvoimemapi.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/namedaddress.h"
#include "parambind/tmemproxy.h"
#include "parambind/tmemsilenthelper.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <atomic>

using namespace NS_NamedAddress;

namespace {

// The passes of the window binding.
enum EAssignMode {
    // The passes run in the order MAPI_assignServer gives them: eBlockSignals, then eAssign, then
    // eUnblockAndRefresh; eRefresh is used alone by the forced refresh. The pass travels as a
    // plain int, and any other number does nothing.
    eBlockSignals = 0,
    eUnblockAndRefresh = 1,
    eAssign = 2,
    eRefresh = 3,
};

// The text that stands in a bound value's named address once it is parsed.
const QString kParsedAddressText = QStringLiteral("VOID");

// The parser's view of this memory API.
class TMemAPIAddressContext : public INamedAddressContext {
public:
    // The context lives only for the one parseNamedAddress call in MAPI_parse, so the reference to
    // the API it holds never outlives that API.
    explicit TMemAPIAddressContext(const CorvoIMemAPI& api)
        : m_api(api)
    {
    }
    // This uses the same lookupNames as MAPI_translateSymbolicNames, so a named address and a
    // symbolic query resolve a name to the same element and parameter numbers.
    bool lookup(const std::string& element, const std::string* parameter, int& elementNumber,
                int& parameterNumber) const override
    {
        return lookupNames(element, parameter, elementNumber, parameterNumber);
    }
    int channelCount(int element) const override
    {
        return m_api.MAPI_getNumChannels(static_cast<short>(element), nullptr);
    }
    int parameterMaximum(int element, int parameter) const override
    {
        // The maximum is asked for channel 0 of the element.
        return m_api.MAPI_getIndParamMax(static_cast<short>(element), static_cast<short>(parameter), 0, nullptr);
    }

private:
    const CorvoIMemAPI& m_api;
};

// Every bound value reloads what it shows through this one call: process with TMemProxy::eRefresh.
void refresh(TMemProxy& value)
{
    value.process(nullptr, TMemProxy::eRefresh, 1);
}

} // namespace

// ---------------------------------------------------------------------------
// Parsing

HResult CorvoIMemAPI::MAPI_parse(TCompleteAddress& out, const QString* text) const
{
    // The out address is emptied first. A null text or a text that gives no ranges therefore
    // leaves count 0 and addresses null, which MAPI_assignServerChannel takes as "not parsed".
    out.count = 0;
    out.addresses = nullptr;
    if (!text)
        return kOk;
    // toLatin1 turns characters outside Latin-1 into '?', so such names cannot match.
    const QByteArray bytes = text->toLatin1();
    const std::vector<TSingleAddress> ranges
        = parseNamedAddress(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                            TMemAPIAddressContext(*this));
    if (ranges.empty())
        return kOk;
    // The array comes from new[] and goes to the caller through out. MAPI_assignServerChannel
    // calls freeParsedAddress on the value before it parses into the same slot again.
    out.addresses = new TSingleAddress[ranges.size()];
    std::copy(ranges.begin(), ranges.end(), out.addresses);
    out.count = static_cast<std::int32_t>(ranges.size());
    return kOk;
}

HResult CorvoIMemAPI::MAPI_translateSymbolicNames(TSymbolQuery* query) const
{
    if (!query)
        return kFailure;
    // The records are walked until one has a null text or an element other than -1. For {"A",-1},
    // {"B",-1}, {null,…} two records are translated. A name that cannot be split or is unknown
    // gets element 0 and parameter 0.
    for (TSymbolQuery* record = query; record->text && record->element == -1; ++record) {
        std::string element;
        std::optional<std::string> parameter;
        int elementNumber = 0;
        int parameterNumber = 0;
        if (!splitSymbol(record->text, element, parameter)
            || !lookupNames(element, parameter ? &*parameter : nullptr, elementNumber, parameterNumber)) {
            elementNumber = parameterNumber = 0;
        }
        // The numbers are narrowed to 16 bits on the way out.
        record->element = static_cast<std::int16_t>(elementNumber);
        record->parameter = static_cast<std::int16_t>(parameterNumber);
    }
    return kOk;
}

// ---------------------------------------------------------------------------
// Binding

HResult CorvoIMemAPI::MAPI_assignServerChannel(TMemProxy* value, int position) const
{
    if (!value || position < 0)
        return kFailure;
    Locker locker(*this);
    // The value keeps a non-const pointer to its API, hence the cast.
    auto* self = const_cast<CorvoIMemAPI*>(this);

    // A value bound before is detached from its old API first, so that it is never attached twice.
    if (value->isConnected())
        value->disconnectMemAPI();
    value->setMemAPI(self);

    // The flag keeps rebinding from adding the filter again. Only values that are widgets get it,
    // and only when a companion exists.
    if (!value->eventFilterInstalled()) {
        value->setEventFilterInstalled(true);
        if (auto* widget = dynamic_cast<QWidget*>(value)) {
            if (QObject* filter = companion())
                widget->installEventFilter(filter);
        }
    }

    TCompleteAddress& parsed = value->parsedAddress();
    // Parsing happens only while nothing is parsed yet and memory exists. Afterwards the text
    // becomes "VOID", so an address that gave no ranges is not parsed again on the next binding.
    if (parsed.count <= 0 && m_memory) {
        const QString text = value->namedAddress();
        // "VOID" is the text of an address parsed before (one that gave no
        // ranges); it is not parsed again as if it were an address.
        if (!text.isEmpty() && text != kParsedAddressText) {
            value->freeParsedAddress();
            MAPI_parse(parsed, &text);
            value->storeNamedAddressText(kParsedAddressText);
        }
    }

    if (parsed.count > 0 && parsed.addresses) {
        // If no range fits the position (chosen is -1), no own address is set and the connected
        // flag is not set here. applyConnection below still runs.
        const int chosen = chooseRange(parsed.addresses, parsed.count, position);
        if (chosen >= 0) {
            value->setOwnAddress(resolveRange(parsed.addresses[chosen], position));
            value->setConnected(true);
        }
    }

    value->applyConnection(position);
    return kOk;
}

void CorvoIMemAPI::assignServerChannel(int mode, QObject* object, int position) const
{
    // MAPI_closingDown answering kOk means shutdown is under way, and then nothing is touched.
    if (!object || MAPI_closingDown(false) == kOk)
        return;
    Locker locker(*this);

    // The children first, in the toolkit's order; a child that an action
    // deletes is skipped.
    QList<QPointer<QObject>> children;
    for (QObject* child : object->children())
        children.append(child);
    for (const QPointer<QObject>& child : std::as_const(children)) {
        if (child)
            assignServerChannel(mode, child, position);
    }

    // Objects that are not bound values only carry the recursion down to their children.
    auto* value = dynamic_cast<TMemProxy*>(object);
    if (!value)
        return;
    // The value stays silent for the action: nothing it shows is written back.
    TMemSilentHelper silent(value->silentCounter(), TMemProxy::eRefresh);
    switch (mode) {
    case eBlockSignals:
        // The first pass mutes the widgets, so the assignment pass that follows emits no signals.
        object->blockSignals(true);
        break;
    case eUnblockAndRefresh:
        object->blockSignals(false);
        refresh(*value);
        break;
    case eAssign:
        // The assignment pass binds each value in the tree to the same position.
        MAPI_assignServerChannel(value, position);
        break;
    case eRefresh:
        refresh(*value);
        break;
    default:
        break;
    }
}

// The companion's signals are blocked only for the assignment pass. The widgets stay muted from
// the first pass until the last pass, which unblocks each one and refreshes it, so it shows the
// contents at its new address. During shutdown the call does nothing and still answers kOk.
HResult CorvoIMemAPI::MAPI_assignServer(QObject* window, int position) const
{
    if (MAPI_closingDown(false) == kOk)
        return kOk;
    Locker locker(*this);
    QObject* qself = companion();
    if (qself)
        qself->blockSignals(true);
    assignServerChannel(eBlockSignals, window, position);
    assignServerChannel(eAssign, window, position);
    if (qself)
        qself->blockSignals(false);
    assignServerChannel(eUnblockAndRefresh, window, position);
    return kOk;
}

// ---------------------------------------------------------------------------
// Forced refresh

HResult CorvoIMemAPI::MAPI_forceRecursiveUpdate(QWidget* widget)
{
    // Requests coalesce until the refresh on the GUI thread has started.
    std::atomic_ref<int> depth(m_updateDepth);
    // fetch_add returns the earlier count, so only the first request since the last refresh
    // started posts one. With three requests before the GUI thread runs, the counts seen are 0, 1
    // and 2, and only the first request, with its widget, is carried out.
    if (depth.fetch_add(1) != 0)
        return kOk;
    Locker locker(*this);
    QObject* qself = MAPI_qself();
    if (!qself) {
        depth.store(0); // nobody to carry the refresh; the next request tries again
        return kOk;
    }
    // The refresh is posted to the GUI thread together with the widget of this request.
    CMarshallDispatcher::post(new TMarshallEvent(qself, &CorvoIMemAPI::forceRecursiveUpdate_bridge, widget));
    return kOk;
}

void CorvoIMemAPI::forceRecursiveUpdate_bridge(QObject* target, QObject* widget)
{
    auto* qself = qobject_cast<CorvoIMemAPIQObject*>(target);
    CorvoIMemAPI* api = qself ? qself->api() : nullptr;
    if (!api)
        return;
    // The count is reset before the work starts, so a request made during the refresh posts a new
    // one.
    std::atomic_ref<int>(api->m_updateDepth).store(0);
    api->perform_forceRecursiveUpdate(qobject_cast<QWidget*>(widget));
}

void CorvoIMemAPI::perform_forceRecursiveUpdate(QWidget* widget)
{
    // A null widget means every subwindow of the workspace, in stacking order. The windows are
    // held through guarded pointers, because a refresh may close one.
    if (!widget) {
        if (QMdiArea* workspace = MAPI_workspace(nullptr)) {
            QList<QPointer<QMdiSubWindow>> windows;
            for (QMdiSubWindow* window : workspace->subWindowList(QMdiArea::StackingOrder))
                windows.append(window);
            for (const QPointer<QMdiSubWindow>& window : std::as_const(windows)) {
                if (window)
                    perform_forceRecursiveUpdate(window);
            }
        }
        return;
    }
    // The children are refreshed before their parent. The guard stops the parent's refresh if
    // refreshing a child destroyed the parent.
    const QPointer<QWidget> guard(widget);
    QList<QPointer<QWidget>> children;
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        children.append(child);
    for (const QPointer<QWidget>& child : std::as_const(children)) {
        if (child)
            perform_forceRecursiveUpdate(child);
    }
    if (guard)
        assignServerChannel(eRefresh, widget, 0);
}

// ---------------------------------------------------------------------------
// Event filter

bool CorvoIMemAPI::eventFilter(QObject* watched, QEvent* event)
{
    // Answering false lets the event go on to the watched object. Only the Control-click reset
    // below consumes an event.
    if (!watched || !event)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        break;
    case QEvent::Wheel: {
        // The part of the value under the pointer, as for a press.
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A mouse move is made at the wheel's position so that realMemoryProxy picks the part
        // under the pointer. The step is noted, and the wheel event still passes.
        QMouseEvent at(QEvent::MouseMove, wheel->position(), wheel->globalPosition(), Qt::NoButton, Qt::NoButton,
                       wheel->modifiers());
        auto* bound = dynamic_cast<TMemProxy*>(watched);
        noteStep(watched, bound ? bound->realMemoryProxy(&at) : nullptr);
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A button switches on the key's release.
        auto* bound = dynamic_cast<TMemProxy*>(watched);
        noteStep(watched, bound ? bound->realMemoryProxy(nullptr) : nullptr);
        return false;
    }
    default:
        return false; // double clicks, moves and everything else pass
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* bound = dynamic_cast<TMemProxy*>(watched);
    TMemProxy* value = bound ? bound->realMemoryProxy(mouse) : nullptr;
    // Only presses and releases reach this point. With no bound part, or with the user interface
    // disabled, they pass untouched.
    if (!value || value->disabledUI())
        return false;
    if (mouse->button() != Qt::LeftButton)
        return false;

    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool control = mouse->modifiers().testFlag(Qt::ControlModifier);
    // A Control left press on a value with defaults first saves an undo snapshot and then resets
    // the value: Shift chooses the alternative defaults. The press is consumed, so the widget does
    // not act on it as well. The matching release passes.
    if (control && value->numDefaultKind() > 0) {
        if (!press)
            return false;
        if (value->isUndoEnable())
            MAPI_save4undo(value);
        if (mouse->modifiers().testFlag(Qt::ShiftModifier))
            value->reset2AltDefaults(0);
        else
            value->reset2defaults(0);
        return true;
    }
    // For a plain left press the snapshot is taken before the widget changes the value. A release
    // takes none.
    if (press && value->isUndoEnable())
        MAPI_save4undo(value);
    return false;
}
