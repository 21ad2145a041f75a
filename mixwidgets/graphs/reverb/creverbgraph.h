#pragma once
// CReverbGraph: the editing graph of the hall, room and plate reverbs. A
// pseudo-3-D box over its background picture: time along the front edge,
// frequency backwards (20 Hz at the front), level upwards. Inside it the
// decay envelopes at 100 Hz, 1 kHz and 10 kHz, the reverb-time curve on the
// floor and the input filters' response on the left wall; around it ten
// ReverbKnobs, one per effect parameter. The graph's own named address only
// gives the effect unit; the knobs carry the parameter bindings.

#include "mixwidgets/graphs/cboundgraph.h"
#include "mixwidgets/graphs/reverb/reverbgraphdata.h"

#include <QColor>
#include <QPoint>

#include <array>
#include <memory>
#include <vector>

class QPainter;
class RevShape;
class ReverbKnob;

class CReverbGraph : public CBoundGraph {
    Q_OBJECT
    Q_PROPERTY(revType reverbType READ reverbType WRITE setReverbType)

public:
    enum revType { Large_Hall = 0, Medium_Hall = 1, Warm_Room = 2, Woody_Room = 3, Plate_1 = 4, Plate_2 = 5 };
    Q_ENUM(revType)

    explicit CReverbGraph(QWidget* parent = nullptr, const char* name = nullptr);
    ~CReverbGraph() override;

    // Applies one parameter (ids 1 .. 12) to the model and marks what must be
    // redrawn; GetParameter answers the model's value (0 for other ids).
    void SetParameter(int id, float value);
    float GetParameter(int id) const;
    void setDefaults(int row);
    revType reverbType() const { return static_cast<revType>(m_currentRevType); }
    // Re-fits the time axis to the current line (type changes always, other
    // ids only with autoZoom), never while a knob is held.
    void AutoZoom(int id);

    int zoom() const { return m_zoom; }
    int editId() const { return m_editId; }
    void setEditId(int id);
    bool autoZoom() const { return m_autoZoom; }
    RevShape* shape() const { return m_shape.get(); }
    const ReverbGraph::Graduation& graduation() const { return m_grad; }
    QColor lineColor(int band) const { return m_lineColor[band]; }
    QColor fillColor(int band) const { return m_fillColor[band]; }
    // The dirty curves: bands 0 .. 2, then the reverb time and the filter.
    std::array<bool, 5> dirtyFlags() const;
    // Rebuilds the dirty point arrays.
    void updateData();
    const std::vector<QPoint>& bandPoints(int band) const { return m_bandPoints[band]; }
    const std::vector<QPoint>& rtPoints() const { return m_rtPoints; }
    const std::vector<QPoint>& filterPoints() const { return m_filterPoints; }

    // The knobs in child order; lookups over them.
    QList<ReverbKnob*> knobs() const;
    ReverbKnob* knobAtPoint(const QPoint& p) const;
    ReverbKnob* knobById(int id) const;

    TMemProxy* realMemoryProxy(QMouseEvent* e) override;
    void connectMemAPI() override;

signals:
    void zoomUpdated(int zoom);

public slots:
    void setZoom(int z);
    void setReverbType(const revType t);
    void setAutoZoom(bool on) { m_autoZoom = on; }
    void process(const quint8* data, int operation, quint32 extra) override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void UpdateEnvelopePoints(int band);
    void UpdateReverbTimePoints();
    void UpdateFilterPoints();
    void drawEnvelope(QPainter& p, int band) const;
    void drawEnvelopeLine(QPainter& p, int band) const;
    void drawKnobs(QPainter& p) const;
    void DrawEditMarker(QPainter& p) const;

    std::unique_ptr<RevShape> m_shape;
    int m_editId = -1;
    int m_zoom = ReverbGraph::kInitialZoom;
    ReverbGraph::Graduation m_grad;
    std::array<std::vector<QPoint>, 3> m_bandPoints;
    std::vector<QPoint> m_rtPoints;
    std::vector<QPoint> m_filterPoints;
    std::vector<float> m_envValues;
    std::vector<float> m_rtValues;
    std::vector<float> m_filterValues;
    std::array<bool, 3> m_bandDirty{};
    bool m_rtDirty = false;
    bool m_filterDirty = false;
    std::array<QColor, 3> m_lineColor;
    std::array<QColor, 3> m_fillColor;
    int m_currentRevType = 0;
    ReverbKnob* m_grabbed = nullptr;
    bool m_autoZoom = false;
    bool m_idle = true;
};
