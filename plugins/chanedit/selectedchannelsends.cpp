// The send area of the selected-channel window: paired sends become pan
// knobs, sends to fixed or surround buses are disabled, and the channel's
// own pair state drives its pair button and balance.

#include "plugins/chanedit/selectedchannel.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "plugins/common/formbuilder.h"

#include <QFrame>

namespace {

using namespace ChannelKind;

// The pan of a paired send and the level of an unpaired pair's first send,
// by pair (sends 2i + 1 and 2i + 2). Pairs 0 to 3 serve the matrix sends of
// the buses too; the others only the inputs' MIX sends.
const char* const kMixPanAddrs[12] = {
    "FEkInputToMixPan/kMix0102Pan;18FEkMixToMatrixPan/kToMatrixPan0102;08FE;04FEkStereoToMatrixPan/kToMatrixPan0102",
    "FEkInputToMixPan/kMix0304Pan;18FEkMixToMatrixPan/kToMatrixPan0304;08FE;04FEkStereoToMatrixPan/kToMatrixPan0304",
    "FEkInputToMixPan/kMix0506Pan;18FEkMixToMatrixPan/kToMatrixPan0506;08FE;04FEkStereoToMatrixPan/kToMatrixPan0506",
    "FEkInputToMixPan/kMix0708Pan;18FEkMixToMatrixPan/kToMatrixPan0708;08FE;04FEkStereoToMatrixPan/kToMatrixPan0708",
    "FEkInputToMixPan/kMix0910Pan",
    "FEkInputToMixPan/kMix1112Pan",
    "FEkInputToMixPan/kMix1314Pan",
    "FEkInputToMixPan/kMix1516Pan",
    "FEkInputToMixPan/kMix1718Pan",
    "FEkInputToMixPan/kMix1920Pan",
    "FEkInputToMixPan/kMix2122Pan",
    "FEkInputToMixPan/kMix2324Pan",
};
// Chosen by syncMixPairs when a pair is not paired, at the same index as kMixPanAddrs. Entry i
// names the level of send 2i + 1, so entry 2 holds kMix5Level and, for pairs 0 to 3, also
// kToMatrix5Level.
const char* const kMixSendAddrs[12] = {
    "FEkInputToMix/kMix1Level;18FEkMixToMatrixLevel/kToMatrix1Level;08FE;04FEkStereoToMatrixLevel/kToMatrix1Level",
    "FEkInputToMix/kMix3Level;18FEkMixToMatrixLevel/kToMatrix3Level;08FE;04FEkStereoToMatrixLevel/kToMatrix3Level",
    "FEkInputToMix/kMix5Level;18FEkMixToMatrixLevel/kToMatrix5Level;08FE;04FEkStereoToMatrixLevel/kToMatrix5Level",
    "FEkInputToMix/kMix7Level;18FEkMixToMatrixLevel/kToMatrix7Level;08FE;04FEkStereoToMatrixLevel/kToMatrix7Level",
    "FEkInputToMix/kMix9Level;18FE;08FE;04FE",
    "FEkInputToMix/kMix11Level;18FE;08FE;04FE",
    "FEkInputToMix/kMix13Level;18FE;08FE;04FE",
    "FEkInputToMix/kMix15Level;18FE;08FE;04FE",
    "FEkInputToMix/kMix17Level;18FE;08FE;04FE",
    "FEkInputToMix/kMix19Level;18FE;08FE;04FE",
    "FEkInputToMix/kMix21Level;18FE;08FE;04FE",
    "FEkInputToMix/kMix23Level;18FE;08FE;04FE",
};

// Parameters read directly.
constexpr short kSurroundMode = 23; // kSurroundMode, channel 0
constexpr short kMixPair = 28;      // kPair of a MIX bus pair
constexpr short kMixTypeFix = 29;   // kMixTypeFix of a MIX bus
constexpr short kInputPan = 38;     // kPanMode
// Read by getMixBusType: zero puts the surround bus group at buses 0 onward, and any other value
// puts it at buses 8 onward.
constexpr short kSurrBusGroup = 246;

// The last send pair (counted by its first send, from 0) that exists: the
// inputs' MIX pairs, and the MIX buses' and stereo outputs' matrix pairs,
// of which there are four (kMatrixPair channels 0 to 7 hold them).
constexpr int kLastMixPairSend = 22;
// Stepping by 2 from 0, these limits give syncMixPairs twelve pairs (0 to 22), one per entry of
// the address tables, and four matrix pairs (0 to 6).
constexpr int kLastMatrixPairSend = 6;

// The one descendant of the class (with that name, when one is given), or
// null when there is none or more than one.
template <class Widget>
Widget* onlyChild(QWidget* cell, const QString& name = QString())
{
    const QList<Widget*> found = name.isEmpty() ? cell->findChildren<Widget*>() : cell->findChildren<Widget*>(name);
    // Returning null on duplicates makes every caller skip the cell rather than act on the wrong
    // widget.
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace

// Buttons are kept in creation order, and that order is the pair index used by channel2pairButton,
// pairButton2Channel and syncMixPairs. A null button is not stored, so it takes no position.
void selectedChannel::OnPairCreated(QWidget* button)
{
    if (button)
        pairButtons.append(button);
}

// The list index is the send index from 0. The other methods treat each even index as the first
// send of a pair and the next index as its second.
void selectedChannel::OnWidgetCreated(QWidget* cell)
{
    if (cell)
        sendCells.append(cell);
}

// Channel 5 gives position 2, the third pair button. A position outside the list, or a stored
// widget that is not a COnOffButton, gives null.
COnOffButton* selectedChannel::channel2pairButton(int channel)
{
    const int position = channel / 2;
    if (position < 0 || position >= pairButtons.size())
        return nullptr;
    return qobject_cast<COnOffButton*>(pairButtons.at(position));
}

// The inverse of channel2pairButton: the button at index 2 gives 5, and channel2pairButton(5)
// returns that button again. A null or unknown button gives -1.
int selectedChannel::pairButton2Channel(const QObject* button)
{
    if (!button)
        return -1;
    for (qsizetype i = 0; i < pairButtons.size(); ++i)
        if (pairButtons.at(i) == button)
            return int(2 * i + 1);
    return -1;
}

// Bound to the per-kind pair address. The button is set before the API check, so it follows the
// value even without a memory API. A stereo output always shows the balance, a MIX bus or matrix
// only while paired, and other kinds never.
void selectedChannel::handle_pairModeChange(int paired)
{
    pair_button->setChecked(paired == 1);
    if (!memapi() || !channelServer)
        return;
    const unsigned int k = setMask(unsigned(shownChannel()));
    setBalance(k == kStereo || ((k == kMix || k == kMatrix) && paired != 0));
}

void selectedChannel::handle_pair_mode_change(int mode)
{
    channelSelectPopup->forceDynamicListRecreation(mode);
}

// The notified value is ignored: the bus types are read again for whichever channel is shown.
void selectedChannel::busModeChanged(int)
{
    if (!channelServer)
        return;
    setMixDialEnabled(static_cast<unsigned short>(setMask(unsigned(shownChannel()))));
}

// Only input kinds consult the bus types; for any other kind every pair stays enabled. A type of 1
// or 2 disables the pair, and getMixBusType also returns 2 for any bus in the surround group.
void selectedChannel::setMixDialEnabled(unsigned short k)
{
    // A pair is judged by its first bus.
    for (int i = 0; i < sendCells.size(); i += 2) {
        bool enabled = true;
        if (k & kInputKinds) {
            const int type = getMixBusType(static_cast<unsigned char>(i), nullptr);
            enabled = type != 1 && type != 2;
        }
        setMixPairEnabled(sendCells, static_cast<unsigned char>(i), enabled);
    }
}

// Without an API it returns 0 and leaves surroundMode unwritten; a surround mode outside 0 to 3
// does the same. Example: mode 2 with a nonzero bus group gives first 8 and six members, so buses
// 8 to 13 return 2 and bus 14 falls back to its kMixTypeFix value.
int selectedChannel::getMixBusType(unsigned char bus, unsigned char* surroundMode)
{
    IMemAPI* api = memapi();
    if (!api)
        return 0;
    const int s = api->MAPI_getIndParam(kSurroundMode, 0, 0, false, nullptr);
    const auto fixedType = [&] { return api->MAPI_getIndParam(kMixTypeFix, 0, bus, false, nullptr); };
    if (s == 0) {
        if (surroundMode)
            *surroundMode = 0;
        return fixedType();
    }
    if (s < 1 || s > 3)
        return 0;
    if (surroundMode)
        *surroundMode = static_cast<unsigned char>(s);
    // Mode 1 spans four buses, mode 2 six and mode 3 seven.
    const int members = s == 1 ? 4 : s == 2 ? 6 : 7;
    const int first = api->MAPI_getIndParam(kSurrBusGroup, 0, 0, false, nullptr) == 0 ? 0 : 8;
    if (bus >= first && bus < first + members)
        return 2;
    return fixedType();
}

// Does nothing unless both cells of the pair exist. Disabling hides each cell's background and
// disables its pre button, which is numbered from 1: first = 4 touches cells 4 and 5 and the
// buttons preButton_5 and preButton_6.
void selectedChannel::setMixPairEnabled(QList<QWidget*>& cells, unsigned char first, bool enabled)
{
    if (first + 1 >= cells.size())
        return;
    for (int i : {int(first), first + 1}) {
        QWidget* cell = cells.at(i);
        if (!cell)
            continue;
        if (auto* background = onlyChild<StateDisplayWidget>(cell))
            background->setVisible(enabled);
        if (auto* pre = onlyChild<COnOffButton>(cell, QStringLiteral("preButton_%1").arg(i + 1)))
            pre->setEnabled(enabled);
    }
}

// Inputs read their pair states from the bus pair address, and MIX buses and stereo outputs from
// the matrix pair address. For any other kind last stays 0, so only pair 0 is visited, with paired
// false: its button is unchecked and its dial takes the level address.
void selectedChannel::syncMixPairs()
{
    IMemAPI* api = memapi();
    if (!api || !channelServer)
        return;
    const unsigned int k = setMask(unsigned(shownChannel()));
    CSimpleNotifier notifier;
    int last = 0;
    if (k & kInputKinds) {
        notifier.setNamedAddress(QStringLiteral("FEkMixPair/kPair"));
        last = kLastMixPairSend;
    } else if (k == kMix || k == kStereo) {
        notifier.setNamedAddress(QStringLiteral("FEkMatrixPair/kPair"));
        last = kLastMatrixPairSend;
    }
    const bool addressed = last > 0;
    for (int j = 0; j <= last; j += 2) {
        const int i = j / 2;
        bool paired = false;
        if (addressed) {
            // The one notifier is moved to server channel j for each pair, and only a value of
            // exactly 1 counts as paired.
            api->MAPI_assignServerChannel(&notifier, j);
            paired = notifier.getValue() == 1;
        }
        if (i < pairButtons.size())
            if (auto* button = qobject_cast<COnOffButton*>(pairButtons.at(i)))
                button->setChecked(paired);
        if (j >= sendCells.size())
            continue;
        auto* cell = qobject_cast<QFrame*>(sendCells.at(j));
        if (!cell)
            continue;
        auto* dial = onlyChild<CDial>(cell);
        auto* display = onlyChild<CLabelDisplay>(cell);
        if (!dial || !display)
            continue;
        // A paired pair's first dial becomes the pan knob with a non-editable display, and an
        // unpaired one becomes the first send's level with an editable display. A cell lacking a
        // single dial or display is skipped, although its pair button was already set.
        setConnection(*dial, QString::fromLatin1(paired ? kMixPanAddrs[i] : kMixSendAddrs[i]));
        dial->setTableId(paired ? 2 : 3);
        dial->emitValueChanges(true);
        dial->setCombinedImage(NS_Form::picture(getSendPanKnobStr(paired).toLatin1().constData()));
        display->setEditable(!paired);
        if (auto* background = onlyChild<StateDisplayWidget>(cell))
            background->setValue(paired ? 1 : 0);
    }
}

// An unpaired send always gets the left image. A paired send gets the alternative image only when
// the shown channel is an input whose pan mode is 3. With no API, no server or a non-input
// channel, the mode stays 0.
QString selectedChannel::getSendPanKnobStr(bool paired)
{
    if (!paired)
        return QStringLiteral("rx8c_slch_knb_mix_left.png");
    int mode = 0;
    IMemAPI* api = memapi();
    if (api && channelServer) {
        const int c = shownChannel();
        if (setMask(unsigned(c)) & kInputKinds)
            mode = api->MAPI_getIndParam(kInputPan, 0, short(c), false, nullptr);
    }
    return mode == 3 ? QStringLiteral("rx8c_slch_knb_center_eq_71plusdisabled.png")
                     : QStringLiteral("tarso_slch_knb_center_red.png");
}

// Only images change here, not addresses. The pair state is read straight from kMixPair at index
// i, the pair's first send, so no notifier is needed. Non-input channels are left alone.
void selectedChannel::updateSendPanKnobColor()
{
    IMemAPI* api = memapi();
    if (!api || !channelServer || !(setMask(unsigned(shownChannel())) & kInputKinds))
        return;
    for (int i = 0; i <= kLastMixPairSend && i < sendCells.size(); i += 2) {
        auto* cell = qobject_cast<QFrame*>(sendCells.at(i));
        CDial* dial = cell ? onlyChild<CDial>(cell) : nullptr;
        if (!dial)
            continue;
        const bool paired = api->MAPI_getIndParam(kMixPair, 0, short(i), false, nullptr) == 1;
        dial->setCombinedImage(NS_Form::picture(getSendPanKnobStr(paired).toLatin1().constData()));
    }
}

// Also called by perform_channelChange, with 0 for a MIX bus, since a pan mode is read only for
// inputs.
void selectedChannel::slotInputPanModeChanged(int mode)
{
    faderStereoPan->setCombinedImage(
        NS_Form::picture(mode == 3 ? "rx8c_slch_knb_lsize_center.png" : "tarso_slch__knb_center_61.png"));
    updateSendPanKnobColor();
}

void selectedChannel::setPan(bool shown)
{
    stereoGroup->setVisible(shown);
}

void selectedChannel::setBalance(bool shown)
{
    balanceGroup->setVisible(shown);
    faderBalance->triggerEmitValueChanged(false);
    balanceText->setVisible(shown);
}
