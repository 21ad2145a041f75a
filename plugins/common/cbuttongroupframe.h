#pragma once
// CButtonGroupFrame: a frame that holds buttons and reports their clicks by
// identifier, as the forms' button groups do: the buttons are its children,
// each has an identifier, a click emits clicked(id). The group is not
// exclusive: every button keeps its own state.

#include <QFrame>

class QAbstractButton;
class QButtonGroup;

class CButtonGroupFrame : public QFrame {
    Q_OBJECT

public:
    explicit CButtonGroupFrame(QWidget* parent = nullptr, const char* name = nullptr);
    ~CButtonGroupFrame() override;

    // Adds a button under an identifier; -1 takes the next one (the count).
    // Answers the identifier.
    int insert(QAbstractButton* button, int id = -1);
    // The button with the identifier, null when there is none.
    QAbstractButton* find(int id) const;
    // The number of buttons in the group.
    int count() const;
    QButtonGroup* group() const { return m_group; }

signals:
    void clicked(int id);

private:
    QButtonGroup* m_group;
};
