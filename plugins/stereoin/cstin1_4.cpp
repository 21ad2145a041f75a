/*
 * Builds and wires one stereo input strip: a fixed-size picture frame holding the strip's
 * sections, with each control placed by name from the stereo-input layout table and tied to
 * console memory through named addresses. The constructor runs buildForm, languageChange,
 * connectControls and init in that order: the controls must exist before their addresses and
 * connections are set, and init needs the built sections for its layers and editor openers.
 * postInitialize runs after binding to bring the head-amp gain fields and background in line with
 * the dials. Slots then keep the gain texts, the head-amp background and the pan knob picture in
 * step with the memory.
 */
#include "plugins/stereoin/cstin1_4.h"

#include "plugins/common/patchlabels.h"

#include "mixwidgets/controls/c48v.h"
#include "mixwidgets/controls/c48vdial.h"
#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/cselectbutton.h"
#include "mixwidgets/controls/cstatedisplaymulti.h"
#include "mixwidgets/controls/ctextslider.h"
#include "mixwidgets/controls/editoropener.h"
#include "mixwidgets/graphs/ccompositeaux.h"
#include "mixwidgets/graphs/ceqcurve.h"
#include "mixwidgets/meters/cmeter.h"
#include "mixwidgets/meters/cthresholdmeter.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/tnameobserver.h"
#include "platform/host/editorids.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/stripform.h"
#include "plugins/stereoin/cstin1_4layout.h"

#include <QFrame>
#include <QGridLayout>
#include <QPalette>

#include <cstring>

namespace {

const QColor kStripText(165, 207, 211);
const QColor kFieldGround(48, 48, 112);
const QColor kNameText(0, 255, 0);
// The Source section has no picture, only this colour.
const QColor kSourceGround(48, 48, 12);

// The four head-amp gain backgrounds, by (right enabled ? 2 : 0) + (left
// enabled ? 1 : 0).
const char* const kHaGainPictures[4] = {
    "rx8c_stin_layr_bak_stin_hagain_disabled.png",
    "rx8c_stin_layr_bak_fxrtn_hagain_l.png",
    "rx8c_stin_layr_bak_fxrtn_hagain_r.png",
    "rx8c_stin_layr_bak_stin_hagain.png",
};

// Both pan dials start with this picture; slotInputPanModeChanged switches between it and
// kBalanceKnob.
const char* const kPanKnob = "tarso_stin_layr_knb_center_61.png";
const char* const kBalanceKnob = "rx8c_stin_layr_knb_center_71plusdisabled.png";
// The pan mode whose knob is the balance knob.
constexpr int kBalancePanMode = 3;

// Control held while double-clicking the channel number opens the selected
// channel's second page.
constexpr int kControlState = 0x0200;

} // namespace

CStin1_4::CStin1_4(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // A null name gives the object name "CStin1_4".
    setObjectName(QString::fromLatin1(name ? name : "CStin1_4"));
    buildForm();
    languageChange();
    connectControls();
    init();
}

CStin1_4::~CStin1_4() = default;

template <class Widget>
Widget* CStin1_4::place(const char* name)
{
    // Places a control of the given type in the outline frame, at the spot StinLayout::kPlaces
    // gives for the name.
    return NS_StripForm::place<Widget>(frmMainOutline, StinLayout::kPlaces, name);
}

QFrame* CStin1_4::section(const char* name) const
{
    // Callers check the result for null.
    return NS_StripForm::section(frmMainOutline, name);
}

