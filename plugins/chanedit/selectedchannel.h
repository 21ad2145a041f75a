#pragma once
// selectedChannel: the form of the selected-channel window, one fixed
// 825 x 670 picture of a console channel (input, ST IN, effect return, mix,
// matrix or stereo) with every control of the channel at an absolute place:
// channel head and patch, head amp, phase and high-pass filter, insert,
// equalizer, gate, compressor, delay and MS decode, DCA and mute groups,
// output strip and the send area.
//
// The constructor builds the 239 children from the rows of
// selectedchannelform.inc, calls languageChange() for every caption, item
// list and named address, fixes the window's size, makes the 55 connections
// of dials, displays and the window's own slots, and calls init() last.
// Nothing is bound until the window extension hands the memory API to
// postInitialize(int).
//
// Every operation is virtual, so that the window extension and the channel
// behaviour can replace it.

#include "mixwidgets/controls/c48v.h"
#include "mixwidgets/controls/c48vdial.h"
#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/ctextslider.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/graphs/ccompcurve.h"
#include "mixwidgets/graphs/ceqcurve.h"
#include "mixwidgets/graphs/cgatecurve.h"
#include "mixwidgets/meters/cmeter.h"
#include "mixwidgets/popup/cpopup.h"

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QWidget>

class CSearchablePopup;
class CSimpleNotifier;
class CValueRangeProxy;
class IMemAPI;
class TMemProxy;

// The channel kinds that selectedChannel::setMask answers, one bit each.
namespace ChannelKind {
inline constexpr unsigned int kInput = 0x01;    // input channels, 0-47
inline constexpr unsigned int kStereoIn = 0x02; // stereo inputs, 48-55
inline constexpr unsigned int kReturn = 0x04;   // effect returns, 56-63
inline constexpr unsigned int kMix = 0x08;      // mix buses, 64-87
inline constexpr unsigned int kMatrix = 0x10;   // matrices, 88-95
inline constexpr unsigned int kStereo = 0x20;   // stereo outputs, 96-100
inline constexpr unsigned int kInputKinds = kInput | kStereoIn | kReturn;
} // namespace ChannelKind

