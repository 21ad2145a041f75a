#pragma once
// CSlider: the widget library's own slider (range control, handle, page
// repeat, keys and a wheel shared by all sliders). It is abstract: the
// flipped-value transformation and the display table come from the derived
// class.

#include <QAbstractSlider>

class QTimer;

class CSlider : public QAbstractSlider {
    Q_OBJECT
    Q_PROPERTY(int minValue READ minimum WRITE setMinimum)
    Q_PROPERTY(int maxValue READ maximum WRITE setMaximum)
    Q_PROPERTY(int lineStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval)
    Q_PROPERTY(bool horDir READ horDir WRITE setHorDir)
    Q_PROPERTY(TickSetting tickmarks READ tickmarks WRITE setTickmarks)

public:
    enum TickSetting { NoMarks = 0, Above = 1, Left = 1, Below = 2, Right = 2, Both = 3 };
    Q_ENUM(TickSetting)

    // The press states.
    enum State { Idle = 0, Dragging = 1, PagingUp = 2, PagingDown = 3 };

    explicit CSlider(QWidget* parent = nullptr, const char* name = nullptr);
    CSlider(Qt::Orientation orientation, QWidget* parent = nullptr, const char* name = nullptr);
    CSlider(int minValue, int maxValue, int pageStep, int value, Qt::Orientation orientation,
            QWidget* parent = nullptr, const char* name = nullptr);
    ~CSlider() override;

    virtual void setOrientationEx(Qt::Orientation orientation) { setOrientation(orientation); }
    virtual QRect sliderRect() const;
    virtual void setTickmarks(TickSetting setting);
    virtual void setTickInterval(int interval);
    virtual int applyFlipedTransformation(int value, int low, int high) const = 0;
    virtual int getSlideLength() const;
    virtual int getSlideThickness() const;
    virtual int available() const;
    virtual int tableId() const = 0;
    virtual int positionFromValue(int value) const;
    virtual int valueFromPosition(int position) const;

    TickSetting tickmarks() const { return m_tickmarks; }
    int tickInterval() const { return m_tickInterval; }
    bool horDir() const { return m_horDir; }
    void setHorDir(bool on) { m_horDir = on; }
    int handlePosition() const { return m_handlePos; }
    State state() const { return m_state; }
    // The slider is also a bound value.
    bool isBound() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void addStep();
    void subtractStep();
    void addLine();
    void subtractLine();

private slots:
    void repeatTimeout();

signals:
    void alternativeDisplayBegin();
    void alternativeDisplayEnd();

protected:
    // The value changed: the handle follows it. Derived sliders add their
    // own reaction (writing, texts).
    virtual void valueChange();
    virtual void rangeChange();
    // Re-renders the look; the base only repaints.
    virtual void renderLook() { update(); }

    void sliderChange(SliderChange change) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Linear mapping of the range control (value flipped).
    int linearPosition(int value) const;
    int linearValue(int position) const;

private:
    void init(int minValue, int maxValue, int lineStep, int pageStep, int value, Qt::Orientation orientation,
              const char* name);
    int along(const QPoint& point) const;
    void moveHandle(int position);
    void stopRepeat();

    int m_valueAtPress = 0;
    QTimer* m_repeat = nullptr;
    int m_handlePos = 0;
    int m_handleValue = 0;
    int m_clickOffset = 0;
    State m_state = Idle;
    TickSetting m_tickmarks = NoMarks;
    int m_tickInterval = 0;
    bool m_horDir = false;
    bool m_altDisplay = false;
    bool m_inInit = false;
};
