#pragma once
// CSafeGridForm: what the recall-safe and selective-recall windows share
// around their two safe grids. Each window shows an input grid and an output
// grid of parameter-group cells inside scroll views, with a column of row
// widgets beside each grid (the channel's name, its editable short name and
// its safe switches), the 46 other safe switches, and set-all and clear-all
// buttons under every column.
//
// The base builds the frames both windows share (the background, the two
// scrolled grids with their row-label frames, the MIDI-remote and plug-in
// frame) and the other safe switches, lays out and addresses the grids on
// the elements of the window's stem ("kSetupRecallSafe" for the console-wide
// settings, "kSceneRecallSafe" for the current scene's), makes the row
// widgets, the repaint notifiers of the grids and the input labels that
// follow the pair mode, and runs the set-all and clear-all commands: each
// command is one undo step.
//
// It keeps the row labels of both sides and moves a highlight with the grid
// cursor: the label of the row under the cursor gets a light background and
// its selected text colour, a label left behind its normal colours, and
// leaving a grid returns every label of that side to its normal colours.
// Entering a grid also gives it the keyboard focus when this window is the
// host's active editor window. The scroll views follow the cell cursor that
// the arrow keys move.
//
// The effect switches and the upper GEQ switches can follow the number of
// active effect units (numActiveFxChanged); nothing connects that slot, so
// they stay as the window's addresses set them.

#include <QColor>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class CGrid;
class CNameEditor;
class COnOffButton;
class CSimpleNotifier;
class IClientServices;
class IMemAPI;
class QFrame;
class QGridLayout;
class QLabel;
class QScrollArea;

class CSafeGridForm : public QWidget {
    Q_OBJECT

public:
    // Colours (red, green, blue) of the row widgets.
    static const QColor s_colInputCh;        // input channel label text
    static const QColor s_colInputChSel;     // the same at the cursor row
    static const QColor s_colOutputCh;       // output label text
    static const QColor s_colOutputChSel;    // the same at the cursor row
    static const QColor s_colNameEdit;       // input short-name text
    static const QColor s_colOutputNameEdit; // output short-name text
    static const QColor s_colNameEditBG;     // short-name background
    static const QColor s_colBGNormal;       // label background away from the cursor row
    static const QColor s_colBGSel;          // label background at the cursor row
    // Minimum and maximum size of a row switch.
    static constexpr QSize s_szButton {20, 13};

    // The input channels (rows 0 to 63 of every input grid) and the output
    // rows.
    static constexpr int kInputChannels = 64;
    static constexpr int kOutputRows = 36;

    // The cell widths, the lines between the columns and below the rows, the
    // bit each column shows and the disabled cells of the output grid, as the
    // grids take them (CGrid's texts).
    static const char* const kCellWidths;
    static const char* const kInputGridWidths;
    static const char* const kOutputGridWidths;
    static const char* const kOutputDisabledCells;
    static QString inputBitOrder();
    static QString outputBitOrder();
    // "2,2,2,4" repeated for every four rows: 2 pixels below each row, 4
    // below every fourth.
    static QString gridHeights(int rows);

    // The top of a row in pixels: 15 x row + 2 x (row / 4) + 1.
    static int getButtonPos(int row);

    // Output rows: "MIX 1" to "MIX24", "MTRX1" to "MTRX8", "ST AL", "ST AR",
    // "ST BL", "ST BR"; empty for any other row.
    static QString getOutputChannelNumberString(int row);
    // The short name of an output row: its channel within its kind in two
    // upper-case hexadecimal digits and "kNameMixModule/kNameShort",
    // "kNameMatrixModule/kNameShort" or "kNameStereoOutModule/kNameShort";
    // empty for any other row.
    static QString getOutputShortnameNamedAddressForIndex(int row);
    // A parameter of an output row's recall-safe element: the channel digits,
    // the element stem followed by "Mix", "Matrix" or "Stereo", "/" and the
    // parameter ("00kSetupRecallSafeMix/kRecallSafeOn"); empty for any other
    // row.
    static QString outputSafeAddress(int row, const char* elementStem, const char* parameter);
    // The channel switch of an output row on the window's elements.
    QString getOutputNamedAddressForIndex(int row) const;

    // The console's name of an input channel as the memory API's channel
    // name table gives it in the current pair mode; empty without a memory
    // API.
    static QString getChannelLabel(IMemAPI* api, int channel, bool verticalPairMode);
    // True when the memory API reads 1 from the pair mode
    // ("kSetupPairMode/kPairMode", resolved once); false without one.
    bool getVerticalPairMode() const;
    // The label of an input row: the channel's name for rows 0 to 63, empty
    // for any other row.
    virtual QString getInputChannelNumberString(int row) const;

