#pragma once
// What the tests of an editor plug-in share beside the program's session and
// the plug-in modules: parameter access through the program's memory API, the
// console's copy, and the cells of a grid.

#include "mixwidgets/grid/cgrid.h"
#include "parambind/imemapi.h"
#include "tests/common/linksettled.h"
#include "tests/common/waituntil.h"
#include "tests/plugins/common/plugintestsupport.h"

#include <QCoreApplication>
#include <QPoint>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

namespace PluginTest {

inline ConsoleSession& session()
{
    return programSession();
}

inline IMemAPI& api()
{
    return *session().api();
}

inline int value(short element, short parameter, short channel)
{
    return api().MAPI_getIndParam(element, parameter, channel, false, nullptr);
}

// A write as a control makes it: all dirty flags, sent to the console.
inline void write(short element, short parameter, short channel, int v)
{
    ASSERT_EQ(api().MAPI_setIndParam(element, parameter, channel, v, api().MAPI_dirtyAllFlags(nullptr),
                                     IMemAPI::ePostToConsole),
              kOk)
        << "element " << element << " parameter " << parameter << " channel " << channel << " value " << v;
}

// Waits until the console holds the value.
inline bool consoleHolds(short element, short parameter, short channel, int v)
{
    return TestWait::waitUntil(
        [&] { return session().console().consoleValue(element, parameter, channel) == v; });
}

// Waits until the traffic of earlier writes has settled (TestWait::linkSettled),
// so that a count of the console's changes taken now is not overtaken by them.
inline bool consoleSettled()
{
    return TestWait::linkSettled(api(), session().console());
}

// A wheel step or a key takes its undo step once it has done its work, in
// the next pass of the event loop; a user's Edit > Undo always comes after it.
inline void letStepUndoSettle()
{
    QCoreApplication::processEvents();
}

// The centre of a grid cell, in the grid's own pixels.
inline QPoint cellCentre(const CGrid& grid, int column, int row)
{
    QRect cell;
    grid.index2PixelRect(QPoint(column, row), cell);
    return cell.center();
}

inline void clickCell(CGrid& grid, int column, int row)
{
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, cellCentre(grid, column, row));
}

} // namespace PluginTest
