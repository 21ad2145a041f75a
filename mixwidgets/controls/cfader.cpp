/*
 * Binds a slider to a console parameter and keeps the two in step. Values arrive through process,
 * which on the GUI thread sets them with the silent counter raised. Each value change runs
 * valueChange: it writes the value back, sends a display text to any connected listener and asks
 * for a repaint. Positions map to values through the memory API's fader law when that law is
 * connected and ready, and linearly otherwise, with optional flipping. The look is a groove pixmap
 * plus one row of a thumb strip, drawn at paint time unless updateErasePixmap has supplied a
 * background.
 */
#include "mixwidgets/controls/cfader.h"

#include "mixwidgets/controls/boundcontrol.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tobserverproxy.h"
#include "platform/deskutil/nsutilities.h"

#include <QEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdlib>

CFader::CFader(QWidget* parent, const char*) : CSlider(0, 1023, 10, 0, Qt::Vertical, parent, nullptr)
{
    setFocusPolicy(Qt::WheelFocus);
}

CFader::~CFader()
{
    leaveOwnKey();
}

QString CFader::namedAddress() const { return TMemProxy::namedAddress(); }
bool CFader::isUndoEnable() const { return TMemProxy::isUndoEnable(); }
int CFader::numDefaultKind() const { return TMemProxy::numDefaultKind(); }
void CFader::setNamedAddress(const QString& text) { TMemProxy::setNamedAddress(text); }
void CFader::setUndoEnable(bool enable) { TMemProxy::setUndoEnable(enable); }
void CFader::setNumDefaultKind(int kind) { TMemProxy::setNumDefaultKind(kind); }

// Returns early when unconnected or unreachable; otherwise registration runs with the silent
// counter one higher, restored right after.
void CFader::connectMemAPI()
{
    if (!isConnected() || !NS_Controls::canReach(*this))
        return;
    ++silentCounter();
    memAPI()->MAPI_registerObserver(this, proxyKey(), nullptr);
    --silentCounter();
}

// Mirrors a value inside [low, high] when flipping is on. For an all-negative range, low -10 and
// high 0 give v -3 → 3 - 10 = -7. A range crossing zero simply negates. Otherwise low 0 and high
// 100 give v 30 → 70.
int CFader::applyFlipedTransformation(int v, int low, int high) const
{
    if (!m_flipValues)
        return v;
    if (high <= 0)
        return -v - std::abs(high - low);
    if (low < 0)
        return -v;
    return high - v;
}

bool CFader::lawApplies() const
{
    return memAPI() && isConnected() && memAPIReady();
}

// The law is asked for the position with the out value preset to the track length, and a zero
// answer counts as success. Its linear position is then flipped within [0, length], so with length
// 200 an answer of 50 becomes 150. Any failure falls back to the linear mapping.
int CFader::positionFromValue(int v) const
{
    if (lawApplies()) {
        const int length = available();
        int position = length;
        if (memAPI()->MAPI_faderConvertNonLinearToLinear(position, element, parameter, v) == 0)
            return applyFlipedTransformation(position, 0, length);
    }
    return linearPosition(v);
}

// The inverse of positionFromValue: the position is flipped first and then handed to the law.
int CFader::valueFromPosition(int p) const
{
    if (lawApplies()) {
        const int length = available();
        int v = length;
        if (memAPI()->MAPI_faderConvertLinearToNonLinear(v, element, parameter,
                                                         applyFlipedTransformation(p, 0, length))
            == 0)
            return v;
    }
    return linearValue(p);
}

// The thumb image holds m_rows frames stacked vertically, and the handle is one frame, so a 40×300
// image with 3 rows gives a 40×100 handle. It sits at handlePosition along the slide and at 0
// across it.
QRect CFader::sliderRect() const
{
    if (m_thumb.isNull() || m_rows < 1)
        return CSlider::sliderRect();
    const QSize thumb = m_thumb.deviceIndependentSize().toSize();
    const QSize handle(thumb.width(), thumb.height() / m_rows);
    if (orientation() == Qt::Vertical)
        return QRect(QPoint(0, handlePosition()), handle);
    return QRect(QPoint(handlePosition(), 0), handle);
}

int CFader::getSlideLength() const
{
    if (m_thumb.isNull() || m_rows < 1)
        return CSlider::getSlideLength();
    const QRect r = sliderRect();
    return orientation() == Qt::Vertical ? r.height() : r.width();
}

int CFader::getSlideThickness() const
{
    if (m_thumb.isNull() || m_rows < 1)
        return CSlider::getSlideThickness();
    const QRect r = sliderRect();
    return orientation() == Qt::Vertical ? r.width() : r.height();
}

// Polishes first so that the handle size read comes after polishing. The hint is four handle
// lengths along the slide.
QSize CFader::sizeHint() const
{
    ensurePolished();
    const QRect r = sliderRect();
    return orientation() == Qt::Vertical ? QSize(r.width(), r.height() * 4) : QSize(r.width() * 4, r.height());
}

