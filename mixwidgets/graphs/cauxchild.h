#pragma once
// CAuxChild: one send of an aux-send composite (CCompositeAux). A bound
// object without a window of its own, child of the composite: it follows the
// send's level, on and pre/post parameters, and the composite draws it as a
// horizontal bar whose length is the level and whose picture shows on/off
// and pre/post (the selector state 2 x on + pre, 0 .. 3).
//
// The composite gives it its address (the level parameter); the on and
// pre/post parameters follow from the composite's addressing mode.

#include "parambind/tmemproxy.h"
#include "parambind/tobserverkeys.h"

#include <QObject>
#include <QRect>

class CCompositeAux;
class QMouseEvent;
class QPainter;

class CAuxChild : public QObject, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)

public:
    // The level a fixed send shows.
    static constexpr int kFixedLevel = 823;

    // The selector states.
    enum ESelectorState { eOffPost = 0, eOffPre = 1, eOnPost = 2, eOnPre = 3 };

    explicit CAuxChild(CCompositeAux* composite);
    ~CAuxChild() override;

    CCompositeAux* composite() const;

    // Follows the level, on and pre/post parameters (with the address ready
    // and a memory API).
    void connectMemAPI() override;
    void disconnectMemAPI() override;

    // The on and the pre/post parameter of the send (valid with a ready
    // address): in input mode the level parameter - 2 and - 1 of the same
    // element, otherwise parameter 0 of the elements two and one before.
    IMemAPI::TSingleBaseAddress onAddress() const;
    IMemAPI::TSingleBaseAddress prePostAddress() const;

    // 2 x on + pre from the memory; 2 without a ready address or memory API;
    // a fixed send is never pre-fader.
    int getSelectorState() const;

    // Shows a value; writes it unless silent or fixed (a fixed send shows
    // the fixed level); reports a change to the composite.
    void SetValue(int value);
    // Fixes or releases the send and reads it again.
    void SetFixed(bool fixed);
    // The value at x, and the bar length of a value, over the full length of
    // the composite's bar picture.
    int ValueFromPosition(int x) const;
    int PositionFromValue(int value) const;

    void paintEventPrimitive(QPainter& painter) const;
    void mousePressEvent(QMouseEvent* event);
    void mouseMoveEvent(QMouseEvent* event);
    void mouseReleaseEvent(QMouseEvent* event);

    QRect rect() const { return m_rect; }
    void setRect(const QRect& rect) { m_rect = rect; }
    int value() const { return m_value; }
    // The state last reported, -1 before the first.
    int selectorState() const { return m_state; }
    bool isDragging() const { return m_dragging; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool isFixed() const { return m_fixed; }

    QString namedAddress() const override { return TMemProxy::namedAddress(); }
    bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
    int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }

private:
    bool inputMode() const;
    // In input mode the parameter that many before the level, otherwise
    // parameter 0 of the element that many before.
    IMemAPI::TSingleBaseAddress relatedAddress(int before) const;
    bool reachable() const { return memAPIReady() && memAPI(); }
    // The level's limits; both 0 without a ready address or a memory API.
    void limits(int& low, int& high) const;

    QRect m_rect;
    int m_value = 0;
    int m_state = -1;
    bool m_dragging = false;
    bool m_hidden = false;
    bool m_fixed = false;
    TObserverKeys m_keys;
};
