/*
 * Maps element numbers to the type bytes of parameter messages and back, both by a linear search
 * of one table of six inclusive ranges. The console's type 05 is accepted as another name for the
 * group that starts at 0.
 */
#include "mixcore/link/coding/elementgroups.h"

namespace NS_SyncUtil {
namespace {

constexpr TElementGroup kGroups[] = {
    {0, 124, 0x01},
    {125, 132, 0x06},
    {133, 142, 0x07},
    {143, 145, 0x08},
    {146, 278, 0x03},
    {279, 399, 0x04},
};

// Type 05 is never produced; the console's 05 is read like 01.
constexpr std::uint8_t kInputOnlyType = 0x05;

} // namespace

std::span<const TElementGroup> elementGroups()
{
    return kGroups;
}

bool paramMessageType(int element, std::uint8_t& type, int& base)
{
    for (const TElementGroup& g : kGroups) {
        // Element 130 lies in {125, 132}, giving type 06 and base 125, so its position in the
        // message is 5.
        if (element >= g.first && element <= g.last) {
            type = g.type;
            base = g.first;
            return true;
        }
    }
    return false;
}

bool paramTypeBase(std::uint8_t type, int& base)
{
    if (type == kInputOnlyType) {
        base = 0;
        return true;
    }
    for (const TElementGroup& g : kGroups) {
        if (g.type == type) {
            base = g.first;
            return true;
        }
    }
    return false;
}

} // namespace NS_SyncUtil
