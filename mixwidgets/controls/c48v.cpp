/*
 * Drives the phantom-power button from a TConverterPatch. connectMemAPI binds the patch for this
 * control's element and channel and then runs a refresh, and a change of the input patch rebinds
 * by disconnecting and connecting again. process reads the value through the patch, enables the
 * button only while it is patched, and maps the value to the on state. handleStateChanged writes
 * the button's state to the converter address, not to the control's own parameter.
 */
#include "mixwidgets/controls/c48v.h"

#include "parambind/imemapixtnd.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tobserverproxy.h"
#include "parambind/tparaminfo.h"
#include "platform/deskutil/nsutilities.h"

C48V::C48V(QWidget* parent, const char* name)
    : COnOffButton(parent, name)
{
}

C48V::~C48V()
{
    m_patch.unbind(memAPI(), this);
}

void C48V::setXtraInfo(const QString& text)
{
    m_patch.setXtraInfo(text);
}

void C48V::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    m_patch.bind(*api, this, this, element, channel);
    TMemSilentHelper silent(silentCounter(), 0);
    process(nullptr, eRefresh, 0);
}

void C48V::disconnectMemAPI()
{
    m_patch.unbind(memAPI(), this);
}

void C48V::handle_patchInChange(int)
{
    // With no follower the patch has no binding yet, so there is nothing to rebind.
    if (!m_patch.hasFollower())
        return;
    disconnectMemAPI();
    connectMemAPI();
}

void C48V::process(const quint8* data, int op, quint32)
{
    IMemAPI* api = memAPI();
    if (!memAPIReady() || !api)
        return;
    // Off the GUI thread the widget is not touched; the work is handed to MAPI_postObserverEvent
    // instead.
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(api, this);
        return;
    }
    int value = m_patch.value(*api);
    const bool enable = m_patch.isPatched();
    if (isEnabled() != enable) {
        setEnabled(enable);
        updateErasePixmap();
    }
    switch (op) {
    case eRefresh:
        break;
    case eResetDefault:
        // Reset takes the default of the control's own element and parameter, not of the converter
        // address.
        value = api->MAPI_getIndParamDefault(element, parameter, channel, false, nullptr);
        break;
    case ePaste:
        if (QDataStream* stream = streamFromData(data)) {
            const TParamInfoReader record(stream);
            // A pasted record is taken only when the memory API finds its parameter's element
            // identical to this one.
            if (record.isValid() && api->MAPI_identicalElements(element, parameter, record.parameter, nullptr))
                value = record.value;
        }
        break;
    case eCopy:
        if (QDataStream* stream = streamFromData(data))
            m_patch.writeCopy(*stream, value);
        // Copy only streams the current value and returns without changing the button.
        return;
    default:
        return;
    }
    // Any nonzero stored value shows as on, and invertedLogic flips it.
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
    // A zero boolClipValue makes 1 the on value. Example: with boolClipValue 5, checked (state 2)
    // writes 5 and unchecked writes 0; with inverted logic, checked writes 0 and unchecked writes
    // 5.
    const int onValue = boolClipValue() != 0 ? boolClipValue() : 1;
    int value = state == 2 ? onValue : 0;
    if (invertedLogic())
        value = value != 0 ? 0 : onValue;
    // Only a bound converter parameter is written.
    if (memAPIReady() && !isSilent() && m_patch.isPatched())
        api->MAPI_setIndParam(m_patch.converter().element, m_patch.converter().parameter, m_patch.converter().channel, value,
                              api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    updateErasePixmap();
}
