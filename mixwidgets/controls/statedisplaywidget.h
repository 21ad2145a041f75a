#pragma once
// StateDisplayWidget: a bound lamp. It shows the cell of a one-column image
// strip that the parameter's value picks (or on/off against a comparison
// value) and reports clicks; it can also write a value.

#include "parambind/tmemproxy.h"

#include <QFrame>
#include <QPixmap>

class StateDisplayWidget : public QFrame, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(bool booleanLogic READ booleanLogic WRITE setBooleanLogic)
    Q_PROPERTY(int cmpValue READ cmpValue WRITE setCmpValue)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)

public:
    explicit StateDisplayWidget(QWidget* parent = nullptr);
    ~StateDisplayWidget() override;

    void connectMemAPI() override;
    QString namedAddress() const override;
    bool isUndoEnable() const override;
    int numDefaultKind() const override;

    bool booleanLogic() const { return m_booleanLogic; }
    int cmpValue() const { return m_cmpValue; }
    int value() const { return m_value; }
    QPixmap combinedImage() const { return m_strip; }
    int nSubImages() const { return m_rows; }
    // The strip row that a value shows.
    int pixmapId(int value) const;
    const QPixmap& background() const { return m_background; }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;
    void setValue(int value);
    void setValueFromData(int value);
    void setBooleanLogic(bool on) { m_booleanLogic = on; }
    void setCmpValue(int v) { m_cmpValue = v; }
    void setCombinedImage(const QPixmap& strip) { m_strip = strip; }
    void setnSubImages(int rows);

signals:
    void clicked(int channel);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void render();

    int m_cmpValue = 0;
    bool m_booleanLogic = false;
    quint8 m_rows = 1;
    QPixmap m_strip;
    // The odd start makes the first refresh always draw.
    int m_value = static_cast<int>(0x80000001u);
    bool m_pressed = false;
    QPixmap m_background;
};
