/*
 * Keeps one aux send in step with the memory API. It enters observer keys for the level and for
 * the on and pre/post parameters derived from it. It turns each notification into a selector state
 * and a shown value, and reports every change to the parent composite, which draws it. Mouse
 * presses and drags map a horizontal position over the composite's bar picture to a level, which
 * goes back through SetValue. The composite owns the layout: it sets the rect and the hidden flag,
 * and painting draws nothing while the rect is null.
 */
#include "mixwidgets/graphs/cauxchild.h"

#include "mixwidgets/graphs/ccompositeaux.h"
#include "parambind/tmemsilenthelper.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// The composite is the QObject parent, and composite() casts it back, so composite() answers null
// under any other parent.
CAuxChild::CAuxChild(CCompositeAux* composite) : QObject(composite) { setNumDefaultKind(2); }

// Leaves the keys entered in connectMemAPI before the send goes away.
CAuxChild::~CAuxChild() { m_keys.leave(this); }

CCompositeAux* CAuxChild::composite() const { return qobject_cast<CCompositeAux*>(parent()); }

bool CAuxChild::inputMode() const
{
    const CCompositeAux* c = composite();
    return c && c->addrMode() == CCompositeAux::eInputs;
}

// ---------------------------------------------------------------------------
// Binding

IMemAPI::TSingleBaseAddress CAuxChild::relatedAddress(int before) const
{
    IMemAPI::TSingleBaseAddress a;
    a.channel = channel;
    // Example: a level at element 10, parameter 5, with before 2 gives element 10 parameter 3 in
    // input mode, and element 8 parameter 0 otherwise; the channel is always kept.
    if (inputMode()) {
        a.element = element;
        a.parameter = static_cast<std::int16_t>(parameter - before);
    } else {
        a.element = static_cast<std::int16_t>(element - before);
        a.parameter = 0;
    }
    return a;
}

IMemAPI::TSingleBaseAddress CAuxChild::onAddress() const { return relatedAddress(2); }

IMemAPI::TSingleBaseAddress CAuxChild::prePostAddress() const { return relatedAddress(1); }

void CAuxChild::connectMemAPI()
{
    if (!reachable())
        return;
    TMemSilentHelper silent(silentCounter(), eRefresh);
    // Leaving first means a repeated connect does not pile up duplicate keys.
    m_keys.leave(this);
    // Three keys are entered: the level itself, then the on and the pre/post parameters.
    m_keys.enter(this, element, parameter, channel);
    for (const IMemAPI::TSingleBaseAddress& a : {onAddress(), prePostAddress()})
        m_keys.enter(this, a.element, a.parameter, a.channel);
}

void CAuxChild::disconnectMemAPI()
{
    // Keys are left only when everything is ready and connected, but the flag is cleared in every
    // case.
    if (memAPIReady() && isConnected() && memAPI())
        m_keys.leave(this);
    setConnected(false);
}

int CAuxChild::getSelectorState() const
{
    // Without a reachable API the state is 2, on and post.
    if (!reachable())
        return eOnPost;
    IMemAPI* api = memAPI();
    auto read = [api](const IMemAPI::TSingleBaseAddress& a) {
        return api->MAPI_getIndParam(a.element, a.parameter, a.channel, false, nullptr);
    };
    // Only the low bit of the on parameter counts.
    const int on = read(onAddress()) & 1;
    int pre = 0;
    if (!m_fixed) {
        // Input mode counts pre only when the value is 1; other modes count it when the low two
        // bits equal 2. Example outside input mode: on reads 3 and the point reads 6, so on = 1, 6
        // & 3 = 2, pre = 1, and the state is 3 (eOnPre).
        const int point = read(prePostAddress());
        pre = inputMode() ? (point == 1 ? 1 : 0) : ((point & 3) == 2 ? 1 : 0);
    }
    return 2 * on + pre;
}

void CAuxChild::process(const quint8* data, int operation, quint32)
{
    int v = 0;
    if (!processValue(data, operation, v))
        return;
    TMemSilentHelper silent(silentCounter(), operation);
    const int state = getSelectorState();
    // The state is reported only when it differs from the last one, which is -1 at first; SetValue
    // then reports again only if the value itself changed.
    if (state != m_state) {
        m_state = state;
        if (CCompositeAux* c = composite())
            c->valueChange(v, this);
    }
    SetValue(v);
}

// ---------------------------------------------------------------------------
// Value

