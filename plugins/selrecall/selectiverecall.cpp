#include "plugins/selrecall/selectiverecall.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/csimplenotifier.h"
#include "plugins/common/formbuilder.h"
#include "plugins/selrecall/changeselectionmodeconfirm.h"

#include <QGridLayout>

using namespace NS_Form;

const char* const SelectiveRecall::s_ballImageBlue = "tarso_recl_bal_blue.png";
const char* const SelectiveRecall::s_ballImageGreen = "tarso_recl_bal_green.png";
const char* const SelectiveRecall::s_onButtonImage = "tarso_recl_tsw_on.png";
const char* const SelectiveRecall::s_onButtonImageL = "tarso_recl_tsw_on_l.png";

namespace {

constexpr QSize kWindowSize(802, 557);

// The frames and grids of this window: the 64 input channels only; no ball
// until the selection mode is known.
const CSafeGridForm::FormGeometry kGeometry {
    .backgroundPicture = "tarso_recl_sele_bak.png",
    .inputRows = CSafeGridForm::kInputChannels,
    .inputContent = {0, 0, 286, 991},
    .inputGrid = {132, 1, 148, 988},
    .inputLabelsFrame = {0, 0, 131, 991},
    .inputLabelsLineWidth = 0,
    .outputFrame = {337, 147, 268, 371},
    .ballPicture = nullptr,
};

constexpr int kInputChannelSwitchX = 89;

// The master switch and the two selection-mode buttons. The mode buttons
// show one parameter: each is on while the mode is its own (clip value - 1)
// and writes it when switched on; switching one off writes nothing.
struct TopButton {
    COnOffButton* SelectiveRecall::*member;
    const char* name;
    QRect geometry;
    const char* picture;
    int clipValue;
};
const TopButton kTopButtons[] = {
    {&SelectiveRecall::selective_recall_enable, "selective_recall_enable", {116, 19, 63, 16}, "tarso_recl_nsw_enable.png", 0},
    {&SelectiveRecall::selection_mode_safe, "selection_mode_safe", {299, 19, 87, 16}, "tarso_recl_nsw_saf_para.png", 1},
    {&SelectiveRecall::selection_mode_recall, "selection_mode_recall", {389, 19, 87, 16}, "tarso_recl_nsw_rec_para.png", 2},
};

// The set-all buttons under the columns. The names of the grid columns'
// buttons do not repeat their headings ("input_set_all_on" stands under
// ATT); each acts on the column it stands under.
QList<CSafeGridForm::SafeColumn> columns()
{
    static const char* const inputFields[] = {"input_set_all_all",   "input_set_all_on",    "input_set_all_att",
                                              "input_set_all_eq",    "input_set_all_gate",  "input_set_all_comp",
                                              "input_set_all_delay", "input_set_all_fader", "input_set_all_mixsend"};
    static const char* const outputFields[] = {"output_set_all_all",      "output_set_all_on",     "output_set_all_eq",
                                               "output_set_all_comp",     "output_set_all_delay",  "output_set_all_fader",
                                               "output_set_all_tomatrix", "output_set_all_chtomix"};
    return CSafeGridForm::safeColumns({{{"input_set_all_ch_safe_onoff", 100, 41, "tarso_recl_tsw_all_safe_input.png"},
                                        CSafeGridForm::ColumnTarget::InputChannelSwitches}},
                                      inputFields, outputFields, 448);
}

} // namespace

SelectiveRecall::SelectiveRecall(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : CSafeGridForm("SelectiveRecall", "kSceneRecallSafe", parent, fl)
{
    SelectiveRecallLayout = beginForm(name, "SelectiveRecall", "SelectiveRecallLayout", kGeometry);
    buildTopButtons();
    finishForm(columns(), kWindowSize);
}

SelectiveRecall::~SelectiveRecall() = default;

void SelectiveRecall::buildTopButtons()
{
    for (const TopButton& top : kTopButtons) {
        COnOffButton* button = pictureButton(background, top.name, top.picture, 3, top.geometry);
        button->setCheckable(true);
        // The master switch and the mode write without an undo record.
        button->setUndoEnable(false);
        button->setBoolClipValue(top.clipValue);
        this->*top.member = button;
    }
}

void SelectiveRecall::languageChange()
{
    setWindowTitle(tr("Selective Recall Safe Editor"));
    for (COnOffButton* button : findChildren<COnOffButton*>())
        button->setText(QString());

    selective_recall_enable->setNamedAddress(tr("00kSceneRecallSafeMaster/kRecallSafeOn"));
    selection_mode_safe->setNamedAddress(tr("00kSceneRecallSafeMaster/kRecallSafeMode"));
    selection_mode_recall->setNamedAddress(tr("00kSceneRecallSafeMaster/kRecallSafeMode"));
    setOtherSafeAddresses();
    // GATE, COMP and DELAY of the effect returns.
    layOutGrids(QStringLiteral("(3, 56, 3, 8)"));
}

SelectiveRecallAddOn* SelectiveRecall::owner() const
{
    return nullptr;
}

void SelectiveRecall::makeRowWidgets()
{
    makeInputChannelSwitches(kInputChannelSwitchX, s_szButtonL, picture(s_onButtonImageL));
    makeInputNameEditors();
    makeOutputRows(picture(s_onButtonImage));
    // The row widgets come after the window was shown, if it was.
    for (QWidget* frame : {input_labels_frame, output_labels_frame})
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->show();
}

void SelectiveRecall::makeModeNotifier(IMemAPI& api)
{
    // Reports the current mode at once: the grids show balls from now on.
    m_modeNotifier = notify(api, QStringLiteral("00kSceneRecallSafeMaster/kRecallSafeMode"), 0,
                            SLOT(slotRecallSafeModeChange(int)));
}

void SelectiveRecall::postInitialize(int)
{
    IMemAPI* api = memapi();
    if (!m_rowsMade) {
        m_rowsMade = true;
        m_inputCursorRow = 0;
        m_outputCursorRow = 0;
        makeScrollViews();
        addressGrids();
        makeRowWidgets();
        watchGrids();
        // Its first report finds no labels yet.
        if (api)
            makePairModeNotifier(*api);
        makeInputLabels(kInputChannels);
        if (api)
            makeGridNotifiers(*api);
        // Each button owns its question.
        for (COnOffButton* button : {selection_mode_safe, selection_mode_recall})
            button->setOnOffConfirm(new ChangeSelectionModeConfirm(this));
        if (api)
            makeModeNotifier(*api);
    } else if (api && !hasNotifiers()) {
        // Made before without a memory API.
        makePairModeNotifier(*api);
        makeGridNotifiers(*api);
        makeModeNotifier(*api);
    } else if (api) {
        // Bound again, to another memory API: the widgets and notifiers of
        // the first binding serve on. A notifier reports only a value that
        // differs from the last one, so what follows them is brought up to
        // date here.
        rebindNotifiers(*api);
        slotPairModeChange();
        if (m_modeNotifier)
            slotRecallSafeModeChange(m_modeNotifier->getValue());
        updateInputGrid(0);
        updateOutputGrid(0);
    }
    input_safe_cGrid->setAutoUpdates(true);
    output_safe_cGrid->setAutoUpdates(true);
}

void SelectiveRecall::slotRecallSafeModeChange(int mode)
{
    const char* ball = mode == 0 ? s_ballImageGreen : mode == 1 ? s_ballImageBlue : nullptr;
    if (ball) {
        const QPixmap image = picture(ball);
        input_safe_cGrid->setBallImg(image);
        output_safe_cGrid->setBallImg(image);
    }
    input_safe_cGrid->update();
    output_safe_cGrid->update();
}
