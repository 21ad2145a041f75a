// The MIDI functions of the setup (receive, transmit, the two thru channels
// and the host port) must not share a terminal and port: a function keeps its
// new terminal and port, and a listed function that uses the same ones is
// reset to none. Terminal 1 has one port only, so its port is not compared.
#include "mixcore/memory/procs/related_procs.h"

#include "mixcore/memory/procs/related_access.h"
#include "mixcore/memory/procs/related_ids.h"

using namespace relaccess;
using namespace relid;

namespace {

constexpr std::int32_t kNoTerminal = 0;
constexpr std::int32_t kSinglePortTerminal = 1;
constexpr std::uint32_t kThru0 = 0;
constexpr std::uint32_t kThru1 = 1;

// The terminal and port that a write gives the written function; false for a
// write of another parameter (a MIDI channel number, a host identity).
bool GetMIDITerminalAndPort(CElement** elements, const ElemParamRec* rec, std::int32_t* terminal, std::int32_t* port)
{
    *terminal = 0;
    *port = 0;
    if (rec->parameter == kMIDITerminal) {
        *terminal = rec->value & 0xFF;
        *port = stored(elements, rec->element, rec->channel, kMIDIPortNum) & 0xFF;
        return true;
    }
    if (rec->parameter == kMIDIPortNum) {
        *terminal = stored(elements, rec->element, rec->channel, kMIDITerminal) & 0xFF;
        *port = rec->value & 0xFF;
        return true;
    }
    return false;
}

// Function (e, ch) is reset to none when it uses the terminal (and, unless
// the terminal has a single port, the port). A function set to no terminal
// claims nothing, so it resets nothing.
void ResetMIDITerminalAndPort(CElement** elements, std::uint32_t e, std::uint32_t ch, std::int32_t terminal,
                              std::int32_t port, unsigned long flags)
{
    if (terminal == kNoTerminal || (stored(elements, e, ch, kMIDITerminal) & 0xFF) != terminal)
        return;
    if (terminal != kSinglePortTerminal && (stored(elements, e, ch, kMIDIPortNum) & 0xFF) != port)
        return;
    relatedStore(elements, e, ch, kMIDITerminal, 0, flags);
    relatedStore(elements, e, ch, kMIDIPortNum, 0, flags);
}

} // namespace

std::int32_t MIDIRxTxProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    std::int32_t t = 0;
    std::int32_t n = 0;
    if (GetMIDITerminalAndPort(elements, rec, &t, &n)) {
        ResetMIDITerminalAndPort(elements, kSetupMIDIThruPort, kThru1, t, n, flags);
        ResetMIDITerminalAndPort(elements, kSetupTolvaneHostPort, 0, t, n, flags);
    }
    return 1;
}

std::int32_t MIDIThruPortProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    std::int32_t t = 0;
    std::int32_t n = 0;
    if (!GetMIDITerminalAndPort(elements, rec, &t, &n))
        return 1;
    if (rec->channel == kThru1) {
        ResetMIDITerminalAndPort(elements, kSetupMIDIThruPort, kThru0, t, n, flags);
        ResetMIDITerminalAndPort(elements, kSetupMIDIRx, 0, t, n, flags);
        ResetMIDITerminalAndPort(elements, kSetupMIDITx, 0, t, n, flags);
        ResetMIDITerminalAndPort(elements, kSetupTolvaneHostPort, 0, t, n, flags);
    } else {
        ResetMIDITerminalAndPort(elements, kSetupMIDIThruPort, kThru1, t, n, flags);
    }
    return 1;
}

std::int32_t TolvaneHostPortProc(CElement** elements, ElemParamRec* rec, unsigned long flags)
{
    std::int32_t t = 0;
    std::int32_t n = 0;
    if (GetMIDITerminalAndPort(elements, rec, &t, &n)) {
        ResetMIDITerminalAndPort(elements, kSetupMIDIRx, 0, t, n, flags);
        ResetMIDITerminalAndPort(elements, kSetupMIDITx, 0, t, n, flags);
        ResetMIDITerminalAndPort(elements, kSetupMIDIThruPort, kThru1, t, n, flags);
    }
    return 1;
}
