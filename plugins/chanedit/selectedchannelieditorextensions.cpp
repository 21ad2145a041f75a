/*
 * Couples the selected-channel form to the host's editor-window protocol. The host calls
 * EX_postInitialize, which runs the base first and then hooks each insert pop-up's aboutToShow to
 * a filter that enables items by the number of effects in use. onPostInitialize then starts the
 * form on channel 0. A locked window saves and restores its channel through ppd_save and ppd_load.
 * A pair click flows through undoToggle, doPairingDialog (the host opens the dialog, the
 * properties are set, and it runs modally) and endClick.
 */
#include "plugins/chanedit/selectedchannelieditorextensions.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/imemapixtnd.h"
#include "platform/host/editorids.h"
#include "plugins/chanedit/selectedchanneladdon.h"
#include "plugins/common/libhelper.h"

#include <QPointer>
#include <QVariant>

// Index i stands for effect unit i + 1, and index 8 holds -1, so the filter loops that run up to
// index 8 read only the terminator there. Pair items step by two because each stereo unit has two
// items.
const selectedChannelIEditorExtensions::InsertItems selectedChannelIEditorExtensions::kInsertInPairs = {
    121, 123, 125, 127, 129, 131, 133, 135, -1};
const selectedChannelIEditorExtensions::InsertItems selectedChannelIEditorExtensions::kInsertInSingles = {
    149, 150, 151, 152, 153, 154, 155, 156, -1};
const selectedChannelIEditorExtensions::InsertItems selectedChannelIEditorExtensions::kInsertOutPairs = {
    89, 91, 93, 95, 97, 99, 101, 103, -1};
const selectedChannelIEditorExtensions::InsertItems selectedChannelIEditorExtensions::kInsertOutSingles = {
    117, 118, 119, 120, 121, 122, 123, 124, -1};

namespace {

// The channel kinds that pair and that send to the matrices.
constexpr unsigned int kInputSide = ChannelKind::kInputKinds;
// Stereo channels are left out, so the plain pair button opens no dialog for them.
constexpr unsigned int kPairableKinds = ChannelKind::kInput | ChannelKind::kMix | ChannelKind::kMatrix;
constexpr unsigned int kMatrixSenders = ChannelKind::kMix | ChannelKind::kStereo;

// The number of effect units in use: kNumActiveFx (element 117) parameter 0.
constexpr short kNumActiveFx = 117;
constexpr int kMaxEffects = 8;

constexpr int kPairingDialogSubId = 2;

// The pairing dialog runs modally inside the pair button's click and may be
// answered before the button's tracking look would end on its own; a press
// during that look is not taken. The click is over once the dialog is: the
// look ends with it, so that the button takes its next press.
void endClick(const QPointer<COnOffButton>& button)
{
    // The QPointer is null when the button was destroyed while the modal dialog ran; nothing is
    // touched then.
    if (!button)
        return;
    button->setClicked(false);
    button->updateErasePixmap();
    button->update();
}

} // namespace

selectedChannelIEditorExtensions::selectedChannelIEditorExtensions(bool locked, IGenericEditorPluginInterface* addon,
                                                                   QWidget* parent, const char* name,
                                                                   Qt::WindowFlags fl)
    : selectedChannel(parent, name, fl)
    , CEditorWindowExtensions(this, addon)
    , m_locked(locked)
{
    if (m_locked)
        setWindowTitle(QStringLiteral("%1 [Locked]").arg(windowTitle()));
}

selectedChannelIEditorExtensions::~selectedChannelIEditorExtensions() = default;

IMemAPI* selectedChannelIEditorExtensions::memapi() const
{
    return boundMemApi();
}

bool selectedChannelIEditorExtensions::isLocked() const
{
    return m_locked;
}

HResult selectedChannelIEditorExtensions::EX_postInitialize(IMemAPI* api)
{
    // EX_postInitialize can be called more than once, and Qt::UniqueConnection keeps each pop-up
    // from being filtered twice per show.
    const HResult result = CEditorWindowExtensions::EX_postInitialize(api);
    connect(insertInPopup, SIGNAL(aboutToShow()), this, SLOT(slotAboutToShowInsertInPopup()), Qt::UniqueConnection);
    connect(insertOutInPopup, SIGNAL(aboutToShow()), this, SLOT(slotAboutToShowInsertOutInPopup()),
            Qt::UniqueConnection);
    connect(insertOutOutPopup, SIGNAL(aboutToShow()), this, SLOT(slotAboutToShowInsertOutOutPopup()),
            Qt::UniqueConnection);
    return result;
}

