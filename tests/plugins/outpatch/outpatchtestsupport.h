#pragma once
// What the output patch tests share: the editor's identifier and the
// parameters the grid writes.

#include "tests/plugins/common/patchwindowtestsupport.h"

#include <QUuid>

namespace OutPatchTest {

using namespace PatchTest;
using namespace PatchWindowTest;
using PluginTest::cellCentre;
using PluginTest::clickCell;

const QUuid kOutputPatchEditor(0x5BDE2640, 0x6FD6, 0x45AB, 0xB5, 0x01, 0x6A, 0x53, 0x2D, 0x93, 0x24, 0xFF);

// The output-side source parameter of a column: element, parameter, channel.
struct Destination {
    short element;
    short parameter;
    short channel;
};
inline Destination destinationOf(int column)
{
    if (column < 24)
        return {kPatchOutOMNIOutSrc, 0, short(column)};
    if (column < 88)
        return {kPatchOutSlotOutSrc, short((column - 24) % 16), short((column - 24) / 16)};
    if (column < 104)
        return {kPatchOutEffectSrc, short((column - 88) % 2), short((column - 88) / 2)};
    return {kPatchOutD2trSrc, 0, short(column - 104)};
}

// The host with the test console and the output-side source of each
// column at hand.
class HostTest : public PatchWindowTest::PatchHostTest {
protected:
    // The source a column's destination holds, and a source given to it.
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
};

} // namespace OutPatchTest
