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

#include <QFrame>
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
constexpr int kPairModeSymbol = 1;
constexpr int kHeadAmpSymbol = 2;
bool s_symbolsResolved = false;

// Elements whose channel counts the form asks for.
constexpr short kSetupKA316 = 167;

constexpr QSize kWindowSize(802, 558);
constexpr QSize kBackgroundSize(800, 555);

// Fixed frames (x, y, width, height; on "background" unless named).
constexpr QRect kInputFrame(11, 147, 297, 370);
constexpr QRect kInputContent(0, 0, 286, 2849);
constexpr QRect kInputGrid(132, 1, 148, 2848);
constexpr QRect kInputLabelsFrame(0, 0, 132, 2861);
constexpr QRect kOutputFrame(337, 147, 268, 370);
constexpr QRect kOutputContent(0, 0, 256, 557);
constexpr QRect kOutputGrid(111, 1, 140, 554);
constexpr int kOutputGridMinimumHeight = 367;
constexpr QRect kOutputLabelsFrame(0, 0, 111, 570);
constexpr QSize kOutputLabelsMinimum(73, 367);
constexpr QRect kMidiRemoteAndPluginFrame(662, 373, 82, 83);
constexpr int kCursorThickness = 4;
constexpr int kInputColumns = 9;
constexpr int kOutputColumns = 8;

// Row switches: x of the head-amplifier and channel switches.
constexpr int kHeadAmpSwitchX = 89;
constexpr int kInputChannelSwitchX = 110;
constexpr int kOutputChannelSwitchX = 89;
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

