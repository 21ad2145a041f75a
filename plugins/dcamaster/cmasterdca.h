#pragma once
// CMasterDCA: one DCA master as a strip: its number, mute, short name, cue,
// a lamp lit at the nominal fader level, the recall-safe lamp and the DCA
// fader. Controls with "FE" addresses take the strip's server index, the
// DCA index. The strip declares no layers: the window has nothing to
// collapse.

#include "platform/deskutil/clayerdata.h"

#include <QWidget>

class CFader;
class CHotspotLabel;
class CLabelDisplay;
class CNameEditor;
class COnOffButton;
class CSimpleNotifier;
class IMemAPI;
class QFrame;
class QGridLayout;
class StateDisplayWidget;

class CMasterDCA : public QWidget {
    Q_OBJECT

public:
    CMasterDCA(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CMasterDCA() override;

    // Empty.
    virtual const NS_Utilities::CLayerData& getLayeringData() const { return m_layers; }
    // The strip keeps no memory API of its own: null.
    virtual IMemAPI* memapi() const { return nullptr; }
    int modifyOverride(int layer, bool show, unsigned int mask) const;

    CHotspotLabel* hotTitle = nullptr;
    COnOffButton* onofMute = nullptr;
    CNameEditor* edName = nullptr;
    COnOffButton* cOnOffButton14 = nullptr;
    StateDisplayWidget* NominalDisplay = nullptr;
    StateDisplayWidget* RecallSafePixmap = nullptr;
    CFader* fadFader = nullptr;
    CLabelDisplay* lblFader = nullptr;

public slots:
    // "DCA<number>" on the title.
    virtual void setLayerNumber(int number);
    // The recall-safe setting of the DCA: the lamp shows it.
    void handle_safeRecallLogic(int value);
    virtual void languageChange();

private:
    void buildForm();
    void init();
    template <class Widget>
    Widget* place(const char* name);

    QGridLayout* m_layout = nullptr;
    QFrame* frame190 = nullptr;
    QFrame* frmMain = nullptr;
    CSimpleNotifier* m_recallSafe = nullptr;
    NS_Utilities::CLayerData m_layers;
};
