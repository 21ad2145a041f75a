#pragma once
// CStin1_4: one stereo input channel as a vertical strip of twenty sections
// (input patch to fader). Controls with "FC" addresses show the left channel
// of the pair, "FB" the right one (server index + 48 and + 49); a switch for
// the pair uses the left channel. The layer window stacks the sections.

#include "platform/deskutil/clayerdata.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class C48V;
class C48VDial;
class CCompositeAux;
class CDial;
class CEqCurve;
class CFader;
class CHotspotLabel;
class CLabelDisplay;
class CMeter;
class CNameEditor;
class COnOffButton;
class CPopup;
class CSelectButton;
class CSimpleNotifier;
class CStateDisplayMulti;
class CTextSlider;
class CThresholdMeter;
class EditorOpener;
class QFrame;
class QGridLayout;

class CStin1_4 : public QWidget {
    Q_OBJECT

public:
    CStin1_4(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CStin1_4() override;

    virtual const NS_Utilities::CLayerData& getLayeringData() const { return m_layers; }
    // Every section follows the show flag.
    int modifyOverride(int layer, bool show, unsigned int mask) const;
    // "STIN <number>" on the channel-number label.
    void setLayerNumber(int number);

    // The section frame of the given object name; null when there is none.
    QFrame* section(const char* name) const;
    // The head-amp gain background shown now (0 both dials disabled, 1 left
    // only, 2 right only, 3 both).
    int haGainBackground() const { return m_haGainBackground; }

    CPopup* popSourceL = nullptr;
    CPopup* popSourceR = nullptr;
    C48V* onof48vL = nullptr;
    C48V* onof48vR = nullptr;
    C48VDial* dialHAGainL = nullptr;
    C48VDial* dialHaGainR = nullptr;
    CLabelDisplay* labHaGainL = nullptr;
    CLabelDisplay* labHaGainR = nullptr;
    COnOffButton* onoffHpf = nullptr;
    CTextSlider* labHpf = nullptr;
    COnOffButton* onofPhaseR = nullptr;
    COnOffButton* onofPhaseL = nullptr;
    COnOffButton* onofInsertRL = nullptr;
    COnOffButton* onofDirectRL = nullptr;
    CThresholdMeter* threshGateR = nullptr;
    COnOffButton* onofGate = nullptr;
    CThresholdMeter* threshGateL = nullptr;
    COnOffButton* onofCompress = nullptr;
    CThresholdMeter* metCompressL = nullptr;
    CThresholdMeter* metCompressR = nullptr;
    COnOffButton* onofEq = nullptr;
    CEqCurve* eqEqualiser = nullptr;
    COnOffButton* onofDelay = nullptr;
    CTextSlider* slidDelayL = nullptr;
    CTextSlider* slidDelayR = nullptr;
    CHotspotLabel* hotChan = nullptr;
    CCompositeAux* CompositeAux = nullptr;
    CDial* dialPanL = nullptr;
    CDial* dialPanR = nullptr;
    CLabelDisplay* labPanR = nullptr;
    CLabelDisplay* labPanL = nullptr;
    COnOffButton* onofIn = nullptr;
    CFader* fadFader = nullptr;
    COnOffButton* onofCue = nullptr;
    CStateDisplayMulti* cStateDisplayMulti1 = nullptr;
    CSelectButton* onofSelectL = nullptr;
    CSelectButton* onofSelectR = nullptr;
    CNameEditor* edNameL = nullptr;
    CNameEditor* edNameR = nullptr;
    CMeter* metL = nullptr;
    CMeter* metR = nullptr;
    CLabelDisplay* labVol = nullptr;

public slots:
    // After the strip is bound: the patch sources a stereo input cannot take
    // leave the source pop-ups, and the gain fields and the head-amp
    // section's ground show whether each gain dial is enabled.
    virtual void postInitialize();
    virtual void setupNameEdit();
    virtual void changeEnabledStatus4gain(bool unused);
    virtual void slotInputPanModeChanged(int mode);
    virtual void slotHaGainLeftDisplay(int value);
    virtual void slotHaGainRightDisplay(int value);
    virtual void languageChange();

private:
    void buildForm();
    void connectControls();
    void init();
    // Creates the control of the layout row `name` in its section.
    template <class Widget>
    Widget* place(const char* name);
    void showHaGain(C48VDial* dial, CLabelDisplay* label, int value);

    QGridLayout* m_layout = nullptr;
    QFrame* frmMainOutline = nullptr;
    std::array<QPixmap, 4> m_haGainPictures;
    int m_haGainBackground = 3;
    CSimpleNotifier* m_panMode = nullptr;
    NS_Utilities::CLayerData m_layers;
};
