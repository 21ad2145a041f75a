// Stand-ins for the channel behaviour of the selected-channel window: the
// channel server, the rebuild for the shown channel, the EQ, dynamics,
// send, group, meter-point and head-amp reactions. Until the behaviour is
// built, the window is bound once for channel 0 (input channel 1) and every
// operation below answers as the window does before its channel server
// exists: it returns without effect.

#include "plugins/chanedit/selectedchannel.h"

int selectedChannel::upperMode()
{
    return 0; // stand-in: no channel server yet
}

void selectedChannel::cancelPopups() {}                                  // stand-in
void selectedChannel::setSourcePopup(CPopup*, unsigned int, bool) {}     // stand-in
void selectedChannel::setMixPairEnabled(QList<QWidget*>&, unsigned char, bool) {} // stand-in
void selectedChannel::setMixDialEnabled(unsigned short) {}               // stand-in
void selectedChannel::syncEQBand(bool) {}                                // stand-in
void selectedChannel::syncPrePostPoint(unsigned short) {}                // stand-in
void selectedChannel::setConnection(TMemProxy&, const QString&) {}       // stand-in
void selectedChannel::connectDCA(IMemAPI*) {}                            // stand-in
void selectedChannel::connectMute(IMemAPI*) {}                           // stand-in

int selectedChannel::getMixBusType(unsigned char, unsigned char*)
{
    return 0; // stand-in
}

void selectedChannel::haGainEnabledChange(bool) {}       // stand-in
void selectedChannel::insertHaGainEnabledChange(bool) {} // stand-in
void selectedChannel::handle_popupListsCreated(CPopup*) {} // stand-in

void selectedChannel::postInitialize(int)
{
    // Stand-in: the channel server, the notifiers, the searchable pop-ups'
    // binding and the patch confirmations come with the channel behaviour.
}

void selectedChannel::handleGateMeterOnOff(int) {}    // stand-in
void selectedChannel::handleCompMeterOnOff(int) {}    // stand-in
void selectedChannel::upperEQTypeChanged(int) {}      // stand-in
void selectedChannel::lowerEQTypeChanged(int) {}      // stand-in
void selectedChannel::handle_pair_mode_change(int) {} // stand-in
void selectedChannel::handle_pairModeChange(int) {}   // stand-in
void selectedChannel::handle_channelChanged(int) {}   // stand-in

int selectedChannel::pairModeUpdate()
{
    return 0; // stand-in
}

void selectedChannel::perform_channelChange() {}     // stand-in
void selectedChannel::busModeChanged(int) {}         // stand-in
void selectedChannel::syncMixPairs() {}              // stand-in
void selectedChannel::setPan(bool) {}                // stand-in
void selectedChannel::setBalance(bool) {}            // stand-in
void selectedChannel::resetEQ() {}                   // stand-in
void selectedChannel::eqShelfLowEnabled(int) {}      // stand-in
void selectedChannel::eqShelfHighEnabled(int) {}     // stand-in
void selectedChannel::syncIOLabel(bool) {}           // stand-in
void selectedChannel::setEightBand(bool) {}          // stand-in
void selectedChannel::upperModeChanged(int) {}       // stand-in
void selectedChannel::compModeChanged(int) {}        // stand-in
void selectedChannel::DCAMuteGroupChanged(int) {}    // stand-in
void selectedChannel::syncDCAGroup() {}              // stand-in
void selectedChannel::MuteGroupChanged(int) {}       // stand-in
void selectedChannel::syncMuteGroup() {}             // stand-in
void selectedChannel::filterModeChanged(int) {}      // stand-in
void selectedChannel::inputMeterModeChange(int) {}   // stand-in
void selectedChannel::outputMeterModeChange(int) {}  // stand-in
void selectedChannel::delayRecallToggled(bool) {}    // stand-in
void selectedChannel::slotInputPanModeChanged(int) {} // stand-in
void selectedChannel::slotHaDisplay(int) {}          // stand-in
