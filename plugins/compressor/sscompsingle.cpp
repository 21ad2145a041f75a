/*
 * Builds the single-compressor form from tables of dials, switches, meters and radio buttons, then
 * binds each control by named address. The constructor places and styles the widgets,
 * languageChange sets every address and text, and init checks the first radio and shows the
 * gain-reduction meters. Each side has three stacked meters. The radio slots choose which one is
 * visible, and the two VU choices also rebind the VU pair to other level parameters.
 */
#include "plugins/compressor/sscompsingle.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/cradiobutton.h"
#include "mixwidgets/meters/cpixmapmeter.h"
#include "parambind/imemapi.h"
#include "plugins/common/cbuttongroupframe.h"
#include "plugins/common/formbuilder.h"

#include <QButtonGroup>
#include <QLabel>

namespace {

// One dial and its optional value label; when a label is given, it follows the dial's textual
// value through a signal.
struct DialRow {
    const char* name;
    QRect geometry;
    const char* picture;
    int images;
    // 0: the dial's own.
    int tableId;
    const char* address;
    // The label that shows the value text without its unit, or null.
    const char* label;
    QRect labelGeometry;
};

// The addresses are marked with QT_TRANSLATE_NOOP and passed through tr in languageChange under
// the SSCompSingle context, so the table holds the untranslated strings. The ratio row has 5
// pictures, keeps its own table and has no label.
const DialRow kDials[] = {
    {"sscmp_inputDial", {38, 46, 49, 44}, "rx8c_sscs_SSCompVo_Input.png", 51, -101,
     QT_TRANSLATE_NOOP("SSCompSingle", "FEkEffect/kEffectParam1"), "sscmp_inputLabel", {43, 92, 36, 9}},
    {"sscmp_outputDial", {38, 120, 49, 44}, "rx8c_sscs_SSCompVo_Output.png", 51, -102,
     QT_TRANSLATE_NOOP("SSCompSingle", "FEkEffect/kEffectParam5"), "sscmp_outputLabel", {43, 166, 36, 9}},
    {"sscmp_ratioDial", {126, 46, 47, 49}, "rx8c_sscs_SSCompVo_Ratio.png", 5, 0,
     QT_TRANSLATE_NOOP("SSCompSingle", "FEkEffect/kEffectParam2"), nullptr, {}},
    {"sscmp_attackDial", {216, 50, 40, 40}, "rx8c_sscs_SSCompVo_Attack.png", 51, -104,
     QT_TRANSLATE_NOOP("SSCompSingle", "FEkEffect/kEffectParam3"), "sscmp_attackLabel", {217, 92, 36, 9}},
    {"sscmp_releaseDial", {216, 124, 40, 40}, "rx8c_sscs_SSCompVo_Release.png", 51, -105,
     QT_TRANSLATE_NOOP("SSCompSingle", "FEkEffect/kEffectParam4"), "sscmp_releaseLabel", {217, 166, 36, 9}},
};
const QColor kLabelText(255, 255, 255);
const QColor kLabelBackground(0, 0, 0);

struct SwitchRow {
    const char* name;
    QRect geometry;
    const char* picture;
    const char* address;
};
// Each switch is made with a strip of 3 pictures.
const SwitchRow kSwitches[] = {
    {"sscmp_autoToggle", {111, 124, 37, 58}, "rx8c_sscs_SSCompSwitchAutoOff.png",
     QT_TRANSLATE_NOOP("SSCompSingle", "FEkEffect/kEffectParam6")},
    {"sscmp_sideToggle", {160, 124, 37, 58}, "rx8c_sscs_SSCompSwitchSideOff.png",
     QT_TRANSLATE_NOOP("SSCompSingle", "FEkEffect/kEffectParam7")},
};

// The three meters of a side lie on one another.
const QRect kMeterPlace[2] = {{329, 44, 127, 43}, {329, 118, 127, 43}};
// Suffix of the meter object names; for example, kind "GR" on side 1 gives "sscmp_GRMeter_R".
const char* const kSideName[2] = {"L", "R"};
// Only the gain-reduction meters get a fixed address, one per side, set in languageChange.
const char* const kGrAddress[2] = {QT_TRANSLATE_NOOP("SSCompSingle", "FEkMeterEffectRaw/kMeterGR1"),
                                   QT_TRANSLATE_NOOP("SSCompSingle", "FEkMeterEffectRaw/kMeterGR2")};

struct RadioRow {
    const char* name;
    // The pictures' stem: <stem>Off, <stem>Down, <stem>On.
    const char* stem;
    const char* slot;
};
// Order matters: index i is both the radio's id in the group and its row in the stack, and id 0,
// the GR radio, is the one init checks.
const RadioRow kRadios[] = {
    {"sscmp_GRRadio", "rx8c_sscs_SSCompGR", SLOT(VUGRMeterChanged())},
    {"sscmp_Push_10Radio", "rx8c_sscs_SSCompPush-6", SLOT(VU10MeterChanged())},
    {"sscmp_Push_20Radio", "rx8c_sscs_SSCompPush-16", SLOT(VU20MeterChanged())},
    {"sscmp_OffRadio", "rx8c_sscs_SSCompOFF", SLOT(VUMeterOff())},
};
// Four radios of 29 pixels stacked fill exactly the 116-pixel height of kGroupGeometry.
constexpr int kRadioSize = 29;
const QRect kGroupGeometry(478, 52, 29, 116);

constexpr QSize kFormSize(530, 203);
const QRect kBackground(0, 0, 530, 200);

QPixmap radioPicture(const char* stem, const char* state)
{
    // For example, stem "rx8c_sscs_SSCompGR" with state "On" gives "rx8c_sscs_SSCompGROn.png".
    return NS_Form::picture((QByteArray(stem) + state + ".png").constData());
}

CPixmapMeter* meter(QWidget* parent, const char* kind, int side, const char* picture, int images, int table)
{
    // For example, kind "VU" on side 0 gives "sscmp_VUMeter_L".
    const QByteArray name = QByteArray("sscmp_") + kind + "Meter_" + kSideName[side];
    auto* m = NS_Form::namedChild<CPixmapMeter>(parent, name.constData());
    // All three meters of a side take the same rectangle; showMeters decides which one is seen.
    m->setGeometry(kMeterPlace[side]);
    m->setFocusPolicy(Qt::NoFocus);
    m->setCombinedImage(NS_Form::picture(picture));
    m->setnSubImages(images);
    m->setSubDirection(CPixmapMeter::ColImages);
    // The console model's tables move the meters through their pictures;
    // the form's own bound lists stay empty.
    if (table)
        m->setMeterTableId(table);
    return m;
}

} // namespace

