#pragma once
// export_confirm: the question before an export overwrites a file. A
// warning picture at the left, the question at the right, and a row of four
// buttons; the dialog closes with the identifier of the button pressed
// (1 Yes, 2 Yes to All, 3 No, 0 Cancel), and with 0 when closed otherwise.

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;

class export_confirm : public QDialog {
    Q_OBJECT

public:
    enum Answer { Cancel = 0, Yes = 1, YesToAll = 2, No = 3 };

    explicit export_confirm(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                            Qt::WindowFlags fl = {});
    ~export_confirm() override;

    // The question; the dialog grows (and stays fixed) to show it whole.
    void setQuestion(const QString& text);

    QLabel* pixmapLabel;
    QLabel* warning_text;
    QWidget* buttonGroup;
    QButtonGroup* buttons;
    QPushButton* y_button;
    QPushButton* y2a_button;
    QPushButton* n_button;
    QPushButton* c_button;

protected slots:
    virtual void languageChange();

private:
    // Fixed at the size the layout gives, at least 534 x 99.
    void init();
    void fitSize();
};
