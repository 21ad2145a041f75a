#pragma once
// The MIDI port listing: the ports of the machine's ALSA sequencer (through
// RtMidi) and the proxy's own ports as lists of (word, identifier, name)
// entries, one list per direction. Whoever obtains a list owns it and
// releases it with the C allocator's free (each name, then the entry
// array), or with TMIDITransport::releasePorts.
//
// One identity for a port everywhere (the listing, the host's proxy, the
// stored preferences and the command line): a name-based UUID of the port's
// name without the sequencer's client:port address, which changes from
// session to session. Inputs and outputs of one device share it.

#include "platform/host/com.h"

#include <QStringList>
#include <QUuid>
#include <cstdint>

class IMIDIPortAccessor;

struct tagMPPORTENTRY {
    std::uint32_t reserved;   // always 0
    CFUUIDBytes uuid;         // the port's identity
    char16_t* name;           // NUL-terminated 16-bit characters
};

// One direction's list.
struct tagMPPORTLIST {
    std::uint32_t count;
    tagMPPORTENTRY* entries;
};

struct tagMPPORTDATA {
    tagMPPORTLIST inputs;
    tagMPPORTLIST outputs;
};

namespace TMIDITransport {

// Port names come from drivers and devices: longer ones are cut, and no list
// holds more ports than this.
inline constexpr int kMaxPortNameLength = 255;
inline constexpr int kMaxPorts = 256;

// Where the sequencer's ports come from: the machine's ALSA sequencer, or a
// source of ports that a test installs.
class IPortSource {
public:
    virtual ~IPortSource() = default;
    virtual QStringList portNames(bool outputs) = 0;
};
// Installs a port source (null brings back the sequencer) and answers the
// one installed before. Not for use while a listing runs.
IPortSource* setPortSource(IPortSource* source);

// Fills the list of one direction (false inputs, true outputs): the
// sequencer's ports in the sequencer's order, then the accessor's own ports.
// Without a sequencer its part is empty and the answer is still 0.
// 0x80000005 for a null list.
HResult MIDIPorts(IMIDIPortAccessor* accessor, bool outputs, tagMPPORTLIST* list);

// Builds a list from port names, each with the identifier of its name.
HResult makePortList(const QStringList& names, tagMPPORTLIST* list);

// The port name without a trailing " <client>:<port>" address.
QString stableName(const QString& portName);
// The identifier of a port; null for an empty name.
QUuid portUuid(const QString& portName);

// Frees the names and the array; count and pointer become 0.
void releasePorts(tagMPPORTLIST* list);
// Both halves.
void releasePorts(tagMPPORTDATA* data);

} // namespace TMIDITransport