    // The memory API the form is bound to; the form itself has none.
    virtual IMemAPI* memapi() const;
    // The host's client services, through the window's add-on; none here.
    virtual IClientServices* clientServices() const;

    // The elements the window edits: "kSetupRecallSafe" or "kSceneRecallSafe".
    const char* elementStem() const { return m_elementStem; }
    QScrollArea* inputScrollView() const { return m_inputScrollView; }
    QScrollArea* outputScrollView() const { return m_outputScrollView; }
    const QList<QLabel*>& inputLabels() const { return m_inputLabels; }
    const QList<QLabel*>& outputLabels() const { return m_outputLabels; }
    int inputCursorRow() const { return m_inputCursorRow; }
    int outputCursorRow() const { return m_outputCursorRow; }
    // The 46 other safe switches: "dca_1" to "dca_8", "dca_name", "eff_1" to
    // "eff_8", "geq_1" to "geq_20", "midiremote_a" to "midiremote_d",
    // "plugin_1" to "plugin_4", "mutemaster".
    const QList<COnOffButton*>& otherSafeButtons() const { return m_otherSafeButtons; }
    // The channel switches of the input rows 0 to 63 and of the 36 output
    // rows.
    const QList<COnOffButton*>& inputChSafeButtons() const { return m_inputChSafeButtons; }
    const QList<COnOffButton*>& outputChSafeButtons() const { return m_outputChSafeButtons; }
    // The set-all and clear-all buttons, set before clear, in column order.
    const QList<COnOffButton*>& setClearButtons() const { return m_setClearButtons; }
    // The switch "geq_" i + 1 (i 0 to 19) or "eff_" i + 1 (i 0 to 7); null
    // for any other i.
    virtual COnOffButton* geqButton(int i) const;
    virtual COnOffButton* effectButton(int i) const;

    // A scroll view filling the frame around the content (no border, the
    // content's own size, no horizontal scroll bar, a vertical one when
    // needed).
    static QScrollArea* makeScrollView(QWidget* frame, QWidget* content);

    // Row widgets; object names count rows from 1.
    // The label of a row: 47 x 13 at (1, top), indent 2, the normal
    // background.
    static QLabel* makeRowLabel(QWidget* parent, const char* prefix, int row, const QString& text,
                                const QColor& colour);
    // The editor of a four-character short name: 35 x 12 at (50, top), no
    // frame, click focus, with a name observer on the address (bound with
    // the window); an empty address gives an editor that is not bound.
    static CNameEditor* makeNameEditor(QWidget* parent, int row, const QColor& colour, const QString& address);
    // A row switch of the size (its minimum and maximum) at (x, top): a
    // toggle button without keyboard focus showing the strip.
    static COnOffButton* makeRowSwitch(QWidget* parent, const char* prefix, int row, int x, const QPixmap& strip,
                                       const QString& address, QSize size = s_szButton);

    // The set-all button under a column; its clear button is named alike
    // with "clr" in place of "set" and lies one row lower.
    struct SetClearColumn {
        const char* setName;
        int x;
        int width;
        const char* picture;
    };
    // Makes the set and clear button of each column (height 11, at setY and
    // clearY): push buttons that hold no value and make no undo step of
    // their own. Answers them set before clear, in column order.
    static QList<COnOffButton*> makeSetClearButtons(QWidget* parent, const SetClearColumn* columns, int count,
                                                    int setY, int clearY);
    // Connects the click of each button to the form's slot named after the
    // button with "_clicked()" appended; the form has one for each.
    static void connectToCommands(QObject* form, const QList<COnOffButton*>& buttons);

    // What the buttons of a column of the window act on: a list of switches,
    // or one field of a grid.
    enum class ColumnTarget {
        OtherSwitches,
        InputChannelSwitches,
        OutputChannelSwitches,
        HeadAmpPortSwitches,
        InputGrid,
        OutputGrid,
    };
    struct SafeColumn {
        SetClearColumn button;
        ColumnTarget target;
        int field = -1; // the grid's field; -1 for a list of switches
    };
    // Every column of a window, in the order of its buttons: the input
    // switch columns the window gives, the nine input grid columns (ALL at x
    // 143, then 15 pixels apart from x 173), the output channel switches (x
    // 426), the eight output grid columns (ALL at outputAllX, then 15 pixels
    // apart from x 477, CH TO MIX at x 574) and the other safe switches (x
    // 754). The grid columns' set buttons carry the names given, field by
    // field.
    static QList<SafeColumn> safeColumns(const QList<SafeColumn>& inputSwitchColumns,
                                         const char* const (&inputFieldNames)[9],
                                         const char* const (&outputFieldNames)[8], int outputAllX);

