/*
 * Draws a reverb model (RevShape) as three decay envelopes, a reverb-time curve and a filter curve
 * inside a pseudo-3-D box, together with the knobs that edit it. SetParameter pushes a value into
 * the model and marks only the affected curves dirty. paintEvent then calls updateData, which
 * rebuilds just the dirty point arrays from the model, and paints from back to front. Knobs are
 * QObject children built from kKnobTable and found again by walking children(), so no list of them
 * is kept. Mouse events go to the knob under the cursor, held in m_grabbed until release; m_idle
 * keeps AutoZoom from running during a drag.
 */
#include "mixwidgets/graphs/reverb/creverbgraph.h"

#include "mixwidgets/graphs/reverb/reverbknob.h"
#include "mixwidgets/graphs/reverb/reverbutils.h"
#include "mixwidgets/graphs/reverb/revshape.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace ReverbGraph;

namespace {

// Short names for the model's sample counts: kN = 280 time columns, one per pixel of the front
// edge, and kM = 90 frequency rows, one per pixel of depth.
constexpr int kN = kTimePoints;
constexpr int kM = kFreqPoints;

// Linear search over a brace list, which lets SetParameter name in one line the ids that touch
// each curve.
bool isIn(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

} // namespace

CReverbGraph::CReverbGraph(QWidget* parent, const char* name) : CBoundGraph(parent, name)
{
    // Qt does not erase before painting; paintEvent paints the background itself, with the palette
    // colour or the picture, before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_shape = std::make_unique<RevShape>();
    m_shape->SetReverbType(0);
    // Each band polygon has kN + 2 points: the floor start, one envelope point per time column and
    // the floor end, so the fill closes along the floor.
    for (auto& band : m_bandPoints)
        band.assign(kN + 2, QPoint());
    // These buffers go to the model as raw pointers, so their sizes must stay at the counts the
    // model writes: kN envelope values, kM curve values.
    m_envValues.assign(kN, 0.0f);
    m_rtPoints.assign(kM, QPoint());
    m_filterPoints.assign(kM, QPoint());
    m_rtValues.assign(kM, 0.0f);
    m_filterValues.assign(kM, 0.0f);
    // Until a diffusion value arrives, both colours sit at gradient step 0.
    for (int b = 0; b < 3; ++b) {
        m_lineColor[b] = QColor::fromRgb(kBandLineGradient[b][0]);
        m_fillColor[b] = QColor::fromRgb(kBandFillGradient[b][0]);
    }
    m_grad = ComputeGraduation();
    // The model samples its lines over timeSpan ms in kN points, one per pixel column; at the
    // initial zoom 8 the span is 50000 ms.
    m_shape->timeSpan = static_cast<float>(kZoomSpanMs[m_zoom]);
    m_shape->points = kN;
    // The graph is the knob's parent and owns it; the pointer is not kept because knobs() finds
    // the knob again among the children.
    for (const KnobSpec& k : kKnobTable) {
        auto* knob = new ReverbKnob(k.id, k.trackStart, k.trackEnd, k.textOrigin, k.textWidth,
                                    QString::fromLatin1(k.picture), k.threeRows, this, k.objectName);
        knob->setFormatter(k.formatter);
        knob->setRange(k.minValue, k.maxValue);
    }
    // Runs after the knobs exist, so setDefaults can reach them through knobById; it loads preset
    // row 0.
    setDefaults(0);
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CReverbGraph::~CReverbGraph() { leaveFollowed(); }

QList<ReverbKnob*> CReverbGraph::knobs() const
{
    QList<ReverbKnob*> list;
    for (QObject* c : children()) {
        if (auto* k = qobject_cast<ReverbKnob*>(c))
            list.append(k);
    }
    return list;
}

// Every knob is tested and the last hit is kept, so where rects overlap the knob later in child
// order wins; drawKnobs paints that same knob last, on top.
ReverbKnob* CReverbGraph::knobAtPoint(const QPoint& p) const
{
    ReverbKnob* found = nullptr;
    for (ReverbKnob* k : knobs()) {
        if (k->knobRect().contains(p))
            found = k;
    }
    return found;
}

// Ids with no knob in kKnobTable (0, 10, 11, 13) give nullptr.
ReverbKnob* CReverbGraph::knobById(int id) const
{
    for (ReverbKnob* k : knobs()) {
        if (k->id() == id)
            return k;
    }
    return nullptr;
}

// The proxy for a mouse event is the knob under the cursor; it is null for a null event or for
// empty space.
TMemProxy* CReverbGraph::realMemoryProxy(QMouseEvent* e)
{
    return e ? knobAtPoint(e->position().toPoint()) : nullptr;
}

// Binds the k-th knob in creation order to kEffectParam k, counting from 1. With the table order,
// the fifth knob, diffusion (id 2), gets kEffectParam5. Nothing is bound until the API exists and
// is ready.
void CReverbGraph::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api || !memAPIReady())
        return;
    int c = 0;
    for (ReverbKnob* k : knobs()) {
        ++c;
        k->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam%1").arg(c));
        api->MAPI_assignServerChannel(k, channel);
    }
    update();
}

