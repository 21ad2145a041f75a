#pragma once
// MatrixChannelStrip: one matrix output as a vertical strip of thirteen
// layers: the sends from MIX 1-24 and from the stereo bus into the matrix,
// the channel label, EQ, compressor, insert, delay and the fader section.
// Controls with "FE" addresses take the strip's server index, the matrix
// index. The layer window stacks the sections.

#include "platform/deskutil/clayerdata.h"

#include <QWidget>

class CCompositeAux;
class CEqCurve;
class CFader;
class CHotspotLabel;
class CLabelDisplay;
class CMeter;
class CNameEditor;
class COnOffButton;
class CSelectButton;
class CStateDisplayMulti;
class CTextSlider;
class CThresholdMeter;
class IMemAPI;
class QFrame;
class QGridLayout;

class MatrixChannelStrip : public QWidget {
    Q_OBJECT

public:
    MatrixChannelStrip(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~MatrixChannelStrip() override;

    virtual const NS_Utilities::CLayerData& getLayeringData() const { return m_layers; }
    // The strip keeps no memory API of its own: null.
    virtual IMemAPI* memapi() const { return nullptr; }
    // Every section follows the show flag.
    int modifyOverride(int layer, bool show, unsigned int mask) const;
    // "MTRX<number>" on the channel label.
    void setLayerNumber(int number);

    // The section of the given object name; null when there is none.
    QWidget* section(const char* name) const;

    CCompositeAux* CompositeAux = nullptr;
    CCompositeAux* Stereo = nullptr;
    CHotspotLabel* chIndex_Display = nullptr;
    COnOffButton* eqButton = nullptr;
    CEqCurve* eqCurve = nullptr;
    COnOffButton* compButton = nullptr;
    CThresholdMeter* compGRMeter = nullptr;
    COnOffButton* insertButton = nullptr;
    COnOffButton* delayButton = nullptr;
    CTextSlider* cTextSlider = nullptr;
    COnOffButton* onButton = nullptr;
    COnOffButton* cueButton = nullptr;
    CStateDisplayMulti* cStateDisplayMulti1 = nullptr;
    CSelectButton* selectButton = nullptr;
    CNameEditor* nameEdName = nullptr;
    CMeter* matrixMeter = nullptr;
    CFader* fader = nullptr;
    CLabelDisplay* faderDisplay = nullptr;

public slots:
    virtual void setupNameEdit();
    // A double click on the channel label: nothing here (the editor openers
    // on the label open the selected channel).
    virtual void handle_SelectedChannel();
    virtual void languageChange();

private:
    void buildForm();
    void connectControls();
    void init();
    template <class Widget>
    Widget* place(const char* name);

    QGridLayout* m_layout = nullptr;
    QFrame* wholeStrip = nullptr;
    NS_Utilities::CLayerData m_layers;
};
