#pragma once
// CCompositeAux: a column of send levels of one channel in one widget. Every
// send is a horizontal bar (a CAuxChild without a window) whose length follows
// the send level and whose picture shows on/off and pre/post; the sends are
// grouped in layers of four that the window can collapse. The composite draws
// every bar into one cached picture, hands the mouse to the bar under it and
// toggles a send's on parameter with a click on its label (the area left of
// the bar, margin pixels wide).
//
// The named address is a template: %1 stands for the send's number
// (childIndexStart + position; in matrix mode the two hexadecimal digits of
// childIndexStart + position - 1, the source channel). The composite's own
// proxy takes the address of the first send (with %1 = 1 outside matrix
// mode). Forms set every setting by property name.

#include "mixwidgets/graphs/cauxchild.h"
#include "mixwidgets/graphs/cboundgraph.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

class CCompositeAux : public CFixedBackgroundGraph {
    Q_OBJECT
    Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
    Q_PROPERTY(QPixmap offPreFader READ offPreFader WRITE setOffPreFader)
    Q_PROPERTY(QPixmap onPreFader READ onPreFader WRITE setOnPreFader)
    Q_PROPERTY(QPixmap offPostFader READ offPostFader WRITE setOffPostFader)
    Q_PROPERTY(QPixmap thumbNailPostImage READ thumbNailPostImage WRITE setThumbNailPostImage)
    Q_PROPERTY(QPixmap thumbNailPreImage READ thumbNailPreImage WRITE setThumbNailPreImage)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(int numChildren READ numChildren WRITE setNumChildren)
    Q_PROPERTY(QString headerList READ headerList WRITE setHeaderList)
    Q_PROPERTY(int separation READ separation WRITE setSeparation)
    Q_PROPERTY(int margin READ margin WRITE setMargin)
    Q_PROPERTY(int childIndexStart READ childIndexStart WRITE setChildIndexStart)
    Q_PROPERTY(QString layerList READ layerList WRITE setLayerList)
    Q_PROPERTY(int headerHeight READ headerHeight WRITE setHeaderHeight)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(EAddressingMode addrMode READ addrMode WRITE setAddrMode)

public:
    // How a send's number enters its address and where its on and pre/post
    // parameters are (see CAuxChild).
    enum EAddressingMode { eMix = 0, eInputs = 1, eMatrix = 2 };
    Q_ENUM(EAddressingMode)

    // The coalescing delays of redraws and layouts.
    static constexpr int kUpdateDelayMs = 10;
    static constexpr int kLayoutDelayMs = 250;

    explicit CCompositeAux(QWidget* parent = nullptr, const char* name = nullptr);
    ~CCompositeAux() override;

    QPixmap thumbImage() const { return m_thumb; }
    QPixmap offPreFader() const { return m_offPre; }
    QPixmap onPreFader() const { return m_onPre; }
    QPixmap offPostFader() const { return m_offPost; }
    QPixmap thumbNailPostImage() const { return m_nailPost; }
    QPixmap thumbNailPreImage() const { return m_nailPre; }
    int tableId() const { return m_tableId; }
    int numChildren() const { return m_numChildren; }
    QString headerList() const { return m_headerList; }
    int separation() const { return m_separation; }
    int margin() const { return m_margin; }
    int childIndexStart() const { return m_childIndexStart; }
    QString layerList() const { return m_layerList; }
    int headerHeight() const { return m_headerHeight; }
    QPixmap pixmap() const { return m_pixmap; }
    EAddressingMode addrMode() const { return m_addrMode; }

    // The parsed lists.
    const QList<int>& headerHeights() const { return m_headerHeights; }
    const QList<int>& layerHeights() const { return m_layerHeights; }
    // The sends, in child order.
    QList<CAuxChild*> sends() const;
    CAuxChild* send(int position) const;

    // The bar and end pictures of a selector state.
    const QPixmap& barPicture(int state) const;
    const QPixmap& endPicture(int state) const;

