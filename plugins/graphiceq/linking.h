#pragma once
// Linking: the GEQ linking dialog's form, ordinary toolkit widgets in a
// grid. Three buttons choose how an unlinked pair of GEQ units is linked
// (the first unit's settings copied to the second, the second's to the
// first, or both reset) and accept the dialog; Cancel rejects it.

#include <QDialog>

class QGridLayout;
class QGroupBox;
class QPushButton;

class Linking : public QDialog {
    Q_OBJECT

public:
    // The chosen action.
    enum Action { kNone = 0, kLeftToRight = 1, kRightToLeft = 2, kResetBoth = 3 };

    Linking(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags fl = {});
    ~Linking() override;

    int actionKind() const { return m_action; }

    QGridLayout* LinkingLayout;
    QGroupBox* groupBox1;
    QPushButton* left2right_button;
    QPushButton* right2left_button;
    QPushButton* resetBoth_button;
    QPushButton* cancel_button;

public slots:
    virtual void setLeft2Right();
    virtual void setRight2Left();
    virtual void setResetBoth();
    virtual void languageChange();

private:
    void init();
    void choose(Action action);

    int m_action = kNone;
};
