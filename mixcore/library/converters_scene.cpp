// The converters of scene records: layout 0 to layout 1, and layout 1 (the
// same layout as 2) to itself with the balances of stereo pairs made equal.
#include "mixcore/library/converters.h"

#include "mixcore/library/converterblocks.h"

#include <mixcore/memory/data/elementids.h>

#include <algorithm>
#include <cstring>

using namespace converter;
using namespace ElementId;

namespace {

constexpr unsigned kSceneKind = 0;

// kNumModules
constexpr std::uint16_t kGEQModuleNum = 6;
constexpr std::uint16_t kPEQModuleNum = 12;
constexpr std::int32_t kModules = 20;
// kSceneOutputLink: bits 8 and 9 of the widened GEQ link word are set.
constexpr std::uint16_t kLinkEnableGEQ = 2;
constexpr std::int32_t kLinkEnableGEQHighBits = 0x300;
// kNumActiveFx
constexpr std::uint16_t kActiveFx = 0;
constexpr std::int32_t kActiveEffects = 8;
constexpr std::uint16_t kBalance = 0;

// The PEQ of a layout-0 scene: every unit on, the outer bands as shelves of
// the first type, Q 23, the four bands at 36, 72, 96 and 112 in both halves.
struct PEQValue {
    std::uint16_t param;
    std::int32_t value;
};
constexpr PEQValue kPEQStart[] = {
    {2, 1},                                     // kEQOn
    {3, 1},  {4, 1},                            // kEQ1Type, kEQ4Type
    {23, 0}, {24, 0},                           // kEQ5Type, kEQ8Type
    {8, 23}, {12, 23}, {16, 23}, {20, 23},      // kEQ1Q .. kEQ4Q
    {28, 23}, {32, 23}, {36, 23}, {40, 23},     // kEQ5Q .. kEQ8Q
    {9, 36}, {13, 72}, {17, 96}, {21, 112},     // kEQ1F .. kEQ4F
    {29, 36}, {33, 72}, {37, 96}, {41, 112},    // kEQ5F .. kEQ8F
};

void pairSceneBalances(BlockRecord& record)
{
    for (std::uint16_t element : {std::uint16_t(kMixBalance), std::uint16_t(kMatrixBalance),
                                  std::uint16_t(kStereoBalance)})
        pairBalances(record, element, kBalance);
}

} // namespace

std::int32_t SceneElements0Converter(const void* source, unsigned long sourceSize, void* destination,
                                     unsigned long destinationSize)
{
    const BlockRecord from(layoutBlocksOf(kSceneKind, 0), static_cast<const std::uint8_t*>(source), sourceSize);
    BlockRecord to(layoutBlocksOf(kSceneKind, 1), static_cast<std::uint8_t*>(destination), destinationSize);
    copyCommonBlocks(from, to);

    to.set(kNumModules, kGEQModuleNum, 0, kModules);
    to.set(kNumModules, kPEQModuleNum, 0, kModules);
    std::int32_t link = 0;
    if (to.get(kSceneOutputLink, kLinkEnableGEQ, 0, link))
        to.set(kSceneOutputLink, kLinkEnableGEQ, 0, link + kLinkEnableGEQHighBits);
    pairSceneBalances(to);
    for (const PEQValue& v : kPEQStart)
        to.fill(kPEQ, v.param, v.value);
    to.set(kNumActiveFx, kActiveFx, 0, kActiveEffects);

    finishRecord(to.data(), to.size(), 1);
    return 0;
}

std::int32_t SceneElements1Converter(const void* source, unsigned long sourceSize, void* destination,
                                     unsigned long destinationSize)
{
    // The same layout: the record is taken whole, its version stays 1.
    std::memcpy(destination, source, std::min(sourceSize, destinationSize));
    BlockRecord to(layoutBlocksOf(kSceneKind, 1), static_cast<std::uint8_t*>(destination), destinationSize);
    pairSceneBalances(to);
    finishRecord(to.data(), to.size(), 1);
    return 0;
}
