/*
 * CDial is a QDial bound to one parameter through TMemProxy. Values from memory arrive in process,
 * which on the GUI thread takes the parameter's range and value and sets them silently. A value
 * change runs emitValueChanges, which writes the dial's value back unless the dial is silent, then
 * emits the value, its display text or picture, and the alternate-mode state. Painting uses either
 * QDial or one cell of a strip image of m_rows frames by m_columns categories, chosen by the
 * value's place in the range. Mouse drags turn global pointer positions into an angle within ±135
 * degrees through trace, and then into a value.
 */
#include "mixwidgets/controls/cdial.h"

#include "mixwidgets/controls/boundcontrol.h"
#include "mixwidgets/controls/rootobjectofclass.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tobserverproxy.h"
#include "platform/deskutil/nsutilities.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxSweep = 2.356194490192345; // 3π/4

double radians(double degrees) { return degrees * kPi / 180.0; }
double degrees(double radians) { return radians * 180.0 / kPi; }

// Segment P1-P2 against P3-P4; the intersection point when they cross.
bool intersect(QPointF p1, QPointF p2, QPointF p3, QPointF p4, QPointF& at)
{
    // a and b place P3 and P4 on either side of the line P1-P2; a product above a small tolerance
    // puts both on one side, so the segments do not cross.
    const double a = (p1.y() - p2.y()) * (p3.x() - p1.x()) + (p2.x() - p1.x()) * (p3.y() - p1.y());
    const double b = (p1.y() - p2.y()) * (p4.x() - p1.x()) + (p2.x() - p1.x()) * (p4.y() - p1.y());
    if (a * b > 1e-6)
        return false;
    const double l = (p3.y() - p4.y()) * (p1.x() - p3.x()) + (p4.x() - p3.x()) * (p1.y() - p3.y());
    const double m = (p3.y() - p4.y()) * (p2.x() - p3.x()) + (p4.x() - p3.x()) * (p2.y() - p3.y());
    // l and m place P1 and P2 against the line P3-P4 in the same way; l equal to m also keeps the
    // division below from dividing by zero.
    if (l * m > 1e-6 || l == m)
        return false;
    // l/(l-m) is the fraction along P1-P2: for l = 2 and m = -6 the crossing lies a quarter of the
    // way from P1.
    at = p1 + (l / (l - m)) * (p2 - p1);
    return true;
}

} // namespace

CDial::CDial(QWidget* parent, const char* name) : QDial(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // A marker range until the first refresh gives the parameter's range.
    setRange(static_cast<int>(0xDEADBEAFu), 0x7EADBEEF);
    setPageStep(10);
    setValue(minimum());
    setWrapping(false);
    setFocusPolicy(Qt::WheelFocus);
}

CDial::~CDial()
{
    leaveOwnKey();
    delete m_tip;
}

QString CDial::namedAddress() const { return TMemProxy::namedAddress(); }
bool CDial::isUndoEnable() const { return TMemProxy::isUndoEnable(); }
int CDial::numDefaultKind() const { return TMemProxy::numDefaultKind(); }
void CDial::setNamedAddress(const QString& text) { TMemProxy::setNamedAddress(text); }
void CDial::setUndoEnable(bool enable) { TMemProxy::setUndoEnable(enable); }
void CDial::setNumDefaultKind(int kind) { TMemProxy::setNumDefaultKind(kind); }

void CDial::connectMemAPI()
{
    if (!NS_Controls::canReach(*this))
        return;
    // The silent counter is raised around registration and the first refresh, so the stored value
    // is shown without a write-back.
    ++silentCounter();
    memAPI()->MAPI_registerObserver(this, proxyKey(), nullptr);
    process(nullptr, 0, 0);
    --silentCounter();
}

int CDial::changeMemApiValue()
{
    NS_Controls::writeValue(*this, value());
    // The dial then reports what memory holds after the write, and when the API cannot be reached
    // it keeps its own value.
    return NS_Controls::readBack(*this, value());
}