// Empty: values reach the graph through its knobs, each of which has its own process.
void CReverbGraph::process(const quint8*, int, quint32) {}

void CReverbGraph::SetParameter(int id, float value)
{
    // The float is truncated to a short before the model sees it, so 17.9 becomes 17.
    const auto v = static_cast<short>(value);
    RevShape& s = *m_shape;
    switch (id) {
    case 1: s.SetReverbTime_param(v); break;
    case 2: s.SetDiffusion(v); break;
    case 3: s.SetInitialDelay_param(v); break;
    case 4: s.SetHPF_param(v); break;
    case 5: s.SetLPF_param(v); break;
    case 6: s.SetRoomSize(v); break;
    case 7: s.SetHighRatio_param(v); break;
    case 8: s.SetLowRatio_param(v); break;
    case 9: s.SetDecay(v); break;
    case 10: s.SetMix(v); break;
    case 11: s.SetReverbType(v); break;
    case 12: s.SetLowFreq_param(v); break;
    default: break;
    }
    // Ids 0 and 13 pass this check but match no switch case and no dirty set below, so they change
    // and redraw nothing.
    if (id < 0 || id > 13)
        return;
    AutoZoom(id);
    if (id == 2) {
        // Diffusion picks the fill colour: a value of 4 uses step 4 of each band's fill gradient,
        // and values past 10 use step 10. The outline always takes the last step.
        const int d = std::clamp(static_cast<int>(value), 0, kGradientSteps - 1);
        for (int b = 0; b < 3; ++b) {
            m_lineColor[b] = QColor::fromRgb(kBandLineGradient[b][kGradientSteps - 1]);
            m_fillColor[b] = QColor::fromRgb(kBandFillGradient[b][d]);
        }
    }
    // Mix (id 10) changes the model but marks no curve, so it repaints nothing. Band 2 (10 kHz)
    // follows the high ratio and bands 0 and 1 follow the low ratio. Reverb time, diffusion,
    // delay, size, decay, type and low frequency touch all three bands.
    bool changed = false;
    if (isIn(id, {1, 2, 3, 6, 7, 9, 11, 12}))
        m_bandDirty[2] = changed = true;
    if (isIn(id, {1, 2, 3, 6, 8, 9, 11, 12}))
        m_bandDirty[1] = m_bandDirty[0] = changed = true;
    // The floor curve follows time, delay, size, both ratios and low frequency, but not diffusion
    // or decay.
    if (isIn(id, {1, 3, 6, 7, 8, 12}))
        m_rtDirty = changed = true;
    // Either input filter changes every envelope as well as the wall curve.
    if (id == 4 || id == 5) {
        m_filterDirty = true;
        m_bandDirty = {true, true, true};
        changed = true;
    }
    if (changed)
        update();
}

float CReverbGraph::GetParameter(int id) const
{
    const RevShape& s = *m_shape;
    // Ids outside 1 .. 12 give 0.
    switch (id) {
    case 1: return s.revTime;
    case 2: return s.diffusion;
    case 3: return s.initDelay;
    case 4: return s.hpf;
    case 5: return s.lpf;
    case 6: return s.roomSize;
    case 7: return s.highRatio;
    case 8: return s.lowRatio;
    case 9: return s.decay;
    case 10: return s.mix;
    case 11: return s.type;
    case 12: return s.lowFreq;
    default: return 0;
    }
}

void CReverbGraph::setDefaults(int row)
{
    // Rows outside 0 .. 5 are ignored.
    if (row < 0 || row >= kPresets)
        return;
    const Preset& p = kPresetTable[row];
    for (int id = 0; id < kPresetValues; ++id) {
        // For ids that have a knob, initValue stores the value and also calls SetParameter; the
        // direct call below is what reaches the knobless ids 0, 10, 11 and 13.
        if (ReverbKnob* k = knobById(id))
            k->initValue(static_cast<int>(p.values[id]));
        SetParameter(id, p.values[id]);
    }
}

