#pragma once
// What the output patch tests share: the editor's identifier, the
// parameters the grid writes, client services that record what a window
// asks of the host, and the running host with the test console and the
// patch parameters at hand.

#include "tests/host/testconsolehost.h"
#include "tests/parambind/fakehost.h"
#include "tests/plugins/common/patchtestsupport.h"
#include "tests/plugins/common/plugintestsession.h"

#include "host/mainwindow.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUuid>

#include <utility>
#include <vector>

namespace OutPatchTest {

using namespace PatchTest;
using PluginTest::cellCentre;
using PluginTest::clickCell;

// The grid follows the pointer: its cursor moves to the cell under it.
inline void moveMouse(CGrid& grid, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, at, grid.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &event);
}

const QUuid kOutputPatchEditor(0x5BDE2640, 0x6FD6, 0x45AB, 0xB5, 0x01, 0x6A, 0x53, 0x2D, 0x93, 0x24, 0xFF);
const QUuid kLibraryManager(0x2180E9EA, 0x0D61, 0x4604, 0xBE, 0x33, 0x6F, 0xCC, 0x71, 0xE6, 0xF5, 0x21);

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

// Client services that record the editors a window asks the host to open
// and answer a chosen window as the active editor.
class RecordingClientServices : public NullClientServices {
public:
    std::vector<std::pair<QUuid, int>> started;
    QWidget* active = nullptr;

    HResult CS_startWidget(const QUuid* editor, int subId, QWidget** window, int, int) override
    {
        if (window)
            *window = nullptr;
        if (editor)
            started.emplace_back(*editor, subId);
        return kFailure;
    }
    HResult CS_activeWidget(QWidget** window) override
    {
        if (!window)
            return kNullPointer;
        *window = active;
        return active ? kOk : kFailure;
    }
};

// The host with the test console, started for each test and stopped after
// it, its main window shown large enough for the editor.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(host.start());
        host.session()->mainWindow()->resize(1100, 760);
        host.session()->mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.session()->mainWindow()));
    }
    void TearDown() override { host.stop(); }

    // An edit made in the editor: all dirty flags, sent to the console.
    void write(short element, short parameter, short channel, int value)
    {
        ASSERT_EQ(host.api->MAPI_setIndParam(element, parameter, channel, value,
                                             host.api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole),
                  kOk);
    }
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

    TestConsoleHost host;
};

} // namespace OutPatchTest
