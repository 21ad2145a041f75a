#pragma once
// The host's services as the editor calls them: the MIDI proxy, the
// preference store, the client services, the progress handler and the
// optional synchronisation compressor. Operations are listed in slot order.

#include "platform/host/com.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>

class QDataStream;
class QSettings;
class QWidget;

// The only way out to the console.
class TMIDIProxyInOut {
public:
    virtual ~TMIDIProxyInOut() = default;
    // 0 input, 1 output: the current port, null when none.
    virtual QUuid MP_port(int direction) const = 0;
    // From now on the proxy uses these ports (the last argument is 0).
    virtual HResult MP_setPorts(const QUuid& input, const QUuid& output, int reserved) = 0;
    // The name of the current port of a direction, empty when none.
    virtual QString MP_portName(int direction) const = 0;
    // True when the bytes were accepted for sending.
    virtual bool MP_send(int length, const void* bytes) = 0;
};

// The send of a MIDI proxy that switches its ports at run time: the bytes
// go out only through the ports given, which are compared with the proxy's
// own in one step with the send, so that no switch of ports comes between
// the two. Reached by a cross cast from the proxy.
class IMIDIPortSend {
public:
    virtual ~IMIDIPortSend() = default;
    // True when the proxy's ports are input and output (0 and 1 of
    // MP_port) and the bytes were accepted for sending through them.
    virtual bool MP_sendThrough(const QUuid& input, const QUuid& output, int length, const void* bytes) = 0;
};

// The port accessor of a MIDI proxy: what the port listing asks of the
// proxy, reached by a cross cast from it. The ports a proxy offers of its
// own (the built-in test console) come with fixed identifiers; the ports of
// the machine's sequencer are listed by the port transport itself.
class IMIDIPortAccessor {
public:
    struct OwnPort {
        QUuid uuid;
        QString name;
    };
    virtual ~IMIDIPortAccessor() = default;
    // The proxy's own ports of one direction (false inputs, true outputs),
    // listed after the sequencer's.
    virtual QList<OwnPort> MPA_ownPorts(bool outputs) const = 0;
};

// Preferences by integer identifier. An unset identifier reads as 0, but
// for the level-meter switch (Pref::levelMeterOn).
class IPrefsQuery {
public:
    virtual ~IPrefsQuery() = default;
    virtual QVariant PQ_value(int id) const = 0;
    virtual HResult PQ_setValue(int id, const QVariant& value) = 0;
    // 0 input, 1 output: the stored port, null when none.
    virtual QUuid PQ_portUuid(int direction) const = 0;
    // true begins a batch of changes, false ends it; 0 when it may begin.
    virtual HResult PQ_batch(bool begin) = 0;
    // The preference section of a session file.
    virtual HResult PQ_save(QDataStream& stream, int flag) = 0;
    virtual HResult PQ_load(QDataStream& stream, int flag) = 0;
    // Saves the whole store as the user's defaults.
    virtual HResult PQ_saveDefaults(QSettings& settings) = 0;
};

// Why a preference store's files could not be written, in words for the
// user (one line for each file that failed: its name and the system's
// reason); empty while every file is written. Reached by a cross cast from
// the store.
class IPrefsWriteFailure {
public:
    virtual ~IPrefsWriteFailure() = default;
    virtual QString PQ_writeFailure() const = 0;
};