void CStin1_4::buildForm()
{
    // Equal minimum and maximum sizes fix the strip at the layout's size, so the pictures line up
    // with the places.
    setMinimumSize(StinLayout::kStripWidth, StinLayout::kStripHeight);
    setMaximumSize(StinLayout::kStripWidth, StinLayout::kStripHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, kStripText);
    setPalette(palette);
    NS_Form::setDotFont(this, 6);

    m_layout = new QGridLayout(this);
    m_layout->setObjectName(QStringLiteral("CStin1_4Layout"));
    // With no margins or spacing, the outline frame fills the widget exactly.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    frmMainOutline = NS_Form::pictureFrame(this, "frmMainOutline", "rx8c_stin_layr_bgnd_strip.png",
                                           QSize(StinLayout::kStripWidth, StinLayout::kStripHeight));
    m_layout->addWidget(frmMainOutline, 0, 0);

    // The sections, stacked as the form shows them; the send composite is one
    // section for its six layers.
    NS_StripForm::stackSections(frmMainOutline, StinLayout::kSections, kSourceGround,
                                [this](const StinLayout::TSection& row, const QRect& geometry) -> QWidget* {
                                    // For every row except CompositeAux the callback returns null
                                    // and makes nothing. For that row it creates the send
                                    // composite at the row's geometry.
                                    if (std::strcmp(row.name, "CompositeAux") != 0)
                                        return nullptr;
                                    CompositeAux = new CCompositeAux(frmMainOutline, "CompositeAux");
                                    CompositeAux->setGeometry(geometry);
                                    return CompositeAux;
                                });

    popSourceR = place<CPopup>("popSourceR");
    popSourceL = place<CPopup>("popSourceL");
    for (CPopup* popup : {popSourceR, popSourceL}) {
        popup->setFocusPolicy(Qt::NoFocus);
        popup->setProperty("groupOverride", QStringLiteral("1;48;8;64;16;6;4"));
        popup->setColumnsCount(8);
        popup->setLabelSize(QSize(55, 16));
        popup->setTableId(15);
        popup->setButtonTextColor(Qt::white);
        NS_Form::setColours(popup, Qt::white, kFieldGround);
    }
    onof48vL = place<C48V>("onof48vL");
    onof48vR = place<C48V>("onof48vR");
    for (C48V* button : {onof48vL, onof48vR}) {
        NS_StripForm::setPictureButton(button, "rx8c_stin_layr_nsw_48v.png", 4);
        button->setHasDisableImage(true);
    }
    dialHAGainL = place<C48VDial>("dialHAGainL");
    dialHaGainR = place<C48VDial>("dialHaGainR");
    for (C48VDial* dial : {dialHAGainL, dialHaGainR}) {
        dial->setFocusPolicy(Qt::ClickFocus);
        // Table -3 is also the table showHaGain passes to MAPI_getDisplayStringForValue, so the
        // dial and its text field use the same table.
        dial->setTableId(-3);
        dial->setCombinedImage(NS_Form::picture("rx8c_stin_layr_knb_left_61plusdisabled.png"));
        // Of the 62 frames in the combined image, index 61 is the one drawn when the dial is
        // disabled.
        dial->setProperty("nSubImages", 62);
        dial->setProperty("disabledImageIndex", 61);
    }
    labHaGainL = place<CLabelDisplay>("labHaGainL");
    labHaGainR = place<CLabelDisplay>("labHaGainR");
    NS_StripForm::setValueField(labHaGainL, kStripText, kFieldGround, true);
    NS_StripForm::setValueField(labHaGainR, kStripText, kFieldGround, true);
    onoffHpf = place<COnOffButton>("onoffHpf");
    NS_StripForm::setPictureButton(onoffHpf, "rx8c_stin_layr_nsw_hpf.png", 3);
    labHpf = place<CTextSlider>("labHpf");
    labHpf->setTableId(10);
    labHpf->setUseTableId(true);
    labHpf->setEditable(true);
    onofPhaseR = place<COnOffButton>("onofPhaseR");
    onofPhaseL = place<COnOffButton>("onofPhaseL");
    NS_StripForm::setPictureButton(onofPhaseR, "rx8c_stin_layr_nsw_phase.png", 3);
    NS_StripForm::setPictureButton(onofPhaseL, "rx8c_stin_layr_nsw_phase.png", 3);
    onofInsertRL = place<COnOffButton>("onofInsertRL");
    NS_StripForm::setPictureButton(onofInsertRL, "rx8c_stin_layr_nsw_insert.png", 3);
    onofDirectRL = place<COnOffButton>("onofDirectRL");
    NS_StripForm::setPictureButton(onofDirectRL, "rx8c_stin_layr_nsw_direct.png", 3);
    threshGateR = place<CThresholdMeter>("threshGateR");
    onofGate = place<COnOffButton>("onofGate");
    NS_StripForm::setPictureButton(onofGate, "rx8c_stin_layr_nsw_gate.png", 3);
    threshGateL = place<CThresholdMeter>("threshGateL");
    for (CThresholdMeter* meter : {threshGateR, threshGateL}) {
        meter->setThresholdLevel(4095);
        NS_StripForm::setThresholdMeter(meter, "rx8c_stin_layr_lmt_gate.png", 3);
    }
    onofCompress = place<COnOffButton>("onofCompress");
    NS_StripForm::setPictureButton(onofCompress, "rx8c_stin_layr_nsw_comp.png", 3);
    metCompressL = place<CThresholdMeter>("metCompressL");
    metCompressR = place<CThresholdMeter>("metCompressR");
    for (CThresholdMeter* meter : {metCompressL, metCompressR}) {
        meter->setMeterThresholdTableId(6);
        NS_StripForm::setThresholdMeter(meter, "rx8c_stin_layr_lmt_comp.png", 7);
    }
    onofEq = place<COnOffButton>("onofEq");
    NS_StripForm::setPictureButton(onofEq, "rx8c_stin_layr_nsw_eq.png", 3);
    eqEqualiser = place<CEqCurve>("eqEqualiser");
    NS_Form::setBackgroundPicture(eqEqualiser, NS_Form::picture("rx8c_stin_layr_bak_stin_eq.png"));
    eqEqualiser->setPixmap(NS_Form::picture("rx8c_stin_mstr_bak_mix_eq_gr.png"));
    onofDelay = place<COnOffButton>("onofDelay");
    NS_StripForm::setPictureButton(onofDelay, "rx8c_stin_layr_nsw_delay.png", 3);
    slidDelayL = place<CTextSlider>("slidDelayL");
    slidDelayR = place<CTextSlider>("slidDelayR");
    // This gives the three text sliders a shared look. The HPF slider keeps the table-driven
    // values set above, while the delay sliders below turn the table off and format their own
    // numbers.
    for (CTextSlider* slider : {labHpf, slidDelayL, slidDelayR}) {
        slider->setFocusPolicy(Qt::ClickFocus);
        NS_Form::setColours(slider, kStripText, kFieldGround);
        slider->setFont(NS_StripForm::fieldFont(slider));
    }
    for (CTextSlider* slider : {slidDelayL, slidDelayR}) {
        slider->setRangeDiv(100);
        slider->setUseTableId(false);
        slider->setEditable(true);
        slider->setFormatLabel(QStringLiteral("%0.02f"));
        slider->setEditFormat(QStringLiteral("%0.02f"));
    }
    hotChan = place<CHotspotLabel>("hotChan");
    NS_Form::setColours(hotChan, Qt::white, kFieldGround);
    hotChan->setAlignment(Qt::AlignCenter);
    hotChan->setProperty("combinedImage", NS_Form::picture("rx8c_stin_layr_bak_stin_number.png"));
    // The hot spot covers the full strip width and the height of kSections[11]. EditorOpener in
    // init listens on this label.
    hotChan->setHotSpot(QRect(0, 0, StinLayout::kStripWidth, StinLayout::kSections[11].height));

    // This must follow stackSections, whose callback created CompositeAux; before that the pointer
    // is null.
    NS_StripForm::setUpSends(CompositeAux, {24, CCompositeAux::eInputs, "1;3;3;3;3;3", "33;35;35;35;35;32", 29, 9,
                                            "rx8c_stin_layr_bak_ch_mixst_all.png", "rx8c_stin_layr_"});

    dialPanL = place<CDial>("dialPanL");
    dialPanR = place<CDial>("dialPanR");
    for (CDial* dial : {dialPanL, dialPanR}) {
        dial->setFocusPolicy(Qt::ClickFocus);
        // Pan runs from -63 to 63 and starts at 0, the position labelled "Centre" by
        // languageChange.
        dial->setRange(-63, 63);
        dial->setValue(0);
        dial->setTableId(2);
        dial->setCombinedImage(NS_Form::picture(kPanKnob));
        dial->setProperty("nSubImages", 61);
    }
    labPanR = place<CLabelDisplay>("labPanR");
    labPanL = place<CLabelDisplay>("labPanL");
    NS_StripForm::setValueField(labPanR, kStripText, kFieldGround, false);
    NS_StripForm::setValueField(labPanL, kStripText, kFieldGround, false);
    onofIn = place<COnOffButton>("onofIn");
    onofIn->setOnStateTrigger(COnOffButton::buttonPush);
    NS_StripForm::setPictureButton(onofIn, "rx8c_stin_layr_nsw_on.png", 3);
    fadFader = place<CFader>("fadFader");
    NS_StripForm::setUnboundRange(fadFader);
    fadFader->setFocusPolicy(Qt::ClickFocus);
    fadFader->setFlipValues(true);
    fadFader->setTableId(3);
    fadFader->setThumbImage(NS_Form::picture("rx8c_stin_mstr_fdr_level.png"));
    onofCue = place<COnOffButton>("onofCue");
    NS_StripForm::setPictureButton(onofCue, "rx8c_stin_layr_nsw_cue.png", 3);
    cStateDisplayMulti1 = place<CStateDisplayMulti>("cStateDisplayMulti1");
    cStateDisplayMulti1->setItemGroups(QStringLiteral("8;16"));
    cStateDisplayMulti1->setItemStarts(QStringLiteral("80;161"));
    cStateDisplayMulti1->setTtlNumber(18);
    cStateDisplayMulti1->setImgOnList(NS_Form::picture("rx8c_stin_layr_txt_groupsafe.png"));
    cStateDisplayMulti1->setImgOffList(NS_Form::picture("rx8c_stin_layr_txt_groupsafe_back.png"));
    onofSelectL = place<CSelectButton>("onofSelectL");
    onofSelectR = place<CSelectButton>("onofSelectR");
    for (CSelectButton* button : {onofSelectL, onofSelectR}) {
        NS_StripForm::setPictureButton(button, "rx8c_stin_layr_nsw_select.png", 3);
        button->setProperty("selBaseOffset", 48u);
    }
    edNameL = place<CNameEditor>("edNameL");
    edNameR = place<CNameEditor>("edNameR");
    for (CNameEditor* editor : {edNameL, edNameR}) {
        NS_Form::setColours(editor, kNameText, kFieldGround);
        editor->setFont(NS_StripForm::fieldFont(editor));
        editor->setFocusPolicy(Qt::ClickFocus);
        // Four characters, matching the kNameShort parameters the name observers bind in
        // setupNameEdit.
        editor->setMaxLength(4);
        editor->setAlignment(Qt::AlignHCenter);
        editor->setFrame(false);
    }
    metL = place<CMeter>("metL");
    metR = place<CMeter>("metR");
    for (CMeter* meter : {metL, metR})
        NS_StripForm::setLayerMeter(meter, "rx8c_stin_layr_lmt_fader.png");
    labVol = place<CLabelDisplay>("labVol");
    NS_StripForm::setValueField(labVol, kStripText, kFieldGround, true);
    NS_StripForm::setNarrowLevelFont(labVol);
    labVol->setEditFormat(QStringLiteral("%.2f"));
}

