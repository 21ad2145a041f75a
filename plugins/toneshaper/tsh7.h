#pragma once
// TSH7: the form of the vintage-style six-band equalizer that runs as the
// add-on effect "TONESHAPER7" in one effect unit. Dials for the band types,
// frequencies, gains and widths and for the input and output levels, each
// with its value text under it; band switches; the algorithm switch; the
// response graph with its zoom buttons, which a close bar folds away; two
// level meters; and FLAT, which flattens the curve on a press and, while
// held, returns the whole effect to its defaults every second.
//
// Every control follows the unit the window is bound to ("FE"); the window
// template (AddOnEffect_IEditorExtensions<TSH7>) chooses the unit and closes
// the window when the unit stops running the effect.

#include "plugins/common/addoneffectform.h"

class CDial;
class CHotspotLabel;
class CLabelDisplay;
class COnOffButton;
class CPixmapMeter;
class CVEQGraph;
class QFrame;
class QTimer;

class TSH7 : public AddOnEffectForm {
    Q_OBJECT

public:
    // Folded, the window is this much lower.
    static constexpr int kGraphSectionHeight = 192;
    // How long FLAT is held before each return to the defaults.
    static constexpr int kFlatRepeatMs = 1000;
    // The meter table of the level meters' twelve pictures.
    static constexpr int kLevelMeterTable = 1130;

    explicit TSH7(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~TSH7() override;

    bool barStatus() const { return m_barClosed != 0; }
    int openHeight() const { return m_openHeight; }
    int closedHeight() const { return m_closedHeight; }
    int currentHeight() const { return m_currentHeight; }
    bool flatTimerRunning() const;

    // Shows the algorithm state s (2 on, 0 off) through the LED toggle,
    // which writes it.
    void updateTypeDisplay(int state);

public slots:
    void updateSize();
    void handleCloseBar();
    void translateControls();
    void setFlatTimer();
    void resetFlatTimer();
    void handleChageLowFilterType(int type);
    void handleChangeHighFilterType(int type);
    void startFlatSeq();
    void setBarStatus(bool closed);
    void languageChange();
    void typeButtonPushed();

protected:
    void init() override;
    // A hidden window stops the FLAT repeat.
    void hideEvent(QHideEvent* event) override;
    // Any release of FLAT stops the repeat, also one away from the button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDials();
    void buildLabels();
    void buildButtons();
    void buildGraphSection();
    void connectControls();
    // Enables or disables a band's gain dial and shows or hides its label.
    static void setGainUsable(CDial* dial, CLabelDisplay* label, bool usable);

    QFrame* backGround = nullptr;
    CDial* volumeDialLC = nullptr;
    CDial* volumeDialHC = nullptr;
    CDial* volumeDialG1 = nullptr;
    CDial* volumeDialG6 = nullptr;
    CLabelDisplay* G1Label = nullptr;
    CLabelDisplay* G6Label = nullptr;
    COnOffButton* driveCleanToggle = nullptr;
    COnOffButton* typeToggle = nullptr;
    COnOffButton* flatToggle = nullptr;
    COnOffButton* zoomInButton = nullptr;
    COnOffButton* zoomOutButton = nullptr;
    CVEQGraph* VEQGraphBG = nullptr;
    CPixmapMeter* LevelMeterL = nullptr;
    CPixmapMeter* LevelMeterR = nullptr;
    CHotspotLabel* closeBarLabel = nullptr;

    QTimer* m_flatTimer = nullptr;
    int m_closedHeight = 0;
    int m_currentHeight = 0;
    int m_openHeight = 0;
    int m_controlsMoved = 0;
    int m_barClosed = 0;

    friend struct TSH7Layout;
};