    // The frames and grids of a window (x, y, width, height).
    struct FormGeometry {
        const char* backgroundPicture;
        int inputRows;
        QRect inputContent;     // "input_frame_2"
        QRect inputGrid;        // "input_safe_cGrid"
        QRect inputLabelsFrame; // "input_labels_frame"
        int inputLabelsLineWidth;
        QRect outputFrame;      // "output_frame"
        const char* ballPicture; // null: no ball until the window chooses one
    };

    // A row label's look at the cursor row (selected) or away from it.
    static void paintRowLabel(QLabel* label, bool selected, const QColor& textColour);
    // Makes the scroll view show the cell (column, row) of the grid inside
    // the view's content.
    static void ensureCellVisible(CGrid* grid, QScrollArea* view, int column, int row);

    // The frames and grids both windows have, by object name.
    QFrame* background = nullptr;
    QFrame* input_frame = nullptr;
    QFrame* input_frame_2 = nullptr;
    CGrid* input_safe_cGrid = nullptr;
    QFrame* input_labels_frame = nullptr;
    QFrame* output_frame = nullptr;
    QFrame* output_frame_2 = nullptr;
    CGrid* output_safe_cGrid = nullptr;
    QFrame* output_labels_frame = nullptr;
    QFrame* midiremote_and_plugin_frame = nullptr;

public slots:
    // The grid cursor moved onto (column, row): the highlight follows it.
    virtual void inputCursorMoved(int column, int row);
    virtual void outputCursorMoved(int column, int row);
    // The arrow keys moved the cell cursor: its scroll view keeps it in view.
    virtual void inputGridKbCursorMoved(int column, int row);
    virtual void outputGridKbCursorMoved(int column, int row);
    // The input labels follow the pair mode; each row stays on its channel.
    virtual void slotPairModeChange();
    // Repaint requests of the grids (the value is not used).
    virtual void updateInputGrid(int);
    virtual void updateOutputGrid(int);
    // The effect switches and the upper GEQ switches follow the number of
    // active effect units (the value is not used).
    virtual void numActiveFxChanged(int);

    // The set-all and clear-all commands of the columns. Each slot acts on
    // what the column of its button holds; each is one undo step.
    virtual void other_set_all_clicked();
    virtual void other_clr_all_clicked();
    virtual void input_set_all_ch_safe_onoff_clicked();
    virtual void input_clr_all_ch_safe_onoff_clicked();
    virtual void input_set_all_all_clicked();
    virtual void input_clr_all_all_clicked();
    virtual void input_set_all_on_clicked();
    virtual void input_clr_all_on_clicked();
    virtual void input_set_all_att_clicked();
    virtual void input_clr_all_att_clicked();
    virtual void input_set_all_eq_clicked();
    virtual void input_clr_all_eq_clicked();
    virtual void input_set_all_gate_clicked();
    virtual void input_clr_all_gate_clicked();
    virtual void input_set_all_comp_clicked();
    virtual void input_clr_all_comp_clicked();
    virtual void input_set_all_delay_clicked();
    virtual void input_clr_all_delay_clicked();
    virtual void input_set_all_fader_clicked();
    virtual void input_clr_all_fader_clicked();
    virtual void input_set_all_mixsend_clicked();
    virtual void input_clr_all_mixsend_clicked();
    virtual void output_set_all_ch_safe_onoff_clicked();
    virtual void output_clr_all_ch_safe_onoff_clicked();
    virtual void output_set_all_all_clicked();
    virtual void output_clr_all_all_clicked();
    virtual void output_set_all_on_clicked();
    virtual void output_clr_all_on_clicked();
    virtual void output_set_all_eq_clicked();
    virtual void output_clr_all_eq_clicked();
    virtual void output_set_all_comp_clicked();
    virtual void output_clr_all_comp_clicked();
    virtual void output_set_all_delay_clicked();
    virtual void output_clr_all_delay_clicked();
    virtual void output_set_all_fader_clicked();
    virtual void output_clr_all_fader_clicked();
    virtual void output_set_all_tomatrix_clicked();
    virtual void output_clr_all_tomatrix_clicked();
    virtual void output_set_all_chtomix_clicked();
    virtual void output_clr_all_chtomix_clicked();

public:
    // Bind and show, or unbind and hide, "geq_13" to "geq_20" and "eff_1"
    // to "eff_8" by the units the active effect units take (the window's
    // elements); nothing without a memory API.
    virtual void updateGeqButtonState();
    virtual void updateEffectButtonState();

protected slots:
    // Caption, button texts, named addresses and the grids' cell layout;
    // the form's own.
    virtual void languageChange();

protected:
    // formClass: the class name by which the form finds itself in the
    // host's active editor window; elementStem: the elements it edits.
    CSafeGridForm(const char* formClass, const char* elementStem, QWidget* parent, Qt::WindowFlags fl);
    ~CSafeGridForm() override;