void CStin1_4::languageChange()
{
    // Besides the translated texts, this is where every control gets its memory address, so it
    // must follow buildForm, whose controls it dereferences.
    setWindowTitle(tr("Form1"));
    popSourceR->setText(tr("NONE"));
    popSourceL->setText(tr("NONE"));
    labPanR->setText(tr("Centre"));
    labPanL->setText(tr("Centre"));

    // Named addresses are not texts: they never pass through translation.
    struct Address {
        QObject* control;
        const char* address;
    };
    // In this table, left-side controls use the FC prefix and right-side ones FB, and single
    // controls for the pair use FC. The select buttons are the exception, with FE and FD. Keep
    // this pairing when adding a control.
    const Address addresses[] = {
        {popSourceR, "FBkPatchInInput/kPatchIn"},
        {popSourceL, "FCkPatchInInput/kPatchIn"},
        {onof48vL, "FCkPatchInInput"},
        {onof48vR, "FBkPatchInInput"},
        {dialHAGainL, "FCkPatchInInput"},
        {dialHaGainR, "FBkPatchInInput"},
        {onoffHpf, "FCkInputHPF/kEQHPFOn"},
        {labHpf, "FCkInputHPF/kEQHPFFreq"},
        {onofPhaseR, "FBkInputPhase/kPhase"},
        {onofPhaseL, "FCkInputPhase/kPhase"},
        {onofInsertRL, "FCkInputInsert/kInsertOn"},
        // The element alone: its first parameter, the direct out's on switch.
        // (With a slash and no parameter name the memory would find no
        // parameter and bind nothing.)
        {onofDirectRL, "FCkInputDirectOut"},
        {threshGateR, "FBkMeterInputRaw/kMeterInGateGR"},
        {onofGate, "FCkInputGate/kGateOn"},
        {threshGateL, "FCkMeterInputRaw/kMeterInGateGR"},
        {onofCompress, "FCkInputComp/kCompOn"},
        {metCompressL, "FCkMeterInputRaw/kMeterInCompGR"},
        {metCompressR, "FBkMeterInputRaw/kMeterInCompGR"},
        {onofEq, "FCkInputEQ/kEQOn"},
        {eqEqualiser, "FCkInputEQ"},
        {onofDelay, "FCkInputDelay/kDelayOn"},
        {slidDelayL, "FCkInputDelay/kDelayTime"},
        {slidDelayR, "FBkInputDelay/kDelayTime"},
        {CompositeAux, "FCkInputToMix/kMix%1Level"},
        {dialPanL, "FCkInputPan/kChannelPan"},
        {dialPanR, "FBkInputPan/kChannelPan"},
        {onofIn, "FCkInputOn/kChannelOn"},
        {fadFader, "FCkInputFader/kFader"},
        {onofCue, "FCkSetupCueInput/kCueOn"},
        {cStateDisplayMulti1, "FCkInputDCA/kDCAAssign"},
        {onofSelectL, "FEkBackupKeySelect/kKeySelectSelCh"},
        {onofSelectR, "FDkBackupKeySelect/kKeySelectSelCh"},
        {metL, "FCkMeterInputRaw"},
        {metR, "FBkMeterInputRaw"},
    };
    // Each address is stored as the dynamic property "namedAddress". The CompositeAux entry keeps
    // its %1 placeholder unfilled here.
    for (const Address& a : addresses)
        a.control->setProperty("namedAddress", QString::fromLatin1(a.address));
    // The 48V buttons and gain dials carry a head-amp parameter in XtraInfo in addition to their
    // input-patch address. Both sides use the same kKA316 names.
    for (C48V* button : {onof48vL, onof48vR})
        button->setXtraInfo(QStringLiteral("kKA316/kKA316Phantom1"));
    for (C48VDial* dial : {dialHAGainL, dialHaGainR})
        dial->setXtraInfo(QStringLiteral("kKA316/kKA316Gain1"));
    // Both gate and compressor meters take their on switch and threshold from FE addresses on both
    // sides, while their gain-reduction readings come from the per-side FC/FB meter addresses
    // above.
    threshGateR->setStateNamedAddress(QStringLiteral("FEkInputGate/kGateOn"));
    threshGateR->setThresholdNamedAddress(QStringLiteral("FEkInputGate/kGateThreshold"));
    threshGateL->setStateNamedAddress(QStringLiteral("FEkInputGate/kGateOn"));
    threshGateL->setThresholdNamedAddress(QStringLiteral("FEkInputGate/kGateThreshold"));
    metCompressL->setStateNamedAddress(QStringLiteral("FEkInputComp/kCompOn"));
    metCompressL->setThresholdNamedAddress(QStringLiteral("FEkInputComp/kCompThreshold"));
    metCompressR->setStateNamedAddress(QStringLiteral("FEkInputComp/kCompOn"));
    metCompressR->setThresholdNamedAddress(QStringLiteral("FEkInputComp/kCompThreshold"));
    cStateDisplayMulti1->setXtraInfo(
        QStringLiteral("00kInputMute/kMuteAssign;0100kSetupRecallSafeIn/kRecallSafeOn;0100kMuteSafeInput/kMuteSafeOn"));
}

