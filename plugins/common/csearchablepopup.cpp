/*
 * Implements the reverse look-up that makes a pop-up show and choose the destination fed by the
 * current channel. Appended rules define an enumeration of (element, parameter, channel)
 * addresses: ruleAt maps an enumeration index back to its address, and sourceNumber gives the
 * value a destination holds when channel c feeds it. Pop-up selections arrive in setValue, which
 * clears and writes through the memory API and then reads the memory again. Notifier signals and
 * updateConnections arrive in changeUpdate, which searches with searchAddresses and sets the
 * pop-up's selection in syncPopup. The connecting flag and the nested notifierBlock counter hold
 * those look-ups back or put them off.
 */
#include "plugins/common/csearchablepopup.h"

#include "mixwidgets/popup/cpopup.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"

#include <QPointer>

class CSearchablePopupPrivateData {
public:
    // Guarded pointer: it reads null once the pop-up is destroyed, and every d->popup check relies
    // on that.
    QPointer<CPopup> popup;
    // Not owned and never deleted here; it stays null until connectMemAPI gets a non-null API.
    IMemAPI* memapi = nullptr;
    bool raw = false;
    // Enumeration indices, and with them pop-up items, follow the order of this list.
    QVector<CSearchablePopup::searchCriteria> rules;
    // Guarded, so currentChannel falls back to channel once the server is destroyed.
    QPointer<CSimpleNotifier> channelServer;
    int channel = 0;
    // Children of this object; deleted when the connections are made
    // again and with the object.
    QList<CSimpleNotifier*> notifiers;
    // Nesting depth of disableNotifiers; notifiers made by updateConnections while it is above 0
    // start blocked.
    int notifierBlock = 0;
    // While true, syncPopup does nothing and the pop-up's selections no longer reach setValue.
    bool namedAddressMode = false;
    // Set by blockUpdates and raised for a moment in syncPopup; setValue ignores selections while
    // it is set.
    bool updatesBlocked = false;
    // Set while the notifiers are made: each reports its first value, and
    // one look-up at the end serves them all.
    bool connecting = false;
};

