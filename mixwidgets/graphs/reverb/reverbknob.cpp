/*
 * A ReverbKnob is a QObject that its parent CReverbGraph draws and hit-tests, forwarding paint and
 * mouse calls to it. Its position comes from the graph's model: a time on the current line, a
 * frequency, or a linear share of its range. A drag turns the pointer position into a knob value
 * and writes it as a console value through the memory API. The value returns through
 * process(eRefresh), which updates m_value and the graph's model. The static m_sSavedZoom, shared
 * by all knobs, holds the graph's zoom while the initial-delay knob is dragged.
 */
#include "mixwidgets/graphs/reverb/reverbknob.h"

#include "mixwidgets/graphs/reverb/creverbgraph.h"
#include "mixwidgets/graphs/reverb/reverbgraphdata.h"
#include "mixwidgets/graphs/reverb/reverbutils.h"
#include "mixwidgets/graphs/reverb/revshape.h"
#include "parambind/tmemsilenthelper.h"
#include "platform/deskutil/nsutilities.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace ReverbGraph;

// -1 means no zoom is saved; mouseReleaseEvent restores any saved zoom and resets this to -1.
int ReverbKnob::m_sSavedZoom = -1;

namespace {

// Parameter ids, numbered as the graph's SetParameter numbers them.
constexpr int kRevTime = 1;
constexpr int kInitDelay = 3;
constexpr int kHpf = 4;
constexpr int kLpf = 5;
constexpr int kRoomSize = 6;
constexpr int kHighRatio = 7;
constexpr int kLowRatio = 8;
constexpr int kDecay = 9;
constexpr int kLowFreq = 12;
// Span of the initial-delay knob, which always works at zoom 0, whose span is also 500 ms.
constexpr int kInitDelaySpanMs = 500;

const QColor kDisabledText(106, 116, 121);

} // namespace

ReverbKnob::ReverbKnob(long id, const QPoint& trackStart, const QPoint& trackEnd, const QPoint& textOrigin,
                       int textWidth, const QString& picture, bool threeRows, QWidget* parent, const char* name)
    : QObject(parent), m_threeRows(threeRows), m_trackStart(trackStart), m_trackEnd(trackEnd), m_id(id),
      m_textOrigin(textOrigin), m_textWidth(textWidth)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The picture name gets the shared prefix. If loading fails, the size fields keep their
    // defaults and DrawPrimitive skips the picture. The size is read in logical pixels, so a
    // high-density picture gives the same knob size.
    m_image = NS_Utilities::loadPixmap(QStringLiteral("rx8c_revb_%1").arg(picture));
    if (!m_image.isNull()) {
        const QSize size = m_image.deviceIndependentSize().toSize();
        m_imageWidth = size.width();
        // One row of the picture: a third of it when it has a disabled row.
        m_rowHeight = ReverbKnobMath::RowHeight(size.height(), m_threeRows);
    }
}

ReverbKnob::~ReverbKnob() { m_keys.leave(this); }

// Only the knob-side range is set here; connectMemAPI fills the console range that
// paramValueFromKnob converts against.
void ReverbKnob::setRange(float minValue, float maxValue)
{
    m_range.minValue = minValue;
    m_range.maxValue = maxValue;
}

// Null when the parent is not a CReverbGraph; every caller checks for this.
CReverbGraph* ReverbKnob::getParent() const { return qobject_cast<CReverbGraph*>(parent()); }

RevShape* ReverbKnob::getCurrentShape() const
{
    const CReverbGraph* g = getParent();
    return g ? g->shape() : nullptr;
}

void ReverbKnob::initValue(int v)
{
    // Sets the value locally and in the graph's model without writing to the memory API;
    // setDefaults uses this for presets.
    m_value = v;
    if (CReverbGraph* g = getParent())
        g->SetParameter(static_cast<int>(m_id), static_cast<float>(v));
}

int ReverbKnob::getZoom() const
{
    const CReverbGraph* g = getParent();
    if (!g)
        return -1;
    // Returns -1 without a graph. The initial-delay knob always reports zoom 0, the 500 ms span,
    // whatever zoom the graph shows.
    return m_id == kInitDelay ? 0 : g->zoom();
}

