/*
 * Connects one ALSA input and one output port and passes messages both ways. MP_send writes to the
 * output under m_portLock. RtMidi's input thread calls onInput, whose bytes go through the
 * reassembler to the sink under m_sinkLock. Opening always closes first, creates both port objects
 * and finds both indexes before installing them, so a failed lookup leaves the proxy closed with
 * m_error set. None of these methods holds both locks at once.
 */
#include "host/rtmidiproxy.h"

#include "host/portid.h"
#include "host/rtmidiports.h"

#include <RtMidi.h>

namespace {
std::vector<std::string> names(RtMidi& port)
{
    std::vector<std::string> out;
    try {
        const unsigned int count = port.getPortCount();
        for (unsigned int i = 0; i < count; ++i)
            out.push_back(port.getPortName(i));
    } catch (const RtMidiError&) {
    }
    return out;
}

QStringList toQt(const std::vector<std::string>& list)
{
    QStringList out;
    for (const auto& s : list)
        out << QString::fromStdString(s);
    return out;
}

bool isFailure(RtMidiError::Type type)
{
    // Only RtMidi's two warning types are not counted as failures of a send.
    return type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING;
}

// Once the ports are open, errors must not throw through the sequencer's
// input thread; an input error (a full queue, a vanished port) only costs
// the data concerned.
void ignoreError(RtMidiError::Type, const std::string&, void*) {}
} // namespace

// Called by RtMidi while sendMessage runs, so MP_send, which clears m_sendFailed beforehand and
// holds m_portLock throughout, sees the outcome of its own send.
void RtMidiProxy::onOutputError(RtMidiError::Type type, const std::string&, void* self)
{
    if (self && isFailure(type))
        static_cast<RtMidiProxy*>(self)->m_sendFailed = true;
}

RtMidiProxy::RtMidiProxy() = default;

RtMidiProxy::~RtMidiProxy()
{
    setSink(nullptr);
    close();
}

bool RtMidiProxy::open(const QString& portName)
{
    close();
    QString error;
    auto in = RtMidiPorts::createInput(&error);
    // The output is created only when the input was; either failure leaves its reason in m_error.
    auto out = in ? RtMidiPorts::createOutput(&error) : nullptr;
    if (!in || !out) {
        std::lock_guard<std::mutex> guard(m_portLock);
        m_error = error;
        return false;
    }
    const QStringList inputs = toQt(names(*in));
    const QStringList outputs = toQt(names(*out));
    const int inIndex = PortId::findPort(inputs, portName);
    const int outIndex = PortId::findPort(outputs, portName);
    // Both ports must be found; when both are missing, the message names the input.
    if (inIndex < 0 || outIndex < 0) {
        std::lock_guard<std::mutex> guard(m_portLock);
        m_error = QStringLiteral("no MIDI %1 port named \"%2\"")
                      .arg(inIndex < 0 ? QStringLiteral("input") : QStringLiteral("output"), portName);
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_portLock);
        m_in = std::move(in);
        m_out = std::move(out);
    }
    return openPorts(inIndex, outIndex);
}

bool RtMidiProxy::openPorts(int inputIndex, int outputIndex)
{
    std::lock_guard<std::mutex> guard(m_portLock);
    try {
        // System-exclusive data in; timing clock and active sensing stay out.
        m_in->ignoreTypes(false, true, true);
        // The callback is installed before the port opens, so messages are delivered by callback
        // from the very first one.
        m_in->setCallback(&RtMidiProxy::onInput, this);
        m_in->openPort(unsigned(inputIndex), "RX8C in");
        m_out->openPort(unsigned(outputIndex), "RX8C out");
        // The names are read back from the opened ports, so MP_portName and MP_port report what
        // RtMidi lists rather than the name asked for.
        m_inName = QString::fromStdString(m_in->getPortName(unsigned(inputIndex)));
        m_outName = QString::fromStdString(m_out->getPortName(unsigned(outputIndex)));
        // From here on errors are reported to callbacks instead of thrown.
        m_in->setErrorCallback(ignoreError, nullptr);
        m_out->setErrorCallback(&RtMidiProxy::onOutputError, this);
        m_error.clear();
        return true;
    } catch (const RtMidiError& e) {
        m_error = QString::fromStdString(e.getMessage());
    }
    // Any throw while opening discards both objects, so isOpen() never reports a half-open pair.
    m_in.reset();
    m_out.reset();
    m_inName.clear();
    m_outName.clear();
    return false;
}

