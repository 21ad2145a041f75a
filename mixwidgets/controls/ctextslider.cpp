/*
 * Shows a bound integer as centred text on a cached pixmap and lets the user change it by vertical
 * drags, clicks, the wheel, keys and a number editor. Every change goes through setValue, which
 * clamps to the range and on a change calls valueChange; that writes the bound parameter unless
 * silent, rebuilds the text, re-renders and emits valueChanged. Parameter changes arrive through
 * process, which refreshes range and value under a silent helper. Text comes from stringForValue,
 * which tries a lookup function, a table, a match label, then printf formatting of the value
 * divided by rangeDiv or the frequency.
 */
#include "mixwidgets/controls/ctextslider.h"

#include "mixwidgets/controls/boundcontrol.h"
#include "mixwidgets/controls/rootobjectofclass.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tobserverproxy.h"
#include "platform/deskutil/nsutilities.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A 16 x 16 arrow cursor: a white triangle with a black outline, ten pixels
// wide at its base and four rows high, in the upper or the lower part.
QCursor arrowCursor(bool up)
{
    QPixmap image(16, 16);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    const QPolygon triangle = up ? QPolygon({QPoint(8, 3), QPoint(13, 7), QPoint(3, 7)})
                                 : QPolygon({QPoint(3, 8), QPoint(13, 8), QPoint(8, 12)});
    painter.drawPolygon(triangle);
    painter.end();
    return QCursor(image);
}

// Whether a format holds exactly one floating-point conversion and nothing
// else that would read an argument (forms give the format as a property).
bool isSingleFloatFormat(const QString& format)
{
    // Each '%' starts a conversion of flags, width and precision that must end in e, E, f, F, g or
    // G; "%%" is skipped. Example: "%0.1f dB" passes, "%5.2f %s" fails at 's', "%d" fails, and
    // text with no conversion fails with a count of 0.
    int conversions = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != QLatin1Char('%'))
            continue;
        ++i;
        if (i < format.size() && format[i] == QLatin1Char('%'))
            continue;
        while (i < format.size() && QStringLiteral("-+ #0").contains(format[i]))
            ++i;
        while (i < format.size() && format[i].isDigit())
            ++i;
        if (i < format.size() && format[i] == QLatin1Char('.')) {
            ++i;
            while (i < format.size() && format[i].isDigit())
                ++i;
        }
        if (i >= format.size() || !QStringLiteral("eEfFgG").contains(format[i]))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

// The unit text as printf would print it.
QString unitText(const QString& unit)
{
    // The unit is appended after asprintf rather than passed through it, so its "%%" must be
    // turned into "%" here.
    QString text = unit;
    text.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return text;
}

} // namespace

CTextSlider::CTextSlider(QWidget* parent, const char*, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // The object has no name.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::WheelFocus);
}

CTextSlider::~CTextSlider() { leaveOwnKey(); }

QString CTextSlider::namedAddress() const { return TMemProxy::namedAddress(); }
bool CTextSlider::isUndoEnable() const { return TMemProxy::isUndoEnable(); }
int CTextSlider::numDefaultKind() const { return TMemProxy::numDefaultKind(); }
void CTextSlider::setNamedAddress(const QString& text) { TMemProxy::setNamedAddress(text); }
void CTextSlider::setUndoEnable(bool enable) { TMemProxy::setUndoEnable(enable); }
void CTextSlider::setNumDefaultKind(int kind) { TMemProxy::setNumDefaultKind(kind); }

void CTextSlider::connectMemAPI()
{
    if (!NS_Controls::canReach(*this))
        return;
    // Registration runs with the silent counter raised, the same counter process raises through
    // TMemSilentHelper.
    ++silentCounter();
    memAPI()->MAPI_registerObserver(this, proxyKey(), nullptr);
    --silentCounter();
}