int ReverbKnob::spanMs() const
{
    const int z = getZoom();
    return z < 0 ? 0 : kZoomSpanMs[std::clamp(z, 0, kZooms - 1)];
}

// The rect's top-left is the knob's point on its track, and its size is one picture row. Time
// knobs take their value from the current line, clamp it into the span and place it on x by its
// share of that span, keeping the track's y. Without a line or a span they sit at the track start.
void ReverbKnob::GetKnobRect(QRect& r) const
{
    const int x0 = std::min(m_trackStart.x(), m_trackEnd.x());
    const int x1 = std::max(m_trackStart.x(), m_trackEnd.x());
    const int y0 = std::min(m_trackStart.y(), m_trackEnd.y());
    const int y1 = std::max(m_trackStart.y(), m_trackEnd.y());
    int x = m_trackStart.x();
    int y = m_trackStart.y();
    const RevShape* shape = getCurrentShape();
    const RevLine* line = shape ? shape->current : nullptr;
    const auto timeX = [&](float t, float span) {
        t = std::clamp(t, 0.0f, span);
        return std::clamp(ReverbUtils::Float2Pos(t, 0, span, m_trackStart.x(), m_trackEnd.x()), x0, x1);
    };
    const float span = static_cast<float>(spanMs());
    switch (m_id) {
    case kRevTime:
    case kInitDelay:
    case kRoomSize:
    case kHighRatio:
    case kLowRatio:
    case kDecay:
        if (line && span > 0) {
            float t = 0;
            switch (m_id) {
            case kRevTime: t = line->GetReverbTimeEditNob(); break;
            case kInitDelay: t = line->initialDelayMs; break;
            case kRoomSize: t = line->GetIRoomSizeEditNob(); break;
            case kHighRatio: t = line->GetHighRatioNob(); break;
            case kLowRatio: t = line->GetLowRatioNob(); break;
            default: t = shape->GetDecayEditNob(); break;
            }
            x = timeX(t, m_id == kInitDelay ? static_cast<float>(kInitDelaySpanMs) : span);
        }
        break;
    case kHpf:
    case kLpf:
    case kLowFreq: {
        const float v = static_cast<float>(m_value);
        // Frequency knobs convert m_value to Hz, clamp it to 20 Hz .. 20 kHz and place it on both
        // axes, so they move along a diagonal track.
        float f = m_id == kHpf ? ReverbUtils::ConvVLIBtoDisp_HPF(v)
            : m_id == kLpf     ? ReverbUtils::ConvVLIBtoDisp_LPF(v)
                               : ReverbUtils::ConvVLIBtoDisp_LowFreq(v);
        f = std::clamp(f, 20.0f, 20000.0f);
        x = std::clamp(ReverbUtils::Log2Pos(f, 20, 20000, m_trackStart.x(), m_trackEnd.x()), x0, x1);
        y = std::clamp(ReverbUtils::Log2Pos(f, 20, 20000, m_trackStart.y(), m_trackEnd.y()), y0, y1);
        break;
    }
    default: {
        const CReverbGraph* g = getParent();
        const float range = m_range.maxValue - m_range.minValue;
        // Diffusion, the only table knob that reaches this branch, takes a linear share of its
        // range: 5 in 0 .. 10 gives p = 0.5, so x = 126 + 140 = 266 and y stays 122. An empty
        // range leaves the knob at the track start.
        const float p = (g && range != 0) ? (g->GetParameter(static_cast<int>(m_id)) - m_range.minValue) / range : 0;
        x = std::clamp(m_trackStart.x() + static_cast<int>(static_cast<float>(m_trackEnd.x() - m_trackStart.x()) * p),
                       x0, x1);
        y = std::clamp(m_trackStart.y() + static_cast<int>(static_cast<float>(m_trackEnd.y() - m_trackStart.y()) * p),
                       y0, y1);
        break;
    }
    }
    r = QRect(QPoint(x, y), QPoint(x + m_imageWidth, y + m_rowHeight));
}

QRect ReverbKnob::knobRect() const
{
    QRect r;
    GetKnobRect(r);
    return r;
}

