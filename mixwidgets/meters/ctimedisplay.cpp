/*
 * Shows the console time code as text, repainted at a limited rate. process stores the four code
 * bytes in an atomic word and a dirty flag, either on the GUI thread or by posting an observer
 * event from another thread. The memory API's frequent service calls updateIfNeeded, which
 * repaints only when dirty and enough time has passed. paintEvent formats the text. The
 * subscription is held in m_subscribed, refreshed by an 8-second timer, and withdrawn by
 * leaveTimeCode on disconnect or destruction.
 */
#include "mixwidgets/meters/ctimedisplay.h"

#include "parambind/csimplenotifier.h"
#include "parambind/tobserverproxy.h"
#include "platform/deskutil/nsutilities.h"

#include <QPainter>

namespace {
// Followed through a notifier on channel 0; its value arrives in setTimeCodeFormat.
const char* const kFrameRateAddress = "00kSetupTCEventParams/kTCEventFrameRate";
// The widest text there is.
const char* const kWidestText = "00:00:00.00.";
} // namespace

CTimeDisplay::CTimeDisplay(QWidget* parent, const char*) : CBoundGraph(parent, nullptr)
{
    // paintEvent fills the whole rectangle itself, so no background is painted beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_NoSystemBackground);
    setNumDefaultKind(0);
    setUndoEnable(false);
    m_requestTimer.setInterval(kRequestIntervalMs);
    connect(&m_requestTimer, SIGNAL(timeout()), this, SLOT(postTimecodeRequest()));
    // Started here so now() has a running clock even before setClock.
    m_clock.start();
    m_lastPaint = now();
}

CTimeDisplay::~CTimeDisplay()
{
    // First of all: no time code may reach a display being torn down.
    leaveTimeCode();
    delete m_frameRateNotifier;
}

void CTimeDisplay::setClock(std::function<qint64()> clock)
{
    m_now = std::move(clock);
    // Restarts the rate window on the new clock, so the two time bases are never compared.
    m_lastPaint = now();
}

qint64 CTimeDisplay::now() const { return m_now ? m_now() : m_clock.elapsed(); }

int CTimeDisplay::updateFrequency() const
{
    return m_updateFrequency > 0 ? m_updateFrequency : kDefaultUpdateFrequency;
}

void CTimeDisplay::setUpdateFrequency(int frequency) { m_updateFrequency = frequency; }

void CTimeDisplay::setTimeCodeFormat(int format)
{
    if (format == m_timeCodeFormat)
        return;
    m_timeCodeFormat = format;
    // Marks dirty so the next updateIfNeeded redraws with or without the trailing full stop.
    m_dirty.store(1);
}

// ---------------------------------------------------------------------------
// Binding

void CTimeDisplay::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    api->MAPI_signalSlot(SIGNAL(frequentServiceEvent()), this, SLOT(updateIfNeeded()), true);
    // Created once; a second connect keeps the existing notifier.
    if (!m_frameRateNotifier)
        m_frameRateNotifier = CSimpleNotifier::Create(*api, this, QString::fromLatin1(kFrameRateAddress), 0,
                                                      SLOT(setTimeCodeFormat(int)));
    m_requestTimer.start();
    // Subscribes immediately rather than waiting 8 seconds for the first timeout.
    postTimecodeRequest();
}

void CTimeDisplay::disconnectMemAPI()
{
    delete m_frameRateNotifier;
    m_frameRateNotifier = nullptr;
    m_requestTimer.stop();
    leaveTimeCode();
    if (IMemAPI* api = memAPI())
        api->MAPI_signalSlot(SIGNAL(frequentServiceEvent()), this, SLOT(updateIfNeeded()), false);
    CBoundGraph::disconnectMemAPI();
}

void CTimeDisplay::postTimecodeRequest()
{
    IMemAPI* api = memAPI();
    if (!api || !isConnected())
        return;
    api->MAPI_reqTimeCodeCounter(true, this);
    m_subscribed = true;
}

void CTimeDisplay::leaveTimeCode()
{
    IMemAPI* api = memAPI();
    if (!api || !m_subscribed)
        return;
    api->MAPI_reqTimeCodeCounter(false, this);
    m_subscribed = false;
}

// ---------------------------------------------------------------------------
// Time code

void CTimeDisplay::process(const quint8* data, int operation, quint32)
{
    if (data && operation == 0) {
        // High byte first: bytes 01 02 03 0C give 0x0102030C, drawn as "01:02:03.12".
        const quint32 code = quint32(data[0]) << 24 | quint32(data[1]) << 16 | quint32(data[2]) << 8 | data[3];
        // Marks dirty only when the code really changed; equal codes do not repaint.
        if (m_timeCode.exchange(code) != code)
            m_dirty.store(1);
    }
    if (NS_Utilities::mainThreadRunning()) {
        updateIfNeeded();
    } else if (IMemAPI* api = memAPI()) {
        MAPI_postObserverEvent(api, this);
    }
}

void CTimeDisplay::updateIfNeeded()
{
    if (!isVisible())
        return;
    // At 20 per second the window is 1000 / 20 = 50 ms. Above 1000 per second it drops to 0, so
    // any elapsed millisecond passes.
    if (now() - m_lastPaint <= 1000 / updateFrequency())
        return;
    if (m_dirty.load())
        repaint();
    else
        m_lastPaint = now();
}

void CTimeDisplay::paintEvent(QPaintEvent*)
{
    // Cleared before the code is read, so a code stored during this paint marks dirty again.
    m_dirty.store(0);
    const quint32 code = m_timeCode.load();
    const char* format = m_timeCodeFormat == 1 || m_timeCodeFormat == 3 ? "%02d:%02d:%02d.%02d." : "%02d:%02d:%02d.%02d";
    m_text = QString::asprintf(format, int(code >> 24), int((code >> 16) & 0xFF), int((code >> 8) & 0xFF),
                               int(code & 0xFF));
    if (m_baseline == 0)
        sizeHint();
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(5, m_baseline + 7, m_text);
    m_lastPaint = now();
}

QSize CTimeDisplay::sizeHint() const
{
    const QFontMetrics metrics(font());
    // An ascent of 12 gives a baseline of 9 and a hint height of 19.
    m_baseline = metrics.ascent() * 75 / 100;
    return {metrics.boundingRect(QString::fromLatin1(kWidestText)).width() + 4, m_baseline + 10};
}
