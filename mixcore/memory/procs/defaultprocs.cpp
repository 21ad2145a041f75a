// The default procedures, by table index: defaults that depend on another
// parameter of the same channel or on the channel itself.
#include "mixcore/memory/element.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/memory/mixermemory.h"
#include "mixcore/memory/procs/exception_access.h"
#include "mixcore/memory/procs/proctables.h"

#include "mixcore/memory/data/procedureindex.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kEffect = 118;
constexpr std::uint32_t kEffectType = 10;
constexpr std::uint32_t kEffectLibrary = 10;
constexpr std::uint32_t kCompType = 3;
constexpr std::uint32_t kGateType = 7;

// The stored value of the automatic image, without computed reads.
std::int32_t stored(CElement** elements, std::uint32_t element, std::uint32_t parameter, std::uint32_t channel)
{
    const CElement* e = exc::Element(elements, element);
    return e ? e->GetIndParam(channel, parameter, true, kPreviewStateAuto) : 0;
}

std::int32_t DummyDefaultProc(CElement**, CLibraryBase**, std::uint32_t, std::uint32_t, std::uint32_t)
{
    return 0;
}

// Compressor attack, release, ratio, gain, knee and threshold by compressor type.
std::int32_t CompDefaultProc(CElement** elements, CLibraryBase**, std::uint32_t element, std::uint32_t parameter,
                             std::uint32_t channel)
{
    static constexpr std::int32_t kByType[4][6] = {
        {30, 37, 6, 0, 2, -80}, {1, 11, 4, 35, 2, -230}, {1, 37, 8, 180, 5, -100}, {25, 30, 9, 180, 23, -80}};
    if (parameter < 4 || parameter > 9)
        return 0;
    const std::int32_t type = stored(elements, element, kCompType, channel);
    return kByType[type >= 0 && type <= 3 ? type : 0][parameter - 4];
}

// An effect parameter: its value in the first effect preset of the unit's effect type.
std::int32_t EffParamDefaultProc(CElement** elements, CLibraryBase** libraries, std::uint32_t element,
                                 std::uint32_t parameter, std::uint32_t channel)
{
    const CElement* e = exc::Element(elements, element);
    if (!e)
        return 0;
    const std::int32_t type = stored(elements, kEffect, kEffectType, channel);
    const CMixerMemory* mixer = e->GetMixer();
    CLibraryBase* effects = libraries && mixer->GetLibraryCount() > kEffectLibrary ? libraries[kEffectLibrary]
                                                                                  : nullptr;
    if (effects) {
        for (std::uint32_t n = effects->GetLibNumMin(); n <= effects->GetReadOnlyMax(); ++n) {
            // The presets are read-only entries: their records lie in the library's default data.
            const std::uint8_t* preset = effects->GetDefaultRecord(n);
            std::int32_t presetType = 0;
            std::int32_t value = 0;
            if (!preset || effects->ExtractIndParamCore(kEffect, kEffectType, 0, &presetType, preset) != 0
                || presetType != type)
                continue;
            if (effects->ExtractIndParamCore(kEffect, parameter, 0, &value, preset) == 0)
                return value;
            break;
        }
    }
    return e->GetIndParamDefault(parameter);
}

// Gate attack, range, hold, decay and threshold by gate type.
std::int32_t GateDefaultProc(CElement** elements, CLibraryBase**, std::uint32_t element, std::uint32_t parameter,
                             std::uint32_t channel)
{
    static constexpr std::int32_t kByType[2][5] = {{0, -56, 60, 44, -260}, {93, -22, 202, 113, -190}};
    if (parameter < 8 || parameter > 12)
        return 0;
    const std::int32_t type = stored(elements, element, kGateType, channel);
    return kByType[type == 1 ? 1 : 0][parameter - 8];
}

// The attenuator gang: on for the channels above 48.
std::int32_t InputAttGangDefaultProc(CElement**, CLibraryBase**, std::uint32_t, std::uint32_t,
                                     std::uint32_t channel)
{
    return channel > 48 ? 1 : 0;
}

// The scene's MIDI message words: 259 for channel 0, 258 for the others.
std::int32_t MIDIMessageDefaultProc(CElement**, CLibraryBase**, std::uint32_t, std::uint32_t,
                                    std::uint32_t channel)
{
    return channel == 0 ? 259 : 258;
}

constexpr ProcBinding<DefaultProc> kBindings[] = {
    {0, DummyDefaultProc, "DummyDefaultProc"},
    RX8C_BIND(DefaultProcIndex, CompDefaultProc),
    RX8C_BIND(DefaultProcIndex, EffParamDefaultProc),
    RX8C_BIND(DefaultProcIndex, GateDefaultProc),
    RX8C_BIND(DefaultProcIndex, InputAttGangDefaultProc),
    RX8C_BIND(DefaultProcIndex, MIDIMessageDefaultProc),
};
static_assert(procbind::valid<ProcTableSize::kDefault>(kBindings));

} // namespace

constinit const std::array<DefaultProc, ProcTableSize::kDefault> gDefaultProcTable =
    procbind::table<ProcTableSize::kDefault>(kBindings);

std::span<const ProcBinding<DefaultProc>> defaultProcBindings()
{
    return kBindings;
}
