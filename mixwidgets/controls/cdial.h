#pragma once
// CDial: the bound rotary knob. It shows one parameter as a frame of an
// image strip, turns by dragging around its centre, by the wheel and by the
// arrow and page keys, and announces the value and its display text.

#include "parambind/tmemproxy.h"

#include <QColor>
#include <QDial>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <atomic>

// The value label under a dial.
class CDialTip : public QLabel {
    Q_OBJECT
public:
    explicit CDialTip(QWidget* parent) : QLabel(parent) {}
};

class CDial : public QDial, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(int disabledImageIndex READ disabledImageIndex WRITE setdisabledImageIndex)
    Q_PROPERTY(bool inverted READ inverted WRITE setInverted)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)

public:
    explicit CDial(QWidget* parent = nullptr, const char* name = nullptr);
    ~CDial() override;

    void connectMemAPI() override;
    QString namedAddress() const override;
    bool isUndoEnable() const override;
    int numDefaultKind() const override;
    bool disableAutoHide() const override { return m_disableAutoHide; }
    // Writes the dial's value and answers the value stored.
    virtual int changeMemApiValue();

    QPixmap combinedImage() const { return m_strip; }
    int tableId() const { return m_tableId; }
    int nSubImages() const { return m_rows; }
    int nImageCategories() const { return m_columns; }
    int disabledImageIndex() const { return m_disabledIndex; }
    bool inverted() const { return m_inverted; }
    bool transparent() const { return m_transparent; }
    bool numberToolTip() const { return m_numberToolTip; }
    QColor focusColor() const { return QColor(); }
    int currentImage() const { return m_column; }
    bool altDisplayMode() const { return m_altMode; }
    CDialTip* valueLabel() const { return m_tip; }

    // The strip row that the value shows (-1: none).
    int currentIndex() const;
    // The row drawn now, disabled look included (-1: none).
    int paintedRow() const;

    void emitValueChanges(bool write);
    // A deferred emission: emits only when the signals are no longer blocked.
    void emitDeferred();
    void triggerEmitValueChanged(bool write);

    // The time step of a value counted in samples: rounds to 100 ms and moves
    // by step × 100 ms at the given sampling frequency.
    static int timeStep(int value, int step, double frequency);
    // The drag angle (radians) of a value, and the value of an angle (degrees).
    double angleOfValue(int value) const;
    int valueOfAngle(double degrees) const;

    QSize sizeHint() const override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;
    void setCombinedImage(const QPixmap& strip);
    void setTableId(int id) { m_tableId = id; }
    void setnSubImages(int rows);
    void setnImageCategories(int columns);
    void setCurrentImage(int column);
    void setdisabledImageIndex(int index) { m_disabledIndex = index; update(); }
    void setInverted(bool on) { m_inverted = on; update(); }
    void setTransparent(bool on);
    void setNumberToolTip(bool on);
    void setDisableAutoHide(bool on) { m_disableAutoHide = on; }
    void setFocusColor(const QColor&) {}
    void setfxValueTransform(bool on) { m_fxValueTransform = on; }
    void changeAltAddressMode(bool on);
    void handle_changeAltNamedValue(int value);
    void acceptNum(double number);
    void addLine();
    void subtractLine();
    void addPage();
    void subtractPage();

signals:
    void memoryAPIValueChange(int value);
    void textualValueChange(const QString& text);
    void pixmapValueChange(const QPixmap& picture);
    void altAddressMode(bool atMinimum);
    void dialPressed();
    void dialMoved(int value);
    void dialReleased();

protected:
    void sliderChange(SliderChange change) override;
    // The whole change path of the current value, on the GUI thread only: the
    // texts (written first unless silent), then the toolkit dial's own
    // change: repaint and valueChanged(int).
    void valueChange();
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void step(int amount);
    void updateMask();
    double trace(const QPointF& pointer);

    int m_column = -1;
    int m_tableId = 0;
    int m_rows = 1;
    int m_disabledIndex = -1;
    int m_columns = 1;
    bool m_altMode = false;
    bool m_altChanged = false;
    bool m_fxValueTransform = false;
    bool m_pressPending = false;
    bool m_disableAutoHide = false;
    bool m_dragging = false;
    bool m_inverted = false;
    bool m_transparent = false;
    bool m_numberToolTip = false;
    QPointF m_centre;
    double m_minAngle = 0;
    double m_maxAngle = 0;
    double m_angle = 0;
    QPointF m_tipPoint;
    QPointF m_anchor;
    QPointer<CDialTip> m_tip;
    QPixmap m_strip;
    std::atomic<long> m_deferredEmissions {0};
};
