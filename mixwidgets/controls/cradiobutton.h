/*
 * Declares the bound radio button. TMemProxy's address, undo flag and default kind are exposed as
 * properties through forwarding overrides. Image properties (off, tracking, on, and a combined
 * strip with its row count) select the painted face. The image and row setters repaint at once.
 * onValue and clickDelay are only stored and take effect at the next state change or release.
 */
#pragma once
// CRadioButton: a bound radio button. Each button of a group stands for one
// value of one parameter and is on while the parameter holds that value.

#include "parambind/tmemproxy.h"

#include <QPixmap>
#include <QRadioButton>

class QTimer;

class CRadioButton : public QRadioButton, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap offState READ offState WRITE setOffState)
    Q_PROPERTY(QPixmap trackingState READ trackingState WRITE setTrackingState)
    Q_PROPERTY(QPixmap onState READ onState WRITE setOnState)
    Q_PROPERTY(int onValue READ onValue WRITE setOnValue)
    Q_PROPERTY(int clickDelay READ clickDelay WRITE setClickDelay)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)

public:
    // The name is not passed on: the button has no object name.
    explicit CRadioButton(QWidget* parent = nullptr, const char* name = nullptr);
    // Leaves the button's own key before destruction.
    ~CRadioButton() override;

    void connectMemAPI() override;
    QString namedAddress() const override;
    bool isUndoEnable() const override;
    int numDefaultKind() const override;

    QPixmap offState() const { return m_off; }
    QPixmap trackingState() const { return m_tracking; }
    QPixmap onState() const { return m_on; }
    int onValue() const { return m_onValue; }
    int clickDelay() const { return m_clickDelay; }
    QPixmap combinedImage() const { return m_strip; }
    int nSubImages() const { return m_rows; }
    // True from a press until release, or until the click delay ends when a tracking image is set.
    bool isTracking() const { return m_trackingFlag; }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;
    void setOffState(const QPixmap& image);
    void setTrackingState(const QPixmap& image) { m_tracking = image; update(); }
    void setOnState(const QPixmap& image) { m_on = image; update(); }
    // Storing a new value does not re-evaluate the checked state.
    void setOnValue(int value) { m_onValue = value; }
    void setClickDelay(int ms) { m_clickDelay = ms; }
    void setCombinedImage(const QPixmap& strip) { m_strip = strip; update(); }
    void setnSubImages(int rows) { m_rows = rows; update(); }
    void handleStateChanged(int state);

protected slots:
    void clickDelayDone();

signals:
    // The toolkit toggle state: 0 off, 2 on.
    void stateChanged(int state);

protected:
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPixmap m_off;
    QPixmap m_tracking;
    QPixmap m_on;
    QPixmap m_strip;
    // With 0 rows, or any count below 3, the strip is not drawn and the single images are used.
    int m_rows = 0;
    int m_onValue = 0;
    bool m_trackingFlag = false;
    // Created on the first release that has a tracking image, as a child of the button.
    QTimer* m_timer = nullptr;
    // Delay in milliseconds that the tracking face stays up after a release.
    int m_clickDelay = 100;
};
