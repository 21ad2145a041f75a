/*
 * Builds the VCA compressor strip in code. Each dial row creates its value label and its dial
 * together and connects them, the meters come from the shared meter helper, and a knee button
 * steps a three-state indicator. languageChange then binds every dial, meter and the indicator to
 * its parameter path. init fixes the size and starts the indicator at state 0. The knee button has
 * no address of its own; the indicator carries the knee parameter, so a press writes through the
 * indicator.
 */
#include "plugins/vcadyn/vcads.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/meters/cpixmapmeter.h"
#include "plugins/common/formbuilder.h"

#include <QLabel>

namespace {

struct DialRow {
    const char* name;
    QRect geometry;
    const char* picture;
    int tableId;
    const char* address;
    const char* label;
    // The label rectangle, 8 pixels high, directly under its dial (y 47, where the dial ends at 15
    // + 32).
    QRect labelGeometry;
    // The label shows the whole text, not the text without its unit.
    bool wholeText;
};

const DialRow kDials[] = {
    {"vcad_thresholdDial", {53, 15, 39, 32}, "rxc_vcad_VCA77Vo_Threshold.png", -101,
     QT_TRANSLATE_NOOP("VCADS", "FEkEffect/kEffectParam1"), "vcad_thresholdLabel", {58, 47, 30, 8}, false},
    {"vcad_attackDial", {176, 15, 39, 32}, "rxc_vcad_VCA77Vo_Attack.png", -103,
     QT_TRANSLATE_NOOP("VCADS", "FEkEffect/kEffectParam3"), "vcad_attackLabel", {183, 47, 25, 8}, false},
    {"vcad_releaseDial", {227, 15, 39, 32}, "rxc_vcad_VCA77Vo_Release.png", -104,
     QT_TRANSLATE_NOOP("VCADS", "FEkEffect/kEffectParam4"), "vcad_releaseLabel", {232, 47, 30, 8}, false},
    {"vcad_ratioDial", {279, 15, 39, 32}, "rxc_vcad_VCA77Vo_Ratio.png", -105,
     QT_TRANSLATE_NOOP("VCADS", "FEkEffect/kEffectParam5"), "vcad_ratioLabel", {287, 47, 25, 8}, true},
    {"vcad_outputDial", {327, 15, 39, 32}, "rxc_vcad_VCA77Vo_OutPut.png", -102,
     QT_TRANSLATE_NOOP("VCADS", "FEkEffect/kEffectParam6"), "vcad_outputLabel", {332, 47, 30, 8}, false},
};
// Every dial strip holds 51 pictures.
constexpr int kDialImages = 51;
const QColor kLabelText(255, 255, 255);
const QColor kLabelBackground(44, 43, 40);

using NS_AddOnEffect::MeterRow;
const MeterRow kMeters[] = {
    {"vcadGRMeter", {391, 16, 117, 7}, "rxc_vcad_vcadMeter_GR.png",
     QT_TRANSLATE_NOOP("VCADS", "FEkMeterEffectRaw/kMeterGR1")},
    {"vcadLvlMeter_L", {391, 24, 117, 7}, "rxc_vcad_vcadMeter_Lvl.png",
     QT_TRANSLATE_NOOP("VCADS", "FEkMeterEffectRaw/kMeterVU1")},
    {"vcadLvlMeter_R", {391, 32, 117, 7}, "rxc_vcad_vcadMeter_Lvl.png",
     QT_TRANSLATE_NOOP("VCADS", "FEkMeterEffectRaw/kMeterVU2")},
};
// The number of pictures passed to makeMeter together with table kMeterTable.
constexpr int kMeterImages = 20;

constexpr QSize kFormSize(530, 60);
const QRect kKneeButton(144, 41, 27, 16);
// An 11 x 20 indicator above and left of the knee button, showing one of kKneeStates pictures.
const QRect kKneeIndicator(141, 18, 11, 20);
// The knee parameter path, bound to the indicator rather than the button.
const char* const kKneeAddress = QT_TRANSLATE_NOOP("VCADS", "FEkEffect/kEffectParam2");

} // namespace

