// The selected-channel window following its channel: the channel server,
// the notifiers, the reverse look-ups of the patch pop-ups and their
// confirmations, and the rebuild that runs once per burst of channel
// changes.

#include "plugins/chanedit/selectedchannel.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/tnameobserver.h"
#include "plugins/common/csearchablepopup.h"
#include "plugins/common/formbuilder.h"
#include "plugins/chanedit/formfamilies.h"
#include "plugins/common/patchconfirmations.h"

#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

#include <memory>

using SelectedChannelForm::formFont;
using SelectedChannelForm::kBigFontFamily;

namespace {

using namespace ChannelKind;

bool isInput(unsigned int kind)
{
    return (kind & kInputKinds) != 0;
}

// The server index of the channel server's address and of the notifiers
// resolved at once; -1 leaves a notifier to the window's next binding.
constexpr int kResolveNow = 0;
constexpr int kResolveLater = -1;

// Parameters the rebuild reads directly.
constexpr short kInputPan = 38;        // kPanMode, parameter 0
constexpr short kInputGate = 42;       // kInputFilterType, parameter 4
constexpr short kMeterSetup = 174;     // kMeterSetupInpPoint 0, kMeterSetupOutPoint 1
constexpr short kGateFilterType = 4;

// Display table 23: channel names, in the variant of the pair mode.
constexpr short kChannelNameTable = 23;

// Shared by the pair notifier in createNotifiers and the direct read in pairModeUpdate, so both
// follow the same per-kind pair parameter.
const char* const kPairAddress =
    "FEkInputPair/kPair;18FEkMixPair/kPair;08FEkMatrixPair/kPair;04FEkStereoPair/kPair";

// The reverse look-ups of the patch pop-ups, one rule a row: element, first
// parameter, names, channels per name, address template, offset.
struct SearchRule {
    int element;
    int firstParameter;
    int names;
    int perName;
    const char* nameTemplate;
    int offset;
};

// Each table feeds one CSearchablePopup in buildPatchSearch, row for row.
const SearchRule kDirectOutRules[] = {
    {128, 0, 16, 4, "kPatchInSlotOutSrc/kSlotOut%1", 37},
    {131, 0, 1, 6, "kPatchInD2trSrc/kD2trOut", 37},
};
const SearchRule kInsertOutInRules[] = {
    {127, 0, 1, 24, "kPatchInOMNIOutSrc/kPatchOut", 93},
    {128, 0, 16, 4, "kPatchInSlotOutSrc/kSlotOut%1", 93},
    {129, 0, 2, 8, "kPatchInEffectSrc/kEffectIn%1", 25},
    {130, 0, 1, 20, "kPatchInGEQSrc/kGEQIn", 1},
    {131, 0, 1, 6, "kPatchInD2trSrc/kD2trOut", 93},
};
// These are the sources of kInsertOutInRules with elements 135 to 139 in place of 127 to 131, and
// each offset is 8 lower (93 to 85, 25 to 17, 1 to -7).
const SearchRule kInsertOutOutRules[] = {
    {135, 0, 1, 24, "kPatchOutOMNIOutSrc/kPatchOut", 85},
    {136, 0, 16, 4, "kPatchOutSlotOutSrc/kSlotOut%1", 85},
    {137, 0, 2, 8, "kPatchOutEffectSrc/kEffectIn%1", 17},
    {138, 0, 1, 20, "kPatchOutGEQSrc/kGEQIn", -7},
    {139, 0, 1, 6, "kPatchOutD2trSrc/kD2trOut", 85},
};
const SearchRule kOutPatchRules[] = {
    {135, 0, 1, 24, "kPatchOutOMNIOutSrc/kPatchOut", -63},
    {136, 0, 16, 4, "kPatchOutSlotOutSrc/kSlotOut%1", -63},
    {137, 0, 2, 8, "kPatchOutEffectSrc/kEffectIn%1", -63},
    {139, 0, 1, 6, "kPatchOutD2trSrc/kD2trOut", -63},
};
// kOutPatchRules without the element 137 row, the effect inputs. This search serves the pop-up
// shown for matrices and stereo outputs.
const SearchRule kOutPatch2Rules[] = {
    {135, 0, 1, 24, "kPatchOutOMNIOutSrc/kPatchOut", -63},
    {136, 0, 16, 4, "kPatchOutSlotOutSrc/kSlotOut%1", -63},
    {139, 0, 1, 6, "kPatchOutD2trSrc/kD2trOut", -63},
};

// The array size is deduced, so every row of the table is appended. The last two arguments are
// always 0 here.
template <std::size_t N>
void appendRules(CSearchablePopup* search, const SearchRule (&rules)[N])
{
    for (const SearchRule& r : rules)
        search->appendSearchRule(r.element, r.firstParameter, r.names, r.perName,
                                 QString::fromLatin1(r.nameTemplate), r.offset, 0, 0);
}

CSearchablePopup* makeSearch(QObject* window, CPopup* popup)
{
    // Parented to the window, so Qt deletes each search along with it.
    auto* search = new CSearchablePopup(window);
    search->setPopup(popup, false);
    return search;
}

// Shows a channel name in the name label, in a smaller size of the label's
// font where the name would not fit ("MATRIX8" is wider than "CH 1").
void showName(QLabel* label, const QString& name)
{
    QFont font = formFont(label->font(), kBigFontFamily);
    // pixelSize() is -1 for a font set in points, so the actual pixel size comes from QFontInfo
    // instead.
    const int fullSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // Tries each size down to 7, and if even 7 is too wide the font stays at 7. A full size of 6
    // or less leaves the font's size unchanged. The 2 pixels are a margin inside the label's
    // width.
    for (int size = fullSize; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(name) <= label->width() - 2)
            break;
    }
    label->setFont(font);
    label->setText(name);
}