bool ReverbKnob::IsEnabled() const
{
    const RevShape* shape = getCurrentShape();
    // With no model, line or graph, the knob counts as enabled. Otherwise room size needs a value
    // above 0, and the ratios need one above 1, at the current span. A disabled knob draws grey,
    // gets no edit marker and writes nothing.
    if (!shape || !shape->current || getZoom() < 0)
        return true;
    const float span = static_cast<float>(spanMs());
    switch (m_id) {
    case kRoomSize: return shape->current->GetRoomSizeParam_Float(span) > 0;
    case kHighRatio: return shape->current->GetHighRatioParam_Float(span) > 1;
    case kLowRatio: return shape->current->GetLowRatioParam_Float(span) > 1;
    default: return true;
    }
}

float ReverbKnob::Pos2Sec(const QPoint& p) const
{
    if (getZoom() < 0)
        return 0;
    return ReverbKnobMath::Pos2Sec(p, m_trackStart, m_trackEnd, spanMs());
}

float ReverbKnob::Pos2Freq(const QPoint& p) const { return ReverbKnobMath::Pos2Freq(p, m_trackStart, m_trackEnd); }

QString ReverbKnob::valueText() const
{
    IMemAPI* api = memAPI();
    const CReverbGraph* g = getParent();
    if (!api || !g)
        return QStringLiteral("None");
    // Converts the graph's current value to a console value and has the API format it as the
    // console would; the result is "None" without an API or a graph.
    const int console = ReverbKnobMath::paramValueFromKnob(static_cast<int>(m_id),
                                                           g->GetParameter(static_cast<int>(m_id)), m_range);
    QString text;
    api->MAPI_getDisplayStringForValue(static_cast<short>(channel + start), 0, &text, nullptr, console, 0, element,
                                       parameter);
    return text.trimmed();
}

void ReverbKnob::DrawPrimitive(QPainter* painter) const
{
    const bool enabled = IsEnabled();
    QColor textColour = m_pressed ? QColor::fromRgb(kMarkerColor) : QColor(255, 255, 255);
    if (!m_image.isNull() && m_rowHeight > 0) {
        // Each row at its full height.
        const qreal dpr = m_image.devicePixelRatio();
        // The graph has already translated the painter to the knob's top-left. Row 0 is the normal
        // picture and row 1 the pressed one. A disabled knob uses row 2 when the picture has it,
        // and otherwise only grey text.
        int row = m_imageRow;
        if (!enabled && m_threeRows) {
            row = 2;
            textColour = kDisabledText;
        } else if (!enabled) {
            textColour = kDisabledText;
        }
        // The rows are cut in device pixels, so the source rect is scaled by the pixmap's device
        // pixel ratio.
        const QRectF source(0, row * m_rowHeight * dpr, m_imageWidth * dpr, m_rowHeight * dpr);
        painter->drawPixmap(QRectF(0, 0, m_imageWidth, m_rowHeight), m_image, source);
    }
    painter->setPen(QPen(textColour, 0));
    QFont font = painter->font();
    font.setPixelSize(9);
    painter->setFont(font);
    painter->drawText(QRect(m_textOrigin, QSize(m_textWidth, 9)), Qt::AlignHCenter | Qt::AlignVCenter, valueText());
}

void ReverbKnob::mousePressEvent(QMouseEvent* e)
{
    m_pressed = 1;
    // The press point and rect are kept so that the drag is measured from them.
    m_pressPos = e->position().toPoint();
    m_pressRect = knobRect();
    m_imageRow = 1;
    if (CReverbGraph* g = getParent()) {
        g->setEditId(static_cast<int>(m_id));
        // The initial-delay knob saves the graph's zoom and switches to zoom 0, so the box and the
        // knob's track share the 500 ms span.
        if (m_id == kInitDelay) {
            m_sSavedZoom = g->zoom();
            g->setZoom(0);
        }
    }
}

