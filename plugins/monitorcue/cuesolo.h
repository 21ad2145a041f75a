#pragma once
// CueSolo: the form of the cue/solo window. At fixed places in a window of
// fixed size: SOLO and the cue mode; the cue functions on a page of a stack;
// the cue source of inputs, DCA groups and outputs, each with its trim knob
// and value display; the cue point of the cue meters with the two meters;
// the cue delay; the cue output and the digital cue level; and the solo-safe
// switches of the 64 input channels, the 24 mixes, the 8 matrices and
// stereo A and B, with a set-all and a clear-all button for the inputs and
// for the outputs. Every control is bound by its named address and records
// no undo step; the form keeps no state of its own.
//
// Three behaviours are the form's own: switching SOLO on is confirmed (the
// confirmation is installed by postInitialize), the mono input solo-safe
// buttons are relabelled when the console's channel-pairing mode changes,
// and the cue meters follow the cue point, each through a notifier that
// postInitialize makes once the form is bound.
//
// Built in code as the form designer builds a form: the widgets are members
// named by their object names, the constructor builds the tree, calls
// languageChange() for every text and address, sizes the window and
// connects. The operations are virtual so that the window class can
// override them.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class CDial;
class CFader;
class CLabelDisplay;
class CMeter;
class COnOffButton;
class CSimpleNotifier;
class IMemAPI;
class QFrame;
class QStackedWidget;

