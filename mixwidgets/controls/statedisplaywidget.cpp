/*
 * Drives a bound lamp widget. connectMemAPI registers the widget as an observer and reads the
 * value once with silentCounter raised. process re-reads the parameter on the main thread, and
 * setValue redraws only on a change. render paints the strip cell picked by pixmapId into a cached
 * background; polish sizes the widget to one cell, and paintEvent re-renders when the size
 * differs. A left press followed by a left release emits clicked with channel plus start.
 */
#include "mixwidgets/controls/statedisplaywidget.h"

#include "mixwidgets/controls/boundcontrol.h"

#include "parambind/tobserverproxy.h"
#include "platform/deskutil/nsutilities.h"

#include <QMouseEvent>
#include <QPainter>

StateDisplayWidget::StateDisplayWidget(QWidget* parent) : QFrame(parent)
{
    setNumDefaultKind(0);
    setUndoEnable(false);
    setFocusPolicy(Qt::ClickFocus);
}

StateDisplayWidget::~StateDisplayWidget() { leaveOwnKey(); }

QString StateDisplayWidget::namedAddress() const { return TMemProxy::namedAddress(); }
bool StateDisplayWidget::isUndoEnable() const { return TMemProxy::isUndoEnable(); }
int StateDisplayWidget::numDefaultKind() const { return TMemProxy::numDefaultKind(); }
void StateDisplayWidget::setNamedAddress(const QString& text) { TMemProxy::setNamedAddress(text); }
void StateDisplayWidget::setUndoEnable(bool enable) { TMemProxy::setUndoEnable(enable); }
void StateDisplayWidget::setNumDefaultKind(int kind) { TMemProxy::setNumDefaultKind(kind); }

void StateDisplayWidget::setnSubImages(int rows) { m_rows = static_cast<quint8>(rows); }

int StateDisplayWidget::pixmapId(int v) const
{
    // With cmpValue 3, the value 3 picks row 1 and every other value picks row 0.
    if (m_booleanLogic)
        v = v == m_cmpValue ? 1 : 0;
    if (v < 0)
        v = 0;
    // Clamped into 0..rows-1; with 4 rows, the value 7 shows row 3.
    if (v > m_rows - 1)
        v = m_rows - 1;
    // When rows is 0, rows-1 is -1, so qMax brings the result back to 0.
    return qMax(0, v);
}

void StateDisplayWidget::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api || !memAPIReady())
        return;
    ++silentCounter();
    api->MAPI_registerObserver(this, proxyKey(), nullptr);
    process(nullptr, 0, 0);
    --silentCounter();
}

void StateDisplayWidget::process(const quint8*, int op, quint32)
{
    IMemAPI* api = memAPI();
    // Only operation 0 causes a re-read.
    if (op != 0 || !api || !memAPIReady())
        return;
    // Off the main thread the read is not done here; an observer event is posted instead, so the
    // read and redraw happen later.
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(api, this);
        return;
    }
    setValue(api->MAPI_getIndParam(element, parameter, channel, false, nullptr));
}

void StateDisplayWidget::setValue(int v)
{
    if (!NS_Utilities::mainThreadRunning() || v == m_value)
        return;
    m_value = v;
    render();
    update();
}

void StateDisplayWidget::setValueFromData(int v)
{
    NS_Controls::writeValue(*this, v);
}

void StateDisplayWidget::render()
{
    if (size().isEmpty()) {
        m_background = QPixmap();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels: a 20x10 widget at ratio 2 gets a 40x20 pixmap, and marking it with
    // ratio 2 makes it paint at 20x10.
    QPixmap look((QSizeF(size()) * dpr).toSize());
    look.setDevicePixelRatio(dpr);
    look.fill(Qt::transparent);
    if (!m_strip.isNull() && m_rows > 0) {
        QPainter painter(&look);
        // Draws column 0, row pixmapId, of a grid that is one cell wide and rows cells high.
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, pixmapId(m_value)), m_strip, QSize(1, m_rows));
    }
    m_background = look;
}

bool StateDisplayWidget::event(QEvent* e)
{
    if (e->type() == QEvent::Polish) {
        const bool result = QFrame::event(e);
        // The widget takes the cell's logical size, whatever the strip's
        // device-pixel ratio.
        const QSize strip = m_strip.deviceIndependentSize().toSize();
        // A 16x64 strip with 4 rows fixes the widget at 16x16; without rows or a strip the size is
        // left alone.
        if (m_rows != 0 && strip.width() > 0)
            setFixedSize(strip.width(), strip.height() / m_rows);
        render();
        return result;
    }
    return QFrame::event(e);
}

void StateDisplayWidget::paintEvent(QPaintEvent*)
{
    // Re-renders when a resize left the cached pixmap at another logical size, including when it
    // is null.
    if (m_background.deviceIndependentSize().toSize() != size())
        render();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

void StateDisplayWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
}

void StateDisplayWidget::mouseReleaseEvent(QMouseEvent* e)
{
    // A release counts only after a left press on this widget.
    if (e->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        emit clicked(channel + start);
    }
}