void CReverbGraph::setReverbType(const revType t)
{
    // Re-selecting the current type does nothing and keeps the edited values.
    if (t == m_currentRevType)
        return;
    m_currentRevType = t;
    // The enum value is also the preset row. The model type is t / 2, so both halls give 0, both
    // rooms 1 and both plates 2.
    setDefaults(t);
    m_shape->SetReverbType(static_cast<short>(t / 2));
}

void CReverbGraph::setZoom(int z)
{
    if (z == m_zoom)
        return;
    // A request outside 0 .. 8 is clamped, so 12 becomes 8.
    m_zoom = std::clamp(z, 0, kZooms - 1);
    m_shape->timeSpan = static_cast<float>(kZoomSpanMs[m_zoom]);
    emit zoomUpdated(m_zoom);
    // Every curve's pixel positions depend on the span, so all five curves are marked dirty.
    m_bandDirty = {true, true, true};
    m_rtDirty = m_filterDirty = true;
    update();
}

void CReverbGraph::AutoZoom(int id)
{
    if (!(m_autoZoom || id == 11) || !m_idle)
        return;
    // Only reverb time (1), room size (6), type (11) and the end of a drag (-1) refit the span,
    // and only while there is a current line.
    if (!isIn(id, {-1, 1, 6, 11}) || !m_shape->current)
        return;
    // With a reverb time of 900 ms, zoom 0 fails (0.95 × 500 = 475) and zoom 1 passes (950), so
    // the span becomes 1000 ms.
    setZoom(ZoomFor(m_shape->current->GetReverbTimeEditNob()));
}

void CReverbGraph::setEditId(int id)
{
    m_editId = id;
    update();
}

std::array<bool, 5> CReverbGraph::dirtyFlags() const
{
    return {m_bandDirty[0], m_bandDirty[1], m_bandDirty[2], m_rtDirty, m_filterDirty};
}

void CReverbGraph::updateData()
{
    // The bands share m_envValues, so each band is filled and turned into points before the next
    // one starts. Each flag is cleared only after its rebuild.
    for (int b = 2; b >= 0; --b) {
        if (m_bandDirty[b]) {
            UpdateEnvelopePoints(b);
            m_bandDirty[b] = false;
        }
    }
    if (m_rtDirty) {
        UpdateReverbTimePoints();
        m_rtDirty = false;
    }
    if (m_filterDirty) {
        UpdateFilterPoints();
        m_filterDirty = false;
    }
}

void CReverbGraph::UpdateEnvelopePoints(int band)
{
    band = std::clamp(band, 0, 2);
    m_shape->GetEnvelopeLine(m_envValues.data(), band);
    const QPoint start = m_grad.bandStart[band];
    std::vector<QPoint>& pts = m_bandPoints[band];
    pts[0] = start;
    for (int i = 0; i < kN; ++i) {
        // Levels are clamped to -60 .. 0 and scaled onto the 84-pixel box height above the band's
        // floor start: -30 lifts the point 42 pixels, and -60 leaves it on the floor.
        const float level = std::clamp(m_envValues[i], -60.0f, 0.0f);
        int y = start.y() - static_cast<int>((level + 60.0f) / 60.0f * static_cast<float>(kBoxHeight));
        y = std::min(y, start.y());
        // Column i sits at start.x + i. Entries 0 and kN + 1 are the floor points that close the
        // polygon.
        pts[i + 1] = QPoint(start.x() + i, y);
    }
    pts[kN + 1] = m_grad.bandEnd[band];
}

void CReverbGraph::UpdateReverbTimePoints()
{
    m_shape->GetReverbTimeCurve(m_rtValues.data(), kM);
    const float span = static_cast<float>(kZoomSpanMs[m_zoom]);
    // Lay the curve onto the floor: point i moves i pixels to the back.
    AxisConv conv{};
    conv.uToY = 0;
    conv.vToX = 0;
    conv.SetAxisX(P0.x(), P0.y(), P3.x(), P0.y() - kM, P0.x(), P0.y(), P1.x(), P1.y(), P3.x() - P0.x());
    for (int i = 0; i < kM; ++i) {
        // The value's share of the zoom span sets x: 25000 ms at a span of 50000 ms gives P0.x +
        // 140 = 179, clamped to the front edge 39 .. 319.
        const int x = std::clamp(P0.x() + static_cast<int>(m_rtValues[i] / span * static_cast<float>(kN)), P0.x(),
                                 P3.x());
        long px = x;
        long py = P0.y() - i;
        // GetPoint rewrites both longs in place, moving the flat point onto the floor.
        conv.GetPoint(&px, &py);
        m_rtPoints[i] = QPoint(static_cast<int>(px), static_cast<int>(py));
    }
}