void ReverbKnob::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pressed)
        return;
    const QPoint pos = e->position().toPoint();
    // The probe point is where the knob's rect would be after the drag, offset by kDragOrigin: a
    // rect at (176, 317) dragged 10 pixels right probes (199, 347).
    const QPoint p = m_pressRect.topLeft() + kDragOrigin + (pos - m_pressPos);
    // Both a time and a frequency are computed; the switch uses whichever one its id needs.
    const float t = Pos2Sec(p);
    const float f = Pos2Freq(p);
    const RevShape* shape = getCurrentShape();
    if (!shape || !shape->current)
        return;
    const RevLine* line = shape->current;
    float v = 0;
    switch (m_id) {
    case kRevTime: v = line->GetReverbTimeParam(t); break;
    case kInitDelay: v = RevLine::GetInitialDelayParam(t); break;
    case kRoomSize: v = line->GetRoomSizeParam(t); break;
    case kHighRatio: v = line->GetHighRatioParam(t); break;
    case kLowRatio: v = line->GetLowRatioParam(t); break;
    case kDecay: v = line->GetDecayParam(t); break;
    case kHpf: v = ReverbUtils::ConvDisptoVLIB_HPF(f); break;
    case kLpf: v = ReverbUtils::ConvDisptoVLIB_LPF(f); break;
    case kLowFreq: v = ReverbUtils::ConvDisptoVLIB_LowFreq(f); break;
    default:
        v = ReverbKnobMath::LinearValue(p, m_trackStart, m_trackEnd, m_range.minValue, m_range.maxValue);
        break;
    }
    v = std::clamp(v, m_range.minValue, m_range.maxValue);
    // Only a change of the integer value is written, so movement within one step sends nothing.
    // m_value itself changes only when the refresh comes back.
    if (static_cast<int>(v) != m_value)
        setValue(v);
}

void ReverbKnob::mouseReleaseEvent(QMouseEvent*)
{
    m_imageRow = 0;
    m_pressed = 0;
    if (CReverbGraph* g = getParent()) {
        g->setEditId(-1);
        // Restores the zoom saved by the initial-delay knob; other knobs find -1 here and leave
        // the zoom alone.
        if (m_sSavedZoom >= 0) {
            g->setZoom(m_sSavedZoom);
            m_sSavedZoom = -1;
        }
    }
}

void ReverbKnob::setValue(float v)
{
    // Refuses when the knob is disabled, unreachable or silent. Otherwise it converts the knob
    // value to a console value and posts it.
    if (!IsEnabled() || !reachable() || isSilent())
        return;
    IMemAPI* api = memAPI();
    api->MAPI_setIndParam(element, parameter, channel,
                          ReverbKnobMath::paramValueFromKnob(static_cast<int>(m_id), v, m_range),
                          api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}

void ReverbKnob::connectMemAPI()
{
    if (!reachable())
        return;
    IMemAPI* api = memAPI();
    // Leaving first keeps a reconnect from registering twice.
    m_keys.leave(this);
    m_keys.enter(this, element, parameter, channel);
    setConnected(true);
    // The console range is read before the refresh, because converting the refreshed value uses
    // it.
    m_range.consoleMax = api->MAPI_getIndParamMax(element, parameter, channel, nullptr);
    m_range.consoleMin = api->MAPI_getIndParamMin(element, parameter, channel, nullptr);
    process(nullptr, eRefresh, 0);
}

void ReverbKnob::disconnectMemAPI()
{
    if (memAPIReady() && memAPI())
        m_keys.leave(this);
    setConnected(false);
}

void ReverbKnob::process(const quint8* data, int operation, quint32)
{
    int v = 0;
    // Reads the value for a refresh, a default or a paste record; writes the
    // copy record.
    if (!processValue(data, operation, v))
        return;
    if (operation == eRefresh) {
        // The refreshed console value becomes a knob value; the graph's model updates only when
        // its integer part differs from m_value.
        const float x = ReverbKnobMath::knobValueFromParam(static_cast<int>(m_id), v, m_range);
        CReverbGraph* g = getParent();
        if (g && static_cast<int>(x) != m_value) {
            m_value = static_cast<int>(x);
            g->SetParameter(static_cast<int>(m_id), x);
        }
        return;
    }
    if (operation == eCopy)
        return;
    // A default or a paste record; a paste record of another parameter
    // brings the current value, which writes nothing.
    IMemAPI* api = memAPI();
    // A value equal to the current one is not written again.
    if (v == api->MAPI_getIndParam(element, parameter, channel, false, nullptr))
        return;
    api->MAPI_setIndParam(element, parameter, channel, v, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}
