/*
 * Routes MIDI to one target at a time: nothing, the test console, or an RtMidi sequencer pair, as
 * chosen by MP_setPorts. Two locks split the work. m_lock guards the target and the error and is
 * held across each send, so a port switch waits for a send in progress. m_sinkLock guards the sink
 * and is held across each delivery. attachSink gives the current port a forwarder into deliver,
 * and detach removes it and closes the sequencer before another target is chosen.
 */
#include "host/hostmidiproxy.h"

#include "host/rtmidiproxy.h"

HostMidiProxy::HostMidiProxy(bool midiSpeed)
    : m_midiSpeed(midiSpeed)
{
}

HostMidiProxy::~HostMidiProxy()
{
    // The sink is cleared first, which waits for a delivery in progress, so no message reaches the
    // owner while the ports close.
    setSink(nullptr);
    detach();
}

void HostMidiProxy::setSink(Sink sink)
{
    std::lock_guard<std::mutex> guard(m_sinkLock);
    m_sink = std::move(sink);
}

void HostMidiProxy::deliver(const QByteArray& message)
{
    std::lock_guard<std::mutex> guard(m_sinkLock);
    if (m_sink)
        m_sink(message);
}

bool HostMidiProxy::hasPorts() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_target != Target::None;
}

QString HostMidiProxy::errorString() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_error;
}

void HostMidiProxy::attachSink(Target target)
{
    // The forwarder captures this. deliver checks the sink again under m_sinkLock, so messages are
    // dropped once the sink is cleared.
    auto forward = [this](const QByteArray& message) { deliver(message); };
    if (target == Target::TestConsole && m_testConsole)
        TestConsoleControl::setSink(*m_testConsole, forward);
    else if (target == Target::Sequencer && m_sequencer)
        m_sequencer->setSink(forward);
}

void HostMidiProxy::prepare()
{
    Target target = Target::None;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The target is copied under the lock, and attachSink then runs outside it.
        target = m_target;
    }
    attachSink(target);
}

void HostMidiProxy::detach()
{
    Target old = Target::None;
    {
        // No send is under way once the lock is held, and none starts after.
        std::lock_guard<std::mutex> guard(m_lock);
        old = m_target;
        m_target = Target::None;
    }
    // Outside the lock: a delivery that is under way may send a reply,
    // which finds no port now.
    if (old == Target::TestConsole && m_testConsole)
        TestConsoleControl::setSink(*m_testConsole, nullptr);
    // The sequencer loses its sink and is closed whatever the old target was, even when it was not
    // in use.
    if (m_sequencer) {
        m_sequencer->setSink(nullptr);
        m_sequencer->close();
    }
}

QUuid HostMidiProxy::MP_port(int direction) const
{
    // Only 0 (input) and 1 (output) are directions. Any other value answers a null identifier
    // without taking the lock.
    if (direction != 0 && direction != 1)
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    return portLocked(direction);
}

// The caller holds m_lock. The test console reports the same identifier for both directions.
QUuid HostMidiProxy::portLocked(int direction) const
{
    switch (m_target) {
    case Target::TestConsole:
        return TestConsoleControl::portUuid();
    case Target::Sequencer:
        return m_sequencer->MP_port(direction);
    case Target::None:
        break;
    }
    return {};
}

QString HostMidiProxy::MP_portName(int direction) const
{
    if (direction != 0 && direction != 1)
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    switch (m_target) {
    case Target::TestConsole:
        return TestConsoleControl::portName();
    case Target::Sequencer:
        return m_sequencer->MP_portName(direction);
    case Target::None:
        break;
    }
    return {};
}

HResult HostMidiProxy::MP_setPorts(const QUuid& input, const QUuid& output, int reserved)
{
    if (reserved != 0)
        return kInvalidArg;
    // Asking for the current pair does nothing: nothing is detached, and m_changed is not called.
    if (input == MP_port(0) && output == MP_port(1))
        return kOk;
    // Detaching first means any failure below leaves m_target at None, so the proxy is offline.
    detach();
    HResult result = kOk;
    QString error;
    const QUuid console = TestConsoleControl::portUuid();
    if (input.isNull() && output.isNull()) {
        // Offline.
    } else if (input == console && output == console) {
        if (!m_testConsole) {
            // The console is made once and kept. m_created runs before attachSink, so the callback
            // sees it without a sink.
            m_testConsole = TestConsoleControl::create(m_midiSpeed);
            if (m_created)
                m_created(m_testConsole.get());
        }
        // The forwarder is in place before m_target is published, so the console can reply as soon
        // as sends reach it.
        attachSink(Target::TestConsole);
        std::lock_guard<std::mutex> guard(m_lock);
        m_target = Target::TestConsole;
    } else if (input == console || output == console) {
        error = QStringLiteral("the test console is a port pair: choose it for the input and the output");
        result = kFailure;
    } else {
        if (!m_sequencer)
            m_sequencer = std::make_unique<RtMidiProxy>();
        attachSink(Target::Sequencer);
        // On failure the sink just attached is removed again. The error text comes from the
        // sequencer, or a general text when it gives none.
        if (m_sequencer->MP_setPorts(input, output, 0) == kOk) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_target = Target::Sequencer;
        } else {
            m_sequencer->setSink(nullptr);
            error = m_sequencer->errorString();
            if (error.isEmpty())
                error = QStringLiteral("the MIDI ports cannot be opened");
            result = kFailure;
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The error is written on every outcome, so a success or going offline clears an earlier
        // failure.
        m_error = error;
    }
    // Called after every attempt that got past the no-op check, whether it succeeded or failed.
    if (m_changed)
        m_changed();
    return result;
}

bool HostMidiProxy::MP_sendThrough(const QUuid& input, const QUuid& output, int length, const void* bytes)
{
    // A switch of ports takes the lock too: it comes before or after.
    std::lock_guard<std::mutex> guard(m_lock);
    // The check and the send happen under one lock, so the pair cannot change in between. Example:
    // if the ports were switched to the test console, portLocked(0) differs from input, and
    // nothing is sent.
    return portLocked(0) == input && portLocked(1) == output && sendLocked(length, bytes);
}

bool HostMidiProxy::MP_send(int length, const void* bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return sendLocked(length, bytes);
}

bool HostMidiProxy::sendLocked(int length, const void* bytes)
{
    switch (m_target) {
    case Target::TestConsole:
        return TestConsoleControl::port(*m_testConsole)->MP_send(length, bytes);
    case Target::Sequencer:
        return m_sequencer->MP_send(length, bytes);
    case Target::None:
        break;
    }
    return false;
}

// The outputs flag is ignored, so the test console's single pair is listed either way.
QList<IMIDIPortAccessor::OwnPort> HostMidiProxy::MPA_ownPorts(bool) const
{
    return {{TestConsoleControl::portUuid(), TestConsoleControl::portName()}};
}
