// The PEQ page of the graphic-EQ window: eight bands of Q, frequency and
// gain dials with their number fields, the type buttons of bands 1, 4, 5 and
// 8 (a shelf disables the band's Q, a filter also turns its gain dial into
// the filter switch), the PEQ type, the response graph with its band
// handles, and the reset.

#include "plugins/graphiceq/geq.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/graphs/ceqcurve.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/tundostep.h"
#include "plugins/common/eqfreqedittextpreprocessor.h"
#include "plugins/common/formbuilder.h"

#include <QFrame>
#include <QPointer>

namespace {

// Element 116 holds the PEQ. Parameter 0 is its flat value, and parameters 1 to 42 are the ones
// doPEQFlatDialog records before the reset.
constexpr short kPEQ = 116;
constexpr short kEQFlat = 0;
constexpr short kFirstPEQParameter = 1;
constexpr short kLastPEQParameter = 42;

// Band types.
constexpr int kShelf = 1;
constexpr int kFilter = 2;

// Text and ground colours of every band field.
const QColor kFieldText(165, 207, 211);
const QColor kFieldGround(20, 30, 49);

// The x of each band's fields; its dials sit 2 pixels to the right (the gain
// dial of band 1 does not).
constexpr int kBandX[GEQ::kPeqBands] = {110, 164, 218, 272, 359, 413, 467, 521};
constexpr int kQFieldY = 29;
constexpr int kQDialY = 42;
constexpr int kFFieldY = 87;
constexpr int kFDialY = 100;
constexpr int kGFieldY = 145;
constexpr int kLowerGDialY = 158; // bands 1 to 4
constexpr int kUpperGDialY = 157; // bands 5 to 8

// One band-type button: the member, its object name, its band, its value,
// its picture and whether it draws a disabled look.
struct TypeButton {
    COnOffButton* GEQ::*member;
    const char* name;
    int band;
    int value;
    int x;
    int y;
    const char* picture;
    bool disabledImage;
};

// The shelf buttons of bands 1 and 5 shelve low and those of bands 4 and 8
// high, whatever their pictures' names say.
const TypeButton kTypeButtons[] = {
    {&GEQ::eqHPF, "eqHPF", 1, kFilter, 92, 20, "tarso_geq_btn_hpf.png", false},
    {&GEQ::eqShelfLow, "eqShelfLow", 1, kShelf, 92, 37, "tarso_geq_btn_shelfhigh.png", true},
    {&GEQ::eqLPF, "eqLPF", 4, kFilter, 311, 20, "tarso_geq_btn_lph.png", false},
    {&GEQ::eqShelfHigh, "eqShelfHigh", 4, kShelf, 311, 37, "tarso_geq_btn_shelfow.png", true},
    {&GEQ::eqHPF_2, "eqHPF_2", 5, kFilter, 341, 20, "tarso_geq_btn_hpf.png", false},
    {&GEQ::eqShelfLow_2, "eqShelfLow_2", 5, kShelf, 341, 37, "tarso_geq_btn_shelfhigh.png", true},
    {&GEQ::eqLPF_2, "eqLPF_2", 8, kFilter, 560, 20, "tarso_geq_btn_lph.png", false},
    {&GEQ::eqShelfHigh_2, "eqShelfHigh_2", 8, kShelf, 560, 37, "tarso_geq_btn_shelfow.png", true},
};

// Makes a 37 by 9 editable field in the page colours.
CLabelDisplay* bandField(QWidget* parent, const QString& name, int x, int y)
{
    auto* field = new CLabelDisplay(parent);
    field->setObjectName(name);
    field->setGeometry(x, y, 37, 9);
    NS_Form::setColours(field, kFieldText, kFieldGround);
    field->setAutoFillBackground(true);
    field->setEditable(true);
    return field;
}

// Makes a 33 by 31 dial with 62 sub-images, the last one (index 61) drawn when disabled, bound to
// the given table and address.
CDial* bandDial(QWidget* parent, const QString& name, int x, int y, const char* picture, int table,
                const QString& address)
{
    auto* dial = new CDial(parent);
    dial->setObjectName(name);
    dial->setGeometry(x, y, 33, 31);
    dial->setFocusPolicy(Qt::ClickFocus);
    dial->setCombinedImage(NS_Form::picture(picture));
    dial->setProperty("nSubImages", 62);
    dial->setdisabledImageIndex(61);
    dial->setTableId(table);
    dial->setNamedAddress(address);
    return dial;
}

// No code here swaps these pictures, unlike the GEQ page's scales.
StateDisplayWidget* fixedScale(QWidget* parent, const char* name, const QRect& place, const char* picture)
{
    auto* display = NS_Form::namedChild<StateDisplayWidget>(parent, name);
    display->setGeometry(place);
    display->setCombinedImage(NS_Form::picture(picture));
    return display;
}

} // namespace