void CStin1_4::connectControls()
{
    // The SIGNAL/SLOT strings are built once and reused. String-based connections are checked only
    // at run time, so a misspelt signature shows up only as a runtime warning.
    const char* const showText = SIGNAL(textualValueChange(const QString&));
    const char* const setText = SLOT(setText(const QString&));
    const char* const typed = SIGNAL(valueChanged(double));
    const char* const acceptNum = SLOT(acceptNum(double));
    // The fader and volume field are wired both ways: the fader's text goes to the field, and a
    // number typed into the field returns to the fader through acceptNum.
    connect(fadFader, showText, labVol, setText);
    connect(labVol, typed, fadFader, acceptNum);
    connect(dialPanL, showText, labPanL, setText);
    connect(dialPanR, showText, labPanR, setText);
    // While a send is being changed the pan fields show its level.
    for (CLabelDisplay* field : {labPanL, labPanR}) {
        connect(CompositeAux, SIGNAL(alternativeDisplayBegin()), field, SLOT(altDisplayBegin()));
        connect(CompositeAux, SIGNAL(alternativeDisplayEnd()), field, SLOT(altDisplayEnd()));
        connect(CompositeAux, showText, field, setText);
    }
    // Each gain dial's integer value also goes through showHaGain, which asks the memory API for
    // the display text.
    connect(dialHAGainL, SIGNAL(valueChanged(int)), this, SLOT(slotHaGainLeftDisplay(int)));
    connect(dialHaGainR, SIGNAL(valueChanged(int)), this, SLOT(slotHaGainRightDisplay(int)));
    const std::pair<C48VDial*, CLabelDisplay*> gains[] = {{dialHAGainL, labHaGainL}, {dialHaGainR, labHaGainR}};
    for (const auto& [dial, label] : gains) {
        connect(label, typed, dial, acceptNum);
        connect(dial, SIGNAL(enabledUpdate(bool)), label, SLOT(setEnabled(bool)));
        // Both dials report to the same slot, which ignores the flag and reads the enabled state
        // of both dials to choose one of four backgrounds.
        connect(dial, SIGNAL(enabledUpdate(bool)), this, SLOT(changeEnabledStatus4gain(bool)));
        connect(dial, showText, label, setText);
    }
}

