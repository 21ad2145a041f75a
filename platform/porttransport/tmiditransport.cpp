/*
 * Lists one direction's MIDI ports, taken from the installed IPortSource or else from a throwaway
 * RtMidi ALSA client, and appends the accessor's own ports. It then copies the ports into a
 * tagMPPORTLIST built with the C allocator. Each sequencer name gets a version-5 UUID of its name
 * with any trailing client:port address stripped, so a port keeps its identity when the sequencer
 * renumbers it. fill caps the list at kMaxPorts entries and each name at kMaxPortNameLength; on
 * allocation failure it releases what it has built. releasePorts undoes fill.
 */
#include "platform/porttransport/tmiditransport.h"

#include "platform/host/hostinterfaces.h"
#include "platform/porttransport/sequencerquiet.h"

#include <QList>
#include <QRegularExpression>

#include <RtMidi.h>

#include <cstdlib>
#include <cstring>

namespace TMIDITransport {

namespace {

// The name space of the port identifiers.
const QUuid kPortNamespace {0x5C2D7E41, 0x8A0B, 0x4F6E, 0x9D, 0x31, 0x2B, 0x7A, 0x55, 0x0E, 0xC4, 0x19};

// The ports of one direction (RtMidiIn or RtMidiOut).
template <class Midi>
QStringList sequencerNames()
{
    // ALSA explicitly: an unspecified choice may end up with JACK, whose
    // ports fail badly without a running server.
    Midi midi(RtMidi::LINUX_ALSA, "RX8CV2 Editor ports");
    QStringList names;
    const unsigned int count = midi.getPortCount();
    // The cap is checked before each name, so a sequencer with more than kMaxPorts ports stops
    // early instead of fetching names that fill would drop anyway.
    for (unsigned int i = 0; i < count && names.size() < kMaxPorts; ++i)
        names.append(QString::fromStdString(midi.getPortName(i)));
    return names;
}

class SequencerSource : public IPortSource {
public:
    QStringList portNames(bool outputs) override
    {
        // Declared before the try, so the capture lasts through the RtMidi object's construction
        // and destruction and through an error's unwinding.
        SequencerQuiet quiet;
        try {
            return outputs ? sequencerNames<RtMidiOut>() : sequencerNames<RtMidiIn>();
        } catch (const RtMidiError&) {
            // No sequencer on this machine, or a port vanished: no ports.
            return {};
        }
    }
};

IPortSource*& installedSource()
{
    // Null means no test source, and MIDIPorts then uses a SequencerSource of its own for each
    // call.
    static IPortSource* source = nullptr;
    return source;
}

struct Port {
    QUuid uuid;
    QString name;
};

HResult fill(const QList<Port>& ports, tagMPPORTLIST* list)
{
    // Cleared first, so an empty or failing call leaves a list that releasePorts can take.
    list->count = 0;
    list->entries = nullptr;
    const qsizetype count = std::min<qsizetype>(ports.size(), kMaxPorts);
    if (count == 0)
        return kOk;
    auto* entries = static_cast<tagMPPORTENTRY*>(std::calloc(std::size_t(count), sizeof(tagMPPORTENTRY)));
    if (!entries)
        return kFailure;
    list->entries = entries;
    for (qsizetype i = 0; i < count; ++i) {
        // Example: a 300-character name keeps its first 255 UTF-16 units, which are stored with a
        // terminating 0 in a 256-unit buffer.
        const QString name = ports[i].name.left(kMaxPortNameLength);
        auto* text = static_cast<char16_t*>(std::malloc(std::size_t(name.size() + 1) * sizeof(char16_t)));
        if (!text) {
            releasePorts(list);
            return kFailure;
        }
        std::memcpy(text, name.utf16(), std::size_t(name.size()) * sizeof(char16_t));
        text[name.size()] = 0;
        entries[i].reserved = 0;
        entries[i].uuid = CFUUIDBytes::fromUuid(ports[i].uuid);
        entries[i].name = text;
        // count is raised only once an entry is complete, so releasePorts on failure frees exactly
        // the names made so far.
        list->count = std::uint32_t(i + 1);
    }
    return kOk;
}

} // namespace

IPortSource* setPortSource(IPortSource* source)
{
    IPortSource* previous = installedSource();
    installedSource() = source;
    return previous;
}

QString stableName(const QString& portName)
{
    // Only one address is removed, anchored at the end and preceded by whitespace: "USB MIDI 20:0"
    // becomes "USB MIDI".
    static const QRegularExpression address(QStringLiteral("\\s+\\d+:\\d+$"));
    QString name = portName.trimmed();
    name.remove(address);
    return name;
}

QUuid portUuid(const QString& portName)
{
    const QString name = stableName(portName);
    if (name.isEmpty())
        return {};
    return QUuid::createUuidV5(kPortNamespace, name);
}

HResult makePortList(const QStringList& names, tagMPPORTLIST* list)
{
    if (!list)
        return kNullPointer;
    QList<Port> ports;
    // No source and no accessor are involved here: the names are used exactly as given.
    for (const QString& name : names)
        ports.append({portUuid(name), name});
    return fill(ports, list);
}

HResult MIDIPorts(IMIDIPortAccessor* accessor, bool outputs, tagMPPORTLIST* list)
{
    if (!list)
        return kNullPointer;
    SequencerSource sequencer;
    IPortSource* source = installedSource() ? installedSource() : &sequencer;
    QList<Port> ports;
    for (const QString& name : source->portNames(outputs))
        ports.append({portUuid(name), name});
    // Own ports keep the accessor's identifiers and come after the sequencer's, so when the total
    // passes kMaxPorts, fill cuts the own ports first.
    if (accessor)
        for (const IMIDIPortAccessor::OwnPort& own : accessor->MPA_ownPorts(outputs))
            ports.append({own.uuid, own.name});
    return fill(ports, list);
}

void releasePorts(tagMPPORTLIST* list)
{
    if (!list)
        return;
    // The entries check keeps a list that has a count but no array from being read.
    for (std::uint32_t i = 0; list->entries && i < list->count; ++i)
        std::free(list->entries[i].name);
    std::free(list->entries);
    list->entries = nullptr;
    list->count = 0;
}

void releasePorts(tagMPPORTDATA* data)
{
    if (!data)
        return;
    releasePorts(&data->inputs);
    releasePorts(&data->outputs);
}

} // namespace TMIDITransport
