#pragma once
// CBoundGraph: the common part of the graph widgets. A toolkit widget with
// the binding mix-in whose named address gives the element and channel (and
// the parameter it is named by); it follows several parameters of that
// element under observer keys of its own, and it redraws on the GUI thread.
//
// CFixedBackgroundGraph: a graph drawn into an off-screen picture when its
// parameters change; painting only shows that picture.

#include "parambind/tmemproxy.h"
#include "parambind/tobserverkeys.h"

#include <QPixmap>
#include <QWidget>

class CBoundGraph : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)

public:
    explicit CBoundGraph(QWidget* parent = nullptr, const char* name = nullptr);
    ~CBoundGraph() override;

    QString namedAddress() const override;
    bool isUndoEnable() const override;
    int numDefaultKind() const override;
    // Leaves every key the graph follows while it is connected; clears the
    // connected flag.
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override = 0;
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;

protected:
    // Follows one parameter (a key the graph leaves again on disconnect).
    void follow(int element, int parameter, int channel);
    // Leaves every followed key; for the most derived destructors.
    void leaveFollowed();
    // The common start of process: false without a memory API or a complete
    // address; off the GUI thread posts one refresh and answers false.
    bool readyToDraw();
    // A parameter of the graph's element and channel.
    int read(int parameter) const;
    // Its minimum and maximum, as 16 bits.
    void readLimits(int parameter, qint16& low, qint16& high) const;
    // The picture a form gave as the palette's background (the texture of
    // the background role's brush); null when the background is a colour.
    QPixmap paletteBackgroundPicture() const;

private:
    TObserverKeys m_keys;
};

class CFixedBackgroundGraph : public CBoundGraph {
    Q_OBJECT

public:
    using CBoundGraph::CBoundGraph;

    // With a picture: shows it. With null: draws the graph into a picture of
    // the widget's size and shows that; the caller repaints.
    void updateErasePixmap(QPixmap* image);
    // Draws the whole graph, background included.
    virtual void repaintScreenPrimitive(QPainter& painter) = 0;
    // What the widget shows.
    const QPixmap& background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws the graph into a picture of the widget's size at the ratio.
    void drawBackground(qreal ratio);

    QPixmap m_background;
};
