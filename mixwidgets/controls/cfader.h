#pragma once
// CFader: the bound fader. A slider drawn as a background with a thumb
// image, positioned by the console's fader law, with a value text that a
// label shows while the fader is touched.

#include "mixwidgets/controls/cslider.h"
#include "parambind/tmemproxy.h"

#include <QColor>
#include <QPixmap>

class QPainter;

class CFader : public CSlider, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
    Q_PROPERTY(bool flipValues READ flipValues WRITE setFlipValues)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)

public:
    explicit CFader(QWidget* parent = nullptr, const char* name = nullptr);
    ~CFader() override;

    void connectMemAPI() override;
    QString namedAddress() const override;
    bool isUndoEnable() const override;
    int numDefaultKind() const override;

    int applyFlipedTransformation(int value, int low, int high) const override;
    int tableId() const override { return m_tableId; }
    QRect sliderRect() const override;
    int getSlideLength() const override;
    int getSlideThickness() const override;
    int positionFromValue(int value) const override;
    int valueFromPosition(int position) const override;
    QSize sizeHint() const override;

    QPixmap thumbImage() const { return m_thumb; }
    bool flipValues() const { return m_flipValues; }
    int nSubImages() const { return m_rows; }
    bool numberToolTip() const { return m_numberToolTip; }
    QPixmap pixmap() const { return m_pixmap; }
    QColor focusColor() const { return QColor(); }
    // The thumb row drawn now.
    int thumbRow() const;
    // What the fader shows: the given background, else its look drawn now.
    QPixmap backgroundPixmap() const;
    // Shows the given pixmap as background until the look changes, or
    // re-renders when given null.
    void updateErasePixmap(QPixmap* pixmap);

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;
    void setThumbImage(const QPixmap& thumb);
    void setFlipValues(bool on);
    void setTableId(int id) { m_tableId = id; }
    void setnSubImages(int rows);
    void setNumberToolTip(bool on) { m_numberToolTip = on; }
    void setPixmap(const QPixmap& pixmap);
    void setFocusColor(const QColor&) {}
    void useDisabledImage(bool on);
    void emit_textualValueChange();
    void acceptNum(double number);

signals:
    void textualValueChange(const QString& text);

protected:
    void valueChange() override;
    void renderLook() override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool lawApplies() const;
    // The groove (or the window colour without a parent) and the thumb.
    void drawLook(QPainter& painter) const;

    int m_rows = 1;
    bool m_flipValues = false;
    bool m_useDisabledImage = false;
    bool m_numberToolTip = false;
    int m_tableId = 5;
    QPixmap m_thumb;
    QPixmap m_pixmap;
    QPixmap m_background;
    bool m_givenBackground = false;
};
