/*
 * Decides whether a patch change chosen in a pop-up may go ahead, asking the user when the host
 * preferences call for it. CPatchConfirmation::CUA_accept runs the same steps for every kind: read
 * the two preferences, name the channel and both values, find the source already feeding the
 * requested port, apply the kind's takeover rule and ask. The searchable kinds differ only in a
 * TKind record, whose port-list column in kPortKinds locates the ports among the pop-up's values,
 * and portFeed reads which source feeds such a port. The input-patch kind reads the channel's own
 * current patch instead.
 */
#include "plugins/common/patchconfirmations.h"

#include "mixwidgets/controls/questionbox.h"
#include "platform/host/hostinterfaces.h"

#include <QWidget>

#include <iterator>

namespace NSPatchCommon {

const QString extraChannels[7] = {
    QStringLiteral("MONITOR L"), QStringLiteral("MONITOR R"), QStringLiteral("MONITOR C"), QStringLiteral("OSC"),
    QStringLiteral("TALKBACK"),  QStringLiteral("CUE L"),     QStringLiteral("CUE R"),
};

// Null-terminated query list whose element and parameter stay -1 until MAPI_translateSymbolicNames
// fills them in; takesOver reads entry 0.
IMemAPI::TSymbolQuery InPatchIConfirmUserAction::patch_symbols[2] = {
    {"kPatchInInput/kPatchIn", -1, -1},
    {nullptr, -1, -1},
};

namespace {

constexpr int kChannelNameTable = 23;
constexpr int kFirstExtraChannel = 100;

// The ports whose feeding source a patch change may take over (in the order
// of EPatchPort), and where each kind of port lies in the value lists of the
// guarded pop-ups. Port i of a kind is the parameter i % paramsPerChannel of
// channel i / paramsPerChannel of its source elements; the input-side
// element is read first, the output-side one when that holds no source. 0 in
// a list column: the list has no such ports.
struct TPortKind {
    short inElement;
    short outElement;
    int paramsPerChannel;
    // The number of ports of the kind, bounding both portFeed's index and the range a list value
    // must fall in.
    int count;
    int nameTable; // names the feeding source
    int first[4];  // first value in each list, by CSearchablePatchConfirmation::EPortList
};

// Rows are indexed by EPatchPort. A list value v belongs to a row when first <= v < first + count:
// in the insert-out list, value 110 lies in the GEQ row (105 to 124) as port 5.
constexpr TPortKind kPortKinds[] = {
    // OMNI outputs 1..24: kPatchInOMNIOutSrc, kPatchOutOMNIOutSrc
    {127, 135, 1, 24, 17, {1, 0, 1, 0}},
    // slot s output o (S1-1 .. S4-16): kPatchInSlotOutSrc, kPatchOutSlotOutSrc
    {128, 136, 16, 64, 17, {25, 1, 25, 0}},
    // effect unit u input i (FX1L .. FX8R): kPatchInEffectSrc, kPatchOutEffectSrc
    {129, 137, 2, 16, 16, {89, 0, 89, 0}},
    // GEQ g (inputs in the insert-out list, outputs in the insert-in list):
    // kPatchInGEQSrc, kPatchOutGEQSrc
    {130, 138, 1, 20, 18, {0, 0, 105, 137}},
    // two-track digital outputs 1L .. 3R: kPatchInD2trSrc, kPatchOutD2trSrc
    {131, 139, 1, 6, 17, {105, 65, 125, 0}},
};
static_assert(std::size(kPortKinds) == static_cast<std::size_t>(EPatchPort::D2trOut) + 1,
              "one row per port kind, in the order of EPatchPort");

bool preference(IPrefsQuery& prefs, int id)
{
    return prefs.PQ_value(id).toBool();
}

QString tableTextOf(IMemAPI& api, int channel, int table, int value)
{
    QString text;
    api.MAPI_getDisplayStringForValue(static_cast<short>(channel), table, &text, nullptr, value, 0, 0, 0);
    return text;
}

} // namespace

TPortFeed portFeed(IMemAPI* api, EPatchPort port, int index, int textChannel)
{
    const TPortKind& kind = kPortKinds[static_cast<int>(port)];
    if (!api || index < 0 || index >= kind.count)
        return {};
    // Ports split into channel and parameter: effect-input port 3, two to a channel, is parameter
    // 1 of channel 1; slot-output port 20, sixteen to a channel, is parameter 4 of channel 1.
    const auto parameter = static_cast<short>(index % kind.paramsPerChannel);
    const auto portChannel = static_cast<short>(index / kind.paramsPerChannel);
    TPortFeed feed;
    feed.source = api->MAPI_getIndParam(kind.inElement, parameter, portChannel, false, nullptr);
    // Source 0 on the input side means none, so the output-side element is tried; if both are 0
    // the feed keeps source 0 but still gets the table's text for 0.
    if (feed.source == 0)
        feed.source = api->MAPI_getIndParam(kind.outElement, parameter, portChannel, false, nullptr);
    feed.name = tableTextOf(*api, textChannel, kind.nameTable, feed.source);
    return feed;
}

// ---------------------------------------------------------------- frame

CPatchConfirmation::CPatchConfirmation(IMemAPI* api, QWidget* parent)
    : QObject(parent)
    , m_api(api)
{
}

int CPatchConfirmation::CUA_accept(QWidget*, int current, int requested)
{
    // Without a memory API or a preference store every change goes ahead unasked.
    IPrefsQuery* prefs = m_api ? m_api->MAPI_prefs() : nullptr;
    if (!prefs)
        return kOk;
    const bool askAlways = preference(*prefs, Pref::ConfirmPatchChange);
    const bool askTakeover = preference(*prefs, Pref::ConfirmPatchTakeover);
    if (!askAlways && !askTakeover)
        return kOk;

    const int ch = static_cast<short>(channel());
    TNames names;
    names.channel = channelName(ch);
    names.current = tableText(ch, valueTable(), current);
    names.requested = tableText(ch, valueTable(), requested);
    // The partner is looked up before the takeover test because the rule needs its source; with
    // askAlways set the test is skipped and every change asks.
    const TPartner fed = partner(requested);
    if (!askAlways && !takesOver(current, requested, fed.source, ch))
        return kOk;
    const QString text = message(names, fed, requested);
    auto* parentWidget = qobject_cast<QWidget*>(parent());
    // The question's parent is the object's parent, not the widget argument; the close signal is
    // passed only while m_closer, a QPointer that empties when its object is deleted, still holds
    // the closer.
    const bool yes = NS_Utilities::askQuestionClosedBy(parentWidget, tr("Confirmation"), text, m_closer.data(),
                                                       m_closer ? m_closeSignal.constData() : nullptr);
    return yes ? kOk : kFailure;
}

void CPatchConfirmation::closeOn(QObject* closer, const char* signal)
{
    m_closer = closer;
    m_closeSignal = signal ? QByteArray(signal) : QByteArray();
}

QString CPatchConfirmation::tableText(int ch, int table, int value) const
{
    return m_api ? tableTextOf(*m_api, ch, table, value) : QString();
}

QString CPatchConfirmation::channelName(int ch) const
{
    return tableText(ch, kChannelNameTable, ch);
}

CPatchConfirmation::TPartner CPatchConfirmation::partner(int) const
{
    return {};
}

bool CPatchConfirmation::takesOver(int current, int, int partner, int) const
{
    // Current 3 counts as a takeover whatever the partner; current 0 only when the requested port
    // already has a source; a negative current never does.
    return current > 0 || (current == 0 && partner > 0);
}

// ---------------------------------------------------------------- between a channel and a port

namespace {

using TKind = CSearchablePatchConfirmation::TKind;

// The questions keep their own wording: "Change patch?" against "Change
// Patch?", and the insert-in sentence without its full stop.
const TKind kOutputPatch {
    25, CSearchablePatchConfirmation::eOutputPatch,
    "Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5.\n\nYes to cancel the current %6 output patches.",
    "Change patch?\n[%1] : %2 -> %3\n\nYes to cancel the current %4 output patches."};
// Direct out: values of table 24, and in its column only slot outputs (from 1) and two-track
// outputs (from 65) appear.
const TKind kDirectOut {
    24, CSearchablePatchConfirmation::eDirectOut,
    "Change patch?\n[DIR %1] : %2 -> %3\n\n%4 is already patched to %5.\n\nYes to cancel the current DIR %6 patches.",
    "Change patch?\n[DIR %1] : %2 -> %3\n\nYes to cancel the current DIR %4 patches."};
const TKind kInsertOut {
    14, CSearchablePatchConfirmation::eInsertOut,
    "Change patch?\n[INS %1] : %2 -> %3\n\n%4 is already patched to %5.\n\nYes to cancel the current INS %6 patches.",
    "Change patch?\n[INS %1] : %2 -> %3\n\nYes to cancel the current INS %4 patches."};
// Insert in: only the GEQ row has a column here, from 137, so only a graphic EQ's output finds a
// partner.
const TKind kInsertIn {151, CSearchablePatchConfirmation::eInsertIn,
                       "Change Patch?\n[INS %1] : %2 -> %3\n\n%4 Already Patched to %5",
                       "Change Patch?\n[INS %1] : %2 -> %3"};

} // namespace

// m_kind is a reference, so its TKind must outlive the object; the four kinds above are namespace
// constants.
CSearchablePatchConfirmation::CSearchablePatchConfirmation(IMemAPI* api, QWidget* parent, CSearchablePopup* popup,
                                                           const TKind& kind)
    : CPatchConfirmation(api, parent)
    , m_popup(popup)
    , m_kind(kind)
{
}

int CSearchablePatchConfirmation::channel() const
{
    return m_popup ? m_popup->currentChannel() : -1;
}

CPatchConfirmation::TPartner CSearchablePatchConfirmation::partner(int requested) const
{
    IMemAPI* api = memAPI();
    if (!api)
        return {};
    // The first row whose range holds the requested value wins; a value in no range gives no
    // partner.
    for (std::size_t k = 0; k < std::size(kPortKinds); ++k) {
        const int first = kPortKinds[k].first[m_kind.ports];
        if (first == 0 || requested < first || requested >= first + kPortKinds[k].count)
            continue;
        const TPortFeed feed = portFeed(api, static_cast<EPatchPort>(k), requested - first, channel());
        return {feed.source, feed.name};
    }
    return {};
}

QString CSearchablePatchConfirmation::message(const TNames& n, const TPartner& partner, int requested) const
{
    // The takeover question needs both the requested value and the partner source to be at least
    // 1; otherwise the plain one, with the channel name filling %4.
    if (requested >= 1 && partner.source >= 1)
        return QString::fromLatin1(m_kind.takeoverMessage)
            .arg(n.channel, n.current, n.requested, partner.name, n.requested, n.channel);
    return QString::fromLatin1(m_kind.message).arg(n.channel, n.current, n.requested, n.channel);
}

OutPatchIConfirmUserAction::OutPatchIConfirmUserAction(IMemAPI* api, QWidget* parent, CSearchablePopup* popup)
    : CSearchablePatchConfirmation(api, parent, popup, kOutputPatch)
{
}

QString OutPatchIConfirmUserAction::channelName(int ch) const
{
    // Channels below 100 keep the name table; from 100 they index extraChannels, so 103 gives OSC.
    if (ch < kFirstExtraChannel)
        return CSearchablePatchConfirmation::channelName(ch);
    // Outputs past the last one have no name.
    const int extra = ch - kFirstExtraChannel;
    return extra < int(std::size(extraChannels)) ? extraChannels[extra] : QString();
}

DirectOutIConfirmUserAction::DirectOutIConfirmUserAction(IMemAPI* api, QWidget* parent, CSearchablePopup* popup)
    : CSearchablePatchConfirmation(api, parent, popup, kDirectOut)
{
}

InsertOutIConfirmUserAction::InsertOutIConfirmUserAction(IMemAPI* api, QWidget* parent, CSearchablePopup* popup)
    : CSearchablePatchConfirmation(api, parent, popup, kInsertOut)
{
}

InsertInIConfirmUserAction::InsertInIConfirmUserAction(IMemAPI* api, QWidget* parent, CSearchablePopup* popup)
    : CSearchablePatchConfirmation(api, parent, popup, kInsertIn)
{
}

bool InsertInIConfirmUserAction::takesOver(int current, int requested, int partner, int) const
{
    // Unlike the default, an existing patch counts only when a new source is requested, and any
    // partner counts even from an empty current value.
    return (current > 0 && requested > 0) || partner > 0;
}

QString InsertInIConfirmUserAction::message(const TNames& n, const TPartner& partner, int) const
{
    // Only the partner source decides the wording here, and the requested name goes before the
    // partner's name.
    if (partner.source >= 1)
        return QString::fromLatin1(kind().takeoverMessage)
            .arg(n.channel, n.current, n.requested, n.requested, partner.name);
    return QString::fromLatin1(kind().message).arg(n.channel, n.current, n.requested);
}

// ---------------------------------------------------------------- input patch

InPatchIConfirmUserAction::InPatchIConfirmUserAction(IMemAPI* api, QWidget* parent, CPopup* popup)
    : CPatchConfirmation(api, parent)
    , m_popup(popup)
{
    // Translated once; later calls find the list translated and change
    // nothing.
    if (api)
        api->MAPI_translateSymbolicNames(patch_symbols);
}

int InPatchIConfirmUserAction::channel() const
{
    return m_popup && m_popup->memAPIReady() ? m_popup->ownAddress().channel : -1;
}

bool InPatchIConfirmUserAction::takesOver(int, int requested, int, int ch) const
{
    // The current and partner arguments are not read: asking depends on whether the channel's
    // input patch, read live from the memory API, is non-zero, and choosing 0 never counts.
    if (requested == 0 || !memAPI())
        return false;
    const IMemAPI::TSymbolQuery& patch = patch_symbols[0];
    return memAPI()->MAPI_getIndParam(patch.element, patch.parameter, static_cast<short>(ch), false, nullptr) != 0;
}

QString InPatchIConfirmUserAction::message(const TNames& n, const TPartner&, int) const
{
    return QStringLiteral("Change Patch?\n[%1] : %2 -> %3").arg(n.channel, n.current, n.requested);
}

} // namespace NSPatchCommon
