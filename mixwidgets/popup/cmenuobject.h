#pragma once
// CMenuObject: the checkable pop-up menu of a pull-down selector. It
// remembers the widget it was opened for and sends that widget a left-button
// release at (0, 0) when it closes.

#include <QMenu>
#include <QPointer>

class CMenuObject : public QMenu {
    Q_OBJECT

public:
    CMenuObject(QWidget* parent, const char* name = nullptr);

    // Opens below the widget (at its point (0, height - 1)) and remembers it;
    // without a widget shows the menu where it is and gives it the focus.
    void popup(QWidget* widget);
    QWidget* openedFor() const { return m_widget.data(); }

    // The item of a menu id (the first one when several share it), or null.
    QAction* itemOf(int id) const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sendRelease();

    QPointer<QWidget> m_widget;
};
