/*
 * Implements the SEL button. connectMemAPI derives the button's own channel value from start,
 * channel and selBaseOffset, registers as an observer, and creates a notifier whose value drives
 * pairModeChanged. process reads the selected-channel value (current, default or pasted) and
 * checks the button when it equals the own channel. handleStateChanged writes the own channel when
 * switched on, and re-checks silently when the button is switched off while still selected.
 * checkBlinkState connects doBlink to the shared blink timer while in pair mode and the partner
 * channel is selected; stopBlinking undoes that and re-renders.
 */
#include "mixwidgets/controls/cselectbutton.h"

#include "mixwidgets/controls/boundcontrol.h"

#include "parambind/csimplenotifier.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tobserverproxy.h"
#include "parambind/tparaminfo.h"
#include "platform/deskutil/nsutilities.h"

#include <QTimer>

const char* const CSelectButton::kPairAddress =
    "FEkInputPair/kPair;18FEkMixPair/kPair;08FEkMatrixPair/kPair;04FEkStereoPair/kPair";

CSelectButton::CSelectButton(QWidget* parent, const char* name)
    : COnOffButton(parent, name)
{
}

CSelectButton::~CSelectButton()
{
    // If the notifier is already gone, the QPointer yields null and the delete does nothing.
    delete m_pairFollower.data();
}

void CSelectButton::setselBaseOffset(uint offset)
{
    // Narrowed to 16 bits: an offset of 70000 is stored as 4464.
    m_selBaseOffset = static_cast<quint16>(offset);
}

int CSelectButton::selectedValue() const
{
    return memAPI()->MAPI_getIndParam(element, parameter, 0, false, nullptr);
}

void CSelectButton::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api || !memAPIReady())
        return;
    // The silent scope lasts to the end of the method, so the closing refresh is silent too.
    TMemSilentHelper silent(silentCounter(), 0);
    if (isConnected()) {
        // For example, start 16, channel 3 and offset 0 give 19; channel is then zeroed once
        // folded in.
        m_ownChannel = static_cast<quint16>(start + channel + m_selBaseOffset);
        channel = 0;
        api->MAPI_registerObserver(this, proxyKey(), nullptr);
        if (!m_pairFollower)
            m_pairFollower = CSimpleNotifier::Create(*api, this, QString::fromLatin1(kPairAddress), m_ownChannel,
                                                     "1pairModeChanged(int)");
        // m_pairMode starts at -1, so this first call always sets the mode and runs
        // checkBlinkState. A notifier that failed to be created counts as mode 0.
        pairModeChanged(m_pairFollower ? m_pairFollower->getValue() : 0);
    }
    process(nullptr, eRefresh, 0);
}

void CSelectButton::disconnectMemAPI()
{
    delete m_pairFollower.data();
    m_pairFollower = nullptr;
    // The notifier goes first. Unregistering needs a live connection and a reachable API, but the
    // connected flag is cleared either way.
    if (isConnected() && NS_Controls::canReach(*this))
        memAPI()->MAPI_unregisterObserver(this, proxyKey());
    setConnected(false);
}

void CSelectButton::process(const quint8* data, int op, quint32)
{
    IMemAPI* api = memAPI();
    if (!memAPIReady() || !api)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        // Off the main thread the work is posted back as an observer event instead of touching the
        // widget.
        MAPI_postObserverEvent(api, this);
        return;
    }
    int selected = selectedValue();
    switch (op) {
    case eRefresh:
        break;
    case eResetDefault:
        selected = api->MAPI_getIndParamDefault(element, parameter, 0, false, nullptr);
        break;
    case ePaste:
        if (QDataStream* stream = streamFromData(data)) {
            const TParamInfoReader record(stream);
            // A paste is taken only from a valid record whose parameter is identical to this
            // button's.
            if (record.isValid() && api->MAPI_identicalElements(element, parameter, record.parameter, nullptr))
                selected = record.value;
        }
        break;
    case eCopy:
        if (QDataStream* stream = streamFromData(data))
            TParamInfoWriter(*this, selected, stream, -1);
        return;
    default:
        return;
    }
    checkBlinkState();
    TMemSilentHelper silent(silentCounter(), op);
    // With own channel 19, only a selection of 19 checks the button. setChecked is called only on
    // a real change.
    const bool on = selected == m_ownChannel;
    if (isChecked() != on)
        setChecked(on);
    updateErasePixmap();
}

void CSelectButton::handleStateChanged(int state)
{
    IMemAPI* api = memAPI();
    if (!NS_Utilities::mainThreadRunning() || !api)
        return;
    // The clicked flag is cleared during the handling and then restored to what setClicked(false)
    // returned.
    const bool wasClicked = setClicked(false);
    if (memAPIReady()) {
        const int selected = selectedValue();
        if (state == 2 && !isSilent()) {
            // A silent state 2, such as the one caused by process, writes nothing.
            api->MAPI_setIndParam(element, parameter, 0, m_ownChannel, api->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
        } else if (state != 2 && selected == m_ownChannel && !isChecked()) {
            // A click never deselects the selected channel; switching back
            // on writes nothing.
            TMemSilentHelper silent(silentCounter(), 0);
            setChecked(true);
        }
    }
    setClicked(wasClicked);
    updateErasePixmap();
    update();
}

void CSelectButton::pairModeChanged(int value)
{
    // Any nonzero value means pair mode, so 5 and 1 are the same; an unchanged mode returns early.
    const int mode = value != 0 ? 1 : 0;
    if (mode == m_pairMode)
        return;
    m_pairMode = mode;
    checkBlinkState();
}

void CSelectButton::checkBlinkState()
{
    IMemAPI* api = memAPI();
    if (pairMode() && api && memAPIReady() && m_ownChannel != kNoChannel) {
        const int selected = selectedValue();
        // Clearing bit 0 pairs even and odd channels. With own channel 6, selection 7 blinks,
        // while 6 and 8 do not.
        if (selected != m_ownChannel && (selected & ~1) == (m_ownChannel & ~1)) {
            if (!m_blinking) {
                m_blinking = true;
                // The connection is made only when blinking starts, and UniqueConnection keeps it
                // single.
                if (QTimer* timer = api->MAPI_blinkingTimer(nullptr, nullptr))
                    connect(timer, &QTimer::timeout, this, &CSelectButton::doBlink, Qt::UniqueConnection);
            }
            return;
        }
    }
    stopBlinking();
}

void CSelectButton::stopBlinking()
{
    if (!m_blinking)
        return;
    m_blinking = false;
    if (IMemAPI* api = memAPI()) {
        if (QTimer* timer = api->MAPI_blinkingTimer(nullptr, nullptr))
            disconnect(timer, &QTimer::timeout, this, &CSelectButton::doBlink);
    }
    // Re-rendered in every case, so no blinking face stays behind.
    doBlink();
}

void CSelectButton::doBlink()
{
    // Timer ticks off the main thread are dropped.
    if (!NS_Utilities::mainThreadRunning())
        return;
    updateErasePixmap();
    update();
}