void CTextSlider::process(const quint8* data, int op, quint32)
{
    IMemAPI* api = memAPI();
    if (!api || !memAPIReady())
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(api, this);
        return;
    }
    int v = 0;
    // The helper yields the value to show; when it returns false the widget is left as it is.
    if (!NS_Controls::refreshRangeAndValue(*this, *api, data, op, v))
        return;
    TMemSilentHelper silent(silentCounter(), op);
    setValue(v);
    // A slider shown before it was bound keeps the text it had then when the
    // parameter holds the value it already shows: give it the value's text.
    const QString text = stringForValue(m_value);
    if (text != m_text) {
        m_text = text;
        render();
        update();
    }
}

void CTextSlider::forceUpdate()
{
    if (!memAPI())
        return;
    // Unlike process, the text is rebuilt and redrawn afterwards even if the value did not change.
    process(nullptr, 0, 0);
    m_text = stringForValue(m_value);
    render();
    update();
}

void CTextSlider::setRange(int minValue, int maxValue)
{
    // An inverted range collapses onto its minimum: (10, 5) becomes 10..10.
    if (maxValue < minValue)
        maxValue = minValue;
    if (minValue == m_min && maxValue == m_max)
        return;
    m_min = minValue;
    m_max = maxValue;
    rangeChange();
    // Re-clamps the current value; a value already inside the new range changes nothing and emits
    // nothing.
    setValue(m_value);
}

void CTextSlider::setValue(int v)
{
    v = qBound(m_min, v, m_max);
    // A value that clamps to the current one causes no write, redraw or signal.
    if (v == m_value)
        return;
    m_value = v;
    valueChange();
}

void CTextSlider::valueChange()
{
    int shown = m_value;
    // The emitted value is the one read back after writing when the parameter is reachable and not
    // silent, otherwise the clamped value.
    if (NS_Controls::canReach(*this) && !isSilent()) {
        NS_Controls::writeValue(*this, m_value);
        shown = NS_Controls::readBack(*this, m_value);
    }
    // Without an API the text stays as setValueText left it.
    if (memAPI())
        m_text = stringForValue(m_value);
    render();
    update();
    emit valueChanged(shown);
}

void CTextSlider::setClickStepping(bool on)
{
    m_clickStepping = on;
    // Tracking lets moves without a button show the arrow cursor; turning stepping off leaves
    // tracking on.
    if (on)
        setMouseTracking(true);
}

void CTextSlider::setValueLabel(const QString& text)
{
    // These label, format and divisor setters do not redraw; the next text built uses them.
    if (text != m_valueLabel)
        m_valueLabel = text;
}

void CTextSlider::setFormatLabel(const QString& text)
{
    if (text != m_formatLabel)
        m_formatLabel = text;
}

void CTextSlider::setMatchLabel(const QString& text)
{
    if (text != m_matchLabel)
        m_matchLabel = text;
}

void CTextSlider::setRangeDiv(int divisor)
{
    if (divisor != m_rangeDiv)
        m_rangeDiv = divisor;
}

double CTextSlider::frequency() const
{
    IMemAPI* api = memAPI();
    return api ? static_cast<double>(api->MAPI_frequency(nullptr)) : 0.0;
}

QString CTextSlider::stringForValue(int v) const
{
    QString text = m_text;
    // A lookup function takes over fully: it gets the current text and the value and the text it
    // leaves is shown.
    if (m_lookup) {
        m_lookup(text, v);
        return text;
    }
    if (!memAPI())
        return text;
    // A null match label disables matching, while an empty but non-null one shows an empty text at
    // the match value.
    const bool match = !m_matchLabel.isNull() && v == m_matchValue;
    if (m_useTableId) {
        const QString table = NS_Controls::displayText(*this, m_tableId, v, nullptr, 0, element, parameter);
        return match ? m_matchLabel : table;
    }
    if (match)
        return m_matchLabel;
    // A divisor below 1 uses frequency(); a zero divisor shows 0. Example: rangeDiv 10, value 125,
    // format "%0.1f", unit " ms" give "12.5 ms".
    const float divisor = m_rangeDiv >= 1 ? static_cast<float>(m_rangeDiv) : static_cast<float>(frequency());
    const float shown = divisor != 0.0f ? static_cast<float>(v) / divisor : 0.0f;
    // The format is the form's: only a single floating-point conversion is
    // handed to printf; anything else shows the number in the default form.
    const QString format = isSingleFloatFormat(m_formatLabel) ? m_formatLabel : QStringLiteral("%0.1f");
    return QString::asprintf(format.toUtf8().constData(), static_cast<double>(shown)) + unitText(m_valueLabel);
}

