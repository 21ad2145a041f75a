#include "platform/porttransport/tmiditransport.h"

#include <QUuid>

#include <RtMidi.h>

#include <cstdlib>
#include <cstring>

namespace TMIDITransport {

namespace {

// The namespace of the port identifiers.
const QUuid kPortNamespace {0x5B1C0E2A, 0x74D3, 0x4F61, 0x9A, 0x2E, 0x6C, 0x31, 0x0B, 0x8D, 0x47, 0x15};

// The ports of one direction (RtMidiIn or RtMidiOut).
template <class Midi>
QStringList portNames()
{
    // ALSA explicitly: an unspecified choice may end up with JACK, whose
    // ports fail badly without a running server.
    Midi midi(RtMidi::LINUX_ALSA, "RX8CV2 Editor ports");
    QStringList names;
    for (unsigned int i = 0, n = midi.getPortCount(); i < n; ++i)
        names.append(QString::fromStdString(midi.getPortName(i)));
    return names;
}

QStringList sequencerPorts(bool outputs)
{
    try {
        return outputs ? portNames<RtMidiOut>() : portNames<RtMidiIn>();
    } catch (const RtMidiError&) {
        // No sequencer on this machine: no ports.
        return {};
    }
}

} // namespace

QUuid portUuid(bool outputs, const QString& name)
{
    return QUuid::createUuidV5(kPortNamespace, (outputs ? QStringLiteral("out:") : QStringLiteral("in:")) + name);
}

HResult makePortList(const QStringList& names, bool outputs, tagMPPORTLIST* list)
{
    if (!list)
        return kNullPointer;
    list->count = 0;
    list->entries = nullptr;
    if (names.isEmpty())
        return kOk;
    auto* entries = static_cast<tagMPPORTENTRY*>(std::calloc(names.size(), sizeof(tagMPPORTENTRY)));
    if (!entries)
        return kFailure;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        auto* text = static_cast<char16_t*>(std::malloc((name.size() + 1) * sizeof(char16_t)));
        if (!text) {
            list->count = static_cast<std::uint32_t>(i);
            list->entries = entries;
            releasePorts(list);
            return kFailure;
        }
        std::memcpy(text, name.utf16(), name.size() * sizeof(char16_t));
        text[name.size()] = 0;
        entries[i].reserved = 0;
        entries[i].uuid = CFUUIDBytes::fromUuid(portUuid(outputs, name));
        entries[i].name = text;
    }
    list->count = static_cast<std::uint32_t>(names.size());
    list->entries = entries;
    return kOk;
}

HResult MIDIPorts(IMIDIPortAccessor*, bool outputs, tagMPPORTLIST* list)
{
    if (!list)
        return kNullPointer;
    return makePortList(sequencerPorts(outputs), outputs, list);
}

void releasePorts(tagMPPORTLIST* list)
{
    if (!list)
        return;
    for (std::uint32_t i = 0; list->entries && i < list->count; ++i)
        std::free(list->entries[i].name);
    std::free(list->entries);
    list->entries = nullptr;
    list->count = 0;
}

} // namespace TMIDITransport
