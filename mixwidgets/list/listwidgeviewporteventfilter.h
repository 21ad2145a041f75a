#pragma once
// ListWidgeViewportEventFilter: keeps mouse presses, releases, double clicks
// and moves on empty space and on dummy rows of a library list from reaching
// the list. Drag events pass: the list tests them by their drop position.
//
// In centred mode a left click (press and release on the same dummy row)
// still leads to the nearest proper row, as the list's centred click does:
// the rows that pad a centred list are what the user clicks beside its ends.

#include <QObject>
#include <QPointer>

class CListWidge;
class CListWidgeItem;

class ListWidgeViewportEventFilter : public QObject {
    Q_OBJECT
public:
    explicit ListWidgeViewportEventFilter(CListWidge* list);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<CListWidge> m_list;
    // The dummy row a left press of a centred list landed on; only compared.
    const CListWidgeItem* m_pressedDummy = nullptr;
};