    // Layer i is collapsed (its bit of the shown-layers mask clear, or i >= 8).
    bool layerCollapsed(int layer) const;
    quint8 shownLayers() const { return m_shownLayers; }
    // The height of the header and the layers that are shown; 0 when they
    // have no height.
    int calcHeight() const;

    // The sends' proxies are the bound objects: the composite's own
    // connection and refresh do nothing.
    void connectMemAPI() override {}
    // Shown while its last send is connected; hidden otherwise (when it has
    // an address).
    void applyConnection(int position) override;
    // Sets the own proxy's channel to -2, the code the channel server
    // resolves.
    void parseSymbolicAddress();
    // The proxy of the send whose bar is under the mouse, or null.
    TMemProxy* realMemoryProxy(QMouseEvent* event) override;

    // The widget width.
    int available() const { return width(); }
    // Draws the background bands (cutting out collapsed layers) and every
    // send.
    void repaintScreenPrimitive(QPainter& painter) override;

    // Counts one redraw (GUI thread only); the first starts the 10 ms timer.
    void requestUpdate();
    // Counts one layout (GUI thread only); the first starts the 250 ms timer.
    void requestLayout();
    int pendingUpdates() const { return m_pendingUpdates; }
    int pendingLayouts() const { return m_pendingLayouts; }

    // The press in progress: the send and whether its label was hit.
    CAuxChild* clickedChild() const { return m_clicked; }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setThumbImage(const QPixmap& picture);
    void setOffPreFader(const QPixmap& picture);
    void setOnPreFader(const QPixmap& picture);
    void setOffPostFader(const QPixmap& picture);
    void setThumbNailPostImage(const QPixmap& picture);
    void setThumbNailPreImage(const QPixmap& picture);
    void setTableId(int id);
    void setNumChildren(int count);
    // The header heights of the layers, ";"-separated; a new list replaces
    // the previous one and reads back as set.
    void setHeaderList(const QString& text);
    void setSeparation(int pixels);
    void setMargin(int pixels);
    void setChildIndexStart(int start);
    // The heights of the layers' bands in the background, ";"-separated; as
    // for the header list.
    void setLayerList(const QString& text);
    bool hasLayering() const;
    void setHeaderHeight(int pixels);
    void setPixmap(const QPixmap& picture);
    void setAddrMode(EAddressingMode mode);
    void forceAnUpdate();
    void ylayout();
    void setLayerCollapsed(quint8 mask);
    void setLayerMoved(int y);
    void setFixed(bool fixed, int first);
    void setFixed(bool fixed, int first, int count);
    void valueChange(int value, CAuxChild* child);

signals:
    void alternativeDisplayBegin();
    void alternativeDisplayEnd();
    void textualValueChange(const QString& text);
    void layerChanged(quint8 mask);
    void layerMoved(int y);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Stores a send picture and lays the sends out again.
    void setSendPicture(QPixmap& slot, const QPixmap& picture);
    // The send at a point: a bar hit, or a label hit in the margin left of
    // a bar; null when neither.
    CAuxChild* hitTest(const QPoint& point, bool* label) const;
    QRect labelRect(const CAuxChild* child) const;
    void toggleOn(CAuxChild* child);
    static QList<int> parseHeights(const QString& text);

    QPixmap m_thumb;
    QPixmap m_offPre;
    QPixmap m_onPre;
    QPixmap m_offPost;
    QPixmap m_nailPost;
    QPixmap m_nailPre;
    QPixmap m_pixmap;
    int m_tableId = 5;
    int m_margin = 10;
    QString m_headerList;
    int m_separation = 8;
    bool m_labelHit = false;
    QPointer<CAuxChild> m_clicked;
    qint8 m_numChildren = 0;
    qint8 m_childIndexStart = 1;
    EAddressingMode m_addrMode = eMix;
    quint16 m_pendingLayouts = 0;
    quint16 m_pendingUpdates = 0;
    QString m_layerList;
    quint8 m_headerHeight = 0;
    quint8 m_shownLayers = 0xFF;
    QList<int> m_headerHeights;
    QList<int> m_layerHeights;
    QString m_template;
};
