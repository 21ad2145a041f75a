#pragma once
// ListWidgeViewportEventFilter: keeps mouse presses, releases, double clicks
// and moves on empty space and on dummy rows of a library list from reaching
// the list. Drag events pass: the list tests them by their drop position.

#include <QObject>
#include <QPointer>

class CListWidge;

class ListWidgeViewportEventFilter : public QObject {
    Q_OBJECT
public:
    explicit ListWidgeViewportEventFilter(CListWidge* list);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<CListWidge> m_list;
};
