#include "mixwidgets/controls/c48v.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapixtnd.h"
#include "parambind/observerkey.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tobserverproxy.h"
#include "parambind/tparaminfo.h"
#include "platform/deskutil/nsutilities.h"

namespace {
constexpr const char* kPatchSlot = "1handle_patchInChange(int)";

quint32 keyOf(const IMemAPI::TSingleBaseAddress& a)
{
    return observerKey(static_cast<quint32>(a.element), static_cast<quint32>(a.parameter),
                       static_cast<quint32>(a.channel));
}
} // namespace

C48V::C48V(QWidget* parent, const char* name)
    : COnOffButton(parent, name)
{
    m_converter.element = m_converter.parameter = m_converter.channel = -1;
}

C48V::~C48V()
{
    if (!m_notPatched && memAPI())
        memAPI()->MAPI_unregisterObserver(this, keyOf(m_converter));
}

void C48V::setXtraInfo(const QString& text)
{
    if (text != m_xtraInfo)
        m_xtraInfo = text;
}

void C48V::parseXtraInfo()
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

short C48V::baseElement()
{
    parseXtraInfo();
    return m_baseElement;
}

short C48V::baseIndex()
{
    parseXtraInfo();
    return m_baseIndex;
}

void C48V::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    if (!m_patchFollower) {
        // Any change of a converter port assignment, the host id or the
        // channel's patch binds the button again.
        for (int port = 0; port < 16; ++port)
            CSimpleNotifier::Create(*api, this, QString::asprintf("%02XkSetupKA316/kKA316Port", port), port, kPatchSlot);
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kKA316Host/kKA316HostID"), 0, kPatchSlot);
        const QString patch = (element == kInsertInElement || element == kInsertOutElement)
            ? QStringLiteral("FEkPatchInInsertInput/kPatchIn;24FEkPatchOutInsertInput/kPatchIn")
            : QStringLiteral("FEkPatchInInput/kPatchIn");
        m_patchFollower = CSimpleNotifier::Create(*api, this, patch, channel, kPatchSlot);
    }
    m_notPatched = true;
    m_converter.element = m_converter.parameter = m_converter.channel = -1;
    IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
    const short base = baseElement();
    const short index = baseIndex();
    // Without the extended interface or with an untranslatable parameter the
    // button stays not patched.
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

void C48V::disconnectMemAPI()
{
    if (!m_notPatched && memAPI())
        memAPI()->MAPI_unregisterObserver(this, keyOf(m_converter));
    m_notPatched = true;
}

void C48V::handle_patchInChange(int)
{
    if (!m_patchFollower)
        return;
    disconnectMemAPI();
    connectMemAPI();
}

void C48V::process(const quint8* data, int op, quint32)
{
    IMemAPI* api = memAPI();
    if (!memAPIReady() || !api)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(api, this);
        return;
    }
    // Not patched: there is no converter parameter to read.
    int value = m_notPatched
        ? 0
        : api->MAPI_getIndParam(m_converter.element, m_converter.parameter, m_converter.channel, false, nullptr);
    const bool enable = !m_notPatched;
    if (isEnabled() != enable) {
        setEnabled(enable);
        updateErasePixmap();
    }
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
    bool on = value != 0;
    if (invertedLogic())
        on = !on;
    handleProcessChange(op, on, false);
}

void C48V::handleStateChanged(int state)
{
    IMemAPI* api = memAPI();
    if (!NS_Utilities::mainThreadRunning() || !api)
        return;
    const int onValue = boolClipValue() != 0 ? boolClipValue() : 1;
    int value = state == 2 ? onValue : 0;
    if (invertedLogic())
        value = value != 0 ? 0 : onValue;
    // Only a bound converter parameter is written.
    if (memAPIReady() && !isSilent() && !m_notPatched)
        api->MAPI_setIndParam(m_converter.element, m_converter.parameter, m_converter.channel, value,
                              api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    updateErasePixmap();
}