// Well-known preference identifiers.
namespace Pref {
inline constexpr int DeviceNumber = 0;
inline constexpr int ConfirmPatchChange = 5;
inline constexpr int InputPort = 8;  // the port's identifier as text in braces
inline constexpr int OutputPort = 9;
inline constexpr int ObeyWindowControl = 10;
inline constexpr int InputPortName = 11;
inline constexpr int OutputPortName = 12;
inline constexpr int ConfirmPatchTakeover = 13;
// Fast Sync is used when both are set: 14 is the user's choice (System
// Setup), 15 the host's offer, set by a host that has the compressor.
inline constexpr int FastSyncA = 14;
inline constexpr int FastSyncB = 15;
inline constexpr int SyncSlot1 = 18; // 18 to 21: plug-in slots 1 to 4
inline constexpr int LevelMeter = 22;
inline constexpr int SystemColorRed = 23; // 23 to 25: red, green, blue
inline constexpr int SystemColorGreen = 24;
inline constexpr int SystemColorBlue = 25;
inline constexpr int ConsoleFileFolder = 1025;

// The level-meter switch (22) as everyone reads it: the console streams
// meters unless the store holds 0 there. A store that never had the
// preference (a first start), or no store at all, keeps the meters on.
inline bool levelMeterOn(const IPrefsQuery* prefs)
{
    const QVariant stored = prefs ? prefs->PQ_value(LevelMeter) : QVariant();
    return !stored.isValid() || stored.toInt() != 0;
}
} // namespace Pref

// Windows and other services of the host.
class IClientServices {
public:
    virtual ~IClientServices() = default;
    // The holder of the host's windows (the parent of modal dialogs).
    virtual HResult CS_mainWindow(QWidget** holder) = 0;
    // The active editor window.
    virtual HResult CS_activeWidget(QWidget** window) = 0;
    // Called before stored ports are handed to the MIDI proxy.
    virtual HResult CS_preparePorts() = 0;
    virtual HResult CS_showHelp(const QString& key) = 0;
    // The open window of an editor, when there is one.
    virtual HResult CS_findWidget(const QUuid* editor, int subId, QWidget** window) = 0;
    // Opens (or finds) an editor window; 0 when it is open.
    virtual HResult CS_startWidget(const QUuid* editor, int subId, QWidget** window, int reserved, int flag) = 0;
    // Closes one window, or all for null.
    virtual HResult CS_closeWidget(QWidget* window) = 0;
    // After a new session.
    virtual HResult CS_resetWidgets(int reserved) = 0;
    // The link state as the host shows it: 0 offline, 1 waiting for the
    // console, 2 online, 3 not responding.
    virtual HResult CS_showLinkState(int state) = 0;
    // A text in the host's status bar; an empty text hides the bar.
    virtual HResult CS_showStatus(const QString& text) = 0;
    virtual HResult CS_reserved10() { return kNotImplemented; }
    virtual HResult CS_reserved11() { return kNotImplemented; }
    virtual HResult CS_reserved12() { return kNotImplemented; }
    virtual HResult CS_reserved13() { return kNotImplemented; }
    // The host's own section of a session file.
    virtual HResult CS_saveViaStream(QDataStream& stream) = 0;
    virtual HResult CS_loadViaStream(QDataStream& stream) = 0;
    // A context object for one total recall.
    virtual IUnknown* CS_syncContext() = 0;
    // A component by identifier, released by the caller; null when none.
    virtual IUnknown* CS_queryComponent(const QUuid& id) = 0;
};

// Progress of a total recall.
class IMPClientProgressHandler {
public:
    virtual ~IMPClientProgressHandler() = default;
    // text: zero-terminated UCS-2.
    virtual void progress(void* context, int done, int total, const char16_t* text) = 0;
    // context is null; code 1223 when the user closed the display early,
    // else the failure code of the recall.
    virtual void progressError(void* context, HResult code) = 0;
};

// A66A9A88-F9E5-4454-8930-CEB67809D75D
inline const QUuid syncCompressorGuid {0xA66A9A88, 0xF9E5, 0x4454, 0x89, 0x30, 0xCE, 0xB6, 0x78, 0x09, 0xD7, 0x5D};

// The optional compressor of Fast Sync. A non-zero answer is a failure.
class ISyncCompressor : public IUnknown {
public:
    virtual HResult bound(unsigned int length, unsigned int* packedMax) = 0;
    virtual HResult codecId(std::uint32_t* id) = 0;
    virtual HResult pack(const void* source, unsigned int length, void* destination, unsigned int* inCapacityOutLength) = 0;
    virtual HResult unpack(const void* source, unsigned int length, void* destination, unsigned int* inCapacityOutLength) = 0;
};
