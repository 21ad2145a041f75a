#pragma once
// What the input insert patch tests share: the editor's identifier, the
// parameters the insert-out grid writes, and the running host with the
// window opened through its plug-in loader.

#include "tests/plugins/common/patchwindowtestsupport.h"

#include "host/editorpluginhost.h"

#include <QUuid>

namespace InPatchTest {

using namespace PatchTest;
using namespace PatchWindowTest;
using PluginTest::cellCentre;
using PluginTest::clickCell;

const QUuid kInputInsertEditor(0xD7B66394, 0x322B, 0x490E, 0xA0, 0x63, 0xC8, 0x8A, 0xE1, 0xE4, 0xD3, 0x6F);

constexpr short kPatchInInsertInput = 126;

// The input-side source parameter of an insert-out column: element,
// parameter, channel.
struct Destination {
    short element;
    short parameter;
    short channel;
};
inline Destination destinationOf(int column)
{
    if (column < 24)
        return {kPatchInOMNIOutSrc, 0, short(column)};
    if (column < 88)
        return {kPatchInSlotOutSrc, short((column - 24) % 16), short((column - 24) / 16)};
    if (column < 104)
        return {kPatchInEffectSrc, short((column - 88) % 2), short((column - 88) / 2)};
    if (column < 124)
        return {kPatchInGEQSrc, 0, short(column - 104)};
    return {kPatchInD2trSrc, 0, short(column - 124)};
}

// The host with the test console, the destinations' sources at hand.
class HostTest : public PatchHostTest {
protected:
    int held(int column) const
    {
        const Destination d = destinationOf(column);
        return host.memory(d.element, d.parameter, d.channel);
    }
    void hold(int column, int value)
    {
        const Destination d = destinationOf(column);
        write(d.element, d.parameter, d.channel, value);
    }
    int insertSource(int channel) const { return host.memory(kPatchInInsertInput, 0, short(channel)); }
};

} // namespace InPatchTest