int CTextSlider::pagedValue(int sign) const
{
    const int s = sign * m_pageStep;
    // Without a sampling frequency the page is counted in plain values.
    const double samplesPerMs = memAPI() ? frequency() / 1000.0 : 0.0;
    // Below 0.1 samples per millisecond the step is plain: page step 10 with no API gives value +
    // 10; at a frequency of 48000 the step goes through timeStep at 48 samples per millisecond.
    if (std::trunc(samplesPerMs * 10) == 0)
        return m_value + s;
    return NS_Utilities::timeStep(m_value, s, samplesPerMs);
}

void CTextSlider::acceptNum(double x)
{
    IMemAPI* api = memAPI();
    if (!api)
        return;
    int v = 0;
    if (m_useTableId) {
        v = api->MAPI_getIndFloatParam(m_tableId, static_cast<float>(x), 0);
    } else {
        // The typed number is scaled by rangeDiv, or by frequency()/1000 when rangeDiv is below 1,
        // and truncated: rangeDiv 10 and 12.57 give 125. Non-finite products are ignored, others
        // are clamped to int and then to the range by setValue.
        const double m = m_rangeDiv >= 1 ? m_rangeDiv : frequency() / 1000.0;
        const double product = std::trunc(x * m);
        if (!std::isfinite(product))
            return;
        v = static_cast<int>(std::clamp<double>(product, INT32_MIN, INT32_MAX));
    }
    setFocus();
    setValue(v);
    render();
}

void CTextSlider::render()
{
    const QSize size = this->size();
    // An empty widget drops the cached pixmap, which paintEvent then finds out of size and renders
    // again.
    if (size.isEmpty()) {
        m_background = QPixmap();
        return;
    }
    // Drawn at the screen's pixel ratio, so that the text stays sharp.
    const qreal dpr = devicePixelRatioF();
    QPixmap look((QSizeF(size) * dpr).toSize());
    look.setDevicePixelRatio(dpr);
    const QRect whole(QPoint(0, 0), size);
    QPainter painter(&look);
    painter.fillRect(whole, palette().brush(backgroundRole()));
    painter.setFont(font());
    // With greyOnDisable a disabled slider draws its text in mid grey instead of the palette's
    // foreground.
    painter.setPen(!isEnabled() && m_greyOnDisable ? QColor(128, 128, 128) : palette().color(foregroundRole()));
    painter.drawText(whole, Qt::AlignCenter, m_text);
    if (hasFocus() && m_enableFocusRect) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = whole;
        option.backgroundColor = palette().color(backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
    painter.end();
    m_background = look;
}

// The rectangle is ignored; the whole widget is repainted at once.
void CTextSlider::repaintScreen(const QRect*) { repaint(); }

bool CTextSlider::event(QEvent* e)
{
    if (e->type() == QEvent::Polish) {
        // The base class polishes first, so the render uses the polished palette and font.
        const bool result = QWidget::event(e);
        if (memAPI())
            m_text = stringForValue(m_value);
        render();
        return result;
    }
    return QWidget::event(e);
}

void CTextSlider::paintEvent(QPaintEvent*)
{
    // The cache is rebuilt when the widget's size or the screen's pixel ratio no longer match it,
    // such as after moving to another screen.
    if (m_background.deviceIndependentSize().toSize() != size()
        || !qFuzzyCompare(m_background.devicePixelRatio(), devicePixelRatioF()))
        render();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

void CTextSlider::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    render();
}

void CTextSlider::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        render();
        update();
    }
}

void CTextSlider::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    render();
    update();
}

void CTextSlider::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    render();
    update();
}

