// CCompositeAux: settings, addressing of the sends, layers, layout and
// drawing. The mouse is in ccompositeaux_mouse.cpp.

#include "mixwidgets/graphs/ccompositeaux.h"

#include "mixwidgets/controls/boundcontrol.h"
#include "platform/deskutil/nsutilities.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

CCompositeAux::CCompositeAux(QWidget* parent, const char* name) : CFixedBackgroundGraph(parent, name)
{
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CCompositeAux::~CCompositeAux()
{
    // The sends leave their observers while the composite they report to is
    // still whole.
    qDeleteAll(sends());
}

// Sends are the direct CAuxChild children in child order, and a position indexes this list.
QList<CAuxChild*> CCompositeAux::sends() const { return findChildren<CAuxChild*>(QString(), Qt::FindDirectChildrenOnly); }

// A position out of range gives null.
CAuxChild* CCompositeAux::send(int position) const { return sends().value(position, nullptr); }

// The composite ignores its own notifications; its sends report through valueChange.
void CCompositeAux::process(const quint8*, int, quint32) {}

// ---------------------------------------------------------------------------
// Pictures and settings

const QPixmap& CCompositeAux::barPicture(int state) const
{
    // State 2 (on, post) and any other value, such as -1, use the thumb picture.
    switch (state) {
    case CAuxChild::eOffPost:
        return m_offPost;
    case CAuxChild::eOffPre:
        return m_offPre;
    case CAuxChild::eOnPre:
        return m_onPre;
    default:
        return m_thumb;
    }
}

const QPixmap& CCompositeAux::endPicture(int state) const
{
    // The pre states 1 and 3 use the pre end piece; every other state uses the post one.
    return state == CAuxChild::eOffPre || state == CAuxChild::eOnPre ? m_nailPre : m_nailPost;
}

void CCompositeAux::setSendPicture(QPixmap& slot, const QPixmap& picture)
{
    // Each change lays the sends out again, because the thumb's size sets every send's rect.
    slot = picture;
    requestLayout();
}

void CCompositeAux::setThumbImage(const QPixmap& picture) { setSendPicture(m_thumb, picture); }
void CCompositeAux::setOffPreFader(const QPixmap& picture) { setSendPicture(m_offPre, picture); }
void CCompositeAux::setOnPreFader(const QPixmap& picture) { setSendPicture(m_onPre, picture); }
void CCompositeAux::setOffPostFader(const QPixmap& picture) { setSendPicture(m_offPost, picture); }
void CCompositeAux::setThumbNailPostImage(const QPixmap& picture) { setSendPicture(m_nailPost, picture); }
void CCompositeAux::setThumbNailPreImage(const QPixmap& picture) { setSendPicture(m_nailPre, picture); }

void CCompositeAux::setTableId(int id) { m_tableId = id; }

void CCompositeAux::setPixmap(const QPixmap& picture)
{
    m_pixmap = picture;
    requestUpdate();
}

void CCompositeAux::setNumChildren(int count)
{
    // The count is an 8-bit signed value.
    if (count < 0 || count > 127 || count == m_numChildren)
        return;
    // Every old send is deleted and count new ones are made, so values, fixed flags and bindings
    // start over.
    qDeleteAll(sends());
    m_numChildren = static_cast<qint8>(count);
    for (int i = 0; i < count; ++i)
        new CAuxChild(this);
    // The new sends have no address yet: the next named address addresses
    // them, also when it is the template they had before.
    m_template.clear();
    requestLayout();
}

QList<int> CCompositeAux::parseHeights(const QString& text)
{
    QList<int> heights;
    // Example: "12; x;;30" gives 12, 0, 30: empty parts are skipped and unreadable ones count as
    // 0.
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        heights.append(ok ? v : 0);
    }
    return heights;
}

void CCompositeAux::setHeaderList(const QString& text)
{
    if (text == m_headerList)
        return;
    m_headerList = text;
    m_headerHeights = parseHeights(text);
    requestLayout();
}

void CCompositeAux::setLayerList(const QString& text)
{
    if (text == m_layerList)
        return;
    m_layerList = text;
    m_layerHeights = parseHeights(text);
    requestUpdate();
}

// Layering needs at least two layer heights.
bool CCompositeAux::hasLayering() const { return m_layerHeights.size() >= 2; }