void CReverbGraph::UpdateFilterPoints()
{
    m_shape->GetFilterCurve(m_filterValues.data(), kM);
    AxisConv conv{};
    conv.uToY = 0;
    conv.vToX = 0;
    conv.SetAxisY(P0.x(), P0.y(), P0.x() + kM, P4.y(), P0.x(), P0.y(), P1.x(), P1.y(), P4.y() - P0.y());
    for (int i = 0; i < kM; ++i) {
        const float g = std::clamp(m_filterValues[i], -60.0f, 0.0f);
        // The gain maps between the floor (P0.y = 293) and the top edge (P4.y = 209), so -30 gives
        // y = 251.
        const int y = std::clamp(P0.y() - static_cast<int>((g + 60.0f) / 60.0f * static_cast<float>(kBoxHeight)),
                                 P4.y(), P0.y());
        long px = P0.x() + i;
        long py = y;
        // Row i starts at P0.x + i, and the conversion stands the flat curve up on the left wall.
        conv.GetPoint(&px, &py);
        m_filterPoints[i] = QPoint(static_cast<int>(px), static_cast<int>(py));
    }
}

void CReverbGraph::drawEnvelope(QPainter& p, int band) const
{
    p.setPen(QPen(m_fillColor[band], 0));
    p.setBrush(m_fillColor[band]);
    p.drawPolygon(m_bandPoints[band].data(), kN + 2, Qt::OddEvenFill);
}

void CReverbGraph::drawEnvelopeLine(QPainter& p, int band) const
{
    const std::vector<QPoint>& pts = m_bandPoints[band];
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_lineColor[band], 0));
    p.drawPolygon(pts.data(), kN + 2);
    // Hatch every third column, each band its own.
    p.setPen(QPen(QColor::fromRgb(kBandFillGradient[band][kGradientSteps - 1]), 0));
    const int startY = m_grad.bandStart[band].y();
    for (int i = 1; i <= kN; ++i) {
        // Only envelope points whose x modulo 3 equals the band get a hatch line, so x = 150
        // hatches band 0 alone and no two bands share a column.
        if (pts[i].x() % 3 == band)
            p.drawLine(QPoint(pts[i].x(), startY), pts[i]);
    }
}

void CReverbGraph::drawKnobs(QPainter& p) const
{
    for (ReverbKnob* k : knobs()) {
        const QRect r = k->knobRect();
        // Each knob paints in its own coordinates after the translation; save and restore keep the
        // offsets from adding up across knobs.
        p.save();
        p.translate(r.topLeft());
        k->DrawPrimitive(&p);
        p.restore();
    }
}