void CTextSlider::setValueFromPoint(int y)
{
    // The distance the pointer moved above the press point, in steps of m_pixelsPerStep pixels, is
    // added to the value held at the press. Example: height 20, press at y 10, drag to y 4: (10 -
    // 4 - 0) / 2 = 3 steps; a range spanning 1000 scales this to 300, one spanning 127..999 to 30;
    // Shift held at the press keeps 3.
    int n = ((height() / 2 - y) - m_pressOffset) / m_pixelsPerStep;
    if (!m_shiftAtPress) {
        const qint64 span = static_cast<qint64>(m_max) - m_min;
        if (span > 999)
            n *= 100;
        else if (span > 126)
            n *= 10;
    }
    // The sum is formed and clamped in 64 bits, so a large base value plus steps cannot overflow
    // int.
    const qint64 target = static_cast<qint64>(m_baseValue) + n;
    setValue(static_cast<int>(std::clamp<qint64>(target, m_min, m_max)));
}

void CTextSlider::mousePressEvent(QMouseEvent* e)
{
    if (m_pressed)
        return;
    const int y = e->position().toPoint().y();
    m_shiftAtPress = (e->modifiers() & Qt::ShiftModifier) != 0;
    m_pressed = true;
    m_baseValue = m_value;
    // The offset makes the press point itself zero steps, so a press alone leaves the value
    // unchanged.
    m_pressOffset = height() / 2 - y;
    m_pressY = y;
    setValueFromPoint(y);
    emit dialPressed();
    m_lastY = y;
}

void CTextSlider::mouseMoveEvent(QMouseEvent* e)
{
    const int y = e->position().toPoint().y();
    if (!m_pressed) {
        // Hovering shows an up arrow over the upper half and a down arrow over the lower half;
        // while dragging, the arrow follows the last movement.
        if (m_clickStepping)
            setCursor(arrowCursor(!(y > height() / 2)));
        return;
    }
    if (!(e->buttons() & Qt::LeftButton) || !m_tracking)
        return;
    if (m_clickStepping) {
        setCursor(arrowCursor(!(y > m_lastY)));
        m_lastY = y;
    }
    setValueFromPoint(y);
    emit dialMoved(m_value);
}

void CTextSlider::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_pressed)
        return;
    const int y = e->position().toPoint().y();
    m_pressed = false;
    setValueFromPoint(y);
    emit dialReleased();
    // A release at the press height counts as a click and steps one line: below the centre
    // (negative offset) down, otherwise up. Example: height 20, click at y 15 gives offset -5 and
    // subtractLine.
    if (m_clickStepping && y == m_pressY) {
        if (m_pressOffset < 0)
            subtractLine();
        else
            addLine();
    }
    m_lastY = 0;
}

void CTextSlider::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!m_editable) {
        QWidget::mouseDoubleClickEvent(e);
        return;
    }
    // The editor is created on the first double click and reports the typed number to acceptNum.
    if (!m_numEdit) {
        m_numEdit = new NS_Utilities::CNumEdit(this);
        connect(m_numEdit, &NS_Utilities::CNumEdit::numberProposed, this, &CTextSlider::acceptNum);
    }
    m_numEdit->doEdit(m_text, m_editFormat.isNull() ? QStringLiteral("%.1f") : m_editFormat);
}

void CTextSlider::wheelEvent(QWheelEvent* e)
{
    // Each 120 angle units, one wheel notch, step the value by one; smaller deltas are truncated
    // to no step. The event is ignored afterwards so it also reaches the parent.
    setValue(m_value + e->angleDelta().y() / 120);
    NS_Controls::focusEditorWindow(this);
    e->ignore();
}

void CTextSlider::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Home:
        setValue(m_min);
        break;
    case Qt::Key_End:
        setValue(m_max);
        break;
    case Qt::Key_Up:
        addLine();
        break;
    case Qt::Key_Down:
        subtractLine();
        break;
    case Qt::Key_PageUp:
        addPage();
        break;
    case Qt::Key_PageDown:
        subtractPage();
        break;
    default:
        // Unhandled keys are ignored so they reach the parent.
        e->ignore();
    }
}
