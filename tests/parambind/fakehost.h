/*
 * Host services for tests with no host behind them: RecordingMidiProxy keeps the ports it is given
 * and records each well-formed message it is asked to send, MapPrefs keeps preference values in a
 * map, and NullClientServices answers each widget lookup with failure and a null widget and every
 * other call with success or null. Tests read and set the public fields directly.
 */
#pragma once
// Small stand-ins for the host's services in tests: a MIDI proxy that records
// what is sent and a preference store over a map.

#include "platform/host/hostinterfaces.h"

#include <QByteArray>
#include <QList>
#include <QMap>

class RecordingMidiProxy : public TMIDIProxyInOut {
public:
    // Direction 0 is input and 1 is output; any other direction gives a null QUuid.
    QUuid MP_port(int direction) const override { return direction == 0 ? input : direction == 1 ? output : QUuid(); }
    HResult MP_setPorts(const QUuid& in, const QUuid& out, int) override
    {
        input = in;
        output = out;
        return kOk;
    }
    QString MP_portName(int) const override { return QString(); }
    // A negative length, or null bytes with a nonzero length, is refused without being recorded; a
    // zero length with null bytes records an empty array.
    bool MP_send(int length, const void* bytes) override
    {
        if (length < 0 || (!bytes && length > 0))
            return false;
        sent.append(QByteArray(static_cast<const char*>(bytes), length));
        // The message is recorded even when accept is false, so a test sees what was tried on a
        // refusing port.
        return accept;
    }

    QUuid input;
    QUuid output;
    QList<QByteArray> sent;
    bool accept = true;
};

class MapPrefs : public IPrefsQuery {
public:
    // An unset id reads as QVariant(0), not as an invalid variant, and setting an id replaces its
    // earlier value.
    QVariant PQ_value(int id) const override { return values.value(id, QVariant(0)); }
    HResult PQ_setValue(int id, const QVariant& value) override
    {
        values.insert(id, value);
        return kOk;
    }
    QUuid PQ_portUuid(int) const override { return QUuid(); }
    HResult PQ_batch(bool) override { return kOk; }
    HResult PQ_save(QDataStream&, int) override { return kOk; }
    HResult PQ_load(QDataStream&, int) override { return kOk; }
    HResult PQ_saveDefaults(QSettings&) override { return kOk; }

    QMap<int, QVariant> values;
};

// Client services that do nothing.
class NullClientServices : public IClientServices {
public:
    HResult CS_mainWindow(QWidget** holder) override { return none(holder); }
    HResult CS_activeWidget(QWidget** window) override { return none(window); }
    HResult CS_preparePorts() override { return kOk; }
    HResult CS_showHelp(const QString&) override { return kOk; }
    HResult CS_findWidget(const QUuid*, int, QWidget** window) override { return none(window); }
    HResult CS_startWidget(const QUuid*, int, QWidget** window, int, int) override { return none(window); }
    HResult CS_closeWidget(QWidget*) override { return kOk; }
    HResult CS_resetWidgets(int) override { return kOk; }
    HResult CS_showLinkState(int) override { return kOk; }
    HResult CS_showStatus(const QString&) override { return kOk; }
    HResult CS_saveViaStream(QDataStream&) override { return kOk; }
    HResult CS_loadViaStream(QDataStream&) override { return kOk; }
    IUnknown* CS_syncContext() override { return nullptr; }
    IUnknown* CS_queryComponent(const QUuid&) override { return nullptr; }

private:
    // The out-pointer is set to null when one is given, so a caller never keeps a stale widget
    // after the failure.
    static HResult none(QWidget** out)
    {
        if (out)
            *out = nullptr;
        return kFailure;
    }
};
