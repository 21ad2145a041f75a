#pragma once
// What the tests of the add-on effect editors share: the effect element and
// its companions, and units that run an add-on effect (enabled and working)
// in the program's memory and on the test console.

#include "tests/plugins/common/plugintestsession.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <initializer_list>

namespace AddOnEffectTest {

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
// A built-in effect type row.
constexpr int kOtherRow = 0;

// The memory parameter of the effect's N-th parameter (kEffectParamN).
constexpr short param(int n)
{
    return short(10 + n);
}

// Every unit in use, the effect type row enabled (by the console: the
// editor does not write the enable), and the units given running it and
// working (the others run a built-in type); the effect's parameters 1 ..
// parameters of those units at their defaults; no undo history.
inline void runEffectOn(int row, int parameters, std::initializer_list<short> units)
{
    write(kNumActiveFx, 0, 0, 8);
    if (value(kEffectAddOnEnable, 0, short(row)) != 1) {
        ASSERT_TRUE(session().console().changeOnConsole(kEffectAddOnEnable, 0, short(row), 1));
        ASSERT_TRUE(TestWait::waitUntil([row] { return value(kEffectAddOnEnable, 0, short(row)) == 1; }));
    }
    for (short unit = 0; unit < 8; ++unit) {
        const bool runs = std::find(units.begin(), units.end(), unit) != units.end();
        write(kEffect, kEffectType, unit, runs ? row : kOtherRow);
        write(kEffect, kEffectUtility, unit, 1);
        if (runs)
            for (int n = 1; n <= parameters; ++n)
                write(kEffect, param(n), unit,
                      api().MAPI_getIndParamDefault(kEffect, param(n), unit, false, nullptr));
    }
    api().MAPI_flushUndoBuffers();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace AddOnEffectTest