namespace {

// Source numbers go to the memory as they are; a rule's parameters hold
// them unchanged.
void writeDestination(IMemAPI& api, int element, int parameter, int channel, int value)
{
    // Every write marks all dirty flags and posts to the console; the ints are narrowed to short
    // for the call.
    api.MAPI_setIndParam(static_cast<short>(element), static_cast<short>(parameter), static_cast<short>(channel),
                         value, api.MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}

// A rule with a zero or negative count adds no addresses, so ruleAt never reaches it and never
// divides by its parameterCount.
int ruleSize(const CSearchablePopup::searchCriteria& rule)
{
    if (rule.parameterCount <= 0 || rule.channelCount <= 0)
        return 0;
    return rule.parameterCount * rule.channelCount;
}

// Channel as two upper-case hex digits, then the tail. Example: channel 10, parameter 2 and
// template "x%1" give "0Ax3".
QString notifierAddress(const CSearchablePopup::searchCriteria& rule, int channel, int parameter)
{
    QString tail = rule.nameTemplate;
    // Without "%1" the tail is left as it is, so every parameter of the channel gets the same
    // address.
    if (tail.contains(QLatin1String("%1")))
        tail = tail.arg(parameter + 1);
    return QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper() + tail;
}

} // namespace

CSearchablePopup::CSearchablePopup(QObject* parent)
    : QObject(parent)
    , d(new CSearchablePopupPrivateData)
{
}

CSearchablePopup::~CSearchablePopup()
{
    // The notifiers are children; they go before the data they report to.
    qDeleteAll(d->notifiers);
    delete d;
}

// ---------------------------------------------------------------- pop-up

void CSearchablePopup::setPopup(CPopup* popup, bool raw)
{
    if (popup == d->popup)
        return;
    // Drops every connection from the old pop-up to this object, so only the new pop-up drives
    // setValue.
    if (d->popup)
        disconnect(d->popup, nullptr, this, nullptr);
    d->popup = popup;
    d->raw = raw;
    connectPopup(raw);
}

void CSearchablePopup::connectPopup(bool raw)
{
    if (!d->popup)
        return;
    if (raw)
        connect(d->popup, SIGNAL(rawSelectionChanged(int)), this, SLOT(setValue(int)));
    else
        connect(d->popup, SIGNAL(selectionChanged(int)), this, SLOT(setValue(int)));
}

CPopup* CSearchablePopup::popup() const { return d->popup; }
bool CSearchablePopup::isRaw() const { return d->raw; }

// ---------------------------------------------------------------- rules

void CSearchablePopup::appendSearchRule(int element, int firstParameter, int parameterCount, int channelCount,
                                        const QString& nameTemplate, int offset, unsigned short threshold,
                                        unsigned short alternativeOffset)
{
    // Notifiers are not remade here; a rule appended after connectMemAPI is watched only after
    // updateConnections runs.
    d->rules.append(
        {element, firstParameter, parameterCount, channelCount, nameTemplate, offset, threshold, alternativeOffset});
}

const QVector<CSearchablePopup::searchCriteria>& CSearchablePopup::rules() const { return d->rules; }

// Example: rules of 4 parameters x 2 channels and 3 x 1 give 11 addresses, so the pop-up has 12
// items.
int CSearchablePopup::addressCount() const
{
    int count = 0;
    for (const searchCriteria& rule : std::as_const(d->rules))
        count += ruleSize(rule);
    return count;
}

bool CSearchablePopup::addressAt(int index, searchResult& address) const
{
    return ruleAt(index, address) != nullptr;
}

// first is the index of the current rule's first address. Example with rules 4x2 then 3x1: index 9
// passes the first rule (first becomes 8), within is 1, giving firstParameter + 1 on channel 0 of
// the second rule.
const CSearchablePopup::searchCriteria* CSearchablePopup::ruleAt(int index, searchResult& address) const
{
    if (index < 0)
        return nullptr;
    int first = 0;
    for (const searchCriteria& rule : std::as_const(d->rules)) {
        const int size = ruleSize(rule);
        if (index < first + size) {
            const int within = index - first;
            // Parameters vary fastest: within % parameterCount picks the parameter and within /
            // parameterCount the channel.
            address = {rule.element, rule.firstParameter + within % rule.parameterCount,
                       within / rule.parameterCount, index};
            // Points into d->rules, so it stays valid only while the rule list is unchanged.
            return &rule;
        }
        first += size;
    }
    return nullptr;
}

int CSearchablePopup::sourceNumber(const searchCriteria& rule, int c)
{
    // A threshold of 0 turns the alternative off. Example: offset 0, threshold 48,
    // alternativeOffset 16 give 10 for channel 10 and 66 for channel 50.
    const bool alternative = rule.threshold != 0 && c >= int(rule.threshold);
    return c + (alternative ? int(rule.alternativeOffset) : rule.offset);
}

// ---------------------------------------------------------------- memory API

void CSearchablePopup::connectMemAPI(IMemAPI* api)
{
    // A null API keeps the earlier binding and its notifiers.
    if (!api)
        return;
    d->memapi = api;
    updateConnections();
}

IMemAPI* CSearchablePopup::memapi() const { return d->memapi; }

void CSearchablePopup::updateConnections()
{
    if (!d->memapi)
        return;
    // The old notifiers go first, so a second call does not watch each address twice.
    qDeleteAll(d->notifiers);
    d->notifiers.clear();
    d->connecting = true;
    for (const searchCriteria& rule : std::as_const(d->rules)) {
        for (int i = 0; i < rule.channelCount; ++i) {
            for (int j = 0; j < rule.parameterCount; ++j) {
                CSimpleNotifier* notifier = CSimpleNotifier::Create(*d->memapi, this, notifierAddress(rule, i, j), i,
                                                                    SLOT(changeUpdate(int)));
                if (notifier) {
                    // A notifier made inside disableNotifiers starts blocked, so the matching
                    // enableNotifiers releases it along with the rest.
                    notifier->blockSignals(d->notifierBlock > 0);
                    d->notifiers.append(notifier);
                }
            }
        }
    }
    d->connecting = false;
    // changeUpdate ignores its argument.
    changeUpdate(0);
}

QList<CSimpleNotifier*> CSearchablePopup::notifiers() const { return d->notifiers; }

// ---------------------------------------------------------------- channel

void CSearchablePopup::setChannelServer(CSimpleNotifier* server) { d->channelServer = server; }
CSimpleNotifier* CSearchablePopup::channelServer() const { return d->channelServer; }
void CSearchablePopup::setChannel(int channel) { d->channel = channel; }

int CSearchablePopup::currentChannel() const
{
    return d->channelServer ? d->channelServer->getValue() : d->channel;
}

void CSearchablePopup::blockUpdates(bool block) { d->updatesBlocked = block; }
bool CSearchablePopup::blocked() const { return d->updatesBlocked; }

// ---------------------------------------------------------------- look-up

int CSearchablePopup::searchAddresses(const QVector<searchCriteria>& rules, int c, QVector<searchResult>& results,
                                      bool firstOnly) const
{
    if (!d->memapi)
        return -1;
    int hits = 0;
    // index counts every enumerated address in the same order as ruleAt, matching or not, so a
    // result's index plus 1 is its pop-up item.
    int index = 0;
    for (const searchCriteria& rule : rules) {
        // Worked out once per rule, because each rule may map the channel to a different source
        // number.
        const int wanted = sourceNumber(rule, c);
        for (int i = 0; i < rule.channelCount; ++i) {
            for (int j = 0; j < rule.parameterCount; ++j, ++index) {
                const int parameter = rule.firstParameter + j;
                const int value = d->memapi->MAPI_getIndParam(static_cast<short>(rule.element),
                                                              static_cast<short>(parameter), static_cast<short>(i),
                                                              false, nullptr);
                if (value != wanted)
                    continue;
                results.append({rule.element, parameter, i, index});
                ++hits;
                // With firstOnly the answer is 0 on a hit.
                if (firstOnly)
                    return hits - 1;
            }
        }
    }
    // Example: two matching destinations give 1, none gives -1, the same as without a memory API.
    return hits - 1;
}

void CSearchablePopup::syncPopup(int c)
{
    if (!d->popup || d->namedAddressMode)
        return;
    QVector<searchResult> hits;
    // Only the first hit is shown: its index + 1 is its item, and item 0 is shown when no
    // destination holds the channel.
    const int selection = searchAddresses(d->rules, c, hits, false) >= 0 ? hits.first().index + 1 : 0;
    // Raising the block makes setValue ignore a selection signal that setSelection may emit. The
    // earlier value is restored, so a block set by blockUpdates survives.
    const bool wasBlocked = d->updatesBlocked;
    d->updatesBlocked = true;
    if (d->raw)
        d->popup->setRawSelection(selection);
    else
        d->popup->setSelection(selection);
    if (!wasBlocked)
        d->updatesBlocked = false;
}

void CSearchablePopup::changeUpdate(int)
{
    if (d->connecting)
        return;
    syncPopup(currentChannel());
}

void CSearchablePopup::setValue(int k)
{
    if (d->updatesBlocked)
        return;
    setChannelValue(k, currentChannel());
    // Reading back makes the pop-up show what the memory now holds, even when nothing was written.
    if (!d->rules.isEmpty())
        changeUpdate(0);
}

int CSearchablePopup::setChannelValue(int k, int c)
{
    if (!d->memapi)
        return 0;
    // An item that stands for no destination changes nothing: the channel
    // keeps the destinations it has.
    searchResult target;
    // Item 0 means none, so item k looks up index k - 1; a negative k or one above addressCount()
    // finds no rule.
    const searchCriteria* rule = k == 0 ? nullptr : ruleAt(k - 1, target);
    if (k != 0 && !rule)
        return 0;
    // Clearing comes before writing, so the rules' destinations end up holding channel c only in
    // the chosen one; item 0 only clears.
    clear(c);
    // The value written uses the chosen destination's own rule to turn c into a source number.
    if (rule)
        writeDestination(*d->memapi, target.element, target.parameter, target.channel, sourceNumber(*rule, c));
    return 1;
}

void CSearchablePopup::clear(int c)
{
    if (!d->memapi)
        return;
    QVector<searchResult> hits;
    // Each rule matches c by its own offsets, so a destination is cleared only when it holds c's
    // source number under its own rule.
    searchAddresses(d->rules, c, hits, false);
    for (const searchResult& hit : std::as_const(hits))
        writeDestination(*d->memapi, hit.element, hit.parameter, hit.channel, 0);
}

// ---------------------------------------------------------------- modes

void CSearchablePopup::useNamedAddress(bool on, const QString& address)
{
    // Without a pop-up the mode stays as it was.
    if (on == d->namedAddressMode || !d->popup)
        return;
    d->popup->disconnectMemAPI();
    if (on) {
        d->popup->setNamedAddress(address);
        // The pop-up's selections no longer reach setValue, so nothing is written in this mode.
        disconnect(d->popup, nullptr, this, nullptr);
    } else {
        d->popup->setNamedAddress(QString());
        // The signal is picked from the raw flag stored by setPopup.
        connectPopup(d->raw);
    }
    d->namedAddressMode = on;
}

bool CSearchablePopup::namedAddressMode() const { return d->namedAddressMode; }

void CSearchablePopup::disableNotifiers()
{
    // Only the outermost call blocks the notifiers.
    if (d->notifierBlock == 0)
        setNotifiersEnabled(false);
    ++d->notifierBlock;
}

void CSearchablePopup::enableNotifiers()
{
    // An enable without a matching disable is ignored, so the count never goes below 0.
    if (d->notifierBlock == 0)
        return;
    if (--d->notifierBlock > 0)
        return;
    setNotifiersEnabled(true);
    // Changes made while the notifiers were quiet show now.
    changeUpdate(0);
}

// Acts at once on the existing notifiers and leaves notifierBlock as it is.
void CSearchablePopup::setNotifiersEnabled(bool enabled)
{
    for (CSimpleNotifier* notifier : std::as_const(d->notifiers))
        notifier->blockSignals(!enabled);
}
