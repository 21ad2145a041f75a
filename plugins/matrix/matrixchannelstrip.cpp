/*
 * Builds one matrix strip from the layout tables. buildForm stacks the sections and places every
 * control, languageChange gives the controls their named addresses, connectControls ties the fader
 * to its level field, and init gathers the layer data and the label's editor openers. The
 * constructor must keep this order, because the later steps use the control pointers, which start
 * null and are filled by buildForm. The strip's size is fixed at the table's 39 by 647 pixels.
 */
#include "plugins/matrix/matrixchannelstrip.h"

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
#include "parambind/tnameobserver.h"
#include "platform/host/editorids.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/stripform.h"
#include "plugins/matrix/matrixstriplayout.h"

#include <QFrame>
#include <QGridLayout>
#include <QPalette>

#include <cstring>

namespace {

// Text and field colours shared by the strip's text controls; only the name editor uses kNameText.
const QColor kStripText(165, 207, 211);
const QColor kFieldGround(48, 48, 112);
const QColor kNameText(255, 165, 165);

// Control held while double-clicking the channel label opens the selected
// channel's second page.
constexpr int kControlState = 0x0200;
// The selected-channel editor numbers the matrices from this channel on.
constexpr int kMatrixChannelBase = 88;

// The sends of MIX 1-24 in six layers of four, and the four stereo sends
// laid out as one ordinary section.
const NS_StripForm::TSends kMixSends = {24, CCompositeAux::eMatrix, "1;3;3;3;3;3", "33;35;35;35;35;32", 9, 10,
                                        "rx8c_mtxl_mstr_bak_matrix_mix_all.png", "rx8c_mtxl_layr_"};
// The heights 33 + 4 x 35 + 32 = 205, plus the 10-pixel head the layout counts, give the 215
// pixels of each CompositeAux row. The stereo 33 likewise gives its 43. The send tables and
// kSections must agree.
const NS_StripForm::TSends kStereoSends = {4, CCompositeAux::eMatrix, "1", "33", 9, 10,
                                           "rx8c_mtxl_mstr_bak_matrix_stereo.png", "rx8c_mtxl_layr_"};

} // namespace

MatrixChannelStrip::MatrixChannelStrip(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // A null name gives the object name MatrixChannelStrip.
    setObjectName(QString::fromLatin1(name ? name : "MatrixChannelStrip"));
    buildForm();
    languageChange();
    connectControls();
    init();
}

MatrixChannelStrip::~MatrixChannelStrip() = default;

template <class Widget>
Widget* MatrixChannelStrip::place(const char* name)
{
    // Each control's section and rectangle are looked up by name in MatrixLayout::kPlaces, so a
    // control name here must match its table row.
    return NS_StripForm::place<Widget>(wholeStrip, MatrixLayout::kPlaces, name);
}

QWidget* MatrixChannelStrip::section(const char* name) const
{
    // Looks the name up among the sections stacked on wholeStrip.
    return NS_StripForm::sectionWidget(wholeStrip, name);
}