void CStin1_4::init()
{
    // These attributes tell Qt the strip paints every pixel itself and that its contents stay put
    // on resize, so Qt need not clear or fully repaint it.
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // All four head-amp backgrounds are loaded once, so changeEnabledStatus4gain only swaps
    // pictures. The order must match kHaGainPictures.
    for (int k = 0; k < 4; ++k)
        m_haGainPictures[k] = NS_Form::picture(kHaGainPictures[k]);

    // This must follow buildForm: the layers come from the sections stackSections created in the
    // outline frame.
    NS_StripForm::appendLayers(m_layers, frmMainOutline, StinLayout::kSections);
    setupNameEdit();

    // A double click on the channel number opens the selected channel at the
    // left channel of the pair; with Control held its second page.
    new EditorOpener(hotChan, fadFader, selectedChannelEditorGuid, 2, kControlState, 0);
    new EditorOpener(hotChan, fadFader, selectedChannelEditorGuid, 1, 0, 0);

    // The pan mode has no control on the strip. This notifier watches its address alone, so the
    // knob picture follows it.
    m_panMode = new CSimpleNotifier(this, "panModeNotifier");
    m_panMode->setNamedAddress(QStringLiteral("FCkInputPan/kPanMode"));
    connect(m_panMode, SIGNAL(valueChanged(int)), this, SLOT(slotInputPanModeChanged(int)));
}

