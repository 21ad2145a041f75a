#pragma once
// SelectiveRecall: the form of the selective-recall window. It edits the
// selective-recall settings of the current scene (each scene memory holds
// its own): the master switch ENABLE; the selection mode, SAFE PARAMETER or
// RECALL PARAMETER (whether the marks name the parameters a recall keeps or
// those it recalls), changed only after a question; for each of the 64
// input channels and 36 output rows a channel switch and the parameter
// groups of the two grids, whose balls are green in SAFE and blue in RECALL
// mode; the 46 other switches; the channels' names and their editable short
// names; and set-all and clear-all buttons under every column, each one
// undo step.
//
// It shares the recall-safe window's layout and commands (CSafeGridForm) on
// the scene-side elements; its input side has the input channels only, with
// wide channel switches, and no head-amplifier rows.
//
// Built in code as the form designer builds a form: the constructor builds
// the fixed widgets, runs languageChange() for every text and address, sizes
// the window and connects the set and clear buttons. Everything that
// follows the memory is made by postInitialize(), before the window is
// bound; a form not yet bound has no row widgets, and its grids have no
// address and no ball.

#include "plugins/common/csafegridform.h"

#include <QPointer>

class COnOffButton;
class CSimpleNotifier;
class QGridLayout;
class SelectiveRecallAddOn;

class SelectiveRecall : public CSafeGridForm {
    Q_OBJECT

public:
    // Pictures: the grid balls by selection mode, the channel switches of
    // the output and input rows.
    static const char* const s_ballImageBlue;  // mode 1, RECALL PARAMETER
    static const char* const s_ballImageGreen; // mode 0, SAFE PARAMETER
    static const char* const s_onButtonImage;
    static const char* const s_onButtonImageL;
    // Minimum and maximum size of an input channel switch.
    static constexpr QSize s_szButtonL {41, 13};

    // A null name gives the object name "SelectiveRecall".
    explicit SelectiveRecall(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~SelectiveRecall() override;

    // The add-on that made the window; none in the form itself.
    virtual SelectiveRecallAddOn* owner() const;

    QGridLayout* SelectiveRecallLayout;
    COnOffButton* selective_recall_enable;
    COnOffButton* selection_mode_safe;
    COnOffButton* selection_mode_recall;

public slots:
    // Makes the scroll views, addresses the grids, makes the row widgets,
    // the input labels, the notifiers and the selection-mode questions (the
    // argument is not used). Called again, it makes nothing a second time:
    // bound to another memory API, the notifiers made before follow it.
    virtual void postInitialize(int);
    // The grids' balls follow the selection mode: 0 green, 1 blue; any
    // other value keeps them.
    virtual void slotRecallSafeModeChange(int mode);

protected slots:
    // Caption, button texts, named addresses and the grids' cell layout.
    void languageChange() override;

private:
    void buildTopButtons();
    void makeRowWidgets();
    void makeModeNotifier(IMemAPI& api);

    bool m_rowsMade = false;
    QPointer<CSimpleNotifier> m_modeNotifier;
};