void MatrixChannelStrip::buildForm()
{
    setEnabled(true);
    // Minimum and maximum both equal the table size, so the grid layout never resizes the strip.
    setMinimumSize(MatrixLayout::kStripWidth, MatrixLayout::kStripHeight);
    setMaximumSize(MatrixLayout::kStripWidth, MatrixLayout::kStripHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, kStripText);
    setPalette(palette);
    NS_Form::setDotFont(this, 6);

    m_layout = new QGridLayout(this);
    m_layout->setObjectName(QStringLiteral("MatrixChannelStripLayout"));
    // There are no margins or spacing, so wholeStrip fills the strip and its pictures line up with
    // the widget's edges.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    wholeStrip = NS_Form::pictureFrame(this, "wholeStrip", "rx8c_mtxl_layr_bgnd_strip.png",
                                       QSize(MatrixLayout::kStripWidth, MatrixLayout::kStripHeight));
    m_layout->addWidget(wholeStrip, 0, 0);

    // The two send composites and the channel label are sections of their
    // own; the others are frames with their pictures.
    NS_StripForm::stackSections(wholeStrip, MatrixLayout::kSections, kFieldGround,
                                [this](const MatrixLayout::TSection& row, const QRect& geometry) -> QWidget* {
                                    // The callback answers once per table row; rows it returns
                                    // null for are left to stackSections.
                                    QWidget* own = nullptr;
                                    if (std::strcmp(row.name, "CompositeAux") == 0)
                                        own = CompositeAux = new CCompositeAux(wholeStrip, row.name);
                                    else if (std::strcmp(row.name, "Stereo") == 0)
                                        own = Stereo = new CCompositeAux(wholeStrip, row.name);
                                    else if (std::strcmp(row.name, "chIndex_Display") == 0)
                                        own = chIndex_Display = new CHotspotLabel(wholeStrip, row.name);
                                    if (own) {
                                        own->setObjectName(QString::fromLatin1(row.name));
                                        // Placed at the rectangle that stackSections computed for
                                        // the row.
                                        own->setGeometry(geometry);
                                    }
                                    return own;
                                });

    // Runs after stackSections, which must have created both composites. The MIX composite takes
    // the 24-send table and the stereo one the four-send table.
    for (CCompositeAux* sends : {CompositeAux, Stereo}) {
        NS_StripForm::setUpSends(sends, sends == CompositeAux ? kMixSends : kStereoSends);
        sends->setMouseTracking(false);
    }

    NS_Form::setColours(chIndex_Display, Qt::white, Qt::black);
    chIndex_Display->setAlignment(Qt::AlignCenter);
    chIndex_Display->setProperty("combinedImage", NS_Form::picture("rx8c_mtxl_mstr_bak_matrix_number.png"));
    // The hotspot is the label's rectangle as set by stackSections, so a double click anywhere on
    // the label counts.
    chIndex_Display->setHotSpot(chIndex_Display->rect());

    eqButton = place<COnOffButton>("eqButton");
    NS_StripForm::setPictureButton(eqButton, "rx8c_mtxl_mstr_nsw_eq.png", 3);
    eqCurve = place<CEqCurve>("eqCurve");
    NS_Form::setBackgroundPicture(eqCurve, NS_Form::picture("rx8c_mtxl_mstr_bak_matrix_eq.png"));
    eqCurve->setPixmap(NS_Form::picture("rx8c_mtxl_mstr_bak_mix_eq_gr.png"));
    eqCurve->setMouseTracking(true);
    compButton = place<COnOffButton>("compButton");
    NS_StripForm::setPictureButton(compButton, "rx8c_mtxl_mstr_nsw_comp.png", 3);
    compGRMeter = place<CThresholdMeter>("compGRMeter");
    compGRMeter->setMeterThresholdTableId(6);
    NS_StripForm::setThresholdMeter(compGRMeter, "rx8c_mtxl_mstr_lmt_comp.png", 7);
    insertButton = place<COnOffButton>("insertButton");
    NS_StripForm::setPictureButton(insertButton, "rx8c_mtxl_mstr_nsw_insert.png", 3);
    delayButton = place<COnOffButton>("delayButton");
    NS_StripForm::setPictureButton(delayButton, "rx8c_mtxl_mstr_nsw_delay.png", 3);
    cTextSlider = place<CTextSlider>("cTextSlider");
    cTextSlider->setFocusPolicy(Qt::ClickFocus);
    NS_Form::setColours(cTextSlider, kStripText, kFieldGround);
    cTextSlider->setFont(NS_StripForm::fieldFont(cTextSlider));
    // The delay time is scaled by the range divisor and is both shown and edited with two
    // decimals.
    cTextSlider->setRangeDiv(100);
    cTextSlider->setUseTableId(false);
    cTextSlider->setEditable(true);
    cTextSlider->setFormatLabel(QStringLiteral("%0.02f"));
    cTextSlider->setEditFormat(QStringLiteral("%0.02f"));

    onButton = place<COnOffButton>("onButton");
    // The on button uses the push trigger, unlike the other switches here.
    onButton->setOnStateTrigger(COnOffButton::buttonPush);
    NS_StripForm::setPictureButton(onButton, "rx8c_mtxl_mstr_nsw_on.png", 3);
    cueButton = place<COnOffButton>("cueButton");
    NS_StripForm::setPictureButton(cueButton, "rx8c_mtxl_mstr_nsw_cue.png", 3);
    cStateDisplayMulti1 = place<CStateDisplayMulti>("cStateDisplayMulti1");
    cStateDisplayMulti1->setItemGroups(QStringLiteral("2;10"));
    cStateDisplayMulti1->setItemStarts(QStringLiteral("26;107"));
    cStateDisplayMulti1->setTtlNumber(13);
    cStateDisplayMulti1->setImgOnList(NS_Form::picture("rx8c_mtxl_mstr_txt_groupsafe_on.png"));
    cStateDisplayMulti1->setImgOffList(NS_Form::picture("rx8c_mtxl_mstr_txt_groupsafe_off.png"));
    selectButton = place<CSelectButton>("selectButton");
    NS_StripForm::setPictureButton(selectButton, "rx8c_mtxl_mstr_nsw_select.png", 3);
    // 88 is kMatrixChannelBase written out; both must change together.
    selectButton->setProperty("selBaseOffset", 88u);
    nameEdName = place<CNameEditor>("nameEdName");
    NS_Form::setColours(nameEdName, kNameText, kFieldGround);
    nameEdName->setFont(NS_StripForm::fieldFont(nameEdName));
    // The name field takes at most four characters.
    nameEdName->setMaxLength(4);
    nameEdName->setAlignment(Qt::AlignHCenter);
    nameEdName->setFrame(false);
    nameEdName->setDragEnabled(false);
    nameEdName->setAcceptDrops(false);
    nameEdName->setFocusPolicy(Qt::StrongFocus);
    matrixMeter = place<CMeter>("matrixMeter");
    NS_StripForm::setLayerMeter(matrixMeter, "rx8c_mtxl_mstr_lmt_fader.png");
    fader = place<CFader>("fader");
    NS_StripForm::setUnboundRange(fader);
    fader->setNumDefaultKind(2);
    fader->setFlipValues(true);
    fader->setTableId(3);
    fader->setThumbImage(NS_Form::picture("rx8c_mtxl_mstr_fdr_level.png"));
    faderDisplay = place<CLabelDisplay>("faderDisplay");
    // The level field below the fader edits with two decimals. Its text comes from the fader
    // through connectControls.
    NS_StripForm::setValueField(faderDisplay, kStripText, kFieldGround, true);
    NS_StripForm::setNarrowLevelFont(faderDisplay);
    faderDisplay->setEditFormat(QStringLiteral("%.2f"));
}

