/*
 * The converter-gain dial uses the same bind and rebind flow as the phantom-power button through
 * TConverterPatch. In addition, process sets the dial's range from the converter parameter's
 * limits, or 0 to 0 when unpatched, before it shows the patch's value. User changes leave through
 * changeMemApiValue to the extended interface rather than through an ordinary parameter write. The
 * enabled state is reported through enabledUpdate both at polish time and on every enable change.
 */
#include "mixwidgets/controls/c48vdial.h"

#include "parambind/imemapixtnd.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tobserverproxy.h"
#include "parambind/tparaminfo.h"
#include "platform/deskutil/nsutilities.h"

#include <QEvent>

C48VDial::C48VDial(QWidget* parent)
    : CDial(parent, nullptr)
{
}

C48VDial::~C48VDial()
{
    m_patch.unbind(memAPI(), this);
}

void C48VDial::setXtraInfo(const QString& text)
{
    m_patch.setXtraInfo(text);
}

void C48VDial::setNamedAddress(const QString& text)
{
    // Setting an address enables the dial before the base class takes the address; a later process
    // disables it again while the patch names no converter port.
    setEnabled(true);
    CDial::setNamedAddress(text);
}

void C48VDial::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    m_patch.bind(*api, this, this, element, channel);
    TMemSilentHelper silent(silentCounter(), 0);
    process(nullptr, eRefresh, 0);
}

void C48VDial::disconnectMemAPI()
{
    m_patch.unbind(memAPI(), this);
}

void C48VDial::handle_patchInChange(int)
{
    if (!m_patch.hasFollower())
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
        if (!m_patch.isPatched()) {
            // The range 0 to 0 pins the dial to its one value while nothing is patched.
            setRange(0, 0);
        } else {
            setRange(api->MAPI_getIndParamMin(m_patch.converter().element, m_patch.converter().parameter, m_patch.converter().channel, nullptr),
                     api->MAPI_getIndParamMax(m_patch.converter().element, m_patch.converter().parameter, m_patch.converter().channel, nullptr));
        }
    }
    // Enablement follows the patch, so only a patched dial takes input.
    setEnabled(m_patch.isPatched());
    int value = m_patch.value(*api);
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
        if (QDataStream* stream = streamFromData(data))
            m_patch.writeCopy(*stream, value);
        // Copy only streams the value; the dial keeps its position.
        return;
    default:
        return;
    }
    TMemSilentHelper silent(silentCounter(), op);
    // Each operation not handled above has already returned, so only refresh, reset and paste
    // reach this point.
    QDial::setValue(value);
}

int C48VDial::changeMemApiValue()
{
    IMemAPI* api = memAPI();
    // Before the first connection there is no patch to follow.
    if (!api || !m_patch.hasFollower())
        return value();
    // The write passes the patch source together with the base element and parameter of the extra
    // information; without the extended interface nothing is written, but the current value is
    // still returned.
    if (IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr))
        xtnd->MAPI_setKA316FromPatch(m_patch.patchSource(), baseElement(), baseIndex(), channel, value());
    return value();
}

bool C48VDial::event(QEvent* e)
{
    if (e->type() == QEvent::Polish) {
        // The base class handles the polish first, so the signal reports the enabled state that
        // polish left.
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