// Returns 1 when show is set and 0 otherwise; the other two arguments are ignored.
int CStin1_4::modifyOverride(int, bool show, unsigned int) const
{
    return show ? 1 : 0;
}

void CStin1_4::setLayerNumber(int number)
{
    // For example, number 3 shows "STIN 3" in the channel-number label.
    hotChan->setText(QStringLiteral("STIN ") + QString::number(number));
}

void CStin1_4::postInitialize()
{
    // Runs after binding; both source lists drop their graphic EQ outputs.
    for (CPopup* popup : {popSourceR, popSourceL})
        NSPatchCommon::removeGraphicEQOutputs(*popup);
    // The gain dials learn whether a head amp is patched while the binding
    // holds their signals back: their value fields and the section's ground
    // take that state now.
    labHaGainL->setEnabled(dialHAGainL->isEnabled());
    labHaGainR->setEnabled(dialHaGainR->isEnabled());
    // Either dial's flag would do, because the slot reads both dials.
    changeEnabledStatus4gain(dialHAGainL->isEnabled());
}

void CStin1_4::setupNameEdit()
{
    TNameObserver::CreateAndConnect(edNameL, QStringLiteral("FCkNameInputChannel/kNameShort"), false);
    TNameObserver::CreateAndConnect(edNameR, QStringLiteral("FBkNameInputChannel/kNameShort"), false);
}

