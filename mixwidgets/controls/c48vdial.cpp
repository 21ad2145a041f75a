#include "mixwidgets/controls/c48vdial.h"

#include "mixwidgets/controls/c48v.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapixtnd.h"
#include "parambind/observerkey.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tobserverproxy.h"
#include "parambind/tparaminfo.h"
#include "platform/deskutil/nsutilities.h"

#include <QEvent>

namespace {
constexpr const char* kPatchSlot = "1handle_patchInChange(int)";

quint32 keyOf(const IMemAPI::TSingleBaseAddress& a)
{
    return observerKey(static_cast<quint32>(a.element), static_cast<quint32>(a.parameter),
                       static_cast<quint32>(a.channel));
}
} // namespace

C48VDial::C48VDial(QWidget* parent)
    : CDial(parent, nullptr)
{
    m_converter.element = m_converter.parameter = m_converter.channel = -1;
}

C48VDial::~C48VDial()
{
    if (!m_notPatched && memAPI())
        memAPI()->MAPI_unregisterObserver(this, keyOf(m_converter));
}

void C48VDial::setXtraInfo(const QString& text)
{
    if (text != m_xtraInfo)
        m_xtraInfo = text;
}

void C48VDial::parseXtraInfo()
{
    IMemAPI* api = memAPI();
    if (m_baseElement != -1 || !api)
        return;
    const QByteArray text = m_xtraInfo.toLatin1();
    IMemAPI::TSymbolQuery query[2];
    query[0].text = text.constData();
    if (api->MAPI_translateSymbolicNames(query) == kOk) {
        m_baseElement = query[0].element;
        m_baseIndex = query[0].parameter;
    }
}

short C48VDial::baseElement()
{
    parseXtraInfo();
    return m_baseElement;
}

short C48VDial::baseIndex()
{
    parseXtraInfo();
    return m_baseIndex;
}

void C48VDial::setNamedAddress(const QString& text)
{
    setEnabled(true);
    CDial::setNamedAddress(text);
}

void C48VDial::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    if (!m_patchFollower) {
        for (int port = 0; port < 16; ++port)
            CSimpleNotifier::Create(*api, this, QString::asprintf("%02XkSetupKA316/kKA316Port", port), port, kPatchSlot);
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kKA316Host/kKA316HostID"), 0, kPatchSlot);
        const QString patch = (element == C48V::kInsertInElement || element == C48V::kInsertOutElement)
            ? QStringLiteral("FEkPatchInInsertInput/kPatchIn;24FEkPatchOutInsertInput/kPatchIn")
            : QStringLiteral("FEkPatchInInput/kPatchIn");
        m_patchFollower = CSimpleNotifier::Create(*api, this, patch, channel, kPatchSlot);
    }
    m_notPatched = true;
    m_converter.element = m_converter.parameter = m_converter.channel = -1;
    IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
    const short base = baseElement();
    const short index = baseIndex();
    if (xtnd && m_patchFollower && base >= 0 && index >= 0) {
        bool notPatched = true;
        IMemAPI::TSingleBaseAddress address;
        address.element = address.parameter = address.channel = -1;
        xtnd->MAPI_getKA316FromPatch(m_patchFollower->getValue(), base, index, channel, &notPatched, &address,
                                     nullptr);
        if (!notPatched && observerKeyFits(address.element, address.parameter, address.channel)) {
            m_notPatched = false;
            m_converter = address;
        }
    }
    if (!m_notPatched)
        api->MAPI_registerObserver(this, keyOf(m_converter), nullptr);
    TMemSilentHelper silent(silentCounter(), 0);
    process(nullptr, eRefresh, 0);
}

void C48VDial::disconnectMemAPI()
{
    if (!m_notPatched && memAPI())
        memAPI()->MAPI_unregisterObserver(this, keyOf(m_converter));
    m_notPatched = true;
}

void C48VDial::handle_patchInChange(int)
{
    if (!m_patchFollower)
        return;
    disconnectMemAPI();
    connectMemAPI();
}

void C48VDial::process(const quint8* data, int op, quint32)
{
    IMemAPI* api = memAPI();
    if (!memAPIReady() || !api)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(api, this);
        return;
    }
    {
        TMemSilentHelper silent(silentCounter(), 0);
        if (m_notPatched) {
            setRange(0, 0);
        } else {
            setRange(api->MAPI_getIndParamMin(m_converter.element, m_converter.parameter, m_converter.channel, nullptr),
                     api->MAPI_getIndParamMax(m_converter.element, m_converter.parameter, m_converter.channel, nullptr));
        }
    }
    setEnabled(!m_notPatched);
    int value = m_notPatched
        ? 0
        : api->MAPI_getIndParam(m_converter.element, m_converter.parameter, m_converter.channel, false, nullptr);
    switch (op) {
    case eRefresh:
        break;
    case eResetDefault:
        value = api->MAPI_getIndParamDefault(element, parameter, channel, false, nullptr);
        break;
    case ePaste:
        if (QDataStream* stream = streamFromData(data)) {
            const TParamInfoReader record(stream);
            if (record.isValid() && api->MAPI_identicalElements(element, parameter, record.parameter, nullptr))
                value = record.value;
        }
        break;
    case eCopy:
        if (QDataStream* stream = streamFromData(data)) {
            TParamInfo record;
            record.element = m_converter.element;
            record.parameter = m_converter.parameter;
            record.channel = m_converter.channel;
            record.value = value;
            TParamInfoWriter(record, stream);
        }
        return;
    default:
        return;
    }
    TMemSilentHelper silent(silentCounter(), op);
    QDial::setValue(value);
}

int C48VDial::changeMemApiValue()
{
    IMemAPI* api = memAPI();
    // Before the first connection there is no patch to follow.
    if (!api || !m_patchFollower)
        return value();
    if (IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr))
        xtnd->MAPI_setKA316FromPatch(m_patchFollower->getValue(), baseElement(), baseIndex(), channel, value());
    return value();
}

bool C48VDial::event(QEvent* e)
{
    if (e->type() == QEvent::Polish) {
        const bool result = CDial::event(e);
        emit enabledUpdate(isEnabled());
        return result;
    }
    return CDial::event(e);
}

void C48VDial::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange)
        emit enabledUpdate(isEnabled());
    CDial::changeEvent(e);
}