void CReverbGraph::DrawEditMarker(QPainter& p) const
{
    if (m_editId == -1)
        return;
    ReverbKnob* knob = nullptr;
    for (ReverbKnob* k : knobs()) {
        // Only an enabled knob that is being edited gets a marker.
        if (k->id() == m_editId && k->IsEnabled()) {
            knob = k;
            break;
        }
    }
    if (!knob)
        return;
    const QRect r = knob->knobRect();
    p.setPen(QPen(QColor::fromRgb(kMarkerColor), 0));
    p.setBrush(Qt::NoBrush);
    const auto square = [&p](int x, int y) { p.drawRect(QRect(x - 2, y - 2, 4, 4)); };
    // at() clamps an index into its array, so a knob near an edge still picks a valid point.
    const auto at = [](const std::vector<QPoint>& v, int i) {
        return v[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(v.size()) - 1))];
    };
    switch (m_editId) {
    case 1:
    case 3:
    case 9: {
        // For time knobs, c is the knob's column from the front-left corner plus 3. The lines run
        // down to the front edge, back across the floor, and up each band's plane to a square on
        // its envelope.
        const int c = r.left() - P0.x() + 3;
        p.drawLine(QPoint(P0.x() + c, r.top()), QPoint(P0.x() + c, P0.y()));
        p.drawLine(QPoint(P0.x() + c, P0.y()), QPoint(P1.x() + c, P1.y()));
        for (int b = 0; b < 3; ++b) {
            const QPoint s = m_grad.bandStart[b];
            const int y = at(m_bandPoints[b], c).y();
            p.drawLine(QPoint(s.x() + c, s.y()), QPoint(s.x() + c, y + 2));
            square(s.x() + c, y);
        }
        break;
    }
    case 4:
    case 5: {
        // HPF measures from the knob's left edge and LPF from its right edge; both drop a line
        // from the knob to the filter curve on the wall.
        const int c = m_editId == 4 ? r.left() - P4.x() + 3 : r.right() - P4.x() - 5;
        const int y = at(m_filterPoints, m_editId == 4 ? c : c - 1).y();
        p.drawLine(QPoint(P4.x() + c, r.bottom()), QPoint(P0.x() + c, y - 2));
        square(P0.x() + c, y);
        break;
    }
    case 6: {
        // Room size outlines the whole slice of the box at column c: front floor, back floor, back
        // top, front top, and back to the knob.
        const int c = r.left() - P0.x() + 3;
        QPainterPath path(QPoint(P0.x() + c, r.top()));
        path.lineTo(QPoint(P0.x() + c, P0.y()));
        path.lineTo(QPoint(P1.x() + c, P1.y()));
        path.lineTo(QPoint(P5.x() + c, P5.y()));
        path.lineTo(QPoint(P4.x() + c, P4.y()));
        path.lineTo(QPoint(P0.x() + c, r.top()));
        p.drawPath(path);
        break;
    }
    case 7: {
        const int c = r.left() - P1.x() + 3;
        p.drawLine(QPoint(P1.x() + c, r.bottom()), QPoint(P1.x() + c, P1.y() - 2));
        square(P1.x() + c, P1.y());
        break;
    }
    case 8: {
        // High ratio stops at the back-bottom edge; low ratio continues along the floor to a
        // square on the front edge.
        const int c = r.left() - P1.x() + 3;
        p.drawLine(QPoint(P1.x() + c, r.bottom()), QPoint(P1.x() + c, P1.y()));
        p.drawLine(QPoint(P1.x() + c, P1.y()), QPoint(P0.x() + c, P0.y()));
        square(P0.x() + c, P0.y());
        break;
    }
    case 12: {
        // For low frequency, c is the knob's depth row from the front-right corner. The marker
        // runs down, then across to the reverb-time point of row c - 1.
        const int c = r.left() - P3.x();
        const int x = at(m_rtPoints, c - 1).x();
        p.drawLine(QPoint(r.left(), r.top()), QPoint(r.left(), P3.y() - c + 1));
        p.drawLine(QPoint(r.left(), P3.y() - c + 1), QPoint(x + 3, P3.y() - c + 1));
        square(x + 1, P3.y() - c + 1);
        break;
    }
    default:
        break;
    }
}

void CReverbGraph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap bg = paletteBackgroundPicture();
    // Without a background picture the widget is only filled, and no curve is rebuilt or drawn.
    if (bg.isNull()) {
        p.fillRect(rect(), palette().color(backgroundRole()));
        return;
    }
    updateData();
    p.drawPixmap(0, 0, bg);
    // Painting order: fills from the back band (2, 10 kHz) forward, outlines in the same order,
    // the two curves, the knobs, and the edit marker last, on top.
    for (int b = 2; b >= 0; --b)
        drawEnvelope(p, b);
    for (int b = 2; b >= 0; --b)
        drawEnvelopeLine(p, b);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgb(kRtCurveColor), 0));
    p.drawPolyline(m_rtPoints.data(), kM);
    p.setPen(QPen(QColor::fromRgb(kFilterCurveColor), 0));
    p.drawPolyline(m_filterPoints.data(), kM);
    drawKnobs(p);
    DrawEditMarker(p);
}

void CReverbGraph::mousePressEvent(QMouseEvent* e)
{
    // Any press drops the previous grab. Only the left button grabs a knob, and it marks the graph
    // busy, which holds AutoZoom off.
    m_grabbed = nullptr;
    if (e->button() != Qt::LeftButton)
        return;
    m_idle = false;
    m_grabbed = knobAtPoint(e->position().toPoint());
    if (m_grabbed)
        m_grabbed->mousePressEvent(e);
}

void CReverbGraph::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_grabbed)
        return;
    m_idle = false;
    m_grabbed->mouseMoveEvent(e);
}

void CReverbGraph::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_grabbed) {
        // m_idle is set before the knob's release, so both the zoom the knob restores and the
        // AutoZoom(-1) refit run as idle. A release of any button ends the grab.
        m_idle = true;
        m_grabbed->mouseReleaseEvent(e);
        AutoZoom(-1);
    }
    m_grabbed = nullptr;
}
