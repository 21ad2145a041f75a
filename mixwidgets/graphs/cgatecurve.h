#pragma once
// CGateCurve: the static transfer curve of a channel's gate section (gate or
// ducker), bound by the threshold parameter; range and type are read from the
// same element and channel. Display only: it never writes.

#include "mixwidgets/graphs/cboundgraph.h"
#include "mixwidgets/graphs/dynamicscurve.h"

class CGateCurve : public CFixedBackgroundGraph {
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)

public:
    // Parameters of the gate element (42).
    static constexpr int kGateType = 7;
    static constexpr int kGateRange = 9;

    explicit CGateCurve(QWidget* parent = nullptr, const char* name = nullptr);
    ~CGateCurve() override;

    // The size of pixmap, or 40 x 30.
    QSize sizeHint() const override;
    void connectMemAPI() override;
    // Background (pixmap, or the background colour), then the curve.
    void repaintScreenPrimitive(QPainter& painter) override;
    QPixmap pixmap() const { return m_pixmap; }
    const NS_DynamicsCurve::TGateSettings& settings() const { return m_settings; }

public slots:
    // Refresh only: re-reads and redraws. Reset, copy and paste do nothing.
    void process(const quint8* data, int operation, quint32 extra) override;
    void setPixmap(const QPixmap& picture) { m_pixmap = picture; }

private:
    NS_DynamicsCurve::TGateSettings m_settings;
    QPixmap m_pixmap;
};
