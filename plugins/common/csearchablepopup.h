#pragma once
// CSearchablePopup: a patch pop-up that shows a connection stored in the
// opposite direction.
//
// The console keeps, for every patch destination (a slot output, a two-track
// output, an effect input, an insert point ...), the number of the source
// that feeds it. A channel window wants to show and choose the destination
// fed by its channel instead. This object makes a CPopup do that reverse
// look-up: it enumerates the destination parameters that its search rules
// describe, shows as the pop-up's selection the first destination that holds
// the current channel's source number, and when the user picks a destination
// it clears every destination that held the channel and writes the channel's
// source number into the chosen one. It watches every enumerated parameter,
// so a change made elsewhere shows at once.
//
// Numbering: rules in the order appended; within a rule channels 0 ..
// channelCount - 1, within a channel parameters 0 .. parameterCount - 1. The
// address (element, firstParameter + j, i) has the index (parameterCount x
// channelCount of the earlier rules) + i x parameterCount + j. Pop-up item k
// (k >= 1) stands for the address with index k - 1; item 0 stands for none.
// The window builds the pop-up's item list to match.
//
// Typical use: construct with the window as parent; setPopup; one
// appendSearchRule per destination family; setChannelServer (or setChannel);
// connectMemAPI once the window is bound; on a channel change blockUpdates
// and syncPopup. GUI thread only.

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

class CPopup;
class CSimpleNotifier;
class CSearchablePopupPrivateData;
class IMemAPI;

class CSearchablePopup : public QObject {
    Q_OBJECT

public:
    // One search rule: a family of destination parameters.
    struct searchCriteria {
        int element = 0;        // element of the destination parameters
        int firstParameter = 0; // first parameter number
        int parameterCount = 0; // parameters per channel
        int channelCount = 0;   // channels of the element covered
        // Named-address tail of one parameter; "%1" stands for the
        // parameter's number counted from 1 ("kPatchInSlotOutSrc/kSlotOut%1").
        QString nameTemplate;
        int offset = 0; // the source number of channel c is c + offset ...
        // ... or, when threshold is not 0 and c >= threshold,
        // c + alternativeOffset.
        unsigned short threshold = 0;
        unsigned short alternativeOffset = 0;
    };
    // One destination found by a search.
    struct searchResult {
        int element = 0;
        int parameter = 0;
        int channel = 0;
        int index = 0; // position in the enumeration
    };

    explicit CSearchablePopup(QObject* parent);
    ~CSearchablePopup() override;

    // The pop-up served (not owned). The same pop-up again changes nothing;
    // otherwise the old pop-up's signals to this object are disconnected and
    // the new pop-up's rawSelectionChanged(int) (raw) or selectionChanged(int)
    // drives setValue.
    void setPopup(CPopup* popup, bool raw);
    CPopup* popup() const;
    bool isRaw() const;

    // Appends a rule; rules are appended before connectMemAPI.
    void appendSearchRule(int element, int firstParameter, int parameterCount, int channelCount,
                          const QString& nameTemplate, int offset, unsigned short threshold = 0,
                          unsigned short alternativeOffset = 0);
    const QVector<searchCriteria>& rules() const;
    // The number of enumerated addresses (the pop-up has one item more).
    int addressCount() const;
    // The address of enumeration index; false for an index outside it.
    bool addressAt(int index, searchResult& address) const;
    // The source number that a destination holds when channel c feeds it.
    static int sourceNumber(const searchCriteria& rule, int c);

    // Binds to the memory API (ignored for null) and watches every
    // enumerated address.
    void connectMemAPI(IMemAPI* api);
    IMemAPI* memapi() const;
    // Makes one notifier per enumerated address again, in enumeration order
    // (nothing without a memory API), and then shows the current channel's
    // destination.
    void updateConnections();
    // The watching notifiers, in enumeration order.
    QList<CSimpleNotifier*> notifiers() const;

    // The current channel: the channel server's value when there is one,
    // else the channel set here.
    void setChannelServer(CSimpleNotifier* server);
    CSimpleNotifier* channelServer() const;
    void setChannel(int channel);
    int currentChannel() const;

    // While blocked, selections of the pop-up write nothing.
    void blockUpdates(bool block);
    bool blocked() const;

    // Reads every address that rules enumerate and appends one result for
    // each that holds the source number of channel c; stops after the first
    // one with firstOnly. Answers the number of hits minus 1 (-1 for none,
    // and without a memory API).
    int searchAddresses(const QVector<searchCriteria>& rules, int c, QVector<searchResult>& results,
                        bool firstOnly) const;
    // Selects the item of the first destination fed by channel c (item 0
    // when none is), without writing back. Nothing without a pop-up or in
    // named-address mode.
    void syncPopup(int c);
    // Writes item k for channel c: every destination fed by c is cleared and
    // c's source number is written into the destination of item k (nothing
    // more for item 0). An item outside 0 .. addressCount() writes nothing,
    // and nor does a missing memory API; both answer 0. 1 otherwise.
    int setChannelValue(int k, int c);
    // Writes 0 into every destination that holds channel c's source number.
    void clear(int c);

    // On: the pop-up becomes an ordinary bound pop-up on address and the
    // reverse look-up stops. Off: the pop-up loses its address and drives
    // the look-up again (through its raw selection for a raw pop-up).
    // Nothing without a pop-up or when the mode does not change.
    void useNamedAddress(bool on, const QString& address);
    bool namedAddressMode() const;

    // Suspends the notifiers' change signals. Calls nest: the outermost
    // disableNotifiers blocks them, the matching last enableNotifiers lets
    // them through again and shows what changed meanwhile.
    void disableNotifiers();
    void enableNotifiers();
    // true lets the notifiers' change signals through, false blocks them.
    void setNotifiersEnabled(bool enabled);

public slots:
    // A watched parameter changed: shows the current channel's destination.
    void changeUpdate(int value);
    // The pop-up chose item k: writes it for the current channel (unless
    // updates are blocked) and shows the result.
    void setValue(int k);

private:
    void connectPopup(bool raw);
    // The rule that enumerates index, with the address; null outside.
    const searchCriteria* ruleAt(int index, searchResult& address) const;

    CSearchablePopupPrivateData* d;
};