void GEQ::buildPeqPage()
{
    top_left_scale_peq = fixedScale(page_peq, "top_left_scale_peq", QRect(5, 5, 24, 99),
                                    "tarso_geq_greq_bak_top_left_+20_-20.png");
    top_right_scale_peq = fixedScale(page_peq, "top_right_scale_peq", QRect(609, 5, 65, 99),
                                     "tarso_geq_greq_bak_top_right_+20_-20.png");
    peqFrame = NS_Form::pictureFrame(page_peq, "peqFrame", "tarso_geq_preq_bak.png", QSize(671, 205));
    peqFrame->setGeometry(5, 109, 671, 205);
    peqFrame->setFrameShape(QFrame::NoFrame);
    peqFrame->setLineWidth(0);

    // Each band, numbered band = b + 1, gets three fields and three dials. Band 3, for example,
    // binds FEkPEQ/kEQ3Q, kEQ3F and kEQ3G.
    for (int b = 0; b < kPeqBands; ++b) {
        const int band = b + 1;
        const int x = kBandX[b];
        labelQ[b] = bandField(peqFrame, QStringLiteral("labelQ%1").arg(band), x, kQFieldY);
        labelF[b] = bandField(peqFrame, QStringLiteral("labelF%1").arg(band), x, kFFieldY);
        labelG[b] = bandField(peqFrame, QStringLiteral("labelG%1").arg(band), x, kGFieldY);
        dialQ[b] = bandDial(peqFrame, QStringLiteral("dialQ%1").arg(band), x + 2, kQDialY,
                            "tarso_peq_knb_m_gr_noled.png", 9, tr("FEkPEQ/kEQ%1Q").arg(band));
        dialF[b] = bandDial(peqFrame, QStringLiteral("dialF%1").arg(band), x + 2, kFDialY,
                            "tarso_peq_knb_m_gr_noled.png", 10, tr("FEkPEQ/kEQ%1F").arg(band));
        // The gain dial of band 1 sits at the field's x. The gain dials of bands 5 to 8 sit one
        // pixel higher than those of bands 1 to 4.
        dialG[b] = bandDial(peqFrame, QStringLiteral("dialG%1").arg(band), band == 1 ? x : x + 2,
                            band <= 4 ? kLowerGDialY : kUpperGDialY, "tarso_peq_knb_m_gr_center.png", -5,
                            tr("FEkPEQ/kEQ%1G").arg(band));
        // Only the Q fields get an edit format here, with two decimals.
        labelQ[b]->setEditFormat(QStringLiteral("%.2f"));
        const std::pair<CDial*, CLabelDisplay*> pairs[] = {
            {dialQ[b], labelQ[b]}, {dialF[b], labelF[b]}, {dialG[b], labelG[b]}};
        // Each dial's text goes to its field, and a number typed there reaches the dial through
        // acceptNum.
        for (const auto& [dial, field] : pairs) {
            connect(dial, SIGNAL(textualValueChange(const QString&)), field, SLOT(setText(const QString&)));
            connect(field, SIGNAL(valueChanged(double)), dial, SLOT(acceptNum(double)));
        }
    }

    // Both type buttons of a band share FEkPEQ/kEQ<band>Type. Each carries its type plus one as
    // clip value, so a shelf button holds 2 and a filter button 3; each also has an off state.
    for (const TypeButton& t : kTypeButtons) {
        COnOffButton* button =
            NS_Form::pictureButton(peqFrame, t.name, t.picture, 3, QRect(t.x, t.y, 15, 14));
        button->setBoolClipValue(t.value + 1);
        button->setHasOffState(true);
        button->setHasDisableImage(t.disabledImage);
        button->setNamedAddress(tr("FEkPEQ/kEQ%1Type").arg(t.band));
        this->*t.member = button;
    }

    // Both page-type buttons write FEkPEQ/kEQType, eqType1 with clip value 1 and eqType2 with 2,
    // and both take effect on release.
    eqType2 = NS_Form::pictureButton(peqFrame, "eqType2", "tarso_geq_btn_type_2.png", 3, QRect(626, 128, 41, 11));
    eqType2->setBoolClipValue(2);
    eqType2->setOnStateTrigger(COnOffButton::buttonRelease);
    eqType2->setNamedAddress(tr("FEkPEQ/kEQType"));
    peqflat = NS_Form::pictureButton(peqFrame, "peqflat", "tarso_geq_greq_nsw_eqflat.png", 2, QRect(630, 165, 37, 11));
    peqflat->setimagesSwapped(true);
    eqType1 = NS_Form::pictureButton(peqFrame, "eqType1", "tarso_geq_btn_type_1.png", 3, QRect(626, 107, 41, 11));
    eqType1->setBoolClipValue(1);
    eqType1->setOnStateTrigger(COnOffButton::buttonRelease);
    eqType1->setNamedAddress(tr("FEkPEQ/kEQType"));

    // The curve is bound to the whole FEkPEQ element, with a gain axis from -2000 to 2000 and a
    // frequency axis from 8 to 248.
    the_eqCurve = NS_Form::namedChild<CEqCurve>(page_peq, "the_eqCurve");
    the_eqCurve->setGeometry(35, 12, 571, 81);
    the_eqCurve->setMaximumSize(571, 81);
    the_eqCurve->setPixmap(NS_Form::picture("tarso_geq_greq_bak_graph.png"));
    the_eqCurve->setHandleImage(NS_Form::picture("tarso_geq_greq_btn_peq_handle.png"));
    the_eqCurve->setnHandleImages(9);
    the_eqCurve->setBlendFactor(0.6);
    the_eqCurve->setMinGain(-2000);
    the_eqCurve->setMaxGain(2000);
    the_eqCurve->setMinFrequency(8);
    the_eqCurve->setMaxFrequency(248);
    the_eqCurve->setNamedAddress(tr("FEkPEQ"));
}