class CueSolo : public QWidget {
    Q_OBJECT

public:
    // A null name gives the object name "CueSolo".
    explicit CueSolo(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~CueSolo() override;

    // The memory API the form is bound to; the form itself has none.
    virtual IMemAPI* memapi() const;
    // The set-up after binding: the SOLO confirmation, the first page of the
    // cue functions, and the notifiers of the cue point and the pairing mode
    // (those of an earlier binding are dropped first).
    virtual void postInitialize();
    // Writes the value to channels 0 .. count - 1 of the parameter, in that
    // order, one ordinary edit a channel with every dirty flag, sent to the
    // console and recorded for no undo. Nothing without a memory API.
    virtual void setValueToAllChannels(int element, int parameter, int count, int value);
    // The solo-safe button of mono input index + 1 (index 0 .. 47), else null.
    virtual COnOffButton* inputSoloSafeButton(int index) const;
    // The numbered solo-safe picture showing number + 1.
    virtual QPixmap soloSafeButtonPixmap(int number) const;

    // The notifiers of the current binding (null before it).
    CSimpleNotifier* cuePointNotifier() const;
    CSimpleNotifier* pairModeNotifier() const;

    COnOffButton* soloOnOff;
    COnOffButton* cueMode;
    QStackedWidget* cueFunctionWStack;
    QWidget* cueFunctionRX8C2;
    QFrame* cueFunctionRX8C2Frame;
    COnOffButton *mixCueLinkOnOff, *cueSelLinkOnOff, *federCueReleaseOnOff;
    QWidget* cueFunctionDPU7E;
    QFrame* cueFunctionDPU7EFrame;
    COnOffButton *cueSelLinkOnOffDPU7E, *federCueReleaseOnOffcueSelLinkOnOffDPU7E;

    CLabelDisplay *cueTrimInputDisplay, *cueTrimDCADisplay, *cueTrimOutputDisplay;
    CDial *cueTrimInput, *cueTrimDCA, *cueTrimOutput;
    COnOffButton *cueLocInputPFL, *cueLocInputAFL, *cueLocInputPostPan;
    COnOffButton *cueDCAUnity, *cueLocDCAPrePan, *cueLocDCAPostPan;
    COnOffButton *cueLocOutputPFL, *cueLocOutputPostOn;

    CMeter *levelMeterL, *levelMeterR;
    COnOffButton *cuePointPreDelay, *cuePointPostDelay;
    CLabelDisplay* cueDelayTimeDisplay;
    CDial* cueDelayTime;
    COnOffButton *cueDelayBypass, *cueDelayOn;
    COnOffButton* cueOut;
    CFader* cueLevelFader;
    CLabelDisplay* cueLevelDisplay;

    COnOffButton *inputSoloSafeSetAll, *inputSoloSafeClearAll;
    COnOffButton *outputSoloSafeSetAll, *outputSoloSafeClearAll;
    COnOffButton *setupSoloSafeInput1, *setupSoloSafeInput2, *setupSoloSafeInput3, *setupSoloSafeInput4;
    COnOffButton *setupSoloSafeInput5, *setupSoloSafeInput6, *setupSoloSafeInput7, *setupSoloSafeInput8;
    COnOffButton *setupSoloSafeInput9, *setupSoloSafeInput10, *setupSoloSafeInput11, *setupSoloSafeInput12;
    COnOffButton *setupSoloSafeInput13, *setupSoloSafeInput14, *setupSoloSafeInput15, *setupSoloSafeInput16;
    COnOffButton *setupSoloSafeInput17, *setupSoloSafeInput18, *setupSoloSafeInput19, *setupSoloSafeInput20;
    COnOffButton *setupSoloSafeInput21, *setupSoloSafeInput22, *setupSoloSafeInput23, *setupSoloSafeInput24;
    COnOffButton *setupSoloSafeInput25, *setupSoloSafeInput26, *setupSoloSafeInput27, *setupSoloSafeInput28;
    COnOffButton *setupSoloSafeInput29, *setupSoloSafeInput30, *setupSoloSafeInput31, *setupSoloSafeInput32;
    COnOffButton *setupSoloSafeInput33, *setupSoloSafeInput34, *setupSoloSafeInput35, *setupSoloSafeInput36;
    COnOffButton *setupSoloSafeInput37, *setupSoloSafeInput38, *setupSoloSafeInput39, *setupSoloSafeInput40;
    COnOffButton *setupSoloSafeInput41, *setupSoloSafeInput42, *setupSoloSafeInput43, *setupSoloSafeInput44;
    COnOffButton *setupSoloSafeInput45, *setupSoloSafeInput46, *setupSoloSafeInput47, *setupSoloSafeInput48;
    COnOffButton *setupSoloSafeStIn1, *setupSoloSafeStIn2, *setupSoloSafeStIn3, *setupSoloSafeStIn4;
    COnOffButton *setupSoloSafeFxRtn1, *setupSoloSafeFxRtn2, *setupSoloSafeFxRtn3, *setupSoloSafeFxRtn4;
    COnOffButton *setupSoloSafeMix1, *setupSoloSafeMix2, *setupSoloSafeMix3, *setupSoloSafeMix4;
    COnOffButton *setupSoloSafeMix5, *setupSoloSafeMix6, *setupSoloSafeMix7, *setupSoloSafeMix8;
    COnOffButton *setupSoloSafeMix9, *setupSoloSafeMix10, *setupSoloSafeMix11, *setupSoloSafeMix12;
    COnOffButton *setupSoloSafeMix13, *setupSoloSafeMix14, *setupSoloSafeMix15, *setupSoloSafeMix16;
    COnOffButton *setupSoloSafeMix17, *setupSoloSafeMix18, *setupSoloSafeMix19, *setupSoloSafeMix20;
    COnOffButton *setupSoloSafeMix21, *setupSoloSafeMix22, *setupSoloSafeMix23, *setupSoloSafeMix24;
    COnOffButton *setupSoloSafeMatrix1, *setupSoloSafeMatrix2, *setupSoloSafeMatrix3, *setupSoloSafeMatrix4;
    COnOffButton *setupSoloSafeMatrix5, *setupSoloSafeMatrix6, *setupSoloSafeMatrix7, *setupSoloSafeMatrix8;
    COnOffButton *setupSoloSafeStereoAL, *setupSoloSafeStereoBL;

public slots:
    // Solo safe on (off) for all 64 input channels.
    virtual void setAllInputSoloSafe();
    virtual void clearAllInputSoloSafe();
    // Solo safe on (off) for the 24 mixes, then the 8 matrices, then the 4
    // stereo channels.
    virtual void setAllOutputSoloSafe();
    virtual void clearAllOutputSoloSafe();
    // Mode 0: each mono input button shows its own number; mode 1: the
    // buttons of inputs 2b + 1 and 2b + 2 show b + 1 and b + 25 (the pairs
    // as the console numbers them); any other mode changes nothing. The
    // addresses never change.
    virtual void pairModeChanged(int mode);

protected slots:
    // The caption, the empty texts of buttons and displays, the entry
    // formats and every named address (the meters' for cue point 0),
    // through the translation function.
    virtual void languageChange();

public slots:
    // Points the cue meters before (0) or after (1) the cue delay; any other
    // value keeps their addresses. The meters are bound again in every case.
    virtual void cuePointChanged(int cuePoint);

protected:
    // Deletes the notifiers of the current binding.
    void dropNotifiers();

private:
    void buildCueSection();
    void buildSoloSafeSection();

    QPointer<CSimpleNotifier> m_cuePointNotifier;
    QPointer<CSimpleNotifier> m_pairModeNotifier;
};
