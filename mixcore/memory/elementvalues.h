#pragma once
// The values of every element of a mixer memory, of both images (the
// current image, and the preview image of an element that keeps one),
// taken from one memory and put into another built from the same tables.
//
// Only values that differ are written, each as a plain store into the
// element's run (no limits, no procedures, no value announcement, no
// library edit flag) and marked with the dirty flags given, so that
// whatever shows the value reads it again. The caller holds whatever guards
// the memory written.

#include "mixcore/memory/memtypes.h"

#include <cstdint>
#include <functional>
#include <vector>

class CMixerMemory;

class CElementValues {
public:
    // Whether a value (element, parameter, channel) is left as it is.
    using Kept = std::function<bool(std::uint32_t element, std::uint32_t parameter, std::uint32_t channel)>;

    // The values as memory holds them now.
    explicit CElementValues(const CMixerMemory& memory);

    // Writes the values into memory where it holds others, but those kept;
    // the number of values written.
    std::size_t Restore(CMixerMemory& memory, std::uint32_t flags, const Kept& kept = {}) const;

private:
    struct Run {
        std::uint32_t element;
        std::uint32_t parameter;
        EPreviewState image;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Run> m_runs;
};