// Set-all buttons under the columns. A button's click goes to the slot of
// its name with "_clicked()" appended.
const CSafeGridForm::SetClearColumn kSetClearColumns[] = {
    {"input_set_all_ha_safe_onoff", 100, 20, "tarso_recl_tsw_all_safe.png"},
    {"input_set_all_ch_safe_onoff", 121, 20, "tarso_recl_tsw_all_safe.png"},
    {"input_set_all_all", 143, 28, "tarso_recl_tsw_all_all.png"},
    {"input_set_all_att", 173, 13, "tarso_recl_tsw_all_s.png"},
    {"input_set_all_eq", 188, 13, "tarso_recl_tsw_all_s.png"},
    {"input_set_all_gate", 203, 13, "tarso_recl_tsw_all_s.png"},
    {"input_set_all_comp", 218, 13, "tarso_recl_tsw_all_s.png"},
    {"input_set_all_delay", 233, 13, "tarso_recl_tsw_all_s.png"},
    {"input_set_all_fader", 248, 13, "tarso_recl_tsw_all_s.png"},
    {"input_set_all_on", 263, 13, "tarso_recl_tsw_all_s.png"},
    {"input_set_all_mixsend", 278, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_ch_safe_onoff", 426, 20, "tarso_recl_tsw_all_safe.png"},
    {"output_set_all_all", 447, 28, "tarso_recl_tsw_all_all.png"},
    {"output_set_all_eq", 477, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_comp", 492, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_delay", 507, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_fader", 522, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_on", 537, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_tomatrix", 552, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_chtomix", 574, 13, "tarso_recl_tsw_all_s.png"},
    {"other_set_all", 754, 35, "tarso_recl_tsw_all_othersafe.png"},
};
constexpr int kSetY = 519;
constexpr int kClearY = 534;

QFrame* plainFrame(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(geometry);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    return frame;
}

CGrid* safeGrid(QWidget* parent, const char* name, const QRect& geometry, int rows, int columns)
{
    auto* grid = new CGrid(parent, name);
    grid->setGeometry(geometry);
    grid->setHorCount(rows);
    grid->setVerCount(columns);
    grid->setCursorThickness(kCursorThickness);
    grid->setFocusPolicy(Qt::ClickFocus);
    grid->setBallImg(picture("tarso_recl_bal_g.png"));
    return grid;
}

// A button that acts on each click and holds no value: a plain push button
// without undo step of its own.
void makeCommandButton(COnOffButton* button)
{
    button->setCheckable(false);
    button->setUndoEnable(false);
}

// The upper GEQ units, those an active effect unit may take.
constexpr int kFirstSharedGeqUnit = 12;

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
    : CSafeGridForm("RecallSafe", parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("RecallSafe"));
    setDotFont(this);
    setBackgroundColour(this, s_colBGNormal);

    RecallSafeLayout = new QGridLayout(this);
    RecallSafeLayout->setObjectName(QStringLiteral("RecallSafeLayout"));
    RecallSafeLayout->setContentsMargins(0, 0, 0, 0);
    RecallSafeLayout->setSpacing(0);

    // The frame's size is fixed: 800 x 555, the size of its picture.
    background = pictureFrame(this, "background", "tarso_recl_bak.png", kBackgroundSize);
    background->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    RecallSafeLayout->addWidget(background, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    buildFixedWidgets();
    buildCommandButtons();

    languageChange();
    resize(kWindowSize.expandedTo(minimumSizeHint()));
    setFixedSize(size());

    connectToCommands(this, m_setClearButtons);
    connectToCommands(this, {paste});
    // Its slot is named for what it does.
    connect(outputIsolateSetup, SIGNAL(clicked()), this, SLOT(output_isolation_setup_clicked()));
    init();
}

RecallSafe::~RecallSafe() = default;

void RecallSafe::buildFixedWidgets()
{
    input_frame = plainFrame(background, "input_frame", kInputFrame);
    input_frame_2 = plainFrame(input_frame, "input_frame_2", kInputContent);
    setBackgroundPicture(input_frame_2, picture("tarso_recl_bgcolour.png"));
    input_safe_cGrid = safeGrid(input_frame_2, "input_safe_cGrid", kInputGrid, kInputRows, kInputColumns);
    input_labels_frame = plainFrame(input_frame_2, "input_labels_frame", kInputLabelsFrame);
    input_labels_frame->setLineWidth(1);
    setBackgroundPicture(input_labels_frame, picture("tarso_recl_bak_in_strip.png"));

    output_frame = plainFrame(background, "output_frame", kOutputFrame);
    output_frame_2 = plainFrame(output_frame, "output_frame_2", kOutputContent);
    setBackgroundPicture(output_frame_2, picture("tarso_recl_bgcolour.png"));
    output_safe_cGrid = safeGrid(output_frame_2, "output_safe_cGrid", kOutputGrid, kOutputRows, kOutputColumns);
    output_safe_cGrid->setMinimumHeight(kOutputGridMinimumHeight);
    output_labels_frame = plainFrame(output_frame_2, "output_labels_frame", kOutputLabelsFrame);
    output_labels_frame->setMinimumSize(kOutputLabelsMinimum);
    setBackgroundPicture(output_labels_frame, picture("tarso_recl_bak_out_strip.png"));

    midiremote_and_plugin_frame = plainFrame(background, "midiremote_and_plugin_frame", kMidiRemoteAndPluginFrame);
    setBackgroundPicture(midiremote_and_plugin_frame, picture("tarso_recl_bak_midiremote_and_plugin.png"));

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

    makeOtherSafeButtons(background, midiremote_and_plugin_frame);
}

void RecallSafe::buildCommandButtons()
{
    m_setClearButtons = makeSetClearButtons(background, kSetClearColumns, int(std::size(kSetClearColumns)), kSetY, kClearY);
}

void RecallSafe::languageChange()
{
    setWindowTitle(tr("Recall Safe Editor"));
    for (COnOffButton* button : findChildren<COnOffButton*>())
        button->setText(QString());

    safeKeyModeHaCh->setNamedAddress(tr("07kSetupPreferenceByte/kPreference"));
    safeKeyModeCh->setNamedAddress(tr("07kSetupPreferenceByte/kPreference"));
    outputIsolateOnOff->setNamedAddress(tr("00kSetupOutputIsolate/kOutputIsolate"));
    setOtherSafeAddresses("kSetupRecallSafe");

    input_safe_cGrid->setCellWidths(QLatin1String(kCellWidths));
    input_safe_cGrid->setGridWidths(QLatin1String(kInputGridWidths));
    input_safe_cGrid->setGridHeights(gridHeights(kInputRows));
    // GATE, COMP and DELAY of the effect returns; every cell of the ports.
    input_safe_cGrid->setDisabledRects(QStringLiteral("(3, 56, 3, 8);(0, 64, 9, 120)"));
    output_safe_cGrid->setCellWidths(QLatin1String(kCellWidths));
    output_safe_cGrid->setGridWidths(QLatin1String(kOutputGridWidths));
    output_safe_cGrid->setGridHeights(gridHeights(kOutputRows));
    output_safe_cGrid->setDisabledRects(QLatin1String(kOutputDisabledCells));
}

void RecallSafe::init()
{
    m_inputCursorRow = 0;
    m_outputCursorRow = 0;
    m_inputScrollView = makeScrollView(input_frame, input_frame_2);
    m_outputScrollView = makeScrollView(output_frame, output_frame_2);

    input_safe_cGrid->setNamedAddress(QStringLiteral("FEkSetupRecallSafeIn/kRecallSafeMode"));
    input_safe_cGrid->setOrientation(CGrid::ChannelsDown);
    input_safe_cGrid->setBitOrder(inputBitOrder());
    output_safe_cGrid->setNamedAddress(QStringLiteral(
        "FEkSetupRecallSafeMix/kRecallSafeMode;08FEkSetupRecallSafeMatrix/kRecallSafeMode;"
        "04FEkSetupRecallSafeStereo/kRecallSafeMode"));
    output_safe_cGrid->setOrientation(CGrid::ChannelsDown);
    output_safe_cGrid->setBitOrder(outputBitOrder());

    m_onButtonImage = picture("tarso_recl_tsw_on.png");
    makeRowWidgets();
    watchGrids(input_safe_cGrid, output_safe_cGrid);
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
    for (int row = 0; row < kInputChannels; ++row) {
        m_inputChSafeButtons.append(makeRowSwitch(input_labels_frame, "chsafe_onoff_", row, kInputChannelSwitchX,
                                                  m_onButtonImage,
                                                  QString::asprintf("%02X", row)
                                                      + QStringLiteral("kSetupRecallSafeIn/kRecallSafeOn")));
    }
    for (int row = 0; row < kInputChannels; ++row) {
        makeNameEditor(input_labels_frame, row, s_colNameEdit,
                       QString::asprintf("%02X", row) + QStringLiteral("kNameInputChannel/kNameShort"));
    }

    m_outputLabels.clear();
    for (int row = 0; row < kOutputRows; ++row) {
        m_outputChSafeButtons.append(makeRowSwitch(output_labels_frame, "chsafe_onoff_", row, kOutputChannelSwitchX,
                                                   m_onButtonImage, getOutputNamedAddressForIndex(row)));
    }
    for (int row = 0; row < kOutputRows; ++row)
        m_outputLabels.append(
            makeRowLabel(output_labels_frame, "output_ch_", row, getOutputChannelNumberString(row), s_colOutputCh));
    for (int row = 0; row < kOutputRows; ++row)
        makeNameEditor(output_labels_frame, row, s_colOutputNameEdit, getOutputShortnameNamedAddressForIndex(row));
}

void RecallSafe::makeInputLabels()
{
    m_inputLabels.clear();
    for (int row = 0; row < kInputRows; ++row)
        m_inputLabels.append(makeRowLabel(input_labels_frame, "input_ch_", row, getInputChannelNumberString(row),
                                          labelTextColour(true, row, false)));
}

RecallSafeAddOn* RecallSafe::owner() const
{
    return nullptr;
}

IClientServices* RecallSafe::clientServices() const
{
    RecallSafeAddOn* addOn = owner();
    return addOn ? addOn->clientServices() : nullptr;
}

// ---------------------------------------------------------------------------
// Rows

QString RecallSafe::getOutputNamedAddressForIndex(int row)
{
    return outputSafeAddress(row, "kSetupRecallSafe", "kRecallSafeOn");
}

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
    if (row >= 0 && row < kInputChannels)
        return getChannelLabel(memapi(), row, getVerticalPairMode());
    if (row >= kFirstPortRow && row < 112)
        return QString::asprintf("AD%2d", row - 63);
    if (row >= 112 && row < 120)
        return QString::asprintf("AD%d%c", (row - 112) / 2 + 1, row % 2 == 0 ? 'L' : 'R');
    if (row >= 120 && row < kInputRows)
        return QString::asprintf("ExtHA%d-%d", (row - 120) / 8 + 1, row % 8 + 1);
    return QString();
}

