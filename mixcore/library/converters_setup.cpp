// The converters of setup records of layouts 0 and 1, both straight to
// layout 2. They differ only in the NXB ports, which a layout-0 record does
// not hold (they become 0) and a layout-1 record does (they are copied).
#include "mixcore/library/converters.h"

#include "mixcore/library/converterblocks.h"

#include <mixcore/memory/data/elementids.h>

using namespace converter;
using namespace ElementId;

namespace {

constexpr unsigned kSetupKind = 20;
constexpr std::int32_t kUnityLevel = 823; // 0 dB on the fader scale

struct SetupValue {
    std::uint16_t element;
    std::uint16_t param;
    std::int32_t value;
};
// What layout 2 added, as the console starts it in a converted setup.
constexpr SetupValue kSetupStart[] = {
    {kSetupCue, 0, 1},                     // kCueOutOn
    {kSetupCue, 14, kUnityLevel},          // kCueDigitalLevel
    {kSetupMonitor, 8, 1},                 // kMonitorOn
    {kSetupMonitor, 13, kUnityLevel},      // kMonitorDigitalLevel
    {kSetupOutputIsolateMix, 0, 1},        // kIsolateOn
    {kSetupOutputIsolateMix, 1, 1},        // kIsolateMode
    {kSetupOutputIsolateMatrix, 0, 1},
    {kSetupOutputIsolateMatrix, 1, 1},
    {kSetupOutputIsolateStereo, 0, 1},
    {kSetupOutputIsolateStereo, 1, 1},
    {kBackupBGColorLCD, 0, 100},           // kBGColorRatioRed
    {kBackupBGColorLCD, 1, 100},           // kBGColorRatioGreen
    {kBackupBGColorLCD, 2, 100},           // kBGColorRatioBlue
};
constexpr std::uint16_t kVSCTable = 0;

std::int32_t convertSetup(unsigned version, const void* source, unsigned long sourceSize, void* destination,
                          unsigned long destinationSize)
{
    const BlockRecord from(layoutBlocksOf(kSetupKind, version), static_cast<const std::uint8_t*>(source), sourceSize);
    BlockRecord to(layoutBlocksOf(kSetupKind, 2), static_cast<std::uint8_t*>(destination), destinationSize);
    copyCommonBlocks(from, to);
    for (const SetupValue& v : kSetupStart)
        to.fill(v.element, v.param, v.value);
    // The VSC table starts as the identity: entry c holds c.
    for (std::uint16_t c = 0; c < to.count(kSetupVSCTable, kVSCTable); ++c)
        to.set(kSetupVSCTable, kVSCTable, c, c);
    finishRecord(to.data(), to.size(), 2);
    return 0;
}

} // namespace

std::int32_t SetupElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                     unsigned long destinationSize)
{
    return convertSetup(0, source, sourceSize, destination, destinationSize);
}

std::int32_t SetupElements1Converter(const void* source, unsigned long sourceSize, void* destination,
                                     unsigned long destinationSize)
{
    return convertSetup(1, source, sourceSize, destination, destinationSize);
}
