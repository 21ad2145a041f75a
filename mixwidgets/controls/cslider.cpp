/*
 * Implements the abstract slider. The handle is kept as a pixel position (m_handlePos) together
 * with the value it stands for (m_handleValue). linearPosition and linearValue map between the two
 * through the derived class's flip transformation. Value, range and size changes recompute the
 * position and then call renderLook. A drag moves the handle and sets the value either while
 * moving (tracking) or on release. A press beside the handle of an unbound slider pages with a
 * repeat timer. Wheel steps build up in one accumulator shared by all sliders and reset when
 * another slider receives the wheel. Keys map to single-step, page-step and end actions.
 */
#include "mixwidgets/controls/cslider.h"

#include "mixwidgets/controls/rootobjectofclass.h"
#include "parambind/tmemproxy.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

namespace {
// The wheel accumulator and the slider it belongs to, shared by all sliders
// (GUI thread only).
float s_wheelAccumulator = 0.0f;
// A QPointer, so a destroyed slider reads as null and the next wheel event starts from zero.
QPointer<QObject> s_lastWheelSlider;
} // namespace

CSlider::CSlider(QWidget* parent, const char* name) : QAbstractSlider(parent)
{
    // Defaults: range 0 to 99, line step 1, page step 10, value 0.
    init(0, 99, 1, 10, 0, Qt::Vertical, name);
}

CSlider::CSlider(Qt::Orientation orientation, QWidget* parent, const char* name) : QAbstractSlider(parent)
{
    init(0, 99, 1, 10, 0, orientation, name);
}

CSlider::CSlider(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation, QWidget* parent,
                 const char* name)
    : QAbstractSlider(parent)
{
    init(minValue, maxValue, 1, pageStep, value, orientation, name);
    // m_handleValue starts equal to the value, so the first resize, not valueChange, places the
    // handle.
    m_handleValue = value;
}

CSlider::~CSlider() = default;

void CSlider::init(int minValue, int maxValue, int lineStep, int pageStep, int value, Qt::Orientation orientation,
                   const char* name)
{
    // The derived class's transformation cannot be asked while the base is
    // being built.
    m_inInit = true;
    if (name)
        setObjectName(QString::fromLatin1(name));
    setOrientation(orientation);
    // setRange and setValue run sliderChange, whose position math returns 0 while m_inInit is set.
    setRange(minValue, maxValue);
    setSingleStep(lineStep);
    setPageStep(pageStep);
    setValue(value);
    setFocusPolicy(Qt::ClickFocus);
    if (orientation == Qt::Vertical)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_inInit = false;
}

bool CSlider::isBound() const
{
    // True when the most derived object also inherits TMemProxy.
    return dynamic_cast<const TMemProxy*>(this) != nullptr;
}

void CSlider::setTickmarks(TickSetting setting)
{
    m_tickmarks = setting;
    updateGeometry();
    update();
}

void CSlider::setTickInterval(int interval)
{
    // Negative intervals are stored as 0.
    m_tickInterval = qMax(0, interval);
    update();
}

int CSlider::getSlideLength() const
{
    return style()->pixelMetric(QStyle::PM_SliderLength, nullptr, this);
}

int CSlider::getSlideThickness() const
{
    return style()->pixelMetric(QStyle::PM_SliderThickness, nullptr, this);
}

int CSlider::available() const
{
    const int length = orientation() == Qt::Vertical ? height() : width();
    // Travel is the length minus the handle length: a height of 200 with a 20-pixel handle gives
    // 180. It is never negative.
    return qMax(0, length - getSlideLength());
}

QRect CSlider::sliderRect() const
{
    if (orientation() == Qt::Vertical)
        return QRect(0, m_handlePos, width(), getSlideLength());
    return QRect(m_handlePos, 0, getSlideLength(), height());
}

int CSlider::linearPosition(int value) const
{
    if (m_inInit)
        return 0;
    // The range is computed in 64 bits so that extreme limits cannot overflow.
    const long long range = static_cast<long long>(maximum()) - minimum();
    const int space = available();
    if (range <= 0 || space <= 0)
        return 0;
    const long long flipped = applyFlipedTransformation(value, minimum(), maximum());
    const long long offset = qBound(0LL, flipped - minimum(), range);
    // Rounded to nearest: with a range of 0 to 99, 180 pixels of travel and an unflipped value of
    // 50, (9000 + 49) / 99 gives 91.
    return static_cast<int>((offset * space + range / 2) / range);
}

