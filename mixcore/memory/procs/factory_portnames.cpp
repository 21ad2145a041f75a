// The factory port names: four characters in a 32-bit parameter, the first
// character in the top byte.
#include "mixcore/memory/procs/factory_procs.h"

#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/procs/computed_access.h"
#include "mixcore/memory/procs/computed_ids.h"

using namespace procid;

namespace {

constexpr std::int32_t name(char a, char b, char c, char d)
{
    return static_cast<std::int32_t>(mem_PackName(a, b, c, d));
}

// Two characters of a number 1 to 99, right aligned: " 1" ... " 9", "10" ...
char tens(unsigned n)
{
    return n < 10 ? ' ' : static_cast<char>('0' + n / 10);
}

char units(unsigned n)
{
    return static_cast<char>('0' + n % 10);
}

void storeName(CElement** elements, std::uint32_t element, std::uint32_t channel, std::int32_t value)
{
    procaccess::store(elements, element, channel, 0, value, DirtyFlag::kAll);
}

// Left/right pairs "<a><b>1L", "<a><b>1R", "<a><b>2L" ...
void storePairs(CElement** elements, std::uint32_t element, char a, char b, unsigned pairs, unsigned first = 0)
{
    for (unsigned k = 0; k < pairs; ++k) {
        const char digit = static_cast<char>('1' + k);
        storeName(elements, element, first + 2 * k, name(a, b, digit, 'L'));
        storeName(elements, element, first + 2 * k + 1, name(a, b, digit, 'R'));
    }
}

} // namespace

void PortNameFactoryProc(CElement** elements)
{
    // Converter inputs "AD 1" to "AD48", then the stereo inputs "ST1L" to "ST4R".
    for (unsigned n = 1; n <= 48; ++n)
        storeName(elements, kSetupPortNameAD, n - 1, name('A', 'D', tens(n), units(n)));
    storePairs(elements, kSetupPortNameAD, 'S', 'T', 4, 48);

    // Slot ports, sixteen per slot: "S1 1" ... "S116", "S2 1" ... "S416".
    for (unsigned slot = 1; slot <= 4; ++slot) {
        for (unsigned n = 1; n <= 16; ++n) {
            const std::int32_t port = name('S', static_cast<char>('0' + slot), tens(n), units(n));
            const std::uint32_t channel = (slot - 1) * 16 + (n - 1);
            storeName(elements, kSetupPortNameSlotIn, channel, port);
            storeName(elements, kSetupPortNameSlotOut, channel, port);
        }
    }

    storePairs(elements, kSetupPortNameD2TrIn, '2', 'D', 3);
    storePairs(elements, kSetupPortNameD2TrOut, '2', 'D', 3);
    storePairs(elements, kSetupPortNameA2Tr, '2', 'A', 2);
}