class selectedChannel : public QWidget {
    Q_OBJECT

public:
    // A null name gives the object name "selectedChannel".
    explicit selectedChannel(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~selectedChannel() override;

    // The window's size, fixed.
    static constexpr int kWidth = 825;
    static constexpr int kHeight = 670;

    // The children, one member each, named like their objects and declared
    // in creation order.
#define CHILD(name, Class, ...) Class* name = nullptr;
#include "plugins/chanedit/selectedchannelform.inc"
#undef CHILD

    // The channel kinds, one bit each: 0x01 input channels (0-47), 0x02
    // stereo inputs (48-55), 0x04 effect returns (56-63), 0x08 mix buses
    // (64-87), 0x10 matrices (88-95), 0x20 stereo outputs (96-100), 0 for
    // any other index.
    virtual unsigned int setMask(unsigned int channel);
    // The numbered pair button of the send grid that serves channel c (the
    // button at position c / 2), or null.
    virtual COnOffButton* channel2pairButton(int channel);
    // 2i + 1 for the i-th pair button of the send grid; -1 for null or any
    // other object.
    virtual int pairButton2Channel(const QObject* button);
    virtual int upperMode();
    virtual void cancelPopups();
    virtual void setSourcePopup(CPopup* popup, unsigned int channel, bool pairMode);
    virtual void setMixPairEnabled(QList<QWidget*>& cells, unsigned char first, bool enabled);
    virtual void setMixDialEnabled(unsigned short kind);
    virtual void syncEQBand(bool eightBand);
    virtual void syncPrePostPoint(unsigned short kind);
    virtual void setConnection(TMemProxy& proxy, const QString& address);
    // The fader meter reads at metering point 0 to 4 of the shown channel's
    // kind; any other point leaves it as it is.
    virtual void changeMeterAddr(int point);
    virtual void connectDCA(IMemAPI* api);
    virtual void connectMute(IMemAPI* api);
    // The type of bus (0 to 23): its kMixTypeFix value, or 2 while it is in
    // the surround group; *surroundMode gets the surround mode. 0 without a
    // memory API.
    virtual int getMixBusType(unsigned char bus, unsigned char* surroundMode);
    // The picture of a send knob: the level knob, or for a paired send the
    // centre knob in the look of the channel's pan mode.
    virtual QString getSendPanKnobStr(bool paired);
    // Input kinds: every paired send shows the pan knob of the pan mode.
    virtual void updateSendPanKnobColor();
    // The memory API the window is bound to: none for the form itself.
    virtual IMemAPI* memapi() const;
    // Whether the window is locked to its own channel: not the form itself.
    virtual bool isLocked() const;

    // The channel shown: the channel server's value, 0 before it exists.
    // Reading it leaves the server's stored value alone, so that a change of
    // the console's selection still reaches the server as a change and
    // brings the rebuild.
    int shownChannel() const;

    // The behaviour's state. The channel server decides which channel the
    // window shows; it exists from postInitialize on.
    CValueRangeProxy* channelServer = nullptr;
    int pendingChannelChanges = 0;
    QWidget* lowerSendGroup = nullptr;
    QWidget* upperSendGroup = nullptr;
    CSimpleNotifier* eq4TypeNotifier = nullptr;
    CSimpleNotifier* eq1TypeNotifier = nullptr;
    CSimpleNotifier* eq5TypeNotifier = nullptr;
    CSimpleNotifier* eq8TypeNotifier = nullptr;
    CSimpleNotifier* dcaNotifier = nullptr;
    CSimpleNotifier* muteNotifier = nullptr;
    // The send grid's pair buttons and send cells, in creation order; the
    // lists do not own them.
    QList<QWidget*> pairButtons;
    QList<QWidget*> sendCells;
    CSearchablePopup* directOutSearch = nullptr;
    CSearchablePopup* insertOutInSearch = nullptr;
    CSearchablePopup* insertOutOutSearch = nullptr;
    CSearchablePopup* outPatchSearch = nullptr;
    CSearchablePopup* outPatch2Search = nullptr;
    CSearchablePopup* insertInSearch = nullptr;
    // The head-amp dial's panel when usable, and when not.
    QPixmap haDialBackground[2];

public slots:
    // Append a non-null widget to pairButtons or sendCells.
    virtual void OnPairCreated(QWidget* button);
    virtual void OnWidgetCreated(QWidget* cell);
    // The constructor's last step: the form's own starting state.
    virtual void init();
    virtual void haGainEnabledChange(bool enabled);
    virtual void insertHaGainEnabledChange(bool enabled);
    virtual void handle_popupListsCreated(CPopup* popup);
    // Called once by the window extension with 0, once the window is bound
    // to the memory API (memapi()).
    virtual void postInitialize(int unused);
    virtual void handleGateMeterOnOff(int on);
    virtual void handleCompMeterOnOff(int on);
    virtual void upperEQTypeChanged(int type);
    virtual void lowerEQTypeChanged(int type);
    virtual void handle_pair_mode_change(int mode);
    virtual void handle_pairModeChange(int paired);
    virtual void handle_channelChanged(int unused);
    virtual int pairModeUpdate();
    virtual void perform_channelChange();
    virtual void busModeChanged(int unused);
    virtual void syncMixPairs();
    virtual void setPan(bool shown);
    virtual void setBalance(bool shown);
    virtual void resetEQ();
    virtual void eqShelfLowEnabled(int enabled);
    virtual void eqShelfHighEnabled(int enabled);
    virtual void syncIOLabel(bool input);
    virtual void setEightBand(bool eightBand);
    virtual void upperModeChanged(int upper);
    virtual void compModeChanged(int type);
    virtual void DCAMuteGroupChanged(int unused);
    virtual void syncDCAGroup();
    virtual void MuteGroupChanged(int unused);
    virtual void syncMuteGroup();
    // The gate key filter's type, reported by gateFilterTypePopup.
    virtual void filterModeChanged(int type);
    virtual void inputMeterModeChange(int point);
    virtual void outputMeterModeChange(int point);
    // delayRecall was switched.
    virtual void delayRecallToggled(bool on);
    virtual void slotInputPanModeChanged(int mode);
    // The head-amp dial's value; the dial does not feed HADisplay itself.
    virtual void slotHaDisplay(int value);

protected slots:
    // The caption, every text and item list and every named address, through
    // the translation function.
    virtual void languageChange();

private:
    void buildChildren();
    void connectChildren();
    // init()'s parts: the two send grids, and the reverse look-ups of the
    // patch pop-ups with their remapped items.
    void buildSendGrids();
    void buildPatchSearch();
    // postInitialize()'s notifiers and patch confirmations.
    void createNotifiers(IMemAPI& api);
    void createConfirmations(IMemAPI& api);
    // perform_channelChange()'s showing and enabling of the controls by kind.
    void showControlsForKind(unsigned int kind, int channel, bool paired);
};
