#include "host/rtmidiports.h"

#include <RtMidi.h>
#include <alsa/asoundlib.h>

#include <iostream>
#include <mutex>
#include <sstream>

namespace {

// ALSA prints its own complaints to stderr; this program reports failures
// itself, in one line.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(quietAlsaError); });
}

// RtMidi writes each error to std::cerr before it throws. While one of these
// is alive, that text goes to a buffer instead.
// Captures are serialised, so that two threads never swap the buffer crosswise.
std::mutex& captureLock()
{
    static std::mutex lock;
    return lock;
}

class CerrCapture {
public:
    CerrCapture() : m_guard(captureLock()), m_old(std::cerr.rdbuf(m_buffer.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(m_old); }
    CerrCapture(const CerrCapture&) = delete;
    CerrCapture& operator=(const CerrCapture&) = delete;

private:
    std::lock_guard<std::mutex> m_guard;
    std::ostringstream m_buffer;
    std::streambuf* m_old;
};

QString reason(const RtMidiError& e)
{
    const QString text = QString::fromStdString(e.getMessage()).trimmed();
    if (e.getType() == RtMidiError::DRIVER_ERROR)
        return QStringLiteral("cannot open the ALSA sequencer (%1)").arg(text);
    return text;
}

template <typename T>
std::unique_ptr<T> create(QString* error)
{
    silenceAlsa();
    CerrCapture capture;
    try {
        return std::make_unique<T>(RtMidi::LINUX_ALSA, RtMidiPorts::clientName().toStdString());
    } catch (const RtMidiError& e) {
        if (error)
            *error = reason(e);
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
    }
    return nullptr;
}

template <typename T>
QStringList portNames(T& port)
{
    QStringList names;
    CerrCapture capture;
    try {
        const unsigned int count = port.getPortCount();
        for (unsigned int i = 0; i < count; ++i)
            names << QString::fromStdString(port.getPortName(i));
    } catch (const RtMidiError&) {
        // A port vanished while listing: list what was there.
    }
    return names;
}

} // namespace

namespace RtMidiPorts {

QString clientName()
{
    return QStringLiteral("RX8CV2 Editor");
}

std::unique_ptr<RtMidiIn> createInput(QString* error)
{
    return create<RtMidiIn>(error);
}

std::unique_ptr<RtMidiOut> createOutput(QString* error)
{
    return create<RtMidiOut>(error);
}

Listing list()
{
    Listing listing;
    auto in = createInput(&listing.error);
    if (!in)
        return listing;
    auto out = createOutput(&listing.error);
    if (!out)
        return listing;
    listing.inputs = portNames(*in);
    listing.outputs = portNames(*out);
    listing.ok = true;
    return listing;
}

} // namespace RtMidiPorts