void CDial::process(const quint8* data, int op, quint32 extra)
{
    IMemAPI* api = memAPI();
    if (!memAPIReady() || !api)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        // Extra 1 with operation 0 asks for value signals; off the GUI thread the request is
        // counted, so a later main-thread call still emits them.
        if (extra == 1 && op == 0)
            m_deferredEmissions.fetch_add(1);
        MAPI_postObserverEvent(api, this);
        return;
    }
    int v = 0;
    if (!NS_Controls::refreshRangeAndValue(*this, *api, data, op, v))
        return;
    {
        TMemSilentHelper silent(silentCounter(), op);
        // An unchanged value makes setValue emit nothing, so a pending alternate-mode switch or a
        // set m_fxValueTransform forces valueChange to refresh the text and signals.
        if (v == value()) {
            if (m_altChanged || m_fxValueTransform) {
                m_altChanged = false;
                valueChange();
            }
        } else {
            setValue(v);
        }
    }
    const long deferred = m_deferredEmissions.load();
    // One emission covers this call and all counted requests. Only the count that was loaded is
    // subtracted, so requests that another thread counts meanwhile stay for the next call.
    if (extra == 1 || deferred > 0) {
        emitValueChanges(false);
        m_deferredEmissions.fetch_sub(deferred);
    }
}

void CDial::sliderChange(SliderChange change)
{
    // Only value changes on the GUI thread write and emit; the base class is told in every case.
    if (change == SliderValueChange && NS_Utilities::mainThreadRunning())
        emitValueChanges(true);
    QDial::sliderChange(change);
}

void CDial::valueChange()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    emitValueChanges(true);
    QDial::sliderChange(SliderValueChange);
    emit valueChanged(value());
}

void CDial::emitValueChanges(bool write)
{
    if (!NS_Controls::canReach(*this))
        return;
    // A silent or non-writing call reports the dial's own value; otherwise the value is written
    // and the read-back value is reported.
    int v = (isSilent() || !write) ? value() : changeMemApiValue();
    if (signalsBlocked()) {
        // With signals blocked the emission is queued for the event loop, and emitDeferred then
        // tries once more.
        QMetaObject::invokeMethod(this, [this] { emitDeferred(); }, Qt::QueuedConnection);
        return;
    }
    emit memoryAPIValueChange(v);
    // Display tables with an id of 0 or more count from zero, so a negative minimum is taken off:
    // with minimum -10, value -4 is looked up as entry 6.
    if (m_tableId >= 0 && minimum() < 0)
        v -= minimum();
    QString text;
    QPixmap picture;
    if (m_altMode) {
        text = value() == minimum() ? QStringLiteral("OFF") : QStringLiteral("ON");
    } else {
        const int flag = (m_tableId == -3 && maximum() == 5) ? 1 : 0;
        text = NS_Controls::displayText(*this, m_tableId, v, &picture, flag, element, parameter);
    }
    // A picture from the table replaces the text: no text signal is sent and the tip is not
    // updated.
    if (!picture.isNull()) {
        emit pixmapValueChange(picture);
    } else {
        emit textualValueChange(text);
        if (m_tip) {
            m_tip->setText(text);
            const QFontMetrics metrics(m_tip->font());
            // The tip is sized to the text with 2 pixels more in each direction.
            m_tip->resize(metrics.horizontalAdvance(text) + 2, metrics.height() + 2);
        }
    }
    emit altAddressMode(value() == minimum());
    update();
}

void CDial::emitDeferred()
{
    // A dial whose signals stay blocked gets no emission rather than an
    // endless chain of deferred ones.
    if (signalsBlocked())
        return;
    emitValueChanges(false);
}

void CDial::triggerEmitValueChanged(bool write)
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    emitValueChanges(write);
}

void CDial::changeAltAddressMode(bool on)
{
    if (on == m_altMode)
        return;
    m_altMode = on;
    m_altChanged = true;
}

void CDial::handle_changeAltNamedValue(int)
{
    emitValueChanges(false);
    update();
}

void CDial::acceptNum(double number)
{
    if (!NS_Controls::canReach(*this))
        return;
    // The typed number goes through the float conversion of the dial's table and is shifted back
    // by the minimum that emitValueChanges takes off.
    int v = memAPI()->MAPI_getIndFloatParam(m_tableId, static_cast<float>(number), 0);
    if (isUndoEnable())
        memAPI()->MAPI_save4undo(this);
    if (m_tableId >= 0 && minimum() < 0)
        v += minimum();
    setValue(v);
}

