/*
 * Finds and watches the converter parameter that a channel's patch reaches. bind creates notifiers
 * once, on the sixteen converter port assignments, the host id and the channel's patch; all of
 * them call the owner's handle_patchInChange(int). bind then resolves the extra-information name
 * to a base element and parameter. It asks the extended interface which converter address the
 * current patch source maps to, and registers the proxy there. bind overwrites the stored address
 * without unregistering it, so unbind with the same proxy must come first to remove the earlier
 * registration.
 */
#include "mixwidgets/controls/tconverterpatch.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapixtnd.h"
#include "parambind/observerkey.h"
#include "parambind/tparaminfo.h"

namespace {
// The string form the toolkit connects slots by, in which the leading 1 marks a slot.
constexpr const char* kPatchSlot = "1handle_patchInChange(int)";

// Packs an address into the observer key, so that registering and unregistering name the same
// parameter.
quint32 keyOf(const IMemAPI::TSingleBaseAddress& a)
{
    return observerKey(static_cast<quint32>(a.element), static_cast<quint32>(a.parameter),
                       static_cast<quint32>(a.channel));
}

void clear(IMemAPI::TSingleBaseAddress& a)
{
    // -1 in every field marks an address as unset.
    a.element = a.parameter = a.channel = -1;
}
} // namespace

TConverterPatch::TConverterPatch()
{
    clear(m_converter);
}

void TConverterPatch::parseXtraInfo(IMemAPI* api)
{
    // After a translation succeeds, the cached numbers are kept; until then every call tries
    // again.
    if (m_baseElement != -1 || !api)
        return;
    const QByteArray text = m_xtraInfo.toLatin1();
    IMemAPI::TSymbolQuery query[2];
    query[0].text = text.constData();
    // An unknown name translates to element 0, which no converter parameter
    // lives in: such a control stays not patched.
    if (api->MAPI_translateSymbolicNames(query) == kOk && query[0].element > 0) {
        m_baseElement = query[0].element;
        m_baseIndex = query[0].parameter;
    }
}

short TConverterPatch::baseElement(IMemAPI* api)
{
    parseXtraInfo(api);
    return m_baseElement;
}

short TConverterPatch::baseIndex(IMemAPI* api)
{
    parseXtraInfo(api);
    return m_baseIndex;
}

int TConverterPatch::patchSource() const
{
    return m_patchFollower ? m_patchFollower->getValue() : 0;
}

void TConverterPatch::bind(IMemAPI& api, QObject* owner, TMemProxyBasic* proxy, short element, short channel)
{
    if (!m_patchFollower) {
        // Any change of a converter port assignment, the host id or the
        // channel's patch binds the control again.
        for (int port = 0; port < 16; ++port)
            CSimpleNotifier::Create(api, owner, QString::asprintf("%02XkSetupKA316/kKA316Port", port), port, kPatchSlot);
        CSimpleNotifier::Create(api, owner, QStringLiteral("00kKA316Host/kKA316HostID"), 0, kPatchSlot);
        // Insert elements follow both insert patch ranges through one notifier; every other
        // element follows the input patch.
        const QString patch = (element == kInsertInElement || element == kInsertOutElement)
            ? QStringLiteral("FEkPatchInInsertInput/kPatchIn;24FEkPatchOutInsertInput/kPatchIn")
            : QStringLiteral("FEkPatchInInput/kPatchIn");
        m_patchFollower = CSimpleNotifier::Create(api, owner, patch, channel, kPatchSlot);
    }
    // Reset first, so any failed lookup below leaves the control not patched with an unset
    // address.
    m_notPatched = true;
    clear(m_converter);
    IMemAPIxtnd* xtnd = api.MAPI_xtndInterface(nullptr);
    const short base = baseElement(&api);
    const short index = baseIndex(&api);
    // Without the extended interface or with an untranslatable parameter the
    // control stays not patched.
    if (xtnd && m_patchFollower && base > 0 && index >= 0) {
        bool notPatched = true;
        IMemAPI::TSingleBaseAddress address;
        clear(address);
        xtnd->MAPI_getKA316FromPatch(m_patchFollower->getValue(), base, index, channel, &notPatched, &address,
                                     nullptr);
        // The address must also fit in an observer key, or it could not be registered.
        if (!notPatched && observerKeyFits(address.element, address.parameter, address.channel)) {
            m_notPatched = false;
            m_converter = address;
        }
    }
    if (!m_notPatched)
        api.MAPI_registerObserver(proxy, keyOf(m_converter), nullptr);
}

void TConverterPatch::unbind(IMemAPI* api, TMemProxyBasic* proxy)
{
    // Only a patched control was registered, so only then is there something to remove.
    if (!m_notPatched && api)
        api->MAPI_unregisterObserver(proxy, keyOf(m_converter));
    m_notPatched = true;
}

int TConverterPatch::value(IMemAPI& api) const
{
    if (!isPatched())
        return 0;
    return api.MAPI_getIndParam(m_converter.element, m_converter.parameter, m_converter.channel, false, nullptr);
}

void TConverterPatch::writeCopy(QDataStream& stream, int value) const
{
    TParamInfo record;
    record.element = m_converter.element;
    record.parameter = m_converter.parameter;
    record.channel = m_converter.channel;
    record.value = value;
    // Writes the converter's address with the given value, not the control's own address.
    TParamInfoWriter(record, &stream);
}
