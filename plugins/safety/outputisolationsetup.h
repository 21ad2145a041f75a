#pragma once
// OutputIsolationSetup: the form of the output isolation dialog. For each of
// the 36 outputs (24 mixes, 8 matrices, 4 stereo outputs) it edits whether
// the output is isolated from scene recall (its safe button), which groups
// of parameters the isolation covers (a bit mask, one grid column per
// group) and the output's four-character short name.
//
// The dialog edits a private copy: the grid keeps what it reads and edits
// in its parameter buffer, and the safe buttons and name editors are not
// bound. Nothing reaches the memory until OK, and then only what the user
// changed, as one undo step; Cancel and the close box write nothing. While
// the user edits, paired outputs are kept alike, and an indicator lights
// for each GEQ and effect unit fed from an isolated output whose isolation
// covers "all" or "insert".

#include "parambind/imemapi.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class CGrid;
class CNameEditor;
class COnOffButton;
class CPixmapSwitcher;
class QFrame;
class QLabel;
class QScrollArea;

class OutputIsolationSetup : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRows = 36;
    static constexpr int kColumns = 10;
    static constexpr int kGeqIndicators = 20;
    static constexpr int kEffectIndicators = 8;
    // The grid columns; each shows one bit of the isolation mask.
    enum Column { eAll = 0, eEq, eComp, eDelay, eFader, eOn, eToMatrix, eChToMix, eInsert, ePatch };

    // A null name gives the object name "OutputIsolationSetup".
    explicit OutputIsolationSetup(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                                  Qt::WindowFlags fl = {});
    ~OutputIsolationSetup() override;

    // The memory API the dialog reads and writes through; null before.
    virtual IMemAPI* memapi() const;
    void setMemapi(IMemAPI* api) { m_memapi = api; }

    // Addresses of a row's pair switch, isolate switch and short name
    // (element by the row's kind, channel within the kind, parameter 0);
    // element -1 for a row outside 0 to 35.
    static IMemAPI::TSingleBaseAddress getPairModeAddressForIndex(int row);
    static IMemAPI::TSingleBaseAddress getOutputAddressForIndex(int row);
    static IMemAPI::TSingleBaseAddress getOutputShortnameAddressForIndex(int row);
    // The same as named addresses ("00kSetupOutputIsolateMix/kIsolateOn",
    // "00kNameMixModule/kNameShort"); empty outside 0 to 35.
    static QString getOutputNamedAddressForIndex(int row);
    static QString getOutputShortnameNamedAddressForIndex(int row);

    // A short name as the memory holds it: four characters, the first in
    // the top byte. Reading ends at the first zero byte; packing fills with
    // blanks and takes a character outside printable ASCII as a blank.
    static QString shortNameText(int value);
    static int packShortName(const QString& text);

    // The indicator of GEQ unit i (0 to 19) or effect unit i (0 to 7); null
    // for any other i.
    CPixmapSwitcher* geqIndicator(int i) const;
    CPixmapSwitcher* effectIndicator(int i) const;

    const QList<COnOffButton*>& safeButtons() const { return m_safeButtons; }
    const QList<CNameEditor*>& nameEditors() const { return m_nameEditors; }
    const QList<QLabel*>& outputLabels() const { return m_outputLabels; }
    int currentRow() const { return m_currentRow; }

    QFrame* output_frame;
    QFrame* output_frame_2;
    CGrid* output_safe_cGrid;
    QFrame* output_labels_frame;
    COnOffButton* cancelButton;
    COnOffButton* okButton;

public slots:
    // Builds the rows, reads the current settings and binds the grid.
    virtual void postInitialize();
    // OK: writes what the user changed as one undo step, then closes.
    void accept() override;

    virtual void outputGridPatchUpdated(int row, int column, bool on);
    virtual void safeOnOffButtonToggled(int row, bool on);
    // Recomputes every GEQ and effect indicator.
    virtual void updateIndicators();
    virtual void outputCursorMoved(int column, int row);
    virtual void outputGridKbCursorMoved(int column, int row);
    // Shows the indicators of the units the active effect units leave
    // free. Nothing connects it: every indicator stays shown.
    virtual void numActiveFxChanged(int);
    virtual void updateGeqIndicatorState();
    virtual void updateEffectIndicatorState();

    virtual void output_set_all_ch_safe_onoff_clicked();
    virtual void output_clr_all_ch_safe_onoff_clicked();
    virtual void output_set_all_all_clicked();
    virtual void output_clr_all_all_clicked();
    virtual void output_set_all_eq_clicked();
    virtual void output_clr_all_eq_clicked();
    virtual void output_set_all_comp_clicked();
    virtual void output_clr_all_comp_clicked();
    virtual void output_set_all_delay_clicked();
    virtual void output_clr_all_delay_clicked();
    virtual void output_set_all_fader_clicked();
    virtual void output_clr_all_fader_clicked();
    virtual void output_set_all_on_clicked();
    virtual void output_clr_all_on_clicked();
    virtual void output_set_all_tomatrix_clicked();
    virtual void output_clr_all_tomatrix_clicked();
    virtual void output_set_all_chtomix_clicked();
    virtual void output_clr_all_chtomix_clicked();
    virtual void output_set_all_insert_clicked();
    virtual void output_clr_all_insert_clicked();
    virtual void output_set_all_patch_clicked();
    virtual void output_clr_all_patch_clicked();

protected slots:
    virtual void languageChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildButtons();
    void buildIndicators();
    void makeRows(IMemAPI& api);
    void setColumn(Column column, bool on);
    bool rowIsolated(int row);
    bool rowPaired(int row) const;
    void paintLabel(int row, bool selected);

    IMemAPI* m_memapi = nullptr;
    QScrollArea* m_scrollView = nullptr;
    int m_currentRow = 0;
    QList<QLabel*> m_outputLabels;
    QList<COnOffButton*> m_setClearButtons;
    QList<COnOffButton*> m_safeButtons;
    QList<CNameEditor*> m_nameEditors;
    QList<CPixmapSwitcher*> m_geqIndicators;
    QList<CPixmapSwitcher*> m_effectIndicators;
    // What the switches and names showed when the dialog was opened: OK
    // writes only what differs from it.
    QList<bool> m_isolateRead;
    QStringList m_nameRead;
};
