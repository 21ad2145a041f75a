// The texts of the selected-channel window: its caption, the buttons' and
// displays' (empty) texts, the pop-ups' button texts and item lists, and
// every control's named address, all through the translation function.

#include "plugins/chanedit/selectedchannel.h"

#include "parambind/tmemproxy.h"

#include <iterator>

namespace {

// The address of one parameter for every channel kind: the 64 input-side
// channels, then 0x18 mix buses, 8 matrices and 4 stereo channels, as
// stem X and parameter P of each kind's element.
#define FOUR_RANGES(X, P)                                                                                     \
    "FEkInput" X "/" P ";18FEkMix" X "/" P ";08FEkMatrix" X "/" P ";04FEkStereo" X "/" P

// An address row that sets the null string: the control is addressed at run
// time.
const char kNullAddress[] = "";

// Picture buttons and value displays carry no text of their own.
void clearText(QWidget*) {}
// A CPopup pointer matches this overload exactly, so it wins over any base-class overload and the
// pop-up keeps its text; a pop-up that needs text gets it from its row below.
void clearText(CPopup*) {}
// Buttons are emptied here, and only the rows below, which run later, put text back; a button
// without a text row stays empty.
void clearText(COnOffButton* button)
{
    button->setText(QString());
}
// Value displays are emptied too; no row below gives a CLabelDisplay text, so in this method they
// stay empty.
void clearText(CLabelDisplay* display)
{
    display->setText(QString());
}

} // namespace

