#pragma once
// What the recall-safety tests share: the parameters the recall-safe window
// shows, the real memory API with the test console (one session for the
// whole test program), memory access and the cells of a grid.

#include "mixwidgets/grid/cgrid.h"
#include "parambind/imemapi.h"
#include "tests/common/waituntil.h"
#include "tools/gallery/consolesession.h"

#include <QCoreApplication>
#include <QPoint>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

namespace SafetyTest {

// Element numbers of the memory model.
enum Element : short {
    kSceneRecallSafeMaster = 5,
    kPatchInInput = 125,
    kSetupPreferenceByte = 147,
    kSetupPairMode = 148,
    kSetupRecallSafeHA = 250,
    kSetupRecallSafeIn = 251,
    kSetupRecallSafeMix = 252,
    kSetupRecallSafeMatrix = 253,
    kSetupRecallSafeStereo = 254,
    kSetupRecallSafeEffect = 255,
    kSetupRecallSafeGEQ = 256,
    kSetupRecallSafeDCA = 257,
    kSetupRecallSafeMuteMaster = 258,
    kSetupRecallSafeMIDIRemote = 259,
    kSetupOutputIsolate = 274,
};
// Parameters of the recall-safe elements.
constexpr short kRecallSafeOn = 0;
constexpr short kRecallSafeMode = 1;
// The channel of kSetupPreferenceByte that holds the safe-key mode.
constexpr short kSafeKeyModeChannel = 7;

// The memory API and the test console, opened on first use and closed after
// the last test (every test deletes its windows itself, so no observer
// outlives the memory API).
inline ConsoleSession* g_session = nullptr;

class SessionEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        delete g_session;
        g_session = nullptr;
    }
};
inline ::testing::Environment* const g_sessionEnvironment =
    ::testing::AddGlobalTestEnvironment(new SessionEnvironment);

inline ConsoleSession& session()
{
    if (!g_session) {
        g_session = new ConsoleSession;
        const bool ok = g_session->open(QCoreApplication::applicationDirPath(), 10000);
        EXPECT_TRUE(ok) << g_session->errorString().toStdString();
    }
    return *g_session;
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
              kOk);
}

// Every recall-safe switch off, every mode at its default (the whole
// channel), the safe-key mode, the isolation and the pair mode at 0, so that
// each test starts from the same memory.
inline void clearSafeMemory()
{
    for (short element = kSetupRecallSafeHA; element <= kSetupRecallSafeMIDIRemote; ++element) {
        const int channels = api().MAPI_getNumChannels(element, nullptr);
        for (short c = 0; c < channels; ++c) {
            if (value(element, kRecallSafeOn, c) != 0)
                write(element, kRecallSafeOn, c, 0);
            if (element >= kSetupRecallSafeIn && element <= kSetupRecallSafeStereo
                && value(element, kRecallSafeMode, c) != 1)
                write(element, kRecallSafeMode, c, 1);
        }
    }
    for (const auto& [element, channel] : {std::pair {kSetupPreferenceByte, kSafeKeyModeChannel},
                                           std::pair {kSetupOutputIsolate, short(0)}, std::pair {kSetupPairMode, short(0)},
                                           std::pair {kSceneRecallSafeMaster, short(0)}}) {
        const short parameter = element == kSceneRecallSafeMaster ? kRecallSafeMode : 0;
        if (value(element, parameter, channel) != 0)
            write(element, parameter, channel, 0);
    }
}

// Waits until the console holds the value (the editor sends within 80 ms).
inline bool consoleHolds(short element, short parameter, short channel, int v, int timeoutMs = 3000)
{
    return TestWait::until(
        [&] { return session().console().consoleValue(element, parameter, channel) == v; }, timeoutMs);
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

} // namespace SafetyTest
