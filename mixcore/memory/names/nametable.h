#pragma once
// The names of the console memory: every element and every named parameter.
// Windows address parameters by these names, so they are part of the
// interface of the memory.

#include <cstdint>

namespace NS_NameTable {

// One named parameter. The element is given by its index within its group.
struct ParamEntry {
    const char* name;          // null ends an element's run
    std::uint16_t elementIndex;
    std::uint16_t parameter;
    std::uint8_t group;
};

// One element and the run of its named parameters, in parameter order.
struct ElementEntry {
    const char* name;
    const ParamEntry* params;
};

inline constexpr int kElementCount = 402;
extern const ElementEntry gElementNames[kElementCount];

// Element groups 1 to 6 and their first elements.
inline constexpr int kGroupCount = 6;
inline constexpr int kGroupBase[kGroupCount] = {0, 125, 133, 143, 146, 279};

// The group (1-6) of an element number, 0 when out of range.
constexpr int groupOfElement(int element)
{
    if (element < 0 || element >= kElementCount)
        return 0;
    int group = 1;
    for (int g = 0; g < kGroupCount; ++g)
        if (element >= kGroupBase[g])
            group = g + 1;
    return group;
}

// The element number of (group, index within the group), -1 when out of range.
constexpr int elementOfGroupIndex(int group, int index)
{
    if (group < 1 || group > kGroupCount || index < 0)
        return -1;
    const int element = kGroupBase[group - 1] + index;
    const int end = group == kGroupCount ? kElementCount : kGroupBase[group];
    return element < end ? element : -1;
}

} // namespace NS_NameTable
