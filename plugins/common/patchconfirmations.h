#pragma once
// Patch-change confirmations: before a pop-up changes a patch (which source
// feeds an input channel, which port an output channel feeds, where a
// channel's direct out or insert goes) the editor may ask the user.
//
// A window installs one confirmation object on each guarded pop-up
// (CPopup::setUserConfirmAction). The pop-up calls CUA_accept with the value
// it shows and the value chosen and applies the choice only when the answer
// is 0; 0x80000008 (kFailure) refuses it. Whether to ask follows two host preferences,
// read as booleans through the memory API's preference store: 5 asks before
// every patch change, 13 before a change that breaks or takes over an
// existing patch. Without a memory API or a preference store nothing is
// asked. The question has Yes and No, No being the default and the Escape
// answer; only Yes goes ahead (NS_Utilities::askQuestion).
//
// The objects keep no state between calls: children of their window, which
// deletes them; the pop-up keeps a plain pointer. GUI thread only.

#include "mixwidgets/controls/widgetutilities.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/imemapi.h"
#include "plugins/common/csearchablepopup.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace NSPatchCommon {

// Names of the channels 100 to 106 (the monitor, oscillator, talkback and
// cue outputs), which the channel-name table does not list; channel 100
// first.
extern const QString extraChannels[7];

// The destination ports that a patch source feeds, by kind. Port i of a kind
// is counted from 0: OMNI outputs 1..24; slot s output o at 16 (s - 1) +
// o - 1; effect unit u input i at 2 (u - 1) + i - 1; GEQ units 1..20; 2TR
// digital outputs 1L..3R.
enum class EPatchPort { OMNIOut, SlotOut, EffectIn, GEQ, D2trOut };

// The source that feeds a port, with its name.
struct TPortFeed {
    int source = 0;
    QString name;
};

// The source feeding port index of the kind: the input patch's source when
// it has one, else the output patch's (0: none), named from the kind's source
// table as the channel textChannel sees it. Nothing (0, no name) without a
// memory API or for a port past the kind's count.
TPortFeed portFeed(IMemAPI* api, EPatchPort port, int index, int textChannel);

// What the five confirmations share: the frame of CUA_accept. Each kind
// gives its channel, its value table, the source that already feeds the
// requested port, its takeover rule and its message.
class CPatchConfirmation : public QObject, public NS_Utilities::IConfirmUserAction {
    Q_OBJECT

public:
    // Asks (when the preferences say so) before the change from current to
    // requested, values of the kind's table. 0 goes ahead, kFailure refuses.
    // The widget is not used: the question's parent is the object's parent.
    int CUA_accept(QWidget* widget, int current, int requested) override;

    IMemAPI* memAPI() const { return m_api; }

    // An open question is closed (as No) when closer emits the signal (in
    // the toolkit's SIGNAL() form).
    void closeOn(QObject* closer, const char* signal);

protected:
    // The source already patched to a requested port, with its name.
    struct TPartner {
        int source = 0;
        QString name;
    };
    // The texts a message is built from.
    struct TNames {
        QString channel;
        QString current;
        QString requested;
    };

    CPatchConfirmation(IMemAPI* api, QWidget* parent);

    // The channel whose patch changes; -1 when unknown.
    virtual int channel() const = 0;
    // The display table of the guarded pop-up's values.
    virtual int valueTable() const = 0;
    // The channel's name: the channel-name table by default.
    virtual QString channelName(int channel) const;
    // No partner by default.
    virtual TPartner partner(int requested) const;
    // Whether the change breaks or takes over an existing patch. By default
    // the rule of the port lists: the channel already feeds a port, or the
    // requested port is fed by another source.
    virtual bool takesOver(int current, int requested, int partner, int channel) const;
    virtual QString message(const TNames& names, const TPartner& partner, int requested) const = 0;

    // A text of a display table, as the memory API gives it.
    QString tableText(int channel, int table, int value) const;

private:
    IMemAPI* m_api;
    QPointer<QObject> m_closer;
    QByteArray m_closeSignal;
};

// A patch between a channel and a port, whose channel is taken from the
// searchable pop-up that the guarded pop-up serves. The kinds differ in data:
// the pop-up's value list and where the ports lie in it, and the two
// questions (the first when another source feeds the requested port).
class CSearchablePatchConfirmation : public CPatchConfirmation {
    Q_OBJECT

public:
    // The value lists of the guarded pop-ups.
    enum EPortList { eOutputPatch, eDirectOut, eInsertOut, eInsertIn };
    struct TKind {
        int valueTable;
        EPortList ports;
        const char* takeoverMessage;
        const char* message;
    };

    CSearchablePopup* searchablePopup() const { return m_popup; }

protected:
    CSearchablePatchConfirmation(IMemAPI* api, QWidget* parent, CSearchablePopup* popup, const TKind& kind);
    int channel() const override;
    int valueTable() const override { return m_kind.valueTable; }
    TPartner partner(int requested) const override;
    // With a partner: channel, current, requested, partner, requested,
    // channel; without: channel, current, requested, channel.
    QString message(const TNames& names, const TPartner& partner, int requested) const override;
    const TKind& kind() const { return m_kind; }

private:
    QPointer<CSearchablePopup> m_popup;
    const TKind& m_kind;
};

// The output patch of an output channel (MIX, MATRIX, STEREO and the
// monitor, oscillator, talkback and cue outputs); values of table 25.
class OutPatchIConfirmUserAction : public CSearchablePatchConfirmation {
    Q_OBJECT

public:
    OutPatchIConfirmUserAction(IMemAPI* api, QWidget* parent, CSearchablePopup* popup);

protected:
    QString channelName(int channel) const override;
};

// The direct-out destination of an input channel; values of table 24.
class DirectOutIConfirmUserAction : public CSearchablePatchConfirmation {
    Q_OBJECT

public:
    DirectOutIConfirmUserAction(IMemAPI* api, QWidget* parent, CSearchablePopup* popup);
};

// The insert-out (send) destination of a channel; values of table 14.
class InsertOutIConfirmUserAction : public CSearchablePatchConfirmation {
    Q_OBJECT

public:
    InsertOutIConfirmUserAction(IMemAPI* api, QWidget* parent, CSearchablePopup* popup);
};

// The insert-in (return) source of a channel; values of table 151. Only a
// graphic EQ's output has a partner (the source feeding that EQ).
class InsertInIConfirmUserAction : public CSearchablePatchConfirmation {
    Q_OBJECT

public:
    InsertInIConfirmUserAction(IMemAPI* api, QWidget* parent, CSearchablePopup* popup);

protected:
    bool takesOver(int current, int requested, int partner, int channel) const override;
    // With a partner: channel, current, requested, requested, partner;
    // without: channel, current, requested.
    QString message(const TNames& names, const TPartner& partner, int requested) const override;
};

// The input patch of an input channel; values of table 15. The channel is
// the one of the guarded pop-up's own address.
class InPatchIConfirmUserAction : public CPatchConfirmation {
    Q_OBJECT

public:
    // The channels' input patch, translated into numbers when the first
    // input-patch confirmation with a memory API is made.
    static IMemAPI::TSymbolQuery patch_symbols[2];

    InPatchIConfirmUserAction(IMemAPI* api, QWidget* parent, CPopup* popup);
    CPopup* guardedPopup() const { return m_popup; }

protected:
    int channel() const override;
    int valueTable() const override { return 15; }
    bool takesOver(int current, int requested, int partner, int channel) const override;
    QString message(const TNames& names, const TPartner& partner, int requested) const override;

private:
    QPointer<CPopup> m_popup;
};

} // namespace NSPatchCommon