void selectedChannelIEditorExtensions::onPostInitialize(IMemAPI&)
{
    postInitialize(0);
}

HResult selectedChannelIEditorExtensions::ppd_save(QVariant* state)
{
    // Without a lock, a channel server or a state object, the state is left untouched and the call
    // still reports kOk.
    if (m_locked && channelServer && state)
        *state = QVariant(shownChannel());
    return kOk;
}

HResult selectedChannelIEditorExtensions::ppd_load(const QVariant* state)
{
    if (!m_locked || !channelServer || !state)
        return kOk;
    // A stored value that does not convert gives 0 from toInt, so the window shows channel 0;
    // negative values leave the current channel.
    const int stored = state->toInt();
    if (stored >= 0)
        channelServer->setValue(stored);
    return kOk;
}

int selectedChannelIEditorExtensions::channel() const
{
    return shownChannel();
}

void selectedChannelIEditorExtensions::setchannel(int n)
{
    if (channelServer)
        channelServer->setValue(n);
}

void selectedChannelIEditorExtensions::setChLibHelper(NSLibraryCommon::libHelper* helper)
{
    chLibHelper = helper;
    // The helper passes itself in aboutToShowPage, and showLib tells the two helpers apart by
    // comparing that pointer.
    if (helper)
        connect(helper, SIGNAL(aboutToShowPage(QObject*)), this, SLOT(showLib(QObject*)));
}

void selectedChannelIEditorExtensions::setEqLibHelper(NSLibraryCommon::libHelper* helper)
{
    eqLibHelper = helper;
    if (helper)
        connect(helper, SIGNAL(aboutToShowPage(QObject*)), this, SLOT(showLib(QObject*)));
}

void selectedChannelIEditorExtensions::showLib(QObject* helper)
{
    if (!channelServer || !helper)
        return;
    const bool inputSide = (setMask(unsigned(channel())) & kInputSide) != 0;
    if (helper == chLibHelper) {
        chLibHelper->kind = static_cast<unsigned char>(inputSide ? LibraryPage::InputChannel : LibraryPage::OutputChannel);
    } else if (helper == eqLibHelper) {
        // For an output channel, MAPI_setOutEQLibPEQ(false) is called on the extended interface
        // before the EQ page is chosen; without that interface the step is skipped and the page is
        // still set.
        if (!inputSide) {
            if (IMemAPI* api = memapi())
                if (IMemAPIxtnd* extended = api->MAPI_xtndInterface(nullptr))
                    extended->MAPI_setOutEQLibPEQ(false);
        }
        eqLibHelper->kind = static_cast<unsigned char>(inputSide ? LibraryPage::InputEQ : LibraryPage::OutputEQ);
    }
}

void selectedChannelIEditorExtensions::updateInsertPatchMenuItem(CPopup* popup, const InsertItems& pairs,
                                                                 const InsertItems& singles)
{
    IMemAPI* api = memapi();
    if (!api || !popup)
        return;
    const int effects = api->MAPI_getIndParam(kNumActiveFx, 0, 0, false, nullptr);
    // The unsigned compare rejects both a negative count and one above 8, since -1 becomes a very
    // large unsigned value.
    if (unsigned(effects) > unsigned(kMaxEffects))
        return;
    // Every item comes back first, so that items return when effects are
    // added; then the effects not in use go.
    for (int i = 0; i < kMaxEffects; ++i) {
        if (pairs[i] != -1)
            popup->setItemEnabled(pairs[i], true, 2, false);
        if (singles[i] != -1)
            popup->setItemEnabled(singles[i], true, 1, false);
    }
    // With 3 effects, pair indices 3 to 8 are disabled, which are units 4 to 8 plus the
    // terminator. With 0 effects every pair goes; with 8 effects none does.
    for (int i = effects; i <= kMaxEffects; ++i)
        if (pairs[i] != -1)
            popup->setItemEnabled(pairs[i], false, 2, false);
    // With 3 effects, single indices 5 to 8 are disabled: the last three items and the terminator.
    // With 0 effects no single goes; with 8 effects every single does.
    for (int i = kMaxEffects - effects; i <= kMaxEffects; ++i)
        if (singles[i] != -1)
            popup->setItemEnabled(singles[i], false, 1, false);
}