    // The first and last steps of a form's constructor. beginForm: the
    // object name (defaultName when none is given), then buildFrames.
    // finishForm: the column buttons, languageChange() for every text and
    // address, the window's fixed size (at least its minimum size hint) and
    // the connections of the column buttons.
    QGridLayout* beginForm(const char* name, const char* defaultName, const char* layoutName,
                           const FormGeometry& geometry);
    void finishForm(const QList<SafeColumn>& columns, QSize windowSize);
    // The window's font, its background colour and a 1 x 1 grid layout of
    // the name holding the fixed-size "background" frame with its picture,
    // the scroll frames, the grids, the label frames and the MIDI-remote and
    // plug-in frame, then the 46 other safe switches. Answers the layout.
    QGridLayout* buildFrames(const char* layoutName, const FormGeometry& geometry);
    // The set-all and clear-all buttons of the columns, under them on the
    // background; their clicks reach the slots of their names.
    void buildColumnButtons(const QList<SafeColumn>& columns);
    // The grids' cells, lines, heights and disabled cells (the input grid's
    // given, the output grid's shared).
    void layOutGrids(const QString& inputDisabledCells);
    // The grids' addresses on the window's elements, their orientation
    // (channels down) and bit orders.
    void addressGrids();
    // The other safe switches' named addresses on the window's elements.
    void setOtherSafeAddresses();
    // The scroll views around the two grid frames.
    void makeScrollViews();
    // Row widgets: the channel switches of the input channels (at x, of the
    // size, showing the strip), their short-name editors, and the output
    // rows' channel switches, labels and short-name editors.
    void makeInputChannelSwitches(int x, QSize size, const QPixmap& strip);
    void makeInputNameEditors();
    void makeOutputRows(const QPixmap& switchStrip);
    // The input labels of the rows, text by getInputChannelNumberString.
    void makeInputLabels(int rows);

    // Watches the two grids: their cursor signals move the highlight and the
    // scroll views, and the form filters their enter and leave events.
    void watchGrids();

    // A notifier bound at once, kept with its index for a later binding to
    // another memory API.
    CSimpleNotifier* notify(IMemAPI& api, const QString& address, int index, const char* slot);
    bool hasNotifiers() const { return !m_notifiers.isEmpty(); }
    // The kept notifiers bound to the memory API (each reports a value only
    // when it differs from its last one).
    void rebindNotifiers(IMemAPI& api);
    // The pair-mode notifier and the repaint notifiers of both grids.
    void makePairModeNotifier(IMemAPI& api);
    void makeGridNotifiers(IMemAPI& api);

    // The switches a column of switches acts on; empty for others.
    virtual QList<COnOffButton*> columnSwitches(ColumnTarget target) const;
    // Sets (on) or clears the column's field or switches for every row.
    void runColumnCommand(const char* setName, bool on);

    // A label's text colour; rows of the input side use the input colours.
    virtual QColor labelTextColour(bool input, int row, bool selected) const;
    // Makes the scroll view show the cell (column, row) of the grid.
    virtual void gridKbCursorMoved(CGrid* grid, QScrollArea* view, int column, int row);
    // Row highlight and grid focus; the event always goes on.
    bool eventFilter(QObject* watched, QEvent* event) override;

    QScrollArea* m_inputScrollView = nullptr;
    QScrollArea* m_outputScrollView = nullptr;
    QList<QLabel*> m_inputLabels;
    QList<QLabel*> m_outputLabels;
    int m_inputCursorRow = 0;
    int m_outputCursorRow = 0;
    QList<COnOffButton*> m_otherSafeButtons;
    QList<COnOffButton*> m_inputChSafeButtons;
    QList<COnOffButton*> m_outputChSafeButtons;
    QList<COnOffButton*> m_setClearButtons;

private:
    void makeOtherSafeButtons();
    // Bound on the unit's channel of the element after the stem and shown,
    // or without address and hidden.
    void bindUnitSwitch(IMemAPI& api, COnOffButton* button, int unit, bool shown, const char* element);
    void moveHighlight(bool input, int row);
    void highlightCursorRow(bool input);
    void clearHighlight(bool input);
    void colourLabel(bool input, int row, bool selected);
    // Whether the host's active editor window is this form.
    bool isActiveEditorWindow() const;

    const char* m_formClass;
    const char* m_elementStem;
    int m_inputRows = 0;
    QList<SafeColumn> m_columns;
    // The notifiers of the first binding and the index each is bound with.
    QList<QPair<QPointer<CSimpleNotifier>, int>> m_notifiers;
};
