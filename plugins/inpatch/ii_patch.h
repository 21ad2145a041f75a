#pragma once
// II_Patch: the form of the input insert patch window. A row above holds
// the VSC lamp and, at the right, the setup group with the library button;
// the patch site below takes the rest of the window and holds the two patch
// grid editors that the window class builds into it side by side.
//
// Built in code as the form designer builds a form: the widgets are members
// named by their object names, the constructor builds the tree, calls
// languageChange() for every text and sizes the window.

#include <QWidget>

class COnOffButton;
class QFrame;
class QGridLayout;
class StateDisplayWidget;

class II_Patch : public QWidget {
    Q_OBJECT

public:
    // A null name gives the object name "II_Patch".
    explicit II_Patch(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~II_Patch() override;

    // The size the window starts at (685 x 521, or what the layout needs):
    // the workspace opens it so.
    QSize sizeHint() const override;

    QFrame* vscGroup;
    StateDisplayWidget* dispVsc;
    QFrame* setupGroup;
    COnOffButton* libraryButton;
    QFrame* patchSite;

protected:
    QGridLayout* II_PatchLayout;

protected slots:
    // The caption and the button's text, through the translation function.
    virtual void languageChange();
};