int CDial::timeStep(int value, int step, double frequency)
{
    return NS_Utilities::timeStep(value, step, frequency);
}

void CDial::step(int amount)
{
    // Table -7 steps through NS_Utilities::timeStep with the console's frequency instead of plain
    // addition.
    if (m_tableId != -7) {
        // The sum is computed in 64 bits and clamped, so a step past either end stops at the
        // limit: value 95, step 10 and maximum 100 give 100.
        setValue(static_cast<int>(qBound(static_cast<long long>(minimum()), static_cast<long long>(value()) + amount, static_cast<long long>(maximum()))));
        return;
    }
    if (!memAPI())
        return;
    const double f = memAPI()->MAPI_frequency(nullptr);
    setValue(timeStep(value(), amount, f));
}

void CDial::addLine() { step(singleStep()); }
void CDial::subtractLine() { step(-singleStep()); }
void CDial::addPage() { step(pageStep()); }
void CDial::subtractPage() { step(-pageStep()); }

int CDial::currentIndex() const
{
    // A disabled frame in the strip takes one row away from the value frames.
    const int frames = m_disabledIndex >= 0 ? m_rows - 1 : m_rows;
    if (frames <= 0)
        return -1;
    const double range = static_cast<double>(maximum()) - minimum();
    int i = 0;
    // An unpatched parameter has the range 0..0: its one value shows frame 0.
    if (range > 0) {
        // Example: the range 0 to 100 over 10 frames gives 10 values a frame, so value 37 shows
        // frame 3 and value 100 is held to frame 9.
        const float perFrame = static_cast<float>(range) / static_cast<float>(frames);
        const float position = static_cast<float>(static_cast<double>(value()) - minimum()) / perFrame;
        i = position >= static_cast<float>(frames) ? frames - 1 : static_cast<int>(position);
    }
    i = qBound(0, i, frames - 1);
    if (m_inverted)
        i = frames - 1 - i;
    // A disabled frame at row 0 moves every value frame down by one.
    if (m_disabledIndex == 0)
        i += 1;
    return i;
}

int CDial::paintedRow() const
{
    // A disabled dial shows its disabled row when it has one, or nothing when that row lies
    // outside the strip.
    if (!isEnabled() && m_disabledIndex >= 0)
        return m_disabledIndex < m_rows ? m_disabledIndex : -1;
    const int i = currentIndex();
    return (i < 0 || i >= m_rows) ? -1 : i;
}

