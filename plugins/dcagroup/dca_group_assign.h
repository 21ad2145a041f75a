#pragma once
// DCA_Group_Assign: the form of the DCA-group assign window. The input
// section (64 input channels against DCA groups 1 to 8) lies above the
// output section (24 mixes, 8 matrices, stereo A and B against DCA groups 7
// and 8); each has a column of the groups' short names edited in place, an
// assign grid of one row a group and one column a channel under a channel
// header, and a column of clear buttons. Every control is bound by its named
// address or by its name observer; the form keeps no state of its own.
//
// Built in code as the form designer builds a form: the widgets are members
// named by their object names, the constructor builds the tree, calls
// languageChange() for every text and address, sizes the window, connects
// and calls init() last. The slots are virtual so that the window class can
// override them.

#include "plugins/common/gridscrollview.h"

#include <QString>
#include <QWidget>

class CButtonGroupFrame;
class CGrid;
class CNameEditor;
class COnOffButton;
class IMemAPI;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class StateDisplayWidget;

class DCA_Group_Assign : public QWidget {
    Q_OBJECT

public:
    // A null name gives the object name "DCA_Group_Assign".
    explicit DCA_Group_Assign(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~DCA_Group_Assign() override;

    // The memory API the form is bound to; the form itself has none.
    virtual IMemAPI* memapi() const;

    // The scroll views that init() makes around the two grids.
    QScrollArea* inputView() const { return m_inputView; }
    QScrollArea* outputView() const { return m_outputView; }

    QWidget* page;
    QLabel* dcag_in_display;
    QLabel* dcag_split;
    QLabel* dcag_out_display;

    // Input section.
    QFrame* dcag_in_group;
    CNameEditor *dcag_in_name1, *dcag_in_name2, *dcag_in_name3, *dcag_in_name4;
    CNameEditor *dcag_in_name5, *dcag_in_name6, *dcag_in_name7, *dcag_in_name8;
    QFrame* dcag_in_grid;
    StateDisplayWidget* dcag_in_label;
    CGrid* dcag_in_cGrid;
    QLabel* textLabel4;
    QLabel* textLabel3;
    QFrame* frame11;
    CButtonGroupFrame* dcag_in_buttonGroup;
    COnOffButton *dcag_in_clear1, *dcag_in_clear2, *dcag_in_clear3, *dcag_in_clear4;
    COnOffButton *dcag_in_clear5, *dcag_in_clear6, *dcag_in_clear7, *dcag_in_clear8;

    // Output section.
    QFrame* dcag_out_group;
    CNameEditor *dcag_out_name1, *dcag_out_name2;
    QFrame* dcag_out_grid;
    QLabel* dcag_out_label;
    CGrid* dcag_out_cGrid;
    QLabel* textLabel1_2;
    QLabel* textLabel1;
    QFrame* frame12;
    CButtonGroupFrame* dcag_out_buttonGroup;
    COnOffButton *dcag_out_clear1, *dcag_out_clear2;
    QFrame* frame39;

public slots:
    // The clear flow for DCA group index + 1 (input) or index + 7 (output):
    // asks first, and only Yes clears the grid's row.
    virtual void clear_Dca_InputGrid(int index);
    virtual void clear_Dca_OutputGrid(int index);
    // Does nothing.
    virtual void setText(const QString& str);
    // Does nothing.
    virtual void postInitialize(IMemAPI& server);
    // Repaint the input (output) grid; the value is not used.
    virtual void updateDcaInputGrid(int v);
    virtual void updateDcaOutputGrid(int v);
    // Keeps the keyboard cursor of the sending grid in view.
    virtual void kbCursorMoved(int x, int y);

protected slots:
    // The caption, the grids' and the header's named addresses through the
    // translation function, and empty button texts.
    virtual void languageChange();

protected:
    QGridLayout* DCA_Group_AssignLayout;
    QGridLayout* pageLayout;
    QHBoxLayout* layout6;
    QHBoxLayout* layout12;

private:
    // The form's last construction step: the focus, the two scroll views and
    // the cursor connections.
    void init();
    void buildInputSection();
    void buildOutputSection();
    // Asks about DCA group `group` and clears the grid's row on Yes.
    void clearGridRow(CGrid* grid, int row, int group);

    QScrollArea* m_inputView = nullptr;
    QScrollArea* m_outputView = nullptr;
};
