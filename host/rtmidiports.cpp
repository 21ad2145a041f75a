/*
 * Wraps RtMidi's throwing constructors and port queries for the ALSA back end. Each step runs with
 * SequencerQuiet held, and an exception becomes either a reason string or a shorter list. list()
 * opens one input and one output only to read their port names, and both are released when it
 * returns.
 */
#include "host/rtmidiports.h"

#include "platform/porttransport/sequencerquiet.h"

#include <RtMidi.h>

namespace {

QString reason(const RtMidiError& e)
{
    const QString text = QString::fromStdString(e.getMessage()).trimmed();
    // A driver error is reported as the sequencer failing to open, with RtMidi's text in brackets.
    if (e.getType() == RtMidiError::DRIVER_ERROR)
        return QStringLiteral("cannot open the ALSA sequencer (%1)").arg(text);
    return text;
}

template <typename T>
std::unique_ptr<T> create(QString* error)
{
    SequencerQuiet quiet;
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
    SequencerQuiet quiet;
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
    // The first failure ends the listing with ok false and its reason; after an input failure the
    // output is not tried.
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