void CFader::process(const quint8* data, int op, quint32)
{
    IMemAPI* api = memAPI();
    if (!isConnected() || !api || !memAPIReady())
        return;
    // Off the main thread the widget is not touched; the event is handed to MAPI_postObserverEvent
    // instead.
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(api, this);
        return;
    }
    int v = 0;
    if (!NS_Controls::refreshRangeAndValue(*this, *api, data, op, v))
        return;
    // The silent helper lives only for the scope of setValue.
    TMemSilentHelper silent(silentCounter(), op);
    setValue(v);
}

void CFader::valueChange()
{
    // Order matters: the base change comes first, then the write-back, the text and the repaint
    // request.
    CSlider::valueChange();
    NS_Controls::writeValue(*this, value());
    // The text is worked out only for someone who shows it.
    if (isSignalConnected(QMetaMethod::fromSignal(&CFader::textualValueChange))) {
        // While signals are blocked the text is retried once after 50 ms. emit_textualValueChange
        // checks again, so if they are still blocked nothing is sent.
        if (signalsBlocked())
            QTimer::singleShot(50, this, &CFader::emit_textualValueChange);
        else
            emit_textualValueChange();
    }
    renderLook();
}

void CFader::emit_textualValueChange()
{
    if (signalsBlocked() || !isSignalConnected(QMetaMethod::fromSignal(&CFader::textualValueChange)))
        return;
    QString text;
    if (NS_Controls::canReach(*this))
        text = NS_Controls::displayText(*this, m_tableId, value(), nullptr, 0, 0, 0);
    else
        text = QString::number(value());
    emit textualValueChange(text);
}

// The number is turned into a parameter index through m_tableId. The undo state is saved before
// setValue changes anything.
void CFader::acceptNum(double number)
{
    if (!NS_Controls::canReach(*this))
        return;
    const int v = memAPI()->MAPI_getIndFloatParam(m_tableId, static_cast<float>(number), 0);
    if (isUndoEnable())
        memAPI()->MAPI_save4undo(this);
    setValue(v);
}

void CFader::setThumbImage(const QPixmap& thumb)
{
    m_thumb = thumb;
    updateGeometry();
    renderLook();
}

void CFader::setFlipValues(bool on)
{
    m_flipValues = on;
    rangeChange();
}

void CFader::setnSubImages(int rows)
{
    // Clamped to 1..31, so 0 becomes 1 and 40 becomes 31.
    m_rows = qBound(1, rows, 31);
    renderLook();
}

void CFader::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    renderLook();
}

void CFader::useDisabledImage(bool on)
{
    if (on == m_useDisabledImage)
        return;
    m_useDisabledImage = on;
    renderLook();
}

int CFader::thumbRow() const
{
    // A disabled fader, or one forced to its disabled image, uses the last strip row; with 3 rows
    // that is row 2. Otherwise row 0 is used.
    return (!isEnabled() || m_useDisabledImage) ? m_rows - 1 : 0;
}

// A given pixmap stays on screen until renderLook clears m_givenBackground.
void CFader::updateErasePixmap(QPixmap* pixmap)
{
    if (pixmap) {
        m_background = *pixmap;
        m_givenBackground = true;
        update();
        return;
    }
    renderLook();
}

QPixmap CFader::backgroundPixmap() const
{
    if (m_givenBackground)
        return m_background;
    // A widget with no area yields a null pixmap; otherwise the look is drawn at the screen's
    // pixel ratio.
    if (width() <= 0 || height() <= 0)
        return QPixmap();
    const qreal dpr = devicePixelRatioF();
    QPixmap look((QSizeF(size()) * dpr).toSize());
    look.setDevicePixelRatio(dpr);
    look.fill(Qt::transparent);
    QPainter painter(&look);
    drawLook(painter);
    return look;
}

void CFader::renderLook()
{
    // The look is drawn when the fader is painted: a burst of changes
    // between two paints draws it once, straight into the window.
    m_givenBackground = false;
    update();
}

void CFader::drawLook(QPainter& painter) const
{
    // Without a groove of its own the parent's background shows through.
    if (m_pixmap.isNull() && !parentWidget())
        painter.fillRect(rect(), palette().window().color());
    if (!m_pixmap.isNull())
        painter.drawPixmap(0, 0, m_pixmap);
    if (!m_thumb.isNull()) {
        const QPoint at = orientation() == Qt::Vertical ? QPoint(0, handlePosition()) : QPoint(handlePosition(), 0);
        // The strip is cut into a 1×m_rows grid, and cell (0, thumbRow) is drawn at the handle's
        // place.
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, thumbRow()), m_thumb, QSize(1, m_rows), &at);
    } else {
        painter.fillRect(sliderRect(), palette().button());
    }
}

bool CFader::event(QEvent* e)
{
    // After polishing, the look is redrawn and the text sent once, so a listener that is already
    // connected gets an initial text.
    if (e->type() == QEvent::Polish) {
        const bool result = CSlider::event(e);
        renderLook();
        emit_textualValueChange();
        return result;
    }
    return CSlider::event(e);
}

void CFader::changeEvent(QEvent* e)
{
    CSlider::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        renderLook();
}

void CFader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_givenBackground)
        painter.drawPixmap(0, 0, m_background);
    else
        drawLook(painter);
}

void CFader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click is consumed here: it reaches neither the base slider's handler nor the
    // parent.
    event->accept();
}