void selectedChannelIEditorExtensions::slotAboutToShowInsertInPopup()
{
    updateInsertPatchMenuItem(insertInPopup, kInsertInPairs, kInsertInSingles);
}

void selectedChannelIEditorExtensions::slotAboutToShowInsertOutInPopup()
{
    updateInsertPatchMenuItem(insertOutInPopup, kInsertOutPairs, kInsertOutSingles);
}

void selectedChannelIEditorExtensions::slotAboutToShowInsertOutOutPopup()
{
    updateInsertPatchMenuItem(insertOutOutPopup, kInsertOutPairs, kInsertOutSingles);
}

void selectedChannelIEditorExtensions::undoToggle(QObject* object)
{
    // A sender that is not a COnOffButton is left as it is.
    if (auto* button = qobject_cast<COnOffButton*>(object))
        button->setChecked(!button->isChecked());
}

void selectedChannelIEditorExtensions::invokePairingDialog()
{
    // The toggle is undone before the kind check, so a stereo channel's button still goes back to
    // its shown state.
    undoToggle(pair_button);
    const int shown = channel();
    if ((setMask(unsigned(shown)) & kPairableKinds) == 0)
        return;
    const QPointer<COnOffButton> button(pair_button);
    doPairingDialog({{"pairAddress", QStringLiteral("FEkInputPair/kPair;18FEkMixPair/kPair;08FEkMatrixPair/kPair;"
                                                    "04FEkStereoPair/kPair")},
                     {"channel", shown}});
    endClick(button);
}

void selectedChannelIEditorExtensions::invokeNumberedPairingDialog()
{
    QObject* button = sender();
    undoToggle(button);
    // A negative value means the sender is not a numbered pair button; its toggle is already
    // undone and no dialog opens.
    const int send = pairButton2Channel(button);
    if (send < 0)
        return;
    const unsigned int kind = setMask(unsigned(channel()));
    QList<QPair<const char*, QVariant>> properties;
    // An input-side channel pairs mix buses with name offset 64, and a mix or stereo channel pairs
    // matrix buses with offset 88. A matrix channel matches neither branch and passes only the
    // channel number.
    if (kind & kInputSide) {
        properties = {{"pairAddress", QStringLiteral("FEkMixPair/kPair")}, {"chNameTableOffs", 64}};
    } else if (kind & kMatrixSenders) {
        properties = {{"pairAddress", QStringLiteral("FEkMatrixPair/kPair")}, {"chNameTableOffs", 88}};
    }
    properties.append({"channel", send});
    const QPointer<COnOffButton> clicked(qobject_cast<COnOffButton*>(button));
    doPairingDialog(properties);
    endClick(clicked);
}

void selectedChannelIEditorExtensions::doPairingDialog(const QList<QPair<const char*, QVariant>>& properties)
{
    auto* owner = dynamic_cast<selectedChannelAddOn*>(addOn());
    if (!owner || !owner->clientServices())
        return;
    QWidget* opened = nullptr;
    // A failed start, or a widget that is gone or lacks IEditorExtensions, ends the call without a
    // dialog.
    if (owner->clientServices()->CS_startWidget(&pairingDialogEditorGuid, kPairingDialogSubId, &opened, 0, 0) != kOk)
        return;
    const QPointer<QWidget> dialog(opened);
    if (!dialog)
        return;
    auto* extensions = dynamic_cast<IEditorExtensions*>(dialog.data());
    if (!extensions)
        return;
    // Every property is set before EX_execute, so the dialog reads them when it starts; a later
    // duplicate name overwrites an earlier one.
    for (const auto& [name, value] : properties)
        dialog->setProperty(name, value);
    // The dialog runs modally and writes the pair itself.
    extensions->EX_execute();
}