void RtMidiProxy::close()
{
    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<RtMidiOut> out;
    {
        std::lock_guard<std::mutex> guard(m_portLock);
        in = std::move(m_in);
        out = std::move(m_out);
        m_inName.clear();
        m_outName.clear();
    }
    // Destroying the input joins its thread; done outside the lock because
    // a delivery may be asking for the port names.
    in.reset();
    out.reset();
    std::lock_guard<std::mutex> guard(m_sinkLock);
    // The reassembler is reset under the sink lock after the input thread has gone, so a partly
    // assembled message from the old port cannot join one from the next.
    m_reassembler.reset();
}

bool RtMidiProxy::isOpen() const
{
    std::lock_guard<std::mutex> guard(m_portLock);
    return m_in && m_out;
}

QString RtMidiProxy::errorString() const
{
    std::lock_guard<std::mutex> guard(m_portLock);
    return m_error;
}

void RtMidiProxy::setSink(Sink sink)
{
    std::lock_guard<std::mutex> guard(m_sinkLock);
    m_sink = std::move(sink);
}

QUuid RtMidiProxy::MP_port(int direction) const
{
    std::lock_guard<std::mutex> guard(m_portLock);
    // 0 is the input and 1 the output; any other direction gives a null identifier.
    if (direction == 0)
        return PortId::uuidForName(m_inName);
    if (direction == 1)
        return PortId::uuidForName(m_outName);
    return {};
}

QString RtMidiProxy::MP_portName(int direction) const
{
    std::lock_guard<std::mutex> guard(m_portLock);
    if (direction == 0)
        return m_inName;
    if (direction == 1)
        return m_outName;
    return {};
}

HResult RtMidiProxy::MP_setPorts(const QUuid& input, const QUuid& output, int reserved)
{
    if (reserved != 0)
        return kInvalidArg;
    // Asking for the ports that are already open changes nothing and keeps them open.
    if (input == MP_port(0) && output == MP_port(1))
        return kOk;
    close();
    // Two null identifiers mean no ports: the proxy stays closed, and this counts as success.
    if (input.isNull() && output.isNull())
        return kOk;
    QString error;
    auto in = RtMidiPorts::createInput(&error);
    auto out = in ? RtMidiPorts::createOutput(&error) : nullptr;
    if (!in || !out) {
        std::lock_guard<std::mutex> guard(m_portLock);
        m_error = error;
        return kFailure;
    }
    const int inIndex = PortId::findPort(toQt(names(*in)), input);
    const int outIndex = PortId::findPort(toQt(names(*out)), output);
    if (inIndex < 0 || outIndex < 0) {
        std::lock_guard<std::mutex> guard(m_portLock);
        m_error = QStringLiteral("the stored MIDI ports are not present");
        return kFailure;
    }
    {
        std::lock_guard<std::mutex> guard(m_portLock);
        m_in = std::move(in);
        m_out = std::move(out);
    }
    return openPorts(inIndex, outIndex) ? kOk : kFailure;
}

bool RtMidiProxy::MP_send(int length, const void* bytes)
{
    if (!bytes || length < 1)
        return false;
    std::lock_guard<std::mutex> guard(m_portLock);
    if (!m_out)
        return false;
    // Cleared before each send so that only an error reported during this send counts.
    m_sendFailed = false;
    try {
        m_out->sendMessage(static_cast<const unsigned char*>(bytes), std::size_t(length));
    } catch (const RtMidiError&) {
        return false;
    }
    return !m_sendFailed;
}

void RtMidiProxy::onInput(double, std::vector<unsigned char>* message, void* self)
{
    if (message && self && !message->empty())
        static_cast<RtMidiProxy*>(self)->receive(message->data(), message->size());
}

void RtMidiProxy::receive(const unsigned char* bytes, std::size_t length)
{
    std::lock_guard<std::mutex> guard(m_sinkLock);
    // The sink sees only whole messages, on RtMidi's input thread with m_sinkLock held, so it must
    // not call setSink or close, which take the same lock.
    m_reassembler.feed(bytes, length, [this](const QByteArray& whole) {
        if (m_sink)
            m_sink(whole);
    });
}
