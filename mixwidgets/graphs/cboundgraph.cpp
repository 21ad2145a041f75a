/*
 * Implements the shared base of the graph widgets. Property accessors forward to the TMemProxy
 * mix-in, followed parameters are kept as keys in m_keys, and reads go to the graph's own element
 * and channel. A derived process calls readyToDraw first, then read and readLimits.
 * CFixedBackgroundGraph renders through repaintScreenPrimitive into m_background and paints only
 * that picture, drawing it again when the size or the pixel ratio no longer matches.
 */
#include "mixwidgets/graphs/cboundgraph.h"

#include "mixwidgets/graphs/devicepixels.h"
#include "parambind/tobserverproxy.h"
#include "platform/deskutil/nsutilities.h"

#include <QPainter>

CBoundGraph::CBoundGraph(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CBoundGraph::~CBoundGraph() { leaveFollowed(); }

QString CBoundGraph::namedAddress() const { return TMemProxy::namedAddress(); }
bool CBoundGraph::isUndoEnable() const { return TMemProxy::isUndoEnable(); }
int CBoundGraph::numDefaultKind() const { return TMemProxy::numDefaultKind(); }
void CBoundGraph::setNamedAddress(const QString& text) { TMemProxy::setNamedAddress(text); }
void CBoundGraph::setUndoEnable(bool enable) { TMemProxy::setUndoEnable(enable); }
void CBoundGraph::setNumDefaultKind(int kind) { TMemProxy::setNumDefaultKind(kind); }

void CBoundGraph::disconnectMemAPI()
{
    // Keys are left only while connected; the flag is cleared either way.
    if (isConnected())
        m_keys.leave(this);
    setConnected(false);
}

void CBoundGraph::follow(int element, int parameter, int channel) { m_keys.enter(this, element, parameter, channel); }

void CBoundGraph::leaveFollowed() { m_keys.leave(this); }

bool CBoundGraph::readyToDraw()
{
    IMemAPI* api = memAPI();
    if (!api || !memAPIReady())
        return false;
    // Off the main thread nothing is read or drawn; a refresh is posted through
    // MAPI_postObserverEvent and the caller stops.
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(api, this);
        return false;
    }
    return true;
}

int CBoundGraph::read(int p) const
{
    // Element and channel come from the named address; the parameter is narrowed to short.
    return memAPI()->MAPI_getIndParam(element, static_cast<short>(p), channel, false, nullptr);
}

void CBoundGraph::readLimits(int p, qint16& low, qint16& high) const
{
    IMemAPI* api = memAPI();
    // Both limits are narrowed to 16 bits to fit the qint16 fields.
    low = static_cast<qint16>(api->MAPI_getIndParamMin(element, static_cast<short>(p), channel, nullptr));
    high = static_cast<qint16>(api->MAPI_getIndParamMax(element, static_cast<short>(p), channel, nullptr));
}

QPixmap CBoundGraph::paletteBackgroundPicture() const { return palette().brush(backgroundRole()).texture(); }

void CFixedBackgroundGraph::updateErasePixmap(QPixmap* image)
{
    // A given picture is taken as it is; paintEvent still draws a new one if its size or ratio
    // differs from the widget's.
    if (image) {
        m_background = *image;
        return;
    }
    drawBackground(devicePixelRatioF());
}

void CFixedBackgroundGraph::drawBackground(qreal ratio)
{
    // An empty widget keeps a null picture.
    if (size().isEmpty()) {
        m_background = QPixmap();
        return;
    }
    // Example: a 100 x 40 widget at ratio 2 gets a 200 x 80 picture that paints as 100 x 40
    // logical pixels.
    QPixmap picture((QSizeF(size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    // The picture starts transparent, so anything repaintScreenPrimitive leaves undrawn shows the
    // widget behind it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    repaintScreenPrimitive(painter);
    m_background = picture;
}

void CFixedBackgroundGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Drawn again for a new size, or for another pixel ratio (another
    // screen, or a picture the widget is rendered into).
    const qreal ratio = NS_DevicePixels::ratio(painter);
    if (m_background.deviceIndependentSize().toSize() != size() || m_background.devicePixelRatio() != ratio)
        drawBackground(ratio);
    painter.drawPixmap(0, 0, m_background);
}
