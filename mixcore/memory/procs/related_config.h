#pragma once
// What the console configuration procedures export for callers outside the
// memory: the bound of a plug-in knob value.

#include <cstdint>

// A plug-in knob: its identifier, two limits in either order and its value.
struct PlugInKnobRec {
    std::int32_t id;
    std::int32_t limitA;
    std::int32_t limitB;
    std::int32_t value;
};

// Clamps the value into [min(a, b), max(a, b)]; true when it had to be changed.
bool LimitPlugInKnobData(PlugInKnobRec* knob);
