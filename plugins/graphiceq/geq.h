#pragma once
// GEQ: the graphic-EQ window's form. A top row of twenty unit buttons, the
// GEQ and PEQ page choice, the insert pop-up with the name of the channel
// that holds the insert, the on, link and library buttons, and a stack of
// the unit's two pages: the GEQ page (31 gain faders with their fields, the
// response graph, the gain range and the reset) and the PEQ page.
//
// Every bound control addresses its unit with the channel code "FE": the
// window assigns itself to the unit (MAPI_assignServer), so one assignment
// moves every control to another unit. The unit index is kKeySelectGEQ
// itself in the window that is not locked; a locked window keeps its own.
// Changes that come together are coalesced with a counter and a single-shot
// timer started by the first of them: unit changes (100 ms), insert changes
// (150 ms) and gain-page refreshes (100 ms). GUI thread only.

#include <QPixmap>
#include <QWidget>

class CDial;
class CEqCurve;
class CFader;
class CGEQCurve;
class CLabelDisplay;
class CNameEditor;
class COnOffButton;
class CPopup;
class CSearchablePopup;
class CSimpleNotifier;
class CValueRangeProxy;
class IClientServices;
class IMemAPI;
class QFrame;
class QLabel;
class QStackedWidget;
class StateDisplayWidget;
class TNameObserver;

namespace NSLibraryCommon {
class libHelper;
}

class GEQ : public QWidget {
    Q_OBJECT

public:
    static constexpr int kUnits = 20;
    static constexpr int kBands = 31;
    // Delays of the coalescing timers, in milliseconds.
    static constexpr int kUnitChangeDelay = 100;
    static constexpr int kInsertDelay = 150;
    static constexpr int kGainUpdateDelay = 100;

