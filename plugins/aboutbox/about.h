#pragma once
// About: the about box's form. A dialog of fixed size over its background
// picture with two grey labels: the editor's name and version, and the
// notice line. Any mouse press on it closes it (the labels let presses
// through).

#include <QDialog>

class QLabel;

class About : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize kSize {655, 250};

    explicit About(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                   Qt::WindowFlags fl = {});
    ~About() override;

    QLabel* VersionTextLabel = nullptr;
    QLabel* CopyrightTextLabel = nullptr;

public slots:
    virtual void About_destroyed(QObject*);
    virtual void newFunction();
    // The caption and the two label texts as formats, through tr.
    virtual void languageChange();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void init();
};
