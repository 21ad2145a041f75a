#pragma once
// A memory built from the console's built-in table set, and small helpers to
// arrange values without running any procedure.

#include "mixcore/memory/builtintables.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memoryglobal.h"
#include "mixcore/memory/mixermemory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace computedtest {

struct BuiltInMemory {
    BuiltInMemory()
    {
        built = memory->Initialize(builtinTableGlobal(), blocks->global(), 1, nullptr, 0);
    }

    CElement* e(std::uint32_t n) const { return memory->GetElement(n); }
    CElement** elements() const { return memory->GetElements(); }

    // Stores into the current image: no limits, no procedures, no dirty flags.
    void set(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter, std::int32_t value) const
    {
        e(element)->SetIndParamCore(channel, parameter, value, kPreviewStateCurrent);
    }
    void setPreview(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter, std::int32_t value) const
    {
        e(element)->SetIndParamCore(channel, parameter, value, kPreviewStatePreview);
    }
    std::int32_t raw(std::uint32_t element, std::uint32_t channel, std::uint32_t parameter) const
    {
        return e(element)->GetIndParamCore(channel, parameter, kPreviewStateCurrent);
    }
    // Switches the scene preview (kKeySelectPreview) on or off.
    void preview(bool on) const { set(287, 0, 42, on ? 1 : 0); }

    std::unique_ptr<MemoryBlocks> blocks = allocateMemoryBlocks();
    std::unique_ptr<CMixerMemory> memory = std::make_unique<CMixerMemory>();
    std::int32_t built = -1;
};

// Four characters of a name parameter, first character in the top byte.
inline std::string nameOf(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

} // namespace computedtest