bool RecallSafe::getVerticalPairMode() const
{
    IMemAPI* api = memapi();
    const IMemAPI::TSymbolQuery& pairMode = s_recallSafeSymbols[kPairModeSymbol];
    if (!api || pairMode.element <= 0)
        return false;
    return api->MAPI_getIndParam(pairMode.element, pairMode.parameter, 0, false, nullptr) == 1;
}

QColor RecallSafe::labelTextColour(bool input, int row, bool selected) const
{
    if (input && row >= kFirstPortRow)
        return selected ? s_colHaSel : s_colHa;
    return CSafeGridForm::labelTextColour(input, row, selected);
}

// ---------------------------------------------------------------------------
// Binding

CSimpleNotifier* RecallSafe::notify(IMemAPI& api, const QString& address, int index, const char* slot)
{
    CSimpleNotifier* notifier = CSimpleNotifier::Create(api, this, address, index, slot);
    m_notifiers.append({notifier, index});
    return notifier;
}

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
    notify(api, QStringLiteral("00kSetupPairMode/kPairMode"), 0, SLOT(slotPairModeChange()));

    makeInputLabels();

    for (int channel = 0; channel < kInputChannels; ++channel)
        notify(api, QString::asprintf("%02XkSetupRecallSafeIn/kRecallSafeMode", channel), channel,
               SLOT(updateInputGrid(int)));
    for (int row = 0; row < kOutputRows; ++row)
        notify(api, outputSafeAddress(row, "kSetupRecallSafe", "kRecallSafeMode"),
               NSRecallSafeCommon::outputChIndex(row), SLOT(updateOutputGrid(int)));
    m_selectionModeNotifier = notify(api, QStringLiteral("00kSceneRecallSafeMaster/kRecallSafeMode"), 0,
                                     SLOT(selectiveRecallSafeModeChanged(int)));
}

