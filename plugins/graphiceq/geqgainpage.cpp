// The GEQ page of the graphic-EQ window: the 31 gain faders with their
// number fields, the response graph with its scales, the gain-range buttons
// and the reset, each range change and reset one undo step that brings the
// range and every gain back.

#include "plugins/graphiceq/geq.h"

#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/graphs/cgeqcurve.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/tparamclipboard.h"
#include "parambind/tundostep.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/stripform.h"

#include <QFrame>
#include <QPointer>
#include <QTimer>

namespace {

// The GEQ element and its on parameter. doUpdateGainFaders reads the selected unit's on value to
// choose the faders' normal or disabled look.
constexpr short kGEQ = CGEQCurve::kGEQ;
constexpr short kGEQOn = 1;
// Limit types above this one cut only (0 to -24 dB).
constexpr int kLastBoostCutLimit = 2;

// Text and ground colours of every gain field.
const QColor kFieldText(165, 207, 211);
const QColor kFieldGround(20, 30, 49);
const QColor kCurveColour(149, 187, 244);

// Finds the display by object name under parent, places it and gives it its picture.
// doUpdateGainFaders later swaps the pictures of the two scales made here.
StateDisplayWidget* scale(QWidget* parent, const char* name, const QRect& place, const QPixmap& image)
{
    auto* display = NS_Form::namedChild<StateDisplayWidget>(parent, name);
    display->setGeometry(place);
    display->setCombinedImage(image);
    return display;
}

// A range button has three images and sits at x 630 in the frame, with clipValue as its clip
// value. Its own undo is off because recordGains(true) records the range together with every gain
// in one step.
COnOffButton* limitButton(QWidget* parent, const char* name, const char* pictureName, int y, int clipValue)
{
    COnOffButton* button = NS_Form::pictureButton(parent, name, pictureName, 3, QRect(630, y, 37, 11));
    button->setBoolClipValue(clipValue);
    button->setUndoEnable(false);
    return button;
}

} // namespace

void GEQ::buildGainPage()
{
    top_right_scale = scale(page_geq, "top_right_scale", QRect(609, 5, 65, 99),
                            NS_Form::picture("tarso_geq_greq_bak_top_right_+20_-20.png"));
    top_left_scale = scale(page_geq, "top_left_scale", QRect(5, 5, 24, 99),
                           NS_Form::picture("tarso_geq_greq_bak_top_left_+20_-20.png"));
    geqFrame = NS_Form::pictureFrame(page_geq, "geqFrame", "tarso_geq_greq_bak.png", QSize(671, 205));
    geqFrame->setGeometry(5, 109, 671, 205);
    geqFrame->setFrameShape(QFrame::NoFrame);
    geqFrame->setLineWidth(0);

    // From top to bottom the range buttons sit at y 64 (b_15, clip value 1), 85 (b_12, 2), 107
    // (b_6, 3) and 128 (b_24, 4).
    b_6 = limitButton(geqFrame, "b_6", "tarso_geq_greq_nsw_6db.png", 107, 3);
    b_24 = limitButton(geqFrame, "b_24", "tarso_geq_greq_nsw_-24db.png", 128, 4);
    eqflat = NS_Form::pictureButton(geqFrame, "eqflat", "tarso_geq_greq_nsw_eqflat.png", 2, QRect(630, 165, 37, 11));
    eqflat->setimagesSwapped(true);
    b_12 = limitButton(geqFrame, "b_12", "tarso_geq_greq_nsw_12db.png", 85, 2);
    b_15 = limitButton(geqFrame, "b_15", "tarso_geq_greq_nsw_15db.png", 64, 1);

    // The faders' background has four sub-images, and doUpdateGainFaders sets its value to the
    // limit type.
    fader_scale_bgnd = NS_Form::namedChild<StateDisplayWidget>(geqFrame, "fader_scale_bgnd");
    fader_scale_bgnd->setGeometry(1, 51, 629, 103);
    fader_scale_bgnd->setCombinedImage(NS_Form::picture("tarso_geq_greq_bak_+12scale.png"));
    fader_scale_bgnd->setnSubImages(4);
    fader_scale_bgnd->setLineWidth(0);

    // The curve's palette holds the line colour as foreground and the graph picture as the
    // background brush.
    the_curve = NS_Form::namedChild<CGEQCurve>(page_geq, "the_curve");
    the_curve->setGeometry(35, 12, 571, 81);
    QPalette palette = the_curve->palette();
    palette.setColor(the_curve->foregroundRole(), kCurveColour);
    palette.setBrush(the_curve->backgroundRole(), QBrush(NS_Form::picture("tarso_geq_greq_bak_graph.png")));
    the_curve->setPalette(palette);
}

void GEQ::initGainPage()
{
    // Index 0 holds the pictures for limit types 0 to 2 and index 1 those for the cut-only types;
    // doUpdateGainFaders picks between them.
    scaleLeftImages[0] = NS_Form::picture("tarso_geq_greq_bak_top_left_+20_-20.png");
    scaleLeftImages[1] = NS_Form::picture("tarso_geq_greq_bak_top_left_0_-40.png");
    scaleRightImages[0] = NS_Form::picture("tarso_geq_greq_bak_top_right_+20_-20.png");
    scaleRightImages[1] = NS_Form::picture("tarso_geq_greq_bak_top_right_0_-40.png");

    const QPixmap thumb = NS_Form::picture("tarso_geq_greq_skb.png");
    // Each band gets a fader, whose parent is the scale background, and a number field on the
    // frame; the two are wired to each other both ways below.
    for (int i = 0; i < kBands; ++i) {
        auto* fader = new CFader(fader_scale_bgnd);
        // The first gain shown reaches the field, 0 dB too.
        NS_StripForm::setUnboundRange(fader);
        fader->setGeometry(25 + 19 * i, 22, 16, 79);
        fader->setMinimumSize(16, 79);
        fader->setMaximumSize(16, 79);
        fader->setnSubImages(2);
        fader->setThumbImage(thumb);
        fader->setFlipValues(true);
        fader->setTableId(-7);
        // Bands count from 1 in the address, so i = 0 binds kGEQGain1.
        fader->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGain%1").arg(i + 1));
        fader->setFocusPolicy(Qt::ClickFocus);
        gainFader[i] = fader;

        auto* field = new CLabelDisplay(geqFrame);
        // A field is 32 pixels wide but bands are only 19 apart, so neighbours alternate between
        // two rows. Band 1 sits at x 15, y 156 and band 2 at x 34, y 172; on the same row band 2
        // would overlap band 1's 15 to 47.
        field->setGeometry(15 + 19 * i, i % 2 == 0 ? 156 : 172, 32, 11);
        field->setMinimumSize(32, 11);
        field->setMaximumSize(32, 11);
        NS_Form::setColours(field, kFieldText, kFieldGround);
        field->setAutoFillBackground(true);
        field->setLineWidth(0);
        field->setAlignment(Qt::AlignCenter);
        field->setEditable(true);
        gainField[i] = field;

        // The fader's text goes to its field, and a number typed into the field reaches the fader
        // through acceptNum.
        connect(fader, SIGNAL(textualValueChange(const QString&)), field, SLOT(setText(const QString&)));
        connect(field, SIGNAL(valueChanged(double)), fader, SLOT(acceptNum(double)));
    }
    connect(eqflat, SIGNAL(clicked()), this, SLOT(doEQFlatDialog()));
}

// Only the call that finds the counter at 0 starts the timer, so a burst of gain changes gives one
// refresh after kGainUpdateDelay.
void GEQ::updateGainFaders(int)
{
    if (pendingGainUpdate++ == 0)
        QTimer::singleShot(kGainUpdateDelay, this, SLOT(doUpdateGainFaders()));
}

void GEQ::doUpdateGainFaders()
{
    // Without notifiers the range reads as 0 and the flat button as off.
    const int limit = limitNotifier ? limitNotifier->getValue() : 0;
    fader_scale_bgnd->setValue(limit);
    eqflat->setChecked(flatNotifier && flatNotifier->getValue() != 0);

    IMemAPI* api = memapi();
    // Without a memory interface or unit selector the faders keep their normal look.
    const bool on = api && unitSelector
        ? api->MAPI_getIndParam(kGEQ, kGEQOn, static_cast<short>(unitSelector->getValue()), false, nullptr) != 0
        : true;
    for (CFader* fader : gainFader) {
        fader->useDisabledImage(!on);
        fader->process(nullptr, TMemProxy::eRefresh, 0);
        fader->updateErasePixmap(nullptr);
        fader->repaint();
    }

    // Limit 3 or 4 takes picture set 1; limit 0 to 2 takes set 0.
    const int image = limit > kLastBoostCutLimit ? 1 : 0;
    top_left_scale->setCombinedImage(scaleLeftImages[image]);
    top_right_scale->setCombinedImage(scaleRightImages[image]);
    for (StateDisplayWidget* scaleDisplay : {top_left_scale, top_right_scale})
        scaleDisplay->repaint();
    // The counter is cleared only at the end, so an updateGainFaders call made while the faders
    // refresh starts no second timer.
    pendingGainUpdate = 0;
}

// Collects the proxies to record: b_24 for the range when withLimit is set, then every gain fader.
// It pushes their copied records as one undo step; without a memory interface nothing is recorded.
void GEQ::recordGains(bool withLimit)
{
    IMemAPI* api = memapi();
    if (!api)
        return;
    QList<TMemProxy*> values;
    if (withLimit)
        values.append(b_24);
    for (CFader* fader : gainFader)
        values.append(fader);
    TUndoStep::push(*api, TParamClipboard::copyRecords(values));
}

void GEQ::undoGEQLimit()
{
    recordGains(true);
}

void GEQ::undoGEQFlat()
{
    recordGains(false);
}

void GEQ::doEQFlatDialog()
{
    const QPointer<GEQ> form(this);
    const QPointer<COnOffButton> button(eqflat);
    // The question is modal and closes as declined when unitChanged fires. The form may be
    // destroyed during it, so the guarded pointers are checked afterwards.
    const bool yes = NS_Utilities::askQuestionClosedBy(parentWidget(), tr("Confirmation"), tr("Reset GEQ Gains?"),
                                                       this, SIGNAL(unitChanged()));
    if (!form)
        return;
    // The question ran inside the button's click: the click is over with
    // it, so that the button takes its next press.
    if (button)
        button->setClicked(false);
    if (yes) {
        // The gains are recorded before the flat value is written, so the undo step holds the
        // gains from before the reset.
        undoGEQFlat();
        if (flatNotifier)
            flatNotifier->setValue(1);
    }
    // The flat button is unchecked whatever the answer.
    eqflat->setChecked(false);
}