SSCompSingle::SSCompSingle(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : AddOnEffectForm(parent, name ? name : "SSCompSingle", flags)
{
    NS_Form::setDotFont(this);
    auto* background = NS_Form::namedChild<QLabel>(this, "background");
    background->setGeometry(kBackground);
    background->setScaledContents(true);
    background->setPixmap(NS_Form::picture("rx8c_sscs_SSCompback_stereo.png"));

    for (const DialRow& row : kDials) {
        auto* dial = NS_Form::namedChild<CDial>(this, row.name);
        dial->setGeometry(row.geometry);
        dial->setFocusPolicy(Qt::ClickFocus);
        dial->setCombinedImage(NS_Form::picture(row.picture));
        dial->setProperty("nSubImages", row.images);
        // Zero keeps the dial's own table, as the ratio row does.
        if (row.tableId)
            dial->setTableId(row.tableId);
        if (!row.label)
            continue;
        auto* label = NS_Form::namedChild<CLabelDisplay>(this, row.label);
        label->setGeometry(row.labelGeometry);
        NS_Form::setColours(label, kLabelText, kLabelBackground);
        label->setDotMatrix(true);
        // The string-based connect is checked only at run time, so the signatures must match these
        // strings exactly.
        connect(dial, SIGNAL(textualValueChange(const QString&)), label, SLOT(setTextNoUnit(const QString&)));
    }
    for (const SwitchRow& row : kSwitches)
        NS_Form::pictureButton(this, row.name, row.picture, 3, row.geometry);

    for (int side : {Left, Right}) {
        // VU meters use 52 pictures and gain-reduction meters 41, each moved by its console table;
        // the off meter has one picture and table 0, so no table is set on it.
        m_vu[side] = meter(this, "VU", side, "rx8c_sscs_sscmp_VU_on.png", 52, kVuMeterTable);
        m_gr[side] = meter(this, "GR", side, "rx8c_sscs_sscmp_VU_gr.png", 41, kGrMeterTable);
        m_off[side] = meter(this, "Off", side, "rx8c_sscs_sscmp_VU_off.png", 1, 0);
    }

    // The group draws neither frame nor title: the background prints the
    // captions. Its title stays with it as data.
    buttonGroup = new CButtonGroupFrame(this, "buttonGroup");
    buttonGroup->setGeometry(kGroupGeometry);
    buttonGroup->setFrameShape(QFrame::NoFrame);
    buttonGroup->group()->setExclusive(true);
    // Each radio is inserted with its row index as its id, which init relies on through find(0).
    for (int i = 0; i < int(std::size(kRadios)); ++i) {
        auto* radio = NS_Form::namedChild<CRadioButton>(buttonGroup, kRadios[i].name);
        radio->setGeometry(0, i * kRadioSize, kRadioSize, kRadioSize);
        radio->setOffState(radioPicture(kRadios[i].stem, "Off"));
        radio->setTrackingState(radioPicture(kRadios[i].stem, "Down"));
        radio->setOnState(radioPicture(kRadios[i].stem, "On"));
        buttonGroup->insert(radio, i);
    }

    // The form takes whichever is larger, kFormSize or the minimum size hint.
    resize(kFormSize.expandedTo(minimumSizeHint()));
    // The named addresses are in place before the radio connections are made and before init runs.
    languageChange();
    // The radios are found again by name inside the group, so each row's name must match the radio
    // created above.
    for (const RadioRow& row : kRadios)
        connect(buttonGroup->findChild<CRadioButton*>(QString::fromLatin1(row.name)), SIGNAL(stateChanged(int)),
                this, row.slot);
    // Called from the constructor, so the virtual call runs this class's init and not an override
    // in a further derived class.
    init();
}

SSCompSingle::~SSCompSingle() = default;

void SSCompSingle::languageChange()
{
    setWindowTitle(tr("Dyn45s"));
    // The group draws no title, so the title is only stored as a property.
    buttonGroup->setProperty("title", tr("buttonGroup3"));
    for (const RadioRow& row : kRadios) {
        auto* radio = buttonGroup->findChild<CRadioButton*>(QString::fromLatin1(row.name));
        radio->setText(QString());
        // Radios carry no address: they only drive which meters show.
        radio->setNamedAddress(QString());
    }
    for (int side : {Left, Right}) {
        // All bound lists are emptied, so only the console tables move the meters.
        for (CPixmapMeter* m : {m_vu[side], m_gr[side], m_off[side]})
            m->setBoundList(QString());
        // VU meters start unaddressed; bindVuMeters gives them their level parameters when a VU
        // scale is chosen.
        m_vu[side]->setNamedAddress(QString());
        m_off[side]->setNamedAddress(QString());
        m_gr[side]->setNamedAddress(tr(kGrAddress[side]));
    }
    for (const DialRow& row : kDials)
        findChild<CDial*>(QString::fromLatin1(row.name))->setNamedAddress(tr(row.address));
    for (const SwitchRow& row : kSwitches)
        findChild<COnOffButton*>(QString::fromLatin1(row.name))->setNamedAddress(tr(row.address));
}

void SSCompSingle::init()
{
    AddOnEffectForm::init();
    // Freezes the size that was set in the constructor once the base class has initialised.
    setFixedSize(size());
    buttonGroup->find(0)->setChecked(true);
    // Called directly as well, so the gain-reduction pair is shown without waiting on the radio's
    // signal.
    VUGRMeterChanged();
}

void SSCompSingle::showMeters(CPixmapMeter* const (&shown)[2])
{
    for (int side : {Left, Right})
        for (CPixmapMeter* m : {m_vu[side], m_gr[side], m_off[side]})
            m->setVisible(m == shown[side]);
}

void SSCompSingle::bindVuMeters(const char* left, const char* right)
{
    showMeters(m_vu);
    const char* const addresses[2] = {left, right};
    for (int side : {Left, Right}) {
        // Disconnected before re-addressing, so the meter is not left on the old parameter while
        // the new one is set.
        m_vu[side]->disconnectMemAPI();
        m_vu[side]->setNamedAddress(QString::fromLatin1(addresses[side]));
        // Without a memory API the address is only stored, and the meter stays unbound until the
        // next bind.
        if (IMemAPI* api = memapi())
            api->MAPI_assignServer(m_vu[side], unit());
    }
}

void SSCompSingle::VU10MeterChanged()
{
    bindVuMeters("FEkMeterEffectRaw/kMeterVU1", "FEkMeterEffectRaw/kMeterVU2");
}

void SSCompSingle::VU20MeterChanged()
{
    bindVuMeters("FEkMeterEffectRaw/kMeterVU3", "FEkMeterEffectRaw/kMeterVU4");
}

void SSCompSingle::VUGRMeterChanged()
{
    // Only visibility changes here; the gain-reduction meters keep the addresses languageChange
    // gave them.
    showMeters(m_gr);
}

void SSCompSingle::VUMeterOff()
{
    showMeters(m_off);
}