void RecallSafe::postInitialize(int)
{
    if (IMemAPI* api = memapi()) {
        module_init(api);
        if (m_notifiers.isEmpty()) {
            makeNotifiers(*api);
        } else {
            // Bound again, to another memory API: the notifiers and labels of
            // the first binding serve on. A notifier reports only a value
            // that differs from the last one, so what follows them is brought
            // up to date here.
            for (const auto& [notifier, index] : std::as_const(m_notifiers))
                if (notifier)
                    api->MAPI_assignServer(notifier, index);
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

void RecallSafe::slotPairModeChange()
{
    for (int row = 0; row < m_inputLabels.size(); ++row)
        m_inputLabels[row]->setText(getInputChannelNumberString(row));
}

void RecallSafe::updateInputGrid(int)
{
    input_safe_cGrid->clearBG();
    input_safe_cGrid->update();
}

void RecallSafe::updateOutputGrid(int)
{
    output_safe_cGrid->clearBG();
    output_safe_cGrid->update();
}

void RecallSafe::selectiveRecallSafeModeChanged(int mode)
{
    paste->setEnabled(mode == 0);
}

// ---------------------------------------------------------------------------
// Commands

void RecallSafe::setAllOnOff(const QList<COnOffButton*>& buttons, bool on)
{
    NSSafeSwitchCommands::setAllOnOff(memapi(), buttons, on);
}

// The grid's own command: one undo step, then the field's bit in every row
// outside the disabled cells.
void RecallSafe::setInputField(int field, bool on)
{
    input_safe_cGrid->setAllChannelsForField(field, on);
}

void RecallSafe::setOutputField(int field, bool on)
{
    output_safe_cGrid->setAllChannelsForField(field, on);
}

void RecallSafe::other_set_all_clicked() { setAllOnOff(m_otherSafeButtons, true); }
void RecallSafe::other_clr_all_clicked() { setAllOnOff(m_otherSafeButtons, false); }
// The port rows only: a channel row's switch shows the port that feeds it.
void RecallSafe::input_set_all_ha_safe_onoff_clicked() { setAllOnOff(m_haSafeButtonsPort, true); }
void RecallSafe::input_clr_all_ha_safe_onoff_clicked() { setAllOnOff(m_haSafeButtonsPort, false); }
void RecallSafe::input_set_all_ch_safe_onoff_clicked() { setAllOnOff(m_inputChSafeButtons, true); }
void RecallSafe::input_clr_all_ch_safe_onoff_clicked() { setAllOnOff(m_inputChSafeButtons, false); }
void RecallSafe::input_set_all_all_clicked() { setInputField(0, true); }
void RecallSafe::input_clr_all_all_clicked() { setInputField(0, false); }
void RecallSafe::input_set_all_att_clicked() { setInputField(1, true); }
void RecallSafe::input_clr_all_att_clicked() { setInputField(1, false); }
void RecallSafe::input_set_all_eq_clicked() { setInputField(2, true); }
void RecallSafe::input_clr_all_eq_clicked() { setInputField(2, false); }
void RecallSafe::input_set_all_gate_clicked() { setInputField(3, true); }
void RecallSafe::input_clr_all_gate_clicked() { setInputField(3, false); }
void RecallSafe::input_set_all_comp_clicked() { setInputField(4, true); }
void RecallSafe::input_clr_all_comp_clicked() { setInputField(4, false); }
void RecallSafe::input_set_all_delay_clicked() { setInputField(5, true); }
void RecallSafe::input_clr_all_delay_clicked() { setInputField(5, false); }
void RecallSafe::input_set_all_fader_clicked() { setInputField(6, true); }
void RecallSafe::input_clr_all_fader_clicked() { setInputField(6, false); }
void RecallSafe::input_set_all_on_clicked() { setInputField(7, true); }
void RecallSafe::input_clr_all_on_clicked() { setInputField(7, false); }
void RecallSafe::input_set_all_mixsend_clicked() { setInputField(8, true); }
void RecallSafe::input_clr_all_mixsend_clicked() { setInputField(8, false); }
void RecallSafe::output_set_all_ch_safe_onoff_clicked() { setAllOnOff(m_outputChSafeButtons, true); }
void RecallSafe::output_clr_all_ch_safe_onoff_clicked() { setAllOnOff(m_outputChSafeButtons, false); }
void RecallSafe::output_set_all_all_clicked() { setOutputField(0, true); }
void RecallSafe::output_clr_all_all_clicked() { setOutputField(0, false); }
void RecallSafe::output_set_all_eq_clicked() { setOutputField(1, true); }
void RecallSafe::output_clr_all_eq_clicked() { setOutputField(1, false); }
void RecallSafe::output_set_all_comp_clicked() { setOutputField(2, true); }
void RecallSafe::output_clr_all_comp_clicked() { setOutputField(2, false); }
void RecallSafe::output_set_all_delay_clicked() { setOutputField(3, true); }
void RecallSafe::output_clr_all_delay_clicked() { setOutputField(3, false); }
void RecallSafe::output_set_all_fader_clicked() { setOutputField(4, true); }
void RecallSafe::output_clr_all_fader_clicked() { setOutputField(4, false); }
void RecallSafe::output_set_all_on_clicked() { setOutputField(5, true); }
void RecallSafe::output_clr_all_on_clicked() { setOutputField(5, false); }
void RecallSafe::output_set_all_tomatrix_clicked() { setOutputField(6, true); }
void RecallSafe::output_clr_all_tomatrix_clicked() { setOutputField(6, false); }
void RecallSafe::output_set_all_chtomix_clicked() { setOutputField(7, true); }
void RecallSafe::output_clr_all_chtomix_clicked() { setOutputField(7, false); }

void RecallSafe::paste_clicked()
{
    NSRecallSafePaste::paste(memapi());
}

void RecallSafe::output_isolation_setup_clicked()
{
    RecallSafeAddOn* addOn = owner();
    IClientServices* services = addOn ? addOn->clientServices() : nullptr;
    if (!services)
        return;
    const QUuid editor = RecallSafeAddOn::guid.toUuid();
    QWidget* window = nullptr;
    if (services->CS_startWidget(&editor, 2, &window, 0, 0) != kOk || !window)
        return;
    if (auto* extensions = dynamic_cast<IEditorExtensions*>(window))
        extensions->EX_execute();
}

void RecallSafe::numActiveFxChanged(int)
{
    updateGeqButtonState();
    updateEffectButtonState();
}

void RecallSafe::updateGeqButtonState()
{
    IMemAPI* api = memapi();
    const int active = NSSafeSwitchCommands::activeEffectUnits(api);
    if (!api)
        return;
    for (int unit = kFirstSharedGeqUnit; unit < NSSafeSwitchCommands::kGeqUnits; ++unit) {
        COnOffButton* button = geqButton(unit);
        if (!button)
            continue;
        const bool available = NSSafeSwitchCommands::geqUnitAvailable(unit, active);
        if (available) {
            button->setNamedAddress(QString::asprintf("%02xkSetupRecallSafeGEQ/kRecallSafeOn", unit));
            api->MAPI_assignServer(button, unit);
        } else {
            button->setNamedAddress(QString());
        }
        button->setVisible(available);
    }
}

void RecallSafe::updateEffectButtonState()
{
    IMemAPI* api = memapi();
    const int active = NSSafeSwitchCommands::activeEffectUnits(api);
    if (!api)
        return;
    for (int unit = 0; unit < NSSafeSwitchCommands::kEffectUnits; ++unit) {
        COnOffButton* button = effectButton(unit);
        if (!button)
            continue;
        const bool used = NSSafeSwitchCommands::effectUnitActive(unit, active);
        if (used) {
            button->setNamedAddress(QString::asprintf("%02xkSetupRecallSafeEffect/kRecallSafeOn", unit));
            api->MAPI_assignServer(button, unit);
        } else {
            button->setNamedAddress(QString());
        }
        button->setVisible(used);
    }
}

COnOffButton* RecallSafe::geqButton(int i) const
{
    if (unsigned(i) >= unsigned(NSSafeSwitchCommands::kGeqUnits))
        return nullptr;
    return background->findChild<COnOffButton*>(QStringLiteral("geq_%1").arg(i + 1), Qt::FindDirectChildrenOnly);
}

COnOffButton* RecallSafe::effectButton(int i) const
{
    if (unsigned(i) >= unsigned(NSSafeSwitchCommands::kEffectUnits))
        return nullptr;
    return background->findChild<COnOffButton*>(QStringLiteral("eff_%1").arg(i + 1), Qt::FindDirectChildrenOnly);
}
