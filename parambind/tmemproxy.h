#pragma once
// TMemProxy: the bound-value mix-in. Every object that shows or edits a
// console parameter (bound controls, simple notifiers, the name observer)
// carries it beside its toolkit class. It holds the memory API the value is
// bound to, the parameter address it shows, its named address with the
// parsed ranges, its connection state and a few per-value settings, and it
// defines the one change callback, process, through which the memory API and
// the value talk: 0 refresh, 1 reset to default, 2 paste, 3 copy, 4 reset to
// the alternative default.
//
// For operations 2 and 3 the data pointer of process carries a QDataStream*
// (see streamFromData / dataFromStream); for operation 0 it carries the raw
// message bytes of an observer, or null.
//
// Toolkit classes that carry the mix-in declare process(const quint8*,int,
// quint32), setNamedAddress(const QString&), setUndoEnable(bool) and
// setNumDefaultKind(int) again as their own slots, and the properties
// namedAddress, undoEnable and numDefaultKind, and forward them here.
//
// A value that registered observers must leave them in its most derived
// destructor (see tmemproxybasic.h): ~TMemProxy cannot do it, since by then
// the value is no longer a toolkit object.

#include "parambind/imemapi.h"
#include "parambind/observerkey.h"
#include "parambind/tmemproxybasic.h"

#include <QString>

class QDataStream;
class QMouseEvent;
class QWidget;

class TMemProxy : public TMemProxyBasic, public IMemAPI::TSingleAddress {
public:
    // The operations of process.
    enum Operation { eRefresh = 0, eResetDefault = 1, ePaste = 2, eCopy = 3, eResetAltDefault = 4 };

    // Address -1/-1/-1, start 0, count 0; no parsed ranges; named address
    // empty; undo enabled; default kind 1; UI enabled; not silent.
    TMemProxy();
    // Frees the parsed ranges. Unregisters nothing (see above).
    ~TMemProxy() override;

    // The proxy that a mouse event at the given place concerns: the proxy
    // itself here; a composite control answers the proxy of its part under
    // the mouse.
    virtual TMemProxy* realMemoryProxy(QMouseEvent* event);
    // Registers the value under its key(s) and brings it up to date; each
    // kind of value has its own.
    virtual void connectMemAPI() = 0;
    // Unregisters the value's key when it is connected, its address is ready
    // and it has a memory API; clears the connected flag in every case.
    virtual void disconnectMemAPI();
    // process(stream, 3, extra): writes the value's copy/paste record(s).
    virtual void copyParameters(QDataStream& stream, unsigned int extra);
    // process(stream, 2, extra): reads record(s) and takes what fits.
    virtual void pasteParameters(const QDataStream& stream, unsigned int extra);
    // process(null, 1, extra).
    virtual void reset2defaults(unsigned int extra);
    // process(null, 4, extra).
    virtual void reset2AltDefaults(unsigned int extra);
    // With a ready address: the current value, minimum and maximum of the
    // value's parameter, valid set true, answer true. Otherwise answers false
    // and writes nothing.
    virtual bool getInformation(double& value, double& minimum, double& maximum, bool& valid);
    // With a ready address: writes the number, truncated toward zero, to the
    // value's parameter (all dirty flags, post action 1); answers whether the
    // address is ready.
    virtual bool setInformation(const double& number);
    // Called by the memory API's binding with the position: a connected
    // value is shown (when it is a widget and auto-hide is not disabled) and
    // connectMemAPI runs; an unconnected widget with a named address (also
    // "VOID") is hidden.
    virtual void applyConnection(int position);
    // True keeps applyConnection from showing or hiding the widget.
    virtual bool disableAutoHide() const;
    // The named-address text ("VOID" once the memory API has parsed it at
    // the first assignment).
    virtual QString namedAddress() const;
    // Stores the text, disconnects, drops the parsed ranges and, when a
    // memory API is set, has it parse the text at once.
    virtual void setNamedAddress(const QString& text);
    virtual bool isUndoEnable() const;
    virtual void setUndoEnable(bool enable);
    virtual int numDefaultKind() const;
    virtual void setNumDefaultKind(int kind);
    virtual bool disabledUI() const;
    virtual void setDisabledUI(bool disabled);

    // Disconnects, then stores element and parameter, and the channel unless
    // it is -1 (which keeps the channel that was there).
    void setMemAPIaddress(short element, short parameter, short channel);
    // Element, parameter and channel of the value's own address all 0 or
    // more.
    bool memAPIReady() const;
    // Applies the memory API's edit state of the parameter (shown, enabled)
    // to the widget, only when the query answers 0.
    void setWidgetShowState(QWidget* widget);

    // The observer key of the value's own address (meaningful only while the
    // address is ready).
    quint32 proxyKey() const;

    // The value's own address (the range the binding chose, resolved).
    const IMemAPI::TSingleAddress& ownAddress() const { return *this; }
    void setOwnAddress(const IMemAPI::TSingleAddress& address) { static_cast<IMemAPI::TSingleAddress&>(*this) = address; }

    // The parsed ranges of the named address, owned by the value. The
    // memory API's binding parses into it (MAPI_parse) and reads it.
    IMemAPI::TCompleteAddress& parsedAddress() { return m_parsed; }
    const IMemAPI::TCompleteAddress& parsedAddress() const { return m_parsed; }
    // Frees the parsed ranges; count 0 afterwards.
    void freeParsedAddress();
    // Replaces the stored named-address text and nothing else: the binding
    // writes "VOID" here after it has parsed the text. (setNamedAddress, by
    // contrast, disconnects and parses again.)
    void storeNamedAddressText(const QString& text) { m_namedAddress = text; }

    // The silent counter: while it is above 0 the value's change path writes
    // nothing into the memory. Raised by TMemSilentHelper for refreshes and
    // by the binding while it assigns and refreshes.
    quint8& silentCounter() { return m_silent; }
    bool isSilent() const { return m_silent > 0; }

    // The stream that process receives as its data for copy and paste, and
    // back. Null data gives a null stream.
    static QDataStream* streamFromData(const quint8* data);
    static const quint8* dataFromStream(const QDataStream& stream);

    // True on the GUI thread (the toolkit application's thread); false when
    // there is no application.
    static bool onGuiThread();

    // The common part of process for a value that shows one parameter:
    // nothing (false) when the address is not ready or there is no memory
    // API; off the GUI thread queues a refresh (MAPI_postObserverEvent) and
    // answers false. Otherwise reads the current value and answers true with
    // the value to show for the operation: 0 the current value; 1 the
    // default; 2 the value of one record read from the stream when the
    // record is whole and its parameter is interchangeable with the value's
    // (MAPI_identicalElements), else the current value; 3 the current value,
    // after writing one record of it to the stream; 4 the alternative
    // default, or the default when there is none. The caller then shows the
    // value inside a TMemSilentHelper for the operation.
    bool processValue(const quint8* data, int operation, int& value);

protected:
    // Unregisters the value's own key when its address is ready and it has a
    // memory API, whatever the connected flag says, and clears the flag.
    // For most derived destructors.
    void leaveOwnKey();

private:
    IMemAPI::TCompleteAddress m_parsed;
    QString m_namedAddress;
    qint32 m_disabledUI = 0;
    qint32 m_undoEnable = 1;
    quint8 m_silent = 0;
    int m_defaultKind = 1;
};