// Rebuilds every text in three steps whose order matters: the caption, then clearing every child
// listed in the form include, then the rows, so that a row's text replaces the cleared one. Every
// string goes through tr, so calling this again after a language change applies everything in the
// new language.
void selectedChannel::languageChange()
{
    // tr looks the caption up in this class's translation context; without a translation it stays
    // as written.
    setWindowTitle(tr("Selected Channel"));

// Each CHILD(name, ...) entry of the include expands to clearText(name); the overload is chosen by
// the member's declared type, and any type without an overload of its own falls back to the
// QWidget one, which does nothing.
#define CHILD(name, ...) clearText(name);
#include "plugins/chanedit/selectedchannelform.inc"
#undef CHILD
    // The first Q display keeps its text; the channel select pop-up and the
    // channel label get theirs from the channel.
    channelSelectPopup->setText(QString());
    ch_label->setText(QString());

    // Within a control: its text, the formats of a text slider, its address,
    // then its item list, item groups and head-amp parameter.
    struct Row {
        // The control the row sets; every other field may be null.
        QWidget* widget;
        // Button text; used only when the widget is a COnOffButton and ignored for any other type.
        const char* text = nullptr;
        // Null leaves the control's address untouched; the kNullAddress pointer clears it; any
        // other string is translated and set.
        const char* address = nullptr;
        // Pop-up item list, passed as one semicolon-separated string, as in insertPosPopup's four
        // positions.
        const char* labels = nullptr;
        // Pop-up group override, passed as one string, as in csInPatchPopup's "1;48;8;64;16;6;4".
        const char* groups = nullptr;
        // Parameter for a C48V button or a C48VDial, such as onof48v's "kKA316/kKA316Phantom1".
        const char* xtraInfo = nullptr;
        // This field and the next apply only to a CTextSlider: csrEdit gets the value label "%"
        // and the format "%1.0f".
        const char* valueLabel = nullptr;
        const char* formatLabel = nullptr;
    };
    // Shared by the eight elink_nOut rows so they all carry one address; compLinkOut does the same
    // for the eight link_nOut rows.
    const char* const eqLinkOut = "FEkInputEQLink;18FEkMixEQLink/kLink;08FEkMatrixEQLink/kLink;04FEkStereoEQLink/kLink";
    const char* const compLinkOut =
        "FEkInputCompLink;18FEkMixCompLink/kLink;08FEkMatrixCompLink/kLink;04FEkStereoCompLink/kLink";
    // Address of the insert return pop-up and of the insert's 48V button and gain dial, which add
    // their KA316 parameter through xtraInfo.
    const char* const insertReturn = "FEkPatchInInsertInput/kPatchIn;24FEkPatchOutInsertInput/kPatchIn";
    // Shared by preFader, postFader and postOn, so the three buttons of that row bind to one
    // address.
    const char* const sendPoint =
        "FEkInputFader;18FEkMixToMatrixPre/kToMatrixPre;08FEkMatrixFader;04FEkStereoToMatrixPre/kToMatrixPre";
    // Input kinds only; pointPreFader and preEq share it, while postPoint and prePostOn share
    // mixSendPoint.
    const char* const inputSendPoint = "FEkInputToMix/kInputToMixLoc";
    const char* const mixSendPoint = "FEkInputFader;18FEkMixPostToStereo/kPostToStereo";
    // Rows fill fields by position in declaration order (widget, text, address, labels, groups,
    // xtraInfo, valueLabel, formatLabel), so a row that needs a later field writes nullptr for the
    // ones before it. Fields a row leaves out stay null, and the loop skips them. Row order
    // matters only when a widget appears twice; then the later row's values win.
    const Row rows[] = {
        // Channel head and patch.
        {csInPatchPopup, "slot", "FEkPatchInInput/kPatchIn;", nullptr, "1;48;8;64;16;6;4"},
        {csOutPatchPopup, "slot"},
        {csOutPatch2Popup, "slot"},
        // Head amp, attenuator, phase and high-pass filter.
        {onof48v, nullptr, "FEkPatchInInput", nullptr, nullptr, "kKA316/kKA316Phantom1"},
        {HADial, nullptr, "FEkPatchInInput", nullptr, nullptr, "kKA316/kKA316Gain1"},
        {haGainGangBtn, nullptr, "FEkPatchInInput", nullptr, nullptr, "kKA316/kKA316GainGang12"},
        {eqAtt, nullptr, "FEkInputAttenuator/kAtt"},
        {inputAttGangBtn, nullptr, "FEkInputAttenuator/kAttGang"},
        {phaseOnOff, nullptr, "FEkInputPhase/kPhase"},
        {HPFOnOff, nullptr, "FEkInputHPF/kEQHPFOn"},
        {HPFDial, nullptr, "FEkInputHPF/kEQHPFFreq"},
        // Insert.
        {insertPosPopup, "position", FOUR_RANGES("Insert", "kInsertLocation"), "PRE EQ;POST EQ;PRE DELAY;POST FADER"},
        {insertOn, nullptr, FOUR_RANGES("Insert", "kInsertOn")},
        {insertInPopup, "in", insertReturn, nullptr, "1;48;8;64;16;12;6;4"},
        {insertOutInPopup, "out", kNullAddress},
        {insertOutOutPopup, "out", kNullAddress},
        {insertOnof48v, nullptr, insertReturn, nullptr, nullptr, "kKA316/kKA316Phantom1"},
        {insertHADial, nullptr, insertReturn, nullptr, nullptr, "kKA316/kKA316Gain1"},
        // Delay and MS decode.
        {delayOn, nullptr, FOUR_RANGES("Delay", "kDelayOn")},
        {delayDial, nullptr, FOUR_RANGES("Delay", "kDelayTime")},
        {inputDelayGangBtn, nullptr, FOUR_RANGES("Delay", "kDelayGang")},
        {msdecodeOn, nullptr, "FEkInputMS/kMSDecodeOn"},
        {delaySGain, nullptr, "FEkInputMS/kSGain"},
        // Equalizer.
        {eqOn, nullptr, FOUR_RANGES("EQ", "kEQOn")},
        {eqF_1, nullptr, FOUR_RANGES("EQ", "kEQ1F")},
        {eqF_2, nullptr, FOUR_RANGES("EQ", "kEQ2F")},
        {eqF_3, nullptr, FOUR_RANGES("EQ", "kEQ3F")},
        {eqF_4, nullptr, FOUR_RANGES("EQ", "kEQ4F")},
        {eqG_1, nullptr, FOUR_RANGES("EQ", "kEQ1G")},
        {eqG_2, nullptr, FOUR_RANGES("EQ", "kEQ2G")},
        {eqG_3, nullptr, FOUR_RANGES("EQ", "kEQ3G")},
        {eqG_4, nullptr, FOUR_RANGES("EQ", "kEQ4G")},
        {eqQ_1, nullptr, FOUR_RANGES("EQ", "kEQ1Q")},
        {eqQ_2, nullptr, FOUR_RANGES("EQ", "kEQ2Q")},
        {eqQ_3, nullptr, FOUR_RANGES("EQ", "kEQ3Q")},
        {eqQ_4, nullptr, FOUR_RANGES("EQ", "kEQ4Q")},
        {Equalizer, nullptr, "FEkInputEQ;18FEkMixEQ;08FEkMatrixEQ;04FEkStereoEQ"},
        {eqType1, nullptr, FOUR_RANGES("EQ", "kEQType")},
        {eqType2, nullptr, FOUR_RANGES("EQ", "kEQType")},
        {eqUpper, nullptr, "00kBackupKeySelect/kKeySelectEQUpper"},
        {eqLower, nullptr, "00kBackupKeySelect/kKeySelectEQUpper"},
        {eqShelfHigh, nullptr, FOUR_RANGES("EQ", "kEQ4Type")},
        {eqLPF, nullptr, "FEkInputEQ;18FEkMixEQ/kEQ4Type;08FEkMatrixEQ/kEQ4Type;04FEkStereoEQ/kEQ4Type"},
        {eqHPF, nullptr, "FEkInputEQ;18FEkMixEQ/kEQ5Type;08FEkMatrixEQ;04FEkStereoEQ/kEQ5Type"},
        {eqShelfLow, nullptr, FOUR_RANGES("EQ", "kEQ1Type")},
        {elink_1, nullptr, "FEkInputEQLink/kLink"},
        {elink_2, nullptr, "FEkInputEQLink/kLink"},
        {elink_3, nullptr, "FEkInputEQLink/kLink"},
        {elink_4, nullptr, "FEkInputEQLink/kLink"},
        {elink_5, nullptr, "FEkInputEQLink/kLink"},
        {elink_6, nullptr, "FEkInputEQLink/kLink"},
        {elink_7, nullptr, "FEkInputEQLink/kLink"},
        {elink_8, nullptr, "FEkInputEQLink/kLink"},
        {elink_1Out, nullptr, eqLinkOut},
        {elink_2Out, nullptr, eqLinkOut},
        {elink_3Out, nullptr, eqLinkOut},
        {elink_4Out, nullptr, eqLinkOut},
        {elink_5Out, nullptr, eqLinkOut},
        {elink_6Out, nullptr, eqLinkOut},
        {elink_7Out, nullptr, eqLinkOut},
        {elink_8Out, nullptr, eqLinkOut},
        // Gate (input kinds only).
        {gateOn, nullptr, "FEkInputGate/kGateOn"},
        {gateLink, nullptr, "FEkInputGatePair/kPair"},
        {gateTypeDisplay, nullptr, "FEkInputGate/kGateType"},
        {gateThresholdDial, nullptr, "FEkInputGate/kGateThreshold"},
        {gateRangeDial, nullptr, "FEkInputGate/kGateRange"},
        {gateAttackDial, nullptr, "FEkInputGate/kGateAttack"},
        {gateHoldDial, nullptr, "FEkInputGate/kGateHold"},
        {gateDecayDial, nullptr, "FEkInputGate/kGateDecay"},
        {gateCurve, nullptr, "FEkInputGate/kGateThreshold"},
        {gateGRMeter, nullptr, "FEkMeterInputRaw/kMeterInGateGR"},
        {gateSourcePopup, "out", "FEkInputGate/kGateKeyIn"},
        {gateFilterOn, nullptr, "FEkInputGate/kInputFilterOn"},
        {gateFilterTypePopup, "BPF", "FEkInputGate/kInputFilterType", "HPF;LPF;BPF"},
        {gateFIlterFreq, nullptr, "FEkInputGate/kInputFilterFreq"},
        {gateFIlterQ, nullptr, "FEkInputGate/kInputFilterQ"},
        {gateCue, nullptr, "FEkSetupCueKeyIn/kCueOn"},
        // Compressor.
        {compOn, nullptr, FOUR_RANGES("Comp", "kCompOn")},
        {compThreshold, nullptr, FOUR_RANGES("Comp", "kCompThreshold")},
        {compRatio, nullptr, FOUR_RANGES("Comp", "kCompRatio")},
        {compKnee, nullptr, FOUR_RANGES("Comp", "kCompKnee")},
        {compAttack, nullptr, FOUR_RANGES("Comp", "kCompAttack")},
        {compRelease, nullptr, FOUR_RANGES("Comp", "kCompRelease")},
        {compGain, nullptr, FOUR_RANGES("Comp", "kCompGain")},
        {CompCurve, nullptr, FOUR_RANGES("Comp", "kCompThreshold")},
        {compTypeDisplay, nullptr, FOUR_RANGES("Comp", "kCompType")},
        {compKeyInPopup, "selfpost eq", FOUR_RANGES("Comp", "kCompKeyIn")},
        {compLink, nullptr, FOUR_RANGES("CompPair", "kPair")},
        {compGRMeter, nullptr,
         "FEkMeterInputRaw/kMeterInCompGR;18FEkMeterMixRaw/kMeterOutCompGR;08FEkMeterMatrixRaw/kMeterOutCompGR;"
         "04FEkMeterStereoRaw/kMeterOutCompGR"},
        {compOutputMeter, nullptr,
         "FEkMeterInputRaw/kMeterInCompOut;18FEkMeterMixRaw/kMeterOutCompOut;08FEkMeterMatrixRaw/kMeterOutCompOut;"
         "04FEkMeterStereoRaw/kMeterOutCompOut"},
        {link_1, nullptr, "FEkInputCompLink/kLink"},
        {link_2, nullptr, "FEkInputCompLink/kLink"},
        {link_3, nullptr, "FEkInputCompLink/kLink"},
        {link_4, nullptr, "FEkInputCompLink/kLink"},
        {link_5, nullptr, "FEkInputCompLink/kLink"},
        {link_6, nullptr, "FEkInputCompLink/kLink"},
        {link_7, nullptr, "FEkInputCompLink/kLink"},
        {link_8, nullptr, "FEkInputCompLink/kLink"},
        {link_1Out, nullptr, compLinkOut},
        {link_2Out, nullptr, compLinkOut},
        {link_3Out, nullptr, compLinkOut},
        {link_4Out, nullptr, compLinkOut},
        {link_5Out, nullptr, compLinkOut},
        {link_6Out, nullptr, compLinkOut},
        {link_7Out, nullptr, compLinkOut},
        {link_8Out, nullptr, compLinkOut},
        // Output strip.
        {stereoFader, nullptr, FOUR_RANGES("Fader", "kFader")},
        {faderMeter, nullptr,
         "FEkMeterInputRaw/kMeterInPreAtt;18FEkMeterMixRaw/kMeterOutPostOn;08FEkMeterMatrixRaw/kMeterOutPostOn;"
         "04FEkMeterStereoRaw/kMeterOutPostOn"},
        {faderOn, nullptr, FOUR_RANGES("On", "kChannelOn")},
        {faderCue, nullptr,
         "FEkSetupCueInput/kCueOn;18FEkSetupCueMix/kCueOn;08FEkSetupCueMatrix/kCueOn;04FEkSetupCueStereo/kCueOn"},
        {faderPre, nullptr, "FEkInputFader;18FEkMixToStereo/kMixToStereoPre"},
        {faderToStereo, nullptr, "FEkInputToStereo/kToStereoOn;18FEkMixToStereo/kMixToStereoOn"},
        {faderFixed, nullptr, "FEkInputToMix/kFixedMixPan"},
        {faderVari, nullptr, "FEkInputToMix/kFollowPan"},
        {faderStereoPan, nullptr, "FEkInputPan/kChannelPan;18FEkMixToStereo/kMixToStereoPan"},
        // The pan-mode pop-up's button text is the system's own.
        {inputPanModePopup, "BPF", "FEkInputPan/kPanMode", "INDIVIDUAL;GANG PAN;INV. GANG;BALANCE"},
        {faderBalance, nullptr, kNullAddress},
        {faderLCR, nullptr, "FEkInputLCR/kLCROn;18FEkMixLCR/kLCROn"},
        {csrEdit, nullptr, "FEkInputLCR/kLCRControl;18FEkMixLCR/kLCRControl;", nullptr, nullptr, nullptr, "%",
         "%1.0f"},
        {faderDirect, nullptr, "FEkInputDirectOut/kDirectOutOn"},
        {directOutPointPopup, "direct", "FEkInputDirectOut/kDirectOutLocation", "PRE ATT;PRE HPF;PRE EQ;PRE FADER;POST ON"},
        {faderDirectPopup, "direct"},
        // Send points: the buttons of a row share their address.
        {preFader, nullptr, sendPoint},
        {postFader, nullptr, sendPoint},
        {postOn, nullptr, sendPoint},
        {pointPreFader, nullptr, inputSendPoint},
        {preEq, nullptr, inputSendPoint},
        {postPoint, nullptr, mixSendPoint},
        {prePostOn, nullptr, mixSendPoint},
        // Mute and recall safe.
        {delayMute, nullptr,
         "FEkMuteSafeInput/kMuteSafeOn;18FEkMuteSafeMix/kMuteSafeOn;08FEkMuteSafeMatrix/kMuteSafeOn;"
         "04FEkMuteSafeStereo/kMuteSafeOn"},
        {delayRecall, nullptr,
         "FEkSetupRecallSafeIn/kRecallSafeOn;18FEkSetupRecallSafeMix/kRecallSafeOn;"
         "08FEkSetupRecallSafeMatrix/kRecallSafeOn;04FEkSetupRecallSafeStereo/kRecallSafeOn"},
    };

    // Each field is applied only when the widget has the matching type, so a value given to
    // another kind of control has no effect.
    for (const Row& row : rows) {
        if (row.text) {
            // qobject_cast yields null for any widget that is not a COnOffButton, so a pop-up
            // row's text, such as "slot", lands only if the pop-up is one.
            if (auto* button = qobject_cast<COnOffButton*>(row.widget))
                button->setText(tr(row.text));
        }
        // Slider labels are checked one by one, so a slider row may set one label without the
        // other.
        if (auto* slider = qobject_cast<CTextSlider*>(row.widget)) {
            if (row.valueLabel)
                slider->setValueLabel(tr(row.valueLabel));
            if (row.formatLabel)
                slider->setFormatLabel(tr(row.formatLabel));
        }
        if (row.address) {
            // dynamic_cast reaches the widget's TMemProxy side. The test against kNullAddress
            // compares pointers, so faderBalance and the insert out pop-ups get an empty address,
            // while any other string, even a separate empty literal, is passed through tr first.
            if (auto* proxy = dynamic_cast<TMemProxy*>(row.widget))
                proxy->setNamedAddress(row.address == kNullAddress ? QString() : tr(row.address));
        }
        // Labels and groups go only to a CPopup: csInPatchPopup gets only groups, and
        // insertPosPopup gets only labels.
        if (auto* popup = qobject_cast<CPopup*>(row.widget)) {
            if (row.labels)
                popup->setLabels(tr(row.labels));
            // setGroupOverride is called only for rows that give groups, so other pop-ups keep
            // whatever override they had.
            if (row.groups)
                popup->setGroupOverride(tr(row.groups));
        }
        // C48V is tried first, and C48VDial only if that cast fails; a widget of neither type gets
        // no xtraInfo.
        if (row.xtraInfo) {
            if (auto* button = qobject_cast<C48V*>(row.widget))
                button->setXtraInfo(tr(row.xtraInfo));
            else if (auto* dial = qobject_cast<C48VDial*>(row.widget))
                dial->setXtraInfo(tr(row.xtraInfo));
        }
    }
}

#undef FOUR_RANGES
