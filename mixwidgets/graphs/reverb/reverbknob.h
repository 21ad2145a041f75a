#pragma once
// ReverbKnob: the draggable handle of one reverb parameter on the reverb
// graph. Not a widget: a bound object, child of its CReverbGraph, which
// positions it, draws it and hands it its mouse events. Bound to one effect
// parameter of the graph's effect unit, it shows the memory API's display
// text of that parameter, turns drags along its track (time, frequency or
// linear) into writes, and passes the values coming back to the graph.

#include "mixwidgets/graphs/reverb/reverbknobmath.h"
#include "parambind/tmemproxy.h"
#include "parambind/tobserverkeys.h"

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class CReverbGraph;
class QMouseEvent;
class QPainter;
class RevShape;

class ReverbKnob : public QObject, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)

public:
    using Formatter = int (*)(float, char*);

    // picture is loaded with the prefix "rx8c_revb_"; threeRows: the picture
    // has a third, disabled row below the normal and the pressed one.
    ReverbKnob(long id, const QPoint& trackStart, const QPoint& trackEnd, const QPoint& textOrigin, int textWidth,
               const QString& picture, bool threeRows, QWidget* parent, const char* name);
    ~ReverbKnob() override;

    // The zoom the initial-delay knob saved at its press, -1 when none; one
    // value for all knobs.
    static int m_sSavedZoom;

    long id() const { return m_id; }
    int value() const { return m_value; }
    int rowHeight() const { return m_rowHeight; }
    int imageRow() const { return m_imageRow; }
    bool isPressed() const { return m_pressed != 0; }
    void setFormatter(Formatter f) { m_formatter = f; }
    Formatter formatter() const { return m_formatter; }
    void setRange(float minValue, float maxValue);
    float minValue() const { return m_range.minValue; }
    float maxValue() const { return m_range.maxValue; }

    // Stores v (graph units) and applies it to the graph.
    void initValue(int v);
    // The knob's rectangle in graph pixels (edges inclusive).
    void GetKnobRect(QRect& r) const;
    QRect knobRect() const;
    bool IsEnabled() const;
    // -1 without a graph; 0 for the initial-delay knob (a 500 ms track);
    // otherwise the graph's zoom.
    int getZoom() const;
    CReverbGraph* getParent() const;
    RevShape* getCurrentShape() const;
    float Pos2Sec(const QPoint& p) const;
    float Pos2Freq(const QPoint& p) const;
    // The memory API's display text of the graph's value; "None" without one.
    QString valueText() const;
    // Draws the knob; the painter is translated to its top-left corner.
    void DrawPrimitive(QPainter* painter) const;

    void mousePressEvent(QMouseEvent* e);
    void mouseMoveEvent(QMouseEvent* e);
    void mouseReleaseEvent(QMouseEvent* e);

    void connectMemAPI() override;
    void disconnectMemAPI() override;
    QString namedAddress() const override { return TMemProxy::namedAddress(); }
    bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
    int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    // Writes v (graph units) to the console; the graph changes only when the
    // write comes back as a refresh.
    void setValue(float v);

private:
    bool reachable() const { return memAPIReady() && memAPI(); }
    int spanMs() const;

    QPixmap m_image;
    int m_imageRow = 0;
    int m_pressed = 0;
    bool m_threeRows = false;
    QPoint m_trackStart;
    QPoint m_trackEnd;
    long m_id = 0;
    QPoint m_textOrigin;
    int m_textWidth = 0;
    int m_value = 0;
    Formatter m_formatter = nullptr;
    QPoint m_pressPos;
    ReverbKnobMath::Range m_range;
    int m_imageWidth = 0;
    int m_rowHeight = 0;
    QRect m_pressRect;
    TObserverKeys m_keys;
};