void CCompositeAux::setSeparation(int pixels)
{
    if (pixels < 0 || pixels == m_separation)
        return;
    m_separation = pixels;
    requestLayout();
}

void CCompositeAux::setMargin(int pixels)
{
    if (pixels < 0 || pixels == m_margin)
        return;
    m_margin = pixels;
    requestLayout();
}

void CCompositeAux::setChildIndexStart(int start)
{
    // Only starts from 1 to 127 are taken, and a change takes effect at the next new named
    // address.
    if (start < 1 || start > 127 || start == m_childIndexStart)
        return;
    m_childIndexStart = static_cast<qint8>(start);
}

void CCompositeAux::setHeaderHeight(int pixels)
{
    // Only the low byte is kept: 300 becomes 44.
    const auto low = static_cast<quint8>(pixels & 0xFF);
    if (low == m_headerHeight)
        return;
    m_headerHeight = low;
    requestUpdate();
}

// Sends read the mode at once for their on and pre/post addresses; their named addresses change
// only with the next different template.
void CCompositeAux::setAddrMode(EAddressingMode mode) { m_addrMode = mode; }

// ---------------------------------------------------------------------------
// Addressing and binding

void CCompositeAux::setNamedAddress(const QString& text)
{
    // The same template again is ignored.
    if (text == m_template)
        return;
    m_template = text;
    const QList<CAuxChild*> all = sends();
    auto addressOf = [&](int position) {
        // Matrix mode writes the zero-based index as two hex digits; other modes write the index
        // from m_childIndexStart in decimal. Example: start 1 and position 10 give "0a" in matrix
        // mode and "11" otherwise.
        if (m_addrMode == eMatrix)
            return text.arg(m_childIndexStart + position - 1, 2, 16, QLatin1Char('0'));
        return text.arg(m_childIndexStart + position);
    };
    for (qsizetype n = all.size() - 1; n >= 0; --n)
        all[n]->setNamedAddress(addressOf(static_cast<int>(n)));
    // The composite's own address is the template with 1 outside matrix mode, or the first send's
    // address in matrix mode; in matrix mode with no sends it keeps its old one.
    if (m_addrMode != eMatrix)
        TMemProxy::setNamedAddress(text.arg(1));
    else if (!all.isEmpty())
        TMemProxy::setNamedAddress(addressOf(0));
    parseSymbolicAddress();
}

void CCompositeAux::parseSymbolicAddress() { channel = -2; }

void CCompositeAux::applyConnection(int)
{
    const QList<CAuxChild*> all = sends();
    // Visibility follows the last send's connection, or the composite's own when there are no
    // sends; when unconnected with an empty address, visibility is left as it is.
    const TMemProxy* last = all.isEmpty() ? static_cast<const TMemProxy*>(this) : all.last();
    if (last->isConnected())
        show();
    else if (!namedAddress().isEmpty())
        hide();
}

void CCompositeAux::valueChange(int value, CAuxChild* child)
{
    // Text is built only for a clicked send outside the label area, and it is emitted only when
    // the changed send is that one; every change schedules a repaint.
    if (!signalsBlocked() && m_clicked && !m_labelHit && memAPI()) {
        const QString text = NS_Controls::displayText(*m_clicked, m_tableId, value, nullptr, 0, m_clicked->element,
                                                      m_clicked->parameter);
        if (child == m_clicked)
            emit textualValueChange(text);
    }
    requestUpdate();
}

// ---------------------------------------------------------------------------
// Layers and layout

bool CCompositeAux::layerCollapsed(int layer) const
{
    // A set bit means the layer is shown; layers outside 0..7 count as collapsed.
    return layer < 0 || layer >= 8 || (m_shownLayers & (1u << layer)) == 0;
}

int CCompositeAux::calcHeight() const
{
    int sum = 0;
    for (qsizetype i = 0; i < m_layerHeights.size(); ++i) {
        if (!layerCollapsed(static_cast<int>(i)))
            sum += m_layerHeights[i];
    }
    // Example: heights 20, 30, 25 with mask 0b101 and header 10 give 20 + 25 + 10 = 55; when no
    // layer is shown the height is 0, header included.
    return sum == 0 ? 0 : sum + m_headerHeight;
}

void CCompositeAux::setLayerCollapsed(quint8 mask)
{
    if (mask == m_shownLayers)
        return;
    m_shownLayers = mask;
    const QList<CAuxChild*> all = sends();
    for (qsizetype k = 0; k < all.size(); ++k)
        all[k]->setHidden(layerCollapsed(static_cast<int>(k / 4)));
    emit layerChanged(mask);
    setFixedHeight(calcHeight());
    requestLayout();
}

