#include "plugins/safety/recallsafe.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/csimplenotifier.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/recallsafecommon.h"
#include "plugins/common/safeswitchcommands.h"
#include "plugins/safety/recallsafeaddon.h"
#include "plugins/safety/recallsafepaste.h"
#include "platform/host/editorplugin.h"
#include "platform/host/hostinterfaces.h"

#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QVariant>

using namespace NS_Form;

namespace {

// The symbolic names the form resolves once per process: the input patch,
// the pair mode and the head-amplifier switches.
IMemAPI::TSymbolQuery s_recallSafeSymbols[] = {
    {"kPatchInInput/kPatchIn", -1, -1},
    {"kSetupPairMode/kPairMode", -1, -1},
    {"kSetupRecallSafeHA/kRecallSafeOn", -1, -1},
    {nullptr, -1, -1},
};
constexpr int kHeadAmpSymbol = 2;
bool s_symbolsResolved = false;

// Elements whose channel counts the form asks for.
constexpr short kSetupKA316 = 167;

constexpr QSize kWindowSize(802, 558);

// The frames and grids of this window: 184 input rows.
const CSafeGridForm::FormGeometry kGeometry {
    .backgroundPicture = "tarso_recl_bak.png",
    .inputRows = RecallSafe::kInputRows,
    .inputContent = {0, 0, 286, 2849},
    .inputGrid = {132, 1, 148, 2848},
    .inputLabelsFrame = {0, 0, 132, 2861},
    .inputLabelsLineWidth = 1,
    .outputFrame = {337, 147, 268, 370},
    .ballPicture = "tarso_recl_bal_g.png",
};

// Row switches: x of the head-amplifier and channel switches.
constexpr int kHeadAmpSwitchX = 89;
constexpr int kInputChannelSwitchX = 110;
// The channel head-amplifier switches of the mono channels; the stereo
// inputs and effect returns follow.
constexpr int kMonoChannels = 48;

// The wide buttons of the top row, 63 x 16.
struct TopButton {
    COnOffButton* RecallSafe::*member;
    const char* name;
    int x;
    const char* picture;
};
const TopButton kTopButtons[] = {
    {&RecallSafe::safeKeyModeHaCh, "safeKeyModeHaCh", 152, "tarso_recl_nsw_ha_ch.png"},
    {&RecallSafe::safeKeyModeCh, "safeKeyModeCh", 218, "tarso_recl_nsw_ch.png"},
    {&RecallSafe::outputIsolateOnOff, "outputIsolateOnOff", 449, "tarso_recl_nsw_on.png"},
    {&RecallSafe::outputIsolateSetup, "outputIsolateSetup", 515, "tarso_recl_nsw_setup.png"},
    {&RecallSafe::paste, "paste", 716, "tarso_recl_nsw_paste.png"},
};
constexpr int kTopButtonY = 19;
constexpr QSize kTopButtonSize(63, 16);

// The set-all buttons under the columns, each named for the column it
// stands under. A button's click goes to the slot of its name with
// "_clicked()" appended.
QList<CSafeGridForm::SafeColumn> columns()
{
    using Target = CSafeGridForm::ColumnTarget;
    static const char* const inputFields[] = {"input_set_all_all",  "input_set_all_att",   "input_set_all_eq",
                                              "input_set_all_gate", "input_set_all_comp",  "input_set_all_delay",
                                              "input_set_all_fader", "input_set_all_on",   "input_set_all_mixsend"};
    static const char* const outputFields[] = {"output_set_all_all",   "output_set_all_eq",       "output_set_all_comp",
                                               "output_set_all_delay", "output_set_all_fader",    "output_set_all_on",
                                               "output_set_all_tomatrix", "output_set_all_chtomix"};
    return CSafeGridForm::safeColumns(
        {{{"input_set_all_ha_safe_onoff", 100, 20, "tarso_recl_tsw_all_safe.png"}, Target::HeadAmpPortSwitches},
         {{"input_set_all_ch_safe_onoff", 121, 20, "tarso_recl_tsw_all_safe.png"}, Target::InputChannelSwitches}},
        inputFields, outputFields, 447);
}

// A button that acts on each click and holds no value: a plain push button
// without undo step of its own.
void makeCommandButton(COnOffButton* button)
{
    button->setCheckable(false);
    button->setUndoEnable(false);
}

} // namespace

const QColor RecallSafe::s_colHa(255, 255, 255);
const QColor RecallSafe::s_colHaSel(0, 0, 0);

void module_init(IMemAPI* api)
{
    if (!api || (s_symbolsResolved && s_recallSafeSymbols[0].element != -1))
        return;
    api->MAPI_translateSymbolicNames(s_recallSafeSymbols);
    s_symbolsResolved = true;
}

RecallSafe::RecallSafe(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : CSafeGridForm("RecallSafe", "kSetupRecallSafe", parent, fl)
{
    RecallSafeLayout = beginForm(name, "RecallSafe", "RecallSafeLayout", kGeometry);
    buildTopButtons();
    finishForm(columns(), kWindowSize);
    connectToCommands(this, {paste});
    // Its slot is named for what it does.
    connect(outputIsolateSetup, SIGNAL(clicked()), this, SLOT(output_isolation_setup_clicked()));
    init();
}

RecallSafe::~RecallSafe() = default;

void RecallSafe::buildTopButtons()
{
    for (const TopButton& top : kTopButtons) {
        COnOffButton* button =
            pictureButton(background, top.name, top.picture, 3, QRect(QPoint(top.x, kTopButtonY), kTopButtonSize));
        button->setCheckable(true);
        this->*top.member = button;
    }
    // One preference holds the mode: 1 head amplifier and channel, 0 channel
    // only. Each button is on while the value is its own and writes it when
    // switched on; switching a button off writes nothing.
    safeKeyModeHaCh->setBoolClipValue(2);
    safeKeyModeCh->setBoolClipValue(1);
    for (COnOffButton* button : {outputIsolateSetup, paste})
        makeCommandButton(button);
    // The paste strip's last row is its disabled look.
    paste->setProperty("nSubImages", 4);
    paste->setHasDisableImage(true);
}

void RecallSafe::languageChange()
{
    setWindowTitle(tr("Recall Safe Editor"));
    for (COnOffButton* button : findChildren<COnOffButton*>())
        button->setText(QString());

    safeKeyModeHaCh->setNamedAddress(tr("07kSetupPreferenceByte/kPreference"));
    safeKeyModeCh->setNamedAddress(tr("07kSetupPreferenceByte/kPreference"));
    outputIsolateOnOff->setNamedAddress(tr("00kSetupOutputIsolate/kOutputIsolate"));
    setOtherSafeAddresses();
    // GATE, COMP and DELAY of the effect returns; every cell of the ports.
    layOutGrids(QStringLiteral("(3, 56, 3, 8);(0, 64, 9, 120)"));
}

void RecallSafe::init()
{
    m_inputCursorRow = 0;
    m_outputCursorRow = 0;
    makeScrollViews();
    addressGrids();
    m_onButtonImage = picture("tarso_recl_tsw_on.png");
    makeRowWidgets();
    watchGrids();
    // The button owns its question.
    paste->setOnOffConfirm(new PasteConfirm(this));
}

void RecallSafe::makeRowWidgets()
{
    // Head-amplifier switches: the channel rows get their addresses when the
    // window is bound (updateButtonAvailability), the port rows now.
    for (int row = 0; row < kInputRows; ++row) {
        const int channel = headAmpChannelOfRow(row);
        const QString address =
            channel < 0 ? QString() : QString::asprintf("%02X", channel) + QStringLiteral("kSetupRecallSafeHA/kRecallSafeOn");
        COnOffButton* button =
            makeRowSwitch(input_labels_frame, "ha_safe_onoff_", row, kHeadAmpSwitchX, m_onButtonImage, address);
        (row < kMonoChannels ? m_haSafeButtonsCh : row < kFirstPortRow ? m_haSafeButtonsStFx : m_haSafeButtonsPort)
            .append(button);
    }
    makeInputChannelSwitches(kInputChannelSwitchX, s_szButton, m_onButtonImage);
    makeInputNameEditors();
    makeOutputRows(m_onButtonImage);
}

RecallSafeAddOn* RecallSafe::owner() const
{
    return nullptr;
}

// ---------------------------------------------------------------------------
// Rows

int RecallSafe::headAmpChannelOfRow(int row)
{
    // Rows 64 to 119: the 48 mono inputs and the stereo-input halves on
    // channels 72 to 127; rows 120 to 183: the external converter units on
    // channels 0 to 63 (unit h / 8, port h mod 8). Channels 64 to 71 have no
    // row.
    if (row >= kFirstPortRow && row < 120)
        return row + 8;
    if (row >= 120 && row < kInputRows)
        return row - 120;
    return -1;
}

QString RecallSafe::getInputChannelNumberString(int row) const
{
    if (row >= kFirstPortRow && row < 112)
        return QString::asprintf("AD%2d", row - 63);
    if (row >= 112 && row < 120)
        return QString::asprintf("AD%d%c", (row - 112) / 2 + 1, row % 2 == 0 ? 'L' : 'R');
    if (row >= 120 && row < kInputRows)
        return QString::asprintf("ExtHA%d-%d", (row - 120) / 8 + 1, row % 8 + 1);
    return CSafeGridForm::getInputChannelNumberString(row);
}

QColor RecallSafe::labelTextColour(bool input, int row, bool selected) const
{
    if (input && row >= kFirstPortRow)
        return selected ? s_colHaSel : s_colHa;
    return CSafeGridForm::labelTextColour(input, row, selected);
}

// ---------------------------------------------------------------------------
// Binding

void RecallSafe::makeNotifiers(IMemAPI& api)
{
    // Every notifier is bound as it is made and reports its value at once:
    // the channel head-amplifier switches are bound before the labels exist.
    for (int channel = 0; channel < kInputChannels; ++channel)
        notify(api, QString::asprintf("%02XkPatchInInput/kPatchIn", channel), channel, SLOT(slotInputPatchChange()));
    const int ports = std::max(0, api.MAPI_getNumChannels(kSetupKA316, nullptr));
    for (int port = 0; port < ports; ++port)
        notify(api, QString::asprintf("%02XkSetupKA316/kKA316Port", port), port, SLOT(slotInputPatchChange()));
    notify(api, QStringLiteral("00kKA316Host/kKA316HostID"), ports, SLOT(slotInputPatchChange()));
    makePairModeNotifier(api);

    makeInputLabels(kInputRows);

    makeGridNotifiers(api);
    m_selectionModeNotifier = notify(api, QStringLiteral("00kSceneRecallSafeMaster/kRecallSafeMode"), 0,
                                     SLOT(selectiveRecallSafeModeChanged(int)));
}

void RecallSafe::postInitialize(int)
{
    if (IMemAPI* api = memapi()) {
        module_init(api);
        if (!hasNotifiers()) {
            makeNotifiers(*api);
        } else {
            // Bound again, to another memory API: the notifiers and labels of
            // the first binding serve on. A notifier reports only a value
            // that differs from the last one, so what follows them is brought
            // up to date here.
            rebindNotifiers(*api);
            slotInputPatchChange();
            slotPairModeChange();
            if (m_selectionModeNotifier)
                selectiveRecallSafeModeChanged(m_selectionModeNotifier->getValue());
            updateInputGrid(0);
            updateOutputGrid(0);
        }
    }
    input_safe_cGrid->setAutoUpdates(true);
    output_safe_cGrid->setAutoUpdates(true);
}

void RecallSafe::slotInputPatchChange()
{
    if (IMemAPI* api = memapi())
        updateButtonAvailability(api);
}

void RecallSafe::updateButtonAvailability(IMemAPI* api)
{
    m_availabilityApi = api;
    // A switch bound before through another memory API is bound again.
    m_rebindHeadAmps = api != m_headAmpApi;
    m_headAmpApi = api;
    int channel = 0;
    for (const QList<COnOffButton*>* list : {&m_haSafeButtonsCh, &m_haSafeButtonsStFx}) {
        for (COnOffButton* button : *list) {
            button->setDown(false);
            updateSingleButtonAvailability(button, static_cast<short>(channel), 0);
            ++channel;
        }
    }
    m_availabilityApi = nullptr;
}

void RecallSafe::updateSingleButtonAvailability(COnOffButton* button, short channel, int)
{
    IMemAPI* api = m_availabilityApi;
    if (!api || !button)
        return;
    const IMemAPI::TSymbolQuery& headAmp = s_recallSafeSymbols[kHeadAmpSymbol];
    bool notFound = false;
    IMemAPI::TSingleBaseAddress address;
    long error = kOk;
    api->MAPI_getKA316FromInpatch(headAmp.element, headAmp.parameter, channel, &notFound, &address, &error);
    // Only the console's memory API knows the ports behind the patches; with
    // another the switches stay as they are.
    if (error != kOk)
        return;
    const int headAmpChannel = address.channel * 8 + address.parameter;
    const int channels = api->MAPI_getNumChannels(headAmp.element, nullptr);
    if (notFound || address.channel < 0 || address.parameter < 0 || headAmpChannel >= channels) {
        button->hide();
        return;
    }
    // The switch shows and writes the parameter of the port row that feeds
    // the channel (external unit u port p: channel 8u + p).
    const IMemAPI::TSingleAddress& own = button->ownAddress();
    const bool bound = !m_rebindHeadAmps && button->isConnected() && own.element == headAmp.element
        && own.parameter == headAmp.parameter && own.channel == headAmpChannel;
    if (!bound) {
        button->setNamedAddress(QString::asprintf("%02X", headAmpChannel)
                                + QStringLiteral("kSetupRecallSafeHA/kRecallSafeOn"));
        api->MAPI_assignServer(button, headAmpChannel);
    }
    button->show();
}

void RecallSafe::selectiveRecallSafeModeChanged(int mode)
{
    paste->setEnabled(mode == 0);
}

// ---------------------------------------------------------------------------
// Commands

QList<COnOffButton*> RecallSafe::columnSwitches(ColumnTarget target) const
{
    if (target == ColumnTarget::HeadAmpPortSwitches)
        return m_haSafeButtonsPort;
    return CSafeGridForm::columnSwitches(target);
}

void RecallSafe::input_set_all_ha_safe_onoff_clicked() { runColumnCommand("input_set_all_ha_safe_onoff", true); }
void RecallSafe::input_clr_all_ha_safe_onoff_clicked() { runColumnCommand("input_set_all_ha_safe_onoff", false); }

void RecallSafe::paste_clicked()
{
    NSRecallSafePaste::paste(memapi());
}

void RecallSafe::output_isolation_setup_clicked()
{
    IClientServices* services = clientServices();
    if (!services)
        return;
    const QUuid editor = RecallSafeAddOn::guid.toUuid();
    QWidget* window = nullptr;
    if (services->CS_startWidget(&editor, 2, &window, 0, 0) != kOk || !window)
        return;
    if (auto* extensions = dynamic_cast<IEditorExtensions*>(window))
        extensions->EX_execute();
}
