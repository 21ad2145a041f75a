// The channel behaviour of the selected-channel window.
//
// Built: the head-amp display and dial backgrounds, the EQ shelf and
// key-filter controls, the dynamics tables and gain-reduction meters, and
// the EQ reset for the shown channel.
//
// Stand-ins: the EQ band and upper/lower section slots, the DCA and mute
// group assignment and the meter-point, delay-recall reactions are not built
// yet (they belong with the EQ, group and meter sections of the window). The
// rebuild and the notifiers already call them; each answers as the window
// does before its section exists: it returns without effect.

#include "plugins/chanedit/selectedchannel.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "plugins/common/formbuilder.h"

#include <QMessageBox>

int selectedChannel::upperMode()
{
    return 0; // stand-in: the EQ section's upper/lower mode
}

void selectedChannel::syncEQBand(bool) {}                                // stand-in
void selectedChannel::connectDCA(IMemAPI*) {}                            // stand-in
void selectedChannel::connectMute(IMemAPI*) {}                           // stand-in

void selectedChannel::haGainEnabledChange(bool enabled)
{
    HADisplay->setEnabled(enabled);
    NS_Form::setBackgroundPicture(HADialBG, haDialBackground[enabled ? 0 : 1]);
}

void selectedChannel::insertHaGainEnabledChange(bool enabled)
{
    insertHADisplay->setEnabled(enabled);
    NS_Form::setBackgroundPicture(insertHADialBG, haDialBackground[enabled ? 0 : 1]);
}


void selectedChannel::handleGateMeterOnOff(int on)
{
    gateGRMeter->setEnabled(on != 0);
}

void selectedChannel::handleCompMeterOnOff(int on)
{
    compGRMeter->setEnabled(on != 0);
}

void selectedChannel::upperEQTypeChanged(int) {}      // stand-in
void selectedChannel::lowerEQTypeChanged(int) {}      // stand-in

void selectedChannel::resetEQ()
{
    IMemAPI* api = memapi();
    if (!api || !channelServer)
        return;
    const int shown = shownChannel();
    // The EQ element of each channel kind and the channel's number in it.
    short element = 0;
    int number = shown;
    switch (setMask(unsigned(shown))) {
    case 0x01:
    case 0x02:
    case 0x04:
        element = 48;
        break;
    case 0x08:
        element = 67;
        number = shown - 64;
        break;
    case 0x10:
        element = 86;
        number = shown - 88;
        break;
    case 0x20:
        element = 100;
        number = shown - 96;
        break;
    default:
        return;
    }
    if (QMessageBox::question(this, tr("Confirmation"), tr("Reset EQ Gains?"), QMessageBox::Yes,
                              QMessageBox::No | QMessageBox::Default | QMessageBox::Escape)
        != QMessageBox::Yes)
        return;
    api->MAPI_setIndParam(element, 0, short(number), 1, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}

void selectedChannel::eqShelfLowEnabled(int shelf)
{
    for (QWidget* control : std::initializer_list<QWidget*> {eqQ_1, eqQ_1Display, eqF_1Display})
        control->setEnabled(shelf == 0);
}

void selectedChannel::eqShelfHighEnabled(int shelf)
{
    for (QWidget* control : std::initializer_list<QWidget*> {eqQ_4, eqQ_4Display, eqF_4Display})
        control->setEnabled(shelf == 0);
}

void selectedChannel::setEightBand(bool) {}          // stand-in
void selectedChannel::upperModeChanged(int) {}       // stand-in
void selectedChannel::compModeChanged(int type)
{
    // Types 2 and 3 give the gain and knee their own tables and show the
    // knee as a width.
    const bool widthTypes = type == 2 || type == 3;
    compGain->setTableId(widthTypes ? 7 : 1000);
    compKnee->setTableId(widthTypes ? 1001 : 8);
    kneeWidthDisplay->setValue(widthTypes ? 1 : 0);
    // Both dials redraw their value text with the new table.
    for (CDial* dial : {compGain, compKnee}) {
        dial->emitValueChanges(false);
        dial->process(nullptr, 0, 0);
    }
}

void selectedChannel::DCAMuteGroupChanged(int) {}    // stand-in
void selectedChannel::syncDCAGroup() {}              // stand-in
void selectedChannel::MuteGroupChanged(int) {}       // stand-in
void selectedChannel::syncMuteGroup() {}             // stand-in
void selectedChannel::filterModeChanged(int type)
{
    // "HPF", "LPF", "BPF": only the band pass has a Q.
    gateFIlterQ->setVisible(type == 2);
    gateFilterQDisplay->setVisible(type == 2);
}

void selectedChannel::inputMeterModeChange(int) {}   // stand-in
void selectedChannel::outputMeterModeChange(int) {}  // stand-in
void selectedChannel::delayRecallToggled(bool) {}    // stand-in
void selectedChannel::slotHaDisplay(int value)
{
    IMemAPI* api = memapi();
    if (!api)
        return;
    // Display table -3: the gain 10 - value in dB, "+" before a positive one.
    QString text;
    api->MAPI_getDisplayStringForValue(0, -3, &text, nullptr, value, 0, 0, 0);
    HADisplay->setText(text);
}
