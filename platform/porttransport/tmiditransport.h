#pragma once
// The MIDI port listing: the ports of the machine's ALSA sequencer as lists
// of (word, identifier, name) entries, one list per direction. Whoever
// obtains a list owns it and releases it with the C allocator's free (each
// name, then the entry array), or with TMIDITransport::releasePorts.

#include "platform/host/com.h"

#include <QStringList>
#include <cstdint>

// The host's port accessor, handed over by the setup window.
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

// Fills the list of one direction (false inputs, true outputs) with the
// sequencer's ports, in the sequencer's order. Without a sequencer the list
// is empty and the answer is still 0. 0x80000005 for a null list.
HResult MIDIPorts(IMIDIPortAccessor* accessor, bool outputs, tagMPPORTLIST* list);

// Builds a list from port names: each port's identifier is derived from its
// direction and name, so the same port keeps its identifier across runs.
HResult makePortList(const QStringList& names, bool outputs, tagMPPORTLIST* list);

// The identifier of a port of the given direction and name.
QUuid portUuid(bool outputs, const QString& name);

// Frees the names and the array; count and pointer become 0.
void releasePorts(tagMPPORTLIST* list);

} // namespace TMIDITransport