void CStin1_4::changeEnabledStatus4gain(bool)
{
    // For example, right enabled and left disabled gives 2 + 0 = 2, the "_hagain_r" picture, while
    // both enabled gives 3. The index is kept in m_haGainBackground.
    const int index = (dialHaGainR->isEnabled() ? 2 : 0) + (dialHAGainL->isEnabled() ? 1 : 0);
    m_haGainBackground = index;
    // With no HA_Gain section nothing is redrawn, but the index is still recorded.
    if (QFrame* frame = section("HA_Gain"))
        NS_Form::setBackgroundPicture(frame, m_haGainPictures[index]);
}

void CStin1_4::slotInputPanModeChanged(int mode)
{
    // The count of sub-images stays: the balance knob is drawn with as many
    // frames as the pan knob.
    const char* picture = mode == kBalancePanMode ? kBalanceKnob : kPanKnob;
    for (CDial* dial : {dialPanL, dialPanR})
        dial->setCombinedImage(NS_Form::picture(picture));
}

void CStin1_4::showHaGain(C48VDial* dial, CLabelDisplay* label, int value)
{
    IMemAPI* api = dial->memAPI();
    // Without a memory API on the dial, the field keeps its current text.
    if (!api)
        return;
    QString text;
    // Asks for the text of table -3, the gain dials' table, for the raw value; the other arguments
    // stay 0 or null.
    api->MAPI_getDisplayStringForValue(0, -3, &text, nullptr, value, 0, 0, 0);
    label->setText(text);
}

void CStin1_4::slotHaGainLeftDisplay(int value)
{
    // The left and right slots differ only in the dial and field they pass.
    showHaGain(dialHAGainL, labHaGainL, value);
}

void CStin1_4::slotHaGainRightDisplay(int value)
{
    showHaGain(dialHaGainR, labHaGainR, value);
}