VCADS::VCADS(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : AddOnEffectForm(parent, name ? name : "VCADS", flags)
{
    NS_Form::setDotFont(this);
    auto* background = NS_Form::namedChild<QLabel>(this, "background");
    background->setGeometry(QRect(QPoint(0, 0), kFormSize));
    NS_Form::setBackgroundPicture(background, NS_Form::picture("rxc_vcad_VCAD_background2.png"));

    for (const DialRow& row : kDials) {
        // Each pass creates the label before its dial, because the connect at the end of the pass
        // needs the label.
        auto* label = NS_Form::namedChild<CLabelDisplay>(this, row.label);
        label->setGeometry(row.labelGeometry);
        NS_Form::setColours(label, kLabelText, kLabelBackground);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setDotMatrix(true);

        auto* dial = NS_Form::namedChild<CDial>(this, row.name);
        dial->setGeometry(row.geometry);
        dial->setFocusPolicy(Qt::ClickFocus);
        dial->setCombinedImage(NS_Form::picture(row.picture));
        dial->setProperty("nSubImages", kDialImages);
        dial->setTableId(row.tableId);
        // SLOT produces a string, so the ternary chooses the slot per row. Only the ratio row
        // keeps its unit.
        connect(dial, SIGNAL(textualValueChange(const QString&)), label,
                row.wholeText ? SLOT(setText(const QString&)) : SLOT(setTextNoUnit(const QString&)));
    }

    for (const MeterRow& row : kMeters)
        NS_AddOnEffect::makeMeter(this, row, kMeterImages, kMeterTable);

    COnOffButton* knee =
        NS_Form::pictureButton(this, "vcad_swKneeButton", "rxc_vcad_VCA77SWKneeOn.png", 2, kKneeButton);
    // Not checkable: each click is a step, not an on/off state.
    knee->setCheckable(false);
    knee->setAutoFillBackground(false);
    knee->setProperty("imagesSwapped", true);

    stateDisplayWidget = NS_Form::namedChild<StateDisplayWidget>(this, "stateDisplayWidget");
    stateDisplayWidget->setGeometry(kKneeIndicator);
    stateDisplayWidget->setFixedSize(kKneeIndicator.size());
    stateDisplayWidget->setLineWidth(0);
    stateDisplayWidget->setCombinedImage(NS_Form::picture("rxc_vcad_vcad_kneeyellow.png"));
    // One picture per knee state, three in all.
    stateDisplayWidget->setnSubImages(kKneeStates);

    resize(kFormSize.expandedTo(minimumSizeHint()));
    // Runs after stateDisplayWidget is built, because it sets the knee address on that widget.
    languageChange();
    connect(knee, SIGNAL(clicked()), this, SLOT(kneeButtonPushed()));
    // init locks the size and resets the indicator only after everything is built and addressed.
    init();
}

VCADS::~VCADS() = default;

void VCADS::languageChange()
{
    setWindowTitle(tr("Dyn31s"));
    for (const DialRow& row : kDials)
        findChild<CDial*>(QString::fromLatin1(row.name))->setNamedAddress(tr(row.address));
    for (const MeterRow& row : kMeters)
        NS_AddOnEffect::setMeterAddress(this, row, tr(row.address));
    stateDisplayWidget->setNamedAddress(tr(kKneeAddress));
}

void VCADS::init()
{
    AddOnEffectForm::init();
    // Locks the strip at its resized size, which is 530 x 60 unless the children need more.
    setFixedSize(size());
    stateDisplayWidget->setValue(0);
}

void VCADS::kneeButtonPushed()
{
    // Wraps at the end: state 1 goes to 2, and state 2 goes to (2 + 1) % 3 = 0.
    updateKneeDisplay((stateDisplayWidget->value() + 1) % kKneeStates);
}

void VCADS::updateKneeDisplay(int state)
{
    stateDisplayWidget->setValueFromData(state);
}