    GEQ(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~GEQ() override;

    // The memory API the window is bound to; none here.
    virtual IMemAPI* memapi() const;
    // Whether the window keeps its own unit; false here.
    virtual bool isLocked() const;

    // The unit button of a unit index (0 gives module_1); null for others.
    COnOffButton* moduleButton(int unit) const;
    // Whether the shown unit is free of the effects: with n active effect
    // units the unit indices 20 - n to 19 are taken.
    bool isAvailable() const;
    // The shown unit index, -1 before the window is bound.
    int unit() const;

    // Top row.
    QFrame* main_frame;
    COnOffButton* module[kUnits];
    COnOffButton* geq;
    COnOffButton* peq;
    CPopup* insert;
    CNameEditor* insertName;
    COnOffButton* geq_on_off_switch;
    COnOffButton* link_button;
    COnOffButton* library;
    QStackedWidget* pages;
    QWidget* page_geq;
    QWidget* page_peq;
    QLabel* labelNotAvailable;

    // GEQ page.
    StateDisplayWidget* top_right_scale;
    StateDisplayWidget* top_left_scale;
    QFrame* geqFrame;
    COnOffButton* b_6;
    COnOffButton* b_24;
    COnOffButton* eqflat;
    COnOffButton* b_12;
    COnOffButton* b_15;
    StateDisplayWidget* fader_scale_bgnd;
    CGEQCurve* the_curve;
    CFader* gainFader[kBands] = {};
    CLabelDisplay* gainField[kBands] = {};

    // PEQ page; arrays by band (index 0 is band 1).
    static constexpr int kPeqBands = 8;
    StateDisplayWidget* top_left_scale_peq;
    StateDisplayWidget* top_right_scale_peq;
    QFrame* peqFrame;
    CLabelDisplay* labelQ[kPeqBands];
    CLabelDisplay* labelF[kPeqBands];
    CLabelDisplay* labelG[kPeqBands];
    CDial* dialQ[kPeqBands];
    CDial* dialF[kPeqBands];
    CDial* dialG[kPeqBands];
    COnOffButton* eqHPF;
    COnOffButton* eqShelfLow;
    COnOffButton* eqLPF;
    COnOffButton* eqShelfHigh;
    COnOffButton* eqHPF_2;
    COnOffButton* eqShelfLow_2;
    COnOffButton* eqLPF_2;
    COnOffButton* eqShelfHigh_2;
    COnOffButton* eqType2;
    COnOffButton* peqflat;
    COnOffButton* eqType1;
    CEqCurve* the_eqCurve;

    // Members of the binding; null until bound.
    CValueRangeProxy* unitSelector = nullptr;
    CSimpleNotifier* insertInNotifier = nullptr;
    CSimpleNotifier* insertOutNotifier = nullptr;
    CSimpleNotifier* flatNotifier = nullptr;
    CSimpleNotifier* limitNotifier = nullptr;
    TNameObserver* insertNameObserver = nullptr;
    CSearchablePopup* insertSearch = nullptr;
    NSLibraryCommon::libHelper* libraryOpener = nullptr;

    // Coalescing state.
    int lastInsertSelection = -1;
    int pendingInsertSelection = 0;
    int pendingUnitChange = 1;
    int pendingGainUpdate = 0;

    // The graph scales: +20/-20 dB first, 0/-40 dB second.
    QPixmap scaleLeftImages[2];
    QPixmap scaleRightImages[2];

public slots:
    // Ties the unit buttons to the unit selector; a locked window's selector
    // stops following kKeySelectGEQ and its library button is disabled.
    virtual void connectSelectionProxy();
    // Aims the insert name at the channel that holds insert point v.
    virtual void setInsertNameSelection(int v);
    // Makes the window's notifiers once (with a memory API); the argument is
    // not used.
    virtual void postInitialize(int);
    virtual void numActiveFxChanged(int);
    // Raises the PEQ page for 1, else the GEQ page.
    virtual void peqSelectedChanged(int value);
    // The band types of bands 1, 4, 5 and 8 (0 peaking, 1 shelf, 2 filter).
    virtual void eq1TypeChanged(int type);
    virtual void eq4TypeChanged(int type);
    virtual void eq5TypeChanged(int type);
    virtual void eq8TypeChanged(int type);
    // The insert pop-up's choice: writes the side the insert point lies on.
    virtual void setInsertSelectionByUI(int v);
    // A change of either insert side: the output side wins when the two
    // differ.
    virtual void setInsertSelection(int v);
    virtual void doSetInsertSelection();
    // The reset question of the GEQ page.
    virtual void doEQFlatDialog();
    // The reset question of the PEQ page: Yes records the unit's 42 PEQ
    // parameters as one undo step and writes kEQFlat.
    virtual void doPEQFlatDialog();
    // Sets the unit selector; before binding the form has no selector and
    // the call does nothing.
    virtual void selectUnit(int unit);
    // Re-binds the form to the selected unit.
    virtual void performUnitChange();
    // Before the library manager opens: a PEQ unit uses the output-EQ
    // library as a PEQ library.
    virtual void libraryClicked();
    // Coalesces unit changes: performUnitChange 100 ms after the first.
    virtual void updateUnitChange(int);
    virtual void doUpdateGainFaders();
    // Coalesces gain-page refreshes: doUpdateGainFaders 100 ms after the
    // first.
    virtual void updateGainFaders(int);
    // One undo step with the 31 gains.
    virtual void undoGEQFlat();
    // One undo step with the limit type and the 31 gains.
    virtual void undoGEQLimit();
    virtual void handle_pair_mode_change(int mode);
    virtual void createLibHelper();
    virtual void languageChange();
    // A shelf or filter disables the band's Q controls; a filter turns the
    // gain dial into the band's filter switch.
    virtual void eqTypeChanged(int type, int band, CDial* q, CLabelDisplay* qField, CDial* gain);

signals:
    // kKeySelectGEQ changed in the memory.
    void unitChanged();
    void closePatchConfirmDialog();

protected:
    // The client services the library button opens the manager through;
    // none here.
    virtual IClientServices* clientServices() const;

private:
    void buildTopRow();
    void buildGainPage();
    void buildPeqPage();
    void init();
    void initGainPage();
    void initPeqPage();
    // The unit's kPeqSelected; 0 without a memory API or unit.
    int peqSelected() const;
    // The insert pop-up's text colour for an insert point.
    void colourInsert(int v);
    // Centres the not-available label in the shown page's graph.
    void placeNotAvailable(bool peqPage);
    void recordGains(bool withLimit);
};
