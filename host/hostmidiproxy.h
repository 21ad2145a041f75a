#pragma once
// The host's MIDI proxy, present for the whole run: it talks to the console
// through a pair of ALSA sequencer ports (RtMidi) or through the built-in
// test console, or to nothing (offline), and switches between them at run
// time when it is given other ports (MP_setPorts). Whole incoming messages go
// to one sink, whichever port they come from. It is also the port accessor
// of the port listing: the test console is its own port pair.

#include "platform/host/hostinterfaces.h"
#include "testconsole/testconsolecontrol.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>

class RtMidiProxy;
class TestConsole;

class HostMidiProxy : public TMIDIProxyInOut, public IMIDIPortAccessor, public IMIDIPortSend {
public:
    using Sink = std::function<void(const QByteArray&)>;

    // midiSpeed: a test console made here runs its link at MIDI speed.
    explicit HostMidiProxy(bool midiSpeed = false);
    ~HostMidiProxy() override;
    HostMidiProxy(const HostMidiProxy&) = delete;
    HostMidiProxy& operator=(const HostMidiProxy&) = delete;

    // Where whole incoming messages go; null for nowhere. Replacing or
    // clearing the sink waits for a delivery in progress to end.
    void setSink(Sink sink);
    // Called on the thread of MP_setPorts when the test console has just been
    // made, before it has a sink; and after each change of ports.
    void setTestConsoleCreated(std::function<void(TestConsole*)> callback) { m_created = std::move(callback); }
    void setPortsChanged(std::function<void()> callback) { m_changed = std::move(callback); }

    // The test console once it has been chosen; it stays until the proxy
    // goes, also while other ports are in use. Null before.
    TestConsole* testConsole() const { return m_testConsole.get(); }
    // Whether ports are open (the test console counts).
    bool hasPorts() const;
    // Why the last change of ports failed; empty after a success.
    QString errorString() const;
    // Hands the current port its sink again (the host's preparation before
    // stored ports are handed over).
    void prepare();

    // TMIDIProxyInOut. MP_setPorts: both null closes the ports (offline);
    // the test console's identifier for both opens the test console; any
    // other pair opens those sequencer ports. The old ports are closed
    // first; a failure (0x80000008, see errorString) leaves the proxy
    // offline. Half of the test console's pair is refused.
    QUuid MP_port(int direction) const override;
    HResult MP_setPorts(const QUuid& input, const QUuid& output, int reserved) override;
    QString MP_portName(int direction) const override;
    bool MP_send(int length, const void* bytes) override;
    // IMIDIPortSend: sends only while the ports are those given.
    bool MP_sendThrough(const QUuid& input, const QUuid& output, int length, const void* bytes) override;

    // IMIDIPortAccessor: the test console's pair.
    QList<OwnPort> MPA_ownPorts(bool outputs) const override;

private:
    enum class Target { None, TestConsole, Sequencer };
    // Takes the current ports out of use and closes them.
    void detach();
    void deliver(const QByteArray& message);
    void attachSink(Target target);
    // The current port of a direction, and the send, under m_lock.
    QUuid portLocked(int direction) const;
    bool sendLocked(int length, const void* bytes);

    bool m_midiSpeed;
    std::function<void(TestConsole*)> m_created;
    std::function<void()> m_changed;

    mutable std::mutex m_lock; // target and error, held while sending
    Target m_target = Target::None;
    QString m_error;
    TestConsoleControl::Owner m_testConsole;
    std::unique_ptr<RtMidiProxy> m_sequencer;

    std::mutex m_sinkLock; // held while delivering
    Sink m_sink;
};