void CAuxChild::SetValue(int v)
{
    // A fixed send always shows kFixedLevel and skips the write below.
    if (m_fixed)
        v = kFixedLevel;
    // An unchanged value returns before any write or report.
    if (v == m_value)
        return;
    m_value = v;
    // The write uses every dirty flag and ePostToConsole, and it happens only when not silent.
    if (!isSilent() && reachable() && !m_fixed) {
        IMemAPI* api = memAPI();
        api->MAPI_setIndParam(element, parameter, channel, v, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
    }
    if (CCompositeAux* c = composite())
        c->valueChange(v, this);
}

void CAuxChild::SetFixed(bool fixed)
{
    m_fixed = fixed;
    // Runs process again as a refresh, so the state and the value are taken again under the new
    // flag.
    process(nullptr, eRefresh, 0);
}

void CAuxChild::limits(int& low, int& high) const
{
    low = 0;
    high = 0;
    if (reachable()) {
        low = memAPI()->MAPI_getIndParamMin(element, parameter, channel, nullptr);
        high = memAPI()->MAPI_getIndParamMax(element, parameter, channel, nullptr);
    }
}

int CAuxChild::ValueFromPosition(int x) const
{
    const CCompositeAux* c = composite();
    // Without a composite the answer is 1.
    if (!c)
        return 1;
    int low = 0;
    int high = 0;
    limits(low, high);
    const int w = c->thumbImage().deviceIndependentSize().toSize().width();
    // Without a bar picture there is no bar to point into.
    if (w <= 0)
        return low;
    // The mapping is linear from the rect's left edge across the thumb picture's width. Example:
    // low 0, high 1000, w 200, and x 50 right of the rect give 250.
    const float v = static_cast<float>(low)
        + static_cast<float>(x - m_rect.x()) / static_cast<float>(w) * static_cast<float>(high - low);
    // Clamping in float first keeps the int conversion from overflowing; the result is then held
    // between the limits, whichever way round they are.
    const float bounded = std::clamp(v, -2.0e9f, 2.0e9f);
    return std::clamp(static_cast<int>(bounded), std::min(low, high), std::max(low, high));
}

int CAuxChild::PositionFromValue(int v) const
{
    const CCompositeAux* c = composite();
    if (!c)
        return 1;
    int low = 0;
    int high = 0;
    limits(low, high);
    // Equal limits, which includes both being 0 when unreachable, give length 0 and avoid a
    // division by zero.
    if (high == low)
        return 0;
    const int w = c->thumbImage().deviceIndependentSize().toSize().width();
    // Example: low 0, high 1000, w 200 and v 250 give a length of 50.
    const float length = static_cast<float>(v - low) / static_cast<float>(high - low) * static_cast<float>(w);
    return static_cast<int>(std::clamp(length, -2.0e9f, 2.0e9f));
}

// ---------------------------------------------------------------------------
// Drawing and mouse

void CAuxChild::paintEventPrimitive(QPainter& painter) const
{
    const CCompositeAux* c = composite();
    // A send that the layout has not placed yet is not drawn.
    if (m_hidden || !c || m_rect.isNull())
        return;
    // Until the first report (-1) the state is read directly from memory.
    const int state = m_state >= 0 ? m_state : getSelectorState();
    const QPixmap& bar = c->barPicture(state);
    const QPixmap& end = c->endPicture(state);
    const int length = PositionFromValue(m_value);
    // A zero or negative length draws nothing.
    if (length <= 0)
        return;
    const int x = m_rect.x();
    const int y = m_rect.y();
    const QSize barSize = bar.deviceIndependentSize().toSize();
    const QSize endSize = end.deviceIndependentSize().toSize();
    const int t = end.isNull() ? 0 : endSize.width();
    painter.save();
    if (t > 0) {
        // The bar is clipped to the length less the end piece, and the end piece is drawn so that
        // its right edge meets x + length. Example: x 10, length 60 and t 8 clip the bar to 10..62
        // and draw the end from 62 to 70.
        painter.setClipRect(QRect(x, y, length - t, barSize.height()));
        painter.drawPixmap(x, y, bar);
        // The end piece stays right of the bar's start.
        const int endX = x + length - t;
        const int left = std::max(x, endX);
        painter.setClipRect(QRect(left, y, x + length - left, endSize.height()));
        painter.drawPixmap(endX, y, end);
    } else {
        painter.setClipRect(QRect(x, y, length, barSize.height()));
        painter.drawPixmap(x, y, bar);
    }
    painter.restore();
}

void CAuxChild::mousePressEvent(QMouseEvent* e)
{
    // A press with Shift or Control leaves the value alone and starts no drag.
    if (m_hidden || (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    SetValue(ValueFromPosition(e->position().toPoint().x()));
    m_dragging = true;
}

void CAuxChild::mouseMoveEvent(QMouseEvent* e)
{
    if (m_dragging && !m_hidden)
        SetValue(ValueFromPosition(e->position().toPoint().x()));
}

void CAuxChild::mouseReleaseEvent(QMouseEvent* e)
{
    // The release position is applied once more before the drag ends.
    if (m_dragging && !m_hidden)
        SetValue(ValueFromPosition(e->position().toPoint().x()));
    m_dragging = false;
}