// The burst's rebuild, run on the GUI thread; a window deleted meanwhile
// arrives as null.
void deferredChannelChange(QObject* target)
{
    if (auto* window = qobject_cast<selectedChannel*>(target))
        window->perform_channelChange();
}

} // namespace

// Must run before postInitialize and createConfirmations, which dereference every search pointer
// set here. insertInSearch gets no rules.
void selectedChannel::buildPatchSearch()
{
    directOutSearch = makeSearch(this, faderDirectPopup);
    appendRules(directOutSearch, kDirectOutRules);
    insertOutInSearch = makeSearch(this, insertOutInPopup);
    insertOutOutSearch = makeSearch(this, insertOutOutPopup);
    insertInSearch = makeSearch(this, insertInPopup);

    // The insert-in list's effect outputs come in a different order than
    // their raw values.
    insertInPopup->setRemapParams(149, 159, 8, true);
    insertInPopup->setRemapParams(157, 149, 10, false);
    // Each rebuild of these lists calls back handle_popupListsCreated, which trims or regroups the
    // new list.
    for (CPopup* popup : {insertInPopup, faderDirectPopup, insertOutInPopup, insertOutOutPopup, csOutPatchPopup,
                          csOutPatch2Popup})
        connect(popup, SIGNAL(dynamicListCreated(CPopup*)), this, SLOT(handle_popupListsCreated(CPopup*)));

    appendRules(insertOutInSearch, kInsertOutInRules);
    appendRules(insertOutOutSearch, kInsertOutOutRules);
    outPatchSearch = makeSearch(this, csOutPatchPopup);
    appendRules(outPatchSearch, kOutPatchRules);
    outPatch2Search = makeSearch(this, csOutPatch2Popup);
    appendRules(outPatch2Search, kOutPatch2Rules);
}