void CDial::paintEvent(QPaintEvent* event)
{
    if (m_strip.isNull()) {
        QDial::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const int column = qMax(m_column, 0);
    const QSize grid(m_columns, m_rows);
    // A disabled dial with a disabled row draws that row in the current column; one without such a
    // row draws the value's frame from column 0 in grey.
    if (!isEnabled() && m_disabledIndex >= 0) {
        NS_Utilities::drawPartialPixmap(painter, QPoint(column, m_disabledIndex), m_strip, grid, nullptr);
        return;
    }
    const int i = currentIndex();
    if (i < 0 || i >= m_rows)
        return;
    if (!isEnabled()) {
        const QPixmap frame = NS_Utilities::stripCell(m_strip, QPoint(0, i), grid);
        painter.drawImage(0, 0, NS_Utilities::applyGreyTransformation(frame));
        return;
    }
    NS_Utilities::drawPartialPixmap(painter, QPoint(column, i), m_strip, grid, nullptr);
}

void CDial::changeEvent(QEvent* event)
{
    QDial::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

bool CDial::event(QEvent* e)
{
    if (e->type() == QEvent::Polish) {
        const bool result = QDial::event(e);
        if (m_rows > 0 && m_columns > 0 && !m_strip.isNull()) {
            const QSize size = m_strip.deviceIndependentSize().toSize();
            // Each cell is the strip size divided by the grid: a 200 by 600 strip with 2 columns
            // and 6 rows gives a 100 by 100 dial.
            setFixedSize(size.width() / m_columns, size.height() / m_rows);
            if (m_columns == 1)
                m_column = 0;
        }
        return result;
    }
    return QDial::event(e);
}

QSize CDial::sizeHint() const
{
    if (m_strip.isNull())
        return QSize(40, 30);
    return m_strip.deviceIndependentSize().toSize();
}

void CDial::setCombinedImage(const QPixmap& strip)
{
    m_strip = strip;
    NS_Utilities::geometry_change(this);
    updateMask();
}

void CDial::setnSubImages(int rows)
{
    m_rows = rows;
    NS_Utilities::geometry_change(this);
    updateMask();
}

void CDial::setnImageCategories(int columns)
{
    // Only the low three bits are kept, so 9 becomes 1 and at most seven categories exist.
    m_columns = columns & 7;
    NS_Utilities::geometry_change(this);
}

void CDial::setCurrentImage(int column)
{
    if (column < 0 || column >= m_columns)
        return;
    m_column = column;
    update();
}

void CDial::setTransparent(bool on)
{
    m_transparent = on;
    updateMask();
}

void CDial::updateMask()
{
    if (!m_transparent || m_strip.isNull() || m_rows < 1) {
        clearMask();
        return;
    }
    // The mask comes from the first frame only, so every frame shares its outline; for a strip
    // with a higher pixel ratio the mask is scaled down to widget size.
    const QPixmap band = m_strip.copy(0, 0, m_strip.width(), m_strip.height() / m_rows);
    QBitmap mask = band.createHeuristicMask();
    const qreal dpr = m_strip.devicePixelRatio();
    if (dpr != 1.0)
        mask = QBitmap::fromImage(mask.toImage().scaled((QSizeF(mask.size()) / dpr).toSize()));
    setMask(mask);
}

void CDial::setNumberToolTip(bool on)
{
    m_numberToolTip = on;
    if (on) {
        if (!m_tip) {
            // The tip is placed just below the dial in the parent's coordinates and stays hidden
            // until the pointer enters.
            m_tip = new CDialTip(isWindow() ? nullptr : parentWidget());
            QPalette palette = m_tip->palette();
            palette.setColor(QPalette::Window, QColor(255, 255, 60));
            palette.setColor(QPalette::WindowText, Qt::black);
            m_tip->setPalette(palette);
            m_tip->setAutoFillBackground(true);
            m_tip->setAlignment(Qt::AlignCenter);
            m_tip->setGeometry(x(), y() + height(), 0, 0);
            m_tip->hide();
        }
        // The new tip is filled with the current text without writing to memory.
        ++silentCounter();
        emitValueChanges(false);
        --silentCounter();
    } else {
        delete m_tip;
    }
}

void CDial::showEvent(QShowEvent* event)
{
    // Showing the dial refreshes its text and signals silently, writing nothing.
    ++silentCounter();
    emitValueChanges(false);
    --silentCounter();
    QDial::showEvent(event);
}

void CDial::enterEvent(QEnterEvent* event)
{
    if (m_tip) {
        m_tip->show();
        m_tip->raise();
    }
    QDial::enterEvent(event);
}

void CDial::leaveEvent(QEvent* event)
{
    if (m_tip)
        m_tip->hide();
    QDial::leaveEvent(event);
}

double CDial::angleOfValue(int v) const
{
    const double range = static_cast<double>(maximum()) - minimum();
    // An empty range puts the pointer at the -135 degree end stop.
    if (range <= 0)
        return radians(-135);
    // Values map linearly over 270 degrees: for the range 0 to 100, value 50 gives 0 degrees
    // (straight up) and value 0 gives -135.
    return radians((static_cast<double>(v) - minimum()) * 270.0 / range - 135.0);
}

int CDial::valueOfAngle(double a) const
{
    const double range = static_cast<double>(maximum()) - minimum();
    // The angle is in degrees, and the value is rounded to the nearest step: 67.5 degrees in the
    // range 0 to 100 gives 75.
    const double v = minimum() + std::trunc((a + 135.0) * range / 270.0 + 0.5);
    return static_cast<int>(qBound(static_cast<double>(minimum()), v, static_cast<double>(maximum())));
}

double CDial::trace(const QPointF& g)
{
    const QPointF c = m_centre;
    const QPointF a = m_anchor;
    const QPointF t = m_tipPoint;
    const double cross1 = (c.x() - a.x()) * (g.y() - a.y()) - (g.x() - a.x()) * (c.y() - a.y());
    const double cross2 = (c.x() - t.x()) * (g.y() - t.y()) - (g.x() - t.x()) * (c.y() - t.y());
    // swept is the angle around the centre between the last anchor and the pointer, folded into 0
    // to π.
    double swept = std::fabs(std::atan2(a.y() - c.y(), a.x() - c.x()) - std::atan2(g.y() - c.y(), g.x() - c.x()));
    if (swept > kPi)
        swept = 2 * kPi - swept;
    if (cross1 * cross2 < 0) {
        // The pointer crossed the line through the centre and the tip: follow
        // it only as far as the dead zone's edge, never across to the other
        // end stop.
        const double direction = (cross1 < 0 ? m_maxAngle : m_minAngle) + kPi;
        const QPointF b = c + 999.9 * QPointF(std::sin(direction), -std::cos(direction));
        QPointF at;
        m_anchor = intersect(a, g, c, b, at) ? at : g;
    } else {
        m_anchor = g;
        // Moves wider than 3π/4 are dropped as jumps; otherwise the angle moves by the swept
        // amount in the direction that cross1 gives, held within the end stops.
        if (swept <= kMaxSweep) {
            if (cross1 < 0)
                m_angle = std::min(m_angle + swept, m_maxAngle);
            else
                m_angle = std::max(m_angle - swept, m_minAngle);
            // The tip lies one unit from the centre, and only its direction is used by the side
            // tests; angle 0 points up because screen y grows downward.
            m_tipPoint = c + QPointF(std::sin(m_angle), -std::cos(m_angle));
        }
    }
    return degrees(m_angle);
}

void CDial::mousePressEvent(QMouseEvent* event)
{
    // A press is ignored while another is pending, for buttons other than the left one, or with
    // Ctrl or Shift held.
    if (m_pressPending || event->button() != Qt::LeftButton
        || (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        event->ignore();
        return;
    }
    m_pressPending = true;
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // The centre is kept in global coordinates because trace works with global pointer positions.
    m_centre = QPointF(topLeft.x() + width() / 2, topLeft.y() + height() / 2);
    m_angle = angleOfValue(value());
    m_anchor = event->globalPosition();
    m_tipPoint = m_centre + QPointF(std::sin(m_angle), -std::cos(m_angle));
    m_minAngle = radians(-135);
    m_maxAngle = radians(135);
    emit dialPressed();
}

void CDial::mouseMoveEvent(QMouseEvent* event)
{
    const bool left = event->buttons() & Qt::LeftButton;
    if (m_pressPending) {
        m_pressPending = false;
        // The first move after a press starts the drag only while the left button is still down; a
        // release before any move just emits dialReleased.
        if (left) {
            m_dragging = true;
            setValue(valueOfAngle(trace(event->globalPosition())));
            emit dialPressed();
        }
    } else if (m_dragging && left) {
        setValue(valueOfAngle(trace(event->globalPosition())));
        emit dialMoved(value());
    }
}

void CDial::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressPending) {
        m_pressPending = false;
        emit dialReleased();
    } else if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        emit dialReleased();
    }
}

void CDial::wheelEvent(QWheelEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        // Each 120 units of wheel delta is one step, and smaller deltas truncate to no change. The
        // event is ignored even after it is handled, so it still travels on.
        const long long next = static_cast<long long>(value()) + event->angleDelta().y() / 120;
        setValue(static_cast<int>(qBound(static_cast<long long>(minimum()), next, static_cast<long long>(maximum()))));
        NS_Controls::focusEditorWindow(this);
    }
    event->ignore();
}

void CDial::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        // Left and Down step one line down, Up and Right one line up, and the page keys step by
        // pageStep.
        subtractLine();
        break;
    case Qt::Key_Up:
    case Qt::Key_Right:
        addLine();
        break;
    case Qt::Key_PageUp:
        addPage();
        break;
    case Qt::Key_PageDown:
        subtractPage();
        break;
    default:
        QDial::keyPressEvent(event);
        break;
    }
}