void CCompositeAux::setLayerMoved(int y)
{
    if (y == this->y())
        return;
    move(x(), y);
    emit layerMoved(y);
}

void CCompositeAux::setFixed(bool fixed, int first) { setFixed(fixed, first, 1); }

void CCompositeAux::setFixed(bool fixed, int first, int count)
{
    const QList<CAuxChild*> all = sends();
    // Only the start is clamped to 0, while the end stays first + count, so first -1 with count 3
    // fixes sends 0 and 1; indexes past the list are skipped.
    for (int i = std::max(0, first); i < first + count && i < all.size(); ++i)
        all[i]->SetFixed(fixed);
}

void CCompositeAux::requestUpdate()
{
    // Off the main thread the request is dropped.
    if (!NS_Utilities::mainThreadRunning())
        return;
    // Only the first request starts the timer, and later ones fold into that one refresh; the
    // counter stops at 0xFFFF.
    if (m_pendingUpdates == 0)
        QTimer::singleShot(kUpdateDelayMs, this, &CCompositeAux::forceAnUpdate);
    if (m_pendingUpdates < 0xFFFF)
        ++m_pendingUpdates;
}

void CCompositeAux::requestLayout()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (m_pendingLayouts == 0)
        QTimer::singleShot(kLayoutDelayMs, this, &CCompositeAux::ylayout);
    if (m_pendingLayouts < 0xFFFF)
        ++m_pendingLayouts;
}

void CCompositeAux::forceAnUpdate()
{
    // Resetting before drawing lets a request made during the redraw start a new timer.
    m_pendingUpdates = 0;
    updateErasePixmap(nullptr);
    update();
}

void CCompositeAux::ylayout()
{
    m_pendingLayouts = 0;
    const QSize bar = m_thumb.deviceIndependentSize().toSize();
    // Sends stack down from the header. Each shown layer adds its header height at its first send,
    // and each visible send advances by m_separation, not by the bar height. Example: header 10,
    // layer header 5, separation 12 and two shown sends give y 15 and 27.
    int y = m_headerHeight;
    int k = 0;
    for (CAuxChild* child : sends()) {
        if (k % 4 == 0 && !layerCollapsed(k / 4))
            y += m_headerHeights.value(k / 4, 0);
        if (!child->isHidden()) {
            child->setRect(QRect(QPoint(m_margin, y), bar));
            y += m_separation;
        }
        ++k;
    }
    requestUpdate();
}

// ---------------------------------------------------------------------------
// Drawing

bool CCompositeAux::event(QEvent* e)
{
    const bool result = CFixedBackgroundGraph::event(e);
    // On QEvent::Polish, after the base class has handled it, the picture is drawn again.
    if (e->type() == QEvent::Polish)
        updateErasePixmap(nullptr);
    return result;
}

void CCompositeAux::repaintScreenPrimitive(QPainter& painter)
{
    const QList<CAuxChild*> all = sends();
    // Without sends nothing is drawn, so the picture stays transparent.
    if (all.isEmpty())
        return;
    if (!m_pixmap.isNull()) {
        // Bands of rows of the background; collapsed layers are cut out and
        // the bands below move up.
        const qreal r = m_pixmap.devicePixelRatio();
        const qreal w = m_pixmap.width();
        auto band = [&](int source, int destination, int rows) {
            if (rows > 0)
                painter.drawPixmap(QPointF(0, destination), m_pixmap, QRectF(0, source * r, w, rows * r));
        };
        band(0, 0, m_headerHeight);
        int source = m_headerHeight;
        int destination = m_headerHeight;
        // Example: header 10 and layers 20, 30, 25 with layer 1 collapsed copy source 10 to
        // destination 10, skip 30 rows, then copy source 60 to destination 30.
        for (qsizetype i = 0; i < m_layerHeights.size(); ++i) {
            const int rows = m_layerHeights[i];
            if (!layerCollapsed(static_cast<int>(i))) {
                band(source, destination, rows);
                destination += rows;
            }
            source += rows;
        }
    }
    // The sends are drawn on top of the bands, in child order.
    for (const CAuxChild* child : all)
        child->paintEventPrimitive(painter);
}
