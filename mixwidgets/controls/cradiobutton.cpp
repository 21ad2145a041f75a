/*
 * Binds a radio button to one value of a parameter. Every toggle is relayed as stateChanged(2) or
 * stateChanged(0) into handleStateChanged. State 2 writes m_onValue; any other state reads the
 * value back, then checks the button and gives it focus only when the value matches. process turns
 * incoming parameter data into that same call with state 1 or 0, inside a silent scope. The mouse
 * handlers keep m_trackingFlag set from a press until release, or until a click-delay timer fires
 * when a tracking image exists. paintEvent picks its face from that flag and the checked state.
 */
#include "mixwidgets/controls/cradiobutton.h"

#include "mixwidgets/controls/boundcontrol.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tobserverproxy.h"
#include "platform/deskutil/nsutilities.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>

CRadioButton::CRadioButton(QWidget* parent, const char*) : QRadioButton(parent)
{
    // Programmatic setChecked calls emit toggled too, so they also pass through
    // handleStateChanged.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { emit stateChanged(on ? 2 : 0); });
    connect(this, SIGNAL(stateChanged(int)), this, SLOT(handleStateChanged(int)));
    // The button stays out of focus until handleStateChanged finds its value current or a click
    // lands on it.
    setFocusPolicy(Qt::NoFocus);
    setNumDefaultKind(0);
}

CRadioButton::~CRadioButton()
{
    leaveOwnKey();
}

QString CRadioButton::namedAddress() const { return TMemProxy::namedAddress(); }
bool CRadioButton::isUndoEnable() const { return TMemProxy::isUndoEnable(); }
int CRadioButton::numDefaultKind() const { return TMemProxy::numDefaultKind(); }
void CRadioButton::setNamedAddress(const QString& text) { TMemProxy::setNamedAddress(text); }
void CRadioButton::setUndoEnable(bool enable) { TMemProxy::setUndoEnable(enable); }
void CRadioButton::setNumDefaultKind(int kind) { TMemProxy::setNumDefaultKind(kind); }

void CRadioButton::setOffState(const QPixmap& image)
{
    m_off = image;
    if (!image.isNull())
        setFixedSize(image.deviceIndependentSize().toSize());
    update();
}

void CRadioButton::connectMemAPI()
{
    if (!NS_Controls::canReach(*this))
        return;
    // The silent counter is raised only around the registration call.
    ++silentCounter();
    memAPI()->MAPI_registerObserver(this, proxyKey(), nullptr);
    --silentCounter();
}

void CRadioButton::process(const quint8* data, int op, quint32)
{
    // eResetAltDefault is handled exactly as a refresh.
    if (op == eResetAltDefault)
        op = eRefresh;
    int v = 0;
    if (!processValue(data, op, v))
        return;
    // A copy is finished once processValue has run and changes nothing on screen.
    if (op == eCopy)
        return;
    TMemSilentHelper silent(silentCounter(), op);
    // Passing 1 or 0, never 2, makes handleStateChanged read back instead of writing.
    handleStateChanged(v == m_onValue ? 1 : 0);
}

void CRadioButton::handleStateChanged(int state)
{
    // Only toggled(true) produces state 2.
    if (state == 2) {
        NS_Controls::writeValue(*this, m_onValue);
        return;
    }
    // The value decides: the button of the current value is on and takes the
    // focus; the others follow through their exclusive group.
    const int v = NS_Controls::readBack(*this, isChecked() ? m_onValue : m_onValue + 1);
    if (v != m_onValue) {
        setFocusPolicy(Qt::NoFocus);
    } else {
        // setChecked(true) emits toggled, which re-enters here with state 2 and writes m_onValue.
        if (!isChecked())
            setChecked(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    update();
}

bool CRadioButton::hitButton(const QPoint& pos) const
{
    // The whole widget rectangle counts as the button, not just the indicator.
    return rect().contains(pos);
}

void CRadioButton::mousePressEvent(QMouseEvent* event)
{
    // Presses are dropped while tracking, including the click delay after a release.
    if (m_trackingFlag)
        return;
    m_trackingFlag = true;
    QRadioButton::mousePressEvent(event);
}

void CRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    // With a tracking image, the flag is cleared only when the single-shot timer fires
    // m_clickDelay ms later. The timer is created once and restarted on each release.
    if (!m_tracking.isNull()) {
        if (!m_timer) {
            m_timer = new QTimer(this);
            m_timer->setSingleShot(true);
            connect(m_timer, &QTimer::timeout, this, &CRadioButton::clickDelayDone);
        }
        m_timer->start(m_clickDelay);
    } else {
        m_trackingFlag = false;
    }
    if (hitButton(event->position().toPoint())) {
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    }
    QRadioButton::mouseReleaseEvent(event);
}

void CRadioButton::clickDelayDone()
{
    m_trackingFlag = false;
    update();
}

void CRadioButton::focusInEvent(QFocusEvent* event)
{
    QRadioButton::focusInEvent(event);
    // Focus gained by keyboard or other non-mouse means switches the button on.
    if (event->reason() != Qt::MouseFocusReason && !isChecked())
        setChecked(true);
}

void CRadioButton::focusOutEvent(QFocusEvent* event)
{
    QRadioButton::focusOutEvent(event);
    // Tracking ends at once on focus loss; a pending clickDelayDone later only clears it again.
    m_trackingFlag = false;
    update();
}

void CRadioButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The strip is used only with at least three rows: row 2 while tracking, row 0 when checked,
    // row 1 otherwise. A disabled button draws the grey version of the cell.
    if (!m_strip.isNull() && m_rows > 2) {
        const int row = m_trackingFlag ? 2 : (isChecked() ? 0 : 1);
        const QPixmap cell = NS_Utilities::stripCell(m_strip, QPoint(0, row), QSize(1, m_rows));
        if (isEnabled())
            painter.drawPixmap(0, 0, cell);
        else
            painter.drawImage(0, 0, NS_Utilities::applyGreyTransformation(cell));
    } else if (m_trackingFlag && !m_tracking.isNull()) {
        painter.drawPixmap(0, 0, m_tracking);
    } else {
        const QPixmap& image = isChecked() ? m_on : m_off;
        if (image.isNull()) {
            // The painter is ended around the base paint, which opens its own painter on this
            // widget, and reopened for the focus frame.
            painter.end();
            QRadioButton::paintEvent(event);
            painter.begin(this);
        } else {
            painter.drawPixmap(0, 0, image);
        }
    }
    // The focus frame is drawn over whichever face was painted.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect();
        option.backgroundColor = palette().color(QPalette::WindowText);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}
