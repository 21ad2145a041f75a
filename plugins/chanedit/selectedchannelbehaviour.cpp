// The channel behaviour of the selected-channel window: the EQ row's bands
// and band types, the EQ reset, the gate key filter, the dynamics tables and
// gain-reduction meters, the DCA and mute group rows, the fader meter's
// metering point, the head-amp display and the recall-safe link to an
// external head amp.

#include "plugins/chanedit/selectedchannel.h"

#include "mixwidgets/controls/questionbox.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/tmemproxy.h"
#include "plugins/common/formbuilder.h"

#include <iterator>

namespace {

using namespace ChannelKind;
constexpr unsigned int kUpperKinds = kMix | kStereo;

// The console's EQ key: element 287 (kBackupKeySelect), parameter 47
// (kKeySelectEQUpper), channel 0.
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectEQUpper = 47;
// Preference 7 (element 147, kPreference): recall safe carries the external
// head amp along.
constexpr short kPreference = 147;
constexpr short kRecallSafeCarriesHeadAmp = 7;
// The recall safe of the external head-amp ports (kRecallSafeOn), one
// channel per port, eight ports a unit.
constexpr short kHeadAmpRecallSafe = 250;
constexpr int kPortsPerUnit = 8;
// The input channels' pair flag (kInputPair/kPair).
constexpr short kInputPair = 30;

// The band types of an outer band.
constexpr int kPeaking = 0;
constexpr int kShelf = 1;
constexpr int kPassFilter = 2;

#define OUTER_GAIN(table, four, eight) const char* const table[2] = {four, eight};
#include "plugins/chanedit/selectedchanneladdresses.inc"
#undef OUTER_GAIN

const char* const _meterAddrs[] = {
#define METER_POINT(point, address) address,
#include "plugins/chanedit/selectedchanneladdresses.inc"
#undef METER_POINT
};
constexpr unsigned int kMeterPoints = std::size(_meterAddrs);

// A per-channel parameter's element for each channel kind; the channel's
// number in it counts from the kind's first channel.
struct KindElements {
    short input;
    short mix;
    short matrix;
    short stereo;
};
constexpr KindElements kEQElements {48, 67, 86, 100};
constexpr KindElements kDCAElements {52, 75, 89, 108};
constexpr KindElements kMuteElements {51, 74, 88, 107};

// The element and channel number of channel c of kind k; false for no kind.
bool elementOf(const KindElements& elements, unsigned int k, int c, short& element, short& number)
{
    if (k & kInputKinds) {
        element = elements.input;
        number = short(c);
    } else if (k == kMix) {
        element = elements.mix;
        number = short(c - 64);
    } else if (k == kMatrix) {
        element = elements.matrix;
        number = short(c - 88);
    } else if (k == kStereo) {
        element = elements.stereo;
        number = short(c - 96);
    } else {
        return false;
    }
    return true;
}

// The group mask the eight buttons show: bit n for the (n + 1)-th.
int maskOf(const std::initializer_list<COnOffButton*>& buttons)
{
    int mask = 0;
    int bit = 0;
    for (COnOffButton* button : buttons) {
        if (button->isChecked())
            mask |= 1 << bit;
        ++bit;
    }
    return mask;
}

void showMask(const std::initializer_list<COnOffButton*>& buttons, int mask)
{
    int bit = 0;
    for (COnOffButton* button : buttons)
        button->setChecked((mask >> bit++) & 1);
}

// Writes a group mask of the shown channel; the old mask becomes an undo
// step first (through the notifier, which holds the channel's address).
// The row then shows what is stored: a mask the memory refuses (an output
// joins only DCA groups 7 and 8) brings no notification.
void writeMask(IMemAPI& api, CSimpleNotifier* notifier, const KindElements& elements, unsigned int k, int c,
               int mask, const std::initializer_list<COnOffButton*>& buttons)
{
    short element = 0;
    short number = 0;
    if (!elementOf(elements, k, c, element, number))
        return;
    if (notifier)
        api.MAPI_save4undo(notifier);
    api.MAPI_setIndParam(element, 0, number, mask, api.MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    showMask(buttons, api.MAPI_getIndParam(element, 0, number, false, nullptr));
}

// Switches the recall safe of the external head-amp port that channel c's
// input patch leads to; nothing when the patch leads to none or the look-up
// fails, so that no unset address is ever written.
void setHeadAmpRecallSafe(IMemAPI& api, int c, bool on)
{
    bool none = true;
    long error = kOk;
    IMemAPI::TSingleBaseAddress address;
    api.MAPI_getKA316FromInpatch(0, 0, short(c), &none, &address, &error);
    if (none || error != kOk || address.channel < 0 || address.parameter < 0)
        return;
    api.MAPI_setIndParam(kHeadAmpRecallSafe, 0, short(address.channel * kPortsPerUnit + address.parameter), on ? 1 : 0,
                         api.MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}

// An outer band's type: peaking has a Q; a pass filter's gain dial becomes
// the filter's on switch. Any other type leaves the controls as they are.
void applyBandType(selectedChannel& window, int type, int mode, CDial* q, QWidget* qDisplay, CDial* gain,
                   const char* const (&gainAddress)[2], const char* const (&filterAddress)[2])
{
    if (type == kPeaking || type == kShelf || type == kPassFilter) {
        q->setEnabled(type == kPeaking);
        qDisplay->setEnabled(type == kPeaking);
        const bool filter = type == kPassFilter;
        window.setConnection(*gain, QString::fromLatin1(filter ? filterAddress[mode] : gainAddress[mode]));
        gain->changeAltAddressMode(filter);
    }
    gain->emitValueChanges(true);
}

// The notifiers of band 4 and band 8 (and of bands 1 and 5) report to one
// slot. The rebuild re-resolves all four, so a band the row does not show
// reports too: only the shown band's type counts. A direct call counts.
bool reportsShownBand(const QObject* reporter, const CSimpleNotifier* fourBand, const CSimpleNotifier* eightBand,
                      int mode)
{
    if (!reporter)
        return true;
    return mode == 0 ? reporter != eightBand : reporter != fourBand;
}

} // namespace

int selectedChannel::upperMode()
{
    IMemAPI* api = memapi();
    if (!api || !channelServer || (setMask(unsigned(shownChannel())) & kUpperKinds) == 0)
        return 0;
    return api->MAPI_getIndParam(kBackupKeySelect, kKeySelectEQUpper, 0, false, nullptr);
}

void selectedChannel::syncEQBand(bool mixOrStereo)
{
    if (!mixOrStereo) {
        setEightBand(false);
        return;
    }
    if (IMemAPI* api = memapi())
        setEightBand(api->MAPI_getIndParam(kBackupKeySelect, kKeySelectEQUpper, 0, false, nullptr) != 0);
}

void selectedChannel::upperModeChanged(int upper)
{
    const int c = shownChannel();
    if ((c >= 64 && c <= 87) || (c >= 96 && c <= 99))
        setEightBand(upper == 1);
}

void selectedChannel::setEightBand(bool eight)
{
    struct BandRow {
        TMemProxy* control;
        const char* fourBand;
        const char* eightBand;
    };
    const BandRow rows[] = {
#define BAND_ROW(control, four, eightBand) {control, four, eightBand},
#include "plugins/chanedit/selectedchanneladdresses.inc"
#undef BAND_ROW
    };
    for (const BandRow& row : rows)
        setConnection(*row.control, QString::fromLatin1(eight ? row.eightBand : row.fourBand));
    CSimpleNotifier* upper = eight ? eq8TypeNotifier : eq4TypeNotifier;
    CSimpleNotifier* lower = eight ? eq5TypeNotifier : eq1TypeNotifier;
    if (upper && lower) {
        upperEQTypeChanged(upper->getValue());
        lowerEQTypeChanged(lower->getValue());
    }
    eqBandHigh->setVisible(eight);
}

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

void selectedChannel::upperEQTypeChanged(int type)
{
    if (!memapi())
        return;
    const int mode = upperMode() != 0 ? 1 : 0;
    if (reportsShownBand(sender(), eq4TypeNotifier, eq8TypeNotifier, mode))
        applyBandType(*this, type, mode, eqQ_4, eqQ_4Display, eqG_4, _eqG_4Address, _eqG_4LPFAddress);
}

void selectedChannel::lowerEQTypeChanged(int type)
{
    if (!memapi())
        return;
    const int mode = upperMode() != 0 ? 1 : 0;
    if (reportsShownBand(sender(), eq1TypeNotifier, eq5TypeNotifier, mode))
        applyBandType(*this, type, mode, eqQ_1, eqQ_1Display, eqG_1, _eqG_1Address, _eqG_1HPFAddress);
}

void selectedChannel::resetEQ()
{
    IMemAPI* api = memapi();
    if (!api || !channelServer)
        return;
    const int shown = shownChannel();
    short element = 0;
    short number = 0;
    if (!elementOf(kEQElements, setMask(unsigned(shown)), shown, element, number))
        return;
    // Yes and No, No the default and the Escape answer.
    if (!NS_Utilities::askQuestion(this, tr("Confirmation"), tr("Reset EQ Gains?")))
        return;
    api->MAPI_setIndParam(element, 0, number, 1, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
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

void selectedChannel::connectDCA(IMemAPI* api)
{
    for (COnOffButton* button : {dca_1, dca_2, dca_3, dca_4, dca_5, dca_6, dca_7, dca_8})
        connect(button, SIGNAL(clicked()), this, SLOT(syncDCAGroup()));
    if (api)
        dcaNotifier = CSimpleNotifier::Create(*api, this,
                                              QStringLiteral("FEkInputDCA/kDCAAssign;18FEkMixDCA/kDCAAssign;"
                                                             "08FEkMatrixDCA/kDCAAssign;04FEkStereoDCA/kDCAAssign"),
                                              0, SLOT(DCAMuteGroupChanged(int)));
}

void selectedChannel::connectMute(IMemAPI* api)
{
    for (COnOffButton* button : {mute_1, mute_2, mute_3, mute_4, mute_5, mute_6, mute_7, mute_8})
        connect(button, SIGNAL(clicked()), this, SLOT(syncMuteGroup()));
    if (api)
        muteNotifier = CSimpleNotifier::Create(*api, this,
                                               QStringLiteral("FEkInputMute/kMuteAssign;18FEkMixGroup/kMuteAssign;"
                                                              "08FEkMatrixGroup/kMuteAssign;04FEkStereoGroup/"
                                                              "kMuteAssign"),
                                               0, SLOT(MuteGroupChanged(int)));
}

void selectedChannel::DCAMuteGroupChanged(int mask)
{
    showMask({dca_1, dca_2, dca_3, dca_4, dca_5, dca_6, dca_7, dca_8}, mask);
}

void selectedChannel::MuteGroupChanged(int mask)
{
    showMask({mute_1, mute_2, mute_3, mute_4, mute_5, mute_6, mute_7, mute_8}, mask);
}

void selectedChannel::syncDCAGroup()
{
    // The clicked button has toggled already; the hidden buttons of an
    // output channel keep what the last notification set, so their bits go
    // back as stored.
    const auto buttons = {dca_1, dca_2, dca_3, dca_4, dca_5, dca_6, dca_7, dca_8};
    if (IMemAPI* api = memapi())
        writeMask(*api, dcaNotifier, kDCAElements, setMask(unsigned(shownChannel())), shownChannel(), maskOf(buttons),
                  buttons);
}

void selectedChannel::syncMuteGroup()
{
    const auto buttons = {mute_1, mute_2, mute_3, mute_4, mute_5, mute_6, mute_7, mute_8};
    if (IMemAPI* api = memapi())
        writeMask(*api, muteNotifier, kMuteElements, setMask(unsigned(shownChannel())), shownChannel(),
                  maskOf(buttons), buttons);
}

void selectedChannel::filterModeChanged(int type)
{
    // "HPF", "LPF", "BPF": only the band pass has a Q, and its caption goes
    // with it.
    gateFIlterQ->setVisible(type == 2);
    gateFilterQDisplay->setVisible(type == 2);
    gateFilterQText->setVisible(type == 2);
}

void selectedChannel::inputMeterModeChange(int point)
{
    if (channelServer && (setMask(unsigned(shownChannel())) & kInputKinds))
        changeMeterAddr(point);
}

void selectedChannel::outputMeterModeChange(int point)
{
    if (channelServer && (setMask(unsigned(shownChannel())) & (kMix | kMatrix | kStereo)))
        changeMeterAddr(point);
}

void selectedChannel::changeMeterAddr(int point)
{
    if (unsigned(point) >= kMeterPoints)
        return;
    if (auto* proxy = dynamic_cast<TMemProxy*>(faderMeter))
        setConnection(*proxy, QString::fromLatin1(_meterAddrs[point]));
}

void selectedChannel::delayRecallToggled(bool on)
{
    // Recall safe of an input channel carries the external head amp patched
    // to it (and to its pair partner) along, when the console says so. Only
    // a switch of the button does: the button also toggles, silently, when
    // it shows the memory (another channel selected, a change from the
    // console), and looking must not write.
    IMemAPI* api = memapi();
    if (!api || !channelServer || delayRecall->isSilent())
        return;
    const int c = shownChannel();
    if (setMask(unsigned(c)) != kInput)
        return;
    if (api->MAPI_getIndParam(kPreference, 0, kRecallSafeCarriesHeadAmp, false, nullptr) != 1)
        return;
    setHeadAmpRecallSafe(*api, c, on);
    if (api->MAPI_getIndParam(kInputPair, 0, short(c), false, nullptr) == 1)
        setHeadAmpRecallSafe(*api, c ^ 1, on);
}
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
