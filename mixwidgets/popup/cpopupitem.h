#pragma once
// CPopupItem: the borderless choice grid that a CPopup opens below itself.
// It lays out one CPopupLabel per name in fixed-size cells, arranged in
// groups, lets the user choose with the mouse or the keyboard, hands the
// chosen position back to the button (CPopup::setSelectionConfirm), and
// closes and deletes itself. A new grid is built at every opening.

#include "mixwidgets/popup/popupgridlayout.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>

#include <vector>

class CPopup;
class CPopupLabel;

class CPopupItem : public QLabel {
    Q_OBJECT

public:
    // Builds the grid for the button's names (a copy) as a pop-up window
    // over the parent widget.
    CPopupItem(CPopup* button, QStringList& labels, QWidget* parent);
    ~CPopupItem() override;

    int selectedItem() const { return m_selected; }
    int highlightedItem() const { return m_highlighted; }
    const NS_PopupGrid::Grid& grid() const { return m_grid; }
    // The cell of a position, or null.
    CPopupLabel* cell(int position) const;
    int cellCount() const { return static_cast<int>(m_cells.size()); }
    // True once the window was closed (it is then deleted later).
    bool isClosed() const { return m_closed; }

    // The group sizes of the button's settings, in order.
    std::vector<int> initGrouping() const;
    int countLabels(int first) const;
    // Makes the cell of a name (not yet placed).
    CPopupLabel* createLabel(const QString& text);
    void setHighlightedItem(QWidget* cell);
    int nextLeft(int position) const;
    int nextRight(int position) const;
    int nextUp(int position) const;
    int nextDown(int position) const;
    // Column and row of a position (0, 0 when it is not shown).
    void findGridPos(int position, QPoint& columnRow) const;
    // Takes the cell as the choice: the first position with the cell's name
    // becomes the selected one and goes to the button.
    void applyPopupItemLabel(CPopupLabel* cell);

public slots:
    void popup();
    void customClose(CPopupLabel* cell, bool apply);
    void cancelClose();
    void adjustPositionToRect();
    void setPopupParent(CPopup* button);
    CPopup* getPopupParent();
    void setSelectedItem(int position);
    void updateSelected(int position);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Up (-1) or down (+1) through the grid column by column.
    int nextVertical(int position, int direction) const;
    void highlight(int position);
    QPoint anchor() const;

    int m_selected = -1;
    int m_highlighted = -1;
    QStringList m_labels;
    QPointer<CPopup> m_button;
    NS_PopupGrid::Grid m_grid;
    std::vector<CPopupLabel*> m_cells;
    bool m_closed = false;
};
