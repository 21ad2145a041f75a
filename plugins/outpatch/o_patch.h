#pragma once
// O_Patch: the form of the output patch window. A row above holds the setup
// group with the library button at the right; the patch site below it takes
// the rest of the window and holds the patch grid editor that the window
// class builds into it.
//
// Built in code as the form designer builds a form: the widgets are members
// named by their object names, the constructor builds the tree, calls
// languageChange() for every text and sizes the window.

#include <QWidget>

class COnOffButton;
class QFrame;
class QGridLayout;

class O_Patch : public QWidget {
    Q_OBJECT

public:
    // A null name gives the object name "O_Patch".
    explicit O_Patch(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~O_Patch() override;

    // The size the window starts at (685 x 521, or what the layout needs):
    // the workspace opens it so.
    QSize sizeHint() const override;

    QFrame* setupGroup;
    COnOffButton* libraryButton;
    QFrame* patchSite;

protected:
    QGridLayout* O_PatchLayout;

protected slots:
    // The caption and the button's text, through the translation function.
    virtual void languageChange();
};
