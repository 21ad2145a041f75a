/*
 * Maps an input-patch source number to the converter unit and port that feed it, then copies that
 * port's settings out of the element memory. Every value is read through kPreviewStateAuto. locate
 * decides unit and port from the host switch, the slot cascade and the units' port identifiers.
 * mem_FindKA316FromInpatch then fills the record from kKA316 of that unit.
 */
#include "mixcore/memory/names/ka316lookup.h"

#include "mixcore/memory/element.h"

#include <mixcore/memory/data/elementids.h>

namespace {

using namespace ElementId;

constexpr std::uint32_t kKA316HostID = 0;   // of kKA316Host
constexpr std::uint32_t kSlotCascade = 0;   // of kBackupSlotCascade
constexpr std::uint32_t kKA316Port = 0;     // of kSetupKA316
constexpr std::uint32_t kKA316Type = 0;     // of kKA316
// Per-port parameters of kKA316: port p of a unit sits at the base plus p, so port 3's gain is
// parameter 8.
constexpr std::uint32_t kKA316Gain1 = 5;
constexpr std::uint32_t kKA316HPF1 = 13;
constexpr std::uint32_t kKA316HPFFreq1 = 21;
constexpr std::uint32_t kKA316Phantom1 = 29;
constexpr std::uint32_t kUnits = 16;

std::int32_t read(CElement** elements, std::uint32_t element, std::uint32_t channel, std::uint32_t parameter)
{
    return elements[element]->GetIndParamCore(channel, parameter, kPreviewStateAuto);
}

// The unit and port behind the source, or false.
bool locate(CElement** elements, std::uint16_t source, std::uint16_t& unit, std::uint16_t& port)
{
    if (source >= 1 && source <= 56) {
        if (read(elements, kKA316Host, 0, kKA316HostID) != 1)
            return false;
        // Eight ports per unit, starting at unit 9: source 20 gives unit 9 + 19/8 = 11 and port 19
        // % 8 = 3.
        unit = static_cast<std::uint16_t>(9 + (source - 1) / 8);
        port = static_cast<std::uint16_t>((source - 1) % 8);
        return true;
    }
    if (source >= 57 && source <= 120) {
        const unsigned s = source - 57u;
        const std::int32_t cascade = read(elements, kBackupSlotCascade, s, kSlotCascade);
        // A slot whose cascade value is 1 to 32 yields no unit.
        if (cascade >= 1 && cascade <= 32)
            return false;
        // Each group of 8 slot sources has identifier s/8 + 1, and the first of the 16 units whose
        // port parameter equals it wins: source 70 gives s = 13, identifier 2 and port 5.
        const auto identifier = static_cast<std::int32_t>(s / 8 + 1);
        for (std::uint32_t u = 0; u < kUnits; ++u) {
            if (read(elements, kSetupKA316, u, kKA316Port) == identifier) {
                unit = static_cast<std::uint16_t>(u);
                port = static_cast<std::uint16_t>(s % 8);
                return true;
            }
        }
    }
    return false;
}

} // namespace

void mem_FindKA316FromInpatch(CElement** elements, std::uint16_t source, KA316Params* record, bool* found)
{
    std::uint16_t unit = 0;
    std::uint16_t port = 0;
    // Null elements count as not found and skip every read.
    const bool located = elements && locate(elements, source, unit, port);
    if (found)
        *found = located;
    // found is written before this, so a caller may pass a null record and still learn the answer.
    if (!record)
        return;
    // A cascaded slot gives the default record too, never a stale one.
    KA316Params r{};
    if (located) {
        r.unit = unit;
        r.port = port;
        r.gain = static_cast<std::uint16_t>(read(elements, kKA316, unit, kKA316Gain1 + port));
        r.type = static_cast<std::uint8_t>(read(elements, kKA316, unit, kKA316Type));
        r.hpf = static_cast<std::uint8_t>(read(elements, kKA316, unit, kKA316HPFFreq1 + port));
        r.hpfOn = read(elements, kKA316, unit, kKA316HPF1 + port) != 0;
        r.phantom = read(elements, kKA316, unit, kKA316Phantom1 + port) != 0;
    } else if (elements) {
        r.hpf = static_cast<std::uint8_t>(elements[kKA316]->GetIndParamDefault(kKA316HPFFreq1));
    }
    *record = r;
}
