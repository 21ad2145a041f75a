#pragma once
// CSafeGridForm: what the recall-safe and selective-recall windows share
// around their two safe grids. Each window shows an input grid and an output
// grid of parameter-group cells inside scroll views, with a column of row
// widgets beside each grid (the channel's name, its editable short name and
// its safe switches), and the 46 other safe switches.
//
// The base keeps the row labels of both sides and moves a highlight with the
// grid cursor: the label of the row under the cursor gets a light background
// and its selected text colour, a label left behind its normal colours, and
// leaving a grid returns every label of that side to its normal colours.
// Entering a grid also gives it the keyboard focus when this window is the
// host's active editor window. The scroll views follow the cell cursor that
// the arrow keys move.
//
// It also makes the row widgets (all rows share one pitch: 15 pixels a row
// and 2 more after every fourth row), names the output rows and their
// addresses, and makes and addresses the other safe switches, whose layout
// both windows share.

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class CGrid;
class CNameEditor;
class COnOffButton;
class IClientServices;
class IMemAPI;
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

    // The console's name of an input channel as the memory API's channel
    // name table gives it in the current pair mode; empty without a memory
    // API.
    static QString getChannelLabel(IMemAPI* api, int channel, bool verticalPairMode);

    // The memory API the form is bound to; the form itself has none.
    virtual IMemAPI* memapi() const;
    // The host's client services, through the window's add-on; none here.
    virtual IClientServices* clientServices() const;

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
    // A row switch of the size s_szButton at (x, top): a toggle button
    // without keyboard focus showing the strip.
    static COnOffButton* makeRowSwitch(QWidget* parent, const char* prefix, int row, int x, const QPixmap& strip,
                                       const QString& address);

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

    // A row label's look at the cursor row (selected) or away from it.
    static void paintRowLabel(QLabel* label, bool selected, const QColor& textColour);
    // Makes the scroll view show the cell (column, row) of the grid inside
    // the view's content.
    static void ensureCellVisible(CGrid* grid, QScrollArea* view, int column, int row);

public slots:
    // The grid cursor moved onto (column, row): the highlight follows it.
    virtual void inputCursorMoved(int column, int row);
    virtual void outputCursorMoved(int column, int row);
    // The arrow keys moved the cell cursor: its scroll view keeps it in view.
    virtual void inputGridKbCursorMoved(int column, int row);
    virtual void outputGridKbCursorMoved(int column, int row);

protected:
    // formClass: the class name by which the form finds itself in the
    // host's active editor window.
    CSafeGridForm(const char* formClass, QWidget* parent, Qt::WindowFlags fl);
    ~CSafeGridForm() override;

    // Watches the two grids: their cursor signals move the highlight and the
    // scroll views, and the form filters their enter and leave events.
    void watchGrids(CGrid* input, CGrid* output);
    // Makes the 46 other safe switches, in the order of otherSafeButtons():
    // the MIDI-remote and plug-in switches in their frame, the others on the
    // background.
    void makeOtherSafeButtons(QWidget* background, QWidget* midiRemoteAndPluginFrame);
    // Their named addresses, on the elements of the stem
    // ("kSetupRecallSafe" or "kSceneRecallSafe": "00kSetupRecallSafeDCA/
    // kRecallSafeOn" and so on).
    void setOtherSafeAddresses(const char* elementStem);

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

private:
    void moveHighlight(bool input, int row);
    void highlightCursorRow(bool input);
    void clearHighlight(bool input);
    void colourLabel(bool input, int row, bool selected);
    // Whether the host's active editor window is this form.
    bool isActiveEditorWindow() const;

    const char* m_formClass;
    CGrid* m_inputGrid = nullptr;
    CGrid* m_outputGrid = nullptr;
};