// Nothing is set up without a memory API. The searches are connected before createConfirmations
// hands them to the confirmation actions, and the closing handle_channelChanged queues the first
// rebuild.
void selectedChannel::postInitialize(int)
{
    IMemAPI* api = memapi();
    if (!api)
        return;
    // The rebuild is posted to the GUI thread's dispatcher.
    CMarshallDispatcher::ensureInstance();

    auto* server = new CValueRangeProxy(this, "channelServer");
    // If Create yields nothing of type CValueRangeProxy, channelServer stays null and the wiring
    // below is skipped. Most later methods then return early.
    channelServer = qobject_cast<CValueRangeProxy*>(CSimpleNotifier::Create(
        *api, this, QStringLiteral("00kBackupKeySelect/kKeySelectSelCh"), kResolveNow,
        SLOT(handle_channelChanged(int)), server, nullptr));
    if (channelServer) {
        channelServer->setRange(0, 100);
        channelServer->setLoop(true);
        if (isLocked()) {
            // The window keeps its own channel and leaves the console's alone.
            channelServer->disableActiveMode();
            for (QWidget* control : {static_cast<QWidget*>(csLibraryButton), static_cast<QWidget*>(eqLibraryButton),
                                     static_cast<QWidget*>(compLibraryButton),
                                     static_cast<QWidget*>(gateLibraryButton), static_cast<QWidget*>(gateCue)})
                control->setEnabled(false);
        }
        // The server and the channel list each select the other. The previous and next buttons
        // step the server, whose notifier slot is handle_channelChanged.
        connect(channelServer, SIGNAL(valueChanged(int)), channelSelectPopup, SLOT(setSelection(int)));
        connect(channelSelectPopup, SIGNAL(selectionChanged(int)), channelServer, SLOT(setValue(int)));
        connect(ChannelPrev, SIGNAL(pressed()), channelServer, SLOT(decValue()));
        connect(ChannelNext, SIGNAL(pressed()), channelServer, SLOT(incValue()));
    }
    TNameObserver::CreateAndConnect(customname_display,
                                    QStringLiteral("FEkNameInputChannel/kNameShort;18FEkNameMixModule/kNameShort;"
                                                   "08FEkNameMatrixModule/kNameShort;04FEkNameStereoOutModule/"
                                                   "kNameShort"),
                                    false);
    createNotifiers(*api);
    for (CSearchablePopup* search :
         {directOutSearch, insertOutInSearch, insertOutOutSearch, insertInSearch, outPatchSearch, outPatch2Search}) {
        search->connectMemAPI(api);
        search->setChannelServer(channelServer);
    }
    createConfirmations(*api);

    // The pair-mode setting rebuilds the channel list, and pairModeUpdate then refreshes the name
    // label and the source lists.
    CSimpleNotifier::Create(*api, channelSelectPopup, QStringLiteral("00kSetupPairMode/kPairMode"), kResolveNow,
                            SLOT(forceDynamicListRecreation(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kSetupPairMode/kPairMode"), kResolveNow,
                            SLOT(pairModeUpdate()));
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupInpPoint"), kResolveNow,
                            SLOT(inputMeterModeChange(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupOutPoint"), kResolveNow,
                            SLOT(outputMeterModeChange(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkInputPan/kPanMode"), kResolveLater,
                            SLOT(slotInputPanModeChanged(int)));

    // The argument is unused; this queues the first rebuild like any other channel change.
    handle_channelChanged(-1);
}

// all builds the four-kind address, so all("Comp/kCompType") gives
// "FEkInputComp/kCompType;18FEkMixComp/kCompType;08FEkMatrixComp/kCompType;04FEkStereoComp/kCompType".
void selectedChannel::createNotifiers(IMemAPI& api)
{
    auto notify = [&](const QString& address, int position, const char* slot) {
        return CSimpleNotifier::Create(api, this, address, position, slot);
    };
    const auto all = [](const char* tail) {
        return QStringLiteral("FEkInput%1;18FEkMix%1;08FEkMatrix%1;04FEkStereo%1").arg(QLatin1String(tail));
    };
    notify(QStringLiteral("00kBackupKeySelect/kKeySelectEQUpper"), kResolveLater, SLOT(upperModeChanged(int)));
    notify(all("Comp/kCompType"), kResolveNow, SLOT(compModeChanged(int)));
    notify(QString::fromLatin1(kPairAddress), kResolveLater, SLOT(handle_pairModeChange(int)));
    eq4TypeNotifier = notify(all("EQ/kEQ4Type"), kResolveNow, SLOT(upperEQTypeChanged(int)));
    eq1TypeNotifier = notify(all("EQ/kEQ1Type"), kResolveNow, SLOT(lowerEQTypeChanged(int)));
    // Only the MIX and stereo parts of these addresses name a parameter. Band 5 reports to the
    // same slot as band 1, and band 8 to the same slot as band 4.
    eq5TypeNotifier = notify(QStringLiteral("FEkInputEQ;18FEkMixEQ/kEQ5Type;08FEkMatrixEQ;04FEkStereoEQ/kEQ5Type"),
                             kResolveNow, SLOT(lowerEQTypeChanged(int)));
    eq8TypeNotifier = notify(QStringLiteral("FEkInputEQ;18FEkMixEQ/kEQ8Type;08FEkMatrixEQ;04FEkStereoEQ/kEQ8Type"),
                             kResolveNow, SLOT(upperEQTypeChanged(int)));
    notify(QStringLiteral("00kSceneSurroundMode/kSurroundMode"), kResolveLater, SLOT(busModeChanged(int)));
    notify(QStringLiteral("00kSetupSurrBusGroup/kSurrBusGroup"), kResolveLater, SLOT(busModeChanged(int)));
    // Fixed channels: the channel in two upper-case hexadecimal digits.
    const auto fixed = [](int channel, const char* tail) {
        // fixed(10, tail) gives "0A" followed by tail, and fixed(5, tail) gives "05" followed by
        // tail.
        return QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper() + QLatin1String(tail);
    };
    // One notifier per bus for its fixed type and its pair state, and one per matrix pair. Their
    // slots ignore the value and recompute for the shown channel.
    for (int bus = 0; bus < 24; ++bus) {
        notify(fixed(bus, "kMixType/kMixTypeFix"), kResolveLater, SLOT(busModeChanged(int)));
        notify(fixed(bus, "kMixPair/kPair"), kResolveLater, SLOT(syncMixPairs()));
    }
    for (int matrix = 0; matrix < 8; ++matrix)
        notify(fixed(matrix, "kMatrixPair/kPair"), kResolveLater, SLOT(syncMixPairs()));
    notify(QStringLiteral("FEkInputGate/kGateOn"), kResolveLater, SLOT(handleGateMeterOnOff(int)));
    notify(all("Comp/kCompOn"), kResolveLater, SLOT(handleCompMeterOnOff(int)));
    connectDCA(&api);
    connectMute(&api);
}

// Needs the searches built by buildPatchSearch. The in-patch action gets its pop-up instead of a
// search, since no in-patch search exists.
void selectedChannel::createConfirmations(IMemAPI& api)
{
    using namespace NSPatchCommon;
    csOutPatchPopup->setUserConfirmAction(new OutPatchIConfirmUserAction(&api, this, outPatchSearch));
    csOutPatch2Popup->setUserConfirmAction(new OutPatchIConfirmUserAction(&api, this, outPatch2Search));
    csInPatchPopup->setUserConfirmAction(new InPatchIConfirmUserAction(&api, this, csInPatchPopup));
    faderDirectPopup->setUserConfirmAction(new DirectOutIConfirmUserAction(&api, this, directOutSearch));
    insertOutInPopup->setUserConfirmAction(new InsertOutIConfirmUserAction(&api, this, insertOutInSearch));
    insertOutOutPopup->setUserConfirmAction(new InsertOutIConfirmUserAction(&api, this, insertOutOutSearch));
    insertInPopup->setUserConfirmAction(new InsertInIConfirmUserAction(&api, this, insertInSearch));
}

// Coalesces a burst of changes into one rebuild: only the change that finds the counter at 0 posts
// an event. Three changes before the event runs leave the counter at 3 with one event posted, and
// perform_channelChange resets it to 0. The read here and that reset both happen while MAPI_lock
// is held.
void selectedChannel::handle_channelChanged(int)
{
    IMemAPI* api = memapi();
    if (!api)
        return;
    api->MAPI_lock(true);
    const int announced = pendingChannelChanges;
    pendingChannelChanges = announced + 1;
    if (announced == 0)
        CMarshallDispatcher::post(new TMarshallEvent(this, &deferredChannelChange));
    api->MAPI_lock(false);
}

// Order matters: pairModeUpdate runs first because its result drives the balance in
// showControlsForKind. The out-patch lists are remade before they are synced to the channel. The
// whole rebuild runs with the API lock held.
void selectedChannel::perform_channelChange()
{
    IMemAPI* api = memapi();
    if (!api || !channelServer)
        return;
    api->MAPI_lock(true);
    pendingChannelChanges = 0;
    const int c = shownChannel();
    cancelPopups();
    const bool paired = pairModeUpdate() != 0;
    const unsigned int k = setMask(unsigned(c));
    const bool input = isInput(k);

    showControlsForKind(k, c, paired);

    syncMixPairs();
    setMixDialEnabled(static_cast<unsigned short>(k));
    for (QWidget* dca : {dca_1, dca_2, dca_3, dca_4, dca_5, dca_6})
        dca->setVisible(input);
    stereoFader->setThumbImage(NS_Form::picture(k == kStereo ? "rx8c_slch_skb_red.png" : "rx8c_slch_skb.png"));
    stereoFader->updateErasePixmap(nullptr);
    stereoFader->update();
    // A pan mode is read only for inputs. A MIX bus passes 0, which picks the default fader image.
    if (input || k == kMix)
        slotInputPanModeChanged(input ? api->MAPI_getIndParam(kInputPan, 0, short(c), false, nullptr) : 0);
    compLinkGroupOut->setVisible(!input);
    compLinkGroup->setVisible(input);
    syncEQBand(k == kMix || k == kStereo);

    for (CSearchablePopup* search : {directOutSearch, insertOutInSearch, insertOutOutSearch})
        search->syncPopup(c);
    api->MAPI_assignServer(this, c);

    for (COnOffButton* button : {static_cast<COnOffButton*>(onof48v), static_cast<COnOffButton*>(insertOnof48v),
                                 static_cast<COnOffButton*>(haGainGangBtn)}) {
        button->updateErasePixmap(nullptr);
        button->update();
    }
    haGainEnabledChange(HADial->isEnabled());
    insertHaGainEnabledChange(insertHADial->isEnabled());
    syncIOLabel(input);
    csInPatchPopup->setVisible(input);
    csOutPatchPopup->setVisible(k == kMix);
    csOutPatch2Popup->setVisible(k == kMatrix || k == kStereo);
    syncPrePostPoint(static_cast<unsigned short>(k));

    eqLinkGroupOut->setVisible(!input);
    eqLinkGroup->setVisible(input);
    if (!input) {
        // MIX buses and stereo outputs show links 1 to 6 and hide 7 and 8; a matrix shows only
        // links 7 and 8.
        const bool sixLinks = k == kMix || k == kStereo;
        for (QWidget* link : {elink_1Out, elink_2Out, elink_3Out, elink_4Out, elink_5Out, elink_6Out})
            link->setVisible(sixLinks);
        for (QWidget* link : {elink_7Out, elink_8Out})
            link->setVisible(!sixLinks);
    }
    eqHPF->setVisible(!input);

    // The output-port lists are made again for the channel's kind (a matrix
    // or stereo output's list lacks the effect inputs); only the whole list
    // of the kind can show the channel's port.
    for (const auto& [search, popup] : {std::pair {outPatchSearch, csOutPatchPopup},
                                        std::pair {outPatch2Search, csOutPatch2Popup}}) {
        // Updates are blocked while the list is remade; the search then selects the channel's
        // entry in the new list.
        search->blockUpdates(true);
        popup->forceDynamicListRecreation(1);
        search->blockUpdates(false);
        search->syncPopup(c);
    }
    if (input)
        filterModeChanged(api->MAPI_getIndParam(kInputGate, kGateFilterType, short(c), false, nullptr));
    if (input)
        inputMeterModeChange(api->MAPI_getIndParam(kMeterSetup, 0, 0, false, nullptr));
    else
        outputMeterModeChange(api->MAPI_getIndParam(kMeterSetup, 1, 0, false, nullptr));
    slotHaDisplay(HADial->value());
    api->MAPI_lock(false);
}

// Only kInput and kStereoIn have a direct out, and inputs and MIX buses are panned. A return keeps
// its insert group disabled and its insert, delay and comp widgets hidden.
void selectedChannel::showControlsForKind(unsigned int k, int c, bool paired)
{
    const bool input = isInput(k);
    const bool direct = k == kInput || k == kStereoIn;
    const bool panned = input || k == kMix;

    phaseOnOff->setEnabled(input);
    for (QWidget* w : {static_cast<QWidget*>(phaseLabel), static_cast<QWidget*>(hpfGroup),
                       static_cast<QWidget*>(hpfLabel)})
        w->setVisible(input);
    faderVari->setEnabled(input);
    faderFixed->setEnabled(input);
    directOutPortText->setVisible(direct);
    directOutPointText->setVisible(direct);
    for (QWidget* w : {static_cast<QWidget*>(followPanText), static_cast<QWidget*>(attGroup), upperSendGroup,
                       static_cast<QWidget*>(HAGroup), static_cast<QWidget*>(haGainLabel)})
        w->setVisible(input);
    gateGroup->setVisible(direct);
    faderDirect->setEnabled(direct);
    directText->setVisible(direct);
    panModeText->setVisible(input);
    faderDirectPopup->setEnabled(direct);
    directOutPointPopup->setEnabled(direct);
    // The port pop-up has no address whose binding would hide it: it is
    // there where the channel has a direct out at all, as the switch and the
    // point pop-up are by their bindings.
    faderDirectPopup->setVisible(input);
    inputPanModePopup->setEnabled(input);
    insertGroup->setEnabled(k != kReturn);
    for (QWidget* w : {static_cast<QWidget*>(insertText), static_cast<QWidget*>(delayGroup),
                       static_cast<QWidget*>(compGroup), static_cast<QWidget*>(insertHaGainLabel),
                       static_cast<QWidget*>(insertOutPortText), static_cast<QWidget*>(insertInPortText),
                       static_cast<QWidget*>(insertPointText)})
        w->setHidden(k == kReturn);
    faderToStereo->setEnabled(panned);
    toStereoText->setVisible(panned);
    faderLCR->setEnabled(panned);
    csrEdit->setVisible(panned);
    csrText->setVisible(panned);
    setPan(panned);
    faderPre->setEnabled(k == kMix);

    insertPosPopup->setLabels(input ? QStringLiteral("PRE EQ;POST EQ;PRE DELAY;POST FADER")
                                    : QStringLiteral("PRE EQ;POST EQ;PRE FADER;POST ON"));
    NS_Form::setTextColour(ch_label, input ? QColor(165, 207, 211) : QColor(255, 150, 0));
    NS_Form::setTextColour(customname_display, input ? QColor(0, 255, 0) : QColor(255, 165, 165));

    // The balance of a pair sits on the pair's second channel.
    const char* balance = nullptr;
    int first = 0;
    if (k == kMix) {
        balance = "kMixBalance/kBalance";
        first = 64;
    } else if (k == kMatrix) {
        balance = "kMatrixBalance/kBalance";
        first = 88;
    } else if (k == kStereo) {
        balance = "kStereoBalance/kBalance";
        first = 96;
    }
    if (balance) {
        // Rounds the offset within the kind down to its pair and takes the second channel. A MIX
        // bus at c = 69 gives (5 / 2) * 2 + 1 = 5, so "05kMixBalance/kBalance", and c = 68 gives
        // the same. A matrix at 88 gives "01kMatrixBalance/kBalance".
        const int second = ((c - first) / 2) * 2 + 1;
        faderBalance->setNamedAddress(QStringLiteral("%1").arg(second, 2, 16, QLatin1Char('0'))
                                      + QLatin1String(balance));
    }
    setBalance(k == kStereo || ((k == kMix || k == kMatrix) && paired));

    // Channel 98 binds mono to "02kStereoMono/kMonoOn" and 99 to "03kStereoMono/kMonoOn"; other
    // stereo channels hide the group.
    if (k == kStereo && c >= 98) {
        monoOn->setNamedAddress(c == 98 ? tr("02kStereoMono/kMonoOn") : tr("03kStereoMono/kMonoOn"));
        monoOnGroup->setVisible(true);
    } else {
        monoOnGroup->setVisible(false);
    }

    eqUpper->setEnabled(k == kMix || k == kStereo);
    eqLower->setEnabled(k == kMix || k == kStereo);
    msdecodeGroup->setVisible(direct);
    lowerSendGroup->setHidden(k == kMatrix);
    // 0 for inputs, 1 for MIX buses and 2 for stereo outputs; a matrix hides the label.
    matrixLabel->setValue(input ? 0 : k == kMix ? 1 : 2);
    matrixLabel->setHidden(k == kMatrix);
    mixPointGroup->setHidden(k != kMix && k != kStereo);
}

// Reads through temporary notifiers rather than bound widgets. The setup pair mode picks the name
// table's variant and the source lists. The return is 1 only when the channel's pair value is
// exactly 1.
int selectedChannel::pairModeUpdate()
{
    IMemAPI* api = memapi();
    if (!api || !channelServer)
        return 0;
    const int c = shownChannel();
    const auto readValue = [api](const QString& address, int channel) {
        CSimpleNotifier notifier;
        notifier.setNamedAddress(address);
        api->MAPI_assignServerChannel(&notifier, channel);
        return notifier.getValue();
    };
    const int pairMode = readValue(QStringLiteral("00kSetupPairMode/kPairMode"), 0);
    QString name;
    api->MAPI_getDisplayStringForValue(0, kChannelNameTable, &name, nullptr, c, pairMode != 0, 0, 0);
    showName(ch_label, name);
    const bool paired = readValue(QString::fromLatin1(kPairAddress), c) == 1;
    pair_button->setChecked(paired);
    for (CPopup* popup : {gateSourcePopup, compKeyInPopup}) {
        setSourcePopup(popup, unsigned(c), pairMode != 0);
        popup->setSelectText(popup->currentSelection(), false);
    }
    return paired ? 1 : 0;
}

// Six fixed entries come first, then the channel's group. For c = 13 unpaired this adds CH9 to
// CH16; paired, 4 * (13 / 8) = 4, so CH5 to CH8 each followed by CH29 to CH32. c = 70 lists MIX1
// to MIX12 and c = 80 lists MIX13 to MIX24. Channels 88 to 99 share one matrix and stereo list,
// and any channel above 99 gets only the six fixed entries.
void selectedChannel::setSourcePopup(CPopup* popup, unsigned int c, bool pairMode)
{
    if (!popup)
        return;
    QString labels = QStringLiteral("SELF PRE EQ;SELF POST EQ;MIX21;MIX22;MIX23;MIX24");
    const auto add = [&labels](const QString& entry) { labels += QLatin1Char(';') + entry; };
    if (c <= 47 && !pairMode) {
        for (unsigned i = 0; i < 8; ++i)
            add(QStringLiteral("CH%1 POST EQ").arg(c / 8 * 8 + i + 1));
    } else if (c <= 47) {
        for (unsigned i = 0; i < 4; ++i) {
            add(QStringLiteral("CH%1 POST EQ").arg(4 * (c / 8) + i + 1));
            add(QStringLiteral("CH%1 POST EQ").arg(4 * (c / 8) + i + 25));
        }
    } else if (c <= 63) {
        for (int i = 1; i <= 4; ++i) {
            add(QStringLiteral("STIN%1L POST EQ").arg(i));
            add(QStringLiteral("STIN%1R POST EQ").arg(i));
        }
    } else if (c <= 87) {
        for (unsigned i = 0; i < 12; ++i)
            add(QStringLiteral("MIX%1 POST EQ").arg(12 * ((c - 64) / 12) + i + 1));
    } else if (c <= 99) {
        for (int i = 1; i <= 8; ++i)
            add(QStringLiteral("MTRX%1 POST EQ").arg(i));
        for (const char* stereo : {"ST AL POST EQ", "ST AR POST EQ", "ST BL POST EQ", "ST BR POST EQ"})
            add(QString::fromLatin1(stereo));
    }
    popup->setLabels(labels);
}

void selectedChannel::cancelPopups()
{
    // Cancels every CPopup descendant of the window, not only the patch pop-ups.
    for (CPopup* popup : findChildren<CPopup*>())
        popup->cancel();
}

// The proxy is disconnected before its address changes, then assigned to the shown channel before
// process runs. Without an API, it keeps the new address but is not assigned to a channel.
void selectedChannel::setConnection(TMemProxy& proxy, const QString& address)
{
    proxy.disconnectMemAPI();
    proxy.setNamedAddress(address);
    if (IMemAPI* api = memapi())
        api->MAPI_assignServerChannel(&proxy, shownChannel());
    proxy.process(nullptr, 0, 0);
}

void selectedChannel::handle_popupListsCreated(CPopup* popup)
{
    if (!popup)
        return;
    // This runs after each rebuild of a list, so a MIX bus gets the whole output list back once
    // the list is remade.
    if (popup == csOutPatchPopup || popup == csOutPatch2Popup) {
        // Matrices and stereo outputs feed no effect input.
        if (channelServer && (setMask(unsigned(shownChannel())) & (kMatrix | kStereo)))
            popup->removeMenuRange(89, 104);
    } else if (popup == insertOutInPopup || popup == insertOutOutPopup) {
        popup->setGroupOverride(tr("1;24;64;16;16;4;6"));
    } else if (popup == insertInPopup) {
        popup->setGroupOverride(tr("1;48;8;64;16;16;4;6;4"));
    }
}

void selectedChannel::syncIOLabel(bool input)
{
    io_patchLabel->setValue(input ? 0 : 1);
    insertOutInPopup->setVisible(input);
    insertOutOutPopup->setHidden(input);
    // Two ranges of the input patch list that a channel cannot take. Both
    // are removed on every rebuild; a repeat finds nothing left to remove.
    csInPatchPopup->removeMenuRange(159, 166);
    csInPatchPopup->removeMenuRange(137, 148);
}

// Only inputs and MIX buses set preEq, pointPreFader, prePostOn and postPoint. Other kinds hide
// mixPrePostPoint and leave those four as the last input or MIX rebuild set them.
void selectedChannel::syncPrePostPoint(unsigned short k)
{
    if (isInput(k)) {
        mixPrePostPoint->setVisible(true);
        mixPrePostPoint->setValue(0);
        preEq->setVisible(true);
        pointPreFader->setVisible(true);
        prePostOn->setVisible(false);
        postPoint->setVisible(false);
    } else if (k == kMix) {
        mixPrePostPoint->setVisible(true);
        mixPrePostPoint->setValue(1);
        prePostOn->setVisible(true);
        postPoint->setVisible(true);
        preEq->setVisible(false);
        pointPreFader->setVisible(false);
    } else {
        mixPrePostPoint->setVisible(false);
    }
}
