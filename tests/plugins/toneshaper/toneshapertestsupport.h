#pragma once
// What the tests of the vintage-EQ editor share: the effect parameters it
// shows and units that run TONESHAPER7 over the session of the plug-in tests.

#include "tests/plugins/common/addoneffecttestsupport.h"

#include <QUuid>

namespace ToneshaperTest {

using namespace AddOnEffectTest;

// The row of TONESHAPER7 in the effect type table, and its type number.
constexpr int kOwnRow = 56;
constexpr int kTypeNumber = 52;

const QUuid kEditorGuid(0x29DCF356, 0x017E, 0x45F9, 0x84, 0x2A, 0xBE, 0x41, 0x15, 0x20, 0xBD, 0x68);

// TONESHAPER7 on the units given, its 27 parameters at their defaults.
inline void runToneshaperOn(std::initializer_list<short> units)
{
    runEffectOn(kOwnRow, 27, units);
}

} // namespace ToneshaperTest