// Each time it runs, it writes every control's namedAddress property afresh.
void MatrixChannelStrip::languageChange()
{
    setWindowTitle(tr("Form1"));

    // Named addresses are not texts: they never pass through translation.
    struct Address {
        QObject* control;
        const char* address;
    };
    // Every control listed must already exist, since the loop below dereferences each entry; this
    // is why the constructor runs buildForm first.
    const Address addresses[] = {
        {CompositeAux, "%1kMixToMatrixLevel/@kToMatrix1Level"},
        {Stereo, "%1kStereoToMatrixLevel/#kToMatrix1Level"},
        {eqButton, "FEkMatrixEQ/kEQOn"},
        {eqCurve, "FEkMatrixEQ"},
        {compButton, "FEkMatrixComp/kCompOn"},
        {compGRMeter, "FEkMeterMatrixRaw/kMeterOutCompGR"},
        {insertButton, "FEkMatrixInsert/kInsertOn"},
        {delayButton, "FEkMatrixDelay/kDelayOn"},
        {cTextSlider, "FEkMatrixDelay/kDelayTime"},
        {onButton, "FEkMatrixOn/kChannelOn"},
        {cueButton, "FEkSetupCueMatrix/kCueOn"},
        {cStateDisplayMulti1, "FEkMatrixDCA/kDCAAssign"},
        {selectButton, "FEkBackupKeySelect/kKeySelectSelCh"},
        {matrixMeter, "FEkMeterMatrixRaw/kMeterOutPostOn"},
        {fader, "FEkMatrixFader/kFader"},
    };
    for (const Address& a : addresses)
        a.control->setProperty("namedAddress", QString::fromLatin1(a.address));
    // The compressor meter also follows the compressor's on switch and threshold, through
    // addresses of their own beside its namedAddress.
    compGRMeter->setStateNamedAddress(QStringLiteral("FEkMatrixComp/kCompOn"));
    compGRMeter->setThresholdNamedAddress(QStringLiteral("FEkMatrixComp/kCompThreshold"));
    // Extra state addresses for the indicator column, separated by semicolons.
    cStateDisplayMulti1->setXtraInfo(QStringLiteral(
        "00kMatrixGroup/kMuteAssign;0100kSetupRecallSafeMatrix/kRecallSafeOn;0100kMuteSafeMatrix/kMuteSafeOn"));
}

void MatrixChannelStrip::connectControls()
{
    // A two-way link: fader text goes to the level field, and a value typed there is passed back
    // to the fader.
    connect(fader, SIGNAL(textualValueChange(const QString&)), faderDisplay, SLOT(setText(const QString&)));
    connect(faderDisplay, SIGNAL(valueChanged(double)), fader, SLOT(acceptNum(double)));
    // The double click reaches handle_SelectedChannel, which does nothing; the editor openers made
    // in init act on the label.
    connect(chIndex_Display, SIGNAL(hotspotDoubleClicked()), this, SLOT(handle_SelectedChannel()));
}

void MatrixChannelStrip::init()
{
    // These attributes tell Qt that the strip paints its whole area and that its content stays put
    // on resize.
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Fills m_layers from the thirteen kSections rows, which getLayeringData then returns.
    NS_StripForm::appendLayers(m_layers, wholeStrip, MatrixLayout::kSections);
    setupNameEdit();
    // The label keeps its font family at console size 8.
    chIndex_Display->setFont(NS_Form::consoleFont(chIndex_Display->font().family(), 8));

    // A double click on the channel label opens the selected channel at this
    // matrix; with Control held its second page.
    new EditorOpener(chIndex_Display, fader, selectedChannelEditorGuid, 2, kControlState, kMatrixChannelBase);
    // The plain opener is made after the one that needs Control; both take the fader and count
    // from kMatrixChannelBase.
    new EditorOpener(chIndex_Display, fader, selectedChannelEditorGuid, 1, 0, kMatrixChannelBase);
}

int MatrixChannelStrip::modifyOverride(int, bool show, unsigned int) const
{
    // Layer and mask are ignored: shown gives 1, hidden gives 0.
    return show ? 1 : 0;
}

void MatrixChannelStrip::setLayerNumber(int number)
{
    // Number 3 gives MTRX3, with no padding.
    chIndex_Display->setText(QStringLiteral("MTRX") + QString::number(number));
}

void MatrixChannelStrip::setupNameEdit()
{
    // Binds the name field to the matrix's short name through a name observer.
    TNameObserver::CreateAndConnect(nameEdName, QStringLiteral("FEkNameMatrixModule/kNameShort"), false);
}

void MatrixChannelStrip::handle_SelectedChannel() {}
