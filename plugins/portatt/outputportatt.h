#pragma once
// OutputPortAtt: the output-port attenuation window, form and window logic.
// For every output port of the console it shows the phase switch and the
// attenuation level; the 2TR digital outputs and the OMNI outputs also get a
// source pop-up and the short name of their source, the matrix and stereo
// outputs their own short name. The slot display mode shows the pages of the
// four card slots instead.
//
// The form (built in code as the form designer builds one: the constructor
// makes the widget tree, languageChange sets every text and address) binds
// nothing itself: its phase switches and levels carry named addresses that
// the window's binding resolves. postInitialize then makes the slot pages,
// the source notifiers and the name observers and binds what it made.
//
// Ports are numbered as the console's port parameters number them: stereo
// A L to B R 0-3, monitor L, R, C 4-6, cue L, R 7-8, OMNI outputs 9-32,
// matrices 33-40, slot ports 41-104, the 2TR digital outputs 105-110.
//
// GUI thread only.

#include "plugins/portatt/portrow.h"
#include "plugins/portatt/portsources.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class COnOffButton;
class CPopup;
class CSimpleNotifier;
class CTextSlider;
class IMemAPI;
class QFrame;
class QLabel;
class QStackedWidget;
class SlotAtt;

class OutputPortAtt : public QWidget {
    Q_OBJECT

public:
    static constexpr int k2trOutputs = 6;
    static constexpr int kOmniOutputs = 24;
    static constexpr int kMatrices = 8;
    static constexpr int kStereoOutputs = 4;
    static constexpr int kSlots = 4;

    // A null name gives the object name "OutputPortAtt".
    explicit OutputPortAtt(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~OutputPortAtt() override;

    // Makes the page of the slot (0 to 3) inside the placeholder, corrects
    // its fonts for the platform, shows it and binds it to the slot.
    virtual SlotAtt* createSlotAtt(QWidget* host, int slot);
    // Sets everything up once the form is bound (see the file comment).
    // Called again, it first drops what the last call made.
    virtual void postInitialize();
    // The memory API the window is bound to; the form itself has none.
    virtual IMemAPI* memapi() const;
    // 0: the fixed outputs; 1: the slot pages; any other mode changes
    // nothing.
    virtual void setDisplayMode(int mode);
    int displayMode() const { return m_displayMode; }
    // The label shows the short name of the source value.
    virtual void createChNameObserver(int value, QLabel* label);

    // The controls of a port by index; null outside the range. 2TR: D1L,
    // D1R, D2L, D2R, D3L, D3R (0-5); OMNI outputs 1-24 (0-23); matrices 1-8
    // (0-7); stereo A L, A R, B L, B R (0-3).
    virtual CPopup* d2TrOutPatchPopup(int index) const;
    virtual QLabel* d2TrOutChNameLabel(int index) const;
    virtual COnOffButton* d2TrOutPhaseButton(int index) const;
    virtual CTextSlider* d2TrOutAttLevelSlider(int index) const;
    virtual CPopup* mixPatchPopup(int index) const;
    virtual QLabel* mixChNameLabel(int index) const;
    virtual COnOffButton* mixPhaseButton(int index) const;
    virtual CTextSlider* mixAttLevelSlider(int index) const;
    virtual QLabel* matrixChNameLabel(int index) const;
    virtual COnOffButton* matrixPhaseButton(int index) const;
    virtual CTextSlider* matrixAttLevelSlider(int index) const;
    virtual QLabel* stereoOutChNameLabel(int index) const;
    virtual COnOffButton* stereoOutPhaseButton(int index) const;
    virtual CTextSlider* stereoOutAttLevelSlider(int index) const;

    // The name observers now feeding the 2TR and OMNI labels.
    const OutputPortAttHelpers::SourceNameLabels& nameLabels() const { return m_names; }

    QFrame* modeFrame;
    COnOffButton* displayModeOutput;
    COnOffButton* displayModeSlot;
    QStackedWidget* pageStackL;
    QWidget* outputPageL;
    QFrame* frame10;
    QFrame* frameA;
    QWidget* slotPageL;
    QFrame* frame11;
    QWidget* slotAttPlaceholder1;
    QStackedWidget* pageStackR;
    QWidget* outputPageR;
    QFrame* frameOutput;
    QFrame* frameB;
    QLabel* mixOutLabel;
    QFrame* frameC;
    QFrame* frameD;
    QWidget* slotPageR;
    QFrame* frameSlot;
    QWidget* slotAttPlaceholder2;
    QWidget* slotAttPlaceholder3;
    QWidget* slotAttPlaceholder4;

public slots:
    // A source notifier reports a change of one side of a 2TR (OMNI) output.
    virtual void patchOutD2trSrcChanged(int value, CSimpleNotifier* notifier);
    virtual void patchOutOMNIOutSrcChanged(int value, CSimpleNotifier* notifier);
    // Brings the output's pop-up and name label up to date after side
    // element of output channel changed to the value.
    virtual void patchOutD2trSrcChanged(int element, int channel, int value);
    virtual void patchOutOMNIOutSrcChanged(int element, int channel, int value);
    // A source chosen in a 2TR (OMNI) pop-up, by the user after its
    // confirmation or by the window itself: written to the input or output
    // side of the output.
    virtual void d2trOutPatchPopupRawSelectionChanged(int value, CPopup* popup);
    virtual void mixPatchPopupRawSelectionChanged(int value, CPopup* popup);
    // The display-mode buttons; a click on the current mode's button keeps
    // it on.
    virtual void displayModeOutputClicked();
    virtual void displayModeSlotClicked();

protected slots:
    virtual void languageChange();

protected:
    // Drops what postInitialize made (pages, notifiers, confirmations, name
    // observers, the pop-ups' connections); the window calls it before it
    // binds to another memory API.
    void releasePostInitialize();

private:
    // A block of ports of one kind: their controls in port order.
    enum Block { e2tr, eOmni, eMatrix, eStereo, eMonitor, eCue, eBlockCount };

    void buildModeFrame();
    void buildOutputPages();
    void buildSlotPages();
    QFrame* panel(QWidget* parent, const char* name, const QRect& geometry, const char* pictureName);
    void makeBlock(Block block, QWidget* panel);
    const PortAttForm::TPortRow* row(Block block, int index) const;
    template <class T>
    static T* control(const PortAttForm::TPortRow* row, T* PortAttForm::TPortRow::*member)
    {
        return row ? row->*member : nullptr;
    }
    static OutputPortAttHelpers::TSourcePort sourcePort(Block block, int channel);
    void setUpSourcePopup(Block block, int index);
    void sourceChanged(Block block, int element, int channel, int value);
    void sourceChosen(Block block, int value, CPopup* popup);

    QList<PortAttForm::TPortRow> m_blocks[eBlockCount];
    int m_displayMode = -1;
    OutputPortAttHelpers::SourceNameLabels m_names;
    // What postInitialize made: slot pages, notifiers, confirmations and the
    // matrix and stereo name observers.
    QList<QPointer<QObject>> m_made;
};