int CSlider::linearValue(int position) const
{
    if (m_inInit)
        return minimum();
    const long long range = static_cast<long long>(maximum()) - minimum();
    const int space = available();
    // With no range or no travel, every position maps to the flipped minimum.
    if (range <= 0 || space <= 0)
        return applyFlipedTransformation(minimum(), minimum(), maximum());
    const long long p = qBound(0, position, space);
    // The inverse of the example above: position 91 gives 0 + (9009 + 90) / 180 = 50, which is
    // then flipped back.
    const int v = static_cast<int>(minimum() + (p * range + space / 2) / space);
    return applyFlipedTransformation(v, minimum(), maximum());
}

int CSlider::positionFromValue(int value) const
{
    return linearPosition(value);
}

int CSlider::valueFromPosition(int position) const
{
    return linearValue(position);
}

void CSlider::sliderChange(SliderChange change)
{
    if (change == SliderValueChange) {
        // valueChange asks for the new look itself (renderLook); the base
        // class would only repaint once more.
        valueChange();
        return;
    }
    // The position is refreshed before the base class handles the range change.
    if (change == SliderRangeChange)
        rangeChange();
    QAbstractSlider::sliderChange(change);
}

void CSlider::valueChange()
{
    // A drag's own setValue arrives with value equal to m_handleValue, so the pixel position under
    // the pointer is kept rather than snapped to the value's rounded position.
    if (value() != m_handleValue) {
        m_handleValue = value();
        m_handlePos = positionFromValue(value());
    }
    renderLook();
}

void CSlider::rangeChange()
{
    const int position = positionFromValue(value());
    // Re-renders only when the handle actually moves.
    if (position != m_handlePos) {
        m_handlePos = position;
        m_handleValue = value();
        renderLook();
    }
}

void CSlider::resizeEvent(QResizeEvent* event)
{
    QAbstractSlider::resizeEvent(event);
    m_handlePos = positionFromValue(value());
    renderLook();
}

int CSlider::along(const QPoint& point) const
{
    return orientation() == Qt::Vertical ? point.y() : point.x();
}

void CSlider::moveHandle(int position)
{
    // Clamped to the travel. sliderMoved fires only when the value changes; without tracking the
    // value is committed on release.
    position = qBound(0, position, available());
    const int v = valueFromPosition(position);
    m_handlePos = position;
    if (v != m_handleValue) {
        m_handleValue = v;
        emit sliderMoved(v);
        if (hasTracking())
            setValue(v);
    }
    renderLook();
}

void CSlider::stopRepeat()
{
    if (m_repeat)
        m_repeat->stop();
}

void CSlider::repeatTimeout()
{
    // The single-shot timer first fires after 300 ms, then re-arms every 100 ms until stopRepeat
    // runs on release or on the next press.
    if (m_state == PagingUp)
        addStep();
    else if (m_state == PagingDown)
        subtractStep();
    if (m_repeat)
        m_repeat->start(100);
}

void CSlider::mousePressEvent(QMouseEvent* event)
{
    stopRepeat();
    m_state = Idle;
    // Remembered so that a drag pulled too far away can snap back.
    m_valueAtPress = m_handleValue;
    // A right press ends after resetting the state and does not start the alternative display.
    if (event->button() == Qt::RightButton)
        return;
    m_altDisplay = true;
    emit alternativeDisplayBegin();
    // Re-sends the current value (and, for a fader, its text).
    valueChange();
    const QPoint pos = event->position().toPoint();
    const int at = along(pos);
    if (event->button() == Qt::MiddleButton) {
        // The middle button centres the handle on the pointer at once and starts a drag.
        m_clickOffset = getSlideLength() / 2;
        m_state = Dragging;
        moveHandle(at - m_clickOffset);
        emit sliderPressed();
    } else if (sliderRect().contains(pos)) {
        m_state = Dragging;
        // A press on the handle keeps the grab offset, so the handle does not jump.
        m_clickOffset = at - m_handlePos;
        emit sliderPressed();
    } else if (!isBound()) {
        // Beside the handle: page toward the pointer, repeating while held.
        bool before = at < m_handlePos;
        // In a right-to-left horizontal slider the paging direction is reversed.
        if (orientation() == Qt::Horizontal && layoutDirection() == Qt::RightToLeft)
            before = !before;
        m_state = before ? PagingDown : PagingUp;
        if (before)
            subtractStep();
        else
            addStep();
        if (!m_repeat) {
            m_repeat = new QTimer(this);
            m_repeat->setSingleShot(true);
            connect(m_repeat, &QTimer::timeout, this, &CSlider::repeatTimeout);
        }
        m_repeat->start(300);
    }
}

void CSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_state != Dragging)
        return;
    const QPoint pos = event->position().toPoint();
    if (!isBound()) {
        const int distance = style()->pixelMetric(QStyle::PM_MaximumDragDistance, nullptr, this);
        // Beyond PM_MaximumDragDistance outside the widget, an unbound slider returns to its value
        // at press time. A negative distance disables this.
        if (distance >= 0 && !rect().adjusted(-distance, -distance, distance, distance).contains(pos)) {
            moveHandle(positionFromValue(m_valueAtPress));
            return;
        }
    }
    moveHandle(along(pos) - m_clickOffset);
}

void CSlider::mouseReleaseEvent(QMouseEvent*)
{
    stopRepeat();
    if (m_state == Dragging) {
        m_state = Idle;
        // Commits the value from the pixel position, which matters when tracking is off.
        setValue(valueFromPosition(m_handlePos));
        emit sliderReleased();
    } else if (m_state != Idle) {
        m_state = Idle;
    }
    // Only a press that began an alternative display ends one.
    if (m_altDisplay) {
        m_altDisplay = false;
        emit alternativeDisplayEnd();
    }
}

void CSlider::wheelEvent(QWheelEvent* event)
{
    if (!rect().contains(event->position().toPoint())) {
        event->ignore();
        return;
    }
    if (s_lastWheelSlider != this) {
        s_wheelAccumulator = 0.0f;
        s_lastWheelSlider = this;
    }
    int delta = event->angleDelta().y();
    if (delta == 0)
        delta = event->angleDelta().x();
    if (!m_horDir)
        delta = -delta;
    // One 120 notch with steps 1 and 10 moves 10. A delta of 30 gives 2, and a delta of 5
    // truncates to 0.
    const long long n = (static_cast<long long>(delta) * qMax(singleStep(), pageStep())) / 120;
    s_wheelAccumulator += static_cast<float>(n);
    // An event that adds no whole step is ignored, so it can propagate.
    if (s_wheelAccumulator > -1.0f && s_wheelAccumulator < 1.0f) {
        event->ignore();
        return;
    }
    const int whole = static_cast<int>(s_wheelAccumulator);
    // The step is added in flipped space and transformed back, so the wheel follows the displayed
    // direction.
    const int flipped = applyFlipedTransformation(value(), minimum(), maximum());
    setValue(applyFlipedTransformation(flipped + whole, minimum(), maximum()));
    s_wheelAccumulator -= static_cast<float>(whole);
    event->accept();
    NS_Controls::focusEditorWindow(this);
}

void CSlider::keyPressEvent(QKeyEvent* event)
{
    const bool vertical = orientation() == Qt::Vertical;
    switch (event->key()) {
    case Qt::Key_Home:
        // With horDir false, Home goes to the maximum and End to the minimum.
        setValue(m_horDir ? minimum() : maximum());
        break;
    case Qt::Key_End:
        setValue(m_horDir ? maximum() : minimum());
        break;
    case Qt::Key_Left:
        // Arrow keys across the orientation are ignored, so they pass on to the parent.
        if (vertical)
            event->ignore();
        else
            subtractLine();
        break;
    case Qt::Key_Right:
        if (vertical)
            event->ignore();
        else
            addLine();
        break;
    case Qt::Key_Down:
        if (vertical)
            subtractLine();
        else
            event->ignore();
        break;
    case Qt::Key_Up:
        if (vertical)
            addLine();
        else
            event->ignore();
        break;
    case Qt::Key_PageUp:
        addStep();
        break;
    case Qt::Key_PageDown:
        subtractStep();
        break;
    default:
        event->ignore();
        break;
    }
}

void CSlider::addStep() { triggerAction(SliderPageStepAdd); }
void CSlider::subtractStep() { triggerAction(SliderPageStepSub); }
void CSlider::addLine() { triggerAction(SliderSingleStepAdd); }
void CSlider::subtractLine() { triggerAction(SliderSingleStepSub); }

QSize CSlider::sizeHint() const
{
    ensurePolished();
    int thickness = getSlideThickness();
    // Each tick side adds 5 pixels to the thickness; the length hint is 84.
    if (m_tickmarks & Above)
        thickness += 5;
    if (m_tickmarks & Below)
        thickness += 5;
    return orientation() == Qt::Vertical ? QSize(thickness, 84) : QSize(84, thickness);
}

QSize CSlider::minimumSizeHint() const
{
    QSize size = sizeHint();
    // The minimum length along the axis is one handle length.
    if (orientation() == Qt::Vertical)
        size.setHeight(getSlideLength());
    else
        size.setWidth(getSlideLength());
    return size;
}

void CSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A 4-pixel groove is centred across the thickness, with the handle drawn over it.
    const QRect groove = orientation() == Qt::Vertical ? QRect(width() / 2 - 2, 0, 4, height())
                                                       : QRect(0, height() / 2 - 2, width(), 4);
    painter.fillRect(groove, palette().dark());
    painter.fillRect(sliderRect(), palette().button());
}