void GEQ::initPeqPage()
{
    connect(peqflat, SIGNAL(clicked()), this, SLOT(doPEQFlatDialog()));
    // Every frequency field gets the frequency preprocessor for typed text.
    for (CLabelDisplay* field : labelF)
        field->setEditTextPreprocessor(new EqFreqEditTextPreprocessor);
}

// Only a peaking band, neither shelf nor filter, keeps Q enabled. A filter rebinds the gain dial
// to its switch, for example band 4 to FEkPEQ/kEQ4LPFOn and band 1 to FEkPEQ/kEQ1HPFOn. Any other
// type restores FEkPEQ/kEQ<band>G.
void GEQ::eqTypeChanged(int type, int band, CDial* q, CLabelDisplay* qField, CDial* gain)
{
    const bool peaking = type != kShelf && type != kFilter;
    q->setEnabled(peaking);
    qField->setEnabled(peaking);
    if (type == kFilter) {
        const char* filter = band == 1 || band == 5 ? "HPF" : "LPF";
        gain->setNamedAddress(QStringLiteral("FEkPEQ/kEQ%1%2On").arg(band).arg(QLatin1String(filter)));
        gain->changeAltAddressMode(true);
    } else {
        gain->setNamedAddress(QStringLiteral("FEkPEQ/kEQ%1G").arg(band));
        gain->changeAltAddressMode(false);
    }
    // After a new address the dial must be assigned to the selected unit's channel again to read
    // that unit. Without a memory interface or selector this is skipped.
    if (IMemAPI* api = memapi(); api && unitSelector)
        api->MAPI_assignServerChannel(gain, unitSelector->getValue());
}

// The arrays count from 0, so band 1 uses index 0 and band 8 index 7.
void GEQ::eq1TypeChanged(int type)
{
    eqTypeChanged(type, 1, dialQ[0], labelQ[0], dialG[0]);
}

void GEQ::eq4TypeChanged(int type)
{
    eqTypeChanged(type, 4, dialQ[3], labelQ[3], dialG[3]);
}

void GEQ::eq5TypeChanged(int type)
{
    eqTypeChanged(type, 5, dialQ[4], labelQ[4], dialG[4]);
}

void GEQ::eq8TypeChanged(int type)
{
    eqTypeChanged(type, 8, dialQ[7], labelQ[7], dialG[7]);
}

void GEQ::doPEQFlatDialog()
{
    const QPointer<GEQ> form(this);
    const QPointer<COnOffButton> button(peqflat);
    // The question closes as declined when unitChanged fires.
    const bool yes = NS_Utilities::askQuestionClosedBy(parentWidget(), tr("Confirmation"), tr("Reset PEQ Gains?"),
                                                       this, SIGNAL(unitChanged()));
    // A form closed during the question writes nothing.
    if (!form)
        return;
    if (button)
        button->setClicked(false);
    IMemAPI* api = memapi();
    // Every PEQ parameter of the selected unit is recorded as one undo step before the flat value
    // is written, so undo brings the settings back. Nothing is written on a no, or without a
    // memory interface or selector.
    if (yes && api && unitSelector) {
        const auto unitIndex = static_cast<qint16>(unitSelector->getValue());
        QList<TParamInfo> parameters;
        for (short p = kFirstPEQParameter; p <= kLastPEQParameter; ++p)
            parameters.append(TParamInfo {kPEQ, unitIndex, p, 0});
        TUndoStep::pushCurrentValues(*api, parameters);
        // All dirty flags are passed, and the write is posted to the console.
        api->MAPI_setIndParam(kPEQ, kEQFlat, unitIndex, 1, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    }
    // The reset button is unchecked whatever the answer.
    peqflat->setChecked(false);
}
