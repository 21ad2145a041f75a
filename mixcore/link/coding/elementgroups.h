#pragma once
// The six element groups of parameter messages: a message names the group
// by its type byte and the element by its position within the group.

#include <cstdint>
#include <span>

namespace NS_SyncUtil {

struct TElementGroup {
    int first;         // first element of the group
    int last;          // last element of the group
    std::uint8_t type; // type byte of its parameter messages; the group base is `first`
};

// Elements 0 to 399 in six groups; elements 400 and above have no type.
std::span<const TElementGroup> elementGroups();

// The type byte and base of an element's group; false for an element
// without a type (negative, or 400 and above).
bool paramMessageType(int element, std::uint8_t& type, int& base);

// The base of a parameter-message type byte as read from the console
// (01 and 05: 0, 03: 146, 04: 279, 06: 125, 07: 133, 08: 143); false for
// any other byte (02 among them).
bool paramTypeBase(std::uint8_t type, int& base);

} // namespace NS_SyncUtil
