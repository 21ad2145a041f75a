#pragma once
// CHotspotLabel: a label with a clickable rectangle. Presses and double
// clicks are its own: they never reach the label, so it opens no number
// entry.

#include "mixwidgets/controls/clabeldisplay.h"

#include <QRect>

class CHotspotLabel : public CLabelDisplay {
    Q_OBJECT
    Q_PROPERTY(QRect hotSpot READ hotSpot WRITE setHotSpot)
    Q_PROPERTY(int hotButtons READ hotButtons WRITE setHotButtons)

public:
    // The name is not passed on: the label has no object name.
    explicit CHotspotLabel(QWidget* parent = nullptr, const char* name = nullptr);

    QRect hotSpot() const { return m_hotSpot; }
    // The buttons that click the hot spot, as toolkit mouse-button bits.
    int hotButtons() const { return m_hotButtons; }

public slots:
    void setHotSpot(const QRect& rect) { m_hotSpot = rect; }
    void setHotButtons(int buttons) { m_hotButtons = buttons; }

signals:
    void hotspotClicked();
    void hotspotDoubleClicked();
    // With the modifier state in the old button-state bits (Shift 0x100,
    // Control 0x200, Alt 0x400).
    void hotspotDoubleClicked(int state);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool strictlyInside(const QPoint& p) const;

    QRect m_hotSpot;
    int m_hotButtons = Qt::LeftButton;
};
