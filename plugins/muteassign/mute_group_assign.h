#pragma once
// MUTE_Group_Assign: the form of the mute-group assign window. The input
// section (64 input channels) lies above the output section (24 mixes,
// 8 matrices, stereo A and B); each has a column of eight mute-master
// switches, an assign grid of eight rows (one a mute master) by one column a
// channel with a row of mute-safe buttons under it, and a column of eight
// clear buttons. Every control is bound by its named address; the form keeps
// no state of its own.
//
// Built in code as the form designer builds a form: the widgets are members
// named by their object names, the constructor builds the tree, calls
// languageChange() for every text and address, sizes the window, connects
// and calls init() last. The slots are virtual so that the window class can
// override them.

#include "plugins/common/gridscrollview.h"

#include <QString>
#include <QWidget>

#include <functional>

class CButtonGroupFrame;
class CGrid;
class COnOffButton;
class IMemAPI;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class StateDisplayWidget;

class MUTE_Group_Assign : public QWidget {
    Q_OBJECT

public:
    // Asks the user a Yes/No question (parent, caption, text) and answers the
    // button pressed as a QMessageBox::StandardButton; only Yes acts.
    using QuestionFunction = std::function<int(QWidget* parent, const QString& caption, const QString& text)>;

    // A null name gives the object name "MUTE_Group_Assign".
    explicit MUTE_Group_Assign(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~MUTE_Group_Assign() override;

    // The memory API the form is bound to; the form itself has none.
    virtual IMemAPI* memapi() const;

    // Replaces the question box of the clear buttons (null: the toolkit's
    // question box, No as default and escape button).
    void setQuestionFunction(QuestionFunction question);
    // The question box itself.
    static int askQuestion(QWidget* parent, const QString& caption, const QString& text);

    // The scroll views that init() makes around the two grids.
    QScrollArea* inputView() const { return m_inputView; }
    QScrollArea* outputView() const { return m_outputView; }

    QWidget* page;
    QLabel* mutg_in_display;
    QLabel* mutg_out_display;
    QLabel* mutg_split;

    // Input section.
    QFrame* mutg_in_group;
    CButtonGroupFrame* mutg_in_muteBGroup;
    COnOffButton *mutg_in_mute1_2, *mutg_in_mute2_2, *mutg_in_mute3_2, *mutg_in_mute4_2;
    COnOffButton *mutg_in_mute5_2, *mutg_in_mute6_2, *mutg_in_mute7_2, *mutg_in_mute8_2;
    QFrame* mutg_in_grid;
    StateDisplayWidget* mutg_in_label;
    CGrid* mutg_in_cGrid;
    QLabel* textLabel3_2;
    CButtonGroupFrame* mutg_in_buttonGroup;
    COnOffButton *mutg_in_safe_1, *mutg_in_safe_2, *mutg_in_safe_3, *mutg_in_safe_4, *mutg_in_safe_5, *mutg_in_safe_6;
    COnOffButton *mutg_in_safe_7, *mutg_in_safe_8, *mutg_in_safe_9, *mutg_in_safe_10, *mutg_in_safe_11, *mutg_in_safe_12;
    COnOffButton *mutg_in_safe_13, *mutg_in_safe_14, *mutg_in_safe_15, *mutg_in_safe_16, *mutg_in_safe_17, *mutg_in_safe_18;
    COnOffButton *mutg_in_safe_19, *mutg_in_safe_20, *mutg_in_safe_21, *mutg_in_safe_22, *mutg_in_safe_23, *mutg_in_safe_24;
    COnOffButton *mutg_in_safe_25, *mutg_in_safe_26, *mutg_in_safe_27, *mutg_in_safe_28, *mutg_in_safe_29, *mutg_in_safe_30;
    COnOffButton *mutg_in_safe_31, *mutg_in_safe_32, *mutg_in_safe_33, *mutg_in_safe_34, *mutg_in_safe_35, *mutg_in_safe_36;
    COnOffButton *mutg_in_safe_37, *mutg_in_safe_38, *mutg_in_safe_39, *mutg_in_safe_40, *mutg_in_safe_41, *mutg_in_safe_42;
    COnOffButton *mutg_in_safe_43, *mutg_in_safe_44, *mutg_in_safe_45, *mutg_in_safe_46, *mutg_in_safe_47, *mutg_in_safe_48;
    COnOffButton *mutg_in_safe_1L, *mutg_in_safe_1R, *mutg_in_safe_2L, *mutg_in_safe_2R, *mutg_in_safe_3L, *mutg_in_safe_3R;
    COnOffButton *mutg_in_safe_4L, *mutg_in_safe_4R;
    COnOffButton *mutg_in_safe_F1L, *mutg_in_safe_F1R, *mutg_in_safe_F2L, *mutg_in_safe_F2R, *mutg_in_safe_F3L;
    COnOffButton *mutg_in_safe_F3R, *mutg_in_safe_F4L, *mutg_in_safe_F4R;
    QFrame* frame24;
    CButtonGroupFrame* mutg_in_clearGroup;
    COnOffButton *mutg_in_clear1, *mutg_in_clear2, *mutg_in_clear3, *mutg_in_clear4;
    COnOffButton *mutg_in_clear5, *mutg_in_clear6, *mutg_in_clear7, *mutg_in_clear8;

    // Output section.
    QFrame* mutg_out_group;
    CButtonGroupFrame* mutg_out_muteBGroup;
    COnOffButton *mutg_out_mute1, *mutg_out_mute2, *mutg_out_mute3, *mutg_out_mute4;
    COnOffButton *mutg_out_mute5, *mutg_out_mute6, *mutg_out_mute7, *mutg_out_mute8;
    QFrame* mutg_out_grid;
    QLabel* mutg_out_label;
    CGrid* mutg_out_cGrid;
    QLabel* textLabel4_2;
    CButtonGroupFrame* mutg_out_buttonGroup;
    COnOffButton *mutg_out_safe_1, *mutg_out_safe_2, *mutg_out_safe_3, *mutg_out_safe_4, *mutg_out_safe_5;
    COnOffButton *mutg_out_safe_6, *mutg_out_safe_7, *mutg_out_safe_8, *mutg_out_safe_9, *mutg_out_safe_10;
    COnOffButton *mutg_out_safe_11, *mutg_out_safe_12, *mutg_out_safe_13, *mutg_out_safe_14, *mutg_out_safe_15;
    COnOffButton *mutg_out_safe_16, *mutg_out_safe_17, *mutg_out_safe_18, *mutg_out_safe_19, *mutg_out_safe_20;
    COnOffButton *mutg_out_safe_21, *mutg_out_safe_22, *mutg_out_safe_23, *mutg_out_safe_24;
    COnOffButton *mutg_out_safe_M1, *mutg_out_safe_M2, *mutg_out_safe_M3, *mutg_out_safe_M4;
    COnOffButton *mutg_out_safe_M5, *mutg_out_safe_M6, *mutg_out_safe_M7, *mutg_out_safe_M8;
    COnOffButton *mutg_out_safe_STA, *mutg_out_safe_STB;
    QFrame* frame25;
    CButtonGroupFrame* mutg_out_clearGroup;
    COnOffButton *mutg_out_clear1, *mutg_out_clear2, *mutg_out_clear3, *mutg_out_clear4;
    COnOffButton *mutg_out_clear5, *mutg_out_clear6, *mutg_out_clear7, *mutg_out_clear8;
    QFrame* frame62;

public slots:
    // The clear flow for mute master index + 1 on the input (output) grid:
    // asks first, and only Yes clears the row.
    virtual void clear_Mute_InputGrid(int index);
    virtual void clear_Mute_OutputGrid(int index);
    // Does nothing.
    virtual void setText(const QString& text);
    // Does nothing.
    virtual void postInitialize(IMemAPI& api);
    // Repaint the output (input) grid; the value is not used.
    virtual void updateMuteOutputGrid(int value);
    virtual void updateMuteInputGrid(int value);
    // Gives input mute-safe button i the address of input channel i.
    virtual void initInputMuteSafeButtons();
    // Keeps the keyboard cursor of the sending grid in view.
    virtual void kbCursorMoved(int x, int y);

protected slots:
    // Every visible text and every named address but the input mute-safe
    // buttons', through the translation function.
    virtual void languageChange();

protected:
    QGridLayout* MUTE_Group_AssignLayout;
    QGridLayout* pageLayout;
    QHBoxLayout* layout18;
    QHBoxLayout* layout31;

private:
    // The form's last construction step: the input mute-safe addresses, the
    // two scroll views and the cursor connections.
    void init();
    void buildInputSection();
    void buildOutputSection();
    void clearGridRow(CGrid* grid, int index);

    QScrollArea* m_inputView = nullptr;
    QScrollArea* m_outputView = nullptr;
    QuestionFunction m_question;
};
