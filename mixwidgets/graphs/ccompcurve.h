#pragma once
// CCompCurve: the static transfer curve of a channel's compressor section
// (compressor, expander, two compander kinds), bound by the threshold
// parameter; gain, knee, ratio and type are read from the same element and
// channel. Display only: it never writes.

#include "mixwidgets/graphs/cboundgraph.h"
#include "mixwidgets/graphs/dynamicscurve.h"

class CCompCurve : public CFixedBackgroundGraph {
    Q_OBJECT

public:
    // Parameters of the compressor elements (45, 65, 84, 98).
    static constexpr int kCompType = 3;
    static constexpr int kCompRatio = 6;
    static constexpr int kCompGain = 7;
    static constexpr int kCompKnee = 8;
    // The curve's colour.
    static const QColor& curveColour();

    explicit CCompCurve(QWidget* parent = nullptr, const char* name = nullptr);
    ~CCompCurve() override;

    // The palette background picture's size, or 40 x 30.
    QSize sizeHint() const override;
    void connectMemAPI() override;
    // Background (the palette's picture, or its colour), then the curve.
    void repaintScreenPrimitive(QPainter& painter) override;
    const NS_DynamicsCurve::TCompressorSettings& settings() const { return m_settings; }

public slots:
    // Refresh only: re-reads the thirteen numbers and redraws when one
    // changed. Reset, copy and paste do nothing.
    void process(const quint8* data, int operation, quint32 extra) override;

private:
    NS_DynamicsCurve::TCompressorSettings m_settings;
    QPixmap m_cache;
};
