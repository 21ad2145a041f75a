#pragma once
// What the tests of the vintage-EQ editor share: the effect parameters it
// shows, a unit that runs TONESHAPER7 (enabled and working) in the program's
// memory and on the test console, and a memory in which each test starts
// alike.

#include "tests/plugins/common/plugintestsession.h"

#include <QCoreApplication>
#include <QEvent>
#include <QUuid>

namespace ToneshaperTest {

using PluginTest::api;
using PluginTest::session;
using PluginTest::value;
using PluginTest::write;

constexpr short kEffect = 118;
constexpr short kEffectUtility = 7;
constexpr short kEffectType = 10;
constexpr short kNumActiveFx = 117;
constexpr short kEffectAddOnEnable = 278;
constexpr short kMeterEffectRaw = 391;
// The row of TONESHAPER7 in the effect type table, and its type number.
constexpr int kOwnRow = 56;
constexpr int kTypeNumber = 52;
// Another effect type row.
constexpr int kOtherRow = 0;

// The memory parameter of the effect's N-th parameter (kEffectParamN).
constexpr short param(int n)
{
    return short(10 + n);
}

const QUuid kEditorGuid(0x29DCF356, 0x017E, 0x45F9, 0x84, 0x2A, 0xBE, 0x41, 0x15, 0x20, 0xBD, 0x68);

// Every unit in use, TONESHAPER7 enabled (by the console: the editor does
// not write the enable), and the units given running it
// and working (the others run another type); the 27 parameters of those
// units at their defaults; no undo history.
inline void runToneshaperOn(std::initializer_list<short> units)
{
    write(kNumActiveFx, 0, 0, 8);
    if (value(kEffectAddOnEnable, 0, kOwnRow) != 1) {
        ASSERT_TRUE(session().console().changeOnConsole(kEffectAddOnEnable, 0, kOwnRow, 1));
        ASSERT_TRUE(TestWait::waitUntil([] { return value(kEffectAddOnEnable, 0, kOwnRow) == 1; }));
    }
    for (short unit = 0; unit < 8; ++unit) {
        const bool runs = std::find(units.begin(), units.end(), unit) != units.end();
        write(kEffect, kEffectType, unit, runs ? kOwnRow : kOtherRow);
        write(kEffect, kEffectUtility, unit, 1);
        if (runs)
            for (int n = 1; n <= 27; ++n)
                write(kEffect, param(n), unit,
                      api().MAPI_getIndParamDefault(kEffect, param(n), unit, false, nullptr));
    }
    api().MAPI_flushUndoBuffers();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ToneshaperTest
