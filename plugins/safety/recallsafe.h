#pragma once
// RecallSafe: the form of the recall-safe window. It edits the console-wide
// recall-safe settings: which channels, head amplifiers and units keep their
// settings when a scene is recalled and, per channel, which groups of
// parameters keep their values.
//
// The input side has 184 rows: the 64 input channels (name, short name,
// head-amplifier switch, channel switch and nine parameter-group cells),
// then 120 head-amplifier ports (48 mono inputs, the halves of 4 stereo
// inputs and 8 external converter units of 8 ports), each with a
// head-amplifier switch only. The output side has 36 rows (24 mixes, 8
// matrices, 4 stereo outputs) with name, short name, channel switch and
// eight cells. Beside them: the other safe switches, set-all and clear-all
// buttons under every column, the safe-key mode, the output-isolation switch
// with its setup button and the paste button.
//
// Every control is bound by its named address; the form keeps nothing of its
// own beyond the highlighted rows. The head-amplifier switch of an input
// channel is bound to the port that feeds the channel and follows every
// change of the input patches, the converter ports and the converter host;
// the input names follow the console's pair mode.
//
// Built in code as the form designer builds a form: the constructor builds
// the tree, runs languageChange() for every text and address, sizes the
// window, connects and runs init() last; postInitialize() makes what needs
// the memory API before the window is bound.

#include "parambind/imemapi.h"
#include "plugins/common/csafegridform.h"

#include <QList>
#include <QPixmap>
#include <QPointer>

class COnOffButton;
class CSimpleNotifier;
class QGridLayout;
class RecallSafeAddOn;

class RecallSafe : public CSafeGridForm {
    Q_OBJECT

public:
    // Head-amplifier port label texts, row colours.
    static const QColor s_colHa;    // port label text
    static const QColor s_colHaSel; // the same at the cursor row

    // Rows of the input side: the channels, then the head-amplifier ports.
    static constexpr int kFirstPortRow = 64;
    static constexpr int kInputRows = 184;

    // A null name gives the object name "RecallSafe".
    explicit RecallSafe(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~RecallSafe() override;

    // The add-on that made the window; none in the form itself.
    virtual RecallSafeAddOn* owner() const;

    // The label of an input row: the channel's name (rows 0 to 63), "AD 1" to
    // "AD48", "AD1L" to "AD4R", "ExtHA1-1" to "ExtHA8-8"; empty otherwise.
    QString getInputChannelNumberString(int row) const override;
    // The head-amplifier channel of a port row (rows 64 to 119: channels 72
    // to 127; rows 120 to 183: channels 0 to 63); -1 for any other row.
    static int headAmpChannelOfRow(int row);

    const QList<COnOffButton*>& haSafeButtonsCh() const { return m_haSafeButtonsCh; }
    const QList<COnOffButton*>& haSafeButtonsStFx() const { return m_haSafeButtonsStFx; }
    const QList<COnOffButton*>& haSafeButtonsPort() const { return m_haSafeButtonsPort; }

    QGridLayout* RecallSafeLayout;
    COnOffButton* safeKeyModeHaCh;
    COnOffButton* safeKeyModeCh;
    COnOffButton* outputIsolateOnOff;
    COnOffButton* outputIsolateSetup;
    COnOffButton* paste;

public slots:
    // Makes the notifiers and the input labels (the argument is not used).
    // Binding again to another memory API rebinds the notifiers made the
    // first time and relabels the rows.
    virtual void postInitialize(int);
    // The head-amplifier switches of the channel rows follow the patches.
    virtual void slotInputPatchChange();
    // "paste" is enabled while the selective-recall selection mode is 0
    // (SAFE).
    virtual void selectiveRecallSafeModeChanged(int mode);
    // The head-amplifier column: the switches of the port rows only (a
    // channel row's switch shows the port that feeds it); one undo step.
    virtual void input_set_all_ha_safe_onoff_clicked();
    virtual void input_clr_all_ha_safe_onoff_clicked();
    // Copies the current scene's selective-recall marks into the recall-safe
    // settings (after the question of the button), as one undo step.
    virtual void paste_clicked();
    // Opens the output isolation dialog through the host and waits until it
    // is closed.
    virtual void output_isolation_setup_clicked();

protected slots:
    // Caption, button texts, named addresses and the grids' cell layout.
    void languageChange() override;

protected:
    QColor labelTextColour(bool input, int row, bool selected) const override;
    QList<COnOffButton*> columnSwitches(ColumnTarget target) const override;

    // Binds the head-amplifier switches of the channel rows to the port
    // behind each channel's patch; hides those without one.
    void updateButtonAvailability(IMemAPI* api);
    void updateSingleButtonAvailability(COnOffButton* button, short channel, int);

private:
    void buildTopButtons();
    void init();
    void makeRowWidgets();
    void makeNotifiers(IMemAPI& api);

    QPixmap m_onButtonImage;
    QList<COnOffButton*> m_haSafeButtonsCh;
    QList<COnOffButton*> m_haSafeButtonsStFx;
    QList<COnOffButton*> m_haSafeButtonsPort;
    QPointer<CSimpleNotifier> m_selectionModeNotifier;
    // Kept while updateButtonAvailability runs.
    IMemAPI* m_availabilityApi = nullptr;
    // The memory API the channel head-amplifier switches were bound through
    // last, and whether they are to be bound again.
    IMemAPI* m_headAmpApi = nullptr;
    bool m_rebindHeadAmps = false;
};

// Resolves the form's symbolic names once per process.
void module_init(IMemAPI* api);
